// The boss floor's introduction: while the camera shows the boss and the black bars are up, the
// hero has no control and no fight runs; the first frame the fight runs, the potions work.
#include "ItemBarTestSupport.h"

#include "actors/MonsterBase.h"
#include "bag/RelicLayer.h"
#include "dungeon/model/TileData.h"
#include "state/DropListManager.h"
#include "dungeon/views/CameraLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "hero/ZevuziDodOrazeru.h"
#include "ui/RecordManager.h"

#include <algorithm>

namespace {

using namespace itembartest;

constexpr int kBossFloor = 1001;

class BossIntroTest : public ItemBarTest {
 protected:
  int startFloor() const override { return kBossFloor; }

  static MonsterBase* boss()
  {
    for (MonsterBase* monster : GameLogic::getInstance()->getMonsterVec()) {
      if (monster->isBoss()) return monster;
    }
    return nullptr;
  }
};

TEST_F(BossIntroTest, NoBlowLandsBeforeTheHeroHasControlAndThePotionsWorkFromTheFirstFightFrame)
{
  addItem(kPotion, 3);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  Hero* hero = GameLogic::getInstance()->getHero();
  MonsterBase* fighter = boss();
  ASSERT_NE(fighter, nullptr) << "floor 1001 holds its boss";
  CameraLayer* camera = layer->getCameraLayer();
  ASSERT_NE(camera, nullptr);
  heroes()->nowHp = heroes()->getMaxHp() / 3;

  camera->moveCameraToBoss(MapManager::getInstance()->getCenteringOffset(fighter->getVec()), 1.8f, 2.0f);
  driver.step();
  EXPECT_TRUE(layer->isFightHeld());
  EXPECT_EQ(hero->getHeroStatus(), Hero::kPaused);
  EXPECT_FALSE(layer->getUiLayer()->isControlEnabled());
  // A tap on the boss starts nothing; the bars over the item bar take its taps.
  driver.tap(screenOfCell(fighter->getVec()));
  driver.step(2);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kPaused);
  driver.step(60);
  driver.tap(screenOf(slot(1)));
  driver.step(2);
  EXPECT_EQ(goods()->getItemCount(kPotion), 3);

  // Even a fight already joined waits: neither side strikes while the boss is introduced.
  hero->handleAttack(fighter->getVec(), 2, fighter);
  const int heroHp = heroes()->nowHp;
  const int bossHp = fighter->getHp();
  int heldFrames = 0;
  while (layer->isFightHeld() && heldFrames < 1200) {
    driver.step();
    ++heldFrames;
    ASSERT_EQ(heroes()->nowHp, heroHp) << "a blow landed on the hero during the introduction, frame " << heldFrames;
    ASSERT_EQ(fighter->getHp(), bossHp) << "a blow landed on the boss during the introduction, frame " << heldFrames;
  }
  ASSERT_FALSE(layer->isFightHeld()) << "the introduction never ended";
  // Wait 2.0 s, pan 1.8 s, shake 0.84 s, wait 4.5 s from the shake, pan back 1.0 s, bars 0.8 s.
  EXPECT_GE(heldFrames, static_cast<int>((2.0f + 1.8f + 4.5f + 1.0f + 0.8f) * 60) - 70);
  EXPECT_EQ(camera->getTopBar(), nullptr);
  EXPECT_EQ(camera->getBottomBar(), nullptr);
  EXPECT_TRUE(layer->getUiLayer()->isControlEnabled());
  EXPECT_EQ(hero->getHeroStatus(), Hero::kFighting) << "status " << hero->getHeroStatus();

  // The first frame the fight runs: the potion is drunk from the bar.
  driver.tap(screenOf(slot(1)));
  driver.step();
  EXPECT_EQ(goods()->getItemCount(kPotion), 2);
  EXPECT_GT(heroes()->nowHp, heroHp);
  // And blows land again.
  const int bossBefore = fighter->getHp();
  const int heroBefore = heroes()->nowHp;
  seconds(4.0f);
  EXPECT_TRUE(fighter->getHp() < bossBefore || heroes()->nowHp < heroBefore) << "the fight runs after the introduction";
}

// The boss music's flag: a run resumed after an unclean exit on the boss floor plays it again while
// the flag is up; a fresh arrival, or one after the boss died, starts no boss music.
TEST_F(BossIntroTest, AResumedBossFloorPlaysTheBossMusicAgainUntilTheBossDies)
{
  GameController* game = GameController::getInstance();
  RecordManager* records = RecordManager::getInstance();
  const struct {
    bool resumed, playing, bossMusic;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resumed * 10 + c.playing);
    records->playSceneMusic(RecordManager::kTown, false);
    game->setIsResumedRun(c.resumed);
    DataController::setIsPlayingBossBGM(c.playing);
    ASSERT_TRUE(GameLogic::getInstance()->loadFloor(kBossFloor));
    EXPECT_EQ(records->getCurrentScene() == RecordManager::kBoss, c.bossMusic);
  }
  MonsterBase* fighter = boss();
  ASSERT_NE(fighter, nullptr);
  DataController::setIsPlayingBossBGM(true);
  fighter->actDead();
  EXPECT_FALSE(DataController::getIsPlayingBossBGM()) << "the boss's death ends it";
  game->setIsResumedRun(false);
}


// The music a floor start asks for off the boss floors: the tavern flag first, then the ghost-island
// hub flag, then the mode (1 the main run, 2 the dream run, 3 and 5 the endless run, 4 none).
class FloorMusicTest : public ItemBarTest {};

TEST_F(FloorMusicTest, AFloorStartPlaysTheTavernTheHubOrItsModesRecord)
{
  GameController* game = GameController::getInstance();
  RecordManager* records = RecordManager::getInstance();
  game->setMusicFlag(true);
  const struct {
    int mode;
    bool tavern, hub;
    int scene;  // the scene kind asked for; 0 none
    bool hubRecord;
  } cases[] = {{1, false, false, RecordManager::kMainRun, false}, {2, false, false, RecordManager::kDreamRun, false},
               {3, false, false, RecordManager::kEndlessRun, false}, {5, false, false, RecordManager::kEndlessRun, false},
               {4, false, false, 0, false},
               {1, true, true, RecordManager::kTavern, false}, {1, false, true, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.tavern * 10 + c.hub);
    records->playSceneMusic(RecordManager::kTown, false);
    const int townSound = RecordManager::playingSoundId();
    ZevuziDodOrazeru::getInstance()->inBar = c.tavern;
    game->setIsSpecialFloor(c.hub);
    game->setChooseVornMode(c.mode);
    // The music is chosen before the floor is set up; whether this mode's floor loads here does not matter.
    (void)GameLogic::getInstance()->loadFloor(1);
    game->setChooseVornMode(1);
    ZevuziDodOrazeru::getInstance()->inBar = false;
    game->setIsSpecialFloor(false);
    EXPECT_EQ(records->getCurrentScene(), c.scene ? c.scene : RecordManager::kTown);
    if (c.hubRecord) {
      EXPECT_NE(RecordManager::playingSoundId(), townSound) << "record 10006 replaced the town's";
    } else if (!c.scene) {
      EXPECT_EQ(RecordManager::playingSoundId(), townSound) << "no music asked for";
    }
  }
}

}  // namespace

// A boss of the main descent leaves its relic: the record of difficulty, floor number and boss id is
// saved, and the relict carrying it stands one cell right and one up of the boss's cell, once. Its
// offer is the one of that difficulty and floor.
TEST_F(BossIntroTest, ABossOfTheMainDescentLeavesItsRelicOncePerDifficultyAndFloor)
{
  GameController* game = GameController::getInstance();
  game->setLocation(2);
  game->setFindRelicIds("");
  MonsterBase* fighter = boss();
  ASSERT_NE(fighter, nullptr);
  const int bossId = fighter->monsterId;
  const Vec2 relicCell = fighter->getVec() + Vec2(1, 1);
  const std::string record = "1;" + std::to_string(kBossFloor) + ";" + std::to_string(bossId);
  const auto exits = [] {
    const MapData* floor = MapManager::getInstance()->getMapData();
    return std::count_if(floor->tiles.begin(), floor->tiles.end(), [](const TileData* t) { return t->type == TILE_EXIT; });
  };
  const long exitsBefore = exits();
  const TileData* before = MapManager::getInstance()->getTileData(relicCell);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->type, TILE_GROUND) << "the relic stands on open ground";
  fighter->actDead();
  driver.step(30);
  EXPECT_EQ(game->getFindRelicIds(), record);
  const TileData* tile = MapManager::getInstance()->getTileData(relicCell);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->occupyType, OCCUPY_RELICT);
  EXPECT_EQ(tile->objectID, 9300);
  EXPECT_EQ(tile->expandField, record);
  EXPECT_EQ(exits(), exitsBefore) << "the way down stays";
  EXPECT_NE(GameLogic::getInstance()->getNpcAtCell(relicCell), nullptr) << "the relict is shown on the floor";
  RelicLayer* offer = RelicLayer::create(tile->expandField, [](bool) {});
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(offer->getOffer().rewards.empty()) << "the relic table holds an offer for " << record;

  // A goods id among the buff ids is named by its goods.
  GoodsData* potion = goods()->createGoodsData(1, kPotion, false, true);
  ASSERT_NE(potion, nullptr);
  EXPECT_FALSE(potion->getName().empty());
  EXPECT_EQ(DropListManager::getInstance()->getItemOrBuffName(kPotion), potion->getName());

  // Its second death (a reloaded floor, a resumed run) leaves nothing more.
  DropListManager::getInstance()->refreshRelicBox(fighter->getVec(), bossId);
  EXPECT_EQ(game->getFindRelicIds(), record);
  game->setChooseDifficulty(1, 1);
  game->setLocation(1);
}
