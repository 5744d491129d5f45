#include "bag/ToolPackageGrant.h"

#include "items/EquipmentManager.h"
#include "items/GoodsTables.h"
#include "ui/LocalString.h"
#include "ui/RewardTips.h"
#include "ui/SafeFormat.h"
#include "ui/TipsFlutterManager.h"

#include "cocos2d.h"

#include <sstream>

namespace toolpackage {

namespace {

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
  for (size_t i = 0; i < entries.size() && i < picks.size(); ++i) {
    if (picks[i] <= 0) continue;
    const std::string one = multiplied(entries[i], picks[i]);
    if (!one.empty()) parts.push_back(one);
  }
  return join(parts);
}

GrantResult grant(const std::string& grantText, bool tipWhenFull)
{
  GrantResult result;
  EquipmentManager* manager = EquipmentManager::getInstance();
  const int mode = EquipmentManager::adjustedMode();
  cocos2d::Vector<GoodsData*> goods;
  for (const Entry& entry : entriesOf(grantText)) {
    if (entry.count <= 0) continue;
    GoodsData* made = manager->createGoodsData(mode, entry.goodsId, true, false);
    if (!made) {
      cocos2d::log("tool package: goods %d does not exist; nothing is granted", entry.goodsId);
      return result;
    }
    // Equipment comes one piece a goods; items stack.
    if (made->isEquipment()) {
      goods.pushBack(made);
      for (int i = 1; i < entry.count; ++i) goods.pushBack(manager->createGoodsData(mode, entry.goodsId, true, false));
    } else {
      made->setHaveNumRaw(entry.count);
      goods.pushBack(made);
    }
  }
  if (goods.empty()) return result;
  if (!manager->hasBagSpaceFor(goods)) {
    result.missingSlots = std::max(1, manager->getBagOverflowCount(static_cast<int>(goods.size())));
    if (tipWhenFull) {
      TipsFlutterManager::getInstance()->addNormal(
          TipsFlutterType::TEXT, 0, 0,
          SafeFormat::fill(LocalString::getLocalString(kBagFullText), {std::to_string(result.missingSlots)}));
    }
    return result;
  }
  result.granted = manager->addGoodsList(mode, goods, true);
  if (result.granted) {
    std::vector<int> ids;
    for (GoodsData* made : goods) ids.push_back(made->getGoodsId());
    showRewardTips("ToolPackageRewardDialog", ids, {});
  }
  return result;
}

}  // namespace toolpackage
