/*
 * Shows the stone being fed, a devour bag and a detail box, and previews what the chosen materials
 * would add. createNodeAtDirection builds each panel and stores its widgets; the bag's callbacks
 * then drive updateTopView and the detail box. updateTopView redraws the top panel from scratch,
 * using the figures from progressOf. The devouring itself is handed to the action callback, so
 * this screen changes no stone.
 */
#include "hero/AttributeStoneLayer.h"

#include "hero/AttributeStoneData.h"
#include "hero/StoneBag.h"
#include "hero/StoneDetailBox.h"
#include "hero/StoneTrainingPanels.h"
#include "hero/StoneView.h"
#include "ui/LocalString.h"

#include <algorithm>
#include <new>

USING_NS_CC;

namespace {

const Color3B kFigureColour(247, 234, 210);

// A midpoint at the left and a change rate along x alone make the bar grow from left to right. The
// anchor is the lower left corner, so half the size is taken off to centre it.
ProgressTimer* bar(const std::string& frame, const Vec2& centre, float percent)
{
  ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName(frame));
  timer->setType(ProgressTimer::Type::BAR);
  timer->setMidpoint(Vec2(0, 0));
  timer->setBarChangeRate(Vec2(1, 0));
  timer->setAnchorPoint(Vec2(0, 0));
  timer->setPosition(centre - Vec2(timer->getContentSize() / 2));
  timer->setPercentage(percent);
  return timer;
}

Label* figure(const std::string& text, const Vec2& anchor, const Vec2& at, const Color3B& colour)
{
  Label* label = Label::createWithBMFont("font_title.fnt", text);
  label->setColor(colour);
  label->setAnchorPoint(anchor);
  label->setScale(0.6f);
  label->setPosition(at);
  return label;
}

}  // namespace

AttributeStoneLayer::AttributeStoneLayer()
{
  setName("AttributeStoneLayer");
  for (const char* sheet : {"ui_racetrain.plist", "ui_btn_racetrain.plist", "general_icon_item.plist", "ui_tips.plist"}) {
    // Loaded in the constructor, so the frames are cached before init runs and any panel looks
    // them up by name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  _panelOffset[UIDirection::TOP].y += StoneTrainingPanels::topPanelLift();
}

AttributeStoneLayer::~AttributeStoneLayer()
{
  // Two of the four sheets are dropped again; the item icons and tips stay in the cache.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_racetrain.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_btn_racetrain.plist");
}

AttributeStoneLayer* AttributeStoneLayer::create()
{
  return autoreleaseIfInit(new (std::nothrow) AttributeStoneLayer(), [](AttributeStoneLayer* layer) { return layer->init(); });
}

bool AttributeStoneLayer::init()
{
  if (!SlideInUILayer::init()) return false;
  setCascadeOpacityEnabled(true);
  StoneTrainingPanels::listenForOutsideTap(this, [this] {
    // hide runs before the close callback, so the callback finds the screen already closing.
    hide();
    if (_closeCallback) _closeCallback();
  });
  return true;
}

void AttributeStoneLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) { SlideInUILayer::onKeyReleased(keyCode, event); }

Node* AttributeStoneLayer::createNodeAtDirection(UIDirection direction)
{
  if (direction == UIDirection::TOP) {
    // makeTop receives the addresses of both members to fill them, and updateTopView needs both,
    // so this order matters.
    Node* node = StoneTrainingPanels::makeTop(&topBackground, &titleLabel, "5192453", kHelpType);
    updateTopView(nullptr, {});
    return node;
  }
  if (direction == UIDirection::BOTTOM) {
    stoneBag = StoneBag::create(STONE_BAG_DEVOUR);
    stoneBag->setDetailCallback([this](AttributeStoneData* stone) {
      // detailBox is read when a stone is tapped and not when the callback is set, so bag and box
      // can be built in either order.
      if (detailBox) detailBox->updateView(stone);
    });
    stoneBag->setSelectCallback([this](AttributeStoneData* stone, std::vector<StoneView*> materials) { updateTopView(stone, materials); });
    stoneBag->setDevourCallback([this] {
      if (_actionCallback) _actionCallback();
    });
    return StoneTrainingPanels::makeBottom(stoneBag);
  }
  if (direction == UIDirection::RIGHT) {
    detailBox = StoneDetailBox::create(nullptr);
    return StoneTrainingPanels::makeRight(detailBox);
  }
  return nullptr;
}

// Turns lifetime experience into progress within the current level. Say level 2 needs 100, level 3
// needs 300 and is the cap: a level 2 stone with 150 has current 50 and need 200, so 25 percent. A
// gain of 50 previews 50 percent, and 200 in total does not reach the cap.
AttributeStoneLayer::Progress AttributeStoneLayer::progressOf(const AttributeStoneData& stone, int gain)
{
  // A missing level row reads as 0: the bars then show full rather than divide by nothing.
  const auto up = [&stone](int level) { return std::max(0, stone.upgradeExpAt(level)); };
  Progress p;
  p.gain = gain;
  // Level 1 counts from zero experience, so nothing is taken off there.
  p.current = stone.level > 1 ? stone.exp - up(stone.level) : stone.exp;
  // At the cap there is no next level; need 0 leads to the full bars below and avoids a division
  // by zero.
  p.need = stone.level < stone.levelCap ? up(stone.level + 1) - up(stone.level) : 0;
  const int capExp = up(stone.levelCap);
  if (p.need > 0) {
    p.previewPercent = std::min(100.0f, 100.0f * static_cast<float>(p.current + gain) / static_cast<float>(p.need));
    p.currentPercent = std::min(100.0f, 100.0f * static_cast<float>(p.current) / static_cast<float>(p.need));
  } else {
    p.previewPercent = 100;
    p.currentPercent = 100;
  }
  if (stone.exp >= capExp) p.currentPercent = 100;
  // Compares lifetime totals, so a gain worth several levels is recognised although the preview
  // bar stops at 100.
  p.reachesCap = stone.exp + gain >= capExp;
  return p;
}

void AttributeStoneLayer::updateTopView(AttributeStoneData* stone, const std::vector<StoneView*>& materials)
{
  // Does nothing until the top panel exists.
  if (!topBackground) return;
  // Each call rebuilds the content, so nodes found by name must not be kept across calls.
  topBackground->removeAllChildren();
  const Size T = topBackground->getContentSize();
  Sprite* target = Sprite::createWithSpriteFrameName("ui_race_training_banner_target.png");
  target->setPosition(T.width / 2, 134.5f);
  topBackground->addChild(target);
  titleLabel->setString(LocalString::getLocalString("5192453"));
  if (!stone) return;
  titleLabel->setString(LocalString::getLocalString("5192454"));
  // Tapping the main stone takes it out again through clearChoice.
  StoneView* view = StoneView::create(stone, [this](StoneView*) { clearChoice(); }, nullptr);
  view->setName("MainStone");
  view->setLabelVisible(false);
  view->setPosition(T.width / 2 + 44, 178.5f);
  topBackground->addChild(view);
  Sprite* levelBox = Sprite::createWithSpriteFrameName("ui_race_training_filter_bg_3.png");
  levelBox->setPosition(T.width / 2, 198);
  topBackground->addChild(levelBox);
  Label* level = Label::createWithBMFont("font_text_content.fnt", StoneTrainingPanels::levelText(stone->level));
  level->setScale(0.6f);
  level->setColor(Color3B(237, 237, 237));
  level->setPosition(levelBox->getPosition());
  topBackground->addChild(level, 1);

  int gain = 0;
  // A material is worth its lifetime experience plus its devourExp, the same sum
  // AttributeStoneManager::devour grants: 120 and 50 give 170. The two must stay alike or the
  // preview would mislead.
  for (StoneView* material : materials) gain += material->getStone()->exp + material->getStone()->devourExp;
  const Progress p = progressOf(*stone, gain);
  Sprite* frame = Sprite::createWithSpriteFrameName("ui_race_training_splitline_03.png");
  frame->setAnchorPoint(Vec2(0, 0));
  frame->setPosition(T.width / 2 - frame->getContentSize().width / 2, 44);
  topBackground->addChild(frame);
  const Vec2 centre = frame->getPosition() + Vec2(frame->getContentSize() / 2);
  ProgressTimer* preview = bar("ui_race_training_splitline_04.png", centre, p.previewPercent);
  preview->setName("PreviewBar");
  topBackground->addChild(preview);
  // Added after the preview bar and so drawn over it; what sticks out of the preview is the gain.
  ProgressTimer* current = bar("ui_race_training_splitline_05.png", centre, p.currentPercent);
  current->setName("CurrentBar");
  topBackground->addChild(current);
  // This label starts near the centre and the amount ends there, so together they read like
  // "100/200" whatever their lengths. Z order 2 keeps them above the bars.
  Label* need = figure("/" + std::to_string(p.need), Vec2(0, 0.5f), Vec2(centre.x - 1, centre.y), kFigureColour);
  need->setName("NeedLabel");
  topBackground->addChild(need, 2);
  // Turns green once materials add at least 1.
  Label* amount = figure(std::to_string(p.current + gain), Vec2(1, 0.5f), centre, gain < 1 ? kFigureColour : Color3B(0, 255, 127));
  amount->setName("AmountLabel");
  topBackground->addChild(amount, 2);
  // At the cap the two figures are hidden, not removed, and one centred word takes their place.
  if (p.reachesCap) {
    need->setVisible(false);
    amount->setVisible(false);
    Label* max = figure(StoneView::isChinese() ? "达到上限" : "Max", Vec2(0.5f, 0.5f), centre, kFigureColour);
    max->setName("MaxLabel");
    topBackground->addChild(max, 2);
  }
}

void AttributeStoneLayer::clearChoice()
{
  updateTopView(nullptr, {});
  if (!stoneBag) return;
  // -1 stands for no stone; it is set first so that the bag's refresh calls below work without a
  // main stone.
  stoneBag->selectedUid = -1;
  stoneBag->updateView(STONE_BAG_DEVOUR, StoneBag::UPGRADE_MAIN);
  stoneBag->refreshButtons();
  stoneBag->collectSelectedViews();
}
