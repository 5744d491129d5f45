/*
 * Turns one element of the product list into a package and derives its store product id from sale
 * type and price tier. The small readers replace a missing or mistyped member by a default, so a
 * single bad field does not cost the whole package.
 */
#include "web/GiftPackageData.h"

#include "state/GameController.h"
#include "web/WebReply.h"

#include <array>
#include <cstdlib>

namespace {

int intOr(const rapidjson::Value& entry, const char* name, int fallback)
{
  // Only a JSON integer that fits an int counts; 3.0 or "3" gives the fallback.
  const rapidjson::Value* value = web_json::member(entry, name);
  return value && value->IsInt() ? value->GetInt() : fallback;
}

std::string textOr(const rapidjson::Value& entry, const char* name)
{
  const rapidjson::Value* value = web_json::member(entry, name);
  // Passing the length keeps a text with an embedded zero character whole.
  return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : std::string();
}

// Grades come as texts; their leading integer counts, an empty text is 0.
int gradeOf(const rapidjson::Value& entry, const char* name)
{
  const std::string text = textOr(entry, name);
  return text.empty() ? 0 : std::atoi(text.c_str());
}

}  // namespace

std::optional<GiftPackageData> GiftPackageData::fromJson(const rapidjson::Value& entry)
{
  if (!entry.IsObject()) return std::nullopt;
  GiftPackageData data;
  // An absent id is accepted and leaves 0.
  if (const rapidjson::Value* id = web_json::member(entry, "id")) {
    if (!id->IsInt()) return std::nullopt;
    data.id = id->GetInt();
  }
  data.icon = textOr(entry, "icon");
  data.type = textOr(entry, "type");
  data.limitnum = intOr(entry, "limitnum", 1);
  data.soldtype = textOr(entry, "soldtype");
  data.sort = intOr(entry, "sort", 0);
  data.limitvorn = intOr(entry, "limitvorn", 0);
  data.grade = gradeOf(entry, "grade");
  data.originalgrade = gradeOf(entry, "originalgrade");
  const std::string end = textOr(entry, "endTime");
  // Converted only when present, so that a package without an end keeps the empty text that marks
  // it.
  if (!end.empty()) data.endTime = std::to_string(GameController::standardToStamp(end));
  data.price = intOr(entry, "price", 0);
  data.originalprice = intOr(entry, "originalprice", 0);
  data.names = WebTextLine::parseStyled(textOr(entry, "name"));
  data.descs = WebTextLine::parseStyled(textOr(entry, "desc"));
  if (const rapidjson::Value* content = web_json::member(entry, "content")) {
    data.content = MailRewardData::listOf(*content, false);
  }
  return data;
}

std::string GiftPackageData::tierOf(int grade)
{
  static constexpr std::array<const char*, 9> tiers = {"6", "18", "30", "68", "102", "128", "198", "328", "648"};
  // Grades start at 1 and the table at 0; the range check keeps the index within the nine entries.
  return grade >= 1 && grade <= 9 ? tiers[static_cast<size_t>(grade - 1)] : "";
}

std::string GiftPackageData::storeProductId() const
{
  // A "direct" package of grade 3 takes the tier at index 2, "30", and so gets "IAP_package_30".
  return soldtype == kDirect ? kProductPrefix + tierOf(grade) : std::string();
}
