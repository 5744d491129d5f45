/*
 * Opens the pet layers over whatever is running and picks the place for the pet root screen: a
 * running dungeon takes it first, otherwise the town does. Each place hands the root its own
 * listener, which does the follow-up once the root closes: the dungeon resumes, the town saves the
 * worn goods and refreshes its pet figure. The other layers go straight onto the running scene and
 * need no listener.
 */
#include "app/PetScreenSet.h"

#include "dungeon/views/GameLayer.h"
#include "items/EquipmentManager.h"
#include "pets/PetDetailsLayer.h"
#include "pets/PetExploreLayer.h"
#include "pets/PetManager.h"
#include "pets/PetPerformLayer.h"
#include "pets/PetRootLayer.h"
#include "pets/PetWarehouseLayer.h"
#include "town/TownScreens.h"
#include "town/TownsNPCManager.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d/base/Log.h"

USING_NS_CC;

namespace {

constexpr int kDetailsZOrder = 999;

void saveWorn()
{
  EquipmentManager* goods = EquipmentManager::getInstance();
  if (!goods->saveWornEquipment(goods->getCurrentMode())) cocos2d::log("pets: the worn equipment was not saved");
}

// The dungeon resumes a frame after the pet screen closed, so the key that closed it stays there.
class DungeonPetListener : public PetRootLayerListener {
 public:
  void petRootLayerDidClose() override
  {
    // Interval, repeat and delay of 0 make this a single call on a later scheduler update. The
    // target is the static listener and not the closing layer, so the call survives the layer's
    // removal.
    Director::getInstance()->getScheduler()->schedule(
        [](float) {
          GameLayer* game = GameLayer::getInstance();
          // The dungeon may be gone by the time the call runs; the worn goods are still saved
          // then, though no screen is left to resume.
          if (!game) {
            saveWorn();
            return;
          }
          // The same return as from the bag: worn goods saved, the bar and the hero refreshed.
          game->resumeFromScreen();
          game->closeBagCallback();
        },
        this, 0.0f, 0, 0.0f, false, "PetResumeDungeon");
  }
};

// The town shows the battle pet again through the war-change notice its pet figure listens to.
class TownPetListener : public PetRootLayerListener {
 public:
  void petRootLayerDidClose() override
  {
    saveWorn();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(PetManager::kRefreshGoToWarEvent);
  }
};

// One static instance per place, so the address given to PetRootLayer::create stays valid however
// long the layer lives.
DungeonPetListener s_dungeon;
TownPetListener s_town;

}  // namespace

void PetScreenSet::showFeatureUnlocked()
{
  TownsNPCManager* town = TownsNPCManager::getInstance();
  town->pushUnlock(UNLOCK_PET);
  town->unlockShowView();
}

void PetScreenSet::showObtainPerformance(int petId, int performType)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  if (PetPerformLayer* layer = PetPerformLayer::create(petId, performType, nullptr)) scene->addChild(layer, PetPerformLayer::kZOrder);
}

void PetScreenSet::openPetRoot()
{
  GameLayer* game = GameLayer::getInstance();
  // A dungeon layer that exists but is detached or not running does not count, and the call falls
  // through to the town.
  if (game && game->getParent() && game->isRunning()) {
    PetRootLayer* root = PetRootLayer::create(&s_dungeon);
    // The root is made before the dungeon is paused: if create fails, no close notice would ever
    // come to resume it.
    if (!root) return;
    game->pauseUnderScreen();
    game->getParent()->addChild(root, PetRootLayer::kDungeonZOrder);
    return;
  }
  if (TownsRootLayer* town = TownsRootLayer::getInstance()) {
    if (PetRootLayer* root = PetRootLayer::create(&s_town)) town->addChild(root, PetRootLayer::kTownZOrder);
  }
}

void PetScreenSet::openPetPreparation()
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  if (PetWarehouseLayer* layer = PetWarehouseLayer::create()) scene->addChild(layer, kDetailsZOrder);
}

void PetScreenSet::openPetDetails(int petId)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  if (PetDetailsLayer* layer = PetDetailsLayer::create(petId)) scene->addChild(layer, kDetailsZOrder);
}

void PetScreenSet::openPetExpedition()
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  if (PetExploreLayer* board = PetExploreLayer::create()) scene->addChild(board, kDetailsZOrder);
}

void PetScreenSet::install()
{
  static PetScreenSet screens;
  PetScreens::install(&screens);
  TownScreens::setOpener(TownScreen::Pets, [] {
    // Without a battle pet the town button shows a tip in place of the root screen.
    if (!PetManager::getInstance()->getBattlePet()) {
      TipsLayer::createSingle(LocalString::getLocalString(std::to_string(kNoBattlePetText)), "", nullptr, "CENTER")->show();
      return;
    }
    PetScreens::get().openPetRoot();
  });
}
