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
  void close();

 private:
  BlackTextLayer() = default;

  Closed _onClosed;
  bool _shown = false;
  bool _closed = false;
};
