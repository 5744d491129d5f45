/*
 * Poses a skeleton from keyed timelines at a given time. spAnimation_apply folds looping times
 * into one duration, then runs the timelines in stored order; they write straight into bones,
 * slots, constraints or the draw order, except for events, which are only collected. Curve
 * timelines share one path: find the key at or before the time, ease the fraction towards the next
 * key, interpolate, and blend the result onto the current value by alpha. A time before the first
 * key changes nothing, and the last key's values hold after it.
 */
#include "cocos2d/spine/Animation.h"

#include "cocos2d/spine/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spine {

namespace {

// Brings an angle into [-180, 180), which turns a difference into the shortest turn: 270 gives 270
// - 360 * 1 = -90, and 180 gives -180.
float wrapDegrees(float degrees)
{
  return degrees - 360 * std::floor((degrees + 180) / 360);
}

// One coordinate of a cubic Bezier with its end points fixed at 0 and 1: the start point's term
// drops out, and only the two inner controls are passed.
float bezierAxis(float t, float c1, float c2)
{
  const float u = 1 - t;
  return 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t;
}

// Index of the last key at or before time; times must not be empty and time >= times[0]. Past the
// last key (a held end) is checked first, and a short run of keys is scanned.
inline size_t keyAt(const std::vector<float>& times, float time)
{
  const size_t count = times.size();
  if (time >= times[count - 1]) {
    return count - 1;
  }
  constexpr size_t kScanned = 8;
  if (count <= kScanned) {
    // Starts at 1 because the first key is known to qualify. Among equal times the scan ends on
    // the last one, just as upper_bound does below.
    size_t next = 1;
    while (next < count && !(time < times[next])) {
      ++next;
    }
    return next - 1;
  }
  return static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

// The index must lie within the skeleton's bones; the skeleton keeps ownership of the result.
spBone* boneAt(spSkeleton* skeleton, int index)
{
  return skeleton->bones[static_cast<size_t>(index)].get();
}

spSlot* slotAt(spSkeleton* skeleton, int index)
{
  return skeleton->slots[static_cast<size_t>(index)].get();
}

}  // namespace

float spCurve::apply(float percent) const
{
  switch (type) {
    case SP_CURVE_STEPPED:
      // A fraction of 0 keeps the value of the key being left until the next key is reached.
      return 0;
    case SP_CURVE_LINEAR:
      return percent;
    case SP_CURVE_BEZIER:
      break;
  }
  // x(t) rises monotonically with control x in [0, 1]: find t by bisection, then y(t).
  float low = 0;
  float high = 1;
  // Twenty halvings narrow t to 2^-20, about a millionth of the segment.
  for (int i = 0; i < 20; ++i) {
    const float middle = (low + high) / 2;
    (bezierAxis(middle, cx1, cx2) < percent ? low : high) = middle;
  }
  return bezierAxis((low + high) / 2, cy1, cy2);
}

namespace {

// spCurveTimeline::valuesAt with the angle wrapping known, and the number of values when fixed
// is not 0 (else the timeline's stride).
template <size_t fixed, bool angles>
bool curveValuesAt(const spCurveTimeline& timeline, float time, float* out)
{
  const size_t n = fixed ? fixed : static_cast<size_t>(timeline.stride);
  const std::vector<float>& times = timeline.times;
  if (times.empty() || time < times.front()) {
    return false;
  }
  const size_t key = keyAt(times, time);
  const float* previous = &timeline.values[key * n];
  // Nothing follows the last key, so its values are copied as they are and curves[key] is not
  // read.
  if (key + 1 >= times.size()) {
    for (size_t i = 0; i < n; ++i) {
      out[i] = previous[i];
    }
    return true;
  }
  const float* next = previous + n;
  const float span = times[key + 1] - times[key];
  // Two keys at the same time would divide by zero, so they count as already arrived at the
  // second.
  const float linear = span > 0 ? std::clamp((time - times[key]) / span, 0.0f, 1.0f) : 1.0f;
  const spCurve& curve = timeline.curves[key];
  const float percent = curve.type == SP_CURVE_LINEAR ? linear : curve.apply(linear);
  for (size_t i = 0; i < n; ++i) {
    // Angles turn the short way: from 170 to -170 the raw change is -340, wrapped to 20, so
    // halfway gives 180 instead of 0.
    const float change = angles ? wrapDegrees(next[i] - previous[i]) : next[i] - previous[i];
    out[i] = previous[i] + change * percent;
  }
  return true;
}

}  // namespace

// A fixed count of 0 makes the template take the stride at run time, so out needs room for stride
// values.
bool spCurveTimeline::valuesAt(float time, float* out, bool angles) const
{
  return angles ? curveValuesAt<0, true>(*this, time, out) : curveValuesAt<0, false>(*this, time, out);
}

void spRotateTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*, float alpha) const
{
  float angle = 0;
  if (!curveValuesAt<1, true>(*this, time, &angle)) {
    return;
  }
  spBone* bone = boneAt(skeleton, boneIndex);
  const float target = bone->data->rotation + angle;
  // Only the shortest difference is added, so the stored rotation may leave one turn: from 350 to
  // a target of 10 with alpha 1 it becomes 370, the same direction.
  bone->rotation += wrapDegrees(target - bone->rotation) * alpha;
}

void spTranslateTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*, float alpha) const
{
  float xy[2];
  if (!curveValuesAt<2, false>(*this, time, xy)) {
    return;
  }
  spBone* bone = boneAt(skeleton, boneIndex);
  // With a setup x of 10, a keyed offset of 4, a current x of 10 and alpha 0.5, the target is 14
  // and x becomes 12.
  bone->x += (bone->data->x + xy[0] - bone->x) * alpha;
  bone->y += (bone->data->y + xy[1] - bone->y) * alpha;
}

void spScaleTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*, float alpha) const
{
  float xy[2];
  if (!curveValuesAt<2, false>(*this, time, xy)) {
    return;
  }
  spBone* bone = boneAt(skeleton, boneIndex);
  bone->scaleX += (bone->data->scaleX * xy[0] - bone->scaleX) * alpha;
  bone->scaleY += (bone->data->scaleY * xy[1] - bone->scaleY) * alpha;
}

void spColorTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*, float alpha) const
{
  float rgba[4];
  if (!curveValuesAt<4, false>(*this, time, rgba)) {
    return;
  }
  spSlot* slot = slotAt(skeleton, slotIndex);
  // Keyed colours are absolute; unlike the bone timelines, no setup value enters here.
  slot->r += (rgba[0] - slot->r) * alpha;
  slot->g += (rgba[1] - slot->g) * alpha;
  slot->b += (rgba[2] - slot->b) * alpha;
  slot->a += (rgba[3] - slot->a) * alpha;
}

void spIkConstraintTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*,
                                   float alpha) const
{
  float values[2];
  if (!curveValuesAt<2, false>(*this, time, values)) {
    return;
  }
  spIkConstraint* constraint = skeleton->ikConstraints[static_cast<size_t>(ikConstraintIndex)].get();
  constraint->mix += (values[0] - constraint->mix) * alpha;
  // Read from the key itself, not from the interpolated values[1], which would pass through
  // fractions between 1 and -1 that int() cuts to 0. The member needs this-> because the local
  // array hides it.
  constraint->bendDirection = int(this->values[keyAt(times, time) * 2 + 1]);
}

void spDeformTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*, float alpha) const
{
  spSlot* slot = slotAt(skeleton, slotIndex);
  if (times.empty() || time < times.front() || spAttachment_deformSource(slot->attachment) != attachment) {
    return;
  }
  const size_t key = keyAt(times, time);
  const std::vector<float>& previous = frames[key];
  const size_t count = previous.size();
  // An array belonging to another attachment or of another length cannot be blended with these
  // frames, so it is rebuilt before the loop below reads it.
  if (slot->deformSource != attachment || slot->deform.size() != count) {
    // Start from the setup shape: the vertices themselves, or no offsets for weighted ones.
    slot->deform = attachment->bones.empty() ? attachment->vertices : std::vector<float>(count, 0.0f);
    slot->deformSource = attachment;
  }
  float percent = 0;
  // Stays null on the last key; the loop then takes that frame unchanged and no curve is read.
  const std::vector<float>* next = nullptr;
  if (key + 1 < times.size()) {
    next = &frames[key + 1];
    const float span = times[key + 1] - times[key];
    const float linear = span > 0 ? std::clamp((time - times[key]) / span, 0.0f, 1.0f) : 1.0f;
    percent = curves[key].apply(linear);
  }
  for (size_t i = 0; i < count; ++i) {
    const float target = next ? previous[i] + ((*next)[i] - previous[i]) * percent : previous[i];
    slot->deform[i] += (target - slot->deform[i]) * alpha;
  }
}

// A switch cannot be blended, so alpha is ignored, and the attachment in force is looked up and
// set again on every apply.
void spAttachmentTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*, float) const
{
  if (times.empty() || time < times.front()) {
    return;
  }
  const std::string& name = attachmentNames[keyAt(times, time)];
  spSlot_setAttachment(slotAt(skeleton, slotIndex),
                       name.empty() ? nullptr : spSkeleton_getAttachmentForSlotIndex(skeleton, slotIndex, name));
}

void spEventTimeline::apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* firedEvents,
                            float alpha) const
{
  if (!firedEvents || events.empty()) {
    return;
  }
  // For example, with a duration of 1, lastTime 0.9 and time 0.2, the inner call collects keys
  // after 0.9 and the loop below those up to 0.2. Resetting lastTime to -1 lets a key at 0 fire
  // again. The inner call cannot recurse further, as its time is the largest float.
  if (lastTime > time) {
    // Looped: the keys after lastTime, then those from the start.
    apply(skeleton, lastTime, std::numeric_limits<float>::max(), firedEvents, alpha);
    lastTime = -1;
  }
  for (const auto& event : events) {
    if (event->time > lastTime && event->time <= time) {
      // The timeline still owns the event, so the collected pointers are valid only as long as the
      // animation is.
      firedEvents->push_back(event.get());
    }
  }
}

void spDrawOrderTimeline::apply(spSkeleton* skeleton, float, float time, std::vector<spEvent*>*, float) const
{
  if (times.empty() || time < times.front()) {
    return;
  }
  const std::vector<int>& order = drawOrders[keyAt(times, time)];
  if (order.empty()) {
    for (size_t i = 0; i < skeleton->slots.size(); ++i) {
      skeleton->drawOrder[i] = skeleton->slots[i].get();
    }
    return;
  }
  // Slots are looked up by their fixed setup index, not by their present place in drawOrder, so
  // applying the same key twice gives the same order. drawOrder must already hold at least this
  // many entries.
  for (size_t i = 0; i < order.size(); ++i) {
    skeleton->drawOrder[i] = slotAt(skeleton, order[i]);
  }
}

float spAnimation_loopTime(float time, float duration)
{
  if (time >= 0 && time < duration) {
    return time;
  }
  // Under 2^29 loops the quotient's rounding (below 2^-24) cannot reach a whole number of loops it
  // did not pass (a remainder is at least 2^-24 of the duration away), and the product and the
  // difference (24 + 29 bits, a multiple of the duration's last bit) are exact.
  constexpr double kExactLoops = double(1 << 29);
  const double loops = std::floor(double(time) / double(duration));
  // Negative times and very long runs fall through to fmod, which keeps the sign: -0.25 with a
  // duration of 1 stays -0.25.
  if (time >= duration && loops < kExactLoops) {
    return float(double(time) - loops * double(duration));
  }
  return std::fmod(time, duration);
}

void spAnimation_apply(const spAnimation* animation, spSkeleton* skeleton, float lastTime, float time, bool loop,
                       std::vector<spEvent*>* firedEvents)
{
  if (loop && animation->duration > 0) {
    // Folding both times separately is what lets lastTime end up above time, the sign of a loop
    // for event timelines: with a duration of 2, 1.9 and 2.1 become 1.9 and 0.1. A time exactly at
    // the duration becomes 0.
    time = spAnimation_loopTime(time, animation->duration);
    // A negative lastTime means "not applied yet" and must stay below the keys at 0.
    if (lastTime >= 0) {
      lastTime = spAnimation_loopTime(lastTime, animation->duration);
    }
  }
  for (const auto& timeline : animation->timelines) {
    timeline->apply(skeleton, lastTime, time, firedEvents, 1);
  }
}

}  // namespace spine
