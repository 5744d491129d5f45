#pragma once

#include "cocos2d.h"

#include "hero/ZevuziDodOrazeru.h"

#include <string>

class HeroFigure;

// The popup that celebrates an unlocked race: the obtained-hero animation, then the race's figure
// and shown name; a tap closes it once the animation idles.
class UnlockHeroesLayer : public cocos2d::Layer {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kStartSound = 210;
  static constexpr int kAfterSound = 211;
  static constexpr float kFigureScale = 1.2f;
  static constexpr int kFigureEye = 1001;
  static constexpr int kFigureMouth = 2001;
  static constexpr int kFigureHelm = 2983;

  // race may be null: the animation then plays without figure and name. Without lockScreen (the
  // gallery) the screen below is not locked while the animation plays.
  static UnlockHeroesLayer* create(const RaceData* race, bool lockScreen = true);
  bool init(const RaceData* race, bool lockScreen);
  void showView();

  bool isReady() const { return _ready; }
  cocos2d::Label* getNameLabel() const { return _nameLabel; }
  cocos2d::Node* getFigure() const { return _figure; }
  HeroFigure* getHeroFigure() const { return _heroFigure; }

 private:
  UnlockHeroesLayer() = default;
  ~UnlockHeroesLayer() override;
  void onTrackComplete(int track);

  bool _ready = false;
  bool _lockScreen = true;
  // What the popup shows of the race; the record itself may go before the popup does.
  bool _hasRace = false;
  RaceData _race;
  std::string _showName;
  spine::SkeletonAnimation* _skeleton = nullptr;
  cocos2d::Label* _nameLabel = nullptr;
  cocos2d::Node* _figure = nullptr;
  HeroFigure* _heroFigure = nullptr;
};
