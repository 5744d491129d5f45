// A fresh town save with a running scene, and an event host that records the gold and health the
// games' results hand to the event that opened them.
#pragma once

#include "../crafting/CraftingTestSupport.h"

#include "dungeon/events/PlotStepHost.h"
#include "dungeon/events/VornEventManager.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"

#include <string>
#include <vector>

namespace minigametest {

using cocos2d::Value;
using cocos2d::ValueMap;
using cocos2d::ValueVector;
using cocos2d::Vec2;

class GoldHost : public PlotStepHost {
 public:
  bool inDungeon() const override { return false; }
  void addGold(int amount) override { gold.push_back(amount); }
  // The camp's gain comes as a reward of the queue.
  bool queueCurrencyReward(int amount, int /*petBooks*/) override
  {
    gold.push_back(amount);
    return true;
  }
  void floatTip(int, int) override {}
  void playSound(int) override {}
  int coinExtra() const override { return 0; }
  std::vector<int> gold;
};

inline ValueVector ints(std::initializer_list<int> list)
{
  ValueVector out;
  for (int v : list) out.push_back(Value(v));
  return out;
}

// Event tables where option o pays o gold through a result of refresh type 0, and plot result p pays p gold.
inline void payingTables(const std::vector<int>& options, const std::vector<int>& plots)
{
  ValueMap trends;
  ValueMap results;
  for (int option : options) {
    ValueMap row;
    row["probability_list"] = Value(ints({100}));
    row["result_list"] = Value(ints({3900000 + option % 100000}));
    trends[std::to_string(option)] = Value(row);
    ValueMap result;
    result["refresh_type"] = Value(0);
    result["description"] = Value("900200");
    result["button_type"] = Value(1);
    result["result_type_list"] = Value(ints({36}));
    result["result_value_list"] = Value(ints({option}));
    results[std::to_string(3900000 + option % 100000)] = Value(result);
  }
  for (int plot : plots) {
    ValueMap result;
    result["refresh_type"] = Value(0);
    result["description"] = Value("900200");
    result["button_type"] = Value(1);
    result["result_type_list"] = Value(ints({36}));
    result["result_value_list"] = Value(ints({plot}));
    results[std::to_string(plot)] = Value(result);
  }
  VornEventManager::getInstance()->setTables({}, {}, trends, results, {});
}

inline std::vector<int> intList(const ValueMap& map, const char* key)
{
  std::vector<int> out;
  for (const Value& v : map.at(key).asValueVector()) out.push_back(v.asInt());
  return out;
}

class MiniGameTest : public craftingtest::CraftingTest {
 protected:
  void SetUp() override
  {
    CraftingTest::SetUp();
    VornEventManager::destroyInstance();
    VornEventManager::getInstance()->setHost(&host);
    VornEventManager::getInstance()->setEventCell(Vec2(3, 4));
    visibleFlags.clear();
    listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "EVENT_LAYER_SET_VISIBLE", [this](cocos2d::EventCustom* event) { visibleFlags.push_back(*static_cast<bool*>(event->getUserData())); });
  }
  void TearDown() override
  {
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    VornEventManager::getInstance()->setHost(nullptr);
    VornEventManager::destroyInstance();
  }
  template <class T>
  T* find() const
  {
    for (cocos2d::Node* child : scene->getChildren()) {
      if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
  }
  // Presses a named menu item of the running scene, as a tap on it does.
  bool press(const std::string& name)
  {
    auto* item = dynamic_cast<cocos2d::MenuItem*>(driver.findNode(name));
    if (!item || !item->isEnabled()) return false;
    item->activate();
    driver.step(2);
    return true;
  }
  void seconds(float s) { driver.step(static_cast<int>(s * 60) + 1); }
  // Drags in small steps from one point to another.
  void dragPath(const std::vector<Vec2>& points)
  {
    driver.touchDown(points.front());
    driver.step(1);
    for (size_t i = 1; i < points.size(); ++i) {
      driver.touchMove(points[i]);
      driver.step(1);
    }
    driver.touchUp(points.back());
    driver.step(1);
  }
  // Points on a circle around the centre, clockwise on screen, from one angle to another (degrees
  // clockwise from the positive x axis).
  static std::vector<Vec2> arc(const Vec2& centre, float radius, float from, float to, float step)
  {
    std::vector<Vec2> points;
    const float sign = to >= from ? 1.f : -1.f;
    for (float a = from; sign * (to - a) >= 0; a += sign * step) {
      const float r = a * 3.14159265f / 180;
      points.emplace_back(centre.x + radius * std::cos(r), centre.y - radius * std::sin(r));
    }
    return points;
  }

  GoldHost host;
  std::vector<bool> visibleFlags;
  cocos2d::EventListenerCustom* listener = nullptr;
};

}  // namespace minigametest
