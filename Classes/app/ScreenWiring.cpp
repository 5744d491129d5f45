/*
 * Hands callbacks to classes of the dungeon, town and shop areas, so that they can open or build
 * screens without naming them. The lambdas look up the town, the update prompt and the other
 * managers when they run, not when they are installed, so each call meets the instance of that
 * moment. Where the town may be absent, the callback tests for it and does nothing. Two helpers
 * carry the longer work: one builds the restore dialog with its close notice, the other renews the
 * town's offer column.
 */
#include "app/ScreenWiring.h"

#include "app/HealthNotices.h"
#include "app/LoadingLayer.h"
#include "app/SceneSwitchNode.h"
#include "app/TestConfig.h"
#include "app/UpdatePrompt.h"
#include "app/WebWiring.h"
#include "dungeon/events/EventDialogOpener.h"
#include "dungeon/events/PlotStepHost.h"
#include "dungeon/model/GameControllerFloorState.h"
#include "dungeon/runtime/FloorNpc.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/SceneSwitchHost.h"
#include "items/GoodsData.h"
#include "quests/ActivityManager.h"
#include "shop/IapShopDataManage.h"
#include "shop/PayStatusLayer.h"
#include "shop/PurchaseShopWiring.h"
#include "shop/RedeemManageLayer.h"
#include "shop/ShopWiring.h"
#include "shop/VornShopLayer.h"
#include "town/EventLayer.h"
#include "town/NPCNode.h"
#include "town/NpcTriggerScreens.h"
#include "town/TownScreens.h"
#include "town/TownsNPCManager.h"
#include "town/TownsRootLayer.h"
#include "ui/IapShopPresenter.h"
#include "ui/SceneRoute.h"

namespace {

// Tells the dungeon screen that the restore dialog closed; the dialog owns it.
class ClosedNotice : public cocos2d::Ref, public PayStatusListener {
 public:
  explicit ClosedNotice(std::function<void()> closed) : _closed(std::move(closed)) {}
  void onPayStatusLayerClosed() override
  {
    if (_closed) _closed();
  }

 private:
  std::function<void()> _closed;
};

// Builds the dialog and ties the callback's lifetime to it. When the dialog cannot be created,
// null is returned and the callback is dropped without being called.
cocos2d::Node* restoreDialog(std::function<void()> closed)
{
  PayStatusLayer* status = PayStatusLayer::create();
  if (!status) return nullptr;
  auto* notice = new ClosedNotice(std::move(closed));
  notice->autorelease();
  // The user object is retained by the dialog. Without this line the autoreleased notice would be
  // freed with the pool, while the dialog is still to report its closing to it.
  status->setUserObject(notice);
  status->setPayStatusListener(notice);
  return status;
}

// The town's offer column again, after a screen that may change an offer.
void rebuildTownColumn()
{
  // Outside the town there is no instance and nothing to rebuild; the shops may close there too.
  if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->createRightTopNode();
}

}  // namespace

namespace ScreenWiring {

void install()
{
  SceneRoute::install([](int loadingType) { return LoadingLayer::createScene(loadingType); });
  SceneSwitchTransition::installMaker([]() -> SceneSwitchTransition* { return SceneSwitchNode::create(); });
  GameLayer::setEntryNotice([] { UpdatePrompt::getInstance()->judgeUpdateVersion(false); });
  GameLayer::setTavernOverlayMaker([]() -> cocos2d::Node* { return TownsRootLayer::create(); });
  PlotStepHost::setCampView({[](int times, float amplitude) {
                               if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->shake(times, amplitude);
                             },
                             [] {
                               if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->setLeaving(true);
                             }});
  PlotStepHost::setCurrencyQueue([](int gold, int petBooks) {
    // A new Ref starts with one reference; autorelease() gives that one to the pool, so the reward
    // outlives it only where something retains it. Gold and pet books travel in one reward, and so
    // in one grant.
    auto* reward = new Struct_ZembraReward();
    reward->autorelease();
    reward->gold = gold;
    reward->petBook = petBooks;
    RedeemManageLayer::getInstance()->grantRewards(reward);
  });
  PlotStepHost::setRewardQueue([](GoodsData* goods) {
    auto* reward = new Struct_ZembraReward();
    reward->autorelease();
    // The vector retains the goods, so they live at least as long as the reward that lists them.
    // The pointer must not be null.
    reward->goods.pushBack(goods);
    RedeemManageLayer::getInstance()->grantRewards(reward);
  });
  GameLayer::setPayStatusMaker(restoreDialog);
  FloorNpc::installMaker([](int npcId, const cocos2d::Vec2& cell) -> FloorNpc* { return NPCNode::create(npcId, cell); });
  // The 0 stands where SmithyWiring's openTask() passes a task id: a dialog opened on a floor cell
  // carries no task.
  EventDialogOpener::installMaker([](const cocos2d::Vec2& cell) -> SlideInUILayer* { return EventLayer::create(cell, 0); });
  TownsNPCManager::installEventTasks();
  // These callbacks are matched by position. Several have the same signature, so swapping two of
  // them would still compile and show the wrong notice.
  TownsRootLayer::setArrivalNotices({[] { UpdatePrompt::getInstance()->judgeUpdateVersion(false); },
                                     [] { HealthNotices::getInstance()->showViolationTips(); },
                                     WebWiring::checkTownIdentity,
                                     [] { HealthNotices::getInstance()->showFirstAATips(); },
                                     [](int type) {
                                       const ActivityData* activity = ActivityManager::getInstance()->getActivityData(type);
                                       // An activity type without data counts as closed.
                                       return activity && activity->isOpen;
                                     }});
  ShopWiring::install();
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::VornShop,
                             [](int, std::function<void(bool)>) -> cocos2d::Node* { return VornShopLayer::create(); });
  // The rebuild is passed as a callback, so the column is renewed after the fund's screen has been
  // used and not when it opens.
  TownScreens::setOpener(TownScreen::ExplorerFund, [] { ShopWiring::openExplorerFund(rebuildTownColumn); });
  PurchaseShopWiring::install();
  // The activity is looked up again at each call, so no pointer to its data is held from
  // installation on.
  IapShopDataManage::getInstance()->setBonusActivityLookup(
      [] { return ActivityManager::getInstance()->getActivityData(ActivityData::kPurchaseBonus); });
  PurchaseShopWiring::setOnClosed(rebuildTownColumn);
  TownScreens::setOpener(TownScreen::PurchaseShop, [] { IapShopPresenter::open(nullptr); });
  TownScreens::setOpener(TownScreen::FirstPurchaseGift, PurchaseShopWiring::openFirstPurchaseGift);
  TownScreens::setOpener(TownScreen::RefillGiftPack, PurchaseShopWiring::openRefillGift);
  TownScreens::setOpener(TownScreen::SecondRefillGiftPack, PurchaseShopWiring::openSecondRefillGift);
  GameControllerFloorState::setTestConfigReader([](const std::string& key) { return TestConfig::getInstance()->getIntValue(key); });
}

}  // namespace ScreenWiring
