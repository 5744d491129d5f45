// Reaching an NPC on a dungeon floor: where the presenter frames the NPC and how it zooms back,
// which way the hero turns, what the screens' close controls play, and where the two-entry menus
// stand. Screens are small stand-ins so that only the presenter's rules are looked at.
#include "../item_bar/ItemBarTestSupport.h"

#include "actors/FloorInteractions.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/runtime/RuntimeObjectPlacer.h"
#include "town/EventLayer.h"
#include "town/NPCMenuLayer.h"
#include "town/NPCNode.h"
#include "town/NPCTrainMenuLayer.h"
#include "town/NpcTriggerScreens.h"
#include "town/TownsRootLayer.h"
#include "quests/NotesTaskVorn.h"
#include "shop/VornShopManager.h"
#include "ui/SlideInUILayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

namespace {

using cocos2d::Vec2;
using Screen = NpcTriggerScreens::Screen;

// A screen without panels whose close control and close can be pressed from the test.
class ProbeScreen : public SlideInUILayer {
 public:
  static ProbeScreen* create()
  {
    auto* screen = new (std::nothrow) ProbeScreen();
    if (screen && screen->init()) {
      screen->autorelease();
      return screen;
    }
    delete screen;
    return nullptr;
  }
  void pressCloseControl()
  {
    if (_actionCallback) _actionCallback();
  }
  void closed()
  {
    if (_closeCallback) _closeCallback();
  }
};

// A task note that writes down how the game folds it.
class NoteProbe : public DungeonNotesPanel {
 public:
  void keepAbove(float) override {}
  static NoteProbe* create(std::vector<std::string>* calls)
  {
    auto* note = new (std::nothrow) NoteProbe();
    if (note && note->init()) {
      note->calls = calls;
      note->autorelease();
      return note;
    }
    delete note;
    return nullptr;
  }
  void foldPanel() override { calls->push_back("fold"); }
  void unfoldPanel() override { calls->push_back("unfold"); }
  void refreshTaskList() override {}
  std::vector<std::string>* calls = nullptr;
};

// An empty ground cell the hero can walk onto.
bool free(const Vec2& cell)
{
  const TileData* tile = MapManager::getInstance()->getTileData(cell);
  return tile && tile->isEmpty() && tile->type == TILE_GROUND && tile->reachable();
}

std::string animationOn(spine::SkeletonAnimation* skeleton, int track)
{
  spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
  return entry && entry->animation ? entry->animation->name : "";
}

class NpcTrigger : public itembartest::ItemBarTest {
 protected:
  void SetUp() override
  {
    itembartest::ItemBarTest::SetUp();
    for (Screen screen : {Screen::VornShop, Screen::GoldenTouch, Screen::Enchantment, Screen::FishPond, Screen::SongVenue,
                          Screen::AttributeStone, Screen::RaceAttributeTrain, Screen::CampSmithSmelt, Screen::CampSmithDecompose}) {
      NpcTriggerScreens::install(screen, [this, screen](int, std::function<void(bool)>) -> cocos2d::Node* {
        opened.push_back(screen);
        probe = ProbeScreen::create();
        return probe;
      });
    }
    const cocos2d::Size size = cocos2d::Director::getInstance()->getVisibleSize();
    visible = Vec2(size.width, size.height);
    centre = visible * 0.5f;
  }
  NPCNode* npcAt(int id, const Vec2& offset)
  {
    NPCNode* npc = NPCNode::create(id, heroCell() + offset);
    if (npc) layer->getMapLayer()->addChild(npc);
    return npc;
  }
  cocos2d::Node* container() const { return layer->getMapLayer(); }
  // The Part's move: the from cell at the from point goes to the to cell at the to point.
  static Vec2 moved(const Vec2& start, const Vec2& fromCell, const Vec2& toCell, const Vec2& fromPoint, const Vec2& toPoint)
  {
    MapManager* map = MapManager::getInstance();
    return start + ((toPoint - map->cellToPosition(toCell)) - (fromPoint - map->cellToPosition(fromCell)));
  }

  ProbeScreen* probe = nullptr;
  std::vector<Screen> opened;
  Vec2 visible;
  Vec2 centre;
};

TEST_F(NpcTrigger, ThePresenterFramesEachNpcTurnsTheHeroAndZoomsBack)
{
  const Vec2 sideFocus(visible.x * 0.5f - 145, 550);
  struct Case {
    int id;
    Vec2 offset;    // NPC cell - hero cell
    int facing;     // the hero's direction afterwards
    bool centred;   // framed at the screen centre
    float shift;    // the framed cell lies this many cells left of the NPC
    bool removed;   // the zoom back takes the screen away
  };
  const Case cases[] = {
      {6001, Vec2(1, 0), 2, false, 0, true},     {6999, Vec2(-1, 0), 3, false, 0, true},
      {7000, Vec2(0, 1), 0, false, 0, false},    {7999, Vec2(0, 0), 2, false, 0, false},
      {8000, Vec2(0, -1), 1, false, 0, true},    {9100, Vec2(2, 1), 2, true, 0, true},
      {9101, Vec2(-2, -1), 3, false, 0, true},   {10000, Vec2(1, 2), 2, false, 4, true},
      {2000001, Vec2(0, 2), 0, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    probe = nullptr;
    container()->setScale(1);
    putHeroOn(heroCell());
    const Vec2 hero = heroCell();
    const Vec2 start = container()->getPosition();
    NPCNode* npc = npcAt(c.id, c.offset);
    ASSERT_NE(npc, nullptr);
    npc->trigger(2);
    SlideInUILayer* screen = probe;
    if (c.id >= 2000000) screen = dynamic_cast<SlideInUILayer*>(layer->getChildByName(EventLayer::kName));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), layer);
    EXPECT_EQ(screen->getLocalZOrder(), 999);
    EXPECT_EQ(screen->getNpcNode(), npc);
    EXPECT_EQ(GameLogic::getInstance()->getHero()->getDirection(), c.facing);
    EXPECT_FALSE(layer->getUiLayer()->isControlEnabled());
    const Vec2 focus = c.centred ? centre : sideFocus;
    const Vec2 framed = npc->getVec() - Vec2(c.shift, 0);
    seconds(0.4f);
    const Vec2 zoomed = moved(start, hero, framed, centre, focus);
    EXPECT_NEAR(container()->getPositionX(), zoomed.x, 0.01f);
    EXPECT_NEAR(container()->getPositionY(), zoomed.y, 0.01f);
    EXPECT_FLOAT_EQ(container()->getScale(), 1.5f);

    screen->retain();
    if (auto* shown = dynamic_cast<ProbeScreen*>(screen)) {
      shown->closed();
    } else {
      dynamic_cast<EventLayer*>(screen)->close();
    }
    EXPECT_TRUE(npc->isBusy()) << "busy while the camera comes back";
    seconds(0.4f);
    const Vec2 back = moved(zoomed, framed, hero, focus, centre);
    EXPECT_NEAR(container()->getPositionX(), back.x, 0.01f);
    EXPECT_NEAR(container()->getPositionY(), back.y, 0.01f);
    EXPECT_FLOAT_EQ(container()->getScale(), 1.f);
    EXPECT_FALSE(npc->isBusy());
    EXPECT_TRUE(layer->getUiLayer()->isControlEnabled());
    if (c.removed) {
      EXPECT_EQ(screen->getParent(), nullptr);
    } else {
      EXPECT_EQ(screen->getParent(), layer) << "only hidden";
      screen->removeFromParent();
    }
    screen->release();
    npc->removeFromParent();
  }
}

TEST_F(NpcTrigger, AShopkeeperMirrorsOnlyWhenTurnedSidewaysAgainstItsOriginalSide)
{
  NPCNode* keeper = npcAt(6001, Vec2(1, 0));
  ASSERT_NE(keeper, nullptr);
  ASSERT_NE(keeper->getSkeleton(), nullptr);
  keeper->setOriginalDirection(2);
  struct Step {
    int direction;
    float scaleX;  // after the turn
  };
  // Directions 0 and 1 leave the mirror as the last sideways turn set it.
  const Step steps[] = {{3, -1}, {0, -1}, {1, -1}, {2, 1}, {0, 1}, {1, 1}, {3, -1}, {2, 1}};
  for (const Step& step : steps) {
    keeper->setDirection(step.direction);
    EXPECT_EQ(keeper->getSkeleton()->getScaleX(), step.scaleX) << "turned to " << step.direction;
  }
  // The trigger turns it by the hero's side.
  keeper->trigger(3);
  EXPECT_EQ(keeper->getSkeleton()->getScaleX(), -1);
}

TEST_F(NpcTrigger, AViewZoomedWithinAHundredthOfItsScaleIsNotZoomedAgain)
{
  for (const float scale : {1.49f, 1.48f}) {
    SCOPED_TRACE(scale);
    container()->setScale(scale);
    const Vec2 start = container()->getPosition();
    NPCNode* npc = npcAt(8000, Vec2(1, 0));
    ASSERT_NE(npc, nullptr);
    npc->trigger(2);
    ASSERT_NE(probe, nullptr);
    seconds(0.4f);
    if (scale >= 1.49f) {
      EXPECT_EQ(container()->getPosition(), start);
      EXPECT_FLOAT_EQ(container()->getScale(), scale);
    } else {
      EXPECT_NE(container()->getPosition(), start);
      EXPECT_FLOAT_EQ(container()->getScale(), 1.5f);
    }
    probe->removeFromParent();
    npc->removeFromParent();
    container()->setScale(1);
  }
}

TEST_F(NpcTrigger, CloseControlsPlayTheNpcsClosingAnimation)
{
  // The golden touch's angel light leaves the floor.
  RuntimeObjectPlacer placer(*MapManager::getInstance(),
                             [](TileData* tile) { GameLogic::getInstance()->createTileObjects({tile}, false, 0); });
  // The nearest free ground cell to the hero (the seeded floor decides which of them are free).
  bool placed = false;
  for (int distance = 1; distance <= 3 && !placed; ++distance) {
    for (int dx = -distance; dx <= distance && !placed; ++dx) {
      for (const int dy : {distance - std::abs(dx), std::abs(dx) - distance}) {
        const Vec2 cell = heroCell() + Vec2(static_cast<float>(dx), static_cast<float>(dy));
        const TileData* tile = MapManager::getInstance()->getTileData(cell);
        if (tile && tile->isEmpty() && tile->type == TILE_GROUND && placer.makeEventMonsterTransmitNPCObject(cell, 7000)) {
          placed = true;
          break;
        }
      }
    }
  }
  ASSERT_TRUE(placed) << "no free ground cell within three steps of the hero";
  NPCNode* light = nullptr;
  for (FloorNpc* each : GameLogic::getInstance()->getNpcVec()) {
    if (auto* node = dynamic_cast<NPCNode*>(each); node && node->getNpcId() == 7000) light = node;
  }
  ASSERT_NE(light, nullptr) << "the angel light stands on the floor";
  // Counts the light's end: its children go with it.
  struct Gone : cocos2d::Node {
    int* count = nullptr;
    ~Gone() override { ++*count; }
  };
  int lightsGone = 0;
  auto* gone = new Gone();
  gone->count = &lightsGone;
  gone->init();
  gone->autorelease();
  light->addChild(gone);
  const Vec2 lightCell = light->getVec();
  light->trigger(2);
  ASSERT_NE(probe, nullptr);
  probe->pressCloseControl();
  EXPECT_EQ(animationOn(light->getSkeleton(), 1), "trigger");
  EXPECT_EQ(animationOn(light->getSkeleton(), 0), "");
  EXPECT_EQ(light->getParent(), nullptr) << "taken off the floor";
  const std::vector<FloorNpc*> listed = GameLogic::getInstance()->getNpcVec();
  EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [light](FloorNpc* each) { return each == light; }));
  // Its cell is marked handled, not emptied: the used light cannot be touched again.
  const TileData* used = MapManager::getInstance()->getTileData(lightCell);
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(used->occupyType, 54);
  EXPECT_TRUE(used->isTriggered);
  // Closing after the touch: the screen lets go of its owner, then its close callback brings the
  // camera back through the light, which lives until the screen is gone.
  driver.step(10);
  probe->hide();
  EXPECT_EQ(lightsGone, 0) << "the light was freed before its close callback";
  probe->closed();
  driver.step(60);
  probe->removeFromParent();
  driver.step(2);
  EXPECT_EQ(lightsGone, 1) << "the light outlived its screen";

  // The training dummy trains, then idles again; other NPCs play nothing.
  for (const int id : {10100, 8000}) {
    SCOPED_TRACE(id);
    probe = nullptr;
    NPCNode* npc = npcAt(id, Vec2(2, 0));
    ASSERT_NE(npc, nullptr);
    npc->trigger(2);
    if (id == 10100) {
      ASSERT_NE(npc->getTrainMenu(), nullptr);
      const cocos2d::Rect stones = npc->getTrainMenu()->getSkeleton()->getAttachmentBoundingBox("toucharea_left02");
      npc->getTrainMenu()->touchEndedAt(Vec2(stones.getMidX(), stones.getMidY()));
    }
    ASSERT_NE(probe, nullptr);
    npc->getSkeleton()->clearTrack(1);
    probe->pressCloseControl();
    driver.step();
    if (id == 10100) {
      EXPECT_EQ(animationOn(npc->getSkeleton(), 1), "train");
      EXPECT_EQ(animationOn(npc->getSkeleton(), 0), "idle");
    } else {
      EXPECT_EQ(animationOn(npc->getSkeleton(), 1), "");
    }
    EXPECT_NE(npc->getParent(), nullptr);
    probe->removeFromParent();
    npc->removeFromParent();
  }
}

TEST_F(NpcTrigger, TheCampsNpcsLeaveTheTownNoteFoldedAndTheShopsAndPondsLeaveItAlone)
{
  std::vector<std::string> calls;
  DungeonNotesPanel::setMaker([&calls]() -> DungeonNotesPanel* { return NoteProbe::create(&calls); });
  // The camp's overlay hub over the floor, with its banner and the banner's note.
  GameController::getInstance()->setIsBarFloor(true);
  TownsRootLayer* town = TownsRootLayer::create();
  ASSERT_NE(town, nullptr);
  town->retain();
  GameController::getInstance()->setLocation(1);
  ASSERT_NE(town->getTaskNote(), nullptr);
  const std::vector<std::string> folded{"unfold", "fold"};
  struct Case {
    int id;
    bool folds;
  };
  const Case cases[] = {{6001, false},  {7000, false},  {8000, false},  {9000, false},  {9100, false},
                        {9200, false},  {9500, true},   {9600, true},   {9700, true},
                        {9799, true},   {9800, true},   {9900, true},   {10000, true},  {10100, true},
                        {10200, true},  {10300, true},  {109999, true}, {2000001, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    calls.clear();
    probe = nullptr;
    NPCNode* npc = npcAt(c.id, Vec2(2, 0));
    ASSERT_NE(npc, nullptr);
    npc->trigger(2);
    EXPECT_EQ(calls, c.folds ? folded : std::vector<std::string>{});
    if (c.id == 10100) {
      calls.clear();
      npc->trigger(2);
      EXPECT_TRUE(calls.empty()) << "no second menu, no second fold";
    }
    while (cocos2d::Node* shown = layer->getChildByName(EventLayer::kName)) shown->removeFromParent();
    if (npc->getNpcMenu()) npc->getNpcMenu()->removeFromParent();
    if (npc->getTrainMenu()) npc->getTrainMenu()->removeFromParent();
    if (probe && probe->getParent()) probe->removeFromParent();
    npc->removeFromParent();
    layer->getUiLayer()->enableControl();
  }
  town->release();
  GameController::getInstance()->setIsBarFloor(false);
  GameController::getInstance()->setLocation(1);
  DungeonNotesPanel::setMaker([]() -> DungeonNotesPanel* { return NotesTaskVorn::create(); });
}

TEST_F(NpcTrigger, MenusStandHalfATileAboveTheNpcAndOpenTheirScreens)
{
  const cocos2d::Size tile = MapManager::getInstance()->getTileSize();
  struct Case {
    int id;
    Vec2 offset;
    int entry;  // -1 taps elsewhere
    Screen screen;
  };
  const Case cases[] = {{9000, Vec2(2, 1), 0, Screen::CampSmithSmelt},         {9099, Vec2(-1, -2), 1, Screen::CampSmithDecompose},
                        {10100, Vec2(3, -1), 0, Screen::AttributeStone},       {10150, Vec2(-2, 0), 1, Screen::RaceAttributeTrain},
                        {10199, Vec2(1, 1), -1, Screen::Count}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    probe = nullptr;
    opened.clear();
    NPCNode* npc = npcAt(c.id, c.offset);
    ASSERT_NE(npc, nullptr);
    npc->trigger(-1);
    NPCMenuLayer* first = c.id >= 10100 ? static_cast<NPCMenuLayer*>(npc->getTrainMenu()) : npc->getNpcMenu();
    npc->trigger(-1);
    EXPECT_EQ(c.id >= 10100 ? static_cast<NPCMenuLayer*>(npc->getTrainMenu()) : npc->getNpcMenu(), first) << "one menu at a time";
    const bool training = c.id >= 10100;
    NPCMenuLayer* menu = training ? npc->getTrainMenu() : npc->getNpcMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(training ? npc->getNpcMenu() : npc->getTrainMenu(), nullptr);
    EXPECT_EQ(menu->getParent(), layer);
    EXPECT_EQ(menu->getLocalZOrder(), 999);
    EXPECT_FALSE(layer->getUiLayer()->isControlEnabled());
    const Vec2 expected(centre.x + c.offset.x * tile.width, centre.y + c.offset.y * tile.height + tile.height * 0.5f);
    EXPECT_NEAR(menu->getSkeleton()->getPositionX(), expected.x, 0.01f);
    EXPECT_NEAR(menu->getSkeleton()->getPositionY(), expected.y, 0.01f);
    const char* areas[2][2] = {{"toucharea_left02", "toucharea_left01"}, {"toucharea_left02", "toucharea_right01"}};
    Vec2 at(-5000, -5000);
    if (c.entry >= 0) {
      const cocos2d::Rect box = menu->getSkeleton()->getAttachmentBoundingBox(areas[training][c.entry]);
      at = Vec2(box.getMidX(), box.getMidY());
    }
    menu->touchEndedAt(at);
    EXPECT_EQ(training ? static_cast<NPCMenuLayer*>(npc->getTrainMenu()) : npc->getNpcMenu(), nullptr);
    if (c.entry < 0) {
      EXPECT_TRUE(opened.empty()) << "a tap elsewhere opens nothing";
      EXPECT_TRUE(layer->getUiLayer()->isControlEnabled());
    } else {
      ASSERT_NE(probe, nullptr);
      EXPECT_EQ(opened, std::vector<Screen>{c.screen});
      EXPECT_EQ(probe->getParent(), layer) << "the screen is presented";
      EXPECT_EQ(animationOn(npc->getSkeleton(), 1), "trigger");
      probe->removeFromParent();
    }
    npc->removeFromParent();
  }
}

// The tavern keeper's and the ghost's option panels open beside them: the keeper's one cell right
// and one down, the ghost's one cell up. Both idle the hero first.
TEST_F(NpcTrigger, TheOptionPanelsOpenAtTheirCellBesideTheNpc)
{
  GameUiLayer* ui = layer->getUiLayer();
  struct Case {
    int id;
    Vec2 panelCell;  // from the NPC's cell
  };
  for (const Case& c : {Case{9500, Vec2(1, -1)}, Case{9599, Vec2(1, -1)}, Case{9800, Vec2(0, 1)}, Case{9899, Vec2(0, 1)}}) {
    SCOPED_TRACE(c.id);
    NPCNode* npc = npcAt(c.id, Vec2(2, 1));
    ASSERT_NE(npc, nullptr);
    GameLogic::getInstance()->getHero()->setStatus(5);
    npc->trigger(2);
    EXPECT_EQ(GameLogic::getInstance()->getHero()->getHeroStatus(), 0);
    ASSERT_NE(ui->getNpcPanel(), nullptr);
    EXPECT_EQ(ui->getNpcPanel()->getName(), std::to_string(c.id));
    const Vec2 shown = ui->getNpcPanel()->getParent()->getPosition();
    // The same panel opened by hand at the expected cell stands on the same point.
    ui->openNpcOptions(c.id, npc->getVec() + c.panelCell, nullptr);
    EXPECT_EQ(shown, ui->getNpcPanel()->getParent()->getPosition());
    ui->closeNpcOptions();
    npc->removeFromParent();
  }
}

// The hero running into an NPC on the floor hands it to its node: the shopkeeper turns to the hero
// and plays its trigger, the shop and the explorer are framed by the camera, the tavern keeper and
// the ghost idle the hero, open their panels beside them and leave the camp's note folded.
TEST_F(NpcTrigger, RunningIntoAnNpcOnTheFloorGoesThroughItsNode)
{
  std::vector<std::string> calls;
  DungeonNotesPanel::setMaker([&calls]() -> DungeonNotesPanel* { return NoteProbe::create(&calls); });
  GameController::getInstance()->setIsBarFloor(true);
  TownsRootLayer* town = TownsRootLayer::create();
  ASSERT_NE(town, nullptr);
  town->retain();
  GameController::getInstance()->setLocation(1);
  GameController::getInstance()->setIsBarFloor(false);
  GameUiLayer* ui = layer->getUiLayer();
  Hero* hero = GameLogic::getInstance()->getHero();
  MapManager* map = MapManager::getInstance();
  // A free ground cell with a free ground cell on its left for the hero.
  Vec2 npcCell(-1, -1);
  for (TileData* tile : map->getMapData()->tiles) {
    const Vec2 cell = tile->getCell();
    if (free(cell) && free(cell - Vec2(1, 0)) && cell - Vec2(1, 0) != heroCell()) {
      npcCell = cell;
      break;
    }
  }
  ASSERT_NE(npcCell, Vec2(-1, -1));
  struct Case {
    int id;
    bool presented;   // a screen framed by the camera
    Vec2 panelCell;   // the option panel's cell from the NPC's, when it opens one
    bool folds;
  };
  const Vec2 none(-99, -99);
  const Case cases[] = {{6001, true, none, false}, {6999, true, none, false}, {8500, true, none, false},
                        {8999, true, none, false}, {9500, false, Vec2(1, -1), true}, {9599, false, Vec2(1, -1), true},
                        {9800, false, Vec2(0, 1), true}, {9899, false, Vec2(0, 1), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    probe = nullptr;
    opened.clear();
    calls.clear();
    container()->setScale(1);
    putHeroOn(npcCell - Vec2(1, 0));
    hero->setStatus(0);
    ui->enableControl();
    VornShopManager::getInstance()->discardFloorStock();
    RuntimeObjectPlacer placer(*map, [](TileData*) {});
    TileData* tile = placer.makeEventMonsterTransmitNPCObject(npcCell, c.id);
    ASSERT_NE(tile, nullptr);
    if (!tile->occupyType) tile->occupyType = OCCUPY_NPC;
    GameLogic::getInstance()->createTileObjects({tile}, false, 0);
    auto* npc = dynamic_cast<NPCNode*>(GameLogic::getInstance()->getNpcAtCell(npcCell));
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(npc->getSkeleton(), nullptr);
    // The keeper brings the floor's stock as it is placed, before anyone reaches it.
    if (c.id == 6001) {
      EXPECT_FALSE(VornShopManager::getInstance()->getGoodsList().goods.empty());
    }
    // A status that still walks, so that the idle after the trigger shows.
    hero->setStatus(Hero::kLedByTown);
    EXPECT_EQ(hero->tryStep(2, 1), 0) << "the hero stops at the NPC";
    EXPECT_TRUE(npc->isTriggered());
    // The hero came from the left: its side is 3.
    EXPECT_EQ(npc->getTriggerDirection(), 3);
    SlideInUILayer* screen = nullptr;
    if (c.id < 8500) {
      EXPECT_EQ(opened, std::vector<Screen>{Screen::VornShop});
      screen = probe;
      EXPECT_EQ(npc->getSkeleton()->getScaleX(), -1) << "turned to the hero against its own side";
      EXPECT_EQ(animationOn(npc->getSkeleton(), 1), "trigger");
    } else if (c.id < 9000) {
      screen = dynamic_cast<SlideInUILayer*>(layer->getChildByName("ExplorerLayer"));
      if (!screen) {
        for (cocos2d::Node* child : layer->getChildren()) {
          if (auto* shown = dynamic_cast<SlideInUILayer*>(child); shown && shown->getNpcNode() == npc) screen = shown;
        }
      }
    }
    if (c.presented) {
      ASSERT_NE(screen, nullptr) << "a screen was presented";
      EXPECT_EQ(screen->getParent(), layer);
      EXPECT_EQ(screen->getNpcNode(), npc);
      EXPECT_EQ(hero->getDirection(), 2) << "the hero faces the NPC on its right";
      EXPECT_FALSE(ui->isControlEnabled());
      seconds(0.4f);
      EXPECT_FLOAT_EQ(container()->getScale(), 1.5f) << "zoomed in on the NPC";
      screen->removeFromParent();
    } else {
      EXPECT_EQ(hero->getHeroStatus(), 0) << "the hero idles";
      ASSERT_NE(ui->getNpcPanel(), nullptr);
      EXPECT_EQ(ui->getNpcPanel()->getName(), std::to_string(c.id));
      const Vec2 shown = ui->getNpcPanel()->getParent()->getPosition();
      ui->openNpcOptions(c.id, npcCell + c.panelCell, nullptr);
      EXPECT_EQ(shown, ui->getNpcPanel()->getParent()->getPosition());
      ui->closeNpcOptions();
    }
    const std::vector<std::string> folded{"unfold", "fold"};
    EXPECT_EQ(calls, c.folds ? folded : std::vector<std::string>{});
    map->clearTileContent(npcCell, true);
    if (GameLogic::getInstance()->getNpcAtCell(npcCell) == npc) GameLogic::getInstance()->removeNpc(npc, true);
    container()->stopAllActions();
    container()->setScale(1);
  }
  town->release();
  GameController::getInstance()->setLocation(1);
  DungeonNotesPanel::setMaker([]() -> DungeonNotesPanel* { return NotesTaskVorn::create(); });
}

// An NPC in the hero's column turns to its left (3) when the hero runs into its own cell, and to
// its right (2) when the hero runs into another cell of it.
TEST_F(NpcTrigger, AnNpcInTheHerosColumnFacesLeftFromItsOwnCellAndRightFromItsOtherCell)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  MapManager* map = MapManager::getInstance();
  Vec2 npcCell(-1, -1);
  for (TileData* tile : map->getMapData()->tiles) {
    const Vec2 cell = tile->getCell();
    if (free(cell) && free(cell - Vec2(0, 1)) && free(cell - Vec2(0, 2)) && cell - Vec2(0, 1) != heroCell() &&
        cell - Vec2(0, 2) != heroCell()) {
      npcCell = cell;
      break;
    }
  }
  ASSERT_NE(npcCell, Vec2(-1, -1));
  RuntimeObjectPlacer placer(*map, [](TileData*) {});
  TileData* tile = placer.makeEventMonsterTransmitNPCObject(npcCell, 6001);
  ASSERT_NE(tile, nullptr);
  if (!tile->occupyType) tile->occupyType = OCCUPY_NPC;
  GameLogic::getInstance()->createTileObjects({tile}, false, 0);
  auto* npc = dynamic_cast<NPCNode*>(GameLogic::getInstance()->getNpcAtCell(npcCell));
  ASSERT_NE(npc, nullptr);

  // From below, into its own cell.
  putHeroOn(npcCell - Vec2(0, 1));
  hero->setStatus(0);
  EXPECT_EQ(hero->tryStep(0, 1), 0);
  EXPECT_EQ(npc->getTriggerDirection(), 3);
  if (probe) probe->removeFromParent();
  probe = nullptr;

  // From two cells below, into its other cell.
  TileData* other = map->getTileData(npcCell - Vec2(0, 1));
  other->occupyType = 8;
  other->relatedCoordinates = {npcCell};
  other->isTriggered = false;
  putHeroOn(npcCell - Vec2(0, 2));
  hero->setStatus(0);
  EXPECT_EQ(hero->tryStep(0, 1), 0);
  EXPECT_EQ(npc->getTriggerDirection(), 2);
  if (probe) probe->removeFromParent();
  probe = nullptr;
  other->occupyType = OCCUPY_NONE;
  other->relatedCoordinates.clear();
  map->clearTileContent(npcCell, true);
  if (GameLogic::getInstance()->getNpcAtCell(npcCell) == npc) GameLogic::getInstance()->removeNpc(npc, true);
  container()->stopAllActions();
  container()->setScale(1);
}

// The relic, the ghost manor and ghost relic doors and the song stage are added to the scene by the
// NPC itself; the NPC stays busy until the screen reports back. A busy relic, manor or ghost relic
// opens nothing more; the song stage opens again.
TEST_F(NpcTrigger, DirectScreensKeepTheirNpcBusyUntilTheyReportBack)
{
  GameUiLayer* ui = layer->getUiLayer();
  Hero* hero = GameLogic::getInstance()->getHero();
  int made = 0;
  std::string key;
  std::function<void(bool)> report;
  cocos2d::Node* shown = nullptr;
  cocos2d::Vector<cocos2d::Node*> screens;
  const auto make = [&](std::function<void(bool)> onClosed) -> cocos2d::Node* {
    ++made;
    report = std::move(onClosed);
    shown = cocos2d::Node::create();
    screens.pushBack(shown);
    return shown;
  };
  for (Screen screen : {Screen::GhostManor, Screen::SongStage, Screen::GhostRelic}) {
    NpcTriggerScreens::install(screen, [&make](int, std::function<void(bool)> onClosed) { return make(std::move(onClosed)); });
  }
  NpcTriggerScreens::installKeyed(Screen::Relic, [&](int, const std::string& text, std::function<void(bool)> onClosed) {
    key = text;
    return make(std::move(onClosed));
  });
  struct Case {
    int id;
    int statusOpen;      // the hero's status while the screen is open
    bool controlsOff;    // the HUD's controls while it is open
    bool opensWhenBusy;
  };
  const Case cases[] = {{9300, 5, false, false}, {9399, 5, false, false},  {9900, 0, false, false},
                        {9999, 0, false, false}, {10200, 0, true, true},   {10299, 0, true, true},
                        {10300, 0, false, false}, {109999, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    made = 0;
    report = nullptr;
    NPCNode* npc = npcAt(c.id, Vec2(2, 0));
    ASSERT_NE(npc, nullptr);
    TileData* tile = MapManager::getInstance()->getTileData(npc->getVec());
    ASSERT_NE(tile, nullptr);
    tile->isTriggered = false;
    tile->expandField = "relic_words";
    ui->enableControl();
    hero->setStatus(8);
    npc->trigger(2);
    ASSERT_EQ(made, 1);
    EXPECT_EQ(shown->getParent(), cocos2d::Director::getInstance()->getRunningScene());
    EXPECT_EQ(shown->getLocalZOrder(), 999);
    EXPECT_TRUE(npc->isBusy());
    EXPECT_EQ(hero->getHeroStatus(), c.statusOpen);
    EXPECT_EQ(ui->isControlEnabled(), !c.controlsOff);
    if (c.id < 9400) {
      EXPECT_EQ(key, "relic_words");
    }
    npc->trigger(2);
    EXPECT_EQ(made, c.opensWhenBusy ? 2 : 1) << "a second trigger while busy";
    EXPECT_TRUE(npc->isBusy());
    ASSERT_TRUE(report);
    hero->setStatus(8);
    report(false);
    EXPECT_FALSE(npc->isBusy());
    EXPECT_EQ(hero->getHeroStatus(), 0);
    EXPECT_TRUE(ui->isControlEnabled());
    EXPECT_FALSE(tile->isTriggered) << "nothing was used";
    if (c.id < 9400) {
      // A used relic marks its tile and plays its trigger; afterwards it only becomes busy.
      npc->trigger(2);
      ASSERT_EQ(made, 2);
      npc->getSkeleton()->clearTrack(1);
      report(true);
      EXPECT_TRUE(tile->isTriggered);
      EXPECT_EQ(animationOn(npc->getSkeleton(), 1), "trigger");
      EXPECT_EQ(animationOn(npc->getSkeleton(), 0), "");
      npc->trigger(2);
      EXPECT_EQ(made, 2) << "a used relic opens no screen";
      EXPECT_TRUE(npc->isBusy());
    }
    for (cocos2d::Node* screen : screens) screen->removeFromParent();
    screens.clear();
    npc->removeFromParent();
  }
}

}  // namespace
