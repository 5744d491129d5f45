#include "GalleryFixture.h"
#include "ui/TipsFlutterManager.h"

#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsGrant.h"
#include "items/GoodsView.h"
#include "items/ItemsGoodsSource.h"
#include "ui/GoodsInfoSource.h"

#include "ui/BillhintLayer.h"
#include "ui/GetGoodsLayer.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/RewardLayer.h"
#include "ui/SharedApi.h"
#include "ui/SoundController.h"
#include "ui/TotalLayer.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

USING_NS_CC;

namespace {

// Goods records of parts the content has no goods of; every other id is the goods model's.
class FixtureGoods : public GoodsInfoSource {
 public:
  std::optional<GoodsInfo> findGoods(int goodsId) const override
  {
    const auto found = records.find(goodsId);
    return found != records.end() ? std::optional<GoodsInfo>(found->second) : model()->findGoods(goodsId);
  }
  int countOf(int goodsId) const override { return model()->countOf(goodsId); }
  bool useGoods(int goodsId, int count) override { return model()->useGoods(goodsId, count); }
  std::map<int, GoodsInfo> records;

 private:
  static GoodsInfoSource* model() { return ItemsGoodsSource::getInstance(); }
};

class RewardPopupTest : public GalleryFixture {
 protected:
  void SetUp() override
  {
    GalleryFixture::SetUp();
    // The gallery opens on its tip page: its floating tip is not part of the reward screens.
    if (Node* tip = _gallery->getChildByName(TipsFlutterManager::kNodeName)) tip->removeFromParent();
    _screen = Node::create();
    _gallery->addChild(_screen);
  }
  void TearDown() override
  {
    GoodsInfoSource::setInstance(nullptr);
    GalleryFixture::TearDown();
  }

  GoodsInfo equipment(int id, int part, int atkMin = 0, int atkMax = 0)
  {
    GoodsInfo goods;
    goods.goodsId = id;
    goods.name = "sample";
    goods.iconFrame = "icon_0000_fork.png";
    goods.goodsType = 0;
    goods.equipmentPart = part;
    goods.atkMin = atkMin;
    goods.atkMax = atkMax;
    goods.defence = 4;
    goods.hp = 9;
    _fixture.records[id] = goods;
    GoodsInfoSource::setInstance(&_fixture);
    return goods;
  }

  // A goods kind as the goods tables describe it.
  static GoodsInfo tableGoods(int id)
  {
    auto goods = ItemsGoodsSource::getInstance()->findGoods(id);
    EXPECT_TRUE(goods.has_value()) << id;
    return goods.value_or(GoodsInfo());
  }

  int cardsOnScreen() const
  {
    int count = 0;
    for (Node* child : _screen->getChildren()) count += child->getName() == GetGoodsLayer::kName ? 1 : 0;
    return count;
  }

  Node* _screen = nullptr;
  FixtureGoods _fixture;
};

TEST_F(RewardPopupTest, GoodsCardSlidesInAndAutoHides)
{
  GetGoodsLayer* card = GetGoodsLayer::showInScreen(_screen, tableGoods(WidgetGalleryScene::kSword), true);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->getLocalZOrder(), 996);
  EXPECT_LT(card->getContainer()->getPositionX(), 0) << "starts off the left edge";
  run(0.3f);
  EXPECT_GT(card->getContainer()->getPositionX(), 0);
  saveShot("obtained_goods_card");
  run(1.6f);
  EXPECT_EQ(cardsOnScreen(), 0) << "slid out and removed after 1.6 s";
}

// The card's parts stand where the layout puts them, measured from the node tree: the banner hangs
// 145 points under the top of the safe area, off the left edge, and slides in until its left edge is
// 10 points off the screen; it slides back out the same way.
TEST_F(RewardPopupTest, GoodsCardLaysOutItsPartsOnTheBanner)
{
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  const float top = win().height - (safe.origin.y + safe.size.height);
  const auto scaledHeight = [](float scale) {
    Label* zero = Label::createWithBMFont("font_text_content.fnt", "0");
    zero->setScale(scale);
    return zero->getBoundingBox().size.height;
  };
  GetGoodsLayer* card = GetGoodsLayer::showInScreen(_screen, tableGoods(WidgetGalleryScene::kSword), false);
  ASSERT_NE(card, nullptr);
  Node* box = card->getContainer();
  Node* banner = box->getChildByName("Banner");
  Node* frame = box->getChildByName("QualityFrame");
  Node* icon = box->getChildByName("ScoreIcon");
  Node* name = box->getChildByName("GoodsName");
  Label* score = card->getScoreLabel();
  ASSERT_TRUE(banner && frame && icon && name && score);
  const Size b = banner->getContentSize();
  EXPECT_EQ(banner->getPosition(), Vec2::ZERO);
  EXPECT_NEAR(box->getPositionX(), -b.width / 2, 0.01f);
  EXPECT_NEAR(box->getPositionY(), win().height - b.height / 2 - 145 - top, 0.01f);
  EXPECT_EQ(frame->getPosition(), Vec2(0, 42));
  const Size i = icon->getContentSize();
  EXPECT_FLOAT_EQ(score->getScale(), 0.5f);
  const float pair = i.width + score->getBoundingBox().size.width;
  EXPECT_NEAR(icon->getPositionX(), i.width / 2 - pair / 2, 0.01f);
  EXPECT_NEAR(icon->getPositionY(), b.height / 2 - i.height / 2 - 36, 0.01f);
  EXPECT_NEAR(score->getPositionX(), icon->getPositionX() + i.width / 2 + score->getBoundingBox().size.width / 2, 0.01f);
  EXPECT_EQ(score->getPositionY(), icon->getPositionY());
  EXPECT_FLOAT_EQ(name->getScale(), 0.7f);
  EXPECT_NEAR(name->getPositionX(), 0, 0.01f);
  EXPECT_NEAR(name->getPositionY(), 42 - frame->getContentSize().height / 2 - name->getBoundingBox().size.height / 2 + 8, 0.01f);
  const float line = scaledHeight(0.7f);
  EXPECT_EQ(card->getLine(0)->getPosition(), Vec2(0, -53));
  EXPECT_NEAR(card->getLine(1)->getPositionX(), 0, 0.01f);
  EXPECT_NEAR(card->getLine(1)->getPositionY(), -53 - line / 2 - line / 2, 0.01f);
  EXPECT_FLOAT_EQ(card->getLine(0)->getScale(), 0.7f);

  run(0.3f);
  EXPECT_NEAR(box->getPositionX(), b.width / 2 - 10, 0.01f) << "the banner's left edge 10 points off the screen";
  EXPECT_NEAR(box->getPositionY(), win().height - b.height / 2 - 145 - top, 0.01f);
  card->retain();
  card->hideAnim(0);
  run(0.1f);
  EXPECT_LT(box->getPositionX(), b.width / 2 - 10);
  run(0.2f);
  EXPECT_NEAR(box->getPositionX(), -b.width / 2, 0.01f);
  EXPECT_EQ(card->getParent(), nullptr) << "removed once it has slid out";
  card->release();

  // An item shows its description under the banner's centre instead of the two lines.
  GoodsInfo potion = tableGoods(WidgetGalleryScene::kPotion);
  ASSERT_TRUE(potion.goodsType == 1 || potion.goodsType == 2);
  GetGoodsLayer* itemCard = GetGoodsLayer::createWithGoods(potion, false);
  auto* description = dynamic_cast<Label*>(itemCard->getContainer()->getChildByName("Description"));
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->getPosition(), Vec2(0, -70));
  EXPECT_FLOAT_EQ(description->getScale(), 0.7f);
  EXPECT_FLOAT_EQ(description->getMaxLineWidth(), b.width - 50);
  EXPECT_EQ(itemCard->getLine(0), nullptr);

  // Pet equipment carries the claw mark in the frame's upper left corner.
  GetGoodsLayer* petCard = GetGoodsLayer::createWithGoods(equipment(30100, 12), false);
  Node* petFrame = petCard->getContainer()->getChildByName("QualityFrame");
  Node* claw = petFrame ? petFrame->getChildByName("ClawMark") : nullptr;
  ASSERT_NE(claw, nullptr);
  const Size m = claw->getContentSize();
  EXPECT_EQ(claw->getPosition(), Vec2(m.width / 2 + 8, petFrame->getContentSize().height - m.height / 2 - 8));
  EXPECT_EQ(GetGoodsLayer::createWithGoods(equipment(30101, 7), false)->getContainer()->getChildByName("QualityFrame")->getChildByName("ClawMark"), nullptr);
}

TEST_F(RewardPopupTest, NewCardReplacesTheOldAndItsPendingSlideOut)
{
  GetGoodsLayer::showInScreen(_screen, tableGoods(WidgetGalleryScene::kSword), true);
  run(1.0f);
  GetGoodsLayer* second = GetGoodsLayer::showInScreen(_screen, tableGoods(WidgetGalleryScene::kArmour), false);
  EXPECT_EQ(cardsOnScreen(), 1);
  run(2.0f);
  ASSERT_EQ(cardsOnScreen(), 1) << "the old card's slide-out does not remove its successor";
  EXPECT_EQ(_screen->getChildByName(GetGoodsLayer::kName), second);
}

TEST_F(RewardPopupTest, EquipmentLinesByPart)
{
  const std::string attack = LocalString::getLocalString("511001");
  const std::string defence = LocalString::getLocalString("511003");
  const std::string life = LocalString::getLocalString("511002");
  struct Case {
    int part, atkMin, atkMax;
    std::string first, second;
  };
  const Case cases[] = {
      {1, 0, 0, attack + " 0", LocalString::getLocalString("512004")},
      {1, 3, 7, attack + " 3-7", LocalString::getLocalString("512004")},
      {11, 3, 7, attack + " 3-7", ""},
      {4, 0, 0, defence + " 4", life + " 9"},
      {13, 0, 0, defence + " 4", life + " 9"},
      {8, 3, 7, "", ""},
      {14, 3, 7, "", ""},
  };
  int id = 30000;
  for (const Case& c : cases) {
    GetGoodsLayer* card = GetGoodsLayer::createWithGoods(equipment(++id, c.part, c.atkMin, c.atkMax), false);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getLine(0)->getString(), c.first) << "part " << c.part;
    EXPECT_EQ(card->getLine(1)->getString(), c.second) << "part " << c.part;
  }
  // The weapon's second line is the grade of its rate.
  const std::pair<float, const char*> grades[] = {{0.75f, "512004"}, {1.2f, "512005"}, {1.21f, "512006"}};
  for (const auto& [rate, grade] : grades) {
    GoodsInfo weapon = equipment(++id, 1, 3, 7);
    weapon.speed = rate;
    GetGoodsLayer* card = GetGoodsLayer::createWithGoods(weapon, false);
    EXPECT_EQ(card->getLine(1)->getString(), LocalString::getLocalString(grade)) << rate;
  }
}

// When the card has slid in it asks for the item bar's guide of its goods, or the one-time
// novice guide for a goods of type 2.
TEST_F(RewardPopupTest, TheSlidInCardStartsTheGuideOfItsGoods)
{
  std::vector<int> barGuides;
  std::vector<int> noviceGuides;
  GuideHooks::setItemBarGuide([&](int type) { barGuides.push_back(type); });
  GuideHooks::setNoviceGuide([&](int id, const Vec2&) { noviceGuides.push_back(id); });
  constexpr int kItemGuide = 1000025;
  DataController::setIsFinishGuide(kItemGuide, false);
  struct Case {
    int goodsType, itemTableType;
    std::vector<int> bar, novice;
  };
  const Case cases[] = {
      {0, 0, {2}, {}},
      {1, 0, {1}, {}},
      {1, 2, {5}, {}},
      {2, 2, {5}, {}},
      {2, 1, {}, {kItemGuide}},
  };
  for (const Case& c : cases) {
    barGuides.clear();
    noviceGuides.clear();
    GoodsInfo goods = tableGoods(WidgetGalleryScene::kPotion);
    goods.goodsType = c.goodsType;
    goods.itemTableType = c.itemTableType;
    GetGoodsLayer::showInScreen(_screen, goods, false);
    EXPECT_TRUE(barGuides.empty() && noviceGuides.empty()) << "not before it has slid in";
    run(0.3f);
    EXPECT_EQ(barGuides, c.bar) << "goods type " << c.goodsType << ", table type " << c.itemTableType;
    EXPECT_EQ(noviceGuides, c.novice) << "goods type " << c.goodsType << ", table type " << c.itemTableType;
  }
  // Once its flag is set, the novice guide is not shown again.
  DataController::setIsFinishGuide(kItemGuide, true);
  noviceGuides.clear();
  GoodsInfo goods = tableGoods(WidgetGalleryScene::kPotion);
  goods.goodsType = 2;
  goods.itemTableType = 1;
  GetGoodsLayer::showInScreen(_screen, goods, false);
  run(0.3f);
  EXPECT_TRUE(noviceGuides.empty());
  DataController::setIsFinishGuide(kItemGuide, false);
  GuideHooks::setItemBarGuide(nullptr);
  GuideHooks::setNoviceGuide(nullptr);
}

RunRewardInfo runWithGoods(int count)
{
  RunRewardInfo run;
  run.inDungeon = true;
  run.goods.assign(count, RunRewardInfo::Goods{WidgetGalleryScene::kSword, nullptr});
  return run;
}

TEST_F(RewardPopupTest, GoodsGridArrowsFollowTheRows)
{
  struct Case {
    int goods;
    float gridHeight;
    bool downArrow;
  };
  const Case cases[] = {{0, -8, false}, {18, 232, false}, {19, 312, true}};
  for (const Case& c : cases) {
    RewardLayer* layer = RewardLayer::create(0, runWithGoods(c.goods));
    EXPECT_EQ(layer->getScrollView()->getContainer()->getContentSize().height, c.gridHeight) << c.goods;
    EXPECT_FALSE(layer->getUpArrow()->isVisible()) << c.goods;
    EXPECT_EQ(layer->getDownArrow()->isVisible(), c.downArrow) << c.goods;
  }

  RewardLayer* layer = RewardLayer::create(0, runWithGoods(19));
  auto* view = layer->getScrollView();
  view->setContentOffset(Vec2(0, 0));
  EXPECT_TRUE(layer->getUpArrow()->isVisible()) << "at the bottom";
  EXPECT_FALSE(layer->getDownArrow()->isVisible());
  view->setContentOffset(Vec2(0, -40));
  EXPECT_TRUE(layer->getUpArrow()->isVisible() && layer->getDownArrow()->isVisible()) << "in between";
  // Back at the top, an offset of exactly 234 - 312: the up arrow goes again.
  view->setContentOffset(Vec2(0, 234 - 312));
  EXPECT_FALSE(layer->getUpArrow()->isVisible()) << "at the top";
  EXPECT_TRUE(layer->getDownArrow()->isVisible());
}

TEST_F(RewardPopupTest, RunesShowTheirCounts)
{
  struct Case {
    int type, difference, count;
  };
  const Case cases[] = {{1, 4, 0}, {1, 5, 1}, {2, 3, 1}, {3, -1, -1}, {4, 2, 2}, {5, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(RewardLayer::runeCount(c.type, c.difference), c.count);

  RunRewardInfo run;
  run.inDungeon = true;
  run.life = 4;
  run.attack = 2;
  RewardLayer* layer = RewardLayer::create(1, run);
  auto runeLabel = [&](int type) {
    return static_cast<Label*>(layer->getChildByName("rune" + std::to_string(type))->getChildByName("count"))->getString();
  };
  EXPECT_EQ(runeLabel(1), "x0");
  EXPECT_EQ(runeLabel(3), "x2");
  auto* resting = static_cast<spine::SkeletonAnimation*>(layer->getChildByName("rune1")->getChildByName("skeleton"));
  ASSERT_NE(resting, nullptr);
  EXPECT_EQ(resting->getTimeScale(), 0.f) << "a rune below 1 rests on its open pose";
}

// The summary's fourth row (the explorer's diamonds) shows unless the explorer's goods are still
// to come, and the rows close up when it is left out.
TEST_F(RewardPopupTest, TheSummaryShowsTheExplorerRowUnlessItsGoodsArePending)
{
  struct Case {
    int kind;
    bool explorer;
    int level;
    bool fourthRow;
    float row1;  // design height of the first value row
  };
  const Case cases[] = {{1, false, 0, true, 930}, {1, true, 3, true, 930}, {1, true, 1, false, 925},
                        {1, true, 2, false, 925}, {0, false, 0, false, 950}, {0, true, 3, false, 950}};
  const Director* director = Director::getInstance();
  const float height = director->getWinSize().height;
  const Rect safe = director->getSafeAreaRect();
  const float inset = height - (safe.origin.y + safe.size.height);
  for (const Case& c : cases) {
    RunRewardInfo run;
    run.inDungeon = true;
    run.explorer = c.explorer;
    run.explorerLevel = c.level;
    run.explorerCount = 40;
    RewardLayer* layer = RewardLayer::create(c.kind, run);
    Node* row = layer->getChildByName("row1200007");
    ASSERT_EQ(row != nullptr, c.fourthRow) << c.kind << " " << c.level;
    if (row) {
      EXPECT_EQ(static_cast<Label*>(row->getChildren().at(1))->getString(), "40");
      EXPECT_NEAR(row->getPositionY(), 840 * height / 1136 - inset, 0.01f);
    }
    EXPECT_NEAR(layer->getChildByName("row513002")->getPositionY(), c.row1 * height / 1136 - inset, 0.01f)
        << c.kind << " " << c.level;
  }
}

TEST_F(RewardPopupTest, TownShowsZerosAndTheExplorerGoodsOnce)
{
  RunRewardInfo run = runWithGoods(3);
  run.inDungeon = false;
  run.experienceGained = 50;
  run.levelsGained = 2;
  run.goldGained = 30;
  run.attack = 3;
  run.life = 10;
  run.explorer = true;
  run.explorerLevel = 2;
  run.explorerGoodsId = WidgetGalleryScene::kPotion;
  const auto shown = [](RewardLayer* layer, const char* row) {
    return static_cast<Label*>(layer->getChildByName(std::string("row") + row)->getChildByName("value"))->getString();
  };
  const auto runeLabel = [](RewardLayer* layer, int type) {
    return static_cast<Label*>(layer->getChildByName("rune" + std::to_string(type))->getChildByName("count"))->getString();
  };
  RewardLayer* town = RewardLayer::create(0, run);
  EXPECT_EQ(town->getScrollView()->getContainer()->getChildrenCount(), 2) << "only the explorer goods and its effect";
  for (const char* row : {"513002", "513003", "513004"}) {
    EXPECT_EQ(shown(town, row), "0") << row << ": nothing is gained in town";
  }
  for (int type = 1; type <= 5; ++type) {
    EXPECT_EQ(runeLabel(town, type), "x0") << type;
  }
  run.inDungeon = true;
  RewardLayer* dungeon = RewardLayer::create(0, run);
  EXPECT_EQ(shown(dungeon, "513002"), "50");
  EXPECT_EQ(shown(dungeon, "513003"), "2");
  EXPECT_EQ(shown(dungeon, "513004"), "30");
  EXPECT_EQ(runeLabel(dungeon, 3), "x3");
  EXPECT_EQ(runeLabel(dungeon, 1), "x2") << "one life rune per 5 points";
  run.inDungeon = false;

  run.inDungeon = true;
  run.explorerLevel = 1;
  run.goods.push_back({WidgetGalleryScene::kPotion, nullptr});
  RewardLayer* levelOne = RewardLayer::create(1, run);
  EXPECT_EQ(levelOne->getScrollView()->getContainer()->getChildrenCount(), 4) << "already listed: not added again";
  run.explorerLevel = 2;
  RewardLayer* levelTwo = RewardLayer::create(1, run);
  EXPECT_EQ(levelTwo->getScrollView()->getContainer()->getChildrenCount(), 6) << "added with its effect";
}

// The effect marks the goods whose have id the explorer reward keeps: at level 1 a goods of the
// explorer's kind already listed is not added again, and carries the effect when it is the one
// the reward named; another of the same kind does not.
TEST_F(RewardPopupTest, TheExplorerEffectMarksTheGoodsOfTheRewardsHaveId)
{
  RunRewardInfo run = runWithGoods(2);
  run.inDungeon = true;
  run.explorer = true;
  run.explorerLevel = 1;
  run.explorerGoodsId = WidgetGalleryScene::kPotion;
  run.explorerRewardHaveId = 77;
  const auto effectAt = [](RewardLayer* layer) -> Node* {
    return layer->getScrollView()->getContainer()->getChildByName("explorerEffect");
  };
  run.goods.push_back({WidgetGalleryScene::kPotion, nullptr, 76});
  RewardLayer* other = RewardLayer::create(1, run);
  EXPECT_EQ(other->getScrollView()->getContainer()->getChildrenCount(), 3) << "not added again";
  EXPECT_EQ(effectAt(other), nullptr) << "the listed one is another goods";

  run.goods.push_back({WidgetGalleryScene::kPotion, nullptr, 77});
  RewardLayer* named = RewardLayer::create(1, run);
  Node* effect = effectAt(named);
  ASSERT_NE(effect, nullptr);
  // Under the fourth goods: column 3 of the first row, 80 points a cell, one point left and down.
  EXPECT_EQ(effect->getPosition(), Vec2(3.5f * 80 - 1, 80 * 0.5f - 4 - 1));

  // At level 2 the explorer's goods are made again; the reward keeps the new have id.
  run.explorerLevel = 2;
  run.makeExplorerGoods = [] { return std::optional<RunRewardInfo::Goods>({WidgetGalleryScene::kPotion, nullptr, 90}); };
  RewardLayer* remade = RewardLayer::create(1, run);
  ASSERT_NE(effectAt(remade), nullptr);
  EXPECT_EQ(effectAt(remade)->getPosition(), Vec2(4.5f * 80 - 1, 80 * 0.5f - 4 - 1)) << "under the appended one only";
}

// Each goods of the grid is its goods view, scaled 0.9 with the new mark hidden: the stack count,
// the strengthen level and the lock show as in the bag. The explorer's goods is made when the
// grid takes it in, marked gold point, and the explorer reward keeps its have id.
TEST_F(RewardPopupTest, TheGridShowsEachGoodsAsItsViewWithItsBadges)
{
  EquipmentManager* manager = EquipmentManager::getInstance();
  GoodsData* armour = manager->createGoodsData(1, WidgetGalleryScene::kArmour, true, false);
  ASSERT_NE(armour, nullptr);
  armour->setStrengthenLevel(3);
  armour->setStoredMarks(false, false, true, true);
  GoodsData* potions = manager->createGoodsData(1, WidgetGalleryScene::kPotion, true, false);
  ASSERT_NE(potions, nullptr);
  potions->setHaveNumRaw(7);
  potions->setStoredMarks(false, false, false, true);

  HeroManager* heroes = HeroManager::getInstance();
  heroes->wasExplorer = true;
  heroes->explorerLevel = 2;
  heroes->explorerGoodsId = WidgetGalleryScene::kSword;
  heroes->explorerRewardHaveId = 0;
  RunRewardInfo run = heroes->runRewardInfo(false);
  run.inDungeon = true;
  run.goods = {goodsgrant::rewardGoods(armour), goodsgrant::rewardGoods(potions)};
  RewardLayer* layer = RewardLayer::create(0, run);
  std::vector<GoodsView*> views;
  for (Node* child : layer->getScrollView()->getContainer()->getChildren()) {
    if (auto* view = dynamic_cast<GoodsView*>(child)) views.push_back(view);
  }
  ASSERT_EQ(views.size(), 3u) << "the run's two goods, then the explorer's";
  for (GoodsView* view : views) {
    EXPECT_FLOAT_EQ(view->getScale(), 0.9f);
    EXPECT_TRUE(!view->getNewMark() || !view->getNewMark()->isVisible()) << "no new mark in the grid";
  }
  EXPECT_EQ(views[0]->getGoodsData(), armour);
  ASSERT_NE(views[0]->getLevelLabel(), nullptr);
  EXPECT_EQ(views[0]->getLevelLabel()->getString(), "+3");
  EXPECT_NE(views[0]->getLockMark(), nullptr);
  EXPECT_EQ(views[0]->getCountLabel(), nullptr) << "a piece of equipment has no count";
  ASSERT_NE(views[1]->getCountLabel(), nullptr);
  EXPECT_EQ(views[1]->getCountLabel()->getString(), "7");
  EXPECT_EQ(views[1]->getLockMark(), nullptr);
  GoodsData* explorerGoods = views[2]->getGoodsData();
  EXPECT_EQ(explorerGoods->getGoodsId(), WidgetGalleryScene::kSword);
  EXPECT_TRUE(explorerGoods->wasGoldPoint());
  EXPECT_NE(heroes->explorerRewardHaveId, 0);
  EXPECT_EQ(heroes->explorerRewardHaveId, explorerGoods->getHaveId());
  heroes->wasExplorer = false;
  heroes->explorerGoodsId = 0;
  heroes->explorerRewardHaveId = 0;
}

int differ(const Color4B& a, const Color4B& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The attribute runes (the bag's papers page, the summary and the floors' pickups) are pictures: each
// draws inside its square and leaves the square's corners to the page, and no two look alike.
TEST_F(RewardPopupTest, TheRunesArePicturesOfTheirOwnNotBoards)
{
  RewardLayer* layer = RewardLayer::create(0, RunRewardInfo());
  _screen->addChild(layer);
  run(0.5f);
  constexpr int kSide = 56;  // the rune's picture, centred 20 above its skeleton
  // Each rune's picture: its colour where it draws, nothing elsewhere.
  std::vector<std::vector<Color4B>> looks;
  for (int type = 1; type <= 5; ++type) {
    SCOPED_TRACE("rune " + std::to_string(type));
    auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(layer->getChildByName("rune" + std::to_string(type))->getChildByName("skeleton"));
    ASSERT_NE(skeleton, nullptr);
    const Vec2 centre = skeleton->convertToWorldSpace(Vec2(0, 20));
    const auto grab = [&] {
      std::vector<Color4B> pixels;
      for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) pixels.push_back(_driver.readPixel(centre + Vec2(x - kSide / 2 + 0.5f, y - kSide / 2 + 0.5f)));
      }
      return pixels;
    };
    const std::vector<Color4B> shown = grab();
    skeleton->setVisible(false);
    _driver.step(1);
    const std::vector<Color4B> bare = grab();
    skeleton->setVisible(true);
    _driver.step(1);
    std::vector<Color4B> look(shown.size(), Color4B(0, 0, 0, 0));
    int drawn = 0;
    int corner[4] = {0, 0, 0, 0};
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const Color4B c = shown[y * kSide + x], o = bare[y * kSide + x];
        if (differ(c, o) <= 12) continue;
        ++drawn;
        look[y * kSide + x] = c;
        if ((x < 6 || x >= kSide - 6) && (y < 6 || y >= kSide - 6)) ++corner[(x < 6 ? 0 : 1) + (y < 6 ? 0 : 2)];
      }
    }
    EXPECT_GT(drawn, kSide * kSide / 4) << "the rune draws a picture";
    int coveredCorners = 0;
    for (int c : corner) coveredCorners += c > 18;
    EXPECT_LE(coveredCorners, 2) << "the rune fills its square to the corners: a board";
    looks.push_back(look);
  }
  for (size_t i = 0; i < looks.size(); ++i) {
    for (size_t j = i + 1; j < looks.size(); ++j) {
      int either = 0, unlike = 0;
      for (size_t k = 0; k < looks[i].size(); ++k) {
        const Color4B &a = looks[i][k], &b = looks[j][k];
        if (!a.a && !b.a) continue;
        ++either;
        unlike += a.a != b.a || differ(a, b) > 90;
      }
      EXPECT_GT(unlike * 4, either) << "runes " << i + 1 << " and " << j + 1 << " look alike: " << unlike << " of " << either;
    }
  }
  saveShot("reward_runes");
}

// The five runes stand s apart around the middle: 96 on the bag's page, 92 in the summary.
TEST_F(RewardPopupTest, RunesStandAtTheirSpacingByKind)
{
  for (const auto& [kind, spacing] : {std::pair<int, float>{0, 96.f}, {1, 92.f}}) {
    RewardLayer* layer = RewardLayer::create(kind, RunRewardInfo());
    const int order[] = {3, 4, 1, 2, 5};  // attack, defence, life, mana, intelligence
    for (int i = 0; i < 5; ++i) {
      Node* rune = layer->getChildByName("rune" + std::to_string(order[i]));
      ASSERT_NE(rune, nullptr);
      EXPECT_FLOAT_EQ(rune->getPositionX(), win().width / 2 + (i - 2) * spacing) << "kind " << kind << " rune " << i;
    }
  }
}

// The goods section on a phone: its lower caption at 493 (bag page) or 573 (summary), the panel's
// left edge half its width left of the middle at 217 or 300; each line above stands 10 points clear
// of the drawn top of the one below (the title's words and ornaments, the captions as scaled); the
// summary hides the upper caption and puts the title on the lower one.
TEST_F(RewardPopupTest, TheGoodsSectionStacksItsTitleAndCaptionsOverThePanel)
{
  ASSERT_FALSE(SharedApi::IsIPad());
  for (const auto& [kind, lowerY, panelY] : {std::tuple{0, 493.f, 217.f}, {1, 573.f, 300.f}}) {
    SCOPED_TRACE(kind);
    RewardLayer* layer = RewardLayer::create(kind, RunRewardInfo());
    auto* lower = dynamic_cast<Label*>(layer->getChildByName("goodsCaption2"));
    auto* upper = dynamic_cast<Label*>(layer->getChildByName("goodsCaption1"));
    Node* title = layer->getChildByName("goodsTitle");
    Node* panel = layer->getChildByName("goodsPanel");
    ASSERT_TRUE(lower && upper && title && panel);
    const float middle = win().width / 2;
    EXPECT_EQ(lower->getPosition(), Vec2(middle, lowerY));
    EXPECT_EQ(panel->getPosition(), Vec2(middle - panel->getContentSize().width / 2, panelY));
    EXPECT_FLOAT_EQ(lower->getScale(), 0.8f);
    const auto bottom = [](const Node* line) { return line->getBoundingBox().getMinY(); };
    const auto top = [](const Node* line) { return line->getBoundingBox().getMaxY(); };
    EXPECT_NEAR(bottom(upper) - top(lower), 10, 0.01f);
    EXPECT_EQ(upper->isVisible(), kind == 0);
    const Label* below = kind == 0 ? upper : lower;
    EXPECT_FLOAT_EQ(title->getPositionX(), middle);
    // Every part of the title (its words, the two ornaments) stands at least 10 clear of the caption.
    float lowest = 1e9f;
    for (Node* part : title->getChildren()) lowest = std::min(lowest, title->getPositionY() + part->getBoundingBox().getMinY());
    EXPECT_NEAR(lowest - top(below), 10, 0.01f);
  }
}

TEST_F(RewardPopupTest, SummaryReturnsOnceAndIgnoresTheBackKey)
{
  // Three potions in the bag, kept in memory only.
  EquipmentManager* bag = EquipmentManager::getInstance();
  bag->setWhriteToDb(false);
  GoodsData* potions = bag->createGoodsData(1, WidgetGalleryScene::kPotion, true, false);
  ASSERT_NE(potions, nullptr);
  potions->setHaveNumRaw(3);
  ASSERT_TRUE(bag->addGoods(1, potions, false));
  GoodsInfoSource* goods = GoodsInfoSource::getInstance();
  int leaves = 0;
  TotalLayer* summary = TotalLayer::create(WidgetGalleryScene::kPotion, runWithGoods(4), [&]() { ++leaves; });
  _gallery->addChild(summary, 999);
  _driver.step();
  _driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  EXPECT_EQ(summary->getParent(), _gallery) << "the back key leaves the summary on screen";
  saveShot("reward_summary");

  Node* returnButton = _driver.findNode(TotalLayer::kReturnButtonTag);
  ASSERT_NE(returnButton, nullptr);
  summary->clickFunction(returnButton);
  summary->clickFunction(returnButton);
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(goods->countOf(WidgetGalleryScene::kPotion), 2) << "one item consumed from the bag";
  EXPECT_TRUE(goods->useGoods(WidgetGalleryScene::kPotion, 2));
  bag->setWhriteToDb(true);
  EXPECT_EQ(TotalLayer::getCurrent(), nullptr);
  _driver.step();
}

// The summary's background keeps its width and is stretched to 960/1136 of the window under the top
// inset; the share bar and the return button stand at their fractions of the height. Opening it
// stops every sound and plays sound 137.
TEST_F(RewardPopupTest, SummaryLaysOutItsBackgroundShareBarAndButtonByTheWindowHeight)
{
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  const float w = win().width;
  const float h = win().height;
  const float top = h - (safe.origin.y + safe.size.height);
  Node* share = nullptr;
  TotalLayer::installShareBar([&share] { return share = Node::create(); });
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  TotalLayer* summary = TotalLayer::create(0, runWithGoods(2), nullptr);
  SoundController::setRequestListener({});
  TotalLayer::installShareBar(nullptr);
  _gallery->addChild(summary, 999);
  _driver.step();
  EXPECT_EQ(sounds, std::vector<int>{137});

  Node* background = summary->getChildByName("SummaryBackground");
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->getPosition(), Vec2(w / 2, h * 553 / 1136));
  EXPECT_FLOAT_EQ(background->getScaleX(), 1.0f);
  EXPECT_NEAR(background->getBoundingBox().size.height, (h - top) * 960 / 1136, 0.01f);
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->getParent(), summary);
  EXPECT_EQ(share->getPosition(), Vec2(0, h * 243 / 1136));
  Node* menu = summary->getChildByName("ReturnMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getPosition(), Vec2(w / 2, h * 144 / 1136));
  EXPECT_EQ(menu->getChildByTag(TotalLayer::kReturnButtonTag), _driver.findNode(TotalLayer::kReturnButtonTag));
  // Drawn in the order dim, background, popup, share bar, button, all at z-order 0.
  std::vector<Node*> order;
  for (Node* child : summary->getChildren()) {
    EXPECT_EQ(child->getLocalZOrder(), 0);
    order.push_back(child);
  }
  const auto at = [&order](Node* node) { return std::find(order.begin(), order.end(), node) - order.begin(); };
  EXPECT_LT(at(background), at(share));
  EXPECT_LT(at(share), at(menu));
  summary->clickFunction(_driver.findNode(TotalLayer::kReturnButtonTag));
  EXPECT_EQ(TotalLayer::getCurrent(), nullptr);
  _driver.step();
}

TEST_F(RewardPopupTest, SummaryBlocksTouchesBelowIt)
{
  int presses = 0;
  auto* below = MenuItemLabel::create(Label::createWithBMFont("font_title.fnt", "below"), [&](Ref*) { ++presses; });
  auto* menu = Menu::create(below, nullptr);
  menu->setPosition(win().width / 2, win().height - 100);
  _gallery->addChild(menu, 10);
  _gallery->addChild(TotalLayer::create(0, RunRewardInfo(), nullptr), 999);
  _driver.step();
  _driver.tap(Vec2(win().width / 2, win().height - 100));
  _driver.step();
  EXPECT_EQ(presses, 0);
}

TEST_F(RewardPopupTest, BillHintShowsThePendingRestores)
{
  int pending = 0;
  BillhintLayer::setRestoreCounter([&]() { return pending; });
  BillhintLayer* hint = BillhintLayer::create(nullptr);
  _gallery->addChild(hint, 995);
  _driver.step();
  EXPECT_FALSE(hint->getMenu()->isVisible());
  pending = 2;
  run(1.1f);
  EXPECT_TRUE(hint->getMenu()->isVisible());
  EXPECT_EQ(hint->getCountLabel()->getString(), "2");
  saveShot("bill_hint_button");
  pending = 0;
  run(1.1f);
  EXPECT_FALSE(hint->getCountLabel()->isVisible());
  BillhintLayer::setRestoreCounter(nullptr);
}

// The button's right edge stands 20 points in from the window's, 300 above the visible origin; the
// badge sits on its top right corner 5 points higher, the count 4 points right of the badge's centre.
TEST_F(RewardPopupTest, BillHintStandsAtTheRightEdgeWithItsBadgeOnTheCorner)
{
  BillhintLayer::setRestoreCounter([] { return 3; });
  BillhintLayer* hint = BillhintLayer::create(nullptr);
  _gallery->addChild(hint, 995);
  _driver.step();
  auto* item = dynamic_cast<MenuItemSprite*>(hint->getMenu()->getChildren().at(0));
  ASSERT_NE(item, nullptr);
  const Size button = item->getNormalImage()->getContentSize();
  const Size badge = hint->getBadge()->getContentSize();
  ASSERT_GT(button.width, badge.width);
  const Vec2 p(win().width - 20, 300 + Director::getInstance()->getVisibleOrigin().y);
  const Vec2 centre = hint->convertToNodeSpace(item->convertToWorldSpace(Vec2(button.width / 2, button.height / 2)));
  EXPECT_NEAR(centre.x, p.x - button.width / 2, 0.01f);
  EXPECT_NEAR(centre.y, p.y, 0.01f);
  const Vec2 badgeAt = hint->getBadge()->getPosition();
  EXPECT_NEAR(badgeAt.x, p.x - badge.width / 2, 0.01f);
  EXPECT_NEAR(badgeAt.y, p.y + button.height / 2 - badge.height / 2 + 5, 0.01f);
  EXPECT_EQ(hint->getCountLabel()->getPosition(), badgeAt + Vec2(4, 0));
  EXPECT_EQ(hint->getCountLabel()->getString(), "3");
  // The pressed picture is the same frame at 1.1, kept centred on the button.
  Node* pressed = item->getSelectedImage();
  EXPECT_FLOAT_EQ(pressed->getScale(), 1.1f);
  const Rect box = pressed->getBoundingBox();
  EXPECT_NEAR(box.getMidX(), button.width / 2, 0.01f);
  EXPECT_NEAR(box.getMidY(), button.height / 2, 0.01f);
  BillhintLayer::setRestoreCounter(nullptr);
}

// A tap asks first; only the confirmation runs the owner's callback, and an owner without one
// is asked all the same.
TEST_F(RewardPopupTest, BillHintRunsItsOwnersCallbackOnlyWhenConfirmed)
{
  BillhintLayer::setRestoreCounter([] { return 1; });
  int runs = 0;
  BillhintLayer* hint = BillhintLayer::create([&] { ++runs; });
  _gallery->addChild(hint, 995);
  _driver.step();
  const auto tapAndAnswer = [&](BillhintLayer* layer, const char* answer) {
    Node* button = layer->getMenu()->getChildren().at(0);
    _driver.tap(button->convertToWorldSpace(Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2)));
    _driver.step(2);
    auto* content = dynamic_cast<Label*>(_driver.findNode("Content"));
    EXPECT_TRUE(content && content->getString() == LocalString::getLocalString("700083")) << "asked first";
    auto* item = dynamic_cast<MenuItem*>(_driver.findNode(answer));
    ASSERT_NE(item, nullptr) << answer;
    item->activate();
    _driver.step(2);
  };
  tapAndAnswer(hint, "CancelButton");
  EXPECT_EQ(runs, 0);
  tapAndAnswer(hint, "ConfirmButton");
  EXPECT_EQ(runs, 1);
  hint->removeFromParent();
  BillhintLayer* ownerless = BillhintLayer::create(nullptr);
  _gallery->addChild(ownerless, 995);
  _driver.step();
  tapAndAnswer(ownerless, "ConfirmButton");
  EXPECT_EQ(runs, 1);
  BillhintLayer::setRestoreCounter(nullptr);
}

}  // namespace
