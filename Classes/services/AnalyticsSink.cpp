#include "services/AnalyticsSink.h"

#include "data/DataController.h"

#include "cocos2d/base/Log.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <fstream>

namespace {

void writeValue(rapidjson::Writer<rapidjson::StringBuffer>& writer, const AnalyticsValue& value)
{
  if (const auto* text = std::get_if<std::string>(&value)) {
    writer.String(text->c_str(), static_cast<rapidjson::SizeType>(text->size()));
  } else if (const auto* whole = std::get_if<long long>(&value)) {
    writer.Int64(*whole);
  } else {
    writer.Double(std::get<double>(value));
  }
}

void writeKey(rapidjson::Writer<rapidjson::StringBuffer>& writer, const std::string& key)
{
  writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
}

}  // namespace

bool AnalyticsSink::isEnabled() { return DataController::getLocalAnalyticsLog(); }
void AnalyticsSink::setEnabled(bool on) { DataController::setLocalAnalyticsLog(on); }
std::string AnalyticsSink::filePath() { return DataController::getWritableFilePath(kFileName); }

void AnalyticsSink::record(const std::string& client, const std::string& call, const AnalyticsProperties& properties)
{
  if (!isEnabled()) return;
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  writeKey(writer, "time_ms");
  writer.Int64(std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count());
  writeKey(writer, "time_zone");
  writer.String("UTC");
  writeKey(writer, "client");
  writer.String(client.c_str(), static_cast<rapidjson::SizeType>(client.size()));
  writeKey(writer, "call");
  writer.String(call.c_str(), static_cast<rapidjson::SizeType>(call.size()));
  writeKey(writer, "properties");
  writer.StartObject();
  for (const auto& [key, value] : properties) {
    writeKey(writer, key);
    writeValue(writer, value);
  }
  writer.EndObject();
  writer.EndObject();
  std::ofstream out(filePath(), std::ios::app | std::ios::binary);
  out << buffer.GetString() << '\n';
  if (!out) cocos2d::log("analytics: %s could not be written", filePath().c_str());
}
