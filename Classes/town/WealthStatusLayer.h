#pragma once

#include "cocos2d.h"

#include <memory>
#include <optional>
#include <vector>

class DungeonNotesPanel;
namespace spine {
class SkeletonAnimation;
}

// The town's money banner: gold, diamonds, coupons and (in the dream mode) the dream score on
// strips kept current by the game state's currency events, the purchase shop behind the diamond
// and coupon strips, a free-diamond button that plays a rewarded video for 15 diamonds, and the
// mail and privilege buttons; outside the dungeon the task note panel hangs below the strips.
class WealthStatusLayer : public cocos2d::Layer {
 public:
  // The chosen game mode; only the dream mode (2) shows the dream-score strip.
  using Type = int;
  static constexpr Type kDreamType = 2;
  static constexpr int kVideoAdType = 0;
  static constexpr int kVideoDiamonds = 15;
  static constexpr int kVideoAskText = 700069;
  static constexpr int kVideoRewardText = 700066;
  static constexpr int kMailText = 521191;
  static constexpr int kPrivilegeText = 5192258;
  static constexpr int kPrivilegeFloor = 31;
  static constexpr float kFreeButtonSide = 85;
  static constexpr const char* kVideoPlacement = "ad_video_town";
  static constexpr const char* kTasksChangedEvent = "CHANGE_TOWNS_TASK_EVENT";
  static constexpr int kDungeonLocation = 2;
  // The note's top lies this far below the strip above it, less the gap of the strips.
  static constexpr float kNoteDrop = 95;

  static WealthStatusLayer* create(Type type);
  ~WealthStatusLayer() override;
  virtual bool init(Type type);

  void setGold(int amount);
  void setDiamond(int amount);
  void setCoupon(int amount);
  void setDreamScore(int amount);
  void setType(Type type);
  void refreshMailNode();
  // Rebuilds the task note panel below the strips; none while the game is in the dungeon.
  void refreshTaskNote();
  // The task note, now and after every rebuild, ends above worldY (a caption of the town under it).
  void keepTaskNoteAbove(float worldY);
  // A tap of the banner's listener at a design point: the free-diamond button's test.
  void tapFreeDiamond(const cocos2d::Vec2& point);
  void playVideo();
  // The prompt on the diamond strip while a free pack waits in the purchase shop; a press of the
  // strip, a taken pack ("REFRESH_ICON_PROMPT") and a delivered purchase take it away.
  void removeIconPrompt();
  // Hands the purchase shop the call it makes after a delivered purchase: outside the dungeon it
  // takes the prompt away.
  void drawIconPromptCallBackLogic();

  Type getType() const { return _type; }
  cocos2d::Label* getGoldLabel() const { return _goldLabel; }
  cocos2d::Label* getDiamondLabel() const { return _diamondLabel; }
  cocos2d::Label* getCouponLabel() const { return _couponLabel; }
  cocos2d::Label* getDreamLabel() const { return _dreamLabel; }
  cocos2d::Sprite* getDreamStrip() const { return _dreamStrip; }
  spine::SkeletonAnimation* getFreeDiamondButton() const { return _freeDiamond; }
  cocos2d::Node* getMailNode() const { return _mailNode; }
  DungeonNotesPanel* getTaskNote() const { return _taskNote; }
  cocos2d::Node* getIconPrompt() const { return _iconPrompt; }

 private:
  WealthStatusLayer() = default;
  cocos2d::Sprite* addStrip(const char* name, const char* icon, float top, cocos2d::Label*& label);
  void addStripButton(cocos2d::Sprite* strip, const cocos2d::ccMenuCallback& callback);
  void buildFreeDiamondButton();
  void buildMailNode();
  void placeFreeDiamondButton();
  void rewardVideo();
  void showIconPrompt();

  Type _type = 1;
  cocos2d::Label* _goldLabel = nullptr;
  cocos2d::Label* _diamondLabel = nullptr;
  cocos2d::Label* _couponLabel = nullptr;
  cocos2d::Label* _dreamLabel = nullptr;
  cocos2d::Sprite* _diamondStrip = nullptr;
  cocos2d::Sprite* _couponStrip = nullptr;
  cocos2d::Sprite* _dreamStrip = nullptr;
  spine::SkeletonAnimation* _freeDiamond = nullptr;
  cocos2d::Node* _mailNode = nullptr;
  DungeonNotesPanel* _taskNote = nullptr;
  std::optional<float> _taskNoteFloor;
  cocos2d::Node* _iconPrompt = nullptr;
  // The purchase shop's call reaches the banner through this; cleared when the banner goes.
  std::shared_ptr<WealthStatusLayer*> _self = std::make_shared<WealthStatusLayer*>(this);
  std::vector<cocos2d::EventListenerCustom*> _listeners;
};
