/*
 * Drives floating tips, a sliding gallery panel and a menu item with an enlarged touch area frame
 * by frame, then checks the resulting nodes and callbacks. The tip cases find the tip by name
 * among the running scene's children and reach its parts by child index, so the order in which a
 * tip adds its parts matters here. Buff cases feed their rows in through files in the download
 * folder or an in-memory table, and cached paths, texts and game state have to be dropped around
 * them for the change to be seen. The panel cases let the slide finish before they expect keys or
 * taps to close anything.
 */
#include "GalleryFixture.h"
#include "../support/LogCapture.h"
#include "cocos2d/testing/LogGuard.h"

#include "battle/BuffData.h"
#include "ui/ExtendedRectMenuItemSprite.h"
#include "ui/GoodsInfoSource.h"
#include "ui/GalleryPanelLayer.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"

#include <algorithm>
#include <cstdio>

USING_NS_CC;

namespace {

// The buff fixture's files leave the download folder with the case that wrote them, so that the
// next case of the program reads the game's own texts again.
class TipsTest : public GalleryFixture {
 protected:
  void TearDown() override
  {
    // Folder and file names have to match those writeBuffFixture uses. Cases that wrote nothing
    // come through here as well; removing a missing file just fails, and the result is ignored.
    const std::string downloads = FileUtils::getInstance()->getWritablePath() + "vorn/";
    for (const std::string& file : {std::string("vornEventBuff.plist"), "LocalString_" + LocalString::getSuffixPath() + ".plist"}) {
      std::remove((downloads + file).c_str());
    }
    // FileUtils remembers resolved paths, so without this a lookup could still return the path of
    // a file deleted just above. It comes before the resets so that later reads resolve the names
    // afresh.
    FileUtils::getInstance()->purgeCachedEntries();
    LocalString::reset();
    BuffTables::clearOverrides();
    // The game state reads its tables again, the bundle's.
    GameController::destroyInstance();
  }
};

std::vector<Node*> tipNodes(Scene* scene)
{
  // Returning all matches lets a case check for none, for one, and for a leftover second tip. The
  // pointers are not retained: they hold only while the scene keeps the nodes, so fetch them again
  // after another tip is added.
  std::vector<Node*> found;
  for (Node* child : scene->getChildren()) {
    if (child->getName() == TipsFlutterManager::kNodeName) found.push_back(child);
  }
  return found;
}

TEST_F(TipsTest, TipRisesStaysAndFadesOnTime)
{
  _driver.step();  // the gallery's own tip
  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, "Hello");
  Scene* scene = Director::getInstance()->getRunningScene();
  ASSERT_EQ(tipNodes(scene).size(), 1u);
  Node* tip = tipNodes(scene)[0];
  // No frame has passed since the tip was added, so these are its starting values: nearly
  // transparent and 100 below the resting height it reaches half a second later.
  EXPECT_EQ(tip->getLocalZOrder(), 1000);
  EXPECT_EQ(tip->getOpacity(), 55);
  EXPECT_FLOAT_EQ(tip->getPositionY(), win().height / 2 - 100);

  run(0.5f);
  _driver.step();  // actions start on the frame after they are run
  EXPECT_EQ(tip->getOpacity(), 255);
  EXPECT_NEAR(tip->getPositionY(), win().height / 2, 0.5f);
  saveShot("floating_tip");
  // About 1.95 s in total, plus the single step: the tip must still be fully opaque. The next 0.6
  // s brings it to about 2.55 s, past its end, after which the tip pointer must not be used.
  run(1.45f);
  ASSERT_EQ(tipNodes(scene).size(), 1u) << "still showing before 2.5 s";
  EXPECT_EQ(tip->getOpacity(), 255);
  run(0.6f);
  EXPECT_TRUE(tipNodes(scene).empty()) << "gone after 2.5 s";
}

TEST_F(TipsTest, NewTipReplacesTheShowingOne)
{
  _driver.step();
  auto* manager = TipsFlutterManager::getInstance();
  manager->addNormal(TipsFlutterType::TEXT, 0, 0, "first");
  // No frame is stepped between the two calls, so the first tip has to be gone by the time this
  // call returns, not after a fade. The 7 is the amount; the goods id stays 0.
  manager->addNormal(TipsFlutterType::DIAMOND, 0, 7, "");
  Scene* scene = Director::getInstance()->getRunningScene();
  ASSERT_EQ(tipNodes(scene).size(), 1u);
  // The diamond note: panel holding text, icon and the amount.
  Node* panel = tipNodes(scene)[0]->getChildren().at(0);
  ASSERT_EQ(panel->getChildrenCount(), 3);
  auto* amount = dynamic_cast<Label*>(panel->getChildren().at(2));
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->getString(), "7");
}

TEST_F(TipsTest, GoldNoteIsCentredInItsPanel)
{
  _driver.step();
  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::GOLD, 0, 250, "ignored");
  Node* panel = tipNodes(Director::getInstance()->getRunningScene())[0]->getChildren().at(0);
  auto* text = dynamic_cast<Label*>(panel->getChildren().at(0));
  auto* icon = dynamic_cast<Sprite*>(panel->getChildren().at(1));
  auto* amount = dynamic_cast<Label*>(panel->getChildren().at(2));
  // A child of another type makes its cast null, so all three are checked before any is
  // dereferenced.
  ASSERT_TRUE(text && icon && amount);
  EXPECT_NE(text->getString(), "ignored");
  EXPECT_EQ(amount->getString(), "250");
  // Worked example: with a panel 300 wide, text 60, icon 40 and amount 30, the text is at (300 -
  // 10 - 60 - 40 - 30) / 2 = 80, the icon at 80 + 60 + 5 + 20 = 165 and the amount at 165 + 40 + 5
  // = 210.
  const float tw = text->getContentSize().width;
  const float iw = icon->getContentSize().width;
  const float aw = amount->getContentSize().width;
  EXPECT_FLOAT_EQ(text->getPositionX(), (panel->getContentSize().width - 10 - tw - iw - aw) / 2);
  EXPECT_FLOAT_EQ(icon->getPositionX(), text->getPositionX() + tw + 5 + iw / 2);
  EXPECT_FLOAT_EQ(amount->getPositionX(), icon->getPositionX() + iw + 5);
  EXPECT_FLOAT_EQ(text->getPositionY(), panel->getContentSize().height / 2);
}

// A short text keeps its size, centred; a long one shrinks to stay 12 points inside the panel.
TEST_F(TipsTest, ATextNoteStaysOnItsPanel)
{
  _driver.step();
  for (const std::string& words : {std::string("Hello"), std::string(120, 'W')}) {
    TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, words);
    const auto tips = tipNodes(Director::getInstance()->getRunningScene());
    ASSERT_EQ(tips.size(), 1u);
    Node* panel = tips[0]->getChildren().at(0);
    auto* text = dynamic_cast<Label*>(panel->getChildren().at(0));
    ASSERT_NE(text, nullptr);
    const float room = panel->getContentSize().width - 2 * 12;
    // The content size of a label ignores its own scale, so the width on screen has to be
    // multiplied out.
    const float natural = text->getContentSize().width;
    const float shown = natural * text->getScale();
    // Guards the premise of the case: "Hello", at exactly 5 characters, must take the first branch
    // below and the 120 letters the second. Otherwise one of the two would go untested.
    EXPECT_EQ(natural > room, words.size() > 5u) << "the long text is wider than the panel";
    if (natural <= room) {
      EXPECT_FLOAT_EQ(text->getScale(), 1.0f) << words;
    } else {
      EXPECT_FLOAT_EQ(shown, room) << words;
    }
    // For a panel 300 wide and a text 600 wide, room is 276, the scale 0.46 and the text starts at
    // 12. A text 60 wide keeps scale 1 and starts at 120.
    EXPECT_FLOAT_EQ(text->getPositionX(), (panel->getContentSize().width - shown) / 2) << words;
  }
}

TEST_F(TipsTest, GoodsNoteShowsTheIconOfEveryGoodsKind)
{
  _driver.step();
  const char* tipSheets[] = {"general_icon_item.plist", "general_icon_misc.plist", "general_icon_equipment.plist",
                             "general_icon_equipment_2.plist", "pet_icon_equipment.plist"};
  // A potion, a kept item, a weapon, a ring and a pet's collar.
  for (int goodsId : {90001, 90010, 210001, 80001, 120001}) {
    SCOPED_TRACE(goodsId);
    const auto goods = GoodsInfoSource::getInstance()->findGoods(goodsId);
    ASSERT_TRUE(goods.has_value());
    auto* cache = SpriteFrameCache::getInstance();
    // Frames already cached by earlier screens or by the previous round would hide a tip that
    // fails to load its own sheet, so the sheets are dropped first and the frame is shown to be
    // absent.
    for (const char* sheet : tipSheets) cache->removeSpriteFramesFromFile(sheet);
    {
      // The lookup is meant to fail and log. The inner block ends this allowance before the tip is
      // made, so it does not cover a missing frame there.
      const cocos2d::testing::LogAllowance unloaded("frame '" + goods->iconFrame + "' not found");
      ASSERT_EQ(cache->getSpriteFrameByName(goods->iconFrame), nullptr);
    }

    test_support::LogCapture log;
    TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::GOODS, goodsId, 0, "");
    EXPECT_FALSE(log.contains("sprite sheet"));
    EXPECT_FALSE(log.contains("no frame"));
    Node* panel = tipNodes(Director::getInstance()->getRunningScene())[0]->getChildren().at(0);
    auto* icon = dynamic_cast<Sprite*>(panel->getChildren().at(1));
    ASSERT_NE(icon, nullptr);
    // The frame was absent before the tip was added, so finding it now shows that adding the tip
    // loaded the sheet.
    SpriteFrame* expected = cache->getSpriteFrameByName(goods->iconFrame);
    ASSERT_NE(expected, nullptr) << goods->iconFrame;
    EXPECT_TRUE(icon->isFrameDisplayed(expected)) << goods->iconFrame;
  }
}

TEST_F(TipsTest, UnknownBuffFloatsTheEmptyPanel)
{
  _driver.step();
  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::BUFF, 123, 0, "");
  const auto tips = tipNodes(Director::getInstance()->getRunningScene());
  ASSERT_EQ(tips.size(), 1u);
  // The one child is the panel; a buff that is found adds an icon and a text column after it.
  EXPECT_EQ(tips[0]->getChildrenCount(), 1);
}

// A buff table and texts in the download folder, which the search paths put first.
void writeBuffFixture()
{
  // A failed ASSERT_TRUE returns from this helper only, not from the case that called it. Both
  // files are written before the texts and the game state are dropped, so the next read finds
  // them.
  FileUtils* files = FileUtils::getInstance();
  const std::string downloads = files->getWritablePath() + "vorn/";
  ValueMap entry;
  entry["icon"] = "symbol_gaming_money.png";
  // The three lists run in parallel: the same index in each gives one line. Type 2 shows a signed
  // percentage, 1 a signed number, 0 the text alone with its value unused, and the 9 here yields
  // an empty line. So 900001 with -15 and type 2 becomes "Speed  -15%  ".
  entry["target_des"] = ValueVector{Value(900001), Value(900002), Value(900003), Value(900005)};
  entry["target_value"] = ValueVector{Value(-15), Value(5), Value(7), Value(1)};
  entry["des_type"] = ValueVector{Value(2), Value(1), Value(0), Value(9)};
  // The timer is a separate text and value, shown as the last line below the descriptions.
  entry["timer_des"] = 900004;
  entry["timer_value"] = 30;
  ValueMap table;
  table["5000002"] = entry;
  ValueMap noIcon;
  noIcon["icon"] = "";
  table["5000003"] = noIcon;
  // Out of range (values within ten million either way, timers 0 to 1000000): read as 0.
  ValueMap hostile = entry;
  hostile["target_des"] = ValueVector{Value(900002)};
  hostile["target_value"] = ValueVector{Value(2147483647)};
  hostile["des_type"] = ValueVector{Value(1)};
  hostile["timer_value"] = -30;
  table["5000004"] = hostile;
  ASSERT_TRUE(files->writeValueMapToFile(table, downloads + "vornEventBuff.plist"));
  ValueMap texts{{"900001", Value("Speed%s")}, {"900002", Value("Atk%s")}, {"900003", Value("Plain")},
                 {"900004", Value("Lasts%s")}, {"900005", Value("Other%s")}};
  // The name carries the suffix of the current language, so the fixture's texts are picked up
  // whichever language the program runs in.
  ASSERT_TRUE(files->writeValueMapToFile(texts, downloads + "LocalString_" + LocalString::getSuffixPath() + ".plist"));
  LocalString::reset();
  // The game state loads its tables once, when it is made.
  GameController::destroyInstance();
}

TEST_F(TipsTest, BuffNoteFormatsItsLinesTopDown)
{
  writeBuffFixture();
  test_support::LogCapture log;  // the table is checked once, as it is first read
  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::BUFF, 5000002, 0, "");
  const auto tips = tipNodes(Director::getInstance()->getRunningScene());
  ASSERT_EQ(tips.size(), 1u);
  ASSERT_EQ(tips[0]->getChildrenCount(), 3) << "panel, icon and text column";
  Node* column = tips[0]->getChildren().at(2);
  std::vector<std::string> lines;
  // Starts above any real position so that the first line passes the comparison.
  float previousY = 1e9f;
  for (Node* child : column->getChildren()) {
    lines.push_back(static_cast<Label*>(child)->getString());
    EXPECT_LT(child->getPositionY(), previousY) << "each line below the previous";
    previousY = child->getPositionY();
  }
  const std::vector<std::string> expected = {"Speed  -15%  ", "Atk  +5  ", "Plain", "", "Lasts  30  "};
  EXPECT_EQ(lines, expected);
  // The icon at x -70 and the 200-wide column 5 right of its edge; the lines at x -100, scale 0.67,
  // stacked 2 apart down from H / 2, H being their heights plus 2 for each description line.
  Node* panel = tips[0]->getChildren().at(0);
  Node* icon = tips[0]->getChildren().at(1);
  EXPECT_FLOAT_EQ(icon->getPositionX(), -70);
  // The column is placed by its middle, hence half its width, 100, at the end. An icon 60 wide
  // gives -70 + 30 + 5 + 100 = 65.
  EXPECT_FLOAT_EQ(column->getPositionX(), -70 + icon->getContentSize().width * 0.5f + 5 + 100);
  const auto& placed = column->getChildren();
  // The last child is the timer line, which adds no gap of its own: five lines have four gaps of
  // 2.
  const ssize_t descriptions = placed.size() - 1;
  float total = 2.0f * static_cast<float>(descriptions);
  for (Node* line : placed) total += line->getContentSize().height;
  float y = 0;
  for (ssize_t i = 0; i < placed.size(); ++i) {
    const float height = placed.at(i)->getContentSize().height;
    y = i == 0 ? total / 2 - height / 2 : y - placed.at(i - 1)->getContentSize().height / 2 - 2 - height / 2;
    EXPECT_FLOAT_EQ(placed.at(i)->getPositionY(), y) << i;
    EXPECT_FLOAT_EQ(placed.at(i)->getPositionX(), -100) << i;
    EXPECT_FLOAT_EQ(placed.at(i)->getScale(), 0.67f) << i;
    EXPECT_EQ(placed.at(i)->getAnchorPoint(), Vec2(0, 0.5f)) << i;
  }
  const float needed = std::max(total, icon->getContentSize().height);
  // Content size does not change with scale, so this is the panel's original height even after
  // stretching. A height of 90 leaves room for 80, and 108 needed then gives a vertical scale of
  // 1.35.
  const float room = panel->getContentSize().height - 10;
  ASSERT_GT(needed, room) << "five lines stretch the panel";
  EXPECT_FLOAT_EQ(panel->getScaleY(), needed / room);

  // The earlier tip is taken down even though this buff shows nothing in its place. The panel,
  // icon, column and placed names above belong to that tip and must not be used from here on.
  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::BUFF, 5000003, 0, "");
  EXPECT_TRUE(tipNodes(Director::getInstance()->getRunningScene()).empty()) << "no icon: nothing shows";

  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::BUFF, 5000004, 0, "");
  const auto hostile = tipNodes(Director::getInstance()->getRunningScene());
  ASSERT_EQ(hostile.size(), 1u);
  ASSERT_EQ(hostile[0]->getChildrenCount(), 3);
  lines.clear();
  for (Node* child : hostile[0]->getChildren().at(2)->getChildren()) lines.push_back(static_cast<Label*>(child)->getString());
  // A value below 1 takes the minus sign; a timer of 0 shows the plain text.
  EXPECT_EQ(lines, (std::vector<std::string>{"Atk  -0  ", "Lasts%s"}));
  // Elements are counted from 1 in the message: the list holds a single value.
  EXPECT_TRUE(log.contains("table vornEventBuff.plist, row 5000004, key target_value, element 1: 2147483647 is outside"));
  EXPECT_TRUE(log.contains("table vornEventBuff.plist, row 5000004, key timer_value: -30 is outside 0..1000000"));
}

// The tip reads the buff row the game state holds, not a table of its own.
TEST_F(TipsTest, BuffNoteShowsTheGameStatesRowOfTheBuff)
{
  _driver.step();
  ValueMap entry;
  entry["icon"] = "symbol_gaming_money.png";
  entry["target_des"] = ValueVector{Value(521178)};
  entry["target_value"] = ValueVector{Value(3)};
  // Type 0 shows the text without formatting, so the line can be compared directly with the
  // looked-up string.
  entry["des_type"] = ValueVector{Value(0)};
  // The override is kept in memory and outlives this case unless cleared, which TearDown does.
  BuffTables::overrideTable("vornEventBuff.plist", ValueMap{{"5000777", Value(entry)}});
  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::BUFF, 5000777, 0, "");
  const auto tips = tipNodes(Director::getInstance()->getRunningScene());
  ASSERT_EQ(tips.size(), 1u);
  ASSERT_EQ(tips[0]->getChildrenCount(), 3) << "panel, icon and text column";
  Node* column = tips[0]->getChildren().at(2);
  ASSERT_FALSE(column->getChildren().empty());
  EXPECT_EQ(static_cast<Label*>(column->getChildren().at(0))->getString(), LocalString::getLocalString("521178"));
}

TEST_F(TipsTest, CoolDownIsReadyAfterHalfASecond)
{
  auto* manager = TipsFlutterManager::getInstance();
  manager->addNormal(TipsFlutterType::TEXT, 0, 0, "x");
  // The wait counts the seconds passed in here; no frame is stepped. After 0.3 s it is still
  // running, after 0.6 s it is over.
  manager->updateTime(0.3f);
  EXPECT_FALSE(manager->isReady());
  manager->updateTime(0.3f);
  EXPECT_TRUE(manager->isReady());
}

class PanelTest : public GalleryFixture {
 protected:
  // The counter is captured as a pointer, so the caller's variable has to outlive any close the
  // panel may report. The gallery owns the panel once it is added.
  GalleryPanelLayer* openPanel(int* closes)
  {
    auto* panel = GalleryPanelLayer::create();
    panel->setCloseCallback([closes]() { ++*closes; });
    _gallery->addChild(panel, 999);
    return panel;
  }
};

TEST_F(PanelTest, SlidesInToItsEdgesAndOutAgain)
{
  int closes = 0;
  GalleryPanelLayer* panel = openPanel(&closes);
  Node* top = panel->getNodesMap().at(UIDirection::TOP);
  Node* bottom = panel->getNodesMap().at(UIDirection::BOTTOM);
  _driver.step();
  EXPECT_GT(top->getBoundingBox().getMinY(), win().height - 20) << "starts above the screen";
  // The panel counts as shown only when the slide-in has finished, whereas hide clears the flag at
  // once, before the slide-out has run.
  EXPECT_FALSE(panel->isShown());
  run(0.5f);
  ASSERT_TRUE(panel->isShown());
  // At rest the panels reach past the screen: the top one by 10, the bottom one by 50.
  EXPECT_NEAR(top->getBoundingBox().getMaxY(), win().height + 10, 0.5f);
  EXPECT_NEAR(bottom->getBoundingBox().getMinY(), -50, 0.5f);
  saveShot("slide_in_panel");

  panel->setRemoveOnHide(true);
  // Removal from the parent would otherwise free the panel, and its top node with it, while both
  // are still read below.
  panel->retain();
  panel->hide();
  EXPECT_FALSE(panel->isShown());
  run(0.5f);
  EXPECT_GE(top->getBoundingBox().getMinY(), win().height + 9) << "back above the screen";
  EXPECT_EQ(panel->getParent(), nullptr) << "removed after the slide-out";
  panel->release();
  EXPECT_EQ(closes, 0) << "hide alone does not report a close";
}

TEST_F(PanelTest, BackKeyClosesOnlyTheTopPanelScreen)
{
  int lowerCloses = 0;
  int upperCloses = 0;
  GalleryPanelLayer* lower = openPanel(&lowerCloses);
  // Both panels have the same z-order, so the one added later is on top and gets the key first.
  GalleryPanelLayer* upper = openPanel(&upperCloses);
  _driver.step();
  _driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  EXPECT_EQ(upperCloses + lowerCloses, 0) << "ignored while sliding in";
  run(0.5f);
  _driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  EXPECT_EQ(upperCloses, 1);
  EXPECT_EQ(lowerCloses, 0);
  EXPECT_FALSE(upper->isShown());
  EXPECT_TRUE(lower->isShown());
  run(0.5f);
  _driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  EXPECT_EQ(lowerCloses, 1);
}

TEST_F(PanelTest, TapOutsideThePanelsCloses)
{
  int closes = 0;
  GalleryPanelLayer* panel = openPanel(&closes);
  run(0.5f);
  Node* top = panel->getNodesMap().at(UIDirection::TOP);
  // A point 20 in from the panel's lower left corner, so it lies on the panel itself; the middle
  // of the screen, tapped next, lies between the panels.
  _driver.tap(top->getBoundingBox().origin + Vec2(20, 20));
  _driver.step();
  EXPECT_EQ(closes, 0) << "a tap inside a panel";
  _driver.tap(Vec2(win().width / 2, win().height / 2));
  _driver.step();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(panel->isShown());
}

TEST_F(PanelTest, HideClearsTheActorsBeforeTheCloseCallback)
{
  auto* panel = GalleryPanelLayer::create();
  auto* npc = Node::create();
  npc->retain();
  panel->setOwner(npc);
  panel->setVisiter(npc);
  // One reference from create, whose autorelease is still pending, one from the retain above and
  // one for each role. The frames run below release the first, and hiding releases the two roles.
  EXPECT_EQ(npc->getReferenceCount(), 4u) << "both roles retain";
  bool sawCleared = false;
  // Reads the state at the moment of the call, since checking after the key press could not tell
  // whether clearing came before or after the callback.
  panel->setCloseCallback([&]() { sawCleared = !panel->getNpcNode() && !panel->getHeroNode() && !panel->isShown(); });
  _gallery->addChild(panel, 999);
  run(0.5f);
  _driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  EXPECT_TRUE(sawCleared);
  // What remains is the reference this case took itself, so the release below frees the node.
  EXPECT_EQ(npc->getReferenceCount(), 1u);
  npc->release();
}

TEST(ExtendedRectMenuItemTest, KeepsTheLargerAreaOnlyWhenLargerBothWays)
{
  cocos2d::testing::TestDriver driver;
  // Makes a new sprite at each call, because a node can have only one parent.
  auto image = []() {
    auto* sprite = Sprite::create();
    sprite->setContentSize(Size(40, 40));
    return sprite;
  };
  auto* item = ExtendedRectMenuItemSprite::create(image(), image(), nullptr, nullptr);
  item->setExtendedSize(Size(80, 80));
  // Setting an image is the point where the item's size could fall back to the image's 40, so the
  // size is checked after it.
  item->setNormalImage(image());
  EXPECT_EQ(item->getContentSize().width, 80);
  EXPECT_EQ(item->getNormalImage()->getContentSize().width, 40);

  item->setExtendedSize(Size(80, 30));
  // 80 is wider than 40 but 30 is lower than 40, so the area follows the image.
  item->setNormalImage(image());
  EXPECT_EQ(item->getContentSize().height, 40) << "larger in one dimension only is not kept";

  item->setSpritePosition(Vec2(5, 6));  // the missing disabled image is skipped
  EXPECT_EQ(item->getSelectedImage()->getPosition(), Vec2(5, 6));
  EXPECT_EQ(item->getNormalImage()->getPosition(), Vec2(5, 6));
  item->setSpriteAnchorPoint(Vec2(0.5f, 0.5f));
  EXPECT_EQ(item->getNormalImage()->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(item->getSelectedImage()->getAnchorPoint(), Vec2(0.5f, 0.5f));

  // With a disabled image, both setters reach it too.
  auto* three = ExtendedRectMenuItemSprite::create(image(), image(), image(), nullptr);
  three->setSpriteAnchorPoint(Vec2(1, 0));
  three->setSpritePosition(Vec2(7, 8));
  EXPECT_EQ(three->getDisabledImage()->getAnchorPoint(), Vec2(1, 0));
  EXPECT_EQ(three->getDisabledImage()->getPosition(), Vec2(7, 8));
}

TEST(ExtendedRectMenuItemTest, TouchesAnywhereInTheExtendedAreaActivate)
{
  cocos2d::testing::TestDriver driver;
  auto* scene = Scene::create();
  int presses = 0;
  auto* normal = Sprite::create();
  normal->setContentSize(Size(40, 40));
  auto* selected = Sprite::create();
  selected->setContentSize(Size(40, 40));
  auto* item = ExtendedRectMenuItemSprite::create(normal, selected, nullptr, [&](Ref*) { ++presses; });
  item->setExtendedSize(Size(80, 80));
  // With the anchor at the corner, the area runs from 100 to 180 both ways: 175 falls inside it,
  // 185 outside.
  item->setAnchorPoint(Vec2::ZERO);
  // The argument list is variadic and ends at the null pointer.
  auto* menu = Menu::create(item, nullptr);
  menu->setPosition(100, 100);
  scene->addChild(menu);
  driver.runWithScene(scene);
  driver.tap(Vec2(175, 175));
  driver.step();
  EXPECT_EQ(presses, 1) << "inside the 80 x 80 area, outside the image";
  driver.tap(Vec2(185, 185));
  driver.step();
  EXPECT_EQ(presses, 1);
}

}  // namespace
