#pragma once

#include "modes/EndlessRules.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

// The endless dungeon's entry screen: a wooden board listing the timed daily entries while their
// windows run and the normal and hard stage lists, with the ticket balance; a stage list opens a
// panel of its 40 stages. A tap outside the board (or the panel) closes it.
class EndlessLoginInformLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kTicketText = 513072;
  static constexpr int kGuideId = 1000035;
  static constexpr float kListWidth = 522;
  static constexpr float kListHeight = 727;
  static constexpr float kStageViewHeight = 650;
  static constexpr float kRowPitch = 63;
  static constexpr const char* kName = "EndlessLoginInformLayer";
  static constexpr const char* kStagePanelName = "EndlessStagePanel";

  static EndlessLoginInformLayer* create();
  ~EndlessLoginInformLayer() override;

  bool init() override;
  void refreshView();
  void showSelectStageNode(ENDLESS_CELL_TYPE type);
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

  cocos2d::Sprite* getBoard() const { return board; }
  cocos2d::Node* getStageNode() const { return stageNode; }
  cocos2d::extension::ScrollView* getListView() const { return listView; }
  cocos2d::extension::ScrollView* getStageView() const { return stageView; }
  // The open panel's rows, top first (stage buttons and locked placeholders); null without a panel.
  cocos2d::Node* getStageRows() const { return stageRows; }
  cocos2d::Label* getTicketLabel() const { return ticketLabel; }
  // The entries of the list, top first.
  std::vector<cocos2d::Node*> getEntries() const;

 private:
  void shrinkAway();
  void onBackKey();
  EndlessLoginInformLayer() = default;
  void showGuide();

  cocos2d::Sprite* board = nullptr;
  cocos2d::Sprite* stageBackground = nullptr;
  bool closeArmed = false;
  cocos2d::Vec2 touchStart;
  cocos2d::Node* stageNode = nullptr;
  cocos2d::EventListenerCustom* refreshListener = nullptr;
  cocos2d::EventListenerCustom* stageListener = nullptr;
  cocos2d::extension::ScrollView* listView = nullptr;
  cocos2d::extension::ScrollView* stageView = nullptr;
  cocos2d::Node* listContainer = nullptr;
  cocos2d::Node* stageRows = nullptr;
  cocos2d::Label* ticketLabel = nullptr;
};
