/*
 * Keeps a private copy of the body and one reply receiver, either a function or a target with
 * selector.
 */
#include "cocos2d/network/HttpRequest.h"

NS_CC_BEGIN
namespace network {

HttpRequest::~HttpRequest()
{
  clearTarget();
}

void HttpRequest::setRequestData(const char* buffer, size_t len)
{
  if (buffer && len > 0) {
    _requestData.assign(buffer, buffer + len);
  } else {
    _requestData.clear();
  }
}

void HttpRequest::setResponseCallback(const ccHttpRequestCallback& callback)
{
  clearTarget();
  _callback = callback;
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector)
{
  // Retained before the old target is released, so setting the same target again cannot destroy
  // it.
  CC_SAFE_RETAIN(target);
  clearTarget();
  _callback = nullptr;
  _target = target;
  _selector = selector;
}

void HttpRequest::clearTarget()
{
  CC_SAFE_RELEASE_NULL(_target);
  _selector = nullptr;
}

}  // namespace network
NS_CC_END
