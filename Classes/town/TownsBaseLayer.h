#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>
#include <vector>

namespace spine {
class SkeletonAnimation;
}

// The base of every town building: one skeleton whose animations are named by convention, played
// from the counts the building sets in its constructor, and taps on the skeleton's bounding boxes
// "bound_N" (repeatable) and "bound_0N" (once until the begin animations restart).
class TownsBaseLayer : public cocos2d::Layer {
 public:
  // What the hero home shows outside; the home installs its source, until then it was never raised.
  struct HomeLooks {
    int level = 1;
    bool dockHouseUnlocked = false;
    // Level and style of the door plate (1), street lamp (2) and fence (3).
    int entryLevel[4] = {1, 1, 1, 1};
    int entryStyle[4] = {1, 1, 1, 1};
  };
  using HomeSource = std::function<HomeLooks()>;
  static void setHomeSource(HomeSource source);
  static HomeLooks homeLooks();

  static constexpr float kDragPoints = 5;

  ~TownsBaseLayer() override;
  bool init() override;
  virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  virtual void animDefault();
  // In level mode: the street lamp, door sign and fence loops of the home's current entries.
  void animDecorations();
  virtual void animBeginDuring();
  virtual void animStop() {}
  virtual void animEnd(bool right);
  virtual bool closePopup() { return false; }
  // The back key's share: whatever pop-up the building shows, so one key closes the top screen.
  virtual bool closePopupForBackKey() { return closePopup(); }
  virtual void onBoundClick(const std::string& /*name*/) {}
  // The areas a building answers by itself, beside the numbered ones.
  virtual std::vector<std::string> ownTapAreas() const { return {}; }

  bool isTriggerOnceFired(const std::string& name) const;
  spine::SkeletonAnimation* getSkeleton() const { return _skeleton; }
  // The tap test at a point of the layer's space (the touch handler converts the touch first).
  void tapAt(const cocos2d::Vec2& point);
  // A tap area's box in the layer's space (zero when the skeleton has none of that name).
  cocos2d::Rect boundBox(const std::string& name) const;
  // Whether a world point lies in one of the areas that act on a tap ("bound_N", the once areas not
  // yet spent and the building's own areas).
  bool hasTapAreaAt(const cocos2d::Vec2& worldPoint) const;
  bool isMoved() const { return _moved; }
  void setMoved(bool moved) { _moved = moved; }

 protected:
  TownsBaseLayer() = default;
  void createSkeleton();
  bool inLevelMode() const { return _levelPartCount > 0; }

  std::string _skeletonFile;
  std::string _atlasFile;
  bool _moved = false;
  int _levelBeginCount = 0;
  int _levelPartCount = 0;
  int _defaultCount = 0;
  int _beginCount = 0;
  int _boundCount = 0;
  int _onceBoundCount = 0;
  std::string _layerName;
  spine::SkeletonAnimation* _skeleton = nullptr;
  std::vector<std::string> _fired;
  cocos2d::Vec2 _touchStart;
};
