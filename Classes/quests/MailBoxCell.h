#pragma once

#include "cocos2d.h"

struct WebMail;

// One row of the mailbox list: letter icon, title, days left and date. A tap inside the list
// window opens the mail (the store's mail to open, then a redraw).
class MailBoxCell : public cocos2d::Node {
 public:
  static constexpr float kWidth = 472;
  static constexpr float kHeight = 104;
  static constexpr float kTapSlop = 10;
  // The list window in the board content's space.
  static constexpr float kWindowX = 54;
  static constexpr float kWindowY = 222;
  static constexpr float kWindowWidth = 520;
  static constexpr float kWindowHeight = 700;

  static MailBoxCell* create(const WebMail& mail);

  bool touchBegan(const cocos2d::Vec2& location);
  void touchMoved(const cocos2d::Vec2& location);
  void touchEnded();

  int getMailId() const { return _mailId; }
  cocos2d::Sprite* getBackground() const { return _background; }

  // Shared with the opened mail: the letter icon, days left and date of a mail.
  static const char* letterFrame(const WebMail& mail);
  // Whole days to the end, counted from the server time (the start time when none is known yet).
  static int daysLeft(const WebMail& mail, long long serverTime);
  static cocos2d::Label* daysLabel(const WebMail& mail);
  static cocos2d::Label* dateLabel(const WebMail& mail);

 private:
  MailBoxCell() = default;
  bool init(const WebMail& mail);

  int _mailId = 0;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _pressed = false;
};
