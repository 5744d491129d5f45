#pragma once

// Plays animations on numbered tracks (any int, applied in ascending order, later tracks over
// earlier ones). Each track has a current entry and a queue. Listeners (the state's and each
// entry's) may change or clear tracks from inside a callback: entries removed while callbacks run
// are freed once the outermost dispatch returns.
//
// Mix durations are stored but not blended: a new entry replaces the old one at once.

#include "cocos2d/spine/Animation.h"

#include <map>
#include <utility>
#include <vector>

namespace spine {

struct spAnimationState;
struct spTrackEntry;

enum spEventType { SP_ANIMATION_START, SP_ANIMATION_END, SP_ANIMATION_COMPLETE, SP_ANIMATION_EVENT };

using spAnimationStateListener = void (*)(spAnimationState* state, int trackIndex, spEventType type,
                                          spEvent* event, int loopCount);
// Per-entry callbacks also receive the entry (for END it is no longer the track's current one).
using spTrackEntryListener = void (*)(spAnimationState* state, spTrackEntry* entry, spEventType type,
                                      spEvent* event, int loopCount);

struct spTrackEntry {
  spAnimationState* state = nullptr;
  spTrackEntry* next = nullptr;
  spAnimation* animation = nullptr;
  int trackIndex = 0;
  bool loop = false;
  // Time on the previous entry at which this one starts (queued entries).
  float delay = 0;
  float time = 0;
  // Time at the previous apply; negative until the first.
  float lastTime = -1;
  // One loop: the animation's duration.
  float endTime = 0;
  float timeScale = 1;
  float mixDuration = 0;
  spTrackEntryListener listener = nullptr;
  void* rendererObject = nullptr;
};

struct spAnimationStateData {
  spSkeletonData* skeletonData = nullptr;
  float defaultMix = 0;
  std::map<std::pair<const spAnimation*, const spAnimation*>, float> mixes;
};

struct spAnimationState {
  spAnimationStateData* data = nullptr;
  float timeScale = 1;
  spAnimationStateListener listener = nullptr;
  void* rendererObject = nullptr;
  // Called before an entry is freed (to release what its rendererObject holds).
  void (*disposeEntry)(spTrackEntry* entry) = nullptr;
  // (track number, current entry), by ascending track number.
  std::vector<std::pair<int, spTrackEntry*>> tracks;
  // Internal: callback nesting depth, the entries waiting to be freed, and the events an apply
  // outside every callback collects (kept, so a frame's events take no heap block).
  int dispatchDepth = 0;
  std::vector<spTrackEntry*> retiredEntries;
  std::vector<spEvent*> firedEvents;
};

spAnimationStateData* spAnimationStateData_create(spSkeletonData* skeletonData);
void spAnimationStateData_dispose(spAnimationStateData* data);
void spAnimationStateData_setMix(spAnimationStateData* data, const spAnimation* from, const spAnimation* to,
                                 float duration);
float spAnimationStateData_getMix(const spAnimationStateData* data, const spAnimation* from, const spAnimation* to);

spAnimationState* spAnimationState_create(spAnimationStateData* data);
void spAnimationState_dispose(spAnimationState* state);
// Advances every track by delta x the state's and the entry's time scales; starts queued entries
// whose delay has passed.
void spAnimationState_update(spAnimationState* state, float delta);
// Poses the skeleton and fires event and complete callbacks for the time passed since the last apply.
void spAnimationState_apply(spAnimationState* state, spSkeleton* skeleton);
void spAnimationState_clearTracks(spAnimationState* state);
void spAnimationState_clearTrack(spAnimationState* state, int trackIndex);
// Replaces the track's entry and queue; the new entry starts at once.
spTrackEntry* spAnimationState_setAnimation(spAnimationState* state, int trackIndex, spAnimation* animation,
                                            bool loop);
// Queues after the track's last entry: delay > 0 counts from that entry's start, delay <= 0 from
// its end (so 0 = when it ends). On an empty track the entry starts at once.
spTrackEntry* spAnimationState_addAnimation(spAnimationState* state, int trackIndex, spAnimation* animation,
                                            bool loop, float delay);
spTrackEntry* spAnimationState_getCurrent(const spAnimationState* state, int trackIndex);

}  // namespace spine
