#pragma once

#include "cocos2d.h"

// The share bar: the chat-app and social-network buttons while the share switch is on, and the
// comment button always, each in a menu of its own. Vertical: scaled to 0.9, stacked 78 points
// apart from the comment button at the bottom; horizontal: centred on the window's middle, 140
// points apart. The screen that holds it places it.
class ShareLayer : public cocos2d::Layer {
 public:
  static constexpr int kChatButton = 1001;
  static constexpr int kSocialButton = 1002;
  static constexpr int kCommentButton = 1003;
  static constexpr int kClickSound = 140;
  static constexpr const char* kSheet = "ui_general_share.plist";

  static ShareLayer* create(bool vertical);
  bool init(bool vertical);
  void onShareButton(cocos2d::Ref* item);
  // The menu holding a button's tag, or null when the bar has none.
  cocos2d::Menu* menuOf(int tag) const;

 private:
  ShareLayer();
  void addButton(int tag, const char* frame, float scale, const cocos2d::Vec2& at);
};
