/*
 * Shows a modal panel over a dimmed window and turns a slider position into a number of items.
 * init() works out the slider's range from the current rate and the blessing items held, and
 * slider changes arrive in onCountChanged(), which rewrites the count and bonus labels. The panel
 * ends either in confirm(), which hands the count to the opener, or in cancel(), which is reached
 * by a tap that starts and ends outside panelRect().
 */
#include "town/CampSmithSliderLayer.h"

#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "state/GameController.h"
#include "town/SmithRules.h"
#include "ui/BackKey.h"
#include "ui/CommonControlSliderCell.h"
#include "ui/LocalString.h"

#include "cocos2d/base/String.h"

USING_NS_CC;

namespace {

const Color3B kTextColour(57, 42, 4);
const Color3B kBonusColour(81, 163, 96);
const Color3B kRangeColour(105, 84, 49);
constexpr const char* kFont = "font_text_content.fnt";

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

Label* addLabel(Node* parent, const std::string& content, const Vec2& anchor, const Vec2& position, float scale,
                const Color3B& colour)
{
  auto* label = Label::createWithBMFont(kFont, content);
  label->setAnchorPoint(anchor);
  label->setPosition(position);
  label->setScale(scale);
  label->setColor(colour);
  parent->addChild(label);
  return label;
}

}  // namespace

CampSmithSliderLayer::CampSmithSliderLayer()
{
  // The sheets go into the frame cache here because init() creates its sprites by frame name.
  for (const char* sheet : {"ui_tips.plist", "ui_tips_btn.plist", "home_btn_ui.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

CampSmithSliderLayer* CampSmithSliderLayer::create(int rate, std::function<void(int)> onConfirm, std::function<void()> onCancel)
{
  auto* layer = new (std::nothrow) CampSmithSliderLayer();
  if (!layer) return nullptr;
  layer->_onConfirm = std::move(onConfirm);
  layer->_onCancel = std::move(onCancel);
  // Has to be set before init(), which derives the item limit and the rate text from it.
  layer->_rate = rate;
  (void)layer->init();
  layer->autorelease();
  return layer;
}

Rect CampSmithSliderLayer::panelRect()
{
  const Size win = Director::getInstance()->getWinSize();
  // Measured from the window centre: the left edge is 267 to its left and the bottom 212.5 below
  // it, so the area runs from -267 to 298 across and from -212.5 to 212.5 upwards. It does not
  // follow the background sprite; moving or resizing that sprite means changing these numbers too.
  return Rect(win.width / 2 - 320 + 53, win.height / 2 - 568 + 355.5f, 565, 425);
}

bool CampSmithSliderLayer::init()
{
  // The engine layer's own init: the panel keeps no back-key listener.
  if (!Layer::init()) return false;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  // The back key does not close the slider; it goes no further either.
  BackKey::bind(this, nullptr);

  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height));
  _background = Sprite::createWithSpriteFrameName("ui_tips_donate_bg.png");
  _background->setName("SliderPanel");
  _background->setPosition(win.width / 2, win.height / 2);
  addChild(_background);

  const int mode = GameController::getInstance()->getChooseVornMode();
  ItemData* blessing = EquipmentManager::getInstance()->findItemData(mode, SmithRules::kBlessingItemId, false);
  // Without a blessing item the panel stays bare: the slider and label pointers remain null, there
  // is no confirm button, and a tap outside is the way to close it.
  if (!blessing) return true;
  // The division rounds down so that the bonus cannot carry the rate past 100. At 5 points per
  // item a rate of 72 leaves 28 / 5 = 5 items, which reach 97; the next line lowers that to the
  // number held.
  _maximumCount = (100 - _rate) / SmithRules::kRatePerBlessing;
  if (blessing->getHaveNum() < _maximumCount) _maximumCount = blessing->getHaveNum();

  const Size panel = _background->getContentSize();
  const float w = panel.width;
  const float h = panel.height;
  if (GoodsView* icon = GoodsView::create(blessing, nullptr)) {
    icon->setPosition(200, h - 71);
    _background->addChild(icon);
  }
  addLabel(_background, blessing->getName(), Vec2::ZERO, Vec2(252, h - 75), 0.85f, kTextColour);
  // The upper bound is kept from falling below the lower one: at a rate of 97 the limit is 3 / 5 =
  // 0, and the slider gets the range 1 to 1.
  Node* control = GameController::createControlSlider(_minimumCount, std::max(_maximumCount, _minimumCount),
                                                      [this](int count) { onCountChanged(count); });
  control->setPosition(w / 2, 214);
  _background->addChild(control);
  // If the cell is not found, _slider stays null; sliderCount() then falls back to the minimum and
  // confirm() reports nothing.
  if (auto* cell = dynamic_cast<CommonControlSliderCell*>(control->getChildByName("ccsCell"))) _slider = cell->getSlider();
  Label* rate = addLabel(_background, StringUtils::format("%s %d%%", text(kRateText).c_str(), _rate), Vec2::ZERO,
                         Vec2(252, h - 103), 0.7f, kTextColour);
  _bonusLabel = addLabel(_background, "", Vec2::ZERO, Vec2(rate->getPositionX() + rate->getContentSize().width + 4, rate->getPositionY()),
                         0.7f, kBonusColour);
  _bonusLabel->setName("BonusLabel");
  _countLabel = addLabel(_background, StringUtils::format("%s %d", text(kCountText).c_str(), 1), Vec2(0.5f, 0.5f),
                         Vec2(w / 2, 112), 0.7f, kTextColour);
  _countLabel->setName("CountLabel");
  addLabel(_background, "1", Vec2(0, 0.5f), Vec2(116, 180), 0.7f, kRangeColour)->setName("MinimumLabel");
  addLabel(_background, std::to_string(_maximumCount), Vec2(1, 0.5f), Vec2(447, 180), 0.7f, kRangeColour)
      ->setName("MaximumLabel");

  auto* up = Sprite::createWithSpriteFrameName("ui_btn_outer_deliver.png");
  auto* down = Sprite::createWithSpriteFrameName("ui_btn_outer_deliver.png");
  down->setScale(1.1f);
  // The pressed image grows by a tenth from its lower left corner, so moving it back by a
  // twentieth keeps it centred: 200 wide becomes 220, shifted by -10.
  down->setPosition(-down->getContentSize().width * 0.05f, -down->getContentSize().height * 0.05f);
  auto* button = MenuItemSprite::create(up, down, [this](Ref*) { confirm(); });
  button->setName("SliderConfirm");
  auto* menu = Menu::createWithItem(button);
  menu->setPosition(w / 2, 70);
  _background->addChild(menu);
  // Fills in the bonus label, which was created empty, so it has to come after both labels and the
  // slider lookup.
  onCountChanged(sliderCount());
  return true;
}

int CampSmithSliderLayer::sliderCount() const
{
  // Adding 0.5 before the cast rounds to the nearest whole item: 2.6 gives 3 and 2.4 gives 2.
  return _slider ? static_cast<int>(_slider->getValue() + 0.5f) : _minimumCount;
}

void CampSmithSliderLayer::onCountChanged(int count)
{
  // The null checks let a change through harmlessly when it arrives before the labels exist.
  if (_countLabel) _countLabel->setString(StringUtils::format("%s %d", text(kCountText).c_str(), count));
  if (_bonusLabel) _bonusLabel->setString(StringUtils::format("(+%d%%)", count * SmithRules::kRatePerBlessing));
}

void CampSmithSliderLayer::confirm()
{
  if (_slider && _onConfirm) _onConfirm(sliderCount());
  removeFromParent();
}

bool CampSmithSliderLayer::onTouchBegan(Touch* touch, Event*)
{
  _touchStart = touch->getLocation();
  // Only set here; a touch that begins inside leaves an earlier outside touch's close pending.
  if (!panelRect().containsPoint(convertTouchToNodeSpace(touch))) _closePending = true;
  return true;
}

void CampSmithSliderLayer::onTouchMoved(Touch* touch, Event*)
{
  // Once the finger is 10 or more from its start the touch counts as a drag, and moving back does
  // not restore the pending close.
  if (touch->getLocation().distance(_touchStart) >= kTapSlop) _closePending = false;
}

void CampSmithSliderLayer::onTouchEnded(Touch* touch, Event*)
{
  if (!_closePending) return;
  if (panelRect().containsPoint(convertTouchToNodeSpace(touch))) return;
  cancel();
}

void CampSmithSliderLayer::cancel()
{
  // Keeps the layer and its stored callback alive until the end of this method, even if the
  // callback itself removes the layer.
  retain();
  if (_onCancel) _onCancel();
  removeFromParent();
  release();
}
