/*
 * Runs track entries through their life: queued or current, then retired, then freed. Each frame,
 * update advances the clocks and switches to queued entries, and apply poses the skeleton, fires
 * callbacks and records lastTime, which the next update needs to decide on a switch. Callbacks may
 * re-enter these functions, so loops work on copied track numbers and look the current entry up
 * again after callbacks. Removed entries go to retiredEntries and are deleted only by an update
 * outside every callback or by dispose, so pointers held further up the call stack stay valid.
 */
#include "cocos2d/spine/AnimationState.h"

#include "cocos2d/spine/Skeleton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace spine {

namespace {

// Counts nested callbacks; entries retired meanwhile stay allocated.
class DispatchScope {
 public:
  explicit DispatchScope(spAnimationState* state) : _state(state) { ++_state->dispatchDepth; }
  ~DispatchScope() { --_state->dispatchDepth; }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

 private:
  spAnimationState* _state;
};

// Listing an entry twice would delete it twice, hence the search first.
void retire(spAnimationState* state, spTrackEntry* entry)
{
  auto& retired = state->retiredEntries;
  if (std::find(retired.begin(), retired.end(), entry) == retired.end()) {
    retired.push_back(entry);
  }
}

// Retires everything queued behind the entry but not the entry itself; null is accepted. The
// queued entries keep their own links, which the walk relies on.
void retireQueue(spAnimationState* state, spTrackEntry* entry)
{
  for (spTrackEntry* queued = entry ? entry->next : nullptr; queued; queued = queued->next) {
    retire(state, queued);
  }
  if (entry) {
    entry->next = nullptr;
  }
}

// Frees the retired entries; only outside every callback.
void freeRetired(spAnimationState* state)
{
  // disposeEntry may retire more entries, so the list is swapped out before it is walked and
  // checked again afterwards.
  while (!state->retiredEntries.empty()) {
    std::vector<spTrackEntry*> entries;
    entries.swap(state->retiredEntries);
    for (spTrackEntry* entry : entries) {
      if (state->disposeEntry) {
        state->disposeEntry(entry);
      }
      delete entry;
    }
  }
}

void fire(spAnimationState* state, spTrackEntry* entry, spEventType type, spEvent* event, int loopCount)
{
  DispatchScope scope(state);
  // Copied before the entry's listener runs, so the state's listener gets the number the entry had
  // when the event arose.
  const int trackIndex = entry->trackIndex;
  if (entry->listener) {
    entry->listener(state, entry, type, event, loopCount);
  }
  if (state->listener) {
    state->listener(state, trackIndex, type, event, loopCount);
  }
}

// The animation must not be null, as its duration is read here. The entry is released through the
// retired list.
spTrackEntry* createEntry(spAnimationState* state, int trackIndex, spAnimation* animation, bool loop)
{
  auto* entry = new spTrackEntry();
  entry->state = state;
  entry->trackIndex = trackIndex;
  entry->animation = animation;
  entry->loop = loop;
  entry->endTime = animation->duration;
  return entry;
}

// The first track numbered trackIndex or above.
std::vector<std::pair<int, spTrackEntry*>>::iterator trackAt(spAnimationState* state, int trackIndex)
{
  auto& tracks = state->tracks;
  auto at = tracks.begin();
  while (at != tracks.end() && at->first < trackIndex) {
    ++at;
  }
  return at;
}

// Does not touch the previous entry's queue, so callers detach or retire it first. The new entry
// is already in place when END fires, so a listener that asks for the current entry sees the new
// one.
void setCurrent(spAnimationState* state, int trackIndex, spTrackEntry* entry)
{
  spTrackEntry* previous = spAnimationState_getCurrent(state, trackIndex);
  const auto at = trackAt(state, trackIndex);
  if (at != state->tracks.end() && at->first == trackIndex) {
    at->second = entry;
  } else {
    // Inserting in front of the first higher number keeps the tracks ascending, which the lookups
    // and the apply order rely on.
    state->tracks.insert(at, {trackIndex, entry});
  }
  if (previous) {
    retire(state, previous);
    fire(state, previous, SP_ANIMATION_END, nullptr, 0);
  }
  // An end listener may already have replaced the new entry.
  if (spAnimationState_getCurrent(state, trackIndex) == entry) {
    fire(state, entry, SP_ANIMATION_START, nullptr, 0);
  }
}

// The track numbers as they stand (callbacks may add or clear tracks meanwhile); a few tracks are
// held without a heap block, as every skeleton takes this copy twice a frame.
class TrackIndices {
 public:
  explicit TrackIndices(const spAnimationState* state) : _count(state->tracks.size())
  {
    int* out = _local.data();
    if (_count > _local.size()) {
      _more.resize(_count);
      out = _more.data();
    }
    for (const auto& [index, entry] : state->tracks) {
      *out++ = index;
    }
  }
  const int* begin() const { return _more.empty() ? _local.data() : _more.data(); }
  const int* end() const { return begin() + _count; }

 private:
  std::array<int, 8> _local{};
  std::vector<int> _more;
  size_t _count;
};

// endTime must be above 0. The count is capped because converting a double beyond the int range is
// undefined.
int loopsDone(float time, float endTime)
{
  const double loops = std::floor(double(time) / double(endTime));
  return loops >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(loops);
}

// The loop count to report when the entry completed between its last and current time, else 0.
int completedLoops(const spTrackEntry* entry)
{
  const float endTime = entry->endTime;
  // An animation without length completes once, on its first apply, when lastTime is still
  // negative.
  if (endTime <= 0) {
    return entry->lastTime < 0 ? 1 : 0;
  }
  if (!entry->loop) {
    return entry->lastTime < endTime && entry->time >= endTime ? std::max(1, loopsDone(entry->time, endTime)) : 0;
  }
  // Several loops passed in one step give one callback with the total: with an endTime of 1, going
  // from 0.9 to 2.1 counts 0 before and 2 now, so 2 is reported.
  const int before = entry->lastTime < 0 ? 0 : loopsDone(entry->lastTime, endTime);
  const int now = loopsDone(entry->time, endTime);
  return now > before ? now : 0;
}

void applyEntry(spAnimationState* state, spTrackEntry* entry, spSkeleton* skeleton)
{
  float time = entry->time;
  float lastTime = entry->lastTime;
  // Only the local copies are clamped; entry->time runs on so that a queued entry's delay can
  // still pass. Both need it: with an endTime of 2, times 2.5 and 2.6 both become 2 and no event
  // repeats, whereas an unclamped lastTime of 2.5 would look like a loop.
  if (!entry->loop) {
    // The last frame holds once the end is reached.
    time = std::min(time, entry->endTime);
    lastTime = std::min(lastTime, entry->endTime);
  }
  // A callback may apply this state again: only the outermost apply uses the kept list.
  std::vector<spEvent*> nestedEvents;
  // The depth is 1 when only spAnimationState_apply's own scope is open. A nested apply sharing
  // the list would clear it while the loop below is still walking it.
  std::vector<spEvent*>& events = state->dispatchDepth == 1 ? state->firedEvents : nestedEvents;
  events.clear();
  spAnimation_apply(entry->animation, skeleton, lastTime, time, entry->loop, &events);
  const int trackIndex = entry->trackIndex;
  for (size_t i = 0; i < events.size(); ++i) {
    fire(state, entry, SP_ANIMATION_EVENT, events[i], 0);
    // The listener may have replaced or cleared this entry; its remaining events are then dropped.
    // Comparing the pointer is valid because retired entries are not freed during a dispatch.
    if (spAnimationState_getCurrent(state, trackIndex) != entry) {
      return;
    }
  }
  if (const int loops = completedLoops(entry)) {
    fire(state, entry, SP_ANIMATION_COMPLETE, nullptr, loops);
    if (spAnimationState_getCurrent(state, trackIndex) != entry) {
      return;
    }
  }
  // Set last, since completedLoops compares the old value with the current time.
  entry->lastTime = entry->time;
}

}  // namespace

spAnimationStateData* spAnimationStateData_create(spSkeletonData* skeletonData)
{
  auto* data = new spAnimationStateData();
  data->skeletonData = skeletonData;
  return data;
}

void spAnimationStateData_dispose(spAnimationStateData* data)
{
  delete data;
}

void spAnimationStateData_setMix(spAnimationStateData* data, const spAnimation* from, const spAnimation* to,
                                 float duration)
{
  // The pair is ordered, so a mix from one animation to another says nothing about the way back;
  // setting a pair again overwrites it.
  data->mixes[{from, to}] = duration;
}

float spAnimationStateData_getMix(const spAnimationStateData* data, const spAnimation* from, const spAnimation* to)
{
  const auto found = data->mixes.find({from, to});
  return found == data->mixes.end() ? data->defaultMix : found->second;
}

spAnimationState* spAnimationState_create(spAnimationStateData* data)
{
  auto* state = new spAnimationState();
  state->data = data;
  return state;
}

// Accepts null. No END callbacks are fired, though disposeEntry still runs for each entry; the
// shared state data is left to its owner.
void spAnimationState_dispose(spAnimationState* state)
{
  if (!state) {
    return;
  }
  for (const auto& [index, entry] : state->tracks) {
    retireQueue(state, entry);
    retire(state, entry);
  }
  // Emptied before freeing so that disposeEntry finds no track pointing at a deleted entry.
  state->tracks.clear();
  freeRetired(state);
  delete state;
}

void spAnimationState_update(spAnimationState* state, float delta)
{
  // Must come before the scope below, which raises the depth. An update called from a callback
  // skips this, as outer calls may still use those entries.
  if (state->dispatchDepth == 0 && !state->retiredEntries.empty()) {
    freeRetired(state);
  }
  DispatchScope scope(state);
  delta *= state->timeScale;
  for (const int index : TrackIndices(state)) {
    spTrackEntry* entry = spAnimationState_getCurrent(state, index);
    if (!entry) {
      continue;
    }
    entry->time += delta * entry->timeScale;
    spTrackEntry* next = entry->next;
    // Switch once the previous entry was applied past the start of the next one. The next one
    // gets this frame's time only, also when it was queued long after that point.
    if (next && entry->lastTime >= next->delay) {
      next->time = std::max(0.0f, entry->time - entry->lastTime);
      // Unlinked because the track now holds it directly; the rest of the queue moves along on its
      // own next link.
      entry->next = nullptr;
      setCurrent(state, index, next);
    }
  }
}

void spAnimationState_apply(spAnimationState* state, spSkeleton* skeleton)
{
  DispatchScope scope(state);
  for (const int index : TrackIndices(state)) {
    // A track cleared by an earlier callback yields null and is skipped, while one added under a
    // new number waits for the next apply.
    if (spTrackEntry* entry = spAnimationState_getCurrent(state, index)) {
      applyEntry(state, entry, skeleton);
    }
  }
}

void spAnimationState_clearTracks(spAnimationState* state)
{
  DispatchScope scope(state);
  for (const int index : TrackIndices(state)) {
    spAnimationState_clearTrack(state, index);
  }
}

void spAnimationState_clearTrack(spAnimationState* state, int trackIndex)
{
  const auto found = trackAt(state, trackIndex);
  if (found == state->tracks.end() || found->first != trackIndex) {
    return;
  }
  DispatchScope scope(state);
  // Taken before the erase, which invalidates the iterator. END fires with the track already
  // empty, so a listener can start a new animation on it.
  spTrackEntry* entry = found->second;
  state->tracks.erase(found);
  retireQueue(state, entry);
  retire(state, entry);
  fire(state, entry, SP_ANIMATION_END, nullptr, 0);
}

// START fires before this returns, so a listener the caller then sets on the result does not hear
// it.
spTrackEntry* spAnimationState_setAnimation(spAnimationState* state, int trackIndex, spAnimation* animation, bool loop)
{
  DispatchScope scope(state);
  retireQueue(state, spAnimationState_getCurrent(state, trackIndex));
  spTrackEntry* entry = createEntry(state, trackIndex, animation, loop);
  setCurrent(state, trackIndex, entry);
  return entry;
}

spTrackEntry* spAnimationState_addAnimation(spAnimationState* state, int trackIndex, spAnimation* animation,
                                            bool loop, float delay)
{
  DispatchScope scope(state);
  spTrackEntry* entry = createEntry(state, trackIndex, animation, loop);
  spTrackEntry* last = spAnimationState_getCurrent(state, trackIndex);
  if (!last) {
    setCurrent(state, trackIndex, entry);
    return entry;
  }
  while (last->next) {
    last = last->next;
  }
  last->next = entry;
  // The delay is stored as a time on the preceding entry: if that one lasts 2, a delay of 0 gives
  // 2 and -0.5 gives 1.5. For a looping entry this means the end of its first loop.
  entry->delay = delay > 0 ? delay : last->endTime + delay;
  return entry;
}

spTrackEntry* spAnimationState_getCurrent(const spAnimationState* state, int trackIndex)
{
  for (const auto& [index, entry] : state->tracks) {
    // Tracks are in ascending order, so the first number not below the wanted one settles the
    // search.
    if (index >= trackIndex) {
      return index == trackIndex ? entry : nullptr;
    }
  }
  return nullptr;
}

}  // namespace spine
