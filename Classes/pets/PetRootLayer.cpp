/*
 * Hosts the equipment and skill pages and switches between them with two tabs. myInit builds the
 * frame, the back button and the tabs, but no page; the first page comes when the enter transition
 * has finished. showPage is the one place that creates and removes pages, so at most one of the
 * two page pointers is set. Closing goes through closeFrame with a callback that informs the
 * listener.
 */
#include "pets/PetRootLayer.h"

#include "actors/HeroStatusBar.h"
#include "net/ScreenKind.h"
#include "pets/PetEquipLayer.h"
#include "pets/PetSkillLayer.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

MenuItemSprite* makeTab(const std::string& base, const ccMenuCallback& callback)
{
  // The normal and pressed states share one image and the disabled state has its own. Since
  // showPage disables the tab of the open page, the disabled image marks the current page.
  return MenuItemSprite::create(Sprite::createWithSpriteFrameName(base + "_01.png"), Sprite::createWithSpriteFrameName(base + "_01.png"),
                                Sprite::createWithSpriteFrameName(base + "_02.png"), callback);
}

}  // namespace

PetRootLayer* PetRootLayer::create(PetRootLayerListener* listener)
{
  auto* layer = new (std::nothrow) PetRootLayer();
  if (layer && layer->myInit(listener)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool PetRootLayer::myInit(PetRootLayerListener* listener)
{
  if (!initFrame("PetRootLayer",
                 {"game_ui_package.plist", "game_ui_package_bg.plist", "game_ui_package_bottomBar.plist", "ui_pets_title_get.plist"},
                 isIPadScreen())) {
    return false;
  }
  // The listener is not owned and may be null; otherwise it must live until the close callback has
  // run.
  _listener = listener;
  initView();
  swallowTouches();
  return true;
}

void PetRootLayer::initView()
{
  MenuItem* back = createBackButton("PetBackButton", [this] { close(); });
  const float originY = Director::getInstance()->getVisibleOrigin().y;
  placeBackButton(back->getContentSize().height / 2 + originY);

  _equipTab = makeTab("ui_pest_btn_equipment", [this](Ref*) {
    SoundController::PlaySoundWithType(kClickSound);
    showPage(kEquipmentPage);
  });
  _equipTab->setName("PetTabEquipment");
  _skillTab = makeTab("ui_pest_btn_skill", [this](Ref*) {
    SoundController::PlaySoundWithType(kClickSound);
    showPage(kSkillPage);
  });
  _skillTab->setName("PetTabSkill");
  _equipMenu = Menu::create(_equipTab, nullptr);
  _skillMenu = Menu::create(_skillTab, nullptr);
  // The pet screen fills the first two of the four tab places.
  const Size tab = _equipTab->getContentSize();
  const float y = tab.height / 2 + originY;
  _equipMenu->setPosition(tabPlaceX(0, tab.width), y);
  _skillMenu->setPosition(tabPlaceX(1, tab.width), y);
  addChild(_equipMenu, kRowZOrder);
  addChild(_skillMenu, kRowZOrder);
}

void PetRootLayer::showPage(int page)
{
  // An unknown page number leaves the current page in place.
  if (page != kEquipmentPage && page != kSkillPage) return;
  if (_equipPage) _equipPage->removeFromParentAndCleanup(true);
  if (_skillPage) _skillPage->removeFromParentAndCleanup(true);
  // Removal may have destroyed the pages, so both pointers are cleared at once. They also stay
  // null if the new page cannot be created.
  _equipPage = nullptr;
  _skillPage = nullptr;
  // Disabling the open page's tab keeps a second press from rebuilding that page and losing its
  // state.
  _equipTab->setEnabled(page != kEquipmentPage);
  _skillTab->setEnabled(page != kSkillPage);
  if (page == kEquipmentPage) {
    _equipPage = PetEquipLayer::create();
    if (_equipPage) addChild(_equipPage);
  } else {
    _skillPage = PetSkillLayer::create();
    if (_skillPage) addChild(_skillPage);
  }
}

void PetRootLayer::close()
{
  closeFrame([this] {
    // The listener hears of the close before the status bar is refreshed, so the refresh sees what
    // the listener changed.
    if (_listener) _listener->petRootLayerDidClose();
    HeroStatusBar::get().refreshAll();
  });
}

void PetRootLayer::onEnterTransitionDidFinish()
{
  BaseLayer::onEnterTransitionDidFinish();
  // This can run again when the layer re-enters a scene; the flag then keeps the page the player
  // had open.
  if (_firstShown) return;
  _firstShown = true;
  showPage(kEquipmentPage);
}

// The empty override replaces the inherited handler, so a key press that arrives here does
// nothing.
void PetRootLayer::onKeyPressed(EventKeyboard::KeyCode /*keyCode*/, Event* /*event*/) {}

bool PetRootLayer::pageTakesBack()
{
  // True means the back press was used up by leaving destroy mode. With the skill page open the
  // equipment pointer is null and the answer is false.
  if (!_equipPage || !_equipPage->isDestroyMode()) return false;
  _equipPage->exitDestroyMode();
  return true;
}
