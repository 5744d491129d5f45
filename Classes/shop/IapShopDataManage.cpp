#include "shop/IapShopDataManage.h"

#include "data/DataController.h"
#include "data/GameSettings.h"

#include "ui/LockViewHost.h"
#include "ui/SafeFormat.h"
#include "ui/TipsLayer.h"
#include "web/WebJsonWriter.h"
#include "web/WebReply.h"
#include "web/WebRequestFrame.h"

#include "cocos2d/io/FileUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

std::unique_ptr<IapShopDataManage>& instance()
{
  static std::unique_ptr<IapShopDataManage> single;
  return single;
}

int monthOf(long long seconds)
{
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  return parts.tm_mon;
}

}  // namespace

IapShopDataManage* IapShopDataManage::getInstance()
{
  if (!instance()) instance().reset(new IapShopDataManage());
  return instance().get();
}

void IapShopDataManage::resetInstance()
{
  const int age = instance() ? instance()->age : 0;
  instance().reset(new IapShopDataManage());
  instance()->age = age;
}

IapShopDataManage::IapShopDataManage()
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  if (files->isFileExist("priceLevel.plist")) priceLevel = files->getValueMapFromFile("priceLevel.plist");
  resetMonthlyRecharge();
}

void IapShopDataManage::resetMonthlyRecharge()
{
  if (GameSettings::language() != 1) return;
  const long long started = DataController::getSmallAmountTime();
  if (monthOf(started) == monthOf(DataController::getNetworkTime())) return;
  DataController::setCumulativeMonthlyRecharge(0);
  DataController::setSmallAmountTime(kNoMonthStarted);
}

int IapShopDataManage::getPriceLevelAmount(int level) const
{
  const auto found = priceLevel.find(GameSettings::language() == 1 ? "CNY" : "USD");
  if (found == priceLevel.end() || found->second.getType() != cocos2d::Value::Type::VECTOR) return 0;
  const cocos2d::ValueVector& levels = found->second.asValueVector();
  if (level < 0 || level >= static_cast<int>(levels.size())) return 0;
  return static_cast<int>(levels[static_cast<size_t>(level)].asDouble() + 0.5);
}

int IapShopDataManage::getMonthlyRechargeLimit() const
{
  if (age < kLimitedAge) return 0;
  return age < kAdultAge ? kLimitedMonthly : kNoLimit;
}

int IapShopDataManage::getSingleRechargeLimit() const
{
  if (age < kLimitedAge) return 0;
  return age < kAdultAge ? kLimitedSingle : kNoLimit;
}

void IapShopDataManage::setCouponAmount(int position, const std::string& amount)
{
  if (position < 0 || position >= kPricePositions) return;
  couponAmounts[static_cast<size_t>(position)] = std::atoi(amount.c_str());
}

// --- Identity ---

namespace {

WebRequestParams jsonRequest(WebServer server, cocos2d::network::HttpRequest::Type type, const std::string& path, int timeout)
{
  WebRequestParams params;
  params.server = server;
  params.type = type;
  params.path = path;
  params.headers = {WebRequestFrame::kJsonContentType};
  params.connectTimeout = timeout;
  return params;
}

int playerKey() { return std::atoi(DataController::getWebUserID().c_str()); }

LockViewHost& lockView()
{
  static LockViewHost host;
  return host;
}

}  // namespace

std::string IapShopDataManage::accountKey()
{
  char key[40];
  std::snprintf(key, sizeof key, "%32d", playerKey());
  return key;
}

void IapShopDataManage::getPlayerCardInfo(std::function<void(int)> callback, bool dark)
{
  lockView().show(dark, true);
  WebRequestParams params = jsonRequest(WebServer::Function, cocos2d::network::HttpRequest::Type::GET,
                                        "vorn/v1/client/player/data?pk=" + std::to_string(playerKey()), kCardTimeout);
  WebRequestFrame::send(params, [this, callback](const WebReply& reply) {
    lockView().remove();
    const rapidjson::Value* root = reply.object();
    if (!root || !web_json::member(*root, "status")) return;
    const int status = reply.status();
    const rapidjson::Value* data = reply.data();
    if (status == 0 && data && data->IsObject()) {
      if (const rapidjson::Value* value = web_json::member(*data, "age"); value && value->IsInt()) age = value->GetInt();
      if (web_json::member(*data, "name")) name = web_json::textOf(*data, "name");
      if (web_json::member(*data, "idCard")) idCard = web_json::textOf(*data, "idCard");
    }
    if (callback) callback(status);
  });
}

void IapShopDataManage::setPlayerCardInfo(int cardAge, const std::string& cardName, const std::string& cardId,
                                          std::function<void()> callback)
{
  lockView().show(true, true);
  WebRequestParams params = jsonRequest(WebServer::Function, cocos2d::network::HttpRequest::Type::POST,
                                        "vorn/v1/client/player/data", kCardTimeout);
  WebJsonWriter body;
  body.text("pk", DataController::getWebUserID());
  body.text("name", cardName);
  body.text("idCard", cardId);
  body.number("age", cardAge);
  params.body = body.finish();
  WebRequestFrame::send(params, [this, callback](const WebReply& reply) {
    lockView().remove();
    if (!reply.object()) return;
    getPlayerCardInfo([callback](int) { if (callback) callback(); }, true);
  });
}

void IapShopDataManage::verifyIdentityInformation(const std::string& cardName, const std::string& cardId,
                                                  std::function<void()> callback)
{
  if (GameSettings::language() != 1) return;
  WebRequestParams params = jsonRequest(WebServer::AntiAddiction, cocos2d::network::HttpRequest::Type::POST,
                                        "t1anti/v1/realName", kAntiAddictionTimeout);
  WebJsonWriter body;
  body.text("ai", accountKey());
  body.text("name", cardName);
  body.text("idNum", cardId);
  params.body = body.finish();
  WebRequestFrame::send(params, [this, cardName, cardId, callback](const WebReply& reply) {
    const rapidjson::Value* root = reply.object();
    if (!root) return;
    const rapidjson::Value* data = web_json::member(*root, "data");
    if (data && data->IsObject() && web_json::member(*data, "status")) {
      const int status = web_json::intOf(*data, "status", -1);
      const rapidjson::Value* identity = web_json::member(*data, "pi");
      if (status != 0) {
        if (TipsLayer* tips = TipsLayer::createSingle(SafeFormat::fill("实名认证失败! status = %d", {std::to_string(status)}), "",
                                                      nullptr, "CENTER")) {
          tips->show();
        }
      } else if (identity && identity->IsString()) {
        pi = identity->GetString();
        computeAgeFromPi(pi);
        setPlayerCardInfo(age, cardName, cardId, [callback] { if (callback) callback(); });
      }
    }
    loginReportDue = true;
  });
}

void IapShopDataManage::playerOfficialLoginout(bool login, std::function<void()>)
{
  if (GameSettings::language() != 1) return;
  if (login) {
    if (!loginReportDue) return;
    loginReportDue = false;
  }
  WebRequestParams params = jsonRequest(WebServer::AntiAddiction, cocos2d::network::HttpRequest::Type::POST,
                                        "t1anti/v1/loginOut", kAntiAddictionTimeout);
  WebJsonWriter body;
  body.text("si", accountKey());
  body.number("bt", login ? 1 : 0);
  body.number("ot", static_cast<long long>(std::time(nullptr)));
  body.number("ct", age != 0 ? 0 : 2);
  if (!pi.empty()) {
    body.text("pi", pi);
  } else {
    body.text("di", accountKey());
  }
  params.body = body.finish();
  WebRequestFrame::send(params, [](const WebReply&) {});
}

void IapShopDataManage::computeAgeFromPi(const std::string& identity)
{
  if (identity.empty()) return;
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const int years = ageFromPi(identity, today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
  if (years > 0) age = years;
}

int IapShopDataManage::ageFromPi(const std::string& identity, int year, int month, int day)
{
  // The first six characters are a number in base 26 whose decimal digits are the birth date.
  const std::string head = identity.substr(0, 6);
  long long v = 0;
  int n = static_cast<int>(head.size());
  for (char c : head) {
    const int digit = c < 'a' ? c - '0' : c - 'a' + 10;
    --n;
    v = static_cast<long long>(static_cast<double>(v) + digit * std::pow(26.0, n));
  }
  const std::string digits = std::to_string(v);
  if (digits.size() < 7) return 0;
  const int birthYear = std::atoi(digits.substr(0, 4).c_str());
  const int birthMonth = std::atoi(digits.substr(4, 2).c_str());
  const int birthDay = std::atoi(digits.substr(6).c_str());
  int years = year - birthYear;
  if (month < birthMonth || (month == birthMonth && day < birthDay)) --years;
  return years;
}
