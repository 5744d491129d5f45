#include "cocos2d/testing/ScreenCheck.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/math/AffineTransform.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/scene/Node.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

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

}  // namespace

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
  auto found = _captions.find(texturePath);
  if (found != _captions.end()) {
    return found->second;
  }
  std::vector<Rect>& rects = _captions[texturePath];
  const size_t slash = texturePath.rfind('/');
  const size_t dot = texturePath.find('.', slash == std::string::npos ? 0 : slash + 1);
  const std::string file = texturePath.substr(0, dot) + ".captions";
  std::istringstream in(FileUtils::getInstance()->getStringFromFile(file));
  for (std::string line; std::getline(in, line);) {
    float x = 0, y = 0, w = 0, h = 0;
    if (!line.empty() && line[0] != '#' && std::sscanf(line.c_str(), "%f %f %f %f", &x, &y, &w, &h) == 4) {
      rects.emplace_back(x, y, w, h);
    }
  }
  return rects;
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
  for (const Rect& caption : captionsOf(path)) {
    if (overlaps(caption, sprite->getTextureRect())) {
      return true;
    }
  }
  return false;
}

void ScreenCheck::collect(Node* node, const Rect& clip, std::vector<Drawn>& labels, std::vector<Drawn>& pictures,
                          int& order, int& fallbacks) const
{
  if (!node->isVisible()) {
    return;
  }
  Rect childClip = clip;
  if (auto* scroll = dynamic_cast<extension::ScrollView*>(node)) {
    childClip = intersection(clip, worldBox(scroll, scroll->getViewSize()));
  }
  const std::vector<Node*> children = sortedChildren(node);
  auto child = children.begin();
  for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child) {
    collect(*child, childClip, labels, pictures, order, fallbacks);
  }
  if (node->getDisplayedOpacity() > 0) {
    const Rect box = intersection(worldBox(node, node->getContentSize()), clip);
    const bool shown = box.size.width > 0 && box.size.height > 0;
    auto* label = dynamic_cast<Label*>(node);
    if (label && shown && !label->getString().empty()) {
      labels.push_back({node, box, order++});
    } else if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && shown) {
      pictures.push_back({node, box, order++});
      fallbacks += _fallback && sprite->isFrameDisplayed(_fallback) ? 1 : 0;
    } else if (dynamic_cast<LayerColor*>(node) && shown) {
      pictures.push_back({node, box, order++});
    }
  }
  for (; child != children.end(); ++child) {
    collect(*child, childClip, labels, pictures, order, fallbacks);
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
  std::vector<Drawn> labels, pictures;
  int order = 0, fallbacks = 0;
  // Looked up once a check: the application's fallback frame, or the engine's own when that
  // frame's sheet is not loaded.
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  _fallback = frames->getSpriteFrameOrFallback(frames->getFallbackFrameName());
  collect(scene, Rect(-1e6f, -1e6f, 2e6f, 2e6f), labels, pictures, order, fallbacks);
  if (fallbacks > expect.fallbackFrames) {
    faults.push_back(std::to_string(fallbacks) + " sprites show the fallback frame, " +
                     std::to_string(expect.fallbackFrames) + " expected");
  }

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
    if (!contains(visible, label.box, 0.5f)) {
      faults.push_back(describeNode(label.node) + " at " + boxText(label.box) + " leaves the screen's rectangle " +
                       boxText(visible));
    }
    for (size_t j = i + 1; j < shown.size(); ++j) {
      if (overlaps(label.box, shown[j]->box)) {
        faults.push_back(describeNode(label.node) + " at " + boxText(label.box) + " overlaps " +
                         describeNode(shown[j]->node) + " at " + boxText(shown[j]->box));
      }
    }
    for (const Drawn& picture : pictures) {
      // A caption covered, where the label is, by an opaque picture drawn between them is not seen.
      const Rect both = intersection(label.box, picture.box);
      const bool covered = std::any_of(pictures.begin(), pictures.end(), [&](const Drawn& cover) {
        return cover.order > picture.order && cover.order < label.order && cover.node->getDisplayedOpacity() == 255 &&
               contains(cover.box, both, 0.5f);
      });
      if (overlaps(label.box, picture.box) && !covered && showsCaption(picture.node)) {
        faults.push_back(describeNode(label.node) + " at " + boxText(label.box) + " is drawn over the caption of " +
                         describeNode(picture.node) + " at " + boxText(picture.box));
      }
    }
  }
  return faults;
}

}  // namespace testing
NS_CC_END
