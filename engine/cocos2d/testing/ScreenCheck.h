#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/math/Rect.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

NS_CC_BEGIN

class Node;
class SpriteFrame;
class Texture2D;
namespace ui {
class Scale9Sprite;
}

namespace testing {

// What a player would see wrong on the running scene, cheap enough for every screen of every test:
// a visible label outside the visible rectangle, two visible labels overlapping, a label over a
// frame drawn with a placeholder caption, a label wider than the panel it is written on, letters
// of another script than the language's, a button partly under a picture or button drawn after
// it, a glyph a font lacks (from the log), the fallback frame where the screen does not expect
// it, and (when the screen names one) a figure drawn over the top of the screen's main figure.
// Labels wholly under an opaque picture drawn later are not visible; a label partly under one
// (its letters under a picture's opaque texels) is a fault, and so is a label drawn smaller than
// a player can read.
class ScreenCheck {
 public:
  // The smallest glyph height (font size times world scale, in design points of the 640x1136
  // frame) a player reads: at 8 points Latin letters break apart, at 10 Latin and Cyrillic words
  // still read but the strokes of Han characters (and kana, hangul) run together; at 12 they part.
  static constexpr float kMinGlyphHeight = 10;
  static constexpr float kMinHanGlyphHeight = 12;
  // A label is under a picture drawn after it from this share of its letters' area on.
  static constexpr float kLabelCoverShare = 0.1f;
  // Words within a button's box are on its plate when a picture of the button is opaque over this
  // share of their line.
  static constexpr float kPlateShare = 0.9f;
  // The two readability rules above (a label too small, a label partly under a picture) run on
  // every screen when on; while off, only screens that ask for them (Expect::readability) run them.
  static constexpr bool kReadabilityRulesOn = true;

  // A label a screen draws small or partly under a picture because the screen's own layout says
  // so (a font scale, a place given exactly): the label's node name, or the end of its node path
  // ("Badge/#0"), and the layout rule that sets it.
  struct Allowance {
    std::string label;
    std::string because;
  };

  // A label a screen lays over a button that is not its own because its layout says so.
  struct PairAllowance {
    std::string label;   // as in Allowance
    std::string button;  // the button's node name, or the end of its node path
    std::string because;
  };

  // The letters a screen may show: those of the language's own script (digits and signs always).
  enum class Script { FromLanguage, Latin, Han, Any };

  struct Expect {
    int fallbackFrames = 0;  // sprites the screen shows with the fallback frame on purpose
    // Where the labels must stay, in world points; the director's visible rectangle when empty.
    Rect bounds;
    // FromLanguage: the script of the locale's language (Han for Chinese, Latin for the languages
    // written in it, no check for the others).
    Script script = Script::FromLanguage;
    // Texts that may show in another script (a player's name, a code).
    std::vector<std::string> foreignTexts;
    // Names of nodes laid over the screen for a moment on purpose (a passing notice): the buttons
    // they cover are no fault.
    std::vector<std::string> overlays;
    // A figure (the dungeon hero) nothing drawn after it in `figureLayer` (its parent when null)
    // may cover the top third of.
    Node* figure = nullptr;
    Node* figureLayer = nullptr;
    bool readability = kReadabilityRulesOn;
    std::vector<Allowance> smallLabels;    // may be drawn below the readable height
    std::vector<Allowance> coveredLabels;  // may lie partly under a picture drawn after them
    std::vector<PairAllowance> labelsOverButtons;  // a label over a button that is not its own
    std::vector<Allowance> hiddenButtons;          // buttons wholly under another button or picture
    std::vector<Allowance> captionsOnIcons;        // captions on their own button's picture
  };

  // The list of frames the content build draws as placeholders ("<frame> [allowed]" a line), read
  // from the resource folders: a shown frame on it that is not allowed is a fault.
  static constexpr const char* kPlaceholderList = "placeholders.list";

  // One readable line per fault; empty when the screen is clean.
  std::vector<std::string> run(const std::vector<std::string>& logLines, const Expect& expect) const;

 private:
  struct Drawn {
    Node* node = nullptr;
    Rect box;  // world points
    int order = 0;
    bool cut = false;  // partly outside the scroll view it is shown in
  };
  struct Collected {
    std::vector<Drawn> labels, pictures, buttons, figures;  // figures: skeletons
    int order = 0;
    int fallbacks = 0;
    std::vector<Node*> placeholders;  // sprites showing a placeholder frame that is not allowed
  };
  void collect(Node* node, const Rect& clip, Collected& drawn) const;
  void checkPanels(const Collected& drawn, const std::vector<const Drawn*>& shown, std::vector<std::string>& faults) const;
  void checkButtons(const Collected& drawn, const Expect& expect, std::vector<std::string>& faults) const;
  void checkLabelsOverButtons(const Collected& drawn, const std::vector<const Drawn*>& shown, const Expect& expect,
                              std::vector<std::string>& faults) const;
  void checkHiddenButtons(const Collected& drawn, const Expect& expect, std::vector<std::string>& faults) const;
  void checkCaptionsOnIcons(const Collected& drawn, const std::vector<const Drawn*>& shown, const Expect& expect,
                            std::vector<std::string>& faults) const;
  void checkFigure(const Collected& drawn, const Expect& expect, std::vector<std::string>& faults) const;
  void checkLabelSizes(const std::vector<const Drawn*>& shown, const Expect& expect,
                       std::vector<std::string>& faults) const;
  void checkLabelsCovered(const Collected& drawn, const std::vector<const Drawn*>& shown, const Expect& expect,
                          std::vector<std::string>& faults) const;
  // Whether a picture's texel at a world point is opaque (a colour layer is throughout).
  bool opaqueAt(Node* picture, const Vec2& world) const;
  bool opaqueAt(ui::Scale9Sprite* panel, const Vec2& world) const;
  // Whether a texture's texel at texture coordinates is opaque (one drawn at run time is).
  bool texelOpaque(Texture2D* texture, float u, float v) const;
  // A skeleton's region as drawn: its box on the screen (less the band under it when its atlas
  // names one) and where its texture lies on it.
  struct Region {
    Rect part;
    bool banded = false;
    bool solid = false;  // drawn wholly opaque and blended normally
    Vec2 corner, across, down;  // world: the top left corner, the top edge and the left edge
    float uv[6] = {};  // texture coordinates at the top left, top right and bottom left corners
    Texture2D* texture = nullptr;
  };
  std::vector<Region> regionsOf(const Drawn& figure) const;
  // Whether a region's texel at a world point is opaque.
  bool opaqueAt(const Region& region, const Vec2& world) const;
  // Whether what a node draws shows at a world point through every clipping node holding it, or
  // whether that is not known (a stencil drawn as shapes).
  enum class Through { Shows, Hidden, Unknown };
  Through throughClips(Node* node, const Vec2& world) const;
  // Whether a stencil marks a world point; nothing when it draws shapes.
  std::optional<bool> stencilAt(Node* stencil, float threshold, const Vec2& world) const;
  // The share of a part of a picture's box (world points) its opaque texels cover.
  float opaqueShare(Node* picture, const Rect& part) const;
  bool showsCaption(Node* sprite) const;
  const std::vector<Rect>& captionsOf(const std::string& texturePath) const;
  // Where the frames or regions drawn above a clear band draw their picture, in the texture.
  const std::vector<Rect>& bandsOf(const std::string& texturePath) const;
  // Parts of a list beside a texture ("<stem><suffix>": x y width height a line), cached.
  const std::vector<Rect>& rectsOf(const std::string& texturePath, const char* suffix,
                                   std::map<std::string, std::vector<Rect>>& cache) const;

  mutable std::map<std::string, std::vector<Rect>> _captions;  // by texture path
  mutable std::map<std::string, std::vector<Rect>> _bands;     // by texture path
  struct AlphaMap {
    int width = 0, height = 0;
    std::vector<unsigned char> alpha;  // rows top-down; empty: opaque throughout
  };
  const AlphaMap& alphaOf(const std::string& texturePath) const;
  mutable std::map<std::string, AlphaMap> _alpha;  // by texture path
  mutable SpriteFrame* _fallback = nullptr;  // the fallback frame during a check
  mutable std::vector<SpriteFrame*> _placeholderFrames;  // loaded placeholder frames not allowed, during a check
};

// "Label 'text'" for fault lines.
std::string describeNode(Node* node);
// Where a node stands in the scene: its ancestors' names (or their places among their siblings) from
// the scene down, as "TownLayer/rightTop/#3".
std::string nodePath(Node* node);

// The script a text has letters of that `script` does not allow, or an empty string. Latin allows
// no Han, kana or hangul; Han allows no word of two Latin letters or more (one letter, as in
// "x3", is a sign).
std::string foreignLetters(const std::string& text, ScreenCheck::Script script);

}  // namespace testing
NS_CC_END
