#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d.h"

#include <string>

// The town's pet advert: one entry of "Notice.plist" (chosen by the general configuration's
// "noticeId") with its title, the pet's animation, a speech bubble, a link to the pet's details,
// a get button that opens the purchase shop, and a box that stops the town from showing it again
// ("ONLINE_ANNOUNCEMENT"). A tap outside the board (and the space kept for its buttons) closes it.
class PetsnoticeLayer : public BaseLayer {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kSound = 140;
  static constexpr int kLinkText = 521177;
  static constexpr int kLinkItemText = 5192352;
  static constexpr int kCheckText = 5192261;
  static constexpr const char* kCentredNotice = "1002";
  static constexpr int kJumpPath = 1;

  static PetsnoticeLayer* create();
  // The configured notice's entry; null when the table has none.
  static const cocos2d::ValueMap* entryOf(const cocos2d::ValueMap& notices, const std::string& noticeId);
  // The notice id of the general configuration, as text.
  static std::string configuredNoticeId();
  // Whether the town shows the board at this server time.
  static bool isDue(long long serverTime);

  ~PetsnoticeLayer() override;
  bool init() override;
  void refreshView();

  void openDetails();
  void getPet();
  void toggleCheck();
  // The area that keeps the board open, in the layer's space.
  cocos2d::Rect boardArea() const;
  void touchEnded(const cocos2d::Vec2& start, const cocos2d::Vec2& end);

  cocos2d::Sprite* getBoard() const { return _board; }
  cocos2d::Sprite* getTick() const { return _tick; }
  bool hasContent() const { return _entry != nullptr; }

 private:
  PetsnoticeLayer();

  cocos2d::Sprite* _board = nullptr;
  cocos2d::Sprite* _tick = nullptr;
  bool _tap = false;
  cocos2d::Vec2 _touchStart;
  cocos2d::ValueMap _notices;
  const cocos2d::ValueMap* _entry = nullptr;
  std::string _noticeId;
  int _jumpPath = 0;
};
