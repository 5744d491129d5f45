/*
 * Turns each number into a bitmap-font label, queues it in one of three lanes and animates it with
 * a colour and motion chosen by its type. showDamage starts a lane when the new label is alone in
 * it; after that showDamageSeq keeps the lane going, each turn dropping the front label and
 * calling itself for the next. A turn is shorter than an animation, so a label leaves its queue
 * while still moving. From then on the node tree keeps it alive until its own action removes it.
 */
#include "actors/DamageLayer.h"

#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "data/DataController.h"
#include "ui/AUtils.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/JumpTo.h"
#include "cocos2d/action/MoveBy.h"
#include "cocos2d/action/ScaleTo.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/action/Spawn.h"
#include "cocos2d/base/Director.h"

#include <new>

namespace {

constexpr size_t kKept = 64;
constexpr int kLaneDepth = 2;
constexpr const char* kGuideKey = "damageGuide";

enum class Motion { Bounce, Pop, Rise };

Motion motionOf(int type)
{
  if (type == 1) return Motion::Pop;
  if (type == 3 || type == 4 || type == 8) return Motion::Rise;
  return Motion::Bounce;
}

}  // namespace

DamageLayer* DamageLayer::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) DamageLayer(), [](DamageLayer* object) { return object->init(); });
}

DamageLayer::~DamageLayer()
{
  for (auto& lane : _lanes) lane.clear();
}

bool DamageLayer::init()
{
  if (!Node::init()) return false;
  schedule([this](float dt) { updateNumberScale(dt); }, "numberScale");
  return true;
}

cocos2d::Color3B DamageLayer::colourOf(int type)
{
  switch (type) {
    case 1: return {255, 207, 0};
    case 2:
    case 6: return {211, 132, 237};
    case 3: return {0, 255, 0};
    case 4: return {126, 212, 255};
    case 5:
    case 8: return {255, 0, 0};
    default: return {255, 255, 255};
  }
}

cocos2d::Vec2 DamageLayer::laneStart(int lane)
{
  switch (lane) {
    case 1: return {-25.0f, 75.0f};
    case 2: return {-25.0f, -75.0f};
    default: return {0.0f, 0.0f};
  }
}

void DamageLayer::showDamage(int type, int value)
{
  _laneCount = kLaneCount;
  _shown.push_back({type, value});
  // The 65th entry pushes out the oldest.
  if (_shown.size() > kKept) _shown.erase(_shown.begin());
  std::string text = std::to_string(value);
  // The dodge word follows the language of the moment.
  if (type == 7) text = LocalString::getSuffixPath() == "zh" ? "闪避" : "Miss";
  cocos2d::Label* label = cocos2d::Label::createWithBMFont(kFont, text, cocos2d::TextHAlignment::LEFT);
  if (!label) return;
  label->setAdditionalKerning(1.0f);
  // The tag carries the type to showDamageSeq, which receives just the lane and picks the motion
  // from it.
  label->setTag(type);
  // Keeps the label unseen at first: Bounce and Pop grow it from zero, Rise sets full scale when
  // its turn comes.
  label->setScale(0.0f);
  label->setColor(colourOf(type));
  const int lane = pushToLane(label);
  // A size of 1 means the lane was idle and nothing else would start this label. With more, the
  // turn already running gets to it.
  if (_lanes[lane].size() == 1) showDamageSeq(lane);
}

int DamageLayer::pushToLane(cocos2d::Label* label)
{
  if (_laneCount == 0) return 0;
  for (int lane = 0; lane < _laneCount; ++lane) {
    // Fills each lane to two labels before using the next. Numbers asked for in one moment go to
    // lanes 0, 0, 1, 1, 2, 2, and from the seventh on a random lane takes them.
    if (static_cast<int>(_lanes[lane].size()) < kLaneDepth) {
      _lanes[lane].pushBack(label);
      return lane;
    }
  }
  const int lane = AUtils::getRandomInt(0, _laneCount - 1);
  _lanes[lane].pushBack(label);
  return lane;
}

bool DamageLayer::hasPendingNumbers() const
{
  for (const auto& lane : _lanes) {
    if (!lane.empty()) return true;
  }
  return false;
}

void DamageLayer::showDamageSeq(int lane)
{
  if (lane < 0 || lane >= _laneCount || _lanes[lane].empty()) return;
  cocos2d::Label* label = _lanes[lane].front();
  const cocos2d::Vec2 start = laneStart(lane);
  label->setPosition(start);
  addChild(label);

  auto jumps = [start, label] {
    // Three shrinking hops end 70, 80 and 81 to the right of the start. With the pause they take
    // 0.4 + 0.15 + 0.1 + 0.1 = 0.75 seconds, then the label removes itself.
    return cocos2d::Sequence::create(
        cocos2d::JumpTo::create(0.4f, start + cocos2d::Vec2(70.0f, 0.0f), 50.0f, 1),
        cocos2d::JumpTo::create(0.15f, start + cocos2d::Vec2(80.0f, 0.0f), 20.0f, 1),
        cocos2d::JumpTo::create(0.1f, start + cocos2d::Vec2(81.0f, 0.0f), 10.0f, 1), cocos2d::DelayTime::create(0.1f),
        cocos2d::CallFunc::create([label] { label->removeFromParentAndCleanup(true); }), nullptr);
  };
  switch (motionOf(label->getTag())) {
    case Motion::Pop:
      label->runAction(
          cocos2d::Spawn::create(cocos2d::ScaleTo::create(0.1f, 1.3f * getScaleX(), 1.3f), jumps(), nullptr));
      break;
    case Motion::Rise:
      label->setScale(1.0f);
      label->runAction(cocos2d::Sequence::create(
          cocos2d::MoveBy::create(0.6f, cocos2d::Vec2(0.0f, 100.0f)), cocos2d::DelayTime::create(0.2f),
          cocos2d::CallFunc::create([label] { label->removeFromParentAndCleanup(true); }), nullptr));
      break;
    case Motion::Bounce:
      label->runAction(
          cocos2d::Spawn::create(cocos2d::ScaleTo::create(0.1f, getScaleX(), 1.0f), jumps(), nullptr));
      // The isScheduled check keeps further bouncing numbers within the half second from
      // scheduling the guide again.
      if (!DataController::getIsFinishGuide(kDamageGuide) && !isScheduled(kGuideKey)) {
        scheduleOnce([this](float dt) { showDamageGuide(dt); }, 0.5f, kGuideKey);
      }
      break;
  }
  // The lane lets go of this label and starts the next one after its turn.
  runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(kLaneTurn), cocos2d::CallFunc::create([this, lane, label] {
                                        auto& queue = _lanes[lane];
                                        if (queue.empty()) return;
                                        // This comes 0.15 seconds after the label started, while
                                        // its motion lasts 0.75 or 0.8, so several numbers of one
                                        // lane can be on screen together.
                                        queue.eraseObject(label);
                                        showDamageSeq(lane);
                                      }),
                                      nullptr));
}

void DamageLayer::updateNumberScale(float /*dt*/)
{
  if (!hasPendingNumbers()) return;
  // Cancels a mirrored layer: with a scale X of -1 on both layer and label the product is 1, and
  // the digits read the right way round.
  for (cocos2d::Node* child : getChildren()) child->setScaleX(getScaleX());
}

void DamageLayer::showDamageGuide(float /*dt*/)
{
  // Checked again because the guide may have been finished during the half-second wait.
  if (DataController::getIsFinishGuide(kDamageGuide)) return;
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  cocos2d::Vec2 point(win.width / 2, win.height / 2);
  if (Hero* hero = FightScene::hero()) {
    // The hero's position is relative to its parent, so the parent converts it. Without a hero or
    // parent the point stays at the screen centre.
    if (hero->getParent()) point = hero->getParent()->convertToWorldSpace(hero->getPosition());
  }
  GuideHooks::showNoviceGuide(kDamageGuide, point + cocos2d::Vec2(0.0f, 40.0f));
}
