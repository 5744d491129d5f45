/*
 * Plays a building's Spine skeleton on numbered tracks and turns touches on its bounding boxes
 * into trigger animations and click callbacks. The subclass constructor fills in file names and
 * counts, which init then reads to load the skeleton and start the idle loops. A touch start
 * records the point, movement past a threshold marks a drag, and the touch end hands a still touch
 * to tapAt. A missing skeleton does not fail init, so code that uses it checks for null first.
 */
#include "town/TownsBaseLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;

namespace {

TownsBaseLayer::HomeSource& homeSource()
{
  static TownsBaseLayer::HomeSource source;
  return source;
}

}  // namespace

void TownsBaseLayer::setHomeSource(HomeSource source)
{
  homeSource() = std::move(source);
}

// Asks the source again on each call, so callers see the home's current state; without a source
// the struct's defaults apply, level 1 and the dock house locked.
TownsBaseLayer::HomeLooks TownsBaseLayer::homeLooks()
{
  return homeSource() ? homeSource()() : HomeLooks{};
}

TownsBaseLayer::~TownsBaseLayer() = default;

bool TownsBaseLayer::init()
{
  if (!Layer::init()) return false;
  _fired.clear();
  createSkeleton();
  animDefault();
  return true;
}

void TownsBaseLayer::createSkeleton()
{
  // A building without files has no skeleton; nothing is looked up under an empty name.
  if (_skeletonFile.empty() || _atlasFile.empty()) {
    log("town: %s has no skeleton files", _layerName.c_str());
    return;
  }
  _skeleton = spine::SkeletonAnimation::createWithFile(_skeletonFile, _atlasFile, 1);
  if (!_skeleton) {
    log("town: no skeleton %s", _skeletonFile.c_str());
    return;
  }
  if (inLevelMode()) {
    const int level = homeLooks().level;
    if (level == 1) _skeleton->setAnimation(100, StringUtils::format("idle_level%d_chicken_1", level), true);
  } else {
    _skeleton->setAnimation(0, "idle", true);
  }
  addChild(_skeleton);
  // A zero-time update applies the animations just set, so the skeleton is posed before its first
  // frame.
  _skeleton->update(0);
}

void TownsBaseLayer::animDefault()
{
  if (!_skeleton) return;
  const HomeLooks home = homeLooks();
  // Each loop needs a track of its own, since setAnimation replaces what its track plays. With
  // _defaultCount 2 the defaults take tracks 11 and 12 and the fish takes 14.
  if (!inLevelMode()) {
    for (int n = 1; n <= _defaultCount; ++n) _skeleton->setAnimation(10 + n, StringUtils::format("default_%d", n), true);
    const bool dock = _layerName == "TownsVornLayer" && home.dockHouseUnlocked;
    _skeleton->setAnimation(_defaultCount + 12, dock ? "default_fish2" : "default_fish", true);
    return;
  }
  // With 5 parts the level loops take tracks 11 to 15, the decorations 17 to 19, the plain loops
  // 20 to 25 and the fish 26.
  const int parts = _levelPartCount;
  const int level = home.level;
  for (int n = 1; n <= parts; ++n) {
    _skeleton->setAnimation(10 + n, StringUtils::format("default_level%d_%d", level, n), true);
  }
  animDecorations();
  static const char* const kPlain[] = {"default_1", "default_3", "default_4", "default_5", "default_6", "default_7"};
  for (int i = 0; i < 6; ++i) _skeleton->setAnimation(parts + 15 + i, kPlain[i], true);
  _skeleton->setAnimation(parts + 21, "default_fish", true);
}

// Sets the same three tracks each time, so a repeated call swaps the old decorations for the
// current ones. Entry 2 is the lamp, 1 the door plate and 3 the fence; entry 0 is not read.
void TownsBaseLayer::animDecorations()
{
  if (!_skeleton || !inLevelMode()) return;
  const HomeLooks home = homeLooks();
  const int parts = _levelPartCount;
  _skeleton->setAnimation(parts + 12, StringUtils::format("default_level%d_ludeng%d", home.entryLevel[2], home.entryStyle[2]), true);
  _skeleton->setAnimation(parts + 13, StringUtils::format("default_level%d_menpai%d", home.entryLevel[1], home.entryStyle[1]), true);
  _skeleton->setAnimation(parts + 14, StringUtils::format("default_level%d_zhalan%d", home.entryLevel[3], home.entryStyle[3]), true);
}

void TownsBaseLayer::animBeginDuring()
{
  // Emptying the list arms the one-shot areas again.
  _fired.clear();
  if (!_skeleton) return;
  const int count = _levelBeginCount > 0 ? _levelBeginCount : _beginCount;
  for (int k = 1; k <= count; ++k) {
    const std::string begin = StringUtils::format("begin_%d", k);
    const std::string during = StringUtils::format("during_%d", k);
    if (_skeleton->findAnimation(begin)) {
      // The begin animation plays once and the looping one is queued behind it; delay 0 starts it
      // when the first ends. Without a begin animation the loop starts at once.
      _skeleton->setAnimation(30 + k, begin, false);
      _skeleton->addAnimation(30 + k, during, true, 0);
    } else {
      _skeleton->setAnimation(30 + k, during, true);
    }
  }
}

void TownsBaseLayer::animEnd(bool right)
{
  if (!_skeleton) return;
  std::string name = right ? "right_end" : "left_end";
  if (inLevelMode()) {
    name = StringUtils::format(right ? "right_level%d_end" : "left_level%d_end", homeLooks().level);
  }
  _skeleton->setAnimation(99, name, false);
}

bool TownsBaseLayer::isTriggerOnceFired(const std::string& name) const
{
  return std::find(_fired.begin(), _fired.end(), name) != _fired.end();
}

bool TownsBaseLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _moved = false;
  _touchStart = touch->getLocation();
  return true;
}

void TownsBaseLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  const Vec2 now = touch->getLocation();
  // Once set, the mark stays until the next touch begins, even if the finger returns to its start.
  // A shift of exactly 5 points on either axis still counts as a tap.
  if (std::fabs(now.x - _touchStart.x) > kDragPoints || std::fabs(now.y - _touchStart.y) > kDragPoints) _moved = true;
}

void TownsBaseLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  const Vec2 point = convertToNodeSpace(touch->getLocation());
  if (_moved) return;
  tapAt(point);
}

Rect TownsBaseLayer::boundBox(const std::string& name) const
{
  if (!_skeleton) return Rect::ZERO;
  // The boxes are in the skeleton's space, moved by its parent's (this layer's) position.
  Rect box = _skeleton->getAttachmentBoundingBox(name);
  box.origin += getPosition();
  return box;
}

// Only answers and changes nothing: no animation starts and no one-shot area is spent. A hidden
// building has no tap areas.
bool TownsBaseLayer::hasTapAreaAt(const Vec2& worldPoint) const
{
  if (!_skeleton || !isVisible()) return false;
  const Vec2 point = convertToNodeSpace(worldPoint);
  const auto hit = [this, &point](const std::string& name) {
    const Rect box = boundBox(name);
    return box.size.width > 0 && box.containsPoint(point);
  };
  for (int n = 1; n <= _boundCount; ++n) {
    if (hit(StringUtils::format("bound_%d", n))) return true;
  }
  for (int n = 1; n <= _onceBoundCount; ++n) {
    const std::string name = StringUtils::format("bound_0%d", n);
    if (!isTriggerOnceFired(name) && hit(name)) return true;
  }
  for (const std::string& name : ownTapAreas()) {
    if (hit(name)) return true;
  }
  return false;
}

void TownsBaseLayer::tapAt(const Vec2& point)
{
  if (!_skeleton) return;
  // A one-shot trigger that has played out no longer holds its pictures still: the tracks above
  // would keep the repeatable triggers of the same pictures from showing.
  for (int n = 1; n <= _onceBoundCount; ++n) {
    spine::spTrackEntry* played = _skeleton->getCurrent(70 + n);
    // A one-shot still playing keeps its track; it is cleared once its time reaches the end.
    if (played && !played->loop && played->time >= played->endTime) _skeleton->clearTrack(70 + n);
  }
  // The loop does not stop at the first hit, so overlapping areas each play their trigger and
  // report a click. Repeatable areas come before the one-shot ones.
  for (int n = 1; n <= _boundCount; ++n) {
    const std::string name = StringUtils::format("bound_%d", n);
    const Rect box = boundBox(name);
    if (box.size.width > 0 && box.containsPoint(point)) {
      _skeleton->setAnimation(50 + n, StringUtils::format("trigger_%d", n), false);
      onBoundClick(name);
    }
  }
  for (int n = 1; n <= _onceBoundCount; ++n) {
    const std::string name = StringUtils::format("bound_0%d", n);
    const Rect box = boundBox(name);
    if (box.size.width > 0 && box.containsPoint(point) && !isTriggerOnceFired(name)) {
      // The name is recorded before the callback, so a tap handled from within it already finds
      // this area spent.
      _fired.push_back(name);
      _skeleton->setAnimation(70 + n, StringUtils::format("trigger_once_0%d", n), false);
      onBoundClick(name);
    }
  }
}
