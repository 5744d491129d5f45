/*
 * Opens the bag over the dungeon screen or on the town hub. The dungeon path shares one static
 * listener that holds the caller's callback until the bag closes, while in town the hub itself is
 * the listener.
 */
#include "bag/BagOpeners.h"

#include "bag/BagRootLayer.h"
#include "dungeon/views/GameLayer.h"
#include "items/EquipmentManager.h"

USING_NS_CC;

namespace {

// Resumes the dungeon screen a frame after the bag closed, so the key that closed it does not
// reach the screen too.
class DungeonBagListener : public BagRootLayerListener {
 public:
  void onBagRootLayerClosed() override
  {
    // Interval, repeat and delay of 0 make this run once, at a later scheduler update. The target
    // is the static listener, so it outlives the bag.
    Director::getInstance()->getScheduler()->schedule(
        [this](float) {
          if (GameLayer* game = GameLayer::getInstance()) {
            game->resumeFromScreen();
            game->closeBagCallback();
          }
          // The callback is taken out and the member cleared before the call, so a callback that
          // opens the bag again can store a new one without losing it.
          std::function<void()> closed = std::move(onClosed);
          onClosed = nullptr;
          if (closed) closed();
        },
        this, 0.0f, 0, 0.0f, false, "BagResumeDungeon");
  }

  std::function<void()> onClosed;
};

DungeonBagListener s_dungeonListener;

}  // namespace

BagRootLayer* BagOpeners::openFromDungeon(std::function<void()> onClosed)
{
  GameLayer* game = GameLayer::getInstance();
  if (!game || !game->getParent() || !game->isRunning()) return nullptr;
  // Created before the pause, so a failure leaves the dungeon running.
  BagRootLayer* bag = BagRootLayer::create(&s_dungeonListener);
  if (!bag) return nullptr;
  game->pauseUnderScreen();
  game->getParent()->addChild(bag, BagRootLayer::kDungeonZOrder);
  s_dungeonListener.onClosed = std::move(onClosed);
  return bag;
}

BagRootLayer* BagOpeners::openFromTown(BagRootLayerListener* hub)
{
  // The hub must also be a Node, since it becomes the bag's parent; otherwise, or for null, no bag
  // opens.
  auto* node = dynamic_cast<Node*>(hub);
  if (!node) return nullptr;
  return BagRootLayer::openOn(node, hub, BagRootLayer::kTownZOrder);
}
