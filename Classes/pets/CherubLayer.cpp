/*
 * Shows the cherub panel with two tabs and keeps one page alive at a time. createView builds the
 * background and tab buttons and then calls refreshView, which the tabs reach again through
 * selectTab; it removes the old page and creates the one for _tab. Outside taps and the back key
 * share one closing path, which tells the opener before the panel goes. Pages are children of the
 * background, so they share its position and scale.
 */
#include "pets/CherubLayer.h"

#include "net/ScreenKind.h"
#include "pets/CherubGoToBattleLayer.h"
#include "pets/CherubUi.h"
#include "pets/CherubUpgradeLayer.h"
#include "state/GameController.h"
#include "ui/BackKey.h"
#include "ui/ModalFrameLayer.h"

USING_NS_CC;

namespace {
constexpr int kDungeon = 2;
constexpr const char* kGrowthShutInDungeon = "5192191";
constexpr float kTabGap = 152;
}  // namespace

CherubLayer* CherubLayer::create(Callback onClosed)
{
  return autoreleaseIfInit(new (std::nothrow) CherubLayer(),
                           [&](CherubLayer* panel) { return panel->init(std::move(onClosed)); });
}

CherubLayer* CherubLayer::open(Callback onClosed)
{
  CherubLayer* panel = create(std::move(onClosed));
  // Without a running scene the panel is not attached to anything, and the caller gets null
  // instead of a panel that is never shown.
  return cherubui::addToRunningScene(panel) ? panel : nullptr;
}

bool CherubLayer::init(Callback onClosed)
{
  if (!Layer::init()) return false;
  setName("CherubLayer");
  // Read once, before the view is built, so the panel keeps to the place it was opened in.
  _inDungeon = GameController::getInstance()->getLocation() == kDungeon;
  _onClosed = std::move(onClosed);
  cherubui::loadSheets({"ui_pets_skill.plist", "game_ui_package_reward.plist", "game_ui_angel_btn.plist", "ui_tips.plist",
                        "game_ui_details.plist", "general_ui_symbol.plist", "game_ui_angel.plist", "ui_angel_icon.plist"});
  createView();
  return true;
}

void CherubLayer::createView()
{
  const Size win = Director::getInstance()->getWinSize();
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(30, 30, 30, 170));
  _background = cherubui::sprite("ui_reward_bg_reward.png");
  _background->setName("background");
  _background->setPosition(win.width / 2, win.height / 2);
  // On an iPad window 1024 high the scale is 1024 / 1136, about 0.9; at 1136 or more, and on other
  // devices, it stays 1.
  _background->setScale(backgroundScale(isIPadScreen(), win.height));
  addChild(_background);
  const Size size = _background->getContentSize();

  const auto tab = [this](const char* normal, const char* disabled, int number) {
    // The normal picture serves for pressed too. The disabled picture is the look of the open tab,
    // since refreshView disables that tab's item.
    auto* item = MenuItemSprite::create(cherubui::sprite(normal), cherubui::sprite(normal), cherubui::sprite(disabled),
                                        [this, number](Ref*) {
                                          cherubui::playSound(cherubui::kTapSound);
                                          selectTab(number);
                                        });
    item->setName(number == kBattleTab ? "BattleTab" : "GrowthTab");
    return item;
  };
  _battleItem = tab("ui_lable_angel_gobattle_1.png", "ui_lable_angel_gobattle_2.png", kBattleTab);
  _growthItem = tab("ui_lable_angel_advanced_1.png", "ui_lable_angel_advanced_2.png", kGrowthTab);
  const Size tabSize = _battleItem->getContentSize();
  Menu* battleMenu = Menu::createWithItem(_battleItem);
  battleMenu->setPosition(20 + tabSize.width / 2, size.height - tabSize.height / 2);
  _background->addChild(battleMenu, 2);
  Menu* growthMenu = Menu::createWithItem(_growthItem);
  growthMenu->setPosition(battleMenu->getPositionX() + kTabGap, battleMenu->getPositionY());
  _background->addChild(growthMenu, 2);

  // Must follow the creation of both tab items, because it enables and disables them.
  refreshView();

  // A tap that begins and ends off the panel closes it and tells the opener.
  const auto close = [this] {
    // The callback may itself remove the panel. The extra reference keeps the object alive until
    // removeFromParent has run, and release then gives it back.
    retain();
    if (_onClosed) _onClosed();
    removeFromParent();
    release();
  };
  frame->closeOnTapOutside(ModalFrameLayer::centredInWindow(_background, false), close);
  BackKey::bind(this, close);
}

void CherubLayer::selectTab(int tab)
{
  _tab = tab;
  refreshView();
}

void CherubLayer::refreshView()
{
  // Growth is refused before anything is torn down, so the battle page stays on show with its
  // choice. _tab is set back to match it.
  if (_tab == kGrowthTab && _inDungeon) {
    _tab = kBattleTab;
    cherubui::showTip(kGrowthShutInDungeon);
    return;
  }
  if (_battlePage) _battlePage->removeFromParent();
  if (_growthPage) _growthPage->removeFromParent();
  // Both pointers are cleared before a new page is made, so the getters give null for the page
  // that is not open and never a removed one.
  _battlePage = nullptr;
  _growthPage = nullptr;
  // The open tab cannot be tapped again, which would rebuild its page and lose the choice made
  // there.
  _battleItem->setEnabled(_tab != kBattleTab);
  _growthItem->setEnabled(_tab != kGrowthTab);
  if (_tab == kBattleTab) {
    _battlePage = CherubGoToBattleLayer::create();
    if (_battlePage) _background->addChild(_battlePage);
  } else {
    _growthPage = CherubUpgradeLayer::create();
    if (_growthPage) _background->addChild(_growthPage);
  }
}
