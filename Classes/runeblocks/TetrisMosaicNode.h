#pragma once

#include "cocos2d.h"

#include <array>
#include <string>
#include <utility>

class TetrisBagNode;
class TetrisPuzzleNode;
struct BuffData;

// Tab 1 of the rune-block screen: the board of the drawing the page works on, a list to equip
// another owned drawing, what the board grants (colour bonuses and counts, blocks laid, talent
// level), the bag in its laying mode and, for race 7, the page tabs of the race drawing.
class TetrisMosaicNode : public cocos2d::Node {
 public:
  static constexpr int kRows = 4;
  static constexpr int kBonusEffect = 423;
  static constexpr const char* kAttackIcon = "ui_runeblock_icon_atk.png";

  static TetrisMosaicNode* create();
  ~TetrisMosaicNode() override;
  bool init() override;
  void showView();
  void createMapList();
  void createAttributeView();
  void createPuzzleNode();
  void createBagNode();
  void refreshView();
  void refreshSelectIcon();
  void showBubble(const cocos2d::Vec2& point, const std::string& text);
  void removeBubble();
  static std::pair<std::string, std::string> getAttributeIconInfo(const BuffData& buff);
  // The text a colour row shows for a buff value, its stack count and the effect-423 bonus.
  static std::string bonusText(int value, int stackCount, float bonus);

  cocos2d::Sprite* getPanel() const { return _panel; }
  cocos2d::Sprite* getDropDown() const { return _dropDown; }
  cocos2d::Label* getValueLabel(int row) const { return _valueLabels[row]; }
  cocos2d::Label* getCountLabel(int colour) const { return _countLabels[colour - 1]; }
  cocos2d::Label* getTitle() const { return _title; }
  TetrisPuzzleNode* getPuzzleNode() const { return _puzzle; }
  TetrisBagNode* getBagNode() const { return _bag; }

 private:
  TetrisMosaicNode();
  void runGuide(size_t step);
  cocos2d::Label* makeLabel(const char* font, const std::string& text, float scale);

  int _raceId = 1;
  cocos2d::Sprite* _panel = nullptr;
  cocos2d::MenuItemSprite* _selectBox = nullptr;
  cocos2d::Sprite* _selectIcon = nullptr;
  cocos2d::Label* _title = nullptr;
  cocos2d::Sprite* _dropDown = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _tap = false;
  std::array<cocos2d::Label*, kRows> _valueLabels{};
  std::array<cocos2d::Sprite*, kRows> _attributeIcons{};
  std::array<std::string, kRows> _descriptions;
  std::array<cocos2d::Label*, kRows> _countLabels{};
  cocos2d::Label* _blockCount = nullptr;
  cocos2d::Label* _talentLevel = nullptr;
  cocos2d::MenuItemSprite* _pageTab1 = nullptr;
  cocos2d::MenuItemSprite* _pageTab2 = nullptr;
  TetrisPuzzleNode* _puzzle = nullptr;
  TetrisBagNode* _bag = nullptr;
  cocos2d::Node* _bubble = nullptr;
  cocos2d::EventListenerCustom* _refreshListener = nullptr;
  cocos2d::EventListenerCustom* _guideListener = nullptr;
};
