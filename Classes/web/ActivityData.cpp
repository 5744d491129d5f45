/*
 * Turns one activity element of a server reply into an ActivityData without failing on bad
 * members. fromJson reads the fields common to all activities, then the type decides which reader
 * fills the rest from "config". The readers go through small helpers that check a member's type
 * before using it, so a wrong one leaves a default instead of tripping rapidjson's assertions.
 * nowTimeOf stands apart: fromJson does not call it, and nowTime stays 0 until a caller stores the
 * result.
 */
#include "web/ActivityData.h"

#include "web/WebReply.h"

namespace {

// A 32-bit JSON integer member, or nullopt.
std::optional<int> intMember(const rapidjson::Value& object, const char* name)
{
  const rapidjson::Value* value = web_json::member(object, name);
  // IsInt also rejects fractions and numbers beyond 32 bits: 12 is returned, while 1.5, "12" and
  // 3000000000 give nullopt.
  return value && value->IsInt() ? std::optional<int>(value->GetInt()) : std::nullopt;
}

// Counts and amounts below 0 are no values.
int countOf(const rapidjson::Value& object, const char* name)
{
  const std::optional<int> value = intMember(object, name);
  return value && *value >= 0 ? *value : 0;
}

const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* name)
{
  const rapidjson::Value* value = web_json::member(object, name);
  return value && value->IsArray() ? value : nullptr;
}

// Elements {"id", "value"} into a map; an id already there keeps its first value.
void readPairs(const rapidjson::Value& config, const char* name, std::map<int, int>& into)
{
  const rapidjson::Value* list = arrayMember(config, name);
  if (!list) return;
  for (const rapidjson::Value& element : list->GetArray()) {
    const std::optional<int> id = intMember(element, "id");
    const std::optional<int> value = intMember(element, "value");
    // An element lacking either half is dropped. With ids 5, 5 and values 10, 20, emplace leaves 5
    // mapped to 10.
    if (id && value) into.emplace(*id, *value);
  }
}

void readBonusConfig(const rapidjson::Value& config, ActivityData& activity)
{
  activity.num = countOf(config, "num");
  readPairs(config, "weightSign", activity.weightSign);
  readPairs(config, "duplicateSign", activity.duplicateSign);
  if (const rapidjson::Value* festival = arrayMember(config, "festivalSign")) {
    for (const rapidjson::Value& element : festival->GetArray()) {
      if (const std::optional<int> id = intMember(element, "id")) activity.festivalSign.push_back(*id);
    }
  }
}

// Fills rewards and sign times under the same key, the position in "rewards" counted from 0. The
// config part has to come first, because it sets each time to 0 and would wipe the signed days
// read after it.
void readSignIn(const rapidjson::Value& entry, const rapidjson::Value* config, ActivityData& activity)
{
  if (config) {
    if (const rapidjson::Value* fee = web_json::member(*config, "resignFee"); fee && fee->IsObject()) {
      activity.resignCurrency = web_json::textOf(*fee, "currency");
      activity.resignNum = countOf(*fee, "num");
    }
    if (const rapidjson::Value* rewards = arrayMember(*config, "rewards")) {
      int index = 0;
      for (const rapidjson::Value& element : rewards->GetArray()) {
        const rapidjson::Value* items = web_json::member(element, "items");
        // A day without "items" still gets an empty list and uses up an index, so the later
        // rewards keep their day.
        activity.signRewards[index] = items ? MailRewardData::listOf(*items, true) : std::vector<MailRewardData>();
        activity.signTimes[index] = 0;
        ++index;
      }
    }
  }
  // The days already signed sit beside "config".
  if (const rapidjson::Value* days = arrayMember(entry, "data")) {
    for (const rapidjson::Value& element : days->GetArray()) {
      const std::optional<int> day = intMember(element, "day");
      const std::optional<int> time = intMember(element, "time");
      // Three rewards and a day 1 with time 500 give the times 0, 500, 0. A repeated day keeps its
      // last time, and a day past the rewards adds an entry that has no reward list. Negative days
      // are skipped.
      if (day && time && *day >= 0) activity.signTimes[*day] = *time;
    }
  }
}

void readTasks(const rapidjson::Value& config, ActivityData& activity)
{
  const rapidjson::Value* daily = web_json::member(config, "isDailyTask");
  // The mere presence of "isDailyTask" decides whether tasks are read: if it is absent, the list
  // is ignored; if it is there but false or no boolean, the tasks are still read.
  if (!daily) return;
  activity.isDailyTask = daily->IsBool() && daily->GetBool();
  const rapidjson::Value* tasks = arrayMember(config, "tasks");
  if (!tasks) return;
  for (const rapidjson::Value& element : tasks->GetArray()) {
    if (!element.IsObject()) continue;
    ActivityTaskData task;
    task.index = intMember(element, "index").value_or(0);
    task.taskType = intMember(element, "taskType").value_or(0);
    task.conditionId = intMember(element, "conditionId").value_or(0);
    task.count = countOf(element, "count");
    if (const rapidjson::Value* rewards = web_json::member(element, "rewards")) {
      // Stored as text, not as a list; a task without "rewards" keeps an empty string.
      task.rewards = MailRewardData::rewardText(MailRewardData::listOf(*rewards, true));
    }
    activity.tasks.push_back(task);
  }
}

}  // namespace

std::optional<long long> ActivityData::nowTimeOf(const rapidjson::Value& entry)
{
  const rapidjson::Value* now = web_json::member(entry, "nowTime");
  // Read as 64 bits, unlike the other numbers here. Zero and negative clocks count as missing, so
  // a result is always above 0.
  if (!now || !now->IsInt64() || now->GetInt64() <= 0) return std::nullopt;
  return now->GetInt64();
}

std::optional<ActivityData> ActivityData::fromJson(const rapidjson::Value& entry)
{
  if (!entry.IsObject()) return std::nullopt;
  ActivityData activity;
  activity.type = intMember(entry, "type").value_or(0);
  activity.id = intMember(entry, "id").value_or(0);
  // Times are signed: one before 1970 stays as sent.
  activity.beginTime = intMember(entry, "beginTime").value_or(0);
  activity.endTime = intMember(entry, "endTime").value_or(0);
  activity.title = web_json::textOf(entry, "title");
  if (const rapidjson::Value* language = web_json::member(entry, "language"); language && language->IsObject()) {
    activity.titleStyle = WebTextLine::fromJson(*language, WebTextLine::boldDefaults(), "Size", WebTextLine::Align::Read);
  }
  const rapidjson::Value* config = web_json::member(entry, "config");
  // A "config" of another type is treated as absent, so the readers below can rely on getting an
  // object.
  if (config && !config->IsObject()) config = nullptr;
  switch (activity.type) {
    case kPurchaseBonus:
    case kFishing:
      if (config) readBonusConfig(*config, activity);
      break;
    case kSignIn:
      // Called even without a config, since the signed days are read from the entry itself.
      readSignIn(entry, config, activity);
      break;
    case kTaskActivity:
      if (config) readTasks(*config, activity);
      break;
    // An activity of another type is still returned, with only the common fields filled.
    default:
      break;
  }
  return activity;
}
