/*
 * Plain arithmetic on stages, floors and seconds, without any state of its own.
 */
#include "modes/EndlessRules.h"

#include <algorithm>
#include <cstdio>

int EndlessRules::openNormalStages(int unlockedDifficulty, int deepestFloor)
{
  // Difficulty 3 at floor 27 gives 2 * 10 + 2 = 22 open stages.
  const int open = (unlockedDifficulty - 1) * kStagesPerDifficulty + deepestFloor / kFloorsPerStage;
  return std::clamp(open, 0, kStagesPerList);
}

int EndlessRules::openHardStages(int bestStage)
{
  if (!hardListOpen(bestStage)) return 0;
  // A best stage of 40 opens 40 - 39 = 1 row, stage 41.
  return std::min(bestStage - (kStagesPerList - 1), kStagesPerList);
}

int EndlessRules::shownNumber(int stage)
{
  int shown = stage > kStagesPerList ? stage - kStagesPerList : stage;
  return std::min(shown, kStagesPerList);
}

int EndlessRules::startedStage(int stage)
{
  // Stages past 80 start stage 80; lower ones pass unchanged.
  return stage - kStagesPerList > kStagesPerList ? kLastStage : stage;
}

std::string EndlessRules::timeString(int seconds)
{
  seconds = std::max(seconds, 0);
  char text[16];
  // 3725 gives 01:02:05; hours wrap at 100, which keeps two digits.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 100, seconds / 60 % 60, seconds % 60);
  return text;
}
