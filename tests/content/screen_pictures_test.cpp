// Pictures of the opened games drawn as the screens draw them and read back: the capsule machine shows
// its capsules in a globe over a cabinet with a dark chute, the coin board is an even board, the rune
// blocks' attribute icons are symbols on a ground and their board alternates its 25 cells, the ghost
// manor's boss cards show their rarity's colour, the song stage's pictures show a stage between red
// curtains, the home's material icons are symbols, not flat squares or crate grids, the event games'
// prizes show what they pay, the draw and unlock buttons are raised bars, the mimic's card shows the
// creature, the smithy's counters their goods and the warehouse's unbought blocks planks.
#include "cocos2d/base/Value.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/spine/spine-cocos2dx.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using cocos2d::Color4B;
using cocos2d::Vec2;

constexpr float kScreen = 600.0f;
constexpr float kCentre = kScreen / 2;

float brightness(const Color4B& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

struct Look {
  cocos2d::testing::TestDriver driver{cocos2d::Size(kScreen, kScreen), cocos2d::Size(kScreen, kScreen)};

  // Shows a sheet's frame at the screen's centre and returns its size.
  cocos2d::Size frame(const std::string& sheet, const std::string& name)
  {
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet + ".plist");
    cocos2d::Sprite* sprite = cocos2d::Sprite::createWithSpriteFrameName(name);
    if (!sprite) return cocos2d::Size::ZERO;
    sprite->setPosition(kCentre, kCentre);
    show(sprite);
    return sprite->getContentSize();
  }

  void show(cocos2d::Node* node)
  {
    cocos2d::Scene* scene = cocos2d::Scene::create();
    scene->addChild(node);
    driver.runWithScene(scene);
    driver.step(1);
  }

  // A point of the shown picture, x and y from 0 to 1 across it from its lower left corner.
  Color4B at(const cocos2d::Size& size, float x, float y) const
  {
    return driver.readPixel(Vec2(kCentre + (x - 0.5f) * size.width, kCentre + (y - 0.5f) * size.height));
  }

  // The mean and spread of the brightness over a box of the picture.
  void spread(const cocos2d::Size& size, float x0, float y0, float x1, float y1, float& mean, float& deviation) const
  {
    std::vector<float> seen;
    for (float y = y0; y <= y1; y += 0.02f) {
      for (float x = x0; x <= x1; x += 0.02f) seen.push_back(brightness(at(size, x, y)));
    }
    mean = 0;
    for (float b : seen) mean += b;
    mean /= static_cast<float>(seen.size());
    deviation = 0;
    for (float b : seen) deviation += (b - mean) * (b - mean);
    deviation = std::sqrt(deviation / static_cast<float>(seen.size()));
  }
};

bool strong(const Color4B& c, int channel)
{
  const int v[3] = {c.r, c.g, c.b};
  return v[channel] > 120 && v[channel] > v[(channel + 1) % 3] + 50 && v[channel] > v[(channel + 2) % 3] + 50;
}

}  // namespace

TEST(ScreenPictures, TheCapsuleMachineShowsCapsulesInAGlobeOverItsCabinet)
{
  Look look;
  auto* machine = spine::SkeletonAnimation::createWithFile("mission_capsule_machine.json", "mission_capsule_machine.atlas", 1.0f);
  ASSERT_NE(machine, nullptr);
  machine->setAnimation(0, "idle_1", true);
  machine->setPosition(kCentre, kCentre);
  look.show(machine);
  // The globe sits 60 above the machine's origin, 200 x 140: capsules of red, blue and yellow shells
  // in its lower half.
  bool hue[3] = {false, false, false};
  for (float y = -60; y <= 0; y += 3) {
    for (float x = -90; x <= 90; x += 3) {
      const Color4B c = look.driver.readPixel(Vec2(kCentre + x, kCentre + 60 + y));
      hue[0] = hue[0] || strong(c, 0);
      hue[2] = hue[2] || strong(c, 2);
      hue[1] = hue[1] || (c.r > 180 && c.g > 160 && c.b < 90);
    }
  }
  EXPECT_TRUE(hue[0] && hue[1] && hue[2]) << "red " << hue[0] << " yellow " << hue[1] << " blue " << hue[2];
  // The cabinet (300 x 300 round the globe): its chute's mouth at the bottom middle is dark against
  // the body beside it.
  const float chute = brightness(look.driver.readPixel(Vec2(kCentre, kCentre + 60 - 150 + 20)));
  const float body = brightness(look.driver.readPixel(Vec2(kCentre - 40, kCentre + 60 + 120)));
  EXPECT_LT(chute + 40.0f, body) << "chute " << chute << " body " << body;
  // It stands in its booth: beside and below the cabinet, where the town showed through, a board.
  for (const Vec2 beside : {Vec2(-170, -60), Vec2(170, -60), Vec2(-170, 200), Vec2(0, -250)}) {
    const Color4B c = look.driver.readPixel(Vec2(kCentre, kCentre) + beside);
    EXPECT_GT(brightness(c), 30.0f) << "nothing behind the machine at " << beside.x << ", " << beside.y;
  }
}

TEST(ScreenPictures, BoardsAndCardsAreEvenBoardsInTheirColours)
{
  Look look;
  // The coin board: the coin and the balance stand on its even middle, its rim lit at the top.
  const cocos2d::Size brand = look.frame("gacha_ui", "ui_gacha_brand.png");
  ASSERT_GT(brand.width, 0.0f);
  float mean = 0, deviation = 0;
  look.spread(brand, 0.25f, 0.25f, 0.75f, 0.75f, mean, deviation);
  EXPECT_LT(deviation, 12.0f) << "the coin board's middle is not even";
  // The manor's boss cards: each rarity in its colour (brown, green, blue, purple), evenly.
  struct Card {
    const char* frame;
    std::function<bool(const Color4B&)> colour;
  };
  const Card cards[] = {
      {"ui_ghostisland_banner_01.png", [](const Color4B& c) { return c.r > c.g && c.g > c.b; }},
      {"ui_ghostisland_banner_02.png", [](const Color4B& c) { return c.g > c.r + 30 && c.g > c.b + 30; }},
      {"ui_ghostisland_banner_03.png", [](const Color4B& c) { return c.b > c.r + 50 && c.b > c.g + 20; }},
      {"ui_ghostisland_banner_04.png", [](const Color4B& c) { return c.r > c.g + 40 && c.b > c.g + 40; }},
  };
  for (const Card& card : cards) {
    SCOPED_TRACE(card.frame);
    const cocos2d::Size size = look.frame("ghostisland_ui", card.frame);
    ASSERT_GT(size.width, 0.0f);
    const Color4B middle = look.at(size, 0.5f, 0.5f);
    EXPECT_TRUE(card.colour(middle)) << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
    look.spread(size, 0.15f, 0.25f, 0.85f, 0.75f, mean, deviation);
    EXPECT_LT(deviation, 12.0f) << "the card's middle is not even";
  }
  // The rune blocks' board: 5 x 5 cells of 54, each unlike the cells beside it.
  const cocos2d::Size board = look.frame("game_ui_runeblock", "ui_runeblock_bg_2.png");
  ASSERT_EQ(board.width, 270.0f);
  const auto cell = [&](int x, int y) { return brightness(look.at(board, (x + 0.5f) / 5, (y + 0.5f) / 5)); };
  int alike = 0;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      if (x < 4 && std::fabs(cell(x, y) - cell(x + 1, y)) < 30.0f) ++alike;
      if (y < 4 && std::fabs(cell(x, y) - cell(x, y + 1)) < 30.0f) ++alike;
    }
  }
  EXPECT_EQ(alike, 0) << "neighbouring cells of the board look alike";
}

// An icon is a symbol on a dark ground, not a square of one colour or of a floor's grain: part of it
// is nearly black, part of it bright, and the four attribute icons differ.
TEST(ScreenPictures, AttributeAndMaterialIconsAreSymbols)
{
  Look look;
  struct Icon {
    const char* sheet;
    const char* frame;
  };
  const Icon icons[] = {
      {"game_ui_runeblock", "ui_runeblock_icon_atk.png"}, {"game_ui_runeblock", "ui_runeblock_icon_def.png"},
      {"game_ui_runeblock", "ui_runeblock_icon_mgc.png"}, {"game_ui_runeblock", "ui_runeblock_icon_hp.png"},
      {"home_global_ui", "icon_home_res_93004.png"},       {"home_global_ui", "icon_home_res_93005.png"},
  };
  std::vector<std::vector<int>> seen;
  for (const Icon& icon : icons) {
    SCOPED_TRACE(icon.frame);
    const cocos2d::Size size = look.frame(icon.sheet, icon.frame);
    ASSERT_GT(size.width, 0.0f);
    int ground = 0, symbol = 0, all = 0;
    std::vector<int> pixels;
    for (float y = 0.02f; y < 1.0f; y += 0.04f) {
      for (float x = 0.02f; x < 1.0f; x += 0.04f) {
        const Color4B c = look.at(size, x, y);
        ++all;
        ground += brightness(c) < 30.0f;
        symbol += std::max({c.r, c.g, c.b}) > 110;
        pixels.push_back(c.r << 16 | c.g << 8 | c.b);
      }
    }
    EXPECT_GT(ground * 5, all) << "no dark ground: " << ground << " of " << all;
    EXPECT_GT(symbol * 10, all) << "no bright symbol: " << symbol << " of " << all;
    seen.push_back(pixels);
  }
  for (size_t a = 0; a < 4; ++a) {
    for (size_t b = a + 1; b < 4; ++b) EXPECT_NE(seen[a], seen[b]) << icons[a].frame << " looks like " << icons[b].frame;
  }
}

// The song stage's building, one picture a level: boards in the middle below, red curtains at the
// sides, a darker back wall above the boards.
TEST(ScreenPictures, TheSongStagesPicturesShowAStageBetweenCurtains)
{
  Look look;
  for (int level = 1; level <= 5; ++level) {
    const std::string name = "ui_outer_build_stage0" + std::to_string(level) + ".png";
    SCOPED_TRACE(name);
    const cocos2d::Size size = look.frame("home_stage_ui", name);
    ASSERT_EQ(size.width, 160.0f);
    // y counts from the bottom here: the curtains hang at mid height, the boards lie low in the middle.
    bool left = false, right = false;
    for (float x = 0.01f; x < 0.1f; x += 0.01f) {
      left = left || strong(look.at(size, x, 0.5f), 0);
      right = right || strong(look.at(size, 1.0f - x, 0.5f), 0);
    }
    EXPECT_TRUE(left) << "no curtain at the left";
    EXPECT_TRUE(right) << "no curtain at the right";
    const Color4B boards = look.at(size, 0.5f, 0.3f);
    EXPECT_TRUE(boards.r > boards.g && boards.g > boards.b && boards.r > boards.b + 30) << "the boards are not wood";
    EXPECT_LT(brightness(look.at(size, 0.3f, 0.6f)), brightness(boards)) << "the back wall is not darker than the boards";
  }
}

// A card drawn on a panel has an edge of its own: just inside each side of the card the picture differs
// in colour from the panel just outside it, within three points of its rim (the flip cards on the game's board, the treasure shop's goods cards
// and its purchase popup on the shop's parchment).
TEST(ScreenPictures, CardsStandApartFromThePanelsTheyLieOn)
{
  struct Case {
    const char *panelSheet, *panel, *cardSheet, *card;
  };
  const Case cases[] = {
      {"ui_minigame_common", "ui_minigame_board.png", "ui_minigame", "ui_minigame_cardback.png"},
      {"camp_general_iapshop", "ui_iapshop_banner_5.png", "camp_general_iapshop", "ui_iapshop_paper_1.png"},
      {"camp_general_iapshop", "ui_iapshop_banner_5.png", "general_ui_unknownItemPanel", "ui_generalpanel_bg_01.png"},
      {"adventure_license", "ui_license_bg.png", "adventure_license", "ui_license_labe_task_02.png"},
      {"adventure_license", "ui_license_bg.png", "adventure_license", "ui_license_labe_gift_02.png"},
      {"ui_bg_missionboard", "ui_noticeboard_banner.png", "ui_noticeboard", "ui_noticeboard_tab_achievement_2.png"},
      {"ui_bg_missionboard", "ui_noticeboard_banner.png", "ui_noticeboard", "ui_noticeboard_tab_mission_2.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    Look look;
    auto* cache = cocos2d::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(std::string(c.panelSheet) + ".plist");
    cache->addSpriteFramesWithFile(std::string(c.cardSheet) + ".plist");
    cocos2d::Sprite* panel = cocos2d::Sprite::createWithSpriteFrameName(c.panel);
    cocos2d::Sprite* card = cocos2d::Sprite::createWithSpriteFrameName(c.card);
    ASSERT_TRUE(panel && card);
    auto* holder = cocos2d::Node::create();
    panel->setPosition(kCentre, kCentre);
    card->setPosition(kCentre, kCentre);
    holder->addChild(panel);
    holder->addChild(card);
    look.show(holder);
    const cocos2d::Size size = card->getContentSize();
    int edges = 0, places = 0;
    for (float along = 0.3f; along <= 0.7f; along += 0.1f) {
      const Vec2 sides[4][2] = {{{0.0f, along}, {-1, 0}}, {{1.0f, along}, {1, 0}}, {{along, 0.0f}, {0, -1}}, {{along, 1.0f}, {0, 1}}};
      for (const auto& side : sides) {
        const Vec2 rim(kCentre + (side[0].x - 0.5f) * size.width, kCentre + (side[0].y - 0.5f) * size.height);
        const Color4B outside = look.driver.readPixel(rim + side[1] * 4.0f);
        int apart = 0;
        for (float in = 0.5f; in <= 3.0f; in += 0.5f) {
          const Color4B inside = look.driver.readPixel(rim - side[1] * in);
          apart = std::max({apart, std::abs(inside.r - outside.r), std::abs(inside.g - outside.g), std::abs(inside.b - outside.b)});
        }
        ++places;
        edges += apart > 30;
      }
    }
    EXPECT_EQ(edges, places) << "the card's edge shows at " << edges << " of " << places << " places";
  }
}

// The feats page's badges are marks of their own, not the help button's: the points symbol and the
// reward-waiting mark, each drawn over the help mark's place, differ from it.
TEST(ScreenPictures, TheFeatsBadgesAreNotTheHelpMark)
{
  struct Case {
    const char *sheet, *badge;
  };
  const Case cases[] = {
      {"general_ui_symbol", "symbol_achievementpoint.png"},
      {"ui_noticeboard", "ui_noticeboard_achievement_getreward.png"},
  };
  // Points across a picture of the given size, at the same fractions of it.
  const auto sample = [](Look& look, const cocos2d::Size& size) {
    std::vector<Color4B> seen;
    for (float y = 0.1f; y < 0.95f; y += 0.1f) {
      for (float x = 0.1f; x < 0.95f; x += 0.1f) seen.push_back(look.at(size, x, y));
    }
    return seen;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badge);
    Look look;
    const cocos2d::Size helpSize = look.frame("ui_tips", "ui_btn_help.png");
    ASSERT_GT(helpSize.width, 0.0f);
    const std::vector<Color4B> help = sample(look, helpSize);
    const cocos2d::Size badgeSize = look.frame(c.sheet, c.badge);
    ASSERT_GT(badgeSize.width, 0.0f);
    const std::vector<Color4B> badge = sample(look, badgeSize);
    float difference = 0;
    for (size_t i = 0; i < help.size(); ++i) {
      difference += std::abs(help[i].r - badge[i].r) + std::abs(help[i].g - badge[i].g) + std::abs(help[i].b - badge[i].b);
    }
    EXPECT_GT(difference / help.size(), 60.0f) << "the badge shows the help mark";
  }
}

// The flip card's back is one card, not a patch of tiles: a pale margin all round its field and a
// gold emblem at its middle.
TEST(ScreenPictures, TheFlipCardsBackIsACardWithAMarginAndAnEmblem)
{
  Look look;
  const cocos2d::Size size = look.frame("ui_minigame", "ui_minigame_cardback.png");
  ASSERT_EQ(size.width, 110.0f);
  ASSERT_EQ(size.height, 150.0f);
  const Color4B middle = look.at(size, 0.5f, 0.5f);
  EXPECT_TRUE(middle.r > 180 && middle.g > 130 && middle.b < 100) << "no gold emblem in the middle";
  const float field = brightness(look.at(size, 0.5f, 0.2f));
  for (const Vec2 margin : {Vec2(0.5f, 0.035f), Vec2(0.5f, 0.965f), Vec2(0.05f, 0.5f), Vec2(0.95f, 0.5f), Vec2(0.05f, 0.25f)}) {
    EXPECT_GT(brightness(look.at(size, margin.x, margin.y)), field + 60.0f) << "no pale margin at " << margin.x << "," << margin.y;
  }
}

// The treasure shop's header shows the coin the balance counts just left of where the balance starts
// (x 157, 51 over the header's foot), and nothing gold where the number stands.
TEST(ScreenPictures, TheTreasureShopsHeaderShowsItsCoinBeforeTheBalance)
{
  Look look;
  const cocos2d::Size size = look.frame("camp_general_iapshop", "ui_iapshop_banner_4_1.png");
  ASSERT_EQ(size.width, 640.0f);
  const auto gold = [](const Color4B& c) { return c.r > 200 && c.g > 140 && c.b < 90; };
  int coin = 0, number = 0;
  for (float x = 90; x < 157; x += 2) coin += gold(look.at(size, x / size.width, 51.0f / size.height));
  for (float x = 170; x < 400; x += 2) number += gold(look.at(size, x / size.width, 51.0f / size.height));
  EXPECT_GT(coin, 10) << "no coin left of the balance";
  EXPECT_EQ(number, 0) << "gold under the balance's number";
}

// The home's house of each level is a house, not a wall block: clear sky above the eaves at its sides,
// a roof in the level's own colour, pale walls and a door darker than them.
TEST(ScreenPictures, TheHomesHousesShowARoofOverWallsAndADoor)
{
  Look look;
  std::vector<std::vector<int>> roofs;
  for (int level = 1; level <= 5; ++level) {
    const std::string name = "ui_outer_build_house0" + std::to_string(level) + ".png";
    SCOPED_TRACE(name);
    const cocos2d::Size size = look.frame("home_global_ui", name);
    ASSERT_EQ(size.width, 160.0f);
    // y counts from the bottom here.
    EXPECT_LT(brightness(look.at(size, 0.05f, 0.9f)), 20.0f) << "no sky beside the roof";
    const Color4B roof = look.at(size, 0.45f, 0.7f);
    roofs.push_back({roof.r, roof.g, roof.b});
    const float walls = brightness(look.at(size, 0.2f, 0.2f));
    EXPECT_GT(walls, 170.0f) << "the walls are not pale";
    EXPECT_LT(brightness(look.at(size, 0.47f, 0.2f)) + 60.0f, walls) << "no door darker than the walls";
  }
  for (size_t a = 0; a < roofs.size(); ++a) {
    for (size_t b = a + 1; b < roofs.size(); ++b) EXPECT_NE(roofs[a], roofs[b]) << "houses " << a + 1 << " and " << b + 1 << " share a roof";
  }
}

// A capsule of the gacha is two halves: a coloured shell over a white half while it rocks, and the
// shell lifted off when it opens, so the place beside its middle, white while closed, shows the
// ground.
TEST(ScreenPictures, TheGachasCapsulesAreTwoHalvesThatComeApart)
{
  const auto colourful = [](const Color4B& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 50; };
  const auto white = [](const Color4B& c) {
    return std::min({c.r, c.g, c.b}) > 180 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 25;
  };
  for (int colour = 1; colour <= 3; ++colour) {
    SCOPED_TRACE(colour);
    for (const bool open : {false, true}) {
      Look look;
      auto* egg = spine::SkeletonAnimation::createWithFile("mission_capsule_egg.json", "mission_capsule_egg.atlas", 1.0f);
      ASSERT_NE(egg, nullptr);
      egg->setAnimation(0, (open ? "default_" : "idle_") + std::to_string(colour), false);
      egg->setPosition(kCentre, kCentre);
      look.show(egg);
      // The region is 56 x 64 round the skeleton's origin.
      const auto at = [&](float u, float v) { return look.driver.readPixel(Vec2(kCentre + u * 28.0f, kCentre - v * 32.0f)); };
      EXPECT_TRUE(colourful(at(0.0f, open ? -0.55f : -0.5f))) << "no coloured shell on top, open " << open;
      EXPECT_TRUE(white(at(0.1f, open ? 0.7f : 0.5f))) << "no white lower half, open " << open;
      const Color4B side = at(0.68f, 0.1f);
      if (open) EXPECT_LT(brightness(side), 40.0f) << "the halves do not come apart";
      else EXPECT_TRUE(white(side)) << "the closed capsule has a gap";
    }
  }
}

// The home's counters of pet books, strengthening stones and hammers show the picture the rest of the
// game shows for that thing (the illustrated book, the ore and the hammer symbols): read at the same
// points of the tile set, the two pictures agree.
TEST(ScreenPictures, TheHomesCountersShowTheGamesOwnSymbols)
{
  struct Case {
    const char* counter;  // in home_global_ui, its tile rectangle
    float x, y, w, h;
    const char *sheet, *symbol;  // and the symbol's
    float sx, sy, sw, sh;
  };
  const Case cases[] = {
      {"icon_home_res_93007.png", 32, 565, 32, 29, "race_skill", "ui_race_skill_icon_illustratedbook.png", 32, 565, 32, 29},
      {"icon_home_res_93010.png", 871, 192, 26, 26, "general_ui_symbol", "symbol_ore.png", 870, 191, 28, 28},
      {"icon_home_res_93011.png", 171, 192, 26, 26, "general_ui_symbol", "symbol_hammer.png", 170, 191, 28, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    std::vector<Color4B> counter, symbol;
    Look look;
    const cocos2d::Size counterSize = look.frame("home_global_ui", c.counter);
    ASSERT_EQ(counterSize.width, 80.0f);
    // Tile-set pixels inside both rectangles, read through each picture (y from the top of the tile).
    for (float ty = c.y + 2.5f; ty < c.y + c.h - 2; ty += 3) {
      for (float tx = c.x + 2.5f; tx < c.x + c.w - 2; tx += 3) counter.push_back(look.at(counterSize, (tx - c.x) / c.w, 1 - (ty - c.y) / c.h));
    }
    const cocos2d::Size symbolSize = look.frame(c.sheet, c.symbol);
    ASSERT_GT(symbolSize.width, 0.0f);
    for (float ty = c.y + 2.5f; ty < c.y + c.h - 2; ty += 3) {
      for (float tx = c.x + 2.5f; tx < c.x + c.w - 2; tx += 3) symbol.push_back(look.at(symbolSize, (tx - c.sx) / c.sw, 1 - (ty - c.sy) / c.sh));
    }
    float difference = 0;
    for (size_t i = 0; i < counter.size(); ++i) {
      difference += std::abs(counter[i].r - symbol[i].r) + std::abs(counter[i].g - symbol[i].g) + std::abs(counter[i].b - symbol[i].b);
    }
    EXPECT_LT(difference / counter.size(), 45.0f) << "the counter is not the game's symbol";
  }
}

// The ghost island's thorn hedge and bush are brambles, not bands of one colour: the hedge's top is
// ragged, and inside both show dark stems and pale spikes.
TEST(ScreenPictures, TheGhostIslandsThornsAreRaggedBrambles)
{
  for (const char* name : {"ghostisland_thorn01", "ghostisland_thorn02"}) {
    SCOPED_TRACE(name);
    Look look;
    auto* thorn = spine::SkeletonAnimation::createWithFile(std::string(name) + ".json", std::string(name) + ".atlas", 1.0f);
    ASSERT_NE(thorn, nullptr);
    thorn->setAnimation(0, "idle", true);
    thorn->setScale(0.5f);
    thorn->setPosition(kCentre, kCentre);
    look.show(thorn);
    const cocos2d::Rect box = thorn->getBoundingBox();
    int dark = 0, pale = 0;
    float lowestTop = box.getMaxY(), highestTop = box.getMinY();
    for (float x = box.getMinX() + 4; x < box.getMaxX() - 4; x += 3) {
      float top = box.getMinY();
      for (float y = box.getMaxY(); y > box.getMinY(); y -= 1) {
        const float b = brightness(look.driver.readPixel(Vec2(x, y)));
        if (b > 8.0f && top == box.getMinY()) top = y;
        if (top != box.getMinY()) {
          dark += b > 8.0f && b < 70.0f;
          pale += b > 110.0f;
        }
      }
      lowestTop = std::min(lowestTop, top);
      highestTop = std::max(highestTop, top);
    }
    EXPECT_GT(dark, 20) << "no dark stems";
    EXPECT_GT(pale, 10) << "no pale spikes";
    if (std::string(name) == "ghostisland_thorn01") {
      EXPECT_GT(highestTop - lowestTop, 4.0f) << "the hedge's top is straight";
    }
  }
}

// The golden touch's slot is a frame of its own on the wooden banner: a warm gold rim round a middle
// darker than the rim, where the goods is laid (not the grey grate of the lamp's unlit lights).
TEST(ScreenPictures, TheGoldenTouchsSlotIsAGoldRimRoundASocket)
{
  Look look;
  const cocos2d::Size size = look.frame("ui_goldenfinger_banner", "ui_goldenfinger_banner_slot.png");
  ASSERT_GT(size.width, 0.0f);
  const Color4B rim = look.at(size, 0.03f, 0.5f);
  EXPECT_TRUE(rim.r > 150 && rim.r > rim.b + 60) << "the rim is not gold: " << int(rim.r) << "," << int(rim.g) << "," << int(rim.b);
  float rimMean = 0;
  float rimSpread = 0;
  float middleMean = 0;
  float middleSpread = 0;
  look.spread(size, 0.0f, 0.0f, 0.06f, 1.0f, rimMean, rimSpread);
  look.spread(size, 0.3f, 0.3f, 0.7f, 0.7f, middleMean, middleSpread);
  EXPECT_LT(middleMean, rimMean - 30) << "the socket is as bright as its rim";
}

// The event games' prize pictures show what each prize pays, as the games' tables pair them: a gold
// prize is a pile of coins (mostly gold, nothing red), a heal the red health symbol; the flip cards'
// faces all differ so that their pairs can be told apart, and the wheel's sectors of different
// prizes differ too.
TEST(ScreenPictures, TheEventGamesPrizesShowWhatTheyPay)
{
  constexpr int kGold = 36;
  constexpr int kHeal = 43;
  const cocos2d::ValueMap results = cocos2d::FileUtils::getInstance()->getValueMapFromFile("vornPlotResult.plist");
  const struct {
    const char* table;
    const char* sheet;
  } games[] = {{"flipPokerGame.plist", "ui_minigame"}, {"turnTableGame.plist", "ui_turn_table"}};
  for (const auto& game : games) {
    SCOPED_TRACE(game.table);
    const cocos2d::ValueMap config = cocos2d::FileUtils::getInstance()->getValueMapFromFile(game.table);
    const cocos2d::ValueVector& awards = config.at("award_pool").asValueVector();
    const cocos2d::ValueVector& icons = config.at("icon_pool").asValueVector();
    ASSERT_EQ(awards.size(), icons.size());
    std::vector<std::pair<std::string, std::vector<Color4B>>> seen;  // prize steps, sampled picture
    for (size_t k = 0; k < awards.size(); ++k) {
      const cocos2d::ValueMap& row = results.at(awards[k].asString()).asValueMap();
      const cocos2d::ValueVector& kinds = row.at("result_type_list").asValueVector();
      const cocos2d::ValueVector& values = row.at("result_value_list").asValueVector();
      ASSERT_EQ(kinds.size(), 1u) << awards[k].asString();
      const int kind = kinds[0].asInt();
      ASSERT_TRUE(kind == kGold || kind == kHeal) << awards[k].asString();
      const std::string name = icons[k].asString();
      Look look;
      const cocos2d::Size size = look.frame(game.sheet, name);
      ASSERT_GT(size.width, 0.0f) << name;
      int gold = 0;
      int red = 0;
      std::vector<Color4B> samples;
      for (float y = 0.05f; y < 0.96f; y += 0.02f) {
        for (float x = 0.05f; x < 0.96f; x += 0.02f) {
          const Color4B c = look.at(size, x, y);
          samples.push_back(c);
          // Coins run from yellow to orange; the health symbol is a deep red.
          gold += c.r > 150 && c.g * 2 >= c.r && c.b * 10 < c.g * 6;
          red += c.r > 120 && c.g * 10 < c.r * 4 && c.b * 2 < c.r;
        }
      }
      if (kind == kGold) {
        EXPECT_GT(gold, 60) << name << " pays gold but shows no coins";
        EXPECT_LT(red, gold / 8) << name << " pays gold but shows red";
      } else {
        EXPECT_GT(red, 60) << name << " heals but shows no red health symbol";
        EXPECT_LT(gold, red) << name << " heals but shows coins";
      }
      const std::string prize = std::to_string(kind) + ":" + values[0].asString();
      for (const auto& [other, picture] : seen) {
        if (other == prize) continue;
        int differing = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
          differing += std::abs(samples[i].r - picture[i].r) + std::abs(samples[i].g - picture[i].g) > 60;
        }
        EXPECT_GT(differing, 10) << name << " looks like the picture of prize " << other;
      }
      seen.emplace_back(prize, samples);
    }
  }
}

// The first-purchase gift's buy and claim buttons are plates, not a row of floor tiles: an even face
// beside the words, inside a rim that stands apart from the face on all four sides.
TEST(ScreenPictures, TheFirstPurchaseButtonsAreRimmedPlates)
{
  for (const char* name : {"ui_btn_first_buy.png", "ui_btn_first_receive.png"}) {
    SCOPED_TRACE(name);
    Look look;
    const cocos2d::Size size = look.frame("camp_general_fristpay_btn", name);
    ASSERT_GT(size.width, 0.0f);
    float face = 0;
    float faceSpread = 0;
    look.spread(size, 0.06f, 0.3f, 0.14f, 0.7f, face, faceSpread);
    EXPECT_LT(faceSpread, 8.0f) << "the face beside the words is grained like a floor";
    // Within four points of each side, at three places along it.
    int rims = 0;
    for (float along : {0.3f, 0.5f, 0.7f}) {
      for (int side = 0; side < 4; ++side) {
        float apart = 0;
        for (float in = 0.5f; in <= 4.0f; in += 0.5f) {
          const float dx = in / size.width, dy = in / size.height;
          const Vec2 at[4] = {{dx, along}, {1 - dx, along}, {along, dy}, {along, 1 - dy}};
          apart = std::max(apart, std::abs(brightness(look.at(size, at[side].x, at[side].y)) - face));
        }
        rims += apart > 25;
      }
    }
    EXPECT_EQ(rims, 12) << "the rim stands apart from the face at " << rims << " of 12 places";
  }
}

// The draw and unlock buttons are raised bars: a face lit at its top over a darker foot, inside a dark
// outline, not a flat plate of floor.
TEST(ScreenPictures, TheDrawAndUnlockButtonsAreRaisedBars)
{
  const std::pair<const char*, const char*> buttons[] = {
      {"gacha_btn_ui", "ui_gacha_btn_once.png"},
      {"gacha_btn_ui", "ui_gacha_btn_tentimes.png"},
      {"adventure_license_btn", "ui_btn_license_unlock.png"},
      {"adventure_license_btn", "ui_btn_license_unlock2.png"},
  };
  for (const auto& [sheet, name] : buttons) {
    SCOPED_TRACE(name);
    Look look;
    const cocos2d::Size size = look.frame(sheet, name);
    ASSERT_GT(size.width, 0.0f);
    // Left of the words, which stand in the middle.
    float top = 0, foot = 0, spreadTop = 0, spreadFoot = 0;
    look.spread(size, 0.08f, 0.62f, 0.2f, 0.74f, top, spreadTop);
    look.spread(size, 0.08f, 0.2f, 0.2f, 0.32f, foot, spreadFoot);
    EXPECT_GT(top, foot + 12.0f) << "face " << top << " over foot " << foot;
    const float outline = brightness(look.at(size, 0.5f, 1.0f - 1.5f / size.height));
    EXPECT_LT(outline + 40.0f, top) << "the top edge " << outline << " is no outline";
  }
}

// The mimic's card shows the creature, not a crate like the card's own wood: yellow eyes under its
// raised lid and white fangs round the maw below them.
TEST(ScreenPictures, TheMimicsCardShowsAChestWithEyesAndFangs)
{
  Look look;
  const cocos2d::Size size = look.frame("monstercard_ui", "card_monster_1009.png");
  ASSERT_GT(size.width, 0.0f);
  int eyes = 0, fangs = 0;
  for (float y = 0.05f; y <= 0.95f; y += 0.01f) {
    for (float x = 0.05f; x <= 0.95f; x += 0.01f) {
      const Color4B c = look.at(size, x, y);
      if (y > 0.5f && c.r > 200 && c.g > 160 && c.b < 80) ++eyes;
      if (y > 0.3f && y < 0.75f && c.r > 200 && c.g > 200 && c.b > 180) ++fangs;
    }
  }
  EXPECT_GT(eyes, 20) << "no yellow eyes in the card's upper half";
  EXPECT_GT(fangs, 20) << "no white fangs in its middle";
}

// The smithy's stone and hammer counters show the goods they count at their left, where the number
// does not reach, as the gold and diamond counters do: a picture there, not the plate's plain middle.
TEST(ScreenPictures, TheStoneAndHammerCountersShowTheirGoods)
{
  const std::pair<const char*, const char*> counters[] = {
      {"ui_banner_itemlist_ore.png", "symbol_ore.png"},
      {"ui_banner_itemlist_hammer.png", "symbol_hammer.png"},
  };
  for (const auto& [banner, symbol] : counters) {
    SCOPED_TRACE(banner);
    Look look;
    const cocos2d::Size size = look.frame("game_general_bag", banner);
    ASSERT_GT(size.width, 0.0f);
    float icon = 0, iconSpread = 0, plate = 0, plateSpread = 0;
    look.spread(size, 0.06f, 0.25f, 0.2f, 0.75f, icon, iconSpread);
    look.spread(size, 0.5f, 0.3f, 0.85f, 0.7f, plate, plateSpread);
    EXPECT_GT(iconSpread, plateSpread + 15.0f) << "the counter's left is as plain as its middle: no picture of " << symbol;
  }
}

// The warehouse's unbought blocks are boarded over: planks with dark seams across the cover's
// middle, where a flat plate shows one colour.
TEST(ScreenPictures, TheWarehousesUnboughtBlocksAreBoardedOver)
{
  Look look;
  const cocos2d::Size size = look.frame("ui_camp_warehouse", "ui_warehouse_occlude.png");
  ASSERT_GT(size.width, 0.0f);
  int seams = 0;
  float last = brightness(look.at(size, 0.5f, 0.2f));
  for (float y = 0.2f; y <= 0.8f; y += 1.0f / size.height) {
    const float now = brightness(look.at(size, 0.5f, y));
    seams += last - now > 20.0f;
    last = now;
  }
  EXPECT_GE(seams, 3) << "no seams between planks down the cover's middle";
}
