#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/label/LabelProtocol.h"
#include "cocos2d/label/TextLayout.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"
#include "cocos2d/render/QuadCommand.h"
#include "cocos2d/scene/BlendProtocol.h"
#include "cocos2d/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

NS_CC_BEGIN

class BMFontConfiguration;
class Texture2D;

// Text from an AngelCode BMFont (.fnt) or a system font. Layout is lazy: it runs before drawing and
// whenever the content size, bounding box or line count is asked for. Anchored at its centre;
// cascades colour and opacity.
class Label : public Node, public LabelProtocol, public BlendProtocol {
 public:
  enum class LabelType { BMFONT, STRING_TEXTURE };
  enum class LabelEffect { NORMAL, OUTLINE, SHADOW };

  static Label* create();
  // A font name ("Helvetica", "Arial"...) maps to DejaVu Sans, or to WenQuanYi Micro Hei for CJK
  // text; a .ttf path is used as is.
  static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                     const Size& dimensions = Size::ZERO,
                                     TextHAlignment hAlignment = TextHAlignment::LEFT,
                                     TextVAlignment vAlignment = TextVAlignment::TOP);
  // A missing or unusable font is logged and the text shows in the default system font.
  static Label* createWithBMFont(const std::string& bmfontFilePath, const std::string& text,
                                 TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                 const Vec2& imageOffset = Vec2::ZERO);

  bool init() override;

  // false (logged, label unchanged) when the font cannot be loaded.
  virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO);
  const std::string& getBMFontFilePath() const { return _bmFontPath; }
  virtual void setSystemFontName(const std::string& systemFont);
  const std::string& getSystemFontName() const { return _systemFont; }
  virtual void setSystemFontSize(float fontSize);
  float getSystemFontSize() const { return _systemFontSize; }
  LabelType getLabelType() const { return _labelType; }

  void setString(const std::string& text) override;
  const std::string& getString() const override { return _utf8Text; }
  // In characters (code points).
  int getStringLength() const { return static_cast<int>(_text.size()); }
  int getStringNumLines() const;
  // The word a system font label's wrapping broke inside, or an empty text (a bitmap-font label
  // keeps none).
  const std::string& getBrokenWord() const { return _brokenWord; }

  void setAlignment(TextHAlignment hAlignment) { setHorizontalAlignment(hAlignment); }
  void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
  TextHAlignment getTextAlignment() const { return _hAlignment; }
  void setHorizontalAlignment(TextHAlignment hAlignment);
  TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
  void setVerticalAlignment(TextVAlignment vAlignment);
  TextVAlignment getVerticalAlignment() const { return _vAlignment; }

  // Breaks Latin text between any two characters, not only at spaces.
  void setLineBreakWithoutSpace(bool breakWithoutSpace);
  // Ignored while a fixed width is set.
  void setMaxLineWidth(float maxLineWidth);
  float getMaxLineWidth() const { return _maxLineWidth; }
  // A fixed box: text wraps at its width and aligns within it; 0 fits the text.
  void setWidth(float width) { setDimensions(width, _labelHeight); }
  float getWidth() const { return _labelWidth; }
  void setHeight(float height) { setDimensions(_labelWidth, height); }
  float getHeight() const { return _labelHeight; }
  void setDimensions(float width, float height);
  Size getDimensions() const { return Size(_labelWidth, _labelHeight); }
  // The font's line height until set.
  void setLineHeight(float height);
  float getLineHeight() const;
  // Extra space between letters (BMFont labels).
  void setAdditionalKerning(float space);
  float getAdditionalKerning() const { return _additionalKerning; }

  // The fill colour of the text, tinted further by the node colour.
  virtual void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return _textColor; }
  // offset in points, x right and y up.
  virtual void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                            int blurRadius = 0);
  // System font labels only.
  virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
  virtual void disableEffect();
  virtual void disableEffect(LabelEffect effect);
  bool isShadowEnabled() const { return _shadowEnabled; }
  const Color4B& getShadowColor() const { return _shadowColor; }
  const Size& getShadowOffset() const { return _shadowOffset; }
  int getShadowBlurRadius() const { return _shadowBlur; }
  // 0 when none is drawn (the default size -1 draws none, as a size of 0).
  int getOutlineSize() const { return _outlineSize; }
  const Color4B& getOutlineColor() const { return _outlineColor; }

  const Size& getContentSize() const override;
  Rect getBoundingBox() const override;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  void setBlendFunc(const BlendFunc& blendFunc) override;
  const BlendFunc& getBlendFunc() const override { return _blendFunc; }
  void setOpacityModifyRGB(bool modify) override;
  bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
  std::string getDescription() const override;

 protected:
  Label();
  ~Label() override;
  void updateColor() override;
  // Lays the text out again (and re-renders a system font texture).
  virtual void updateContent();

 private:
  // Quads of one texture drawn by one command.
  struct Batch {
    Texture2D* texture = nullptr;
    std::vector<V3F_C4B_T2F_Quad> quads;
    QuadCommand command;
  };

  void markContentDirty() { _contentDirty = true; }
  // Stores a layout input, marking the content dirty when it changed.
  template <class T>
  void setContentValue(T& field, const T& value)
  {
    if (field != value) {
      field = value;
      markContentDirty();
    }
  }
  void useTexturesOf(bool premultiplied);
  void layoutBMFont();
  void renderSystemFont();
  std::u32string glyphsInFont() const;
  void buildBMFontQuads();
  void buildSystemFontQuad();
  // One pass over the glyphs (the shadow, then the text), into batches from passStart on.
  void addGlyphQuads(size_t passStart, const Vec2& offset, const Color4B& color);
  Batch& batchFor(Texture2D* texture, size_t passStart);
  // base x displayed opacity (and x displayed colour when asked), premultiplied when the texture is.
  Color4B vertexColor(const Color4B& base, bool tintWithNodeColor) const;
  void rebuildQuads();
  void clearBatches();
  // Loads the pages the laid-out letters use, releasing the others.
  void loadPageTextures();
  void releasePageTextures();
  void logMissingGlyphsOnce();

  LabelType _labelType = LabelType::STRING_TEXTURE;
  std::string _utf8Text;
  std::u32string _text;

  BMFontConfiguration* _fontConfig = nullptr;
  std::string _bmFontPath;
  Vec2 _imageOffset;
  std::string _systemFont = "Helvetica";
  float _systemFontSize = 12;

  TextHAlignment _hAlignment = TextHAlignment::LEFT;
  TextVAlignment _vAlignment = TextVAlignment::TOP;
  float _maxLineWidth = 0;
  float _labelWidth = 0;
  float _labelHeight = 0;
  float _lineHeight = 0;  // 0: the font's
  float _additionalKerning = 0;
  bool _lineBreakWithoutSpace = false;

  Color4B _textColor = Color4B::WHITE;
  bool _shadowEnabled = false;
  Color4B _shadowColor = Color4B::BLACK;
  Size _shadowOffset;
  int _shadowBlur = 0;
  int _outlineSize = 0;
  Color4B _outlineColor = Color4B::BLACK;

  bool _contentDirty = true;
  bool _quadsDirty = true;
  bool _missingGlyphsLogged = false;
  bool _outlineWarned = false;
  int _numLines = 0;
  std::string _brokenWord;

  // BMFont layout, kept for re-colouring.
  std::vector<LaidOutLine> _lines;
  float _fontLineHeight = 0;
  std::vector<Texture2D*> _pageTextures;  // retained; nullptr for pages no letter uses or that failed to load
  // System font bitmap and where it sits relative to the content box.
  Texture2D* _textTexture = nullptr;
  Rect _textTextureRect;

  std::vector<std::unique_ptr<Batch>> _batches;
  BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  bool _blendFuncSet = false;
  bool _opacityModifyRGB = true;
};

NS_CC_END
