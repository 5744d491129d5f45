#pragma once

#include "cocos2d.h"

#include <functional>

struct WebMail;

// The town's letter of a waiting mail: a paper with the mail's first title line on a strip, its
// first content line cut to the paper's window, the letter icon of the mail's state, the "view"
// caption and a close button that only calls onClose. A tap on the paper is the town's to handle.
class MailLetter {
 public:
  static constexpr int kViewText = 521177;
  static constexpr int kTitleSize = 22;
  static constexpr int kContentSize = 18;
  // The content line's window on the paper.
  static constexpr float kContentX = 166;
  static constexpr float kContentY = 80;
  static constexpr float kContentWidth = 265;
  static constexpr float kContentHeight = 30;

  // Null when the paper cannot be shown.
  static cocos2d::Sprite* create(const WebMail& mail, std::function<void()> onClose);
};
