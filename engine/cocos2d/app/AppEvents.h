#pragma once

#include "cocos2d/base/Macros.h"

NS_CC_BEGIN

// Custom events the view sends from SDL's: the window leaves the foreground (sent before the
// application hears it) and comes back (sent after); an audio output device went away and one
// came back.
namespace AppEvents {
inline constexpr const char* kWillResignActive = "app_will_resign_active";
inline constexpr const char* kDidBecomeActive = "app_did_become_active";
inline constexpr const char* kAudioInterruptionBegan = "app_audio_interruption_began";
inline constexpr const char* kAudioInterruptionEnded = "app_audio_interruption_ended";
}  // namespace AppEvents

NS_CC_END
