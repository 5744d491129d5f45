#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <string>
#include <vector>

class GoodsData;

// The small pop-up beside a tapped goods icon. The preview view shows goods that are only offered:
// base values of their level and one "???" line per random attribute not rolled yet. The detailed
// view shows an owned goods: its score, its own values (green above its base record) and its real
// attribute, skill and suit lines. A touch outside the panel closes it and still reaches below.
class UnknownItemPanelLayer : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr float kScrollHeight = 160.0f;
  static constexpr float kBulletX = 30.0f;
  static constexpr float kDownArrowY = 102.0f;
  static constexpr const char* kScrollName = "equipScrollView";

  static UnknownItemPanelLayer* create(GoodsData* goods, bool detailed);
  // The goods icon views' tap opens this panel (GoodsView's panel factory).
  static void installAsGoodsPanel();
  // Random attributes an item of a rarity receives: the "???" lines of the preview.
  static int unknownLineCount(int rarity);
  // Parts whose base line is hit points and defence.
  static bool isArmourPart(int part);
  static float lineHeight(int language);
  static float textRaise(int language);

  void registerTouchListener();
  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);

  // --- Read back ---
  // The panel's frame; hosts may add their buttons to it.
  cocos2d::Sprite* getBackground() const { return _background; }
  cocos2d::Sprite* getIcon() const { return _icon; }
  cocos2d::Sprite* getUpArrow() const { return _upArrow; }
  cocos2d::Sprite* getDownArrow() const { return _downArrow; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scroll; }
  float getContentHeight() const { return _contentHeight; }
  // The texts of the bulleted lines, top to bottom.
  std::vector<std::string> lineTexts() const;
  // The base-value labels in reading order ("Attack ", "12", "-", "20", ...).
  std::vector<cocos2d::Label*> baseValueLabels() const { return _baseLabels; }

 private:
  UnknownItemPanelLayer();
  ~UnknownItemPanelLayer() override = default;
  bool init(GoodsData* goods, bool detailed);
  void buildView(GoodsData* goods, bool detailed);
  void addBaseLine(GoodsData* goods, bool detailed, const cocos2d::ValueMap* level);
  cocos2d::Label* addLine(const std::string& text, const cocos2d::Color3B& colour, bool setsTop);
  // The forged-quality line of worn parts 1 to 8; a codex suit shows its mark in place of the bullet.
  void addGhostIslandLine(GoodsData* goods);
  // The suit's first line: no bullet, its left edge 7 points left of the bullets.
  void addSuitTitle(const std::string& text);

  cocos2d::Sprite* _background = nullptr;
  cocos2d::Sprite* _upArrow = nullptr;
  cocos2d::Sprite* _downArrow = nullptr;
  cocos2d::Sprite* _icon = nullptr;
  cocos2d::extension::ScrollView* _scroll = nullptr;
  cocos2d::Layer* _lines = nullptr;
  cocos2d::Label* _previous = nullptr;
  cocos2d::Sprite* _bullet = nullptr;
  float _bulletY = 0.0f;
  cocos2d::EventListenerTouchOneByOne* _listener = nullptr;
  std::vector<cocos2d::Label*> _baseLabels;
  std::vector<cocos2d::Label*> _lineLabels;
  float _top = 0.0f;
  float _bottom = 0.0f;
  float _lineHeight = 32.0f;
  float _raise = 10.0f;
  float _contentHeight = 0.0f;
};
