// Checks the shipped and generated content as the game will read it.
#include "Canvas.h"
#include "Manifest.h"
#include "actors/MonsterBase.h"
#include "dungeon/model/MapTileTerrain.h"
#include "monsters/MonsterManager.h"
#include "town/TownsBuildingLayer.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"

#include "cocos2d.h"
#include "cocos2d/spine/spine-cocos2dx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

USING_NS_CC;
namespace fs = std::filesystem;

namespace {

const char* const kFonts[] = {"font_text_content.fnt", "font_title.fnt",    "font-gaming.fnt",
                              "font_description.fnt",  "font_itemnumber.fnt", "font_number.fnt"};
const char* const kLanguageFolders[] = {"ResourcesEN", "ResourcesCN", "ResourcesFT", "ResourcesDE",
                                       "ResourcesRU", "ResourcesKR", "ResourcesJP"};
const char* const kTextTables[] = {"ResourcesEN/LocalString_en.plist", "ResourcesCN/LocalString_zh.plist",
                                   "ResourcesFT/LocalString_zh-hant.plist", "ResourcesDE/LocalString_de.plist",
                                   "ResourcesRU/LocalString_ru.plist", "ResourcesKR/LocalString_kr.plist",
                                   "ResourcesJP/LocalString_jp.plist"};

fs::path sourceRoot() { return std::getenv("VORN_RESOURCES"); }
fs::path generatedRoot() { return std::getenv("VORN_GENERATED_RESOURCES"); }
fs::path manifests() { return sourceRoot() / "manifests"; }

std::vector<fs::path> filesUnder(const fs::path& root, const std::string& extension)
{
  std::vector<fs::path> found;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string readFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool isSpriteSheet(const ValueMap& map) { return map.count("frames") && map.count("metadata"); }

// Every string value of a plist tree.
void collectStrings(const Value& value, std::vector<std::string>& out)
{
  switch (value.getType()) {
    case Value::Type::STRING:
      out.push_back(value.asString());
      break;
    case Value::Type::MAP:
      for (const auto& [key, child] : value.asValueMap()) {
        out.push_back(key);
        collectStrings(child, out);
      }
      break;
    case Value::Type::VECTOR:
      for (const auto& child : value.asValueVector()) {
        collectStrings(child, out);
      }
      break;
    default:
      break;
  }
}

// The source data tables: every plist under Resources/ that is no sprite sheet.
std::vector<ValueMap> dataTables()
{
  std::vector<ValueMap> tables;
  for (const fs::path& path : filesUnder(sourceRoot(), ".plist")) {
    ValueMap map = FileUtils::getInstance()->getValueMapFromFile(path.string());
    if (!isSpriteSheet(map)) {
      tables.push_back(std::move(map));
    }
  }
  return tables;
}

class ContentCheck : public ::testing::Test {
 protected:
  cocos2d::testing::TestDriver driver;
};

// Every table is a dictionary but the story catalogue, which lists its chapters in order.
TEST_F(ContentCheck, EveryPlistLoadsAsANonEmptyMap)
{
  size_t count = 0;
  for (const fs::path& root : {sourceRoot(), generatedRoot()}) {
    for (const fs::path& path : filesUnder(root, ".plist")) {
      if (path.filename() == "dramaCatalogue.plist") {
        EXPECT_FALSE(FileUtils::getInstance()->getValueVectorFromFile(path.string()).empty()) << path;
      } else {
        EXPECT_FALSE(FileUtils::getInstance()->getValueMapFromFile(path.string()).empty()) << path;
      }
      ++count;
    }
  }
  EXPECT_GT(count, 0u);
}

// A button's baked word is the word of its action: a cancel or confirm button's text id reads
// "Cancel" or "OK" in English (a shared text id once changed under them), and a return button is
// worded "Back" (a bare tile read as a question mark).
TEST_F(ContentCheck, ButtonWordsAreTheirActionsWords)
{
  const ValueMap english =
      FileUtils::getInstance()->getValueMapFromFile((generatedRoot() / "ResourcesEN/LocalString_en.plist").string());
  ASSERT_FALSE(english.empty());
  const std::regex worded(R"(^(\S*_(cancel|ok|back)\.png)\s.*\btext=(\d+))", std::regex::icase);
  const std::regex returnButton(R"(^(\S*_btn_return\.png)\s)");
  const std::regex textId(R"(\btext=(\d+))");
  size_t checked = 0;
  size_t returns = 0;
  for (const fs::path& path : filesUnder(sourceRoot() / "manifests" / "sheets", ".sheet")) {
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
      std::smatch found;
      if (std::regex_search(text, found, returnButton)) {
        ++returns;
        std::smatch id;
        ASSERT_TRUE(std::regex_search(text, id, textId)) << path << ": " << found[1] << " carries no word";
        const auto word = english.find(id[1].str());
        ASSERT_NE(word, english.end()) << path << ": " << text;
        EXPECT_EQ(word->second.asString(), "Back") << path << ": " << found[1];
        continue;
      }
      if (!std::regex_search(text, found, worded)) continue;
      const auto word = english.find(found[3].str());
      ASSERT_NE(word, english.end()) << path << ": " << text;
      std::string kind = found[2].str();
      std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      const std::string action = kind == "ok" ? "OK" : kind == "back" ? "Back" : "Cancel";
      EXPECT_EQ(word->second.asString(), action) << path << ": " << found[1];
      ++checked;
    }
  }
  EXPECT_GE(checked, 3u) << "the dialog buttons are checked";
  EXPECT_GE(returns, 1u) << "the return buttons are checked";
}

TEST_F(ContentCheck, EverySheetLoadsWithTheFramesItsManifestNames)
{
  auto* cache = SpriteFrameCache::getInstance();
  const auto sheets = filesUnder(manifests() / "sheets", ".sheet");
  ASSERT_FALSE(sheets.empty());
  for (const fs::path& manifestPath : sheets) {
    tools::Manifest manifest;
    ASSERT_TRUE(manifest.load(manifestPath.string()));
    const std::string plist = manifestPath.stem().string() + ".plist";
    cache->addSpriteFramesWithFile(plist);
    ASSERT_TRUE(cache->isSpriteFramesWithFileLoaded(plist)) << plist;
    for (const tools::ManifestLine& line : manifest.lines()) {
      if (line.word(0).ends_with(".png")) {
        SpriteFrame* frame = cache->getSpriteFrameByName(line.word(0));
        ASSERT_NE(frame, nullptr) << line.word(0) << " in " << plist;
        EXPECT_EQ(frame->getOriginalSize().width, std::stof(line.word(1))) << line.word(0);
      }
    }
  }
  // The fallback frame of every missing one comes with the symbol sheet every screen loads.
  cache->removeSpriteFrames();
  cache->addSpriteFramesWithFile("general_ui_symbol.plist");
  EXPECT_NE(cache->getSpriteFrameByName("icon_0000_fork.png"), nullptr);
}

TEST_F(ContentCheck, EveryFrameNameADataTableUsesIsInSomeSheet)
{
  auto* cache = SpriteFrameCache::getInstance();
  for (const fs::path& manifestPath : filesUnder(manifests() / "sheets", ".sheet")) {
    cache->addSpriteFramesWithFile(manifestPath.stem().string() + ".plist");
  }
  for (const ValueMap& table : dataTables()) {
    std::vector<std::string> strings;
    collectStrings(Value(table), strings);
    for (const std::string& cell : strings) {
      // A cell may name several frames, joined by ";" (the two looks of a decoration level).
      for (const std::string& text : StringUtils::split(cell, ';', StringUtils::EmptyFields::Drop)) {
        if (text.ends_with(".png") && !FileUtils::getInstance()->isFileExist(text)) {
          EXPECT_NE(cache->getSpriteFrameByName(text), nullptr) << text;
        }
      }
    }
  }
}

// Goods tables name their texts by text id: every one has a text, and every goods has an icon.
TEST_F(ContentCheck, EveryGoodsTableTextIdHasATextAndEveryGoodsAnIcon)
{
  const ValueMap english = FileUtils::getInstance()->getValueMapFromFile(kTextTables[0]);
  const std::pair<const char*, std::vector<const char*>> tables[] = {
      {"equipmentAttribute.plist", {"name", "des1", "suit_des"}}, {"equipmentAttribute_dl.plist", {"name", "des1", "suit_des"}},
      {"petEquipment.plist", {"name", "des1", "suit_des"}},       {"itemsAttribute.plist", {"name", "des1", "des2"}},
      {"itemsAttribute_dl.plist", {"name", "des1", "des2"}},      {"suitSkill.plist", {"name", "des"}},
      {"baodian.plist", {"suit_des"}},
      {"attributeStone.plist", {"name", "description", "materialDescription"}}};
  for (const auto& [file, keys] : tables) {
    const ValueMap table = FileUtils::getInstance()->getValueMapFromFile(file);
    ASSERT_FALSE(table.empty()) << file;
    for (const auto& [id, entry] : table) {
      const ValueMap& row = entry.asValueMap();
      for (const char* key : keys) {
        const auto found = row.find(key);
        if (found == row.end() || found->second.asString() == "0") continue;
        EXPECT_TRUE(english.count(found->second.asString())) << file << " " << id << " " << key;
      }
      if (std::string(file) != "suitSkill.plist" && std::string(file) != "baodian.plist") {
        EXPECT_TRUE(row.count("icon")) << file << " " << id;
      }
    }
  }
}

// A manifest's animation and event names, as skelgen reads them.
struct DeclaredAnimation {
  std::string name;
  double seconds;
  std::vector<std::pair<std::string, double>> events;
};

std::vector<DeclaredAnimation> declaredAnimations(const tools::Manifest& manifest)
{
  std::vector<DeclaredAnimation> out;
  for (const tools::ManifestLine& line : manifest.lines()) {
    if (line.word(0) != "animation") {
      continue;
    }
    DeclaredAnimation animation{line.word(1), std::stod(line.word(2)), {}};
    std::istringstream list(line.option("events"));
    std::string item;
    while (std::getline(list, item, ',')) {
      const size_t at = item.find('@');
      animation.events.emplace_back(item.substr(0, at), std::stod(item.substr(at + 1)) * animation.seconds);
    }
    out.push_back(animation);
  }
  return out;
}

const spine::spEvent* findEventKey(const spine::spAnimation* animation, const std::string& name, double time)
{
  for (const auto& timeline : animation->timelines) {
    if (const auto* events = dynamic_cast<const spine::spEventTimeline*>(timeline.get())) {
      for (const auto& event : events->events) {
        if (event->data->name == name && std::abs(event->time - time) < 1e-4) {
          return event.get();
        }
      }
    }
  }
  return nullptr;
}

std::set<std::string> declaredSkins(const tools::Manifest& manifest)
{
  std::set<std::string> skins;
  for (const tools::ManifestLine& line : manifest.lines()) {
    if (line.word(0) == "region" || line.word(0) == "box") {
      skins.insert(line.word(1));
    }
  }
  return skins;
}

TEST_F(ContentCheck, EverySkeletonLoadsWithTheSkinsAnimationsAndEventsItsManifestNames)
{
  const auto skeletons = filesUnder(manifests() / "skeletons", ".skel");
  ASSERT_FALSE(skeletons.empty());
  for (const fs::path& manifestPath : skeletons) {
    tools::Manifest manifest;
    ASSERT_TRUE(manifest.load(manifestPath.string()));
    const std::string name = manifestPath.stem().string();
    std::string atlas = name;
    for (const tools::ManifestLine& line : manifest.lines()) {
      atlas = line.word(0) == "atlas" ? line.word(1) : atlas;
    }
    driver.clearLog();
    auto* skeleton = spine::SkeletonAnimation::createWithFile(name + ".json", atlas + ".atlas");
    ASSERT_NE(skeleton, nullptr) << name;
    // Unresolved regions, skipped attachments and the like are logged: the content has none.
    EXPECT_EQ(driver.logLines(), std::vector<std::string>()) << name;
    for (const std::string& skin : declaredSkins(manifest)) {
      EXPECT_TRUE(skeleton->setSkin(skin)) << name << " skin " << skin;
    }
    for (const DeclaredAnimation& declared : declaredAnimations(manifest)) {
      const spine::spAnimation* animation = skeleton->findAnimation(declared.name);
      ASSERT_NE(animation, nullptr) << name << " " << declared.name;
      EXPECT_NEAR(animation->duration, declared.seconds, 1e-4) << name << " " << declared.name;
      for (const auto& [event, time] : declared.events) {
        EXPECT_NE(findEventKey(animation, event, time), nullptr) << name << " " << declared.name << " " << event;
      }
    }
  }
}

// Skeletons naming a shared page draw from its one picture: their atlases name it, and loading
// them all brings in that picture and none of their own.
TEST_F(ContentCheck, SkeletonsOfAPageDrawFromThePagePicture)
{
  std::map<std::string, int> pages;
  for (const fs::path& manifestPath : filesUnder(manifests() / "skeletons", ".skel")) {
    tools::Manifest manifest;
    ASSERT_TRUE(manifest.load(manifestPath.string()));
    const std::string name = manifestPath.stem().string();
    std::string atlas = name, page;
    for (const tools::ManifestLine& line : manifest.lines()) {
      atlas = line.word(0) == "atlas" ? line.word(1) : atlas;
      page = line.word(0) == "page" ? line.word(1) : page;
    }
    if (page.empty()) continue;
    ++pages[page];
    std::istringstream text(readFile(generatedRoot() / (atlas + ".atlas")));
    std::string first;
    while (first.empty() && std::getline(text, first)) {}
    EXPECT_EQ(first, page + ".png") << name;
    auto* skeleton = spine::SkeletonAnimation::createWithFile(name + ".json", atlas + ".atlas");
    ASSERT_NE(skeleton, nullptr) << name;
    EXPECT_EQ(Director::getInstance()->getTextureCache()->getTextureForKey(atlas + ".png"), nullptr) << name;
    EXPECT_NE(Director::getInstance()->getTextureCache()->getTextureForKey(page + ".png"), nullptr) << name;
  }
  EXPECT_GT(pages["dungeon_skeletons"], 40) << "the hero, monsters, chests, traps and floor objects";
}

// A skeleton whose regions carry text ids has its own copy in every language folder, which loads
// from there; the Chinese copy is drawn with other words than the English one.
TEST_F(ContentCheck, WordedSkeletonsHaveACopyInEveryLanguageFolder)
{
  int worded = 0;
  for (const fs::path& manifestPath : filesUnder(manifests() / "skeletons", ".skel")) {
    tools::Manifest manifest;
    ASSERT_TRUE(manifest.load(manifestPath.string()));
    const std::string name = manifestPath.stem().string();
    std::string atlas = name;
    bool hasText = false;
    for (const tools::ManifestLine& line : manifest.lines()) {
      atlas = line.word(0) == "atlas" ? line.word(1) : atlas;
      hasText = hasText || (line.word(0) == "region" && !line.option("text").empty());
    }
    if (!hasText) continue;
    ++worded;
    for (const char* folder : kLanguageFolders) {
      const fs::path base = generatedRoot() / folder;
      ASSERT_TRUE(fs::exists(base / (atlas + ".png"))) << folder << " " << name;
      driver.clearLog();
      auto* skeleton = spine::SkeletonAnimation::createWithFile((base / (name + ".json")).string(),
                                                                (base / (atlas + ".atlas")).string());
      EXPECT_NE(skeleton, nullptr) << folder << " " << name;
      EXPECT_EQ(driver.logLines(), std::vector<std::string>()) << folder << " " << name;
    }
    EXPECT_NE(readFile(generatedRoot() / "ResourcesCN" / (atlas + ".png")),
              readFile(generatedRoot() / "ResourcesEN" / (atlas + ".png")))
        << name;
    EXPECT_EQ(readFile(generatedRoot() / (atlas + ".png")), readFile(generatedRoot() / "ResourcesEN" / (atlas + ".png")))
        << name << ": the folder itself keeps the English copy";
  }
  EXPECT_GE(worded, 1) << "the check-point banner draws its words per language";
}

// The box (x, y, width, height) of a region on an atlas's page, from the atlas text.
std::vector<int> atlasRegion(const std::string& atlas, const std::string& region)
{
  std::istringstream text(atlas);
  std::string line;
  bool found = false;
  std::vector<int> box;
  while (std::getline(text, line)) {
    if (!found) {
      found = line == region;
      continue;
    }
    int a = 0, b = 0;
    if (std::sscanf(line.c_str(), "  xy: %d, %d", &a, &b) == 2 || std::sscanf(line.c_str(), "  size: %d, %d", &a, &b) == 2) {
      box.push_back(a);
      box.push_back(b);
    }
    if (box.size() == 4 || line.rfind("  ", 0) != 0) break;
  }
  return box;
}

// The worded pictures of the town that name an icon (not a plate written on) keep their words off
// the icon: in the rows where the English and the Chinese copies differ (the words), no opaque pixel
// is the same in both (the icon drawn under the words).
TEST_F(ContentCheck, TownIconsWriteTheirNamesUnderThePictureNotAcrossIt)
{
  struct Icon {
    const char* skeleton;
    const char* region;
  };
  for (const Icon& icon : {Icon{"camp_mission", "spinner"}, Icon{"camp_mission", "gacha"}}) {
    SCOPED_TRACE(std::string(icon.skeleton) + " " + icon.region);
    tools::Canvas pages[2];
    std::vector<int> boxes[2];
    const char* folders[2] = {"ResourcesEN", "ResourcesCN"};
    for (int i = 0; i < 2; ++i) {
      const fs::path base = generatedRoot() / folders[i];
      ASSERT_TRUE(tools::Canvas::loadPng((base / (std::string(icon.skeleton) + ".png")).string(), pages[i]));
      boxes[i] = atlasRegion(readFile(base / (std::string(icon.skeleton) + ".atlas")), icon.region);
      ASSERT_EQ(boxes[i].size(), 4u);
    }
    ASSERT_EQ(boxes[0][2], boxes[1][2]);
    ASSERT_EQ(boxes[0][3], boxes[1][3]);
    int wordRows = 0, iconUnderWords = 0, wordPixels = 0;
    for (int y = 0; y < boxes[0][3]; ++y) {
      int differ = 0, shared = 0;
      for (int x = 0; x < boxes[0][2]; ++x) {
        const tools::Colour en = pages[0].pixel(boxes[0][0] + x, boxes[0][1] + y);
        const tools::Colour cn = pages[1].pixel(boxes[1][0] + x, boxes[1][1] + y);
        const bool same = en.r == cn.r && en.g == cn.g && en.b == cn.b && en.a == cn.a;
        differ += same ? 0 : 1;
        shared += same && en.a > 128 ? 1 : 0;
      }
      if (differ == 0) continue;
      ++wordRows;
      wordPixels += boxes[0][2];
      iconUnderWords += shared;
    }
    EXPECT_GT(wordRows, 4) << "the name is written in each language";
    EXPECT_LT(iconUnderWords * 20, wordPixels) << iconUnderWords << " pixels of the icon lie in the rows of its name";
  }
}

// Worded buttons write their word readably in every language: its letters span at least 9 pixels
// from top to bottom and each is at least 6 pixels wide on average (a word shrunk and narrowed to
// fit its button's width is a smudge), and on a plate with a rim they keep 12 pixels inside its sides.
TEST_F(ContentCheck, WordedButtonsWriteTheirWordReadablyInEveryLanguage)
{
  constexpr int kLeastSpan = 9;
  constexpr long kLeastLetterWidth = 6;
  std::vector<ValueMap> texts;
  for (const char* table : kTextTables) {
    texts.push_back(FileUtils::getInstance()->getValueMapFromFile((generatedRoot() / table).string()));
  }
  // The frames a language shows (the start screen's privacy button only in simplified Chinese; its
  // share buttons and the share bar's while the server turns sharing on); the grey stone of the
  // locked document tab is not checked, its stone has white flecks.
  struct Buttons {
    const char* sheet;
    const char* frames;
    int inset;
    const char* onlyIn;
  };
  const Buttons buttons[] = {{"ui_mainScene_sheet", "ui_main_btn_announcement2?", 0, nullptr},
                             {"ui_mainScene_sheet", "ui_main_btn_privacy2?", 0, "ResourcesCN"},
                             {"ui_mainScene_sheet", "ui_main_btn_(?:facebook|weixin)2?", 0, nullptr},
                             {"ui_general_share", "ui_share_btn_[a-z]+", 0, nullptr},
                             {"game_ui_package", "ui_packagetab_[a-z]+_[012]", 12, nullptr},
                             {"game_ui_package_bottomBar", "ui_icon_package_back", 12, nullptr}};
  for (const Buttons& set : buttons) {
    // Frame: its text id and how far its words' room (the captions' box) lies inside its left and right sides.
    struct Worded {
      std::string textId;
      int roomLeft = 0;
      int roomRight = 0;
    };
    std::map<std::string, Worded> worded;
    std::ifstream in(manifests() / "sheets" / (std::string(set.sheet) + ".sheet"));
    const std::regex frame("^(" + std::string(set.frames) + R"(\.png)\s.*\btext=(\d+))");
    const std::regex room(R"(\btextbox=(\d+),\d+,(\d+),\d+)");
    for (std::string line; std::getline(in, line);) {
      std::smatch found;
      if (!std::regex_search(line, found, frame)) continue;
      Worded& entry = worded[found[1]];
      entry.textId = found[2];
      std::smatch box;
      if (std::regex_search(line, box, room)) {
        entry.roomLeft = std::stoi(box[1]);
        entry.roomRight = std::stoi(box[2]);
      }
    }
    ASSERT_FALSE(worded.empty()) << set.sheet;
    for (const char* const& folder : kLanguageFolders) {
      if (set.onlyIn && std::string(set.onlyIn) != folder) continue;
      const fs::path base = generatedRoot() / folder;
      tools::Canvas page;
      ASSERT_TRUE(tools::Canvas::loadPng((base / (std::string(set.sheet) + ".png")).string(), page)) << folder;
      std::istringstream captions(readFile(base / (std::string(set.sheet) + ".captions")));
      size_t checked = 0;
      for (std::string line; std::getline(captions, line);) {
        std::istringstream fields(line);
        int x = 0, y = 0, w = 0, h = 0;
        std::string name;
        if (!(fields >> x >> y >> w >> h >> name) || !worded.count(name)) continue;
        int top = h, bottom = -1, left = w, right = -1;
        for (int row = 0; row < h; ++row) {
          for (int column = 0; column < w; ++column) {
            const tools::Colour c = page.pixel(x + column, y + row);
            if (c.a < 200 || c.r < 215 || c.g < 215 || c.b < 215) continue;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, column);
            right = std::max(right, column);
          }
        }
        const Worded& entry = worded.at(name);
        const std::string word = texts.at(static_cast<size_t>(&folder - kLanguageFolders)).at(entry.textId).asString();
        const long letters = std::count_if(word.begin(), word.end(), [](char c) { return (c & 0xc0) != 0x80 && c != ' '; });
        const std::string what = std::string(folder) + " " + name + " \"" + word + "\"";
        EXPECT_GE(bottom - top + 1, kLeastSpan) << what << ": its word spans " << bottom - top + 1 << " pixels";
        EXPECT_GE(right - left + 1, kLeastLetterWidth * letters) << what << ": its letters are squeezed into " << right - left + 1 << " pixels";
        const int fromLeft = entry.roomLeft + left;
        const int fromRight = entry.roomRight + w - 1 - right;
        EXPECT_GE(fromLeft, set.inset) << what << ": its word starts " << fromLeft << " pixels from the left side";
        EXPECT_GE(fromRight, set.inset) << what << ": its word ends " << fromRight << " pixels from the right side";
        ++checked;
      }
      EXPECT_EQ(checked, worded.size()) << folder << " " << set.sheet;
    }
  }
}

// A region's picture cut from its skeleton's page in the generated folder.
tools::Canvas regionPicture(const std::string& skeleton, const std::string& region)
{
  tools::Canvas page;
  // A worded skeleton's English copy, else the one every language shares.
  fs::path base = generatedRoot() / "ResourcesEN";
  if (!fs::exists(base / (skeleton + ".atlas"))) base = generatedRoot();
  if (!tools::Canvas::loadPng((base / (skeleton + ".png")).string(), page)) return {};
  const std::vector<int> box = atlasRegion(readFile(base / (skeleton + ".atlas")), region);
  if (box.size() != 4) return {};
  return page.crop(box[0], box[1], box[2], box[3]);
}

int opaqueAcross(const tools::Canvas& picture, int y)
{
  int count = 0;
  for (int x = 0; x < picture.width(); ++x) count += picture.pixel(x, y).a > 128;
  return count;
}

// The town's bells hang as bells: clear beside the crown, a body that widens from its shoulder to
// its lip.
TEST_F(ContentCheck, TheTownsBellsAreDrawnAsBells)
{
  for (const char* skeleton : {"camp_warehouse", "camp_mission"}) {
    SCOPED_TRACE(skeleton);
    const tools::Canvas bell = regionPicture(skeleton, "bell");
    ASSERT_GT(bell.width(), 0);
    const int h = bell.height();
    EXPECT_EQ(bell.pixel(0, 0).a + bell.pixel(bell.width() - 1, 0).a, 0) << "the crown's corners are clear";
    const int shoulder = opaqueAcross(bell, h * 3 / 10), lip = opaqueAcross(bell, h * 3 / 4);
    EXPECT_GT(shoulder, 0);
    EXPECT_GT(lip * 4, shoulder * 5) << "the lip (" << lip << ") is wider than the shoulder (" << shoulder << ")";
  }
}

// The town's notice board, inert for a new hero, is a paper pinned on a wooden board, not a plate
// that reads as a button: in every language folder its corners are dark wood, the paper under its
// words is pale, and a red pin holds the paper at its top middle.
TEST_F(ContentCheck, TheTownsNoticeBoardIsAPaperPinnedOnWood)
{
  const auto light = [](const tools::Canvas& picture, int x0, int y0, int side) {
    float sum = 0;
    for (int y = y0; y < y0 + side; ++y) {
      for (int x = x0; x < x0 + side; ++x) {
        const tools::Colour c = picture.pixel(x, y);
        sum += 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      }
    }
    return sum / (side * side);
  };
  for (const char* folder : kLanguageFolders) {
    const fs::path base = generatedRoot() / folder;
    tools::Canvas page;
    ASSERT_TRUE(tools::Canvas::loadPng((base / "camp_warehouse.png").string(), page)) << folder;
    const std::string atlas = readFile(base / "camp_warehouse.atlas");
    for (const char* language : {"en", "cn", "ft", "de", "ru", "kr", "jp"}) {
      SCOPED_TRACE(std::string(folder) + " " + language);
      const std::vector<int> box = atlasRegion(atlas, std::string("warehouse-bbsborad_") + language);
      ASSERT_EQ(box.size(), 4u);
      const tools::Canvas notice = page.crop(box[0], box[1], box[2], box[3]);
      const int w = notice.width(), h = notice.height(), side = 5;
      // The paper's left and right edges beside the words, half-way down.
      const float paper = std::min(light(notice, w / 5 - side / 2, h / 2, side), light(notice, w * 4 / 5 - side / 2, h / 2, side));
      EXPECT_GT(paper, 120.0f) << "the paper is pale";
      for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w - side, 0}, std::pair{0, h - side}, std::pair{w - side, h - side}}) {
        EXPECT_LT(light(notice, x, y, side), paper * 0.6f) << "no dark wood at the corner " << x << "," << y;
      }
      int red = 0;
      for (int y = 0; y < h / 3; ++y) {
        for (int x = w * 2 / 5; x < w * 3 / 5; ++x) {
          const tools::Colour c = notice.pixel(x, y);
          red += c.r > 140 && c.r > 2 * c.g && c.r > 2 * c.b;
        }
      }
      EXPECT_GE(red, 12) << "a red pin at the paper's top middle";
    }
  }
}

// The first screen's logo is a title: the name in large pale letters on the lower part, a crest of
// steel and colour over it; a board of tiles with a small name is not.
TEST_F(ContentCheck, TheLogoShowsALargeNameUnderACrest)
{
  tools::Canvas logo;
  ASSERT_TRUE(tools::Canvas::loadPng((generatedRoot() / "Default-logo1.png").string(), logo));
  int x0 = 0, y0 = 0, w = 0, h = 0;
  logo.opaqueBounds(x0, y0, w, h);  // the page has room around the picture
  logo = logo.crop(x0, y0, w, h);
  ASSERT_GT(h, 0);
  int top = h, bottom = -1, crest = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const tools::Colour c = logo.pixel(x, y);
      if (y >= h / 2 && c.r > 230 && c.g > 230 && c.b > 230) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
      crest += y < h / 2 && c.b > c.r + 40;
    }
  }
  ASSERT_GE(bottom, top) << "the name is written";
  EXPECT_GE((bottom - top + 1) * 5, h) << "the name's letters are a fifth of the picture high";
  EXPECT_GE(crest, w * h / 100) << "a steel and blue crest over the name";
}

// A colour's place round the hue circle in twelve steps; -1 for greys, near-blacks and near-whites.
int hueStep(const tools::Colour& c)
{
  const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  if (hi < 60 || hi - lo < 50) return -1;
  float hue = 0.0f;
  const float span = static_cast<float>(hi - lo);
  if (hi == c.r) hue = std::fmod((c.g - c.b) / span + 6.0f, 6.0f);
  else if (hi == c.g) hue = (c.b - c.r) / span + 2.0f;
  else hue = (c.r - c.g) / span + 4.0f;
  return static_cast<int>(hue * 2.0f) % 12;
}

// The mission hall's spinner is a prize wheel: the corners over its round top show the town, and
// round its hub, half-way out, the colour changes from segment to segment, in four hues or more.
TEST_F(ContentCheck, TheHallsSpinnerIsAWheelOfColouredSegments)
{
  constexpr int kNameBand = 60;  // the clear band the manifest keeps under the picture for its name
  const tools::Canvas spinner = regionPicture("camp_mission", "spinner");
  ASSERT_GT(spinner.height(), kNameBand);
  EXPECT_EQ(spinner.pixel(0, 0).a + spinner.pixel(spinner.width() - 1, 0).a, 0) << "the top corners are clear";
  // The wheel's middle row is the widest row of the picture.
  int middle = 0, left = 0, right = -1;
  for (int y = 0; y < spinner.height() - kNameBand; ++y) {
    int l = -1, r = -1;
    for (int x = 0; x < spinner.width(); ++x) {
      if (spinner.pixel(x, y).a <= 128) continue;
      if (l < 0) l = x;
      r = x;
    }
    if (l >= 0 && r - l > right - left) {
      middle = y;
      left = l;
      right = r;
    }
  }
  const float cx = (left + right) / 2.0f, radius = (right - left) / 2.0f;
  ASSERT_GT(radius, 10.0f);
  // Round the hub, half-way out: a segment is a run of one hue over an eighth of a turn or more.
  constexpr int kSamples = 48, kSegmentRun = 4;
  std::vector<int> ring;
  for (int i = 0; i < kSamples; ++i) {
    const float a = 2.0f * 3.14159265f * i / kSamples;
    ring.push_back(hueStep(spinner.pixel(static_cast<int>(cx + 0.6f * radius * std::sin(a)),
                                         static_cast<int>(middle - 0.6f * radius * std::cos(a)))));
  }
  // Start the count where the hue changes, so no segment is cut in two.
  int start = 0;
  while (start < kSamples && ring[start] == ring[(start + kSamples - 1) % kSamples]) ++start;
  ASSERT_LT(start, kSamples) << "one colour all round";
  std::set<int> hues;
  int segments = 0;
  for (int i = 0; i < kSamples;) {
    const int hue = ring[(start + i) % kSamples];
    int run = 0;
    while (i < kSamples && ring[(start + i) % kSamples] == hue) ++run, ++i;
    if (hue >= 0 && run >= kSegmentRun) {
      ++segments;
      hues.insert(hue);
    }
  }
  EXPECT_GE(segments, 6) << "segments of one colour round the hub";
  EXPECT_GE(hues.size(), 4u) << "hues of the segments";
}

// The tavern's record player shows its record: a dark disc across more than half of the picture,
// and a brass horn above it.
TEST_F(ContentCheck, TheTavernsRecordPlayerShowsADiscAndAHorn)
{
  const tools::Canvas player = regionPicture("pub_ecord_player", "body");
  ASSERT_GT(player.width(), 0);
  auto dark = [&](int x, int y) {
    const tools::Colour c = player.pixel(x, y);
    return c.a > 128 && c.r + c.g + c.b < 3 * 64;
  };
  int discRow = -1, discRun = 0;
  for (int y = 0; y < player.height(); ++y) {
    int run = 0;
    for (int x = 0; x < player.width(); ++x) {
      run = dark(x, y) ? run + 1 : 0;
      if (run > discRun) {
        discRun = run;
        discRow = y;
      }
    }
  }
  EXPECT_GT(discRun * 2, player.width()) << "the longest dark run across is " << discRun;
  int brass = 0;
  for (int y = 0; y < discRow; ++y) {
    for (int x = 0; x < player.width(); ++x) {
      const tools::Colour c = player.pixel(x, y);
      brass += c.a > 128 && hueStep(c) >= 0 && hueStep(c) <= 2 && c.r > 140;
    }
  }
  EXPECT_GT(brass * 20, player.width() * player.height()) << brass << " brass pixels above the disc";
}

// The mission hall's front is one picture, not a grid of the same tiles: its top-left and
// bottom-right quarters differ.
TEST_F(ContentCheck, TheMissionHallsFrontIsOnePictureNotAGridOfTiles)
{
  const tools::Canvas front = regionPicture("camp_mission", "body");
  ASSERT_GT(front.width(), 0);
  const int hw = front.width() / 2, hh = front.height() / 2;
  int same = 0;
  for (int y = 0; y < hh; ++y) {
    for (int x = 0; x < hw; ++x) {
      const tools::Colour a = front.pixel(x, y), b = front.pixel(x + hw, y + hh);
      same += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 12;
    }
  }
  EXPECT_LT(same * 2, hw * hh) << same << " of " << hw * hh << " pixels repeat from one quarter to the opposite one";
}

// A sheet with worded frames has its plist and picture in every language folder, where the
// language's search path finds them first.
TEST_F(ContentCheck, WordedSheetsHaveACopyInEveryLanguageFolder)
{
  int worded = 0;
  for (const fs::path& manifestPath : filesUnder(manifests() / "sheets", ".sheet")) {
    tools::Manifest manifest;
    ASSERT_TRUE(manifest.load(manifestPath.string()));
    const auto& lines = manifest.lines();
    if (std::none_of(lines.begin(), lines.end(), [](const tools::ManifestLine& line) { return !line.option("text").empty(); })) {
      continue;
    }
    ++worded;
    const std::string name = manifestPath.stem().string();
    for (const char* folder : kLanguageFolders) {
      for (const char* suffix : {".plist", ".png"}) {
        EXPECT_TRUE(fs::exists(generatedRoot() / folder / (name + suffix))) << folder << " " << name << suffix;
      }
    }
  }
  EXPECT_GE(worded, 1) << "the room's rack cards draw their words per language";
}

// A pointer drawn with an effect's or skill's icon shows that effect instead of pointing (the
// guide's pointer once drew the critical-hit buff).
TEST_F(ContentCheck, ArrowsDrawNoPictureOfAnEffectOrSkillIcon)
{
  auto tilesOf = [](const tools::ManifestLine& line) {
    std::set<std::string> tiles;
    std::stringstream parts(line.option("tile"));
    for (std::string part; std::getline(parts, part, '+');) {
      if (const size_t cells = part.find(']'); cells != std::string::npos) part = part.substr(cells + 1);
      std::stringstream cell(part);
      for (std::string one; std::getline(cell, one, ';');) {
        if (one.find(".png") != std::string::npos) tiles.insert(one);
      }
    }
    return tiles;
  };
  const std::set<std::string> iconSheets = {"general_icon_effect", "general_icon_skill"};
  std::map<std::string, std::string> iconOfTile;
  std::vector<std::pair<std::string, tools::ManifestLine>> arrows;
  for (const fs::path& manifestPath : filesUnder(manifests() / "sheets", ".sheet")) {
    tools::Manifest manifest;
    ASSERT_TRUE(manifest.load(manifestPath.string()));
    const bool icons = iconSheets.count(manifestPath.stem().string()) > 0;
    for (const tools::ManifestLine& line : manifest.lines()) {
      if (icons) {
        for (const std::string& tile : tilesOf(line)) iconOfTile.emplace(tile, line.word(0));
      } else if (line.option("shape") == "arrow") {
        arrows.emplace_back(manifestPath.stem().string(), line);
      }
    }
  }
  ASSERT_FALSE(iconOfTile.empty());
  bool guidePointer = false;
  for (const auto& [sheet, line] : arrows) {
    guidePointer = guidePointer || line.word(0) == "ui_guide_icon_point.png";
    for (const std::string& tile : tilesOf(line)) {
      const auto icon = iconOfTile.find(tile);
      EXPECT_EQ(icon, iconOfTile.end()) << sheet << ": " << line.word(0) << " draws " << tile << ", the picture of "
                                        << icon->second;
    }
  }
  EXPECT_TRUE(guidePointer) << "the guide's pointer is among the arrows checked";
}

int countEventKeys(const spine::spAnimation* animation, const std::string& name)
{
  int count = 0;
  for (const auto& timeline : animation->timelines) {
    if (const auto* events = dynamic_cast<const spine::spEventTimeline*>(timeline.get())) {
      for (const auto& event : events->events) count += event->data->name == name ? 1 : 0;
    }
  }
  return count;
}

struct Need {
  std::string animation;
  std::string event;
  int count;
};

void checkSkeleton(const std::string& name, const std::vector<Need>& needs)
{
  auto* skeleton = spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas");
  ASSERT_NE(skeleton, nullptr) << name;
  for (const Need& need : needs) {
    const spine::spAnimation* animation = skeleton->findAnimation(need.animation);
    ASSERT_NE(animation, nullptr) << name << " " << need.animation;
    if (!need.event.empty()) {
      EXPECT_EQ(countEventKeys(animation, need.event), need.count) << name << " " << need.animation;
    }
  }
}

// What the fighting actors play: each hero attack holds exactly one blow, every monster can
// idle, attack with a blow, be hurt and die, and the ghost counts down.
TEST_F(ContentCheck, FightSkeletonsHoldTheAnimationsAndEventsTheActorsPlay)
{
  const auto check = checkSkeleton;
  check("hero_side", {{"attack1", "attack_event_hurt", 1}, {"attack2", "attack_event_hurt", 1},
                      {"attack3", "attack_event_hurt", 1}, {"idle", "", 0}, {"idle2", "attack_event_hurt", 0},
                      {"dead", "dead_event_ghost", 1}});
  check("fx_hero_ghost", {{"ghost-idle1", "dead_countdown", 1}});
  const auto monsters = filesUnder(manifests() / "skeletons", ".skel");
  int seen = 0;
  for (const fs::path& path : monsters) {
    const std::string name = path.stem().string();
    if (name.rfind("monster_", 0) != 0) continue;
    ++seen;
    check(name, {{"idle", "", 0}, {"idle1", "", 0}, {"idle3", "", 0}, {"attack", "attack_event_hurt", 1},
                 {"hurt", "", 0}, {"dead", "", 0}});
  }
  EXPECT_GT(seen, 20);
}

// Every boss room idles as its boss enters, the rooms of the bosses 5001-5005 and 5101-5105 are
// emptied at their boss's death, and every map style from 1 to 10 has its animated backdrop.
TEST_F(ContentCheck, BossRoomsAndMapBackdropsHoldWhatTheFloorsPlay)
{
  int rooms = 0;
  for (const auto& [key, row] : FileUtils::getInstance()->getValueMapFromFile("vornEventMonster.plist")) {
    const auto room = row.asValueMap().find("model3");
    if (room == row.asValueMap().end() || room->second.asString().empty()) continue;
    const int id = std::atoi(key.c_str());
    const bool emptied = (id >= 5001 && id <= 5005) || (id >= 5101 && id <= 5105);
    std::vector<Need> needs{{"idle1", "", 0}, {"obj_idle", "", 0}};
    if (emptied) needs.push_back({"obj_dead", "", 0});
    checkSkeleton(room->second.asString(), needs);
    ++rooms;
  }
  EXPECT_GE(rooms, 5);
  for (int style = 1; style <= 10; ++style) {
    const std::string name = "fx_map_background" + std::to_string(style);
    auto* backdrop = spine::SkeletonAnimation::createWithFile(name + ".json", "fx_map_background.atlas");
    ASSERT_NE(backdrop, nullptr) << name;
    EXPECT_NE(backdrop->findAnimation("animation"), nullptr) << name;
  }
}

// The hero's skill animations with their skill events and blows, and each boss's pattern: the
// skills its turns play with the blow their attack state lands, its changes and channel.
TEST_F(ContentCheck, SkillAndBossSkeletonsHoldWhatTheirPatternsPlay)
{
  const std::string hurt = "attack_event_hurt";
  checkSkeleton("hero_side", {{"attack2001", "attack_event_skill_fx2", 1}, {"attack2001", hurt, 1},
                              {"attack2002", "attack_event_skill_fx", 1}, {"attack2005_1", hurt, 1},
                              {"attack2005_2", hurt, 1}, {"attack2006", hurt, 3}, {"attack2006_1batter", hurt, 1},
                              {"attack2006_2batter", hurt, 2}, {"attack2006_4batter", hurt, 4},
                              {"attack2006_5batter", hurt, 5}, {"attack2009", "attack_event_skill_fx_monster", 1},
                              {"attack2010", "attack_event_skill_fx2", 1}, {"attack2013", "attack_event_skill_fx_monster", 1},
                              {"attack2014", hurt, 1}, {"attack2017", hurt, 1}, {"attack2018", "attack_event_skill_fx", 1},
                              {"attack2018", hurt, 0}, {"skill1", hurt, 1}, {"skill2", hurt, 1}, {"skill4", hurt, 1},
                              {"skill6", hurt, 1}});
  std::vector<Need> nobody = {{"change", "", 0}, {"back", "", 0}};
  for (int k = 1; k <= 8; ++k) nobody.push_back({"skill" + std::to_string(k), hurt, 1});
  checkSkeleton("monster_boss_nobody", nobody);
  checkSkeleton("monster_boss_idolum", {{"skill1", hurt, 1}});
  checkSkeleton("monster_boss_giant_worm", {{"skill1", hurt, 1}});
  checkSkeleton("monster_boss_kraken", {{"skill1", hurt, 1}, {"red", "", 0}, {"wild", "attack_event_boss_skill_fx2", 1}});
  checkSkeleton("monster_boss_satan", {{"skill1", hurt, 1}, {"skill2", hurt, 1}, {"skill3", hurt, 1}});
  checkSkeleton("monster_boss_chimera", {{"skill1", hurt, 1}, {"skill2", hurt, 1}, {"skill3", hurt, 1}});
  checkSkeleton("monster_boss_awar", {{"skill1", hurt, 1}, {"skill2", hurt, 1}, {"wild", "", 0}});
  checkSkeleton("monster_boss_thor", {{"attack1", hurt, 1}, {"skill1", hurt, 1}});
  std::vector<Need> azathoth = {{"skill1", hurt, 1}, {"skill2", hurt, 1}, {"skill4", hurt, 1}, {"attack1", hurt, 1}};
  for (int k = 1; k <= 4; ++k) azathoth.push_back({"change" + std::to_string(k), hurt, 0});
  for (const char* name : {"attack_a", "attack_b", "attack_c", "attack2001", "attack2002", "attack2002_2", "attack2006",
                           "attack2009", "attack2013", "attack2014", "attack2015"}) {
    azathoth.push_back({name, hurt, 1});
  }
  for (int k = 1; k <= 5; ++k) {
    for (const char* part : {"_01", "_02", "_03"}) azathoth.push_back({"skill3_" + std::to_string(k) + part, hurt, 0});
  }
  checkSkeleton("monster_boss_azathoth", azathoth);
  for (const char* effect : {"effect_shield", "effect_chimera_rabbit_buff_attack1_dun", "effect_chimera_rabbit_buff_attack2_dun"}) {
    checkSkeleton(effect, {{"begin", "", 0}, {"idle", "", 0}, {"end", "", 0}});
  }
  // The wolf's claw trails answer every strike the weapon trails do.
  std::vector<Need> weaponFx = {{"fx_2005_2", "", 0}, {"fx_2009", "", 0}, {"fx_2017", "", 0}};
  for (int type = 1; type <= 3; ++type) {
    for (int attack = 1; attack <= 3; ++attack) {
      weaponFx.push_back({"fx_" + std::to_string(type) + "_attack" + std::to_string(attack), "", 0});
    }
  }
  checkSkeleton("fx_weapon", weaponFx);
  checkSkeleton("fx_wolf_weapon", weaponFx);
  checkSkeleton("effect_bloodkill_2001", {{"trigger", "", 0}, {"trigger_harmonious", "", 0}});
}

// Text ids the code asks for by literal: getLocalString("123456").
std::set<std::string> textIdsInCode()
{
  std::set<std::string> ids;
  const std::regex call(R"(getLocalString\s*\(\s*\"([0-9]+)\")");
  for (const fs::path& dir : {fs::path(VORN_SOURCE_DIR) / "Classes", fs::path(VORN_SOURCE_DIR) / "platform"}) {
    for (const char* extension : {".cpp", ".h"}) {
      for (const fs::path& path : filesUnder(dir, extension)) {
        const std::string text = readFile(path);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
          ids.insert((*it)[1].str());
        }
      }
    }
  }
  return ids;
}

TEST_F(ContentCheck, EveryTextIdTheCodeUsesExistsInEnglishAndEveryLanguageHasEveryId)
{
  const ValueMap english = FileUtils::getInstance()->getValueMapFromFile(kTextTables[0]);
  ASSERT_FALSE(english.empty());
  for (const std::string& id : textIdsInCode()) {
    EXPECT_TRUE(english.count(id)) << "text id " << id << " is used by the code but has no English text";
  }
  for (const char* table : kTextTables) {
    const ValueMap texts = FileUtils::getInstance()->getValueMapFromFile(table);
    EXPECT_EQ(texts.size(), english.size()) << table;
    for (const auto& [id, text] : english) {
      const auto found = texts.find(id);
      EXPECT_TRUE(found != texts.end() && !found->second.asString().empty()) << table << " " << id;
    }
  }
}

// Every plist the code names by literal (a sheet a screen loads, a table it reads) is there to load,
// but the files of the writable folder, which the game writes or a tester places there.
TEST_F(ContentCheck, EveryPlistTheCodeNamesIsProvided)
{
  const std::set<std::string> writable = {"moregame.plist", "WebServices.plist", "TestConfig_Town.plist",
                                          "TestConfig_Vorn.plist"};
  // A name's first letter is no "_": a literal that ends a name made in the code is no name.
  const std::regex literal(R"re("([A-Za-z0-9][A-Za-z0-9_\-]*\.plist)")re");
  std::set<std::string> names;
  for (const fs::path& dir : {fs::path(VORN_SOURCE_DIR) / "Classes", fs::path(VORN_SOURCE_DIR) / "platform"}) {
    for (const char* extension : {".cpp", ".h"}) {
      for (const fs::path& path : filesUnder(dir, extension)) {
        const std::string text = readFile(path);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
          names.insert((*it)[1].str() + " (" + path.filename().string() + ")");
        }
      }
    }
  }
  ASSERT_GT(names.size(), 100u) << "the code's plist names are found";
  for (const std::string& named : names) {
    const std::string plist = named.substr(0, named.find(' '));
    if (writable.count(plist)) continue;
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(plist)) << named << " is named by the code and nothing provides it";
  }
}

// A Chinese word of two to four characters never follows itself (a doubled "服务服务器" in the legal
// texts); the one text that means it is listed.
TEST_F(ContentCheck, ChineseTextsRepeatNoWordBackToBack)
{
  const ValueMap chinese = FileUtils::getInstance()->getValueMapFromFile(kTextTables[1]);
  ASSERT_FALSE(chinese.empty());
  const std::set<std::string> meant{"5213023"};  // "一层一层": layer by layer
  const auto codePoints = [](const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
      const auto byte = static_cast<unsigned char>(text[i]);
      const size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      char32_t point = length == 1 ? byte : byte & (0xFF >> (length + 1));
      for (size_t k = 1; k < length && i + k < text.size(); ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      out.push_back(point);
      i += length;
    }
    return out;
  };
  const auto han = [](char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; };
  int checked = 0;
  for (const auto& [id, text] : chinese) {
    const std::vector<char32_t> points = codePoints(text.asString());
    for (size_t n = 2; n <= 4; ++n) {
      for (size_t i = 0; i + 2 * n <= points.size(); ++i) {
        bool doubled = true;
        for (size_t k = 0; k < n && doubled; ++k) doubled = han(points[i + k]) && points[i + k] == points[i + n + k];
        EXPECT_FALSE(doubled && !meant.count(id)) << "text id " << id << " repeats a word: " << text.asString();
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 1000);
}

// English texts hold no Chinese, and words drawn over tiles alike in every language are signs and
// numerals only: a word goes through the text table, so that each language draws its own.
TEST_F(ContentCheck, EnglishTextsHoldNoChineseAndTileLabelsNoWords)
{
  const ValueMap english = FileUtils::getInstance()->getValueMapFromFile(kTextTables[0]);
  ASSERT_FALSE(english.empty());
  for (const auto& [id, text] : english) {
    const std::string value = text.asString();
    // Han characters are three bytes in UTF-8 starting 0xE3 to 0xE9.
    const bool han = std::any_of(value.begin(), value.end(), [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return byte >= 0xE3 && byte <= 0xE9;
    });
    EXPECT_FALSE(han) << "text id " << id << " has Chinese in English: " << value;
  }
  // Digits, signs and Roman numerals; a lone x or v is the close or tick mark; the logo is a name.
  const std::regex signs(R"([0-9+\-=<>^IVX]+)");
  const std::set<std::string> marks{"x", "v", "VORN", "\u25B2", "\u25BC"};
  const std::regex anyLabel(R"re(label="([^"]*)")re");
  for (const fs::path& path : filesUnder(manifests() / "sheets", ".sheet")) {
    const std::string text = readFile(path);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), anyLabel); it != std::sregex_iterator(); ++it) {
      const std::string label = (*it)[1].str();
      EXPECT_TRUE(std::regex_match(label, signs) || marks.count(label) > 0) << path.filename() << ": " << label;
    }
  }
}

// The font a language's screens load: its folder's, English the base folder's.
std::string fontOfLanguage(const char* table, const char* font)
{
  const std::string folder = fs::path(table).parent_path().string();
  return folder == "ResourcesEN" ? std::string(font) : folder + "/" + font;
}

// The first code point of the CJK blocks, where the pages of CJK glyphs start.
constexpr char32_t kFirstCjk = 0x2e80;

// Every language's fonts hold every character of its texts, of the data tables and of the strings
// the game's code draws (the code and the tables write Chinese for simplified Chinese alone), on
// pages before those of the CJK characters only other languages use.
TEST_F(ContentCheck, EveryFontLoadsAndCoversEveryTextAndTableCharacter)
{
  std::vector<std::string> shared;
  for (const ValueMap& table : dataTables()) {
    collectStrings(Value(table), shared);
  }
  // The strings the game's code draws itself: every double-quoted literal of its sources.
  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  for (const fs::path& dir : {fs::path(VORN_SOURCE_DIR) / "Classes", fs::path(VORN_SOURCE_DIR) / "platform"}) {
    for (const char* extension : {".cpp", ".h"}) {
      for (const fs::path& path : filesUnder(dir, extension)) {
        const std::string text = readFile(path);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
          shared.push_back((*it)[1].str());
        }
      }
    }
  }
  std::set<char32_t> sharedCharacters;
  for (const std::string& text : shared) {
    for (char32_t c : utf8ToCodePoints(text)) {
      sharedCharacters.insert(c);
    }
  }
  ASSERT_TRUE(sharedCharacters.count(U'魂'));  // the milder words the code puts into the tables
  // A name made while one language was played shows in every other: each font holds every
  // language's characters.
  std::set<char32_t> everyLanguage = sharedCharacters;
  for (const char* table : kTextTables) {
    std::vector<std::string> texts;
    collectStrings(Value(FileUtils::getInstance()->getValueMapFromFile(table)), texts);
    for (const std::string& text : texts) {
      for (char32_t c : utf8ToCodePoints(text)) {
        everyLanguage.insert(c);
      }
    }
  }
  for (const char* table : kTextTables) {
    std::vector<std::string> texts;
    collectStrings(Value(FileUtils::getInstance()->getValueMapFromFile(table)), texts);
    ASSERT_GT(texts.size(), 1000u) << table;
    std::set<char32_t> needed;
    for (const std::string& text : texts) {
      for (char32_t c : utf8ToCodePoints(text)) {
        needed.insert(c);
      }
    }
    const bool simplifiedChinese = std::string(table) == kTextTables[1];
    for (char32_t c : sharedCharacters) {
      if (c < kFirstCjk || simplifiedChinese) {
        needed.insert(c);
      }
    }
    for (const char* name : kFonts) {
      const std::string font = fontOfLanguage(table, name);
      BMFontConfiguration* config = BMFontConfiguration::create(font);
      ASSERT_NE(config, nullptr) << font;
      EXPECT_TRUE(config->getData().isUsable()) << font;
      for (size_t page = 0; page < config->getData().pageFiles.size(); ++page) {
        EXPECT_NE(config->getPageTexture(int(page)), nullptr) << font << " page " << page;
      }
      std::u32string missing;
      for (char32_t c : needed) {
        if (c >= 0x20 && !config->getData().findGlyph(uint32_t(c))) {
          missing += c;
        }
      }
      EXPECT_EQ(codePointsToUtf8(missing), "") << font;
      std::u32string missingForNames;
      for (char32_t c : everyLanguage) {
        if (c >= 0x20 && !config->getData().findGlyph(uint32_t(c))) {
          missingForNames += c;
        }
      }
      EXPECT_EQ(codePointsToUtf8(missingForNames), "") << font << ": another language's characters";
      // The other languages' CJK glyphs (for names made in them) sit on pages after the
      // language's own, never beside them.
      int lastOwnPage = -1;
      int firstForeignPage = int(config->getData().pageFiles.size());
      for (const auto& [codePoint, glyph] : config->getData().glyphs) {
        if (codePoint < kFirstCjk) {
          continue;
        }
        if (needed.count(char32_t(codePoint))) {
          lastOwnPage = std::max(lastOwnPage, glyph.page);
        } else {
          firstForeignPage = std::min(firstForeignPage, glyph.page);
        }
      }
      EXPECT_LT(lastOwnPage, firstForeignPage) << font;
    }
  }
}

// Text without CJK reads one small page of each font, in every language: every glyph before the
// CJK blocks sits on the first page and no CJK glyph does. Every page is cropped to the rows its
// glyphs use, with the spacing below them, rounded up to a power of two of at least 64.
TEST_F(ContentCheck, TextWithoutCjkReadsOneSmallPageOfEachFont)
{
  for (const char* table : kTextTables) {
    for (const char* name : kFonts) {
      const std::string font = fontOfLanguage(table, name);
      BMFontConfiguration* config = BMFontConfiguration::create(font);
      ASSERT_NE(config, nullptr) << font;
      std::vector<int> bottoms(config->getData().pageFiles.size(), 0);
      int latin = 0;
      for (const auto& [codePoint, glyph] : config->getData().glyphs) {
        EXPECT_EQ(glyph.page == 0, codePoint < kFirstCjk) << font << " glyph " << codePoint << " page " << glyph.page;
        ASSERT_LT(size_t(glyph.page), bottoms.size()) << font;
        bottoms[size_t(glyph.page)] = std::max(bottoms[size_t(glyph.page)], glyph.y + glyph.height);
        latin += glyph.page == 0;
      }
      EXPECT_GE(latin, 0x7f - 0x20) << font;  // all of ASCII at least
      for (size_t index = 0; index < bottoms.size(); ++index) {
        Texture2D* page = config->getPageTexture(int(index));
        ASSERT_NE(page, nullptr) << font << " page " << index;
        const int height = page->getPixelsHigh();
        const int bottom = bottoms[index];
        EXPECT_EQ(page->getPixelsWide(), config->getData().scaleW) << font;
        EXPECT_GE(height, 64) << font;
        EXPECT_EQ(height & (height - 1), 0) << font << " height " << height;
        EXPECT_GT(height, bottom) << font;
        // Half the height would not hold them with the two-pixel spacing below the last row.
        EXPECT_TRUE(height == 64 || height / 2 < bottom + 2)
            << font << " page " << index << " height " << height << " rows used " << bottom;
      }
    }
  }
}

TEST_F(ContentCheck, TheFirstScreensSoundsPlayUnderTheirMp3Names)
{
  tools::Manifest manifest;
  ASSERT_TRUE(manifest.load((manifests() / "sounds.txt").string()));
  ASSERT_FALSE(manifest.lines().empty());
  for (const tools::ManifestLine& line : manifest.lines()) {
    const std::string mp3 = fs::path(line.word(0)).stem().string() + ".mp3";
    const int id = experimental::AudioEngine::play2d(mp3);
    EXPECT_NE(id, experimental::AudioEngine::INVALID_AUDIO_ID) << mp3;
    experimental::AudioEngine::stop(id);
  }
  experimental::AudioEngine::end();
}

// A monster's plain attack plays the table's sound or one made from its id: every monster of the
// tables has that sound, and so has every cue the floors and fights play by number.
TEST_F(ContentCheck, EveryMonsterAttackAndCueHasItsSound)
{
  tools::Manifest manifest;
  ASSERT_TRUE(manifest.load((manifests() / "sounds.txt").string()));
  std::set<int> shipped;
  for (const tools::ManifestLine& line : manifest.lines()) shipped.insert(std::stoi(fs::path(line.word(0)).stem().string()));
  int monsters = 0;
  for (const char* table : {"monstersAttribute_1.plist", "monstersAttribute_2.plist", "monstersAttribute_3.plist",
                            "monstersAttribute_4.plist", "monstersAttribute_1_dl.plist", "monstersAttribute_2_dl.plist",
                            "vornEventMonster.plist"}) {
    for (const auto& [key, row] : FileUtils::getInstance()->getValueMapFromFile(table)) {
      const int id = std::atoi(key.c_str());
      const int sound = MonsterBase::attackSoundOf(id, MonsterManager::getInstance()->getAttackSoundEffect(id));
      ++monsters;
      if (sound >= 0) {
        EXPECT_TRUE(shipped.count(sound)) << "monster " << id << " of " << table << " plays " << sound;
      }
    }
  }
  EXPECT_GT(monsters, 40);
  // Steps, level-ups, trades, the revive tick, boss appearances and deaths, the story paper's words.
  for (int cue : {9, 88, 110, 142, 107, 61, 65, 69, 74, 149, 160, 169, 176, 183, 2062, 64, 68, 73, 79, 85, 153, 166,
                  173, 180, 190, 127}) {
    EXPECT_TRUE(shipped.count(cue)) << cue;
  }
}

// Walls draw a style variant up to the floor's category level (2 on the deeper floors of every
// mode): each wall piece of each map has both, so no deep floor falls back to the first look.
TEST_F(ContentCheck, EveryWallPieceOfEveryMapHasBothStyles)
{
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  for (int map = 1; map <= 5; ++map) {
    const std::string name = "map" + std::to_string(map);
    frames->addSpriteFramesWithFile(name + ".plist");
    int pieces = 0;
    for (int id = 1; id <= 48; ++id) {
      if (!frames->getSpriteFrameByName(MapTileTerrain::frameName(name, id, 1))) continue;
      ++pieces;
      EXPECT_NE(frames->getSpriteFrameByName(MapTileTerrain::frameName(name, id, 2)), nullptr) << name << " piece " << id;
    }
    EXPECT_EQ(pieces, 48) << name;
  }
}

// What the dungeon's dialogs and panels play: the revive countdown ticking each second of its ten,
// the revival and return effects, the explorer highlight, and the NPC panels' touch areas in
// their skins.
TEST_F(ContentCheck, DungeonDialogSkeletonsHoldWhatTheDialogsPlay)
{
  checkSkeleton("fx_dead_shadow", {{"fx-dead-shadow", "sound", 10}});
  checkSkeleton("hero_side", {{"revive", "", 0}});
  checkSkeleton("fx_hero_revival", {{"fx-hero-revival-cover", "", 0}});
  for (const char* move : {"effect_imove_2023", "effect_freemove_2024"}) {
    checkSkeleton(move, {{"trigger", "hero_disappear", 1}, {"trigger2", "hero_appear", 1}});
  }
  checkSkeleton("vorn_effect_ui_01", {{"idle", "", 0}, {"trigger", "", 0}});
  // Every floor treasure rests in "open1" once opened; both kinds of rune open under the hero with
  // a cover played over it.
  for (const char* treasure : {"treasure_jar", "treasure_bone", "treasure_woodbox", "treasure_goldbox", "treasure_crystalbox",
                               "treasure_petgoldbox", "treasure_bag", "fx_rune", "fx_rune2"}) {
    checkSkeleton(treasure, {{"idle", "", 0}, {"open", "", 0}, {"open1", "", 0}});
  }
  for (const char* rune : {"fx_rune", "fx_rune2"}) checkSkeleton(rune, {{"open_cover", "", 0}});
  struct Panel {
    const char* name;
    const char* skin;
    std::vector<std::pair<std::string, std::string>> buttons;  // touch area, animation
  };
  const Panel panels[] = {
      {"fx_btn_vorn", "bar_keeper", {{"toucharea_left01", "rightbtn_trigger"}, {"toucharea_left02", "leftbtn_trigger"}}},
      {"fx_btn_town_forging",
       "shop",
       {{"toucharea_left01", "leftbtn01_trigger"},
        {"toucharea_left02", "leftbtn02_trigger"},
        {"toucharea_right01", "rightbtn01_trigger"},
        {"toucharea_right02", "rightbtn02_trigger"}}},
  };
  for (const Panel& panel : panels) {
    auto* skeleton = spine::SkeletonAnimation::createWithFile(std::string(panel.name) + ".json", std::string(panel.name) + ".atlas");
    ASSERT_NE(skeleton, nullptr) << panel.name;
    ASSERT_TRUE(skeleton->setSkin(panel.skin)) << panel.name;
    EXPECT_NE(skeleton->findAnimation("show"), nullptr) << panel.name;
    std::vector<cocos2d::Rect> areas;
    for (const auto& [area, animation] : panel.buttons) {
      const cocos2d::Rect box = skeleton->getAttachmentBoundingBox(area);
      EXPECT_GT(box.size.width, 0) << panel.name << " " << area;
      EXPECT_NE(skeleton->findAnimation(animation), nullptr) << panel.name << " " << animation;
      for (const cocos2d::Rect& other : areas) EXPECT_FALSE(box.intersectsRect(other)) << panel.name << " " << area;
      areas.push_back(box);
    }
  }
}

}  // namespace

// What the pet actor plays: every pet view walks, idles and dies; the side view's attack and skill
// animations hold one blow each, and the effects its skills start exist.
TEST_F(ContentCheck, PetSkeletonsHoldTheAnimationsAndEventsThePetPlays)
{
  const ValueMap pets = FileUtils::getInstance()->getValueMapFromFile("petList.plist");
  ASSERT_FALSE(pets.empty());
  for (const auto& [id, entry] : pets) {
    const std::string spine = entry.asValueMap().at("spine").asString();
    for (const char* view : {"_back", "_front"}) checkSkeleton(spine + view, {{"idle", "", 0}, {"move", "", 0}});
    checkSkeleton(spine + "_side", {{"idle1", "", 0}, {"idle2", "", 0}, {"move", "", 0}, {"dead", "", 0},
                                    {"revive", "", 0}, {"attack", "attack_event_hurt", 1},
                                    {"attack1", "attack_event_hurt", 1}, {"attack2", "attack_event_hurt", 1},
                                    {"attack3", "attack_event_hurt", 1}, {"attack2_flower", "", 0}});
  }
  checkSkeleton("pet_demon_apostle_transform_side", {{"idle1", "", 0}, {"attack1", "attack_event_hurt", 1}});
  checkSkeleton("fx_transform", {{"transform", "", 0}});
  checkSkeleton("effect_skillready", {{"trigger", "", 0}});
  checkSkeleton("effect_arson_candle_attack2_zhadan", {{"begin", "", 0}, {"idle", "", 0}, {"end", "", 0}});
}

// What the town hub plays and taps: each building's animations by its counts and its tap areas,
// the sky of every phase, the sun and the moon, and the hub's effects; the frames its buttons use.
TEST_F(ContentCheck, TownSkeletonsHoldWhatTheHubPlaysAndTaps)
{
  using Kind = TownsBuildingLayer::Kind;
  for (Kind kind : {Kind::Vorn, Kind::Shop, Kind::Smithy, Kind::Warehouse, Kind::Mission, Kind::InfiniteVorn,
                    Kind::DreamVorn}) {
    const TownsBuildingLayer::Spec& spec = TownsBuildingLayer::specOf(kind);
    std::vector<Need> needs{{"idle", "", 0}, {"default_fish", "", 0}, {"right_end", "", 0}, {"left_end", "", 0}};
    for (int n = 1; n <= spec.defaults; ++n) needs.push_back({"default_" + std::to_string(n), "", 0});
    for (int n = 1; n <= spec.begins; ++n) needs.push_back({"during_" + std::to_string(n), "", 0});
    for (int n = 1; n <= spec.bounds; ++n) needs.push_back({"trigger_" + std::to_string(n), "", 0});
    for (int n = 1; n <= spec.onceBounds; ++n) needs.push_back({"trigger_once_0" + std::to_string(n), "", 0});
    checkSkeleton(spec.skeleton, needs);
    auto* skeleton = spine::SkeletonAnimation::createWithFile(std::string(spec.skeleton) + ".json",
                                                              std::string(spec.skeleton) + ".atlas");
    ASSERT_NE(skeleton, nullptr) << spec.skeleton;
    skeleton->update(0);
    std::vector<std::string> bounds;
    for (int n = 1; n <= spec.bounds; ++n) bounds.push_back("bound_" + std::to_string(n));
    for (int n = 1; n <= spec.onceBounds; ++n) bounds.push_back("bound_0" + std::to_string(n));
    for (const std::string& bound : bounds) {
      const Rect box = skeleton->getAttachmentBoundingBox(bound);
      EXPECT_GT(box.size.width, 0) << spec.skeleton << " " << bound;
      // The tap area stands above the ring's centre, where the building shows.
      EXPECT_GT(box.getMinY(), 300) << spec.skeleton << " " << bound;
    }
  }
  std::vector<Need> sky;
  for (int phase = 1; phase <= 6; ++phase) {
    sky.push_back({"idle" + std::to_string(phase), "", 0});
    sky.push_back({"transform" + std::to_string(phase), "", 0});
  }
  checkSkeleton("weather_sky", sky);
  auto* skies = spine::SkeletonAnimation::createWithFile("weather_sky.json", "weather_sky.atlas");
  ASSERT_NE(skies, nullptr);
  for (int phase = 1; phase <= 6; ++phase) EXPECT_TRUE(skies->setSkin(std::to_string(phase))) << phase;
  std::vector<Need> bodies;
  for (const char* body : {"sun", "moon"}) {
    for (const char* step : {"_begin", "_idle", "_end"}) bodies.push_back({std::string(body) + step, "", 0});
  }
  checkSkeleton("weather_sun_moon", bodies);
  checkSkeleton("function_unlock", {{"idle", "", 0}});
  checkSkeleton("fx_guide_slide", {{"animation", "", 0}});
  checkSkeleton("fx_translate", {{"disappear_1", "", 0}});
  checkSkeleton("fish_arrows", {{"idle", "", 0}, {"idle2", "", 0}});
  checkSkeleton("fx_package_skillpoint", {{"animation", "", 0}});

  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"general_ui_btn_package.plist", "ui_fish_arrow.plist", "ui_task.plist",
                            "camp_general_right_btn.plist", "signin_ui.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  for (const char* frame :
       {"ui_icon_package.png", "ui_icon_pets.png", "ui_fish_btn_arrow.png", "ui_fish_btn_arrow1.png",
        "ui_fish_btn_arrow2.png", "ui_task_arrow.png", "ui_task_new.png", "ui_task_complete.png",
        "ui_task_everyday.png", "ui_left_btn_bg.png", "ui_left_btn_iapshop.png", "ui_left_btn_gift.png",
        "ui_left_btn_license.png", "ui_left_btn_Turntable.png", "ui_left_btn_arrow.png", "fx-firstchargeget-hint2.png",
        "ui_signin_btn_01.png"}) {
    EXPECT_NE(frames->getSpriteFrameByName(frame), nullptr) << frame;
  }
}

// The bag's skill pages: the tree's effects and the frames their code names.
TEST_F(ContentCheck, SkillPageSkeletonsAndFramesHoldWhatTheSkillPagesShow)
{
  checkSkeleton("fx_skillselect", {{"lock", "", 0}, {"unlock", "", 0}, {"select", "", 0}, {"addable", "", 0}, {"addpoint", "", 0}});
  checkSkeleton("fx_startpoint", {{"normal", "", 0}, {"addred", "", 0}, {"addblue", "", 0}});
  checkSkeleton("fx_skillpoint", {{"skillpoint_red", "", 0}, {"skillpoint_red_end", "", 0}, {"skillpoint_blue", "", 0},
                                  {"skillpoint_blue_end", "", 0}});
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"game_ui_package_skill.plist", "game_ui_runes_skill_btn.plist", "general_icon_rune.plist", "race_skill.plist",
                            "game_ui_package_rune.plist", "game_ui_rune_btn.plist", "ui_function_vornshop.plist", "game_ui_angel_btn.plist",
                            "general_ui_symbol.plist", "ui_tips.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  for (const char* colour : {"red", "blue"}) {
    for (const char* state : {"enable", "unable"}) {
      const std::string name = std::string("ui_skill_banner_skill_") + colour + "_" + state + ".png";
      EXPECT_NE(frames->getSpriteFrameByName(name), nullptr) << name;
    }
  }
  for (const char* pair : {"1_2", "1_3", "1_4", "2_3", "2_4", "3_4"}) {
    for (const char* kind : {"ui_race_skill_label_", "ui_race_skill_label_select_"}) {
      EXPECT_NE(frames->getSpriteFrameByName(std::string(kind) + pair + ".png"), nullptr) << kind << pair;
    }
  }
  // The pearls' icons, as the pearl table names them, and the selected stone's frame with its blank.
  const ValueMap pearls = FileUtils::getInstance()->getValueMapFromFile("nagaBall.plist");
  for (const auto& [key, row] : pearls) {
    const std::string icon = row.asValueMap().at("icon").asString() + ".png";
    EXPECT_NE(frames->getSpriteFrameByName(icon), nullptr) << key << " " << icon;
  }
  for (const char* name : {"ui_rune_stone_bg _1.png", "symbol_gaming_runes.png", "icon_rune_none.png", "ui_btn_angel_upgrade.png",
                           "ui_vornshop_arrow.png", "ui_race_skill_cover.png"}) {
    EXPECT_NE(frames->getSpriteFrameByName(name), nullptr) << name;
  }
}

TEST_F(ContentCheck, TheTownBuildingsOfTheirOwnHoldWhatTheyPlayTapAndLoad)
{
  struct Building {
    const char* skeleton;
    std::vector<std::string> animations;
    std::vector<std::string> boxes;
    std::vector<std::string> bones;
  };
  const auto numbered = [](const char* format, int from, int to) {
    std::vector<std::string> names;
    for (int n = from; n <= to; ++n) names.push_back(StringUtils::format(format, n));
    return names;
  };
  const auto join = [](std::vector<std::vector<std::string>> lists) {
    std::vector<std::string> all;
    for (auto& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
  };
  const std::vector<Building> buildings = {
      {"camp_vorn",
       join({numbered("default_%d", 1, 6), numbered("begin_%d", 1, 6), numbered("during_%d", 1, 6), numbered("trigger_%d", 1, 5),
             {"idle", "default_fish", "default_fish2", "trigger_once_01", "trigger_once_02", "right_end", "left_end", "upgrade"}}),
       join({numbered("bound_%d", 1, 5), {"bound_01", "bound_02"}}),
       {"npc_name_node_1", "npc_name_node_2"}},
      {"camp_warehouse",
       join({numbered("default_%d", 1, 5), numbered("trigger_%d", 1, 4), {"idle", "default_fish", "during_1", "disable_1", "disable_2"}}),
       join({numbered("bound_%d", 1, 4), {"warehouse-bbsborad"}}),
       {"npc_name_node_1", "npc_name_node_2"}},
      {"camp_shop", join({numbered("default_%d", 1, 7), numbered("trigger_%d", 1, 6), {"idle", "default_fish", "upgrade_level"}}),
       {"bound_1", "bound_2", "bound_3", "bound_ns", "bound_boom"},
       {"npc_name_node_1", "npc_name_node_2", "npc_name_node_3"}},
      {"camp_crack", join({numbered("default_%d", 1, 4), numbered("during_%d", 1, 3), numbered("trigger_%d", 1, 3), {"idle", "default_fish"}}),
       numbered("bound_%d", 1, 3), {"npc_name_node_1", "npc_name_node_2"}},
      {"fx_btn_town_shop",
       {"show", "show_home", "leftbtn_trigger", "middlebtn_trigger", "rightbtn_trigger", "leftbtn_home_trigger",
        "middlebtn_home_trigger", "rightbtn_home_trigger", "soleftbtn_home_trigger"},
       {"toucharea_left", "toucharea_middle", "toucharea_right", "toucharea_soleft"},
       {}},
      {"fx_btn_town_sartos", {"show", "topbtn01_trigger"}, {"toucharea_left"}, {}},
      {"fx_btn_town_amanda", {"show1", "show2", "leftbtn_trigger", "btn_trigger", "rightbtn_trigger"},
       {"toucharea_left02", "toucharea_left01"}, {}},
      {"fx-freegem", {"fx-freegem-normal", "fx-freegem-open"}, {}, {}},
      {"effect_opendoor_light", {"trigger-lightup"}, {}, {}},
      {"fx_translate", {"appear_1", "disappear_1"}, {}, {}},
  };
  for (const Building& building : buildings) {
    std::vector<Need> needs;
    for (const std::string& name : building.animations) needs.push_back({name, "", 0});
    checkSkeleton(building.skeleton, needs);
    auto* skeleton = spine::SkeletonAnimation::createWithFile(std::string(building.skeleton) + ".json",
                                                              std::string(building.skeleton) + ".atlas");
    ASSERT_NE(skeleton, nullptr) << building.skeleton;
    skeleton->update(0);
    for (const std::string& box : building.boxes) {
      EXPECT_GT(skeleton->getAttachmentBoundingBox(box).size.width, 0) << building.skeleton << " " << box;
    }
    for (const std::string& bone : building.bones) EXPECT_NE(skeleton->findBone(bone), nullptr) << building.skeleton << " " << bone;
  }
  checkSkeleton("camp_vorn", {{"upgrade", "upgrade", 1}});
  checkSkeleton("camp_shop", {{"upgrade_level", "upgrade", 1}, {"trigger_5", "boom", 1}});
  auto* bubble = spine::SkeletonAnimation::createWithFile("fx_entrancechat.json", "fx_entrancechat_sheet.atlas");
  ASSERT_NE(bubble, nullptr);
  EXPECT_NE(bubble->findAnimation("text_show"), nullptr);
  EXPECT_NE(bubble->findAnimation("text_out"), nullptr);
  EXPECT_NE(bubble->findSlot("textarea"), nullptr);
  auto* amanda = spine::SkeletonAnimation::createWithFile("fx_btn_town_amanda.json", "fx_btn_town_amanda.atlas");
  auto* sartos = spine::SkeletonAnimation::createWithFile("fx_btn_town_sartos.json", "fx_btn_town_sartos.atlas");
  ASSERT_TRUE(amanda && sartos);
  EXPECT_TRUE(amanda->setSkin("shop"));
  EXPECT_TRUE(sartos->setSkin("daily"));
  // The entrance's sign and the warehouse's board carry an attachment per difficulty and language.
  auto* vorn = spine::SkeletonAnimation::createWithFile("camp_vorn.json", "camp_vorn.atlas");
  auto* warehouse = spine::SkeletonAnimation::createWithFile("camp_warehouse.json", "camp_warehouse.atlas");
  ASSERT_TRUE(vorn && warehouse);
  for (const char* language : {"en", "cn", "ft", "de", "ru", "kr", "jp"}) {
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
      EXPECT_NE(vorn->getAttachment("vorn-level", StringUtils::format("vorn-level%d_%s", difficulty, language)), nullptr);
    }
    EXPECT_NE(warehouse->getAttachment("warehouse-bbsborad", std::string("warehouse-bbsborad_") + language), nullptr);
  }
  EXPECT_NE(warehouse->getAttachment("warehouse-moregame-2", "warehouse-moregame-none"), nullptr);

  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"ui_stageselect_sheet.plist", "ui_modeselect_sheet.plist", "ui_camp_banner_money.plist",
                            "general_ui_symbol.plist", "vorn_sheet.plist", "shop_sheet.plist", "warehouse_sheet.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  for (const char* frame :
       {"ui_stageselect_bg.png", "ui_stageselect_btn_normalstage.png", "ui_stageselect_btn_unknownstage.png",
        "ui_stageselect_icon_normal.png", "ui_stageselect_icon_hard.png", "ui_stageselect_icon_Infernal.png",
        "ui_modeselect_icon_purgatory.png", "ui_modeselect_icon_normal_ban.png", "ui_modeselect_icon_nightmare_ban.png",
        "ui_modeselect_icon_Infernal_ban.png", "ui_modeselect_icon_purgatory_ban.png", "ui_camp_banner_money.png",
        "ui_camp_banner_money_plus.png", "ui_mail_icon.png", "ui_mail_icon_pin.png", "ui_btn_privilege.png",
        "symbol_gaming_money.png", "symbol_gaming_diamond.png", "symbol_gaming_reel.png", "symbol_gaming_dreamcrystal.png"}) {
    EXPECT_NE(frames->getSpriteFrameByName(frame), nullptr) << frame;
  }

  // The buildings' texts, asked for by their numeric ids.
  const ValueMap english = FileUtils::getInstance()->getValueMapFromFile(kTextTables[0]);
  std::vector<int> ids = {700102, 521009, 540012, 5192267, 5192268, 5192270, 700158, 700066, 700069, 521191,
                          5192258, 700037, 700038, 299800, 299801, 299803, 299804, 299805, 299808, 299809, 299900,
                          299901, 299903, 299904, 299905, 299908, 299909, 908010, 908020, 908040, 908041, 908042};
  for (int id = 513080; id <= 513089; ++id) ids.push_back(id);
  for (int id = 908001; id <= 908005; ++id) ids.push_back(id);
  for (int id = 908030; id <= 908033; ++id) ids.push_back(id);
  for (int id : ids) EXPECT_TRUE(english.count(std::to_string(id))) << "text " << id;
}

// What the pet screens read: every listed skin has a complete entry whose Spine skin the pet's
// side view holds, every skill level has its price, every pet its performance and texts, and the
// presentations' skeletons hold what they play.
TEST_F(ContentCheck, PetScreenTablesAndSkeletonsHoldWhatTheScreensRead)
{
  const ValueMap english = FileUtils::getInstance()->getValueMapFromFile(kTextTables[0]);
  const ValueMap pets = FileUtils::getInstance()->getValueMapFromFile("petList.plist");
  const ValueMap skins = FileUtils::getInstance()->getValueMapFromFile("petfashion.plist");
  const ValueMap prices = FileUtils::getInstance()->getValueMapFromFile("petskillupgrade.plist");
  const ValueMap performs = FileUtils::getInstance()->getValueMapFromFile("petObtainPerform.plist");
  const ValueMap skills = FileUtils::getInstance()->getValueMapFromFile("petSkill.plist");
  for (const auto& [id, value] : pets) {
    const ValueMap& pet = value.asValueMap();
    for (const char* key : {"name", "description", "description_obtain"}) EXPECT_TRUE(english.count(pet.at(key).asString())) << id << key;
    EXPECT_TRUE(performs.count(pet.at("perform").asString())) << id;
    auto* side = spine::SkeletonAnimation::createWithFile(pet.at("spine").asString() + "_side.json",
                                                          pet.at("spine").asString() + "_side.atlas");
    ASSERT_NE(side, nullptr) << id;
    for (const Value& skinId : pet.at("skin").asValueVector()) {
      ASSERT_TRUE(skins.count(skinId.asString())) << id << " " << skinId.asString();
      const ValueMap& skin = skins.at(skinId.asString()).asValueMap();
      for (const char* key : {"skin", "name", "costtype", "costvalue"}) ASSERT_TRUE(skin.count(key)) << skinId.asString() << key;
      EXPECT_TRUE(side->setSkin(skin.at("skin").asString())) << skinId.asString();
      EXPECT_TRUE(english.count(skin.at("name").asString())) << skinId.asString();
    }
  }
  for (const auto& [id, value] : skills) {
    const ValueMap& skill = value.asValueMap();
    EXPECT_TRUE(english.count(skill.at("simpledescription").asString())) << id;
    for (int level = 1; level <= skill.at("maxlevel").asInt(); ++level) {
      ASSERT_TRUE(prices.count(std::to_string(level))) << id << " " << level;
      EXPECT_GT(prices.at(std::to_string(level)).asValueMap().at("levelupcost").asInt(), 0);
    }
  }
  for (const auto& [id, value] : performs) {
    const ValueMap& row = value.asValueMap();
    const ValueVector& lines = row.at("text").asValueVector();
    EXPECT_LE(row.at("text_num").asInt(), static_cast<int>(lines.size())) << id;
    for (const Value& line : lines) EXPECT_TRUE(english.count(line.asString())) << id;
  }
  checkSkeleton("pet_huode", {{"before", "", 0}, {"after", "", 0}, {"after_idle", "", 0}});
  checkSkeleton("home_upgrade", {{"idle", "", 0}});
  checkSkeleton("dailyvorn_vortexcrack", {{"idle", "", 0}});
  checkSkeleton("fx_pet_cooldown", {{"animation", "", 0}});
  checkSkeleton("fx_itemlist_itemselect", {{"equipmentchange", "", 0}, {"mutiselect", "", 0}});
}

// Another player's detail screen: the frames of its sheet and the texts of its rows, in English and Chinese.
TEST_F(ContentCheck, PlayerDetailSheetAndTextsHoldWhatTheScreenShows)
{
  auto* frames = SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("ui_herodetail.plist");
  for (const char* frame : {"ui_herodetail_banner_paper.png", "ui_herodetail_line_up.png", "ui_herodetail_line_up_bs.png",
                            "ui_herodetail_line_down.png"}) {
    EXPECT_NE(frames->getSpriteFrameByName(frame), nullptr) << frame;
  }
  for (const char* table : {kTextTables[0], kTextTables[1]}) {
    const ValueMap texts = FileUtils::getInstance()->getValueMapFromFile(table);
    for (const char* id : {"521023", "521024", "521026", "521027", "521028", "912036", "912143", "912162"}) {
      EXPECT_TRUE(texts.count(id)) << table << " " << id;
    }
  }
}

// The ghost island's hub draws no terrain: its ground and back wall are two pictures of its own sheet
// (the tavern's sheet, loaded first, must not hold those names), each as wide as the island's
// sixteen columns.
TEST_F(ContentCheck, TheGhostIslandsSheetHoldsItsGroundAndWall)
{
  auto* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile("ghostisland_map.plist");
  ASSERT_TRUE(cache->isSpriteFramesWithFileLoaded("ghostisland_map.plist"));
  for (const char* frame : {"ground.png", "wall.png"}) {
    SpriteFrame* picture = cache->getSpriteFrameByName(frame);
    ASSERT_NE(picture, nullptr) << frame;
    EXPECT_GE(picture->getOriginalSize().width, 16 * 80) << frame;
  }
  cache->removeSpriteFramesFromFile("ghostisland_map.plist");
  cache->addSpriteFramesWithFile("pub_map.plist");
  const cocos2d::testing::LogAllowance absent("' not found");
  for (const char* frame : {"ground.png", "wall.png"}) EXPECT_EQ(cache->getSpriteFrameByName(frame), nullptr) << frame;
}

// The tavern floor: its terrain and floor pieces, its furniture, the door, the stage light and what
// the race figures play at the tables and on the stage.
TEST_F(ContentCheck, TheTavernHoldsItsTerrainFurnitureAndTheFiguresAnimations)
{
  auto* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile("pubmap0.plist");
  cache->addSpriteFramesWithFile("pub_map.plist");
  for (const char* frame : {"pubmap0-051.png", "pubmap0-141.png", "pubmap0-exit.png", "pub-carpet.png", "pub-carpet2.png"}) {
    EXPECT_NE(cache->getSpriteFrameByName(frame), nullptr) << frame;
  }
  checkSkeleton("pub_stage_light", {{"start", "", 0}, {"idle", "", 0}, {"end", "", 0}});
  checkSkeleton("hero_side", {{"sit_idle", "", 0}, {"sit_drink", "", 0}});
  checkSkeleton("hero_front", {{"idle", "", 0}, {"dance1", "", 0}});
  checkSkeleton("pub-lamp", {{"animation", "", 0}});
  checkSkeleton("pub-tableandstool", {{"idle", "", 0}});
  checkSkeleton("pub-stool1", {{"cemian", "", 0}, {"zhengmian", "", 0}});
  checkSkeleton("pub-tonneau", {{"animation", "", 0}, {"animation2", "", 0}});
  checkSkeleton("pub-piano", {{"animation", "", 0}});
  checkSkeleton("pub_stage", {{"idle1", "", 0}});
  checkSkeleton("fx_pub_door", {{"idle1", "", 0}});
}
