#pragma once

#include "story/CartoonContentNode.h"
#include "story/CartoonManager.h"
#include "ui/BlackTextLayer.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

namespace test_support {

// The comic on top of the running scene (the one the player reads), or none.
inline CartoonContentNode* topComic()
{
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  if (!scene) return nullptr;
  cocos2d::Node* top = nullptr;
  for (cocos2d::Node* child : scene->getChildren()) {
    if (child->getName() == "ComicPagesLayer" && (!top || child->getLocalZOrder() >= top->getLocalZOrder())) top = child;
  }
  if (!top || top->getChildren().empty()) return nullptr;
  for (cocos2d::Node* child : top->getChildren().front()->getChildren()) {
    if (auto* comic = dynamic_cast<CartoonContentNode*>(child)) return comic;
  }
  return nullptr;
}

// Taps through black-screen texts (once their hint is up) and comics (page by page, then the close
// button), as a player reads them. True when one was on screen; false after the time limit too.
inline bool passStoryScreens(cocos2d::testing::TestDriver& driver, float seconds = 90)
{
  bool seen = false;
  const cocos2d::Vec2 middle = cocos2d::Director::getInstance()->getWinSize() / 2;
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    auto* text = dynamic_cast<BlackTextLayer*>(driver.findNode("BlackTextLayer"));
    CartoonContentNode* comic = topComic();
    if (!text && !comic) return seen;
    seen = true;
    if (text) {
      if (text->isClosable()) driver.tap(middle);
      driver.step();
      continue;
    }
    cocos2d::Menu* close = comic->getCloseMenu();
    if (close && close->isVisible()) {
      driver.tap(close->getParent()->convertToWorldSpace(close->getPosition()));
    } else {
      driver.tap(middle);
    }
    driver.step(20);
  }
  return seen;
}

// The town's comics marked read, as for a player past them: town screens under test then open no
// comic over themselves.
inline void markTownComicsShown()
{
  CartoonManager* comics = CartoonManager::getInstance();
  for (int id : {90101, 90102, 90103, 90201, 90202}) comics->unlockCartoon(id);
  (void)comics->saveAll();
}

}  // namespace test_support
