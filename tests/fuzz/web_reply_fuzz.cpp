// Feeds arbitrary bytes to the readers of outside JSON text: a web reply body, each text inside
// the reply as a styled line list (the way notice, mail and gift pack texts are read), the whole
// input as a styled text, and an ad-server reply with its ad. None may crash, overflow its stack,
// hang or leak, however large or deeply nested the input or the texts inside it are.
#include "services/QFADAdvertModel.h"
#include "services/QFADReply.h"
#include "web/WebReply.h"
#include "web/WebTextLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every string value and member name of the document, each read as a styled text.
void readInnerTexts(const rapidjson::Value& root)
{
  std::vector<const rapidjson::Value*> pending{&root};
  while (!pending.empty()) {
    const rapidjson::Value* value = pending.back();
    pending.pop_back();
    if (value->IsString()) {
      (void)WebTextLine::parseStyled(std::string(value->GetString(), value->GetStringLength()));
    } else if (value->IsArray()) {
      for (const rapidjson::Value& item : value->GetArray()) pending.push_back(&item);
    } else if (value->IsObject()) {
      for (const auto& member : value->GetObject()) {
        pending.push_back(&member.name);
        pending.push_back(&member.value);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string body(reinterpret_cast<const char*>(data), size);
  const WebReply reply = WebReply::of(true, 200, body);
  if (const rapidjson::Value* root = reply.object()) {
    (void)web_json::intOf(*root, "status");
    (void)web_json::textOf(*root, "msg");
    readInnerTexts(*root);
  }
  (void)reply.status();
  (void)reply.data();
  (void)WebTextLine::parseStyled(body, WebTextLine::boldDefaults(), WebTextLine::Align::Read);

  QFADReply ad;
  ad.body = body;
  rapidjson::Document document;
  if (!ad.parseBody(document) && document.IsObject() && document.HasMember("data")) {
    (void)QFADAdvertModel::advertModelWithDict(document["data"]).seconds();
  }
  (void)QFADMessage::typeOf(body);
  return 0;
}
