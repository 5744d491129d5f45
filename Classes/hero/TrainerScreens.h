#pragma once

#include <functional>

class SlideInUILayer;

// The two screens behind the trainer's menu: entry 0 the stone upgrade (devour) screen, entry 1
// the race attribute training screen. The screen removes itself once it has slid out.
namespace TrainerScreens {

constexpr int kStoneUpgrade = 0;
constexpr int kRaceTraining = 1;

// Null for any other entry. onClosed runs after the player closed the screen; onAction after
// every devour or training.
SlideInUILayer* create(int entry, std::function<void()> onClosed, std::function<void()> onAction = nullptr);

}  // namespace TrainerScreens
