/*
 * Turns a JSON reward list into id and amount pairs, and such pairs back into the compact reward
 * text.
 */
#include "web/MailRewardData.h"

#include "web/WebReply.h"

std::vector<MailRewardData> MailRewardData::listOf(const rapidjson::Value& list, bool needBoth)
{
  std::vector<MailRewardData> rewards;
  if (!list.IsArray()) return rewards;
  for (const rapidjson::Value& item : list.GetArray()) {
    if (!item.IsObject()) continue;
    const rapidjson::Value* id = web_json::member(item, "id");
    const rapidjson::Value* num = web_json::member(item, "num");
    // A value of another type, such as a string, counts as missing.
    const bool hasId = id && id->IsInt();
    const bool hasNum = num && num->IsInt();
    // {"id":5} is dropped with needBoth and becomes {5, 0} without it.
    if (needBoth && !(hasId && hasNum)) continue;
    rewards.push_back({hasId ? id->GetInt() : 0, hasNum ? num->GetInt() : 0});
  }
  return rewards;
}

std::string MailRewardData::rewardText(const std::vector<MailRewardData>& rewards)
{
  std::string text;
  for (const MailRewardData& item : rewards) {
    // {3, 10} and {7, 1} give "3,10;7,1".
    text += (text.empty() ? "" : ";") + std::to_string(item.id) + "," + std::to_string(item.num);
  }
  return text;
}
