// The stone icon, the stone detail box and the notice of gained stones, as a player sees and taps them.
#include "../support/ClipList.h"
#include "../support/FreshGameTables.h"
#include "../support/TestLanguages.h"

#include "hero/AttributeStoneManager.h"
#include "hero/StoneAwardTipsLayer.h"
#include "hero/StoneDetailBox.h"
#include "hero/StoneView.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"
#include "../support/ScreenCheck.h"

#include <filesystem>

// Puts the stone icon, the detail box and the notice of gained stones on a running scene, taps
// them through a test driver and reads back child nodes, texts, colours and positions. The fixture
// empties and reloads the stone table for each test, so the stones a test adds are its own.
// Widgets are found by type among the scene's direct children, and an empty result is how a test
// sees that something closed. Touch counters are added before the widgets, because a node added
// later gets a touch first. A second fixture runs the same setup once per language, for
// screenshots and for texts that depend on the language.
USING_NS_CC;

namespace {

constexpr int kAttackStone = 1001;  // rarity 1
constexpr int kMythicHealthStone = 1018;  // rarity 6

// The test framework builds a new fixture object for each test, so the driver and the scene start
// fresh. The stone manager is a singleton that outlives the object, which is why SetUp and
// TearDown both reset it.
class StoneWidgets : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    // The order matters: the old instance goes first so that no stones from an earlier test stay
    // in memory, then the table is dropped, and only then is it loaded, so the manager starts with
    // what a new table holds.
    AttributeStoneManager::resetInstance();
    AttributeStoneManager::getInstance()->dropTable();
    AttributeStoneManager::getInstance()->loadFromDb();
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  void TearDown() override { AttributeStoneManager::resetInstance(); }

  // Looks at the scene's direct children and no deeper, in child order. The pointers are not
  // retained, so they hold only while the nodes stay on the scene; after a tap that may close
  // something, call this again instead of reading an old pointer.
  template <typename T>
  std::vector<T*> onScene() const
  {
    std::vector<T*> found;
    for (Node* child : scene->getChildren()) {
      if (auto* node = dynamic_cast<T*>(child)) found.push_back(node);
    }
    return found;
  }
  // Walks exactly two levels, layer to banner to icon. An icon wrapped in one more node would not
  // be found, and the tests that count icons would fail.
  static std::vector<StoneView*> iconsOf(Node* layer)
  {
    std::vector<StoneView*> icons;
    for (Node* banner : layer->getChildren()) {
      for (Node* child : banner->getChildren()) {
        if (auto* icon = dynamic_cast<StoneView*>(child)) icons.push_back(icon);
      }
    }
    return icons;
  }
  // A node under everything added later that counts the touches reaching it.
  void countTouchesBelow(int& count)
  {
    // Scene-graph priority follows drawing order, so the counter has to join the scene before the
    // widget under test. Added afterwards it would get the touches first and would no longer show
    // what the widget lets through.
    Node* under = Node::create();
    scene->addChild(under);
    auto* listener = EventListenerTouchOneByOne::create();
    // The lambda keeps a reference to the caller's counter, so that variable must live as long as
    // touches are sent. Counting happens when a touch begins, so a tap, a drag or a cancelled
    // press each add exactly one.
    listener->onTouchBegan = [&count](Touch*, Event*) {
      ++count;
      return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);
  }
  // Where a player taps an icon: its pictures lie half a size below and left of its position.
  static Vec2 tapPoint(StoneView* icon) { return icon->getParent()->convertToWorldSpace(icon->getPosition()) - Vec2(44, 44); }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
};

// Checks the layout formula by itself, without building a notice. Neighbours stand 88 apart, so a
// row of n starts (n - 1) x 44 left of where a single icon stands: 88 for three icons, 264 for a
// full row of seven.
TEST_F(StoneWidgets, GainedStonesShowInRowsOfSeven)
{
  struct Case {
    size_t count;
    size_t index;
    float dx;  // from the banner's middle
    float dy;
  };
  // One icon: x0 = (w - 0) / 2 + 40 but at least (w - 528) / 2 + 40; rows of 7 from h / 2 + 104 down by 88.
  const Case cases[] = {{1, 0, 40, 60}, {7, 0, -264 + 40, 60}, {7, 6, -264 + 40 + 6 * 88, 60},
                        {8, 0, -264 + 40, 104}, {8, 7, -264 + 40, 16}, {3, 2, -88 + 40 + 2 * 88, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " stones, icon " << c.index);
    // The banner is 620 by 420, so its middle is (310, 210) and the offsets are added to that.
    // With eight stones, icon 7 opens the second row: x = 310 - 264 + 40 = 86 and y = 210 + 16 =
    // 226.
    const Vec2 at = StoneAwardTipsLayer::iconPosition(c.index, c.count, Size(620, 420));
    EXPECT_FLOAT_EQ(at.x, 310 + c.dx);
    EXPECT_FLOAT_EQ(at.y, 210 + c.dy);
  }
}

// The rows of icons stand inside the banner, under the title and over the OK button: one icon, a
// full row of 7 and two full rows.
TEST_F(StoneWidgets, TheBannerHoldsTwoFullRowsBetweenTitleAndOk)
{
  // The label, the button and the icon pictures have different parents, so their boxes can be
  // compared only after going through world space into the banner's space. Converting two opposite
  // corners is enough as long as nothing on the way is rotated.
  const auto inBanner = [](Node* node, Node* banner) {
    const Rect box = node->getBoundingBox();
    const Vec2 low = banner->convertToNodeSpace(node->getParent()->convertToWorldSpace(box.origin));
    const Vec2 high = banner->convertToNodeSpace(node->getParent()->convertToWorldSpace(box.origin + Vec2(box.size)));
    return Rect(low, Size(high - low));
  };
  for (const size_t count : {1u, 7u, 14u}) {
    SCOPED_TRACE(::testing::Message() << count << " stones");
    (void)AttributeStoneManager::getInstance()->addStones(std::vector<int>(count, kAttackStone));
    // addStones itself puts the notice on the running scene, so the test finds it there instead of
    // creating it.
    auto notices = onScene<StoneAwardTipsLayer>();
    ASSERT_EQ(notices.size(), 1u);
    auto* banner = dynamic_cast<Sprite*>(notices[0]->getChildren().front());
    ASSERT_NE(banner, nullptr);
    const Size size = banner->getContentSize();
    // Both values start at the banner's own edges. If the label or the button is not found they
    // stay there, and the two assertions below fail instead of letting the icons be compared with
    // meaningless limits.
    float titleBottom = size.height;
    float okTop = 0;
    for (Node* child : banner->getChildren()) {
      if (auto* label = dynamic_cast<Label*>(child)) titleBottom = inBanner(label, banner).getMinY();
      // The button hangs one level below the banner's children, so each child is asked for it by
      // name.
      if (Node* ok = child->getChildByName("StoneAwardOk")) okTop = inBanner(ok, banner).getMaxY();
    }
    ASSERT_LT(titleBottom, size.height);
    ASSERT_GT(okTop, 0);
    // The title stands 70 below the banner's top, the OK button 111 below its middle.
    for (Node* child : banner->getChildren()) {
      if (auto* label = dynamic_cast<Label*>(child)) {
        EXPECT_EQ(label->getPosition(), Vec2(size.width / 2, size.height - 70));
        EXPECT_EQ(label->getColor(), Color3B::WHITE);
      }
      if (Node* ok = child->getChildByName("StoneAwardOk")) {
        // The button's parent must stand at the origin; only then do the button's own coordinates
        // read as banner coordinates in the next check.
        EXPECT_EQ(child->getPosition(), Vec2::ZERO);
        EXPECT_EQ(ok->getPosition(), Vec2(size.width / 2, size.height / 2 - 111));
      }
    }
    const auto icons = iconsOf(notices[0]);
    ASSERT_EQ(icons.size(), count);
    for (StoneView* icon : icons) {
      for (Node* picture : icon->getChildren()) {
        // Hidden pictures, such as marks that are switched off, take no room for the player and
        // are left out of the bounds check.
        if (!picture->isVisible()) continue;
        const Rect at = inBanner(picture, banner);
        EXPECT_GE(at.getMinX(), 0) << "icon at " << icon->getPositionX();
        EXPECT_LE(at.getMaxX(), size.width) << "icon at " << icon->getPositionX();
        EXPECT_LE(at.getMaxY(), titleBottom) << "under the title";
        EXPECT_GE(at.getMinY(), okTop) << "over the OK button";
      }
    }
    // The notice goes before the next count is tried, because each pass expects to find exactly
    // one on the scene.
    notices[0]->removeFromParent();
  }
}

TEST_F(StoneWidgets, TheNoticeHoldsEveryTouchUntilOkAndItsIconsOpenTheirDetails)
{
  int below = 0;
  countTouchesBelow(below);
  std::vector<int> sounds;
  // The listener is set globally and writes into a local vector, so it must be replaced before
  // that vector goes out of scope. Clearing it right after the gain also keeps the sounds of the
  // later taps out of the list.
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  const auto gained = AttributeStoneManager::getInstance()->addStones({kAttackStone, kMythicHealthStone});
  SoundController::setRequestListener({});
  ASSERT_EQ(gained.size(), 2u);
  EXPECT_EQ(sounds, std::vector<int>{148}) << "one gain sound";
  driver.step(2);
  auto notices = onScene<StoneAwardTipsLayer>();
  ASSERT_EQ(notices.size(), 1u) << "gaining shows the notice on the running scene";
  EXPECT_EQ(notices[0]->getLocalZOrder(), 999);
  const auto icons = iconsOf(notices[0]);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0]->getStone()->level, 1);
  EXPECT_EQ(icons[0]->getStone()->haveId, -1) << "the notice shows display records, not the player's stones";

  // The point (5, 5) lies in the screen's corner, off the banner. The counter placed below at the
  // start of the test proves that the notice swallows the touch rather than just ignoring it.
  driver.tap(Vec2(5, 5));
  EXPECT_EQ(onScene<StoneAwardTipsLayer>().size(), 1u) << "a tap outside the banner does not close it";
  EXPECT_EQ(below, 0) << "nor does it reach the screen below";
  EXPECT_TRUE(onScene<StoneDetailBox>().empty());

  driver.tap(tapPoint(icons[1]));
  driver.step(1);
  auto boxes = onScene<StoneDetailBox>();
  ASSERT_EQ(boxes.size(), 1u) << "tapping an icon opens its detail box";
  EXPECT_EQ(boxes[0]->getLocalZOrder(), StoneView::kDetailZOrder);
  const Size win = Director::getInstance()->getWinSize();
  const float w = boxes[0]->getContentSize().width;
  // The side is decided by the icon's position, not by the centre of its pictures 44 points
  // further left. The expected side is worked out here the same way, so the check holds for any
  // window width.
  const bool iconOnLeft = icons[1]->getParent()->convertToWorldSpace(icons[1]->getPosition()).x <= win.width / 2;
  EXPECT_FLOAT_EQ(boxes[0]->getPositionX(), iconOnLeft ? win.width - w / 2 - 25 : 25 + w / 2)
      << "the box opens on the other half";

  // The same notice is read again after this tap, so the test relies on the tap closing the detail
  // box and leaving the notice open.
  driver.tap(Vec2(5, 5));
  driver.step(1);
  EXPECT_TRUE(onScene<StoneDetailBox>().empty()) << "a touch outside the box removes it";

  MenuItem* ok = nullptr;
  for (Node* banner : notices[0]->getChildren()) {
    for (Node* child : banner->getChildren()) {
      // The cast accepts the named node only if it is a menu item, so the assertion after the
      // loops covers both a missing button and one of the wrong type.
      if (Node* item = child->getChildByName("StoneAwardOk")) ok = dynamic_cast<MenuItem*>(item);
    }
  }
  ASSERT_NE(ok, nullptr);
  driver.tap(ok->getParent()->convertToWorldSpace(ok->getPosition()));
  driver.step(1);
  EXPECT_TRUE(onScene<StoneAwardTipsLayer>().empty()) << "OK closes the notice";
}

TEST_F(StoneWidgets, AnIconTapMovesLessThanTenPoints)
{
  AttributeStoneData stone;
  // The third argument is the slot position, 0 for a stone in no slot, and the fourth is the
  // level.
  stone.initData(kAttackStone, 7, 0, 3, 0);
  int taps = 0;
  int below = 0;
  countTouchesBelow(below);
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  // With a callback a tap calls it and opens no detail box, which the last check of this test
  // confirms. The null list means that no scroll window limits the touch area.
  StoneView* icon = StoneView::create(&stone, [&](StoneView*) { ++taps; }, nullptr);
  icon->setPosition(200, 300);
  scene->addChild(icon);
  icon->addTouchListener();  // a view with a callback keeps calling it
  const Vec2 at = tapPoint(icon);
  // The expected number is a running total, not the result of one touch: a move of 9 counts as the
  // first tap, a move of 10 adds nothing, and a touch without movement brings the total to 2.
  for (const auto& [moved, expected] : {std::pair{9.0f, 1}, std::pair{10.0f, 1}, std::pair{0.0f, 2}}) {
    driver.touchDown(at);
    driver.touchMove(at + Vec2(moved, 0));
    driver.touchUp(at + Vec2(moved, 0));
    EXPECT_EQ(taps, expected) << "moved " << moved;
  }
  SoundController::setRequestListener({});
  EXPECT_EQ(sounds, (std::vector<int>{140, 140})) << "each tap plays the tap sound";
  // Three touches began on the icon and all three were seen below, including the one that moved
  // too far to count as a tap. A swallowed touch would keep a list under the icon from scrolling.
  EXPECT_EQ(below, 3) << "an icon lets its touches through to the list under it";
  // The icon stands at (200, 300), so its pictures are centred on (156, 256). The tap at (230,
  // 330) falls within the node's own box, which surrounds its position, but 74 points right of and
  // above the pictures' centre.
  driver.tap(Vec2(200, 300) + Vec2(30, 30));
  EXPECT_EQ(taps, 2) << "the touch area is where the pictures are, not the node's box";
  EXPECT_TRUE(onScene<StoneDetailBox>().empty());
}

// Making an icon loads the sheets its owners draw from: one frame of each.
TEST_F(StoneWidgets, AnIconLoadsItsFiveSheets)
{
  const char* frames[] = {"icon_item_block.png", "ui_race_training_btn_refresh.png", "box_quality_7.png", "icon_stone_attack.png"};
  // An earlier test may have left these sheets in the shared frame cache. They are dropped first,
  // because otherwise the final check could pass without the icon having loaded anything.
  for (const char* sheet : {"general_icon_misc.plist", "ui_btn_racehangup.plist", "box_quality_sheet.plist", "ui_racetrain.plist"}) {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
  }
  for (const char* frame : frames) {
    // Looking up a missing frame writes a log message. The allowance accepts exactly this message
    // while it is in scope, and the lookup proves that the frame is really gone before the icon is
    // made.
    const cocos2d::testing::LogAllowance unloaded(std::string("frame '") + frame + "' not found");
    ASSERT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame;
  }
  AttributeStoneData stone;
  stone.initData(kAttackStone, 7, 0, 1, 0);
  ASSERT_NE(StoneView::create(&stone, nullptr, nullptr), nullptr);
  for (const char* frame : frames) EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame;
}

// The icon's pictures: rarities 5 and 6 take frames 6 and 7, type 99 hides the level, only a stone
// in a slot carries the slot mark, and the count sits in the bottom-right corner.
TEST_F(StoneWidgets, AnIconShowsItsRarityLevelSlotMarkAndCount)
{
  // Rarities 0 and 7 lie just outside the valid range and give an empty name. No rarity maps to
  // box_quality_5.png, so the frame number is not simply the rarity.
  const std::pair<int, const char*> frames[] = {{0, ""}, {1, "box_quality_1.png"}, {4, "box_quality_4.png"},
                                                {5, "box_quality_6.png"}, {6, "box_quality_7.png"}, {7, ""}};
  for (const auto& [rare, frame] : frames) EXPECT_EQ(StoneView::qualityFrameName(rare), frame) << rare;
  // Compares the whole text, which keeps the level and the count apart: with both at 3, one label
  // reads the level text and the other a bare "3".
  const auto labelOf = [](StoneView* icon, const std::string& text) -> Label* {
    for (Node* child : icon->getChildren()) {
      if (auto* label = dynamic_cast<Label*>(child); label && label->getString() == text) return label;
    }
    return nullptr;
  };
  // Counts the slot mark whether it is visible or not, so a stone outside a slot must have no such
  // sprite at all; a hidden one would fail the check.
  const auto slotMarks = [](StoneView* icon) {
    int marks = 0;
    for (Node* child : icon->getChildren()) marks += dynamic_cast<Sprite*>(child) && child->getPosition() == Vec2(26, 26);
    return marks;
  };
  struct Case {
    int type;
    int pos;
    bool levelShown;
    int marks;
  };
  // Position 10100 follows the pattern race kind x 10000 + 100, here 1 x 10000 + 100, the first
  // slot of race kind 1. The last case has no slot and differs from the first only in its type.
  for (const Case c : {Case{1, 0, true, 0}, Case{1, 10100, true, 1}, Case{AttributeStoneData::kNoLevelShown, 0, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.type) + " in slot " + std::to_string(c.pos));
    AttributeStoneData stone;
    stone.initData(kAttackStone, 7, c.pos, 3, 0);
    stone.stoneType = c.type;
    StoneView* icon = StoneView::create(&stone, nullptr, nullptr);
    Label* level = labelOf(icon, StoneView::levelText(3));
    // The label must exist even for the type that shows no level: it is hidden, not left out.
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->isVisible(), c.levelShown);
    EXPECT_EQ(level->getPosition(), Vec2(-33, 33));
    // Anchored at its top left, the level text grows right and down from the upper left corner.
    // The count is anchored at its bottom right and grows left and up from the opposite corner, so
    // longer numbers stay on the icon.
    EXPECT_EQ(level->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(level->getColor(), Color3B(244, 244, 244));
    // Calls both setters through member pointers. The two marks share one place, so a count of 2
    // below needs both to be visible at the same time.
    for (const auto& show : {&StoneView::setProbabilityVisible, &StoneView::setAddedVisible}) (icon->*show)(true);
    int marks = 0;
    for (Node* child : icon->getChildren()) marks += child->isVisible() && child->getPosition() == Vec2(22, 22);
    EXPECT_EQ(marks, 2) << "both corner marks at (22, 22)";
    EXPECT_EQ(slotMarks(icon), c.marks);
    // The selection frame shows over the rarity frame, the icon and the level (z-order 10).
    EXPECT_FALSE(icon->isSelected());
    icon->setSelected(true);
    ASSERT_TRUE(icon->isSelected());
    int frames = 0;
    for (Node* child : icon->getChildren()) {
      // Any other visible sprite at this z-order, for example the slot mark of the second case,
      // would raise the count to 2 and could cover the selection frame.
      if (dynamic_cast<Sprite*>(child) && child->isVisible() && child->getLocalZOrder() == 10) ++frames;
    }
    EXPECT_EQ(frames, 1) << "one shown frame at z-order 10";
    icon->setCount(3);
    icon->setCountVisible(true);
    Label* count = labelOf(icon, "3");
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->getAnchorPoint(), Vec2(1, 0));
    EXPECT_EQ(count->getPosition(), Vec2(33, -33));
  }
}

// An icon at most half-way across opens its detail box 25 points from the right edge; one past
// the middle opens it 25 points from the left edge.
TEST_F(StoneWidgets, TheDetailBoxOpensOnTheOtherHalfOfTheScreen)
{
  const Size win = Director::getInstance()->getWinSize();
  AttributeStoneData stone;
  stone.initData(kAttackStone, 7, 0, 3, 0);
  // The two positions sit on either side of the switch: the exact middle still counts as the left
  // half. A box 300 wide that opens on the left is centred at 25 + 150 = 175, which puts its left
  // edge at 25.
  for (const float x : {win.width / 2, win.width / 2 + 1}) {
    StoneView* icon = StoneView::create(&stone, nullptr, nullptr);
    icon->setPosition(x, 300);
    scene->addChild(icon);
    // This icon has no callback, so a tap on it makes it open its own detail box on the running
    // scene.
    icon->addTouchListener();
    driver.tap(tapPoint(icon));
    auto boxes = onScene<StoneDetailBox>();
    ASSERT_EQ(boxes.size(), 1u) << x;
    const float w = boxes[0]->getContentSize().width;
    EXPECT_FLOAT_EQ(boxes[0]->getPositionX(), x <= win.width / 2 ? win.width - w / 2 - 25 : 25 + w / 2) << x;
    EXPECT_FLOAT_EQ(boxes[0]->getPositionY(), win.height / 2);
    boxes[0]->removeFromParent();
    // The icon has to go as well as the box. The next one stands a single point further right, so
    // an icon left behind would share its tap and open a second box.
    icon->removeFromParent();
  }
}

// An icon half outside its scroll view's window reacts only to touches on its visible half.
TEST_F(StoneWidgets, AnIconHalfOutOfItsListTakesTapsOnlyOnItsVisibleHalf)
{
  extension::ScrollView* list = nullptr;
  Layer* container = test_support::addClipList(scene, Size(200, 200), &list);
  AttributeStoneData stone;
  stone.initData(kAttackStone, 7, 0, 3, 0);
  int taps = 0;
  StoneView* icon = StoneView::create(&stone, [&taps](StoneView*) { ++taps; }, list);
  icon->setPosition(40, 150);  // pictures from x 52 to 140 on the screen; the window starts at 100
  container->addChild(icon);
  const Vec2 centre = tapPoint(icon);
  // The pictures are centred at 40 - 44 = -4 in the container, which is 96 on the screen, so they
  // reach from 52 to 140. A tap at 70 hits a picture but lies left of the window's edge at 100; a
  // tap at 120 lies inside both.
  driver.tap(Vec2(70, centre.y));
  EXPECT_EQ(taps, 0) << "the hidden half";
  driver.tap(Vec2(120, centre.y));
  EXPECT_EQ(taps, 1) << "the visible half";
}

// The detail box: the rarity label's text and colour by rarity (none past 6); each line's point
// 12 below the line's top, each line starting where the one before ends; the material line only
// when the stone has one.
TEST_F(StoneWidgets, TheDetailBoxColoursItsRarityAndStacksItsLines)
{
  const struct {
    int rare;
    const char* text;
    Color3B colour;
  } rarities[] = {{1, "5193027", Color3B(40, 18, 0)},    {2, "5193028", Color3B(50, 126, 165)},
                  {3, "5193029", Color3B(255, 216, 33)}, {4, "5193030", Color3B(204, 101, 0)},
                  {5, "5193031", Color3B(126, 36, 139)}, {6, "5193032", Color3B(145, 36, 11)},
                  {7, "", Color3B(40, 18, 0)}};
  const auto contentOf = [](StoneDetailBox* box) { return box->getChildren().at(0); };
  for (const auto& r : rarities) {
    AttributeStoneData stone;
    stone.initData(kAttackStone, 7, 0, 1, 0);
    // The rarity is overwritten after the stone is filled in, so one stone id serves for all seven
    // rows. Rarity 7 is past the range: its label stays, with no text and the colour of rarity 1.
    stone.rare = r.rare;
    StoneDetailBox* box = StoneDetailBox::create(&stone);
    Node* banner = contentOf(box);
    Label* rarity = nullptr;
    for (Node* child : banner->getChildren()) {
      // The label is found by its place, because its text and its colour are what the test is
      // about to check.
      if (child->getPosition() == Vec2(130, banner->getContentSize().height - 135)) rarity = dynamic_cast<Label*>(child);
    }
    ASSERT_NE(rarity, nullptr) << r.rare;
    const Size area = banner->getContentSize();
    bool named = false;
    for (Node* child : banner->getChildren()) {
      auto* label = dynamic_cast<Label*>(child);
      named = named || (label && label->getString() == LocalString::getLocalString(stone.name) &&
                        child->getPosition() == Vec2(area.width / 2, area.height - 39));
    }
    EXPECT_TRUE(named) << "the name heads the box";
    // An empty entry in the table means an empty label, so the text lookup is skipped for it.
    EXPECT_EQ(rarity->getString(), *r.text ? LocalString::getLocalString(r.text) : "") << r.rare;
    EXPECT_EQ(rarity->getColor(), r.colour) << r.rare;
  }
  const auto lines = [&contentOf](AttributeStoneData& stone) {
    StoneDetailBox* box = StoneDetailBox::create(&stone);
    std::vector<std::pair<float, float>> points, rows;  // (y, height) of each line, y of each point
    for (Node* child : contentOf(box)->getChildren()) {
      if (child->getPositionX() == 40) points.emplace_back(child->getPositionY(), 0);
      // The description at the foot also starts at x 48, but its anchor is at half height. Asking
      // for a top-left anchor keeps it out of the stacked lines.
      if (auto* line = dynamic_cast<Label*>(child); line && line->getPositionX() == 48 && line->getAnchorPoint() == Vec2(0, 1)) {
        rows.emplace_back(line->getPositionY(), line->getContentSize().height * line->getScaleY());
        EXPECT_FLOAT_EQ(line->getMaxLineWidth(), 210) << "wraps at 210 of its own points, before its scale";
      }
    }
    EXPECT_EQ(points.size(), rows.size());
    for (size_t i = 0; i < rows.size() && i < points.size(); ++i) {
      EXPECT_FLOAT_EQ(points[i].first, rows[i].first - 12) << i;
      if (i > 0) {
        // Tops are compared using the drawn height, the content height times the scale. If a
        // line's top is at 200 and it is drawn 30 high, its point is at 188 and the next line's
        // top at 170.
        EXPECT_FLOAT_EQ(rows[i].first, rows[i - 1].first - rows[i - 1].second) << i;
      }
    }
    return rows.size();
  };
  AttributeStoneData stone;
  stone.initData(kAttackStone, 7, 0, 1, 0);
  // The description is emptied first, so the number of lines without it is known and the material
  // line shows up as exactly one more.
  stone.materialDescription.clear();
  const size_t plain = lines(stone);
  stone.materialDescription = "5193027";
  EXPECT_EQ(lines(stone), plain + 1) << "the material line";
  stone.materialDescription = std::string(400, 'w') + " " + std::string(400, 'w');
  // Without a buff only the long material text is left. However many rows it wraps to, it is a
  // single label and counts as one line.
  stone.buff = nullptr;
  EXPECT_EQ(lines(stone), 1u) << "no buff, no effect lines";

  auto* description = dynamic_cast<Label*>(contentOf(StoneDetailBox::create(&stone))->getChildByName("StoneDescription"));
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->getPosition(), Vec2(48, 68));
  EXPECT_EQ(description->getColor(), Color3B(137, 0, 0));
  EXPECT_FLOAT_EQ(description->getLineHeight(), 32);
  EXPECT_FLOAT_EQ(description->getScale(), 0.7f);
  // The limit applies before scaling: 210 points at a scale of 0.7 are drawn 147 wide.
  EXPECT_FLOAT_EQ(description->getMaxLineWidth(), 210);
  EXPECT_EQ(description->getAnchorPoint(), Vec2(0, 0.5f));
}

// In pop-up use a touch inside the box keeps it and goes no further; one outside removes it and
// reaches what lies below.
TEST_F(StoneWidgets, APopUpDetailBoxKeepsTouchesInsideAndPassesTheOthersOn)
{
  int below = 0;
  countTouchesBelow(below);
  AttributeStoneData stone;
  stone.initData(kAttackStone, 7, 0, 1, 0);
  StoneDetailBox* box = StoneDetailBox::create(&stone);
  const Size win = Director::getInstance()->getWinSize();
  box->setPosition(win.width / 2, win.height / 2);
  // This call puts the box into pop-up use, where it reacts to touches inside and outside itself.
  box->addTouchListener();
  scene->addChild(box, StoneView::kDetailZOrder);
  driver.tap(Vec2(win.width / 2, win.height / 2));
  EXPECT_EQ(box->getParent(), scene);
  EXPECT_EQ(below, 0) << "a touch inside goes no further";
  // The box is gone after this tap, so its pointer is not used again; the scene is searched
  // instead.
  driver.tap(Vec2(5, 5));
  EXPECT_TRUE(onScene<StoneDetailBox>().empty());
  EXPECT_EQ(below, 1) << "the touch outside reaches what lies below";
}

TEST_F(StoneWidgets, TheDetailBoxRemembersItsStone)
{
  AttributeStoneData stone;
  stone.initData(kMythicHealthStone, 3, 0, 2, 0);
  StoneDetailBox* box = StoneDetailBox::create(nullptr);
  scene->addChild(box);
  // Collects the labels' texts in child order, so two results are equal only if the box shows the
  // same lines in the same order.
  const auto texts = [box] {
    std::vector<std::string> list;
    for (Node* banner : box->getChildren()) {
      for (Node* child : banner->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) list.push_back(label->getString());
      }
    }
    return list;
  };
  EXPECT_TRUE(texts().empty()) << "no stone, an empty banner";
  box->updateView(&stone);
  const auto shown = texts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), LocalString::getLocalString("5193032")), shown.end()) << "rarity 6";
  EXPECT_NE(std::find(shown.begin(), shown.end(), StoneView::levelText(2)), shown.end());
  box->updateView(nullptr);
  // The whole lists are compared, so a refresh that added the lines again without clearing the old
  // ones would fail as well.
  EXPECT_EQ(texts(), shown) << "a refresh without a stone shows the last one again";
}

class StoneWidgetLanguages : public StoneWidgets, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  // The locale is set first, then the loaded texts are dropped so that they are read in the new
  // language, and only then does the base class build its scene.
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    StoneWidgets::SetUp();
  }
  void TearDown() override
  {
    StoneWidgets::TearDown();
    LocalString::reset();
  }
  void check(const std::string& name)
  {
    test_support::checkShot(driver, name, GetParam().code, 10);
  }
  AppDelegate app;
};

TEST_P(StoneWidgetLanguages, TheNoticeAndTheDetailBoxPassTheScreenCheck)
{
  std::vector<int> ids;
  // Eight stones fill the first row of seven and start a second, so the picture shows both rows.
  for (int id = 1001; id <= 1008; ++id) ids.push_back(id);
  (void)AttributeStoneManager::getInstance()->addStones(ids);
  check("stone_award");
  auto notices = onScene<StoneAwardTipsLayer>();
  ASSERT_EQ(notices.size(), 1u);
  notices[0]->removeFromParent();
  AttributeStoneData stone;
  stone.initData(1099, 1, 0, 1, 0);
  StoneDetailBox* box = StoneDetailBox::create(&stone);
  box->setPosition(Vec2(Director::getInstance()->getWinSize() / 2));
  scene->addChild(box);
  check("stone_detail_material");
  AttributeStoneData attack;
  attack.initData(1004, 2, 10101, 4, 0);
  // The box already on the scene takes the second stone, so this picture also covers redrawing an
  // open box.
  box->updateView(&attack);
  check("stone_detail_attack");
}

// The level reads "Lv.%d" at 0.6, or "等级.%d" at 0.5 in Chinese.
TEST_P(StoneWidgetLanguages, TheLevelReadsInThePlayersLanguage)
{
  AttributeStoneData stone;
  stone.initData(kAttackStone, 7, 0, 3, 0);
  StoneView* icon = StoneView::create(&stone, nullptr, nullptr);
  const bool chinese = std::string(GetParam().code) == "zh";
  const std::string text = chinese ? "等级.3" : "Lv.3";
  Label* level = nullptr;
  for (Node* child : icon->getChildren()) {
    // The level is found by its full text, so a label in the wrong language gives a null pointer
    // and fails the assertion below.
    if (auto* label = dynamic_cast<Label*>(child); label && label->getString() == text) level = label;
  }
  ASSERT_NE(level, nullptr) << text;
  EXPECT_FLOAT_EQ(level->getScale(), chinese ? 0.5f : 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Languages, StoneWidgetLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
