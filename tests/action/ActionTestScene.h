#pragma once

#include "cocos2d/base/Director.h"
#include "cocos2d/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A node that reports its destruction and records what its update() saw.
class TrackedNode : public cocos2d::Node {
 public:
  static TrackedNode* create(bool* destroyed = nullptr)
  {
    auto* node = new TrackedNode();
    node->_destroyed = destroyed;
    node->init();
    node->autorelease();
    return node;
  }
  ~TrackedNode() override
  {
    if (_destroyed) {
      *_destroyed = true;
    }
  }
  void update(float) override { seenInUpdate.push_back(getPositionX()); }

  std::vector<float> seenInUpdate;

 private:
  bool* _destroyed = nullptr;
};

// A running scene on the director (no view) with one node in it; frames are stepped by hand.
class ActionTestScene : public testing::Test {
 protected:
  void SetUp() override
  {
    director = cocos2d::Director::getInstance();
    scene = cocos2d::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.0f);
    node = cocos2d::Node::create();
    scene->addChild(node);
    ASSERT_TRUE(node->isRunning());
  }

  void TearDown() override { cocos2d::Director::getInstance()->reset(); }

  void frames(int count, float dt = 0.25f)
  {
    for (int i = 0; i < count; ++i) {
      director->mainLoop(dt);
    }
  }

  std::function<void()> record(const std::string& what)
  {
    return [this, what] { calls.push_back(what); };
  }

  cocos2d::Director* director = nullptr;
  cocos2d::Scene* scene = nullptr;
  cocos2d::Node* node = nullptr;
  std::vector<std::string> calls;
};
