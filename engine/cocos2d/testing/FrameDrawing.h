// How often the director draws, for headless runs that look at pictures only now and then: one
// frame in N. The other frames update and visit the scene but send nothing to the GPU, unless a
// frame is needed (a render texture queued its drawing, a capture waits). A frame read back is drawn
// first. Director::reset() goes back to drawing every frame.
#pragma once

namespace cocos2d {
namespace frame_drawing {

// 1 (or less) draws every frame.
void setDrawEvery(int frames);
int drawEvery();
// The next frame is drawn whatever setDrawEvery says.
void needFrame();
// Draws the current scene once when the last frame went undrawn.
void drawPendingFrame();

}  // namespace frame_drawing
}  // namespace cocos2d
