/*
 * Spreads the fixed array into two parallel lists, slot index and amount, with zero amounts kept,
 * and names the dialog before showing it; null means nothing was shown.
 */
#include "ui/RewardTips.h"

#include "ui/TipsLayer.h"

TipsLayer* showRewardTips(const std::string& name, const std::vector<int>& goods, const std::array<int, 13>& amounts)
{
  std::vector<int> kinds;
  std::vector<int> values;
  for (int kind = 0; kind < static_cast<int>(amounts.size()); ++kind) {
    kinds.push_back(kind);
    values.push_back(amounts[static_cast<size_t>(kind)]);
  }
  TipsLayer* dialog = TipsLayer::createNewProductShotNotFull(goods, kinds, values, nullptr);
  if (!dialog) return nullptr;
  dialog->setName(name);
  dialog->show();
  return dialog;
}
