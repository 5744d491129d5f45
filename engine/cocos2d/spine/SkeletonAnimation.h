#pragma once

#include "cocos2d/spine/AnimationState.h"
#include "cocos2d/spine/SkeletonRenderer.h"

#include <functional>
#include <string>

namespace spine {

using StartListener = std::function<void(int trackIndex)>;
using EndListener = std::function<void(int trackIndex)>;
using CompleteListener = std::function<void(int trackIndex, int loopCount)>;
using EventListener = std::function<void(int trackIndex, spEvent* event)>;

// A skeleton node that plays animations on tracks. It updates itself every frame while in the
// running scene (scheduled on enter, unscheduled on exit). Listeners may change or clear tracks,
// or remove this node, from inside a callback.
class SkeletonAnimation : public SkeletonRenderer {
 public:
  static SkeletonAnimation* createWithData(spSkeletonData* skeletonData, bool ownsSkeletonData = false);
  static SkeletonAnimation* createWithFile(const std::string& skeletonDataFile, spAtlas* atlas, float scale = 1);
  static SkeletonAnimation* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                           float scale = 1);

  void onEnter() override;
  void onExit() override;
  // Advances the tracks by dt x the time scale, poses the skeleton and fires the callbacks
  // (a hidden one's world transforms wait for its next draw or lookup).
  void update(float dt) override;

  // Replaces the state's mix data (not owned).
  void setAnimationStateData(spAnimationStateData* stateData);
  // Mix durations are kept, not blended (see AnimationState.h).
  void setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);
  void setDefaultMix(float duration);

  // nullptr, a log line and the track unchanged when the animation is missing.
  spTrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
  // delay 0: when the track's last entry ends; > 0: that long after it starts.
  spTrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
  spAnimation* findAnimation(const std::string& name) const;
  spTrackEntry* getCurrent(int trackIndex = 0);
  void clearTracks();
  void clearTrack(int trackIndex = 0);

  // One listener of each kind per skeleton; setting one replaces it.
  void setStartListener(const StartListener& listener) { _startListener = listener; }
  void setEndListener(const EndListener& listener) { _endListener = listener; }
  // loopCount: the loops played so far (1 at the first end).
  void setCompleteListener(const CompleteListener& listener) { _completeListener = listener; }
  void setEventListener(const EventListener& listener) { _eventListener = listener; }

  // Called for that entry only, before the skeleton's listener.
  void setTrackStartListener(spTrackEntry* entry, const StartListener& listener);
  void setTrackEndListener(spTrackEntry* entry, const EndListener& listener);
  void setTrackCompleteListener(spTrackEntry* entry, const CompleteListener& listener);
  void setTrackEventListener(spTrackEntry* entry, const EventListener& listener);

  virtual void onAnimationStateEvent(int trackIndex, spEventType type, spEvent* event, int loopCount);
  virtual void onTrackEntryEvent(spTrackEntry* entry, spEventType type, spEvent* event, int loopCount);

  spAnimationState* getState() const { return _state; }

 protected:
  SkeletonAnimation();
  ~SkeletonAnimation() override;

  bool initWithData(spSkeletonData* skeletonData, bool ownsSkeletonData) override;

 private:
  struct EntryListeners;

  // This node and every parent visible.
  bool shownInTree() const;

  static EntryListeners* listenersOf(spTrackEntry* entry);

  spAnimationState* _state = nullptr;
  spAnimationStateData* _ownStateData = nullptr;
  StartListener _startListener;
  EndListener _endListener;
  CompleteListener _completeListener;
  EventListener _eventListener;
};

}  // namespace spine
