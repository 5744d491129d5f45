#pragma once

#include <string>
#include <vector>

class ItemData;

// Reward texts of tool packages: entries "goodsId,count" joined by ";", "0" for none.
namespace toolpackage {

constexpr int kChoicePackage = 29;
constexpr int kFixedPackage = 30;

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
};
// Grants a reward text through the reward grant, with the opened packages (when given) consumed in
// the same transaction: both happen or neither. A full bag floats the bag-full tip and changes
// nothing; a grant shows the reward dialog.
GrantResult grant(const std::string& grantText, ItemData* package = nullptr, int opened = 0);

}  // namespace toolpackage
