#pragma once

// Animations: keyed timelines over bones (rotate, translate, scale), slots (colour, attachment),
// events and the draw order. Bone values are relative to the setup pose: rotation and translation
// are added to it, scale multiplies it.

#include "cocos2d/spine/SkeletonData.h"

#include <memory>
#include <string>
#include <vector>

namespace spine {

struct spSkeleton;

enum spCurveType { SP_CURVE_LINEAR, SP_CURVE_STEPPED, SP_CURVE_BEZIER };

// How a value moves from one key to the next.
struct spCurve {
  spCurveType type = SP_CURVE_LINEAR;
  float cx1 = 0;
  float cy1 = 0;
  float cx2 = 1;
  float cy2 = 1;
  // Eases a linear fraction in [0, 1].
  float apply(float percent) const;
};

struct spTimeline {
  virtual ~spTimeline() = default;
  // Poses the skeleton at time; lastTime is the time of the previous apply, for the keys crossed
  // since (events). alpha mixes the keyed value with the current one (1 = keyed value).
  virtual void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* firedEvents,
                     float alpha) const = 0;
  // Time of the last key.
  virtual float duration() const = 0;
};

// Keys with times in ascending order and `stride` values each, eased by the curve of the key
// they leave.
struct spCurveTimeline : spTimeline {
  explicit spCurveTimeline(int valueCount) : stride(valueCount) {}
  float duration() const override { return times.empty() ? 0 : times.back(); }
  // Interpolated values at time into out; false before the first key.
  bool valuesAt(float time, float* out, bool angles = false) const;

  int stride;
  std::vector<float> times;
  std::vector<float> values;
  std::vector<spCurve> curves;
};

struct spRotateTimeline : spCurveTimeline {
  spRotateTimeline() : spCurveTimeline(1) {}
  void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* firedEvents,
             float alpha) const override;
  int boneIndex = 0;
};

struct spTranslateTimeline : spCurveTimeline {
  spTranslateTimeline() : spCurveTimeline(2) {}
  void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* firedEvents,
             float alpha) const override;
  int boneIndex = 0;
};

struct spScaleTimeline : spCurveTimeline {
  spScaleTimeline() : spCurveTimeline(2) {}
  void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* firedEvents,
             float alpha) const override;
  int boneIndex = 0;
};

struct spColorTimeline : spCurveTimeline {
  spColorTimeline() : spCurveTimeline(4) {}
  void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* firedEvents,
             float alpha) const override;
  int slotIndex = 0;
};

// Keys mix (eased) and bend direction (stepped) of an IK constraint.
struct spIkConstraintTimeline : spCurveTimeline {
  spIkConstraintTimeline() : spCurveTimeline(2) {}
  void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* firedEvents,
             float alpha) const override;
  int ikConstraintIndex = 0;
};

// Keys the vertices of one attachment while its slot shows it (or a linked mesh inheriting its
// deform): full vertex arrays, in the form spSlot::deform holds them.
struct spDeformTimeline : spTimeline {
  void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* firedEvents,
             float alpha) const override;
  float duration() const override { return times.empty() ? 0 : times.back(); }
  int slotIndex = 0;
  const spVertexAttachment* attachment = nullptr;
  std::vector<float> times;
  std::vector<std::vector<float>> frames;
  std::vector<spCurve> curves;
};

// Stepped: each key shows an attachment by name (empty: none).
struct spAttachmentTimeline : spTimeline {
  void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* firedEvents,
             float alpha) const override;
  float duration() const override { return times.empty() ? 0 : times.back(); }
  int slotIndex = 0;
  std::vector<float> times;
  std::vector<std::string> attachmentNames;
};

// Fires the events keyed in (lastTime, time]; a lastTime above time means the animation looped.
struct spEventTimeline : spTimeline {
  void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* firedEvents,
             float alpha) const override;
  float duration() const override { return events.empty() ? 0 : events.back()->time; }
  std::vector<std::unique_ptr<spEvent>> events;
};

// Stepped: each key holds slot indices in draw order (empty: the setup order).
struct spDrawOrderTimeline : spTimeline {
  void apply(spSkeleton* skeleton, float lastTime, float time, std::vector<spEvent*>* firedEvents,
             float alpha) const override;
  float duration() const override { return times.empty() ? 0 : times.back(); }
  std::vector<float> times;
  std::vector<std::vector<int>> drawOrders;
};

struct spAnimation {
  std::string name;
  float duration = 0;
  std::vector<std::unique_ptr<spTimeline>> timelines;
};

// std::fmod(time, duration) for duration > 0, bit for bit, without the library call where the
// remainder can be had exactly: a time within the first loop is itself, and one below 2^29 loops
// is time - loops x duration in double precision.
float spAnimation_loopTime(float time, float duration);

// Looping animations take both times modulo the duration.
void spAnimation_apply(const spAnimation* animation, spSkeleton* skeleton, float lastTime, float time, bool loop,
                       std::vector<spEvent*>* firedEvents);

}  // namespace spine
