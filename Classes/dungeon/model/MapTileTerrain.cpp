/*
 * Makes the sprite for one terrain piece, places it on its cell and picks its blending at each
 * draw. The frame name is built from map, terrain id and category, and the last two are kept so
 * that pieces can be compared.
 */
#include "dungeon/model/MapTileTerrain.h"

#include "cocos2d/render/Texture2D.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <cstdio>

std::string MapTileTerrain::frameName(const std::string& mapName, int terrainId, int category)
{
  char name[128];
  // Map "cave", id 7 and category 2 give "cave-072.png"; snprintf cuts a name longer than 127
  // characters.
  std::snprintf(name, sizeof name, "%s-%02d%d.png", mapName.c_str(), terrainId, category);
  return name;
}

MapTileTerrain* MapTileTerrain::create(const std::string& mapName, int terrainId, int category)
{
  cocos2d::SpriteFrame* frame = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName(mapName, terrainId, category));
  if (!frame) {
    return nullptr;
  }
  auto* piece = new MapTileTerrain();
  if (!piece->initWithSpriteFrame(frame)) {
    // Not yet autoreleased, so it is deleted directly.
    delete piece;
    return nullptr;
  }
  piece->autorelease();
  piece->setOpaque(true);  // the ground's frames are opaque: what it covers is not drawn
  piece->terrainId = terrainId;
  piece->category = category;
  return piece;
}

void MapTileTerrain::setCoordinate(const cocos2d::Vec2& mapCell, const cocos2d::Size& tileSize)
{
  cell = mapCell;
  // Half a cell is added to reach the centre: cell (2, 3) with tiles of 100 by 100 lands at (250,
  // 350).
  setPosition(cocos2d::Vec2((mapCell.x + 0.5f) * tileSize.width, (mapCell.y + 0.5f) * tileSize.height));
}

bool MapTileTerrain::isSameTerrain(const MapTileTerrain* other) const
{
  return other && other->terrainId == terrainId && other->category == category;
}

void MapTileTerrain::draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags)
{
  const cocos2d::Texture2D* texture = getTexture();
  const bool premultiplied = texture && texture->hasPremultipliedAlpha();
  const cocos2d::BlendFunc fading = premultiplied ? cocos2d::BlendFunc::ALPHA_PREMULTIPLIED : cocos2d::BlendFunc::ALPHA_NON_PREMULTIPLIED;
  // Set before the base draw, which uses it. Below full opacity the blend has to match the
  // texture's alpha, or a fading piece shows wrong colours.
  setBlendFunc(getDisplayedOpacity() == 255 ? cocos2d::BlendFunc::DISABLE : fading);
  cocos2d::Sprite::draw(renderer, transform, flags);
}
