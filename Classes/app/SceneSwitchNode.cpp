/*
 * Runs the floor change in two halves, each with its own skeleton from createAnimation(). start()
 * plays "start" and hides the map background; when that animation completes, onCovered() switches
 * the floor and shows the background again, and a tick later uncover() plays "end", whose
 * completion lets the hero enter. The host is looked up from the parent at each stage, so the node
 * has to be a child of it before start().
 */
#include "app/SceneSwitchNode.h"

#include "net/ScreenKind.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr int kCoveredSound = 129;

SceneSwitchHost* hostOf(Node* node)
{
  auto* host = dynamic_cast<SceneSwitchHost*>(node->getParent());
  if (!host) {
    log("SceneSwitchNode: dungeon screen not found (the parent is of another class); the floor stays as it is");
  }
  return host;
}

void setMapVisible(SceneSwitchHost* host, bool visible)
{
  if (Node* map = host ? host->getMapBackgroundLayer() : nullptr) {
    map->setVisible(visible);
  }
}

}  // namespace

SceneSwitchNode::~SceneSwitchNode()
{
  log("destruction of SceneSwitchNode");
}

spine::SkeletonAnimation* SceneSwitchNode::createAnimation()
{
  auto* animation = spine::SkeletonAnimation::createWithFile("fx_switch.json", "fx_switch.atlas", 1.0f);
  if (!animation) {
    return nullptr;
  }
  // Only the height is stretched: a window 960 points high gives 960 / 1136, about 0.85, while on
  // an iPad the scale stays 1.
  if (!isIPadScreen()) {
    // The artwork is drawn for a screen 1136 points high.
    animation->setScaleY(Director::getInstance()->getWinSize().height / 1136.0f);
  }
  animation->setPosition(Vec2::ZERO);
  addChild(animation);
  return animation;
}

void SceneSwitchNode::start()
{
  auto* cover = createAnimation();
  if (!cover) {
    return;
  }
  cover->setName("cover");
  cover->setCompleteListener([this](int trackIndex, int /*loopCount*/) {
    if (trackIndex == 0) {
      onCovered();
    }
  });
  cover->setAnimation(0, "start", false);
  setMapVisible(hostOf(this), false);
}

void SceneSwitchNode::onCovered()
{
  SceneSwitchHost* host = hostOf(this);
  SoundController::PlaySoundWithType(kCoveredSound);
  if (host) {
    // The map goes back to its origin before the rules switch floors, both while the background is
    // still hidden.
    host->resetMapPosition();
    host->enterNextFloor();
  }
  setMapVisible(host, true);
  // The second half runs on the next tick, outside the animation's listener.
  scheduleOnce([this](float) { uncover(static_cast<spine::SkeletonAnimation*>(getChildByName("cover"))); }, 0,
               "EnterNextLevel");
}

void SceneSwitchNode::uncover(spine::SkeletonAnimation* cover)
{
  if (cover) {
    cover->runAction(RemoveSelf::create(true));
  }
  auto* reveal = createAnimation();
  if (!reveal) {
    return;
  }
  reveal->setName("reveal");
  reveal->setCompleteListener([this, reveal](int /*trackIndex*/, int /*loopCount*/) {
    if (SceneSwitchHost* host = hostOf(this)) {
      host->heroEnterFloor();
    }
    // Removed through an action, so the skeleton is not destroyed inside its own listener.
    reveal->runAction(RemoveSelf::create(true));
  });
  reveal->addAnimation(0, "end", false, 0);
  // The first frame of "end" shows in the frame in which the cover goes away.
  reveal->update(0);
}
