// Feeds arbitrary bytes to the skeleton JSON reader, then poses and plays whatever it accepts:
// every animation on two tracks through loops, queues and clears, with a small atlas.
#include "cocos2d/spine/AnimationState.h"
#include "cocos2d/spine/Atlas.h"
#include "cocos2d/spine/Skeleton.h"
#include "cocos2d/spine/SkeletonJson.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// Every mesh and clipping polygon now showing, through its bones and deform.
void placeVertices(spine::spSkeleton* skeleton)
{
  using namespace spine;
  // One buffer serves the whole walk over the slots. It is resized for each shape before the call,
  // which gets only a raw pointer to write through.
  std::vector<float> vertices;
  for (const auto& slot : skeleton->slots) {
    const spAttachment* attachment = slot->attachment;
    // Only these two types are cast to spVertexAttachment below; a slot may also show nothing.
    if (attachment && (attachment->type == SP_ATTACHMENT_MESH || attachment->type == SP_ATTACHMENT_CLIPPING)) {
      const auto* shape = static_cast<const spVertexAttachment*>(attachment);
      vertices.resize(static_cast<size_t>(shape->worldVerticesLength));
      spVertexAttachment_computeWorldVertices(shape, slot.get(), vertices.data());
    }
  }
}

// Borrows the data: the caller disposes it, and only after this returns, since the skeleton and
// state built here point into it.
void play(spine::spSkeletonData* data)
{
  using namespace spine;
  spSkeleton* skeleton = spSkeleton_create(data);
  for (const auto& skin : data->skins) {
    spSkeleton_setSkin(skeleton, skin.get());
    // Looks the setup attachments up again, now with the skin just set; the last skin stays on for
    // the animations.
    spSkeleton_setSlotsToSetupPose(skeleton);
  }
  spAnimationStateData* stateData = spAnimationStateData_create(data);
  spAnimationState* state = spAnimationState_create(stateData);
  for (const auto& animation : data->animations) {
    spAnimationState_setAnimation(state, 0, animation.get(), true);
    spAnimationState_addAnimation(state, 0, animation.get(), false, 0.1f);
    // Track 7 leaves a gap of empty tracks above track 0.
    spAnimationState_setAnimation(state, 7, animation.get(), false);
    // Eight steps of 0.13 make 1.04 seconds, well past the 0.1 delay of the queued entry.
    for (int frame = 0; frame < 8; ++frame) {
      spAnimationState_update(state, 0.13f);
      spAnimationState_apply(state, skeleton);
      spSkeleton_updateWorldTransform(skeleton);
      placeVertices(skeleton);
    }
    // Track 0 keeps its entry, so the next animation replaces one still playing.
    spAnimationState_clearTrack(state, 7);
  }
  spAnimationState_clearTracks(state);
  spAnimationState_dispose(state);
  spAnimationStateData_dispose(stateData);
  spSkeleton_dispose(skeleton);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // Parsed once and kept for all runs, as attachments refer to its regions; "arm" is rotated and
  // trimmed, 16x8 out of 20x10.
  static spine::spAtlas* atlas =
      spine::spAtlas_parse("page.png\nsize: 64,64\nbody\n  xy: 0, 0\n  size: 32, 32\narm\n  rotate: true\n"
                           "  xy: 32, 0\n  size: 16, 8\n  orig: 20, 10\n  offset: 2, 1\n",
                           "");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  spine::spSkeletonJson* json = spine::spSkeletonJson_create(atlas);
  json->scale = 0.5f;
  spine::spSkeletonData* skeletonData = spine::spSkeletonJson_readSkeletonData(json, text);
  // A refusal must carry a reason, read here before the reader that holds it is disposed.
  if (!skeletonData && json->error.empty()) {
    __builtin_trap();
  }
  spine::spSkeletonJson_dispose(json);
  if (skeletonData) {
    play(skeletonData);
    spine::spSkeletonData_dispose(skeletonData);
  }
  return 0;
}
