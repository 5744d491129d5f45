/*
 * Gives event tests a running scene, a log of listener calls and ways to send touches straight to
 * the dispatcher. Listeners from listenTouches() append entries to calls, sendTouch() and tap()
 * trigger them, and takeCalls() hands the entries over for comparison.
 */
#pragma once

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/event/EventTouch.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A running scene on the director (no view), a log of listener calls and touch helpers.
class EventTestScene : public testing::Test {
 protected:
  void SetUp() override
  {
    director = cocos2d::Director::getInstance();
    dispatcher = director->getEventDispatcher();
    scene = cocos2d::Scene::create();
    director->runWithScene(scene);
    // runWithScene() only queues the scene; this first frame enters it, so isRunning() would fail
    // without it.
    director->mainLoop(1.0f / 60.0f);
    ASSERT_TRUE(scene->isRunning());
  }

  // The director is a singleton, so its state would otherwise carry over into the next test.
  void TearDown() override { cocos2d::Director::getInstance()->reset(); }

  cocos2d::Node* addNode(cocos2d::Node* parent, int z = 0)
  {
    cocos2d::Node* node = cocos2d::Node::create();
    parent->addChild(node, z);
    return node;
  }

  // A one-by-one listener on node that logs "name:began" etc. and claims when told to.
  cocos2d::EventListenerTouchOneByOne* listenTouches(cocos2d::Node* node, const std::string& name, bool claim = false,
                                                     bool swallow = false)
  {
    auto* listener = cocos2d::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [this, name, claim](cocos2d::Touch*, cocos2d::Event*) {
      calls.push_back(name + ":began");
      // Only a listener that returns true here gets the later moved, ended or cancelled calls for
      // this touch.
      return claim;
    };
    listener->onTouchMoved = [this, name](cocos2d::Touch*, cocos2d::Event*) { calls.push_back(name + ":moved"); };
    listener->onTouchEnded = [this, name](cocos2d::Touch*, cocos2d::Event*) { calls.push_back(name + ":ended"); };
    listener->onTouchCancelled = [this, name](cocos2d::Touch*, cocos2d::Event*) {
      calls.push_back(name + ":cancelled");
    };
    // With a null node the listener is returned unregistered, and the caller must add it to the
    // dispatcher.
    if (node) {
      dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    }
    return listener;
  }

  void sendTouch(cocos2d::EventTouch::EventCode code, cocos2d::Touch* touch = nullptr)
  {
    cocos2d::EventTouch event;
    event.setEventCode(code);
    // Reusing one touch object lets a claim made at BEGAN still match at MOVED and ENDED.
    event.setTouches({touch ? touch : &defaultTouch});
    dispatcher->dispatchEvent(&event);
  }

  // BEGAN, MOVED, ENDED for one touch.
  void tap()
  {
    sendTouch(cocos2d::EventTouch::EventCode::BEGAN);
    sendTouch(cocos2d::EventTouch::EventCode::MOVED);
    sendTouch(cocos2d::EventTouch::EventCode::ENDED);
  }

  std::vector<std::string> takeCalls()
  {
    std::vector<std::string> taken;
    // The swap empties the log, so the next call returns only entries made since.
    taken.swap(calls);
    return taken;
  }

  cocos2d::Director* director = nullptr;
  cocos2d::EventDispatcher* dispatcher = nullptr;
  cocos2d::Scene* scene = nullptr;
  cocos2d::Touch defaultTouch;
  std::vector<std::string> calls;
};
