/*
 * Posts ad records, judges delivery from the JSON reply and falls back first to direct retries,
 * then to stored lists. A failed first send enters retry, which calls itself from its reply with
 * one attempt less. At launch the stored texts are queued, and each reply starts the next resend.
 * The reply handlers check a weak pointer before they touch the object, then lower the shared
 * count of requests in flight.
 */
#include "services/QFADLogManage.h"

#include "services/QFADUserDefaultManage.h"

#include "cocos2d/io/JsonReader.h"

#include <algorithm>

namespace {

// A missing name or a value that is not a string gives an empty text, so a numeric ret of 0 does
// not equal "0".
std::string member(const rapidjson::Document& reply, const char* name)
{
  if (!reply.IsObject() || !reply.HasMember(name) || !reply[name].IsString()) return {};
  return reply[name].GetString();
}

bool retryDelivered(bool ok, const rapidjson::Document& reply)
{
  return ok && (member(reply, "status") == "success" || member(reply, "ret") == "0");
}

QFADHTTPRequest::Form formOf(const std::map<std::string, std::string>& params)
{
  return QFADHTTPRequest::Form(params.begin(), params.end());
}

}  // namespace

QFADLogManage::Params QFADLogManage::paramsOf(const std::string& json)
{
  Params params;
  rapidjson::Document document;
  if (cocos2d::JsonReader::readObject(json, document, "ad log record") != cocos2d::JsonReader::Result::Read) return params;
  for (const auto& item : document.GetObject()) {
    if (item.value.IsString()) params[item.name.GetString()] = item.value.GetString();
  }
  return params;
}

void QFADLogManage::postADLog(const std::string& recordJson)
{
  // The record travels as one form field, and this wrapped form is also what gets stored, so a
  // resend posts the same fields.
  const Params params{{"params", recordJson}};
  ++_inFlight;
  QFADHTTPRequest::postJson(adLogUrl(), formOf(params), [this, alive = std::weak_ptr<bool>(_alive), params](bool ok, const rapidjson::Document& reply) {
    if (alive.expired()) return;
    --_inFlight;
    // The first send accepts a status other than "fail": "queued" is delivered here, but a retry
    // would need "success" or a ret of "0".
    const bool delivered = ok && reply.HasMember("status") && member(reply, "status") != "fail";
    if (!delivered) retry(adLogUrl(), params, kRetries);
  });
}

void QFADLogManage::postMdshow(const Params& record)
{
  const auto found = record.find("reportUrl");
  const std::string url = found == record.end() ? std::string() : found->second;
  ++_inFlight;
  QFADHTTPRequest::postJson(url, formOf(record), [this, alive = std::weak_ptr<bool>(_alive), record](bool ok, const rapidjson::Document& reply) {
    if (alive.expired()) return;
    --_inFlight;
    // The first send goes to the record's own reportUrl, retries to the common address, by which
    // retry also picks the list to store in.
    if (!(ok && member(reply, "ret") == "0")) retry(mdshowUrl(), record, kRetries);
  });
}

void QFADLogManage::retry(const std::string& url, const Params& params, int attemptsLeft)
{
  // Calls with 3, 2 and 1 attempts left send; the call with 0 stores. A report is thus sent up to
  // four times before it is stored.
  if (attemptsLeft == 0) {
    const char* key = url == adLogUrl() ? QFADUserDefaultManage::kFailAdLogKey : QFADUserDefaultManage::kFailMdshowKey;
    (void)QFADUserDefaultManage::addToList(key, qfadJsonFromDic(params));
    return;
  }
  ++_inFlight;
  QFADHTTPRequest::postJson(url, formOf(params), [this, alive = std::weak_ptr<bool>(_alive), url, params, attemptsLeft](bool ok, const rapidjson::Document& reply) {
    if (alive.expired()) return;
    --_inFlight;
    if (!retryDelivered(ok, reply)) retry(url, params, attemptsLeft - 1);
  });
}

void QFADLogManage::postFailADLogsWhenLaunching()
{
  for (const char* key : {QFADUserDefaultManage::kFailAdLogKey, QFADUserDefaultManage::kFailMdshowKey}) {
    // The texts stay stored until delivered, so a run that ends early loses none of them.
    for (const auto& text : QFADUserDefaultManage::getList(key)) _resends.emplace_back(key, text);
  }
  if (!_resending) resendNext();
}

void QFADLogManage::resendNext()
{
  if (_resends.empty()) {
    _resending = false;
    return;
  }
  // This copies the front entry, which pop_front then destroys.
  auto [key, text] = _resends.front();
  _resends.pop_front();
  const std::string url = key == std::string(QFADUserDefaultManage::kFailAdLogKey) ? adLogUrl() : mdshowUrl();
  // Built first, sent once it is the one resend in flight.
  const auto outcome = [this, alive = std::weak_ptr<bool>(_alive), key = key, text = text](bool delivered) {
    if (alive.expired()) return;
    --_inFlight;
    if (delivered) {
      // The list is read again because retries may have added to it meanwhile. Equal texts are all
      // erased by one delivery.
      auto texts = QFADUserDefaultManage::getList(key);
      texts.erase(std::remove(texts.begin(), texts.end(), text), texts.end());
      QFADUserDefaultManage::setList(key, texts);
    }
    resendNext();
  };
  const auto task = QFADHTTPRequest::getDataTask(
      url, formOf(paramsOf(text)),
      [outcome](const rapidjson::Document& reply, const QFADReply&) { outcome(retryDelivered(true, reply)); },
      [outcome](const QFADFailure&) { outcome(false); });
  // Set before start, so that even an immediate reply finds the counter raised.
  _resending = true;
  ++_inFlight;
  task->start();
}
