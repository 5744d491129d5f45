/*
 * Builds four demo screens of the cherub pages on fixed data. Each call to buildPage first
 * replaces the data manager's cherubs with the sample, then creates one page and drives it by have
 * id, as taps would, so that it shows a chosen state instead of an empty one. The pages read the
 * shared CherubDataManager, so the sample must be in place before they are created.
 */
#include "pets/CherubGallery.h"

#include "pets/CherubBoxLayer.h"
#include "pets/CherubDataManager.h"
#include "pets/CherubGoToBattleLayer.h"
#include "pets/CherubLayer.h"
#include "pets/CherubSelectLayer.h"
#include "pets/CherubUpgradeLayer.h"

#include "cocos2d.h"

#include <memory>

USING_NS_CC;

namespace CherubGallery {

namespace {

// The rows are filled by position, in the order initData takes them: {5, kAtWarFirst, 1, 12, 3, 2}
// is id 5, slot 1, level 12, exp 3 and star 2.
struct Sample {
  int id, haveId, slot, level, exp, star;
};

// Levels within each star's cap (stars 0, 1 and 2 cap at 5, 10 and 15).
const Sample kSample[] = {
    {5, kAtWarFirst, 1, 12, 3, 2}, {3, kAtWarThird, 3, 4, 0, 0}, {1, kGrowing, 0, 3, 2, 0},
    {2, kFood, 0, 2, 0, 0},        {6, kSecondFood, 0, 1, 0, 0},          {4, kRising, 0, 10, 0, 1},
    {4, kRisingFood, 0, 6, 0, 1},  {4, 808, 0, 7, 0, 1},          {1, 809, 0, 1, 0, 0},
};

}  // namespace

void useSample()
{
  std::vector<std::unique_ptr<CherubData>> cherubs;
  for (const Sample& s : kSample) {
    auto record = std::make_unique<CherubData>();
    record->initData(s.id, s.haveId, s.slot, s.level, s.exp, s.star);
    cherubs.push_back(std::move(record));
  }
  // The manager takes the list over by move, so the pointers it hands out later do not depend on
  // this local vector.
  CherubDataManager::getInstance()->useSample(std::move(cherubs));
}

Node* buildPage(Page page)
{
  useSample();
  CherubDataManager* store = CherubDataManager::getInstance();
  switch (page) {
    case BATTLE: {
      CherubLayer* panel = CherubLayer::create(nullptr);
      if (panel && panel->getBattlePage()) (void)panel->getBattlePage()->chooseByHaveId(kAtWarFirst);
      return panel;
    }
    case GROWTH: {
      CherubLayer* panel = CherubLayer::create(nullptr);
      if (!panel) return nullptr;
      // Switching the tab builds the growth page at once, so it can be fetched right after. In the
      // dungeon the switch is refused and getGrowthPage gives null, hence the check.
      panel->selectTab(CherubLayer::kGrowthTab);
      if (CherubUpgradeLayer* growth = panel->getGrowthPage()) {
        growth->choose(store->getCherubByHaveId(kGrowing));
        growth->pickMaterial(kFood);
        growth->pickMaterial(kSecondFood);
      }
      return panel;
    }
    case CHOICE: {
      CherubSelectLayer* dialog = CherubSelectLayer::create(nullptr, nullptr);
      if (dialog) dialog->pick(kAtWarFirst);
      return dialog;
    }
    case BOX: {
      // The box is placed relative to its parent, so a plain holder at the origin lets it be
      // centred in window coordinates. If the box cannot be made, the holder comes back empty.
      Node* holder = Node::create();
      const Size win = Director::getInstance()->getWinSize();
      CherubBoxLayer* box = CherubBoxLayer::create(CherubBoxKind::RiseStar, nullptr, store->getCherubByHaveId(kRising));
      if (box) {
        box->setPosition(win.width / 2, win.height / 2);
        box->clickCell(kRisingFood);
        holder->addChild(box);
      }
      return holder;
    }
    default: return nullptr;
  }
}

}  // namespace CherubGallery
