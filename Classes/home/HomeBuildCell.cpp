/*
 * Lays out one delivery task as a list row and carries out the delivery. init copies the
 * building's level, points and level table from HomeManager once, then fits the texts between the
 * icon and the deliver button. A touch runs through began, moved and ended, and a press on the
 * button ends in deliver. That checks the copied numbers first, then the current resource count,
 * and lets HomeManager complete the task. The copies are not updated in place: after a delivery
 * the refresh callback has the list build new rows.
 */
#include "home/HomeBuildCell.h"

#include "home/HomeListRect.h"
#include "home/HomeManager.h"
#include "ui/LabelFit.h"
#include "ui/SafeFormat.h"

#include <algorithm>

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {

const Color3B kShortRed(240, 11, 11);
constexpr int kTooLittleTip = 514014;
constexpr int kDeliveredTip = 514018;
constexpr int kNoMorePointsTip = 514021;
constexpr float kDescriptionX = 205;
constexpr float kDescriptionScale = 0.7f;
// Space kept between the description and the icon or button beside it.
constexpr float kDescriptionGap = 6;
// The description's two lines stand above the reward line.
constexpr float kDescriptionHeight = 52;

// The right edge, in its parent, of what a node and its children draw: a goods view has no size
// of its own and draws its picture about its origin.
float rightEdge(Node* node)
{
  float right = node->getBoundingBox().getMaxX();
  // Child boxes are in the node's own space, so its position and scale are applied before
  // comparing. With the origin at x 68 and scale 0.75, a child reaching x 40 ends at 68 + 30 = 98.
  const AffineTransform toParent = node->getNodeToParentAffineTransform();
  for (Node* child : node->getChildren()) {
    if (child->isVisible()) right = std::max(right, RectApplyAffineTransform(child->getBoundingBox(), toParent).getMaxX());
  }
  return right;
}

}  // namespace

HomeBuildCell* HomeBuildCell::create(std::shared_ptr<HomeUnlockDeliverData> task, int kind, std::function<void()> refresh,
                                     extension::ScrollView* scrollView)
{
  auto* cell = new (std::nothrow) HomeBuildCell();
  if (!cell || !cell->init(std::move(task), kind, std::move(refresh), scrollView)) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

bool HomeBuildCell::comesBefore(bool finishedA, bool shortA, int itemA, bool finishedB, bool shortB, int itemB)
{
  if (finishedA != finishedB) return !finishedA;
  // Being short counts only between two unfinished rows; two finished ones go straight to the item
  // id. Rows equal in all three return false, as std::sort requires.
  if (!finishedA && shortA != shortB) return !shortA;
  return itemA < itemB;
}

bool HomeBuildCell::init(std::shared_ptr<HomeUnlockDeliverData> task, int kind, std::function<void()> refresh,
                         extension::ScrollView* scrollView)
{
  setName("HomeBuildCell");
  _task = std::move(task);
  _refresh = std::move(refresh);
  _scrollView = scrollView;
  _kind = kind;
  HomeManager* home = HomeManager::getInstance();
  _levelTable = home->getLevelConfig(kind);
  _level = home->getLevel(kind);
  _points = home->getExp(kind);
  _highest = home->getMaxLevel(kind);

  _background = Sprite::createWithSpriteFrameName("ui_home_bg_rectangle_03.png");
  const Size size = _background->getContentSize();
  setContentSize(size);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _background->setPosition(size.width / 2, size.height / 2);
  addChild(_background);
  _deliverButton = Sprite::createWithSpriteFrameName("ui_home_btn_deliver.png");
  _deliverButton->setName("DeliverButton");
  _deliverButton->setPosition(size.width - _deliverButton->getContentSize().width / 2 - 18, size.height / 2);
  _background->addChild(_deliverButton);
  if (_task->isComplete) {
    // The button is hidden but kept, because its position places the finished mark and its left
    // edge still limits the description.
    _deliverButton->setVisible(false);
    _finished = true;
    Sprite* done = Sprite::createWithSpriteFrameName("ui_home_finish.png");
    done->setName("FinishedMark");
    done->setPosition(_deliverButton->getPosition());
    _background->addChild(done);
  }
  // Stays 0 when there is no icon, so the description may then use the room down to the row's left
  // edge.
  float iconRight = 0;
  if (Node* icon = kit::resourceIcon(_task->itemID, scrollView)) {
    icon->setScale(0.75f);
    icon->setPosition(68, size.height / 2);
    _background->addChild(icon);
    // Measured after scaling and placing, since rightEdge works from the node's current transform.
    iconRight = rightEdge(icon);
  }
  Label* description = kit::label(kit::kTextFont, SafeFormat::fill(kit::text(_task->describe), {std::to_string(_task->value)}),
                                  kit::kDark, kDescriptionScale);
  description->setName("DescriptionLabel");
  description->setAlignment(TextHAlignment::CENTER);
  description->setPosition(kDescriptionX, size.height - 38);
  // Centred on its place, it wraps and shrinks to the room the icon and the button leave it.
  const float buttonLeft = _deliverButton->getBoundingBox().getMinX();
  // The text is centred, so the narrower side sets the width for both. With the icon ending at 98
  // and the button starting at 400, min(107, 195) - 6 gives 101 and a box 202 wide.
  const float half = std::min(kDescriptionX - iconRight, buttonLeft - kDescriptionX) - kDescriptionGap;
  LabelFit::wrapInto(description, Size(2 * half, kDescriptionHeight), kDescriptionScale);
  _background->addChild(description);
  // Holding exactly the asked amount is enough: 20 held for a value of 20 is not short. The list
  // also sorts by this flag.
  _short = home->getResourceCount(_task->itemID) < _task->value;
  Label* reward = kit::label(kit::kTextFont, kit::text(514019) + "+" + std::to_string(_task->completion),
                             _short ? kShortRed : kit::kDark, 0.6f);
  reward->setName("RewardLabel");
  reward->setPosition(205, 38);
  _background->addChild(reward);

  auto* touches = EventListenerTouchOneByOne::create();
  touches->onTouchBegan = CC_CALLBACK_2(HomeBuildCell::onTouchBegan, this);
  touches->onTouchMoved = CC_CALLBACK_2(HomeBuildCell::onTouchMoved, this);
  touches->onTouchEnded = CC_CALLBACK_2(HomeBuildCell::onTouchEnded, this);
  // Scene graph priority ties the listener to this node, so it goes when the row is destroyed.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  return true;
}

bool HomeBuildCell::onTouchBegan(Touch* touch, Event*) { return _tap.beginOn(this, touch->getLocation()); }

void HomeBuildCell::onTouchMoved(Touch* touch, Event*) { _tap.move(touch->getLocation()); }

void HomeBuildCell::onTouchEnded(Touch* touch, Event*)
{
  // end stands first so that it runs on every release, also when the finger is no longer over the
  // button.
  if (!_tap.end() || !HomeListRect::pressesButton(this, _background, _deliverButton, touch->getLocation())) return;
  kit::playButtonSound();
  deliver();
}

void HomeBuildCell::deliver()
{
  // Rows are keyed by the level as text. Without a usable row need stays 0, and points of 0 or
  // more are then refused below.
  const auto row = _levelTable.find(std::to_string(_level));
  int need = 0;
  if (row != _levelTable.end() && row->second.getType() == Value::Type::MAP) {
    const ValueMap& values = row->second.asValueMap();
    const auto completion = values.find("completion");
    if (completion != values.end()) need = completion->second.asInt();
  }
  // Only the points held before the delivery are compared. With need 100, 99 points pass whatever
  // the task adds, and 100 are refused.
  if (!(_points < need && _level < _highest)) {
    kit::tip(kNoMorePointsTip);
    return;
  }
  HomeManager* home = HomeManager::getInstance();
  // Counted anew, because _short dates from when the row was built and the stock may have changed
  // since.
  if (home->getResourceCount(_task->itemID) < _task->value) {
    kit::tip(kTooLittleTip);
    return;
  }
  // HomeManager can still refuse; the row then stays as it is and no refresh runs.
  if (!home->completeBuildTask(*_task, _kind)) {
    kit::tip(kTooLittleTip);
    return;
  }
  kit::tip(kDeliveredTip);
  // The refresh replaces this row.
  if (_refresh) {
    // The call runs on a local copy because the rebuild can destroy this cell, and _refresh with
    // it, while the function is still running. Nothing after the call may touch a member.
    const auto refresh = _refresh;
    refresh();
  }
}
