/*
 * Shows one trigger object of the floor, such as a trap, and plays its firing, at once or after a
 * warning. setCell places it, trigger starts it, fireDelayed ends a countdown, and onTrackComplete
 * arms a repeating object again or has a one-shot removed. The status field and the record's
 * repeat flag steer these steps. An optional second skeleton shows the range effect on the map
 * layer.
 */
#include "dungeon/views/TriggerObjectNode.h"

#include "actors/Hero.h"
#include "data/RandomSource.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TriggerObjectData.h"
#include "ui/SoundController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <array>
#include <new>
#include <utility>

namespace {

constexpr int kIdleTrack = 0;
// Idle, firing and warning have separate tracks, so each can be cleared without touching the
// others.
constexpr int kFireTrack = 1;
constexpr int kWarningTrack = 2;
constexpr int kDepthBase = 100000;
constexpr int kNoMagic = -999;
constexpr int kTrapAttackType = 3;

// Firing sound of each kind.
constexpr std::array<std::pair<int, int>, 19> kSounds{{{1, 114},  {2, 115},  {4, 116},  {6, 117},  {7, 118},
                                                        {11, 119}, {12, 120}, {14, 121}, {15, 122}, {19, 158},
                                                        {20, 157}, {21, 167}, {23, 168}, {25, 174}, {26, 175},
                                                        {27, 181}, {29, 182}, {30, 191}, {31, 192}}};

// A range counts only when it exceeds one cell on some side: 3 by 1 does, 1 by 1 does not.
bool wider(const cocos2d::Size& size) { return size.width > 1 || size.height > 1; }

spine::SkeletonAnimation* loadSkeleton(const std::string& json, const std::string& atlas)
{
  auto* files = cocos2d::FileUtils::getInstance();
  if (!files->isFileExist(json) || !files->isFileExist(atlas)) {
    return nullptr;
  }
  return spine::SkeletonAnimation::createWithFile(json, atlas, 1.0f);
}

}  // namespace

TriggerObjectNode* TriggerObjectNode::create(TriggerObjectData* data)
{
  if (!data) {
    return nullptr;
  }
  return cocos2d::autoreleaseIfInit(new (std::nothrow) TriggerObjectNode(),
                                    [data](TriggerObjectNode* node) { return node->initWithData(data); });
}

// The range skeleton may hang on the map layer and is retained here, so it is removed and released
// by hand. The record is null if init failed early.
TriggerObjectNode::~TriggerObjectNode()
{
  if (rangeSkeleton) {
    rangeSkeleton->removeFromParent();
    rangeSkeleton->release();
  }
  if (data) {
    data->release();
  }
}

int TriggerObjectNode::soundOf(int type)
{
  for (const auto& [kind, sound] : kSounds) {
    if (kind == type) {
      return sound;
    }
  }
  return 0;
}

// Sizes are cut to whole cells. Around x = 5, width 3 covers 4 to 6 and width 2 covers 4 and 5,
// one more on the lower side. A side of 0 covers nothing.
bool TriggerObjectNode::inDamageArea(const cocos2d::Vec2& centre, float width, float height, const cocos2d::Vec2& heroCell)
{
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  const int x0 = static_cast<int>(centre.x - w / 2);
  const int y0 = static_cast<int>(centre.y - h / 2);
  const int x = static_cast<int>(heroCell.x);
  const int y = static_cast<int>(heroCell.y);
  return x >= x0 && x <= x0 + w - 1 && y >= y0 && y <= y0 + h - 1;
}

bool TriggerObjectNode::isRelationCopy() const { return data->relation != 0 && !data->isGroupOrigin; }

bool TriggerObjectNode::initWithData(TriggerObjectData* record)
{
  if (!Node::init()) {
    return false;
  }
  record->retain();
  data = record;
  // A copy keeps its record but gets no skeleton, so trigger returns false on it; the group's
  // origin carries the look.
  if (isRelationCopy()) {
    return true;
  }
  onGround = data->onGround;
  if (onGround) {
    idleAnimation = "idle";
  } else {
    // Objects off the ground get one of several idles, so neighbours differ: a draw of 2 gives
    // "idle3".
    idleAnimation = "idle" + std::to_string(RandomSource::getInstance()->getRandomNum(0, 3) + 1);
  }
  setUpSprites();
  return true;
}

void TriggerObjectNode::setUpSprites()
{
  setCascadeOpacityEnabled(true);
  if (data->skin.empty()) {
    return;
  }
  jsonFile = data->skin + ".json";
  atlasFile = data->skin + ".atlas";
  skeleton = loadSkeleton(jsonFile, atlasFile);
  if (!skeleton) {
    cocos2d::log("trigger object: no skeleton %s", jsonFile.c_str());
    return;
  }
  if (hasRangeEffect()) {
    rangeSkeleton = loadSkeleton(jsonFile, atlasFile);
    if (rangeSkeleton) {
      // Not added to any parent until the object fires, so it needs this reference to survive.
      rangeSkeleton->retain();
    }
  }
  addChild(skeleton);
  skeleton->setAnimation(kIdleTrack, idleAnimation, true);
  skeleton->setCompleteListener([this](int track, int loopCount) { onTrackComplete(track, loopCount); });
}

bool TriggerObjectNode::hasRangeEffect() const { return data && wider(data->triggerRange); }

void TriggerObjectNode::onTrackComplete(int track, int loopCount)
{
  // The listener hears each track, and idle completes again on every loop; only the first end of
  // the firing animation matters.
  if (track != kFireTrack || loopCount != 1) {
    return;
  }
  if (rangeSkeleton) {
    // Taken off the map but still held, so a repeating object can show it again.
    rangeSkeleton->removeFromParent();
  }
  if (data->repeat) {
    skeleton->clearTrack(kFireTrack);
    skeleton->setAnimation(kIdleTrack, idleAnimation, true);
    status = kArmed;
    return;
  }
  status = kFired;
  // May free this node: nothing after it.
  (void)GameLogic::getInstance()->removeTriggerObject(this, true, true);
}

int TriggerObjectNode::depthZ() const
{
  const float tileHeight = MapManager::getInstance()->getTileSize().height;
  // Lower on the screen means a higher z and so in front. With tiles 80 high, y = 300 gives 99740
  // and y = 220 gives 99820.
  return static_cast<int>((kDepthBase - getPositionY()) + 0.5f * tileHeight);
}

void TriggerObjectNode::setCell(const cocos2d::Vec2& cell)
{
  // Stored even without a look, ahead of the return. Damage and the removal of the record both go
  // by this cell.
  vec = cell;
  if (!skeleton) {
    return;
  }
  // The position comes before the z order, because depthZ reads it.
  setPosition(MapManager::getInstance()->cellToPosition(cell) + data->skinOffset);
  setLocalZOrder(onGround ? kGroundZ : depthZ());
  if (rangeSkeleton) {
    rangeSkeleton->setPosition(getPosition());
    rangeSkeleton->setLocalZOrder(depthZ());
  }
}

void TriggerObjectNode::onEnter()
{
  Node::onEnter();
  // Entering the scene starts the skeleton's updates, so a hidden object stops them again.
  if (!isVisible()) {
    if (skeleton) skeleton->unscheduleUpdate();
  }
}

void TriggerObjectNode::setVisible(bool visible)
{
  Node::setVisible(visible);
  if (!skeleton) {
    return;
  }
  if (visible && isRunning()) {
    skeleton->scheduleUpdate();
  } else if (!visible) {
    skeleton->unscheduleUpdate();
  }
}

bool TriggerObjectNode::trigger()
{
  if (!skeleton || !data->trigger) {
    return false;
  }
  // A one-shot fires from the armed state alone; status does not hold back a repeating object.
  if (!data->repeat && status != kArmed) {
    return false;
  }
  // A repeating object keeps its idle running under the shot, while a one-shot drops it for good.
  skeleton->clearTrack(data->repeat ? kFireTrack : kIdleTrack);
  if (data->triggerDelay > 0) {
    status = kCountingDown;
    skeleton->setAnimation(kWarningTrack, warningAnimation, true);
    // The countdown runs on the skeleton, a child of this node, so removing the node with cleanup
    // cancels it.
    skeleton->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(data->triggerDelay),
                                                  cocos2d::CallFunc::create([this] { fireDelayed(); }), nullptr));
  } else {
    status = kFired;
    showRangeEffect();
    skeleton->setAnimation(kFireTrack, triggerAnimation, false);
    if (wider(data->damageRange)) {
      hurtHeroInRange();
    }
  }
  // With a delay the record stays on the tile through the countdown, and fireDelayed removes it.
  if (!data->repeat && status != kCountingDown) {
    removeRecordFromTile();
  }
  // Played when triggered, so with a delay it sounds at the start of the warning. Kinds not in the
  // table give 0 and stay silent.
  if (const int sound = soundOf(data->type)) {
    SoundController::PlaySoundWithType(sound);
  }
  return true;
}

void TriggerObjectNode::fireDelayed()
{
  showRangeEffect();
  skeleton->clearTrack(kWarningTrack);
  skeleton->setAnimation(kFireTrack, triggerAnimation, false);
  // The hero's cell is read now, not when the countdown began, so a hero who has left the area is
  // not hit.
  if (wider(data->damageRange)) {
    hurtHeroInRange();
  }
  status = kFired;
  // A repeating trap keeps its record, so the floor still has it after a save and a restore.
  if (!data->repeat) {
    removeRecordFromTile();
  }
}

void TriggerObjectNode::showRangeEffect()
{
  GameLayer* layer = GameLayer::getInstance();
  MapLayer* map = layer ? layer->getMapLayer() : nullptr;
  if (!rangeSkeleton || !map) {
    return;
  }
  // A node can have one parent, so it leaves the old one before joining the map shown.
  if (rangeSkeleton->getParent() != map) {
    rangeSkeleton->removeFromParent();
    map->addChild(rangeSkeleton, depthZ());
  }
  rangeSkeleton->setAnimation(kFireTrack, kRangeAnimation, false);
}

void TriggerObjectNode::hurtHeroInRange()
{
  Hero* hero = GameLogic::getInstance()->getHero();
  if (!hero || !hero->getParent()) {
    return;
  }
  if (inDamageArea(vec, data->damageRange.width, data->damageRange.height, hero->getVec())) {
    // The damage drops its fraction: 12.7 hits for 12.
    hero->beAttack(static_cast<int>(data->value1), kNoMagic, kTrapAttackType, 0, false);
  }
}

void TriggerObjectNode::removeRecordFromTile()
{
  // Found by cell and kind, so setCell must have run first.
  MapManager::getInstance()->removeTriggerObjectOfType(vec, data->type);
}
