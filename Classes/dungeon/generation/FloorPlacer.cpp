/*
 * Fills a laid-out floor by drawing painted tiles at random, testing them against their neighbours
 * and writing type, occupyType and objectID into those that pass. The steps share the map and the
 * floor's lists, and their order matters: makeMonsters posts guards beside the tiles that
 * makeSubDramas and makeItems put into dramaTiles and elementTiles. Steps that ask for OCCUPY_NONE
 * leave existing content alone, so what runs earlier gets first choice. The item and decoration
 * steps keep off the mark set by reserveBackRoom, which works only if the reservation was made
 * before them. Counts are upper limits: a null draw ends a step early.
 */
#include "dungeon/generation/FloorPlacer.h"

#include "data/RandomSource.h"
#include "dungeon/generation/FloorContentPlanner.h"
#include "dungeon/generation/FloorTemplates.h"
#include "monsters/MonsterIdLists.h"
#include "dungeon/views/PaintedTileDraw.h"

#include "cocos2d/base/Log.h"

#include <algorithm>

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kAny = FloorGeometry::kAnyType;
constexpr int kBackRoomMark = 1;

// Rule id -> count; a rule id listed twice shares one entry.
using RuleCounts = std::map<int, int>;

RuleCounts drawTargets(const std::vector<OccupyConfig>& rules, RandomSource& random)
{
  // For an id listed twice the later range wins, because its entry is overwritten: ranges 1 to 2
  // and then 3 to 3 give a target of 3, not a sum.
  RuleCounts target;
  for (const auto& rule : rules) {
    target[rule.id] = random.getRandomNum(rule.min, rule.max);
  }
  return target;
}

} // namespace

FloorPlacer::FloorPlacer(const FloorBuildInputs& inputs, const MapConfig& config, BuiltFloor& floor, RandomSource& random)
    : _inputs(inputs), _config(config), _floor(floor), _map(*floor.mapData), _lists(floor.lists), _random(random),
      _geometry(*floor.mapData, FloorGeometry::carveRectOf(*floor.mapData, floor.carvedSize), random)
{
}

int FloorPlacer::guardChanceByObject(int objectId)
{
  // The result is compared with a roll from 0 to 99: 80 passes on rolls 0 to 79, 100 on every roll
  // and 0 on none, so a tile whose id is not listed gets no guards.
  switch (objectId) {
  case 2001:
  case 2002:
    return 80;
  case 2003:
    return 90;
  case 2004:
  case 2007:
    return 100;
  default:
    return 0;
  }
}

bool FloorPlacer::passesAlcoveTests(const Vec2& cell) const
{
  // At least one side must be reachable so that the item can be picked up, and no side may hold an
  // item, be an exit or carry the back-room mark. The tests look at the sides and not at the cell
  // itself, so callers check its own type and mark.
  return _geometry.countReachableSides(cell) > 0 && _geometry.countMatchingSides(cell, kAny, OCCUPY_ITEM, 0) == 0 &&
         _geometry.countMatchingSides(cell, TILE_EXIT, 0, 0) == 0 &&
         _geometry.countMatchingSides(cell, kAny, 0, kBackRoomMark) == 0;
}

void FloorPlacer::makeSubDramas()
{
  _lists.dramaTiles.clear();
  // A working copy, since ids are removed as they are handed out. Removal comes before
  // placeStoryObject, so an id that it refuses is used up as well.
  std::vector<int> ids = _config.subDramaID;
  for (const auto& cell : _lists.corridorEnds) {
    if (ids.empty()) {
      return;
    }
    TileData* tile = _geometry.getTileData(cell);
    if (tile == nullptr || tile->type != TILE_GROUND || tile->occupyType != OCCUPY_NONE) {
      continue;
    }
    const int r = _random.getRandomNum(0, static_cast<int>(ids.size()) - 1);
    const int id = ids[r];
    ids.erase(ids.begin() + r);
    placeStoryObject(tile, id, false);
  }
  while (!ids.empty()) {
    const int id = ids.back();
    ids.pop_back();
    // Each leftover id gets a new draw and a single tile. If that tile is unreachable or taken,
    // the id stays off this floor.
    TileData* tile = PaintedTileDraw(_map.paintedTiles, _random).next();
    if (tile != nullptr && tile->reachable() && tile->occupyType == OCCUPY_NONE) {
      placeStoryObject(tile, id, false);
    }
  }
}

bool FloorPlacer::placeStoryObject(TileData* tile, int dramaId, bool keepOccupyType)
{
  return placeStoryObject(_inputs.state, tile, dramaId, keepOccupyType, _lists.dramaTiles);
}

bool FloorPlacer::placeStoryObject(const FloorGameState& state, TileData* tile, int dramaId, bool keepOccupyType,
                                   std::vector<TileData*>& dramaTiles)
{
  // A refusal leaves both the tile and the list untouched. The tile pointer is not tested, so
  // callers must pass a valid one.
  if (!state.hasSubDrama(dramaId) || state.isSubDramaCollected(dramaId)) {
    return false;
  }
  tile->objectID = dramaId;
  if (!keepOccupyType) {
    tile->occupyType = OCCUPY_STORY;
  }
  dramaTiles.push_back(tile);
  return true;
}

void FloorPlacer::placeWallObject(int occupyType, int objectId)
{
  // When no drawn wall has a reachable side, nothing changes. The tile joins no list here, so
  // makeMonsters does not look for guards beside it.
  PaintedTileDraw draw(_map.paintedTiles, _random);
  while (TileData* tile = draw.next()) {
    if (tile->type == TILE_WALL && _geometry.countReachableSides(tile->getCell()) > 0) {
      tile->type = TILE_GROUND;
      tile->occupyType = occupyType;
      tile->objectID = objectId;
      return;
    }
  }
}

void FloorPlacer::makeItems()
{
  const auto& rules = _config.elementLists[1];
  if (rules.empty()) {
    return;
  }
  RuleCounts placed;
  // Both passes below share placed and target, so items set at dead ends count against what the
  // second pass may still place.
  const RuleCounts target = drawTargets(rules, _random);
  _lists.elementTiles.clear();
  const auto place = [&](TileData* tile, int id) {
    // The wall becomes ground, a one-cell alcove for the item. Marking it as occupied at once
    // makes passesAlcoveTests reject its neighbours for the next item.
    tile->type = TILE_GROUND;
    tile->occupyType = OCCUPY_ITEM;
    tile->objectID = id;
    _lists.elementTiles.push_back(tile);
    ++placed[id];
  };
  const int deadEndChance = _config.deadEndItemChance;
  for (const auto& end : _lists.corridorEnds) {
    const TileData* endTile = _geometry.getTileData(end);
    if (endTile == nullptr || endTile->type == TILE_EXIT || endTile->type == TILE_WALL ||
        endTile->occupyType != OCCUPY_NONE) {
      continue;
    }
    // Directions are taken in random order without repeats, and the break below limits a dead end
    // to one item.
    std::vector<int> directions = {0, 1, 3, 2};
    while (!directions.empty()) {
      const int r = _random.getRandomNum(0, static_cast<int>(directions.size()) - 1);
      const int d = directions[r];
      directions.erase(directions.begin() + r);
      const Vec2 cell = FloorGeometry::stepCell(end, d, 1);
      TileData* wall = _geometry.getTileData(cell);
      // The chance is rolled last, so a roll is spent only on a wall that fits. With
      // deadEndItemChance 30, rolls 0 to 29 go on and 30 to 99 skip this wall; the other
      // directions still get their own roll.
      if (wall == nullptr || wall->type != TILE_WALL || wall->backRoomType != 0 || !passesAlcoveTests(cell) ||
          _random.getRandomNum(0, 99) >= deadEndChance) {
        continue;
      }
      const int id = rules[_random.getRandomNum(0, static_cast<int>(rules.size()) - 1)].id;
      // at() finds an entry because id comes from rules and drawTargets covered them all. A filled
      // quota does not end the search, as the next direction may draw another id.
      if (placed[id] < target.at(id)) {
        place(wall, id);
        break;
      }
    }
  }
  for (const auto& rule : rules) {
    PaintedTileDraw draw(_map.paintedTiles, _random);
    while (placed[rule.id] < target.at(rule.id)) {
      TileData* tile = draw.next();
      if (tile == nullptr) {
        break;
      }
      if (tile->type == TILE_GROUND || !passesAlcoveTests(tile->getCell())) {
        continue;
      }
      if (tile->type == TILE_WALL && tile->backRoomType != kBackRoomMark) {
        place(tile, rule.id);
      }
    }
  }
}

void FloorPlacer::placeMonster(TileData* tile, int id, int occupyType, std::map<int, int>& rareCounts)
{
  // For chest and hidden monsters linkGuardZone also turns free sides into OCCUPY_GUARDED. Later
  // monsters, coins and runes need OCCUPY_NONE and so stay off them.
  tile->objectID = id;
  tile->occupyType = occupyType;
  assignRarity(tile, rareCounts);
  _lists.monsterTiles.push_back(tile);
  linkGuardZone(_map, tile, id);
}

void FloorPlacer::makeMonsters()
{
  const auto& rules = _config.elementLists[0];
  if (rules.empty()) {
    return;
  }
  RuleCounts placed;
  const RuleCounts target = drawTargets(rules, _random);
  std::map<int, int> rareCounts;
  _lists.monsterTiles.clear();

  // Items stand before story tiles in this list, so they get their guards first when the quotas
  // are small.
  std::vector<TileData*> guarded = _lists.elementTiles;
  guarded.insert(guarded.end(), _lists.dramaTiles.begin(), _lists.dramaTiles.end());
  for (TileData* element : guarded) {
    // The sides are tried in this fixed order, which decides who gets a guard when a quota runs
    // out halfway round.
    for (int d : {3, 2, 0, 1}) {
      TileData* tile = _geometry.getTileData(FloorGeometry::stepCell(element->getCell(), d, 1));
      if (tile == nullptr || tile->type != TILE_GROUND || tile->occupyType != OCCUPY_NONE) {
        continue;
      }
      const int id = rules[_random.getRandomNum(0, static_cast<int>(rules.size()) - 1)].id;
      if (placed[id] >= target.at(id)) {
        continue;
      }
      if (_random.getRandomNum(0, 99) < guardChanceByObject(element->objectID)) {
        placeMonster(tile, id, element->isEventMonster ? OCCUPY_EVENT_MONSTER : OCCUPY_MONSTER, rareCounts);
        ++placed[id];
      }
    }
  }

  const int mode = _inputs.state.getChooseVornMode();
  for (const auto& rule : rules) {
    // This quota is drawn anew and not read from target, and guards already posted count against
    // it. With a range of 2 to 4, three guards and a quota of 2, the loop adds nothing and three
    // remain.
    const int quota = _random.getRandomNum(rule.min, rule.max);
    PaintedTileDraw draw(_map.paintedTiles, _random);
    while (placed[rule.id] < quota) {
      TileData* tile = draw.next();
      if (tile == nullptr) {
        break;
      }
      if (tile->type != TILE_GROUND || tile->occupyType != OCCUPY_NONE) {
        continue;
      }
      // Two monsters in the 5 by 5 area still allow another, three do not. Mode 5 ignores the
      // crowd. Event monsters have their own occupyType and are not counted.
      const int crowd = _geometry.countMatchingInArea(tile->getCell(), Size(5, 5), kAny, OCCUPY_MONSTER, 0);
      if (crowd < 3 || mode == 5) {
        placeMonster(tile, rule.id, OCCUPY_MONSTER, rareCounts);
        ++placed[rule.id];
      }
    }
  }
}

void FloorPlacer::assignRarity(TileData* tile, std::map<int, int>& rareCounts)
{
  const int mode = _inputs.state.getChooseVornMode();
  const Vec2 cell = tile->getCell();
  // Outside mode 5, monsters in passages or directly beside an exit keep the rarity they had.
  if (mode != 5) {
    if (_geometry.isPassageCell(cell)) {
      return;
    }
    for (int d = 0; d < 4; ++d) {
      const TileData* side = _geometry.getTileData(FloorGeometry::stepCell(cell, d, 1));
      if (side != nullptr && side->type == TILE_EXIT) {
        return;
      }
    }
  }
  const FloorGameState& state = _inputs.state;
  const int testCount = state.getTestConfigInt("rareMonsterCount");
  const int testRare = state.getTestConfigInt("rareMonsterRare");
  // While both test values are positive, they take precedence until testCount monsters have that
  // rarity; after that the configured quotas apply.
  if (testCount > 0 && testRare > 0 && rareCounts[testRare] < testCount) {
    tile->rare = testRare;
    ++rareCounts[testRare];
    return;
  }
  // Every entry that still owes monsters counts this one; the monster keeps the last such rarity.
  for (const auto& [rarity, quota] : _config.rareMonsters) {
    // With entries (1, 2) and (2, 1) in that order, the first monster ends with rarity 2 and
    // raises both counts to 1, the second gets rarity 1, and the third finds both quotas met and
    // is left alone.
    if (rareCounts[rarity] < quota) {
      tile->rare = rarity;
      ++rareCounts[rarity];
    }
  }
}

void FloorPlacer::makeCoins()
{
  for (const auto& rule : _config.elementLists[2]) {
    const int count = _random.getRandomNum(rule.min, rule.max);
    int counted = 0;
    PaintedTileDraw draw(_map.paintedTiles, _random);
    while (counted < count) {
      TileData* tile = draw.next();
      if (tile == nullptr) {
        break;
      }
      if (_geometry.countMatchingSides(tile->getCell(), kAny, OCCUPY_COIN, 0) > 0) {
        continue;
      }
      // The count covers each draw without a coin beside it, even if the tile cannot take one.
      // With a count of 10 and six such draws on walls, four coins appear.
      ++counted;
      if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE) {
        tile->objectID = rule.id;
        tile->occupyType = OCCUPY_COIN;
      }
    }
  }
}

bool FloorPlacer::canMakeCrystals() const
{
  const FloorGameState& state = _inputs.state;
  const int difficulty = state.getChooseDifficulty(state.getChooseVornMode());
  const auto [first, last] = FloorContentPlanner::getLevelGroup(
      _inputs.vornMode, state.getCurrentFloor(), static_cast<int>(state.getGhostDungeonRows().size()));
  const auto& runeLimits = _inputs.tables.makeRuneLimit;
  // The table is read in two steps: the difficulty as text, then a level group such as "1-10". A
  // missing difficulty forbids crystals, while a missing group means that no level limit applies.
  const auto limits = runeLimits.find(std::to_string(difficulty));
  if (limits == runeLimits.end() || limits->second.getType() != cocos2d::Value::Type::MAP) {
    cocos2d::log("rune limit table: no entry for difficulty %d", difficulty);
    return false;
  }
  const auto& groups = limits->second.asValueMap();
  const auto limit = groups.find(std::to_string(first) + "-" + std::to_string(last));
  // The limit is inclusive: with 30, a hero of level 30 still gets crystals and one of level 31
  // does not.
  return limit == groups.end() || limit->second.asInt() >= state.getHeroLevel();
}

void FloorPlacer::placeRuneLike(const std::vector<OccupyConfig>& rules, int occupyType)
{
  for (const auto& rule : rules) {
    const int count = _random.getRandomNum(rule.min, rule.max);
    int placedCount = 0;
    PaintedTileDraw draw(_map.paintedTiles, _random);
    while (placedCount < count) {
      TileData* tile = draw.next();
      if (tile == nullptr) {
        break;
      }
      if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE) {
        // The rule id is a base and is not placed itself: base 100 gives 101 to 105, drawn
        // separately for each tile.
        tile->objectID = _random.getRandomNum(rule.id + 1, rule.id + 5);
        tile->occupyType = occupyType;
        ++placedCount;
      }
    }
  }
}

void FloorPlacer::makeCrystals()
{
  // The empty test comes first, so a floor without such rules skips the table lookup and its log
  // line.
  if (!_config.elementLists[3].empty() && canMakeCrystals()) {
    placeRuneLike(_config.elementLists[3], OCCUPY_RUNE);
  }
}

void FloorPlacer::makeDreamEssences() { placeRuneLike(_config.elementLists[4], OCCUPY_ESSENCE); }

void FloorPlacer::decorate(const std::vector<TileData*>& candidates, double share, bool turnToGround)
{
  // The quota stays fractional, which rounds the count up: 12 candidates at 0.1 give 1.2, so the
  // loop runs for 0 and 1 and places two. No candidates give 0 and no draw.
  const double quota = share * static_cast<double>(candidates.size());
  int placedCount = 0;
  PaintedTileDraw draw(candidates, _random);
  while (placedCount < quota) {
    TileData* tile = draw.next();
    if (tile == nullptr) {
      return;
    }
    // Pillars placed earlier count too, including those of a previous call, so the spacing holds
    // across both groups of makeDecorations.
    if (_geometry.countMatchingInArea(tile->getCell(), Size(7, 7), kAny, OCCUPY_PILLAR, 0) == 0) {
      if (turnToGround) {
        tile->type = TILE_GROUND;
      }
      tile->occupyType = OCCUPY_PILLAR;
      ++placedCount;
    }
  }
}

void FloorPlacer::makeDecorations()
{
  const auto isFreeWall = [](const TileData* tile) {
    return tile->type == TILE_WALL && tile->occupyType == OCCUPY_NONE && tile->backRoomType != kBackRoomMark;
  };
  std::vector<TileData*> faces;
  for (TileData* tile : _map.paintedTiles) {
    // Direction 1 is down. These walls have ground directly below them and stay walls when
    // decorated.
    const TileData* below = _geometry.getTileData(FloorGeometry::stepCell(tile->getCell(), 1, 1));
    if (isFreeWall(tile) && below != nullptr && below->type == TILE_GROUND) {
      faces.push_back(tile);
    }
  }
  decorate(faces, 0.1, false);
  std::vector<TileData*> pillars;
  for (TileData* tile : _map.paintedTiles) {
    // At least five ground cells in the 3 by 3 area are needed. The list is built after the first
    // decorate call, so isFreeWall already leaves out the walls used there.
    if (isFreeWall(tile) && _geometry.countMatchingInArea(tile->getCell(), Size(3, 3), TILE_GROUND, 0, 0) > 4) {
      pillars.push_back(tile);
    }
  }
  decorate(pillars, 0.5, true);
}

// Direction from a one-cell wall into the empty space behind it, or -1.
int FloorPlacer::backRoomDirection(const Vec2& cell) const
{
  const TileData* up = _geometry.getTileData(cell + Vec2(0, 1));
  const TileData* down = _geometry.getTileData(cell + Vec2(0, -1));
  const TileData* left = _geometry.getTileData(cell + Vec2(-1, 0));
  const TileData* right = _geometry.getTileData(cell + Vec2(1, 0));
  if (up == nullptr || down == nullptr || left == nullptr || right == nullptr) {
    return -1;
  }
  const auto wall = [](const TileData* t) { return t->type == TILE_WALL; };
  const auto empty = [](const TileData* t) { return t->type == TILE_NONE; };
  // The door wall must continue on both sides, with reachable floor on one face and TILE_NONE on
  // the other. Walls above and below, floor on the left and nothing on the right give 2. The codes
  // are 0 up, 1 down, 2 right and 3 left.
  if (wall(up) && wall(down) && !wall(left) && !wall(right)) {
    if (left->reachable() && empty(right)) {
      return 2;
    }
    if (empty(left) && right->reachable()) {
      return 3;
    }
  } else if (wall(left) && wall(right) && !wall(up) && !wall(down)) {
    if (up->reachable() && empty(down)) {
      return 1;
    }
    if (empty(up) && down->reachable()) {
      return 0;
    }
  }
  return -1;
}

void FloorPlacer::reserveBackRoom(int variant)
{
  // The mode is stored even if no wall fits. Nothing is carved here; the method records the
  // rectangle, door cells and direction in the map.
  _floor.backRoomMode = variant;
  MapData& map = _map;
  const MapConfig& c = _config;
  const std::string& room = c.isEventBackRoom ? FloorTemplates::SMALL_ROOM_MAP
                                              : FloorTemplates::getBackRoomTemplate(false, _inputs.tables.loadedDifficulty, map.style);
  const Vec2 measured = FloorTemplates::measure(room);
  const int w = static_cast<int>(measured.x);
  const int h = static_cast<int>(measured.y);
  // Half the room without its middle cell: a 9 by 7 template gives (4, 3), a 5 by 5 one (2, 2).
  const RoomInset inset{(w - 1) / 2, (h - 1) / 2};
  PaintedTileDraw draw(map.paintedTiles, _random);
  while (TileData* tile = draw.next()) {
    const Vec2 p = tile->getCell();
    if (tile->type != TILE_WALL || tile->occupyType != OCCUPY_NONE || !tile->mapObjectID.empty() ||
        !tile->triggerObjectID.empty() || _geometry.countMatchingInArea(p, Size(3, 3), TILE_EXIT, 0, 0) != 0) {
      continue;
    }
    const int direction = backRoomDirection(p);
    if (direction < 0) {
      continue;
    }
    const Rect rect = _geometry.fitRoomAtDoor(p, direction, Size(static_cast<float>(w), static_cast<float>(h)), inset, inset);
    // A zero rectangle means that the room does not fit at this wall, so the next one is drawn.
    if (rect.equals(Rect::ZERO)) {
      continue;
    }
    map.backRoomRect = rect;
    map.backRoomEntrance = p;
    // The door lies one step into the room and the checking cell one step back towards the floor.
    // For an entrance at (5, 8) with direction 2 these are (6, 8) and (4, 8).
    map.backRoomDoor = FloorGeometry::stepCell(p, direction, 1);
    map.backRoomAdjustChecking = FloorGeometry::stepCell(p, direction, -1);
    map.backRoomEntranceDirection = direction;
    TileData* check = _geometry.getTileData(map.backRoomAdjustChecking);
    (check != nullptr && check->type == TILE_WALL ? check : tile)->backRoomType = kBackRoomMark;
    return;
  }
}

void FloorPlacer::linkGuardZone(MapData& map, TileData* tile, int monsterId)
{
  if (!MonsterIdLists::isChestMonster(monsterId) && !MonsterIdLists::isHiddenMonster(monsterId)) {
    return;
  }
  std::vector<Vec2> zone;
  const Vec2 cell = tile->getCell();
  for (int d = 0; d < 4; ++d) {
    const Vec2 side = FloorGeometry::stepCell(cell, d, 1);
    TileData* t = map.tileAt(static_cast<int>(side.x), static_cast<int>(side.y));
    if (t == nullptr || (t->type != TILE_GROUND && t->type != TILE_ENTRANCE)) {
      continue;
    }
    // A side already guarded by another monster is linked again, so one cell can belong to several
    // zones.
    if (t->occupyType == OCCUPY_NONE || t->occupyType == OCCUPY_GUARDED) {
      t->occupyType = OCCUPY_GUARDED;
      t->addRelatedCell(cell);
      tile->addRelatedCell(side);
    }
    // Occupied ground enters the zone as well, but without a link and with its occupyType kept.
    zone.push_back(side);
  }
  // An entry is written even when no side qualified, and a second call for the same cell replaces
  // the first zone.
  map.guardZones[cell] = zone;
}
