/*
 * Builds the ordered list of arrival steps from a snapshot of facts and separately decides which
 * game-over screen follows a run. Neither function changes any state, and the order of the pushes
 * is the order of the steps. Two cases end the list early: a bar run on the first arrival, and the
 * ghost island.
 */
#include "town/TownArrival.h"

std::vector<TownArrival::Step> TownArrival::plan(const Facts& facts)
{
  std::vector<Step> steps{Step::ActivityBuffs, Step::VersionCheck};
  if (facts.heroLevel >= kAchievementLevel) steps.push_back(Step::HeroLevelAchievement);
  if (!facts.tetrisUnlocked && facts.totalMaxFloor >= kTetrisFloor) steps.push_back(Step::UnlockTetris);
  if (facts.firstArrival) {
    // Stands before the bar-run return, so the prompt is kept in that shorter plan too.
    if (facts.backFromRun && facts.ratingSwitch && !facts.ratingGiven && facts.ratingNewDay) {
      steps.push_back(Step::RatingPrompt);
    }
    if (facts.barRun) {
      steps.push_back(Step::Comics);
      return steps;
    }
    steps.push_back(facts.crashed ? Step::CrashDialog : Step::BuffBar);
    steps.push_back(Step::PlaceNpcs);
  }
  if (facts.mode == 4 || facts.mode == 5) steps.push_back(Step::GhostRewards);
  if (facts.ghostIsland) {
    steps.push_back(Step::GhostComics);
    return steps;
  }
  if (!facts.crashed && facts.petUnlocked && !facts.announcementSwitchedOff) steps.push_back(Step::PetsNotice);
  steps.push_back(Step::ViolationTips);
  // Strictly above the limit, so the guide starts at level 6, while the achievement above already
  // counts level 60 itself.
  if (!facts.bagGuideDone && facts.heroLevel > kBagGuideLevel) steps.push_back(Step::BagGuideDialog);
  steps.push_back(Step::MinorPlayTime);
  steps.push_back(Step::MailLetter);
  steps.push_back(Step::Comics);
  steps.push_back(Step::IdentityCheck);
  if (facts.payFailureMark) steps.push_back(Step::PayFailureDialog);
  return steps;
}

TownArrival::GameOver TownArrival::gameOver(int mode, bool needDream, bool needEndless, int endlessReached,
                                            int endlessCounted, bool bossKilled)
{
  GameOver result;
  if (mode == 2 && needDream) result.dream = true;
  if (mode == 3 && needEndless) {
    result.endless = true;
    // Needs both a new best and the kill: reaching 30 with 20 counted raises the difficulty only
    // if the boss died.
    result.raiseEndlessDifficulty = endlessReached > endlessCounted && bossKilled;
  }
  return result;
}
