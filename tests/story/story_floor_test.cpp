// A story paper on a seeded floor: the hero walks onto it, the paper screen opens and its story is
// collected, and the paper leaves the floor.
#include "../floor_objects/FloorObjectsSupport.h"

#include "actors/FloorInteractions.h"
#include "app/StoryWiring.h"
#include "dungeon/runtime/FloorObjectInteractions.h"
#include "story/DramaContentLayer.h"
#include "story/DramaManager.h"

namespace {

// ---- A story paper on a floor ----

class PaperOnFloor : public floorobjects::FloorObjectsTest {
 protected:
  void SetUp() override
  {
    floorobjects::FloorObjectsTest::SetUp();
    StoryWiring::install();
    static FloorObjectInteractions objects;
    FloorInteractions::install(FloorInteractions::Group::Objects, &objects);
    DramaManager* story = DramaManager::getInstance();
    story->dropTables();
    story->createTables();
    story->setUseTemp(false);
    story->loadFromDatabase(false);
  }
};

TEST_F(PaperOnFloor, TheHeroWalkingOntoAPaperOpensItAndCollectsItsStory)
{
  constexpr int kPaper = 160002;
  int direction = 0;
  TileData* tile = besideHero(direction);
  ASSERT_NE(tile, nullptr);
  tile->occupyType = OCCUPY_STORY;
  tile->objectID = kPaper;
  GameLogic::getInstance()->createTileObjects({tile}, false, 0);
  ASSERT_FALSE(DramaManager::getInstance()->getSubDramaData(kPaper)->isCollected());
  stepHero(direction);
  DramaContentLayer* screen = nullptr;
  for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* found = dynamic_cast<DramaContentLayer*>(child)) screen = found;
  }
  ASSERT_NE(screen, nullptr) << "the paper screen opened";
  EXPECT_TRUE(DramaManager::getInstance()->getSubDramaData(kPaper)->isCollected());
  EXPECT_TRUE(DramaManager::getInstance()->getSubDramaData(kPaper)->isNew());
  EXPECT_NE(model->getTileData(tile->getCell())->occupyType, OCCUPY_STORY) << "the paper left the floor";
  ASSERT_TRUE(DramaManager::getInstance()->saveAll());
  FloorInteractions::install(FloorInteractions::Group::Objects, nullptr);
}

}  // namespace
