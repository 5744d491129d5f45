/*
 * Parses and rebuilds reward texts, and grants them against opened packages. multiplied and picked
 * both return the same text format that entriesOf reads, so their results can be passed on to
 * grant.
 */
#include "bag/ToolPackageGrant.h"

#include "items/EquipmentManager.h"
#include "items/GoodsTables.h"
#include "items/MultifunctionControlManager.h"

#include "cocos2d.h"

#include <sstream>

namespace toolpackage {

namespace {

// Drops empty parts, so "1001,2;;1002,1" split at ";" gives two pieces and a trailing separator
// adds none.
std::vector<std::string> splitOn(const std::string& text, char separator)
{
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, separator)) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

std::string join(const std::vector<std::string>& parts)
{
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : ";") + part;
  return out;
}

}  // namespace

std::vector<Entry> entriesOf(const std::string& rewardList)
{
  std::vector<Entry> entries;
  if (rewardList == "0") return entries;
  for (const std::string& piece : splitOn(rewardList, ';')) {
    const std::vector<std::string> fields = splitOn(piece, ',');
    Entry entry;
    entry.text = piece;
    entry.goodsId = fields.empty() ? 0 : goodstables::toInt(fields[0]);
    entry.count = fields.size() >= 2 ? goodstables::toInt(fields[1]) : 0;
    entries.push_back(entry);
  }
  return entries;
}

// "1001,2;1002,1" with factor 3 gives "1001,6;1002,3". Fields after the count are not carried
// over.
std::string multiplied(const std::string& rewardList, int factor)
{
  std::vector<std::string> parts;
  for (const Entry& entry : entriesOf(rewardList)) {
    if (splitOn(entry.text, ',').size() < 2) continue;
    parts.push_back(std::to_string(entry.goodsId) + "," + std::to_string(entry.count * factor));
  }
  return join(parts);
}

std::string picked(const std::vector<std::string>& entries, const std::vector<int>& picks)
{
  std::vector<std::string> parts;
  // Stops at the end of the shorter list. Entries "1001,2" and "1002,5" with picks 3 and 0 give
  // "1001,6".
  for (size_t i = 0; i < entries.size() && i < picks.size(); ++i) {
    if (picks[i] <= 0) continue;
    const std::string one = multiplied(entries[i], picks[i]);
    if (!one.empty()) parts.push_back(one);
  }
  return join(parts);
}

GrantResult grant(const std::string& grantText, ItemData* package, int opened)
{
  GrantResult result;
  // Starts as an empty batch, not as no value, so a grant without a package passes the check
  // below. Only reduceItemSql can turn it into no value, which ends the grant before any reward is
  // asked for.
  std::optional<SqlBatch> payment = SqlBatch();
  if (package) payment = EquipmentManager::getInstance()->reduceItemSql(package, opened);
  if (!payment) {
    cocos2d::log("tool package: %d packages are not there to open", opened);
    return result;
  }
  // The reward grant floats the bag-full tip itself; the packages go in its transaction.
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  rewards->getRewardAndViewWith(grantText, [&result](bool granted) { result.granted = granted; }, false,
                                MultifunctionControlManager::kGrantAndView, true, *payment);
  // The callback holds a reference to the local result, so it must be gone before this function
  // returns.
  rewards->clearRewardCallback();
  // Runs only after a reported success, so a refused grant does not apply the reduction to the
  // package.
  if (result.granted && package) EquipmentManager::getInstance()->applyItemReduction(package, opened);
  return result;
}

}  // namespace toolpackage
