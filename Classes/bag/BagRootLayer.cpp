/*
 * Runs the bag's tab row and swaps the page above it. Creation builds only the frame and the tabs;
 * the first page waits until the enter transition has finished. From then on the tab clicks go
 * through selectTab, which keeps _selected, _page and the enabled state of the tabs in step.
 * Closing goes through closeFrame, whose callback tells the listener and then sends the closed
 * event.
 */
#include "bag/BagRootLayer.h"

#include "bag/BagDocumentLayer.h"
#include "bag/BagEquipLayer.h"
#include "bag/BagNagaSkillLayer.h"
#include "bag/BagSettingLayer.h"
#include "bag/BagSkillLayer.h"
#include "battle/SkillManager.h"
#include "items/EquipmentManager.h"
#include "items/MultifunctionControlManager.h"
#include "net/ScreenKind.h"
#include "state/GameController.h"
#include "ui/GuideHooks.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

// Kept outside the layer, so it can be set before a bag exists. Opening the bag reads it but does
// not clear it.
bool s_openOnOptionTab = false;

// The order must follow the kTab indices, and each name is part of an image name: index 1 gives
// ui_packagetab_skill_0.png.
const char* const kTabNames[BagRootLayer::kTabCount] = {"equipment", "skill", "document", "option"};

MenuItemSprite* makeTab(int index, const ccMenuCallback& callback)
{
  // The images 0, 1 and 2 are for normal, pressed and disabled. The open tab is a disabled item,
  // so image 2 is also its selected look.
  const std::string base = std::string("ui_packagetab_") + kTabNames[index] + "_";
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(base + "0.png"),
                                      Sprite::createWithSpriteFrameName(base + "1.png"),
                                      Sprite::createWithSpriteFrameName(base + "2.png"), callback);
  item->setName(std::string("BagTab_") + kTabNames[index]);
  return item;
}

}  // namespace

void BagRootLayer::setOpenOnOptionTab(bool on) { s_openOnOptionTab = on; }
bool BagRootLayer::getOpenOnOptionTab() { return s_openOnOptionTab; }

BagRootLayer* BagRootLayer::create(BagRootLayerListener* listener)
{
  auto* layer = new (std::nothrow) BagRootLayer();
  if (layer && layer->myInit(listener)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

BagRootLayer* BagRootLayer::openOn(Node* parent, BagRootLayerListener* listener, int zOrder)
{
  if (!parent) return nullptr;
  BagRootLayer* layer = create(listener);
  if (layer) parent->addChild(layer, zOrder);
  return layer;
}

bool BagRootLayer::myInit(BagRootLayerListener* listener)
{
  if (!initFrame("BagRootLayer", {"game_ui_package.plist", "game_ui_package_bg.plist", "game_ui_package_bottomBar.plist"},
                 isIPadScreen())) {
    return false;
  }
  _listener = listener;
  // Follows initFrame, which is given the sheets, because the tabs are created by frame name.
  createView();
  swallowTouches();
  return true;
}

bool BagRootLayer::isDocumentLocked()
{
  const int mode = GameController::getInstance()->getChooseVornMode();
  // Both conditions are needed: mode 3 locks the tab in the dungeon but not in town, and mode 6
  // never does.
  return mode >= 2 && mode <= 5 && EquipmentManager::inDungeon();
}

void BagRootLayer::createView()
{
  // Indexed by tab like kTabNames, so the two lists must keep the same order.
  const ccMenuCallback handlers[kTabCount] = {
      [this](Ref*) { clickEquipmentTab(); }, [this](Ref*) { clickSkillTab(); },
      [this](Ref*) { clickDocumentTab(); }, [this](Ref*) { clickOptionTab(); }};
  for (int i = 0; i < kTabCount; ++i) {
    _tabItems[static_cast<size_t>(i)] = makeTab(i, handlers[i]);
    if (i == kTabDocument && isDocumentLocked()) {
      // Replaces image 2, so a locked tab does not look like the open one.
      _tabItems[static_cast<size_t>(i)]->setDisabledImage(Sprite::createWithSpriteFrameName("ui_packagetab_document_3.png"));
      _tabItems[static_cast<size_t>(i)]->setEnabled(false);
    }
    // One menu for each tab lets the row be placed tab by tab.
    _tabMenus[static_cast<size_t>(i)] = Menu::create(_tabItems[static_cast<size_t>(i)], nullptr);
  }
  createBackButton("BagBackButton", [this] { clickBack(); });

  // The tab row is centred in the strip left of the back button.
  const Size tab = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_packagetab_equipment_0.png")->getOriginalSize();
  // Lifts the row above the screen's unsafe bottom edge: a tab 100 high with an inset of 34 gets
  // its centre at 84.
  const float y = tab.height / 2 + Director::getInstance()->getSafeAreaRect().origin.y;
  for (int i = 0; i < kTabCount; ++i) {
    _tabMenus[static_cast<size_t>(i)]->setPosition(tabPlaceX(i, tab.width), y);
    addChild(_tabMenus[static_cast<size_t>(i)], kRowZOrder);
  }
  placeBackButton(y);

  // Once runes are unlocked, the guide points at the skill tab.
  if (GameController::getInstance()->getUnlockRunes()) {
    Menu* skill = _tabMenus[kTabSkill];
    // The action belongs to this layer, so it cannot fire after the bag is gone. The tab's place
    // is worked out when the delay ends, not now.
    runAction(Sequence::create(DelayTime::create(kSkillGuideDelay), CallFunc::create([this, skill] {
                                 GuideHooks::showNoviceGuide(kSkillGuide, convertToWorldSpace(skill->getPosition()));
                               }),
                               nullptr));
  }
}

void BagRootLayer::applyTabStates()
{
  for (int i = 0; i < kTabCount; ++i) {
    // The open tab is disabled so that it cannot be pressed again, and a locked document tab stays
    // disabled whichever tab is open.
    bool enabled = i != _selected;
    if (i == kTabDocument && isDocumentLocked()) enabled = false;
    _tabItems[static_cast<size_t>(i)]->setEnabled(enabled);
  }
}

void BagRootLayer::selectTab(int index)
{
  if (index < 0 || index >= kTabCount) return;
  // Set before applyTabStates, which reads it.
  _selected = index;
  // The other tabs change their look before the page is built; the skill tab does so after its
  // page has been added.
  if (index != kTabSkill) applyTabStates();
  if (_page) {
    // The old page goes before the new one is made, so two pages never exist side by side here.
    // Anything a page must keep has to be stored elsewhere.
    _page->removeFromParentAndCleanup(true);
    _page = nullptr;
  }
  switch (index) {
    case kTabEquipment: _page = BagEquipLayer::create(); break;
    case kTabSkill:
      // The race is asked on each switch. The cast gives both branches a common type, as the two
      // layers are different classes.
      _page = SkillManager::getInstance()->isNagaRace() ? static_cast<Node*>(BagNagaSkillLayer::create()) : BagSkillLayer::create();
      break;
    case kTabDocument: _page = BagDocumentLayer::create(); break;
    default: _page = BagSettingLayer::create(); break;
  }
  // If a page could not be created, the tab still counts as selected and _page stays null.
  if (_page) addChild(_page);
  if (index == kTabSkill) applyTabStates();
}

void BagRootLayer::clickEquipmentTab()
{
  SoundController::PlaySoundWithType(kClickSound);
  selectTab(kTabEquipment);
}

void BagRootLayer::clickSkillTab()
{
  SoundController::PlaySoundWithType(kClickSound);
  selectTab(kTabSkill);
}

void BagRootLayer::clickDocumentTab() { selectTab(kTabDocument); }

void BagRootLayer::clickOptionTab()
{
  SoundController::PlaySoundWithType(kClickSound);
  selectTab(kTabOption);
}

void BagRootLayer::clickBack()
{
  closeFrame([this] {
    // The listener hears first and the event follows; without a listener the event is still sent.
    if (_listener) _listener->onBagRootLayerClosed();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(MultifunctionControlManager::kBagClosedEvent);
  });
}

void BagRootLayer::onEnterTransitionDidFinish()
{
  Node::onEnterTransitionDidFinish();
  // This can be called again when the layer re-enters a scene; the flag then keeps the player's
  // tab instead of going back to the first one.
  if (_entered) return;
  _entered = true;
  selectTab(s_openOnOptionTab ? kTabOption : kTabEquipment);
}

BagEquipLayer* BagRootLayer::getEquipPage() const
{
  // Null on the other tabs, and also while no page is shown.
  return _selected == kTabEquipment ? dynamic_cast<BagEquipLayer*>(_page) : nullptr;
}

void BagRootLayer::onKeyPressed(EventKeyboard::KeyCode keyCode, Event* /*event*/)
{
  log(" Key with onKeyPressed %d pressed, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
}

void BagRootLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  log("BagRootLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  PackageRootLayer::onKeyReleased(keyCode, event);
}

bool BagRootLayer::pageTakesBack()
{
  BagEquipLayer* equip = getEquipPage();
  // False on other pages and outside destroy mode; true only after this call has left that mode,
  // with the bag still open.
  if (!equip || !equip->isDestroyMode()) return false;
  equip->exitDestroyMode();
  return true;
}
