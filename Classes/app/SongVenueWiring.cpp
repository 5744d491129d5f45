#include "app/SongVenueWiring.h"

#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/MapLayer.h"
#include "hero/NewGameTables.h"
#include "hero/StageSongs.h"
#include "hero/ZevuziDodOrazeru.h"
#include "home/HomeIds.h"
#include "home/HomeManager.h"
#include "home/SongStageLayer.h"
#include "songvenue/SongVenueLayer.h"
#include "songvenue/SongVenueManager.h"
#include "state/GameReset.h"
#include "town/NpcTriggerScreens.h"

#include "cocos2d/base/Log.h"

namespace {

constexpr int kResetOrder = GameReset::kSecondGroup + 32;
// The pub floor's stage stands on this cell.
const cocos2d::Vec2 kPubStageCell(10, 15);

// The tavern stage asks the venue of the moment (a reset makes a new one).
class VenueStageSongs : public StageSongs {
 public:
  bool hasSongWithCode100() const override { return SongVenueManager::getInstance()->hasSongWithCode100(); }
  bool isCurrentSongOver() const override { return SongVenueManager::getInstance()->isCurrentSongOver(); }
};

}  // namespace

namespace SongVenueWiring {

void setUpTable()
{
  if (!SongVenueManager::getInstance()->createTable()) cocos2d::log("loading: the song venue table was not set up");
}

void load()
{
  SongVenueManager* venue = SongVenueManager::getInstance();
  venue->loadFromDatabase();
  // A stage raised before the venue listened still gives the venue its level.
  const int stage = HomeManager::getInstance()->getLevel(HomeIds::kBuildStage);
  if (stage >= 1 && stage != venue->level()) venue->setLevel(stage);
  venue->refreshSongs(false);
}

void install()
{
  static VenueStageSongs stageSongs;
  ZevuziDodOrazeru::setStageSongs(&stageSongs);
  HomeManager::installStageLevelListener([](int level) {
    SongVenueManager::getInstance()->setLevel(level);
    // A stage raised while the pub floor is shown plays its upgrade there.
    GameLayer* dungeon = GameLayer::getInstance();
    MapLayer* map = dungeon ? dungeon->getMapLayer() : nullptr;
    if (map && map->getChildByName("stageNode")) map->stateUpgradeRender(kPubStageCell);
  });
  GameLogic::setStageLevelSource([] { return HomeManager::getInstance()->getLevel(HomeIds::kBuildStage); });
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::SongVenue, [](int, std::function<void(bool)>) -> cocos2d::Node* {
    return SongVenueLayer::create();
  });
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::SongStage, [](int, std::function<void(bool)> onClosed) -> cocos2d::Node* {
    return SongStageLayer::create([onClosed] {
      if (onClosed) onClosed(false);
    });
  });
  NewGameTables::add(NewGameTables::kVenuesAndIslands, "song venue", [] {
    SongVenueManager::resetInstance();
    setUpTable();
  });
  GameReset::addDrop(kResetOrder, "song venue", [] {
    SongVenueManager::getInstance()->dropTables();
    SongVenueManager::resetInstance();
  });
}

}  // namespace SongVenueWiring
