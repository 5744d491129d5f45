#include "services/AnalyticsManager.h"

#include "data/DataController.h"
#include "state/GameController.h"
#include "ui/DeviceFunctions.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kClient = "player";
constexpr int kSimplifiedChinese = 1;

AnalyticsProperties joined(AnalyticsProperties first, const AnalyticsProperties& second)
{
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

const AnalyticsProperties kIapGroup = {{"abi_event_group", std::string("role_iap")},
                                       {"abi_event_type", std::string("player")}};

}  // namespace

AnalyticsManager* AnalyticsManager::getInstance()
{
  static AnalyticsManager* manager = new AnalyticsManager();
  return manager;
}

void AnalyticsManager::setPurchaseCatalog(std::function<double(int)> price, std::function<std::string(int)> productId)
{
  _price = std::move(price);
  _productId = std::move(productId);
}

void AnalyticsManager::track(const std::string& event, const AnalyticsProperties& properties) const
{
  AnalyticsProperties line = {{"event", event}};
  line = joined(line, _superProperties);
  line = joined(line, properties);
  AnalyticsSink::record(kClient, "track", line);
}

std::string AnalyticsManager::locationOf(int language)
{
  switch (language) {
    case 0: return "US";
    case 5: return "DE";
    case 8: return "RU";
    case 9: return "KR";
    case 10: return "JP";
    default: return "CN";
  }
}

void AnalyticsManager::login()
{
  if (_loggedIn) {
    AnalyticsSink::record(kClient, "logout", {});
    _loggedIn = false;
  }
  _loggedIn = true;
  AnalyticsSink::record(kClient, "login", {{"account_id", std::string(kAccountPrefix) + DataController::getWebUserID()}});
  updateSuperProperties();
}

void AnalyticsManager::updateSuperProperties()
{
  if (!_loggedIn) return;
  const long long nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
  _superProperties = {
      {"abi_game_name", std::string("vorn")},
      {"abi_log_source", std::string("client")},
      {"abi_target_id", std::string("ios_global")},
      {"abi_channel_id", std::string("ios_public")},
      {"abi_package_name", getBundleIdentifier()},
      {"abi_device_type", std::string("phone")},
      {"abi_device_platform", 1LL},
      {"abi_device_location", locationOf(GameController::getLanguage())},
      {"abi_event_time", nowMs},
  };
  AnalyticsSink::record(kClient, "setSuperProperties", _superProperties);
}

AnalyticsProperties AnalyticsManager::purchaseValues(int itemId, int environment) const
{
  const double price = _price ? _price(itemId) : 0.0;
  return {
      {"orderid", std::to_string(itemId)},
      {"ordertype", std::string(environment == kProductionStore ? "formal" : "sanbox")},
      {"price", static_cast<long long>(std::llround(price * 100))},
      {"count", 1LL},
      {"productid", static_cast<long long>(itemId)},
      {"producttype", _productId ? _productId(itemId) : std::string()},
  };
}

void AnalyticsManager::trackPurchase(int itemId, int environment, const std::string& transactionId, const std::string&)
{
  if (!_loggedIn) return;
  const AnalyticsProperties values = purchaseValues(itemId, environment);
  const auto value = [&values](const char* key) { return std::find_if(values.begin(), values.end(), [key](const auto& entry) { return entry.first == key; })->second; };
  track("vorn_pay_success",
        joined(kIapGroup, {{"subchannel", static_cast<long long>(getSubChannel(1000))},
                           {"abi_server_id", std::string()},
                           {"abi_account_key", std::string()},
                           {"abi_account_type", std::string()},
                           {"abi_player_key", DataController::getWebUserID()},
                           {"orderid", value("orderid")},
                           {"ordertype", value("ordertype")},
                           {"transaction_id", transactionId},
                           {"price", value("price")},
                           {"count", 1LL},
                           {"currency", std::string(GameController::getLanguage() == kSimplifiedChinese ? "CNY" : "USD")},
                           {"productid", value("productid")},
                           {"producttype", value("producttype")}}));
}

std::string AnalyticsManager::resourceInfo(const std::vector<Resource>& resources)
{
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  writer.SetIndent(' ', 2);
  writer.StartArray();
  for (const Resource& resource : resources) {
    writer.StartObject();
    writer.Key("abi_resource_name");
    writer.String(resource.name.c_str());
    writer.Key("abi_resource_type");
    writer.String(resource.type.c_str());
    writer.Key("abi_resource_change");
    writer.Int64(resource.change);
    writer.Key("abi_resource_stock");
    writer.Int64(resource.stock);
    writer.EndObject();
  }
  writer.EndArray();
  std::string text = buffer.GetString();
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

void AnalyticsManager::trackPurchaseItems(int itemId, int environment, int kind, const std::string& granted)
{
  const AnalyticsProperties delivery = joined(kIapGroup, purchaseValues(itemId, environment));
  if (granted.empty()) {
    track("vorn_pay_delivery", delivery);
    return;
  }
  if (kind != kDeliveryGoods) return;
  std::vector<Resource> resources;
  for (const std::string& entry : GameController::split(granted, ";")) {
    const std::vector<std::string> fields = GameController::split(entry, ",");
    if (fields.empty()) continue;
    // An entry without a count reports a change of 0.
    const long long count = fields.size() > 1 ? std::atoll(fields[1].c_str()) : 0;
    resources.push_back({fields[0], "item", count, count});
    track("abi_resource_change_item", joined(delivery, {{"abi_event_source", std::string("vorn_pay_delivery")},
                                                        {"abi_resource_name", fields[0]},
                                                        {"abi_resource_type", std::string("item")},
                                                        {"abi_resource_change", count},
                                                        {"abi_resource_stock", count}}));
  }
  track("vorn_pay_delivery", joined(delivery, {{"abi_resource_info", resourceInfo(resources)}}));
}

void AnalyticsManager::trackCouponSpend(int change, int balance)
{
  const long long stock = static_cast<long long>(change) + balance;
  const AnalyticsProperties group = {{"abi_event_group", std::string("spend_coupon")},
                                     {"abi_event_type", std::string("player")}};
  track("vorn_spend_coupon", joined(group, {{"abi_resource_info", resourceInfo({{"coupon", "coupon", change, stock}})}}));
  track("abi_resource_change_coupon", joined(group, {{"abi_event_source", std::string("vorn_spend_coupon")},
                                                     {"abi_resource_name", std::string("coupon")},
                                                     {"abi_resource_type", std::string("coupon")},
                                                     {"abi_resource_change", static_cast<long long>(change)},
                                                     {"abi_resource_stock", stock}}));
}
