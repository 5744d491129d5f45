#include "AdServer.h"

#include "Listen.h"

#include "web/MD5.h"

#include "cocos2d/io/JsonReader.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

namespace services {

namespace {

std::string md5(const std::string& text) { return MD5(text).toString(); }

int hexValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecode(const std::string& text)
{
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() + 0 && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string readFile(const std::string& path, bool& ok)
{
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string member(const rapidjson::Value& object, const char* name)
{
  if (!object.IsObject() || !object.HasMember(name) || !object[name].IsString()) return {};
  return object[name].GetString();
}

}  // namespace

AdServer::AdServer(Settings settings) : _settings(std::move(settings))
{
  auto handler = [this](const httplib::Request& request, httplib::Response& response) { route(request, response); };
  _server.Get(".*", handler);
  _server.Post(".*", handler);
}

AdServer::~AdServer() { stop(); }

bool AdServer::start(const std::string& host, int port)
{
  _host = host;
  _port = listenInBackground(_server, host, port, _thread);
  return _port >= 0;
}

void AdServer::stop()
{
  _server.stop();
  if (_thread.joinable()) _thread.join();
}

void AdServer::queue(const std::string& route, AdAnswer answer)
{
  std::lock_guard<std::mutex> lock(_mutex);
  _answers[route].push_back(std::move(answer));
}

void AdServer::setAds(const std::string& listJson)
{
  std::lock_guard<std::mutex> lock(_mutex);
  _ads = listJson;
}

void AdServer::setAd(const std::string& adJson)
{
  std::lock_guard<std::mutex> lock(_mutex);
  _ad = adJson;
}

std::vector<AdSeenRequest> AdServer::requests() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  std::vector<AdSeenRequest> out;
  for (const auto& [route, seen] : _seen) out.push_back(seen);
  return out;
}

std::vector<AdSeenRequest> AdServer::requestsTo(const std::string& route) const
{
  std::lock_guard<std::mutex> lock(_mutex);
  std::vector<AdSeenRequest> out;
  for (const auto& [name, seen] : _seen) {
    if (name == route) out.push_back(seen);
  }
  return out;
}

std::map<std::string, std::string> AdServer::decodeForm(const std::string& body)
{
  std::map<std::string, std::string> form;
  size_t start = 0;
  while (start <= body.size() && !body.empty()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const size_t equals = pair.find('=');
    if (!pair.empty()) {
      form[percentDecode(pair.substr(0, equals))] = equals == std::string::npos ? "" : percentDecode(pair.substr(equals + 1));
    }
    start = end + 1;
  }
  return form;
}

std::string AdServer::routeOf(const std::string& path)
{
  const size_t first = path.find_first_not_of('/');
  const std::string bare = first == std::string::npos ? "" : path.substr(first);
  if (bare == "terrace/ad!synAds.action") return "sync";
  if (bare == "terrace/ad!getAd.action") return "ad";
  if (bare == "api/log_report!qfAdReport.action") return "log";
  if (bare == "mdshow") return "mdshow";
  if (bare.rfind("monitor", 0) == 0) return "monitor";
  if (bare.rfind("video/", 0) == 0) return "video";
  if (bare.rfind("card/", 0) == 0) return "card";
  return "";
}

bool AdServer::takeAnswer(const std::string& route, AdAnswer& answer)
{
  std::lock_guard<std::mutex> lock(_mutex);
  auto found = _answers.find(route);
  if (found == _answers.end() || found->second.empty()) return false;
  answer = found->second.front();
  found->second.pop_front();
  return true;
}

void AdServer::route(const httplib::Request& request, httplib::Response& response)
{
  AdSeenRequest seen;
  seen.method = request.method;
  seen.path = request.path;
  seen.form = decodeForm(request.body);
  if (request.method == "GET") {
    for (const auto& [key, value] : request.params) seen.form[key] = value;
  }
  seen.range = request.get_header_value("Range");
  const std::string name = routeOf(request.path);
  const std::string sortId = seen.form["sortId"];
  if (name == "sync") {
    seen.signedOk = seen.form["token"] == md5(sortId + "2" + _settings.adSalt);
  } else if (name == "ad") {
    seen.signedOk = seen.form["token"] == md5(seen.form["game"] + sortId + "2" + _settings.adSalt);
  } else if (name == "log") {
    rapidjson::Document params;
    seen.signedOk = cocos2d::JsonReader::read(seen.form["params"], params, "ad log params") == cocos2d::JsonReader::Result::Read &&
                    member(params, "sign") == md5(member(params, "actionId") + member(params, "actionTime") + _settings.signSalt);
  }
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _seen.emplace_back(name, seen);
  }
  AdAnswer answer;
  const bool queued = takeAnswer(name, answer);
  if (name == "video") {
    serveVideo(request, response, queued ? &answer : nullptr);
    return;
  }
  if (name == "card") {
    // An end card page that calls the player's download function from its button.
    if (queued) {
      response.status = answer.http;
      response.set_content(answer.body, "text/html");
      return;
    }
    response.set_content("<html><head><title>Vorn Card</title></head><body><p>card</p>"
                         "<a href=\"javascript:iOSDownload()\">Get it</a></body></html>",
                         "text/html");
    return;
  }
  if (queued) {
    response.status = answer.http;
    if (answer.abort) {
      const std::string body = answer.body;
      response.set_content_provider(body.size() + 64, "application/json",
                                    [body](size_t, size_t, httplib::DataSink& sink) {
                                      sink.write(body.data(), body.size() / 2);
                                      return false;
                                    });
      return;
    }
    response.set_content(answer.body, "application/json");
    return;
  }
  std::string body;
  if (name == "sync") {
    std::lock_guard<std::mutex> lock(_mutex);
    body = R"({"status":"1","message":"","data":)" + _ads + "}";
  } else if (name == "ad") {
    std::lock_guard<std::mutex> lock(_mutex);
    body = R"({"status":"1","message":"","data":)" + _ad + "}";
  } else if (name == "log") {
    body = R"({"status":"success"})";
  } else if (name == "mdshow" || name == "monitor") {
    body = R"({"ret":"0"})";
  } else {
    response.status = 404;
    return;
  }
  response.set_content(body, "application/json");
}

void AdServer::serveVideo(const httplib::Request& request, httplib::Response& response, const AdAnswer* fault)
{
  const std::string file = request.path.substr(request.path.find("video/") + 6);
  if (file.find('/') != std::string::npos || file.find("..") != std::string::npos) {
    response.status = 404;
    return;
  }
  bool ok = false;
  std::string bytes = readFile(_settings.videoFolder + "/" + file, ok);
  if (!ok) {
    response.status = 404;
    return;
  }
  if (fault && fault->http != 200) {
    response.status = fault->http;
    return;
  }
  if (fault && fault->garbage) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('A' + i % 26);
  }
  // HTTP ranges are cut by the server library from the whole body.
  if (fault && fault->abort) {
    response.set_content_provider(bytes.size(), "video/mp4", [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
      sink.write(bytes.data() + offset, length / 2);
      return false;
    });
    return;
  }
  if (fault && fault->paceMs > 0) {
    const auto pause = std::chrono::milliseconds(fault->paceMs);
    response.set_content_provider(bytes.size(), "video/mp4",
                                  [bytes, pause](size_t offset, size_t length, httplib::DataSink& sink) {
                                    const size_t piece = std::min<size_t>(length, 4096);
                                    std::this_thread::sleep_for(pause);
                                    return sink.write(bytes.data() + offset, piece);
                                  });
    return;
  }
  response.set_content(bytes, "video/mp4");
}

}  // namespace services
