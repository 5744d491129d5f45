#pragma once

#include "cocos2d.h"

#include <functional>

class RunesData;

// One stone of the rune row: the rune's icon (locked or not), its name above and its "+N" mark.
// A tap on an unselected stone calls the select callback with the entry.
class RunesEntry : public cocos2d::Node {
 public:
  using SelectCallback = std::function<void(cocos2d::Node*)>;

  static RunesEntry* create(RunesData* rune);
  bool init() override;
  void setData(RunesData* rune);
  void setSelected(bool selected);
  bool isSelected() const { return _selected; }
  RunesData* getData() const { return _rune; }
  void setSelectCallback(const SelectCallback& callback) { _onSelect = callback; }

  // The frame of a rune's icon: "_locked.png" below level 1, ".png" otherwise.
  static std::string iconFrame(const RunesData* rune);
  // "+N" for a level above 1 (N = level - 1), empty otherwise.
  static std::string levelMark(int level);

  cocos2d::Sprite* getIcon() const { return _icon; }
  cocos2d::Sprite* getBackground() const { return _background; }
  cocos2d::Label* getNameLabel() const { return _nameLabel; }
  cocos2d::Label* getLevelLabel() const { return _levelLabel; }

 private:
  RunesEntry();

  RunesData* _rune = nullptr;
  cocos2d::Label* _nameLabel = nullptr;
  cocos2d::Label* _levelLabel = nullptr;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Sprite* _icon = nullptr;
  bool _selected = false;
  SelectCallback _onSelect;
};
