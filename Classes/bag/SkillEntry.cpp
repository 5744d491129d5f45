/*
 * Builds a skill's node in the tree and keeps its look in step with the skill's state. setData
 * starts this: it passes the skill's kind, icon, lock and learn state to the setters, which
 * repaint the banner, the icon's grey and the effects. The banner depends on several of these
 * values at once, so updateBanner works it out afresh from the fields after a change. A tap
 * changes neither selection nor level here; it only calls one of the two callbacks. While an
 * unlock animation runs, _unlocking holds back taps and highlight changes.
 */
#include "bag/SkillEntry.h"

#include "ui/FilterSprite.h"
#include "bag/SkillLayerRules.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"

#include "cocos2d/spine/SkeletonDataCache.h"

USING_NS_CC;

namespace {

// Takes null because an effect whose skeleton data could not be had is left null by init.
void show(Node* node, bool on)
{
  if (node) node->setVisible(on);
}

}  // namespace

SkillEntry* SkillEntry::create(SkillData* data)
{
  auto* entry = new (std::nothrow) SkillEntry();
  if (entry && entry->initWithData(data)) {
    entry->autorelease();
    return entry;
  }
  delete entry;
  return nullptr;
}

bool SkillEntry::initWithData(SkillData* data)
{
  if (!init()) return false;
  setData(data);
  return true;
}

spine::SkeletonAnimation* SkillEntry::makeEffect()
{
  // The page's 96 effects share one read of the skeleton.
  spine::spSkeletonData* data = spine::SkeletonDataCache::get("fx_skillselect.json", "fx_skillselect.atlas");
  // The false leaves ownership of the skeleton data with the cache, so one effect's end does not
  // free data the others still use.
  return data ? spine::SkeletonAnimation::createWithData(data, false) : nullptr;
}

bool SkillEntry::init()
{
  if (!Node::init()) return false;
  _bannerFrame = "ui_skill_banner_skill_red_enable.png";
  _banner = Sprite::createWithSpriteFrameName(_bannerFrame);
  // The first banner frame fixes the entry's size, and with it the touch area; updateBanner swaps
  // frames later without setting the size again.
  const Size size = _banner->getContentSize();
  setContentSize(size);
  _banner->setPosition(size.width / 2, size.height / 2);
  addChild(_banner);

  _icon = FilterSprite::create();
  _icon->setPosition(size.width / 2, size.height / 2);
  _icon->setScale(0.9f);
  _banner->addChild(_icon);

  _selectFrame = Sprite::createWithSpriteFrameName("ui_skill_banner_skill_select.png");
  _selectFrame->setPosition(size.width / 2, size.height / 2);
  _selectFrame->setVisible(false);
  addChild(_selectFrame);

  spine::SkeletonAnimation** effects[] = {&_lockEffect, &_selectEffect, &_addableEffect, &_learnEffect};
  for (spine::SkeletonAnimation** effect : effects) {
    *effect = makeEffect();
    if (!*effect) continue;
    (*effect)->setPosition(size.width / 2, size.height / 2);
    (*effect)->setVisible(false);
    addChild(*effect);
  }
  // These animations are set on effects that are still invisible; setLocked and setSelected decide
  // when they show.
  if (_lockEffect) _lockEffect->setAnimation(0, "lock", false);
  if (_selectEffect) _selectEffect->setAnimation(0, "select", false);
  if (_learnEffect) {
    spine::SkeletonAnimation* learn = _learnEffect;
    // The learn effect plays once and then hides itself; tapAt shows it again for the next
    // learning.
    learn->setCompleteListener([learn](int, int) { learn->setVisible(false); });
  }

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) { return containsWorldPoint(touch->getLocation()); };
  listener->onTouchEnded = [this](Touch* touch, Event*) { tapAt(touch->getLocation()); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Converts two opposite corners rather than adding the size to one, so the parent's scale counts.
// With the parent at (100, 50) and scale 0.5, a box at (20, 20) of 80 by 80 becomes a world box at
// (110, 60) of 40 by 40.
bool SkillEntry::containsWorldPoint(const Vec2& worldPoint) const
{
  if (!getParent()) return false;
  Rect box = getBoundingBox();
  const Vec2 origin = getParent()->convertToWorldSpace(box.origin);
  const Vec2 corner = getParent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
  return Rect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y).containsPoint(worldPoint);
}

void SkillEntry::tapAt(const Vec2& worldPoint)
{
  if (_unlocking || !containsWorldPoint(worldPoint)) return;
  // Only an entry that is already selected, learnable and at level 0 takes the learning path, and
  // it returns before the select callback. During a fight such a tap does nothing at all.
  if (_selected && _canLearn && _data && _data->getLevel() < 1) {
    // Learning waits until the fight is over.
    if (SkillLayerRules::heroFighting()) return;
    show(_selectFrame, false);
    if (_learnEffect) {
      _learnEffect->setVisible(true);
      _learnEffect->setAnimation(0, "addpoint", false);
    }
    if (_upgradeCallback) _upgradeCallback(this);
    return;
  }
  if (_selectCallback) _selectCallback(this);
}

void SkillEntry::setData(SkillData* data)
{
  _data = data;
  // Null only drops the skill; the banner, icon and effects keep their last look.
  if (!data) return;
  setType(data->getKind());
  setIconName(data->getIcon());
  SkillManager* skills = SkillManager::getInstance();
  const bool open = skills->canUnlock(data);
  // The lock goes first because setCanLearn sets the icon's grey again: an open skill that is not
  // yet learned must end up grey, although setLocked(false) has just coloured it.
  setLocked(!open);
  if (open) setCanLearn(skills->isSkillUnlocked(data));
}

void SkillEntry::setType(int type)
{
  _type = type;
  updateBanner();
}

void SkillEntry::setIconName(const std::string& name)
{
  _iconName = name;
  if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
    _icon->setSpriteFrame(frame);
  } else {
    _icon->setSpriteFrame(Sprite::createWithSpriteFrameName(name)->getSpriteFrame());
  }
}

void SkillEntry::setLocked(bool locked)
{
  _locked = locked;
  SkillLayerRules::setGrey(_icon, locked);
  show(_lockEffect, locked);
  updateBanner();
}

// Three looks come out of this: learnable at level 0 is grey with the looping addable effect,
// learnable and learned is in full colour, and not learnable is grey without the effect.
void SkillEntry::setCanLearn(bool canLearn)
{
  _canLearn = canLearn;
  if (_addableEffect) _addableEffect->clearTrack(0);
  const bool learned = _data && _data->getLevel() > 0;
  if (canLearn && !learned) {
    SkillLayerRules::setGrey(_icon, true);
    show(_addableEffect, true);
    if (_addableEffect) _addableEffect->setAnimation(0, "addable", true);
  } else {
    SkillLayerRules::setGrey(_icon, !canLearn);
    show(_addableEffect, false);
  }
  updateBanner();
  // Comes last so that a fight hides the addable effect whichever branch ran above.
  if (SkillLayerRules::heroFighting()) show(_addableEffect, false);
}

// Builds the frame name from type and state. Type 21 at level 1, unlocked and learnable, gives
// "ui_skill_banner_skill_blue_enable.png"; the same skill at level 0 gives
// "ui_skill_banner_skill_blue_unable.png".
void SkillEntry::updateBanner()
{
  std::string colour;
  if (_type == 11 || _type == 12) colour = "red";
  if (_type == 21 || _type == 22) colour = "blue";
  const bool enable = !_locked && _canLearn && _data && _data->getLevel() >= 1;
  _bannerFrame = "ui_skill_banner_skill_" + colour + "_" + (enable ? "enable" : "unable") + ".png";
  // A name the frame cache does not hold leaves the sprite on its previous frame, while
  // _bannerFrame already has the new name.
  if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(_bannerFrame)) _banner->setSpriteFrame(frame);
}

// Changes only the icon's grey and the addable effect. _canLearn and the banner stay as they are,
// so a later setCanLearn overrides this look.
void SkillEntry::setHighlight(bool bright, bool addable)
{
  if (_unlocking) return;
  SkillLayerRules::setGrey(_icon, !bright);
  if (!_addableEffect) return;
  _addableEffect->clearTrack(0);
  _addableEffect->setVisible(addable);
  if (addable) _addableEffect->setAnimation(0, "addable", true);
}

void SkillEntry::setSelected(bool selected)
{
  // A repeated call with the same value must not restart the select animation.
  if (selected == _selected) return;
  _selected = selected;
  if (_selectEffect) {
    _selectEffect->setVisible(selected);
    if (selected) {
      _selectEffect->clearTrack(0);
      _selectEffect->setAnimation(0, "select", false);
    }
  }
  if (SkillLayerRules::heroFighting() || !_data) return;
  SkillManager* skills = SkillManager::getInstance();
  // The select frame marks an entry whose next tap could learn the skill, so learned skills and
  // skills not yet open do not get it.
  if (_data->getLevel() < 1 && skills->isSkillUnlocked(_data) && skills->canUnlock(_data)) show(_selectFrame, selected);
}

// Plays "unlock" on track 1 after clearing the lock pose from track 0. The callback runs once the
// animation completes, or before this method returns when there is none. _locked is not touched,
// so the caller still has to call setLocked or setData.
void SkillEntry::unlock(std::function<void()> callback)
{
  _unlocking = true;
  spine::spTrackEntry* track = nullptr;
  if (_lockEffect) {
    _lockEffect->clearTrack(0);
    track = _lockEffect->setAnimation(1, "unlock", false);
  }
  if (!track) {
    // Without the animation the unlock is over at once.
    _unlocking = false;
    if (callback) callback();
    return;
  }
  _lockEffect->setTrackCompleteListener(track, [this, callback](int trackIndex, int) {
    if (trackIndex != 1) return;
    // Cleared before the callback, so the callback can already use setHighlight on this entry.
    _unlocking = false;
    if (callback) callback();
  });
}
