// The stock row: where goods and prices stand, which price each row type shows, and the timing
// of the sliding refreshes.
#include "ShopTestSupport.h"

#include "items/GoodsView.h"
#include "shop/ShopScrollLayer.h"

#include <cmath>
#include <map>

using namespace shoptest;
USING_NS_CC;

namespace {

class ShopRowTest : public ShopTest {
 protected:
  void SetUp() override
  {
    ShopTest::SetUp();
    scene = Scene::create();
    driver.runWithScene(scene);
    row = ShopScrollLayer::create();
    ASSERT_NE(row, nullptr);
    row->setPriceLookup([this](GoodsData* goods, bool diamond) {
      const auto found = prices.find(goods->getHaveId());
      if (found == prices.end()) return 0;
      return diamond ? found->second.first : found->second.second;
    });
    scene->addChild(row);
  }

  // A goods with its gold price and the diamond and point prices its stock would keep.
  GoodsData* goods(int haveId, int gold, int diamond = 0, int point = 0)
  {
    GoodsData* made = bag()->createGoodsData(1, kPotion, false, false);
    made->setHaveId(haveId);
    made->setHaveNumRaw(3);
    made->price = gold;
    prices[haveId] = {diamond, point};
    return made;
  }
  Vector<GoodsData*> goodsList(int firstHaveId, int count)
  {
    Vector<GoodsData*> list;
    for (int i = 0; i < count; ++i) list.pushBack(goods(firstHaveId + i, 10 + i));
    return list;
  }
  // Shows a row at rest and scrolls it to x; the views of that row, to watch them leave.
  Vector<GoodsView*> restingRow(int firstHaveId, int count, SHOP_REFRESH_TYPE type, float x)
  {
    row->refreshShow(goodsList(firstHaveId, count), type);
    advance(0.1f);
    row->setPositionX(x);
    Vector<GoodsView*> views;
    for (GoodsView* view : row->getGoodsViews()) views.pushBack(view);
    return views;
  }
  Node* priceOf(int haveId) const { return row->getChildByTag(haveId); }
  std::string priceText(int haveId) const
  {
    Node* node = priceOf(haveId);
    auto* label = node ? dynamic_cast<Label*>(node->getChildByName("price")) : nullptr;
    return label ? label->getString() : std::string("(none)");
  }
  // Runs the row's actions for the given seconds in small steps.
  void advance(float seconds)
  {
    const int frames = static_cast<int>(seconds * 100.0f + 0.5f);
    driver.step(frames, 0.01f);
  }

  Scene* scene = nullptr;
  ShopScrollLayer* row = nullptr;
  std::map<int, std::pair<int, int>> prices;
};

TEST_F(ShopRowTest, GoodsStandEightyApartWithTheirPricesFiftyBelow)
{
  row->refreshShow(goodsList(501, 3), SHOP_REFRESH_GOLD_FIRST);
  advance(0.1f);
  const auto& views = row->getGoodsViews();
  ASSERT_EQ(views.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const float x = 37.0f + 80.0f * static_cast<float>(i);
    EXPECT_FLOAT_EQ(views.at(i)->getPositionX(), x) << i;
    EXPECT_FLOAT_EQ(views.at(i)->getPositionY(), 321 * 2 / 5) << i;
    ASSERT_NE(priceOf(501 + i), nullptr) << i;
    EXPECT_FLOAT_EQ(priceOf(501 + i)->getPositionX(), x) << i;
    EXPECT_FLOAT_EQ(priceOf(501 + i)->getPositionY(), 321 * 2 / 5 - 50) << i;
  }
  EXPECT_EQ(row->getListSize(), Size(37 + 80 * 3 - 40, 321));

  // An empty list clears the row and leaves the row where it was scrolled to.
  row->setPositionX(-120);
  row->refreshShow({}, SHOP_REFRESH_GOLD_FIRST);
  advance(1.0f);
  EXPECT_TRUE(row->getGoodsViews().empty());
  EXPECT_TRUE(row->getChildren().empty());
  EXPECT_EQ(row->getListSize(), Size(-3, 321));
  EXPECT_FLOAT_EQ(row->getPositionX(), -120);
}

TEST_F(ShopRowTest, EachRowTypeShowsItsOwnCurrency)
{
  struct Case {
    const char* name;
    SHOP_REFRESH_TYPE type;
    int gold, diamond, point;
    const char* icon;
    int shown;
  };
  const Case cases[] = {
      {"camp, gold price", SHOP_REFRESH_GOLD_FIRST, 40, 9, 0, "symbol_gaming_money.png", 40},
      {"camp, gold price 1", SHOP_REFRESH_GOLD_FIRST, 1, 9, 0, "symbol_gaming_money.png", 1},
      {"camp, no gold price", SHOP_REFRESH_GOLD_FIRST, 0, 9, 0, "symbol_gaming_diamond.png", 9},
      {"camp slide, no gold price", SHOP_REFRESH_GOLD_FIRST_SLIDE, 0, 6, 0, "symbol_gaming_diamond.png", 6},
      {"dungeon, both prices", SHOP_REFRESH_DIAMOND_FIRST, 40, 9, 0, "symbol_gaming_diamond.png", 9},
      {"dungeon, no diamond price", SHOP_REFRESH_DIAMOND_FIRST, 40, 0, 0, "symbol_gaming_money.png", 40},
      {"dream", SHOP_REFRESH_POINT, 40, 9, 25, "symbol_gaming_dreamcrystal.png", 25},
      {"dream slide", SHOP_REFRESH_POINT_SLIDE, 40, 9, 12, "symbol_gaming_dreamcrystal.png", 12},
      {"ghost", SHOP_REFRESH_SOUL_FIRE, 40, 9, 25, "symbol_soulfire.png", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int haveId = 700 + static_cast<int>(&c - cases);
    GoodsData* one = goods(haveId, c.gold, c.diamond, c.point);
    const auto [icon, amount] = row->priceShown(one, c.type);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(amount, c.shown);
    Vector<GoodsData*> list;
    list.pushBack(one);
    row->refreshShow(list, c.type);
    EXPECT_EQ(priceText(haveId), std::to_string(c.shown));
    // Only the ghost row hides the goods' counts.
    ASSERT_EQ(row->getGoodsViews().size(), 1u);
    Label* count = row->getGoodsViews().at(0)->getCountLabel();
    if (count) {
      EXPECT_EQ(count->isVisible(), c.type != SHOP_REFRESH_SOUL_FIRE);
    }
  }
}

TEST_F(ShopRowTest, AGoldRowRedrawSlidesTheOldGoodsOutOneByOneBeforeTheNewComeIn)
{
  const Vector<GoodsView*> old = restingRow(601, 4, SHOP_REFRESH_GOLD_FIRST, -200);
  row->refreshShow(goodsList(801, 2), SHOP_REFRESH_GOLD_FIRST_SLIDE);
  const auto moved = [](Node* node, float x) { return node->getPositionX() < x - 0.5f; };
  const float place0 = 37.0f, place1 = 117.0f;
  const auto& fresh = row->getGoodsViews();
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_FLOAT_EQ(fresh.at(0)->getPositionX(), place0 + 2000);
  EXPECT_FLOAT_EQ(priceOf(801)->getPositionY(), 128 - 50);

  // The i-th old goods leaves at i x 0.1 s: at 0.25 s the first three move, the last does not.
  advance(0.25f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(moved(old.at(i), 37.0f + 80.0f * static_cast<float>(i)), i < 3) << "old goods " << i;
  }
  // The row scrolls back to its start at 4 x 0.1 s.
  advance(0.1f);
  EXPECT_FLOAT_EQ(row->getPositionX(), -200);
  advance(0.1f);
  EXPECT_FLOAT_EQ(row->getPositionX(), 0);
  // The new goods start at 0.5 s and 0.6 s.
  advance(0.1f);  // 0.55 s
  EXPECT_TRUE(moved(fresh.at(0), place0 + 2000));
  EXPECT_FALSE(moved(fresh.at(1), place1 + 2000));
  advance(0.1f);  // 0.65 s
  EXPECT_TRUE(moved(fresh.at(1), place1 + 2000));
  // Each slide takes 0.45 s and ends on the place; the old goods are gone.
  advance(0.5f);
  EXPECT_FLOAT_EQ(fresh.at(0)->getPositionX(), place0);
  EXPECT_FLOAT_EQ(fresh.at(1)->getPositionX(), place1);
  EXPECT_FLOAT_EQ(priceOf(802)->getPositionX(), place1);
  EXPECT_FLOAT_EQ(priceOf(802)->getPositionY(), 128 - 50);
  for (GoodsView* view : old) EXPECT_EQ(view->getParent(), nullptr);
  EXPECT_EQ(priceOf(601), nullptr);
}

TEST_F(ShopRowTest, ASlideTakesFortyFiveHundredthsEasedInBySine)
{
  // One old goods leaves at 0 s; the row snaps back at 0.1 s and the new goods starts at 0.2 s.
  const Vector<GoodsView*> old = restingRow(841, 1, SHOP_REFRESH_GOLD_FIRST, 0);  // held: read after removal
  GoodsView* leaving = old.at(0);
  row->refreshShow(goodsList(851, 1), SHOP_REFRESH_GOLD_FIRST_SLIDE);
  GoodsView* view = row->getGoodsViews().at(0);
  const float place = 37.0f;
  // Half-way through an ease-in by sine a goods has made 1 - cos(pi / 4) of its 2000 points; the
  // allowance is about one frame of its speed there (49 points), a straight slide is 414 off.
  const float eased = 2000.0f * (1 - std::cos(static_cast<float>(M_PI) / 4));
  advance(0.45f / 2);
  EXPECT_NEAR(leaving->getPositionX(), place - eased, 60);
  advance(0.2f);  // 0.425 s: the new goods is half-way
  EXPECT_NEAR(view->getPositionX(), place + 2000 - eased, 60);
  EXPECT_NEAR(priceOf(851)->getPositionX(), place + 2000 - eased, 60);
  advance(0.05f);
  EXPECT_EQ(leaving->getParent(), nullptr) << "gone after its slide";
  advance(0.14f);
  EXPECT_GT(view->getPositionX(), place + 0.5f) << "still sliding at 0.62 s";
  advance(0.06f);
  EXPECT_FLOAT_EQ(view->getPositionX(), place) << "at rest by 0.68 s";
}

TEST_F(ShopRowTest, ADreamRowRebuildSlidesOnlyTheGoodsNearTheVisiblePart)
{
  // Sixteen goods: x 37 to 1237. With the row at x -400, goods below 1200 slide out.
  const Vector<GoodsView*> old = restingRow(901, 16, SHOP_REFRESH_POINT, -400);
  row->refreshShow(goodsList(1001, 1), SHOP_REFRESH_POINT_SLIDE);
  int sliding = 0;
  for (int i = 0; i < 16; ++i) {
    const float x = 37.0f + 80.0f * static_cast<float>(i);
    const bool near = x < 1200;
    EXPECT_EQ(old.at(i)->getParent() != nullptr, near) << "old goods at " << x;
    EXPECT_EQ(priceOf(901 + i) != nullptr, near) << "old price at " << x;
    if (near) ++sliding;
  }
  ASSERT_EQ(sliding, 15);
  // The row snaps back at k x 0.1 + 0.15 s and the new goods start 0.1 s later.
  const float snap = 0.1f * static_cast<float>(sliding) + 0.15f;
  advance(snap - 0.03f);
  EXPECT_FLOAT_EQ(row->getPositionX(), -400);
  advance(0.06f);
  EXPECT_FLOAT_EQ(row->getPositionX(), 0);
  GoodsView* fresh = row->getGoodsViews().at(0);
  advance(0.05f);  // 0.08 s after the snap
  EXPECT_FLOAT_EQ(fresh->getPositionX(), 37 + 2000);
  advance(0.05f);
  EXPECT_LT(fresh->getPositionX(), 37 + 2000 - 0.5f);
}

TEST_F(ShopRowTest, ADreamRowScrolledFarLetsTheGoodsLeftOfItsViewGoAtOnce)
{
  // Forty goods, the row at x -2036 (left 1956, right 2756): a goods slides out when it reaches
  // into 720 points right of left and starts before right + 80, so 1237 to 2757 slide.
  const Vector<GoodsView*> old = restingRow(901, 40, SHOP_REFRESH_POINT, -2036);
  row->refreshShow(goodsList(1001, 1), SHOP_REFRESH_POINT_SLIDE);
  for (int i = 0; i < 40; ++i) {
    const float x = 37.0f + 80.0f * static_cast<float>(i);
    const bool near = x > 1236 && x < 2836;
    EXPECT_EQ(old.at(i)->getParent() != nullptr, near) << "old goods at " << x;
  }
}

}  // namespace
