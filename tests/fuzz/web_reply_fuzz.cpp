// Feeds arbitrary bytes to the web reply reader as a reply body: it must never crash, overflow its
// stack, hang or leak, however large or deeply nested the body is.
#include "web/WebReply.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const WebReply reply = WebReply::of(true, 200, std::string(reinterpret_cast<const char*>(data), size));
  if (const rapidjson::Value* root = reply.object()) {
    (void)web_json::intOf(*root, "status");
    (void)web_json::textOf(*root, "msg");
  }
  (void)reply.status();
  (void)reply.data();
  return 0;
}
