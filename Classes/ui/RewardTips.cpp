#include "ui/RewardTips.h"

#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

namespace {
constexpr const char* kRewardTitle = "700067";
}

TipsLayer* showRewardTips(const std::string& name, const std::vector<int>& goods, const std::array<int, 13>& amounts)
{
  const std::string title = LocalString::getLocalString(kRewardTitle);
  TipsLayer* dialog = TipsLayer::createSingle("", title, nullptr, "CENTER");
  if (!dialog) return nullptr;
  dialog->setName(name);
  dialog->layoutKind = 2;
  dialog->goodsContent.goods = goods;
  dialog->goodsContent.title = title;
  dialog->goodsContent.hasCancel = false;
  dialog->goodsContent.amounts = amounts;
  dialog->show();
  return dialog;
}
