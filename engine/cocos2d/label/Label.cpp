/*
 * Draws a string as one node, either from the page textures of a bitmap font or from a texture
 * made by the system font renderer. Setters for text, font and layout store their values and mark
 * the content dirty. updateContent later lays out the text and sets the size, and rebuildQuads
 * turns the result into quads grouped by texture. visit runs both in that order ahead of draw,
 * while getContentSize runs the first on demand. The font configuration, the page textures and the
 * batches are held by references of the label's own.
 */
#include "cocos2d/label/Label.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/label/BMFontMeasure.h"
#include "cocos2d/label/SystemFontRenderer.h"
#include "cocos2d/label/UnicodeText.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"

#include <algorithm>

NS_CC_BEGIN

namespace {

// Used when createWithBMFont is given a font that cannot be loaded.
constexpr float kFallbackFontSize = 24;

// The top edge gets the smaller texture y, because node space grows upwards while the texture
// coordinates here count from the top row.
V3F_C4B_T2F_Quad makeQuad(const Rect& where, const Rect& texCoords, const Color4B& color)
{
  V3F_C4B_T2F_Quad quad;
  const float left = where.getMinX();
  const float right = where.getMaxX();
  const float bottom = where.getMinY();
  const float top = where.getMaxY();
  quad.tl = {Vec3(left, top, 0), color, Tex2F(texCoords.getMinX(), texCoords.getMinY())};
  quad.bl = {Vec3(left, bottom, 0), color, Tex2F(texCoords.getMinX(), texCoords.getMaxY())};
  quad.tr = {Vec3(right, top, 0), color, Tex2F(texCoords.getMaxX(), texCoords.getMinY())};
  quad.br = {Vec3(right, bottom, 0), color, Tex2F(texCoords.getMaxX(), texCoords.getMaxY())};
  return quad;
}

}  // namespace

Label::Label() = default;

Label::~Label()
{
  CC_SAFE_RELEASE(_fontConfig);
  CC_SAFE_RELEASE(_textTexture);
  releasePageTextures();
  clearBatches();
}

Label* Label::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) Label(), [](Label* object) { return object->init(); });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
  Label* label = create();
  if (label) {
    label->setSystemFontName(font);
    label->setSystemFontSize(fontSize);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setAlignment(hAlignment, vAlignment);
    label->setString(text);
  }
  return label;
}

Label* Label::createWithBMFont(const std::string& bmfontFilePath, const std::string& text,
                               TextHAlignment hAlignment, int maxLineWidth, const Vec2& imageOffset)
{
  Label* label = create();
  if (!label) {
    return nullptr;
  }
  // A failed font does not fail the label: with no configuration set, updateContent takes the
  // system font path and the text still shows.
  if (!label->setBMFontFilePath(bmfontFilePath, imageOffset)) {
    label->setSystemFontSize(kFallbackFontSize);
  }
  label->setMaxLineWidth(float(maxLineWidth));
  label->setAlignment(hAlignment);
  label->setString(text);
  return label;
}

bool Label::init()
{
  if (!Node::init()) {
    return false;
  }
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset)
{
  BMFontConfiguration* config = BMFontConfiguration::create(bmfontFilePath);
  if (!config) {
    log("Label: cannot use BMFont %s", bmfontFilePath.c_str());
    return false;
  }
  // create only lends its pointer. With a reference of its own the label keeps the font through
  // removeFNTCache and purgeCachedData.
  config->retain();
  CC_SAFE_RELEASE(_fontConfig);
  _fontConfig = config;
  _bmFontPath = bmfontFilePath;
  _imageOffset = imageOffset;
  _labelType = LabelType::BMFONT;
  markContentDirty();
  return true;
}

void Label::setSystemFontName(const std::string& systemFont)
{
  // The type is compared as well, since after a bitmap font the same name still has to switch the
  // label back.
  if (systemFont == _systemFont && _labelType == LabelType::STRING_TEXTURE) {
    return;
  }
  _systemFont = systemFont;
  _labelType = LabelType::STRING_TEXTURE;
  markContentDirty();
}

void Label::setSystemFontSize(float fontSize)
{
  setContentValue(_systemFontSize, fontSize);
}

void Label::setString(const std::string& text)
{
  // An unchanged text leaves the content clean, so setting it every frame costs no new layout.
  if (text != _utf8Text) {
    _utf8Text = text;
    _text = utf8ToCodePoints(text);
    markContentDirty();
  }
}

int Label::getStringNumLines() const
{
  // Called for its side effect: a pending update runs and brings _numLines up to date.
  getContentSize();
  return _numLines;
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
  setHorizontalAlignment(hAlignment);
  setVerticalAlignment(vAlignment);
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment)
{
  setContentValue(_hAlignment, hAlignment);
}

void Label::setVerticalAlignment(TextVAlignment vAlignment)
{
  setContentValue(_vAlignment, vAlignment);
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
  setContentValue(_lineBreakWithoutSpace, breakWithoutSpace);
}

void Label::setMaxLineWidth(float maxLineWidth)
{
  // A fixed width from setDimensions takes precedence, and while there is one this call changes
  // nothing.
  if (_labelWidth == 0 && _maxLineWidth != maxLineWidth) {
    _maxLineWidth = maxLineWidth;
    markContentDirty();
  }
}

void Label::setDimensions(float width, float height)
{
  if (width != _labelWidth || height != _labelHeight) {
    // Negative sizes become 0, which stands for no fixed size in that direction.
    _labelWidth = std::max(0.0f, width);
    _labelHeight = std::max(0.0f, height);
    // The wrap width follows the fixed width, so going back from 300 to 0 also removes the limit
    // on line width.
    _maxLineWidth = _labelWidth;
    markContentDirty();
  }
}

void Label::setLineHeight(float height)
{
  setContentValue(_lineHeight, height);
}

float Label::getLineHeight() const
{
  // A height above 0 set by the caller wins. The font's own height is known only after an update,
  // hence the call below.
  if (_lineHeight > 0) {
    return _lineHeight;
  }
  getContentSize();
  return _fontLineHeight;
}

void Label::setAdditionalKerning(float space)
{
  setContentValue(_additionalKerning, space);
}

void Label::setTextColor(const Color4B& color)
{
  setContentValue(_textColor, color);
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius)
{
  _shadowEnabled = true;
  _shadowColor = shadowColor;
  _shadowOffset = offset;
  _shadowBlur = std::max(0, blurRadius);
  markContentDirty();
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize)
{
  // Logged once for each label. The values are stored all the same and take effect if the label
  // changes to a system font.
  if (_labelType == LabelType::BMFONT && !_outlineWarned) {
    log("Label: outlines need a system font; %s shows none", _bmFontPath.c_str());
    _outlineWarned = true;
  }
  _outlineColor = outlineColor;
  _outlineSize = std::max(0, outlineSize);
  markContentDirty();
}

void Label::disableEffect()
{
  disableEffect(LabelEffect::OUTLINE);
  disableEffect(LabelEffect::SHADOW);
}

void Label::disableEffect(LabelEffect effect)
{
  if (effect == LabelEffect::OUTLINE && _outlineSize > 0) {
    _outlineSize = 0;
    markContentDirty();
  } else if (effect == LabelEffect::SHADOW && _shadowEnabled) {
    _shadowEnabled = false;
    markContentDirty();
  }
}

const Size& Label::getContentSize() const
{
  if (_contentDirty) {
    // Layout waits until a size is needed, so this const getter may have to change the object.
    const_cast<Label*>(this)->updateContent();
  }
  return _contentSize;
}

Rect Label::getBoundingBox() const
{
  // Applies pending changes before the base class works out the box.
  getContentSize();
  return Node::getBoundingBox();
}

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
  // The content has to come first, because updateContent marks the quads dirty. The other way
  // round, this frame would draw the quads of the old text.
  if (_contentDirty) {
    updateContent();
  }
  if (_quadsDirty) {
    rebuildQuads();
  }
  Node::visit(renderer, parentTransform, parentFlags);
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
  if (_batches.empty()) {
    return;
  }
  // The default program is looked up at the first draw that finds none set, so one chosen by the
  // caller stays.
  if (!getGLProgramState()) {
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
  }
  GLProgramState* state = getGLProgramState();
  if (!state) {
    return;
  }
  // Commands go out in the order of _batches, which puts those of the shadow ahead of those of the
  // letters. They point into the quads of the batch, so the batches have to stay unchanged until
  // the renderer has used them.
  for (auto& batch : _batches) {
    batch->command.init(_globalZOrder, batch->texture->getName(), state, _blendFunc, batch->quads.data(),
                        ssize_t(batch->quads.size()), transform, flags);
    renderer->addCommand(&batch->command);
  }
}

void Label::setBlendFunc(const BlendFunc& blendFunc)
{
  _blendFunc = blendFunc;
  // Tells useTexturesOf to leave the caller's choice alone when the texture changes.
  _blendFuncSet = true;
}

void Label::setOpacityModifyRGB(bool modify)
{
  if (_opacityModifyRGB != modify) {
    _opacityModifyRGB = modify;
    _quadsDirty = true;
  }
}

std::string Label::getDescription() const
{
  return "<Label | Tag = " + std::to_string(_tag) + ", Label = '" + _utf8Text + "'>";
}

void Label::updateColor()
{
  // Colour and opacity are baked into the vertices, so new quads are enough and the layout stays.
  _quadsDirty = true;
}

void Label::updateContent()
{
  // Cleared before the work, so a getContentSize reached from inside it returns at once and does
  // not start the update again.
  _contentDirty = false;
  _quadsDirty = true;
  if (_labelType == LabelType::BMFONT && _fontConfig) {
    layoutBMFont();
  } else {
    renderSystemFont();
  }
}

std::u32string Label::glyphsInFont() const
{
  bool missing = false;
  // Letters the font lacks go before layout, so they take up no width and leave no gap.
  std::u32string kept = BMFontMeasure(_fontConfig->getData()).lettersInFont(_text, missing);
  if (missing) {
    const_cast<Label*>(this)->logMissingGlyphsOnce();
  }
  return kept;
}

void Label::layoutBMFont()
{
  const BMFontData& font = _fontConfig->getData();
  _fontLineHeight = float(font.lineHeight);
  const float lineHeight = _lineHeight > 0 ? _lineHeight : _fontLineHeight;
  // The fixed width wins over the limit set by setMaxLineWidth.
  const TextLayout layout{_labelWidth > 0 ? _labelWidth : _maxLineWidth, _additionalKerning, _lineBreakWithoutSpace};
  _lines = _text.empty() ? std::vector<LaidOutLine>() : layout.layout(glyphsInFont(), BMFontMeasure(font));
  _numLines = int(_lines.size());
  _brokenWord.clear();
  float widest = 0;
  for (const LaidOutLine& line : _lines) {
    widest = std::max(widest, line.width);
  }
  // Without a fixed height the box is as tall as its lines: 3 lines of 40 give 120.
  const float height = _labelHeight > 0 ? _labelHeight : lineHeight * _numLines;
  setContentSize(Size(_labelWidth > 0 ? _labelWidth : widest, height));
  loadPageTextures();
  // Page textures are drawn as premultiplied, so vertexColor scales red, green and blue by alpha
  // too.
  useTexturesOf(true);
}

void Label::loadPageTextures()
{
  // Only the pages the laid-out letters sit on: a font's other pages are never read.
  const BMFontData& font = _fontConfig->getData();
  std::vector<bool> used(font.pageFiles.size(), false);
  for (const LaidOutLine& line : _lines) {
    for (const LaidOutLetter& letter : line.letters) {
      const BMFontGlyph* glyph = font.findGlyph(letter.codePoint);
      if (glyph && glyph->page >= 0 && size_t(glyph->page) < used.size()) {
        used[size_t(glyph->page)] = true;
      }
    }
  }
  std::vector<Texture2D*> textures(used.size(), nullptr);
  for (size_t page = 0; page < used.size(); ++page) {
    // Unused pages keep a null entry, so the index in the list remains the page id.
    textures[page] = used[page] ? _fontConfig->getPageTexture(int(page)) : nullptr;
    CC_SAFE_RETAIN(textures[page]);
  }
  // The old pages are let go only after the new ones are retained, so a page that both layouts use
  // does not lose its last reference in between.
  releasePageTextures();
  _pageTextures = std::move(textures);
}

void Label::releasePageTextures()
{
  for (Texture2D* texture : _pageTextures) {
    CC_SAFE_RELEASE(texture);
  }
  _pageTextures.clear();
}

void Label::renderSystemFont()
{
  const bool cjk = containsCJK(_text);
  SystemFontStyle style;
  style.fontFile = SystemFontRenderer::fontFileFor(_systemFont, cjk);
  // A result equal to the requested name is treated as a font file and looked up. If that finds
  // nothing, the default font takes its place.
  if (style.fontFile == _systemFont) {
    style.fontFile = FileUtils::getInstance()->fullPathForFilename(_systemFont);
    if (style.fontFile.empty()) {
      log("Label: font file %s not found; using the default font", _systemFont.c_str());
      style.fontFile = SystemFontRenderer::fontFileFor("", cjk);
    }
  }
  style.fontSize = _systemFontSize;
  style.width = _labelWidth;
  style.height = _labelHeight;
  style.maxLineWidth = _maxLineWidth;
  style.lineHeight = _lineHeight;
  style.breakWithoutSpace = _lineBreakWithoutSpace;
  style.hAlignment = _hAlignment;
  style.vAlignment = _vAlignment;
  style.textColor = _textColor;
  style.outlineSize = _outlineSize;
  style.outlineColor = _outlineColor;
  style.shadow = _shadowEnabled;
  style.shadowColor = _shadowColor;
  style.shadowOffsetX = _shadowOffset.width;
  style.shadowOffsetY = _shadowOffset.height;
  style.shadowBlur = _shadowBlur;

  const RenderedText rendered = SystemFontRenderer::render(_text, style);
  if (rendered.missingGlyphs) {
    logMissingGlyphsOnce();
  }
  _numLines = rendered.lineCount;
  _brokenWord = codePointsToUtf8(rendered.brokenWord);
  _fontLineHeight = rendered.lineHeight;
  setContentSize(Size(float(rendered.contentWidth), float(rendered.contentHeight)));
  // Dropped ahead of the early return, so a text that renders to no pixels shows nothing and not
  // the previous text.
  CC_SAFE_RELEASE_NULL(_textTexture);
  if (rendered.pixels.empty()) {
    return;
  }
  auto* image = new (std::nothrow) Image();
  auto* texture = new (std::nothrow) Texture2D();
  if (image->initWithRawData(rendered.pixels.data(), ssize_t(rendered.pixels.size()), rendered.pixelsWide,
                             rendered.pixelsHigh, 8, true) &&
      texture->initWithImage(image)) {
    // After a context loss the text is drawn again rather than kept.
    texture->setReloader([text = _text, style]() -> Image* {
      // Works on the captured copies of text and style, so the label may have changed or be gone
      // by the time this runs.
      const RenderedText again = SystemFontRenderer::render(text, style);
      auto* pixels = new Image();
      if (!pixels->initWithRawData(again.pixels.data(), ssize_t(again.pixels.size()), again.pixelsWide,
                                   again.pixelsHigh, 8, true)) {
        pixels->release();
        return nullptr;
      }
      return pixels;
    });
    // The label takes over the reference that came with new, so there is no retain here.
    _textTexture = texture;
    // Places the bitmap around the content box, which it may overlap on each side. With a content
    // height of 30, a bitmap 40 high and boxLeft and boxTop of 5, the rectangle starts at (-5, -5)
    // and its top edge is at 35.
    _textTextureRect = Rect(float(-rendered.boxLeft),
                            float(rendered.contentHeight + rendered.boxTop - rendered.pixelsHigh),
                            float(rendered.pixelsWide), float(rendered.pixelsHigh));
    useTexturesOf(texture->hasPremultipliedAlpha());
  } else {
    log("Label: cannot make a texture for '%s'", _utf8Text.c_str());
    texture->release();
  }
  image->release();
}

void Label::useTexturesOf(bool premultiplied)
{
  // Only the blend function can be fixed by the caller; _opacityModifyRGB follows the texture in
  // both cases.
  if (!_blendFuncSet) {
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  }
  _opacityModifyRGB = premultiplied;
}

void Label::rebuildQuads()
{
  _quadsDirty = false;
  clearBatches();
  if (_labelType == LabelType::BMFONT && _fontConfig) {
    buildBMFontQuads();
  } else {
    buildSystemFontQuad();
  }
}

void Label::buildBMFontQuads()
{
  // The shadow is added first so that the letters cover it. It ignores the node's colour but still
  // fades with its opacity.
  if (_shadowEnabled) {
    const size_t passStart = _batches.size();
    addGlyphQuads(passStart, Vec2(_shadowOffset.width, _shadowOffset.height), vertexColor(_shadowColor, false));
  }
  // The pass starts at the present end of the list, so letters cannot join a shadow batch of the
  // same texture. With one page and a shadow, batch 0 holds the shadow and batch 1 the letters.
  addGlyphQuads(_batches.size(), Vec2::ZERO, vertexColor(_textColor, true));
}

void Label::addGlyphQuads(size_t passStart, const Vec2& offset, const Color4B& color)
{
  const float lineHeight = _lineHeight > 0 ? _lineHeight : _fontLineHeight;
  BMFontMeasure(_fontConfig->getData())
      .forEachGlyph(_lines, lineHeight, _contentSize, _hAlignment, _vAlignment, [&](const BMFontGlyph& glyph, const Rect& place) {
        // A page that could not be loaded is null here; its letters are left out and the others
        // are still drawn.
        Texture2D* texture = size_t(glyph.page) < _pageTextures.size() ? _pageTextures[glyph.page] : nullptr;
        if (!texture || texture->getPixelsWide() == 0 || texture->getPixelsHigh() == 0) {
          return;
        }
        const float texWidth = float(texture->getPixelsWide());
        const float texHeight = float(texture->getPixelsHigh());
        const Rect where(offset.x + place.origin.x, offset.y + place.origin.y, place.size.width, place.size.height);
        // Turns pixels into fractions of the page. With no image offset, a glyph at x 64 and 32
        // wide on a page 256 wide starts at 0.25 and spans 0.125.
        const Rect texCoords((glyph.x + _imageOffset.x) / texWidth, (glyph.y + _imageOffset.y) / texHeight,
                             glyph.width / texWidth, glyph.height / texHeight);
        batchFor(texture, passStart).quads.push_back(makeQuad(where, texCoords, color));
      });
}

void Label::buildSystemFontQuad()
{
  if (_textTexture) {
    // The text, outline and shadow colours went to the renderer with the style, so white is the
    // base here and only the node's colour and opacity are applied.
    const Color4B color = vertexColor(Color4B::WHITE, true);
    batchFor(_textTexture, 0).quads.push_back(makeQuad(_textTextureRect, Rect(0, 0, 1, 1), color));
  }
}

Label::Batch& Label::batchFor(Texture2D* texture, size_t passStart)
{
  // Searches only the batches of the current pass, which keeps the passes in drawing order.
  for (size_t i = passStart; i < _batches.size(); ++i) {
    if (_batches[i]->texture == texture) {
      return *_batches[i];
    }
  }
  // Each batch has its own allocation, so growing _batches does not move the command whose address
  // draw passes on.
  auto batch = std::make_unique<Batch>();
  // The batch needs a reference of its own, because an update can release the label's textures
  // before the quads are rebuilt.
  texture->retain();
  batch->texture = texture;
  _batches.push_back(std::move(batch));
  return *_batches.back();
}

void Label::clearBatches()
{
  for (auto& batch : _batches) {
    batch->texture->release();
  }
  _batches.clear();
}

Color4B Label::vertexColor(const Color4B& base, bool tintWithNodeColor) const
{
  // Scales one channel by another and rounds down: 255 leaves the other value as it is, and 128
  // with 128 gives 64.
  const auto mix = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(unsigned(a) * b / 255); };
  const Color3B tint = tintWithNodeColor ? _displayedColor : Color3B::WHITE;
  Color4B color(mix(tint.r, base.r), mix(tint.g, base.g), mix(tint.b, base.b), mix(_displayedOpacity, base.a));
  // Uses the final alpha, with the node's opacity already mixed in. Opaque white at opacity 128
  // becomes 128 in all four channels.
  if (_opacityModifyRGB) {
    color.r = mix(color.r, color.a);
    color.g = mix(color.g, color.a);
    color.b = mix(color.b, color.a);
  }
  return color;
}

void Label::logMissingGlyphsOnce()
{
  // The flag keeps a text that changes often from filling the log.
  if (!_missingGlyphsLogged) {
    _missingGlyphsLogged = true;
    log("Label: the font %s has no glyph for some of '%s'; they are skipped",
        _labelType == LabelType::BMFONT ? _bmFontPath.c_str() : _systemFont.c_str(), _utf8Text.c_str());
  }
}

NS_CC_END
