#pragma once

#include "cocos2d/scene/Node.h"

namespace spine {
class SkeletonAnimation;
struct spSkeletonData;
}

// One block of the animated backdrop: the looping animation of a background kind at its centre.
// A hidden block stands still.
class MapBackgroudBlock : public cocos2d::Node {
 public:
  static MapBackgroudBlock* create();
  ~MapBackgroudBlock() override = default;

  // Puts the animation of a kind in the block; a kind without skeleton data leaves it empty.
  void setType(int type);
  spine::SkeletonAnimation* getSkeleton() const { return skeleton; }

  void setContentSize(const cocos2d::Size& size) override;
  void setVisible(bool visible) override;
  void onEnter() override;
  void onExit() override;

  // Skeleton data of a kind, read once and shared by every block; none when it cannot be read.
  static spine::spSkeletonData* skeletonDataFor(int type);
  // Disposes of every cached atlas and skeleton data; no block may still animate on them.
  static void clearCaches();

 private:
  spine::SkeletonAnimation* skeleton = nullptr;
};
