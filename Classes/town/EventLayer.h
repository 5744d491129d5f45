#pragma once

#include "dungeon/events/EventDialogOpener.h"
#include "ui/SlideInUILayer.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/math/Vec2.h"

#include <functional>

#include <string>
#include <vector>

namespace cocos2d {
class EventListenerCustom;
class Label;
class Sprite;
}  // namespace cocos2d

// The dialog of a story event: the event's text on a banner at the top, its options (or a leave
// button) on a panel at the bottom. Choices go to the event manager, which answers through the
// dialog's custom events; closing carries out a waiting result.
class EventLayer : public SlideInUILayer {
 public:
  static constexpr const char* kName = EventDialogOpener::kDialogName;
  static constexpr const char* kSheet = "game_ui_event.plist";

  // eventId 0 finds the event of the cell (dungeon) or the camp's saved one.
  static EventLayer* create(const cocos2d::Vec2& cell, int eventId);

  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  cocos2d::FiniteTimeAction* createUIActionAtDirection(UIDirection direction, bool isShow) override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

  int resolveEventId() const;
  std::string getDescriptionText() const;
  // 0 hidden, 1 offered, 2 refused (with its tip when showTip is set).
  int checkOption(int trigger, int value, bool showTip) const;
  void close();
  // Taps an option button as the player would; false when it is not shown.
  bool chooseOption(int optionId);

  int getEventId() const { return eventId; }
  int getResultId() const { return resultId; }
  int getClickControl() const { return clickControl; }
  // The option ids shown, in their order.
  const std::vector<int>& getShownOptions() const { return shownOptions; }
  bool hasLeaveButton() const { return leaveButton; }
  bool areButtonsEnabled() const { return buttonsEnabled; }

 protected:
  EventLayer();
  ~EventLayer() override;
  bool initWithCell(const cocos2d::Vec2& cell, int givenId);

 private:
  void createOrRefreshBottom();
  void createBottomLeaveBut();
  void addOptionButton(const std::string& textKey, float y, bool enabled, const std::function<void()>& onTap);
  cocos2d::Label* makeDescription() const;
  void replaceDescription(cocos2d::Label* label);
  void refresh();
  void showDiffusion(cocos2d::Sprite* panel, const char* frame);
  void onOption(int optionId);
  void listen(const char* eventName, const std::function<void(void*)>& handler);

  cocos2d::Vec2 cell;
  int givenId = 0;
  int eventId = 0;
  int resultId = 0;
  int clickControl = 0;
  bool buttonsEnabled = true;
  bool leaveButton = false;
  std::vector<int> shownOptions;
  cocos2d::ValueMap eventRows;
  cocos2d::ValueMap optionRows;
  cocos2d::Sprite* banner = nullptr;
  cocos2d::Sprite* optionBack = nullptr;
  cocos2d::Label* description = nullptr;
  std::vector<cocos2d::EventListenerCustom*> listeners;
};
