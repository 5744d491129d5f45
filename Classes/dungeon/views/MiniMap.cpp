/*
 * Draws a floor's map in one of two shapes: a big one on a board that can be dragged and switched
 * between two scales, and a small one that follows the hero. init stacks a fog layer over a tile
 * layer and links them: the tiles ask the fog which cells are covered, and the fog reports the
 * cells whose cover changed. Openings recorded in the floor data are replayed after a build or a
 * refresh. The hero's cell, the explored bounds and the scale state decide where the content is
 * placed.
 */
#include "dungeon/views/MiniMap.h"

#include "dungeon/views/GameLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/views/WarShadowLayer.h"
#include "dungeon/runtime/WeatherSystemManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/math/AffineTransform.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "cocos2d/event/EventListenerKeyboard.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/menu/Menu.h"
#include "cocos2d/menu/MenuItemSprite.h"
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <algorithm>
#include <new>

namespace {

// Cells of fog added on each side of the floor: a floor of 40 by 30 cells gets a fog grid of 50 by
// 40.
constexpr int kFogMargin = 5;
constexpr float kSmallWindowCells = 16;
constexpr int kZoomSound = 140;
constexpr int kPubFloor = 100000;
constexpr int kGhostHubFloor = 200000;
const cocos2d::Color3B kLabelColour(248, 239, 205);
// The floor's name on the strip under the map: one line in this box (150 points of the frame's 200
// drawn), at this scale.
const cocos2d::Size kFloorLabelBox(250.0f, 30.0f);
constexpr float kFloorLabelScale = 0.6f;
const char* const kSheets[] = {"war_shadow_extension.plist", "ui_minimap.plist", "banner_paper.plist"};

cocos2d::Sprite* frameSprite(const char* name) { return cocos2d::Sprite::createWithSpriteFrameName(name); }

// The pressed look: the same picture at 1.1, centred over the normal one (the button's images grow
// from their lower-left corner).
cocos2d::Sprite* pressedSprite(const char* name)
{
  cocos2d::Sprite* sprite = frameSprite(name);
  if (!sprite) return nullptr;
  sprite->setScale(1.1f);
  // Growing by a tenth from the corner, the picture is moved back by half of that: one 100 points
  // wide then runs from -5 to 105.
  sprite->setPosition(-0.05f * sprite->getContentSize().width, -0.05f * sprite->getContentSize().height);
  return sprite;
}

}  // namespace

BetterScrollView* BetterScrollView::create(const cocos2d::Size& viewSize, cocos2d::Node* container)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) BetterScrollView(), [&](BetterScrollView* object) { return object->initWithViewSize(viewSize, container); });
}

// Ends the glide that follows a drag; setScaleState needs this before it places the content
// itself.
void BetterScrollView::stopDeaccelerate() { unschedule(CC_SCHEDULE_SELECTOR(ScrollView::deaccelerateScrolling)); }

MiniMap* MiniMap::create(MapData* data, const cocos2d::Size& viewSize, const cocos2d::Size& cellSize, MiniMapType type)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MiniMap(), [&](MiniMap* object) { return object->init(data, viewSize, cellSize, type); });
}

MiniMap::~MiniMap()
{
  cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
  dispatcher->removeEventListenersForTarget(this);
  // The weather listener is not bound to this node in the dispatcher, and its callback uses this
  // object, so it must be removed here by its pointer.
  if (_weatherListener) dispatcher->removeEventListener(_weatherListener);
  if (_backKeyListener) dispatcher->removeEventListener(_backKeyListener);
  for (const char* sheet : kSheets) cocos2d::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
}

bool MiniMap::init(MapData* data, const cocos2d::Size& viewSize, const cocos2d::Size& cellSize, MiniMapType type)
{
  if (!cocos2d::Node::init()) return false;
  if (!data) {
    cocos2d::log("minimap: the floor record to draw not found");
    return false;
  }
  // The sheets must be loaded before the first frameSprite call below, which finds its pictures by
  // frame name.
  for (const char* sheet : kSheets) cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  _mapData = data;
  _mapSize = cocos2d::Size(static_cast<float>(data->width), static_cast<float>(data->height));
  _cellSize = cellSize;
  _type = type;
  _mapView = BetterScrollView::create(viewSize, nullptr);
  addChild(_mapView);
  // The fog margin counts as content: 40 by 30 cells of 20 points give 1000 by 800.
  _mapView->setContentSize(cocos2d::Size((_mapSize.width + 2 * kFogMargin) * cellSize.width, (_mapSize.height + 2 * kFogMargin) * cellSize.height));
  _mapView->setClippingToBounds(true);
  // A scroll view is a layer, and layers ignore their anchor when positioned. Without this the
  // anchors set below would not shift the view.
  _mapView->ignoreAnchorPointForPosition(false);
  if (type == MINIMAP_BIG) {
    _frame = frameSprite("banner_paper.png");
    const cocos2d::Size frame = _frame->getContentSize();
    _frame->setPosition(frame.width / 2, frame.height / 2);
    addChild(_frame, -1);
    setContentSize(frame);
    _mapView->setTouchEnabled(true);
    // The limits must take in 1.0 and 0.6, the two scales setScaleState uses, because the scroll
    // view clamps the zoom to them.
    _mapView->setMinScale(0.1f);
    _mapView->setMaxScale(1.0f);
    _mapView->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    _mapView->setPosition(frame.width / 2, frame.height / 2);
    // Dark under the map view, as the fog is: open cells without a tile do not show the board.
    auto* backing = cocos2d::LayerColor::create(cocos2d::Color4B::BLACK, viewSize.width, viewSize.height);
    backing->setName("BigMapBacking");
    backing->setPosition((frame.width - viewSize.width) / 2, (frame.height - viewSize.height) / 2);
    addChild(backing, -1);
    _cover = frameSprite("banner_paper_cover_02.png");
    _cover->setPosition(_cover->getContentSize().width / 2, 0.475f * frame.height);
    addChild(_cover, 1);
    auto* selected = pressedSprite("ui_icon_minimap_scaledown.png");
    _zoomButton = cocos2d::MenuItemSprite::create(frameSprite("ui_icon_minimap_scaledown.png"), selected, [this](cocos2d::Ref*) {
      (void)SoundController::PlaySoundWithType(kZoomSound);
      // The button switches between the two states; setScaleState also gives it the matching
      // picture.
      setScaleState(_scaleState == kScaleIn ? kScaleOut : kScaleIn);
    });
    // Anchored at its lower-right corner, the button sits in the same corner of the frame whatever
    // the picture's size.
    _zoomButton->setAnchorPoint(cocos2d::Vec2(1.0f, 0.0f));
    _zoomButton->setPosition(frame.width, 0.0f);
    auto* menu = cocos2d::Menu::create(_zoomButton, nullptr);
    menu->setPosition(cocos2d::Vec2::ZERO);
    addChild(menu, 10);
    // Must be set before applyOpenings runs at the end of init, since openShadow fits the explored
    // area just in this state.
    _scaleState = kScaleIn;
  } else {
    _frame = frameSprite("ui_minimap_bg.png");
    _frame->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    addChild(_frame, 1);
    const cocos2d::Size frame = _frame->getContentSize();
    auto* board = frameSprite("ui_tavern_weatherbg.png");
    board->setAnchorPoint(cocos2d::Vec2::ZERO);
    // The weather board stands on the frame's top edge and overlaps it by 15 points.
    board->setPosition(-7.0f, frame.height - 15.0f);
    _frame->addChild(board, 10);
    const float boardHeight = board->getContentSize().height;
    _weatherIcon = frameSprite("ui_tavern_weather_night.png");
    _weatherIcon->setPosition(23.0f, boardHeight / 2);
    board->addChild(_weatherIcon);
    _weatherLabel = cocos2d::Label::createWithBMFont("font_text_content.fnt", "");
    _weatherLabel->setScale(0.55f);
    _weatherLabel->setColor(kLabelColour);
    _weatherLabel->setPosition(101.0f, boardHeight / 2);
    board->addChild(_weatherLabel);
    // The content covers the frame and the board less their overlap: heights of 200 and 50 give
    // 235. touchBox uses this size, so the board can be tapped too.
    setContentSize(cocos2d::Size(frame.width, frame.height + boardHeight - 15.0f));
    _frame->setPosition(frame.width / 2, frame.height / 2);
    _weatherListener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        WeatherSystemManager::kChangeEvent, [this](cocos2d::EventCustom*) { updateWeather(); });
    // The event tells of changes, so the present weather has to be read once here.
    updateWeather();
    // The small map cannot be dragged; setHeroCell keeps it centred.
    _mapView->setTouchEnabled(false);
    _mapView->setAnchorPoint(cocos2d::Vec2::ZERO);
    _mapView->setPosition(15.0f, 40.0f);
    // Dark behind the map view, where the floor has no cell: nothing of the dungeon shows through.
    auto* backing = cocos2d::LayerColor::create(cocos2d::Color4B::BLACK, viewSize.width, viewSize.height);
    backing->setName("MiniMapBacking");
    backing->setPosition(15.0f, 40.0f);
    addChild(backing, -1);
    _floorLabel = cocos2d::Label::createWithBMFont("font_text_content.fnt", "", cocos2d::TextHAlignment::CENTER);
    _floorLabel->setScale(kFloorLabelScale);
    _floorLabel->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    _floorLabel->setPosition(100.0f, GameController::getLanguage() != 0 ? 20.0f : 25.0f);
    _floorLabel->setDimensions(kFloorLabelBox.width, kFloorLabelBox.height);
    _floorLabel->setColor(kLabelColour);
    _frame->addChild(_floorLabel);
  }
  _mapLayer = MiniMapLayer::create(data, cellSize, type);
  if (_mapLayer) _mapView->addChild(_mapLayer);
  const cocos2d::Size grid(_mapSize.width + 2 * kFogMargin, _mapSize.height + 2 * kFogMargin);
  // The fog grid begins five cells left of and below the floor's first cell, which puts that cell
  // at index (5, 5) of the grid.
  const cocos2d::Vec2 origin(-kFogMargin, -kFogMargin);
  // The fog is drawn half a cell left and down from the tiles. fitExploredArea and setScaleState
  // apply the same shift, and the three must agree or the fog slips against the map.
  const cocos2d::Vec2 halfCell(-0.5f * cellSize.width, -0.5f * cellSize.height);
  if (type == MINIMAP_BIG) {
    _fogLayer = WarShadowLayer::create("war_shadow_big", grid, cellSize, origin, cocos2d::Size::ZERO);
    if (_fogLayer) {
      _fogLayer->setExtensionEnabled(true);
      _fogLayer->setPosition(halfCell);
      _mapView->addChild(_fogLayer, 1);
    }
  } else {
    // The small map's fog is given a window size, and setHeroCell moves that window through
    // updateWindow; the big map passes a zero size and makes no such call.
    _fogLayer = WarShadowLayer::create("war_shadow_small", grid, cellSize, origin, cocos2d::Size(kSmallWindowCells, kSmallWindowCells));
    if (_fogLayer) {
      // The small map's fog has a scroll view of its own laid exactly over the map view, so
      // scrolling the tiles does not move it.
      _fogView = cocos2d::extension::ScrollView::create(viewSize, nullptr);
      _fogView->setPosition(15.0f, 40.0f);
      _fogView->setBounceable(false);
      _fogView->setTouchEnabled(false);
      _fogView->addChild(_fogLayer);
      _fogView->setContentSize(_fogLayer->getContentSize());
      _fogLayer->setPosition(halfCell);
      addChild(_fogView);
    }
  }
  if (_mapLayer && _fogLayer) {
    // Tiles under solid fog are not drawn; the fog says where it opens or closes.
    WarShadowLayer* fog = _fogLayer;
    MiniMapLayer* tiles = _mapLayer;
    // Both callbacks hold plain pointers to the other layer, so neither layer may be replaced
    // without setting the callbacks again.
    _mapLayer->setCoverTest([fog](const cocos2d::Vec2& cell) { return fog->coversMapCell(cell); });
    _fogLayer->setCoverListener([tiles](const std::vector<cocos2d::Vec2>& cells) { tiles->coverChanged(cells); });
    // The listener reports later changes only, so the cover is applied once to the whole floor
    // here.
    _mapLayer->coverChangedEverywhere();
  }
  setUpTouches();
  refreshFloorLabel();
  // Openings come last: they need both layers, and with the listener in place the tiles appear as
  // the fog opens.
  applyOpenings();
  return true;
}

void MiniMap::applyOpenings()
{
  if (!_mapData) return;
  // The record groups centres by radius: an entry for radius 2 holding (3, 4) opens the fog around
  // (3, 4) with radius 2. An empty record leaves the fog as it is.
  for (const auto& [radius, centres] : _mapData->openedShadows) {
    for (const cocos2d::Vec2& centre : centres) openShadow(centre, radius);
  }
}

cocos2d::Rect MiniMap::frameBox() const
{
  if (!_frame) return cocos2d::Rect();
  const cocos2d::Rect box = _frame->getBoundingBox();
  const cocos2d::Vec2 origin = convertToWorldSpace(box.origin);
  // The box's corner goes through the full world transform, while its size is multiplied by this
  // node's scale: a frame 400 points wide at scale 0.5 gives 200.
  return cocos2d::Rect(origin.x, origin.y, box.size.width * getScaleX(), box.size.height * getScaleY());
}

cocos2d::Rect MiniMap::touchBox() const
{
  // The big map is judged by its frame, the small one by its whole content, weather board
  // included.
  if (_type == MINIMAP_BIG) return frameBox();
  return cocos2d::RectApplyTransform(cocos2d::Rect(cocos2d::Vec2::ZERO, getContentSize()), getNodeToWorldTransform());
}

void MiniMap::setUpTouches()
{
  auto* touches = cocos2d::EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this](cocos2d::Touch* touch, cocos2d::Event*) {
    // A hidden map lets the touch through; once claimed, a touch is swallowed and does not reach
    // the listeners behind.
    if (!isVisible()) return false;
    const bool inside = touchBox().containsPoint(touch->getLocation());
    // While visible, the big map claims touches outside its frame as well, so they do not act on
    // the dungeon; where the touch began is kept for its end.
    if (_type == MINIMAP_BIG) {
      _beganOutside = !inside;
      return true;
    }
    if (!inside) return false;
    _frame->setSpriteFrame("ui_minimap_bg_1.png");
    return true;
  };
  touches->onTouchMoved = [this](cocos2d::Touch* touch, cocos2d::Event*) {
    if (_type == MINIMAP_SMALL) _frame->setSpriteFrame(touchBox().containsPoint(touch->getLocation()) ? "ui_minimap_bg_1.png" : "ui_minimap_bg.png");
  };
  touches->onTouchEnded = [this](cocos2d::Touch* touch, cocos2d::Event*) {
    const bool inside = touchBox().containsPoint(touch->getLocation());
    GameLayer* layer = GameLayer::getInstance();
    if (_type == MINIMAP_BIG) {
      // The touch must both begin and end outside. A drag that starts on the map and leaves the
      // frame therefore changes nothing.
      if (_beganOutside && !inside && layer) layer->updateMiniMap();
      return;
    }
    _frame->setSpriteFrame("ui_minimap_bg.png");
    // Sliding off before lifting the finger cancels the tap; the frame has already gone back to
    // its normal picture.
    if (inside && layer) {
      layer->openBigMap();
      // The big map is put into the scaled-in state at each opening from here, whatever state it
      // was left in.
      if (MiniMap* big = layer->getBigMiniMap()) big->setScaleState(kScaleIn);
    }
  };
  touches->onTouchCancelled = [this](cocos2d::Touch*, cocos2d::Event*) {
    if (_type == MINIMAP_SMALL) _frame->setSpriteFrame("ui_minimap_bg.png");
  };
  cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
}

void MiniMap::onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event)
{
  if (_type != MINIMAP_BIG || keyCode != cocos2d::EventKeyboard::KeyCode::KEY_BACK) return;
  // The open map takes the key: the dungeon screen must not ask about leaving as well.
  if (event) event->stopPropagation();
  if (GameLayer* layer = GameLayer::getInstance()) layer->updateMiniMap();
}

void MiniMap::refreshMap(MapData* data, bool resetFog)
{
  if (!data) return;
  // Taken before _mapSize changes, because the comparison below needs the grid the fog was built
  // for.
  const cocos2d::Size oldGrid(_mapSize.width + 2 * kFogMargin, _mapSize.height + 2 * kFogMargin);
  _mapData = data;
  if (_mapLayer) _mapLayer->setMapData(data);
  const cocos2d::Size grid(static_cast<float>(data->width + 2 * kFogMargin), static_cast<float>(data->height + 2 * kFogMargin));
  if (_fogLayer && resetFog) {
    // A grid of the same size is just closed again; another size makes the fog lay out a new grid.
    if (grid.equals(oldGrid)) _fogLayer->resetShadow();
    else _fogLayer->resetGrid(grid);
  }
  // Must be up to date before applyOpenings, which can reach fitExploredArea and its limits.
  _mapSize = cocos2d::Size(static_cast<float>(data->width), static_cast<float>(data->height));
  const cocos2d::Size points(_mapSize.width * _cellSize.width, _mapSize.height * _cellSize.height);
  const cocos2d::Size view = _mapView->getViewSize();
  // If the floor is smaller than the view in either direction, the content takes the view's size
  // in both: 800 by 300 points in a view of 400 by 400 gives 400 by 400.
  _mapView->setContentSize(points.width >= view.width && points.height >= view.height ? points : view);
  refreshFloorLabel();
  applyOpenings();
}

void MiniMap::setHeroCell(const cocos2d::Vec2& cell)
{
  // The big map keeps the cell too: it does not move now, but fitExploredArea centres on it at the
  // next fit.
  _heroCell = cell;
  if (_mapLayer) _mapLayer->setHeroCell(cell);
  if (_type != MINIMAP_SMALL) return;
  centerOnCell(cell);
  if (_fogLayer) _fogLayer->updateWindow(cell);
}

void MiniMap::centerOnCell(const cocos2d::Vec2& cell)
{
  const cocos2d::Size view = _mapView->getViewSize();
  // Scrolls so that the middle of the cell lies in the middle of the view. With 20-point cells and
  // a view of 320 by 320, cell (10, 4) has its middle at (210, 90), and the offset becomes (-50,
  // 70).
  _mapView->setContentOffset(cocos2d::Vec2(-((cell.x + 0.5f) * _cellSize.width - view.width / 2),
                                           -((cell.y + 0.5f) * _cellSize.height - view.height / 2)),
                             false);
}

void MiniMap::openShadow(const cocos2d::Vec2& cell, int radius)
{
  if (!_fogLayer) return;
  _fogLayer->openAround(cell, radius);
  // The fit reads the explored bounds from the floor record, so the caller must have widened them
  // before opening the fog.
  if (_type == MINIMAP_BIG && _scaleState == kScaleIn) fitExploredArea();
}

void MiniMap::openShadows(const std::vector<cocos2d::Vec2>& cells)
{
  if (!_fogLayer) return;
  _fogLayer->openCells(cells);
  // One fit after the whole list, where calling openShadow in a loop would fit once per cell.
  if (_type == MINIMAP_BIG && _scaleState == kScaleIn) fitExploredArea();
}

void MiniMap::fitExploredArea()
{
  if (!_mapData || !_mapLayer) return;
  const cocos2d::Size view = _mapView->getViewSize();
  // Both bounds are inclusive, hence the 1: columns 5 to 14 make 10 cells.
  const float w = static_cast<float>(_mapData->exploredMaxX - _mapData->exploredMinX + 1);
  const float h = static_cast<float>(_mapData->exploredMaxY - _mapData->exploredMinY + 1);
  // The explored part counts as at least one view, and another view is added below so that its
  // edges can be dragged inwards. With 20-point cells and a 400-point view, 10 cells are 200
  // points, raised to 400, which makes a content of 800.
  const cocos2d::Size explored(std::max(w * _cellSize.width, view.width), std::max(h * _cellSize.height, view.height));
  cocos2d::Size content(static_cast<float>(static_cast<int>(explored.width + view.width)),
                        static_cast<float>(static_cast<int>(explored.height + view.height)));
  const float limitW = (_mapSize.width + 2 * kFogMargin) * _cellSize.width + view.width;
  const float limitH = (_mapSize.height + 2 * kFogMargin) * _cellSize.height + view.height;
  if (content.width > limitW) content.width = limitW + view.width - 2 * kFogMargin * _cellSize.width;
  if (content.height > limitH) content.height = limitH + view.height - 2 * kFogMargin * _cellSize.height;
  _mapView->setContentSize(content);
  // The offset at which the content would be centred in the view: (400 - 800) / 2 is -200.
  const cocos2d::Vec2 margin((view.width - content.width) / 2, (view.height - content.height) / 2);
  // The halving is done in whole cells: columns 5 to 14 give cell 9, at 180 points.
  const cocos2d::Vec2 centre(static_cast<float>((_mapData->exploredMinX + _mapData->exploredMaxX) / 2) * _cellSize.width,
                             static_cast<float>((_mapData->exploredMinY + _mapData->exploredMaxY) / 2) * _cellSize.height);
  // Puts the explored centre in the middle of the content. Continuing the example, 200 - 180 + 200
  // is 220, and cell 9 then lies at 220 + 180 = 400, half of 800.
  const cocos2d::Vec2 placed(view.width / 2 - centre.x - margin.x, view.height / 2 - centre.y - margin.y);
  _mapLayer->setPosition(placed);
  if (_fogLayer) _fogLayer->setPosition(placed - cocos2d::Vec2(0.5f * _cellSize.width, 0.5f * _cellSize.height));
  // Brings the hero's cell to the middle of the view. For column 12, at 240 points, the offset is
  // -200 + 180 - 240 = -260; the cell lies at 220 + 240 = 460 in the content and so at 200 in the
  // view.
  _mapView->setContentOffset(margin + centre - cocos2d::Vec2(_heroCell.x * _cellSize.width, _heroCell.y * _cellSize.height), false);
}

void MiniMap::refreshTiles(const std::vector<TileData*>& tiles)
{
  if (_mapLayer) _mapLayer->drawTiles(tiles);
}

void MiniMap::setShowAll(bool showAll)
{
  _showAll = showAll;
  if (_mapLayer) _mapLayer->setShowAll(showAll);
}

void MiniMap::setBackRoomMarkerVisible(bool visible)
{
  if (_mapLayer) _mapLayer->setBackRoomMarkerVisible(visible);
}

void MiniMap::setScaleState(int state)
{
  if (_type != MINIMAP_BIG) return;
  _scaleState = state;
  const char* button = "ui_icon_minimap_scaledown.png";
  if (state == kScaleIn) {
    // The scale is restored before the fit, whose offsets are worked out in unscaled points.
    _mapView->setZoomScale(1.0f);
    _mapView->setTouchEnabled(true);
    fitExploredArea();
    if (_cover) _cover->setSpriteFrame("banner_paper_cover_02.png");
  } else {
    // A glide still running would go on moving the content after the offset is reset below.
    _mapView->stopDeaccelerate();
    _mapView->setZoomScale(0.6f);
    _mapView->setTouchEnabled(false);
    // Undoes the shift from fitExploredArea, so the floor starts at the content's corner again,
    // with the fog half a cell off as in init.
    if (_mapLayer) _mapLayer->setPosition(cocos2d::Vec2::ZERO);
    if (_fogLayer) _fogLayer->setPosition(cocos2d::Vec2(-0.5f * _cellSize.width, -0.5f * _cellSize.height));
    _mapView->setContentOffset(cocos2d::Vec2::ZERO, false);
    button = "ui_icon_minimap_scaleup.png";
    if (_cover) _cover->setSpriteFrame("banner_paper_cover_01.png");
  }
  if (_zoomButton) {
    // New sprites are made for each change because the menu item takes its pictures as children.
    _zoomButton->setNormalImage(frameSprite(button));
    _zoomButton->setSelectedImage(pressedSprite(button));
  }
}

void MiniMap::show()
{
  // Undoes the pause from hide, and happens even on the floors where the map stays hidden.
  resume();
  // The pub map and the ghost-island hub show no minimaps.
  const int floor = GameController::getInstance()->getCurrentFloor();
  if (floor != kPubFloor && floor != kGhostHubFloor) setVisible(true);
  // The check keeps a second show without a hide between from adding another listener, which would
  // handle the key twice.
  if (_type == MINIMAP_BIG && !_backKeyListener) {
    _backKeyListener = cocos2d::EventListenerKeyboard::create();
    _backKeyListener->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) { onKeyReleased(key, event); };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_backKeyListener, this);
  }
}

void MiniMap::hide()
{
  // Clearing the pointer lets the next show add a listener again, and keeps the destructor from
  // removing this one a second time.
  if (_backKeyListener) {
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(_backKeyListener);
    _backKeyListener = nullptr;
  }
  pause();
  setVisible(false);
}

cocos2d::Sprite* MiniMap::getIconAtCell(const cocos2d::Vec2& cell) const
{
  return _mapLayer ? _mapLayer->getIconAtCell(cell) : nullptr;
}

void MiniMap::updateWeather()
{
  // The big map has no weather board, so there is nothing to update.
  if (!_weatherLabel || !_weatherIcon) return;
  const int weather = WeatherSystemManager::getInstance()->getWeather();
  // Weather outside 1 to 6 is shown as 1. The text id follows the phase, so phase 3 uses "513106";
  // phases 5 and 6 get the night icon.
  const int phase = weather >= 1 && weather <= 6 ? weather : 1;
  _weatherLabel->setString(LocalString::getLocalString(std::to_string(513103 + phase)));
  _weatherIcon->setSpriteFrame(phase >= 5 ? "ui_tavern_weather_night.png" : "ui_tavern_weather_daytime.png");
}

std::string MiniMap::floorLabelText(int floor)
{
  // Only this range shows the floor's number, put in place of the first "%d" of the text; a text
  // without "%d" is shown as it is.
  if (floor >= 1 && floor <= 1000) {
    std::string text = LocalString::getLocalString("521009");
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(floor));
    return text;
  }
  // The next two ranges have one fixed text each, without the floor's number.
  if (floor >= 1001 && floor <= 2000) return LocalString::getLocalString("521010");
  if (floor >= 2001 && floor <= 3000) return LocalString::getLocalString("521011");
  return "TEST";
}

void MiniMap::refreshFloorLabel()
{
  // Only the small map has this label; refreshMap calls this for both.
  if (!_floorLabel) return;
  _floorLabel->setString(floorLabelText(GameController::getInstance()->getCurrentFloor()));
  // A name wider than its box is drawn smaller on one line, as wide as the box is drawn, rather
  // than broken inside its words.
  _floorLabel->setDimensions(0, 0);
  // With the dimensions at zero the label has its natural width, which is then raised to at least
  // the box's 250 points.
  const float width = std::max(_floorLabel->getContentSize().width, kFloorLabelBox.width);
  _floorLabel->setDimensions(width, kFloorLabelBox.height);
  // The drawn width stays at 150 points: a text 300 wide gets the scale 0.6 * 250 / 300 = 0.5,
  // while one of 200 keeps 0.6 in the 250-point box.
  _floorLabel->setScale(kFloorLabelScale * kFloorLabelBox.width / width);
}
