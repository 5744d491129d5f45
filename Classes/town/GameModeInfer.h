#pragma once

// What the mode select tells the entrance building after it stored a difficulty the player chose.
class GameModeInfer {
 public:
  virtual ~GameModeInfer() = default;
  virtual void refreshDifficultySign() {}
};
