#pragma once

#include "cocos2d/scene/Node.h"

#include <string>

namespace cocos2d {
class Label;
class Sprite;
}  // namespace cocos2d
namespace spine {
class SkeletonAnimation;
}

// How one running skill looks: an entry of "skillEffect.plist".
class SkillEffectData : public cocos2d::Node {
 public:
  static SkillEffectData* create(int effectId);
  void loadData(int effectId);

  int getEffectId() const { return _effectId; }
  const std::string& getIcon() const { return _icon; }
  const std::string& getSpine() const { return _spine; }
  int getRoleNode() const { return _roleNode; }
  int getRepeat() const { return _repeat; }
  int getBuffType() const { return _buffType; }

 private:
  SkillEffectData() = default;

  int _effectId = 0;
  std::string _icon;
  std::string _spine;
  int _roleNode = 0;
  int _repeat = 0;
  int _buffType = 0;
};

// The visual effect of a running skill on its actor: kinds 1 to 3 a skeleton at the actor's
// bottom, centre or icon mount, kind 4 an icon with a counter for the buff icon bar.
class SkillEffect : public cocos2d::Node {
 public:
  static SkillEffect* create(SkillEffectData* data, int kind);
  ~SkillEffect() override;

  void initWithData(SkillEffectData* data, int kind);
  void setCount(int count);
  void refreshCounter();
  void prepareRemove();

  bool isFinished() const { return _finished; }
  int getEffectKind() const { return _effectKind; }
  int getCount() const { return _count; }
  SkillEffectData* getEffectData() const { return _effectData; }
  spine::SkeletonAnimation* getSkeleton() const { return _skeleton; }
  cocos2d::Label* getCounterLabel() const { return _counterLabel; }
  cocos2d::Sprite* getIconSprite() const { return _iconSprite; }

 private:
  SkillEffect() = default;
  std::string animationName(const char* base) const;
  void buildSkeleton();
  void buildIcon();

  bool _finished = false;
  spine::SkeletonAnimation* _skeleton = nullptr;
  SkillEffectData* _effectData = nullptr;
  int _effectKind = 0;
  int _count = 1;
  cocos2d::Label* _counterLabel = nullptr;
  cocos2d::Sprite* _iconSprite = nullptr;
};
