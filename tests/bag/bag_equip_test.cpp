// The equipment page: dragging goods to wear and take them off, double taps that use items, the
// destroy mode and the attribute preview.
#include "BagTestSupport.h"

#include "../support/WindowFrame.h"
#include "../support/ScreenCheck.h"
#include "app/AppDelegate.h"

#include "items/BagBox.h"
#include "bag/BagEquipLayer.h"
#include "items/BagTouchRules.h"
#include "actors/Hero.h"
#include "bag/HeroPanel.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameStatusLayer.h"
#include "battle/VornBuffManager.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "hero/FashionManager.h"
#include "hero/HeroDetailedAttributesLayer.h"
#include "hero/UnlockHeroesLayer.h"
#include "hero/ZevuziDodOrazeru.h"
#include "hero/PicturealbumManager.h"
#include "items/EquipmentData.h"
#include "items/GoodsDetailBox.h"
#include "items/ItemEffects.h"
#include "ui/LocalString.h"
#include "ui/LockViewLayer.h"
#include "ui/SoundController.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/spine/SkeletonData.h"
#include "cocos2d/spine/Skeleton.h"

#include <vector>

using namespace bagtest;
USING_NS_CC;

namespace {

// Drives a real page with simulated touches, then compares the places that must agree: the goods
// model, the save, the hero panel and the bag grid. A test prepares goods, worn pieces and buffs
// first, calls open(), takes points from pointOf() and passes them to tap() or drag(). Goods are
// compared by have id throughout, since two swords share a goods id.
class EquipPage : public BagTest {
 protected:
  void SetUp() override
  {
    BagTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so this check stops the
    // fixture from going on with a scene or model that was not built.
    if (HasFatalFailure()) return;
    // The town holds its display hero in the dungeon rules object, as the dungeon holds its own.
    townHero = Hero::createForDisplay(nullptr, 1.2f);
    ASSERT_NE(townHero, nullptr);
    // The hero must be in the rules object before open(): a page opened without one leaves its
    // value labels at "0" and its hero panel empty. Tests that need that state call removeHero()
    // themselves.
    GameLogic::getInstance()->setHero(townHero);
  }
  // The rules object is reached through a shared instance and outlives the test, so the hero is
  // taken out again. Otherwise the next test would start with this one's hero.
  void TearDown() override { GameLogic::getInstance()->removeHero(); }
  void open()
  {
    page = BagEquipLayer::create();
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    // One frame runs after the page is added, so that its first views are in place before a test
    // asks for a position or touches anything.
    driver.step(1);
  }
  // Finds the grid's icon for a goods by have id. Null means that the grid holds no icon for it,
  // which tests use as proof that a piece left the bag. The pointer belongs to the grid as built
  // now: a rebuild replaces the views, so a test that keeps one across a rebuild retains it first.
  GoodsView* bagView(GoodsData* goods) const
  {
    for (GoodsView* view : page->getBagBox()->getAdapter()) {
      if (view->getGoodsData()->getHaveId() == goods->getHaveId()) return view;
    }
    return nullptr;
  }
  // Like bagView(), but for the hero panel, and with one more condition: a view that is still in
  // the adapter but has no parent is not drawn, so it does not count as worn on screen.
  GoodsView* panelView(GoodsData* goods) const
  {
    for (GoodsView* view : page->getHeroPanel()->getAdapter()) {
      if (view->getGoodsData()->getHaveId() == goods->getHaveId() && view->getParent()) return view;
    }
    return nullptr;
  }
  // Where a goods is shown now: on the panel when worn, else in the grid.
  Vec2 pointOf(GoodsData* goods) const
  {
    // The panel is asked first. Both branches give a point for the touch driver, but they reach it
    // differently: a panel icon is converted by worldOf(), while a grid icon's position is an
    // offset from the bag box's own position.
    if (GoodsView* worn = panelView(goods)) return worldOf(worn);
    GoodsView* view = bagView(goods);
    EXPECT_NE(view, nullptr);
    // With no view the failure is already recorded above, and the zero point lets the helper
    // return without touching a null pointer. Read the point before a touch begins, because a
    // lifted icon no longer stands at its place in the grid.
    return view ? page->getBagBox()->getPosition() + view->getPosition() : Vec2::ZERO;
  }
  // Plays one of the two gestures that lift a piece. With hold, 15 frames at 60 a second make 0.25
  // s, past the hold time, and the first move is purely sideways. Without it, a first move of 20
  // points upwards passes the 12-point drag threshold at once. Both then go to the target, let go
  // there and run a frame for the drop.
  void drag(const Vec2& from, const Vec2& to, bool hold)
  {
    driver.touchDown(from);
    if (hold) {
      driver.step(15);  // past the 0.2 s hold
      driver.touchMove(Vec2(to.x, from.y));
    } else {
      driver.touchMove(from + Vec2(0, 20));
    }
    driver.touchMove(to);
    driver.touchUp(to);
    driver.step(1);
  }
  // The touch does not move, so it counts as a tap. The three frames afterwards are 0.05 s, which
  // keeps two calls in a row well inside the half-second double-tap window. Tests that measure the
  // window add these three frames to their own steps.
  void tap(const Vec2& at)
  {
    driver.touchDown(at);
    driver.touchUp(at);
    driver.step(3);
  }
  // Asks the goods model, not the panel, so a test can catch a screen that shows a piece as worn
  // when the model disagrees, or the other way round.
  bool isWorn(GoodsData* goods) const
  {
    for (GoodsData* worn : goodsModel()->getGoodsVec(BagEquipLayer::kWornList)) {
      if (worn->getHaveId() == goods->getHaveId()) return true;
    }
    return false;
  }

  // A borrowed pointer: the scene owns the page. After removeFromParent() it must not be used
  // until open() sets it again, and tests that go on without a page set it to null.
  BagEquipLayer* page = nullptr;
  Hero* townHero = nullptr;
};

// Runs one drag for each row of the table from a freshly emptied bag, then checks the result in
// the model, the save, the panel slot and the grid. The rows cover both directions, refused drops,
// and the two bag sizes on either side of "no room".
TEST_F(EquipPage, DraggingWearsAndTakesOffAsTheDropPlaceSays)
{
  enum class Target { Panel, Bag, Elsewhere };
  struct Case {
    const char* name;
    int goodsId;
    bool wornBefore;
    bool hold;
    Target target;
    int fill;  // swords beside it in a one-page bag; 0: two pages, nearly empty
    bool wornAfter;
  };
  const Case cases[] = {
      {"bag sword onto the hero", kSword, false, false, Target::Panel, 0, true},
      {"bag helmet onto the hero", kHelmet, false, false, Target::Panel, 0, true},
      {"bag sword held, then slid sideways onto the hero", kSword, false, true, Target::Panel, 0, true},
      {"bag sword back onto the bag", kSword, false, false, Target::Bag, 0, false},
      {"bag sword onto empty screen", kSword, false, false, Target::Elsewhere, 0, false},
      {"worn sword onto the bag", kSword, true, false, Target::Bag, 0, false},
      {"worn sword onto the hero", kSword, true, false, Target::Panel, 0, true},
      {"worn sword onto a full bag", kSword, true, false, Target::Bag, 21, true},
      {"worn sword onto a bag with its last slot free", kSword, true, false, Target::Bag, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Goods left from the row before would take slots and could already be worn, which would
    // falsify both the fill count and the worn checks.
    for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) ASSERT_TRUE(goodsModel()->removeGoods(goods));
    // The fill rows need the slot count to be tight, so they get a single page of 21 slots. The
    // other rows get two pages, so that lack of room cannot be the reason for a refusal.
    game()->setBagPageCount(c.fill > 0 ? 1 : 2);
    GoodsData* goods = add(c.goodsId);
    ASSERT_NE(goods, nullptr);
    if (c.wornBefore) {
      ASSERT_TRUE(goodsModel()->wearEquipment(dynamic_cast<EquipmentData*>(goods), 0));
      // Writes the worn state to the save before the drag. A worn sword dropped back onto the hero
      // must still have its one worn row afterwards, and that check needs the save to agree with
      // the model from the start.
      ASSERT_TRUE(goodsModel()->saveWornEquipment(1));
    }
    // 22 pieces with one worn fill a one-page bag's 21 slots: no room to take it off; with 21 its
    // last slot takes it.
    for (int i = 0; i < c.fill; ++i) add(kSword);
    open();
    const Vec2 from = pointOf(goods);
    const Vec2 to = c.target == Target::Panel ? page->getHeroPanel()->getPosition()
                    : c.target == Target::Bag ? page->getBagBox()->getPosition() + Vec2(0, -100)
                                              : Vec2(560, 1080);
    if (c.fill > 0) {
      // Confirms the set-up before the drag: with 20 swords beside it the worn piece still has a
      // slot to return to, with 21 it has none. Without this check a wrong fill count would look
      // like a fault in the drop.
      Vector<GoodsData*> one;
      one.pushBack(goods);
      ASSERT_EQ(goodsModel()->hasBagSpaceFor(one), c.fill < 21);
    }
    drag(from, to, c.hold);
    EXPECT_EQ(isWorn(goods), c.wornAfter);
    EXPECT_EQ(wornRows(goods->getHaveId()), c.wornAfter ? 1 : 0) << "the save holds what the screen shows";
    if (c.wornAfter) {
      // The panel names a worn icon "equip" plus its slot number. Looking it up by the slot of the
      // goods' part proves that the piece sits in its own slot and not just somewhere on the
      // panel.
      Node* slot = page->getHeroPanel()->getChildByName("equip" + std::to_string(HeroPanel::slotOfPart(goods->getPart())));
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(static_cast<GoodsView*>(slot)->getGoodsData()->getHaveId(), goods->getHaveId());
      EXPECT_EQ(bagView(goods), nullptr) << "a worn goods leaves the grid";
    } else {
      ASSERT_NE(bagView(goods), nullptr);
      // Only a piece that started in the bag has an earlier place in the grid to return to. A
      // piece just taken off gets a new one, so its position is not compared.
      if (!c.wornBefore) {
        EXPECT_EQ(bagView(goods)->getPosition(), bagView(goods)->savedPosition) << "a refused drop goes back";
      }
    }
    // Checked in both directions: the message must appear for the row with 21 swords and must be
    // absent elsewhere, including the next row with 20. That is why the scene is emptied after
    // each row, as a message left over would be found again.
    EXPECT_EQ(sceneShowsText(LocalString::getLocalString("700050")), c.fill >= 21);
    page->removeFromParent();
    for (Node* child : scene->getChildren()) child->removeFromParent();
    driver.step(1);
  }
}

// Each attribute icon has its name beside it, in the player's language, between the icon and its value.
// The attribute row, the HUD, the banner, the hero panel and the detail box stand by the phone's
// values, or by the iPad's on a 4:3 frame. The icons stand alone: no caption words beside them.
TEST_F(EquipPage, TheRowAndThePanelsStandByThePhonesOrTheIPadsValues)
{
  test_support::WindowFrame window;
  // Read before the loop switches frames, so the first case runs in the frame the test started
  // with.
  const Size frame = window.frame();
  struct Case {
    const char* screen;
    Size frame;
    float left, gap, top, step;
    Vec2 hud;
    float panelScale, bannerScaleX;
    float gridLift;  // the grid's foot over the bottom banner
  };
  // The iPad's left edge is 30 x 1.2 + 10 = 46 and its step to the magic icon is 108, against 30
  // and 90 on the phone. The gap between the icon rows closes from 5 to 0.
  for (const Case& c : {Case{"a phone", frame, 30, 5, 170, 90, Vec2(32, -12), 1.0f, 1.0f, 10},
                        Case{"an iPad", Size(768, 1024), 30 * 1.2f + 10, 0, 150, 108, Vec2(60, 7), 0.91f, 1.12f, -10}}) {
    SCOPED_TRACE(c.screen);
    // The design the game takes for this frame (the tablet's is 768x1024).
    window.use(c.frame);
    // The page takes its positions while it is built, so the frame is switched before this call
    // and the window size is read after it. A page kept from the other frame would still stand by
    // the old values.
    open();
    const Size win = Director::getInstance()->getWinSize();
    Node* attack = page->getChildByName("BagAttackIcon");
    Node* defence = page->getChildByName("BagDefenceIcon");
    Node* magic = page->getChildByName("BagMagicIcon");
    Node* dash = page->getChildByName("BagAttackDash");
    ASSERT_TRUE(attack && defence && magic && dash);
    // No notch on this screen.
    EXPECT_FLOAT_EQ(attack->getPositionX(), c.left + attack->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(attack->getPositionY(), win.height - c.top);
    EXPECT_FLOAT_EQ(defence->getPositionX(), attack->getPositionX());
    // The icons are placed by their centres, so the distance from attack to defence is half of one
    // height, the gap and half of the other.
    EXPECT_FLOAT_EQ(defence->getPositionY(),
                    attack->getPositionY() - attack->getContentSize().height / 2 - c.gap - defence->getContentSize().height / 2);
    EXPECT_EQ(magic->getPosition(), Vec2(attack->getPositionX() + c.step, defence->getPositionY()));
    // The dash stays 90 from the attack icon in both frames. Only the magic icon uses the step, so
    // on the iPad it stands at 108 while the dash does not move with it.
    EXPECT_EQ(dash->getPosition(), Vec2(attack->getPositionX() + 90, attack->getPositionY()));
    EXPECT_EQ(page->attributeLabel("defence")->getPosition(), defence->getPosition() + Vec2(50, 0));
    EXPECT_EQ(page->attributeLabel("mage")->getPosition(), magic->getPosition() + Vec2(50, 0));
    // Looks for visible labels with these texts among the page's direct children. A hidden label
    // with the same words is allowed, as the page keeps some of its table written but not shown.
    for (const char* id : {"511001", "511003", "511008"}) {
      for (Node* child : page->getChildren()) {
        auto* label = dynamic_cast<Label*>(child);
        EXPECT_FALSE(label && label->isVisible() && label->getString() == LocalString::getLocalString(id)) << id;
      }
    }
    GameStatusLayer* status = GameStatusLayer::getInstance();
    EXPECT_EQ(status->getParent(), page);
    EXPECT_EQ(status->getPosition(), c.hud);
    Node* banner = page->getChildByName("BagTopBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(banner->getScaleX(), c.bannerScaleX);
    EXPECT_FLOAT_EQ(banner->getPositionY(), defence->getPositionY() - defence->getContentSize().height / 2 -
                                                banner->getContentSize().height / 2);
    HeroPanel* panel = page->getHeroPanel();
    EXPECT_FLOAT_EQ(panel->getScale(), c.panelScale);
    EXPECT_FLOAT_EQ(panel->getPositionX(), panel->getContentSize().width / 2 + 90);
    // Half the gap d between the banner's foot and the grid's top (10 under its edge) below the
    // banner, and 11 more.
    const BagBox* grid = page->getBagBox();
    // The original size is the picture's size before its transparent border is trimmed in the
    // atlas. The frame's trimmed rectangle could be smaller and would put the expected grid
    // position too low.
    const float bottomBanner =
        SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_banner_package_bottom.png")->getOriginalSize().height;
    EXPECT_FLOAT_EQ(grid->getPositionY(), bottomBanner + grid->getContentSize().height / 2 + c.gridLift +
                                              Director::getInstance()->getVisibleOrigin().y);
    const float bannerFoot = banner->getPositionY() - banner->getContentSize().height / 2;
    // For example, with the banner's foot at 900 and the grid's top edge at 810, d is |800 - 900|
    // = 100. The panel must then stand 50 + 11 = 61 points below the banner's centre, because the
    // distance is taken from the banner's position and not from its foot.
    const float d = std::abs(grid->getPositionY() + grid->getContentSize().height / 2 - 10 - bannerFoot);
    EXPECT_FLOAT_EQ(panel->getPositionY(), banner->getPositionY() - d / 2 - 11);
    // The display hero: scale 1.2, at the background's middle, 50 under its centre.
    Hero* figure = panel->getHero();
    ASSERT_NE(figure, nullptr);
    EXPECT_FLOAT_EQ(figure->getHeroScale(), 1.2f);
    const Size back = panel->getChildByName("_heroBg")->getContentSize();
    EXPECT_EQ(figure->getPosition(), Vec2(back.width / 2, back.height / 2 - 50));
    // The eight slot frames, on the art drawn for their stated places, stand between the row and
    // the grid, none over another nor under the set button.
    std::vector<Rect> parts;
    for (Node* frame : panel->getViewArr()) {
      // The frames' boxes are in the panel's own coordinates. They are brought to world points,
      // which takes in the panel's scale of 0.91 on the iPad, before they are compared with the
      // page's icons and grid. The half point in the checks below allows for rounding.
      const Rect drawnFrame = RectApplyTransform(frame->getBoundingBox(), panel->getNodeToWorldTransform());
      EXPECT_LE(drawnFrame.getMaxY(), defence->getPositionY() - defence->getContentSize().height / 2 + 0.5f);
      EXPECT_GE(drawnFrame.getMinY(), grid->getPositionY() + grid->getContentSize().height / 2 - 0.5f);
      EXPECT_GE(drawnFrame.getMinX(), 0.0f);
      parts.push_back(drawnFrame);
    }
    MenuItem* button = panel->getSetButtonA();
    // The button is a child of its menu, not of the panel, so its box must go through its own
    // parent's transform to be comparable with the slot frames.
    parts.push_back(RectApplyTransform(button->getBoundingBox(), button->getParent()->getNodeToWorldTransform()));
    for (size_t i = 0; i < parts.size(); ++i) {
      for (size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(parts[i].intersectsRect(parts[j])) << i << " and " << j;
    }
    EXPECT_EQ(page->getEquipHighlight()->getPosition(), panel->getPosition());
    EXPECT_FLOAT_EQ(page->getEquipHighlight()->getScale(), panel->getScale());
    // The equipment power, above the panel's frames, stays under the attribute row too.
    Label* power = panel->getPowerLabel();
    // The label's box is in its parent's coordinates, so the parent's transform is used here as
    // well. Without it the comparison with the attribute row would mix two coordinate systems.
    const Rect powerDrawn = RectApplyTransform(power->getBoundingBox(), power->getParent()->getNodeToWorldTransform());
    EXPECT_LE(powerDrawn.getMaxY(), defence->getPositionY() - defence->getContentSize().height / 2 + 0.5f);
    // Only the iPad case stretches the banner, so this value tells the two screens apart for the
    // checks that differ in kind and not just in numbers.
    if (c.bannerScaleX != 1.0f) {
      // The iPad's detail box: the phone's 0.75 times 0.89 (the box's art is drawn larger than the
      // page's), 60 points in from the right, 2 above the panel and clear of the hero panel beside it.
      Node* box = page->getChildByName("BagDetailBox");
      ASSERT_NE(box, nullptr);
      const float scale = 0.75f * 0.89f;
      EXPECT_FLOAT_EQ(box->getScale(), scale);
      EXPECT_FLOAT_EQ(box->getPositionX(), win.width - box->getContentSize().width * scale / 2 - 60);
      // What each draws (its pictures, not the menus spanning the window), in world points.
      const auto drawn = [](Node* node) {
        Rect all;
        for (Node* part : node->getChildren()) {
          if (dynamic_cast<Menu*>(part) || !part->isVisible()) continue;
          const Rect own = RectApplyTransform(part->getBoundingBox(), node->getNodeToWorldTransform());
          // The first visible part replaces the empty rectangle instead of joining it. A union
          // with the empty one would stretch the result to the origin, and the "beside the panel"
          // check would then fail or pass for the wrong reason.
          all = all.size.width > 0 ? all.unionWithRect(own) : own;
        }
        return all;
      };
      const Rect boxDrawn = drawn(box);
      EXPECT_GE(boxDrawn.getMinX(), drawn(panel).getMaxX()) << "beside the hero panel, not over it";
      EXPECT_FLOAT_EQ(box->getPositionY(), panel->getPositionY() + 2);
      // The panel's power strip stays under the attribute row: no value is hidden under it.
      const float rowBottom = defence->getPositionY() - defence->getContentSize().height / 2;
      EXPECT_LE(drawn(panel).getMaxY(), rowBottom + 0.5f);
      test_support::checkShot(driver, "bag_equipment", "ipad", 2);
    } else {
      // The phone's detail box: 14 points in from the right, level with the hero panel.
      Node* box = page->getChildByName("BagDetailBox");
      ASSERT_NE(box, nullptr);
      EXPECT_FLOAT_EQ(box->getScale(), 0.75f);
      EXPECT_FLOAT_EQ(box->getPositionX(), win.width - box->getContentSize().width * 0.75f / 2 - 14);
      EXPECT_FLOAT_EQ(box->getPositionY(), panel->getPositionY());
    }
    page->removeFromParent();
    // Cleared because the page is gone with its parent. The next case builds a new one in the
    // other frame.
    page = nullptr;
    driver.step(1);
  }
}

// The page's figure wears the costumes worn; a hero whose costume look is off shows its own skin.
TEST_F(EquipPage, TheBagsFigureWearsTheWornCostumes)
{
  FashionManager* fashions = FashionManager::getInstance();
  const FashionData* costume = nullptr;
  // Takes the first costume of position 3 that names a skin. One without a skin name could not be
  // told apart on the skeleton below.
  for (const FashionData* fashion : fashions->getFashionList()) {
    if (!costume && fashion->position == 3 && !fashion->skin.empty()) costume = fashion;
  }
  ASSERT_NE(costume, nullptr) << "the catalogue has an armour costume";
  // The costume is put on before the page opens, so the figure must pick it up while the page is
  // built, without any later change to trigger it.
  fashions->changeWornFashion(FashionManager::kPutOn, costume->id);
  open();
  Hero* figure = page->getHeroPanel()->getHero();
  ASSERT_TRUE(figure && figure->getSideSkeleton());
  EXPECT_TRUE(figure->isShowingFashion());
  spine::spSkin* skin = figure->getSideSkeleton()->getSkeleton()->skin;
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->name, costume->skin);

  // A second hero, outside the page, shows the contrast: the costume is still worn at this point,
  // yet this figure was not told to show costumes, so its skin stays "default".
  Hero* plain = Hero::createForDisplay(nullptr, 1.2f);
  ASSERT_NE(plain, nullptr);
  plain->initSide(false, true);
  plain->updateEquipView({});
  ASSERT_NE(plain->getSideSkeleton()->getSkeleton()->skin, nullptr);
  EXPECT_EQ(plain->getSideSkeleton()->getSkeleton()->skin->name, "default") << "the costume look is off by default";
  // The fashion manager is shared between tests, so the costume is taken off again and later
  // figures start without it.
  fashions->changeWornFashion(FashionManager::kClear, 0);
}

// The set button shows the other set's worn pieces and values, the health following the
// maximum; the bag grid is left as it is.
TEST_F(EquipPage, TheSetButtonShowsTheOtherSetsPiecesAndValues)
{
  auto* sword = dynamic_cast<EquipmentData*>(add(kSword));
  auto* helmet = dynamic_cast<EquipmentData*>(add(kHelmet));
  GoodsData* potion = add(kPotion);
  ASSERT_TRUE(sword && helmet && potion);
  // Both pieces go on before open(), so the page starts with the first set armed and the second
  // one empty. The helmet matters for the health checks, the sword for the attack value.
  ASSERT_TRUE(goodsModel()->wearEquipment(sword, 0));
  ASSERT_TRUE(goodsModel()->wearEquipment(helmet, 0));
  open();
  HeroManager* heroes = HeroManager::getInstance();
  const int armedMaxHp = heroes->getMaxHp();
  // The current health starts at the armed maximum. If it did not, the later checks could not show
  // that it goes down and up together with the maximum.
  ASSERT_EQ(heroes->nowHp, armedMaxHp) << "the helmet's health came with it";
  Label* high = page->attributeLabel("atk_max");
  ASSERT_NE(high, nullptr);
  const std::string armed = high->getString();
  ASSERT_NE(panelView(sword), nullptr);
  GoodsView* potionInGrid = bagView(potion);
  ASSERT_NE(potionInGrid, nullptr);
  // Retained so that the pointer stays valid even if the grid were rebuilt. A rebuild would then
  // show as a view without a parent instead of a read from freed memory.
  potionInGrid->retain();
  HeroPanel* panel = page->getHeroPanel();
  // Presses through a real tap at the button's world position and requires it to be visible first.
  // Button A leads to set 2 and button B back to set 1, so this also checks that the right one is
  // showing before each press.
  const auto press = [&](MenuItem* button) {
    ASSERT_TRUE(button->isVisible());
    tap(button->getParent()->convertToWorldSpace(button->getPosition()));
  };
  press(panel->getSetButtonA());
  EXPECT_EQ(game()->getChooseEquipID(1), 2);
  EXPECT_EQ(panelView(sword), nullptr) << "set 2 wears nothing";
  EXPECT_NE(high->getString(), armed) << "the values follow the set";
  EXPECT_NE(potionInGrid->getParent(), nullptr) << "the grid is not rebuilt";
  potionInGrid->release();
  // In town the health follows the maximum, as when a piece is taken off: never above it.
  EXPECT_LT(heroes->getMaxHp(), armedMaxHp);
  EXPECT_EQ(heroes->nowHp, heroes->getMaxHp());
  press(panel->getSetButtonB());
  EXPECT_EQ(game()->getChooseEquipID(1), 1);
  EXPECT_NE(panelView(sword), nullptr);
  EXPECT_EQ(high->getString(), armed);
  // Going back raises the health to the armed maximum again, so switching there and back costs the
  // hero nothing.
  EXPECT_EQ(heroes->nowHp, armedMaxHp);
}

// Both swords belong to the same slot, so the drop is a swap. The second must be worn in the model
// and the save, and the first must lose its worn row and return to the grid.
TEST_F(EquipPage, ASecondSwordTakesTheFirstOnesPlace)
{
  auto* first = dynamic_cast<EquipmentData*>(add(kSword));
  GoodsData* second = add(kSword);
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(goodsModel()->wearEquipment(first, 0));
  ASSERT_TRUE(goodsModel()->saveWornEquipment(1));
  open();
  drag(pointOf(second), page->getHeroPanel()->getPosition(), false);
  EXPECT_TRUE(isWorn(second));
  EXPECT_FALSE(isWorn(first));
  EXPECT_EQ(wornRows(second->getHaveId()), 1);
  EXPECT_EQ(wornRows(first->getHaveId()), 0);
  EXPECT_NE(bagView(first), nullptr);
  // The panel's power is the worn sword's score alone.
  EXPECT_EQ(page->getHeroPanel()->getPower(), second->getScore());
}

TEST_F(EquipPage, AMoveOfTwelvePointsIsNeitherADragNorATap)
{
  GoodsData* sword = add(kSword);
  open();
  const Vec2 from = pointOf(sword);
  driver.touchDown(from);
  // Twelve points fall between the two limits: a tap allows at most 10 and a drag starts only
  // beyond 12. The gesture must therefore neither move the icon nor select it.
  driver.touchMove(from + Vec2(0, 12));
  driver.touchUp(from + Vec2(0, 12));
  driver.step(1);
  EXPECT_EQ(bagView(sword)->getPosition(), bagView(sword)->savedPosition);
  EXPECT_EQ(page->getSelectEffect(), nullptr) << "no tap selected it";
  // The same point is touched again without moving. This shows that the missing selection above
  // came from the movement and not from a point that misses the icon.
  tap(from);
  EXPECT_NE(page->getSelectEffect(), nullptr) << "a still touch is a tap";
}

TEST_F(EquipPage, AGridRebuiltUnderADragLeavesTheLiftedSwordInTheBag)
{
  GoodsData* sword = add(kSword);
  open();
  const Vec2 from = pointOf(sword);
  driver.touchDown(from);
  driver.touchMove(from + Vec2(0, 20));
  // Goods granted while the finger is down rebuild the grid: the lifted view is gone from it.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(BagEquipLayer::kBagUpdateEvent);
  // The gesture goes on although its icon is no longer the one in the grid. The drop over the hero
  // must not wear the sword, the highlight must go out, and the rebuilt grid must still hold the
  // piece.
  driver.touchMove(page->getHeroPanel()->getPosition());
  driver.touchUp(page->getHeroPanel()->getPosition());
  driver.step(1);
  EXPECT_FALSE(isWorn(sword));
  EXPECT_FALSE(page->getEquipHighlight()->isVisible());
  EXPECT_NE(bagView(sword), nullptr);
}

// Counts the stack after each tap. Two taps 0.05 s apart take it from 3 to 2, and the third tap
// must not pair with the second to use another one.
TEST_F(EquipPage, TwoTapsWithinHalfASecondUseTheItemOnce)
{
  GoodsData* scroll = add(kUnlockScroll, 3);
  GoodsData* other = add(kPotion, 2);
  ASSERT_TRUE(scroll && other);
  open();
  const Vec2 at = pointOf(scroll);
  tap(at);
  tap(at);
  EXPECT_EQ(goodsModel()->getItemCount(kUnlockScroll), 2);
  tap(at);  // a third tap in the same window does nothing
  EXPECT_EQ(goodsModel()->getItemCount(kUnlockScroll), 2);
  // 40 frames are about 0.67 s, so the window of the earlier taps is closed and the next two taps
  // are judged on their own.
  driver.step(40);
  // Taps on two different goods never use anything.
  tap(pointOf(other));
  tap(pointOf(scroll));
  EXPECT_EQ(goodsModel()->getItemCount(kUnlockScroll), 2);
  EXPECT_EQ(goodsModel()->getItemCount(kPotion), 2);
  // The use is in the save.
  goodsModel()->updateData(1, false);
  // The model was just loaded again from the save, so a use that changed only the goods in memory
  // would show 3 here.
  EXPECT_EQ(goodsModel()->getItemCount(kUnlockScroll), 2);
}

// The grid keeps the used icon until the use effect has played to its end, then is rebuilt.
TEST_F(EquipPage, AUsedItemLeavesTheGridOnlyWhenItsUseEffectEnds)
{
  // A stack of one is used up at once, so the icon has no goods left behind it while the effect
  // still plays. This is the case where a grid rebuilt too early would be seen.
  GoodsData* scroll = add(kUnlockScroll, 1);
  ASSERT_NE(scroll, nullptr);
  open();
  GoodsView* used = bagView(scroll);
  ASSERT_NE(used, nullptr);
  used->retain();  // a rebuilt grid drops it
  // Two points for the same icon: this world position is where the effect must appear, while
  // pointOf() gives the point to tap. Both are taken before the use, when the icon is certain to
  // be in place.
  const Vec2 usedAt = worldOf(used);
  const Vec2 at = pointOf(scroll);
  tap(at);
  tap(at);
  ASSERT_EQ(goodsModel()->getItemCount(kUnlockScroll), 0) << "the double tap used the last scroll";
  auto* effect = dynamic_cast<spine::SkeletonAnimation*>(page->getChildByName(BagEquipLayer::kUseEffectName));
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->getPosition(), usedAt);
  EXPECT_EQ(effect->getLocalZOrder(), 999);
  ASSERT_NE(effect->getCurrent(0), nullptr);
  const auto* entry = effect->getCurrent(0);
  ASSERT_NE(entry->animation, nullptr);
  EXPECT_EQ(entry->animation->name, "animation");
  EXPECT_FALSE(entry->loop);
  const float length = entry->animation->duration;
  ASSERT_GT(length, 0.1f);
  // The effect leaves its parent when it ends, and the loop and the checks below still read it.
  // The reference is given back after the last check.
  effect->retain();
  int frames = 0;
  bool ended = false;
  // Steps frame by frame until the animation's time reaches its length, and gives up after 600
  // frames, or 10 s. The grid is checked before each step, so the frame in which the effect ends
  // may rebuild it, but no earlier frame may.
  while (!ended && frames < 600) {
    if (bagView(scroll) != used) {
      ADD_FAILURE() << "rebuilt " << frames << " frames into the effect";
      break;
    }
    driver.step(1);
    ++frames;
    ended = effect->getCurrent(0) && effect->getCurrent(0)->time >= length;
  }
  ASSERT_TRUE(ended);
  // The second tap had already run three frames after it started the effect, so they are added to
  // the counted ones. An effect of 2 s therefore needs at least 117 counted frames.
  EXPECT_GE(frames / 60.0f + 3 / 60.0f, length) << "the effect ran its whole length";
  EXPECT_EQ(bagView(scroll), nullptr) << "rebuilt in the frame the effect ended";
  driver.step(2);
  EXPECT_EQ(effect->getParent(), nullptr) << "the effect removes itself";
  effect->release();
  used->release();
  goodsModel()->updateData(1, false);
  EXPECT_EQ(goodsModel()->getItemCount(kUnlockScroll), 0);
}

// Covers the two ways a use can go unusually. A refused use must change neither the stack, the
// grid nor the screen, and a page closed in the middle of the effect must still leave the use in
// the save.
TEST_F(EquipPage, AFailedUseOrAPageClosedDuringTheEffectLosesNothing)
{
  constexpr int kScrollType = 16;
  // The type must have no aimed effect, so that a double tap goes through the plain effect that
  // this test replaces.
  ASSERT_EQ(ItemEffects::findAimed(kScrollType), nullptr);
  const ItemEffects::Effect* installed = ItemEffects::find(kScrollType);
  ASSERT_NE(installed, nullptr);
  // Holds a copy of the installed effect, since install() replaces the entry that the pointer
  // refers to. The destructor puts it back on every way out of the test, also when an ASSERT
  // returns early, because the effect table is shared with other tests.
  struct Restore {
    ItemEffects::Effect effect;
    ~Restore() { ItemEffects::install(kScrollType, effect); }
  } restore{*installed};
  GoodsData* scroll = add(kUnlockScroll, 2);
  ASSERT_NE(scroll, nullptr);
  open();
  {
    SCOPED_TRACE("a refused use");
    ItemEffects::install(kScrollType, {[](ItemData*) { return std::string("refused"); }, nullptr});
    GoodsView* shown = bagView(scroll);
    const Vec2 at = pointOf(scroll);
    tap(at);
    tap(at);
    EXPECT_EQ(ItemEffects::lastRefusal(), "refused");
    EXPECT_EQ(page->getChildByName(BagEquipLayer::kUseEffectName), nullptr);
    // A whole second passes, so a rebuild that was put off instead of left out would have happened
    // by now. The icon must still be the same object, not just an icon of the same goods.
    driver.step(60);
    EXPECT_EQ(bagView(scroll), shown) << "the grid was not rebuilt";
    EXPECT_EQ(goodsModel()->getItemCount(kUnlockScroll), 2);
  }
  {
    SCOPED_TRACE("the page closed while the effect plays");
    ItemEffects::install(kScrollType, restore.effect);
    driver.step(40);  // past the double-tap window
    const Vec2 at = pointOf(scroll);
    tap(at);
    tap(at);
    ASSERT_NE(page->getChildByName(BagEquipLayer::kUseEffectName), nullptr);
    // The page goes while its effect is still running. The second of frames that follows gives
    // anything still waiting for the effect's end the time to run without a page.
    page->removeFromParent();
    page = nullptr;
    driver.step(60);
    goodsModel()->updateData(1, false);
    EXPECT_EQ(goodsModel()->getItemCount(kUnlockScroll), 1) << "the use is in the save";
  }
}

// Marks, unmarks and destroys in one run. Of the five goods the sword a and the potions stay
// marked. The sword b is unmarked, the helmet is never touched, and the locked helmet is tapped
// but refused.
TEST_F(EquipPage, DestroyModeRemovesExactlyTheMarkedGoodsButNeverALockedOne)
{
  GoodsData* a = add(kSword);
  GoodsData* b = add(kSword);
  GoodsData* kept = add(kHelmet);
  GoodsData* locked = add(kHelmet);
  GoodsData* potion = add(kPotion, 4);
  locked->updateLock(true);
  // The ids are noted while the goods exist. After the destruction and the reload from the save,
  // the old pointers must no longer be used to ask for them.
  const int keptId = kept->getHaveId();
  const int lockedId = locked->getHaveId();
  open();
  EXPECT_EQ(page->getDestroyState(), BagEquipLayer::kDestroyOff);
  // The button stands 10 points inside the bag box's top-right corner.
  ASSERT_NE(page->getDestroyMenu(), nullptr);
  const auto* button = dynamic_cast<MenuItemSprite*>(page->getDestroyMenu()->getChildren().front());
  ASSERT_NE(button, nullptr);
  const Size face = button->getNormalImage()->getContentSize();
  const BagBox* box = page->getBagBox();
  EXPECT_FLOAT_EQ(page->getDestroyMenu()->getPositionX(),
                  box->getPositionX() + box->getContentSize().width / 2 - face.width / 2 - 10);
  EXPECT_FLOAT_EQ(page->getDestroyMenu()->getPositionY(),
                  box->getPositionY() + box->getContentSize().height / 2 - face.height / 2 - 10);
  // The button's meaning depends on the state. When off, a click enters the mode with nothing
  // marked. With marks, a click destroys them and leaves. With none, a click only leaves. Tapping
  // goods moves between the empty and the marked state.
  page->onDestroyClicked();
  ASSERT_TRUE(page->isDestroyMode());
  EXPECT_EQ(page->getDestroyState(), BagEquipLayer::kDestroyEmpty);
  EXPECT_TRUE(page->getBagBox()->hasDestroyEffect());
  // Unmarking the last marked goods brings the button back to its empty state.
  tap(pointOf(a));
  EXPECT_EQ(page->getDestroyState(), BagEquipLayer::kDestroyMarked);
  tap(pointOf(a));
  EXPECT_EQ(page->getDestroyState(), BagEquipLayer::kDestroyEmpty);
  tap(pointOf(a));
  tap(pointOf(b));
  tap(pointOf(potion));
  EXPECT_EQ(page->getDestroyState(), BagEquipLayer::kDestroyMarked);
  tap(pointOf(b));  // unmarked again
  tap(pointOf(locked));
  // The selection holds the goods and the marks are the effects drawn over them, so both must
  // count two: a and the potions.
  EXPECT_EQ(page->getDestroySelection().size(), 2);
  EXPECT_EQ(page->getDestroyMarks().size(), 2);
  EXPECT_FALSE(page->isGoodsSelected(locked));
  const int bId = b->getHaveId();
  page->onDestroyClicked();
  EXPECT_FALSE(page->isDestroyMode());
  EXPECT_EQ(page->getDestroyState(), BagEquipLayer::kDestroyOff);
  EXPECT_TRUE(page->getDestroyMarks().empty());
  goodsModel()->updateData(1, false);
  std::vector<int> left;
  for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) left.push_back(goods->getHaveId());
  // Both lists are sorted because only the set of surviving goods matters, not the order in which
  // the save returns them.
  std::sort(left.begin(), left.end());
  std::vector<int> expected{bId, keptId, lockedId};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected) << "the save lost the two marked goods and nothing else";
  // The mark covers the whole stack, so all four potions are gone and not just one of them.
  EXPECT_EQ(goodsModel()->getItemCount(kPotion), 0);
}

TEST_F(EquipPage, DestroyModeFreesTheGreyedIconsAndTheDetailBoxTakesNoTapUntilItEnds)
{
  GoodsData* collar = add(120001);
  GoodsData* sword = add(kSword);
  ASSERT_TRUE(collar && sword);
  open();
  auto* detail = dynamic_cast<GoodsDetailBox*>(page->getChildByName("BagDetailBox"));
  ASSERT_NE(detail, nullptr);
  // Pet gear is greyed on this page in normal use. This is the starting state that the mode must
  // lift and later bring back.
  ASSERT_TRUE(bagView(collar)->isDisable());
  page->onDestroyClicked();
  ASSERT_TRUE(page->isDestroyMode());
  EXPECT_FALSE(detail->isClickEnabled());
  EXPECT_FALSE(bagView(collar)->isDisable()) << "pet gear can be marked";
  tap(pointOf(sword));
  ASSERT_EQ(page->getDestroyMarks().size(), 1u);
  auto* mark = dynamic_cast<spine::SkeletonAnimation*>(page->getDestroyMarks().at(0));
  ASSERT_NE(mark, nullptr);
  // The mark carries the have id as its tag, which ties an effect on the screen to one goods even
  // when several look the same.
  EXPECT_EQ(mark->getTag(), sword->getHaveId());
  ASSERT_NE(mark->getCurrent(0), nullptr);
  ASSERT_NE(mark->getCurrent(0)->animation, nullptr);
  EXPECT_EQ(mark->getCurrent(0)->animation->name, "mutiselect");
  EXPECT_TRUE(mark->getCurrent(0)->loop) << "a mark stays until it is taken off";
  EXPECT_EQ(mark->getLocalZOrder(), 999);
  tap(pointOf(sword));  // unmarked: the button is back to leaving the mode
  EXPECT_EQ(page->getDestroyState(), BagEquipLayer::kDestroyEmpty);
  page->onDestroyClicked();
  ASSERT_FALSE(page->isDestroyMode());
  EXPECT_TRUE(detail->isClickEnabled());
  EXPECT_TRUE(bagView(collar)->isDisable()) << "the usual greyed marks come back";
}

TEST_F(EquipPage, MarksComeBackAfterAPageTurnAndATapOutsideTheBagEndsTheMode)
{
  std::vector<GoodsData*> swords;
  // 22 swords are one more than a page's 21 slots, so the last stands on page 2 and there is a
  // page to turn to.
  for (int i = 0; i < 22; ++i) swords.push_back(add(kSword));
  open();
  page->enterDestroyMode();
  tap(pointOf(page->getBagBox()->getAdapter().at(0)->getGoodsData()));
  ASSERT_EQ(page->getDestroyMarks().size(), 1);
  BagBox* box = page->getBagBox();
  box->clickPage(box->getPageButtons().at(1)->getChildren().front());
  // Only the drawn mark goes with its page. The selection is kept apart from the marks, and on
  // return the mark is made again from it, so turning pages loses no choice.
  EXPECT_TRUE(page->getDestroyMarks().empty()) << "the marked sword is not on page 2";
  box->clickPage(box->getPageButtons().at(0)->getChildren().front());
  EXPECT_EQ(page->getDestroyMarks().size(), 1);
  EXPECT_EQ(page->getDestroySelection().size(), 1);
  // This point lies outside both the bag and the hero panel. Unlike a click on the button in the
  // marked state, leaving this way drops the selection without destroying it.
  tap(Vec2(560, 1080));
  EXPECT_FALSE(page->isDestroyMode());
  EXPECT_TRUE(page->getDestroySelection().empty());
  EXPECT_EQ(goodsModel()->getGoodsVec(0).size(), 22u) << "leaving the mode destroys nothing";
}

TEST_F(EquipPage, APageTurnClearsTheSelectionOfBagGoodsButKeepsAWornOnes)
{
  for (int i = 0; i < 22; ++i) add(kSword);
  GoodsData* helmet = add(kHelmet);
  // The worn helmet is selected later in the test. Its icon stands on the hero panel, which a page
  // turn does not change, in contrast to the sword selected first.
  ASSERT_TRUE(goodsModel()->wearEquipment(dynamic_cast<EquipmentData*>(helmet), 0));
  open();
  BagBox* box = page->getBagBox();
  // Turns the page through the button's own handler, as a press on it would, so the page's
  // reaction to the turn is part of the test.
  const auto turnTo = [box](int index) { box->clickPage(box->getPageButtons().at(index)->getChildren().front()); };
  tap(pointOf(box->getAdapter().at(0)->getGoodsData()));
  ASSERT_NE(page->getSelectEffect(), nullptr);
  turnTo(1);
  EXPECT_EQ(page->getSelectEffect(), nullptr) << "the selected sword left with its page";
  tap(pointOf(helmet));
  ASSERT_NE(page->getSelectEffect(), nullptr);
  turnTo(0);
  ASSERT_NE(page->getSelectEffect(), nullptr) << "the worn helmet stays on the panel";
  // The selection must also stay in the right place: over the helmet's panel icon, wherever the
  // grid is now.
  EXPECT_EQ(page->getSelectEffect()->getPosition(), worldOf(panelView(helmet)));
}

TEST_F(EquipPage, TheCoinAndExperienceBonusesShowWithTheirBuffs)
{
  open();
  HeroData* shown = HeroManager::getInstance()->getUseData();
  ASSERT_NE(shown, nullptr);
  shown->coin_extra = 100;
  shown->exp_extra = 40;
  // With this buff the coin value becomes 100 x 1.05 = 105, while the experience value has no
  // bonus and stays 40. This shows that each bonus reaches only its own label.
  VornBuffManager::getInstance()->addBuff(5060105);  // gold +5 %
  page->updateAttributeLabels(shown);
  ASSERT_NE(page->attributeLabel("coin_extra"), nullptr);
  ASSERT_NE(page->attributeLabel("exp_extra"), nullptr);
  EXPECT_EQ(page->attributeLabel("coin_extra")->getString(), "105") << "100 x (1 + 5 / 100)";
  EXPECT_EQ(page->attributeLabel("exp_extra")->getString(), "40");
  // The buffs live in a shared manager. Left in place, they would raise the values that later
  // tests expect.
  VornBuffManager::getInstance()->resetForTests();
}

TEST_F(EquipPage, APreviewedSwordColoursTheValuesItRaises)
{
  // The first argument is the hero's current value, the second the one being shown. 4 against 5 is
  // a rise and gives green, 6 against 5 a loss and gives red, and equal values keep the plain
  // brown.
  EXPECT_EQ(BagEquipLayer::getCompareColor(5, 5), Color3B(57, 42, 0));
  EXPECT_EQ(BagEquipLayer::getCompareColor(6, 5), Color3B(125, 26, 0));
  EXPECT_EQ(BagEquipLayer::getCompareColor(4, 5), Color3B(27, 127, 0));
  GoodsData* sword = add(kSword);
  ASSERT_GT(sword->atk_max, 0);
  open();
  ASSERT_NE(page->attributeLabel("atk_max"), nullptr);
  EXPECT_EQ(page->attributeLabel("atk_max")->getColor(), Color3B(57, 42, 0)) << "the hero's own values";
  const std::string own = page->attributeLabel("atk_max")->getString();
  tap(pointOf(sword));
  EXPECT_EQ(page->attributeLabel("atk_max")->getColor(), Color3B(27, 127, 0));
  // Compared as numbers, since as text "9" would count as more than "12".
  EXPECT_GT(std::atoi(page->attributeLabel("atk_max")->getString().c_str()), std::atoi(own.c_str()));
  EXPECT_EQ(page->attributeLabel("crit")->getString().back(), '%');
  // The attack range touches its dash on both sides whatever the widths.
  Label* low = page->attributeLabel("atk_min");
  Label* high = page->attributeLabel("atk_max");
  EXPECT_LT(low->getBoundingBox().getMaxX(), high->getBoundingBox().getMinX());
  Label* dash = nullptr;
  for (Node* child : page->getChildren()) {
    auto* label = dynamic_cast<Label*>(child);
    if (label && label->getString() == "-") dash = label;
  }
  ASSERT_NE(dash, nullptr);
  // The two labels are placed from the dash outwards by their drawn widths, so the inner edges
  // must meet it. The small tolerance is for rounding only.
  EXPECT_NEAR(low->getBoundingBox().getMaxX(), dash->getBoundingBox().getMinX(), 0.01);
  EXPECT_NEAR(high->getBoundingBox().getMinX(), dash->getBoundingBox().getMaxX(), 0.01);
}

namespace panel {

const Color3B kPlain(57, 42, 0);
// Named from the side of the hero's current value: it is greater than the shown one, so the
// previewed piece would lower it.
const Color3B kCurrentGreater(125, 26, 0);
// The opposite case: the current value is smaller, so the preview is an improvement.
const Color3B kCurrentSmaller(27, 127, 0);

// A value label: its record field, the buff bonus added to it (none for the two factor values)
// and whether it ends in "%".
struct Value {
  const char* name;
  // A pointer to the member, so that one loop can write, read and compare the same field in any
  // record.
  int BaseData::*field;
  // Null for the coin and experience values, whose bonus is a factor and an absolute amount
  // instead. textOf() must pick those two out before it calls through this pointer.
  int (VornBuffManager::*bonus)() const;
  bool percent;
};

// The order matters to the tests: the place in the table decides how far a field is moved in the
// comparison test, and entry 9 is used directly as atk_max. Insert new rows with that in mind.
const Value kValues[] = {
    {"crit", &BaseData::crit, &VornBuffManager::getCritical, true},
    {"dodge", &BaseData::dodge, &VornBuffManager::getDodge, true},
    {"reply_hp", &BaseData::reply_hp, &VornBuffManager::getHpReply, false},
    {"coin_extra", &BaseData::coin_extra, nullptr, false},
    {"penetrate", &BaseData::penetrate, &VornBuffManager::getIgnoreDefence, false},
    {"luck", &BaseData::luck, &VornBuffManager::getLucky, false},
    {"reply_mp", &BaseData::reply_mp, &VornBuffManager::getMageReply, false},
    {"exp_extra", &BaseData::exp_extra, nullptr, false},
    {"atk_min", &BaseData::atk_min, &VornBuffManager::getMinAtk, false},
    {"atk_max", &BaseData::atk_max, &VornBuffManager::getMaxAtk, false},
    {"defence", &BaseData::defence, &VornBuffManager::getDef, false},
    {"mage", &BaseData::mage, &VornBuffManager::getMgc, false},
    {"atk_fire", &BaseData::atk_fire, &VornBuffManager::getMageAtkFireAttr, false},
    {"atk_water", &BaseData::atk_water, &VornBuffManager::getMageAtkWaterAttr, false},
    {"atk_wood", &BaseData::atk_wood, &VornBuffManager::getMageAtkWoodAttr, false},
    {"atk_light", &BaseData::atk_light, &VornBuffManager::getMageAtkOpticalAttr, false},
    {"atk_dark", &BaseData::atk_dark, &VornBuffManager::getMageAtkDarkAttr, false},
    {"def_fire", &BaseData::def_fire, &VornBuffManager::getMageDefenceFireAttr, false},
    {"def_water", &BaseData::def_water, &VornBuffManager::getMageDefenceWaterAttr, false},
    {"def_wood", &BaseData::def_wood, &VornBuffManager::getMageDefenceWoodAttr, false},
    {"def_light", &BaseData::def_light, &VornBuffManager::getMageDefenceOpticalAttr, false},
    {"def_dark", &BaseData::def_dark, &VornBuffManager::getMageDefenceDarkAttr, false},
};

// The text a label shows for the record: field + bonus; the coin and experience values are
// field x (1 + percent / 100, or 0 when that is not above 0) + the absolute bonus.
std::string textOf(const Value& value, const HeroData* record)
{
  const VornBuffManager* buffs = VornBuffManager::getInstance();
  const int field = record->*value.field;
  int number = 0;
  // The two factor values are recognised by their field, which keeps the null bonus pointer in
  // their rows from being called.
  if (value.field == &BaseData::coin_extra || value.field == &BaseData::exp_extra) {
    const bool coin = value.field == &BaseData::coin_extra;
    // Dividing by 100.0 keeps the fraction, as a whole-number division would turn 5 % into
    // nothing. A bonus of -150 gives 1 - 1.5 = -0.5, which the next line replaces with 0, so only
    // the absolute bonus remains.
    const double scaled = 1.0 + (coin ? buffs->getGold() : buffs->getExp()) / 100.0;
    // The cast cuts the fraction off: 33 with a 5 % bonus is 34.65 and is shown as 34.
    number = static_cast<int>(field * (scaled > 0 ? scaled : 0.0) + (coin ? buffs->getAbsGold() : buffs->getAbsExp()));
  } else {
    number = field + (buffs->*value.bonus)();
  }
  return std::to_string(number) + (value.percent ? "%" : "");
}

}  // namespace panel

TEST_F(EquipPage, EveryLabelShowsItsOwnFieldAndTakesTheColourOfItsOwnComparison)
{
  open();
  HeroData* own = HeroManager::getInstance()->getUseData();
  ASSERT_NE(own, nullptr);
  HeroData* shown = HeroData::create();
  // Each field moves its own way: up 3 + its place, down 2, or not at all.
  const int deltas[] = {3, -2, 0};
  for (size_t i = 0; i < std::size(panel::kValues); ++i) {
    const panel::Value& value = panel::kValues[i];
    // The three directions alternate through the table, and a rise also grows with the place:
    // entry 0 rises by 3, entry 3 by 6, entry 9 by 12. A label wired to another field would
    // therefore show a wrong number or a wrong colour.
    shown->*value.field = own->*value.field + (deltas[i % 3] > 0 ? deltas[i % 3] + static_cast<int>(i) : deltas[i % 3]);
  }
  page->updateAttributeLabels(shown);
  EXPECT_EQ(page->getShownData(), shown);
  for (size_t i = 0; i < std::size(panel::kValues); ++i) {
    const panel::Value& value = panel::kValues[i];
    Label* label = page->attributeLabel(value.name);
    ASSERT_NE(label, nullptr) << value.name;
    EXPECT_EQ(label->getString(), panel::textOf(value, shown)) << value.name;
    // A raised field makes the hero's current value the smaller one, hence green for a positive
    // change and red for a negative one.
    const Color3B expected = deltas[i % 3] > 0 ? panel::kCurrentSmaller : deltas[i % 3] < 0 ? panel::kCurrentGreater : panel::kPlain;
    EXPECT_EQ(label->getColor(), expected) << value.name;
  }
}

TEST_F(EquipPage, TheHerosOwnRecordIsPlainEvenWhereABonusMovesTheValue)
{
  GoodsData* sword = add(kSword);
  ASSERT_NE(sword, nullptr);
  open();
  HeroData* own = HeroManager::getInstance()->getUseData();
  ASSERT_NE(own, nullptr);
  // The preview colours the labels first. Otherwise they would still be plain from the opening,
  // and the checks below would prove nothing about being set back.
  tap(pointOf(sword));
  ASSERT_EQ(page->attributeLabel("atk_max")->getColor(), panel::kCurrentSmaller) << "the preview colours first";
  VornBuffManager::getInstance()->setCritical(7);
  page->updateAttributeLabels(own);
  // The bonus moves the text but not the colour, so the colour has to come from comparing the
  // records and not the numbers shown. The hero's record compared with itself is equal in every
  // field.
  EXPECT_EQ(page->attributeLabel("crit")->getString(), std::to_string(own->crit + 7) + "%");
  for (const panel::Value& value : panel::kValues) {
    EXPECT_EQ(page->attributeLabel(value.name)->getColor(), panel::kPlain) << value.name;
  }
  VornBuffManager::getInstance()->resetForTests();
}

TEST_F(EquipPage, WithoutAHeroInTheRulesObjectLabelsAreWrittenButKeepTheirColours)
{
  GoodsData* sword = add(kSword);
  ASSERT_NE(sword, nullptr);
  open();
  HeroData* own = HeroManager::getInstance()->getUseData();
  ASSERT_NE(own, nullptr);
  page->showHeroAttributes(bagView(sword));
  HeroData* preview = page->getShownData();
  // A preview works on a record of its own, so the hero's real values are not changed by looking
  // at a sword.
  ASSERT_NE(preview, own);
  ASSERT_EQ(page->attributeLabel("atk_max")->getColor(), panel::kCurrentSmaller);
  // From here on the page has no hero to compare with. The text is still written for a record
  // passed in directly, but the green left by the preview must stay.
  GameLogic::getInstance()->removeHero();
  page->updateAttributeLabels(own);
  EXPECT_EQ(page->getShownData(), own);
  EXPECT_EQ(page->attributeLabel("atk_max")->getString(), panel::textOf(panel::kValues[9], own)) << "written";
  EXPECT_EQ(page->attributeLabel("atk_max")->getColor(), panel::kCurrentSmaller) << "no hero, no new colour";
  // Previews and refreshes wait for a hero.
  page->showHeroAttributes(bagView(sword));
  EXPECT_EQ(page->getShownData(), own);
  // Changes the record behind the page's back. The refresh must do nothing without a hero, so the
  // label still shows the value from before the extra 500.
  own->atk_max += 500;
  page->refreshHeroEquipment();
  EXPECT_EQ(page->attributeLabel("atk_max")->getString(), std::to_string(own->atk_max - 500));
}

// Without a dungeon hero nothing is written: the row keeps its first "0"s, the minimum 6 points
// left of the dash and the maximum 4 points right of it, and the panel keeps its empty list.
TEST_F(EquipPage, WithoutAHeroThePageKeepsItsFirstZerosApartFromTheDash)
{
  add(kSword);
  // The hero is removed before the page is built, so the sword in the bag and the later checks
  // meet a page that has never had values to write.
  GameLogic::getInstance()->removeHero();
  open();
  Node* dash = page->getChildByName("BagAttackDash");
  ASSERT_NE(dash, nullptr);
  Label* low = page->attributeLabel("atk_min");
  Label* high = page->attributeLabel("atk_max");
  ASSERT_TRUE(low && high);
  for (const char* name : {"atk_min", "atk_max", "defence", "mage"}) {
    EXPECT_EQ(page->attributeLabel(name)->getString(), "0") << name;
  }
  // Half of the drawn width, scale included. The bounding boxes are used for the same reason
  // below, as the content size would ignore the labels' scale.
  const float dashHalf = dash->getBoundingBox().size.width / 2;
  EXPECT_FLOAT_EQ(low->getPositionX(), dash->getPositionX() - dashHalf - low->getBoundingBox().size.width / 2 - 6);
  EXPECT_FLOAT_EQ(high->getPositionX(), dash->getPositionX() + dashHalf + high->getBoundingBox().size.width / 2 + 4);
  EXPECT_FLOAT_EQ(low->getPositionY(), dash->getPositionY());
  EXPECT_FLOAT_EQ(high->getPositionY(), dash->getPositionY());
  EXPECT_TRUE(page->getHeroPanel()->getAdapter().empty());
  EXPECT_EQ(page->getHeroPanel()->getPower(), 0);
}

TEST_F(EquipPage, ARefreshRecomputesTheHeroBeforeItShowsItsOwnValues)
{
  open();
  HeroData* own = HeroManager::getInstance()->getUseData();
  ASSERT_NE(own, nullptr);
  const int computed = own->atk_max;
  own->atk_max = computed + 500;  // stale until the hero is recomputed
  page->refreshHeroEquipment();
  // The refresh works the values out anew from the hero's base and gear, so the extra 500 written
  // into the record is overwritten first and never reaches the label.
  EXPECT_EQ(HeroManager::getInstance()->getUseData()->atk_max, computed);
  EXPECT_EQ(page->attributeLabel("atk_max")->getString(), std::to_string(computed));
}

TEST_F(EquipPage, APreviewRaisingCritByThreeShowsItThreeHigherInGreenAndTheDashStaysTouched)
{
  GoodsData* sword = add(kSword);
  ASSERT_NE(sword, nullptr);
  // Added to the goods before the page opens. The sword then raises crit by a known amount, and
  // the label must show exactly three more than the hero's own record.
  sword->crit += 3;
  open();
  HeroData* own = HeroManager::getInstance()->getUseData();
  ASSERT_NE(own, nullptr);
  page->showHeroAttributes(bagView(sword));
  EXPECT_EQ(page->attributeLabel("crit")->getString(), std::to_string(own->crit + 3) + "%");
  EXPECT_EQ(page->attributeLabel("crit")->getColor(), panel::kCurrentSmaller);
  // Narrow and wide numbers both touch the dash.
  Label* low = page->attributeLabel("atk_min");
  Label* high = page->attributeLabel("atk_max");
  Node* dash = page->getChildByName("BagAttackDash");
  ASSERT_NE(dash, nullptr);
  // Tests the shortest and a very long range, 1 to 7 and 123456 to 864192. Fixed label positions
  // would leave a gap with the first or overlap the dash with the second.
  for (const int width : {1, 123456}) {
    HeroData* shown = HeroData::create();
    shown->atk_min = width;
    shown->atk_max = width * 7;
    page->updateAttributeLabels(shown);
    EXPECT_NEAR(low->getBoundingBox().getMaxX(), dash->getBoundingBox().getMinX(), 0.01) << width;
    EXPECT_NEAR(high->getBoundingBox().getMinX(), dash->getBoundingBox().getMaxX(), 0.01) << width;
    EXPECT_NEAR(low->getPositionY(), dash->getPositionY(), 0.01);
  }
}

TEST_F(EquipPage, OnlyTheAttackDefenceAndMagicValuesShowTheOthersAreStillWritten)
{
  open();
  for (const panel::Value& value : panel::kValues) {
    Label* label = page->attributeLabel(value.name);
    ASSERT_NE(label, nullptr) << value.name;
    const std::string name = value.name;
    // The remaining labels are hidden but still filled, because other parts read them: the
    // detailed sheet's crit, for one, is compared with the hidden crit label in a later test.
    const bool shown = name == "atk_min" || name == "atk_max" || name == "defence" || name == "mage";
    EXPECT_EQ(label->isVisible(), shown) << name;
    EXPECT_EQ(label->getString(), panel::textOf(value, HeroManager::getInstance()->getUseData())) << name;
  }
  // The hidden table keeps its eight captions and ten elemental icons.
  for (const char* id : {"511015", "511033", "511012", "511032", "511017", "511018", "511013", "511031"}) {
    auto* caption = dynamic_cast<Label*>(page->getChildByName(std::string(BagEquipLayer::kTableCaptionPrefix) + id));
    ASSERT_NE(caption, nullptr) << id;
    EXPECT_EQ(caption->getString(), LocalString::getLocalString(id));
    EXPECT_FALSE(caption->isVisible()) << id;
    EXPECT_EQ(caption->getColor(), Color3B(57, 42, 0)) << id;
  }
  for (const char* row : {"_1", "_2"}) {
    for (const char* element : {"fire", "water", "wood", "light", "dark"}) {
      const std::string frame = std::string("symbol_monsterattribute_") + element + row + ".png";
      Node* icon = page->getChildByName(BagEquipLayer::kTableIconPrefix + frame);
      ASSERT_NE(icon, nullptr) << frame;
      EXPECT_FALSE(icon->isVisible()) << frame;
    }
  }
}

TEST_F(EquipPage, ThePageTakesTheStatusHudInItsBagLookAndKeepsIt)
{
  // The dungeon screen holds the HUD in its own look.
  Node* dungeon = Node::create();
  scene->addChild(dungeon);
  GameStatusLayer* status = GameStatusLayer::getInstance();
  // A node can have only one parent, so the status layer is detached before it is added elsewhere.
  // Passing false keeps its running actions and schedules, which the usual removal would stop.
  if (status->getParent()) status->removeFromParentAndCleanup(false);
  status->setDisplayMode(GameStatusLayer::kDungeonLook);
  dungeon->addChild(status, 997);
  open();
  EXPECT_EQ(status->getParent(), page);
  EXPECT_EQ(status->getLocalZOrder(), BagEquipLayer::kStatusZ);
  EXPECT_EQ(status->getDisplayMode(), GameStatusLayer::kBagLook);
  EXPECT_EQ(status->getPosition(), Vec2(32, -12));
  page->removeFromParent();
  page = nullptr;
  driver.step(1);
  // After the page closes, the shared status layer has no parent and still has the bag look. A
  // screen that shows it next must therefore add it and set its own look.
  EXPECT_EQ(status->getParent(), nullptr) << "the page does not hand it back: the next screen takes it";
  EXPECT_EQ(status->getDisplayMode(), GameStatusLayer::kBagLook);
}

TEST_F(EquipPage, PetGearAndGoodsThatAreNoEquipmentPreviewTheHerosOwnValues)
{
  GoodsData* collar = add(120001);
  GoodsData* potion = add(kPotion);
  GoodsData* sword = add(kSword);
  ASSERT_TRUE(collar && potion && sword);
  ASSERT_TRUE(collar->isPetEquipment());
  // Gear strong enough to move every value if it counted.
  for (GoodsData* goods : {collar, sword}) {
    goods->atk_min += 40;
    goods->atk_max += 40;
    goods->defence += 40;
    goods->mage += 40;
  }
  open();
  const char* const shown[] = {"atk_min", "atk_max", "defence", "mage"};
  std::vector<std::string> own;
  for (const char* name : shown) {
    ASSERT_NE(page->attributeLabel(name), nullptr) << name;
    own.push_back(page->attributeLabel(name)->getString());
  }
  const auto values = [&] {
    std::vector<std::string> now;
    for (const char* name : shown) now.push_back(page->attributeLabel(name)->getString());
    return now;
  };
  page->showHeroAttributes(bagView(sword));
  // The control: the same 40 points on a sword do move the row, so the unchanged values for the
  // collar and the potion are a decision of the page.
  ASSERT_NE(values(), own) << "the sword's preview moves the values";
  for (GoodsData* goods : {collar, potion}) {
    page->showHeroAttributes(bagView(goods));
    EXPECT_EQ(values(), own) << goods->getGoodsId();
    for (const char* name : shown) EXPECT_EQ(page->attributeLabel(name)->getColor(), Color3B(57, 42, 0)) << name;
  }
  // The sword is previewed again so that the null view has something to undo. Directly after the
  // potion the row would already show the hero's own values.
  page->showHeroAttributes(bagView(sword));
  page->showHeroAttributes(nullptr);
  EXPECT_EQ(values(), own) << "no view: the hero's own values";
}

TEST_F(EquipPage, ATouchRaisesTheIconAndItsContainerAndARefusedDropClicksAndRestoresItsOrder)
{
  GoodsData* sword = add(kSword);
  GoodsData* helmet = add(kHelmet);
  ASSERT_TRUE(sword && helmet);
  ASSERT_TRUE(goodsModel()->wearEquipment(dynamic_cast<EquipmentData*>(helmet), 0));
  open();
  GoodsView* inBag = bagView(sword);
  GoodsView* worn = panelView(helmet);
  ASSERT_TRUE(inBag && worn);
  const int bagOrder = inBag->getLocalZOrder();
  std::vector<int> sounds;
  // The listener writes into a local vector by reference, so it has to be removed before the
  // vector goes out of scope. The test does so as soon as the drop has been judged.
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  // From the bag: the icon at 999, the grid above the hero panel.
  const Vec2 from = pointOf(sword);
  driver.touchDown(from);
  EXPECT_EQ(inBag->getLocalZOrder(), 999);
  // Raising the icon to 999 orders it only among its siblings. The container must rise above the
  // other one too, or an icon dragged from the grid would pass behind the hero panel.
  EXPECT_EQ(page->getBagBox()->getLocalZOrder(), 2);
  EXPECT_EQ(page->getHeroPanel()->getLocalZOrder(), 1);
  // Dragged onto empty screen: refused, with the drop's click, back at its own order.
  driver.touchMove(from + Vec2(0, 20));
  driver.touchMove(Vec2(560, 1080));
  driver.touchUp(Vec2(560, 1080));
  driver.step(1);
  // Only the drop's click is counted and it must come exactly once. Other sounds during the
  // gesture are allowed.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 112), 1);
  ASSERT_NE(bagView(sword), nullptr);
  EXPECT_EQ(bagView(sword)->getLocalZOrder(), bagOrder);
  SoundController::setRequestListener({});
  // From the hero panel: the panel above the grid.
  driver.touchDown(worldOf(worn));
  EXPECT_EQ(worn->getLocalZOrder(), 999);
  EXPECT_EQ(page->getBagBox()->getLocalZOrder(), 1);
  EXPECT_EQ(page->getHeroPanel()->getLocalZOrder(), 2);
  driver.touchUp(worldOf(worn));
  driver.step(1);
}

TEST_F(EquipPage, ThePointerArrowBobsTenPointsUpAndDownEveryQuarterSecond)
{
  GoodsData* sword = add(kSword);
  ASSERT_NE(sword, nullptr);
  open();
  const Vec2 from = pointOf(sword);
  driver.touchDown(from);
  // Stops in the first frame that has an arrow, so that its start height is read before the
  // bobbing moves it. The limit of 30 frames, 0.5 s, is well past the hold time.
  for (int frame = 0; frame < 30 && !page->getPointArrow(); ++frame) driver.step(1);
  Node* arrow = page->getPointArrow();
  ASSERT_NE(arrow, nullptr);
  arrow->retain();
  Node* slot = page->getHeroPanel()->getViewArr().at(HeroPanel::slotOfPart(sword->getPart()));
  const float start = worldOf(slot).y + slot->getContentSize().height / 2 + 10;
  EXPECT_FLOAT_EQ(arrow->getPositionY(), start);
  driver.step(16);  // the action's first frame, then 0.25 s up
  EXPECT_NEAR(arrow->getPositionY(), start + 10, 0.5f);
  // This move covers 20 points, from 10 above the start to 10 below it, in the same quarter of a
  // second as the first 10 points up.
  driver.step(15);  // 0.25 s down to 10 under the start
  EXPECT_NEAR(arrow->getPositionY(), start - 10, 0.5f);
  driver.touchUp(from);
  driver.step(1);
  arrow->release();
}

TEST_F(EquipPage, AStillHoldLiftsAfterAFifthOfASecondAndATouchWithinTenPointsIsATap)
{
  GoodsData* sword = add(kSword);
  GoodsData* helmet = add(kHelmet);
  open();
  const Vec2 from = pointOf(sword);
  GoodsView* view = bagView(sword);
  driver.touchDown(from);
  // The icon's rest position is saved when the touch begins. Both the lift of 15 points and the
  // return after letting go are measured from it.
  const Vec2 saved = view->savedPosition;
  driver.step(11);  // 0.18 s
  EXPECT_EQ(view->getPosition(), saved) << "not lifted yet";
  EXPECT_EQ(page->getPointArrow(), nullptr);
  // 11 + 2 frames are 0.217 s, just past the fifth of a second that 11 frames, 0.183 s, had not
  // reached. The two checks close in on the limit from both sides.
  driver.step(2);  // 0.22 s
  EXPECT_FLOAT_EQ(view->getPositionY(), saved.y + 15) << "lifted by 15 points";
  ASSERT_NE(page->getPointArrow(), nullptr);
  Node* slot = page->getHeroPanel()->getViewArr().at(HeroPanel::slotOfPart(sword->getPart()));
  const Vec2 slotWorld = worldOf(slot);
  EXPECT_FLOAT_EQ(page->getPointArrow()->getPositionX(), slotWorld.x);
  // The arrow starts 10 points over the slot's top and bobs up to 10 points higher.
  const float arrowStart = slotWorld.y + slot->getContentSize().height / 2 + 10;
  // Two frames have passed, so the arrow may already be on its way up. The check takes the whole
  // range of that first move instead of a single height.
  EXPECT_GE(page->getPointArrow()->getPositionY(), arrowStart - 0.01f);
  EXPECT_LE(page->getPointArrow()->getPositionY(), arrowStart + 10.01f);
  driver.touchUp(from);
  driver.step(1);
  EXPECT_EQ(view->getPosition(), saved) << "let go where it was: back";

  // A touch whose largest vertical distance is exactly 10 points still selects.
  const Vec2 other = pointOf(helmet);
  driver.touchDown(other);
  driver.touchMove(other + Vec2(0, 10));
  // The finger is let go at its starting point, so it is the largest distance of the touch, 10
  // points, that decides and not the distance at the end.
  driver.touchUp(other);
  driver.step(1);
  ASSERT_NE(page->getSelectEffect(), nullptr);
  EXPECT_EQ(page->getSelectEffect()->getPosition(), worldOf(bagView(helmet))) << "a tap selects the helmet";
}

TEST_F(EquipPage, ADragStartsPastTwelvePointsUpOrDownAndATapEndsAtTenPoints)
{
  GoodsData* sword = add(kSword);
  GoodsData* helmet = add(kHelmet);
  open();
  GoodsView* view = bagView(sword);
  const Vec2 from = pointOf(sword);
  const Vec2 saved = view->getPosition();
  struct Case {
    float travel;
    bool drags;
  };
  // The limit itself does not start a drag, half a point more does, and the direction makes no
  // difference. Letting go at the starting point puts the icon back each time, so the cases do not
  // affect one another.
  for (const Case& c : {Case{12, false}, Case{-12, false}, Case{12.5f, true}, Case{-12.5f, true}}) {
    SCOPED_TRACE(c.travel);
    driver.touchDown(from);
    driver.touchMove(from + Vec2(0, c.travel));
    EXPECT_EQ(view->getPosition() != saved, c.drags) << "the icon follows the finger only in a drag";
    driver.touchUp(from);
    driver.step(1);
    EXPECT_EQ(view->getPosition(), saved);
  }
  // A largest vertical distance of 10.5 points is no tap: the helmet is not selected.
  const Vec2 other = pointOf(helmet);
  driver.touchDown(other);
  driver.touchMove(other + Vec2(0, 10.5f));
  driver.touchUp(other);
  driver.step(1);
  Node* effect = page->getSelectEffect();
  // Two outcomes are right: no selection at all, or one that lies on another icon. The check rules
  // out only a selection of the helmet.
  EXPECT_TRUE(!effect || effect->getPosition() != worldOf(bagView(helmet))) << "a touch that went 10.5 points is no tap";
}

TEST_F(EquipPage, TheDoubleTapWindowClosesHalfASecondAfterTheFirstTap)
{
  GoodsData* scroll = add(kUnlockScroll, 3);
  ASSERT_NE(scroll, nullptr);
  open();
  const Vec2 at = pointOf(scroll);
  tap(at);
  // The 3 frames of the first tap and these 20 make 23, or 0.38 s, still inside the window, so the
  // second tap uses a scroll.
  driver.step(20);  // the second tap 0.38 s after the first
  tap(at);
  EXPECT_EQ(goodsModel()->getItemCount(kUnlockScroll), 2);
  driver.step(40);
  tap(at);
  // 3 + 30 frames are 0.55 s. The later tap is then a first tap again and the count stays at 2,
  // which shows that the window starts at the tap before and is not kept open.
  driver.step(30);  // 0.55 s: the window has closed, the count starts again
  tap(at);
  EXPECT_EQ(goodsModel()->getItemCount(kUnlockScroll), 2);
}


// Asks the static routing function alone, so it needs no page, scene or save. The table lists the
// edges of the ranges, because a comparison that is off by one would show only there.
TEST(EquipPageTapUse, EachItemTypeIsRoutedAsItsRangeSays)
{
  using Use = BagEquipLayer::TapUse;
  struct Case {
    int type;
    Use use;
  };
  // Each range with its first and last type and the types just outside it.
  const Case cases[] = {
      {0, Use::Nothing},   {1, Use::Nothing},   {2, Use::UseAndClose}, {3, Use::UseAndClose}, {4, Use::Potion},
      {5, Use::Nothing},   {6, Use::UseAndClose}, {7, Use::Use},     {9, Use::Use},          {10, Use::AskSkillReset},
      {11, Use::AskRuneReset}, {12, Use::Use},  {18, Use::Use},        {19, Use::Nothing},     {23, Use::Nothing},
      {24, Use::Use},      {25, Use::Use},      {26, Use::Nothing},    {27, Use::Nothing},     {28, Use::Use},
      {30, Use::Use},      {31, Use::Nothing},  {100, Use::Nothing},   {101, Use::Use},        {106, Use::Use},
      {107, Use::Nothing}, {108, Use::Use},     {115, Use::Use},       {116, Use::Nothing},    {300, Use::Nothing},
      {499, Use::Nothing}, {500, Use::Use},     {501, Use::Nothing},   {600, Use::Use},        {700, Use::Nothing},
      {800, Use::Use},     {900, Use::Use},     {901, Use::Nothing},
  };
  for (const Case& c : cases) EXPECT_EQ(BagEquipLayer::tapUseOf(c.type), c.use) << c.type;
}

TEST_F(EquipPage, PetGearIsGreyedAndATypeTenItemAsksBeforeItIsUsed)
{
  GoodsData* collar = add(120001);
  GoodsData* reset = add(90008);  // item type 10
  GoodsData* sword = add(kSword);
  ASSERT_TRUE(collar && reset && sword);
  open();
  EXPECT_TRUE(bagView(collar)->isDisable()) << "pet equipment";
  EXPECT_FALSE(bagView(sword)->isDisable());
  const Vec2 at = pointOf(reset);
  tap(at);
  tap(at);
  EXPECT_NE(driver.findNode("BagUseQuestion"), nullptr);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("700018")));
  // The stack is unchanged while the question is open. For this type the double tap only asks, and
  // the use has to wait for the answer.
  EXPECT_EQ(goodsModel()->getItemCount(90008), 1) << "nothing used before the answer";
}

}  // namespace

namespace {

TEST_F(EquipPage, WithoutARaceInUseThePanelShowsHumanityAndItsButtonOpensTheAttributeSheet)
{
  // Difficulty 1 with floor 30 gives a total of 30, one short of the 31 from which the race
  // training button shows. This makes its absence below certain.
  GameController::getInstance()->setUnlockDifficulty(1, 1);
  GameController::getInstance()->setMaxFloor(1, 30, 1);
  open();
  auto* name = dynamic_cast<Label*>(driver.findNode("BagRaceName"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), LocalString::getLocalString("530000") + ":" + LocalString::getLocalString("530001"));
  auto* humanity = dynamic_cast<Label*>(driver.findNode("BagRaceHumanity"));
  ASSERT_NE(humanity, nullptr);
  EXPECT_EQ(humanity->getString(), LocalString::getLocalString("540004"));
  EXPECT_FLOAT_EQ(humanity->getScale(), 1.2f);
  EXPECT_EQ(driver.findNode("BagRaceTalents"), nullptr);
  // Race training shows from a deepest floor of 31 only.
  EXPECT_EQ(driver.findNode("BagRace_race training"), nullptr);
  // In town the sheet gets no record: backdrop and empty panel; with a dungeon hero, the run's record.
  const auto openSheet = [this]() -> HeroDetailedAttributesLayer* {
    if (!press("BagRace_detailed attributes")) return nullptr;
    HeroDetailedAttributesLayer* found = nullptr;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (auto* sheet = dynamic_cast<HeroDetailedAttributesLayer*>(child)) found = sheet;
    }
    return found;
  };
  // Whether the sheet gets a record depends on the hero in the rules object at the moment of the
  // press. The fixture's hero is therefore removed for the town case and another one set for the
  // run case.
  GameLogic::getInstance()->removeHero();
  HeroDetailedAttributesLayer* townSheet = openSheet();
  ASSERT_NE(townSheet, nullptr);
  EXPECT_TRUE(townSheet->getPanel()->getChildren().empty()) << "no run values in town";
  townSheet->removeFromParent();
  Hero* runHero = Hero::createForDisplay(nullptr, 1.0f);
  GameLogic::getInstance()->setHero(runHero);
  HeroDetailedAttributesLayer* runSheet = openSheet();
  GameLogic::getInstance()->removeHero();
  ASSERT_NE(runSheet, nullptr);
  EXPECT_NE(runSheet->getPanel()->getChildByName("Value511015"), nullptr) << "the run's record shown";
  runSheet->removeFromParent();
  EXPECT_EQ(page->getExclusivePanel(), nullptr) << "only goblins have the exclusive row";
  EXPECT_EQ(driver.findNode("BagRuneBlockButton"), nullptr) << "the puzzle is locked";
}

TEST_F(EquipPage, TheSheetOpensOnTheShownRecordAPreviewIncluded)
{
  GoodsData* sword = add(kSword);
  ASSERT_NE(sword, nullptr);
  // The extra crit makes the previewed record differ from the hero's own, so the sheet's number
  // and its green colour show which of the two it was given.
  sword->crit += 3;
  open();
  page->showHeroAttributes(bagView(sword));
  ASSERT_NE(page->getShownData(), HeroManager::getInstance()->getUseData());
  ASSERT_TRUE(press("BagRace_detailed attributes"));
  HeroDetailedAttributesLayer* sheet = nullptr;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* found = dynamic_cast<HeroDetailedAttributesLayer*>(child)) sheet = found;
  }
  ASSERT_NE(sheet, nullptr);
  auto* crit = dynamic_cast<Label*>(sheet->getPanel()->getChildByName("Value511015"));
  ASSERT_NE(crit, nullptr);
  EXPECT_EQ(crit->getString(), page->attributeLabel("crit")->getString()) << "the previewed crit";
  EXPECT_EQ(crit->getColor(), panel::kCurrentSmaller);
  sheet->removeFromParent();
}

TEST_F(EquipPage, RaceTrainingShowsFromATotalDeepestFloorOf31OverTheUnlockedDifficulty)
{
  GameController* game = GameController::getInstance();
  // The progress is kept in a shared controller, so the old difficulty and floors are noted here
  // and written back at the end for the tests that follow.
  const int keptDifficulty = game->getUnlockDifficulty(1);
  const int keptFloors[2] = {game->getMaxFloor(1, 1), game->getMaxFloor(1, 2)};
  // Unlocked difficulty, its deepest floor, and the total: (difficulty - 1) x 100 + floor.
  const struct {
    int difficulty;
    int floor;
    bool shown;
  } cases[] = {{2, 1, true}, {1, 30, false}, {1, 31, true}};
  // The totals are 101, 30 and 31. Floor 1 of the second difficulty shows the button because it
  // counts as 101, so testing the floor number alone would hide it.
  for (const auto& c : cases) {
    game->setUnlockDifficulty(1, c.difficulty);
    game->setMaxFloor(1, c.floor, c.difficulty);
    if (page) page->removeFromParent();
    open();
    EXPECT_EQ(driver.findNode("BagRace_race training") != nullptr, c.shown) << c.difficulty << ":" << c.floor;
  }
  game->setUnlockDifficulty(1, keptDifficulty);
  game->setMaxFloor(1, keptFloors[0], 1);
  game->setMaxFloor(1, keptFloors[1], 2);
}

// The race panel hangs from (W / 2 + 18, H - 41 - the safe area's bottom); the seal button shows
// only once an album entry has its seal unlocked, two rows of 74 under the top button's row.
TEST_F(EquipPage, TheRacePanelHangsUnderTheTopAndTheSealButtonWaitsForAnUnlockedSeal)
{
  // Starts from an album without entries or unlocked seals, so the button's absence on the first
  // opening is due to the single entry installed below.
  PicturealbumManager::clearInstance();
  PicturealbumManager* album = PicturealbumManager::getInstance();
  // One album entry whose first stage unlocks seal 11.
  album->useTables({{"1", Value(ValueMap{{"seal", Value("0,11")}})}}, {});
  album->loadAlbumData();
  ASSERT_FALSE(album->hasUnlockedSeal());
  open();
  const Size win = Director::getInstance()->getWinSize();
  Node* panel = driver.findNode("BagRacePanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 1));
  EXPECT_EQ(panel->getPosition(), Vec2(win.width / 2 + 18, win.height - 41 - Director::getInstance()->getSafeAreaRect().origin.y));
  EXPECT_EQ(driver.findNode("BagRace_seals"), nullptr);
  album->unlockSeal("11");
  ASSERT_TRUE(album->hasUnlockedSeal());
  // The seal button is decided while the page is built. Unlocking a seal does not add it to an
  // open page, so the page is built again.
  page->removeFromParent();
  open();
  Node* seals = driver.findNode("BagRace_seals");
  ASSERT_NE(seals, nullptr);
  const float top = driver.findNode("BagRacePanel")->getPositionY();
  EXPECT_EQ(seals->getParent()->getPosition(), Vec2(win.width / 2 - 30, top - seals->getContentSize().height / 2 + 14 - 74));
  PicturealbumManager::clearInstance();
}

constexpr int kAmulet = 70001;
constexpr int kGoblin = 3;

// A race in use whose record says goblin (the race table has no goblin row).
class GoblinPage : public EquipPage {
 protected:
  // Prepares the race before any page exists, since the page reads it while it is built. The race
  // has to be unlocked and put in use before its record can be fetched and turned into a goblin's.
  void SetUp() override
  {
    EquipPage::SetUp();
    if (HasFatalFailure()) return;
    ZevuziDodOrazeru::resetInstance();
    ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
    races->createRaceTable();
    ASSERT_TRUE(races->loadRaces());
    races->unlockRace(104);
    races->setRaceInUse(104);
    ASSERT_NE(races->getSetOffRace(), nullptr);
    // Changes only the record held in memory. The page goes by this field when it decides whether
    // to build the exclusive row.
    races->getSetOffRace()->race = kGoblin;
    // The unlock popup and its screen lock would take every touch.
    const Vector<Node*> shown = scene->getChildren();
    for (Node* child : shown) {
      if (dynamic_cast<UnlockHeroesLayer*>(child) || dynamic_cast<LockViewLayer*>(child)) child->removeFromParent();
    }
  }
  void TearDown() override
  {
    // Undoes what a goblin test may have changed: the puzzle unlock, the race in use and the
    // changed record, which goes with the race instance. The base fixture then removes the hero.
    game()->setUnlockTetris(false);
    ZevuziDodOrazeru::getInstance()->setRaceInUse(ZevuziDodOrazeru::kDefaultRaceId);
    ZevuziDodOrazeru::resetInstance();
    EquipPage::TearDown();
  }
  Vec2 panelCentre() const
  {
    // The panel's position is its lower-left corner, so half of its size is added to reach the
    // middle, where a drop is sure to lie on the row.
    Node* panel = page->getExclusivePanel();
    return panel->getPosition() + Vec2(panel->getContentSize() / 2);
  }
};

TEST_F(GoblinPage, TheExclusiveRowTogglesTakesAnAmuletAndGivesItBackToTheBag)
{
  GoodsData* amulet = add(kAmulet);
  ASSERT_NE(amulet, nullptr);
  ASSERT_EQ(amulet->getPart(), 7);
  open();
  Node* panel = page->getExclusivePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isVisible());
  // Hidden, the row takes nothing: the amulet goes back.
  drag(pointOf(amulet), panelCentre(), true);
  EXPECT_TRUE(goodsModel()->getWearEquipments(bagtouch::kExclusiveWearer).empty());

  ASSERT_TRUE(press("BagExclusiveButton"));
  EXPECT_TRUE(panel->isVisible());
  drag(pointOf(amulet), panelCentre(), true);
  ASSERT_EQ(goodsModel()->getWearEquipments(bagtouch::kExclusiveWearer).size(), 1u);
  // Reads the save directly: the wearer number must be the one of the exclusive row, which keeps
  // the piece apart from those worn in the hero's normal sets.
  EXPECT_EQ(queryInt("select wear_number from equip_wear where have_id = " + std::to_string(amulet->getHaveId())),
            bagtouch::kExclusiveWearer);
  ASSERT_EQ(page->getExclusiveViews().size(), 1u);
  GoodsView* shown = page->getExclusiveViews().at(0);
  // The first place stands at 130 and the next one 87 further, so the amulet is at 217. The place
  // goes by the kind of piece and not by what is already worn: it is the second even with the
  // first one empty.
  EXPECT_EQ(shown->getPositionX(), 130 + 87) << "an amulet takes the second place";
  EXPECT_EQ(bagView(amulet), nullptr) << "it left the grid";

  // Dragged down onto the grid it is taken off again.
  drag(worldOf(shown), page->getBagBox()->getPosition(), true);
  EXPECT_TRUE(goodsModel()->getWearEquipments(bagtouch::kExclusiveWearer).empty());
  EXPECT_EQ(wornRows(amulet->getHaveId()), 0);
  EXPECT_NE(bagView(amulet), nullptr);

  ASSERT_TRUE(press("BagExclusiveButton"));
  EXPECT_FALSE(panel->isVisible());
}

// The greying switch of the page's icons: the selector names the panel with the exclusive row (1),
// the bag (2) or both (0).
TEST_F(GoblinPage, TheGreyingSwitchMarksTheIconsItsSelectorNames)
{
  GoodsData* amulet = add(kAmulet);
  auto* sword = dynamic_cast<EquipmentData*>(add(kSword));
  // A second sword stays in the bag, so that the panel, the row and the grid each have an icon to
  // judge. An empty list would pass the checks for any expected value, which is why the three are
  // asserted to be filled.
  ASSERT_NE(add(kSword), nullptr);
  ASSERT_TRUE(sword && goodsModel()->wearEquipment(sword, 0));
  ASSERT_TRUE(goodsModel()->saveWornEquipment(1));
  open();
  ASSERT_TRUE(press("BagExclusiveButton"));
  drag(pointOf(amulet), panelCentre(), true);
  ASSERT_EQ(page->getExclusiveViews().size(), 1u);
  ASSERT_FALSE(page->getHeroPanel()->getAdapter().empty());
  ASSERT_FALSE(page->getBagBox()->getAdapter().empty());
  const auto all = [](const Vector<GoodsView*>& views, bool greyed) {
    // Empty places can stand in the list as null and are skipped. For the others the state must
    // match exactly, so the same helper proves "all greyed" and "none greyed".
    return std::all_of(views.begin(), views.end(), [greyed](GoodsView* view) { return !view || view->isDisable() == greyed; });
  };
  struct Case {
    int selector;
    bool panel, row, bag;
  };
  for (const Case& c : {Case{0, true, true, true}, Case{1, true, true, false}, Case{2, false, false, true}, Case{3, false, false, false}}) {
    SCOPED_TRACE(c.selector);
    // Clears the three groups first, so the marks seen belong to this selector alone. Selector 3
    // names no group and must leave them untouched.
    page->setViewsDisable(false, 0);
    page->setViewsDisable(true, c.selector);
    EXPECT_TRUE(all(page->getHeroPanel()->getAdapter(), c.panel));
    EXPECT_TRUE(all(page->getExclusiveViews(), c.row));
    EXPECT_TRUE(all(page->getBagBox()->getAdapter(), c.bag));
  }
  page->setViewsDisable(false, 0);
  EXPECT_TRUE(all(page->getBagBox()->getAdapter(), false)) << "cleared again";
}

TEST_F(GoblinPage, EachTalentIsAnIconANameAndItsTextStackedFromTheListsTop)
{
  // An unknown key adds nothing; the two known ones stack in order.
  ZevuziDodOrazeru::getInstance()->getSetOffRace()->talent = "4001;9999;4002";
  open();
  auto* scroll = dynamic_cast<extension::ScrollView*>(driver.findNode("BagRaceTalents"));
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->getDelegate(), static_cast<extension::ScrollViewDelegate*>(page)) << "the page hears the list";
  EXPECT_EQ(driver.findNode("BagRaceTalent_9999"), nullptr);
  EXPECT_EQ(driver.findNode("BagRaceHumanity"), nullptr);
  // Items are placed by their lower edge. With heights of 60 and 50 the total goes from 14 to 74
  // and 124, and the items stand at 7 - 74 = -67 and 7 - 124 = -117, so the first one's top is at
  // -7.
  float total = 14;
  for (const char* key : {"4001", "4002"}) {
    SCOPED_TRACE(key);
    Node* item = driver.findNode(std::string("BagRaceTalent_") + key);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->getChildrenCount(), 3u);
    auto* icon = dynamic_cast<Sprite*>(item->getChildren().at(0));
    auto* title = dynamic_cast<Label*>(item->getChildren().at(1));
    auto* words = dynamic_cast<Label*>(item->getChildren().at(2));
    ASSERT_TRUE(icon && title && words);
    const ValueMap* row = ZevuziDodOrazeru::getInstance()->getTalentRow(key);
    ASSERT_NE(row, nullptr);
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(row->at("icon").asString());
    ASSERT_NE(frame, nullptr) << "the talent's icon is drawn";
    EXPECT_EQ(icon->getSpriteFrame()->getRect(), frame->getRect());
    EXPECT_FLOAT_EQ(icon->getScale(), 0.65f);
    EXPECT_EQ(title->getString(), LocalString::getLocalString(row->at("name").asString()));
    EXPECT_EQ(title->getColor(), Color3B(57, 41, 4));
    EXPECT_FLOAT_EQ(title->getScale(), 0.7f);
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(words->getString(), ZevuziDodOrazeru::getInstance()->getTalentDescription(key, true));
    EXPECT_FLOAT_EQ(words->getMaxLineWidth(), 180);
    // An item is as high as the larger of its two columns: the words and title at scale 0.7 with 5
    // points between, or the icon at 0.65. A title of 30, words of 60 and an icon of 80 give
    // max(42 + 21 + 5, 52) = 68.
    const float h = std::max(words->getContentSize().height * 0.7f + title->getContentSize().height * 0.7f + 5,
                             icon->getContentSize().height * 0.65f);
    EXPECT_FLOAT_EQ(item->getContentSize().height, h);
    EXPECT_FLOAT_EQ(item->getContentSize().width, 244);
    EXPECT_EQ(icon->getPosition(), Vec2(icon->getContentSize().width * 0.65f / 2, h / 2));
    EXPECT_EQ(title->getPosition(), Vec2(icon->getContentSize().width * 0.65f + 8, h));
    EXPECT_EQ(words->getPosition(), title->getPosition() - Vec2(0, 25));
    total += h;
    EXPECT_FLOAT_EQ(item->getPositionY(), 7 - total);
    EXPECT_FLOAT_EQ(item->getPositionX(), 0);
  }
  // A short list keeps a height of at least 150: a total of 124 gives 150, while 210 stays 210.
  EXPECT_FLOAT_EQ(scroll->getContentSize().height, std::max(total, 150.0f));
}

TEST_F(GoblinPage, ARaceWithoutTalentsShowsNoListAndNoHumanityLine)
{
  // An empty talent text on a race in use is not the same as having no race. The list is left out
  // in both cases, but the humanity line belongs only to the second.
  ZevuziDodOrazeru::getInstance()->getSetOffRace()->talent = "";
  open();
  EXPECT_EQ(driver.findNode("BagRaceTalents"), nullptr);
  EXPECT_EQ(driver.findNode("BagRaceHumanity"), nullptr);
  EXPECT_FALSE(sceneShowsText(LocalString::getLocalString("540004")));
}

TEST_F(GoblinPage, TheRowButtonsStand206OverTheGridAndThePanel52BelowItsButton)
{
  // The puzzle is unlocked before the page opens, because otherwise the rune-block button is not
  // built and there is no position to check.
  game()->setUnlockTetris(true);
  open();
  const Size win = Director::getInstance()->getWinSize();
  Node* exclusive = driver.findNode("BagExclusiveButton");
  Node* runes = driver.findNode("BagRuneBlockButton");
  ASSERT_TRUE(exclusive && runes);
  const float gridY = page->getBagBox()->getPositionY();
  EXPECT_EQ(exclusive->getParent()->getPosition(), Vec2(win.width / 2 - 39, gridY + 206));
  EXPECT_EQ(runes->getParent()->getPosition(), Vec2(win.width / 2 - 239, gridY + 206));
  Node* panel = page->getExclusivePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getPosition(), Vec2(win.width / 2 + 8, gridY + 206 - 52));
  EXPECT_EQ(panel->getLocalZOrder(), 1);
  // The row's highlight lies over the row and its goods, hidden until a piece is dragged over it.
  Sprite* highlight = page->getExclusiveHighlight();
  ASSERT_NE(highlight, nullptr);
  EXPECT_EQ(highlight->getParent(), page);
  EXPECT_EQ(highlight->getLocalZOrder(), 10);
  EXPECT_FALSE(highlight->isVisible());
  // The highlight is centred on the row by its lower-left corner. If it is larger than the panel,
  // the offset is negative: 220 over 200 points wide starts 10 to the left.
  EXPECT_EQ(highlight->getPosition(), panel->getPosition() + Vec2((panel->getContentSize().width - highlight->getContentSize().width) / 2,
                                                                  (panel->getContentSize().height - highlight->getContentSize().height) / 2));
}

TEST_F(GoblinPage, TheOpenRowTakesARingButNoWeapon)
{
  GoodsData* ring = add(80001);
  GoodsData* sword = add(kSword);
  ASSERT_TRUE(ring && sword);
  ASSERT_EQ(ring->getPart(), 8);
  open();
  ASSERT_TRUE(press("BagExclusiveButton"));
  // The sword is tried first on the empty row, so a refusal cannot be put down to an occupied
  // place. The ring dropped at the same point afterwards shows that the row does accept pieces
  // there.
  drag(pointOf(sword), panelCentre(), true);
  EXPECT_TRUE(goodsModel()->getWearEquipments(bagtouch::kExclusiveWearer).empty()) << "a weapon goes back";
  drag(pointOf(ring), panelCentre(), true);
  ASSERT_EQ(goodsModel()->getWearEquipments(bagtouch::kExclusiveWearer).size(), 1u);
  ASSERT_EQ(page->getExclusiveViews().size(), 1u);
  EXPECT_EQ(page->getExclusiveViews().at(0)->getPositionX(), 130) << "a ring takes the first place";
}

// The drag hint showed the lifted piece; an accepted drop selects the icon it is worn as now and
// shows that one in the detail box, on the hero panel and on the exclusive row alike.
TEST_F(GoblinPage, AnAcceptedDropSelectsTheWornIconAndShowsItAgain)
{
  GoodsData* sword = add(kSword);
  GoodsData* amulet = add(kAmulet);
  ASSERT_TRUE(sword && amulet);
  open();
  ASSERT_TRUE(press("BagExclusiveButton"));
  auto* detail = dynamic_cast<GoodsDetailBox*>(driver.findNode("BagDetailBox"));
  ASSERT_NE(detail, nullptr);
  struct Case {
    const char* name;
    GoodsData* goods;
    bool row;
  };
  for (const Case& c : {Case{"sword onto the hero", sword, false}, Case{"amulet onto the row", amulet, true}}) {
    SCOPED_TRACE(c.name);
    const Vec2 to = c.row ? panelCentre() : page->getHeroPanel()->getPosition();
    driver.touchDown(pointOf(c.goods));
    // 15 frames of holding lift the piece and bring up the hint with its details. The finger then
    // moves to the target but stays down, so the detail box can be looked at before the drop.
    driver.step(15);
    driver.touchMove(to);
    ASSERT_NE(detail->getLockMenu(), nullptr) << "the hint shows the lifted piece";
    Sprite* hinted = detail->getBanner();
    // Kept alive for the comparison after the drop. If the old banner were freed, the new one
    // could be given the same address and would look unchanged.
    hinted->retain();
    driver.touchUp(to);
    driver.step(1);
    GoodsView* worn = nullptr;
    // The icon is looked for where the piece is worn now: in the exclusive row or on the hero
    // panel. It is a different view from the one lifted out of the grid, and the selection must
    // lie on this one.
    for (GoodsView* view : c.row ? page->getExclusiveViews() : page->getHeroPanel()->getAdapter()) {
      if (view->getGoodsData()->getHaveId() == c.goods->getHaveId() && view->getParent()) worn = view;
    }
    ASSERT_NE(worn, nullptr) << "worn";
    ASSERT_NE(page->getSelectEffect(), nullptr);
    EXPECT_EQ(page->getSelectEffect()->getPosition(), worldOf(worn));
    EXPECT_NE(detail->getBanner(), hinted) << "shown again after the drop";
    EXPECT_NE(detail->getLockMenu(), nullptr) << "with a goods in it";
    hinted->release();
  }
}

TEST_F(GoblinPage, TheRuneBlockButtonShowsOnceUnlockedAndRefusesTheDungeon)
{
  game()->setUnlockTetris(true);
  open();
  ASSERT_TRUE(press("BagRuneBlockButton"));
  driver.step(1);
  cocos2d::Node* puzzle = driver.findNode("TetrisPanel");
  ASSERT_NE(puzzle, nullptr) << "the button opens the rune-block puzzle";
  EXPECT_FALSE(driver.logContains("not available yet: rune-block puzzle"));
  // A tap outside the puzzle's band closes it over the page.
  driver.tap(cocos2d::Vec2(10, 10));
  driver.step(1);
  EXPECT_EQ(driver.findNode("TetrisPanel"), nullptr);
  // From here the hero counts as being in the dungeon. The button still shows, but a press must
  // give the message instead of opening the puzzle. The town is set again at the end.
  game()->setLocation(2);
  ASSERT_TRUE(press("BagRuneBlockButton"));
  driver.step(1);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("5192191")));
  game()->setLocation(kTown);
}

}  // namespace

// German and Russian values are drawn smaller, a little less so on an iPad screen.
TEST(EquipPageScale, GermanAndRussianShrinkByTheirScreensFactor)
{
  struct Case {
    int language;
    bool iPad;
    float scale;
  };
  // The plain scale is 0.7. For the languages 5 and 8 it is multiplied by 0.8 on a phone, giving
  // 0.56, and by 0.85 on an iPad, giving 0.595. The other numbers check that their neighbours are
  // left alone on either screen.
  for (const Case c : {Case{0, false, 0.7f}, Case{1, true, 0.7f}, Case{5, false, 0.56f}, Case{5, true, 0.595f},
                       Case{8, false, 0.56f}, Case{8, true, 0.595f}, Case{9, true, 0.7f}}) {
    EXPECT_FLOAT_EQ(EquipPageLayer::valueScale(c.language, c.iPad), c.scale) << c.language << (c.iPad ? " iPad" : " phone");
  }
}


namespace {

// Works on the goods model and the scheduler only, so it uses the base fixture and needs neither a
// page nor a hero.
class DelayedGoods : public BagTest {};

// Goods handed out with delays arrive one by one, 0.1 s apart on the scheduler's clock, as the
// goods of mode 1 marked gold point outside the dungeon (in it, unmarked).
TEST_F(DelayedGoods, ArriveATenthOfASecondApartMarkedOutsideTheDungeon)
{
  for (const int location : {kTown, 2}) {
    SCOPED_TRACE(location);
    // The town case leaves its goods behind, and their counts would be added to those of the
    // dungeon case.
    for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) ASSERT_TRUE(goodsModel()->removeGoods(goods));
    game()->setLocation(location);
    cocos2d::Vector<GoodsData*> list;
    for (const auto& [goodsId, count] : {std::pair{90001, 2}, std::pair{90002, 1}}) {
      // The goods are made without being put in the bag, so the counts below stay at 0 until the
      // delayed hand-out delivers them.
      GoodsData* made = goodsModel()->createGoodsData(1, goodsId, true, false);
      ASSERT_NE(made, nullptr);
      made->setHaveNumRaw(count);
      list.pushBack(made);
    }
    goodsModel()->addDelayEquipmentOrItemVec(1, list, true);
    game()->setLocation(kTown);  // the mark follows the scene at the call
    const bool marked = location == kTown;
    // The steps close in on each arrival: nothing after 5 frames, the first goods after 7, still
    // only those after 12, and the second after 14. A hand-out that came all at once or in the
    // wrong order would fail one of these checks.
    driver.step(5);  // 0.083 s
    EXPECT_EQ(goodsModel()->getItemCount(90001), 0);
    driver.step(2);  // 0.117 s
    EXPECT_EQ(goodsModel()->getItemCount(90001), 2);
    // The item is looked up by its mark as well as its id, so goods that arrived with the wrong
    // mark are not found even though the count is right.
    ASSERT_NE(goodsModel()->findBagItem(90001, marked), nullptr);
    EXPECT_EQ(goodsModel()->getItemCount(90002), 0);
    driver.step(5);  // 0.2 s
    EXPECT_EQ(goodsModel()->getItemCount(90002), 0);
    driver.step(2);  // 0.233 s
    EXPECT_EQ(goodsModel()->getItemCount(90002), 1);
  }
}

}  // namespace
