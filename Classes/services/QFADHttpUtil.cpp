/*
 * Runs single HTTP requests and turns each reply into a filled model or a callback. The blocking
 * POSTs, the GET and the threaded POST share one helper, which performs the transfer on its
 * calling thread and copies the reply out. They differ in what counts as success: the POSTs need
 * status 200, the GET any nonzero code. Addresses are escaped before sending, while a POST body
 * goes out as given.
 */
#include "services/QFADHttpUtil.h"

#include "services/QFADAlertView.h"

#include "cocos2d/network/HttpRequest.h"
#include "cocos2d/network/HttpResponse.h"
#include "cocos2d/network/HttpTransfer.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <utility>

namespace {

using cocos2d::network::HttpRequest;

// Holds copies only, so it stays valid after send has dropped the request and the response.
struct Outcome {
  bool transportError = true;
  long code = 0;
  std::string body;
  std::string error;
};

Outcome send(HttpRequest::Type type, const std::string& url, const std::string& body, int timeout)
{
  auto* request = new HttpRequest();
  request->setRequestType(type);
  request->setUrl(url);
  if (!body.empty()) request->setRequestData(body.data(), body.size());
  cocos2d::network::HttpTransfer::Settings settings;
  // A timeout of 0 keeps the settings' own limits, which is what the GET uses; otherwise
  // connecting and reading each get the full value.
  if (timeout > 0) {
    settings.connectTimeout = timeout;
    settings.readTimeout = timeout;
  }
  cocos2d::network::HttpTransfer transfer(*request, settings);
  const std::atomic<bool> never{false};
  transfer.perform(never);
  Outcome outcome;
  {
    // The inner block destroys the response before the request it was built on is released.
    cocos2d::network::HttpResponse response(request);
    transfer.fill(response);
    outcome.code = response.getResponseCode();
    // Code 0 means no HTTP status arrived; a 404 is a reply, not a transport error.
    outcome.transportError = outcome.code == 0;
    const std::vector<char>* data = response.getResponseData();
    outcome.body.assign(data->begin(), data->end());
    outcome.error = response.getErrorBuffer();
  }
  request->release();
  return outcome;
}

QFADHttpModel& post(QFADHttpModel& model, bool alert)
{
  const Outcome outcome = send(HttpRequest::Type::POST, QFADHttpUtil::escapeAddress(model.url), model.params, QFADHttpUtil::kTimeoutSeconds);
  model.status = !outcome.transportError && outcome.code == 200;
  // A failed request leaves the model's earlier result in place, so read status before result.
  if (model.status) model.result = outcome.body;
  if (!model.status && alert) QFADAlertView::showAlter(QFADHttpUtil::toastText(outcome.transportError, outcome.code), QFADHttpUtil::kToastSeconds);
  return model;
}

}  // namespace

QFADHttpModel& QFADHttpModel::initWithDict(const rapidjson::Value& dict)
{
  if (!dict.IsObject()) return *this;
  for (const auto& [key, field] : {std::pair{"url", &QFADHttpModel::url}, std::pair{"params", &QFADHttpModel::params},
                                   std::pair{"result", &QFADHttpModel::result}}) {
    const auto found = dict.FindMember(key);
    if (found != dict.MemberEnd() && found->value.IsString()) {
      this->*field = std::string(found->value.GetString(), found->value.GetStringLength());
    }
  }
  const auto status = dict.FindMember("status");
  if (status != dict.MemberEnd() && status->value.IsBool()) this->status = status->value.GetBool();
  return *this;
}

QFADHttpModel QFADHttpModel::httpModelWithDict(const rapidjson::Value& dict)
{
  QFADHttpModel model;
  model.initWithDict(dict);
  return model;
}

QFADHttpModel& QFADHttpUtil::dealHttp(QFADHttpModel& model) { return post(model, true); }

QFADHttpModel& QFADHttpUtil::dealHttpNoAlert(QFADHttpModel& model) { return post(model, false); }

QFADHttpModel& QFADHttpUtil::dealHttpGet(QFADHttpModel& model)
{
  // The question mark is added even when params is empty. A 404 counts as success here, with its
  // error page as the result.
  const Outcome outcome = send(HttpRequest::Type::GET, escapeAddress(model.url + "?" + model.params), "", 0);
  model.status = !outcome.transportError;
  if (model.status) model.result = outcome.body;
  return model;
}

void QFADHttpUtil::dealAsyncHttpNoAlert(const QFADHttpModel& model, Success success, Fail fail)
{
  // The thread is detached and may outlive the caller's model, so it captures copies. Both
  // callbacks run on this thread.
  std::thread([url = escapeAddress(model.url), params = model.params, success = std::move(success), fail = std::move(fail)] {
    const Outcome outcome = send(HttpRequest::Type::POST, url, params, kTimeoutSeconds);
    if (outcome.transportError || outcome.code != 200) {
      // A transport error passes its text with code 0; an HTTP failure passes an empty text with
      // its status, such as 404.
      if (fail) fail(outcome.transportError ? outcome.error : std::string(), outcome.code);
      return;
    }
    rapidjson::Document body;
    body.Parse(outcome.body.c_str(), outcome.body.size());
    // An empty body is a parse error too, so a 200 without content ends in fail.
    if (body.HasParseError()) {
      if (fail) fail("not JSON", outcome.code);
      return;
    }
    // The document dies with this thread's function; success must copy what it wants to keep.
    if (success) success(body, outcome.code);
  }).detach();
}

std::string QFADHttpUtil::escapeAddress(const std::string& url)
{
  static const char* const hex = "0123456789ABCDEF";
  static const char* const kept = "-._~:/?#[]@!$&'()*+,;=%";
  std::string out;
  for (unsigned char c : url) {
    // The percent sign is kept, so "%20" is not escaped twice, while a space (0x20) becomes "%20".
    // The zero test is needed because strchr also finds the terminator and would let a zero byte
    // through.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c != 0 && std::strchr(kept, c))) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string QFADHttpUtil::toastText(bool transportError, long code)
{
  return std::string("网络问题，请重新尝试！") + (transportError ? " " : "") + std::to_string(code);
}
