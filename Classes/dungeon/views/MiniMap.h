#pragma once

#include "dungeon/views/MiniMapLayer.h"

#include "cocos2d/event/EventKeyboard.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/math/Vec2.h"
#include "cocos2d/scene/Node.h"

#include <string>
#include <vector>

class MapData;
class TileData;
class WarShadowLayer;

namespace cocos2d {
class EventListenerCustom;
class EventListenerKeyboard;
class Label;
class MenuItemSprite;
class Sprite;
}  // namespace cocos2d

// A scroll view whose glide can be stopped at once.
class BetterScrollView : public cocos2d::extension::ScrollView {
 public:
  static BetterScrollView* create(const cocos2d::Size& viewSize, cocos2d::Node* container);
  void stopDeaccelerate();
};

// The floor in miniature: the small map in the corner (with the floor number and the weather) or
// the big paper banner in the middle, each a drawn map in a scroll view under its own fog.
class MiniMap : public cocos2d::Node {
 public:
  static constexpr int kScaleIn = 2;
  static constexpr int kScaleOut = 0;
  static constexpr int kEffectTag = 77;

  static MiniMap* create(MapData* data, const cocos2d::Size& viewSize, const cocos2d::Size& cellSize, MiniMapType type);
  ~MiniMap() override;

  virtual bool init(MapData* data, const cocos2d::Size& viewSize, const cocos2d::Size& cellSize, MiniMapType type);
  virtual void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event);

  void refreshMap(MapData* data, bool resetFog);
  void setHeroCell(const cocos2d::Vec2& cell);
  void openShadow(const cocos2d::Vec2& cell, int radius);
  void openShadows(const std::vector<cocos2d::Vec2>& cells);
  void refreshTiles(const std::vector<TileData*>& tiles);
  void setShowAll(bool showAll);
  void setBackRoomMarkerVisible(bool visible);
  bool getShowAll() const { return _showAll; }
  void setScaleState(int state);
  void show();
  void hide();
  cocos2d::Sprite* getIconAtCell(const cocos2d::Vec2& cell) const;
  void updateWeather();
  void refreshFloorLabel();

  // The floor label's text for a floor number.
  static std::string floorLabelText(int floor);
  MiniMapLayer* getMapLayer() const { return _mapLayer; }
  WarShadowLayer* getFogLayer() const { return _fogLayer; }
  BetterScrollView* getMapView() const { return _mapView; }
  cocos2d::Label* getFloorLabel() const { return _floorLabel; }
  cocos2d::Label* getWeatherLabel() const { return _weatherLabel; }
  cocos2d::Sprite* getWeatherIcon() const { return _weatherIcon; }
  cocos2d::Sprite* getFrame() const { return _frame; }
  cocos2d::Sprite* getCover() const { return _cover; }
  cocos2d::MenuItemSprite* getZoomButton() const { return _zoomButton; }
  int getScaleState() const { return _scaleState; }
  MiniMapType getType() const { return _type; }

 private:
  void centerOnCell(const cocos2d::Vec2& cell);
  void fitExploredArea();
  void applyOpenings();
  void setUpTouches();
  cocos2d::Rect frameBox() const;
  // On the screen: the small map's whole box (the weather board too), the big map's banner.
  cocos2d::Rect touchBox() const;

  MapData* _mapData = nullptr;
  MiniMapType _type = MINIMAP_SMALL;
  cocos2d::Size _mapSize;
  cocos2d::Size _cellSize;
  cocos2d::Vec2 _heroCell;
  int _scaleState = kScaleIn;
  bool _showAll = false;
  BetterScrollView* _mapView = nullptr;
  cocos2d::extension::ScrollView* _fogView = nullptr;
  MiniMapLayer* _mapLayer = nullptr;
  WarShadowLayer* _fogLayer = nullptr;
  cocos2d::Sprite* _frame = nullptr;
  cocos2d::Sprite* _cover = nullptr;
  cocos2d::MenuItemSprite* _zoomButton = nullptr;
  cocos2d::Label* _floorLabel = nullptr;
  cocos2d::Label* _weatherLabel = nullptr;
  cocos2d::Sprite* _weatherIcon = nullptr;
  cocos2d::EventListenerCustom* _weatherListener = nullptr;
  cocos2d::EventListenerKeyboard* _backKeyListener = nullptr;
  bool _beganOutside = false;
};
