#pragma once

#include "ui/BaseLayer.h"

#include <memory>
#include <vector>

struct BuffData;

// The popup that explains the hero's buffs: one row per buff with an icon (icon, effect lines,
// timer line), separators between rows, on a 320-wide panel. Built once; the next touch anywhere
// closes it.
class BuffTipsLayer : public BaseLayer {
 public:
  static constexpr float kPanelWidth = 320.0f;
  static constexpr float kLineOverlap = 6.0f;
  static constexpr const char* kRowName = "desNode";

  using BuffList = std::vector<std::shared_ptr<BuffData>>;

  // The tips of the hero's buffs.
  static BuffTipsLayer* create();
  // The tips of the given buffs (the gallery's samples).
  static BuffTipsLayer* create(const BuffList& buffs);
  ~BuffTipsLayer() override = default;

  void buildTips(const BuffList& buffs);
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

  cocos2d::Node* panel() const { return _panel; }
  cocos2d::ui::Scale9Sprite* background() const { return _background; }

 private:
  BuffTipsLayer() = default;

  cocos2d::Node* _panel = nullptr;
  cocos2d::ui::Scale9Sprite* _background = nullptr;
};
