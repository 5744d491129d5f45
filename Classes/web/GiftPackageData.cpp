#include "web/GiftPackageData.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

const rapidjson::Value* find(const rapidjson::Value& entry, const char* name)
{
  auto found = entry.FindMember(name);
  return found == entry.MemberEnd() ? nullptr : &found->value;
}

long long numberOf(const rapidjson::Value& entry, const char* name)
{
  const rapidjson::Value* value = find(entry, name);
  if (!value) return 0;
  if (value->IsInt64()) return value->GetInt64();
  if (value->IsDouble()) return static_cast<long long>(value->GetDouble());
  if (value->IsString()) return std::atoll(value->GetString());
  return 0;
}

std::string textOf(const rapidjson::Value& entry, const char* name)
{
  const rapidjson::Value* value = find(entry, name);
  return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : std::string();
}

}  // namespace

GiftPackageData GiftPackageData::fromJson(const rapidjson::Value& entry)
{
  GiftPackageData data;
  if (!entry.IsObject()) {
    return data;
  }
  data.id = static_cast<int>(numberOf(entry, "id"));
  data.icon = textOf(entry, "icon");
  data.type = textOf(entry, "type");
  data.limitnum = static_cast<int>(numberOf(entry, "limitnum"));
  data.soldtype = textOf(entry, "soldtype");
  data.sort = static_cast<int>(numberOf(entry, "sort"));
  data.limitvorn = static_cast<int>(numberOf(entry, "limitvorn"));
  data.grade = static_cast<int>(numberOf(entry, "grade"));
  data.endTime = numberOf(entry, "endTime");
  data.price = static_cast<int>(numberOf(entry, "price"));
  data.originalgrade = static_cast<int>(numberOf(entry, "originalgrade"));
  data.originalprice = static_cast<int>(numberOf(entry, "originalprice"));
  data.font = {textOf(entry, "name"), textOf(entry, "desc"), textOf(entry, "content")};
  return data;
}

std::string GiftPackageData::storeProductId() const
{
  static constexpr std::array<int, 9> tiers = {6, 18, 30, 68, 102, 128, 198, 328, 648};
  if (soldtype != "direct" || std::find(tiers.begin(), tiers.end(), price) == tiers.end()) {
    return {};
  }
  return "IAP_package_" + std::to_string(price);
}
