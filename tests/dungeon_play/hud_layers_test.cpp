// The dungeon screen's HUD over its map on floor 1: nothing of the map shows through the small
// minimap, its floor label or the HUD's panels, the stairs button stays clear of the minimap,
// and the missions panel hangs under the status panel's gold row.
#include "../support/TestLanguages.h"
#include "DungeonTestSupport.h"

#include "actors/MonsterBase.h"
#include "app/AppDelegate.h"
#include "app/ScreenWiring.h"
#include "battle/BattleLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/views/GameHazeLayer.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameStatusLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/views/MiniMap.h"
#include "dungeon/views/MiniMapLayer.h"
#include "dungeon/views/WarShadowLayer.h"
#include "quests/NotesTaskVorn.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/math/AffineTransform.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using cocos2d::Rect;
using cocos2d::Vec2;

namespace {

constexpr unsigned long long kSeed = 24;
// The rounded corners of the small minimap's frame, clear in its picture.
constexpr float kFrameCorner = 10;

Rect worldBox(const cocos2d::Node* node)
{
  return cocos2d::RectApplyTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldTransform());
}

// Boxes that share some area (touching edges do not).
bool overlap(const Rect& a, const Rect& b)
{
  return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() && b.getMinY() < a.getMaxY();
}

std::vector<uint8_t> drawnPixels(const Rect& box)
{
  cocos2d::Director::getInstance()->redraw();
  return cocos2d::Director::getInstance()->getOpenGLView()->readPixels(box).rgba;
}

// Floor 1 of the first mode from a fixed seed, its dungeon screen running with the missions panel,
// in the language the parameter gives.
class HudLayers : public statetest::SaveTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    paths = cocos2d::FileUtils::getInstance()->getSearchPaths();
    test_support::useLocale(GetParam().locale);
    AppDelegate::setResourceSearchPaths();
    LocalString::reset();
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    ScreenWiring::install();
    DungeonNotesPanel::setMaker([]() -> DungeonNotesPanel* { return NotesTaskVorn::create(); });
    dungeontest::openFirstFloor(driver, kSeed);
    driver.step();
    layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    data = MapManager::getInstance()->enterFloor(0);
    ASSERT_NE(data, nullptr);
    small = layer->getSmallMiniMap();
    ASSERT_NE(small, nullptr);
  }
  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
    DungeonNotesPanel::setMaker(nullptr);
    cocos2d::FileUtils::getInstance()->setSearchPaths(paths);
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }

  // A monster of the floor with a free ground cell beside it, whose sight the hero opens.
  MonsterBase* seenMonster()
  {
    GameLogic* logic = GameLogic::getInstance();
    for (MonsterBase* monster : logic->getMonsterVec()) {
      Vec2 cell;
      if (!logic->getCellOf(monster, cell)) continue;
      for (int direction = 0; direction < 4; ++direction) {
        const TileData* next = MapManager::getInstance()->getTileData(MapManager::stepCell(cell, direction, 1));
        if (next && next->type == TILE_GROUND && next->occupyType == OCCUPY_NONE) {
          logic->updateHeroCell(next->getCell());
          return monster;
        }
      }
    }
    return nullptr;
  }

  std::vector<std::string> paths;
  AppDelegate app;  // the language is the application's
  cocos2d::testing::TestDriver driver;
  GameLayer* layer = nullptr;
  MapData* data = nullptr;
  MiniMap* small = nullptr;
};

// The world box of what a node draws: the union of its visible pictures and labels.
cocos2d::Rect drawnBox(cocos2d::Node* node)
{
  cocos2d::Rect box;
  bool any = false;
  std::function<void(cocos2d::Node*)> visit = [&](cocos2d::Node* n) {
    if (!n->isVisible()) return;
    if ((dynamic_cast<cocos2d::Sprite*>(n) || dynamic_cast<cocos2d::Label*>(n)) && n->getContentSize().width > 0) {
      const cocos2d::Rect own = cocos2d::RectApplyAffineTransform(cocos2d::Rect(Vec2::ZERO, n->getContentSize()), n->getNodeToWorldAffineTransform());
      box = any ? box.unionWithRect(own) : own;
      any = true;
    }
    for (cocos2d::Node* child : n->getChildren()) visit(child);
  };
  visit(node);
  return box;
}

}  // namespace

// A monster scrolled under the small minimap's floor label: the minimap's frame, label and map
// view are drawn over it, pixel for pixel as without it, and the minimap and the HUD's panels
// are the screen's children above the map's holder, all in the one global order.
TEST_P(HudLayers, TheMiniMapAndItsLabelAreDrawnOverAMonsterUnderThem)
{
  MonsterBase* monster = seenMonster();
  ASSERT_NE(monster, nullptr);
  MapLayer* map = layer->getMapLayer();
  map->stopAllActions();
  cocos2d::Label* label = small->getFloorLabel();
  const Rect labelBox = worldBox(label);
  const Vec2 under(labelBox.getMidX(), labelBox.getMidY());
  map->setPosition(map->getPosition() + under - monster->getParent()->convertToWorldSpace(monster->getPosition()));
  driver.step(2);

  // The scene graph: the monster is drawn inside the map's holder, the minimap and the HUD's
  // panels after it, nothing with a global order of its own.
  cocos2d::Node* top = monster;
  for (; top->getParent() != layer; top = top->getParent()) {
    ASSERT_NE(top->getParent(), nullptr);
    EXPECT_EQ(top->getGlobalZOrder(), 0.0f);
  }
  EXPECT_EQ(top, layer->getMapHolder());
  const std::vector<std::pair<const char*, cocos2d::Node*>> above{
      {"haze", layer->getHazeLayer()},     {"touch control", layer->getUiLayer()},
      {"missions panel", layer->getNotesPanel()}, {"small minimap", small},
      {"stairs button", layer->getExitNode()}, {"item bar", layer->getGameItemLayer()},
      {"status panel", GameStatusLayer::getInstance()}};
  for (const auto& [what, node] : above) {
    ASSERT_NE(node, nullptr) << what;
    EXPECT_EQ(node->getParent(), layer) << what;
    EXPECT_GT(node->getLocalZOrder(), top->getLocalZOrder()) << what;
    EXPECT_EQ(node->getGlobalZOrder(), 0.0f) << what;
  }

  // The rendered frame: with the minimap hidden the monster shows there; with it shown, nothing
  // of the monster, nor of the map moved by a cell, comes through the minimap's frame (all of its
  // box but the rounded corners) or the window of its map view.
  const Rect frame = worldBox(small->getFrame());
  const auto drawn = [&](bool monsterShown) {
    monster->setVisible(monsterShown);
    std::vector<uint8_t> pixels = drawnPixels(Rect(frame.origin.x + kFrameCorner, frame.origin.y, frame.size.width - 2 * kFrameCorner, frame.size.height));
    const std::vector<uint8_t> sides = drawnPixels(Rect(frame.origin.x, frame.origin.y + kFrameCorner, frame.size.width, frame.size.height - 2 * kFrameCorner));
    pixels.insert(pixels.end(), sides.begin(), sides.end());
    return pixels;
  };
  small->setVisible(false);
  EXPECT_FALSE(drawn(true) == drawn(false)) << "the monster is not under the minimap";
  small->setVisible(true);
  const std::vector<uint8_t> over = drawn(true);
  EXPECT_TRUE(over == drawn(false)) << "the monster shows through the minimap";
  map->setPosition(map->getPosition() + Vec2(MapManager::getInstance()->getTileSize().width, 0));
  EXPECT_TRUE(over == drawn(false)) << "the map shows through the minimap";
}

// A monster scrolled under each bar of the status panel (health, mana, level, gold) leaves the
// bar's pixels as they are without it: the bars are drawn over the map's sprites.
TEST_P(HudLayers, TheStatusPanelsBarsAreDrawnOverAMonsterUnderThem)
{
  MonsterBase* monster = seenMonster();
  ASSERT_NE(monster, nullptr);
  MapLayer* map = layer->getMapLayer();
  map->stopAllActions();
  driver.step(2);
  std::vector<Rect> bars;
  for (cocos2d::Node* child : GameStatusLayer::getInstance()->getChildren()) {
    if (dynamic_cast<cocos2d::Sprite*>(child) && child->isVisible() && worldBox(child).size.width > 100) bars.push_back(worldBox(child));
  }
  ASSERT_GE(bars.size(), 4u) << "a bar for each row";
  for (const Rect& bar : bars) {
    SCOPED_TRACE(bar.getMidY());
    const Vec2 under(bar.getMaxX(), bar.getMidY());
    map->setPosition(map->getPosition() + under - monster->getParent()->convertToWorldSpace(monster->getPosition()));
    const Rect inside(std::ceil(bar.getMinX() + 2), std::ceil(bar.getMinY() + 2), std::floor(bar.size.width - 4), std::floor(bar.size.height - 4));
    const Rect beside(inside.getMaxX() + 6, inside.getMinY(), 12, inside.size.height);
    const auto drawn = [&](const Rect& box, bool monsterShown) {
      monster->setVisible(monsterShown);
      return drawnPixels(box);
    };
    EXPECT_FALSE(drawn(beside, true) == drawn(beside, false)) << "the monster is not under the bar's end";
    EXPECT_TRUE(drawn(inside, true) == drawn(inside, false)) << "the monster shows through the bar";
  }
  monster->setVisible(true);
}

// The stairs button (and its shadow at the top of its pulse) hang under the small minimap and so
// off its floor label, on a check point floor whose label is the longest, and on floor 1.
TEST_P(HudLayers, TheStairsButtonStaysUnderTheMiniMapAndItsFloorLabel)
{
  GameLogic* logic = GameLogic::getInstance();
  for (TileData* tile : data->tiles) {
    if (tile->type == TILE_EXIT) logic->updateHeroCell(tile->getCell());
  }
  cocos2d::Node* exitNode = layer->getExitNode();
  ASSERT_TRUE(exitNode->isVisible());
  cocos2d::Node* button = nullptr;
  for (cocos2d::Node* child : exitNode->getChildren()) {
    button = button ? button : child->getChildByName("ExitButton");
  }
  ASSERT_NE(button, nullptr);
  cocos2d::Node* shadow = exitNode->getChildByName("exitShadowSp");
  ASSERT_NE(shadow, nullptr);
  shadow->stopAllActions();
  shadow->setScale(1.0f);
  for (const int floor : {1, 2001}) {
    SCOPED_TRACE(floor);
    GameController::getInstance()->setCurrentFloor(floor);
    small->refreshFloorLabel();
    EXPECT_EQ(small->getFloorLabel()->getString(), MiniMap::floorLabelText(floor));
    driver.step();
    const Rect miniMapBox = worldBox(small);
    for (cocos2d::Node* part : {button, shadow}) {
      EXPECT_FALSE(overlap(worldBox(part), miniMapBox)) << part->getName() << " reaches into the minimap";
      EXPECT_FALSE(overlap(worldBox(part), worldBox(small->getFloorLabel()))) << part->getName() << " covers the floor label";
    }
  }
  GameController::getInstance()->setCurrentFloor(1);
}

// The missions panel's header hangs at x -2 from the bottom of the status panel's gold label (its
// touch area's origin, down to a whole point); a fight's monster banner, above the panel, leaves
// its title clear.
TEST_P(HudLayers, TheMissionsPanelHangsUnderTheGoldRowAndAFightLeavesItsTitleClear)
{
  cocos2d::Node* notes = layer->getNotesPanel();
  ASSERT_NE(notes, nullptr);
  const cocos2d::Label* gold = GameStatusLayer::getInstance()->getGoldLabel();
  ASSERT_NE(gold, nullptr);
  EXPECT_FLOAT_EQ(notes->getPositionX(), -2.0f);
  EXPECT_FLOAT_EQ(notes->getPositionY(), std::floor(gold->getPositionY() - gold->getContentSize().height / 2)) << "on a whole point";
  cocos2d::Node* title = notes->getChildByName("NotesTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(overlap(worldBox(title), worldBox(gold))) << "the title is under the gold row";

  MonsterBase* monster = seenMonster();
  ASSERT_NE(monster, nullptr);
  layer->showBattleLayer(monster);
  driver.step();
  cocos2d::Node* fight = BattleLayer::current();
  ASSERT_NE(fight, nullptr);
  ASSERT_EQ(fight->getParent(), layer);
  EXPECT_GT(fight->getLocalZOrder(), notes->getLocalZOrder());
  const Rect titleBox = worldBox(title);
  std::vector<cocos2d::Node*> open{fight};
  while (!open.empty()) {
    cocos2d::Node* node = open.back();
    open.pop_back();
    if (!node->isVisible()) continue;
    for (cocos2d::Node* child : node->getChildren()) open.push_back(child);
    if (node != fight && node->getChildrenCount() == 0 && node->getContentSize().width > 0) {
      EXPECT_FALSE(overlap(worldBox(node), titleBox)) << "a piece of the fight view covers the missions title";
    }
  }
  layer->removeBattleLayer();
}

INSTANTIATE_TEST_SUITE_P(Languages, HudLayers, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

// Opened by a tap on the small map, the big map lies over the missions panel whole, and its view is
// as dark as its fog wherever no cell is drawn: the board does not show round the explored rooms.
TEST_P(HudLayers, TheBigMapOpenedByATapCoversTheMissionsPanelAndItsViewIsDarkWithoutCells)
{
  MiniMap* big = layer->getBigMiniMap();
  ASSERT_NE(big, nullptr);
  driver.step(2);
  const cocos2d::Rect smallBox = drawnBox(small->getFrame());
  driver.tap(Vec2(smallBox.getMidX(), smallBox.getMidY()));
  driver.step(2);
  ASSERT_TRUE(big->isVisible()) << "the tap on the small map opens the big map";
  const cocos2d::Rect board = drawnBox(big->getFrame());
  ASSERT_NE(layer->getNotesPanel(), nullptr);
  const cocos2d::Rect notes = drawnBox(layer->getNotesPanel());
  ASSERT_GT(notes.size.height, 0.0f);
  // The board is as wide as the screen: the panel is covered whole when it lies within its height.
  EXPECT_TRUE(notes.getMinY() >= board.getMinY() && notes.getMaxY() <= board.getMaxY())
      << "the missions panel (" << notes.getMinY() << ".." << notes.getMaxY() << ") sticks out of the board (" << board.getMinY() << ".."
      << board.getMaxY() << ")";
  // Without its drawn map and fog, the view shows what lies under open cells that have no tile.
  BetterScrollView* view = big->getMapView();
  const cocos2d::Rect viewBox(view->getParent()->convertToWorldSpace(view->getBoundingBox().origin), view->getViewSize());
  big->getMapLayer()->setVisible(false);
  big->getFogLayer()->setVisible(false);
  driver.step(1);
  int bright = 0, points = 0;
  for (float x = viewBox.getMinX() + 8; x < viewBox.getMaxX(); x += 32) {
    for (float y = viewBox.getMinY() + 8; y < viewBox.getMaxY(); y += 32) {
      const cocos2d::Color4B pixel = driver.readPixel(Vec2(x, y));
      bright += pixel.r + pixel.g + pixel.b > 24;
      ++points;
    }
  }
  big->getMapLayer()->setVisible(true);
  big->getFogLayer()->setVisible(true);
  EXPECT_EQ(bright, 0) << "of " << points << " points of the view show the board, not the fog's dark";
  // Above and below its view the banner is paper: pale, not a dark board.
  for (const auto& [what, low, high] : {std::tuple<const char*, float, float>{"top", viewBox.getMaxY(), board.getMaxY()},
                                       std::tuple<const char*, float, float>{"foot", board.getMinY(), viewBox.getMinY()}}) {
    ASSERT_GT(high - low, 16.0f) << what;
    int pale = 0, samples = 0;
    for (float x = board.getMinX() + 16; x < board.getMaxX() - 96; x += 24) {
      for (float y = low + 6; y < high - 6; y += 12) {
        const cocos2d::Color4B pixel = driver.readPixel(Vec2(x, y));
        pale += pixel.r + pixel.g + pixel.b > 3 * 150;
        ++samples;
      }
    }
    EXPECT_GT(pale, samples * 3 / 4) << "of " << samples << " points of the banner's " << what << " band are pale paper";
    // Not an empty band: the scroll's roll, lit along its middle and dark at its turned edges, runs
    // across it, ended by a wooden knob at each side.
    // Its inner turned edge is a dark line across the band, well inside the board's own rim.
    const bool top = what == std::string("top");
    std::vector<int> column;
    int darkest = 3 * 255;
    for (float in = 2; in < high - low - 2; in += 1) {
      const cocos2d::Color4B pixel = driver.readPixel(Vec2(board.getMidX(), top ? high - in : low + in));
      column.push_back(pixel.r + pixel.g + pixel.b);
      if (in >= 16 && in <= 0.09f * board.size.height) darkest = std::min(darkest, column.back());
    }
    std::sort(column.begin(), column.end());
    EXPECT_LT(darkest, column[column.size() / 2] * 4 / 5) << "no roll's edge across the " << what << " band";
    const float rollMiddle = top ? high - 0.037f * board.size.height : low + 0.037f * board.size.height;
    const cocos2d::Color4B knob = driver.readPixel(Vec2(board.getMinX() + 4, rollMiddle));
    const cocos2d::Color4B paper = driver.readPixel(Vec2(board.getMidX(), rollMiddle));
    EXPECT_LT(knob.r + knob.g + knob.b + 3 * 50, paper.r + paper.g + paper.b) << "no knob ends the " << what << " roll";
  }
  driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/big_map_" + GetParam().code + ".png");
  layer->updateMiniMap();
}
