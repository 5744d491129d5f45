/*
 * Drives cocos2d menus with injected touches in a small window and checks which item is selected,
 * when its callback fires and how items draw, resize and line up. The base fixture runs a scene
 * that holds one menu with one square item and counts that item's activations; a case presses,
 * moves and releases through the driver, then reads the counter and the item's state. Further
 * items are built inside the cases that need them. The menu font's size and name are shared by the
 * whole process, so the cases that change them use a fixture that puts them back.
 */
#include "../support/LabelDataFiles.h"
#include "cocos2d/menu/Menu.h"
#include "cocos2d/menu/MenuItemFont.h"
#include "cocos2d/menu/MenuItemImage.h"
#include "cocos2d/menu/MenuItemLabel.h"
#include "cocos2d/menu/MenuItemSprite.h"
#include "cocos2d/menu/MenuItemToggle.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

USING_NS_CC;

namespace {

// A plain rectangle of the given size.
Sprite* box(float width, float height)
{
  Sprite* sprite = Sprite::create();
  sprite->setTextureRect(Rect(0, 0, width, height));
  return sprite;
}

// A 200x200 window; the menu sits at its centre, so an item at (0, 0) covers 80..120 both ways.
class MenuTest : public ::testing::Test {
 public:
  MenuTest() : driver(Size(200, 200), Size(200, 200)) {}

  // The three pointers own nothing: the objects come from create() autoreleased, the scene keeps
  // the menu and the menu keeps the item. They are therefore linked together before any frame runs
  // and the pool can drain.
  void SetUp() override
  {
    item = MenuItemSprite::create(box(40, 40), box(40, 40), [this](Ref*) { ++activations; });
    menu = Menu::create(item, nullptr);
    scene = Scene::create();
    scene->addChild(menu);
    driver.runWithScene(scene);
  }

  // Leaves the touch down, so the case goes on with touchMove or touchUp. The frame in between
  // lets the menu's state settle before it is read.
  void press(const Vec2& at)
  {
    driver.touchDown(at);
    driver.step();
  }

  // Built by the fixture's constructor, so it is there before SetUp creates the first node.
  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  Menu* menu = nullptr;
  MenuItemSprite* item = nullptr;
  int activations = 0;
};

// With the anchor point ignored, the menu's position is where its own origin lands, not its
// middle. Item positions therefore count from the window's centre: (0, 0) in the menu is (100,
// 100) in the window.
TEST_F(MenuTest, FillsTheWindowFromItsCentre)
{
  EXPECT_EQ(menu->getContentSize(), Size(200, 200));
  EXPECT_EQ(menu->getPosition(), Vec2(100, 100));
  EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
  EXPECT_TRUE(menu->isCascadeColorEnabled());
  EXPECT_TRUE(item->isCascadeOpacityEnabled());
}

// The point is 15 left of and 15 above the centre, inside the item's 80..120 both ways. The
// counter is read while the finger is still down, to tell firing on release from firing on press.
TEST_F(MenuTest, TapInsideFiresOnRelease)
{
  press(Vec2(85, 115));
  EXPECT_EQ(activations, 0);
  EXPECT_TRUE(item->isSelected());
  driver.touchUp(Vec2(85, 115));
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(item->isSelected());
}

// x = 125 is 5 points past the item's right edge at 120.
TEST_F(MenuTest, TapOutsideDoesNothing)
{
  driver.tap(Vec2(125, 100));
  EXPECT_EQ(activations, 0);
}

// Two gestures share one counter. The first ends outside and must leave it at 0, so the 1 at the
// end comes from the second alone, which leaves the item and is back at x = 110 before the
// release.
TEST_F(MenuTest, MovingOffUnselectsAndReleasingOutsideDoesNotFire)
{
  press(Vec2(100, 100));
  driver.touchMove(Vec2(150, 100));
  EXPECT_FALSE(item->isSelected());
  driver.touchUp(Vec2(150, 100));
  EXPECT_EQ(activations, 0);

  press(Vec2(100, 100));
  driver.touchMove(Vec2(150, 100));
  driver.touchMove(Vec2(110, 100));
  EXPECT_TRUE(item->isSelected());
  driver.touchUp(Vec2(110, 100));
  EXPECT_EQ(activations, 1);
}

// The second item's centre is at x = 160, so it covers 140..180 and the release lands in its
// middle. A gesture counts only for the item it began on: sliding onto a neighbour neither selects
// nor fires it.
TEST_F(MenuTest, ReleaseOverAnotherItemFiresNeither)
{
  int others = 0;
  auto* other = MenuItemSprite::create(box(40, 40), box(40, 40), [&](Ref*) { ++others; });
  other->setPosition(60, 0);
  menu->addChild(other);
  press(Vec2(100, 100));
  driver.touchMove(Vec2(160, 100));
  driver.touchUp(Vec2(160, 100));
  EXPECT_EQ(activations, 0);
  EXPECT_EQ(others, 0);
  EXPECT_FALSE(other->isSelected());
}

// One way to make the item unreachable. The function gets the running fixture and changes it from
// outside the class, which is why the fixture's members are public; the name becomes the test's
// suffix.
struct BlockedCase {
  const char* name;
  std::function<void(MenuTest&)> block;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }

class MenuBlocked : public MenuTest, public ::testing::WithParamInterface<BlockedCase> {};

// The block is applied after SetUp, with the scene already running, so it must take effect on a
// live menu. Both the selection on press and the callback on release are checked.
TEST_P(MenuBlocked, DoesNotReact)
{
  GetParam().block(*this);
  press(Vec2(100, 100));
  EXPECT_FALSE(item->isSelected());
  driver.touchUp(Vec2(100, 100));
  EXPECT_EQ(activations, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuBlocked,
    ::testing::Values(BlockedCase{"DisabledItem", [](MenuTest& t) { t.item->setEnabled(false); }},
                      BlockedCase{"InvisibleItem", [](MenuTest& t) { t.item->setVisible(false); }},
                      BlockedCase{"DisabledMenu", [](MenuTest& t) { t.menu->setEnabled(false); }},
                      BlockedCase{"InvisibleMenu", [](MenuTest& t) { t.menu->setVisible(false); }},
                      BlockedCase{"InvisibleAncestor",
                                  [](MenuTest& t) {
                                    // The menu itself stays visible and only its new parent is
                                    // hidden, so the menu has to look up the tree.
                                    Node* holder = Node::create();
                                    // Removing the menu drops the scene's reference, which may be
                                    // the last one. This extra reference keeps it alive until the
                                    // holder has taken its own.
                                    t.menu->retain();
                                    t.menu->removeFromParent();
                                    holder->addChild(t.menu);
                                    t.menu->release();
                                    t.scene->addChild(holder);
                                    holder->setVisible(false);
                                  }}),
    [](const ::testing::TestParamInfo<BlockedCase>& info) { return std::string(info.param.name); });

// Opacity 0 is not the same as invisible: setVisible(false) blocks the item in the table of
// blocked cases, while a fully transparent item still fires.
TEST_F(MenuTest, TransparentItemStillTakesTaps)
{
  item->setOpacity(0);
  driver.tap(Vec2(100, 100));
  EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, SelectedImageShowsWhilePressed)
{
  Node* normal = item->getNormalImage();
  Node* selected = item->getSelectedImage();
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(selected->isVisible());
  press(Vec2(100, 100));
  EXPECT_FALSE(normal->isVisible());
  EXPECT_TRUE(selected->isVisible());
  driver.touchUp(Vec2(100, 100));
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(selected->isVisible());
}

TEST_F(MenuTest, DisabledImageReplacesTheNormalOne)
{
  Sprite* disabled = box(40, 40);
  item->setDisabledImage(disabled);
  item->setEnabled(false);
  EXPECT_TRUE(disabled->isVisible());
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  item->setEnabled(true);
  EXPECT_FALSE(disabled->isVisible());
  EXPECT_TRUE(item->getNormalImage()->isVisible());
}

// Widens its touch area by 30 points on the right.
class WideItem : public MenuItemSprite {
 public:
  // The init call comes after construction, so the setContentSize it leads to reaches the override
  // below; from a base constructor it would not. The item has no selected or disabled image, and
  // autorelease leaves it to the menu to keep it.
  static WideItem* create(Node* normal, const ccMenuCallback& callback)
  {
    auto* item = new WideItem();
    item->initWithNormalSprite(normal, nullptr, nullptr, callback);
    item->autorelease();
    return item;
  }
  void setContentSize(const Size& size) override
  {
    // The base call is qualified, or the override would call itself without end. It widens
    // whatever it is given, 20 to 50 and 40 to 70, so passing an item's own content size back in
    // would widen it again.
    MenuItemSprite::setContentSize(Size(size.width + 30, size.height));
  }
};

// The first tap at x = 45 lies past the 20-wide image but inside 50. The second at 65 lies past
// both the new 40-wide image and the old 50, so it hits only if changing the image sets the size
// through the override again.
TEST_F(MenuTest, SubclassOverridingSetContentSizeWidensTheHitArea)
{
  int wide = 0;
  WideItem* wideItem = WideItem::create(box(20, 20), [&](Ref*) { ++wide; });
  wideItem->setAnchorPoint(Vec2::ZERO);
  wideItem->setPosition(-100, -100);  // window corner: the image covers 0..20, the item 0..50
  menu->addChild(wideItem);
  driver.tap(Vec2(45, 10));
  EXPECT_EQ(wide, 1);

  wideItem->setNormalImage(box(40, 20));  // 0..70 now
  driver.tap(Vec2(65, 10));
  EXPECT_EQ(wide, 2);
  EXPECT_EQ(wideItem->getContentSize().width, 70);
}

// The menu's reference to the item may have been the last, so after the removal the case reads
// only the counter and never the item. The closing frame gives anything left over from the touch a
// chance to run.
TEST_F(MenuTest, RemovingThePressedItemEndsTheTouchSafely)
{
  press(Vec2(100, 100));
  menu->removeChild(item);
  driver.touchUp(Vec2(100, 100));
  EXPECT_EQ(activations, 0);
  driver.step();
}

// The menu is taken out of the scene while it is still handling the release. Neither it nor the
// item is used after the tap, as both may be gone.
TEST_F(MenuTest, CallbackMayRemoveTheMenu)
{
  item->setCallback([this](Ref*) {
    ++activations;
    menu->removeFromParent();
  });
  driver.tap(Vec2(100, 100));
  driver.step();
  EXPECT_EQ(activations, 1);
}

// Set by the destructor of what a callback holds, and read by the callback after it removed its
// own item: globals, as the callback's own captures may be gone by then.
bool callbackHeldGone = false;
bool goneDuringCallback = false;
struct HeldByCallback {
  ~HeldByCallback() { callbackHeldGone = true; }
};

// Activated in code, as a test or a key handler does, outside any touch: the item and its
// callback outlive a callback that removes them.
TEST_F(MenuTest, ItemActivatedInCodeOutlivesACallbackThatRemovesIt)
{
  // Globals keep their values when the tests are repeated in one process, so both are cleared
  // first.
  callbackHeldGone = goneDuringCallback = false;
  auto held = std::make_shared<HeldByCallback>();
  item->setCallback([this, held](Ref*) {
    ++activations;
    menu->removeFromParent();
    goneDuringCallback = callbackHeldGone;
  });
  // The lambda holds its own copy of the pointer. Dropping this one leaves the callback as the
  // sole owner, so the destructor runs exactly when the callback is destroyed.
  held.reset();
  item->activate();
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(goneDuringCallback) << "the callback was destroyed while it ran";
  EXPECT_TRUE(callbackHeldGone) << "the removed item goes once its callback has returned";
}

// Vertically the 70 in all run from 35 to -35: the first item's centre is 35 - 20 = 15, its lower
// edge -5, and the second's centre -5 - 10 - 10 = -25. Horizontally the 65 start at -32.5, giving
// -32.5 + 20 = -12.5, then 7.5 + 5 + 10 = 22.5.
TEST_F(MenuTest, AlignsItemsAroundItsOrigin)
{
  auto* small = MenuItemSprite::create(box(20, 20), nullptr);
  menu->addChild(small);
  menu->alignItemsVerticallyWithPadding(10);  // 40 + 10 + 20 tall
  EXPECT_EQ(item->getPosition(), Vec2(0, 15));
  EXPECT_EQ(small->getPosition(), Vec2(0, -25));
  menu->alignItemsHorizontally();  // 40 + 5 + 20 wide
  EXPECT_EQ(item->getPosition(), Vec2(-12.5f, 0));
  EXPECT_EQ(small->getPosition(), Vec2(22.5f, 0));
}

TEST_F(MenuTest, MenuItemImageLoadsItsFiles)
{
  const std::string png = labelDataFile("tiny.png");
  MenuItemImage* image = MenuItemImage::create(png, png, [this](Ref*) { ++activations; });
  ASSERT_NE(image->getNormalImage(), nullptr);
  EXPECT_EQ(image->getContentSize(), Size(64, 32));
  EXPECT_EQ(image->getDisabledImage(), nullptr);
  // A named local, so that it lasts to the end of the scope and covers the create call below; an
  // unnamed temporary would end with its own statement.
  const cocos2d::testing::LogAllowance missing("image 'missing.png' not found");  // the file the case leaves out
  // A missing image still gives an item, not null, and its size is zero.
  EXPECT_EQ(MenuItemImage::create("missing.png", "")->getContentSize(), Size::ZERO);
}

// Font size and name are static, so a change would leak into later tests. TearDown runs even after
// a failed assertion and restores the 32 that the first case expects to find.
class MenuItemFontTest : public MenuTest {
 protected:
  void TearDown() override
  {
    MenuItemFont::setFontSize(32);
    MenuItemFont::setFontName("Marker Felt");
  }
};

// The default height is measured before the size is doubled. Asking for more than 1.5 times it,
// not exactly twice, leaves room for font metrics that do not scale evenly.
TEST_F(MenuItemFontTest, GlobalFontSizePersistsForLaterItems)
{
  EXPECT_EQ(MenuItemFont::getFontSize(), 32);
  const float defaultHeight = MenuItemFont::create("Play")->getContentSize().height;
  MenuItemFont::setFontSize(64);
  MenuItemFont* first = MenuItemFont::create("Play");
  MenuItemFont* second = MenuItemFont::create("Quit");
  EXPECT_EQ(first->getFontSizeObj(), 64);
  EXPECT_EQ(second->getFontSizeObj(), 64);
  EXPECT_GT(second->getContentSize().height, defaultHeight * 1.5f);
}

// The local item hides the fixture's member of the same name. Three characters make 30 points, so
// each glyph of this font advances 10.
TEST_F(MenuItemFontTest, FntFontNameMakesABMFontLabel)
{
  MenuItemFont::setFontName(labelDataFile("tiny.fnt"));
  MenuItemFont* item = MenuItemFont::create("abc");
  auto* label = dynamic_cast<Label*>(item->getLabel());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getLabelType(), Label::LabelType::BMFONT);
  EXPECT_EQ(item->getContentSize(), Size(30, 20));
}

// Glyphs are 10 wide, so "ab" gives 20 and "abcd" 40: the item resizes with its text. The zoom
// takes frames to reach 1.2, hence the ten steps, but the release puts the scale back at once,
// with no step before the check. The disabled colour goes to the wrapped label, and enabling
// brings back its earlier white.
TEST_F(MenuTest, MenuItemLabelZoomsWhilePressedAndFollowsItsString)
{
  Label* text = Label::createWithBMFont(labelDataFile("tiny.fnt"), "ab");
  int labelTaps = 0;
  MenuItemLabel* label = MenuItemLabel::create(text, [&](Ref*) { ++labelTaps; });
  label->setPosition(0, -60);  // covers 90..110 x 30..50
  menu->addChild(label);
  EXPECT_EQ(label->getContentSize(), Size(20, 20));

  press(Vec2(100, 40));
  driver.step(10);
  EXPECT_FLOAT_EQ(label->getScale(), 1.2f);
  driver.touchUp(Vec2(100, 40));
  EXPECT_EQ(labelTaps, 1);
  EXPECT_FLOAT_EQ(label->getScale(), 1.0f);

  label->setString("abcd");
  EXPECT_EQ(label->getContentSize(), Size(40, 20));
  EXPECT_EQ(label->getString(), "abcd");

  label->setDisabledColor(Color3B::RED);
  label->setEnabled(false);
  EXPECT_EQ(text->getColor(), Color3B::RED);
  label->setEnabled(true);
  EXPECT_EQ(text->getColor(), Color3B::WHITE);
}

// The argument list ends with nullptr, which stops the variadic create. Two items make the index
// go 0, 1, 0, so the second tap checks the wrap, and the callback fires on both taps.
TEST_F(MenuTest, ToggleCyclesThroughItsItems)
{
  auto* on = MenuItemSprite::create(box(40, 40), nullptr);
  auto* off = MenuItemSprite::create(box(40, 40), nullptr);
  int toggles = 0;
  MenuItemToggle* toggle = MenuItemToggle::createWithCallback([&](Ref*) { ++toggles; }, on, off, nullptr);
  toggle->setPosition(0, 60);  // covers 80..120 x 140..180
  menu->addChild(toggle);
  EXPECT_EQ(toggle->getSelectedIndex(), 0u);
  driver.tap(Vec2(100, 160));
  EXPECT_EQ(toggle->getSelectedIndex(), 1u);
  EXPECT_EQ(toggle->getSelectedItem(), off);
  driver.tap(Vec2(100, 160));
  EXPECT_EQ(toggle->getSelectedIndex(), 0u);
  EXPECT_EQ(toggles, 2);
}

}  // namespace
