#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <array>
#include <string>
#include <vector>

class TetrisDrawingView;
struct DrawingData;

// The drawing details tab: every drawing the player can see as a grid of cards below, and above
// what the selected drawing grants per cell of each colour and its talent levels.
class TetrisDrawingDetailsNode : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kRows = 4;
  static constexpr float kCardStep = 120.0f;
  static constexpr int kColumns = 4;
  static constexpr float kCardViewHeight = 262.0f;
  static constexpr float kTalentViewHeight = 258.0f;
  static constexpr float kTalentRow = 82.0f;
  static constexpr const char* kUpEvent = "REFRESH_TETRIS_UP_VIEW";

  static TetrisDrawingDetailsNode* create();
  ~TetrisDrawingDetailsNode() override;
  bool init() override;
  void refreshUpView();
  void refreshDownView();
  void showBubble(const cocos2d::Vec2& point, const std::string& text);
  void removeBubble();
  // The card list's height for n cards, before it is raised to the view's height.
  static float cardListHeight(int cards);

  DrawingData* getSelected() const { return _selected; }
  const std::vector<TetrisDrawingView*>& getCards() const { return _cards; }
  cocos2d::Label* getValueLabel(int row) const { return _valueLabels[row]; }
  cocos2d::Sprite* getAttributeIcon(int row) const { return _icons[row]; }
  cocos2d::extension::ScrollView* getCardList() const { return _cardList; }
  cocos2d::extension::ScrollView* getTalentList() const { return _talentList; }

  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

 private:
  TetrisDrawingDetailsNode();
  void createView();
  void select(TetrisDrawingView* card);
  // A list of the given view height holding a container whose rows hang from its top.
  cocos2d::extension::ScrollView* makeList(cocos2d::Node* parent, float width, float viewHeight, float x, float y,
                                           cocos2d::Layer*& container);
  static void fitList(cocos2d::extension::ScrollView* list, cocos2d::Layer* container, float height, float viewHeight);

  cocos2d::Sprite* _upper = nullptr;
  cocos2d::Sprite* _talentPanel = nullptr;
  cocos2d::Sprite* _lower = nullptr;
  cocos2d::extension::ScrollView* _talentList = nullptr;
  cocos2d::extension::ScrollView* _cardList = nullptr;
  std::array<cocos2d::Label*, kRows> _valueLabels{};
  std::array<cocos2d::Sprite*, kRows> _icons{};
  std::array<std::string, kRows> _descriptions;
  DrawingData* _selected = nullptr;
  std::vector<DrawingData*> _drawings;
  cocos2d::Node* _bubble = nullptr;
  std::vector<TetrisDrawingView*> _cards;
  cocos2d::EventListenerCustom* _upListener = nullptr;
  cocos2d::EventListenerCustom* _downListener = nullptr;
};
