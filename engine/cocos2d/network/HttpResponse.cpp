/*
 * Pairs one retain of the request with one release, keeping it alive alongside the response.
 */
#include "cocos2d/network/HttpResponse.h"

#include "cocos2d/network/HttpRequest.h"

NS_CC_BEGIN
namespace network {

HttpResponse::HttpResponse(HttpRequest* request) : _request(request)
{
  CC_SAFE_RETAIN(_request);
}

HttpResponse::~HttpResponse()
{
  CC_SAFE_RELEASE(_request);
}

}  // namespace network
NS_CC_END
