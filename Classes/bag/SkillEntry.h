#pragma once

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <functional>
#include <string>

class FilterSprite;
class SkillData;

// One active skill of the skill tree: a red or blue banner, the icon, a select frame and the
// lock, select, addable and learn effects. The first tap selects it, a second tap on a selected,
// learnable, unlearned entry learns it.
class SkillEntry : public cocos2d::Node {
 public:
  using Callback = std::function<void(cocos2d::Node*)>;

  static SkillEntry* create(SkillData* data);
  bool initWithData(SkillData* data);
  bool init() override;

  void setData(SkillData* data);
  void setType(int type);
  void setIconName(const std::string& name);
  void setLocked(bool locked);
  void setCanLearn(bool canLearn);
  void updateBanner();
  void setHighlight(bool bright, bool addable);
  void setSelected(bool selected);
  void unlock(std::function<void()> callback);

  bool isSelected() const { return _selected; }
  bool isLocked() const { return _locked; }
  bool canLearn() const { return _canLearn; }
  bool isUnlocking() const { return _unlocking; }
  SkillData* getData() const { return _data; }
  void setSelectCallback(const Callback& callback) { _selectCallback = callback; }
  void setUpgradeCallback(const Callback& callback) { _upgradeCallback = callback; }

  // Read back for the page and its tests.
  const std::string& getBannerFrame() const { return _bannerFrame; }
  FilterSprite* getIcon() const { return _icon; }
  cocos2d::Sprite* getSelectFrame() const { return _selectFrame; }
  spine::SkeletonAnimation* getLockEffect() const { return _lockEffect; }
  spine::SkeletonAnimation* getSelectEffect() const { return _selectEffect; }
  spine::SkeletonAnimation* getAddableEffect() const { return _addableEffect; }
  spine::SkeletonAnimation* getLearnEffect() const { return _learnEffect; }
  // What a touch that ends at a world point does: the same as the listener.
  void tapAt(const cocos2d::Vec2& worldPoint);

 private:
  SkillEntry() = default;
  bool containsWorldPoint(const cocos2d::Vec2& worldPoint) const;
  static spine::SkeletonAnimation* makeEffect();

  SkillData* _data = nullptr;
  cocos2d::Sprite* _banner = nullptr;
  FilterSprite* _icon = nullptr;
  cocos2d::Sprite* _selectFrame = nullptr;
  spine::SkeletonAnimation* _lockEffect = nullptr;
  spine::SkeletonAnimation* _selectEffect = nullptr;
  spine::SkeletonAnimation* _addableEffect = nullptr;
  spine::SkeletonAnimation* _learnEffect = nullptr;
  Callback _upgradeCallback;
  Callback _selectCallback;
  std::string _iconName;
  std::string _bannerFrame;
  int _type = 0;
  bool _locked = true;
  bool _canLearn = false;
  bool _selected = false;
  bool _unlocking = false;
};
