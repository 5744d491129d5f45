#include "data/RandomSource.h"
#include "dungeon/model/AStarFindPath.h"
#include "dungeon/generation/BackRoomBuilder.h"
#include "dungeon/runtime/FloorChecks.h"
#include "dungeon/runtime/FloorSight.h"
#include "dungeon/model/FogGrid.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/FloorTables.h"
#include "dungeon/generation/SightShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using cocos2d::Vec2;

namespace {

// The floor as a person who knows it would walk it: the fog is ignored.
class KnownFloor : public PathGrid {
 public:
  explicit KnownFloor(const MapData& data) : map(data) {}
  int getPathWidth() const override { return map.width; }
  int getPathHeight() const override { return map.height; }
  PathCell getPathCell(int x, int y) const override
  {
    const TileData* tile = map.tileAt(x, y);
    PathCell cell;
    cell.hasTile = tile->type != TILE_NONE;
    cell.blocking = AStarFindPath::isBlockingTile(*tile);
    cell.obstacle = AStarFindPath::isObstacleKind(tile->type, tile->occupyType);
    return cell;
  }

 private:
  const MapData& map;
};

struct Minimap : FloorSightListener {
  explicit Minimap(const MapData& map)
      : fog(cocos2d::Size(static_cast<float>(map.width + 10), static_cast<float>(map.height + 10)), Vec2(-5, -5))
  {
  }
  void openFogCells(const std::vector<Vec2>& cells) override { fog.openCells(cells); }
  void openFogAround(const Vec2& cell, int radius) override { fog.openAround(cell, radius); }
  FogGrid fog;
};

class FloorWalk : public testing::Test {
 protected:
  void SetUp() override
  {
    state.currentFloor = 15;
    manager = std::make_unique<MapManager>(&state);
    manager->buildFloorConfig(15);
    manager->buildMapObjectLists(15);
    manager->setFloorNpcFlags(15);
    MapConfig config = manager->getFloorConfigs().at(15);
    config.hasBackRoom = true;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      RandomSource::getInstance()->seed(seed);
      manager->generateRandomFloor(config);
      if (manager->getMapData()->backRoomEntranceDirection >= 0) {
        break;
      }
    }
    ASSERT_GE(manager->getMapData()->backRoomEntranceDirection, 0);
    sight.setMapData(manager->getMapData());
  }

  // Walks step by step to the target, checking each step opens the sight shape around the hero.
  void walkTo(const Vec2& target)
  {
    const MapData& map = *manager->getMapData();
    const KnownFloor known(map);
    AStarFindPath finder(known);
    const auto path = finder.findPathCells(sight.getHeroCell(), target, false);
    ASSERT_FALSE(path.empty()) << "no way to " << target.x << "," << target.y;
    for (size_t i = 1; i < path.size(); ++i) {
      sight.updateHeroCell(path[i]);
      for (const Vec2& seen : SightShape::getSightCells(path[i], sight.getSightRadius(path[i]))) {
        ASSERT_TRUE(sight.isCellExplored(seen)) << seen.x << "," << seen.y;
      }
    }
  }

  FloorStateValues state;
  std::unique_ptr<MapManager> manager;
  FloorSight sight;
};

}  // namespace

TEST_F(FloorWalk, HeroRevealsOpensTheBackRoomAndSeesTheExit)
{
  MapData& map = *manager->getMapData();
  Minimap minimap(map);
  sight.setListener(&minimap);
  int mapUpdates = 0;
  struct Owner : cocos2d::Ref {
  } owner;
  manager->addFloorEventListener("MapUpdate", [&](MapEventUserData* data) { mapUpdates += data->tiles && !data->tiles->empty(); }, &owner);

  sight.updateHeroCell(Vec2(static_cast<float>(map.entranceX), static_cast<float>(map.entranceY)));
  walkTo(map.backRoomEntrance);
  RandomSource random(3);
  BackRoomBuilder builder(*manager, random);
  EXPECT_TRUE(builder.openBackRoom());
  EXPECT_FALSE(builder.openBackRoom());
  EXPECT_EQ(mapUpdates, 1);
  EXPECT_EQ(manager->getTileData(map.backRoomDoor)->type, TILE_GROUND);
  EXPECT_EQ(manager->getTileData(map.backRoomEntrance)->type, TILE_GROUND);
  // Difficulty 1 stamps the first template: a linked "e" below the "D" of object 100001, a chest at (6, 3).
  const Vec2 origin = map.backRoomRect.origin;
  const TileData* linked = manager->getTileData(origin + Vec2(2, 4));
  EXPECT_EQ(linked->occupyType, 64);
  EXPECT_EQ(linked->relatedCoordinates, std::vector<Vec2>{origin + Vec2(2, 5)});
  EXPECT_EQ(manager->getTileData(origin + Vec2(2, 5))->objectID, 100001);
  EXPECT_EQ(manager->getTileData(origin + Vec2(6, 3))->objectID, 2006);
  EXPECT_EQ(manager->getTileData(origin + Vec2(6, 3))->backRoomType, 2);

  // The room holds a second exit; the first exit stays the first in cell order.
  std::vector<const TileData*> exits;
  for (const TileData* tile : map.tiles) {
    if (tile->type == TILE_EXIT) {
      exits.push_back(tile);
    }
  }
  EXPECT_EQ(map.exitTiles(), exits);
  ASSERT_GE(exits.size(), 2u);
  EXPECT_EQ(map.firstExit(), exits.front());

  const Vec2 exitCell(static_cast<float>(map.exitX), static_cast<float>(map.exitY));
  walkTo(exitCell);
  EXPECT_TRUE(FloorChecks::isExitSighted(map, sight, sight.getHeroCell(), 1, 15));
  EXPECT_TRUE(FloorChecks::isExitReachable(map, sight.getHeroCell(), nullptr));

  // The minimap's fog follows the floor record: every explored floor cell is open in it.
  for (const auto& [cell, open] : map.exploredCells) {
    if (open && map.containsCell(static_cast<int>(cell.x), static_cast<int>(cell.y))) {
      ASSERT_EQ(minimap.fog.getShadowTileData(cell + Vec2(5, 5)).topRight, 4) << cell.x << "," << cell.y;
    }
  }
  manager->removeFloorEventListener(&owner);
}

// A floor with a main story in the main mode: the "d" cell of the room takes the story's last paper
// (content 63) and is linked both ways with its partner cell of the link table, the "D" below it.
TEST_F(FloorWalk, TheBackRoomsStoryCellAndItsPartnerPointAtEachOther)
{
  const std::vector<int> papers = {150001, 150002};
  ASSERT_TRUE(FloorTables::isStoryId(papers.back()));
  MapConfig config = manager->getFloorConfigs().at(15);
  config.mainDramaID = papers;
  manager->setFloorConfig(15, config);
  RandomSource random(3);
  BackRoomBuilder builder(*manager, random);
  ASSERT_TRUE(builder.openBackRoom());
  // Template A: the "d" at (5, 2) of the room, linked to (5, 1).
  const Vec2 origin = manager->getMapData()->backRoomRect.origin;
  const TileData* story = manager->getTileData(origin + Vec2(5, 2));
  const TileData* partner = manager->getTileData(origin + Vec2(5, 1));
  ASSERT_TRUE(story && partner);
  EXPECT_EQ(story->occupyType, 63);
  EXPECT_EQ(story->objectID, papers.back());
  EXPECT_EQ(story->relatedCoordinates, std::vector<Vec2>{origin + Vec2(5, 1)});
  EXPECT_NE(std::find(partner->relatedCoordinates.begin(), partner->relatedCoordinates.end(), origin + Vec2(5, 2)),
            partner->relatedCoordinates.end())
      << "the partner points back";
}

// The layout marks every cell of the room's rectangle as the room's, except the entrance cell,
// which keeps its mark: here the entrance is moved onto the room's border, where the door was.
TEST_F(FloorWalk, TheLayoutLeavesTheEntranceCellsMarkAsItWas)
{
  MapData& map = *manager->getMapData();
  const cocos2d::Rect room = map.backRoomRect;
  map.backRoomEntrance = map.backRoomDoor;
  ASSERT_TRUE(room.containsPoint(map.backRoomEntrance + Vec2(0.5f, 0.5f)));
  manager->getTileData(map.backRoomEntrance)->backRoomType = 1;
  RandomSource random(3);
  BackRoomBuilder builder(*manager, random);
  ASSERT_TRUE(builder.openBackRoom());
  EXPECT_EQ(manager->getTileData(map.backRoomEntrance)->backRoomType, 1);
  for (int ty = 0; ty < static_cast<int>(room.size.height); ++ty) {
    for (int tx = 0; tx < static_cast<int>(room.size.width); ++tx) {
      const Vec2 cell = room.origin + Vec2(static_cast<float>(tx), static_cast<float>(ty));
      if (cell != map.backRoomEntrance) {
        EXPECT_EQ(manager->getTileData(cell)->backRoomType, 2) << cell.x << "," << cell.y;
      }
    }
  }
}

// The stamped room joins the floor's painted tiles (a cell listed before is listed again), its "O"
// becomes the floor record's exit, and both come back from the floor's save.
TEST_F(FloorWalk, TheOpenedRoomJoinsThePaintedTilesAndItsExitIsTheFloorsExit)
{
  MapData& map = *manager->getMapData();
  const Vec2 origin = map.backRoomRect.origin;
  const Vec2 roomExit = origin + Vec2(4, 3);  // the "O" of the first template
  const std::vector<TileData*> paintedBefore = map.paintedTiles;
  ASSERT_FALSE(Vec2(static_cast<float>(map.exitX), static_cast<float>(map.exitY)) == roomExit);
  std::vector<TileData*> changed;
  struct Owner : cocos2d::Ref {
  } owner;
  manager->addFloorEventListener("MapUpdate", [&](MapEventUserData* data) { changed = *data->tiles; }, &owner);
  RandomSource random(3);
  BackRoomBuilder builder(*manager, random);
  ASSERT_TRUE(builder.openBackRoom());
  manager->removeFloorEventListener(&owner);

  // Every cell of the room's rectangle changed (the first template's rows are all full), then the door and entrance.
  const cocos2d::Rect room = map.backRoomRect;
  for (const TileData* tile : manager->getTilesInRect(room)) {
    EXPECT_EQ(std::count(changed.begin(), changed.end(), tile), 1) << tile->x << "," << tile->y;
  }
  EXPECT_EQ(std::count(changed.begin(), changed.end(), manager->getTileData(map.backRoomEntrance)), 1);
  // The retiling paints the room's new walls first; the changed cells follow, all of them.
  ASSERT_GE(map.paintedTiles.size(), paintedBefore.size() + changed.size());
  EXPECT_TRUE(std::equal(paintedBefore.begin(), paintedBefore.end(), map.paintedTiles.begin()));
  EXPECT_TRUE(std::equal(changed.begin(), changed.end(), map.paintedTiles.end() - static_cast<std::ptrdiff_t>(changed.size())));
  // A changed cell the generator had painted (by the entrance) is listed once more.
  const auto listedBefore = std::find_if(changed.begin(), changed.end(), [&](const TileData* tile) {
    return std::count(paintedBefore.begin(), paintedBefore.end(), tile) == 1;
  });
  ASSERT_NE(listedBefore, changed.end());
  EXPECT_EQ(std::count(map.paintedTiles.begin(), map.paintedTiles.end(), *listedBefore), 2);

  EXPECT_EQ(manager->getTileData(roomExit)->type, TILE_EXIT);
  EXPECT_EQ(map.exitX, static_cast<int>(roomExit.x));
  EXPECT_EQ(map.exitY, static_cast<int>(roomExit.y));

  manager->setHeroCoord(map.backRoomEntrance);
  MapManager::createTables();
  ASSERT_TRUE(manager->saveMapData(false));
  MapManager restored(&state);
  restored.restoreFloor();
  const MapData* back = restored.getMapData();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->exitX, static_cast<int>(roomExit.x));
  EXPECT_EQ(back->exitY, static_cast<int>(roomExit.y));
  for (const TileData* tile : manager->getTilesInRect(room)) {
    const TileData* again = restored.getTileData(tile->getCell());
    ASSERT_NE(again, nullptr) << tile->x << "," << tile->y;
    EXPECT_EQ(again->type, tile->type) << tile->x << "," << tile->y;
    EXPECT_EQ(again->occupyType, tile->occupyType) << tile->x << "," << tile->y;
    EXPECT_EQ(again->objectID, tile->objectID) << tile->x << "," << tile->y;
  }
  EXPECT_EQ(restored.getTileData(origin + Vec2(6, 3))->objectID, 2006);
}

TEST_F(FloorWalk, SavedFogRowsReplayToTheFogOfTheLiveWalk)
{
  MapData& map = *manager->getMapData();
  Minimap live(map);
  sight.setListener(&live);
  sight.updateHeroCell(Vec2(static_cast<float>(map.entranceX), static_cast<float>(map.entranceY)));
  walkTo(Vec2(static_cast<float>(map.exitX), static_cast<float>(map.exitY)));
  sight.openFog(Vec2(3, 3), 2);  // a located chest far from the walk

  manager->setHeroCoord(sight.getHeroCell());
  MapManager::createTables();
  ASSERT_TRUE(manager->saveMapData(false));

  MapManager restored(&state);
  restored.restoreFloor();
  ASSERT_NE(restored.getMapData(), nullptr);
  EXPECT_EQ(restored.getMapData()->openedShadows, map.openedShadows);
  EXPECT_EQ(restored.getMapData()->exploredCells, map.exploredCells);
  Minimap replayed(*restored.getMapData());
  for (const auto& [radius, centres] : restored.getMapData()->openedShadows) {
    for (const auto& centre : centres) {
      replayed.fog.openAround(centre, radius);
    }
  }
  for (size_t i = 0; i < live.fog.getShadowTiles().size(); ++i) {
    ASSERT_EQ(replayed.fog.getShadowTiles()[i].getTotal(), live.fog.getShadowTiles()[i].getTotal()) << i;
  }
}
