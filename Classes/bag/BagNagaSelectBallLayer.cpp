/*
 * Dims the screen around one carry slot and lets the player pick another pearl for it. Building
 * waits until the layer has entered the scene: the veil goes in first, then the panel with one
 * button per pearl on offer. A pick is written to the shared NagaSkillManager before the caller's
 * callback runs, so the callback can redraw from the new state. Touches that no pearl button takes
 * reach the layer's own listener, which closes it on a tap outside the panel.
 */
#include "bag/BagNagaSelectBallLayer.h"

#include "bag/RaceSkillRules.h"
#include "bag/SkillLayerRules.h"
#include "hero/NagaSkillManager.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

USING_NS_CC;

BagNagaSelectBallLayer::BagNagaSelectBallLayer()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("race_skill.plist");
}

BagNagaSelectBallLayer* BagNagaSelectBallLayer::create(Vec2 slotPosition, int slotIndex, std::function<void()> callback)
{
  auto* layer = new (std::nothrow) BagNagaSelectBallLayer();
  if (!layer) return nullptr;
  (void)layer->init(slotPosition, slotIndex, std::move(callback));
  layer->autorelease();
  return layer;
}

bool BagNagaSelectBallLayer::init(Vec2 slotPosition, int slotIndex, std::function<void()> callback)
{
  if (!Layer::init()) return false;
  setName("BagNagaSelectBallLayer");
  _slotPosition = slotPosition;
  _slotIndex = slotIndex;
  _callback = std::move(callback);
  auto* listener = EventListenerTouchOneByOne::create();
  // Together with the true from onTouchBegan this keeps touches from the nodes below while the
  // chooser is up.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    touchBegan(touch->getLocation());
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch->getLocation()); };
  listener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch->getLocation()); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void BagNagaSelectBallLayer::onEnterTransitionDidFinish()
{
  Layer::onEnterTransitionDidFinish();
  // A set panel means the view is already built, so entering a scene again adds no second veil or
  // panel.
  if (_panel) return;
  createCover();
  refreshView();
}

void BagNagaSelectBallLayer::createCover()
{
  const Size win = Director::getInstance()->getWinSize();
  auto* cover = Sprite::createWithSpriteFrameName("ui_race_skill_cover.png");
  cover->setPosition(_slotPosition);
  // The cover adds no colour and multiplies what is already in the texture by one minus its own
  // alpha: an opaque pixel takes the veil's 0.8 to 0, a half-opaque one to 0.4.
  cover->setBlendFunc({GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
  auto* veil = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height), Texture2D::PixelFormat::RGBA8888);
  if (!veil) return;
  veil->setPosition(win.width / 2, win.height / 2);
  addChild(veil);
  veil->beginWithClear(0.0f, 0.0f, 0.0f, 0.8f);
  cover->visit();
  veil->end();
}

void BagNagaSelectBallLayer::refreshView()
{
  _panel = Sprite::createWithSpriteFrameName("ui_race_skill_bg_01.png");
  _panel->setPosition(_slotPosition + Vec2(0.0f, kPanelRise));
  addChild(_panel, 1);
  NagaSkillManager* naga = NagaSkillManager::getInstance();
  const NagaBallData* left = naga->getLeftPearl();
  const NagaBallData* right = naga->getRightPearl();
  _pearlItems.clear();
  int i = 0;
  for (const auto& pearl : naga->getPearls()) {
    if ((left && pearl->type == left->type) || (right && pearl->type == right->type)) continue;
    const std::string frame = RaceSkillRules::pearlFrame(pearl.get());
    const int type = pearl->type;
    auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), Sprite::createWithSpriteFrameName(frame),
                                        [this, type](Ref*) { choose(type); });
    item->setName("NagaPearlChoice_" + std::to_string(type));
    auto* menu = Menu::create(item, nullptr);
    // i counts only the pearls shown, so skipped ones leave no gap: the first three land at x 141,
    // 280 and 419.
    menu->setPosition(i * kPearlStep + kFirstPearlX, kPearlY);
    _panel->addChild(menu);
    _pearlItems.push_back(item);
    ++i;
  }
  Label* title = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(kTitleTextId)),
                                         TextHAlignment::CENTER);
  title->setScale(0.8f);
  // Dark on the light panel.
  title->setColor(Color3B(57, 42, 0));
  title->setPosition(_panel->getContentSize().width / 2, _panel->getContentSize().height - 35.0f);
  _panel->addChild(title);
}

void BagNagaSelectBallLayer::choose(int pearlType)
{
  SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
  // Stores the pearl in the slot and saves and applies the race's state.
  NagaSkillManager::getInstance()->setCarryPearl(_slotIndex == 0, pearlType);
  // The extra reference keeps the layer alive to the end of this method, even if the callback
  // takes it off its parent.
  retain();
  if (_callback) _callback();
  removeFromParent();
  release();
}

void BagNagaSelectBallLayer::touchBegan(const Vec2& point)
{
  _tap = true;
  _touchStart = point;
}

void BagNagaSelectBallLayer::touchMoved(const Vec2& point)
{
  // Once cleared, the flag stays so until the next touch begins: a finger that strays 12 units and
  // comes back is no tap.
  if (point.distance(_touchStart) >= kTapSlop) _tap = false;
}

void BagNagaSelectBallLayer::touchEnded(const Vec2& point)
{
  if (_panel) {
    const Size size = _panel->getContentSize();
    const Rect rect(_panel->getPositionX() - size.width / 2, _panel->getPositionY() - size.height / 2, size.width, size.height);
    // Either end of the touch on the panel is enough to keep the chooser open.
    if (rect.containsPoint(point) || rect.containsPoint(_touchStart)) return;
  }
  if (_tap) removeFromParent();
}
