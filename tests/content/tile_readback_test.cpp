// Skeleton parts and sheet frames drawn from the tile set, read back from a drawn frame: the hero's
// clothes and head, the wooden box, the mimic, a floor's fire pit, the werewolf's wolf form, the
// town's buildings, gate guard, shop tiger and sun, a pet, the tavern's music box, the hole shop's keeper, the bag's attack
// icon, the shield and weak-point buff icons, a potion, a help button, a race sign, a difficulty plate, a dialog panel, a bag
// cell, a minimap mark and wall cell, a spell's burst, a rune stone, a falling rock, the power star, a rune
// point, a selection frame and a floor's barrel and cart show the colours of the
// tiles their manifests name (stacked and laid out as the manifests say), not a flat fill; a worded
// button and a worded town sign show their tiles under words each language writes its own way.
#include "Manifest.h"
#include "TileSet.h"

#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/spine/spine-cocos2dx.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Part {
  const char* skeleton;
  const char* skin;
  const char* slot;
  const char* attachment;
  const char* bone;  // the bone the region is centred on
};

// The centre of each sampled box stays clear of the neighbouring slots (weapon, eyes, helm).
const Part kParts[] = {
    {"hero_front", "default", "body", "body", "body"},
    {"hero_front", "armour_02", "body", "body", "body"},
    {"hero_side", "armour_05", "body", "body", "body"},
    {"hero_back", "default", "head", "head", "head"},
    {"treasure_woodbox", "default", "body", "body", "root"},
    {"monster_box_a", "default", "head", "head", "head"},
    {"map1_obj_f_1", "map1", "flame", "flame", "flame"},
    {"wolf_front", "armour_03", "body", "body", "body"},
    {"camp_warehouse", "default", "body", "body", "body"},   // a shop tile
    {"camp_shop", "default", "body", "body", "body"},        // a street of four shops (a grid)
    {"camp_vorn", "default", "body", "body", "body"},        // the gate over its floor (layers)
    {"camp_vorn", "default", "guard", "guard", "guard"},
    {"camp_vorn", "default", "spot1", "spot1", "spot1"},    // the stones on the lawn
    {"camp_vorn", "default", "spot2", "spot2", "spot2"},
    {"pet_demon_apostle_side", "default", "body", "body", "body"},
    {"pet_ice_spirit_front", "default", "head", "head", "head"},
    {"camp_shop", "default", "tiger", "tiger", "tiger"},            // a figure
    {"weather_sun_moon", "sun", "body", "body", "body"},             // a light over the ring
    {"pub_train", "default", "body", "body", "body"},                // a prop of panels (a grid)
    {"holeshop_man", "default", "body", "body", "body"},             // a figure in one cell of a grid
    {"effect_heal_2002", "default", "fx", "fx", "root"},             // a spell's burst
    {"fx_rune2", "1", "rune", "rune", "picture"},                    // a rune stone
    {"fx_kraken_rockfall", "default", "rock", "rock", "root"},       // a falling rock
};

struct Frame {
  const char* sheet;
  const char* name;
  bool hollow = false;  // a frame with a clear middle: read over the whole picture
};

const Frame kFrames[] = {
    {"general_ui_symbol", "symbol_gaming_atk.png"},
    {"general_icon_effect", "icon_buff_shield.png"},                 // a cell of its own size in the packed sheet
    {"general_icon_effect", "icon_skill_2008.png"},
    {"game_ui_playerstate", "ui_icon_playerstate_money.png"},
    {"map1_obj_f", "obj_barrel.png"},
    {"map1_obj_f", "obj_cart.png"},
    {"ui_tips", "ui_btn_help.png"},                                  // a button's mark
    {"game_ui_package_equip", "ui_race_sign_naga.png"},              // a figure
    {"monster_codex", "ui_monster_icon_monsterinfo_hard_1.png"},     // a mark on a panel (grid and layers)
    {"general_icon_item", "icon_item_potion_hp.png"},                // an item of the packed item sheet
    {"ui_tips", "ui_tips_banner.png"},                               // a dialog panel (a floor grid)
    {"game_general_bag", "banner_itemlist_item.png"},                // a bag cell (one wood tile)
    {"ui_minimap", "ui_icon_minimap_essence01.png"},                 // a minimap mark (the rune tile under a star)
    {"map-small", "map-small-011.png"},                              // a minimap wall cell
    {"game_ui_ItemMonsterInfo", "symbol_rank_equipmentlevel.png"},   // the power star
    {"game_ui_package_rune", "ui_rune_point_up.png"},                // a rune point
    {"game_ui_package_skill", "ui_skill_banner_skill_select.png", true},  // a selection frame
};

struct Region {
  tools::TilePicture tile;
  int width = 0;
  int height = 0;
};

// The region line of the skeleton manifest: its tile and its size.
bool findRegion(const Part& part, Region& out)
{
  const fs::path path = fs::path(std::getenv("VORN_RESOURCES")) / "manifests" / "skeletons" / (std::string(part.skeleton) + ".skel");
  tools::Manifest manifest;
  if (!manifest.load(path.string())) return false;
  for (const tools::ManifestLine& line : manifest.lines()) {
    if (line.word(0) != "region" || line.word(1) != part.skin || line.word(2) != part.slot || line.word(3) != part.attachment) {
      continue;
    }
    return tools::parseTilePicture(line.option("tile"), out.tile) && tools::parseSize(line.word(4), out.width, out.height);
  }
  return false;
}

// The frame line of the sheet manifest: its tiles and its size.
bool findFrame(const Frame& frame, Region& out)
{
  const fs::path path = fs::path(std::getenv("VORN_RESOURCES")) / "manifests" / "sheets" / (std::string(frame.sheet) + ".sheet");
  tools::Manifest manifest;
  if (!manifest.load(path.string())) return false;
  for (const tools::ManifestLine& line : manifest.lines()) {
    if (line.word(0) != frame.name) continue;
    return tools::parseTilePicture(line.option("tile"), out.tile) && tools::parseSize(line.word(1), out.width, out.height);
  }
  return false;
}

using Rgb = std::tuple<int, int, int>;

constexpr float kScreen = 480.0f;
constexpr float kCentre = kScreen / 2;

bool near(const Rgb& a, const cocos2d::Color4B& b)
{
  return std::abs(std::get<0>(a) - b.r) <= 10 && std::abs(std::get<1>(a) - b.g) <= 10 && std::abs(std::get<2>(a) - b.b) <= 10;
}

// The colours of the expected picture's opaque pixels.
std::vector<Rgb> paletteOf(const tools::TileSet& tiles, const Region& region, const std::string& label)
{
  tools::Canvas expected;
  std::string reason;
  EXPECT_TRUE(tiles.drawPicture(region.tile, region.width, region.height, expected, reason)) << label << " " << reason;
  std::vector<Rgb> palette;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const tools::Colour c = expected.pixel(x, y);
      if (c.a == 255) palette.emplace_back(c.r, c.g, c.b);
    }
  }
  return palette;
}

// The middle half of a picture drawn centred on the screen's centre: nearly every drawn pixel has a
// colour of the tiles, and the tiles' detail shows in several of them.
void expectTileColours(const cocos2d::testing::TestDriver& driver, const Region& region, const std::vector<Rgb>& palette,
                       const std::string& label, bool whole = false)
{
  const cocos2d::Vec2 centre(kCentre, kCentre);
  const int reachX = whole ? region.width / 2 : region.width / 4, reachY = whole ? region.height / 2 : region.height / 4;
  int drawn = 0, matching = 0;
  std::set<Rgb> seen;
  for (int dy = -reachY; dy <= reachY; ++dy) {
    for (int dx = -reachX; dx <= reachX; ++dx) {
      const cocos2d::Color4B c = driver.readPixel(centre + cocos2d::Vec2(static_cast<float>(dx), static_cast<float>(dy)));
      if (c.r == 0 && c.g == 0 && c.b == 0) continue;
      ++drawn;
      for (const Rgb& p : palette) {
        if (near(p, c)) {
          ++matching;
          seen.insert({c.r / 16, c.g / 16, c.b / 16});
          break;
        }
      }
    }
  }
  EXPECT_GT(drawn, 0) << label << ": nothing drawn";
  EXPECT_GE(matching * 10, drawn * 8) << label << ": " << matching << " of " << drawn << " pixels have tile colours";
  if (whole) {
    // A frame of one colour: the picture under it shows through its middle.
    const cocos2d::Color4B middle = driver.readPixel(centre);
    EXPECT_TRUE(middle.r == 0 && middle.g == 0 && middle.b == 0) << label << ": the middle is covered";
  } else {
    EXPECT_GE(seen.size(), 4u) << label << ": the part looks flat";
  }
}

TEST(TileReadBack, SkeletonPartsShowTheColoursOfTheirTiles)
{
  const fs::path tilesFolder = VORN_TILES_DIR;
  ASSERT_TRUE(fs::exists(tilesFolder / "player.png")) << "the tile set is not installed: run scripts/setup";
  const tools::TileSet tiles(tilesFolder.string());
  cocos2d::testing::TestDriver driver(cocos2d::Size(kScreen, kScreen), cocos2d::Size(kScreen, kScreen));
  for (const Part& part : kParts) {
    const std::string label = std::string(part.skeleton) + " " + part.skin + " " + part.attachment;
    Region region;
    ASSERT_TRUE(findRegion(part, region)) << label << ": no region with a tile";
    const std::vector<Rgb> palette = paletteOf(tiles, region, label);
    ASSERT_GT(palette.size(), 0u) << label;

    cocos2d::Scene* scene = cocos2d::Scene::create();
    auto* skeleton = spine::SkeletonAnimation::createWithFile(std::string(part.skeleton) + ".json",
                                                              std::string(part.skeleton) + ".atlas", 1.0f);
    ASSERT_NE(skeleton, nullptr) << label;
    ASSERT_TRUE(skeleton->setSkin(part.skin)) << label;
    skeleton->setToSetupPose();
    scene->addChild(skeleton);
    driver.runWithScene(scene);
    driver.step(1);
    const spine::spBone* bone = skeleton->findBone(part.bone);
    ASSERT_NE(bone, nullptr) << label;
    // The part's bone on the screen's centre, wherever it stands in its skeleton.
    skeleton->setPosition(cocos2d::Vec2(kCentre - bone->worldX, kCentre - bone->worldY));
    driver.step(1);
    expectTileColours(driver, region, palette, label);
  }
}

TEST(TileReadBack, SheetFramesShowTheColoursOfTheirTiles)
{
  const fs::path tilesFolder = VORN_TILES_DIR;
  ASSERT_TRUE(fs::exists(tilesFolder / "gui.png")) << "the tile set is not installed: run scripts/setup";
  const tools::TileSet tiles(tilesFolder.string());
  cocos2d::testing::TestDriver driver(cocos2d::Size(kScreen, kScreen), cocos2d::Size(kScreen, kScreen));
  for (const Frame& frame : kFrames) {
    const std::string label = std::string(frame.sheet) + " " + frame.name;
    Region region;
    ASSERT_TRUE(findFrame(frame, region)) << label << ": no frame with a tile";
    const std::vector<Rgb> palette = paletteOf(tiles, region, label);
    ASSERT_GT(palette.size(), 0u) << label;
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(frame.sheet) + ".plist");
    cocos2d::Sprite* sprite = cocos2d::Sprite::createWithSpriteFrameName(frame.name);
    ASSERT_NE(sprite, nullptr) << label;
    ASSERT_EQ(sprite->getContentSize().width, static_cast<float>(region.width)) << label;
    ASSERT_EQ(sprite->getContentSize().height, static_cast<float>(region.height)) << label;
    sprite->setPosition(kCentre, kCentre);
    cocos2d::Scene* scene = cocos2d::Scene::create();
    scene->addChild(sprite);
    driver.runWithScene(scene);
    driver.step(1);
    expectTileColours(driver, region, palette, label, frame.hollow);
  }
}

// The interface sheet is packed: most icons are framed 28-pixel cells (a light line along the top and
// left), a few are larger, and rows are parted by clear bands. An icon's rectangle is one whole cell,
// so it never shows a clear band or the frame line of the cell beside or below it.
TEST(TileReadBack, IconsKeepToOneCellOfThePackedInterfaceSheet)
{
  const fs::path tilesFolder = VORN_TILES_DIR;
  ASSERT_TRUE(fs::exists(tilesFolder / "gui.png")) << "the tile set is not installed: run scripts/setup";
  const tools::TileSet tiles(tilesFolder.string());
  const fs::path sheets = fs::path(std::getenv("VORN_RESOURCES")) / "manifests" / "sheets";
  const auto frameLine = [](const tools::Colour& c) { return c.a == 255 && c.r == c.g && c.g == c.b && c.r >= 190 && c.r <= 200; };
  int icons = 0;
  for (const char* sheet : {"general_icon_effect", "general_icon_skill", "general_icon_rune", "general_ui_symbol", "race_skill",
                            "pet_icon", "ui_angel_icon", "game_ui_battle"}) {
    tools::Manifest manifest;
    ASSERT_TRUE(manifest.load((sheets / (std::string(sheet) + ".sheet")).string())) << sheet;
    for (const tools::ManifestLine& line : manifest.lines()) {
      tools::TileRef ref;
      if (!tools::parseTileRef(line.option("tile"), ref) || ref.sheet != "gui.png") continue;
      const std::string label = std::string(sheet) + " " + line.word(0);
      tools::Canvas cell;
      std::string reason;
      ASSERT_TRUE(tiles.draw(ref, ref.width, ref.height, cell, reason)) << label << " " << reason;
      ++icons;
      // Each row (across) and each column (down): not wholly clear, and past the first not a frame line.
      for (const bool across : {true, false}) {
        const int count = across ? cell.height() : cell.width();
        const int length = across ? cell.width() : cell.height();
        for (int i = 0; i < count; ++i) {
          int clear = 0, lines = 0;
          for (int j = 0; j < length; ++j) {
            const tools::Colour c = across ? cell.pixel(j, i) : cell.pixel(i, j);
            clear += c.a == 0;
            lines += frameLine(c);
          }
          const std::string where = label + (across ? ": row " : ": column ") + std::to_string(i);
          EXPECT_LT(clear, length) << where << " is a clear band";
          if (i > 0) {
            EXPECT_LT(lines * 4, length * 3) << where << " is the frame of the next cell";
          }
        }
      }
    }
  }
  EXPECT_GE(icons, 100);
}

// The item sheet packs its sprites edge to edge in rows of no fixed pitch. An icon's rectangle holds one
// whole item: along its rim few opaque pixels continue into an opaque pixel just outside it (an item
// cut through, or the next one's edge, would show many).
TEST(TileReadBack, ItemIconsShowOneWholeItemOfThePackedItemSheet)
{
  const fs::path tilesFolder = VORN_TILES_DIR;
  ASSERT_TRUE(fs::exists(tilesFolder / "main.png")) << "the tile set is not installed: run scripts/setup";
  const tools::TileSet tiles(tilesFolder.string());
  tools::Canvas sheet;
  std::string reason;
  ASSERT_TRUE(tiles.draw(tools::TileRef{"main.png", 0, 0, 1024, 1000}, 1024, 1000, sheet, reason)) << reason;
  const auto opaque = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < sheet.width() && y < sheet.height() && sheet.pixel(x, y).a == 255;
  };
  const fs::path sheets = fs::path(std::getenv("VORN_RESOURCES")) / "manifests" / "sheets";
  int icons = 0;
  for (const char* name : {"general_icon_item", "general_ui_symbol", "game_ui_playerstate", "dungeon_placeholders"}) {
    tools::Manifest manifest;
    ASSERT_TRUE(manifest.load((sheets / (std::string(name) + ".sheet")).string())) << name;
    for (const tools::ManifestLine& line : manifest.lines()) {
      tools::TileRef ref;
      if (!tools::parseTileRef(line.option("tile"), ref) || ref.sheet != "main.png") continue;
      ++icons;
      int cut = 0;
      for (int i = 0; i < ref.width; ++i) {
        cut += opaque(ref.x + i, ref.y) && opaque(ref.x + i, ref.y - 1);
        cut += opaque(ref.x + i, ref.y + ref.height - 1) && opaque(ref.x + i, ref.y + ref.height);
      }
      for (int j = 0; j < ref.height; ++j) {
        cut += opaque(ref.x, ref.y + j) && opaque(ref.x - 1, ref.y + j);
        cut += opaque(ref.x + ref.width - 1, ref.y + j) && opaque(ref.x + ref.width, ref.y + j);
      }
      const int rim = 2 * (ref.width + ref.height);
      EXPECT_LT(cut * 10, rim) << name << " " << line.word(0) << ": " << cut << " of " << rim
                               << " rim pixels run on past the rectangle";
    }
  }
  EXPECT_GE(icons, 20);
}

// The face change picks eyes and mouths by id: every face part of every hero view is a tile, and two
// ids never share one, so each choice looks different.
TEST(TileReadBack, EveryEyeAndMouthIdHasATileOfItsOwn)
{
  const fs::path skeletons = fs::path(std::getenv("VORN_RESOURCES")) / "manifests" / "skeletons";
  for (const char* slot : {"hero-eye", "hero-mouth"}) {
    std::map<std::string, std::string> idOfTile;
    int parts = 0;
    for (const char* race : {"hero", "werewolf", "naga", "wolf"}) {
      for (const char* view : {"front", "side"}) {
        tools::Manifest manifest;
        const std::string name = std::string(race) + "_" + view;
        ASSERT_TRUE(manifest.load((skeletons / (name + ".skel")).string())) << name;
        for (const tools::ManifestLine& line : manifest.lines()) {
          if (line.word(0) != "region" || line.word(2) != slot) continue;
          const std::string attachment = line.word(3);
          const std::string id = attachment.substr(attachment.rfind('-') + 1);
          const std::string tile = line.option("tile");
          tools::TileRef ref;
          ++parts;
          EXPECT_TRUE(tools::parseTileRef(tile, ref)) << name << " " << attachment << ": no tile";
          const auto [it, fresh] = idOfTile.emplace(tile, id);
          EXPECT_EQ(it->second, id) << name << " " << attachment << " draws the tile of " << slot << " " << it->second;
        }
      }
    }
    // Four face parts of the plain hero and one of each race, in the front and side views.
    EXPECT_EQ(parts, 2 * (4 + 1 + 1 + 1)) << slot;
  }
}

}  // namespace

namespace {

struct Worded {
  const char* manifest;  // a sheet, or a skeleton when `slot` is set
  const char* frame;     // the frame, or the skin
  const char* slot = nullptr;
  const char* attachment = nullptr;
};

const Worded kWorded[] = {
    {"ui_tips_btn", "ui_tips_btn_ok.png"},
    {"fx_btn_town_shop", "default", "left", "btn_left"},
};

// The tiles and size of a worded picture's manifest line.
bool findWorded(const Worded& worded, Region& out)
{
  if (!worded.slot) return findFrame(Frame{worded.manifest, worded.frame}, out);
  return findRegion(Part{worded.manifest, worded.frame, worded.slot, worded.attachment, worded.slot}, out);
}

// Draws the worded picture of a language folder centred on the screen.
cocos2d::Node* drawWorded(const Worded& worded, const fs::path& folder, cocos2d::Scene* scene)
{
  if (!worded.slot) {
    const std::string plist = (folder / (std::string(worded.manifest) + ".plist")).string();
    cocos2d::SpriteFrameCache::getInstance()->removeSpriteFrames();
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    cocos2d::Sprite* sprite = cocos2d::Sprite::createWithSpriteFrameName(worded.frame);
    if (sprite) sprite->setPosition(kCentre, kCentre);
    if (sprite) scene->addChild(sprite);
    return sprite;
  }
  auto* skeleton = spine::SkeletonAnimation::createWithFile((folder / (std::string(worded.manifest) + ".json")).string(),
                                                            (folder / (std::string(worded.manifest) + ".atlas")).string(), 1.0f);
  if (!skeleton || !skeleton->setSkin(worded.frame)) return nullptr;
  skeleton->setToSetupPose();
  scene->addChild(skeleton);
  return skeleton;
}

}  // namespace

// The words sit over the tiles, not in place of them: most of the picture's middle keeps the tiles'
// colours, a share of it is words, and the Chinese words are not the English ones.
TEST(TileReadBack, WordedPicturesWriteEachLanguagesWordsOverTheirTiles)
{
  const fs::path tilesFolder = VORN_TILES_DIR;
  ASSERT_TRUE(fs::exists(tilesFolder / "wall.png")) << "the tile set is not installed: run scripts/setup";
  const tools::TileSet tiles(tilesFolder.string());
  const fs::path generated = std::getenv("VORN_GENERATED_RESOURCES");
  cocos2d::testing::TestDriver driver(cocos2d::Size(kScreen, kScreen), cocos2d::Size(kScreen, kScreen));
  for (const Worded& worded : kWorded) {
    const std::string label = std::string(worded.manifest) + " " + worded.frame;
    Region region;
    ASSERT_TRUE(findWorded(worded, region)) << label << ": no line with a tile";
    const std::vector<Rgb> palette = paletteOf(tiles, region, label);
    std::map<std::string, std::set<std::pair<int, int>>> wordsOf;
    for (const char* language : {"ResourcesEN", "ResourcesCN"}) {
      cocos2d::Scene* scene = cocos2d::Scene::create();
      cocos2d::Node* picture = drawWorded(worded, generated / language, scene);
      ASSERT_NE(picture, nullptr) << label << " " << language;
      driver.runWithScene(scene);
      driver.step(1);
      if (worded.slot) {
        const spine::spBone* bone = static_cast<spine::SkeletonAnimation*>(picture)->findBone(worded.slot);
        ASSERT_NE(bone, nullptr) << label;
        picture->setPosition(cocos2d::Vec2(kCentre - bone->worldX, kCentre - bone->worldY));
        driver.step(1);
      }
      int drawn = 0, tiled = 0;
      std::set<std::pair<int, int>>& words = wordsOf[language];
      for (int dy = -region.height / 4; dy <= region.height / 4; ++dy) {
        for (int dx = -region.width / 4; dx <= region.width / 4; ++dx) {
          const cocos2d::Color4B c = driver.readPixel(cocos2d::Vec2(kCentre + dx, kCentre + dy));
          ++drawn;
          bool matches = false;
          for (const Rgb& p : palette) matches = matches || near(p, c);
          tiled += matches;
          if (!matches && c.r > 200 && c.g > 200 && c.b > 200) words.insert({dx, dy});
        }
      }
      EXPECT_GE(tiled * 2, drawn) << label << " " << language << ": " << tiled << " of " << drawn << " pixels are tiles";
      EXPECT_GE(static_cast<int>(words.size()) * 25, drawn) << label << " " << language << ": no words over the tiles";
    }
    EXPECT_NE(wordsOf["ResourcesEN"], wordsOf["ResourcesCN"]) << label << ": both languages write the same";
  }
}

// The shop keeper's four buttons keep their words inside their frame in every language: the light
// letters stay the frame's rim (3 of the tile's 32 pixels, at the button's 96-point width) plus the
// pad every caption gets (6) from the button's sides, however long the language's word.
TEST(TileReadBack, TheShopKeepersButtonsKeepTheirWordsClearOfTheirFrame)
{
  constexpr float kWidth = 96, kHeight = 90;
  constexpr float kClear = 3 * kWidth / 32 + 6;
  const fs::path generated = std::getenv("VORN_GENERATED_RESOURCES");
  cocos2d::testing::TestDriver driver(cocos2d::Size(kScreen, kScreen), cocos2d::Size(kScreen, kScreen));
  for (const char* language : {"ResourcesEN", "ResourcesCN", "ResourcesFT", "ResourcesDE", "ResourcesRU", "ResourcesKR", "ResourcesJP"}) {
    for (const char* slot : {"left", "middle", "right", "soleft"}) {
      const std::string label = std::string(language) + " " + slot;
      cocos2d::Scene* scene = cocos2d::Scene::create();
      const Worded button{"fx_btn_town_shop", "default", slot, nullptr};
      cocos2d::Node* picture = drawWorded(button, generated / language, scene);
      ASSERT_NE(picture, nullptr) << label;
      driver.runWithScene(scene);
      driver.step(1);
      const spine::spBone* bone = static_cast<spine::SkeletonAnimation*>(picture)->findBone(slot);
      ASSERT_NE(bone, nullptr) << label;
      picture->setPosition(cocos2d::Vec2(kCentre - bone->worldX, kCentre - bone->worldY));
      driver.step(1);
      float left = kWidth, right = -1;
      for (float y = 2; y < kHeight - 2; y += 1) {
        for (float x = 0; x < kWidth; x += 1) {
          const cocos2d::Color4B c = driver.readPixel(cocos2d::Vec2(kCentre - kWidth / 2 + x + 0.5f, kCentre - kHeight / 2 + y + 0.5f));
          if (c.r > 200 && c.g > 200 && c.b > 200) left = std::min(left, x), right = std::max(right, x);
        }
      }
      ASSERT_GE(right, 0) << label << ": no words";
      EXPECT_GE(left, kClear - 1) << label << ": the words start on the frame";
      EXPECT_LE(right, kWidth - kClear) << label << ": the words end on the frame";
    }
  }
}
