#include "pets/PetRootLayer.h"

#include "actors/HeroStatusBar.h"
#include "pets/PetEquipLayer.h"
#include "pets/PetSkillLayer.h"
#include "ui/FrameButton.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

constexpr float kTabGap = 3.0f;
constexpr int kRowZOrder = 999;

MenuItemSprite* makeTab(const std::string& base, const ccMenuCallback& callback)
{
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
  if (!BaseLayer::init()) return false;
  _listener = listener;
  _LAYER_ID = "PetRootLayer";
  setName("PetRootLayer");
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"game_ui_package.plist", "game_ui_package_bg.plist", "game_ui_package_bottomBar.plist", "ui_pets_tabs.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  initView();
  // Nothing below the pet screen receives touches.
  auto* swallow = EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](Touch*, Event*) { return true; };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(swallow, this);
  return true;
}

void PetRootLayer::initView()
{
  const Size size = Director::getInstance()->getWinSize();
  auto* background = Sprite::createWithSpriteFrameName("bg_package.png");
  background->setPosition(size.width / 2, size.height / 2);
  background->setScaleY(size.height / 1136.0f);
  addChild(background);
  _bottomBanner = Sprite::createWithSpriteFrameName("ui_banner_package_bottom.png");
  _bottomBanner->setPosition(size.width / 2, _bottomBanner->getContentSize().height / 2);
  addChild(_bottomBanner);
  auto* backBanner = Sprite::createWithSpriteFrameName("ui_banner_package_back.png");
  backBanner->setPosition(size.width - backBanner->getContentSize().width / 2, backBanner->getContentSize().height / 2);
  addChild(backBanner);

  auto* back = FrameButton::create("ui_icon_package_back.png", [this](Ref*) { close(); });
  back->setName("PetBackButton");
  auto* backMenu = Menu::create(back, nullptr);
  const float originY = Director::getInstance()->getVisibleOrigin().y;
  const float backWidth = back->getContentSize().width;
  backMenu->setPosition(size.width - backWidth / 2, back->getContentSize().height / 2 + originY);
  addChild(backMenu, kRowZOrder);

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
  // Four tab places left of the back button; the pet screen fills the first two.
  const Size tab = _equipTab->getContentSize();
  const float stripStart = (size.width - backWidth + 7) / 2 - (4 * tab.width + 3 * kTabGap) / 2;
  const float y = tab.height / 2 + originY;
  _equipMenu->setPosition(stripStart + tab.width / 2, y);
  _skillMenu->setPosition(stripStart + tab.width / 2 + tab.width + kTabGap, y);
  addChild(_equipMenu, kRowZOrder);
  addChild(_skillMenu, kRowZOrder);
}

void PetRootLayer::showPage(int page)
{
  if (page != kEquipmentPage && page != kSkillPage) return;
  if (_equipPage) _equipPage->removeFromParentAndCleanup(true);
  if (_skillPage) _skillPage->removeFromParentAndCleanup(true);
  _equipPage = nullptr;
  _skillPage = nullptr;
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
  SoundController::PlaySoundWithType(kClickSound);
  retain();
  if (_listener) _listener->petRootLayerDidClose();
  HeroStatusBar::get().refreshAll();
  removeFromParent();
  release();
}

void PetRootLayer::onEnterTransitionDidFinish()
{
  BaseLayer::onEnterTransitionDidFinish();
  if (_firstShown) return;
  _firstShown = true;
  showPage(kEquipmentPage);
}

void PetRootLayer::onKeyPressed(EventKeyboard::KeyCode /*keyCode*/, Event* /*event*/) {}

void PetRootLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  if (keyCode != EventKeyboard::KeyCode::KEY_BACK) {
    BaseLayer::onKeyReleased(keyCode, event);
    return;
  }
  if (_equipPage && _equipPage->isDestroyMode()) {
    _equipPage->exitDestroyMode();
    return;
  }
  close();
}
