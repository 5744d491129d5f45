/*
 * Adapts the game controller to the two interfaces through which the settings and the wealth bars
 * read their values. install registers one static adapter for each, so the registered pointers
 * stay valid after it returns and a second call registers the same objects.
 */
#include "state/GameStatePorts.h"

#include "data/GameSettings.h"
#include "data/HeaderStringConstants.h"
#include "state/GameController.h"
#include "ui/WealthStatusBar.h"

namespace {

constexpr int kDungeonLocation = 2;

GameController* game() { return GameController::getInstance(); }

class SwitchStore : public GameSettings::Store {
 public:
  int readSwitch(GameSettings::Switch which) override
  {
    // Any switch other than Sound reads the music flag.
    return which == GameSettings::Switch::Sound ? game()->getSoundFlagFromDb() : game()->getMusicFlagFromDb();
  }
};

class WealthAmounts : public WealthStatusBar::AmountSource {
 public:
  // The chosen mode counts only at location 2; anywhere else the amounts are read for mode 1.
  int currentMode() override { return game()->getLocation() == kDungeonLocation ? game()->getChooseVornMode() : 1; }

  int amountOf(WealthStatusBar::Counter counter, int mode) override
  {
    switch (counter) {
      case WealthStatusBar::GOLD: return game()->getGold(mode);
      // Diamonds and the dream score ignore the mode; the other counters are kept per mode.
      case WealthStatusBar::DIAMOND: return game()->getDiamond(kSaveDatabaseName);
      case WealthStatusBar::DREAM: return game()->getDreamScore();
      case WealthStatusBar::ERMN: return game()->getErmn(mode);
      case WealthStatusBar::ERMS: return game()->getErms(mode);
      case WealthStatusBar::STONE: return game()->getStrengtheningStone(mode);
      case WealthStatusBar::HAMMER: return game()->getModificationHammer(mode);
      case WealthStatusBar::SOUL: return game()->getSoulCurrency(mode);
      // The end marker is no counter and falls through to the 0 below.
      case WealthStatusBar::COUNTER_COUNT: break;
    }
    return 0;
  }
};

}  // namespace

void GameStatePorts::install()
{
  static SwitchStore switches;
  static WealthAmounts wealth;
  GameSettings::shared().setStore(&switches);
  WealthStatusBar::setAmountSource(&wealth);
}
