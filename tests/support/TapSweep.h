#pragma once

// Whether a tap answers: what a player sees of the scene before and after it, and a tap that waits
// for something shown to change that does not change by itself (a button's own press look aside).

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/TestDriver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

namespace test_support {

// What a player sees of a tree: each shown node's kind, words, picture, place and state, and of a
// skeleton each slot's picture and place (a part of its own: part -1 is the node, part i its slot i).
using Part = std::pair<cocos2d::Node*, int>;
using Look = std::map<Part, std::string>;
// Nodes a look leaves out with all they hold (figures that move by themselves, for one).
using Unseen = std::function<bool(cocos2d::Node*)>;

inline void lookOf(cocos2d::Node* node, Look& look, const Unseen& unseen = {})
{
  using namespace cocos2d;
  if (!node->isVisible() || node->getOpacity() == 0 || (unseen && unseen(node))) return;
  // A skeleton's slots are seen wherever its origin lies.
  if (auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(node)) {
    skeleton->getAttachmentBoundingBox("");  // poses the bones
    if (spine::spSkeleton* pose = skeleton->getSkeleton()) {
      for (size_t i = 0; i < pose->slots.size(); ++i) {
        const spine::spSlot* slot = pose->slots[i].get();
        if (!slot->attachment || slot->attachment->type != spine::SP_ATTACHMENT_REGION) continue;
        std::ostringstream part;
        part << slot->attachment->name << '@' << std::lround(slot->bone->worldX / 4) << ','
             << std::lround(slot->bone->worldY / 4) << ':' << std::lround(slot->a * 8);
        look[{node, static_cast<int>(i)}] = part.str();
      }
    }
  }
  // Nodes beyond the screen are not seen; their children may be.
  const Rect screen(Vec2::ZERO, Director::getInstance()->getVisibleSize());
  const Rect box = RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
  const Vec2 at = node->convertToWorldSpace(Vec2::ZERO);
  if (!box.intersectsRect(screen) && !screen.containsPoint(at)) {
    for (Node* child : node->getChildren()) lookOf(child, look, unseen);
    return;
  }
  std::ostringstream state;
  state << typeid(*node).name() << ' ' << node->getName() << ' ' << std::lround(at.x / 4) << ',' << std::lround(at.y / 4) << ' '
        << std::lround(node->getScaleX() * 20) << 'x' << std::lround(node->getScaleY() * 20) << ' ' << int(node->getOpacity() / 32);
  if (auto* label = dynamic_cast<Label*>(node)) state << " '" << label->getString() << "'";
  if (auto* sprite = dynamic_cast<Sprite*>(node)) {
    const Rect frame = sprite->getTextureRect();
    state << ' ' << sprite->getTexture() << ' ' << frame.origin.x << ',' << frame.origin.y;
  }
  if (auto* item = dynamic_cast<MenuItem*>(node)) state << (item->isEnabled() ? " on" : " off");
  look[{node, -1}] = state.str();
  for (Node* child : node->getChildren()) lookOf(child, look, unseen);
}

inline Look sceneLook(const Unseen& unseen = {})
{
  Look look;
  if (cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene()) lookOf(scene, look, unseen);
  return look;
}

// The parts whose look differs between two looks (gone and new ones too).
inline std::set<Part> changed(const Look& before, const Look& after)
{
  std::set<Part> nodes;
  for (const auto& [node, state] : before) {
    auto found = after.find(node);
    if (found == after.end() || found->second != state) nodes.insert(node);
  }
  for (const auto& [node, state] : after) {
    if (!before.count(node)) nodes.insert(node);
  }
  return nodes;
}

inline bool shownOnScreen(cocos2d::Node* node)
{
  for (cocos2d::Node* up = node; up; up = up->getParent()) {
    if (!up->isVisible()) return false;
  }
  return true;
}

// What changes by itself over `frames` frames.
inline std::set<Part> restlessOver(cocos2d::testing::TestDriver& driver, int frames, const Unseen& unseen = {})
{
  const Look rest = sceneLook(unseen);
  driver.step(frames);
  return changed(rest, sceneLook(unseen));
}

// Steps until nothing but the restless parts changes over ten frames (at most `frames` frames):
// what a former tap set going has come to rest.
inline void settle(cocos2d::testing::TestDriver& driver, const std::set<Part>& restless, const Unseen& unseen = {},
                   int frames = 300)
{
  for (int frame = 0; frame < frames; frame += 10) {
    const Look before = sceneLook(unseen);
    driver.step(10);
    bool moved = false;
    for (const Part& part : changed(before, sceneLook(unseen))) moved = moved || !restless.count(part);
    if (!moved) return;
  }
}

// A quarter second at sixty frames: how long an answer must still show after the tap for a player
// to see it (a flick that is over sooner is missed).
constexpr int kSeenFrames = 15;

// Taps `point` and waits up to `frames` frames for an answer: a shown part changes that is not
// `restless` and is not (within) a button under the finger, and something of it still shows
// `kSeenFrames` after the tap. A tap that leads to another scene answers.
// `answer`, when given, is told what answered.
inline bool tapAnswers(cocos2d::testing::TestDriver& driver, const cocos2d::Vec2& point,
                       const std::set<Part>& restless, int frames = 30, std::string* answer = nullptr,
                       const Unseen& unseen = {})
{
  using namespace cocos2d;
  Scene* scene = Director::getInstance()->getRunningScene();
  const Look before = sceneLook(unseen);
  std::set<Node*> pressed;
  for (const auto& [part, state] : before) {
    Node* node = part.first;
    if (part.second >= 0) continue;
    const Rect at = RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
    if (dynamic_cast<MenuItem*>(node) && at.containsPoint(point)) pressed.insert(node);
  }
  // What of the scene answers now; empty when nothing does.
  const auto answering = [&]() -> std::string {
    const Look now = sceneLook(unseen);
    for (const Part& part : changed(before, now)) {
      // A node gone is not looked into: it may be freed.
      bool own = false;
      const auto shown = now.find(part);
      if (shown != now.end()) {
        for (Node* up = part.first; up && !own; up = up->getParent()) own = pressed.count(up) > 0;
      }
      if (!restless.count(part) && !own) return shown != now.end() ? shown->second : "a part gone: " + before.at(part);
    }
    return {};
  };
  driver.tap(point);
  std::string first;
  for (int frame = 1; frame <= std::max(frames, kSeenFrames); ++frame) {
    driver.step(1);
    if (Director::getInstance()->getRunningScene() != scene) {
      if (answer) *answer = "another scene";
      return true;
    }
    if (first.empty() && frame <= frames) first = answering();
    if (!first.empty() && frame >= kSeenFrames) {
      const std::string still = answering();
      if (answer) *answer = still.empty() ? "gone within a quarter second: " + first : still;
      return !still.empty();
    }
  }
  return false;
}

}  // namespace test_support
