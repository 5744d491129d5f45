// What the town screen tests share: reaching the town through the loading screen and reading
// its nodes back.
#pragma once

#include "../road/RoadDriver.h"
#include "../support/LogCapture.h"
#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"

#include "app/LoadingLayer.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "hero/HeroManager.h"
#include "home/HomeWiring.h"
#include "hero/ZevuziDodOrazeru.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/runtime/WeatherSystemManager.h"
#include "items/ItemEffects.h"
#include "modes/AdventureLicenseManager.h"
#include "state/GameController.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "quests/ActivityManager.h"
#include "shop/ExploreSupplyManager.h"
#include "town/TownsShopLayer.h"
#include "town/TownRing.h"
#include "town/TownScreens.h"
#include "town/TownsNPCManager.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"

#include "cocos2d/math/AffineTransform.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace townscreen {

using namespace cocos2d;
using Kind = TownsBuildingLayer::Kind;

inline TownsRootLayer* reachTown(RoadDriver& road)
{
  if (!road.reachStartScreen()) return nullptr;
  // The town is reached by a made character: its game-state and explorer supply tables.
  GameController::getInstance()->createDefaultTable();
  ExploreSupplyManager::getInstance()->createTable();
  TownsNPCManager::getInstance()->reset();
  DataController::setNeedShowBlackText(false);  // the opening story has its own test
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  if (!road.waitFor("TownsRootLayer", 12)) return nullptr;
  road.driver().step(30);
  return TownsRootLayer::getInstance();
}

inline int countNamed(Node* root, const std::string& name)
{
  int count = root->getName() == name ? 1 : 0;
  for (Node* child : root->getChildren()) count += countNamed(child, name);
  return count;
}

inline std::string currentAnimation(spine::SkeletonAnimation* skeleton, int track)
{
  spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
  return entry && entry->animation ? entry->animation->name : "";
}

// The world point at the centre of a building's tap area.
inline Vec2 boundCentre(TownsBuildingLayer* building, const std::string& bound)
{
  const Rect box = building->getSkeleton()->getAttachmentBoundingBox(bound);
  return building->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
}

inline void settleRing(RoadDriver& road)
{
  road.driver().step(120);
}

class TownScreenTest : public ::testing::TestWithParam<test_support::TestLanguage> {};

}  // namespace townscreen
