#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

class RunesData;

// One rune stone of the race runes page's row: the stone, the rune's icon (locked or not), its
// level mark and its name above.
class NagaRunesEntry : public cocos2d::Node {
 public:
  static NagaRunesEntry* create(RunesData* rune);
  bool initWithData(RunesData* rune);
  bool init() override;
  void setData(RunesData* rune);
  void setSelected(bool selected);
  void setRuneName(const std::string& key);

  bool isSelected() const { return _selected; }
  RunesData* getData() const { return _rune; }
  void setSelectCallback(const std::function<void()>& callback) { _selectCallback = callback; }
  cocos2d::Label* getLevelLabel() const { return _levelLabel; }
  cocos2d::Sprite* getIcon() const { return _icon; }
  const std::string& getStoneFrame() const { return _stoneFrame; }
  // What a touch that ends at a world point does: the same as the listener.
  void tapAt(const cocos2d::Vec2& worldPoint);

 private:
  NagaRunesEntry();
  bool containsWorldPoint(const cocos2d::Vec2& point) const;

  cocos2d::Label* _nameLabel = nullptr;
  cocos2d::Label* _levelLabel = nullptr;
  cocos2d::Sprite* _stone = nullptr;
  cocos2d::Sprite* _icon = nullptr;
  bool _selected = false;
  std::function<void()> _selectCallback;
  RunesData* _rune = nullptr;
  std::string _stoneFrame;
};
