#pragma once

#include "cocos2d/base/Macros.h"

#include <vector>

NS_CC_BEGIN
namespace experimental {

// Holding one of the audio engine's streams (a movie's sound): a paused stream keeps its queued
// sound, unmixed, until it is resumed or closed.
void pauseAudioStream(int streamID);
void resumeAudioStream(int streamID);
// The streams held now, in increasing order.
std::vector<int> pausedAudioStreams();

}  // namespace experimental
NS_CC_END
