#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

// A story text on a black screen: the first text, its lines one below the other, and the second
// text under them. With fadeIn the lines come up one after another over the time. A tap once
// everything shows, or a short hold after that, closes the layer and runs the callback with true.
class BlackTextLayer : public cocos2d::LayerColor {
 public:
  using Closed = std::function<void(bool)>;

  static BlackTextLayer* create(Closed onClosed, const std::string& textId, const std::string& secondTextId,
                                bool fadeIn, bool secondFlag, float seconds);
  bool init(Closed onClosed, const std::string& textId, const std::string& secondTextId, bool fadeIn,
            bool secondFlag, float seconds);

  bool isShown() const { return _shown; }
  // The player's name as the text shows it in place of "%d": its first 10 characters, then "...".
  // Characters are whole UTF-8 sequences of one to four bytes, never cut in the middle.
  static std::string shortenName(const std::string& name);
  // Every "%d" of the text replaced by the name, searching on behind each inserted name.
  static std::string putName(std::string text, const std::string& name);
  void close();

 private:
  BlackTextLayer() = default;

  Closed _onClosed;
  bool _shown = false;
  bool _closed = false;
};
