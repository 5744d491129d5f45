#pragma once

#include "../road/RoadDriver.h"
#include "../support/FreshDataFolder.h"

#include "app/LoadingLayer.h"
#include "data/DataController.h"
#include "state/GameController.h"
#include "town/TownsNPCManager.h"
#include "town/EventLayer.h"
#include "town/TownsRootLayer.h"
#include "web/WebRequestController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <string>

namespace town_buildings {

// The hub reached through the loading screen, as the game does, with its ring settled.
inline TownsRootLayer* reachTown(RoadDriver& road)
{
  if (!road.reachStartScreen()) return nullptr;
  GameController::getInstance()->createDefaultTable();
  TownsNPCManager::getInstance()->reset();
  DataController::setNeedShowBlackText(false);  // the opening story has its own test
  cocos2d::Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  if (!road.waitFor("TownsRootLayer", 12)) return nullptr;
  road.driver().step(40);
  return TownsRootLayer::getInstance();
}

// The town once the launch's switch reply has turned the videos on: entered again, so its banner
// is built with the switch on. Null when no reply came.
inline TownsRootLayer* reachTownWithVideoSwitch(RoadDriver& road)
{
  if (!reachTown(road)) return nullptr;
  WebRequestController* web = WebRequestController::getInstance();
  for (int i = 0; i < 600 && !web->getSwitches().video; ++i) road.driver().step();
  if (!web->getSwitches().video) return nullptr;
  cocos2d::Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  if (!road.waitFor("LoadingLayer", 2) || !road.waitFor("TownsRootLayer", 12)) return nullptr;
  road.driver().step(40);
  return TownsRootLayer::getInstance();
}

// The world point at the centre of a named box of a building's skeleton.
inline cocos2d::Vec2 boxCentre(TownsBaseLayer* building, const std::string& box)
{
  cocos2d::Rect rect = building->getSkeleton()->getAttachmentBoundingBox(box);
  return building->convertToWorldSpace(cocos2d::Vec2(rect.getMidX(), rect.getMidY()));
}

inline std::string animationOn(spine::SkeletonAnimation* skeleton, int track)
{
  spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
  return entry && entry->animation ? entry->animation->name : "";
}

inline cocos2d::Node* findNamed(cocos2d::Node* root, const std::string& name)
{
  if (!root) return nullptr;
  if (root->getName() == name) return root;
  for (cocos2d::Node* child : root->getChildren()) {
    if (cocos2d::Node* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

inline EventLayer* eventDialog()
{
  return dynamic_cast<EventLayer*>(findNamed(cocos2d::Director::getInstance()->getRunningScene(), EventLayer::kName));
}

// The ring's place and scale once a camera move of the hub (0.3 s) has ended: moved by (dx, dy)
// from 60 points left and 100 up of its rest place.
inline void expectRingAt(RoadDriver& road, TownsRootLayer* town, float dx, float dy, float scale)
{
  road.driver().step(25);
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  EXPECT_FLOAT_EQ(town->getWheel()->getPositionX(), win.width / 2 - 60 + dx);
  EXPECT_FLOAT_EQ(town->getWheel()->getPositionY(), TownsRootLayer::kRingY + 100 + dy);
  EXPECT_FLOAT_EQ(town->getWheel()->getScale(), scale);
}

// Turns the ring to a building and lets it settle.
inline void face(RoadDriver& road, TownsRootLayer* town, int index)
{
  town->setBuildingIndex(index);
  road.driver().step(10);
}

}  // namespace town_buildings
