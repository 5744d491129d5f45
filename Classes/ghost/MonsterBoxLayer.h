#pragma once

#include "cocos2d.h"

#include <string>

class MonsterBase;

// The read-only box of one monster's figures that slides in at the dungeon screen's upper left:
// head and name, gold and experience, attack, speed grade, health, defence, the five elements'
// attack and defence, and the weak element.
class MonsterBoxLayer : public cocos2d::Layer {
 public:
  static constexpr int kAttackText = 511001;
  static constexpr int kHealthText = 511002;
  static constexpr int kDefenceText = 511003;
  static constexpr int kWeakText = 511004;
  static constexpr float kSlideSeconds = 0.2f;
  static constexpr float kNameWidth = 150;
  static constexpr float kTopGap = 145;

  static MonsterBoxLayer* create(MonsterBase* monster);
  bool init(MonsterBase* monster);

  // One element's attack and defence icons and values (element 1 fire .. 5 dark).
  static cocos2d::Node* createElementRow(int element, const MonsterBase* monster, const std::string& font,
                                         const cocos2d::Color3B& valueColour, const cocos2d::Color3B& mutedColour,
                                         bool notMet, int mutedOpacity);
  static const char* elementWord(int element);
  // The name label's scale: 0.6, shrunk so that the name stays within 150 points.
  static float nameScale(float widthAtScaleOne);

  cocos2d::Node* getContainer() const { return _container; }

 protected:
  MonsterBoxLayer() = default;
  ~MonsterBoxLayer() override;

 private:
  void buildPanel();

  MonsterBase* _monster = nullptr;
  cocos2d::Sprite* _panel = nullptr;
  cocos2d::Node* _container = nullptr;
};
