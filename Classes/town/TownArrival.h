#pragma once

#include <vector>

// What runs when the player arrives in town, worked out from the facts of the moment; the town
// layer carries the steps out in order.
class TownArrival {
 public:
  enum class Step {
    ActivityBuffs,
    VersionCheck,
    HeroLevelAchievement,
    UnlockTetris,
    Comics,
    CrashDialog,
    BuffBar,
    PlaceNpcs,
    GhostRewards,
    GhostComics,
    PetsNotice,
    ViolationTips,
    BagGuideDialog,
    MinorPlayTime,
    MailLetter,
    IdentityCheck,
    PayFailureDialog,
    RatingPrompt,
  };

  struct Facts {
    bool firstArrival = true;
    bool barRun = false;       // the greedy bar's run flag
    bool ghostIsland = false;  // the ghost-island flag
    bool crashed = false;      // the last launch ended without a clean exit
    int mode = 1;
    int heroLevel = 1;
    int totalMaxFloor = 0;
    bool tetrisUnlocked = false;
    bool bagGuideDone = false;
    bool payFailureMark = false;
    bool petUnlocked = false;
    bool announcementSwitchedOff = false;  // the pets notice's "do not show again" box
    bool backFromRun = false;              // the loading screen came back from a run
    bool ratingSwitch = false;             // the server's "RATE" switch
    bool ratingGiven = false;              // the rating prompt was given once
    bool ratingNewDay = false;             // the network time is a later UTC day than the last prompt
  };

  // What the screens shown at init add after a run: the game-over screen of the dream or the
  // endless mode.
  struct GameOver {
    bool dream = false;
    bool endless = false;
    bool raiseEndlessDifficulty = false;
  };

  static constexpr int kTetrisFloor = 100;
  static constexpr int kAchievementLevel = 60;
  static constexpr int kBagGuideLevel = 5;

  static std::vector<Step> plan(const Facts& facts);
  // Set by the loading screen when it leads back to the town after a run; the town's first
  // arrival clears it.
  static bool isBackFromRun() { return backFromRun(); }
  static void setBackFromRun(bool on) { backFromRun() = on; }
  static GameOver gameOver(int mode, bool needDream, bool needEndless, int endlessReached, int endlessCounted,
                           bool bossKilled);
 private:
  static bool& backFromRun()
  {
    static bool flag = false;
    return flag;
  }
};
