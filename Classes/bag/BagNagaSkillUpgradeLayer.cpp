/*
 * Builds a modal dialog over a dimmed screen that spends skill points on one pearl. The whole
 * panel is drawn from the pearl's record, so clickUpgrade has the manager change that record and
 * then draws the panel again. The touch methods share _tap and _touchStart to tell a tap from a
 * drag. A tap that ends outside the panel removes the dialog, and it runs the close callback first
 * if an upgrade was made.
 */
#include "bag/BagNagaSkillUpgradeLayer.h"

#include "bag/RaceSkillRules.h"
#include "bag/SkillLayerRules.h"
#include "hero/NagaSkillManager.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

USING_NS_CC;

namespace {

const Color3B kDarkText(57, 42, 0);
const Color3B kBrownText(106, 84, 46);
constexpr const char* kPlateFrame = "ui_race_skill_bg_08.png";
constexpr float kPointsGap = 4;
// The descriptions' line width, in the label's own points.
constexpr int kTextWidth = 312;

float plateWidth()
{
  // A frame that is not in the cache gives width 0, and the points text may then reach almost to
  // the panel's centre.
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(kPlateFrame);
  return frame ? frame->getOriginalSize().width : 0;
}

// The width wraps the text before the scale applies: 312 at scale 0.6 takes about 187 points on
// the panel. Width 0 means no wrapping.
Label* textLabel(const std::string& text, float scale, const Color3B& colour, int width = 0)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", text, TextHAlignment::CENTER, width);
  label->setScale(scale);
  label->setColor(colour);
  return label;
}

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

}  // namespace

BagNagaSkillUpgradeLayer::BagNagaSkillUpgradeLayer()
{
  // Both sheets have to be in the cache before init, which creates its sprites by frame name.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("race_skill.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_ui_angel_btn.plist");
}

BagNagaSkillUpgradeLayer* BagNagaSkillUpgradeLayer::create(NagaBallData* pearl, std::function<void()> closeCallback)
{
  auto* layer = new (std::nothrow) BagNagaSkillUpgradeLayer();
  if (!layer) return nullptr;
  (void)layer->init(pearl, std::move(closeCallback));
  layer->autorelease();
  return layer;
}

bool BagNagaSkillUpgradeLayer::init(NagaBallData* pearl, std::function<void()> closeCallback)
{
  if (!Layer::init()) return false;
  setName("BagNagaSkillUpgradeLayer");
  // Only the pointer is kept, so the record must outlive the dialog: each redraw and each click
  // reads it again.
  _pearl = pearl;
  _closeCallback = std::move(closeCallback);
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(30, 30, 30, 170), win.width, win.height));
  _panel = Sprite::createWithSpriteFrameName("ui_race_skill_bg_07.png");
  _panel->setPosition(win.width / 2, win.height / 2);
  addChild(_panel);
  refreshView();
  auto* listener = EventListenerTouchOneByOne::create();
  // Together with the true from onTouchBegan this keeps touches from the layers below. The upgrade
  // button still works, because its menu is drawn above this layer and is asked first.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    touchBegan(touch->getLocation());
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch->getLocation()); };
  listener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch->getLocation(), touch->getPreviousLocation()); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void BagNagaSkillUpgradeLayer::refreshView()
{
  if (!_panel || !_pearl) return;
  // Everything on the panel is made anew, so no pointer to a label or button may be kept across a
  // refresh.
  _panel->removeAllChildren();
  const Size size = _panel->getContentSize();
  const float w = size.width;
  const float h = size.height;
  const float cx = w / 2;
  NagaSkillManager* naga = NagaSkillManager::getInstance();

  Node* ball = createBallNode(_pearl);
  ball->setPosition(cx, h - 65.0f);
  _panel->addChild(ball);

  Label* points = textLabel(SafeFormat::fill(text(kPointsTextId), {std::to_string(naga->getSkillPoints())}), 0.7f, kDarkText);
  points->setName("NagaUpgradePoints");
  points->setAnchorPoint(Vec2(1.0f, 0.0f));
  points->setPosition(w - 40.0f, h - 120.0f);
  // A long text shrinks into the room right of the pearl's level plate.
  LabelFit::shrinkInto(points, Size(w - 40.0f - (cx + plateWidth() / 2) - kPointsGap, h), 0.7f);
  _panel->addChild(points);

  auto* currentLine = Sprite::createWithSpriteFrameName("ui_race_skill_line_03.png");
  currentLine->setPosition(cx, h - 162.0f);
  _panel->addChild(currentLine);
  Label* currentHeading = textLabel(text(kCurrentHeadingId), 0.85f, kDarkText);
  currentHeading->setPosition(cx, h - 162.0f);
  _panel->addChild(currentHeading);
  Label* current = textLabel(_pearl->description, 0.6f, kBrownText, kTextWidth);
  current->setAnchorPoint(Vec2(0.5f, 1.0f));
  current->setPosition(cx, h - 186.0f);
  _panel->addChild(current);

  if (_pearl->level < kTopLevel) {
    // A temporary record one level higher supplies the preview text and leaves _pearl untouched. A
    // pearl at level 4 previews level 5; one at level 5 takes the other branch.
    NagaBallData next;
    next.initData(_pearl->type, _pearl->level + 1, false, NagaSkillManager::getInstance()->getPearlLevelTable());
    auto* nextLine = Sprite::createWithSpriteFrameName("ui_race_skill_line_02.png");
    nextLine->setPosition(cx, h - 300.0f);
    _panel->addChild(nextLine);
    Label* nextHeading = textLabel(text(kNextHeadingId), 0.85f, kDarkText);
    nextHeading->setPosition(cx, h - 300.0f);
    _panel->addChild(nextHeading);
    Label* nextText = textLabel(next.description, 0.6f, kBrownText, kTextWidth);
    nextText->setName("NagaUpgradeNext");
    nextText->setAnchorPoint(Vec2(0.5f, 1.0f));
    nextText->setPosition(cx, h - 324.0f);
    _panel->addChild(nextText);
  } else {
    Label* top = textLabel(text(kTopLevelTextId), 0.85f, kDarkText, kTextWidth);
    top->setName("NagaUpgradeTop");
    top->setPosition(cx, h - 330.0f);
    _panel->addChild(top);
  }

  Label* cost = textLabel(SafeFormat::fill(text(kCostTextId), {std::to_string(_pearl->skillPointToNextLevel)}), 0.7f, kDarkText);
  cost->setName("NagaUpgradeCost");
  cost->setPosition(cx, 105.0f);
  // This bound equals kTopLevel - 1, so the cost shows exactly when the next level's text does.
  // Change the two together.
  cost->setVisible(_pearl->level <= 4);
  _panel->addChild(cost);

  // The button stays at the top level too; clickUpgrade then answers with a tip.
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_btn_angel_upgrade.png"),
                                      Sprite::createWithSpriteFrameName("ui_btn_angel_upgrade.png"), [this](Ref*) { clickUpgrade(); });
  item->setName("NagaUpgradeButton");
  auto* menu = Menu::create(item, nullptr);
  menu->setPosition(cx, 66.0f);
  _panel->addChild(menu);
}

// The node has no size of its own and its sprites are centred on its origin, so offsets count from
// the icon's middle. For an icon 100 by 100 the arrow sits at (35, 38) and the level plate at (0,
// -50), across the lower edge.
Node* BagNagaSkillUpgradeLayer::createBallNode(const NagaBallData* pearl)
{
  auto* node = Node::create();
  node->addChild(Sprite::createWithSpriteFrameName("ui_race_skill_bg_10.png"));
  auto* icon = Sprite::createWithSpriteFrameName(RaceSkillRules::pearlFrame(pearl));
  node->addChild(icon);
  const Size iconSize = icon->getContentSize();
  if (NagaSkillManager::getInstance()->canUpgradeSkill(pearl)) {
    auto* arrow = Sprite::createWithSpriteFrameName("ui_race_skill_arrow.png");
    arrow->setName("NagaUpgradeArrow");
    arrow->setPosition(iconSize.width / 2 - 15.0f, iconSize.height / 2 - 12.0f);
    node->addChild(arrow, 1);
  }
  auto* plate = Sprite::createWithSpriteFrameName(kPlateFrame);
  plate->setPosition(0.0f, -iconSize.height / 2);
  node->addChild(plate, 1);
  Label* level = textLabel(RaceSkillRules::levelText(pearl->level), 0.7f, kDarkText);
  level->setName("NagaPearlLevel");
  // The label is a child of the plate, whose origin is its lower left corner, so half the size is
  // the middle.
  level->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
  plate->addChild(level);
  return node;
}

void BagNagaSkillUpgradeLayer::tip(int textId)
{
  if (TipsLayer* tips = TipsLayer::createSingle(text(textId), "", nullptr, "CENTER")) tips->show();
}

void BagNagaSkillUpgradeLayer::clickUpgrade()
{
  SoundController::PlaySoundWithType(SkillLayerRules::kClickSound);
  if (!_pearl) return;
  NagaSkillManager* naga = NagaSkillManager::getInstance();
  // The top level is tested before the points, so a full pearl gets its own tip however few points
  // are left. Points equal to the cost are enough: with a cost of 3, 3 points pass and 2 do not.
  if (_pearl->level >= kTopLevel) {
    tip(kTopLevelTextId);
    return;
  }
  if (naga->getSkillPoints() < _pearl->skillPointToNextLevel) {
    tip(kTooFewPointsTextId);
    return;
  }
  // Raises the level, saves it and applies the race's state; the record is updated in place.
  naga->upgradePearl(_pearl->type);
  refreshView();
  // Stays set until the dialog goes, so several upgrades lead to one callback on closing.
  _upgraded = true;
}

void BagNagaSkillUpgradeLayer::touchBegan(const Vec2& point)
{
  // A new touch counts as a tap until it moves too far.
  _tap = true;
  _touchStart = point;
}

void BagNagaSkillUpgradeLayer::touchMoved(const Vec2& point)
{
  // The distance is taken from the start of the touch, not from the last move. From (100, 100) to
  // (106, 108) is exactly 10 and ends the tap, and moving back does not restore it.
  if (point.distance(_touchStart) >= 10.0f) _tap = false;
}

void BagNagaSkillUpgradeLayer::touchEnded(const Vec2& point, const Vec2& previous)
{
  const Size win = Director::getInstance()->getWinSize();
  const Size size = _panel ? _panel->getContentSize() : Size::ZERO;
  // The same centred place that init gives the panel, in screen coordinates. A panel of 500 by 600
  // in a 640 by 960 window starts at (70, 180).
  const Rect rect((win.width - size.width) / 2, (win.height - size.height) / 2, size.width, size.height);
  // Both the last point and the one before it must lie outside the panel.
  if (rect.containsPoint(point) || rect.containsPoint(previous) || !_tap) return;
  // The parent may hold the last reference, so this one keeps the layer alive until the callback
  // and the removal are done.
  retain();
  if (_closeCallback && _upgraded) _closeCallback();
  removeFromParent();
  release();
}
