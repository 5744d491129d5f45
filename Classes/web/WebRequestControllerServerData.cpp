// Coupons, server-side currencies and per-player values: signed writes and plain reads.
#include "data/ValueLookup.h"
#include "web/WebRequestController.h"

#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "web/WebJsonWriter.h"
#include "web/WebRequestFrame.h"
#include "web/WebSignature.h"
#include "web/WebUtil.h"

using cocos2d::network::HttpRequest;

namespace {

constexpr const char* kGashapon = "GASHAPON";
constexpr const char* kReason = WebSignature::kReason;
constexpr int kNotEnoughCouponsText = 700145;

// A text-table entry with its "%d" filled in; the table's text is never used as a format.
std::string textWithNumber(int textId, int number)
{
  std::string text = LocalString::getLocalString(std::to_string(textId));
  const size_t at = text.find("%d");
  return at == std::string::npos ? text : text.replace(at, 2, std::to_string(number));
}

// A balance is only ever an integer "data"; any other type counts as no balance.
bool intOfValue(const rapidjson::Value* value, int& out)
{
  if (!value || !value->IsInt()) {
    return false;
  }
  out = value->GetInt();
  return true;
}

WebRequestParams functionRequest(HttpRequest::Type type, std::string path)
{
  WebRequestParams params;
  params.server = WebServer::Function;
  params.type = type;
  params.path = std::move(path);
  params.headers = {WebRequestFrame::kJsonContentType};
  params.connectTimeout = WebRequestFrame::kSlowConnectTimeout;
  return params;
}

}  // namespace

void WebRequestController::addCoupon(int amount, std::string payId, std::function<void(bool)> onResult,
                                     std::function<void()> onCancel)
{
  auto send = [this, amount, payId, onResult]() { sendCouponChange(amount, payId, onResult); };
  if (amount < 0) {
    prompter().confirm(textWithNumber(700149, -amount), send, std::move(onCancel));
    return;
  }
  send();
}

void WebRequestController::sendCouponChange(int amount, const std::string& payId, std::function<void(bool)> onResult)
{
  prompter().showLockView();
  WebJsonWriter body;
  body.number("change", amount);
  if (!payId.empty()) {
    body.text("payId", payId);
  }
  if (payId.size() >= 2) {
    body.text("sign", WebSignature::sign(WebSignature::couponText(playerKey(), amount, payId), WebUtil::signingKeyFor(payId)));
  }
  WebRequestParams params = functionRequest(HttpRequest::Type::POST, "vorn/v1/client/coupon/pk/" + playerKeyDecimal());
  params.body = body.finish();
  WebRequestFrame::send(params, [this, amount, onResult](const WebReply& reply) {
    prompter().removeLockView();
    // No answer or no JSON object still reports failure: the revive dialog and the shops wait on it.
    if (!reply.object()) {
      if (onResult) onResult(false);
      return;
    }
    if (reply.status() != 0) {
      // Only a refusal the server gave shows the dialog; a reply without "status" is a plain failure.
      if (reply.hasStatus()) {
        prompter().offer(kNotEnoughCouponsText, [] { IapShopPresenter::openTab(IapShopPresenter::kCouponTab, nullptr); });
      }
      if (onResult) onResult(false);
      return;
    }
    int balance = 0;
    if (intOfValue(reply.data(), balance)) {
      // Told with the balance held before the confirmed one is stored; reading it asks the
      // server once more, whose answer announces the balance a second time.
      const int held = getCoupon();
      if (_onCouponChange) _onCouponChange(amount, held);
      _coupon = balance;
      announceCoupon();
    }
    if (onResult) onResult(true);
  });
}

int WebRequestController::getCoupon()
{
  WebRequestParams params = functionRequest(HttpRequest::Type::GET, "vorn/v1/client/coupon/pk/" + playerKeyDecimal());
  WebRequestFrame::send(params, [this](const WebReply& reply) {
    if (reply.status() == 0 && intOfValue(reply.data(), _coupon)) {
      announceCoupon();
    }
  });
  return _coupon;
}

void WebRequestController::addPlayerCurrency(int amount, std::string name, std::function<void(bool)> onResult,
                                             std::function<void()> onCancel)
{
  const std::string serial = WebUtil::makeRequestSerial();
  auto send = [this, amount, name, serial, onResult]() { sendCurrencyChange(amount, name, serial, onResult); };
  if (amount < 0) {
    const std::string message = name == kGashapon ? textWithNumber(5010127, -amount) : std::string();
    prompter().confirm(message, send, std::move(onCancel));
    return;
  }
  send();
}

void WebRequestController::addPlayerCurrencyWithSerial(int amount, std::string name, std::string serial,
                                                      std::function<void(bool)> onResult)
{
  sendCurrencyChange(amount, name, serial, std::move(onResult));
}

void WebRequestController::sendCurrencyChange(int amount, const std::string& name, const std::string& serial,
                                              std::function<void(bool)> onResult)
{
  prompter().showLockView();
  const std::string sign =
      WebSignature::sign(WebSignature::currencyText(playerKey(), name, amount, serial), WebUtil::signingKeyFor(serial));
  WebRequestParams params = functionRequest(HttpRequest::Type::POST, "vorn/v1/client/player/currency/" + playerKeyDecimal());
  params.body = WebJsonWriter()
                  .number("amount", amount)
                  .text("name", name)
                  .text("reason", kReason)
                  .text("payId", serial)
                  .text("sign", sign)
                  .finish();
  WebRequestFrame::send(params, [this, name, onResult](const WebReply& reply) {
    prompter().removeLockView();
    if (!reply.object()) {
      if (onResult) onResult(false);
      return;
    }
    if (reply.status() != 0) {
      if (reply.hasStatus()) prompter().tip(name == kGashapon ? 5192206 : 0, false);
      if (onResult) onResult(false);
      return;
    }
    if (name == kGashapon && intOfValue(reply.data(), _playerCurrency)) {
      dispatchValue(kSetGashaponEvent, _playerCurrency);
    }
    if (onResult) onResult(true);
  });
}

int WebRequestController::getPlayerCurrency(std::string name)
{
  WebRequestParams params = functionRequest(
      HttpRequest::Type::GET, "vorn/v1/client/player/currency/" + playerKeyDecimal() + "?name=" + WebUtil::UrlEncode(name));
  WebRequestFrame::send(params, [this, name](const WebReply& reply) {
    if (reply.status() == 0 && name == kGashapon && intOfValue(reply.data(), _playerCurrency)) {
      dispatchValue(kSetGashaponEvent, _playerCurrency);
    }
  });
  return _playerCurrency;
}

void WebRequestController::setPlayerKeyValue(std::string keys, std::string values, std::function<void()> onDone)
{
  const std::vector<std::string> keyList = ValueLookup::fields(keys, '|');
  const std::vector<std::string> valueList = ValueLookup::fields(values, '|');
  if (keyList.size() != valueList.size()) {
    prompter().removeLockView();
    return;
  }
  const std::string serial = WebUtil::makeRequestSerial();
  prompter().showLockView();

  std::vector<std::pair<std::string, std::string>> pairs;
  WebJsonWriter body;
  body.text("reason", kReason).key("values");
  body.raw().StartObject();
  for (size_t i = 0; i < keyList.size(); ++i) {
    body.text(keyList[i], valueList[i]);
    pairs.emplace_back(keyList[i], valueList[i]);
  }
  body.raw().EndObject();
  const std::string sign =
      WebSignature::sign(WebSignature::valuesText(pairs, playerKey(), serial), WebUtil::signingKeyFor(serial));
  body.text("serial", serial).text("sign", sign);

  WebRequestParams params = functionRequest(HttpRequest::Type::POST, "vorn/v1/client/player/value/" + playerKeyDecimal());
  params.body = body.finish();
  WebRequestFrame::send(params, [this, onDone](const WebReply& reply) {
    prompter().removeLockView();
    if (!reply.object()) {
      return;
    }
    // No "status": neither the refusal nor the callback.
    if (!reply.hasStatus()) return;
    if (reply.status() != 0) {
      prompter().tip(700053, false);
    } else if (reply.data() && onDone) {
      onDone();
    }
  });
}

void WebRequestController::getPlayerKeyValue(std::string keys,
                                             std::function<void(std::map<std::string, std::string>)> onValues)
{
  WebRequestParams params = functionRequest(
      HttpRequest::Type::GET, "vorn/v1/client/player/value/" + playerKeyDecimal() + "?key=" + WebUtil::UrlEncode(keys));
  WebRequestFrame::send(params, [this, keys, onValues](const WebReply& reply) {
    prompter().removeLockView();
    if (!reply.object()) {
      return;
    }
    if (!reply.hasStatus()) return;
    if (reply.status() != 0) {
      prompter().tip(700053, false);
      return;
    }
    const rapidjson::Value* data = reply.data();
    if (!data) {
      return;
    }
    // Only text members of an object count; any other "data" answers an empty map.
    std::map<std::string, std::string> found;
    for (const std::string& key : ValueLookup::fields(keys, '|')) {
      const rapidjson::Value* value = web_json::member(*data, key.c_str());
      if (value && value->IsString()) found[key] = std::string(value->GetString(), value->GetStringLength());
    }
    if (onValues) onValues(found);
  });
}
