#pragma once

#include "cocos2d/base/Director.h"
#include "cocos2d/scene/Node.h"
#include "cocos2d/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scene_test {

using cocos2d::Director;
using cocos2d::Mat4;
using cocos2d::Node;
using cocos2d::Renderer;

// Shared record of life-cycle calls, "name:event".
using Journal = std::vector<std::string>;

// Records every life-cycle call, its draws (with their flags) and its updates.
template <class Base>
class Recording : public Base {
 public:
  static Recording* create(const std::string& name, Journal* journal)
  {
    auto* node = new Recording(name, journal);
    if (!node->init()) {
      delete node;
      return nullptr;
    }
    node->autorelease();
    return node;
  }

  void onEnter() override
  {
    Base::onEnter();
    record("enter");
  }
  void onEnterTransitionDidFinish() override
  {
    Base::onEnterTransitionDidFinish();
    record("enterDone");
  }
  void onExitTransitionDidStart() override
  {
    Base::onExitTransitionDidStart();
    record("exitStart");
  }
  void onExit() override
  {
    Base::onExit();
    record("exit");
  }
  void cleanup() override
  {
    Base::cleanup();
    record("cleanup");
  }
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override
  {
    Base::draw(renderer, transform, flags);
    record("draw");
    drawFlags.push_back(flags);
    lastDrawTransform = transform;
  }
  void update(float dt) override
  {
    updates.push_back(dt);
    record("update");
  }

  ~Recording() override { record("destroy"); }

  std::vector<uint32_t> drawFlags;
  std::vector<float> updates;
  Mat4 lastDrawTransform;

 private:
  Recording(const std::string& name, Journal* journal) : _journal(journal) { this->setName(name); }
  void record(const char* event) { _journal->push_back(this->getName() + ":" + event); }

  Journal* _journal;
};

using RecordingNode = Recording<Node>;
using RecordingScene = Recording<cocos2d::Scene>;

// A director freshly reset before and after each test, stepped at 60 frames per second.
class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    director = Director::getInstance();
    director->reset();
  }
  void TearDown() override { director->reset(); }

  void step(int frames = 1)
  {
    for (int i = 0; i < frames; ++i) {
      director->mainLoop(kFrame);
    }
  }

  // Runs a new scene and steps once so it is entered.
  cocos2d::Scene* runScene()
  {
    auto* scene = cocos2d::Scene::create();
    director->runWithScene(scene);
    step();
    return scene;
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  Director* director = nullptr;
  // Outlives the reset in TearDown, which still records exits and destructions.
  Journal journal;
};

}  // namespace scene_test
