#include "bag/BagRootLayer.h"

#include "bag/BagDocumentLayer.h"
#include "bag/BagEquipLayer.h"
#include "bag/BagNagaSkillLayer.h"
#include "bag/BagSettingLayer.h"
#include "bag/BagSkillLayer.h"
#include "battle/SkillManager.h"
#include "items/EquipmentManager.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/GuideHooks.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

constexpr float kTabGap = 3.0f;
bool s_openOnOptionTab = false;

const char* const kTabNames[BagRootLayer::kTabCount] = {"equipment", "skill", "document", "option"};

MenuItemSprite* makeTab(int index, const ccMenuCallback& callback)
{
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
  if (!BaseLayer::init()) return false;
  _listener = listener;
  _LAYER_ID = "BagRootLayer";
  setName("BagRootLayer");
  auto* frames = SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("game_ui_package.plist");
  frames->addSpriteFramesWithFile("game_ui_package_bg.plist");
  frames->addSpriteFramesWithFile("game_ui_package_bottomBar.plist");
  createView();
  // Every touch that reaches the bag stops here.
  auto* swallow = EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](Touch*, Event*) { return true; };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(swallow, this);
  return true;
}

bool BagRootLayer::isDocumentLocked()
{
  const int mode = GameController::getInstance()->getChooseVornMode();
  return mode >= 2 && mode <= 5 && EquipmentManager::inDungeon();
}

void BagRootLayer::createView()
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

  const ccMenuCallback handlers[kTabCount] = {
      [this](Ref*) { clickEquipmentTab(); }, [this](Ref*) { clickSkillTab(); },
      [this](Ref*) { clickDocumentTab(); }, [this](Ref*) { clickOptionTab(); }};
  for (int i = 0; i < kTabCount; ++i) {
    _tabItems[static_cast<size_t>(i)] = makeTab(i, handlers[i]);
    if (i == kTabDocument && isDocumentLocked()) {
      _tabItems[static_cast<size_t>(i)]->setDisabledImage(Sprite::createWithSpriteFrameName("ui_packagetab_document_3.png"));
      _tabItems[static_cast<size_t>(i)]->setEnabled(false);
    }
    _tabMenus[static_cast<size_t>(i)] = Menu::create(_tabItems[static_cast<size_t>(i)], nullptr);
  }
  auto* back = FrameButton::create("ui_icon_package_back.png", [this](Ref*) { clickBack(); });
  back->setName("BagBackButton");
  _backMenu = Menu::create(back, nullptr);

  // The tab row is centred in the strip left of the back button.
  const Size tab = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_packagetab_equipment_0.png")->getOriginalSize();
  const float backWidth = back->getContentSize().width;
  const float rowWidth = 4 * tab.width + 3 * kTabGap;
  const float x0 = (size.width - backWidth + 7) / 2 - rowWidth / 2;
  const float y = tab.height / 2 + Director::getInstance()->getSafeAreaRect().origin.y;
  for (int i = 0; i < kTabCount; ++i) {
    _tabMenus[static_cast<size_t>(i)]->setPosition(x0 + tab.width / 2 + i * (tab.width + kTabGap), y);
    addChild(_tabMenus[static_cast<size_t>(i)], kRowZOrder);
  }
  _backMenu->setPosition(size.width - backWidth / 2, y);
  addChild(_backMenu, kRowZOrder);

  // Once runes are unlocked, the guide points at the skill tab.
  if (GameController::getInstance()->getUnlockRunes()) {
    Menu* skill = _tabMenus[kTabSkill];
    runAction(Sequence::create(DelayTime::create(kSkillGuideDelay), CallFunc::create([this, skill] {
                                 GuideHooks::showNoviceGuide(kSkillGuide, convertToWorldSpace(skill->getPosition()));
                               }),
                               nullptr));
  }
}

void BagRootLayer::applyTabStates()
{
  for (int i = 0; i < kTabCount; ++i) {
    bool enabled = i != _selected;
    if (i == kTabDocument && isDocumentLocked()) enabled = false;
    _tabItems[static_cast<size_t>(i)]->setEnabled(enabled);
  }
}

void BagRootLayer::selectTab(int index)
{
  if (index < 0 || index >= kTabCount) return;
  _selected = index;
  if (index != kTabSkill) applyTabStates();
  if (_page) {
    _page->removeFromParentAndCleanup(true);
    _page = nullptr;
  }
  switch (index) {
    case kTabEquipment: _page = BagEquipLayer::create(); break;
    case kTabSkill:
      _page = SkillManager::getInstance()->isNagaRace() ? static_cast<Node*>(BagNagaSkillLayer::create()) : BagSkillLayer::create();
      break;
    case kTabDocument: _page = BagDocumentLayer::create(); break;
    default: _page = BagSettingLayer::create(); break;
  }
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
  SoundController::PlaySoundWithType(kClickSound);
  retain();
  if (_listener) _listener->onBagRootLayerClosed();
  removeFromParent();
  release();
}

void BagRootLayer::onEnterTransitionDidFinish()
{
  Node::onEnterTransitionDidFinish();
  if (_entered) return;
  _entered = true;
  selectTab(s_openOnOptionTab ? kTabOption : kTabEquipment);
}

BagEquipLayer* BagRootLayer::getEquipPage() const
{
  return _selected == kTabEquipment ? dynamic_cast<BagEquipLayer*>(_page) : nullptr;
}

void BagRootLayer::onKeyPressed(EventKeyboard::KeyCode keyCode, Event* /*event*/)
{
  log(" Key with onKeyPressed %d pressed, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
}

void BagRootLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  log("BagRootLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  if (keyCode != EventKeyboard::KeyCode::KEY_BACK) {
    BaseLayer::onKeyReleased(keyCode, event);
    return;
  }
  // The bag takes the key: the screen beneath must not act on it too.
  if (event) event->stopPropagation();
  if (BagEquipLayer* equip = getEquipPage(); equip && equip->isDestroyMode()) {
    equip->exitDestroyMode();
    return;
  }
  clickBack();
}
