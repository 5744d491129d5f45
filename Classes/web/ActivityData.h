#pragma once

#include "web/MailRewardData.h"
#include "web/WebTextLine.h"

#include <rapidjson/document.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// One task of a daily-task activity.
struct ActivityTaskData {
  int index = 0;
  int taskType = 0;
  int conditionId = 0;
  int count = 0;
  std::string rewards;  // a reward text "id,num;id,num"
};

// One activity of the function server's treasure list.
struct ActivityData {
  static constexpr int kPurchaseBonus = 1;
  static constexpr int kFishing = 2;
  static constexpr int kSignIn = 4;
  static constexpr int kTaskActivity = 6;

  int id = 0;
  int type = 0;
  long long nowTime = 0;  // the server's clock the element came with; 0 when it brought none
  long long beginTime = 0;
  long long endTime = 0;
  std::string title;
  int num = 0;
  std::map<int, int> weightSign;
  std::map<int, int> duplicateSign;
  std::vector<int> festivalSign;
  std::map<int, std::vector<MailRewardData>> signRewards;
  std::map<int, int> signTimes;
  std::string resignCurrency;
  int resignNum = 0;
  std::optional<ActivityTextData> titleStyle;
  bool isDailyTask = false;
  std::vector<ActivityTaskData> tasks;
  // Filled by the activities area.
  bool isOpen = false;
  std::string dateText;
  int dayIndex = 0;
  std::string remainText;
  bool isUnfolded = false;  // the task panel shows its tasks

  // An activity element; members are read by type, a mistyped or out-of-range one keeps its
  // default. nullopt for an element that is no object.
  static std::optional<ActivityData> fromJson(const rapidjson::Value& entry);
  // The element's "nowTime" when it is a positive integer.
  static std::optional<long long> nowTimeOf(const rapidjson::Value& entry);
};
