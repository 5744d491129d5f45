/*
 * Shows a grid of highlighted cells around a point and flashes a two-part mark on a cell where
 * something is not allowed. The grid is laid out once in init from the area, the centre and the
 * map's tile size, and does not follow later changes. blinkDisableAt then searches those cells for
 * a point and reuses the same two mark sprites for every flash.
 */
#include "dungeon/views/HighlightGridLayer.h"

#include "dungeon/model/MapManager.h"

#include "cocos2d/action/Blink.h"
#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteBatchNode.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

namespace {

constexpr int kBatchCapacity = 29;
constexpr float kBlinkTime = 0.45f;
constexpr int kBlinks = 3;
constexpr float kSecondMarkDelay = 0.15f;

}  // namespace

HighlightGridLayer* HighlightGridLayer::create(const cocos2d::Size& area, const cocos2d::Vec2& centre, MapManager* model)
{
  return cocos2d::autoreleaseIfInit(new HighlightGridLayer(), [&](HighlightGridLayer* object) { return object->init(area, centre, model ? model : MapManager::getInstance()); });
}

HighlightGridLayer::~HighlightGridLayer() { cocos2d::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("fx_useitem.plist"); }

bool HighlightGridLayer::init(const cocos2d::Size& area, const cocos2d::Vec2& centre, MapManager* model)
{
  if (!cocos2d::Layer::init()) {
    return false;
  }
  cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("fx_useitem.plist");
  batchNode = cocos2d::SpriteBatchNode::create("fx_useitem.pvr.ccz", kBatchCapacity);
  if (batchNode) {
    addChild(batchNode);
  }
  const cocos2d::Size tile = model->getMapData() ? model->getTileSize() : cocos2d::Size::ZERO;  // no floor, no cell size
  // Centre of the lowest left cell. For a 3 by 3 area at (400, 300) with 80 by 60 tiles this is
  // (320, 240), so the columns stand at 320, 400 and 480.
  const cocos2d::Vec2 first(centre.x - (area.width - 1) * 0.5f * tile.width, centre.y - (area.height - 1) * 0.5f * tile.height);
  const int columns = static_cast<int>(area.width);
  const int rows = static_cast<int>(area.height);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      // Corners are left out: 3 by 3 keeps 5 cells in a plus shape. In a single row both ends
      // count as corners, so 5 by 1 keeps 3 cells and 1 by 1 keeps none.
      const bool corner = (j == 0 || j == columns - 1) && (i == 0 || i == rows - 1);
      if (corner) {
        continue;
      }
      if (cocos2d::Sprite* cell = addSprite("cover_map_itemenable.png")) {
        cell->setPosition(first.x + static_cast<float>(j) * tile.width, first.y + static_cast<float>(i) * tile.height);
        enabledCells.push_back(cell);
      }
    }
  }
  // Added after the cells, so at equal z order the marks are drawn over them.
  disabledMarkA = addSprite("cover_map_itemunable_1.png");
  disabledMarkB = addSprite("cover_map_itemunable_2.png");
  for (cocos2d::Sprite* mark : {disabledMarkA, disabledMarkB}) {
    if (mark) {
      mark->setVisible(false);
    }
  }
  return true;
}

// Without a batch node the sprite goes straight onto the layer. Callers must expect null when the
// sprite cannot be made.
cocos2d::Sprite* HighlightGridLayer::addSprite(const char* frame)
{
  cocos2d::Sprite* sprite = cocos2d::Sprite::createWithSpriteFrameName(frame);
  if (sprite) {
    if (batchNode) {
      batchNode->addChild(sprite);
    } else {
      addChild(sprite);
    }
  }
  return sprite;
}

void HighlightGridLayer::blinkDisableAt(const cocos2d::Vec2& point)
{
  if (!disabledMarkA || !disabledMarkB) {
    return;
  }
  // The previous flash is cancelled before the search, so a point outside the grid or on a
  // left-out corner just hides the marks.
  for (cocos2d::Sprite* mark : {disabledMarkA, disabledMarkB}) {
    mark->setVisible(false);
    mark->stopAllActions();
  }
  for (cocos2d::Sprite* cell : enabledCells) {
    if (!cell->getBoundingBox().containsPoint(point)) {
      continue;
    }
    for (cocos2d::Sprite* mark : {disabledMarkA, disabledMarkB}) {
      // The loop goes on after a match. A point on an edge shared by two cells matches both, and
      // stopping the actions again lets the later cell take over the marks cleanly.
      mark->stopAllActions();
      mark->setVisible(true);
      mark->setPosition(cell->getPosition());
    }
    disabledMarkA->runAction(cocos2d::Blink::create(kBlinkTime, kBlinks));
    cocos2d::Sprite* markA = disabledMarkA;
    cocos2d::Sprite* markB = disabledMarkB;
    // The second mark starts 0.15 s late and ends at 0.60 s, while the first ends at 0.45 s. Blink
    // gives a sprite back its earlier visibility when it ends, so the final callback is needed to
    // hide both.
    disabledMarkB->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(kSecondMarkDelay), cocos2d::Blink::create(kBlinkTime, kBlinks),
                                                       cocos2d::CallFunc::create([markA, markB] {
                                                         markA->setVisible(false);
                                                         markB->setVisible(false);
                                                       }),
                                                       nullptr));
  }
}
