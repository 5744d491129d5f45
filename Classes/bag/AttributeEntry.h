#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

class SkillData;

// One attribute row of the skills page: a red or blue passive skill with its name, its level and,
// while the row is selected and a point can be spent, a plus button that raises it.
class AttributeEntry : public cocos2d::Node {
 public:
  using Callback = std::function<void(cocos2d::Node*)>;
  static constexpr float kNameX = 80.0f;
  static constexpr float kLevelX = 196.0f;
  static constexpr float kLevelWithPlusX = 176.0f;
  // Room kept between the level's words and the plus button.
  static constexpr float kPlusGap = 2.0f;
  static constexpr float kSlideTime = 0.125f;
  // The entry's own run of the plus button's slide and fade.
  static constexpr int kSlideTag = 2503;

  static AttributeEntry* create(SkillData* data);
  bool initWithData(SkillData* data);
  bool init() override;

  void setData(SkillData* data);
  void setLevel(int level, int maxLevel);
  void setSelected(bool selected);

  bool isUpgradeItemVisible() const { return _upgradeItemVisible; }
  bool isSelected() const { return _selected; }
  SkillData* getData() const { return _data; }
  void setSelectCallback(const Callback& callback) { _selectCallback = callback; }
  void setUpgradeCallback(const Callback& callback) { _upgradeCallback = callback; }

  // Read back for the page and its tests.
  cocos2d::Label* getNameLabel() const { return _nameLabel; }
  cocos2d::Label* getLevelLabel() const { return _levelLabel; }
  cocos2d::MenuItemSprite* getUpgradeItem() const { return _upgradeItem; }
  cocos2d::Sprite* getSelectFrame() const { return _selectFrame; }
  cocos2d::Sprite* getBanner() const { return _banner; }
  // What a touch that ends at a world point does: the same as the listener.
  void tapAt(const cocos2d::Vec2& worldPoint);

 private:
  AttributeEntry() = default;
  // Node::setName names the node, so the shown name has its own setter.
  void setSkillName(const std::string& name);
  void updateLevelLabel();
  void updateUpgradeItem(bool selected);
  void showUpgradeItem();
  void hideUpgradeItem();
  float levelWithPlusX() const;
  bool containsWorldPoint(const cocos2d::Vec2& worldPoint) const;

  SkillData* _data = nullptr;
  cocos2d::Sprite* _banner = nullptr;
  cocos2d::Sprite* _selectFrame = nullptr;
  cocos2d::Label* _nameLabel = nullptr;
  cocos2d::Label* _levelLabel = nullptr;
  cocos2d::MenuItemSprite* _upgradeItem = nullptr;
  Callback _selectCallback;
  Callback _upgradeCallback;
  int _level = 0;
  int _maxLevel = 0;
  bool _selected = false;
  bool _upgradeItemVisible = false;
};
