#include "web/WebRequestFrame.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Scheduler.h"
#include "cocos2d/network/HttpClient.h"
#include "cocos2d/network/HttpResponse.h"

#include <cstdio>

USING_NS_CC;
using network::HttpClient;
using network::HttpRequest;
using network::HttpResponse;

namespace {

// The transfer's own reason (a refused redirect, a time-out, a refused connection) with the code;
// the handlers write their own lines about the outcome.
void printReason(const HttpResponse* response)
{
  const char* reason = response->getErrorBuffer();
  if (reason && *reason) {
    std::printf("  reason: %s (code %ld)\n", reason, response->getResponseCode());
  }
}

WebReply replyOf(HttpResponse* response)
{
  if (!response) {
    return WebReply::none();
  }
  const long code = response->getResponseCode();
  if (code == 0) {
    // Nothing reached the server (refused, timed out): the engine's reply has failed.
    printReason(response);
    return WebReply::of(false, 0, {});
  }
  std::vector<char>* data = response->getResponseData();
  if (response->isResponseTooLarge() || data->size() > WebSettings::getInstance()->getMaxReplyBytes()) {
    std::printf("  reason: reply over the size limit (code %ld)\n", code);
    return WebReply::of(false, code, {});
  }
  if (!response->isSucceed()) {
    printReason(response);
  }
  return WebReply::of(response->isSucceed(), code, std::string(data->begin(), data->end()),
                      WebSettings::getInstance()->getMaxReplyBytes());
}

int inFlight = 0;

// The handler of one request; the request counts as answered once its handler has run.
WebRequestFrame::Handler counted(WebRequestFrame::Handler handler)
{
  ++inFlight;
  return [handler = std::move(handler)](const WebReply& reply) {
    --inFlight;
    handler(reply);
  };
}

}  // namespace

int WebRequestFrame::requestsInFlight()
{
  return inFlight;
}

void WebRequestFrame::send(const WebRequestParams& params, Handler handler)
{
  const std::string& base = WebSettings::getInstance()->getBaseUrl(params.server);
  if (base.empty()) {
    failLater(std::move(handler));
    return;
  }
  sendUrl(base + params.path, params, std::move(handler));
}

void WebRequestFrame::fetch(const std::string& url, Handler handler)
{
  if (!WebSettings::isWebUrl(url)) {
    failLater(std::move(handler));
    return;
  }
  sendUrl(url, WebRequestParams{}, std::move(handler));
}

void WebRequestFrame::sendUrl(const std::string& url, const WebRequestParams& params, Handler handler)
{
  HttpClient* client = HttpClient::getInstance();
  client->setTimeoutForConnect(params.connectTimeout);
  client->setTimeoutForRead(WebSettings::getInstance()->getTotalTimeout());
  client->setMaxResponseSize(WebSettings::getInstance()->getMaxReplyBytes());
  client->setMaxRedirects(kMaxRedirects);

  auto* request = new HttpRequest();
  request->setRequestType(params.type);
  request->setResponseCallback([handler = counted(std::move(handler))](HttpClient*, HttpResponse* response) {
    handler(replyOf(response));
  });
  request->setUrl(url);
  if (!params.body.empty()) {
    request->setRequestData(params.body.data(), params.body.size());
  }
  if (!params.headers.empty()) {
    request->setHeaders(params.headers);
  }
  client->send(request);
  request->release();
}

void WebRequestFrame::failLater(Handler handler)
{
  Director::getInstance()->getScheduler()->performFunctionInCocosThread(
      [handler = counted(std::move(handler))]() { handler(WebReply::none()); });
}
