#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

struct RaceData;

// One race's card in the tavern: its box by quality, its figure and name, and the race's state
// (in use, performing, a set-off button, a recruit button, or the unlock condition of a locked
// race). A tap on the box opens the recruit view. After an action the card notifies its owner.
class BarCell : public cocos2d::Node {
 public:
  static constexpr int kTavern = 1;
  static constexpr int kSelection = 3;
  static constexpr float kTapSlop = 10.0f;
  static constexpr int kScreenZOrder = 999;

  using Notify = std::function<void(BarCell*)>;

  static BarCell* create(int type, int raceId, Notify notify, cocos2d::extension::ScrollView* scrollView);
  // Tavern order: higher setOff first, owned before not owned, then recruitable first, then lower id.
  static bool showsBefore(const BarCell& a, const BarCell& b);
  // The card's box by race quality 0 to 4; any other quality takes the first.
  static std::string boxFrame(int quality);
  // The looping glows of the rarest boxes (behind, in front): quality 3 orange, 4 red, else none.
  static std::pair<std::string, std::string> glowAnimations(int quality);
  static constexpr const char* kGlowSkeleton = "ui_tavern_box_05";
  static constexpr int kGlowBehindZ = -1;
  static constexpr int kGlowFrontZ = 10;

  virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  RaceData* getRace() const { return race; }
  int getRaceId() const { return raceId; }
  bool isOwned() const { return owned; }
  bool isRecruitable() const { return recruitable; }
  cocos2d::Sprite* getSetOffButton() const { return setOffButton; }
  cocos2d::Sprite* getRecruitButton() const { return recruitButton; }
  cocos2d::Sprite* getBox() const { return box; }
  cocos2d::Label* getStateLabel() const { return stateLabel; }

  bool selected = false;
  cocos2d::Sprite* chooseButton = nullptr;

 private:
  BarCell();
  ~BarCell() override;
  bool init(int cellType, int id, Notify onChange, cocos2d::extension::ScrollView* list);
  void act(const cocos2d::Vec2& point);
  void addGlow(int quality);
  void setOff();
  void tell();

  Notify notify;
  RaceData* race = nullptr;
  std::unique_ptr<RaceData> tableRecord;  // the record of a race not owned
  bool owned = false;
  bool recruitable = false;
  cocos2d::Vec2 touchStart;
  bool tap = false;
  int raceId = 0;
  cocos2d::Sprite* setOffButton = nullptr;
  cocos2d::Sprite* recruitButton = nullptr;
  cocos2d::extension::ScrollView* scrollView = nullptr;
  cocos2d::Sprite* box = nullptr;
  cocos2d::Label* stateLabel = nullptr;
  int type = kTavern;
};
