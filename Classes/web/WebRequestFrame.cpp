#include "web/WebRequestFrame.h"

#include "base/Director.h"
#include "base/Scheduler.h"
#include "network/HttpClient.h"
#include "network/HttpResponse.h"

#include <cstdio>

USING_NS_CC;
using network::HttpClient;
using network::HttpRequest;
using network::HttpResponse;

namespace {

WebReply replyOf(HttpResponse* response)
{
  if (!response) {
    std::printf("no response!\n");
    return WebReply::none();
  }
  const long code = response->getResponseCode();
  if (code == 0) {
    std::printf("no response!\n");
    return WebReply::none();
  }
  std::vector<char>* data = response->getResponseData();
  if (data->size() > WebSettings::getInstance()->getMaxReplyBytes()) {
    std::printf("response failed! oversized reply, code %ld\n", code);
    return WebReply::of(false, code, {});
  }
  if (!response->isSucceed()) {
    std::printf("response failed! code %ld\n", code);
  }
  return WebReply::of(response->isSucceed(), code, std::string(data->begin(), data->end()));
}

}  // namespace

void WebRequestFrame::send(const WebRequestSpec& spec, Handler handler)
{
  const std::string& base = WebSettings::getInstance()->getBaseUrl(spec.server);
  if (base.empty()) {
    failLater(std::move(handler));
    return;
  }
  sendUrl(base + spec.path, spec, std::move(handler));
}

void WebRequestFrame::fetch(const std::string& url, Handler handler)
{
  if (!WebSettings::isWebUrl(url)) {
    failLater(std::move(handler));
    return;
  }
  sendUrl(url, WebRequestSpec{}, std::move(handler));
}

void WebRequestFrame::sendUrl(const std::string& url, const WebRequestSpec& spec, Handler handler)
{
  HttpClient* client = HttpClient::getInstance();
  client->setTimeoutForConnect(spec.connectTimeout);
  client->setTimeoutForRead(WebSettings::getInstance()->getTotalTimeout());

  auto* request = new HttpRequest();
  request->setRequestType(spec.type);
  request->setResponseCallback(
      [handler = std::move(handler)](HttpClient*, HttpResponse* response) { handler(replyOf(response)); });
  request->setUrl(url);
  if (!spec.body.empty()) {
    request->setRequestData(spec.body.data(), spec.body.size());
  }
  if (!spec.headers.empty()) {
    request->setHeaders(spec.headers);
  }
  client->send(request);
  request->release();
}

void WebRequestFrame::failLater(Handler handler)
{
  Director::getInstance()->getScheduler()->performFunctionInCocosThread(
      [handler = std::move(handler)]() { handler(WebReply::none()); });
}
