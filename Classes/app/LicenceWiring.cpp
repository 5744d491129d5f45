/*
 * Connects the season pass to the rest of the game: its tables and saved rows, the privileges it
 * grants, the two ways to unlock the paid track and the screens that open it. Installing only
 * registers callbacks; the work happens when they run, and those that need the saved state load it
 * first. Loading reads the pass and its extra rewards together, once for each manager object, and
 * a single shared mark records that. Forgetting either manager clears the mark, so the next load
 * reads both again.
 */
#include "app/LicenceWiring.h"

#include "hero/CompetenceLayer.h"
#include "hero/CompetenceManager.h"
#include "hero/NewGameTables.h"
#include "items/ItemEffects.h"
#include "modes/AdventureLicenseExtraRewardManager.h"
#include "modes/AdventureLicenseLayer.h"
#include "modes/AdventureLicenseManager.h"
#include "shop/PurchaseDelivery.h"
#include "state/GameReset.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"

namespace {

constexpr int kResetOrder = GameReset::kSecondGroup + 26;
constexpr float kPreviewDelay = 0.3f;
constexpr int kLicenceItemType = 25;
constexpr int kItemUseSound = 111;
constexpr const char* kUnlockNoticeText = "513078";

// The manager whose row was loaded; a forgotten one is loaded again.
const AdventureLicenseManager* loadedFor = nullptr;

AdventureLicenseManager* licence() { return AdventureLicenseManager::getInstance(); }
AdventureLicenseExtraRewardManager* gift() { return AdventureLicenseExtraRewardManager::getInstance(); }

// Holds no copy: each question goes to the current manager, so one that was forgotten and made
// again is picked up without installing anew. It does not load the row itself.
class LicencePrivileges : public PrivilegeSource {
 public:
  bool isPaidTrackUnlocked() const override { return licence()->getUnlockState() != 0; }
  int getPurchaseCount() const override { return licence()->payNum; }
  std::string getResetTime() const override { return licence()->resetTime; }
};

// Either manager forgotten: the next load reads both rows again.
void forgetSeasonPass()
{
  AdventureLicenseManager::forgetInstance();
  // Comparing pointers is not enough, because a new manager could be given the old one's address;
  // the mark has to be cleared by hand.
  loadedFor = nullptr;
}

void forgetExtraRewards()
{
  AdventureLicenseExtraRewardManager::forgetInstance();
  // The mark belongs to the other manager, but load() reads both rows behind it, so clearing it is
  // what gets the extra rewards read again.
  loadedFor = nullptr;
}

void forget()
{
  forgetSeasonPass();
  forgetExtraRewards();
}

AdventureLicenseLayer* open()
{
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  if (!scene) return nullptr;
  // Must come before the screen is created, so that it is built from the saved row.
  LicenceWiring::load();
  AdventureLicenseLayer* screen = AdventureLicenseLayer::create();
  if (screen) scene->addChild(screen, AdventureLicenseLayer::kZOrder);
  return screen;
}

}  // namespace

namespace LicenceWiring {

void load()
{
  AdventureLicenseManager* manager = licence();
  if (loadedFor == manager) return;
  // Set before the work starts, so a call that comes back here from one of the steps below returns
  // at once instead of starting over.
  loadedFor = manager;
  // The order matters: tables first, then the rows, then the season check. A season reset also
  // advances the extra rewards through a hook, so their row has to be read by then.
  manager->createTable();
  (void)gift()->upgradeTable();
  manager->initData();
  (void)manager->loadSavedRow(1);
  (void)gift()->loadSavedRow(1);
  manager->loadLicenseState();
  manager->checkSeasonReset(false);
  // Last, so the privileges reflect a season that the check has just reset.
  CompetenceManager::getInstance()->refreshPrivileges();
}

bool isLoaded() { return loadedFor == licence(); }

void loadForTown()
{
  // Asked before load(), which sets the mark. On a first load the state and season were checked
  // just now; only a later arrival repeats those two steps.
  const bool loadedBefore = loadedFor == licence();
  load();
  if (!loadedBefore) return;
  licence()->loadLicenseState();
  licence()->checkSeasonReset(false);
}

// The town's column entry has played its click already.
void openScreen() { (void)open(); }

// The leading :: picks the file's own helper; without it the function would call itself.
void forgetSeasonPass() { ::forgetSeasonPass(); }

void forgetExtraRewards() { ::forgetExtraRewards(); }

void install()
{
  // Static because only its address is handed over, and it has to outlive this function.
  static LicencePrivileges privileges;
  CompetenceManager::setSource(&privileges);
  AdventureLicenseManager::Hooks hooks;
  hooks.beforeSeasonReset = [] { gift()->advanceGift(); };
  hooks.privilegesChanged = [] { CompetenceManager::getInstance()->refreshPrivileges(); };
  hooks.claimHintChanged = [] {
    if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->createRightTopNode();
  };
  AdventureLicenseManager::setHooks(std::move(hooks));
  // The town's licence badge reads the loaded season; building the town never loads it.
  TownsRootLayer::setLicenceHint([] { return loadedFor == licence() && licence()->hasReceivableReward(); });
  AdventureLicenseExtraRewardManager::setPaidTrackSource([] { return licence()->getUnlockState() != 0; });

  // The paid track is saved with the purchase's credit.
  PurchaseDelivery::setLicenceUnlock(
      [] {
        // Hands over the unlock's statements instead of running them, so they can be written
        // together with the purchase.
        load();
        return licence()->advancedUnlockSqls();
      },
      [] {
        licence()->noteAdvancedUnlockSaved();
        // Sent after the unlock is noted, so a listener that reads the manager finds the new
        // state.
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(AdventureLicenseManager::kRefreshEvent);
      });

  // The licence item unlocks the paid track as the purchase does.
  ItemEffects::install(kLicenceItemType, {[](ItemData*) {
                                            // Returns the reason the item cannot be used, or an
                                            // empty string when the paid track is still locked.
                                            load();
                                            return licence()->getUnlockState() != 0 ? std::string("the paid track is already unlocked")
                                                                                    : std::string();
                                          },
                                          [](ItemData*) {
                                            SoundController::PlaySoundWithType(kItemUseSound);
                                            if (!licence()->setAdvancedUnlock(1)) cocos2d::log("licence: the unlock was not saved");
                                            licence()->loadLicenseState();
                                            // Rebuilt after the state is read again, so the
                                            // licence badge is judged on the new state.
                                            if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->createRightTopNode();
                                            if (TipsLayer* note = TipsLayer::createSingle(LocalString::getLocalString(kUnlockNoticeText),
                                                                                          "", nullptr, "CENTER")) {
                                              note->setName("UnlockItemNote");
                                              note->show();
                                            }
                                          }});
  TownScreens::setOpener(TownScreen::AdventureLicence, openScreen);
  // The competence screen's button has played its sound already.
  CompetenceLayer::setLicenseOpener([] {
    AdventureLicenseLayer* screen = open();
    if (!screen) return false;
    // The delay runs as an action of the screen itself, so a screen closed within the 0.3 seconds
    // takes the pending call with it and the captured pointer is not used.
    screen->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(kPreviewDelay),
                                                cocos2d::CallFunc::create([screen] { screen->showUnlockPreview(); }), nullptr));
    return true;
  });

  NewGameTables::add(NewGameTables::kSeasonPass, "season pass", [] {
    // Forgetting first makes the tables come from fresh managers, with nothing of the previous
    // save held in memory.
    forget();
    licence()->createTable();
    gift()->createTable();
  });
  GameReset::addDrop(kResetOrder, "season pass", [] {
    // The reverse of the new-game order: the current managers drop their tables, then they are
    // forgotten, so the next load creates the tables and reads them anew.
    licence()->dropTable();
    gift()->dropTable();
    forget();
  });
}

}  // namespace LicenceWiring
