// Generated sheets draw each frame exactly as it was painted, whatever trimming and turning
// the packer applied, in both plist formats the engine reads.
#include "FramePainter.h"
#include "TextRenderer.h"
#include "cocos2d/testing/TestDriver.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

USING_NS_CC;
namespace fs = std::filesystem;

namespace {

struct FixtureFrame {
  const char* name;
  int width, height;
  const char* shape;
  int margin[4];
  tools::Colour colour;
  Vec2 position;
};

// A portrait arrow (turned and trimmed off-centre), a landscape bar (trimmed, not turned), a fork.
const FixtureFrame kFrames[] = {
    {"portrait.png", 40, 64, "arrow", {3, 5, 9, 2}, {255, 48, 48, 255}, Vec2(100, 900)},
    {"wide.png", 72, 30, "plain", {0, 4, 14, 1}, {48, 255, 48, 255}, Vec2(300, 900)},
    {"fork.png", 64, 64, "fork", {2, 2, 2, 2}, {64, 64, 255, 255}, Vec2(500, 900)},
};

std::string frameName(int format, const FixtureFrame& frame) { return "f" + std::to_string(format) + "_" + frame.name; }

// Writes the manifest, runs the generator and returns the plist path ("" when it failed).
std::string generateSheet(int format)
{
  const fs::path folder = fs::path(std::getenv("VORN_DATA_DIR")) / ("sheet" + std::to_string(format));
  fs::create_directories(folder);
  const fs::path manifest = folder / ("render" + std::to_string(format) + ".sheet");
  {
    std::ofstream out(manifest);
    out << "format " << format << "\ntexture pvr.ccz\n";
    for (const FixtureFrame& f : kFrames) {
      char colour[8];
      std::snprintf(colour, sizeof colour, "#%02x%02x%02x", f.colour.r, f.colour.g, f.colour.b);
      out << frameName(format, f) << " " << f.width << "x" << f.height << " " << colour << " shape=" << f.shape
          << " margin=" << f.margin[0] << "," << f.margin[1] << "," << f.margin[2] << "," << f.margin[3] << "\n";
    }
  }
  const std::string command = std::string(VORN_SHEETGEN) + " '" + manifest.string() + "' '" + folder.string() +
                              "' '" VORN_CAPTION_FONT "'";
  return std::system(command.c_str()) == 0 ? (folder / manifest.stem()).string() + ".plist" : std::string();
}

tools::Canvas paint(const FixtureFrame& f)
{
  tools::FrameLook look;
  look.width = f.width;
  look.height = f.height;
  look.shape = f.shape;
  look.colour = f.colour;
  std::copy(std::begin(f.margin), std::end(f.margin), look.margin);
  return tools::FramePainter(VORN_CAPTION_FONT).paint(look);
}

// True when the pixel and its eight neighbours are all fully clear or all fully opaque.
bool isSolid(const tools::Canvas& c, int x, int y)
{
  const uint8_t alpha = c.pixel(x, y).a;
  if (alpha != 0 && alpha != 255) {
    return false;
  }
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = std::clamp(x + dx, 0, c.width() - 1), ny = std::clamp(y + dy, 0, c.height() - 1);
      if (c.pixel(nx, ny).a != alpha) {
        return false;
      }
    }
  }
  return true;
}

bool near(int a, int b) { return std::abs(a - b) <= 12; }

class SheetRender : public ::testing::TestWithParam<int> {};

TEST_P(SheetRender, FramesDrawAsPainted)
{
  const int format = GetParam();
  const std::string plist = generateSheet(format);
  ASSERT_FALSE(plist.empty());
  cocos2d::testing::TestDriver driver;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
  ASSERT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(plist));

  auto* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
  bool anyRotated = false;
  for (const FixtureFrame& f : kFrames) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName(format, f));
    ASSERT_NE(frame, nullptr) << f.name;
    anyRotated = anyRotated || frame->isRotated();
    auto* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(f.position);
    scene->addChild(sprite);
  }
  EXPECT_TRUE(anyRotated);
  driver.runWithScene(scene);
  driver.step();

  for (const FixtureFrame& f : kFrames) {
    const tools::Canvas expected = paint(f);
    int checked = 0, wrong = 0;
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) {
        if (!isSolid(expected, x, y)) {
          continue;
        }
        const Vec2 point(f.position.x - f.width / 2.0f + x + 0.5f, f.position.y + f.height / 2.0f - y - 0.5f);
        const Color4B drawn = driver.readPixel(point);
        const tools::Colour want = expected.pixel(x, y).a ? f.colour : tools::Colour{0, 0, 0, 255};
        ++checked;
        wrong += !(near(drawn.r, want.r) && near(drawn.g, want.g) && near(drawn.b, want.b));
      }
    }
    EXPECT_GT(checked, f.width * f.height / 2) << f.name;
    EXPECT_EQ(wrong, 0) << f.name << " format " << format;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, SheetRender, ::testing::Values(2, 3));

// Sheets naming one page: their frames on one picture, each plist listing its own frames on it;
// the frames draw as painted, together in one batch.
TEST(SheetPage, SheetsOfAPageDrawFromOnePictureInOneBatch)
{
  const fs::path folder = fs::path(std::getenv("VORN_DATA_DIR")) / "sheet_page";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto line = [](const FixtureFrame& f) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", f.colour.r, f.colour.g, f.colour.b);
    return std::string("page_") + f.name + " " + std::to_string(f.width) + "x" + std::to_string(f.height) + " " + colour +
           " shape=" + f.shape + " margin=" + std::to_string(f.margin[0]) + "," + std::to_string(f.margin[1]) + "," +
           std::to_string(f.margin[2]) + "," + std::to_string(f.margin[3]) + "\n";
  };
  const auto write = [&](const std::string& name, const std::string& text) { std::ofstream(folder / (name + ".sheet")) << text; };
  const auto run = [&](const std::string& page, const std::vector<std::string>& sheets) {
    std::string command = std::string(VORN_SHEETGEN) + " --page '" + page + "' '" + folder.string() +
                          "' '" VORN_CAPTION_FONT "' '" + (folder / "stamp").string() + "'";
    for (const std::string& sheet : sheets) command += " '" + (folder / (sheet + ".sheet")).string() + "'";
    return std::system((command + " 2>/dev/null").c_str()) == 0;
  };
  write("alpha", "page shared\nformat 3\n" + line(kFrames[0]) + line(kFrames[1]));
  write("beta", "page shared\n" + line(kFrames[2]));
  ASSERT_TRUE(run("shared", {"alpha", "beta"}));
  EXPECT_TRUE(fs::exists(folder / "shared.png"));
  EXPECT_FALSE(fs::exists(folder / "alpha.png"));
  EXPECT_FALSE(fs::exists(folder / "beta.png"));

  cocos2d::testing::TestDriver driver;
  for (const char* sheet : {"alpha", "beta"}) {
    const std::string plist = (folder / (std::string(sheet) + ".plist")).string();
    const ValueMap root = FileUtils::getInstance()->getValueMapFromFile(plist);
    EXPECT_EQ(root.at("metadata").asValueMap().at("textureFileName").asString(), "shared.png") << sheet;
    EXPECT_EQ(root.at("frames").asValueMap().size(), std::string(sheet) == "alpha" ? 2u : 1u) << sheet << ": only its own frames";
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
  }
  auto* scene = Scene::create();
  for (const FixtureFrame& f : kFrames) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(std::string("page_") + f.name);
    ASSERT_NE(frame, nullptr) << f.name;
    auto* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(f.position);
    scene->addChild(sprite);
  }
  driver.runWithScene(scene);
  driver.step();
  EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawnBatches(), 1) << "one picture, one draw";
  for (const FixtureFrame& f : kFrames) {
    const tools::Canvas expected = paint(f);
    int checked = 0, wrong = 0;
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) {
        if (!isSolid(expected, x, y) || expected.pixel(x, y).a == 0) {
          continue;
        }
        const Color4B drawn = driver.readPixel(Vec2(f.position.x - f.width / 2.0f + x + 0.5f, f.position.y + f.height / 2.0f - y - 0.5f));
        ++checked;
        wrong += !(near(drawn.r, f.colour.r) && near(drawn.g, f.colour.g) && near(drawn.b, f.colour.b));
      }
    }
    EXPECT_GT(checked, 100) << f.name;
    EXPECT_EQ(wrong, 0) << f.name;
  }

  const struct {
    const char* what;
    std::string alpha, beta;
  } refused[] = {
      {"a sheet of another page", "page shared\n" + line(kFrames[0]), "page other\n" + line(kFrames[2])},
      {"a frame name twice on the page", "page shared\n" + line(kFrames[0]), "page shared\n" + line(kFrames[0])},
      {"an encrypted texture", "page shared\ntexture pvr.ccz\n" + line(kFrames[0]), "page shared\n" + line(kFrames[2])},
      {"a worded frame", "page shared\nword.png 40x20 #ffffff text=7\n", "page shared\n" + line(kFrames[2])},
      {"a page without a name", "page\n" + line(kFrames[0]), "page shared\n" + line(kFrames[2])},
  };
  for (const auto& c : refused) {
    fs::remove(folder / "alpha.plist");
    write("alpha", c.alpha);
    write("beta", c.beta);
    EXPECT_FALSE(run("shared", {"alpha", "beta"})) << c.what;
    EXPECT_FALSE(fs::exists(folder / "alpha.plist")) << c.what;
  }
  write("alpha", "page shared\n" + line(kFrames[0]));
  const std::string alone = std::string(VORN_SHEETGEN) + " '" + (folder / "alpha.sheet").string() + "' '" + folder.string() +
                            "' '" VORN_CAPTION_FONT "' 2>/dev/null";
  EXPECT_NE(std::system(alone.c_str()), 0) << "a page's sheet is written with its page";
}

// Frames with text=<id> are drawn from the text table into every language folder; the captions
// list names each frame drawn with a caption or a text.
TEST(SheetLanguages, WordedFramesAreDrawnPerLanguageFromTheTextTable)
{
  const fs::path folder = fs::path(std::getenv("VORN_DATA_DIR")) / "sheet_languages";
  fs::create_directories(folder);
  std::ofstream(folder / "strings.tsv") << "id\ten\tzh\n1\tGo\t前往\n";
  const auto run = [&](const std::string& name, const std::string& lines, bool withTable) {
    std::ofstream(folder / (name + ".sheet")) << lines;
    const std::string command = std::string(VORN_SHEETGEN) + " '" + (folder / (name + ".sheet")).string() + "' '" +
                                folder.string() + "' '" VORN_CAPTION_FONT "'" +
                                (withTable ? " '" VORN_CJK_CAPTION_FONT "' '" + (folder / "strings.tsv").string() + "'"
                                           : std::string()) +
                                " 2>/dev/null";
    return std::system(command.c_str()) == 0;
  };
  ASSERT_TRUE(run("worded",
                  "button.png 120x40 #2e7d32 text=1\nplain.png 40x40 #ffffff shape=circle\n"
                  "marked.png 40x40 #123456 caption=\"X\"\n",
                  true));
  const auto bytes = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string english = bytes(folder / "ResourcesEN" / "worded.png");
  ASSERT_FALSE(english.empty());
  EXPECT_EQ(bytes(folder / "worded.png"), english) << "the folder itself keeps the English sheet";
  EXPECT_NE(bytes(folder / "ResourcesCN" / "worded.png"), english);
  EXPECT_EQ(bytes(folder / "ResourcesDE" / "worded.png"), english) << "no German text: the English one";
  for (const char* plist : {"worded.plist", "ResourcesCN/worded.plist", "ResourcesJP/worded.plist"}) {
    EXPECT_TRUE(fs::exists(folder / plist)) << plist;
  }
  const std::string captions = bytes(folder / "worded.captions");
  EXPECT_NE(captions.find("button.png"), std::string::npos);
  EXPECT_NE(captions.find("marked.png"), std::string::npos);
  EXPECT_EQ(captions.find("plain.png"), std::string::npos);

  EXPECT_FALSE(run("unknown", "button.png 120x40 #2e7d32 text=2\n", true)) << "no such text id";
  EXPECT_FALSE(run("both", "button.png 120x40 #2e7d32 text=1 caption=\"Go\"\n", true));
  EXPECT_FALSE(run("untabled", "button.png 120x40 #2e7d32 text=1\n", false));

  // A raised button is the one painted kind that writes its text, in each language; other painted
  // kinds show no words.
  ASSERT_TRUE(run("raised", "raised.png 120x40 #ef6c00 text=1 paint=button\n", true));
  EXPECT_NE(bytes(folder / "ResourcesCN" / "raised.png"), bytes(folder / "ResourcesEN" / "raised.png"));
  EXPECT_NE(bytes(folder / "raised.captions").find("raised.png"), std::string::npos);
  EXPECT_FALSE(run("glowing", "glowing.png 40x40 #ffffff text=1 paint=glow\n", true));
}

// A folder for a test sheet: one flat red tile, "tiles/flat.png", and the given strings table.
const tools::Colour kFlatRed{200, 30, 30, 255};
fs::path flatTileFolder(const std::string& name, const std::string& strings)
{
  const fs::path folder = fs::path(std::getenv("VORN_DATA_DIR")) / name;
  fs::create_directories(folder / "tiles");
  tools::Canvas tile(32, 32);
  tile.fillRect(0, 0, 32, 32, kFlatRed);
  EXPECT_TRUE(tile.savePng((folder / "tiles" / "flat.png").string()));
  std::ofstream(folder / "strings.tsv") << strings;
  return folder;
}

// Runs the sheet tool on folder/<name>.sheet with the folder's tiles and strings.
bool runSheetTool(const fs::path& folder, const std::string& name)
{
  const std::string command = std::string(VORN_SHEETGEN) + " --tiles '" + (folder / "tiles").string() + "' '" +
                              (folder / (name + ".sheet")).string() + "' '" + folder.string() + "' '" VORN_CAPTION_FONT
                              "' '" VORN_CJK_CAPTION_FONT "' '" + (folder / "strings.tsv").string() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

}  // namespace

// A tile frame writes its text= text (per language) or its label= (at its labelsize=) over its tiles,
// and the captions list names it; its caption= is the placeholder's only, so a captioned tile frame
// shows bare tiles.
TEST(SheetLanguages, WordsAreWrittenOverTileFrames)
{
  const fs::path folder = flatTileFolder("sheet_tile_words", "id\ten\tzh\n1\tGo\t前往\n");
  const tools::Colour red = kFlatRed;
  const auto run = [&](const std::string& name, const std::string& line) {
    std::ofstream(folder / (name + ".sheet")) << line << "\n";
    return runSheetTool(folder, name);
  };
  // Pixels of the sheet that are neither the tile's colour nor clear: the written words.
  const auto wordPixels = [&](const fs::path& png) {
    tools::Canvas sheet;
    if (!tools::Canvas::loadPng(png.string(), sheet)) return -1;
    int words = 0;
    for (int y = 0; y < sheet.height(); ++y) {
      for (int x = 0; x < sheet.width(); ++x) {
        const tools::Colour c = sheet.pixel(x, y);
        words += c.a > 0 && !(c.r == red.r && c.g == red.g && c.b == red.b);
      }
    }
    return words;
  };
  // Rows of the sheet holding written words: their height.
  const auto wordRows = [&](const fs::path& png) {
    tools::Canvas sheet;
    if (!tools::Canvas::loadPng(png.string(), sheet)) return -1;
    int rows = 0;
    for (int y = 0; y < sheet.height(); ++y) {
      bool words = false;
      for (int x = 0; x < sheet.width() && !words; ++x) {
        const tools::Colour c = sheet.pixel(x, y);
        words = c.a > 0 && !(c.r == red.r && c.g == red.g && c.b == red.b);
      }
      rows += words;
    }
    return rows;
  };
  const auto listed = [&](const std::string& name) {
    std::ifstream in(folder / (name + ".captions"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find(name + ".png") != std::string::npos;
  };

  ASSERT_TRUE(run("texted", "texted.png 120x40 #2e7d32 text=1 tile=flat.png:0,0"));
  const int english = wordPixels(folder / "texted.png");
  EXPECT_GT(english, 40) << "the English words over the tile";
  EXPECT_GT(wordPixels(folder / "ResourcesCN" / "texted.png"), 40) << "the Chinese words over the tile";
  tools::Canvas en, cn;
  ASSERT_TRUE(tools::Canvas::loadPng((folder / "texted.png").string(), en));
  ASSERT_TRUE(tools::Canvas::loadPng((folder / "ResourcesCN" / "texted.png").string(), cn));
  bool differ = false;
  for (int y = 0; y < std::min(en.height(), cn.height()) && !differ; ++y) {
    for (int x = 0; x < std::min(en.width(), cn.width()) && !differ; ++x) {
      differ = en.pixel(x, y).r != cn.pixel(x, y).r;
    }
  }
  EXPECT_TRUE(differ) << "each language writes its own words";
  EXPECT_TRUE(listed("texted"));

  ASSERT_TRUE(run("labelled", "labelled.png 60x44 #2e7d32 caption=\"3\" tile=flat.png:0,0 label=\"3\""));
  EXPECT_GT(wordPixels(folder / "labelled.png"), 10);
  EXPECT_TRUE(listed("labelled"));
  // labelsize= writes the label that many pixels large: 30 against the default third of 44, over
  // twice as tall; sizes under 8, over the frame's height or without words are refused.
  ASSERT_TRUE(run("large", "large.png 60x44 #2e7d32 tile=flat.png:0,0 label=\"3\" labelsize=30"));
  EXPECT_GT(wordRows(folder / "large.png") * 10, 19 * wordRows(folder / "labelled.png"));
  EXPECT_TRUE(listed("large"));
  for (const char* size : {"labelsize=7", "labelsize=45", "labelsize=x"}) {
    EXPECT_FALSE(run("badsize", std::string("badsize.png 60x44 #2e7d32 tile=flat.png:0,0 label=\"3\" ") + size)) << size;
  }
  EXPECT_FALSE(run("wordless", "wordless.png 60x44 #2e7d32 tile=flat.png:0,0 labelsize=20")) << "a size needs words";

  ASSERT_TRUE(run("captioned", "captioned.png 60x44 #2e7d32 caption=\"3\" tile=flat.png:0,0"));
  EXPECT_EQ(wordPixels(folder / "captioned.png"), 0) << "a placeholder caption is not written over tiles";
  EXPECT_FALSE(listed("captioned"));

  EXPECT_FALSE(run("untiled", "untiled.png 60x44 #2e7d32 label=\"3\"")) << "a label needs a tile";
  EXPECT_FALSE(run("twice", "twice.png 60x44 #2e7d32 text=1 label=\"3\" tile=flat.png:0,0"));
}

// A caption keeps clear of its frame's sides; a word a little too wide for a small frame is narrowed,
// so it stays nearly as tall as a short word, and a word far too wide still ends inside the frame.
TEST(SheetCaptions, WordsFitTheirFrameAtAReadableSize)
{
  // SDL2_ttf stays up until the program ends, as in the tools.
  static const tools::ToolRuntime runtime;
  ASSERT_TRUE(runtime.ok());
  const tools::FramePainter painter(VORN_CAPTION_FONT);
  const auto written = [&](const std::string& word, int x[4]) {
    tools::FrameLook look;
    look.width = 56;
    look.height = 56;
    look.caption = word;
    tools::Canvas canvas(look.width, look.height);
    painter.writeCaption(canvas, look);
    canvas.opaqueBounds(x[0], x[1], x[2], x[3]);
  };
  int life[4], longer[4], longest[4];
  written("Life", life);
  written("Defence", longer);
  written("Extraordinarily", longest);
  for (const int* box : {life, longer, longest}) {
    ASSERT_GT(box[2], 0);
    EXPECT_GE(box[0], 5) << "clear of the left side";
    EXPECT_LE(box[0] + box[2], 56 - 5) << "clear of the right side";
  }
  EXPECT_GE(longer[3] * 4, life[3] * 3) << "the longer word is " << longer[3] << " points tall, the short one " << life[3];
}

// Words a button's line cannot hold at the full size go on two lines at a space, as tall as a short
// word's; one long word keeps one line. The button is the bag bar's sale buttons' size.
TEST(SheetCaptions, WordsTooLongForOneLineTakeTwoAtTheirSize)
{
  static const tools::ToolRuntime runtime;
  ASSERT_TRUE(runtime.ok());
  const tools::FramePainter painter(VORN_CAPTION_FONT);
  struct Written {
    int box[4];
    int firstLine;  // rows of the first line of letters, from the top of the words
  };
  const auto written = [&](const std::string& words) {
    tools::FrameLook look;
    look.width = 110;
    look.height = 44;
    look.caption = words;
    tools::Canvas canvas(look.width, look.height);
    painter.writeCaption(canvas, look);
    Written w{};
    canvas.opaqueBounds(w.box[0], w.box[1], w.box[2], w.box[3]);
    for (int y = w.box[1]; y < w.box[1] + w.box[3]; ++y, ++w.firstLine) {
      bool any = false;
      for (int x = 0; x < canvas.width() && !any; ++x) any = canvas.pixel(x, y).a > 0;
      if (!any) break;
    }
    return w;
  };
  const Written shortWord = written("Sell");
  ASSERT_GT(shortWord.box[2], 0);
  for (const char* words : {"Продать несколько", "Ramsch verkaufen", "Mehrere verkaufen"}) {
    SCOPED_TRACE(words);
    const Written w = written(words);
    ASSERT_GT(w.box[2], 0);
    EXPECT_GE(w.firstLine * 10, shortWord.firstLine * 9) << w.firstLine << " rows against " << shortWord.firstLine;
    EXPECT_GT(w.box[3], 2 * w.firstLine - 2) << "two lines";
    EXPECT_GE(w.box[0], 5);
    EXPECT_LE(w.box[0] + w.box[2], 110 - 5);
    EXPECT_GE(w.box[1], 0);
    EXPECT_LE(w.box[1] + w.box[3], 44);
  }
  const Written oneWord = written("Mehrfachverkaufsliste");
  EXPECT_EQ(oneWord.firstLine, oneWord.box[3]) << "a single word stays on one line";
  EXPECT_LE(oneWord.box[0] + oneWord.box[2], 110 - 5);
}

// The frames of a text group write their words at one size in each language, the size the group's
// longest words fit their frame at: a row of tabs whose short and long captions match. Without the
// group the short word is drawn larger.
TEST(SheetCaptions, AGroupsWordsTakeTheSizeItsLongestWordsFitAt)
{
  const fs::path folder = flatTileFolder("sheet_text_group", "id\ten\tru\n1\tNo\tНет\n2\tNo no no\tНетнетнетнетнетнет\n");
  const tools::Colour red = kFlatRed;
  const auto run = [&](const std::string& name, const std::string& options) {
    std::ofstream(folder / (name + ".sheet")) << "short.png 120x80 #8d6e63 text=1 tile=flat.png:0,0" << options << "\n"
                                              << "long.png 120x80 #8d6e63 text=2 tile=flat.png:0,0" << options << "\n";
    return runSheetTool(folder, name);
  };
  // Rows of a frame of the Russian sheet that hold written words.
  const auto wordRows = [&](const std::string& name, const std::string& frame) {
    std::ifstream in(folder / "ResourcesRU" / (name + ".plist"));
    const std::string plist((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch found;
    const std::regex place("<key>" + frame + "</key>\\s*<dict>\\s*<key>frame</key>\\s*<string>\\{\\{(\\d+),(\\d+)\\},\\{(\\d+),(\\d+)\\}\\}");
    if (!std::regex_search(plist, found, place)) return -1;
    const int x0 = std::stoi(found[1]), y0 = std::stoi(found[2]), w = std::stoi(found[3]), h = std::stoi(found[4]);
    tools::Canvas sheet;
    if (!tools::Canvas::loadPng((folder / "ResourcesRU" / (name + ".png")).string(), sheet)) return -1;
    int rows = 0;
    for (int y = y0; y < y0 + h; ++y) {
      bool words = false;
      for (int x = x0; x < x0 + w && !words; ++x) {
        const tools::Colour c = sheet.pixel(x, y);
        words = c.a > 0 && !(c.r == red.r && c.g == red.g && c.b == red.b);
      }
      rows += words;
    }
    return rows;
  };
  ASSERT_TRUE(run("apart", ""));
  ASSERT_TRUE(run("grouped", " textgroup=tabs"));
  const int apartShort = wordRows("apart", "short.png"), apartLong = wordRows("apart", "long.png");
  const int groupedShort = wordRows("grouped", "short.png"), groupedLong = wordRows("grouped", "long.png");
  ASSERT_GT(apartLong, 0);
  EXPECT_GT(apartShort, apartLong + 2) << "on its own the short word is larger";
  EXPECT_NEAR(groupedShort, groupedLong, 1) << "in the group both are one size";
  EXPECT_EQ(groupedLong, apartLong) << "the longest words keep the size they fit at";
  std::ofstream(folder / "wordless.sheet") << "plain.png 40x40 #8d6e63 tile=flat.png:0,0 textgroup=tabs\n";
  EXPECT_FALSE(runSheetTool(folder, "wordless")) << "a group needs words";
}

TEST(SheetShapes, ASkyPalesFromItsTopToItsHorizonAndANightSkyStaysDark)
{
  const auto light = [](tools::Colour c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  const auto sky = [](tools::Colour colour) {
    tools::FrameLook look;
    look.width = 40;
    look.height = 71;
    look.shape = "sky";
    look.colour = colour;
    return tools::FramePainter(VORN_CAPTION_FONT).paint(look);
  };
  ASSERT_TRUE(tools::FramePainter::isKnownShape("sky"));
  const tools::Colour dayColour{142, 197, 240}, nightColour{20, 28, 61};
  const tools::Canvas day = sky(dayColour), night = sky(nightColour);
  for (const tools::Canvas* c : {&day, &night}) {
    const int x = 3, bottom = c->height() - 1;
    EXPECT_EQ(c->pixel(x, 0).a, 255) << "opaque";
    EXPECT_LT(light(c->pixel(x, 0)), light(c->pixel(x, bottom / 2)));
    EXPECT_LT(light(c->pixel(x, bottom / 2)), light(c->pixel(x, bottom)));
  }
  // The colour itself lies between the top and the horizon.
  EXPECT_LT(light(day.pixel(3, 0)), light(dayColour));
  EXPECT_GT(light(day.pixel(3, day.height() - 1)), light(dayColour));
  EXPECT_LT(light(night.pixel(3, night.height() - 1)), 100.0f) << "a night horizon stays dark";
  // Not one flat colour across a row: clouds drift over the upper sky.
  bool varies = false;
  for (int x = 1; x < day.width(); ++x) varies |= light(day.pixel(x, 11)) != light(day.pixel(0, 11));
  EXPECT_TRUE(varies);
}

// The band list names the icons drawn above a clear band for a caption the screen writes; a banded
// frame that writes its own words is a worded plate and stays off it.
TEST(SheetBands, OnlyABandedFrameWithoutWordsIsListed)
{
  const fs::path folder = flatTileFolder("sheet_bands", "id\ten\tzh\n1\tGo\t前往\n");
  struct Case {
    const char* line;
    bool listed;
  };
  const Case cases[] = {
      {"icon.png 80x104 #2e7d32 caption=\"\" tile=flat.png:0,0 band=0,0,0,32", true},
      {"worded.png 220x80 #2e7d32 text=1 tile=flat.png:0,0 band=0,12,0,0", false},
      {"labelled.png 120x40 #2e7d32 label=\"Go\" tile=flat.png:0,0 band=0,0,0,8", false},
      {"plain.png 80x80 #2e7d32 caption=\"\" tile=flat.png:0,0", false},
  };
  for (const Case& c : cases) {
    const std::string name = fs::path(std::string(c.line).substr(0, std::string(c.line).find(' '))).stem().string();
    std::ofstream(folder / (name + ".sheet")) << c.line << "\n";
    ASSERT_TRUE(runSheetTool(folder, name)) << c.line;
    std::ifstream in(folder / (name + ".bands"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(name + ".png") != std::string::npos, c.listed) << c.line;
  }
}
