#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

namespace cocos2d::extension {
class ScrollView;
}

// One reward entry of the choice dialog: the goods with its count, its name and the picks made
// for it between a minus and a plus button.
class ToolPackageCell : public cocos2d::Node {
 public:
  using Change = std::function<void(ToolPackageCell*, int)>;
  static constexpr float kWidth = 398.0f;
  static constexpr float kHeight = 95.0f;
  static constexpr int kClickSound = 140;

  static ToolPackageCell* create(const std::string& entry, Change change, cocos2d::extension::ScrollView* scroll);

  void addCount(int delta);
  int getCount() const { return _count; }
  const std::string& getEntry() const { return _entry; }
  // A tap on the plus (+1) or minus (-1) button, as the touch handlers run it.
  void pressButton(int delta);
  cocos2d::Node* getPlus() const { return _plus; }
  cocos2d::Node* getMinus() const { return _minus; }

 private:
  ToolPackageCell() = default;
  bool init(const std::string& entry, Change change, cocos2d::extension::ScrollView* scroll);

  std::string _entry;
  Change _change;
  cocos2d::extension::ScrollView* _scroll = nullptr;
  int _count = 0;
  int _armed = 0;
  cocos2d::Vec2 _start;
  cocos2d::Label* _countLabel = nullptr;
  cocos2d::Sprite* _plus = nullptr;
  cocos2d::Sprite* _minus = nullptr;
};
