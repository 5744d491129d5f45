/*
 * Plays animations on a skeleton node: an update advances an spAnimationState, lets it pose the
 * skeleton and hands its events to std::function listeners. The track and mix methods use _state
 * unchecked, so initWithData must have succeeded first. The state reaches this object through its
 * rendererObject pointer, which two plain callbacks cast back, one for the skeleton's own
 * listeners and one for those of a single track entry. Entry listeners sit in a record made on
 * first use and freed through the state's disposeEntry hook.
 */
#include "cocos2d/spine/SkeletonAnimation.h"

#include "cocos2d/base/Log.h"

USING_NS_CC;

namespace spine {

namespace {

// Calls a copy, so a listener that replaces itself stays alive until it returns.
template <typename Listener, typename... Args>
void callListener(const Listener& listener, Args... args)
{
  // Calling an empty std::function throws, so a listener that was never set is skipped here.
  if (listener) {
    Listener copy = listener;
    copy(args...);
  }
}

// The cast relies on initWithData having stored this very type in rendererObject.
void stateCallback(spAnimationState* state, int trackIndex, spEventType type, spEvent* event, int loopCount)
{
  static_cast<SkeletonAnimation*>(state->rendererObject)->onAnimationStateEvent(trackIndex, type, event, loopCount);
}

// Two rendererObject fields are in play: the state's holds the node, the entry's holds its
// EntryListeners.
void entryCallback(spAnimationState* state, spTrackEntry* entry, spEventType type, spEvent* event, int loopCount)
{
  static_cast<SkeletonAnimation*>(state->rendererObject)->onTrackEntryEvent(entry, type, event, loopCount);
}

}  // namespace

// The listeners of one track entry, owned by that entry through its rendererObject; kinds that
// were not set stay empty.
struct SkeletonAnimation::EntryListeners {
  StartListener start;
  EndListener end;
  CompleteListener complete;
  EventListener event;

  // An entry that never got a listener has a null rendererObject, and deleting null does nothing.
  static void dispose(spTrackEntry* entry) { delete static_cast<EntryListeners*>(entry->rendererObject); }
};

SkeletonAnimation* SkeletonAnimation::createWithData(spSkeletonData* skeletonData, bool ownsSkeletonData)
{
  // A new node holds one reference, which autorelease gives up later, so a caller that keeps the
  // node must retain it or add it to a parent. A failed init comes before autorelease, hence the
  // plain delete.
  auto* node = new SkeletonAnimation();
  if (node->initWithData(skeletonData, ownsSkeletonData)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonDataFile, spAtlas* atlas,
                                                     float scale)
{
  auto* node = new SkeletonAnimation();
  if (node->initWithFile(skeletonDataFile, atlas, scale)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonDataFile,
                                                     const std::string& atlasFile, float scale)
{
  auto* node = new SkeletonAnimation();
  if (node->initWithFile(skeletonDataFile, atlasFile, scale)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::~SkeletonAnimation()
{
  // The state goes first because its data pointer may refer to _ownStateData. Mix data passed to
  // setAnimationStateData is not freed here.
  spAnimationState_dispose(_state);
  spAnimationStateData_dispose(_ownStateData);
}

bool SkeletonAnimation::initWithData(spSkeletonData* skeletonData, bool ownsSkeletonData)
{
  // The base class must accept the data first; on failure _state stays null and the create
  // functions delete the node.
  if (!SkeletonRenderer::initWithData(skeletonData, ownsSkeletonData)) {
    return false;
  }
  _ownStateData = spAnimationStateData_create(skeletonData);
  _state = spAnimationState_create(_ownStateData);
  // Must be set before an event can fire, as both callbacks cast this pointer without a check.
  _state->rendererObject = this;
  _state->listener = stateCallback;
  _state->disposeEntry = EntryListeners::dispose;
  return true;
}

void SkeletonAnimation::onEnter()
{
  SkeletonRenderer::onEnter();
  scheduleUpdate();
}

void SkeletonAnimation::onExit()
{
  SkeletonRenderer::onExit();
  unscheduleUpdate();
}

void SkeletonAnimation::update(float dt)
{
  // A listener may remove (and release) this node.
  retain();
  // Scales the skeleton's clock and the tracks alike: a dt of 0.02 at time scale 2 advances both
  // by 0.04.
  dt *= _timeScale;
  spSkeleton_update(_skeleton, dt);
  spAnimationState_update(_state, dt);
  // Applying comes after the tracks have advanced and before the world transforms, which are
  // derived from the pose written here.
  spAnimationState_apply(_state, _skeleton);
  // Hidden here or by a parent: the world transforms wait for a draw or a lookup.
  if (!hasMountNodes() && !shownInTree()) {
    // A skeleton with mount nodes never gets here, even when hidden: its transforms are computed
    // in every update.
    deferWorldTransform();
  } else {
    updateWorldTransform();
  }
  // Has to stay the last statement: if a listener dropped the other references, this one deletes
  // the node.
  release();
}

// Walks from this node to the root and stops at the first invisible one. Being in a running scene
// is not checked, so a detached but visible node counts as shown.
bool SkeletonAnimation::shownInTree() const
{
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) {
      return false;
    }
  }
  return true;
}

void SkeletonAnimation::setAnimationStateData(spAnimationStateData* stateData)
{
  // Null switches back to the node's own mix data, which is kept all along. Passed data must
  // outlive its use by the state.
  _state->data = stateData ? stateData : _ownStateData;
}

void SkeletonAnimation::setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration)
{
  // Unknown names are ignored without a log line, unlike in setAnimation.
  const spAnimation* from = findAnimation(fromAnimation);
  const spAnimation* to = findAnimation(toAnimation);
  if (from && to) {
    spAnimationStateData_setMix(_state->data, from, to, duration);
  }
}

void SkeletonAnimation::setDefaultMix(float duration)
{
  // Like setMix, this writes into the data currently in use, so after setAnimationStateData it
  // changes the data that was passed in, for whoever else uses it.
  _state->data->defaultMix = duration;
}

spTrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop)
{
  spAnimation* animation = findAnimation(name);
  if (!animation) {
    log("Spine: Animation not found: %s", name.c_str());
    return nullptr;
  }
  return spAnimationState_setAnimation(_state, trackIndex, animation, loop);
}

spTrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay)
{
  spAnimation* animation = findAnimation(name);
  if (!animation) {
    log("Spine: Animation not found: %s", name.c_str());
    return nullptr;
  }
  return spAnimationState_addAnimation(_state, trackIndex, animation, loop, delay);
}

spAnimation* SkeletonAnimation::findAnimation(const std::string& name) const
{
  return spSkeletonData_findAnimation(getSkeletonData(), name);
}

spTrackEntry* SkeletonAnimation::getCurrent(int trackIndex)
{
  return spAnimationState_getCurrent(_state, trackIndex);
}

void SkeletonAnimation::clearTracks()
{
  spAnimationState_clearTracks(_state);
}

void SkeletonAnimation::clearTrack(int trackIndex)
{
  spAnimationState_clearTrack(_state, trackIndex);
}

SkeletonAnimation::EntryListeners* SkeletonAnimation::listenersOf(spTrackEntry* entry)
{
  // The first listener on an entry creates the record and hooks up entryCallback; later ones find
  // rendererObject set and share the record.
  if (!entry->rendererObject) {
    entry->rendererObject = new EntryListeners();
    entry->listener = entryCallback;
  }
  return static_cast<EntryListeners*>(entry->rendererObject);
}

void SkeletonAnimation::setTrackStartListener(spTrackEntry* entry, const StartListener& listener)
{
  // Null is accepted, so the result of setAnimation can be passed straight on even when the
  // animation was missing.
  if (entry) {
    listenersOf(entry)->start = listener;
  }
}

void SkeletonAnimation::setTrackEndListener(spTrackEntry* entry, const EndListener& listener)
{
  if (entry) {
    listenersOf(entry)->end = listener;
  }
}

void SkeletonAnimation::setTrackCompleteListener(spTrackEntry* entry, const CompleteListener& listener)
{
  if (entry) {
    listenersOf(entry)->complete = listener;
  }
}

void SkeletonAnimation::setTrackEventListener(spTrackEntry* entry, const EventListener& listener)
{
  if (entry) {
    listenersOf(entry)->event = listener;
  }
}

void SkeletonAnimation::onAnimationStateEvent(int trackIndex, spEventType type, spEvent* event, int loopCount)
{
  switch (type) {
    case SP_ANIMATION_START:
      callListener(_startListener, trackIndex);
      break;
    case SP_ANIMATION_END:
      callListener(_endListener, trackIndex);
      break;
    case SP_ANIMATION_COMPLETE:
      callListener(_completeListener, trackIndex, loopCount);
      break;
    case SP_ANIMATION_EVENT:
      callListener(_eventListener, trackIndex, event);
      break;
  }
}

void SkeletonAnimation::onTrackEntryEvent(spTrackEntry* entry, spEventType type, spEvent* event, int loopCount)
{
  // The listener called below may clear the track and so free the entry and this record. Nothing
  // may read either one after callListener, which runs its own copy of the function.
  const EntryListeners* listeners = static_cast<const EntryListeners*>(entry->rendererObject);
  if (!listeners) {
    return;
  }
  const int trackIndex = entry->trackIndex;
  switch (type) {
    case SP_ANIMATION_START:
      callListener(listeners->start, trackIndex);
      break;
    case SP_ANIMATION_END:
      callListener(listeners->end, trackIndex);
      break;
    case SP_ANIMATION_COMPLETE:
      callListener(listeners->complete, trackIndex, loopCount);
      break;
    case SP_ANIMATION_EVENT:
      callListener(listeners->event, trackIndex, event);
      break;
  }
}

}  // namespace spine
