#include "cocos2d/testing/ScreenCheck.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/effects/ClippingNode.h"
#include "cocos2d/effects/DrawNode.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/app/Application.h"
#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/label/BMFontMeasure.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/label/TextLayout.h"
#include "cocos2d/label/UnicodeText.h"
#include "cocos2d/math/AffineTransform.h"
#include "cocos2d/menu/Menu.h"
#include "cocos2d/menu/MenuItem.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/scene/Node.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrame.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/spine/Atlas.h"
#include "cocos2d/spine/Skeleton.h"
#include "cocos2d/spine/SkeletonData.h"
#include "cocos2d/spine/SkeletonRenderer.h"
#include "cocos2d/ui/Scale9Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

NS_CC_BEGIN
namespace testing {

namespace {

// Edges this close count as touching, not overlapping.
constexpr float kTolerance = 1.5f;

Rect worldBox(Node* node, const Size& size)
{
  return RectApplyTransform(Rect(Vec2::ZERO, size), node->getNodeToWorldTransform());
}

Rect intersection(const Rect& a, const Rect& b)
{
  const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
  const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
  return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect::ZERO;
}

bool overlaps(const Rect& a, const Rect& b)
{
  const Rect both = intersection(a, b);
  return both.size.width > kTolerance && both.size.height > kTolerance;
}

// Where a captioned sprite's words are, in world points: the parts of its frame the caption list
// names, or its whole box when the frame is stored turned or drawn flipped.
std::vector<Rect> captionBoxes(Node* node, const Rect& box, const std::vector<Rect>& captions)
{
  auto* sprite = static_cast<Sprite*>(node);
  if (sprite->isTextureRectRotated() || sprite->isFlippedX() || sprite->isFlippedY()) {
    return {box};
  }
  const Rect stored = sprite->getTextureRect();
  const Vec2 offset = sprite->getOffsetPosition();
  std::vector<Rect> boxes;
  for (const Rect& caption : captions) {
    const Rect part = intersection(caption, stored);
    if (part.size.width <= 0 || part.size.height <= 0) {
      continue;
    }
    // The stored rectangle runs down from its top; the sprite's quad runs up from its offset.
    const Rect local(offset.x + part.getMinX() - stored.getMinX(), offset.y + stored.getMaxY() - part.getMaxY(),
                     part.size.width, part.size.height);
    boxes.push_back(RectApplyTransform(local, sprite->getNodeToWorldTransform()));
  }
  return boxes;
}

// Where a bitmap-font label's letters are drawn within its content rectangle: two labels set close,
// as "12/" and "30", or lines set tighter than their boxes, may overlap there and still read apart;
// a wide box round short centred text may cross the screen's edge while its letters do not.
// The pictures of a bitmap-font label's letters within its content rectangle; empty when they
// cannot be told (a system font, a label broken between any two letters).
std::vector<Rect> letterPlaces(Label* label)
{
  const Rect whole(Vec2::ZERO, label->getContentSize());
  BMFontConfiguration* config =
      label->getLabelType() == Label::LabelType::BMFONT ? BMFontConfiguration::create(label->getBMFontFilePath()) : nullptr;
  if (!config) {
    return {};
  }
  const BMFontMeasure font(config->getData());
  bool missing = false;
  const std::u32string text = font.lettersInFont(utf8ToCodePoints(label->getString()), missing);
  const TextLayout layout{label->getWidth() > 0 ? label->getWidth() : label->getMaxLineWidth(), label->getAdditionalKerning(), false};
  const std::vector<LaidOutLine> lines = layout.layout(text, font);
  // A label broken between any two letters lays out otherwise.
  if (static_cast<int>(lines.size()) != label->getStringNumLines()) {
    return {};
  }
  std::vector<Rect> places;
  font.forEachGlyph(lines, label->getLineHeight(), whole.size, label->getHorizontalAlignment(), label->getVerticalAlignment(),
                    [&](const BMFontGlyph&, const Rect& place) {
                      const Rect inside = intersection(place, whole);
                      if (inside.size.width > 0 && inside.size.height > 0) places.push_back(inside);
                    });
  return places;
}

// The word a label's wrapping breaks inside (a line ending in a letter whose next line goes on
// with the same word, nothing dropped between them), or an empty text. A system font label
// knows its own lines.
std::string brokenWord(Label* label)
{
  if (label->getLabelType() != Label::LabelType::BMFONT) {
    return label->getBrokenWord();
  }
  BMFontConfiguration* config = BMFontConfiguration::create(label->getBMFontFilePath());
  const float width = label->getWidth() > 0 ? label->getWidth() : label->getMaxLineWidth();
  if (!config || width <= 0 || label->getStringNumLines() < 2) {
    return {};
  }
  const BMFontMeasure font(config->getData());
  bool missing = false;
  const std::u32string text = font.lettersInFont(utf8ToCodePoints(label->getString()), missing);
  // The label's own layout: breaking at spaces, else between any two letters.
  for (const bool anywhere : {false, true}) {
    const std::vector<LaidOutLine> lines = TextLayout{width, label->getAdditionalKerning(), anywhere}.layout(text, font);
    if (static_cast<int>(lines.size()) == label->getStringNumLines()) {
      return codePointsToUtf8(TextLayout::brokenWord(text, lines));
    }
  }
  return {};
}

// Where a bitmap-font label's letters are drawn within its content rectangle: two labels set close,
// as "12/" and "30", or lines set tighter than their boxes, may overlap there and still read apart;
// a wide box round short centred text may cross the screen's edge while its letters do not.
Rect inkRect(Label* label)
{
  const std::vector<Rect> places = letterPlaces(label);
  if (places.empty()) {
    return Rect(Vec2::ZERO, label->getContentSize());
  }
  Rect ink = places.front();
  for (const Rect& place : places) ink = ink.unionWithRect(place);
  return ink;
}

// The four world corners of a rectangle in a node's space: turned with the node, unlike its box.
std::array<Vec2, 4> worldCornersOf(Node* node, const Rect& rect)
{
  const Mat4 transform = node->getNodeToWorldTransform();
  std::array<Vec2, 4> corners{Vec2(rect.getMinX(), rect.getMinY()), Vec2(rect.getMaxX(), rect.getMinY()),
                              Vec2(rect.getMaxX(), rect.getMaxY()), Vec2(rect.getMinX(), rect.getMaxY())};
  for (Vec2& corner : corners) {
    Vec3 point(corner.x, corner.y, 0);
    transform.transformPoint(&point);
    corner = Vec2(point.x, point.y);
  }
  return corners;
}

// Two turned rectangles overlap by more than the tolerance along every one of their edge directions.
bool cornersOverlap(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b)
{
  for (const std::array<Vec2, 4>* quad : {&a, &b}) {
    for (int edge = 0; edge < 2; ++edge) {
      Vec2 axis = (*quad)[edge + 1] - (*quad)[edge];
      if (axis.lengthSquared() <= 0) return false;
      axis.normalize();
      float minA = a[0].dot(axis), maxA = minA, minB = b[0].dot(axis), maxB = minB;
      for (int i = 1; i < 4; ++i) {
        minA = std::min(minA, a[i].dot(axis));
        maxA = std::max(maxA, a[i].dot(axis));
        minB = std::min(minB, b[i].dot(axis));
        maxB = std::max(maxB, b[i].dot(axis));
      }
      if (std::min(maxA, maxB) - std::max(minA, minB) <= kTolerance) return false;
    }
  }
  return true;
}

bool contains(const Rect& outer, const Rect& inner, float tolerance)
{
  return inner.getMinX() >= outer.getMinX() - tolerance && inner.getMaxX() <= outer.getMaxX() + tolerance &&
         inner.getMinY() >= outer.getMinY() - tolerance && inner.getMaxY() <= outer.getMaxY() + tolerance;
}

std::string boxText(const Rect& box)
{
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f,%.1f %.1fx%.1f)", box.origin.x, box.origin.y, box.size.width,
                box.size.height);
  return text;
}

// Children in drawing order: negative z first, then the node itself, then the rest.
std::vector<Node*> sortedChildren(Node* node)
{
  std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
  std::stable_sort(children.begin(), children.end(),
                   [](Node* a, Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
  return children;
}

// A button covered by one picture drawn after it from this share on is partly hidden (less is a
// corner); past the upper share it is hidden (under a dialog) and not seen at all.
constexpr float kButtonCoverShare = 0.2f;
constexpr float kButtonHiddenShare = 0.9f;

bool within(Node* node, Node* ancestor)
{
  for (Node* at = node; at; at = at->getParent()) {
    if (at == ancestor) return true;
  }
  return false;
}

float area(const Rect& box) { return box.size.width * box.size.height; }

// The next code point of UTF-8 text, or 0xFFFD for a broken byte.
char32_t nextCodePoint(const std::string& text, size_t& at)
{
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || at + static_cast<size_t>(extra) >= text.size()) {
    ++at;
    return 0xFFFD;
  }
  char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) code = (code << 6) | (byte(at + static_cast<size_t>(i)) & 0x3F);
  at += static_cast<size_t>(extra) + 1;
  return code;
}

bool isHanLike(char32_t c)
{
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF);
}

bool isLatinLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7); }

ScreenCheck::Script scriptOfLanguage()
{
  switch (languageTypeForIdentifier(preferredLanguageIdentifier())) {
    case LanguageType::CHINESE:
    case LanguageType::TRADITIONAL_CHINESE:
      return ScreenCheck::Script::Han;
    case LanguageType::RUSSIAN:
    case LanguageType::UKRAINIAN:
    case LanguageType::BULGARIAN:
    case LanguageType::KOREAN:
    case LanguageType::JAPANESE:
    case LanguageType::ARABIC:
      return ScreenCheck::Script::Any;
    default:
      return ScreenCheck::Script::Latin;
  }
}

// The box a skeleton draws in, in world points; empty when it shows nothing.
Rect skeletonBox(::spine::SkeletonRenderer* skeleton)
{
  const Rect local = skeleton->getBoundingBox();
  if (!(local.size.width > 0 && local.size.height > 0) || !std::isfinite(local.size.width) || !skeleton->getParent()) {
    return Rect::ZERO;
  }
  return RectApplyTransform(local, skeleton->getParent()->getNodeToWorldTransform());
}

// A label's glyph height as drawn: its font's size times its world scale upwards.
float glyphHeight(Label* label)
{
  float size = label->getSystemFontSize();
  if (label->getLabelType() == Label::LabelType::BMFONT) {
    BMFontConfiguration* config = BMFontConfiguration::create(label->getBMFontFilePath());
    if (!config) return 0;
    const BMFontData& data = config->getData();
    size = data.fontSize != 0 ? std::abs(static_cast<float>(data.fontSize)) : static_cast<float>(data.lineHeight);
  }
  const Mat4 world = label->getNodeToWorldTransform();
  return size * std::hypot(world.m[4], world.m[5]);
}

// Alpha from this value on hides what lies under a texel.
constexpr unsigned char kOpaqueAlpha = 128;

// The loaded frames the placeholder list names without "allowed".
std::vector<SpriteFrame*> placeholderFrames()
{
  std::vector<SpriteFrame*> frames;
  FileUtils* files = FileUtils::getInstance();
  if (!files->isFileExist(ScreenCheck::kPlaceholderList)) return frames;
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  std::istringstream in(files->getStringFromFile(ScreenCheck::kPlaceholderList));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name, sheet, word;
    words >> name >> sheet;
    bool allowed = sheet == "allowed";
    while (words >> word) allowed = allowed || word == "allowed";
    if (name.empty() || name[0] == '#' || allowed) continue;
    // A frame of a sheet not loaded is not shown; it is not looked up (a line of a missing frame).
    if (!sheet.empty() && !cache->isSpriteFramesWithFileLoaded(sheet + ".plist")) continue;
    if (SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
  }
  return frames;
}

// The texture the engine's own fallback frame is drawn from (SpriteFrameCache's key).
constexpr const char* kEngineFallbackTexture = "/cc_fallback_frame";

// Looked up once a check, without a log line: the application's fallback frame (its sheet is loaded
// with its name), or the engine's own, told by its texture, while the application names none.
SpriteFrame* fallbackFrame()
{
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  if (!frames->getFallbackFrameName().empty()) return frames->getSpriteFrameOrFallback(frames->getFallbackFrameName());
  Texture2D* own = Director::getInstance()->getTextureCache()->getTextureForKey(kEngineFallbackTexture);
  if (!own) return nullptr;  // nothing has shown it
  return SpriteFrame::createWithTexture(own, Rect(0, 0, static_cast<float>(own->getPixelsWide()),
                                                  static_cast<float>(own->getPixelsHigh())));
}

}  // namespace

std::string nodePath(Node* node)
{
  std::string path;
  for (Node* at = node; at && at->getParent(); at = at->getParent()) {
    std::string step = at->getName();
    if (step.empty()) {
      const auto& siblings = at->getParent()->getChildren();
      step = "#" + std::to_string(std::find(siblings.begin(), siblings.end(), at) - siblings.begin());
    }
    path = path.empty() ? step : step + "/" + path;
  }
  return path;
}

std::string foreignLetters(const std::string& text, ScreenCheck::Script script)
{
  if (script == ScreenCheck::Script::Any || script == ScreenCheck::Script::FromLanguage) return {};
  // Chinese texts write a level as "Lv": that one abbreviation is not a foreign word.
  std::string run;
  const auto foreignRun = [&run] { return run.size() >= 2 && run != "Lv" && run != "LV"; };
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    const char32_t c = nextCodePoint(text, at);
    if (script == ScreenCheck::Script::Latin && isHanLike(c)) return "Han, kana or hangul";
    if (isLatinLetter(c)) {
      run += text.substr(start, at - start);
      continue;
    }
    if (script == ScreenCheck::Script::Han && foreignRun()) return "Latin";
    run.clear();
  }
  return script == ScreenCheck::Script::Han && foreignRun() ? "Latin" : std::string();
}

std::string describeNode(Node* node)
{
  if (auto* label = dynamic_cast<Label*>(node)) {
    return "label '" + label->getString() + "'" + (node->getName().empty() ? "" : " (" + node->getName() + ")");
  }
  if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && sprite->getTexture()) {
    const std::string path = Director::getInstance()->getTextureCache()->getTextureFilePath(sprite->getTexture());
    return "sprite of " + path.substr(path.rfind('/') + 1) + " " + boxText(sprite->getTextureRect()) +
           (node->getName().empty() ? "" : " (" + node->getName() + ")");
  }
  return "node '" + node->getName() + "'";
}

const std::vector<Rect>& ScreenCheck::captionsOf(const std::string& texturePath) const
{
  return rectsOf(texturePath, ".captions", _captions);
}

const std::vector<Rect>& ScreenCheck::bandsOf(const std::string& texturePath) const
{
  return rectsOf(texturePath, ".bands", _bands);
}

const std::vector<Rect>& ScreenCheck::rectsOf(const std::string& texturePath, const char* suffix,
                                              std::map<std::string, std::vector<Rect>>& cache) const
{
  auto found = cache.find(texturePath);
  if (found != cache.end()) {
    return found->second;
  }
  std::vector<Rect>& rects = cache[texturePath];
  const size_t slash = texturePath.rfind('/');
  const size_t dot = texturePath.find('.', slash == std::string::npos ? 0 : slash + 1);
  const std::string file = texturePath.substr(0, dot) + suffix;
  // Most pictures have no such list: a look-up of none logs no missing file.
  if (!FileUtils::getInstance()->isFileExist(file)) return rects;
  std::istringstream in(FileUtils::getInstance()->getStringFromFile(file));
  for (std::string line; std::getline(in, line);) {
    float x = 0, y = 0, w = 0, h = 0;
    if (!line.empty() && line[0] != '#' && std::sscanf(line.c_str(), "%f %f %f %f", &x, &y, &w, &h) == 4) {
      rects.emplace_back(x, y, w, h);
    }
  }
  return rects;
}

const ScreenCheck::AlphaMap& ScreenCheck::alphaOf(const std::string& texturePath) const
{
  auto found = _alpha.find(texturePath);
  if (found != _alpha.end()) return found->second;
  AlphaMap& map = _alpha[texturePath];
  Image image;
  if (!image.initWithImageFile(texturePath) || !image.hasAlpha()) return map;
  map.width = image.getWidth();
  map.height = image.getHeight();
  map.alpha.resize(static_cast<size_t>(map.width) * static_cast<size_t>(map.height));
  const unsigned char* rgba = image.getData();
  for (size_t i = 0; i < map.alpha.size(); ++i) map.alpha[i] = rgba[i * 4 + 3];
  return map;
}

bool ScreenCheck::opaqueAt(Node* picture, const Vec2& world) const
{
  if (auto* panel = dynamic_cast<ui::Scale9Sprite*>(picture)) return opaqueAt(panel, world);
  auto* sprite = dynamic_cast<Sprite*>(picture);
  if (!sprite) return true;
  // Added light brightens what is under it; it hides nothing.
  if (sprite->getBlendFunc() == BlendFunc::ADDITIVE || !sprite->getTexture()) return false;
  Vec3 point(world.x, world.y, 0);
  sprite->getWorldToNodeTransform().transformPoint(&point);
  const V3F_C4B_T2F_Quad quad = sprite->getQuad();
  const float wide = quad.br.vertices.x - quad.bl.vertices.x, high = quad.tl.vertices.y - quad.bl.vertices.y;
  if (wide <= 0 || high <= 0) return false;
  const float s = (point.x - quad.bl.vertices.x) / wide, t = (point.y - quad.bl.vertices.y) / high;
  if (s < 0 || s >= 1 || t < 0 || t >= 1) return false;
  const float u = quad.bl.texCoords.u + s * (quad.br.texCoords.u - quad.bl.texCoords.u) + t * (quad.tl.texCoords.u - quad.bl.texCoords.u);
  const float v = quad.bl.texCoords.v + s * (quad.br.texCoords.v - quad.bl.texCoords.v) + t * (quad.tl.texCoords.v - quad.bl.texCoords.v);
  return texelOpaque(sprite->getTexture(), u, v);
}

bool ScreenCheck::texelOpaque(Texture2D* texture, float u, float v) const
{
  const std::string path = texture ? Director::getInstance()->getTextureCache()->getTextureFilePath(texture) : "";
  if (path.empty()) return true;  // a texture drawn at run time: taken as opaque
  const AlphaMap& map = alphaOf(path);
  if (map.alpha.empty()) return true;
  const int x = static_cast<int>(u * static_cast<float>(texture->getPixelsWide()));
  const int y = static_cast<int>(v * static_cast<float>(texture->getPixelsHigh()));
  if (x < 0 || y < 0 || x >= map.width || y >= map.height) return false;
  return map.alpha[static_cast<size_t>(y) * static_cast<size_t>(map.width) + static_cast<size_t>(x)] >= kOpaqueAlpha;
}

bool ScreenCheck::opaqueAt(ui::Scale9Sprite* panel, const Vec2& world) const
{
  SpriteFrame* frame = panel->getSpriteFrame();
  if (panel->getBlendFunc() == BlendFunc::ADDITIVE || !frame || !frame->getTexture()) return false;
  Vec3 point(world.x, world.y, 0);
  panel->getWorldToNodeTransform().transformPoint(&point);
  Tex2F coords;
  return panel->texCoordsAt(Vec2(point.x, point.y), &coords) && texelOpaque(frame->getTexture(), coords.u, coords.v);
}

float ScreenCheck::opaqueShare(Node* picture, const Rect& part) const
{
  constexpr int kSteps = 12;
  int opaque = 0;
  for (int row = 0; row < kSteps; ++row) {
    for (int column = 0; column < kSteps; ++column) {
      const Vec2 at(part.getMinX() + part.size.width * (static_cast<float>(column) + 0.5f) / kSteps,
                    part.getMinY() + part.size.height * (static_cast<float>(row) + 0.5f) / kSteps);
      opaque += opaqueAt(picture, at) ? 1 : 0;
    }
  }
  return static_cast<float>(opaque) / (kSteps * kSteps);
}

std::vector<ScreenCheck::Region> ScreenCheck::regionsOf(const Drawn& figure) const
{
  std::vector<Region> regions;
  auto* skeleton = static_cast<::spine::SkeletonRenderer*>(figure.node);
  skeleton->getBoundingBox();  // poses the bones
  ::spine::spSkeleton* pose = skeleton->getSkeleton();
  if (!pose) return regions;
  const Mat4 toWorld = skeleton->getNodeToWorldTransform();
  for (const auto& slot : pose->slots) {
    if (!slot->attachment || slot->attachment->type != ::spine::SP_ATTACHMENT_REGION || slot->a <= 0) continue;
    const auto* attachment = static_cast<const ::spine::spRegionAttachment*>(slot->attachment);
    if (!attachment->region || !attachment->region->page) continue;
    Region region;
    float corners[8];
    ::spine::spRegionAttachment_computeWorldVertices(attachment, slot->bone, corners);
    // The part of the region drawn: its share of the stored rectangle, top-down.
    float left = 0, top = 0, right = 1, bottom = 1;
    region.texture = static_cast<Texture2D*>(attachment->region->page->rendererObject);
    if (region.texture) {
      const std::string path = Director::getInstance()->getTextureCache()->getTextureFilePath(region.texture);
      const Rect stored(attachment->region->x, attachment->region->y, attachment->region->width, attachment->region->height);
      for (const Rect& band : path.empty() ? std::vector<Rect>{} : bandsOf(path)) {
        const Rect part = intersection(band, stored);
        if (part.size.width <= 0 || part.size.height <= 0 || stored.size.width <= 0 || stored.size.height <= 0) continue;
        left = (part.getMinX() - stored.getMinX()) / stored.size.width;
        right = (part.getMaxX() - stored.getMinX()) / stored.size.width;
        top = (part.getMinY() - stored.getMinY()) / stored.size.height;
        bottom = (part.getMaxY() - stored.getMinY()) / stored.size.height;
        region.banded = true;
        break;
      }
    }
    // Corners bottom left, top left, top right, bottom right: across from left to right, down
    // from the top edge to the bottom one.
    const auto at = [&](float across, float down) {
      const float topX = corners[2] + (corners[4] - corners[2]) * across, topY = corners[3] + (corners[5] - corners[3]) * across;
      const float footX = corners[0] + (corners[6] - corners[0]) * across, footY = corners[1] + (corners[7] - corners[1]) * across;
      Vec3 point(topX + (footX - topX) * down, topY + (footY - topY) * down, 0);
      toWorld.transformPoint(&point);
      return Vec2(point.x, point.y);
    };
    Rect part(at(left, top), Size::ZERO);
    for (const Vec2& corner : {at(right, top), at(left, bottom), at(right, bottom)}) part = part.unionWithRect(Rect(corner, Size::ZERO));
    region.part = intersection(part, figure.box);
    if (region.part.size.width <= 0 || region.part.size.height <= 0) continue;
    region.corner = at(0, 0);
    region.across = at(1, 0) - region.corner;
    region.down = at(0, 1) - region.corner;
    const float* uvs = attachment->uvs;
    const float uv[6] = {uvs[2], uvs[3], uvs[4], uvs[5], uvs[0], uvs[1]};
    std::copy(std::begin(uv), std::end(uv), std::begin(region.uv));
    region.solid = slot->data->blendMode == ::spine::SP_BLEND_MODE_NORMAL && pose->a * slot->a * attachment->a >= 0.99f;
    regions.push_back(std::move(region));
  }
  return regions;
}

bool ScreenCheck::opaqueAt(const Region& region, const Vec2& world) const
{
  // The point in the quad's own terms: the corner plus a share of each edge.
  const Vec2 offset = world - region.corner;
  const float det = region.across.x * region.down.y - region.across.y * region.down.x;
  if (std::abs(det) < 1e-6f) return false;
  const float s = (offset.x * region.down.y - offset.y * region.down.x) / det;
  const float t = (region.across.x * offset.y - region.across.y * offset.x) / det;
  if (s < 0 || s >= 1 || t < 0 || t >= 1) return false;
  const float u = region.uv[0] + s * (region.uv[2] - region.uv[0]) + t * (region.uv[4] - region.uv[0]);
  const float v = region.uv[1] + s * (region.uv[3] - region.uv[1]) + t * (region.uv[5] - region.uv[1]);
  return texelOpaque(region.texture, u, v);
}

std::optional<bool> ScreenCheck::stencilAt(Node* stencil, float threshold, const Vec2& world) const
{
  if (!stencil->isVisible()) return false;
  if (dynamic_cast<DrawNode*>(stencil)) return std::nullopt;  // shapes the check does not read
  bool inside = false;
  if (dynamic_cast<Sprite*>(stencil) || dynamic_cast<LayerColor*>(stencil) || dynamic_cast<ui::Scale9Sprite*>(stencil)) {
    // Below a threshold of 1 only texels past it mark the stencil; else the whole quad does.
    inside = worldBox(stencil, stencil->getContentSize()).containsPoint(world) && (threshold >= 1 || opaqueAt(stencil, world));
  }
  for (Node* child : stencil->getChildren()) {
    const std::optional<bool> part = stencilAt(child, threshold, world);
    if (!part) return std::nullopt;
    inside = inside || *part;
  }
  return inside;
}

ScreenCheck::Through ScreenCheck::throughClips(Node* node, const Vec2& world) const
{
  for (Node* at = node->getParent(); at; at = at->getParent()) {
    auto* clipper = dynamic_cast<ClippingNode*>(at);
    if (!clipper) continue;
    bool inside = false;  // no stencil marks nothing
    if (Node* stencil = clipper->getStencil()) {
      const std::optional<bool> marked = stencilAt(stencil, clipper->getAlphaThreshold(), world);
      if (!marked) return Through::Unknown;
      inside = *marked;
    }
    // Drawn within the stencil, or outside it when inverted.
    if (inside == clipper->isInverted()) return Through::Hidden;
  }
  return Through::Shows;
}

bool ScreenCheck::showsCaption(Node* node) const
{
  auto* sprite = dynamic_cast<Sprite*>(node);
  if (!sprite || !sprite->getTexture()) {
    return false;
  }
  const std::string path = Director::getInstance()->getTextureCache()->getTextureFilePath(sprite->getTexture());
  if (path.empty()) {
    return false;
  }
  // A frame stored turned fills its rectangle's height across the picture.
  Rect stored = sprite->getTextureRect();
  if (sprite->isTextureRectRotated()) std::swap(stored.size.width, stored.size.height);
  for (const Rect& caption : captionsOf(path)) {
    if (overlaps(caption, stored)) {
      return true;
    }
  }
  return false;
}

void ScreenCheck::collect(Node* node, const Rect& clip, Collected& drawn) const
{
  if (!node->isVisible()) {
    return;
  }
  // A clipping node without a shown stencil draws its children only when inverted.
  if (auto* clipper = dynamic_cast<ClippingNode*>(node);
      clipper && !clipper->isInverted() && (!clipper->getStencil() || !clipper->getStencil()->isVisible())) {
    return;
  }
  Rect childClip = clip;
  if (auto* scroll = dynamic_cast<extension::ScrollView*>(node)) {
    childClip = intersection(clip, worldBox(scroll, scroll->getViewSize()));
  }
  const std::vector<Node*> children = sortedChildren(node);
  auto child = children.begin();
  for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child) {
    collect(*child, childClip, drawn);
  }
  if (node->getDisplayedOpacity() > 0) {
    const Rect whole = worldBox(node, node->getContentSize());
    const Rect box = intersection(whole, clip);
    const bool shown = box.size.width > 0 && box.size.height > 0;
    auto* label = dynamic_cast<Label*>(node);
    if (label && shown && !label->getString().empty()) {
      drawn.labels.push_back({node, box, drawn.order++, !contains(box, whole, kTolerance)});
    } else if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && shown) {
      drawn.pictures.push_back({node, box, drawn.order++});
      drawn.fallbacks += _fallback && sprite->isFrameDisplayed(_fallback) ? 1 : 0;
      for (SpriteFrame* placeholder : _placeholderFrames) {
        if (sprite->isFrameDisplayed(placeholder)) drawn.placeholders.push_back(node);
      }
    } else if ((dynamic_cast<LayerColor*>(node) || dynamic_cast<ui::Scale9Sprite*>(node)) && shown) {
      drawn.pictures.push_back({node, box, drawn.order++});
    } else if (auto* item = dynamic_cast<MenuItem*>(node); item && shown && item->isEnabled()) {
      auto* menu = dynamic_cast<Menu*>(node->getParent());
      if (!menu || menu->isEnabled()) drawn.buttons.push_back({node, box, drawn.order++});
    } else if (auto* skeleton = dynamic_cast<::spine::SkeletonRenderer*>(node)) {
      const Rect figure = intersection(skeletonBox(skeleton), clip);
      if (figure.size.width > 0 && figure.size.height > 0) drawn.figures.push_back({node, figure, drawn.order++});
    }
  }
  for (; child != children.end(); ++child) {
    collect(*child, childClip, drawn);
  }
}

// A label written on a panel (the nearest picture or skeleton it belongs to whose box holds its
// centre) stays within the panel's width, and within a skeleton's height too.
void ScreenCheck::checkPanels(const Collected& /*drawn*/, const std::vector<const Drawn*>& shown,
                              std::vector<std::string>& faults) const
{
  for (const Drawn* label : shown) {
    const Vec2 centre(label->box.getMidX(), label->box.getMidY());
    for (Node* at = label->node->getParent(); at; at = at->getParent()) {
      // A skeleton (a speech bubble) holds its text both ways; a picture across.
      auto* skeleton = dynamic_cast<::spine::SkeletonRenderer*>(at);
      const bool picture = dynamic_cast<Sprite*>(at) || dynamic_cast<LayerColor*>(at) || dynamic_cast<ui::Scale9Sprite*>(at);
      if ((!picture && !skeleton) || at->getDisplayedOpacity() == 0) continue;
      const Rect panel = skeleton ? skeletonBox(skeleton) : worldBox(at, at->getContentSize());
      if (!panel.containsPoint(centre)) continue;
      if (label->box.getMinX() < panel.getMinX() - kTolerance || label->box.getMaxX() > panel.getMaxX() + kTolerance) {
        faults.push_back(describeNode(label->node) + " at " + boxText(label->box) + " is wider than its panel " +
                         describeNode(at) + " at " + boxText(panel));
      } else if (skeleton && !contains(panel, label->box, kTolerance)) {
        faults.push_back(describeNode(label->node) + " at " + boxText(label->box) + " spills out of its figure " +
                         describeNode(at) + " at " + boxText(panel));
      }
      break;
    }
  }
}

namespace {
// A node laid over the screen for a moment on purpose, or part of one.
bool isOverlay(Node* node, const ScreenCheck::Expect& expect)
{
  for (Node* at = node; at; at = at->getParent()) {
    if (std::find(expect.overlays.begin(), expect.overlays.end(), at->getName()) != expect.overlays.end()) return true;
  }
  return false;
}

bool isAllowed(Node* label, const std::vector<ScreenCheck::Allowance>& allowances)
{
  const std::string path = nodePath(label);
  return std::any_of(allowances.begin(), allowances.end(), [&](const ScreenCheck::Allowance& allowance) {
    const std::string& name = allowance.label;
    const std::string tail = "/" + name;
    return !name.empty() && (label->getName() == name || path == name ||
                             (path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0));
  });
}
// Points sampled across each of a label's letters, in world points within its drawn box (across the
// whole box for a system font).
std::vector<Vec2> letterPoints(Label* label, const Rect& box)
{
  constexpr int kSteps = 4;
  std::vector<Rect> places = letterPlaces(label);
  if (places.empty()) places.push_back(Rect(Vec2::ZERO, label->getContentSize()));
  const Mat4 toWorld = label->getNodeToWorldTransform();
  std::vector<Vec2> points;
  for (const Rect& place : places) {
    for (int row = 0; row < kSteps; ++row) {
      for (int column = 0; column < kSteps; ++column) {
        Vec3 point(place.getMinX() + place.size.width * (static_cast<float>(column) + 0.5f) / kSteps,
                   place.getMinY() + place.size.height * (static_cast<float>(row) + 0.5f) / kSteps, 0);
        toWorld.transformPoint(&point);
        if (box.containsPoint(Vec2(point.x, point.y))) points.emplace_back(point.x, point.y);
      }
    }
  }
  return points;
}

}  // namespace

// A button is seen whole or not at all: a picture or button drawn after it that covers a good part
// of it, but not most of it, hides what it says. A button wholly behind a layer drawn later (a
// dialog's veil) is not checked.
void ScreenCheck::checkButtons(const Collected& drawn, const Expect& expect, std::vector<std::string>& faults) const
{
  const auto overlay = [&](Node* node) { return isOverlay(node, expect); };
  for (const Drawn& button : drawn.buttons) {
    const auto later = [&](const Drawn& other) { return other.order > button.order && !within(other.node, button.node); };
    const bool behind = std::any_of(drawn.pictures.begin(), drawn.pictures.end(),
                                    [&](const Drawn& p) { return later(p) && contains(p.box, button.box, 0.5f); });
    if (behind) continue;
    // A picture inside the button's box is part of its face (a knob, a badge).
    const auto covers = [&](const Drawn& other) {
      const float share = area(intersection(other.box, button.box)) / area(button.box);
      return later(other) && other.node->getDisplayedOpacity() == 255 && !contains(button.box, other.box, 0.5f) &&
             share >= kButtonCoverShare && share < kButtonHiddenShare && !overlay(other.node);
    };
    for (const std::vector<Drawn>* list : {&drawn.pictures, &drawn.buttons}) {
      for (const Drawn& other : *list) {
        if (!covers(other)) continue;
        faults.push_back(describeNode(button.node) + " at " + boxText(button.box) + " is partly under " +
                         describeNode(other.node) + " at " + boxText(other.box));
      }
    }
  }
}

// Every label shown is drawn at least the readable glyph height.
void ScreenCheck::checkLabelSizes(const std::vector<const Drawn*>& shown, const Expect& expect,
                                  std::vector<std::string>& faults) const
{
  for (const Drawn* label : shown) {
    if (isAllowed(label->node, expect.smallLabels)) continue;
    auto* text = static_cast<Label*>(label->node);
    const float height = glyphHeight(text);
    const float least = foreignLetters(text->getString(), Script::Latin).empty() ? kMinGlyphHeight : kMinHanGlyphHeight;
    if (height >= least) continue;
    char size[64];
    std::snprintf(size, sizeof size, "%.1f points high, below the readable %.0f", height, least);
    faults.push_back(describeNode(label->node) + " at " + nodePath(label->node) + " is drawn " + size);
  }
}

// No picture drawn after a label (but its own background or its own parts) lies over a good share
// of its letters with opaque texels. A label wholly under one (its box, or every letter) is hidden
// and not seen at all, and a
// label wholly behind a picture drawn after it (a dialog's veil) is the screen under a dialog,
// whose panel may cover it in part.
void ScreenCheck::checkLabelsCovered(const Collected& drawn, const std::vector<const Drawn*>& shown,
                                     const Expect& expect, std::vector<std::string>& faults) const
{
  // A letter's point outside the window is not seen, covered or not.
  const Rect window(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
  for (const Drawn* label : shown) {
    auto* text = static_cast<Label*>(label->node);
    std::vector<Vec2> points = letterPoints(text, label->box);
    points.erase(std::remove_if(points.begin(), points.end(), [&window](const Vec2& at) { return !window.containsPoint(at); }),
                 points.end());
    if (points.empty()) continue;
    Rect ink(points.front(), Size::ZERO);
    for (const Vec2& point : points) ink = ink.unionWithRect(Rect(point, Size::ZERO));
    const bool veiled = std::any_of(drawn.pictures.begin(), drawn.pictures.end(), [&](const Drawn& p) {
      return p.order > label->order && contains(p.box, label->box, 0.5f) && !within(label->node, p.node);
    });
    // A line scrolled to its view's edge passes under the view's frame.
    if (veiled || label->cut || isAllowed(text, expect.coveredLabels)) continue;
    std::vector<const Drawn*> over;
    for (const Drawn& picture : drawn.pictures) {
      if (picture.order > label->order && picture.node->getDisplayedOpacity() == 255 &&
          intersection(picture.box, ink.size.width > 0 && ink.size.height > 0 ? ink : label->box).size.width > 0 &&
          !within(label->node, picture.node) && !within(picture.node, label->node) && !isOverlay(picture.node, expect)) {
        over.push_back(&picture);
      }
    }
    if (over.empty()) continue;
    std::vector<int> hits(over.size(), 0);
    int covered = 0;
    for (const Vec2& at : points) {
      bool hit = false;
      for (size_t i = 0; i < over.size(); ++i) {
        if (over[i]->box.containsPoint(at) && opaqueAt(over[i]->node, at)) {
          ++hits[i];
          hit = true;
        }
      }
      covered += hit ? 1 : 0;
    }
    const int total = static_cast<int>(points.size());
    // All its letters under opaque texels: not seen at all (a list line passed under the list's frame).
    if (covered == total || static_cast<float>(covered) < kLabelCoverShare * static_cast<float>(total)) continue;
    const size_t most = static_cast<size_t>(std::max_element(hits.begin(), hits.end()) - hits.begin());
    faults.push_back(describeNode(label->node) + " at " + nodePath(label->node) + " " + boxText(ink) + " lies " +
                     std::to_string(covered * 100 / total) + "% under " + describeNode(over[most]->node) +
                     " at " + boxText(over[most]->box));
  }
}

// Nothing of the figure's layer drawn after the figure covers its top third (its head).
void ScreenCheck::checkFigure(const Collected& drawn, const Expect& expect, std::vector<std::string>& faults) const
{
  if (!expect.figure) return;
  Node* layer = expect.figureLayer ? expect.figureLayer : expect.figure->getParent();
  Rect box;
  int last = -1;
  for (const std::vector<Drawn>* list : {&drawn.pictures, &drawn.figures}) {
    for (const Drawn& d : *list) {
      if (!within(d.node, expect.figure)) continue;
      box = last < 0 ? d.box : box.unionWithRect(d.box);
      last = std::max(last, d.order);
    }
  }
  if (last < 0) return;
  const Rect head(box.getMinX(), box.getMaxY() - box.size.height / 3, box.size.width, box.size.height / 3);
  for (const std::vector<Drawn>* list : {&drawn.pictures, &drawn.figures}) {
    for (const Drawn& d : *list) {
      if (d.order <= last || within(d.node, expect.figure) || !within(d.node, layer) || !overlaps(d.box, head)) continue;
      faults.push_back(describeNode(d.node) + " at " + boxText(d.box) + " is drawn over the head of " +
                       describeNode(expect.figure) + " at " + boxText(box));
    }
  }
}

std::vector<std::string> ScreenCheck::run(const std::vector<std::string>& logLines, const Expect& expect) const
{
  std::vector<std::string> faults;
  for (const std::string& line : logLines) {
    if (line.find("has no glyph") != std::string::npos) {
      faults.push_back("missing glyph: " + line);
    }
  }
  Director* director = Director::getInstance();
  Node* scene = director->getRunningScene();
  if (!scene) {
    faults.push_back("no running scene");
    return faults;
  }
  const Rect visible = expect.bounds.size.width > 0 ? expect.bounds
                                                     : Rect(director->getVisibleOrigin(), director->getVisibleSize());
  Collected drawn;
  _fallback = fallbackFrame();
  _placeholderFrames = placeholderFrames();
  collect(scene, Rect(-1e6f, -1e6f, 2e6f, 2e6f), drawn);
  for (Node* sprite : drawn.placeholders) {
    faults.push_back(describeNode(sprite) + " at " + nodePath(sprite) + " shows a placeholder picture");
  }
  if (drawn.fallbacks > expect.fallbackFrames) {
    faults.push_back(std::to_string(drawn.fallbacks) + " sprites show the fallback frame, " +
                     std::to_string(expect.fallbackFrames) + " expected");
  }
  const std::vector<Drawn>& labels = drawn.labels;
  const std::vector<Drawn>& pictures = drawn.pictures;
  const Script script = expect.script == Script::FromLanguage ? scriptOfLanguage() : expect.script;
  // Chinese and Japanese break between any two characters; the other languages between words.
  const LanguageType language = languageTypeForIdentifier(preferredLanguageIdentifier());
  const bool wordsSpaced = language != LanguageType::CHINESE && language != LanguageType::TRADITIONAL_CHINESE &&
                           language != LanguageType::JAPANESE;

  // Labels wholly under an opaque picture drawn after them are hidden.
  std::vector<const Drawn*> shown;
  for (const Drawn& label : labels) {
    const bool hidden = std::any_of(pictures.begin(), pictures.end(), [&](const Drawn& picture) {
      return picture.order > label.order && picture.node->getDisplayedOpacity() == 255 &&
             contains(picture.box, label.box, 0.5f);
    });
    if (!hidden) {
      shown.push_back(&label);
    }
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    const Drawn& label = *shown[i];
    const std::string text = static_cast<Label*>(label.node)->getString();
    const bool allowed = std::find(expect.foreignTexts.begin(), expect.foreignTexts.end(), text) != expect.foreignTexts.end();
    if (const std::string foreign = allowed ? std::string() : foreignLetters(text, script); !foreign.empty()) {
      faults.push_back(describeNode(label.node) + " shows " + foreign + " letters in a screen of another script");
    }
    const Rect drawnInk = intersection(RectApplyTransform(inkRect(static_cast<Label*>(label.node)),
                                                          label.node->getNodeToWorldTransform()), label.box);
    if (!contains(visible, drawnInk.size.width > 0 ? drawnInk : label.box, 0.5f)) {
      faults.push_back(describeNode(label.node) + " at " + boxText(label.box) + " leaves the screen's rectangle " +
                       boxText(visible));
    }
    if (wordsSpaced) {
      if (const std::string word = brokenWord(static_cast<Label*>(label.node)); !word.empty()) {
        faults.push_back(describeNode(label.node) + " at " + nodePath(label.node) + " breaks the word '" + word +
                         "' between two lines");
      }
    }
    for (size_t j = i + 1; j < shown.size(); ++j) {
      // Labels turned on a sign are compared as drawn, not by their upright boxes; letters by their
      // pictures, not by the clear sides of the first and last.
      auto* other = static_cast<Label*>(shown[j]->node);
      const Rect ink = inkRect(static_cast<Label*>(label.node));
      const Rect otherInk = inkRect(other);
      // Where they cross, an opaque picture drawn between them (a dialog's panel over the lower
      // one, the upper one written on it) hides the lower one's letters.
      const Drawn& lower = label.order < shown[j]->order ? label : *shown[j];
      const Drawn& upper = label.order < shown[j]->order ? *shown[j] : label;
      const Rect both = intersection(label.box, shown[j]->box);
      const bool parted = std::any_of(pictures.begin(), pictures.end(), [&](const Drawn& cover) {
        return cover.order > lower.order && cover.order < upper.order && cover.node->getDisplayedOpacity() == 255 &&
               contains(cover.box, both, 0.5f);
      });
      if (overlaps(label.box, shown[j]->box) && !parted &&
          overlaps(RectApplyTransform(ink, label.node->getNodeToWorldTransform()),
                   RectApplyTransform(otherInk, other->getNodeToWorldTransform())) &&
          cornersOverlap(worldCornersOf(label.node, ink), worldCornersOf(other, otherInk))) {
        faults.push_back(describeNode(label.node) + " at " + boxText(label.box) + " overlaps " +
                         describeNode(shown[j]->node) + " at " + boxText(shown[j]->box));
      }
    }
    for (const Drawn& picture : pictures) {
      // A picture drawn after the label lies over it: its caption is seen whole.
      if (picture.order > label.order || !overlaps(label.box, picture.box)) {
        continue;
      }
      if (!showsCaption(picture.node)) {
        continue;
      }
      const std::string path =
          Director::getInstance()->getTextureCache()->getTextureFilePath(static_cast<Sprite*>(picture.node)->getTexture());
      for (const Rect& caption : captionBoxes(picture.node, picture.box, captionsOf(path))) {
        // A caption covered, where the label is, by an opaque picture drawn between them is not seen.
        const Rect both = intersection(label.box, caption);
        const bool covered = std::any_of(pictures.begin(), pictures.end(), [&](const Drawn& cover) {
          return cover.order > picture.order && cover.order < label.order && cover.node->getDisplayedOpacity() == 255 &&
                 contains(cover.box, both, 0.5f);
        });
        if (overlaps(label.box, caption) && !covered) {
          faults.push_back(describeNode(label.node) + " at " + boxText(label.box) + " is drawn over the caption of " +
                           describeNode(picture.node) + " at " + boxText(picture.box));
          break;
        }
      }
    }
  }
  checkPanels(drawn, shown, faults);
  if (expect.readability) {
    checkLabelSizes(shown, expect, faults);
    checkLabelsCovered(drawn, shown, expect, faults);
  }
  checkButtons(drawn, expect, faults);
  checkHiddenButtons(drawn, expect, faults);
  checkLabelsOverButtons(drawn, shown, expect, faults);
  checkCaptionsOnIcons(drawn, shown, expect, faults);
  checkFigure(drawn, expect, faults);
  return faults;
}

namespace {

// The node a button stands in with its captions: the menu's parent for a menu item.
Node* holderOf(Node* button)
{
  Node* parent = button->getParent();
  return parent && dynamic_cast<Menu*>(parent) && parent->getParent() ? parent->getParent() : parent;
}

float gapBetween(const Rect& a, const Rect& b)
{
  const float dx = std::max({0.0f, a.getMinX() - b.getMaxX(), b.getMinX() - a.getMaxX()});
  const float dy = std::max({0.0f, a.getMinY() - b.getMaxY(), b.getMinY() - a.getMaxY()});
  return std::hypot(dx, dy);
}

// Two nodes' nearest common holder, and the child of that holder a node stands in.
Node* commonHolder(Node* a, Node* b)
{
  for (Node* at = a; at; at = at->getParent()) {
    if (within(b, at)) return at;
  }
  return nullptr;
}

Node* branchOf(Node* node, Node* holder)
{
  Node* at = node;
  while (at && at->getParent() != holder) at = at->getParent();
  return at;
}

// A holder at most this many times a button's width and height, or a plate of that size beside the
// button, is the button's cell: the words in it (a level on its plate, a card's name on the card in its slot,
// a price on its buy button) are the button's own.
constexpr float kCellSide = 1.5f;

bool aboutTheSizeOf(const Rect& box, const Rect& button)
{
  return box.size.width <= kCellSide * button.size.width && box.size.height <= kCellSide * button.size.height;
}

// What a screen's nodes draw, by holder: the union of the drawn boxes within each.
template <class Collected>
class Cells {
 public:
  explicit Cells(const Collected& drawn) : _drawn(drawn) {}

  Rect extent(Node* holder)
  {
    auto found = _extents.find(holder);
    if (found != _extents.end()) return found->second;
    Rect box;
    bool any = false;
    for (const auto* list : {&_drawn.labels, &_drawn.pictures, &_drawn.buttons}) {
      for (const auto& d : *list) {
        if (!within(d.node, holder)) continue;
        box = any ? box.unionWithRect(d.box) : d.box;
        any = true;
      }
    }
    return _extents[holder] = box;
  }

  // Whether a label stands in a button's cell: their common holder is small, or the button stands
  // in a holder (in its menu) beside the label itself or beside the label's plate of about the
  // button's size.
  template <class Drawn>
  bool inCell(Node* node, const Drawn& button)
  {
    Node* holder = commonHolder(node, button.node);
    if (!holder || holder == button.node || holder == node) return false;
    if (aboutTheSizeOf(extent(holder), button.box)) return true;
    if (holderOf(button.node) != holder) return false;
    Node* branch = branchOf(node, holder);
    return branch == node || aboutTheSizeOf(extent(branch), button.box);
  }

  // The button a label belongs to: the one it is drawn in, else, of the buttons whose cell it
  // stands in, the one its box overlaps most, or the nearest within a line's height (its caption
  // or its words).
  template <class Drawn>
  const Drawn* ownButton(const Drawn& label)
  {
    const Drawn* inside = nullptr;
    for (const Drawn& button : _drawn.buttons) {
      if (within(label.node, button.node) && (!inside || within(button.node, inside->node))) inside = &button;
    }
    if (inside) return inside;
    const Drawn* nearest = nullptr;
    float most = 0, best = label.box.size.height;
    for (const Drawn& button : _drawn.buttons) {
      const float shared = area(intersection(label.box, button.box));
      const float gap = gapBetween(label.box, button.box);
      if (!(shared > most || (most <= 0 && shared <= 0 && gap <= best)) || !inCell(label.node, button)) continue;
      most = std::max(most, shared);
      best = std::min(best, gap);
      nearest = &button;
    }
    return nearest;
  }

  // Whether a button stands in a layer of its own spread over the label's place (a HUD over the
  // map, a dialog over the town): what the label shows under it is the covered-label rule's to
  // judge.
  template <class Drawn>
  bool laidOver(const Drawn& button, const Drawn& label)
  {
    if (button.order < label.order) return false;
    Node* holder = commonHolder(label.node, button.node);
    Node* layer = holder ? branchOf(button.node, holder) : nullptr;
    if (!layer || layer == button.node || dynamic_cast<Menu*>(layer)) return false;
    const Rect spread = extent(layer);
    // Where the label is seen: its part within the window.
    const Rect window(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
    const Rect seen = intersection(label.box, window).size.width > 0 ? intersection(label.box, window) : label.box;
    return area(spread) >= kLayerArea * area(button.box) && spread.containsPoint(Vec2(seen.getMidX(), seen.getMidY()));
  }

 private:
  // A layer spread over this many times a button's area is more than the button's own row.
  static constexpr float kLayerArea = 6;
  const Collected& _drawn;
  std::map<Node*, Rect> _extents;
};

bool pairAllowed(Node* label, Node* button, const std::vector<ScreenCheck::PairAllowance>& pairs)
{
  for (const ScreenCheck::PairAllowance& pair : pairs) {
    const std::vector<ScreenCheck::Allowance> labelSide{{pair.label, pair.because}}, buttonSide{{pair.button, pair.because}};
    if (isAllowed(label, labelSide) && isAllowed(button, buttonSide)) return true;
  }
  return false;
}
}  // namespace

// A label's letters lie over no button but its own (the one it is drawn in or is the caption of,
// and the buttons within that one), drawn over the button or under it: a tap on the words would
// press a button they do not name. A button behind a veil or an opaque picture drawn between the
// two is not seen there; one of a layer laid over the label's whole place covers it as a picture.
void ScreenCheck::checkLabelsOverButtons(const Collected& drawn, const std::vector<const Drawn*>& shown,
                                         const Expect& expect, std::vector<std::string>& faults) const
{
  Cells<Collected> cells(drawn);
  for (const Drawn* label : shown) {
    if (label->cut) continue;
    const Drawn* own = cells.ownButton(*label);
    const std::vector<Vec2> points = letterPoints(static_cast<Label*>(label->node), label->box);
    if (points.empty()) continue;
    for (const Drawn& button : drawn.buttons) {
      if (own && (within(button.node, own->node) || within(own->node, button.node))) continue;
      if (within(label->node, button.node) || within(button.node, label->node) || isOverlay(button.node, expect)) continue;
      if (!overlaps(label->box, button.box) || pairAllowed(label->node, button.node, expect.labelsOverButtons)) continue;
      if (cells.laidOver(button, *label)) continue;
      const int low = std::min(label->order, button.order), high = std::max(label->order, button.order);
      const Rect both = intersection(label->box, button.box);
      const bool apart = std::any_of(drawn.pictures.begin(), drawn.pictures.end(), [&](const Drawn& cover) {
        if (cover.order <= low || cover.order >= high || within(cover.node, button.node) || within(cover.node, label->node)) {
          return false;
        }
        // An opaque panel under the words hides the button there (a strip of it may show beside the
        // panel); a veil dims the whole button.
        return contains(cover.box, both, 0.5f) && (cover.node->getDisplayedOpacity() == 255 ||
                                                   (button.order < label->order && contains(cover.box, button.box, 0.5f)));
      });
      if (apart) continue;
      const auto over = std::count_if(points.begin(), points.end(), [&](const Vec2& at) { return button.box.containsPoint(at); });
      if (static_cast<float>(over) < kLabelCoverShare * static_cast<float>(points.size())) continue;
      faults.push_back(describeNode(label->node) + " at " + nodePath(label->node) + " lies " +
                       (label->order > button.order ? "over " : "under ") + describeNode(button.node) + " at " +
                       nodePath(button.node) + " " + boxText(button.box) + " it does not belong to");
    }
  }
}

// A button a player is offered (enabled, visible, not behind a large veil or a screen laid over
// it) is not wholly under other buttons, opaque pictures or a skeleton's opaque regions drawn after
// it: it could not be tapped.
void ScreenCheck::checkHiddenButtons(const Collected& drawn, const Expect& expect, std::vector<std::string>& faults) const
{
  // A picture this many times the button's area over it, of another layer than the button's, is a
  // screen laid over it; a panel or backdrop of the button's own layer, however large, may hide it.
  // A veil of this size over it is a dialog's: the button is not offered.
  constexpr float kPanelArea = 6;
  constexpr int kSteps = 24;  // points each way over the button
  // The layer a node is drawn in: its nearest holder that is a layer (a menu or a scroll view is
  // part of its layer), or the scene.
  const auto layerOf = [](Node* node) {
    Node* at = node->getParent();
    for (; at && at->getParent(); at = at->getParent()) {
      if (dynamic_cast<Layer*>(at) && !dynamic_cast<Menu*>(at) && !dynamic_cast<extension::ScrollView*>(at)) break;
    }
    return at;
  };
  struct Cover {
    const Drawn* drawn;
    const std::vector<Region>* regions;  // a skeleton's
    bool picture;
  };
  // Each skeleton's regions, read once for every button it lies over.
  std::map<const Drawn*, std::vector<Region>> regions;
  const auto regionsFor = [&](const Drawn& figure) -> const std::vector<Region>* {
    auto found = regions.find(&figure);
    if (found == regions.end()) found = regions.emplace(&figure, regionsOf(figure)).first;
    return &found->second;
  };
  for (const Drawn& button : drawn.buttons) {
    if (isOverlay(button.node, expect) || isAllowed(button.node, expect.hiddenButtons)) continue;
    const float size = area(button.box);
    // A holder of the button drawn after it (the button under its own panel or scenery, at a
    // negative z) covers it too.
    const auto later = [&](const Drawn& other) {
      return other.order > button.order && !within(other.node, button.node) && !isOverlay(other.node, expect);
    };
    Node* const layer = layerOf(button.node);
    const auto screenOver = [&](const Drawn& other) {
      return area(other.box) >= kPanelArea * size && layerOf(other.node) != layer;
    };
    // A veil with a hole cut over the button (a guide pointing at it) leaves it offered.
    const Vec2 centre(button.box.getMidX(), button.box.getMidY());
    const bool behind = std::any_of(drawn.pictures.begin(), drawn.pictures.end(), [&](const Drawn& p) {
      return later(p) && contains(p.box, button.box, 0.5f) &&
             ((p.node->getDisplayedOpacity() < 255 && area(p.box) >= kPanelArea * size) || screenOver(p)) &&
             throughClips(p.node, centre) != Through::Hidden;
    });
    // A copy of it (its name, its place) drawn over it is what the tap meets there: the start
    // screen's column drawn on each layer of its scenery.
    const bool copied = !button.node->getName().empty() &&
                        std::any_of(drawn.buttons.begin(), drawn.buttons.end(), [&](const Drawn& other) {
                          return other.order > button.order && other.node->getName() == button.node->getName() &&
                                 contains(other.box, button.box, kTolerance) && contains(button.box, other.box, kTolerance);
                        });
    if (behind || copied || size <= 0) continue;
    std::vector<Cover> covers;
    const auto take = [&](const Drawn& other) {
      return later(other) && other.node->getDisplayedOpacity() == 255 && !screenOver(other) && overlaps(other.box, button.box);
    };
    // A picture within the button's box over it is the button's face (a card on its slot).
    for (const Drawn& picture : drawn.pictures) {
      if (take(picture) && !contains(button.box, picture.box, kTolerance)) covers.push_back({&picture, nullptr, true});
    }
    for (const Drawn& other : drawn.buttons) {
      if (take(other)) covers.push_back({&other, nullptr, false});
    }
    for (const Drawn& figure : drawn.figures) {
      if (take(figure)) covers.push_back({&figure, regionsFor(figure), false});
    }
    // A picture hides the button where its texels are opaque (a highlight's ring, or a frame
    // trimmed to a corner of its box, leaves it seen), a skeleton where its regions draw opaque
    // texels, each only where every clipping node holding it lets it show.
    const auto hides = [&](const Cover& cover, const Vec2& at) {
      if (!cover.drawn->box.containsPoint(at) || throughClips(cover.drawn->node, at) != Through::Shows) return false;
      if (cover.regions) {
        return std::any_of(cover.regions->begin(), cover.regions->end(),
                           [&](const Region& region) { return region.solid && opaqueAt(region, at); });
      }
      return !cover.picture || opaqueAt(cover.drawn->node, at);
    };
    const Drawn* most = nullptr;
    std::map<const Drawn*, int> hits;
    int hidden = 0;
    for (int row = 0; row < kSteps && !covers.empty(); ++row) {
      for (int column = 0; column < kSteps; ++column) {
        const Vec2 at(button.box.getMinX() + button.box.size.width * (static_cast<float>(column) + 0.5f) / kSteps,
                      button.box.getMinY() + button.box.size.height * (static_cast<float>(row) + 0.5f) / kSteps);
        const auto seen = std::find_if(covers.begin(), covers.end(), [&](const Cover& cover) { return hides(cover, at); });
        if (seen == covers.end()) continue;
        ++hidden;
        if (++hits[seen->drawn] > (most ? hits[most] : 0)) most = seen->drawn;
      }
    }
    if (!most || static_cast<float>(hidden) < kButtonHiddenShare * kSteps * kSteps) continue;
    faults.push_back(describeNode(button.node) + " at " + boxText(button.box) + " is hidden under " +
                     describeNode(most->node) + " at " + boxText(most->box) + ": it cannot be tapped");
  }
}

// A caption keeps its letters off its button's picture's opaque texels, where the picture is what is
// seen under them (not a plate drawn over it that the caption is written on). A picture drawn above
// a clear band (a sheet frame's or a skeleton region's band) is an icon: letters on its drawn part
// lie on it however squarely. Within the button's box, words on the button's face are its own when
// a picture of the button without a band is opaque across their whole line (a plate); letters only
// partly on a picture (an icon's edge) lie on the icon.
void ScreenCheck::checkCaptionsOnIcons(const Collected& drawn, const std::vector<const Drawn*>& shown,
                                       const Expect& expect, std::vector<std::string>& faults) const
{
  // A picture as the check sees it: where it covers is its drawn parts when it has them (an icon
  // above its band, a skeleton's region), else its opaque texels.
  struct SeenPicture {
    const Drawn* drawn = nullptr;
    std::vector<Rect> parts;
    bool banded = false;
    bool own = false;
  };
  const auto spriteLayer = [this](const Drawn& picture) {
    SeenPicture layer{&picture, {}, false, false};
    auto* sprite = dynamic_cast<Sprite*>(picture.node);
    if (!sprite || !sprite->getTexture()) return layer;
    const std::string path = Director::getInstance()->getTextureCache()->getTextureFilePath(sprite->getTexture());
    if (path.empty()) return layer;
    Rect stored = sprite->getTextureRect();
    if (sprite->isTextureRectRotated()) std::swap(stored.size.width, stored.size.height);
    const std::vector<Rect>& bands = bandsOf(path);
    if (std::none_of(bands.begin(), bands.end(), [&](const Rect& band) { return overlaps(band, stored); })) return layer;
    layer.parts = captionBoxes(picture.node, picture.box, bands);
    layer.banded = true;
    return layer;
  };
  Cells<Collected> cells(drawn);
  for (const Drawn* label : shown) {
    const Drawn* own = cells.ownButton(*label);
    if (!own || label->cut || isAllowed(label->node, expect.captionsOnIcons)) continue;
    const std::vector<Vec2> points = letterPoints(static_cast<Label*>(label->node), label->box);
    if (points.empty()) continue;
    Rect ink(points.front(), Size::ZERO);
    for (const Vec2& point : points) ink = ink.unionWithRect(Rect(point, Size::ZERO));
    const bool onFace = contains(own->box, ink, kTolerance);
    const Rect near = ink.size.width > 0 ? ink : label->box;
    // The button's pictures, and the opaque ones drawn before the caption that may hide them there,
    // the latest first.
    std::vector<SeenPicture> under;
    for (const Drawn& picture : drawn.pictures) {
      if (intersection(picture.box, near).size.width <= 0) continue;
      const bool part = within(picture.node, own->node) && !within(label->node, picture.node);
      if (part ? picture.node->getDisplayedOpacity() > 0
               : picture.order < label->order && picture.node->getDisplayedOpacity() == 255) {
        SeenPicture layer = spriteLayer(picture);
        layer.own = part;
        under.push_back(std::move(layer));
      }
    }
    for (const Drawn& figure : drawn.figures) {
      if (intersection(figure.box, near).size.width <= 0 || !within(figure.node, own->node) ||
          within(label->node, figure.node) || figure.node->getDisplayedOpacity() == 0) {
        continue;
      }
      for (const Region& region : regionsOf(figure)) under.push_back({&figure, {region.part}, region.banded, true});
    }
    std::stable_sort(under.begin(), under.end(),
                     [](const SeenPicture& a, const SeenPicture& b) { return a.drawn->order > b.drawn->order; });
    const auto covers = [this](const SeenPicture& layer, const Vec2& at) {
      if (!layer.drawn->box.containsPoint(at)) return false;
      if (layer.parts.empty()) return opaqueAt(layer.drawn->node, at);
      return std::any_of(layer.parts.begin(), layer.parts.end(), [&](const Rect& part) { return part.containsPoint(at); });
    };
    const SeenPicture* most = nullptr;
    std::map<const SeenPicture*, int> hits;
    int on = 0;
    for (const Vec2& at : points) {
      const auto seen = std::find_if(under.begin(), under.end(), [&](const SeenPicture& layer) { return covers(layer, at); });
      if (seen == under.end() || !seen->own) continue;
      ++on;
      if (++hits[&*seen] > (most ? hits[most] : 0)) most = &*seen;
    }
    if (!most || static_cast<float>(on) < kLabelCoverShare * static_cast<float>(points.size())) continue;
    // A plate: a picture of the button without a band opaque across the line (a skeleton's region
    // across it).
    const auto plate = [&](const SeenPicture& layer) {
      if (!layer.own || layer.banded) return false;
      if (layer.parts.empty()) return opaqueShare(layer.drawn->node, ink) >= kPlateShare;
      return std::any_of(layer.parts.begin(), layer.parts.end(), [&](const Rect& part) {
        const Rect both = intersection(part, ink);
        return ink.size.width > 0 && ink.size.height > 0 &&
               both.size.width * both.size.height >= kPlateShare * ink.size.width * ink.size.height;
      });
    };
    if (onFace && std::any_of(under.begin(), under.end(), plate)) continue;
    const bool icon = most->banded || dynamic_cast<::spine::SkeletonRenderer*>(most->drawn->node);
    faults.push_back("caption " + describeNode(label->node) + " at " + nodePath(label->node) + " lies " +
                     std::to_string(on * 100 / static_cast<long>(points.size())) + "% on the " +
                     (icon ? "icon" : "picture") + " of its button " + describeNode(own->node) + " at " +
                     boxText(own->box));
  }
}

}  // namespace testing
NS_CC_END
