#include "dungeon/views/MapBackgroundLayer.h"

#include "cocos2d/base/Director.h"

namespace {
// The block skeletons are shared by every background layer alive; the last one lets them go.
int liveLayers = 0;
}  // namespace

MapBackgroundLayer* MapBackgroundLayer::create(int type)
{
  return cocos2d::autoreleaseIfInit(new MapBackgroundLayer(), [&](MapBackgroundLayer* object) {
    ++liveLayers;
    return object->init(type);
  });
}

MapBackgroundLayer::~MapBackgroundLayer()
{
  removeAllChildren();
  blocks.clear();
  if (--liveLayers == 0) {
    MapBackgroudBlock::clearCaches();
  }
}

bool MapBackgroundLayer::init(int type)
{
  if (!cocos2d::Layer::init()) {
    return false;
  }
  setBackgroundType(type);
  return true;
}

void MapBackgroundLayer::setBackgroundType(int type)
{
  if (type == backgroundType) {
    return;
  }
  setContentSize(cocos2d::Size(kBlockWidth * kColumns, kBlockHeight * kRows));
  removeAllChildren();
  blocks.clear();
  backgroundType = type;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      MapBackgroudBlock* block = MapBackgroudBlock::create();
      block->setContentSize(cocos2d::Size(kBlockWidth, kBlockHeight));
      block->setType(type);
      block->setAnchorPoint(cocos2d::Vec2::ZERO);
      block->setPosition(kBlockWidth * static_cast<float>(column), kBlockHeight * static_cast<float>(row));
      addChild(block);
      blocks.pushBack(block);
    }
  }
}

void MapBackgroundLayer::updateVisibleBlocks(const cocos2d::Node* mapLayer, const cocos2d::Vec2& heroCentre)
{
  const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
  const cocos2d::Rect view(heroCentre.x - window.width / 2, heroCentre.y - window.height / 2, window.width, window.height);
  const cocos2d::Rect mapBox = mapLayer->getBoundingBox();
  const cocos2d::Vec2 shift = getPosition() - cocos2d::Vec2(mapBox.getMinX(), mapBox.getMinY());
  // A block's box in the map's own points (the hero's); adding half the map's size here would
  // hide blocks that lie under the window.
  const cocos2d::Vec2 move = shift - cocos2d::Vec2(getContentSize() / 2);
  for (MapBackgroudBlock* block : blocks) {
    cocos2d::Rect box = block->getBoundingBox();
    box.origin += move;
    block->setVisible(box.intersectsRect(view));
  }
}
