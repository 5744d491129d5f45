// The screen check on small scenes that show each fault it looks for, and the same scenes mended.
#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/ui/Scale9Sprite.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"
#include "../support/TestLanguages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

USING_NS_CC;

namespace {

// A picture (64x64 unless given) opaque where `opaque(x, y)` holds (x and y in texels, y from the
// top), saved under the test output folder.
template <class Opaque>
std::string writePicture(const std::string& name, Opaque opaque, int width = 64, int height = 64)
{
  const std::string folder = VORN_TEST_OUTPUT;
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + name;
  std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* texel = &rgba[static_cast<size_t>((y * width + x) * 4)];
      texel[0] = texel[1] = texel[2] = 90;
      texel[3] = opaque(x, y) ? 255 : 0;
    }
  }
  Image image;
  EXPECT_TRUE(image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), width, height, 8));
  EXPECT_TRUE(image.saveToFile(path, false));
  return path;
}

class ScreenCheckTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips_btn.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
    _scene = Scene::create();
    _driver.runWithScene(_scene);
  }

  // The button "ShopButton" at (320, 600) in a column of its own with its caption "Shop" over it,
  // the caption's foot `above` points over the button's centre less `foot`.
  Label* shopColumn(MenuItemSprite* item, float foot, float above, Node*& column)
  {
    column = Node::create();
    _scene->addChild(column);
    item->setName("ShopButton");
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(320, 600);
    column->addChild(menu);
    Label* caption = Label::createWithBMFont("font_text_content.fnt", "Shop");
    column->addChild(caption, 1);
    caption->setPosition(320, 600 - foot + above);
    return caption;
  }

  // A layer of its own over the scene holding the button NAME at (200, 300), 56x56 from (172,272).
  Layer* layerWithButton(const std::string& name)
  {
    auto* screen = Layer::create();
    _scene->addChild(screen, 1);
    auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_tips_btn_close.png"), nullptr, nullptr);
    item->setName(name);
    item->setPosition(200, 300);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    screen->addChild(menu);
    return screen;
  }

  Label* label(const std::string& text, const Vec2& at, int z = 0)
  {
    Label* label = Label::createWithBMFont("font_text_content.fnt", text);
    label->setPosition(at);
    _scene->addChild(label, z);
    return label;
  }

  Sprite* sprite(const std::string& frame, const Vec2& at, int z = 0)
  {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(at);
    _scene->addChild(sprite, z);
    return sprite;
  }

  // The faults after one drawn frame, as one text; empty when clean.
  std::string faults(const cocos2d::testing::ScreenCheck::Expect& expect = {})
  {
    _driver.step();
    std::string all;
    for (const std::string& fault : _driver.checkScreen(expect)) {
      all += fault + "\n";
    }
    return all;
  }

  static cocos2d::testing::ScreenCheck::Expect within(const Rect& bounds)
  {
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.bounds = bounds;
    return expect;
  }

  // With the readability rules on, whatever their default.
  static cocos2d::testing::ScreenCheck::Expect readable()
  {
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.readability = true;
    return expect;
  }

  static cocos2d::testing::ScreenCheck::Expect expecting(int fallbackFrames)
  {
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.fallbackFrames = fallbackFrames;
    return expect;
  }

  cocos2d::testing::TestDriver _driver;
  Scene* _scene = nullptr;
};

TEST_F(ScreenCheckTest, LabelsInsideAndApartAreClean)
{
  label("Gold", Vec2(320, 600));
  label("Floor 1", Vec2(320, 500));
  EXPECT_EQ(faults(), "");
}

TEST_F(ScreenCheckTest, ALabelLeavingTheScreenOrItsBoundsIsAFault)
{
  Label* version = label("1.0.0", Vec2(5, 1100));
  EXPECT_NE(faults().find("leaves the screen's rectangle"), std::string::npos);
  version->setPosition(60, 1100);
  EXPECT_EQ(faults(), "");
  // A tablet's picture between bars: the same label is outside it.
  EXPECT_NE(faults(within(Rect(64, 0, 512, 1136))).find("leaves"), std::string::npos);
  version->setVisible(false);
  EXPECT_EQ(faults(within(Rect(64, 0, 512, 1136))), "") << "hidden labels are not seen";
}

TEST_F(ScreenCheckTest, OverlappingLabelsAreAFaultUnlessAnOpaquePictureCoversThem)
{
  Label* gold = label("Gold", Vec2(320, 600));
  Label* reward = label("Explorer reward", Vec2(320, 610));
  EXPECT_NE(faults().find("overlaps"), std::string::npos);
  // Just touching is not overlapping.
  reward->setPosition(320, 600 + gold->getContentSize().height / 2 + reward->getContentSize().height / 2);
  EXPECT_EQ(faults(), "");
  reward->setPosition(320, 610);
  auto* cover = LayerColor::create(Color4B(10, 10, 10, 255), 640, 400);
  cover->setPosition(0, 400);
  _scene->addChild(cover, 5);
  EXPECT_EQ(faults(), "") << "both labels are under the opaque layer";
  cover->setOpacity(128);
  EXPECT_NE(faults().find("overlaps"), std::string::npos) << "a veil leaves them visible";
}

// A dialog over a screen: its panel hides the part of a screen label it covers, so its own text
// written there crosses nothing a player sees; where the panel leaves that part bare, it does.
TEST_F(ScreenCheckTest, ALabelWrittenOnAnOpaquePanelOverAnotherLabelsCoveredPartIsClean)
{
  Label* notes = label("Open 3 chests of any kind", Vec2(180, 640));
  _scene->addChild(LayerColor::create(Color4B(0, 0, 0, 120), 640, 1136), 4);  // the dialog's veil
  auto* panel = LayerColor::create(Color4B(60, 50, 30, 255), 600, 120);
  panel->setPosition(20, notes->getBoundingBox().getMidY() - 120);  // covers the notes' lower half
  _scene->addChild(panel, 5);
  label("The capsule machine opens with the pets.", Vec2(320, notes->getBoundingBox().getMinY()), 6);
  EXPECT_EQ(faults(), "");
  panel->setPositionX(200);  // the crossing is bare
  EXPECT_NE(faults().find("overlaps"), std::string::npos);
  panel->setPositionX(20);
  panel->setOpacity(128);
  EXPECT_NE(faults().find("overlaps"), std::string::npos) << "a veil leaves the notes readable under the tip";
}

// Two lines of a sign turned as one: their upright boxes cross, the lines themselves do not.
TEST_F(ScreenCheckTest, LinesOfATurnedSignAreComparedAsDrawn)
{
  auto* sign = Node::create();
  sign->setPosition(320, 600);
  sign->setRotation(16.5f);
  _scene->addChild(sign);
  Label* title = Label::createWithBMFont("font_text_content.fnt", "Merlin");
  Label* subtitle = Label::createWithBMFont("font_text_content.fnt", "<Sage of the hall>");
  sign->addChild(title);
  sign->addChild(subtitle);
  // Stacked edge to edge with a point between them.
  subtitle->setPosition(0, -(title->getContentSize().height + subtitle->getContentSize().height) / 2 - 1);
  EXPECT_EQ(faults(), "");
  subtitle->setPosition(0, -title->getContentSize().height / 2);
  EXPECT_NE(faults().find("overlaps"), std::string::npos) << "lines that do cross";
}

TEST_F(ScreenCheckTest, TextOverACaptionedFrameIsAFault)
{
  // The OK button's frame has its words drawn in; the dialog strip has none.
  sprite("ui_tips_btn_ok.png", Vec2(320, 300));
  label("Close", Vec2(320, 300), 1);
  const std::string found = faults();
  EXPECT_NE(found.find("caption of sprite of ui_tips_btn.png"), std::string::npos) << found;

  Sprite* strip = sprite("ui_tips_article.png", Vec2(320, 800));
  label("A message", Vec2(320, 800), 1);
  EXPECT_EQ(faults().find("ui_tips.png"), std::string::npos) << "no caption on the strip";
  // An opaque panel between the captioned frame and the text hides the caption.
  strip->setPosition(320, 300);
  strip->setLocalZOrder(0);
  _scene->reorderChild(strip, 0);
  EXPECT_EQ(faults(), "");
}

// Text drawn before a captioned frame lies under it: the frame's words are seen, not written over.
TEST_F(ScreenCheckTest, TextUnderACaptionedFrameIsNotWrittenOverIt)
{
  // The words reach past the frame, so they stay in sight beside it.
  Label* close = label("Close the window and go on", Vec2(320, 300), 1);
  Sprite* ok = sprite("ui_tips_btn_ok.png", Vec2(320 + close->getBoundingBox().size.width / 2, 300));
  _scene->reorderChild(close, 0);
  _scene->reorderChild(ok, 1);
  EXPECT_EQ(faults().find("caption of sprite"), std::string::npos) << faults();
  _scene->reorderChild(close, 2);
  EXPECT_NE(faults().find("caption of sprite of ui_tips_btn.png"), std::string::npos) << "written over the frame";
}

// A frame whose words keep to a part of it (the revive button's left half) takes text on the rest.
TEST_F(ScreenCheckTest, TextBesideAFramesWordsIsNoFault)
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_ui_dead.plist");
  Sprite* button = sprite("ui_btn_gaming_dead_revival.png", Vec2(320, 300));
  ASSERT_EQ(button->getContentSize().width, 220);
  Label* price = label("20", Vec2(320 + 50, 300), 1);
  EXPECT_EQ(faults(), "") << "right of the centre the button has no words";
  price->setPosition(320 - 50, 300);
  EXPECT_NE(faults().find("caption of sprite"), std::string::npos) << "over the words";
  price->setPosition(320 + 50, 300);
  button->setFlippedX(true);
  EXPECT_NE(faults().find("caption of sprite"), std::string::npos) << "a flipped frame counts as words throughout";
}

// Two bitmap-font labels set close may overlap by their letters' clear sides, not by their ink.
TEST_F(ScreenCheckTest, LabelsOverlappingOnlyByTheirLettersClearSidesReadApart)
{
  Label* current = Label::createWithBMFont("font-gaming.fnt", "110/");
  Label* maximum = Label::createWithBMFont("font-gaming.fnt", "110");
  _scene->addChild(current);
  _scene->addChild(maximum);
  const float wCurrent = current->getContentSize().width, wMaximum = maximum->getContentSize().width;
  current->setPosition(300 - wMaximum / 2 + 2, 600);
  maximum->setPosition(300 + wCurrent / 2 - 2, 600);
  EXPECT_EQ(faults(), "") << "boxes 4 points into each other, ink apart";
  maximum->setPosition(300 + wCurrent / 2 - 12, 600);
  EXPECT_NE(faults().find("overlaps"), std::string::npos) << "ink into ink";
}

// Lines set at a pitch below their line height, and a wide centred box round a short line: the
// boxes overlap and cross the screen's edge, the letters do neither.
TEST_F(ScreenCheckTest, LabelsAreJudgedByTheirLettersNotTheirBoxes)
{
  constexpr float kLineHeight = 65, kScale = 0.95f, kPitch = 60, kTop = 900;
  std::vector<Label*> lines;
  for (const char* text : {"Far below the town,", "something has noticed you."}) {
    Label* line = label(text, Vec2(320, kTop - kPitch * float(lines.size())));
    line->setLineHeight(kLineHeight);
    line->setWidth(650);
    line->setScale(kScale);
    line->setAnchorPoint(Vec2(0.5f, 1));
    line->setAlignment(TextHAlignment::CENTER);
    lines.push_back(line);
  }
  Label* hint = label("Now it is your turn.", Vec2(320, 100));
  hint->setWidth(650);
  hint->setAlignment(TextHAlignment::CENTER);
  ASSERT_GT(kLineHeight * kScale - kPitch, 1.5f) << "the boxes overlap by more than touching";
  ASSERT_GT(hint->getBoundingBox().size.width, 640.0f) << "the hint's box is wider than the screen";
  EXPECT_EQ(faults(), "");

  lines[1]->setPositionY(kTop - kPitch / 4);
  EXPECT_NE(faults().find("overlaps"), std::string::npos) << "letters over letters";
  lines[1]->setPositionY(kTop - kPitch);
  hint->setPositionX(60);
  EXPECT_NE(faults().find("leaves the screen's rectangle"), std::string::npos) << "letters off the left edge";
  hint->setPositionX(320);
  hint->setString("A line long enough that its letters run past both edges of this screen, there is no end");
  hint->setWidth(0);
  EXPECT_NE(faults().find("leaves the screen's rectangle"), std::string::npos) << "letters past both edges";
}

TEST_F(ScreenCheckTest, AGlyphTheFontLacksIsAFault)
{
  label("Snow \u2603", Vec2(320, 600));
  const std::string found = faults();
  EXPECT_NE(found.find("missing glyph"), std::string::npos) << found;
}

TEST_F(ScreenCheckTest, TheFallbackFrameIsAFaultUnlessTheScreenExpectsIt)
{
  const cocos2d::testing::LogAllowance missing("'no_such_frame.png' not found");
  sprite("no_such_frame.png", Vec2(320, 600));
  EXPECT_NE(faults().find("1 sprites show the fallback frame, 0 expected"), std::string::npos);
  EXPECT_EQ(faults(expecting(1)), "");
}

TEST_F(ScreenCheckTest, ALabelWiderThanThePanelItIsWrittenOnIsAFault)
{
  Sprite* panel = sprite("ui_tips_article.png", Vec2(320, 600));  // 520 wide
  Label* title = Label::createWithBMFont("font_text_content.fnt", "You received");
  title->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
  panel->addChild(title);
  EXPECT_EQ(faults(), "");
  title->setString("You received a reward far too long for the panel it is written on");
  ASSERT_GT(title->getContentSize().width, panel->getContentSize().width);
  EXPECT_NE(faults().find("is wider than its panel sprite of ui_tips.png"), std::string::npos);
  // Written beside the panel, not on it: the panel does not bound it.
  title->setString("Gold");
  title->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height + 40);
  EXPECT_EQ(faults(), "");
}

TEST_F(ScreenCheckTest, TextSpillingOutOfTheSkeletonItIsWrittenOnIsAFault)
{
  auto* bubble = spine::SkeletonAnimation::createWithFile("fx_entrancechat.json", "fx_entrancechat_sheet.atlas", 1);
  ASSERT_NE(bubble, nullptr);
  bubble->setPosition(320, 600);
  _scene->addChild(bubble);
  const Rect box = bubble->getBoundingBox();
  ASSERT_GT(box.size.height, 40);
  Label* line = Label::createWithBMFont("font_text_content.fnt", "Hello");
  line->setPosition(box.getMidX() - 320, box.getMidY() - 600);
  bubble->addChild(line);
  EXPECT_EQ(faults(), "");
  // Half of it above the bubble's top.
  line->setPosition(box.getMidX() - 320, box.getMaxY() - 600 - line->getContentSize().height / 4);
  EXPECT_NE(faults().find("spills out of its figure"), std::string::npos);
}

TEST_F(ScreenCheckTest, LettersOfAnotherScriptThanTheLanguagesAreAFault)
{
  using Script = cocos2d::testing::ScreenCheck::Script;
  const struct {
    const char* text;
    Script script;
    bool fault;
  } cases[] = {
      {"背包", Script::Latin, true},        {"Bag 背包", Script::Latin, true}, {"Bag x3 99%", Script::Latin, false},
      {"背包", Script::Han, false},         {"BAG", Script::Han, true},        {"攻击 ATK", Script::Han, true},
      {"x3 金币 +25 (99%)", Script::Han, false}, {"ゴールド", Script::Latin, true}, {"BAG 背包", Script::Any, false},
      {"卡册 Lv.9", Script::Han, false},    {"Lvl 9", Script::Han, true},
  };
  Label* shown = label("", Vec2(320, 600));
  for (const auto& c : cases) {
    // Drawn in a font holding its letters: the Chinese folder's, the Japanese one's for kana.
    const bool kana = std::string(c.text).find("\u30b4") != std::string::npos;
    shown->setBMFontFilePath(kana ? "ResourcesJP/font_text_content.fnt" : "ResourcesCN/font_text_content.fnt");
    shown->setString(c.text);
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.script = c.script;
    EXPECT_EQ(faults(expect).find("letters in a screen of another script") != std::string::npos, c.fault) << c.text;
  }
  // A player's name is what the player typed.
  shown->setString("ID12345678");
  cocos2d::testing::ScreenCheck::Expect named;
  named.script = Script::Han;
  EXPECT_NE(faults(named), "");
  named.foreignTexts = {"ID12345678"};
  EXPECT_EQ(faults(named), "");
}

TEST_F(ScreenCheckTest, AWordBrokenBetweenTwoLinesIsAFaultInALanguageWrittenWithSpaces)
{
  const struct {
    const char* text;
    bool breakAnywhere;
    bool fault;
  } cases[] = {
      {"Toughness", false, true},             // one word wider than its box, cut per letter
      {"Skill Toughness", true, true},        // a label breaking between any two letters
      {"Tough ness and more", false, false},  // wrapped at spaces
      {"Fire-ball Fire-ball", false, false},  // cut after a hyphen
      {"Tough\nness", false, false},          // a line break the text asks for
  };
  const char* lang = std::getenv("LANG");
  const std::string before = lang ? lang : "";
  // A bitmap-font label and a system font label of the same width.
  Label* bitmap = label("", Vec2(320, 600));
  Label* system = Label::createWithSystemFont("", "Arial", 24);
  system->setPosition(320, 300);
  _scene->addChild(system);
  for (Label* shown : {bitmap, system}) {
    shown->setWidth(110);
    for (const auto& c : cases) {
      shown->setLineBreakWithoutSpace(c.breakAnywhere);
      shown->setString(c.text);
      ASSERT_GE(shown->getStringNumLines(), 2) << c.text;
      test_support::useLocale(test_support::kGerman.locale);
      EXPECT_EQ(faults().find("between two lines") != std::string::npos, c.fault) << c.text;
      // Chinese and Japanese lines break between any two characters.
      test_support::useLocale(test_support::kChinese.locale);
      EXPECT_EQ(faults().find("between two lines"), std::string::npos) << c.text;
    }
    shown->setString("");
  }
  Label* shown = bitmap;
  test_support::useLocale(test_support::kEnglish.locale);
  // A word that fits its box whole is no fault.
  shown->setLineBreakWithoutSpace(false);
  shown->setWidth(400);
  shown->setString("Toughness");
  EXPECT_EQ(faults(), "");
  test_support::useLocale(before.c_str());
}

TEST_F(ScreenCheckTest, AButtonPartlyUnderAPictureOrButtonDrawnAfterItIsAFault)
{
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_tips_btn_ok.png"), nullptr, nullptr);
  item->setName("BuyButton");
  Menu* menu = Menu::create(item, nullptr);
  menu->setPosition(Vec2::ZERO);
  item->setPosition(320, 300);  // 180x64
  _scene->addChild(menu, 1);
  EXPECT_EQ(faults(), "");
  Sprite* panel = sprite("ui_tips_article.png", Vec2(320, 300 + 48), 2);  // covers the button's top half
  std::string found = faults();
  EXPECT_NE(found.find("node 'BuyButton' at"), std::string::npos) << found;
  EXPECT_NE(found.find("is partly under sprite of ui_tips.png"), std::string::npos) << found;
  // A passing notice laid over it on purpose.
  cocos2d::testing::ScreenCheck::Expect notice;
  notice.overlays = {"Notice"};
  panel->setName("Notice");
  EXPECT_EQ(faults(notice), "");
  // A knob drawn on the button is part of its face.
  panel->setName("");
  panel->setScale(0.1f);
  panel->setPosition(320, 300);
  EXPECT_EQ(faults(), "");
  panel->setScale(1.0f);
  panel->setPosition(320, 300 + 48);
  // Drawn before the button, the panel is its background.
  _scene->reorderChild(panel, 0);
  EXPECT_EQ(faults(), "");
  // A second button drawn over half of it.
  _scene->reorderChild(panel, 2);
  panel->setPosition(320, 800);
  auto* other = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_tips_btn_ok.png"), nullptr, nullptr);
  other->setPosition(320 + 90, 300);
  _scene->addChild(Menu::create(other, nullptr), 3);
  other->getParent()->setPosition(Vec2::ZERO);
  EXPECT_NE(faults().find("is partly under"), std::string::npos);
  // Wholly behind a dialog's veil, it is not seen at all.
  _scene->addChild(LayerColor::create(Color4B(0, 0, 0, 160), 640, 1136), 4);
  other->setVisible(false);
  EXPECT_EQ(faults(), "");
}

TEST_F(ScreenCheckTest, AFigureDrawnOverTheHeroesHeadIsAFault)
{
  Node* map = Node::create();
  _scene->addChild(map);
  Sprite* hero = Sprite::createWithSpriteFrameName("ui_tips_btn_close.png");  // 56x56
  hero->setPosition(320, 600);
  map->addChild(hero, 5);
  Sprite* brazier = Sprite::createWithSpriteFrameName("ui_tips_btn_close.png");
  brazier->setPosition(320, 600 + 40);  // the cell above, reaching down over the head
  map->addChild(brazier, 6);
  cocos2d::testing::ScreenCheck::Expect expect;
  expect.figure = hero;
  EXPECT_NE(faults(expect).find("is drawn over the head of"), std::string::npos);
  // Drawn behind the hero, it stands behind its head.
  map->reorderChild(brazier, 4);
  EXPECT_EQ(faults(expect), "");
  // In front of the hero's feet is not its head.
  map->reorderChild(brazier, 6);
  brazier->setPosition(320, 600 - 40);
  EXPECT_EQ(faults(expect), "");
  // Outside the hero's layer (the screen's controls) it is not checked.
  brazier->setPosition(320, 640);
  brazier->retain();
  brazier->removeFromParent();
  _scene->addChild(brazier, 9);
  brazier->release();
  EXPECT_EQ(faults(expect), "");
}

// A label drawn below the readable glyph height, by its own scale, its parents' or its font size;
// Han characters need more height than letters.
TEST_F(ScreenCheckTest, ALabelDrawnTooSmallToReadIsAFault)
{
  constexpr float kContentFontSize = 24;  // font_text_content.fnt
  constexpr float kMin = cocos2d::testing::ScreenCheck::kMinGlyphHeight;
  constexpr float kMinHan = cocos2d::testing::ScreenCheck::kMinHanGlyphHeight;
  const struct {
    const char* what;
    const char* text;
    float scale, parentScale, systemSize;  // systemSize 0: the bitmap font
    bool fault;
    const char* allowed;  // the screen's allowance for a small label
  } cases[] = {
      {"shrunk to fit", "Erstkaufgeschenk", 0.9f * kMin / kContentFontSize, 1, 0, true, nullptr},
      {"at the minimum", "Erstkaufgeschenk", kMin / kContentFontSize, 1, 0, false, nullptr},
      {"its holder shrunk", "Erstkaufgeschenk", kMin / kContentFontSize, 0.9f, 0, true, nullptr},
      {"its holder grown", "Erstkaufgeschenk", 0.9f * kMin / kContentFontSize, 1.2f, 0, false, nullptr},
      {"Han at the letters' minimum", "首充礼包", kMin / kContentFontSize, 1, 0, true, nullptr},
      {"Han at its minimum", "首充礼包", kMinHan / kContentFontSize, 1, 0, false, nullptr},
      {"a small system font", "Erstkaufgeschenk", 1, 1, kMin - 2, true, nullptr},
      {"a system font at the minimum", "Erstkaufgeschenk", 1, 1, kMin, false, nullptr},
      // A screen allows one label by its node path's end; the allowance covers no other label.
      {"allowed by its path's end", "Erstkaufgeschenk", 0.9f * kMin / kContentFontSize, 1, 0, false, "Caption/#0"},
      {"allowed by its holder's name only", "Erstkaufgeschenk", 0.9f * kMin / kContentFontSize, 1, 0, true, "Caption"},
      {"allowed by part of a name", "Erstkaufgeschenk", 0.9f * kMin / kContentFontSize, 1, 0, true, "aption/#0"},
  };
  auto* holder = Node::create();
  holder->setName("Caption");
  holder->setPosition(320, 600);
  _scene->addChild(holder);
  for (const auto& c : cases) {
    holder->removeAllChildren();
    Label* caption = c.systemSize > 0 ? Label::createWithSystemFont(c.text, "Arial", c.systemSize)
                                      : Label::createWithBMFont("ResourcesCN/font_text_content.fnt", c.text);
    caption->setScale(c.scale);
    holder->setScale(c.parentScale);
    holder->addChild(caption);
    cocos2d::testing::ScreenCheck::Expect expect = readable();
    expect.script = cocos2d::testing::ScreenCheck::Script::Any;
    if (c.allowed) expect.smallLabels.push_back({c.allowed, "the caption's fixed font scale"});
    const std::string found = faults(expect);
    EXPECT_EQ(found.find("below the readable") != std::string::npos, c.fault) << c.what << "\n" << found;
    if (c.fault) {
      EXPECT_NE(found.find("label '" + std::string(c.text) + "' at Caption/#0 is drawn"), std::string::npos) << found;
    }
  }
}

// A picture drawn after a label over part of its letters hides them; its transparent texels, its own
// background and its own parts do not, and a label wholly under a picture is not seen at all.
TEST_F(ScreenCheckTest, ALabelPartlyUnderAPictureDrawnAfterItIsAFault)
{
  // A 64x64 picture opaque on its left half only.
  const std::string halfPath = writePicture("half_opaque.png", [](int x, int) { return x < 32; });
  Label* title = label("First gift", Vec2(320, 600));
  const Rect box = title->getBoundingBox();
  Sprite* badge = Sprite::create(halfPath);
  ASSERT_NE(badge, nullptr);
  // The opaque half over the title's right end.
  badge->setPosition(box.getMaxX(), 600);
  _scene->addChild(badge, 1);
  std::string found = faults(readable());
  EXPECT_NE(found.find("label 'First gift' at #"), std::string::npos) << found;
  EXPECT_NE(found.find("under sprite of half_opaque.png"), std::string::npos) << found;
  {
    // A screen whose layout puts the badge there allows that label, and only that one.
    title->setName("Title");
    cocos2d::testing::ScreenCheck::Expect allowed = readable();
    allowed.coveredLabels.push_back({"Title", "the badge's fixed place"});
    EXPECT_EQ(faults(allowed), "");
    allowed.coveredLabels = {{"Other", "another label's place"}};
    EXPECT_NE(faults(allowed).find("under sprite of half_opaque.png"), std::string::npos);
    title->setName("");
  }
  // Its clear half over the title's start; flipped, its opaque half.
  badge->setPosition(box.getMinX(), 600);
  EXPECT_EQ(faults(readable()), "") << "transparent texels hide nothing";
  badge->setFlippedX(true);
  EXPECT_NE(faults(readable()).find("under sprite of half_opaque.png"), std::string::npos);
  // Drawn before the title, it is the title's background; added light brightens the letters.
  _scene->reorderChild(badge, -1);
  EXPECT_EQ(faults(readable()), "");
  _scene->reorderChild(badge, 1);
  badge->setBlendFunc(BlendFunc::ADDITIVE);
  EXPECT_EQ(faults(readable()), "");
  badge->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
  badge->setFlippedX(false);
  // A corner of an opaque layer over the title's last letters.
  badge->setVisible(false);
  auto* panel = LayerColor::create(Color4B(40, 40, 40, 255), 300, 300);
  panel->setPosition(box.getMaxX() - box.size.width / 4, 600 - 300 + 4);
  _scene->addChild(panel, 2);
  EXPECT_NE(faults(readable()).find("under node"), std::string::npos);
  panel->setPosition(box.getMaxX() + 2, 600 - 150);
  EXPECT_EQ(faults(readable()), "") << "beside the title";
  // Wholly under the panel, the title is hidden.
  panel->setPosition(box.getMinX() - 10, 600 - 150);
  EXPECT_EQ(faults(readable()), "");
  {
    // Every letter under the panel while the laid-out box sticks out of it: hidden too; with
    // part of its letters clear, it is a fault.
    title->setVisible(false);
    auto* wide = Label::createWithBMFont("font_text_content.fnt", "Fox\n\n", TextHAlignment::CENTER, 600);
    wide->setPosition(320, 300);
    _scene->addChild(wide, 1);
    // "Fox" is some 45 points wide in the middle of the top of its three lines.
    const float line = wide->getContentSize().height / 3;
    auto* cover = LayerColor::create(Color4B(40, 40, 40, 255), 120, line + 8);
    cover->setPosition(320 - 60, 300 + line / 2 - 4);
    _scene->addChild(cover, 2);
    EXPECT_EQ(faults(readable()), "");
    cover->setPosition(320, 300 + line / 2 - 4);
    EXPECT_NE(faults(readable()).find("label 'Fox\n\n'"), std::string::npos);
    cover->removeFromParent();
    wide->removeFromParent();
    title->setVisible(true);
  }
  {
    // A label across the window's left edge: its letters off the window are not seen, so with every
    // letter on the window under a panel it is hidden; with half of those clear it is a fault.
    title->setVisible(false);
    Label* edge = label("Half off", Vec2(0, 300));
    const Rect edgeBox = edge->getBoundingBox();
    auto* shade = LayerColor::create(Color4B(40, 40, 40, 255), edgeBox.getMaxX() + 10, 80);
    shade->setPosition(0, 260);
    _scene->addChild(shade, 2);
    cocos2d::testing::ScreenCheck::Expect wide = readable();
    wide.bounds = Rect(-400, 0, 1440, 1136);
    EXPECT_EQ(faults(wide), "");
    shade->setContentSize(Size(edgeBox.getMaxX() / 2, 80));
    EXPECT_NE(faults(wide).find("label 'Half off'"), std::string::npos);
    shade->removeFromParent();
    edge->removeFromParent();
    title->setVisible(true);
  }
  panel->removeFromParent();
  // A picture the label holds (an icon set on its end) is part of it.
  badge->setVisible(true);
  badge->retain();
  badge->removeFromParent();
  title->addChild(badge);
  badge->release();
  badge->setPosition(title->getContentSize().width, title->getContentSize().height / 2);
  EXPECT_EQ(faults(readable()), "");
  title->setVisible(false);
  // A line of a list scrolled to the view's edge passes under the frame drawn there.
  auto* view = extension::ScrollView::create(Size(300, 100));
  view->setPosition(100, 200);
  _scene->addChild(view);
  Label* line = Label::createWithBMFont("font_text_content.fnt", "A scrolled line");
  line->setPosition(150, 0);
  view->getContainer()->addChild(line);
  auto* edge = LayerColor::create(Color4B(40, 40, 40, 255), 300, 12);
  edge->setPosition(100, 200);
  _scene->addChild(edge, 1);
  EXPECT_EQ(faults(readable()), "");
  line->setPosition(150, 16);
  EXPECT_NE(faults(readable()).find("label 'A scrolled line'"), std::string::npos) << "inside the view, under the frame";
}


// A menu of one button showing a frame, named, at a place.
MenuItemSprite* button(Scene* scene, const std::string& name, const Vec2& at, int z = 1,
                       const std::string& frame = "ui_tips_btn_close.png")
{
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), nullptr, nullptr);
  item->setName(name);
  item->setPosition(at);
  Menu* menu = Menu::create(item, nullptr);
  menu->setPosition(Vec2::ZERO);
  scene->addChild(menu, z);
  return item;
}

// Words written across a button they do not name, over it or under it; its own words on its face
// and its caption beside it are no fault.
TEST_F(ScreenCheckTest, ALabelOverAButtonItDoesNotBelongToIsAFault)
{
  MenuItemSprite* dice = button(_scene, "FaceButton", Vec2(200, 300));  // 56x56
  MenuItemSprite* start = button(_scene, "StartButton", Vec2(400, 300));
  Label* own = Label::createWithBMFont("font_text_content.fnt", "9");
  own->setPosition(28, 28);
  dice->addChild(own);
  Label* caption = label("Face", Vec2(200, 300 - 28 - 14));
  caption->setName("FaceCaption");
  Label* sideCaption = label("Start", Vec2(400, 300 - 28 - 14));
  EXPECT_EQ(faults(), "") << "its own digit and its caption below it";
  // The screen's title, written in its banner, moved onto the button.
  Node* banner = Node::create();
  banner->setName("Banner");
  _scene->addChild(banner, 2);
  Label* title = Label::createWithBMFont("font_text_content.fnt", "Create your hero");
  title->setPosition(200, 300);
  banner->addChild(title);
  std::string found = faults();
  EXPECT_NE(found.find("label 'Create your hero' at Banner/#0 lies over node 'FaceButton'"), std::string::npos) << found;
  _scene->reorderChild(banner, 0);
  found = faults();
  EXPECT_NE(found.find("lies under node 'FaceButton'"), std::string::npos) << found;
  // The caption of one button, drawn in it, stretched under the next one.
  title->setVisible(false);
  sideCaption->setVisible(false);
  caption->retain();
  caption->removeFromParent();
  caption->setString("Face of the hero, random");
  caption->setPosition(28, -14);
  dice->addChild(caption);
  caption->release();
  start->setPosition(300, 260);
  found = faults();
  EXPECT_NE(found.find("label 'Face of the hero, random' (FaceCaption) at"), std::string::npos) << found;
  EXPECT_NE(found.find("lies under node 'StartButton'"), std::string::npos) << found;
  cocos2d::testing::ScreenCheck::Expect allowed;
  allowed.labelsOverButtons = {{"FaceCaption", "StartButton", "the caption runs under the start plate by the row's spacing"}};
  found = faults(allowed);
  EXPECT_EQ(found.find("node 'StartButton'"), std::string::npos) << found;
  // Behind a dialog's veil laid between them, the button is not seen.
  caption->setString("Face");
  sideCaption->setVisible(true);
  start->setPosition(400, 300);
  title->setVisible(true);
  _scene->addChild(LayerColor::create(Color4B(0, 0, 0, 160), 640, 1136), 1);
  _scene->reorderChild(banner, 3);
  EXPECT_EQ(faults().find("FaceButton"), std::string::npos);
}

// Words in a button's cell are its own: a level on a plate across its foot, in the button's small
// holder or in a column of several buttons. Words on a wider plate, or in a neighbour's cell, over
// it are not; nor are words under a lone button, while a layer spread over their whole place (a HUD
// over the map) leaves what it covers to the covered-label rule.
TEST_F(ScreenCheckTest, WordsInAButtonsCellAreItsOwn)
{
  const auto slot = [](Node* holder, const std::string& name, const Vec2& at) {
    auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_tips_btn_close.png"), nullptr, nullptr);
    item->setName(name);
    item->setPosition(at);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    holder->addChild(menu);
    return item;  // 56x56
  };
  // The plate's middle on the button's foot, wholly in the holder's space.
  const auto levelOn = [](Node* holder, const Vec2& foot, float width) {
    auto* plate = LayerColor::create(Color4B(60, 40, 20, 255), width, 20);
    plate->setPosition(foot.x - width / 2, foot.y - 10);
    holder->addChild(plate, 1);
    Label* level = Label::createWithBMFont("font_text_content.fnt", "Lv.1");
    level->setPosition(width / 2, 10);
    plate->addChild(level);
    return plate;
  };
  Node* cell = Node::create();
  cell->setPosition(200, 300);
  _scene->addChild(cell);
  slot(cell, "PearlButton", Vec2::ZERO);
  Node* pearlPlate = levelOn(cell, Vec2(0, -28), 56);
  Node* column = Node::create();
  _scene->addChild(column);
  auto* background = LayerColor::create(Color4B(30, 30, 30, 255), 120, 400);
  background->setPosition(360, 300);
  column->addChild(background, -1);
  for (int k = 0; k < 2; ++k) slot(column, "Slot" + std::to_string(k), Vec2(420, 380 + 160 * k));
  Node* strip = levelOn(column, Vec2(420, 352), 60);
  EXPECT_EQ(faults(), "") << "each level on its plate across its own button's foot";
  // A banner wider than the cell, across the slot's foot, is not the slot's plate.
  strip->setContentSize(Size(300, 20));
  strip->setPositionX(420 - 150);
  strip->getChildren().front()->setPositionX(150);
  std::string found = faults();
  EXPECT_NE(found.find("label 'Lv.1' at #1/"), std::string::npos) << found;
  EXPECT_NE(found.find("lies over node 'Slot0'"), std::string::npos) << found;
  strip->setVisible(false);
  // The pearl's level moved onto the next pearl's button, in its own cell.
  Node* next = Node::create();
  next->setPosition(300, 300);
  _scene->addChild(next, -1);
  slot(next, "NextPearlButton", Vec2::ZERO);
  pearlPlate->setPosition(100 - 28, -10);
  found = faults();
  EXPECT_NE(found.find("/#1/#0 lies over node 'NextPearlButton'"), std::string::npos) << found;
  pearlPlate->setPosition(-28, -28 - 10);
  // A subtitle on the map under the button of a HUD spread over the map's whole place.
  Node* map = Node::create();
  _scene->addChild(map);
  Label* subtitle = Label::createWithBMFont("font_text_content.fnt", "<Record Player>");
  subtitle->setPosition(520, 900);
  map->addChild(subtitle);
  Node* hud = Node::create();
  _scene->addChild(hud);
  for (float y : {0.0f, 1076.0f}) {
    auto* bar = LayerColor::create(Color4B(20, 20, 20, 255), 640, 60);
    bar->setPosition(0, y);
    hud->addChild(bar);
  }
  Node* side = Node::create();
  hud->addChild(side);
  slot(side, "FundButton", Vec2(590, 900));
  found = faults();
  EXPECT_EQ(found.find("it does not belong to"), std::string::npos) << found;
  EXPECT_NE(found.find("label '<Record Player>' at #3/#0"), std::string::npos) << "the covered-label rule's: " << found;
  // Without the HUD's bars the button is a lone one drawn over the subtitle.
  for (Node* bar : std::vector<Node*>(hud->getChildren().begin(), hud->getChildren().end())) bar->setVisible(bar == side);
  found = faults();
  EXPECT_NE(found.find("label '<Record Player>' at #3/#0 lies under node 'FundButton'"), std::string::npos) << found;
}

// A button is wholly under another button or picture of about its size drawn after it: it cannot
// be tapped. From a fifth of its area on it is partly under one.
TEST_F(ScreenCheckTest, AButtonUnderAnotherButtonOrPictureIsAFaultByHowMuchIsCovered)
{
  MenuItemSprite* face = button(_scene, "FaceButton", Vec2(200, 300));
  const float side = face->getContentSize().width;
  ASSERT_EQ(side, face->getContentSize().height);
  auto* cover = LayerColor::create(Color4B(40, 40, 40, 255), side, side);
  _scene->addChild(cover, 2);
  const struct {
    float share;
    const char* fault;  // nullptr: clean
  } cases[] = {{0.19f, nullptr}, {0.21f, "is partly under"}, {0.89f, "is partly under"}, {0.91f, "is hidden under"},
               {1.0f, nullptr}};  // a picture of just its box is its face, drawn beside it
  for (const auto& c : cases) {
    cover->setPosition(200 - side / 2 + side * (1 - c.share), 300 - side / 2);
    const std::string found = faults();
    if (!c.fault) {
      EXPECT_EQ(found, "") << c.share;
    } else {
      EXPECT_NE(found.find(std::string("node 'FaceButton' at (172.0,272.0 56.0x56.0) ") + c.fault), std::string::npos)
          << c.share << ": " << found;
      EXPECT_EQ(found.find("is hidden under") != std::string::npos, c.share >= 0.9f) << c.share << ": " << found;
    }
  }
  // Two pictures each over half of it (and past its box: no face of it) hide it together.
  cover->setContentSize(Size(side / 2, side + 8));
  cover->setPosition(200 - side / 2, 300 - side / 2 - 4);
  auto* other = LayerColor::create(Color4B(40, 40, 40, 255), side / 2, side + 8);
  other->setPosition(200, 300 - side / 2 - 4);
  _scene->addChild(other, 2);
  EXPECT_NE(faults().find("node 'FaceButton' at (172.0,272.0 56.0x56.0) is hidden under"), std::string::npos);
  other->removeFromParent();
  EXPECT_EQ(faults().find("is hidden under"), std::string::npos);
  cover->setContentSize(Size(side, side));
  cocos2d::testing::ScreenCheck::Expect named;
  named.hiddenButtons = {{"FaceButton", "stands under the start plate until a face is chosen"}};
  EXPECT_EQ(faults(named), "");
  // Drawn in a clipping node, the cover hides the button only where the stencil lets it show: over
  // most of the button and past its box, so that only the clipping clears it.
  cover->setPosition(200 - side / 2 + side * 0.05f, 300 - side / 2);
  ASSERT_NE(faults().find("node 'FaceButton' at (172.0,272.0 56.0x56.0) is hidden under"), std::string::npos);
  cover->retain();
  cover->removeFromParent();
  Sprite* stencil = Sprite::createWithSpriteFrameName("ui_tips_btn_close.png");
  ASSERT_EQ(stencil->getContentSize(), Size(side, side));
  auto* clipper = ClippingNode::create(stencil);
  clipper->addChild(cover);
  cover->release();
  _scene->addChild(clipper, 2);
  const struct {
    bool inverted;
    float stencilX;
    bool hidden;
  } clips[] = {
      {true, 200, false},  // a hole cut over the button (a reveal)
      {true, 400, true},
      {false, 400, false},  // drawn only beside the button
      {false, 200, true},
  };
  for (const auto& c : clips) {
    clipper->setInverted(c.inverted);
    stencil->setPosition(c.stencilX, 300);
    EXPECT_EQ(faults().find("node 'FaceButton' at (172.0,272.0 56.0x56.0) is hidden under") != std::string::npos, c.hidden)
        << "inverted " << c.inverted << ", stencil at " << c.stencilX;
  }
  // Under an alpha threshold only the stencil's opaque texels mark it: a ring round the button lets
  // the cover show on the ring alone.
  const std::string ring = writePicture("stencil_ring.png", [](int x, int y) { return x < 4 || y < 4 || x >= 60 || y >= 60; });
  Sprite* rim = Sprite::create(ring);
  rim->setPosition(200, 300);
  stencil->retain();  // put back below
  clipper->setStencil(rim);
  clipper->setInverted(false);
  for (const float threshold : {0.5f, 1.0f}) {
    clipper->setAlphaThreshold(threshold);
    EXPECT_EQ(faults().find("node 'FaceButton' at (172.0,272.0 56.0x56.0) is hidden under") != std::string::npos,
              threshold >= 1)
        << "threshold " << threshold;
  }
  // A stencil drawn as shapes is not read: the covers it clips are not taken to hide, inverted or not.
  auto* shapes = DrawNode::create();
  const Vec2 corners[] = {Vec2(380, 280), Vec2(420, 280), Vec2(420, 320), Vec2(380, 320)};
  shapes->drawPolygon(corners, 4, Color4F::WHITE, 0, Color4F::WHITE);
  clipper->setStencil(shapes);
  for (const bool inverted : {false, true}) {
    clipper->setInverted(inverted);
    EXPECT_EQ(faults(), "") << "shapes, inverted " << inverted;
  }
  clipper->setStencil(stencil);
  stencil->release();
  clipper->setAlphaThreshold(1);
  stencil->setVisible(false);
  clipper->setInverted(false);
  EXPECT_EQ(faults(), "") << "without a shown stencil a clipping node draws nothing";
  clipper->setInverted(true);
  EXPECT_NE(faults().find("is hidden under"), std::string::npos) << "unless it is inverted";
  // Under another button drawn later.
  cover->setVisible(false);
  MenuItemSprite* start = button(_scene, "StartButton", Vec2(200, 300), 3, "ui_tips_btn_ok.png");
  EXPECT_NE(faults().find("node 'FaceButton' at (172.0,272.0 56.0x56.0) is hidden under"), std::string::npos);
  start->setVisible(false);
  // Its copy drawn over it in its place takes the tap for it; moved aside, it hides it.
  MenuItemSprite* copy = button(_scene, "FaceButton", Vec2(200, 300), 3);
  EXPECT_EQ(faults(), "");
  copy->setPosition(203, 300);
  EXPECT_NE(faults().find("node 'FaceButton' at (172.0,272.0 56.0x56.0) is hidden under"), std::string::npos);
  copy->setVisible(false);
  // A screen laid over it, or a dialog's veil; a veil only the button's size is no dialog's.
  start->setVisible(false);
  auto* screen = Layer::create();
  _scene->addChild(screen, 4);
  auto* backdrop = LayerColor::create(Color4B(40, 40, 40, 255), 640, 1136);
  screen->addChild(backdrop);
  EXPECT_EQ(faults(), "");
  screen->removeFromParent();
  cover->setVisible(true);
  cover->setContentSize(Size(640, 1136));
  cover->setPosition(0, 0);
  cover->setOpacity(160);
  EXPECT_EQ(faults(), "");
  cover->setContentSize(Size(side, side));
  cover->setPosition(200 - side / 2, 300 - side / 2);
  EXPECT_EQ(faults(), "") << "seen through a glow";
  button(_scene, "ShadeButton", Vec2(200, 300), 5, "ui_tips_btn_ok.png");
  EXPECT_NE(faults().find("node 'FaceButton' at (172.0,272.0 56.0x56.0) is hidden under"), std::string::npos)
      << "a glow over it does not clear what else hides it";
}

// Behind a dialog's veil (a translucent picture from six times its area over its whole box, where no
// hole is cut over it) a button is not offered; a smaller one, one only partly over it or one with a
// hole over it leaves it judged, here under another button. A cover not wholly opaque hides nothing.
TEST_F(ScreenCheckTest, AButtonBehindAVeilIsNotOfferedWhereTheVeilShows)
{
  button(_scene, "FaceButton", Vec2(200, 300));  // 56x56 from (172,272)
  MenuItemSprite* shade = button(_scene, "ShadeButton", Vec2(200, 300), 5, "ui_tips_btn_ok.png");
  auto* clipper = ClippingNode::create(Sprite::createWithSpriteFrameName("ui_tips_btn_close.png"));
  clipper->setInverted(true);
  clipper->getStencil()->setPosition(500, 900);
  _scene->addChild(clipper, 6);
  auto* veil = LayerColor::create(Color4B(0, 0, 0, 190));
  clipper->addChild(veil);
  const struct {
    float times;  // the button's area
    float shift;  // of the veil's box off the button's middle, across
    float hole;   // where the stencil's hole stands across
    bool judged;
  } cases[] = {
      {6.1f, 0, 500, false},
      {5.9f, 0, 500, true},
      {40, 0, 500, false},
      {40, 160, 500, true},  // its box ends 11 points into the button
      {40, 0, 200, true},    // a hole over the button
  };
  for (const auto& c : cases) {
    const float wide = std::sqrt(c.times * 56 * 56);
    veil->setContentSize(Size(wide, wide));
    veil->setPosition(200 + c.shift - wide / 2, 300 - wide / 2);
    clipper->getStencil()->setPosition(c.hole, 300);
    EXPECT_EQ(faults().find("node 'FaceButton' at (172.0,272.0 56.0x56.0) is hidden under") != std::string::npos, c.judged)
        << c.times << " times, shifted " << c.shift << ", hole at " << c.hole;
  }
  veil->setVisible(false);
  shade->setVisible(false);
  // A picture a shade short of opaque, past the button's box, hides nothing.
  auto* tint = LayerColor::create(Color4B(40, 40, 40, 255), 70, 70);
  tint->setPosition(165, 265);
  _scene->addChild(tint, 5);
  EXPECT_NE(faults().find("node 'FaceButton' at (172.0,272.0 56.0x56.0) is hidden under"), std::string::npos);
  tint->setOpacity(254);
  EXPECT_EQ(faults(), "");
}

// A large panel or a backdrop over the whole window drawn over a button hides it when it is of the
// button's own layer; one of a dialog layer laid over the screen is a screen over it.
TEST_F(ScreenCheckTest, AButtonUnderALargePanelOfItsOwnLayerIsHidden)
{
  Layer* screen = layerWithButton("ShopButton");
  auto* panel = LayerColor::create(Color4B(90, 60, 30, 255), 400, 300);  // about 38 times the button
  panel->setPosition(100, 150);
  screen->addChild(panel, 2);
  EXPECT_NE(faults().find("node 'ShopButton' at (172.0,272.0 56.0x56.0) is hidden under"), std::string::npos);
  auto* dialog = Layer::create();
  _scene->addChild(dialog, 2);
  panel->retain();
  panel->removeFromParent();
  dialog->addChild(panel);
  panel->release();
  EXPECT_EQ(faults(), "") << "a dialog laid over the screen";
  // A picture of another layer below six times the button's area over it hides it (a map's monster
  // over a button of the bar); from six times it is a screen laid over it.
  for (const float times : {5.9f, 6.1f}) {
    const float wide = std::sqrt(times * 56 * 56);
    panel->setContentSize(Size(wide, wide));
    panel->setPosition(200 - wide / 2, 300 - wide / 2);
    EXPECT_EQ(faults().find("node 'ShopButton' at (172.0,272.0 56.0x56.0) is hidden under") != std::string::npos, times < 6)
        << times << " times its area";
  }
  // The screen's own backdrop over the whole window, drawn over its button, hides it as well.
  dialog->removeFromParent();
  const Size window = Director::getInstance()->getVisibleSize();
  auto* backdrop = LayerColor::create(Color4B(40, 40, 60, 255), window.width, window.height);
  backdrop->setPosition(Director::getInstance()->getVisibleOrigin());
  screen->addChild(backdrop, 3);
  EXPECT_NE(faults().find("node 'ShopButton' at (172.0,272.0 56.0x56.0) is hidden under"), std::string::npos)
      << "the screen's own backdrop";
  backdrop->removeFromParent();
  ASSERT_EQ(faults(), "");
  // A picture holding the button under itself (at a negative z) is drawn over it.
  Sprite* holder = Sprite::create(writePicture("holder.png", [](int, int) { return true; }));
  holder->setPosition(200, 300);  // 64x64 from (168,268)
  screen->addChild(holder);
  Node* menu = screen->getChildren().front();  // the button's menu
  ASSERT_NE(menu, nullptr);
  menu->retain();
  menu->removeFromParent();
  holder->addChild(menu, -1);
  menu->release();
  menu->setPosition(-168, -268);
  EXPECT_NE(faults().find("node 'ShopButton' at (172.0,272.0 56.0x56.0) is hidden under"), std::string::npos);
  holder->reorderChild(menu, 1);
  EXPECT_EQ(faults(), "");
}

// A skeleton drawn over a button hides it where its regions draw opaque texels and blend normally:
// scenery of the button's own layer, however large; one of a screen laid over it does not.
TEST_F(ScreenCheckTest, AButtonUnderASkeletonsOpaqueRegionsIsHidden)
{
  const std::string folder = VORN_TEST_OUTPUT;
  // A skeleton of one 64x64 region showing `picture`, its slot of colour `color`, blended `blend`.
  const auto skeleton = [&](const std::string& name, const std::string& picture, const char* color, const char* blend) {
    FILE* atlas = std::fopen((folder + "/" + name + ".atlas").c_str(), "w");
    std::fprintf(atlas, "\n%s\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\ncover\n"
                        "  rotate: false\n  xy: 0, 0\n  size: 64, 64\n  orig: 64, 64\n  offset: 0, 0\n  index: -1\n",
                 picture.c_str());
    std::fclose(atlas);
    FILE* json = std::fopen((folder + "/" + name + ".json").c_str(), "w");
    std::fprintf(json, R"({"skeleton": {"hash": "%s", "spine": "2.1.27", "width": 64, "height": 64, "images": ""},
      "bones": [{"name": "root"}],
      "slots": [{"name": "cover", "bone": "root", "color": "%s", "blend": "%s", "attachment": "cover"}],
      "skins": {"default": {"cover": {"cover": {"x": 0, "y": 0, "width": 64, "height": 64}}}},
      "animations": {"idle": {}}})",
                 name.c_str(), color, blend);
    std::fclose(json);
    return spine::SkeletonAnimation::createWithFile(folder + "/" + name + ".json", folder + "/" + name + ".atlas", 1);
  };
  writePicture("left_half.png", [](int x, int) { return x < 32; });
  writePicture("right_half.png", [](int x, int) { return x >= 32; });
  writePicture("solid.png", [](int, int) { return true; });
  Layer* screen = layerWithButton("BagButton");
  auto* dialog = Layer::create();
  _scene->addChild(dialog, 2);
  struct Case {
    const char* picture;
    const char* color;
    const char* blend;
    float turned;  // degrees
    bool laidOver;  // in a layer laid over the button's
    bool hidden;
    float share = 1.03f;  // of the button's width from its left edge the region's middle stands at
  };
  // At three times its size the region is 192 points wide, over 11 times the button's area: its
  // left half over the button up to its middle.
  const Case cases[] = {
      {"left_half.png", "ffffffff", "normal", 0, false, true},
      {"right_half.png", "ffffffff", "normal", 0, false, false},
      {"left_half.png", "ffffffff", "normal", 180, false, false},  // turned, its clear half lies there
      {"right_half.png", "ffffffff", "normal", 180, false, true},
      {"left_half.png", "ffffff80", "normal", 0, false, false},  // half faded
      {"left_half.png", "ffffffff", "additive", 0, false, false},  // added light
      {"left_half.png", "ffffffff", "normal", 0, true, false},
      {"left_half.png", "ffffffff", "normal", 0, false, true, 0.91f},
      {"left_half.png", "ffffffff", "normal", 0, false, false, 0.89f},
  };
  int made = 0;
  for (const Case& c : cases) {
    auto* cover = skeleton("cover" + std::to_string(made++), c.picture, c.color, c.blend);
    ASSERT_NE(cover, nullptr) << c.picture;
    cover->setScale(3);
    cover->setRotation(c.turned);
    cover->setPosition(172 + 56 * c.share, 300);
    (c.laidOver ? dialog : screen)->addChild(cover, 2);
    const std::string found = faults();
    EXPECT_EQ(found.find("node 'BagButton' at (172.0,272.0 56.0x56.0) is hidden under") != std::string::npos, c.hidden)
        << c.picture << " " << c.color << " " << c.blend << " turned " << c.turned << " at " << c.share << ": " << found;
    cover->removeFromParent();
  }
  // The town's sky: a skeleton over the whole window of the button's own layer.
  auto* sky = skeleton("sky", "solid.png", "ffffffff", "normal");
  ASSERT_NE(sky, nullptr);
  const Size window = Director::getInstance()->getVisibleSize();
  sky->setScaleX(window.width / 64);
  sky->setScaleY(window.height / 64);
  sky->setPosition(window.width / 2, window.height / 2);
  screen->addChild(sky, -1);
  EXPECT_EQ(faults(), "") << "drawn before the button";
  sky->setLocalZOrder(2);
  EXPECT_NE(faults().find("node 'BagButton' at (172.0,272.0 56.0x56.0) is hidden under"), std::string::npos);
}

// Words on a panel laid over a button lie on the panel, though a strip of the button shows beside it.
TEST_F(ScreenCheckTest, WordsOnAPanelOverAButtonLieOnThePanel)
{
  button(_scene, "CouponStrip", Vec2(200, 1000));  // 56x56 from (172,972)
  auto* panel = LayerColor::create(Color4B(90, 60, 30, 255), 560, 300);
  panel->setPosition(180, 800);
  _scene->addChild(panel, 2);
  Label* hint = Label::createWithBMFont("font_text_content.fnt", "Swap two pieces");
  hint->setAnchorPoint(Vec2(0, 0.5f));
  hint->setPosition(4, 200);  // from x 184, over the strip's right part
  panel->addChild(hint);
  EXPECT_EQ(faults().find("it does not belong to"), std::string::npos);
  panel->setOpacity(160);
  EXPECT_NE(faults().find("label 'Swap two pieces' at #1/#0 lies over node 'CouponStrip'"), std::string::npos)
      << "through a veil the button shows under the words";
}

// A button is hidden only where a picture that is not its face (one within its box, as a card on
// its slot) covers it with opaque texels: a highlight's ring round it leaves it seen.
TEST_F(ScreenCheckTest, AButtonsFaceOrAClearRingOverItLeavesItSeen)
{
  button(_scene, "CardSlot", Vec2(200, 300));  // 56x56 from (172,272)
  auto* card = LayerColor::create(Color4B(90, 60, 30, 255), 56, 54);
  card->setPosition(172, 274);
  _scene->addChild(card, 2);
  EXPECT_EQ(faults(), "") << "the card drawn within its slot is its face";
  card->setPositionY(276);
  EXPECT_NE(faults().find("node 'CardSlot' at (172.0,272.0 56.0x56.0) is hidden under"), std::string::npos);
  card->setVisible(false);
  const std::string ring = writePicture("ring.png", [](int x, int y) { return x < 4 || y < 4 || x >= 60 || y >= 60; });
  Sprite* glow = Sprite::create(ring);
  glow->setPosition(200, 300);
  _scene->addChild(glow, 2);
  EXPECT_EQ(faults(), "") << "the ring round the slot";
  const std::string disc = writePicture("disc.png", [](int, int) { return true; });
  glow->setTexture(disc);
  EXPECT_NE(faults().find("node 'CardSlot' at (172.0,272.0 56.0x56.0) is hidden under"), std::string::npos);
  glow->setVisible(false);
  // A panel cut in nine parts, stretched over it: its clear middle leaves it seen, a solid one hides it.
  for (const auto& [picture, hidden] : {std::pair{ring, false}, std::pair{disc, true}}) {
    auto* panel = ui::Scale9Sprite::create(picture);
    ASSERT_NE(panel, nullptr);
    panel->setContentSize(Size(160, 160));
    panel->setPosition(200, 300);
    _scene->addChild(panel, 2);
    EXPECT_EQ(faults().find("node 'CardSlot' at (172.0,272.0 56.0x56.0) is hidden under") != std::string::npos, hidden)
        << picture;
    panel->removeFromParent();
  }
  // Opaque over the picture's left half: stretched to 300 points, its middle part (texels 64/3 to
  // 128/3 over points 64/3 to 300 - 64/3) is opaque up to texel 32, that is to point 150.
  const std::string left = writePicture("left_opaque.png", [](int x, int) { return x < 32; });
  for (const auto& [from, hidden] : {std::pair{30.0f, true}, std::pair{200.0f, false}}) {
    auto* panel = ui::Scale9Sprite::create(left);
    panel->setContentSize(Size(300, 300));
    panel->setPosition(172 - from + 150, 300);  // the button from `from` points across the panel
    _scene->addChild(panel, 2);
    EXPECT_EQ(faults().find("node 'CardSlot' at (172.0,272.0 56.0x56.0) is hidden under") != std::string::npos, hidden)
        << "from " << from;
    panel->removeFromParent();
  }
}

// A caption beside its button (its sibling, or in the button's holder) keeps its letters off the
// button picture's opaque texels; words wholly on the button's face are written on its plate.
TEST_F(ScreenCheckTest, ACaptionOnItsOwnButtonsPictureIsAFault)
{
  // A 64x64 icon opaque on its upper half, clear at its foot.
  const std::string iconPath = writePicture("top_opaque.png", [](int, int y) { return y < 32; });
  Node* column = Node::create();
  _scene->addChild(column);
  auto* item = MenuItemSprite::create(Sprite::create(iconPath), nullptr, nullptr);
  item->setName("ShopButton");
  Menu* menu = Menu::create(item, nullptr);
  menu->setPosition(320, 600);
  column->addChild(menu);
  // Wider than the button: a caption, not words on its face.
  Label* caption = Label::createWithBMFont("font_text_content.fnt", "Shop offers");
  column->addChild(caption);
  const float height = caption->getContentSize().height;
  ASSERT_LT(height, 30.0f);
  ASSERT_GT(caption->getContentSize().width, 70.0f);
  // Its top on the icon's clear foot, its foot below the button.
  caption->setPosition(320, 600 - 32 + height / 2 - 4);
  EXPECT_EQ(faults(), "") << "on the clear foot of its picture";
  caption->setPosition(320, 600 + 6);
  std::string found = faults();
  EXPECT_NE(found.find("caption label 'Shop offers' at #0/#1 lies"), std::string::npos) << found;
  EXPECT_NE(found.find("on the picture of its button node 'ShopButton'"), std::string::npos) << found;
  cocos2d::testing::ScreenCheck::Expect plate;
  plate.captionsOnIcons = {{"#0/#1", "the caption is written on the plate along the picture's middle"}};
  EXPECT_EQ(faults(plate), "");
  // Written on a plate drawn over the picture, the caption lies on the plate.
  caption->setLocalZOrder(1);
  auto* band = LayerColor::create(Color4B(60, 40, 20, 255), 64, 30);
  band->setPosition(320 - 32, 600 + 6 - 15);
  column->addChild(band);
  EXPECT_EQ(faults(), "");
  band->removeFromParent();
  // Drawn under the picture, it is as much on it.
  caption->setLocalZOrder(-1);
  found = faults();
  EXPECT_NE(found.find("caption label 'Shop offers' at #0/"), std::string::npos) << found;
  caption->setLocalZOrder(0);
  // Words written on the button's face.
  caption->removeFromParent();
  Label* count = Label::createWithBMFont("font_text_content.fnt", "9");
  count->setPosition(32, 48);
  item->addChild(count);
  EXPECT_EQ(faults(), "");
}

TEST_F(ScreenCheckTest, ACaptionWithinItsButtonsBoxIsOnItsIconUnlessAPlateSpansItsLine)
{
  // 64x96 pictures: an icon, a diamond over the upper 64 points with a clear band of 32 at its foot,
  // and a plate opaque throughout.
  const auto picture = [](const std::string& name, bool diamond) {
    return writePicture(
        name, [diamond](int x, int y) { return !diamond || (y < 64 && std::abs(2 * x - 63) + std::abs(2 * y - 63) <= 64); },
        64, 96);
  };
  const std::string icon = picture("diamond_band.png", true), plate = picture("plate_64x96.png", false);
  struct Case {
    const std::string* frame;
    float raised;  // above the clear band's middle
    bool fault;
  };
  const Case cases[] = {
      {&icon, 0, false},   // in the clear band
      {&icon, 22, true},   // its upper letters on the icon's foot
      {&icon, 40, true},   // on the diamond's lower half, past its edges
      {&plate, 0, false},  // words on the plate, wherever they stand on it
      {&plate, 22, false},
      {&plate, 40, false},
  };
  for (const Case& c : cases) {
    Node* column = nullptr;
    Label* caption =
        shopColumn(MenuItemSprite::create(Sprite::create(*c.frame), nullptr, nullptr), 48, 16 + c.raised, column);
    ASSERT_LT(caption->getContentSize().width, 64.0f);  // within the button's box
    ASSERT_LT(caption->getContentSize().height, 30.0f);
    const std::string found = faults();
    EXPECT_EQ(found.find("caption label 'Shop' at #0/#1 lies") != std::string::npos, c.fault)
        << (c.frame == &icon ? "icon" : "plate") << " raised " << c.raised << ": " << found;
    column->removeFromParent();
  }
}

// A picture drawn above a clear band (its band list beside it) is an icon, never a plate: a caption
// raised onto its solid middle lies on it, as on a skeleton icon; the same picture without the list
// is a plate the words may stand on.
TEST_F(ScreenCheckTest, ACaptionOnTheDrawnPartOfABandedIconIsAFaultHoweverSquarelyItSits)
{
  // 64x96: a square opaque over the upper 64 points, clear below.
  const std::string folder = VORN_TEST_OUTPUT;
  const auto upperSquare = [](int, int y) { return y < 64; };
  const std::string banded = writePicture("solid_band.png", upperSquare, 64, 96);
  const std::string plain = writePicture("solid_plain.png", upperSquare, 64, 96);
  FILE* list = std::fopen((folder + "/solid_band.bands").c_str(), "w");
  ASSERT_NE(list, nullptr);
  std::fputs("# drawn part\n0 0 64 64 solid_band.png\n", list);
  std::fclose(list);
  std::remove((folder + "/solid_plain.bands").c_str());
  FileUtils::getInstance()->purgeCachedEntries();
  enum class Kind { Banded, Plain, Skeleton };
  struct Case {
    Kind kind;
    float raised;  // above the clear band's middle
    bool fault;
  };
  const Case cases[] = {
      {Kind::Banded, 0, false},  // in the band
      {Kind::Banded, 40, true},  // squarely on the icon's solid middle
      {Kind::Banded, 22, true},  // its upper letters on the icon's foot
      {Kind::Plain, 40, false},  // words on a plate
      {Kind::Skeleton, 0, false},
      {Kind::Skeleton, 22, true},
      {Kind::Skeleton, 40, true},
  };
  for (const Case& c : cases) {
    MenuItemSprite* item = nullptr;
    float foot = 0;  // the button's foot above its centre
    if (c.kind == Kind::Skeleton) {
      // The town's gift pack: a picture above a band of 32 points in an 80x104 tap box.
      auto* pack = spine::SkeletonAnimation::createWithFile("effect_shouchong_libao.json", "effect_shouchong_libao.atlas", 1);
      ASSERT_NE(pack, nullptr);
      pack->setAnimation(0, "idle", true);
      pack->update(0);
      const Size box = pack->getAttachmentBoundingBox("clickbox").size;
      ASSERT_GT(box.height, 64.0f);
      item = MenuItemSprite::create(pack, nullptr, nullptr);
      item->setContentSize(box);
      pack->setPosition(box.width / 2, box.height / 2);
      foot = box.height / 2;
    } else {
      item = MenuItemSprite::create(Sprite::create(c.kind == Kind::Banded ? banded : plain), nullptr, nullptr);
      foot = 48;
    }
    Node* column = nullptr;
    shopColumn(item, foot, 16 + c.raised, column);
    const std::string found = faults();
    EXPECT_EQ(found.find("caption label 'Shop' at #0/#1 lies") != std::string::npos, c.fault)
        << static_cast<int>(c.kind) << " raised " << c.raised << ": " << found;
    if (c.fault) {
      EXPECT_NE(found.find("on the icon of its button"), std::string::npos) << found;
    }
    column->removeFromParent();
  }
}

// A frame the content build drew as a placeholder shows on a screen only when allowed.
TEST_F(ScreenCheckTest, APlaceholderPictureIsAFaultUnlessItIsAllowed)
{
  const std::string folder = std::filesystem::temp_directory_path() / ("screen_check_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string list = folder + "/" + cocos2d::testing::ScreenCheck::kPlaceholderList;
  FileUtils* files = FileUtils::getInstance();
  const std::vector<std::string> paths = files->getSearchPaths();
  files->addSearchPath(folder, true);
  files->purgeCachedEntries();
  sprite("ui_tips_btn_close.png", Vec2(320, 600));
  sprite("ui_tips_article.png", Vec2(320, 300));
  const auto write = [&](const std::string& text) {
    FILE* out = std::fopen(list.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs(text.c_str(), out);
    std::fclose(out);
    files->purgeCachedEntries();
  };
  write("# frames\nui_tips_btn_close.png ui_tips_btn\n");
  const std::string found = faults();
  EXPECT_NE(found.find("sprite of ui_tips_btn.png"), std::string::npos) << found;
  EXPECT_NE(found.find("shows a placeholder picture"), std::string::npos) << found;
  EXPECT_EQ(found.find("ui_tips.png"), std::string::npos) << found;
  write("ui_tips_btn_close.png ui_tips_btn allowed\n");
  EXPECT_EQ(faults(), "");
  files->setSearchPaths(paths);
  files->purgeCachedEntries();
  std::filesystem::remove_all(folder);
}

// Two labels crossing under a badge drawn after both are still laid over one another: only a
// picture drawn between them parts them, though each may lie partly under the badge.
TEST_F(ScreenCheckTest, APictureDrawnOverTwoCrossingLabelsDoesNotPartThem)
{
  Label* gold = label("Gold", Vec2(320, 600));
  gold->setName("Gold");
  Label* reward = label("Explorer reward", Vec2(320, 610), 1);
  reward->setName("Reward");
  const Rect both = gold->getBoundingBox().intersectsRect(reward->getBoundingBox())
                        ? Rect(gold->getBoundingBox().getMinX(), reward->getBoundingBox().getMinY(),
                               gold->getBoundingBox().size.width,
                               gold->getBoundingBox().getMaxY() - reward->getBoundingBox().getMinY())
                        : Rect::ZERO;
  ASSERT_GT(both.size.height, 10.0f);
  auto* badge = LayerColor::create(Color4B(90, 20, 20, 255), both.size.width + 4, both.size.height + 2);
  badge->setPosition(both.getMinX() - 2, both.getMinY() - 1);
  cocos2d::testing::ScreenCheck::Expect expect;
  expect.coveredLabels = {{"Gold", "the badge's fixed place"}, {"Reward", "the badge's fixed place"}};
  _scene->addChild(badge, 2);
  std::string found = faults(expect);
  EXPECT_NE(found.find("label 'Gold' (Gold) at"), std::string::npos) << found;
  EXPECT_NE(found.find("overlaps label 'Explorer reward'"), std::string::npos) << found;
  // Drawn between them, the badge hides the lower one there and the upper one is written on it.
  _scene->reorderChild(badge, 0);
  found = faults(expect);
  EXPECT_EQ(found.find("overlaps"), std::string::npos) << found;
}

// A label of `lines` lines of one letter, its top at `top`, and the place of each line's letter:
// a cover whose edge lies between two lines covers whole lines of its letters.
Label* letterColumn(Node* holder, int lines, float top, int z = 0)
{
  std::string text = "H";
  for (int i = 1; i < lines; ++i) text += "\nH";
  Label* column = Label::createWithBMFont("font_text_content.fnt", text);
  column->setAnchorPoint(Vec2(0.5f, 1));
  column->setPosition(320, top);
  holder->addChild(column, z);
  return column;
}

// The share of a label's letters under a picture, over a button not its own or on its own button's
// picture, is a fault from a tenth on: rows just under and just over it for each of the three rules.
TEST_F(ScreenCheckTest, ATenthOfALabelsLettersUnderAPictureOrOnAButtonIsTheEdge)
{
  constexpr float kTop = 900;
  const std::string disc = writePicture("opaque_disc.png", [](int, int) { return true; });
  enum class Rule { Covered, OverButton, OnOwnIcon };
  const struct {
    Rule rule;
    int lines, covered;  // the letters' share: covered / lines
    bool fault;
  } cases[] = {
      {Rule::Covered, 21, 2, false},    {Rule::Covered, 19, 2, true},    {Rule::OverButton, 21, 2, false},
      {Rule::OverButton, 19, 2, true},  {Rule::OnOwnIcon, 21, 2, false}, {Rule::OnOwnIcon, 19, 2, true},
  };
  for (const auto& c : cases) {
    Node* holder = Node::create();
    _scene->addChild(holder);
    Label* column = letterColumn(holder, c.lines, kTop, 1);
    const float lineHeight = column->getLineHeight();
    ASSERT_NEAR(column->getContentSize().height, lineHeight * static_cast<float>(c.lines), 0.5f);
    // The cover's foot between the covered lines and the next.
    const float foot = kTop - lineHeight * static_cast<float>(c.covered);
    const char* fault = nullptr;
    if (c.rule == Rule::Covered) {
      auto* cover = LayerColor::create(Color4B(40, 40, 40, 255), 60, kTop + 10 - foot);
      cover->setPosition(320 - 30, foot);
      holder->addChild(cover, 2);
      fault = "label 'H";
    } else {
      // A 64x64 button whose foot is the cover's; over it from a banner, or beside it as its caption.
      auto* item = MenuItemSprite::create(Sprite::create(disc), nullptr, nullptr);
      item->setName("DiscButton");
      item->setAnchorPoint(Vec2(0.5f, 0));
      item->setPosition(320, foot);
      Menu* menu = Menu::create(item, nullptr);
      menu->setPosition(Vec2::ZERO);
      if (c.rule == Rule::OverButton) {
        column->retain();
        column->removeFromParent();
        _scene->addChild(menu, -1);
        Node* banner = Node::create();
        banner->setName("Banner");
        holder->addChild(banner, 2);
        banner->addChild(column);
        column->release();
        fault = "lies over node 'DiscButton'";
      } else {
        holder->addChild(menu, 0);
        fault = "on the picture of its button node 'DiscButton'";
      }
    }
    const std::string found = faults(readable());
    EXPECT_EQ(found.find(fault) != std::string::npos, c.fault)
        << static_cast<int>(c.rule) << ": " << c.covered << " of " << c.lines << " lines\n" << found;
    holder->removeFromParent();
    _scene->removeAllChildren();
  }
}

// Words within their button's box are on its plate from nine tenths of their line opaque: the
// picture leaves clear the first `clear` of the 12x12 points the plate is judged at across the words'
// ink, row by row from the bottom left.
TEST_F(ScreenCheckTest, WordsAreOnTheirButtonsPlateFromNineTenthsOfTheirLine)
{
  const BMFontData& font = BMFontConfiguration::create("font_text_content.fnt")->getData();
  const BMFontGlyph* h = font.findGlyph(U'H');
  ASSERT_NE(h, nullptr);
  // "HH" set from (302, 586): its letters' 4x4 points span the ink box.
  const Vec2 at(302, 586);
  const float bottom = static_cast<float>(font.lineHeight - h->yOffset - h->height);
  const Rect ink(at.x + static_cast<float>(h->xOffset) + static_cast<float>(h->width) / 8,
                 at.y + bottom + static_cast<float>(h->height) / 8,
                 static_cast<float>(h->xAdvance + h->width) - static_cast<float>(h->width) / 4,
                 static_cast<float>(h->height) * 3 / 4);
  constexpr int kGrid = 12, kTexels = 256;  // a 64x64 button drawn from 256 texels a side
  const Rect box(288, 568, 64, 64);
  ASSERT_TRUE(box.containsPoint(ink.origin) && box.containsPoint(Vec2(ink.getMaxX(), ink.getMaxY())));
  const auto plate = [&](int clear) {
    const auto opaque = [&](int x, int y) {
      const float wx = box.getMinX() + (static_cast<float>(x) + 0.5f) * box.size.width / kTexels;
      const float wy = box.getMaxY() - (static_cast<float>(y) + 0.5f) * box.size.height / kTexels;
      const int column = static_cast<int>(std::floor((wx - ink.getMinX()) * kGrid / ink.size.width));
      const int row = static_cast<int>(std::floor((wy - ink.getMinY()) * kGrid / ink.size.height));
      const bool inGrid = column >= 0 && column < kGrid && row >= 0 && row < kGrid;
      return !(inGrid && row * kGrid + column < clear);
    };
    return writePicture("plate_clear_" + std::to_string(clear) + ".png", opaque, kTexels, kTexels);
  };
  const struct {
    int clear;  // of 144 points
    bool fault;
  } cases[] = {{13, false}, {15, true}};  // 131/144 = 0.910 and 129/144 = 0.896 opaque
  for (const auto& c : cases) {
    Node* column = Node::create();
    _scene->addChild(column);
    auto* item = MenuItemSprite::create(Sprite::create(plate(c.clear)), nullptr, nullptr);
    item->setName("PlateButton");
    item->setScale(box.size.width / kTexels);
    item->setPosition(box.getMidX(), box.getMidY());
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    column->addChild(menu);
    Label* words = Label::createWithBMFont("font_text_content.fnt", "HH");
    words->setAnchorPoint(Vec2::ZERO);
    words->setPosition(at);
    column->addChild(words, 1);
    const std::string found = faults();
    EXPECT_EQ(found.find("caption label 'HH' at #0/#1 lies") != std::string::npos, c.fault) << c.clear << ": " << found;
    column->removeFromParent();
  }
}

// The check finds the fallback frame without a line of a missing frame, whether the application
// names one (its sheet loaded) or the engine's own shows: run outside the driver, which mutes the check.
TEST_F(ScreenCheckTest, TheCheckLooksUpTheFallbackFrameWithoutAMissingFrameLine)
{
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  const std::string named = frames->getFallbackFrameName();
  for (const std::string& fallback : {std::string(), std::string("icon_0000_fork.png")}) {
    frames->setFallbackFrameName(fallback);
    Sprite* missing = nullptr;
    {
      const cocos2d::testing::LogAllowance provoked("'no_such_frame.png' not found");
      missing = sprite("no_such_frame.png", Vec2(320, 600));
    }
    // A picture with no caption list beside it.
    Sprite* plain = Sprite::create(writePicture("no_captions.png", [](int, int) { return true; }));
    plain->setPosition(320, 300);
    _scene->addChild(plain);
    label("Plain", Vec2(320, 300), 1)->setName("Words");  // over it: its captions are looked for
    _driver.step();
    std::vector<std::string> lines;
    const auto before = cocos2d::testing::LogGuard::setHandler([&lines](const std::string& line) { lines.push_back(line); });
    const std::vector<std::string> found = cocos2d::testing::ScreenCheck().run({}, {});
    cocos2d::testing::LogGuard::setHandler(before);
    EXPECT_EQ(lines, std::vector<std::string>{}) << "'" << fallback << "'";
    ASSERT_EQ(found.size(), 1u) << "'" << fallback << "'";
    EXPECT_EQ(found.front(), "1 sprites show the fallback frame, 0 expected");
    missing->removeFromParent();
    plain->removeFromParent();
    _scene->getChildByName("Words")->removeFromParent();
  }
  frames->setFallbackFrameName(named);
}

}  // namespace
