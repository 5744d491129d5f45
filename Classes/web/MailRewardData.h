#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

// One item of a web reward list: a goods or currency id and its amount.
struct MailRewardData {
  int id = 0;
  int num = 0;

  // The object elements of a JSON array [{"id":..,"num":..}]. With needBoth an element lacking an
  // integer "id" or "num" is left out; without, a missing one reads 0.
  static std::vector<MailRewardData> listOf(const rapidjson::Value& list, bool needBoth);
  // "id,num;id,num", the reward text the reward grant reads.
  static std::string rewardText(const std::vector<MailRewardData>& rewards);
};
