#pragma once

#include "cocos2d/base/Vector.h"

#include <functional>
#include <vector>

class GoodsData;
struct RaceData;
namespace cocos2d {
class Node;
struct Color3B;
}  // namespace cocos2d

// A hero figure as the hero's screens show, dress and animate it: the display heroes of the
// creation, tavern, album and town screens, and the looks of the hero in play. The fighting hero
// implements it; the actors install the maker of display figures and the dungeon the reader of
// the hero in play. Until then there is no figure and no hero in play.
class HeroFigure {
 public:
  virtual ~HeroFigure() = default;

  virtual cocos2d::Node* figureNode() = 0;
  virtual RaceData* getRaceData() const = 0;

  // --- Views and their dressing ---
  virtual void initSkeletons() = 0;
  // allowWolf false keeps the race's files even in the wolf form.
  virtual void initBack(bool allowWolf) = 0;
  virtual void initFront(bool allowWolf) = 0;
  // noListeners: the side view without start, event and completion listeners.
  virtual void initSide(bool noListeners, bool allowWolf) = 0;
  virtual void updateEquipView(const cocos2d::Vector<GoodsData*>& worn) = 0;
  virtual void updateWeaponView(const std::vector<int>& goodsIds) = 0;
  virtual void setAppearance(int eye, int mouth, int helm, bool helmetVisible) = 0;
  // The worn costumes dress the figure over its equipment from its next dressing on.
  virtual void setShowFashion(bool shown) = 0;
  virtual void setFaceParts(int eye, int mouth, int helm) = 0;
  virtual void saveFaceParts() = 0;
  virtual void setSkeletonColor(const cocos2d::Color3B& color) = 0;
  // 0 the back view, 1 the front view, 2 and 3 the side view (mirrored for 2).
  virtual int getDirection() const = 0;
  virtual void setDirection(int direction) = 0;

  // --- Animations ---
  virtual void runIdle() = 0;
  virtual void runDance() = 0;
  virtual void drinkIdle() = 0;
  virtual void runBagIdle() = 0;
  virtual void runTownMoveVariant(int variant) = 0;
  virtual void runTownIdleVariant() = 0;
  virtual void runTownSleep() = 0;

  // A display hero of the race (null: the default look) at the scale, autoreleased; null
  // without a maker.
  static HeroFigure* createForDisplay(RaceData* race = nullptr, float scale = 1.0f);
  // The hero in play on a floor, or null.
  static HeroFigure* playHero();
  static void setDisplayMaker(std::function<HeroFigure*(RaceData* race, float scale)> maker);
  static void setPlayHeroReader(std::function<HeroFigure*()> reader);
};
