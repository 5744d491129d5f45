/*
 * Hooks the bandit, its shop, the capsule gacha and the hatched-cherub show into the openers and
 * callbacks of other modules, and ties the bandit's table to the new-game and reset steps. load
 * serves both the loading screen and a new game, so the two prepare the table in the same way.
 */
#include "app/ChanceWiring.h"

#include "chance/GachaLayer.h"
#include "chance/GachaShowItemLayer.h"
#include "chance/OneArmBanditCell.h"
#include "chance/OneArmBanditLayer.h"
#include "chance/OneArmBanditManager.h"
#include "chance/OneArmBanditShopLayer.h"
#include "data/ValueLookup.h"
#include "hero/NewGameTables.h"
#include "pets/CherubDataManager.h"
#include "state/GameReset.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"

#include "cocos2d.h"

namespace ChanceWiring {
namespace {

constexpr int kResetOrder = GameReset::kSecondGroup + 33;
constexpr int kScreenZ = 999;

void addToRunningScene(cocos2d::Node* screen)
{
  cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
  if (running && screen) running->addChild(screen, kScreenZ);
}

// The column's button plays the click.
void openBandit() { addToRunningScene(OneArmBanditLayer::create()); }

void openGacha()
{
  // The gacha hangs on the town layer, not on the running scene as the other screens here do, so
  // outside the town nothing opens.
  TownsRootLayer* town = TownsRootLayer::getInstance();
  if (GachaLayer* screen = town ? GachaLayer::create() : nullptr) town->addChild(screen, kScreenZ);
}

// A hatched cherub shown alone, from the item: one prize of its quality's colour.
void showHatchedCherub(int cherubId)
{
  const cocos2d::ValueMap templ = CherubDataManager::getInstance()->getTemplate(cherubId);
  auto prize = std::make_shared<GachaData>();
  // The prize's rarity is the template's quality lowered by two: quality 5 gives 3.
  const int rare = ValueLookup::intAt(templ, "quality") - 2;
  prize->initData(cherubId, 1, rare, true, 1);
  addToRunningScene(GachaShowItemLayer::create({prize}, true));
}

}  // namespace

void load()
{
  OneArmBanditManager* bandit = OneArmBanditManager::getInstance();
  // The table is created before it is read. A failed creation is logged and the read is still
  // tried.
  if (!bandit->createTable()) cocos2d::log("loading: the bandit table was not set up");
  (void)bandit->loadFromTable(1);
}

void install()
{
  TownScreens::setOpener(TownScreen::Turntable, openBandit);
  TownScreens::setOpener(TownScreen::CapsuleGacha, openGacha);
  OneArmBanditCell::setShopOpener([] { addToRunningScene(OneArmBanditShopLayer::create()); });
  CherubDataManager::setPrizeShow(showHatchedCherub);
  NewGameTables::add(NewGameTables::kVenuesAndIslands, "one-armed bandit", [] {
    // The old instance goes first, so that load fills a fresh one instead of keeping the previous
    // game's state.
    OneArmBanditManager::purgeInstance();
    load();
  });
  GameReset::addDrop(kResetOrder, "one-armed bandit", [] { OneArmBanditManager::getInstance()->dropTables(); });
}

}  // namespace ChanceWiring
