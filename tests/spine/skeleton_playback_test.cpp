// A skeleton played frame by frame on two tracks with loops, a queued switch on each and a stored
// mix: the callbacks land on the frames the keys and durations give, and every bone's world
// transform matches a plain evaluation of the keys kept here as the reference.
#include "SpineTestSupport.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace spine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrames = 180;

// Times sit between frames (a key at 0.41 s is reached at frame 24.6, so on frame 25), so the
// float sums of the frame times cannot move a callback by a frame.
const char* kSkeleton = R"({
  "bones": [
    { "name": "root", "x": 5, "y": -3 },
    { "name": "body", "parent": "root", "y": 40, "rotation": 90, "scaleX": 1.5 },
    { "name": "arm", "parent": "body", "x": 20, "rotation": -30, "length": 10 },
    { "name": "tail", "parent": "body", "x": -6, "y": 2, "rotation": 15, "inheritRotation": false }
  ],
  "slots": [],
  "events": { "step": {}, "mid": {}, "land": {}, "hi": {} },
  "animations": {
    "walk": {
      "bones": {
        "root": { "translate": [ { "time": 0, "x": 0, "y": 0, "curve": "stepped" },
                                 { "time": 0.4, "x": 12, "y": -4 }, { "time": 0.81, "x": 0, "y": 0 } ] },
        "body": { "rotate": [ { "time": 0, "angle": 0, "curve": [ 0.25, 0, 0.75, 1 ] },
                              { "time": 0.5, "angle": 30 }, { "time": 0.81, "angle": 0 } ] },
        "tail": { "rotate": [ { "time": 0, "angle": -10 }, { "time": 0.09, "angle": 21 }, { "time": 0.18, "angle": -8 },
                              { "time": 0.27, "angle": 23 }, { "time": 0.36, "angle": -6 }, { "time": 0.45, "angle": 25 },
                              { "time": 0.54, "angle": -4 }, { "time": 0.63, "angle": 27 }, { "time": 0.72, "angle": -2 },
                              { "time": 0.81, "angle": 29 } ] },
        "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.81, "angle": 90 } ] }
      },
      "events": [ { "time": 0, "name": "step" }, { "time": 0.41, "name": "mid" } ]
    },
    "run": {
      "bones": {
        "root": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.43, "x": 20, "y": 0 } ] },
        "body": { "rotate": [ { "time": 0, "angle": -20 }, { "time": 0.43, "angle": 20 } ] },
        "tail": { "rotate": [ { "time": 0, "angle": 5 }, { "time": 0.43, "angle": 5 } ] }
      },
      "events": [ { "time": 0, "name": "step" }, { "time": 0.11, "name": "land" } ]
    },
    "wave": {
      "bones": {
        "arm": { "rotate": [ { "time": 0, "angle": 0, "curve": [ 0.5, 0, 1, 0.5 ] }, { "time": 0.53, "angle": 120 } ],
                 "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 0.53, "x": 2, "y": 0.5 } ] }
      },
      "events": [ { "time": 0.21, "name": "hi" } ]
    },
    "wave2": {
      "bones": {
        "arm": { "rotate": [ { "time": 0, "angle": 200 }, { "time": 0.37, "angle": -170 } ],
                 "scale": [ { "time": 0, "x": 2, "y": 0.5 }, { "time": 0.37, "x": 1, "y": 1 } ] }
      },
      "events": [ { "time": 0.29, "name": "hi" } ]
    }
  }
})";

// ---- The reference: keys read back from the data, evaluated in double precision. ----

double bezierAxis(double t, double c1, double c2)
{
  const double u = 1 - t;
  return 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t;
}

double ease(const spCurve& curve, double linear)
{
  if (curve.type == SP_CURVE_STEPPED) return 0;
  if (curve.type == SP_CURVE_LINEAR) return linear;
  double low = 0;
  double high = 1;
  for (int i = 0; i < 60; ++i) {
    const double middle = (low + high) / 2;
    (bezierAxis(middle, curve.cx1, curve.cx2) < linear ? low : high) = middle;
  }
  return bezierAxis(low, curve.cy1, curve.cy2);
}

// Value i of a curve timeline at time (>= its first key): the last key at or before time eased
// towards the next; angles take the short way round.
double keyed(const spCurveTimeline& timeline, double time, size_t i, bool angle)
{
  const size_t n = static_cast<size_t>(timeline.stride);
  size_t key = 0;
  for (size_t k = 0; k < timeline.times.size(); ++k) {
    if (timeline.times[k] <= time) key = k;
  }
  const double from = timeline.values[key * n + i];
  if (key + 1 == timeline.times.size()) return from;
  double change = timeline.values[(key + 1) * n + i] - from;
  if (angle) change -= 360 * std::floor((change + 180) / 360);
  const double linear = (time - timeline.times[key]) / (timeline.times[key + 1] - timeline.times[key]);
  return from + change * ease(timeline.curves[key], linear);
}

struct Pose {
  double x, y, rotation, scaleX, scaleY;
};

// The animation's time on a track at a frame: one frame's time on its first frame, wrapped when
// it loops, held at the end when not.
struct Played {
  const spAnimation* animation;
  int firstFrame;
  bool loop;

  double timeAt(int frame) const
  {
    const double time = (frame - firstFrame + 1) * double(kFrame);
    const double duration = animation->duration;
    return loop ? std::fmod(time, duration) : std::min(time, duration);
  }
};

// Keys override the setup pose; a bone none of the animations keys keeps it.
void poseBones(const spSkeletonData* data, const std::vector<Played>& tracks, int frame, std::vector<Pose>* poses)
{
  for (const Played& played : tracks) {
    const double time = played.timeAt(frame);
    for (const auto& timeline : played.animation->timelines) {
      if (const auto* rotate = dynamic_cast<const spRotateTimeline*>(timeline.get())) {
        (*poses)[size_t(rotate->boneIndex)].rotation =
            data->bones[size_t(rotate->boneIndex)]->rotation + keyed(*rotate, time, 0, true);
      } else if (const auto* move = dynamic_cast<const spTranslateTimeline*>(timeline.get())) {
        const spBoneData& bone = *data->bones[size_t(move->boneIndex)];
        (*poses)[size_t(move->boneIndex)].x = bone.x + keyed(*move, time, 0, false);
        (*poses)[size_t(move->boneIndex)].y = bone.y + keyed(*move, time, 1, false);
      } else if (const auto* scale = dynamic_cast<const spScaleTimeline*>(timeline.get())) {
        const spBoneData& bone = *data->bones[size_t(scale->boneIndex)];
        (*poses)[size_t(scale->boneIndex)].scaleX = bone.scaleX * keyed(*scale, time, 0, false);
        (*poses)[size_t(scale->boneIndex)].scaleY = bone.scaleY * keyed(*scale, time, 1, false);
      }
    }
  }
}

struct World {
  double m00, m01, m10, m11, x, y;
};

// A child is placed by its parent's matrix; without inherited rotation its matrix is rebuilt from
// its own rotation and the scales multiplied down the chain.
std::vector<World> worldOf(const spSkeletonData* data, const std::vector<Pose>& poses)
{
  constexpr double kRadians = std::numbers::pi / 180;
  std::vector<World> worlds(poses.size());
  std::vector<double> scaleX(poses.size());
  std::vector<double> scaleY(poses.size());
  for (size_t i = 0; i < poses.size(); ++i) {
    const Pose& pose = poses[i];
    const double c = std::cos(pose.rotation * kRadians);
    const double s = std::sin(pose.rotation * kRadians);
    const World local{c * pose.scaleX, -s * pose.scaleY, s * pose.scaleX, c * pose.scaleY, pose.x, pose.y};
    const spBoneData* parentData = data->bones[i]->parent;
    if (!parentData) {
      worlds[i] = local;
      scaleX[i] = pose.scaleX;
      scaleY[i] = pose.scaleY;
      continue;
    }
    const size_t p = size_t(parentData->index);
    const World& parent = worlds[p];
    World& world = worlds[i];
    world.x = parent.m00 * pose.x + parent.m01 * pose.y + parent.x;
    world.y = parent.m10 * pose.x + parent.m11 * pose.y + parent.y;
    scaleX[i] = scaleX[p] * pose.scaleX;
    scaleY[i] = scaleY[p] * pose.scaleY;
    if (data->bones[i]->inheritRotation) {
      world.m00 = parent.m00 * local.m00 + parent.m01 * local.m10;
      world.m01 = parent.m00 * local.m01 + parent.m01 * local.m11;
      world.m10 = parent.m10 * local.m00 + parent.m11 * local.m10;
      world.m11 = parent.m10 * local.m01 + parent.m11 * local.m11;
    } else {
      world.m00 = c * scaleX[i];
      world.m01 = -s * scaleY[i];
      world.m10 = s * scaleX[i];
      world.m11 = c * scaleY[i];
    }
  }
  return worlds;
}

// ---- The expected callbacks, from the keys, durations and queue delays. ----

struct Call {
  int frame;
  int track;
  std::string what;  // "start walk", "event mid", "complete 2", ...

  bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Call& call)
{
  return out << "frame " << call.frame << " track " << call.track << ": " << call.what;
}

struct Entry {
  int track;
  Played played;
  int lastFrame;  // inclusive
};

// Entries in the order they were set. Tracks apply in ascending order; on each, the keys in
// (last time, time] fire in time order, then the completion when a loop ended (a non-looping
// entry completes once). On its first frame the entry's last time is below 0.
std::vector<Call> expectedCalls(const std::vector<Entry>& entries)
{
  std::vector<Entry> byTrack = entries;
  std::stable_sort(byTrack.begin(), byTrack.end(), [](const Entry& a, const Entry& b) { return a.track < b.track; });
  std::vector<Call> calls;
  for (int frame = 0; frame <= kFrames; ++frame) {
    // The update switches entries before any track is applied.
    for (const Entry& entry : entries) {
      if (entry.lastFrame + 1 == frame) calls.push_back({frame, entry.track, "end " + entry.played.animation->name});
    }
    // Entries set before the first frame start when set (frame 0).
    for (const Entry& entry : entries) {
      if ((entry.played.firstFrame == 1 ? 0 : entry.played.firstFrame) == frame) {
        calls.push_back({frame, entry.track, "start " + entry.played.animation->name});
      }
    }
    for (const Entry& entry : byTrack) {
      if (frame < entry.played.firstFrame || frame > entry.lastFrame) continue;
      const spAnimation* animation = entry.played.animation;
      const double duration = animation->duration;
      const double time = (frame - entry.played.firstFrame + 1) * double(kFrame);
      const double last = frame == entry.played.firstFrame ? -1 : time - kFrame;
      const double loops = entry.played.loop ? std::floor(time / duration) : 0;
      std::vector<std::pair<double, std::string>> fired;
      for (const auto& timeline : animation->timelines) {
        const auto* keys = dynamic_cast<const spEventTimeline*>(timeline.get());
        for (size_t k = 0; keys && k < keys->events.size(); ++k) {
          for (double loop = 0; loop <= loops; ++loop) {
            const double at = keys->events[k]->time + loop * duration;
            if (at > last && at <= time) fired.emplace_back(at, keys->events[k]->data->name);
          }
        }
      }
      std::sort(fired.begin(), fired.end());
      for (const auto& [at, name] : fired) calls.push_back({frame, entry.track, "event " + name});
      const bool completed = entry.played.loop ? std::floor(time / duration) > std::floor(std::max(0.0, last) / duration)
                                               : last < duration && time >= duration;
      if (completed) {
        const int count = entry.played.loop ? int(std::floor(time / duration)) : 1;
        calls.push_back({frame, entry.track, "complete " + std::to_string(count)});
      }
    }
  }
  return calls;
}

}  // namespace

class SkeletonPlaybackTest : public spine_test::SpineSceneTest {};

TEST_F(SkeletonPlaybackTest, CallbacksAndWorldTransformsFollowTheKeysFrameByFrame)
{
  spSkeletonJson* json = spSkeletonJson_create(nullptr);
  spSkeletonData* data = spSkeletonJson_readSkeletonData(json, kSkeleton);
  spSkeletonJson_dispose(json);
  ASSERT_NE(data, nullptr);
  SkeletonAnimation* node = SkeletonAnimation::createWithData(data, true);
  ASSERT_NE(node, nullptr);
  node->retain();

  int frame = 0;
  std::vector<Call> calls;
  node->setStartListener([&](int track) {
    const spTrackEntry* current = node->getCurrent(track);
    calls.push_back({frame, track, "start " + (current ? current->animation->name : "nothing")});
  });
  std::vector<std::string> onTrack(2);
  node->setEndListener([&](int track) { calls.push_back({frame, track, "end " + onTrack[size_t(track)]}); });
  node->setEventListener([&](int track, spEvent* event) { calls.push_back({frame, track, "event " + event->data->name}); });
  node->setCompleteListener(
      [&](int track, int loops) { calls.push_back({frame, track, "complete " + std::to_string(loops)}); });

  // Mixes are kept, not blended: the switch is still at once.
  node->setMix("wave", "wave2", 0.2f);
  // The higher track first: tracks still apply in ascending order.
  node->setAnimation(1, "wave", false);
  node->setAnimation(0, "walk", true);
  // From the start of walk; right when wave ends.
  node->addAnimation(0, "run", true, 2.01f);
  node->addAnimation(1, "wave2", false, 0);
  const spAnimation* walk = node->findAnimation("walk");
  const spAnimation* run = node->findAnimation("run");
  const spAnimation* wave = node->findAnimation("wave");
  const spAnimation* wave2 = node->findAnimation("wave2");
  ASSERT_TRUE(walk && run && wave && wave2);
  ASSERT_FLOAT_EQ(walk->duration, 0.81f);
  ASSERT_FLOAT_EQ(wave->duration, 0.53f);

  // A queued entry takes over on the frame after the one whose time passed its delay: walk's
  // time reaches 2.01 s on frame 121 (2.0167 s), wave's 0.53 s on frame 32.
  const int runFrom = 1 + int(std::ceil(2.01 * 60));
  const int wave2From = 1 + int(std::ceil(0.53 * 60));
  ASSERT_EQ(runFrom, 122);
  ASSERT_EQ(wave2From, 33);
  const std::vector<Entry> entries = {
      {1, {wave, 1, false}, wave2From - 1},
      {0, {walk, 1, true}, runFrom - 1},
      {0, {run, runFrom, true}, kFrames},
      {1, {wave2, wave2From, false}, kFrames},
  };

  const spSkeleton* skeleton = node->getSkeleton();
  std::vector<Pose> poses;
  for (const auto& bone : data->bones) {
    poses.push_back({bone->x, bone->y, bone->rotation, bone->scaleX, bone->scaleY});
  }
  for (frame = 1; frame <= kFrames; ++frame) {
    for (int track = 0; track < 2; ++track) {
      const spTrackEntry* current = node->getCurrent(track);
      ASSERT_NE(current, nullptr) << "frame " << frame << " track " << track;
      onTrack[size_t(track)] = current->animation->name;
    }
    node->update(kFrame);
    // Lower tracks first: track 1's arm keys win over walk's.
    std::vector<Played> tracks;
    for (int track = 0; track < 2; ++track) {
      for (const Entry& entry : entries) {
        if (entry.track == track && frame >= entry.played.firstFrame && frame <= entry.lastFrame) {
          tracks.push_back(entry.played);
        }
      }
    }
    poseBones(data, tracks, frame, &poses);
    const std::vector<World> expected = worldOf(data, poses);
    for (size_t i = 0; i < expected.size(); ++i) {
      const spBone& bone = *skeleton->bones[i];
      SCOPED_TRACE("frame " + std::to_string(frame) + " bone " + bone.data->name);
      EXPECT_NEAR(bone.m00, expected[i].m00, 1e-3);
      EXPECT_NEAR(bone.m01, expected[i].m01, 1e-3);
      EXPECT_NEAR(bone.m10, expected[i].m10, 1e-3);
      EXPECT_NEAR(bone.m11, expected[i].m11, 1e-3);
      EXPECT_NEAR(bone.worldX, expected[i].x, 1e-2);
      EXPECT_NEAR(bone.worldY, expected[i].y, 1e-2);
    }
    if (HasFailure()) break;
  }

  const std::vector<Call> expected = expectedCalls(entries);
  EXPECT_EQ(calls, expected);
  // A few of them worked out by hand: walk loops every 48.6 frames, run every 25.8 from 122.
  for (const Call& call : {Call{1, 0, "event step"}, Call{25, 0, "event mid"}, Call{49, 0, "event step"},
                           Call{49, 0, "complete 1"}, Call{13, 1, "event hi"}, Call{32, 1, "complete 1"},
                           Call{33, 1, "start wave2"}, Call{50, 1, "event hi"}, Call{55, 1, "complete 1"},
                           Call{98, 0, "complete 2"}, Call{122, 0, "end walk"}, Call{122, 0, "start run"},
                           Call{128, 0, "event land"}, Call{147, 0, "complete 1"}}) {
    EXPECT_NE(std::find(expected.begin(), expected.end(), call), expected.end()) << call;
  }
  // Walk's third "mid" would come at frame 121.8: run has taken over by then.
  EXPECT_EQ(std::count(expected.begin(), expected.end(), Call{122, 0, "event mid"}), 0);
  node->release();
}

// A looping animation's time is the library remainder, bit for bit: within the first loops, far
// into a long loop, near whole loops (where the quotient rounds up), and beyond the fast path.
TEST(AnimationLoopTime, MatchesTheLibraryRemainderBitForBit)
{
  std::vector<float> times = {0.0f, -0.0f, 0.25f, 0.81f, 1.62f, 2.43f, 1e-30f, 123456.7f, 3e9f, 1e38f, -0.5f, -7.3f};
  std::vector<float> durations = {0.81f, 0.5f, 1.0f / 3, 1e-3f, 7.0f, 1e-20f};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(0, 1000);
  for (int i = 0; i < 20000; ++i) {
    times.push_back(spread(random));
  }
  for (const float duration : durations) {
    // Each side of every whole number of loops from 1 to 64.
    for (int loops = 1; loops <= 64; ++loops) {
      const float whole = float(loops) * duration;
      times.insert(times.end(), {std::nextafter(whole, 0.0f), whole, std::nextafter(whole, 2 * whole)});
    }
  }
  for (const float duration : durations) {
    for (const float time : times) {
      const float expected = std::fmod(time, duration);
      const float actual = spAnimation_loopTime(time, duration);
      ASSERT_EQ(std::bit_cast<uint32_t>(actual), std::bit_cast<uint32_t>(expected))
          << time << " mod " << duration << ": " << actual << " against " << expected;
    }
  }
}
