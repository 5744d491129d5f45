// A save with every feature open, reached the way a player's save gets there: the hero levelled by
// experience, the normal mode's floors walked to floor 100 and the dream mode opened by its boss,
// the missions' feature unlocks handed in, a pet, two races, two monster cards and the house (and,
// when asked, the dock) paid for. The town is then entered again, so the town arrival opens the
// rune-block puzzle as it does past floor 99 and every screen is built from the saved state.
#pragma once

#include "../road/RoadDriver.h"

#include "app/LoadingLayer.h"
#include "data/DataController.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "home/HomeIds.h"
#include "home/HomeManager.h"
#include "home/UnlockHeroHomeLayer.h"
#include "monsters/cards/MonsterCardManager.h"
#include "pets/PetManager.h"
#include "state/GameController.h"
#include "town/TownsNPCManager.h"
#include "town/TownsRootLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test_support {

struct UnlockedSave {
  static constexpr int kHeroLevel = 10;
  static constexpr int kDeepestFloor = 100;
  static constexpr int kPet = 101;
  static constexpr int kRaces[] = {104, 106};
  static constexpr int kCards = 2;
  static constexpr int kNormalMode = 1;
  static constexpr int kDreamMode = 2;

  // In a town the road reached: opens everything, enters the town again and answers its screen
  // (null when something did not open; the failures say what).
  static TownsRootLayer* open(RoadDriver& road, bool withDock = false)
  {
    GameController* game = GameController::getInstance();
    HeroManager* hero = HeroManager::getInstance();
    // Experience as the fights give it, one level's worth at a time.
    for (int tries = 0; hero->nowLevel < kHeroLevel && tries < 100; ++tries) {
      hero->addExp(std::max(1, hero->getBaseData()->exp - hero->nowExp + 1));
    }
    EXPECT_GE(hero->nowLevel, kHeroLevel) << "the hero did not level";
    // What the stairs write on reaching each floor, and what the dream mode's boss writes.
    for (int floor = 2; floor <= kDeepestFloor; ++floor) {
      if (game->getMaxFloor(kNormalMode, 1) < floor) game->setMaxFloor(kNormalMode, floor, 1);
      if (game->getVisitMaxFloor(kNormalMode, 1) < floor) game->setVisitMaxFloor(kNormalMode, 1, floor);
    }
    game->setUnlockVornMode(kDreamMode);

    TownsNPCManager* npcs = TownsNPCManager::getInstance();
    for (int feature : {UNLOCK_DAILY_DUPLICATE, UNLOCK_RUNES, UNLOCK_PET_EXPLORE, UNLOCK_HOME, UNLOCK_CARD}) {
      npcs->unlockFeature(feature);
    }
    EXPECT_NE(PetManager::getInstance()->obtainPet(kPet, false), nullptr) << "no pet " << kPet;

    ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
    for (int race : kRaces) {
      if (!races->getRaceById(race)) races->unlockRace(race);
      EXPECT_NE(races->getRaceById(race), nullptr) << "race " << race << " not recruited";
    }

    // Cards as a slain monster drops them: the first of the book the player does not own, until
    // kCards are owned (the book outlives one case in a program that walks every language).
    MonsterCardManager* cards = MonsterCardManager::getInstance();
    for (;;) {
      const std::vector<CardPtr> missing = cards->getNotOwnedCards();
      if (cards->getAllCards().size() - missing.size() >= static_cast<std::size_t>(kCards)) break;
      if (missing.empty()) {
        ADD_FAILURE() << "no card left to drop";
        break;
      }
      if (!cards->addCard(missing.front()->cardId)) {
        ADD_FAILURE() << "card " << missing.front()->cardId << " not added";
        break;
      }
    }

    // The house (and the dock) bought with their price, as the unlock screen's button does.
    HomeManager* home = HomeManager::getInstance();
    const auto pay = [game](const std::pair<int, int>& price) {
      if (price.first == HomeIds::kGold) game->addGold(kNormalMode, price.second);
      if (price.first == HomeIds::kDiamond) game->addDiamond(price.second);
    };
    if (!home->isUnlockHouse()) {
      pay(UnlockHeroHomeLayer::price(UnlockHeroHomeLayer::kVilla));
      UnlockHeroHomeLayer* screen = UnlockHeroHomeLayer::create(UnlockHeroHomeLayer::kVilla);
      if (screen) screen->unlock();
    }
    EXPECT_TRUE(home->isUnlockHouse()) << "the house was not bought";
    if (withDock && !home->isUnlockDockHouse()) {
      const auto price = UnlockHeroHomeLayer::price(UnlockHeroHomeLayer::kDock);
      pay(price);
      EXPECT_TRUE(home->unlockDockHouse(price.first, price.second)) << "the dock was not bought";
    }

    // Back into the town: its arrival opens the puzzle, and every button is built afresh.
    npcs->reset();
    DataController::setNeedShowBlackText(false);
    cocos2d::Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
    // The old town goes with its scene before the new one is built.
    for (int frame = 0; frame < 5 * 60 && road.driver().findNode("TownsRootLayer"); ++frame) road.driver().step();
    const bool entered = !road.driver().findNode("TownsRootLayer") && road.waitFor("TownsRootLayer", 12);
    TownsRootLayer* town = entered ? TownsRootLayer::getInstance() : nullptr;
    EXPECT_NE(town, nullptr) << "the town was not entered again";
    if (!town) return nullptr;
    // The chapters the deep floors brought are read through, as a player reads them.
    for (int round = 0; round < 5; ++round) {
      road.driver().step(30);
      if (!passStoryScreens(road.driver())) break;
    }
    // The puzzle's unlock popup drops in and flies out.
    for (int frame = 0; frame < 6 * 60 && (npcs->isShowingUnlock() || !npcs->unlockQueue().empty()); ++frame) {
      road.driver().step();
    }
    road.driver().step(30);
    const bool all = game->getUnlockDailyDuplicate() && game->getUnlockRunes() && game->getUnlockPet() &&
                     game->getUnlockPetExplore() && game->getUnlockHome() && game->getUnlockCard() &&
                     game->getUnlockTetris() && game->getCompleteMaxVornLevel() >= kDeepestFloor;
    EXPECT_TRUE(all) << "a feature stayed closed";
    return all ? town : nullptr;
  }
};

}  // namespace test_support
