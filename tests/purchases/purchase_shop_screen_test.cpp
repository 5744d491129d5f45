// The purchase shop's screens: the three tabs from fixture catalogues, the tiles' prices and
// bonuses, the countdowns, the pack dialog and the gift panels, and screen checks in English and
// Chinese.
#include "PurchaseFixture.h"

#include "../support/WindowFrame.h"
#include "../support/LanguageFolder.h"
#include "../support/TestLanguages.h"

#include "LanguageSetting.h"
#include "app/AppDelegate.h"
#include "bag/BagRootLayer.h"
#include "items/MultifunctionControlManager.h"
#include "shop/CampShopLayer.h"
#include "shop/GiftPackActions.h"
#include "shop/IapCrystalCell.h"
#include "shop/IapGiftPackageLayerCell.h"
#include "shop/IapShopLayer.h"
#include "shop/IapShopLayerCell.h"
#include "shop/IapShopPacksTipsLayer.h"
#include "shop/IapShopWebPacksTipsLayer.h"
#include "items/GoodsView.h"
#include "shop/IapWebGiftPackageLayerCell.h"
#include "shop/IapShopDataManage.h"
#include "shop/NewFirstPayLayer.h"
#include "shop/PayStatusLayer.h"
#include "shop/PurchaseDelivery.h"
#include "shop/RefillGiftPackLayer.h"
#include "shop/ShopPackWidgets.h"
#include "items/GoodsIds.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/TipsLayer.h"
#include "web/GiftPackageManager.h"
#include "../support/ScreenCheck.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <tuple>
#include <ctime>
#include <filesystem>
#include <functional>

using namespace purchasetest;
USING_NS_CC;

namespace {

using Shop = IapShopDataManage;
// Noon leaves 12 * 3600 = 43200 seconds to the end of the UTC day. The gift tab's daily countdown
// is checked against that figure, and the late-evening case adds 12 * 3600 - 3 to it, so another
// hour here would shift both.
constexpr long long kNoon = 1767182400;  // 2025-12-31 12:00 UTC
constexpr int kPotion = shoptest::kPotion;

// Builds the lists a pack record holds. "item" and "num" run in step: goods i is granted num i
// times, so ints({kPotion, kSword}) with ints({3, 1}) is three potions and one sword.
cocos2d::Value ints(std::initializer_list<int> values)
{
  cocos2d::ValueVector list;
  for (int v : values) list.emplace_back(v);
  return cocos2d::Value(list);
}

// Makes one catalogue record. All six arguments are ints, so two of them swapped still compile;
// keep the order of the signature. The description id is the name id plus 100 (526003 gives
// 526103), and a purchase grants three potions and one sword, which the delivery tests count on.
cocos2d::Value pack(int packType, int tag, int priceType, int price, int limit, int name)
{
  return cocos2d::Value(cocos2d::ValueMap{
      {"pack_type", cocos2d::Value(packType)}, {"tag_type", cocos2d::Value(tag)}, {"price_type", cocos2d::Value(priceType)},
      {"price", cocos2d::Value(price)}, {"limit_num", cocos2d::Value(limit)}, {"weight", cocos2d::Value(5)},
      {"min", cocos2d::Value(1)}, {"max", cocos2d::Value(9999)}, {"hide", cocos2d::Value(0)}, {"name", cocos2d::Value(name)},
      {"des", cocos2d::Value(name + 100)}, {"icon", cocos2d::Value("ui_iapshop_pack_01")},
      {"item", ints({kPotion, shoptest::kSword})}, {"num", ints({3, 1})}});
}

// One pack of each section: hot picks (3), listed (4, 5), daily (1) and weekly (2).
cocos2d::ValueMap fixtureCatalogue()
{
  // The gift tab's counts rest on this list: the four packs of type 5 are listed once each, and
  // 102001, the single pack of type 1, fills all four daily draws. That gives the 4 + 4 tiles the
  // gift tab test expects, so a pack added here changes that sum.
  return {{"105001", pack(5, 3, 1, 100, 2, 526003)}, {"105002", pack(5, 4, 5, 50, 3, 526004)},
          {"105003", pack(5, 5, 4, 0, 1, 526007)},   {"102001", pack(1, 1, 2, 1, 1, 526001)},
          {"105004", pack(5, 2, 3, 0, 1, 526006)}};
}

// Base of the shop's tests: an empty running scene, a server clock and stored time fixed at kNoon,
// no purchases on record and the small catalogue above. The catalogue and the web packages sit in
// singletons that outlive a test, so they are filled in SetUp and emptied in TearDown.
class ShopScreenTest : public PurchaseTest {
 protected:
  void SetUp() override
  {
    // The base goes first, because the lines below already use what it provides: the driver, the
    // services and the game data.
    PurchaseTest::SetUp();
    IapShopLayer::loadSheets();  // the tiles and dialogs open over the shop screen, which holds its sheets
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.step(2);
    // The server's clock and the stored network time start out equal. A test that must tell an
    // asked time from the stored one sets them apart itself, as the web dialog's countdown does
    // with kNoon - 1000.
    services->setClock(kNoon);
    DataController::setNetWorkTime(kNoon);
    // The ids of the packs on offer and how often they were bought are two separate strings that
    // are read together: "105001" here with "2" as the purchased number means pack 105001 was
    // bought twice. Ids are joined by "_".
    game()->setAllPackagesId("");
    game()->setPurchasedNumber("");
    shop()->payConfig = fixtureCatalogue();
    GiftPackageManager::getInstance()->clearPackages();
    game()->setWebPackagesIdAndLimitNum("");
  }
  void TearDown() override
  {
    // Emptied before the base is torn down, so the next test does not find this one's packs or web
    // packages in the singletons.
    shop()->payConfig.clear();
    GiftPackageManager::getInstance()->clearPackages();
    PurchaseTest::TearDown();
  }
  static Shop* shop() { return Shop::getInstance(); }
  // Runs one frame, counts it and then asks the condition, until it holds or stepUntil gives up.
  // The frames also drive the scheduled one-second countdowns, so a test that checks a countdown
  // resets the counter first and allows for the ticks that may have passed.
  bool runUntil(const std::function<bool()>& condition)
  {
    return stepUntil([&] {
      driver.step(1);
      ++frames;
      return condition();
    });
  }
  // Opens the shop on a tab and hands the layer to the scene, which keeps it alive until the test
  // removes it. A tab number the shop does not know still gives a layer, though one without a
  // list.
  IapShopLayer* open(int tab)
  {
    IapShopLayer* layer = IapShopLayer::createWithType(tab);
    EXPECT_NE(layer, nullptr);
    scene->addChild(layer, IapShopLayer::kZOrder);
    return layer;
  }
  // Counts the list's direct children that satisfy the test given. A shop whose tab has built no
  // list counts as 0 rather than failing.
  static int countCells(IapShopLayer* layer, const std::function<bool(Node*)>& kind)
  {
    int n = 0;
    if (!layer->getList()) return 0;
    for (Node* child : layer->getList()->getContainer()->getChildren()) n += kind(child) ? 1 : 0;
    return n;
  }
  // A web package as the server would send it: limit 2, price 30, two potions. The end is a time
  // in seconds written as text, and an empty text means it has no end. limitvorn is the progress
  // needed to unlock it: with 1 it is listed in the gift tab, with 305 it is not.
  static GiftPackageData webPackage(int id, const std::string& sold, int limitvorn, const std::string& end)
  {
    GiftPackageData package;
    package.id = id;
    package.soldtype = sold;
    package.limitvorn = limitvorn;
    package.limitnum = 2;
    package.price = 30;
    package.endTime = end;
    package.icon = "ui_iapshop_pack_02.png";
    package.content = {MailRewardData{kPotion, 2}};
    GiftPackageFontData name;
    // The server sends names in the player's language.
    name.text = LocalString::getLocalString("526005");
    package.names = {name};
    return package;
  }

  // A dialog the screen shows over the running scene.
  TipsLayer* findTips() const
  {
    // Looks through the running scene's direct children and returns the first dialog, or null when
    // there is none. Tests use the null as proof that nothing was asked, so a dialog left over
    // from an earlier step must be removed before the next check.
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (auto* tips = dynamic_cast<TipsLayer*>(child)) return tips;
    }
    return nullptr;
  }

  // The running scene, and so the one findTips searches. Screens are added to it because scheduled
  // countdowns run just for nodes in the running scene.
  Scene* scene = nullptr;
  int frames = 0;  // stepped by runUntil: each 60 tick the screen's one-second countdowns
};

// The list ends above the tab bar, so no price runs into its frame; each tab's caption stands under
// the drawn part of its button.
TEST_F(ShopScreenTest, TheListEndsAboveTheTabBarAndTheCaptionsStandUnderTheirIcons)
{
  IapShopLayer* layer = open(IapShopLayer::kDiamondTab);
  driver.step(2);
  Node* bar = driver.findNode("tabBar");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(layer->getList(), nullptr);
  // Both edges are compared in world space, since the bar and the list have different parents: the
  // bar's top is its local point (0, height), the list's bottom its local origin. Half a point is
  // allowed for rounding.
  const float barTop = bar->convertToWorldSpace(Vec2(0, bar->getContentSize().height)).y;
  EXPECT_LE(barTop, layer->getList()->convertToWorldSpace(Vec2::ZERO).y + 0.5f);
  for (int tab = 1; tab <= 3; ++tab) {
    auto* button = dynamic_cast<MenuItemSprite*>(driver.findNode("tabButton" + std::to_string(tab)));
    Node* caption = driver.findNode("tabCaption" + std::to_string(tab));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(caption, nullptr);
    auto* picture = dynamic_cast<Sprite*>(button->getNormalImage());
    ASSERT_NE(picture, nullptr);
    // The frame is trimmed to its ink: its rectangle and offset say where the drawing ends.
    const SpriteFrame* frame = picture->getSpriteFrame();
    // Half the untrimmed height plus the offset is the centre of the trimmed drawing; half the
    // drawing's own height below that is its lower edge. With an untrimmed height of 100, an
    // offset of 5 and a drawing 60 high, the ink ends at 50 + 5 - 30 = 25 above the picture's
    // foot.
    const float inkBottom = frame->getOriginalSize().height / 2 + frame->getOffset().y - frame->getRect().size.height / 2;
    const float iconBottom = picture->convertToWorldSpace(Vec2(0, inkBottom)).y;
    // A bounding box is given in the parent's space, so its top goes to world space through the
    // parent and not through the caption, which would apply the caption's own position and scale
    // twice.
    const Rect box = caption->getBoundingBox();
    const float captionTop = caption->getParent()->convertToWorldSpace(Vec2(0, box.getMaxY())).y;
    EXPECT_LE(captionTop, iconBottom) << "tab " << tab;
  }
}

// On a tablet the background keeps its height, the list shrinks to the window's height over 1136
// and the tab row stands 101 over the bottom inset; a phone scales the background and keeps 63.
TEST_F(ShopScreenTest, ATabletKeepsTheBackgroundAndShrinksTheListWhereAPhoneScalesTheBackground)
{
  test_support::WindowFrame window;
  struct Case {
    const char* screen;
    Size frame;
    bool tablet;
  };
  // The list of cases is built before the loop's first pass, so window.frame() is still the frame
  // the test started with and not one set by window.use below.
  for (const Case& c : {Case{"a phone", window.frame(), false}, Case{"a tablet", Size(768, 1024), true}}) {
    SCOPED_TRACE(c.screen);
    window.use(c.frame);
    const Size win = Director::getInstance()->getWinSize();
    // The inset counts for at most 32 points: a safe area starting at 34 raises the tab row by 32,
    // one starting at 0 leaves it at 63 or 101.
    const float bottom = std::min(32.0f, Director::getInstance()->getSafeAreaRect().origin.y);
    IapShopLayer* layer = open(IapShopLayer::kDiamondTab);
    driver.step(2);
    Node* background = driver.findNode("shopBackground");
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->getScaleY(), c.tablet ? 1.0f : win.height / 1136);
    // The container shrinks on the tablet alone. A window 1024 high would give 1024 / 1136, about
    // 0.9; on the phone the container stays at 1 and the background takes the stretch instead.
    EXPECT_FLOAT_EQ(layer->getContainer()->getScale(), c.tablet && win.height < 1136 ? win.height / 1136 : 1.0f);
    if (c.tablet) {
      // Guards the case itself: with a window 1136 high or more the expected scale would be 1 and
      // the shrinking would go untested.
      EXPECT_LT(win.height, 1136);
    }
    for (int tab = 1; tab <= 3; ++tab) {
      Node* menu = driver.findNode("tab" + std::to_string(tab));
      ASSERT_NE(menu, nullptr);
      EXPECT_FLOAT_EQ(menu->getPositionY(), (c.tablet ? 101 : 63) + bottom) << tab;
    }
    // The nodes are looked up by name, so this shop has to be gone before the next case opens
    // another with the same names.
    layer->removeFromParent();
    driver.step(2);
  }
}

// A delivered purchase turns the shop to its coupon tab, unless the first-purchase gift was given
// or a purchase was delivered, and the pay gift is not due.
TEST_F(ShopScreenTest, ADeliveredPurchaseTurnsToTheCouponsUnlessTheFirstGiftIsPastAndNoPayGiftIsDue)
{
  // The rows come down to one rule: the shop turns when the pay gift is due, or when the first
  // gift was not given and no purchase was delivered yet. The fourth row shows that a due pay gift
  // is enough by itself.
  struct Case {
    bool given, noPurchaseYet, payGiftDue, turns;
  };
  const Case cases[] = {{false, true, false, true}, {true, true, false, false}, {false, false, false, false},
                        {true, false, true, true}, {false, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.given) + std::to_string(c.noPurchaseYet) + std::to_string(c.payGiftDue));
    game()->setIsGivenIsFirstPayGift(c.given);
    game()->setIsFirstPay(c.noPurchaseYet);
    game()->setCurrentPayGiftTime(kNoon);
    // The pay gift is due when the previous gift's time lies a day (86400 seconds) behind the
    // current one, and not due when the two are equal.
    game()->setPreviousPayGiftTime(c.payGiftDue ? kNoon - 86400 : kNoon);
    IapShopLayer* layer = open(IapShopLayer::kDiamondTab);
    driver.step(2);
    // The start must be the diamond tab, or a shop already on its coupons would pass the turning
    // cases without turning.
    ASSERT_EQ(layer->getCurrentTab(), IapShopLayer::kDiamondTab);
    layer->switchToCouponTab();
    EXPECT_EQ(layer->getCurrentTab(), c.turns ? IapShopLayer::kCouponTab : IapShopLayer::kDiamondTab);
    // A shop that turned is now waiting for the coupon answer, which has to arrive before the
    // layer is removed. One that stayed on the diamonds is not loading, and the wait ends on its
    // first check.
    ASSERT_TRUE(runUntil([layer] { return !layer->isLoading(); }));
    layer->removeFromParent();
    driver.step(2);
  }
}

// The coupon list's notice wraps at the list's width less 30 before it is scaled to 0.6.
TEST_F(ShopScreenTest, TheCouponNoticeWrapsAtTheListWidthLessThirty)
{
  IapShopLayer* layer = open(IapShopLayer::kCouponTab);
  ASSERT_TRUE(runUntil([layer] { return !layer->isLoading(); }));
  const std::string words = LocalString::getLocalString("521072");
  // The notice is found by its whole text, as other labels stand in the same list. The words come
  // from the language table, so the search holds in whatever language the test runs.
  auto* notice = dynamic_cast<Label*>(driver.findNodeWhere([&words](Node* node) {
    auto* label = dynamic_cast<Label*>(node);
    return label && label->getString() == words;
  }));
  ASSERT_NE(notice, nullptr);
  // The wrap width is in the label's own units, before scaling. On the screen the text therefore
  // takes 0.6 * (kListWidth - 30), not the list's full width.
  EXPECT_FLOAT_EQ(notice->getMaxLineWidth(), IapShopLayer::kListWidth - 30);
  EXPECT_FLOAT_EQ(notice->getScale(), 0.6f);
}

// A pack sold more than once shows how many are left; a pack sold once shows no such line.
TEST_F(ShopScreenTest, OnlyAPackSoldMoreThanOnceShowsHowManyAreLeft)
{
  // The two packs differ in their limit alone, so a difference between the tiles can come from
  // nothing else.
  shop()->payConfig["105010"] = pack(5, 4, 5, 50, 1, 526004);
  shop()->payConfig["105011"] = pack(5, 4, 5, 50, 2, 526004);
  const std::string format = LocalString::getLocalString("260007");
  for (const auto& [id, limit] : {std::pair{105010, 1}, std::pair{105011, 2}}) {
    SCOPED_TRACE(limit);
    IapGiftPackageLayerCell* cell = IapGiftPackageLayerCell::create(id, nullptr);
    ASSERT_NE(cell, nullptr);
    scene->addChild(cell);
    char line[128];
    // Nothing has been bought, so the number left equals the limit. For the pack sold once the
    // line is written out too, with 1 in it, and then expected to be absent from the tile.
    std::snprintf(line, sizeof line, format.c_str(), limit);
    EXPECT_EQ(test_support::showsText(cell, line), limit > 1) << line;
    cell->removeFromParent();
  }
}

// The price row sits at the large tile's corner at full size, at the foot once sold out; other
// tiles put it at the foot at 0.8.
TEST_F(ShopScreenTest, ThePriceRowOfTheLargeTileKeepsItsSizeWhenSoldOut)
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("camp_general_iapshop.plist");
  // Pack type 6 gets the large tile and type 5 the normal one. Both packs have the limit 1, so a
  // single purchase sells either of them out.
  shop()->payConfig["106001"] = pack(6, 3, 1, 30, 1, 526001);
  shop()->payConfig["105010"] = pack(5, 4, 1, 30, 1, 526004);
  struct Case {
    int id;
    bool soldOut;
    bool corner;
    float scale;
  };
  for (const Case& c : {Case{106001, false, true, 1.0f}, Case{106001, true, false, 1.0f}, Case{105010, false, false, 0.8f},
                        Case{105010, true, false, 0.8f}}) {
    SCOPED_TRACE(std::to_string(c.id) + (c.soldOut ? " sold out" : ""));
    game()->setAllPackagesId(std::to_string(c.id));
    game()->setPurchasedNumber(c.soldOut ? "1" : "0");
    // Checks that the two strings above were read as meant. If they were not, the sold-out cases
    // would quietly test a pack still on sale.
    ASSERT_EQ(shop()->getPackPurchasedCount(std::to_string(c.id)), c.soldOut ? 1 : 0);
    IapGiftPackageLayerCell* cell = IapGiftPackageLayerCell::create(c.id, nullptr);
    ASSERT_NE(cell, nullptr);
    Node* row = cell->getBackground()->getChildByName("priceRow");
    ASSERT_NE(row, nullptr);
    const Size size = cell->getBackground()->getContentSize();
    // On a paper 300 wide and 200 high the corner would be (156, 149) and the foot (150, 47). The
    // large tile uses the corner while it can be bought; the normal tile uses the foot in both
    // states.
    EXPECT_EQ(row->getPosition(), c.corner ? Vec2(size.width - 144, size.height - 51) : Vec2(size.width / 2, 47));
    EXPECT_FLOAT_EQ(row->getScale(), c.scale);
  }
}

// Both tile titles keep 30 between lines; a free pack before the first purchase wears the badge
// from its own picture.
TEST_F(ShopScreenTest, TileTitlesKeepTheirLineHeightAndTheFreeBadgeIsItsOwnPicture)
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("camp_general_iapshop.plist");
  shop()->payConfig["106001"] = pack(6, 3, 1, 30, 1, 526001);
  shop()->payConfig["105003"] = pack(5, 2, 4, 0, 1, 526004);
  game()->setIsGivenIsFirstPayGift(false);
  game()->setIsFirstPay(false);
  for (int id : {106001, 105003}) {
    SCOPED_TRACE(id);
    IapGiftPackageLayerCell* cell = IapGiftPackageLayerCell::create(id, nullptr);
    ASSERT_NE(cell, nullptr);
    // The large tile's title wraps at 200 and the normal tile's within its width less 44 at the
    // size it is drawn; a scale the fit raises to 0.9 is capped at 0.8 and 0.7.
    const bool large = id == 106001;
    // The normal tile's limit applies to the title as drawn, so the label's own width is larger.
    // On a paper 254 wide the title may take 210, which at scale 0.7 means a line width of 300.
    // The large tile's 200 is the label's own width, so it is compared without the scale.
    const float wrapWidth = large ? 200.0f : cell->getBackground()->getContentSize().width - 44;
    const float cap = large ? 0.8f : 0.7f;
    auto* title = dynamic_cast<Label*>(cell->getBackground()->getChildByName("packTitle"));
    if (!title) {
      // The title may stand one level down, inside a child of the paper, so the children are
      // searched when the paper itself has none by that name.
      for (Node* child : cell->getBackground()->getChildren()) {
        if (auto* found = dynamic_cast<Label*>(child->getChildByName("packTitle"))) title = found;
      }
    }
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->getLineHeight(), 30.0f);
    EXPECT_FLOAT_EQ(title->getMaxLineWidth() * (large ? 1.0f : title->getScale()), wrapWidth);
    EXPECT_FLOAT_EQ(title->getScale(), cap);
  }
  IapGiftPackageLayerCell* free = IapGiftPackageLayerCell::create(105003, nullptr);
  ASSERT_NE(free, nullptr);
  auto* badge = dynamic_cast<Sprite*>(free->getBackground()->getChildByName("firstPurchaseBadge"));
  ASSERT_NE(badge, nullptr);
  // The texture cache returns the same object for the same file, so equal pointers prove that the
  // badge was drawn from this picture and not from a frame in a shared sheet.
  EXPECT_EQ(badge->getTexture(), Director::getInstance()->getTextureCache()->addImage("fx-firstchargeget-hint2.png"));
  const Size size = free->getBackground()->getContentSize();
  EXPECT_EQ(badge->getPosition(), Vec2(size.width - 33, size.height - 33));
}

// The gift button wears the hint's own picture while a free pack can be claimed; a refresh
// after the last one is claimed takes it off.
TEST_F(ShopScreenTest, TheGiftButtonShowsTheFreePackHintUntilNoneIsLeft)
{
  shop()->payConfig["105003"] = pack(5, 2, 4, 0, 1, 526004);
  game()->setAllPackagesId("105003");
  // With a limit of 1, "0" bought leaves the free pack to claim and "1", set further down, uses it
  // up.
  game()->setPurchasedNumber("0");
  ASSERT_TRUE(shop()->hasClaimableFreePack());
  IapShopLayer* layer = open(IapShopLayer::kDiamondTab);
  driver.step(2);
  // A depth-first search inside this one layer. The function has to capture itself by reference to
  // be able to call itself, so it must not outlive this test.
  std::function<Node*(Node*)> find = [&find](Node* node) -> Node* {
    if (node->getName() == "tabButton2") return node;
    for (Node* child : node->getChildren()) {
      if (Node* found = find(child)) return found;
    }
    return nullptr;
  };
  Node* gift = find(layer);
  ASSERT_NE(gift, nullptr);
  auto* hint = dynamic_cast<Sprite*>(gift->getChildByTag(100));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getTexture(), Director::getInstance()->getTextureCache()->addImage("fx-firstchargeget-hint2.png"));
  EXPECT_EQ(hint->getPosition(), Vec2(66, 66));
  game()->setPurchasedNumber("1");
  // The button found earlier is read again after the event, so the refresh has to update the hint
  // on the standing button rather than build a new one.
  GiftPackActions::dispatch(PurchaseDelivery::kRefreshLayerEvent);
  driver.step(2);
  EXPECT_EQ(gift->getChildByTag(100), nullptr);
  layer->removeFromParent();
}

// The diamond tab is ready as soon as it opens, with no loading and no veil. The coupon tab starts
// out loading with its tiles locked, ignores a tab switch in that state, and unlocks when the
// answer comes.
TEST_F(ShopScreenTest, TheDiamondTabAsksNoServerAndTheCouponTabWaitsForItsAnswer)
{
  // Created without a tab number, the shop opens on its diamonds.
  IapShopLayer* diamonds = IapShopLayer::create();
  scene->addChild(diamonds, IapShopLayer::kZOrder);
  driver.step(2);
  EXPECT_EQ(diamonds->getCurrentTab(), IapShopLayer::kDiamondTab);
  EXPECT_FALSE(diamonds->isLoading());
  EXPECT_FALSE(diamonds->getLoadingLayer()->isVisible());
  EXPECT_EQ(countCells(diamonds, [](Node* n) { return dynamic_cast<IapCrystalCell*>(n) != nullptr; }), 6);
  EXPECT_FALSE(diamonds->isBackKeyEnabled()) << "the back key waits for a server answer";
  diamonds->removeFromParent();

  IapShopLayer* coupons = open(IapShopLayer::kCouponTab);
  ASSERT_TRUE(coupons->isLoading());
  ASSERT_EQ(coupons->getCouponCells().size(), 8u);
  // A locked tile keeps the player from buying before the answer has come. The same eight tiles
  // are read again after it, so they are unlocked in place.
  for (IapShopLayerCell* cell : coupons->getCouponCells()) EXPECT_TRUE(cell->isLocked());
  coupons->showDiamondTab();
  EXPECT_EQ(coupons->getCurrentTab(), IapShopLayer::kCouponTab) << "no tab switch while loading";
  ASSERT_TRUE(runUntil([coupons] { return !coupons->isLoading(); }));
  settle();
  EXPECT_TRUE(coupons->isBackKeyEnabled());
  EXPECT_FALSE(coupons->getLoadingLayer()->isVisible());
  for (IapShopLayerCell* cell : coupons->getCouponCells()) EXPECT_FALSE(cell->isLocked());
  // The event's number chooses the tab here. Sent without a number it keeps the tab, and with 999
  // it names none but scrolls to the top; the refresh test below covers those two.
  GiftPackActions::dispatch(PurchaseDelivery::kRefreshLayerEvent, IapShopLayer::kDiamondTab);
  EXPECT_EQ(coupons->getCurrentTab(), IapShopLayer::kDiamondTab) << "the refresh event picks the tab";
}

// Every coupon answer offers the restore while one paid purchase or more waits; none is offered
// without one. A tab number the shop does not know opens nothing and leaves the veil up.
TEST_F(ShopScreenTest, EachCouponAnswerOffersTheRestoreWhileAPaidPurchaseWaits)
{
  for (int waiting : {0, 1}) {
    // The table is emptied in each round, so the number of waiting purchases is exactly the one
    // the round names.
    ASSERT_TRUE(DataController::excSqlVec({{"delete from vorn_pay", {}}}));
    if (waiting) {
      ASSERT_TRUE(DataController::excSqlVec(
          {{"insert into vorn_pay (min, goods_id, pay_data, transaction_id, pay_type) values (41, 'IAP_Crystals_6', 'cjE=', 'r41', 1)", {}}}));
    }
    // The row was written past the payment object, straight into the table, so it must read the
    // table again before its restore count is right.
    pay()->reload();
    ASSERT_EQ(pay()->getRestoreCount(), waiting);
    IapShopLayer* layer = open(IapShopLayer::kCouponTab);
    // The first answer comes from opening the shop, the second from leaving the coupon tab and
    // coming back. The offer has to appear both times, not just once for each shop.
    for (int answer = 0; answer < 2; ++answer) {
      if (answer) {
        layer->showDiamondTab();
        layer->showCouponTab();
      }
      ASSERT_TRUE(runUntil([layer] { return !layer->isLoading(); }));
      settle();
      TipsLayer* offer = findTips();
      ASSERT_EQ(offer != nullptr, waiting == 1) << waiting << " answer " << answer;
      if (!offer) break;
      // The offer is taken away so that the next findTips can find nothing but a new one.
      offer->removeFromParent();
    }
    layer->removeFromParent();
  }
  // Tabs run from 1 to 3, so 4 is the first number past them.
  IapShopLayer* unknown = open(4);
  ASSERT_NE(unknown, nullptr);
  EXPECT_TRUE(unknown->getLoadingLayer()->isVisible()) << "no tab opened";
  EXPECT_EQ(unknown->getList(), nullptr);
}

// Puts the whole gift tab together: hot picks, web packages, the two listed sections, then the
// daily and weekly packs with their countdowns. Of the four web packages just 601 may show, since
// 602 is not unlocked and 603 and 604 have ended; an end equal to the server time counts as over.
TEST_F(ShopScreenTest, TheGiftTabListsItsSectionsFromTheCatalogueAndTheUnlockedWebPackages)
{
  GiftPackageManager* web = GiftPackageManager::getInstance();
  web->addPackage(webPackage(601, "diamond", 1, ""));
  web->addPackage(webPackage(602, "free", 305, ""));  // progress 305 needed: not unlocked
  web->addPackage(webPackage(603, "coupon", 1, std::to_string(kNoon - 10)));  // ended
  web->addPackage(webPackage(604, "coupon", 1, std::to_string(kNoon)));       // ends at the server time: ended
  // Real time is noted before the tab opens, because it may move on while the answer is awaited.
  // The bounds below widen by what has passed instead of demanding an exact second.
  const long long openedAt = std::time(nullptr);
  IapShopLayer* layer = open(IapShopLayer::kGiftTab);
  EXPECT_TRUE(layer->isLoading());
  // Counting starts at the opening, so the tick bound covers just the frames in which this tab's
  // countdown could run.
  frames = 0;
  ASSERT_TRUE(runUntil([layer] { return !layer->isLoading(); }));
  settle();
  // A slow machine may cross wall-clock seconds after the answer and tick the countdowns.
  const int ticks = (frames + 4) / 60;
  // std::time drops the fraction of a second, so the difference may come out almost one second
  // short; the added 1 makes it an upper bound.
  const int wallSeconds = static_cast<int>(std::time(nullptr) - openedAt) + 1;
  const std::vector<std::string> titles = layer->giftSectionTitles();
  ASSERT_EQ(titles.size(), 6u);
  EXPECT_EQ(titles[0], LocalString::getLocalString("260017"));
  EXPECT_EQ(titles[1], LocalString::getLocalString("260011")) << "the web packages";
  EXPECT_EQ(titles[3], LocalString::getLocalString("260014"));
  const int gifts = countCells(layer, [](Node* n) { return dynamic_cast<IapGiftPackageLayerCell*>(n) != nullptr; });
  const int webCells = countCells(layer, [](Node* n) { return dynamic_cast<IapWebGiftPackageLayerCell*>(n) != nullptr; });
  EXPECT_EQ(webCells, 1) << "only the unlocked package that has not ended";
  // With a single daily pack in the catalogue, each of the four draws can give nothing but that
  // pack, so the tile count does not depend on chance.
  EXPECT_EQ(gifts, 4 + 4) << "four listed packs and the day's four draws of the one daily pack";
  // Seconds to the end of the UTC day of the server time, the week from the full rebuild.
  EXPECT_LE(layer->getDailyCountdown(), 12 * 3600);
  // The count may be lower than 43200 by the seconds and ticks that passed, never higher. With one
  // wall second and no tick the lowest value accepted is 43199.
  EXPECT_GE(layer->getDailyCountdown(), 12 * 3600 - wallSeconds - ticks);
  EXPECT_LE(layer->getWeeklyCountdown(), IapShopLayer::kWeekSeconds);
  EXPECT_GE(layer->getWeeklyCountdown(), IapShopLayer::kWeekSeconds - ticks);
  EXPECT_TRUE(layer->isBackKeyEnabled());
}

// Without the time the tab cannot tell what is on offer or for how long. The loading still ends,
// so the player is not left behind the veil, but no list is built and a dialog says so.
TEST_F(ShopScreenTest, AFailedTimeAnswerLeavesTheGiftTabEmptyAndTheBackKeyOff)
{
  // Set before the shop opens, since opening the gift tab is what sends the time request.
  services->addFault({services::FaultMode::HttpError, "", 503, -1});
  IapShopLayer* layer = open(IapShopLayer::kGiftTab);
  ASSERT_TRUE(runUntil([layer] { return !layer->isLoading(); }));
  services->clearFaults();
  settle();
  EXPECT_EQ(layer->getList(), nullptr);
  EXPECT_FALSE(layer->isBackKeyEnabled());
  EXPECT_NE(findTips(), nullptr) << "the 700053 dialog";
}

// Opens the tab three seconds before midnight, swaps the catalogue and lets the countdown run out.
// The shop must ask the time again, draw the new day's packs and drop the tiles of the old ones.
TEST_F(ShopScreenTest, TheDailyCountdownRunningOutRebuildsTheTabWithTheNextDaysPacks)
{
  shop()->payConfig = {{"102001", pack(1, 1, 2, 1, 1, 526001)}};
  const long long lateEvening = kNoon + 12 * 3600 - 3;  // three seconds before midnight
  services->setClock(lateEvening);
  DataController::setNetWorkTime(lateEvening);
  const long long openedAt = std::time(nullptr);
  IapShopLayer* layer = open(IapShopLayer::kGiftTab);
  frames = 0;
  ASSERT_TRUE(runUntil([layer] { return !layer->isLoading(); }));
  settle();
  const int late = static_cast<int>(std::time(nullptr) - openedAt) + 1 + (frames + 4) / 60;
  // At most three seconds remain at the opening. The lower bound allows for a slow start, when
  // some of them are already gone.
  ASSERT_LE(layer->getDailyCountdown(), 3);
  ASSERT_GE(layer->getDailyCountdown(), 3 - late);
  // The day's draws are stored as ids joined by "_", four of them even though the catalogue holds
  // one daily pack.
  EXPECT_EQ(GameController::split(game()->getAllPackagesId(), "_").size(), 4u);
  // The next day's catalogue holds another daily pack: the renewal replaces the old one.
  shop()->payConfig = {{"102002", pack(1, 1, 2, 2, 1, 526002)}};
  // Five seconds on from lateEvening is two seconds past midnight, so the next answer belongs to
  // the new day.
  services->setClock(lateEvening + 5);
  // Ticks are called directly instead of waiting for frames. Four are enough to bring a count of
  // three or less to its end.
  for (int tick = 0; tick < 4; ++tick) layer->updateCountdown(1.0f);
  ASSERT_TRUE(runUntil([layer] { return !layer->isLoading(); }));
  settle();
  // All four draws were made again, and from the new catalogue; an id 102001 left in the string
  // would mean that the old day's draw was kept.
  EXPECT_EQ(game()->getAllPackagesId(), "102002_102002_102002_102002");
  const int old = countCells(layer, [](Node* n) {
    auto* cell = dynamic_cast<IapGiftPackageLayerCell*>(n);
    return cell && cell->getPackId() == 102001;
  });
  EXPECT_EQ(old, 0) << "the expired day's pack moved out";
  // Two seconds into the day 86398 seconds remain. The bound of 86000 leaves several minutes for a
  // slow run and still rules out the old count of three.
  EXPECT_GT(layer->getDailyCountdown(), 86000);
}

// A countdown pack's tile ends 21 hours after the list's renewal and its clock ticks each second.
TEST_F(ShopScreenTest, ACountdownPacksTileEndsTwentyOneHoursAfterTheListsRenewal)
{
  shop()->payConfig = {{"103001", pack(3, 4, 1, 100, 5, 526003)}};
  // The end is reckoned from the renewal and not from the opening of the tile: 21 hours less the
  // hour already gone leaves 72000 seconds, shown as 20:00:00.
  DataController::setPackRenewTime(kNoon - 3600);  // renewed an hour ago
  DataController::setNetWorkTime(kNoon);
  IapGiftPackageLayerCell* cell = IapGiftPackageLayerCell::create(103001, nullptr);
  ASSERT_NE(cell, nullptr);
  // In the scene the tile's own schedule runs, and this test relies on that rather than calling
  // the tick itself.
  scene->addChild(cell);
  const int left = 21 * 3600 - 3600;
  EXPECT_EQ(cell->getCountdownSeconds(), left);
  Label* clock = cell->getCountdownLabel();
  ASSERT_NE(clock, nullptr);
  const std::string endsIn = LocalString::getLocalString("260010") + " ";
  EXPECT_EQ(clock->getString(), endsIn + "20:00:00");
  const int before = cell->getCountdownSeconds();
  // The wait stops at the first change, so exactly one tick has passed and the count must be
  // 71999, or 19:59:59.
  ASSERT_TRUE(runUntil([cell, before] { return cell->getCountdownSeconds() != before; })) << "the scheduled tick";
  EXPECT_EQ(cell->getCountdownSeconds(), left - 1);
  EXPECT_EQ(clock->getString(), endsIn + "19:59:59");
}

// A real-money pack bought with a full bag asks first (700126); confirming still goes on to the
// pay dialog, and a bag with room goes there at once.
TEST_F(ShopScreenTest, AMoneyPackWithAFullBagAsksBeforeThePayDialog)
{
  shop()->payConfig = {{"102001", pack(1, 1, 2, 1, 1, 526001)}};
  game()->setAllPackagesId("102001");
  game()->setPurchasedNumber("0");
  // The dialog is looked up afresh each time, because it is removed and opened again during the
  // test and a kept pointer would go stale.
  auto payDialog = [this]() -> Node* { return scene->getChildByName(PayStatusLayer::kName); };
  int handedOver = 0;
  IapGiftPackageLayerCell* cell = IapGiftPackageLayerCell::create(102001, [&] { ++handedOver; });
  ASSERT_NE(cell, nullptr);
  scene->addChild(cell);

  cell->buy();
  driver.step(2);
  EXPECT_EQ(findTips(), nullptr) << "room in the bag: no question";
  ASSERT_NE(payDialog(), nullptr);
  EXPECT_EQ(payDialog()->getLocalZOrder(), GiftPackActions::kPayStatusZ);
  payDialog()->removeFromParent();
  // Removing the dialog does not clear the callback it was waiting with. It is reset by hand, as
  // the second half checks that no purchase is pending before the player answers.
  shop()->pendingPurchaseCallback = nullptr;

  // Each sword takes a slot of its own, so 42 of them leave no room for the pack's goods.
  for (int i = 0; i < 2 * 21; ++i) add(shoptest::kSword);  // two full pages
  cell->buy();
  driver.step(2);
  TipsLayer* ask = findTips();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->content, LocalString::getLocalString("700126"));
  EXPECT_EQ(payDialog(), nullptr) << "nothing starts before the answer";
  EXPECT_FALSE(shop()->pendingPurchaseCallback);
  // Other dialogs may have a button of the same name. The right one is recognised by its
  // grandparent: the button sits in a menu and the menu in this dialog.
  auto* confirm = dynamic_cast<MenuItem*>(driver.findNodeWhere([ask](Node* node) {
    return node->getName() == "ConfirmButton" && node->getParent() && node->getParent()->getParent() == ask;
  }));
  ASSERT_NE(confirm, nullptr);
  // The button's position is given in its menu's space, so the menu, not the button, converts it
  // to the point on the screen to tap.
  driver.tap(confirm->getParent()->convertToWorldSpace(confirm->getPosition()));
  driver.step(2);
  ASSERT_NE(payDialog(), nullptr) << "the player may buy with a full bag";
  ASSERT_TRUE(shop()->pendingPurchaseCallback);
  // Calling the stored callback stands for a finished payment. It must reach the function the tile
  // was created with, once.
  shop()->pendingPurchaseCallback();
  EXPECT_EQ(handedOver, 1);
}

// "IAP_REFRESH_LAYER" with 999 rebuilds the tab at the top of its list; without data the list keeps
// where it was scrolled to.
TEST_F(ShopScreenTest, ARefreshWithNineNineNineStartsTheListAtTheTop)
{
  IapShopLayer* layer = open(IapShopLayer::kDiamondTab);
  ASSERT_TRUE(runUntil([layer] { return !layer->isLoading(); }));
  // A refresh may replace the list, so it is fetched again at each use instead of being kept in a
  // variable.
  auto list = [layer] { return layer->getList(); };
  ASSERT_NE(list(), nullptr);
  const float view = list()->getViewSize().height;
  const float height = list()->getContainer()->getContentSize().height;
  // A list shorter than its view has a single resting place, and then "kept" and "at the top"
  // could not be told apart.
  ASSERT_GT(height, view + 20) << "the list must scroll for this case";
  // A scroll view's offset is 0 at the foot of its content and negative towards the top. A view of
  // 600 over a content of 900 shows the top at -300, and the 20 points scrolled below make that
  // -280.
  const float top = view - height;
  EXPECT_FLOAT_EQ(list()->getContentOffset().y, top);
  const Vec2 scrolled(0, top + 20);
  list()->setContentOffset(scrolled, false);
  GiftPackActions::dispatch(PurchaseDelivery::kRefreshLayerEvent);
  driver.step(1);
  EXPECT_FLOAT_EQ(list()->getContentOffset().y, scrolled.y) << "kept";
  GiftPackActions::dispatch(PurchaseDelivery::kRefreshLayerEvent, GiftPackActions::kScrollToTop);
  driver.step(1);
  EXPECT_FLOAT_EQ(list()->getContentOffset().y, top);
  EXPECT_EQ(layer->getCurrentTab(), IapShopLayer::kDiamondTab) << "999 names no tab";
}

// A tile's amount reads "60 Coupons" / "250 Diamonds" in the languages that space their words and
// "60点券" in those that do not.
TEST_F(ShopScreenTest, TileAmountsSpaceTheNumberFromTheCurrencyWhereTheLanguageSpacesWords)
{
  // Korean stands with the languages that space their words; both forms of Chinese and Japanese do
  // not. A language added to the game needs its row here.
  const struct {
    const char* language;
    bool spaced;
  } cases[] = {{"en", true}, {"de", true}, {"ru", true}, {"ko", true}, {"zh", false}, {"zh-Hant", false}, {"ja", false}};
  for (const auto& c : cases) {
    LanguageSetting language(c.language);
    test_support::LanguageFolder folder;
    Node* coupons = IapShopLayerCell::create(1, false, nullptr);
    Node* diamonds = IapCrystalCell::create(1);
    for (auto [tile, name] : {std::pair{coupons, "CouponAmount"}, std::pair{diamonds, "DiamondAmount"}}) {
      Label* label = nullptr;
      // The amount is not a direct child of the tile but of one of its papers, so the papers are
      // tried in turn and the first match is kept.
      for (Node* paper : tile->getChildren()) {
        if (!label) label = dynamic_cast<Label*>(paper->getChildByName(name));
      }
      ASSERT_NE(label, nullptr) << name;
      const std::string text = label->getString();
      // The index of the first character that is no digit. In "60 Coupons" it is 2 and a space
      // stands there; in "60点券" it is 2 as well, but the first byte of the currency's name stands
      // there.
      const size_t digits = text.find_first_not_of("0123456789");
      ASSERT_TRUE(digits > 0 && digits < text.size()) << text;
      EXPECT_EQ(text[digits] == ' ', c.spaced) << c.language << ": '" << text << "'";
      EXPECT_NE(text.back(), ' ') << c.language << ": '" << text << "'";
    }
  }
}

// One coupon tier and the price text expected for it in Chinese and in English.
struct PriceCase {
  int tier;
  const char* yuan;
  const char* dollars;
};

// The price follows the language: yuan in Chinese, dollars in English. It is checked at the first
// and the last of the eight tiers. The bonus of a tier is given while its own first-purchase flag
// is set and is 0 afterwards.
TEST_F(ShopScreenTest, CouponTilesPriceByLanguageAndShowTheFirstPurchaseBonus)
{
  for (const PriceCase& c : {PriceCase{1, "￥6.00", "$0.99"}, PriceCase{8, "￥648.00", "$99.99"}}) {
    {
      LanguageSetting chinese("zh");
      EXPECT_EQ(IapShopLayerCell::priceText(c.tier), c.yuan);
    }
    LanguageSetting english("en");
    EXPECT_EQ(IapShopLayerCell::priceText(c.tier), c.dollars);
  }
  // The flag belongs to tier 3 alone: set, the tier gives 300 extra, and cleared, nothing.
  game()->setIsFirstCouponPayThree(true);
  EXPECT_EQ(IapShopLayerCell::bonusOf(3), 300);
  game()->setIsFirstCouponPayThree(false);
  EXPECT_EQ(IapShopLayerCell::bonusOf(3), 0);
  IapCrystalCell* crystals = IapCrystalCell::create(4);
  EXPECT_EQ(crystals->getBonusAmount(), 250);
  EXPECT_EQ(crystals->getCouponPrice(), 500);
}

// Tries the dearest diamond offer one coupon short and then with the exact price. The short try
// must change nothing and say why; the second must take the coupons on the server and then grant
// the diamonds.
TEST_F(ShopScreenTest, DiamondsBoughtWithCouponsAreGrantedOnlyAfterTheServerTookThem)
{
  logIn();
  web()->addCoupon(1999, "", nullptr, nullptr);
  // Coupons are kept by the server, so the balance in hand changes when the answer arrives and not
  // at the call.
  ASSERT_TRUE(stepUntil([this] { return web()->getCoupon() == 1999; }));
  // The diamonds start from zero, so the stored amount below is the granted amount and nothing
  // else.
  setBalances(0, 0, 0, 0);
  IapCrystalCell* top = IapCrystalCell::create(6);
  scene->addChild(top);
  top->buy();
  settle();
  EXPECT_EQ(storedDiamonds(), 0) << "1999 coupons do not buy the 2000-coupon tier";
  EXPECT_NE(findTips(), nullptr) << "the 700145 dialog";
  web()->addCoupon(1, "", nullptr, nullptr);
  ASSERT_TRUE(stepUntil([this] { return web()->getCoupon() == 2000; }));
  top->buy();
  // The balance reaching zero shows that the server has answered. The grant is read after that,
  // which is the order the test's name speaks of.
  ASSERT_TRUE(stepUntil([this] { return web()->getCoupon() == 0; }));
  settle();
  // The tier's own 10000 diamonds and its 2000 extra. The next check asks the server's side for
  // its balance, so the coupons are gone there too and not just in the game.
  EXPECT_EQ(storedDiamonds(), 10000 + 2000);
  EXPECT_EQ(services->coupon(std::atoi(DataController::getWebUserID().c_str())), 0);
}

// A bought pack that found the bag full stays due; the shop grants it when the player has made room
// and closes the bag, whichever screen opened it.
TEST_F(ShopScreenTest, APackDueWhileTheBagWasFullIsGrantedWhenTheBagCloses)
{
  constexpr int kBagSlots = 2 * 21;
  for (int i = 0; i < kBagSlots; ++i) add(shoptest::kSword);
  ASSERT_TRUE(PurchaseDelivery::ensureTables());
  // Writes a due pack straight into the tables, as a purchase would leave it whose goods have not
  // been handed over yet. No screen is open at this point, so nothing tries to deliver it before
  // the shop does.
  ASSERT_TRUE(DataController::excSqlVec({PurchaseDelivery::plan(102001, kNoon, "t-bag", 51, 2).writes}));
  const int potions = ownedCount(kPotion);
  open(IapShopLayer::kDiamondTab);
  driver.step(2);
  Node* full = driver.findNode("RewardBagFullDialog");
  ASSERT_NE(full, nullptr) << "the shop tried the due pack on opening";
  dynamic_cast<MenuItem*>(driver.findNode("CancelButton"))->activate();
  driver.step(5);
  // Cancelling the full-bag dialog gives up this attempt but not the claim: the record stays and
  // can be tried again.
  ASSERT_EQ(PurchaseDelivery::duePacks().size(), 1u) << "given up for now, still due";

  ASSERT_NE(BagRootLayer::openOn(scene, nullptr, MultifunctionControlManager::kBagZOrder), nullptr);
  driver.step(5);
  // Two slots are freed because the pack brings two kinds of goods, three potions and one sword.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(bag()->removeGoods(owned(shoptest::kSword)));
  auto* back = dynamic_cast<MenuItem*>(driver.findNode("BagBackButton"));
  ASSERT_NE(back, nullptr);
  // The bag is closed by its own button, as a player would do it, and the shop underneath has to
  // notice. No shop method is called here to start the delivery.
  back->activate();
  ASSERT_TRUE(runUntil([] { return PurchaseDelivery::duePacks().empty(); }));
  EXPECT_EQ(storedBagCount(kPotion), potions + 3);
  // 42 swords less the two removed and plus the one from the pack: 41.
  EXPECT_EQ(storedBagCount(shoptest::kSword), kBagSlots - 2 + 1);
}

// A spending the server refuses (the balance held was stale) offers the coupon tab: the game's own
// dialogs, tapped, lead from the confirmation to the refusal and on to the shop.
TEST_F(ShopScreenTest, ACouponSpendingTheServerRefusesOffersTheCouponTab)
{
  logIn();
  web()->addCoupon(2000, "", nullptr, nullptr);
  ASSERT_TRUE(stepUntil([this] { return web()->getCoupon() == 2000; }));
  settle();
  // Without a prompter the question is put by the game's own dialogs, which this test then taps
  // its way through.
  web()->setPrompter(nullptr);
  IapCrystalCell* top = IapCrystalCell::create(6);
  scene->addChild(top);
  // Taps the confirm button of the dialog on show. It returns false when there is no dialog or no
  // button in it, so the calling line fails there instead of tapping into empty space.
  auto tapConfirm = [this] {
    TipsLayer* tips = findTips();
    if (!tips) return false;
    auto* item = dynamic_cast<MenuItem*>(driver.findNodeWhere([tips](Node* node) {
      return node->getName() == "ConfirmButton" && node->getParent() && node->getParent()->getParent() == tips;
    }));
    if (!item) return false;
    driver.tap(item->getParent()->convertToWorldSpace(item->getPosition()));
    driver.step(2);
    return true;
  };
  top->buy();
  settle();
  ASSERT_NE(findTips(), nullptr);
  EXPECT_EQ(findTips()->content, StringUtils::format(LocalString::getLocalString("700149").c_str(), 2000));
  // Meanwhile the balance was spent elsewhere: the server refuses the change.
  services->addFault({services::FaultMode::Refused, "vorn/v1/client/coupon", 1, 1});
  ASSERT_TRUE(tapConfirm());
  // The dialog is recognised by its text, because the confirmation and the refusal are of the same
  // type and the mere presence of a dialog would not show which one is open.
  ASSERT_TRUE(runUntil([this] { return findTips() && findTips()->content == LocalString::getLocalString("700145"); }));
  settle();
  EXPECT_EQ(storedDiamonds(), 0);
  ASSERT_TRUE(tapConfirm());
  IapShopLayer* shop = nullptr;
  // The shop was opened by the dialog and not by this test, so it has to be searched for among the
  // scene's children.
  for (Node* child : scene->getChildren()) {
    if (auto* layer = dynamic_cast<IapShopLayer*>(child)) shop = layer;
  }
  ASSERT_NE(shop, nullptr) << "the confirm opens the shop";
  EXPECT_EQ(shop->getLocalZOrder(), IapShopLayer::kZOrder);
  EXPECT_EQ(shop->getCurrentTab(), IapShopLayer::kCouponTab);
  EXPECT_EQ(findTips(), nullptr);
  // The new shop is still loading its coupons; the answer is awaited before the layer is taken
  // away.
  ASSERT_TRUE(runUntil([shop] { return !shop->isLoading(); }));
  shop->removeFromParent();
  settle();
}

// The purchase-bonus activity adds (rate / 100 - 1) times the diamonds of an offer while it is
// open, and the diamond tab shows its banner over the offers.
TEST_F(ShopScreenTest, AnOpenPurchaseBonusActivityRaisesTheDiamondBonusByWholeHundreds)
{
  ActivityData activity;
  activity.type = ActivityData::kPurchaseBonus;
  activity.title = "Bonus week";
  activity.dateText = "2025.12.30~2026.01.05";
  // The lookup returns the address of this local variable, so a change to it counts from the next
  // tile on. It must be unset before the function ends, which the last line does.
  shop()->setBonusActivityLookup([&activity] { return &activity; });
  struct Case {
    bool open;
    int rate;
    int bonus;  // tier 4: 2500 diamonds, 250 extra of its own
  };
  // The rate is divided in whole hundreds: 199 / 100 is 1, which adds nothing, 200 adds 2500 once,
  // for 2750 in all, and 300 adds it twice, for 5250. A rate of 50 would come to -1 times, but the
  // tile's own 250 is not reduced.
  for (const Case& c : {Case{false, 200, 250}, Case{true, 150, 250}, Case{true, 199, 250}, Case{true, 200, 250 + 2500},
                        Case{true, 300, 250 + 2 * 2500}, Case{true, 50, 250}}) {
    activity.isOpen = c.open;
    activity.num = c.rate;
    IapCrystalCell* cell = IapCrystalCell::create(4);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getBonusAmount(), c.bonus) << c.open << " " << c.rate;
  }
  // The tile's crystal is the animation with its tier's attachment.
  IapCrystalCell* cell = IapCrystalCell::create(4);
  Node* crystal = nullptr;
  for (Node* child : cell->getChildren()) {
    if (!crystal) crystal = child->getChildByName("crystal");
  }
  auto* animation = dynamic_cast<spine::SkeletonAnimation*>(crystal);
  ASSERT_NE(animation, nullptr);
  // The idle movement runs on track 1 here, where the gift panels' characters have theirs on track
  // 0.
  ASSERT_NE(animation->getCurrent(1), nullptr);
  EXPECT_EQ(animation->getCurrent(1)->animation->name, "idle");
  spine::spSlot* slot = animation->findSlot("fx-crystal-crystal");
  ASSERT_TRUE(slot && slot->attachment);
  // The last digit of the attachment is the tier, so a tile of another tier would show another
  // crystal.
  EXPECT_EQ(slot->attachment->name, "fx-crystal-crystal-4");
  for (bool open : {false, true}) {
    activity.isOpen = open;
    // The loop variable has the same name as the fixture's method and hides it, which is why the
    // call goes through this.
    IapShopLayer* layer = this->open(IapShopLayer::kDiamondTab);
    ASSERT_NE(layer->getList(), nullptr);
    Node* list = layer->getList()->getContainer();
    Node* banner = list->getChildByName("activityBanner");
    EXPECT_EQ(banner != nullptr, open);
    // Finds the upper edge of the highest tile. Tiles are placed by their centre, so half the
    // height is added to the position; the starting value lies below every possible edge.
    float highest = -1e9f;
    for (Node* child : list->getChildren()) {
      if (dynamic_cast<IapCrystalCell*>(child)) highest = std::max(highest, child->getPositionY() + child->getContentSize().height / 2);
    }
    // Below the banner (its height and 10) or at the list's top.
    const float bannerRoom = banner ? banner->getContentSize().height + 10 : 0;
    EXPECT_FLOAT_EQ(highest, list->getContentSize().height - bannerRoom) << open;
    layer->removeFromParent();
  }
  // Unset while the activity still exists, since the lookup would otherwise point at a variable
  // that is gone.
  shop()->setBonusActivityLookup(nullptr);
}

// One state of the refill panel. extra is the difference between the money spent so far and the
// pack's price, so -1 is just short of it; the last two fields are the expected button and whether
// the amount is red.
struct RefillLook {
  const char* name;
  int type;
  int extra;
  bool taken;
  bool claimButton;
  bool red;
};

class RefillPanel : public ShopScreenTest, public ::testing::WithParamInterface<RefillLook> {};

// The button claims when the total has reached the price, the pack was not taken and the type is a
// refill pack. The amount is red just while the total is short, so a pack already taken and
// another type both show the plain colour without a claim.
TEST_P(RefillPanel, TheButtonAndTheAmountsColourFollowTheTotalAndTheFlag)
{
  const RefillLook& c = GetParam();
  // The price is asked from the shop's own levels, so the cases hold whatever the amount is.
  const int price = shop()->getPriceLevelAmount(RefillGiftPackLayer::levelOf(c.type));
  game()->setRechargeCumulativeAmount(price + c.extra);
  game()->setIsRefillGiftPack(c.taken);
  game()->setIsRefillGiftPackTwo(false);
  RefillGiftPackLayer* panel = RefillGiftPackLayer::create(c.type);
  ASSERT_NE(panel, nullptr);
  scene->addChild(panel);
  EXPECT_EQ(panel->isClaimButton(), c.claimButton);
  auto* amount = dynamic_cast<Label*>(driver.findNode("RefillAmount"));
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->getColor() == Color3B(255, 20, 20), c.red);
  // The sum spent comes first and the price after it: at a price of 30, one below reads "$29/30".
  EXPECT_EQ(amount->getString(), "$" + std::to_string(price + c.extra) + "/" + std::to_string(price));
  // Pack two has the sword; pack one and any other type the cat. Only the first-purchase gift glows.
  auto* role = dynamic_cast<spine::SkeletonAnimation*>(driver.findNode("GiftRole"));
  ASSERT_NE(role, nullptr);
  ASSERT_NE(role->getCurrent(0), nullptr);
  EXPECT_EQ(role->getCurrent(0)->animation->name, "idle");
  EXPECT_NE(role->findSlot("role"), nullptr);
  EXPECT_EQ(driver.findNode("GiftGlow"), nullptr);
}

// The claim button and the bag's closing send the refill panel's own event; hearing it grants the pack.
TEST_F(ShopScreenTest, TheRefillClaimGoesThroughThePanelsOwnEvent)
{
  // The fixture catalogue has no packs of types 11 and 12, so they are added; without them a claim
  // would have nothing to grant.
  shop()->payConfig["111001"] = pack(11, 3, 0, 0, 1, 526009);
  shop()->payConfig["112001"] = pack(12, 3, 0, 0, 1, 526009);
  game()->setRechargeCumulativeAmount(shop()->getPriceLevelAmount(RefillGiftPackLayer::levelOf(12)));
  game()->setIsRefillGiftPack(false);
  game()->setIsRefillGiftPackTwo(false);
  int heard = 0;
  auto* dispatcher = Director::getInstance()->getEventDispatcher();
  // A second listener beside the panel's own. It counts the events without taking part in the
  // claim, and it refers to a local variable, so it is removed at the end of the test.
  auto* counter = dispatcher->addCustomEventListener(RefillGiftPackLayer::kClaimEvent, [&heard](EventCustom*) { ++heard; });
  RefillGiftPackLayer* one = RefillGiftPackLayer::create(IapShopDataManage::REFILL_PACK_ONE);
  ASSERT_NE(one, nullptr);
  scene->addChild(one);
  ASSERT_TRUE(one->isClaimButton());
  auto* button = dynamic_cast<MenuItem*>(driver.findNode("GiftButton"));
  ASSERT_NE(button, nullptr);
  button->activate();
  EXPECT_EQ(heard, 1);
  settle();
  EXPECT_TRUE(game()->getIsRefillGiftPack());
  EXPECT_EQ(scene->getChildByName("RefillGiftPackLayer"), nullptr) << "the granted claim closes the panel";

  RefillGiftPackLayer* two = RefillGiftPackLayer::create(IapShopDataManage::REFILL_PACK_TWO);
  ASSERT_NE(two, nullptr);
  scene->addChild(two);
  // The path taken when the player has closed the bag after making room. It must send the same
  // event as the button, which is why the count goes up to 2.
  two->closeBagCallback();
  EXPECT_EQ(heard, 2);
  settle();
  EXPECT_TRUE(game()->getIsRefillGiftPackTwo());
  dispatcher->removeEventListener(counter);
}

// The first-purchase panel has its own character with a glow, pack 12 the sword, and pack 11 as
// well as the unrelated type 6 the cat. Characters are told apart by the hash in their skeleton
// data, as the nodes all have the same name.
TEST_F(ShopScreenTest, EachGiftPanelShowsItsOwnCharacter)
{
  struct Case {
    // The panels are made inside the loop and not with the table, so there is just one at a time
    // to be found by name.
    std::function<Node*()> open;
    const char* skeleton;
    bool glow;
    float speechY;  // the speech's height on the character
  };
  const std::vector<Case> cases = {{[] { return NewFirstPayLayer::create(); }, "effect_shouchong_juese", true, 306},
                                   {[] { return RefillGiftPackLayer::create(11); }, "effect_xuchong_cat", false, 275},
                                   {[] { return RefillGiftPackLayer::create(12); }, "effect_xuchong_sword", false, 275},
                                   {[] { return RefillGiftPackLayer::create(6); }, "effect_xuchong_cat", false, 275}};
  // Loads a skeleton by name and returns its hash, or an empty text if it cannot be loaded.
  auto hashOf = [](const std::string& name) {
    auto* animation = spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
    return animation ? animation->getSkeletonData()->hash : std::string();
  };
  // If the two files had the same hash, the comparison in the loop would pass with the wrong
  // character.
  ASSERT_NE(hashOf("effect_xuchong_cat"), hashOf("effect_xuchong_sword")) << "the skeletons tell themselves apart";
  for (const Case& c : cases) {
    Node* panel = c.open();
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel, 1000);
    auto* role = dynamic_cast<spine::SkeletonAnimation*>(driver.findNode("GiftRole"));
    ASSERT_NE(role, nullptr) << c.skeleton;
    auto* expected = spine::SkeletonAnimation::createWithFile(std::string(c.skeleton) + ".json", std::string(c.skeleton) + ".atlas", 1.0f);
    ASSERT_NE(expected, nullptr) << c.skeleton;
    EXPECT_EQ(role->getSkeletonData()->hash, expected->getSkeletonData()->hash) << c.skeleton;
    EXPECT_EQ(driver.findNode("GiftGlow") != nullptr, c.glow) << c.skeleton;
    Node* speech = driver.findNode("GiftSpeech");
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(speech->getParent(), role);
    EXPECT_EQ(speech->getPosition(), Vec2(23, c.speechY)) << c.skeleton;
    // The back key closes the panel as a tap outside does.
    panel->retain();
    driver.pressKey(EventKeyboard::KeyCode::KEY_ESCAPE);
    driver.step(2);
    EXPECT_EQ(panel->getParent(), nullptr) << c.skeleton;
    // Should the key not have closed the panel, it is removed here, so the next case does not find
    // this one's character.
    if (panel->getParent()) panel->removeFromParent();
    panel->release();
  }
}

// The first two cases stand on either side of the limit: a total equal to the price may claim, one
// less may not. The other two lie 900 above the price, so the flag or the type alone is what
// denies the claim.
INSTANTIATE_TEST_SUITE_P(Cases, RefillPanel,
                         ::testing::Values(RefillLook{"AtThePrice", 11, 0, false, true, false},
                                           RefillLook{"OneBelow", 11, -1, false, false, true},
                                           RefillLook{"TakenLongAgo", 11, 900, true, false, false},
                                           RefillLook{"OtherType", 6, 900, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows the first-purchase gift through its three states: no purchase yet, purchased but not
// taken, and taken. Just the middle one shows the claim button. A new panel is made after each
// change of the flags.
TEST_F(ShopScreenTest, TheFirstPurchasePanelClaimsOnceAfterAPurchaseAndOtherwiseLeadsToTheShop)
{
  shop()->payConfig["106001"] = pack(6, 3, 0, 0, 1, 526008);
  game()->setIsGivenIsFirstPayGift(false);
  game()->setIsFirstPay(true);
  NewFirstPayLayer* before = NewFirstPayLayer::create();
  EXPECT_FALSE(before->isClaimButton()) << "no purchase yet";
  game()->setIsFirstPay(false);
  NewFirstPayLayer* panel = NewFirstPayLayer::create();
  ASSERT_TRUE(panel->isClaimButton());
  scene->addChild(panel);
  const int potions = ownedCount(kPotion);
  panel->claim();
  settle();
  // The potions are read from the stored bag and compared with the number owned before the claim,
  // so the check covers what was saved and not just what is shown.
  EXPECT_EQ(storedBagCount(kPotion), potions + 3);
  EXPECT_TRUE(game()->getIsGivenIsFirstPayGift());
  EXPECT_EQ(scene->getChildByName("NewFirstPayLayer"), nullptr) << "a granted claim closes the panel";
  panel = NewFirstPayLayer::create();
  EXPECT_FALSE(panel->isClaimButton());
}

// The glow under the gift's rewards is light at its heart fading outwards, not an empty ring.
TEST_F(ShopScreenTest, TheFirstPurchaseGlowIsBrightestAtItsCentre)
{
  NewFirstPayLayer* panel = NewFirstPayLayer::create();
  ASSERT_NE(panel, nullptr);
  scene->addChild(panel);
  driver.step(3);
  Node* glow = driver.findNode("GiftGlow");
  ASSERT_NE(glow, nullptr);
  const Vec2 centre = glow->getParent()->convertToWorldSpace(glow->getPosition());
  // Brightness as the sum of the three colour channels, from 0 to 765, read from the drawn frame
  // at a point in world space.
  const auto light = [this](const Vec2& at) {
    const Color4B c = driver.readPixel(at);
    return c.r + c.g + c.b;
  };
  // The centre sits under the rewards' lower row's gap; the rim 100 points to either side.
  for (float dx : {-90.0f, 90.0f}) {
    EXPECT_GE(light(centre), light(centre + Vec2(dx, 0))) << "dx " << dx;
  }
  // The margin of 60 keeps a faint difference from passing as a glow.
  EXPECT_GT(light(centre), light(centre + Vec2(0, -120)) + 60) << "the heart is lit above the panel";
}

// Every reward of the gift shows in its box: goods as their views, a currency as its symbol and amount.
TEST_F(ShopScreenTest, TheFirstPurchasePanelShowsEveryRewardInItsBoxDiamondsToo)
{
  // A copy of the usual record with a third reward. The two lists are replaced together, since
  // they must stay equally long.
  cocos2d::ValueMap gift = pack(6, 3, 0, 0, 1, 526008).asValueMap();
  gift["item"] = ints({kPotion, shoptest::kSword, 93002});
  gift["num"] = ints({3, 1, 200});
  shop()->payConfig["106001"] = cocos2d::Value(gift);
  NewFirstPayLayer* panel = NewFirstPayLayer::create();
  ASSERT_NE(panel, nullptr);
  scene->addChild(panel);
  Node* background = driver.findNode("GiftPanel");
  ASSERT_NE(background, nullptr);
  int boxes = 0;
  for (Node* child : background->getChildren()) {
    // A reward box is a sprite with exactly one child, and that child is the goods' node. Children
    // that do not fit this are parts of the panel and are passed over.
    if (child->getChildren().size() != 1 || dynamic_cast<Sprite*>(child) == nullptr) continue;
    Node* goods = child->getChildren().front();
    if (dynamic_cast<Sprite*>(goods) != nullptr) continue;  // the gift picture's own parts
    ++boxes;
    EXPECT_FALSE(goods->getChildren().empty()) << "box " << boxes << " is empty";
  }
  EXPECT_EQ(boxes, 3);
  Node* diamonds = driver.findNode("CurrencyReward");
  ASSERT_NE(diamonds, nullptr);
  bool amount = false;
  // The amount is not inside the symbol but beside it under the same parent, so the symbol's
  // siblings are searched.
  for (Node* sibling : diamonds->getParent()->getChildren()) {
    if (auto* label = dynamic_cast<Label*>(sibling)) amount = amount || label->getString() == "200";
  }
  EXPECT_TRUE(amount) << "the diamonds' amount stands by their symbol";
}

// The game's own first-purchase pack fills the panel's grid of five boxes, two over three, and
// the glow lies under the lower row: no box off the grid, no glow with nothing over it.
TEST_F(ShopScreenTest, TheShippedFirstPurchasePackFillsTheGridOverItsGlow)
{
  // The fixture's catalogue gives way to the table the game ships, so this test fails when an edit
  // of that table leaves a slot empty or adds one too many.
  shop()->payConfig = cocos2d::FileUtils::getInstance()->getValueMapFromFile(IapShopDataManage::kPackTable);
  NewFirstPayLayer* panel = NewFirstPayLayer::create();
  ASSERT_NE(panel, nullptr);
  scene->addChild(panel);
  driver.step(2);
  Node* background = driver.findNode("GiftPanel");
  ASSERT_NE(background, nullptr);
  cocos2d::SpriteFrame* boxFrame = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_first_box.png");
  ASSERT_NE(boxFrame, nullptr);
  std::vector<cocos2d::Vec2> boxes;
  float lowestBottom = 1e9f;
  for (Node* child : background->getChildren()) {
    auto* box = dynamic_cast<cocos2d::Sprite*>(child);
    // Boxes are recognised by the frame they show, which leaves out the panel's other sprites.
    if (!box || !box->isFrameDisplayed(boxFrame)) continue;
    EXPECT_FALSE(box->getChildren().empty()) << "an empty box";
    boxes.push_back(box->getPosition());
    lowestBottom = std::min(lowestBottom, box->getBoundingBox().getMinY());
  }
  const std::vector<cocos2d::Vec2> grid = {{296, 280}, {377, 280}, {246, 199}, {327, 199}, {408, 199}};
  // Compares number, places and order at once: a sixth box, a missing one or two exchanged ones
  // would all differ from the grid.
  EXPECT_EQ(boxes, grid) << "every slot of the grid holds a reward";
  Node* glow = driver.findNode("GiftGlow");
  ASSERT_NE(glow, nullptr);
  // The glow's ring is centred under the lower row and reaches up to its boxes' feet.
  EXPECT_LT(glow->getPositionY(), lowestBottom);
  // Between the left and the right box of the lower row, so between x 246 and x 408.
  EXPECT_GT(glow->getPositionX(), grid[2].x);
  EXPECT_LT(glow->getPositionX(), grid[4].x);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/first_purchase_shipped.png");
  panel->removeFromParent();
}

// The button of a sold-out pack must do nothing even when it is pressed. Pack 105001 has the limit
// 2: two purchases sell it out, one leaves a last pack to buy, and the same press then reaches the
// callback.
TEST_F(ShopScreenTest, ASoldOutPacksDialogButtonBuysNothing)
{
  game()->setAllPackagesId("105001");
  game()->setPurchasedNumber("2");
  setBalances(0, 500, 0, 0);
  int bought = 0;
  IapShopPacksTipsLayer* dialog = IapShopPacksTipsLayer::create("105001", [&] { ++bought; });
  scene->addChild(dialog, 1000);
  EXPECT_FALSE(dialog->canBuy());
  dialog->onBuyClicked();
  EXPECT_EQ(bought, 0);
  game()->setPurchasedNumber("1");
  IapShopPacksTipsLayer* open = IapShopPacksTipsLayer::create("105001", [&] { ++bought; });
  scene->addChild(open, 1000);
  open->onBuyClicked();
  EXPECT_EQ(bought, 1);
  // Both dialogs are still in the scene here, and they share a name. The single event has to close
  // them both for the lookup to find none.
  GiftPackActions::dispatch(PurchaseDelivery::kTipsCloseEvent);
  EXPECT_EQ(scene->getChildByName("PackDetailsLayer"), nullptr) << "the delivery's close event closes the dialogs";
}

// The goods scroll of a pack's dialog: the pet takes the first cell, and rows of five are counted
// with it (6 + 77 per row, one row more than full ones need).
TEST_F(ShopScreenTest, APacksPetTakesTheFirstGoodsCellAndCountsTowardsTheRows)
{
  struct Case {
    int pet;
    float height;  // content height of the goods scroll
  };
  // Four goods need one row, 6 + 77 = 83, and the height expected is 155.5 instead, the least the
  // content takes. The pet makes five cells, and 5 / 5 + 1 gives two rows: 6 + 154 = 160.
  for (const Case& c : {Case{0, 155.5f}, Case{101, 6 + 77 * 2}}) {
    cocos2d::ValueMap entry = pack(5, 3, 1, 100, 0, 526003).asValueMap();
    entry["item"] = ints({kPotion, shoptest::kScroll, shoptest::kSword, shoptest::kStone});
    entry["num"] = ints({1, 1, 1, 1});
    entry["petid"] = cocos2d::Value(c.pet);
    shop()->payConfig = {{"105001", cocos2d::Value(entry)}};
    IapShopPacksTipsLayer* dialog = IapShopPacksTipsLayer::create("105001", nullptr);
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog, 1000);
    ASSERT_NE(dialog->getPaper(), nullptr);
    extension::ScrollView* goods = nullptr;
    for (Node* child : dialog->getPaper()->getChildren()) {
      // The dialog holds two scroll views that can be told apart by their width: 372 for the goods
      // and 236 for the description.
      if (auto* scroll = dynamic_cast<extension::ScrollView*>(child); scroll && scroll->getViewSize().width == 372) goods = scroll;
    }
    ASSERT_NE(goods, nullptr) << c.pet;
    EXPECT_FLOAT_EQ(goods->getContentSize().height, c.height) << c.pet;
    Node* content = goods->getContainer()->getChildren().at(0);
    Node* pet = content->getChildByName("PetCell");
    EXPECT_EQ(pet != nullptr, c.pet != 0);
    if (pet) {
      // A cell is 74 wide and 77 high, with a margin of 3 before the first. Its centre lies at 3 +
      // 37 = 40 across and 3 + 38.5 = 41.5 down, which is negative because the rows grow downwards
      // from the top.
      EXPECT_FLOAT_EQ(pet->getPositionX(), 3 + 37);
      EXPECT_FLOAT_EQ(pet->getPositionY(), -3 - 38.5f);
      EXPECT_FALSE(pet->getChildren().empty()) << "the pet's icon is in its frame";
    }
    // The first goods sit in the cell after the pet.
    float firstGoodsX = 1e9f;
    for (Node* child : content->getChildren()) {
      if (child != pet) firstGoodsX = std::min(firstGoodsX, child->getPositionX());
    }
    // Without a pet the first goods take the first cell, at 40; with one they move along by a cell
    // to 114.
    EXPECT_FLOAT_EQ(firstGoodsX, (c.pet ? 74 : 0) + 3 + 37) << c.pet;
    dialog->removeFromParent();
  }
}

// The dialog's glows depend on the pack type 6 and not on the id, which here begins like a daily
// pack's. One glow sits just under the paper's upper edge and the other above it.
TEST_F(ShopScreenTest, TheFirstPurchasePacksDialogGlowsBehindAndAboveItsPaper)
{
  shop()->payConfig = {{"102009", pack(6, 3, 2, 1, 1, 526001)}};
  IapShopPacksTipsLayer* dialog = IapShopPacksTipsLayer::create("102009", nullptr);
  ASSERT_NE(dialog, nullptr);
  scene->addChild(dialog, 1000);
  Sprite* paper = dialog->getPaper();
  ASSERT_NE(paper, nullptr);
  const float h = paper->getContentSize().height;
  for (auto [name, y] : {std::pair{"effect_store_02", h - 12}, std::pair{"effect_store_03", h + 41}}) {
    auto* glow = dynamic_cast<spine::SkeletonAnimation*>(paper->getChildByName(name));
    ASSERT_NE(glow, nullptr) << name;
    // A child with a negative order is drawn before its parent, which puts the glow behind the
    // paper.
    EXPECT_EQ(glow->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(glow->getPositionY(), y);
    ASSERT_NE(glow->getCurrent(0), nullptr);
    EXPECT_EQ(glow->getCurrent(0)->animation->name, "idle");
    EXPECT_TRUE(glow->getCurrent(0)->loop);
  }
  Node* limit = paper->getChildByName("PackLimit");
  ASSERT_NE(limit, nullptr);
  EXPECT_FLOAT_EQ(limit->getPositionX(), paper->getContentSize().width / 2);
  EXPECT_FLOAT_EQ(limit->getPositionY(), h - 60) << "on the rule";
}

// A pack's description wraps at 236 before its 0.65 scale; its scroll holds the label's own height
// and 20, at least the 125.2 of the view.
TEST_F(ShopScreenTest, APacksDescriptionWrapsAtItsWidthAndScrollsItsWholeHeight)
{
  constexpr float kViewHeight = 125.2f;
  // A one-line text and a long one (750007, many lines).
  for (int description : {526103, 750007}) {
    cocos2d::ValueMap entry = pack(5, 3, 1, 100, 0, 526003).asValueMap();
    entry["des"] = cocos2d::Value(description);
    shop()->payConfig = {{"105001", cocos2d::Value(entry)}};
    IapShopPacksTipsLayer* dialog = IapShopPacksTipsLayer::create("105001", nullptr);
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog, 1000);
    auto* label = dynamic_cast<Label*>(driver.findNode("PackDescription"));
    ASSERT_NE(label, nullptr) << description;
    // The width is in the label's own units, so at 0.65 the text takes about 153 points on the
    // screen.
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 236) << description;
    extension::ScrollView* scroll = nullptr;
    for (Node* child : dialog->getPaper()->getChildren()) {
      if (auto* view = dynamic_cast<extension::ScrollView*>(child); view && view->getViewSize().width == 236) scroll = view;
    }
    ASSERT_NE(scroll, nullptr);
    // The label's content size is its height before scaling. A label 30 high would need 50 and
    // gets the view's 125.2; one 200 high gets 220.
    EXPECT_FLOAT_EQ(scroll->getContentSize().height, std::max(label->getContentSize().height + 20, kViewHeight)) << description;
    if (description == 750007) {
      // Makes sure the long text really overflows at the size it is drawn: its label has to be
      // higher than (125.2 - 20) / 0.65, about 162. A shorter text would test nothing but the
      // minimum.
      EXPECT_GT(label->getContentSize().height * 0.65f + 20, kViewHeight) << "the long text scrolls";
    }
    dialog->removeFromParent();
  }
}

// The package ends 90 seconds after the server's noon while the stored time lies 1000 seconds
// earlier. Counting from the stored time would begin at 1090 seconds, 00:18:10, so 00:01:30 proves
// that the answer was used.
TEST_F(ShopScreenTest, AWebPackagesDialogCountsDownToItsEndFromTheServerTimeAndThenCloses)
{
  GiftPackageData package = webPackage(601, "diamond", 0, std::to_string(kNoon + 90));
  // Goods in ascending id, an id listed twice keeping its first count.
  package.content = {MailRewardData{kPotion, 3}, MailRewardData{shoptest::kSword, 1}, MailRewardData{kPotion, 7}};
  GiftPackageFontData second;
  second.text = "second piece";
  package.names.push_back(second);
  package.limitnum = 0;
  DataController::setNetWorkTime(kNoon - 1000);
  IapShopWebPacksTipsLayer* dialog = IapShopWebPacksTipsLayer::create(&package, nullptr);
  ASSERT_NE(dialog, nullptr);
  scene->addChild(dialog, 1000);
  Sprite* paper = dialog->getPaper();
  ASSERT_NE(paper, nullptr);
  auto* name = dynamic_cast<Label*>(paper->getChildByName("PackName"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), package.names.front().text) << "only the first piece";
  EXPECT_FLOAT_EQ(name->getMaxLineWidth(), 240) << "a long name wraps on the paper";
  EXPECT_EQ(paper->getChildByName("PackLimit"), nullptr) << "no limit, no limit line";
  EXPECT_TRUE(dialog->canBuy());
  extension::ScrollView* goods = nullptr;
  for (Node* child : paper->getChildren()) {
    if (auto* scroll = dynamic_cast<extension::ScrollView*>(child); scroll && scroll->getViewSize().width == 372) goods = scroll;
  }
  ASSERT_NE(goods, nullptr);
  // Position, id and count of each goods view. Sorting by the position first puts them in the
  // order the player sees, whatever order the children were added in.
  std::vector<std::tuple<float, int, int>> shown;
  for (Node* child : goods->getContainer()->getChildren().at(0)->getChildren()) {
    if (auto* view = dynamic_cast<GoodsView*>(child)) {
      shown.emplace_back(view->getPositionX(), view->getGoodsData()->getGoodsId(), view->getGoodsData()->getHaveNum());
    }
  }
  std::sort(shown.begin(), shown.end());
  // Three entries give two views: the repeated potion is neither shown twice nor added up to 10.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(std::get<1>(shown[0]), shoptest::kSword);
  EXPECT_EQ(std::get<2>(shown[0]), 1);
  EXPECT_EQ(std::get<1>(shown[1]), kPotion);
  EXPECT_EQ(std::get<2>(shown[1]), 3) << "the first count of a potion listed twice (3, then 7)";

  // The count waits for the server's time (noon), not the stored one.
  Label* countdown = dialog->getCountdownLabel();
  ASSERT_NE(countdown, nullptr);
  // The label exists from the start but stays hidden until the time has come, so no wrong count is
  // shown in between.
  ASSERT_TRUE(runUntil([countdown] { return countdown->isVisible(); }));
  EXPECT_EQ(countdown->getString(), "00:01:30");
  // 89 ticks leave one second and the dialog open. The tick after that brings the count to zero
  // and must close it.
  for (int tick = 0; tick < 89; ++tick) dialog->updateCountdown(1.0f);
  EXPECT_EQ(countdown->getString(), "00:00:01");
  ASSERT_EQ(dialog->getParent(), scene) << "open while the package lasts";
  dialog->updateCountdown(1.0f);
  EXPECT_EQ(scene->getChildByName("PackDetailsLayer"), nullptr) << "the package ran out";
}

// The potion counter and the ghost-island shop ask for the server's time at opening while the camp
// stock's four hours run, and the answer's time is stored; once they have passed nothing is asked,
// and a failed answer changes nothing.
TEST_F(ShopScreenTest, ThePotionAndGhostShopsAskTheTimeWhileTheCampsFourHoursRun)
{
  struct Case {
    int kind;
    long long sinceRefresh;
    bool fails;
    bool asks;
  };
  // Four hours are 14400 seconds. The second case lies one second before the end and still asks;
  // the third lies exactly on it and does not.
  const Case cases[] = {{CampShopLayer::kPotionCounter, 100, false, true},
                        {CampShopLayer::kGhostShop, 14399, false, true},
                        {CampShopLayer::kPotionCounter, 14400, false, false},
                        {CampShopLayer::kGhostShop, 100, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " after " + std::to_string(c.sinceRefresh) + (c.fails ? " failing" : ""));
    const long long stored = kNoon - 600;  // the last answer's time, ten minutes behind the server
    DataController::setNetWorkTime(stored);
    game()->setNetworkTimeStamp(MyUtil::getCurrentTimeLong());
    // The refresh is placed relative to the stored time, since that is the time the shop has in
    // hand when it decides whether to ask.
    game()->setRefreshShopTime(static_cast<int>(stored - c.sinceRefresh));
    if (c.fails) services->addFault({services::FaultMode::HttpError, "MyTimeJSON_new/", 503, 1});
    // The request log keeps growing from case to case, so each one compares with the count just
    // before its own shop opens.
    const size_t asked = services->requestsTo("MyTimeJSON_new/").size();
    CampShopLayer* shop = CampShopLayer::create(c.kind);
    ASSERT_NE(shop, nullptr);
    scene->addChild(shop, 999);
    settle();
    EXPECT_EQ(services->requestsTo("MyTimeJSON_new/").size(), asked + (c.asks ? 1 : 0));
    // Just a successful answer moves the stored time on to noon. Without a request, or after a
    // failed one, it stays ten minutes behind.
    EXPECT_EQ(DataController::getNetworkTime(), c.asks && !c.fails ? kNoon : stored);
    EXPECT_EQ(driver.findNodeWhere([](Node* node) { return dynamic_cast<TipsLayer*>(node) != nullptr; }), nullptr)
        << "no dialog either way";
    shop->removeFromParent();
    services->clearFaults();
    driver.step(2);
  }
}

// A package without an end has nothing to count: no label, no schedule and no time request. It
// also has a picture that does not exist and no goods, and the dialog must still open.
TEST_F(ShopScreenTest, AWebPackageWithoutAnEndAsksNoTimeAndShowsItsLimit)
{
  GiftPackageData package = webPackage(602, "free", 0, "");
  package.icon = "no_such_frame.png";
  package.content.clear();  // no goods view loads the item icons in its stead
  const cocos2d::testing::LogAllowance missing("frame 'no_such_frame.png' not found");  // the case's missing picture
  const size_t asked = services->requestsTo("/MyTimeJSON_new/").size();
  // The sheet is unloaded first, as earlier tests may have left it in the cache. That it is loaded
  // again afterwards can then be due to the dialog alone.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("general_icon_item.plist");
  ASSERT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("general_icon_item.plist"));
  IapShopWebPacksTipsLayer* dialog = IapShopWebPacksTipsLayer::create(&package, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("general_icon_item.plist"))
      << "the web dialog loads the item icons";
  scene->addChild(dialog, 1000);
  ASSERT_NE(dialog->getPaper(), nullptr);
  EXPECT_EQ(dialog->getPaper()->getChildByName("PackPicture"), nullptr) << "a missing picture is left out";
  EXPECT_NE(dialog->getPaper()->getChildByName("PackLimit"), nullptr);
  EXPECT_EQ(dialog->getCountdownLabel(), nullptr) << "no end, no countdown";
  EXPECT_EQ(dialog->getPaper()->getChildByName("PackCountdown"), nullptr);
  // Besides the missing label, the tick must not be scheduled at all. The ticks called by hand
  // further down show that even then the dialog stays open and sends nothing.
  EXPECT_FALSE(dialog->isScheduled(CC_SCHEDULE_SELECTOR(PackDetailsLayer::updateCountdown)));
  // No description: its scroll content is 236 x 0, not the view's height.
  ASSERT_TRUE(package.descs.empty());
  extension::ScrollView* described = nullptr;
  for (Node* child : dialog->getPaper()->getChildren()) {
    if (auto* view = dynamic_cast<extension::ScrollView*>(child); view && view->getViewSize().width == 236) described = view;
  }
  ASSERT_NE(described, nullptr);
  EXPECT_EQ(described->getContentSize(), Size(236, 0));
  for (int tick = 0; tick < 3; ++tick) dialog->updateCountdown(1.0f);
  settle();
  EXPECT_EQ(services->requestsTo("/MyTimeJSON_new/").size(), asked);
  EXPECT_EQ(dialog->getParent(), scene);
}

// A tile takes a tap only inside the visible list area and while the touch moves less than 10 points.
TEST_F(ShopScreenTest, ATileOpensItsPackOnATapInsideTheListAndNotOnADrag)
{
  const float height = Director::getInstance()->getWinSize().height;
  // Touches are given in screen coordinates, which start at the top, while the tile is placed from
  // the bottom. Subtracting from the window's height turns one into the other.
  auto touchAt = [height](Touch& touch, float x, float y) { touch.setTouchInfo(1, x, height - y); };
  auto opened = [this] { return scene->getChildByName("PackDetailsLayer") != nullptr; };
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("camp_general_iapshop.plist");
  auto* list = Node::create();
  scene->addChild(list);
  IapGiftPackageLayerCell* cell = IapGiftPackageLayerCell::create(105003, nullptr);
  ASSERT_NE(cell, nullptr);
  ASSERT_GT(cell->getContentSize().width, 40) << "the tile has its paper";
  list->addChild(cell);
  cell->setPosition(300, 500);
  struct Case {
    float dx;
    bool opens;
  };
  // The limit is exclusive: 9.9 is still a tap, 10 is a drag. The negative move shows that the
  // distance counts and not its direction.
  for (const Case& c : {Case{0, true}, Case{9.9f, true}, Case{10, false}, Case{-10, false}}) {
    Touch touch;
    touchAt(touch, 300, 500);
    ASSERT_TRUE(cell->onTouchBegan(&touch, nullptr));
    touchAt(touch, 300 + c.dx, 500);
    cell->onTouchMoved(&touch, nullptr);
    cell->onTouchEnded(&touch, nullptr);
    EXPECT_EQ(opened(), c.opens) << "moved " << c.dx;
    // Closes the dialog through its own event before the next move is tried; left open, it would
    // make the next case seem to have opened one.
    GiftPackActions::dispatch(PurchaseDelivery::kTipsCloseEvent);
    ASSERT_FALSE(opened());
  }
  // On the tile but left of the list area (x 58): not claimed.
  cell->setPosition(40, 500);
  Touch outside;
  touchAt(outside, 50, 500);
  // The point does lie on the tile, so the refusal that follows comes from the list's border and
  // not from a miss.
  ASSERT_TRUE(cell->getBoundingBox().containsPoint(Vec2(50, 500)));
  EXPECT_FALSE(cell->onTouchBegan(&outside, nullptr));
  Touch inside;
  touchAt(inside, 58, 500);
  EXPECT_TRUE(cell->onTouchBegan(&inside, nullptr)) << "the area's edge counts";
  cell->onTouchEnded(&inside, nullptr);
  GiftPackActions::dispatch(PurchaseDelivery::kTipsCloseEvent);
  // During a dungeon run (scene kind 2) a tap only says so.
  const int location = game()->getLocation();
  game()->setLocation(goods::kDungeonScene);
  // The tile still takes the touch during a dungeon run. The difference comes at the end of it,
  // with a message in place of the dialog.
  ASSERT_TRUE(cell->onTouchBegan(&inside, nullptr));
  cell->onTouchEnded(&inside, nullptr);
  game()->setLocation(location);
  EXPECT_FALSE(opened());
  EXPECT_TRUE(test_support::showsText(scene, LocalString::getLocalString("700122")));
}

// Only the large first-purchase tile (pack type 6) plays the store effect, looping "idle" at (127, 78).
TEST_F(ShopScreenTest, TheFirstPurchaseTilePlaysTheStoreEffect)
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("camp_general_iapshop.plist");
  shop()->payConfig["106001"] = pack(6, 3, 0, 0, 1, 526001);
  IapGiftPackageLayerCell* large = IapGiftPackageLayerCell::create(106001, nullptr);
  ASSERT_NE(large, nullptr);
  auto* effect = dynamic_cast<spine::SkeletonAnimation*>(large->getBackground()->getChildByName("StoreEffect"));
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->getPosition(), Vec2(127, 78));
  ASSERT_NE(effect->getCurrent(0), nullptr);
  EXPECT_EQ(effect->getCurrent(0)->animation->name, "idle");
  EXPECT_TRUE(effect->getCurrent(0)->loop);
  // The catalogue's 105001 has the pack type 5 and so gets a normal tile.
  IapGiftPackageLayerCell* normal = IapGiftPackageLayerCell::create(105001, nullptr);
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->getBackground()->getChildByName("StoreEffect"), nullptr);
}

// A sale is announced with the pack's id before the tab is rebuilt.
TEST_F(ShopScreenTest, AFreePackAnnouncesItsSaleWithItsIdBeforeTheRebuild)
{
  // Collects both events in the order they arrive, so the order itself can be checked.
  std::vector<std::string> heard;
  auto* dispatcher = Director::getInstance()->getEventDispatcher();
  auto* sent = dispatcher->addCustomEventListener(PurchaseDelivery::kSentRewardEvent, [&heard](EventCustom* event) {
    // The event's data points to the pack's id. A missing pointer is noted as -1 instead of being
    // followed.
    heard.push_back("sent " + std::to_string(event->getUserData() ? *static_cast<int*>(event->getUserData()) : -1));
  });
  auto* rebuilt = dispatcher->addCustomEventListener(PurchaseDelivery::kRefreshLayerEvent, [&heard](EventCustom*) { heard.push_back("refresh"); });
  GiftPackActions::buyPack("105003", nullptr);
  // An expectation rather than an assertion: after a timeout the test has to go on and remove the
  // listeners, because they refer to a local list.
  EXPECT_TRUE(stepUntil([&] { return heard.size() >= 2; }));
  dispatcher->removeEventListener(sent);
  dispatcher->removeEventListener(rebuilt);
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[0], "sent 105003");
  EXPECT_EQ(heard[1], "refresh");
}

// 3725 seconds are 1 * 3600 + 2 * 60 + 5. Hours are not turned into days: 360000 seconds read
// 100:00:00, with a third digit. The shop layer's own text adds a translated word to the same
// clock.
TEST_F(ShopScreenTest, CountdownTextsCarryHoursMinutesAndSeconds)
{
  EXPECT_EQ(ShopPackWidgets::clockText(3725), "01:02:05");
  EXPECT_EQ(ShopPackWidgets::clockText(0), "00:00:00");
  EXPECT_EQ(ShopPackWidgets::clockText(360000), "100:00:00");
  EXPECT_EQ(IapShopLayer::formatCountdown(3725), "01:02:05" + LocalString::getLocalString("260015"));
}

// --- Screen checks in English and Chinese ---

class ShopScreens : public ShopScreenTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  // The language is set and the loaded texts are dropped before the base runs, so that everything
  // built from then on takes its words from the new language.
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    ShopScreenTest::SetUp();
  }
  // The base goes first here, while the texts are still this language's. They are dropped
  // afterwards, so the next test does not read them.
  void TearDown() override
  {
    ShopScreenTest::TearDown();
    LocalString::reset();
  }
  // Takes a picture of the current frame under the screen's name and the language's code and runs
  // the shared checks on it, with the check for readable text switched on.
  void check(const std::string& name)
  {
    cocos2d::testing::ScreenCheck::Expect readable;
    readable.readability = true;
    test_support::checkShot(driver, name, GetParam().code, 30, readable);
  }
  AppDelegate app;
};

// Walks one shop through its three tabs and then opens each dialog and panel in turn. Each is
// removed before the next picture, so no screen is judged with another one over it.
TEST_P(ShopScreens, EachTabAndPanelPassesTheScreenCheck)
{
  GiftPackageManager::getInstance()->addPackage(webPackage(601, "diamond", 1, std::to_string(kNoon + 7200)));
  IapShopLayer* layer = open(IapShopLayer::kCouponTab);
  ASSERT_TRUE(runUntil([layer] { return !layer->isLoading(); }));
  settle();
  check("shop_coupons");
  // The list's end: the player's id and the notice under the tiles.
  layer->getList()->setContentOffset(Vec2::ZERO);
  check("shop_coupons_end");
  layer->showGiftTab();
  ASSERT_TRUE(runUntil([layer] { return !layer->isLoading(); }));
  settle();
  check("shop_gifts");
  // The server sends the activity's title in the player's language.
  ActivityData activity;
  activity.type = ActivityData::kPurchaseBonus;
  activity.isOpen = true;
  activity.num = 200;
  activity.title = LocalString::getLocalString("526005");
  activity.dateText = "2025.12.30~2026.01.05";
  // Set before the diamond tab is opened, because the banner and the raised bonuses are made when
  // the tab is built. It is unset right after the picture.
  shop()->setBonusActivityLookup([&activity] { return &activity; });
  layer->showDiamondTab();
  check("shop_diamonds");
  shop()->setBonusActivityLookup(nullptr);
  layer->removeFromParent();
  scene->addChild(IapShopPacksTipsLayer::create("105001", nullptr), 1000);
  check("pack_details");
  // The web package's dialog, opened next, has the same node name, so this one must be gone for
  // the later lookup to find the right one.
  driver.findNode("PackDetailsLayer")->removeFromParent();
  GiftPackageData web = webPackage(603, "direct", 1, "");
  web.grade = 3;
  web.originalgrade = 5;
  GiftPackageFontData line;
  line.text = LocalString::getLocalString("526105");
  line.color = "#6d4c41";
  web.descs = {line, line};
  scene->addChild(IapShopWebPacksTipsLayer::create(&web, nullptr), 1000);
  check("web_pack_details");
  driver.findNode("PackDetailsLayer")->removeFromParent();
  game()->setIsGivenIsFirstPayGift(false);
  game()->setIsFirstPay(false);
  shop()->payConfig["106001"] = pack(6, 3, 0, 0, 1, 526008);
  scene->addChild(NewFirstPayLayer::create(), 1000);
  check("first_purchase_gift");
  // The gift titles stay at 0.7 in every language: they fit the panel at that size.
  ASSERT_NE(driver.findNode("GiftTitle"), nullptr);
  EXPECT_FLOAT_EQ(driver.findNode("GiftTitle")->getScale(), 0.7f);
  driver.findNode("NewFirstPayLayer")->removeFromParent();
  shop()->payConfig["111001"] = pack(11, 0, 0, 0, 1, 526009);
  scene->addChild(RefillGiftPackLayer::create(11), 1000);
  check("refill_gift");
  ASSERT_NE(driver.findNode("GiftTitle"), nullptr);
  EXPECT_FLOAT_EQ(driver.findNode("GiftTitle")->getScale(), 0.7f);
}

// The keeper's words on each gift screen are read at a size a player reads in every language: lines at
// least 18 points high (letters of about 14 points), inside the keeper's bubble.
TEST_P(ShopScreens, TheGiftKeepersWordsAreReadableInsideTheirBubble)
{
  constexpr float kReadableLine = 18;
  game()->setIsGivenIsFirstPayGift(false);
  game()->setIsFirstPay(false);
  shop()->payConfig["106001"] = pack(6, 3, 0, 0, 1, 526008);
  shop()->payConfig["111001"] = pack(11, 0, 0, 0, 1, 526009);
  shop()->payConfig["112001"] = pack(12, 0, 0, 0, 1, 526009);
  // Functions instead of finished panels, so that each is made in its own pass, after the one
  // before it was removed.
  const std::vector<std::function<Node*()>> screens{[] { return NewFirstPayLayer::create(); },
                                                    [] { return RefillGiftPackLayer::create(11); },
                                                    [] { return RefillGiftPackLayer::create(12); }};
  for (const auto& create : screens) {
    Node* screen = create();
    ASSERT_NE(screen, nullptr);
    SCOPED_TRACE(screen->getName());
    scene->addChild(screen, 1000);
    driver.step(1);
    auto* speech = dynamic_cast<Label*>(driver.findNode("GiftSpeech"));
    ASSERT_NE(speech, nullptr);
    SCOPED_TRACE(speech->getString());
    // The transform's a is the horizontal scale from the label all the way up to the screen, the
    // scales of its parents included. A line height of 30 at 0.6 gives exactly the 18 required.
    EXPECT_GE(speech->getLineHeight() * speech->getNodeToWorldAffineTransform().a, kReadableLine);
    const Rect words = RectApplyAffineTransform(Rect(Vec2::ZERO, speech->getContentSize()),
                                                speech->getNodeToWorldAffineTransform());
    Sprite* bubble = nullptr;
    for (Node* sibling : speech->getParent()->getChildren()) {
      auto* sprite = dynamic_cast<Sprite*>(sibling);
      // The bubble has no name to search for. It is the sprite beside the words that stands at the
      // same position.
      if (sprite && sprite->getSpriteFrame() && sprite->getPosition() == speech->getPosition()) bubble = sprite;
    }
    ASSERT_NE(bubble, nullptr);
    const Rect room = RectApplyAffineTransform(Rect(Vec2::ZERO, bubble->getContentSize()),
                                               bubble->getNodeToWorldAffineTransform());
    // Neither rectangle is turned, so two opposite corners inside the bubble mean that the whole
    // text is inside.
    EXPECT_TRUE(room.containsPoint(words.origin) && room.containsPoint(Vec2(words.getMaxX(), words.getMaxY())))
        << "words " << words.size.width << "x" << words.size.height << " in a bubble " << room.size.width << "x"
        << room.size.height;
    screen->removeFromParent();
  }
}

// The gift tab's plain titles are in the title font at their own size; in simplified Chinese the
// hot picks' title alone takes the text font.
TEST_P(ShopScreens, OnlyTheHotPicksTitleTakesTheTextFontInChinese)
{
  GiftPackageManager::getInstance()->addPackage(webPackage(601, "diamond", 1, ""));
  IapShopLayer* layer = open(IapShopLayer::kGiftTab);
  ASSERT_TRUE(runUntil([layer] { return !layer->isLoading(); }));
  settle();
  std::vector<std::string> fonts;
  std::vector<float> scales;
  for (Node* child : layer->getList()->getContainer()->getChildren()) {
    // The list holds the tiles as well as the headers, and the title is looked for in the headers
    // alone.
    if (child->getName() != "sectionHeader") continue;
    if (auto* title = dynamic_cast<Label*>(child->getChildByName("sectionTitle"))) {
      fonts.push_back(title->getBMFontFilePath());
      scales.push_back(title->getScale());
    }
  }
  // The hot picks' title is the one font that depends on the language, so the expected list below
  // differs in its first entry alone.
  const bool chinese = std::string(GetParam().code) == test_support::kChinese.code;
  const std::string first = chinese ? "font_text_content.fnt" : "font_title.fnt";
  // Hot picks, web packages, listed packs of tags 4 and 5; the countdown titles follow.
  ASSERT_GE(fonts.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(fonts.begin(), fonts.begin() + 4),
            (std::vector<std::string>{first, "font_title.fnt", "font_title.fnt", "font_title.fnt"}));
  // The titles after the fourth belong to the countdown sections and have the title font in every
  // language.
  for (size_t i = 4; i < fonts.size(); ++i) EXPECT_EQ(fonts[i], "font_title.fnt") << i;
  // The plain titles at their own size, the countdowns at 0.8.
  for (size_t i = 0; i < scales.size(); ++i) EXPECT_FLOAT_EQ(scales[i], i < 4 ? 1.0f : 0.8f) << i;
  layer->removeFromParent();
}

// The two countdown headers brought into view: each clock stands clear of the caption under it, in
// every language's letters (a descender of the clock's word over the caption's capitals).
TEST_P(ShopScreens, TheCountdownHeadersKeepTheClockOffTheCaption)
{
  IapShopLayer* layer = open(IapShopLayer::kGiftTab);
  ASSERT_TRUE(runUntil([layer] { return !layer->isLoading(); }));
  settle();
  int seen = 0;
  for (const char* caption : {"260012", "260013"}) {
    SCOPED_TRACE(caption);
    Node* header = nullptr;
    for (Node* child : layer->getList()->getContainer()->getChildren()) {
      if (child->getName() != "sectionHeader") continue;
      for (Node* part : child->getChildren()) {
        auto* label = dynamic_cast<Label*>(part);
        // The header is recognised by its translated caption, as all section headers have the same
        // name.
        if (label && label->getString() == LocalString::getLocalString(caption)) header = child;
      }
    }
    ASSERT_NE(header, nullptr);
    ++seen;
    // Scroll the header to the middle of the list's view.
    cocos2d::extension::ScrollView* list = layer->getList();
    const Vec2 view = list->convertToWorldSpace(Vec2(list->getViewSize() / 2));
    const Vec2 at = header->getParent()->convertToWorldSpace(header->getPosition());
    // Raising the offset moves the content up. With the header at 100 and the view's middle at
    // 400, the list moves by 300 and the header comes to rest in the middle.
    list->setContentOffset(list->getContentOffset() + Vec2(0, view.y - at.y));
    settle();
    check(std::string("shop_gifts_countdown_") + caption);
  }
  EXPECT_EQ(seen, 2);
  layer->removeFromParent();
}

// Gift tiles with long names, a limit and a struck old price: each name keeps its words whole, the
// line of how many are left stands clear of the picture, and the struck price clear of the price.
TEST_P(ShopScreens, AGiftTilesNameLimitAndOldPriceReadApart)
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("camp_general_iapshop.plist");
  // A pack with an old price beside the new one. The limit of 3 is there to bring up the line of
  // how many are left, which a pack sold once would not show.
  const auto struck = [](int priceType, int price, int original, int name) {
    cocos2d::Value record = pack(5, 4, priceType, price, 3, name);
    // asValueMap gives a reference into the record, so the old price is written into the record
    // itself and goes out with it.
    record.asValueMap()["original_price"] = cocos2d::Value(original);
    return record;
  };
  // The scholar's bundle and the adventurer's purse: German's longest single words.
  shop()->payConfig["105020"] = struck(IapShopDataManage::PRICE_MONEY, 1, 3, 526002);
  shop()->payConfig["105021"] = struck(IapShopDataManage::PRICE_DIAMOND, 100, 150, 526004);
  const Size win = Director::getInstance()->getWinSize();
  std::vector<IapGiftPackageLayerCell*> cells;
  for (int id : {105020, 105021}) {
    IapGiftPackageLayerCell* cell = IapGiftPackageLayerCell::create(id, nullptr);
    ASSERT_NE(cell, nullptr);
    // The tiles stand 250 points apart, side by side around the middle, so one picture shows them
    // both.
    cell->setPosition(win.width / 2 + (id == 105020 ? -125.0f : 125.0f), win.height / 2);
    scene->addChild(cell);
    cells.push_back(cell);
  }
  check("gift_tiles");
  const auto box = [](Node* node) {
    return RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
  };
  for (IapGiftPackageLayerCell* cell : cells) {
    Node* paper = cell->getBackground();
    Node* limit = paper->getChildByName("packLimit");
    ASSERT_NE(limit, nullptr);
    Node* picture = nullptr;
    for (Node* child : paper->getChildren()) {
      // The pack's picture has no name to look for; it is the sprite in the exact middle of the
      // paper.
      if (dynamic_cast<Sprite*>(child) && child->getPosition() == Vec2(paper->getContentSize() / 2)) picture = child;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_GE(box(limit).getMinY(), box(picture).getMaxY()) << "the limit line on the picture";
    Node* row = paper->getChildByName("priceRow");
    ASSERT_NE(row, nullptr);
    Node* old = row->getChildByName("oldPrice");
    Node* strike = row->getChildByName("oldPriceStrike");
    ASSERT_NE(old, nullptr);
    ASSERT_NE(strike, nullptr);
    Node* price = nullptr;
    for (Node* child : row->getChildren()) {
      // The row's other label is the price to pay. Sprites such as a currency's symbol are passed
      // over by the cast.
      if (dynamic_cast<Label*>(child) && child != old) price = child;
    }
    ASSERT_NE(price, nullptr);
    const float priceLeft = box(price).getMinX();
    // At least a space of the price's font at the size it is drawn, as between two words.
    auto* font = dynamic_cast<Label*>(price);
    ASSERT_NE(font, nullptr);
    Label* spaced = Label::createWithBMFont(font->getBMFontFilePath(), "1 1");
    Label* joined = Label::createWithBMFont(font->getBMFontFilePath(), "11");
    // The width of a space is the difference between "1 1" and "11" in the same font. If they
    // measure 30 and 20, the space is 10, and at a drawn scale of 0.5 the gap must be at least 5.
    const float space = (spaced->getContentSize().width - joined->getContentSize().width) * price->getNodeToWorldAffineTransform().a;
    EXPECT_GE(priceLeft - box(old).getMaxX(), space) << "the old price runs into the price";
    EXPECT_LT(box(strike).getMaxX(), priceLeft) << "the stroke runs into the price";
    // The stroke may end up to one point short of the old price's right edge, but it must not
    // reach the price beside it.
    EXPECT_GE(box(strike).getMaxX(), box(old).getMaxX() - 1) << "the stroke spans the old price";
  }
  for (IapGiftPackageLayerCell* cell : cells) cell->removeFromParent();
}

// Runs each of the screen checks above once for every language in the shared list.
INSTANTIATE_TEST_SUITE_P(Languages, ShopScreens, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
