#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>

// One synchronous request of the ad module: its address and body in, its outcome out.
struct QFADHttpModel {
  std::string url;
  std::string params;
  bool status = false;
  std::string result;

  // Fills the fields named by the dictionary's keys; other keys, and null values or values of
  // another kind, leave the model as it is.
  QFADHttpModel& initWithDict(const rapidjson::Value& dict);
  static QFADHttpModel httpModelWithDict(const rapidjson::Value& dict);
};

// Blocking requests on the calling thread (never the main one: they wait for the network), and
// one that runs on a thread of its own and calls back there.
class QFADHttpUtil {
 public:
  static constexpr int kTimeoutSeconds = 10;
  static constexpr float kToastSeconds = 2.0f;

  // POST of params to url; 200 is success (result = body); a failure shows the network toast.
  static QFADHttpModel& dealHttp(QFADHttpModel& model);
  static QFADHttpModel& dealHttpNoAlert(QFADHttpModel& model);
  // GET of url?params: any reply is success, only a transport error is not.
  static QFADHttpModel& dealHttpGet(QFADHttpModel& model);
  // dealHttpNoAlert's request on a thread of its own: the JSON body on 200, else the failure.
  using Success = std::function<void(const rapidjson::Document& body, long httpStatus)>;
  using Fail = std::function<void(const std::string& error, long httpStatus)>;
  static void dealAsyncHttpNoAlert(const QFADHttpModel& model, Success success, Fail fail);

  // Escapes what may not stand in an address; reserved characters ("?", "&", "=", ...) stay.
  static std::string escapeAddress(const std::string& url);
  // The network toast's text of a transport error (with a blank) or of an HTTP status (without).
  static std::string toastText(bool transportError, long code);
};
