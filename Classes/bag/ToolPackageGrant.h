#pragma once

#include <string>
#include <vector>

// Reward texts of tool packages: entries "goodsId,count" joined by ";", "0" for none.
namespace toolpackage {

constexpr int kChoicePackage = 29;
constexpr int kFixedPackage = 30;
constexpr const char* kBagFullText = "700162";

struct Entry {
  int goodsId = 0;
  int count = 0;
  std::string text;  // the entry as written
};

// The entries of a reward text; empty pieces and "0" give none.
std::vector<Entry> entriesOf(const std::string& rewardList);
// Every entry with its count multiplied by the factor, in the reward text's own format. An
// entry without a count is skipped.
std::string multiplied(const std::string& rewardList, int factor);
// The choice dialog's grant: each entry picked so many times, entries with no pick left out.
std::string picked(const std::vector<std::string>& entries, const std::vector<int>& picks);

struct GrantResult {
  bool granted = false;
  int missingSlots = 0;  // above 0 when the bag had no room; nothing changed then
};
// Grants every goods of a reward text at once, or nothing: a bag without room for all of them, or
// an id that makes no goods, changes nothing. The bag-full tip floats when asked; a grant shows
// the reward dialog.
GrantResult grant(const std::string& grantText, bool tipWhenFull);

}  // namespace toolpackage
