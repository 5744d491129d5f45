/*
 * Turns the ad server's JSON into ad records, and builds and reads the small JSON messages that
 * carry a code and an ad id. Members pass through two lenient converters, numberOf and textOf,
 * whose empty result leaves the field as it was, so one badly typed member does not spoil the
 * rest.
 */
#include "services/QFADAdvertModel.h"

#include "cocos2d/io/JsonReader.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdlib>

namespace {

std::optional<long long> numberOf(const rapidjson::Value& value)
{
  if (value.IsInt64()) return value.GetInt64();
  if (value.IsNumber()) {
    // A number past the id's range is no id (its conversion is undefined).
    const double number = value.GetDouble();
    // The negated form also refuses NaN, which fails both comparisons; the upper bound is
    // exclusive because 2^63 itself does not fit.
    if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0)) return std::nullopt;
    return static_cast<long long>(number);
  }
  if (value.IsString()) {
    char* end = nullptr;
    const long long parsed = std::strtoll(value.GetString(), &end, 10);
    // An unmoved end means no digits were read, which tells "abc" from a real "0"; "12abc" gives
    // 12.
    if (end != value.GetString()) return parsed;
  }
  return std::nullopt;
}

std::optional<std::string> textOf(const rapidjson::Value& value)
{
  if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
  // An integer 30 becomes "30", so sec may arrive as a number or as text; fractions and booleans
  // give none.
  if (value.IsInt64()) return std::to_string(value.GetInt64());
  return std::nullopt;
}

}  // namespace

QFADAdvertModel& QFADAdvertModel::initWithDict(const rapidjson::Value& dict)
{
  QFADAdvertModel& model = *this;
  if (!dict.IsObject()) return model;
  auto number = [&dict](const char* name, long long& field) {
    if (dict.HasMember(name)) {
      if (auto value = numberOf(dict[name])) field = *value;
    }
  };
  auto text = [&dict](const char* name, std::string& field) {
    if (dict.HasMember(name)) {
      if (auto value = textOf(dict[name])) field = *value;
    }
  };
  number("adId", model.adId);
  number("sortId", model.sortId);
  text("videoUrl", model.videoUrl);
  text("bannerUrl", model.bannerUrl);
  text("iosDownloadUrl", model.iosDownloadUrl);
  text("game", model.game);
  if (dict.HasMember("sec")) {
    if (auto value = textOf(dict["sec"])) model.sec = value;
  }
  if (dict.HasMember("orientation")) {
    if (auto value = numberOf(dict["orientation"])) model.orientation = value;
  }
  return model;
}

QFADAdvertModel QFADAdvertModel::advertModelWithDict(const rapidjson::Value& dict)
{
  QFADAdvertModel model;
  return model.initWithDict(dict);
}

// Leading digits are enough: "15s" gives 15, and text without a number gives 0.
int QFADAdvertModel::seconds() const { return sec ? std::atoi(sec->c_str()) : 0; }

namespace QFADMessage {

std::string text(int type, long long adId)
{
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  writer.Key("type");
  writer.Int(type);
  writer.Key("adId");
  writer.Int64(adId);
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

std::optional<int> typeOf(const std::string& message)
{
  rapidjson::Document document;
  if (cocos2d::JsonReader::readObject(message, document, "ad message") != cocos2d::JsonReader::Result::Read ||
      !document.HasMember("type") || !document["type"].IsNumber()) {
    return std::nullopt;
  }
  return static_cast<int>(document["type"].GetDouble());
}

}  // namespace QFADMessage
