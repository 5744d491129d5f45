#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/math/Rect.h"

#include <map>
#include <string>
#include <vector>

NS_CC_BEGIN

class Node;
class SpriteFrame;

namespace testing {

// What a player would see wrong on the running scene, cheap enough for every screen of every test:
// a visible label outside the visible rectangle, two visible labels overlapping, a label over a
// frame drawn with a placeholder caption, a glyph a font lacks (from the log) and the fallback
// frame where the screen does not expect it. Labels wholly under an opaque picture drawn later
// are not visible.
class ScreenCheck {
 public:
  struct Expect {
    int fallbackFrames = 0;  // sprites the screen shows with the fallback frame on purpose
    // Where the labels must stay, in world points; the director's visible rectangle when empty.
    Rect bounds;
  };

  // One readable line per fault; empty when the screen is clean.
  std::vector<std::string> run(const std::vector<std::string>& logLines, const Expect& expect) const;

 private:
  struct Drawn {
    Node* node = nullptr;
    Rect box;  // world points
    int order = 0;
  };
  void collect(Node* node, const Rect& clip, std::vector<Drawn>& labels, std::vector<Drawn>& pictures, int& order,
               int& fallbacks) const;
  bool showsCaption(Node* sprite) const;
  const std::vector<Rect>& captionsOf(const std::string& texturePath) const;

  mutable std::map<std::string, std::vector<Rect>> _captions;  // by texture path
  mutable SpriteFrame* _fallback = nullptr;  // the fallback frame during a check
};

// "Label 'text'" for fault lines.
std::string describeNode(Node* node);

}  // namespace testing
NS_CC_END
