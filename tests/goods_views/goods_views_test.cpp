// The goods detail box (header comparison, lines, modes, price, lock, arrows) and the goods icon
// view (badges, refresh, taps).
#include "app/AppDelegate.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "items/EquipmentData.h"
#include "items/GoodsDetailBox.h"
#include "items/GoodsIcon.h"
#include "items/GoodsRun.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SoundController.h"
#include "../support/FreshGameTables.h"
#include "../support/TestLanguages.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

// Builds goods detail boxes and goods icon views inside a running scene, then reads back their
// labels, sprites, positions and callbacks. The fixture opens fresh game tables, seeds the random
// source and runs a scene before a test body, so created equipment draws the same attributes from
// run to run. Box tests call buildDetail and then use the box's accessors; a further buildDetail
// on the same box replaces what the previous one showed. Icon view tests change the goods and call
// refreshView, or send touches through the driver. The sound listener, panel factory, search paths
// and locale outlive a single test, so the tests that set them put them back at their end.
USING_NS_CC;

namespace {

constexpr int kSword = 10001;
constexpr int kHelmet = 20001;
constexpr int kPotion = 90001;

// A hand-made goods of a test class, named and with the scroll's icon.
template <typename T>
T* madeGoods(const std::string& name)
{
  // The goods is autoreleased and nothing here retains it, so a caller may use the pointer only
  // within the current frame unless something else keeps it.
  auto* goods = new T();
  goods->init();
  goods->setName(name);
  goods->setIcon("icon_item_scroll.png");
  goods->autorelease();
  return goods;
}

// A goods without any line.
class PlainGoods : public GoodsData {
 public:
  static PlainGoods* make() { return madeGoods<PlainGoods>("Plain"); }
  // A goods of the id's kind (equipment or item) on the given part.
  static PlainGoods* onPart(int goodsId, int part)
  {
    PlainGoods* goods = make();
    // The id has to be set before updateGoodsType, which works out the goods' kind from it. The
    // part is then set by hand, so a test can pair a kind with a part that the tables would not
    // give it.
    goods->setGoodsId(goodsId);
    goods->updateGoodsType();
    goods->setPart(part);
    return goods;
  }
};

// A goods with more attribute lines than the box's scrolling area holds.
class LongGoods : public GoodsData {
 public:
  static LongGoods* make() { return madeGoods<LongGoods>("Long"); }
  std::optional<GoodsLines> getExtraAttributeLines() const override
  {
    GoodsLines lines;
    // Markers and lines are pushed in pairs, so index i of one belongs to index i of the other.
    // Thirty lines make the content taller than the viewport, which the arrow test asserts before
    // it relies on it.
    for (int i = 0; i < 30; ++i) {
      lines.markers.push_back("0");
      lines.lines.push_back("Line " + std::to_string(i));
    }
    return lines;
  }
};

// Keeps the reported pointers in call order, repeats included, so the size of the list is the
// number of reports. It does not own the goods.
class CountingListener : public GoodsDetailBoxListener {
 public:
  void onGoodsStateChanged(GoodsData* goods) override { reported.push_back(goods); }
  std::vector<GoodsData*> reported;
};

class GoodsViewsTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    // A fixed seed makes the attribute draws repeatable. It is set after the tables are opened and
    // before a test body creates any goods.
    RandomSource::getInstance()->seed(31);
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  EquipmentData* equipment(int goodsId)
  {
    EquipmentData* made = EquipmentData::create(1, goodsId, false, false);
    // A failed creation is only recorded here and the null is still returned, so a caller that
    // must not go on with null needs its own ASSERT.
    EXPECT_NE(made, nullptr) << goodsId;
    return made;
  }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
};

TEST_F(GoodsViewsTest, HeaderValuesAboveTheirBaseRecordTurnGreen)
{
  EquipmentData* plain = equipment(kHelmet);
  EquipmentData* better = equipment(kHelmet);
  ASSERT_TRUE(plain && better);
  // A created piece can carry values that differ from its base record, so both pieces are pinned
  // first. The plain one equals the record in both values; the better one is above it in hp by 1
  // and equal in defence, which shows that the colour is chosen per value and only for a strictly
  // higher one.
  plain->hp = plain->getBaseAttr()->hp;
  plain->defence = plain->getBaseAttr()->defence;
  better->hp = better->getBaseAttr()->hp + 1;
  better->defence = better->getBaseAttr()->defence;
  GoodsDetailBox* box = GoodsDetailBox::create(nullptr, 0);
  scene->addChild(box);

  box->buildDetail(plain, {}, 0);
  ASSERT_NE(box->headerValue("hp"), nullptr);
  EXPECT_EQ(box->headerValue("hp")->getString(), std::to_string(plain->hp));
  EXPECT_EQ(box->headerValue("hp")->getColor(), GoodsDetailBox::kTitleColour);
  EXPECT_EQ(box->headerValue("defence")->getColor(), GoodsDetailBox::kTitleColour);
  // headerValue returns null for a value that the current goods does not show, so a null check is
  // how the tests ask whether a value is absent.
  EXPECT_EQ(box->headerValue("atk_min"), nullptr);

  box->buildDetail(better, {}, 0);
  EXPECT_EQ(box->headerValue("hp")->getColor(), GoodsDetailBox::kHigherColour);
  EXPECT_EQ(box->headerValue("defence")->getColor(), GoodsDetailBox::kTitleColour);

  // A weapon shows its attack range and the grade word of its speed.
  EquipmentData* sword = equipment(kSword);
  // The same box is built again for a weapon, so the hp value left from the helmet has to be gone
  // as well.
  box->buildDetail(sword, {}, 0);
  EXPECT_EQ(box->headerValue("atk_min")->getString(), std::to_string(sword->atk_min));
  EXPECT_EQ(box->headerValue("atk_max")->getString(), std::to_string(sword->atk_max));
  EXPECT_EQ(box->headerValue("hp"), nullptr);
  // A weapon of type 3 (the start sword 10000) shows no header values.
  EquipmentData* start = equipment(10000);
  // Confirms the type from the tables first; otherwise the missing values below could have another
  // cause.
  ASSERT_EQ(start->getEquipType(), 3);
  box->buildDetail(start, {}, 0);
  EXPECT_EQ(box->headerValue("atk_min"), nullptr);
  EXPECT_EQ(box->headerValue("atk_max"), nullptr);
}

// The title's closing space shows between its last letter and the value: "Life 30", not "Life30".
TEST_F(GoodsViewsTest, EachHeaderValueStandsOneSpaceAfterItsTitle)
{
  GoodsDetailBox* box = GoodsDetailBox::create(nullptr, 0);
  scene->addChild(box);
  // Finds the title that belongs to a value: among the sibling labels on the same row (within half
  // a point) that end left of the value, it takes the one furthest right. Returns null when there
  // is none. The value itself is skipped, as it would otherwise match its own row.
  const auto titleBefore = [](Label* value) {
    Label* nearest = nullptr;
    for (Node* child : value->getParent()->getChildren()) {
      auto* label = dynamic_cast<Label*>(child);
      if (!label || label == value || std::abs(label->getPositionY() - value->getPositionY()) > 0.5f) continue;
      if (label->getBoundingBox().getMaxX() > value->getBoundingBox().getMinX() + 0.5f) continue;
      if (!nearest || label->getPositionX() > nearest->getPositionX()) nearest = label;
    }
    return nearest;
  };
  struct Case {
    int goodsId;
    const char* key;
  };
  for (const Case& c : {Case{kHelmet, "hp"}, Case{kHelmet, "defence"}, Case{kSword, "atk_min"}}) {
    box->buildDetail(equipment(c.goodsId), {}, 0);
    Label* value = box->headerValue(c.key);
    ASSERT_NE(value, nullptr) << c.key;
    Label* title = titleBefore(value);
    ASSERT_NE(title, nullptr) << c.key;
    ASSERT_EQ(title->getString().back(), ' ') << c.key << ": the title ends in its space";
    // The width of one space is the difference between the two probe strings, taken in the title's
    // own font and multiplied by the title's scale. If "a a" were 40 wide and "aa" 30, a title at
    // scale 0.7 would have a space of 7 points.
    Label* spaced = Label::createWithBMFont(title->getBMFontFilePath(), "a a");
    Label* joined = Label::createWithBMFont(title->getBMFontFilePath(), "aa");
    const float space = (spaced->getContentSize().width - joined->getContentSize().width) * title->getScale();
    // A space close to zero would fit within the half point tolerance below even if the gap were
    // missing, so it must be clearly wider than that.
    ASSERT_GT(space, 2.0f);
    // Measured between the two bounding boxes. For the gap to equal one space, the title's box
    // must end at its last letter although its string ends in a space.
    const float gap = value->getBoundingBox().getMinX() - title->getBoundingBox().getMaxX();
    EXPECT_NEAR(gap, space, 0.5f) << c.key << ": " << title->getString() << value->getString();
  }
}

TEST_F(GoodsViewsTest, ALongNameShrinksToTwoHundredAndTwentyPoints)
{
  GoodsDetailBox* box = GoodsDetailBox::create(nullptr, 0);
  scene->addChild(box);
  for (const std::string& name : {std::string("Plain"), std::string("A very long name that no banner of a goods could ever hold")}) {
    PlainGoods* goods = PlainGoods::make();
    goods->setName(name);
    box->buildDetail(goods, {}, 0);
    Label* shown = nullptr;
    for (Node* child : box->getBanner()->getChildren()) {
      // The name label has no accessor, so it is found among the banner's children by its text.
      if (auto* label = dynamic_cast<Label*>(child); label && label->getString() == name) shown = label;
    }
    ASSERT_NE(shown, nullptr) << name;
    const float width = shown->getBoundingBox().size.width;
    if (name == "Plain") {
      // A name that fits keeps the normal scale of 0.7. Only a name that would be wider than 220
      // points is scaled down further, until its scaled width is 220.
      EXPECT_FLOAT_EQ(shown->getScale(), 0.7f);
    } else {
      EXPECT_NEAR(width, 220.0f, 0.5f);
    }
  }
}

TEST_F(GoodsViewsTest, TheArrowsShowWhichEndOfTheLinesIsOutOfView)
{
  GoodsDetailBox* box = GoodsDetailBox::create(nullptr, 0);
  scene->addChild(box);
  box->buildDetail(LongGoods::make(), {}, 0);
  extension::ScrollView* area = box->getScrollView();
  ASSERT_NE(box->getUpArrow(), nullptr);
  ASSERT_NE(box->getDownArrow(), nullptr);
  // The offset that puts the top of the content at the top of the viewport. With a viewport 200
  // high and content 620 high it is -420; at 0 the bottom of the content is at the bottom of the
  // viewport. It is negative only when the content is taller than the viewport, hence the
  // assertion that follows.
  const float lowest = area->getViewSize().height - area->getContentSize().height;
  ASSERT_LT(lowest, 0.0f);
  struct Case {
    float offset;
    bool up;
    bool down;
  };
  // The content's beginning at the lowest offset, its end at 0.
  for (const Case& c : {Case{lowest, false, true}, Case{lowest + 1, true, true}, Case{-1, true, true}, Case{0, true, false}}) {
    area->setContentOffset(Vec2(0, c.offset), false);
    // The scroll callback is called by hand, so the arrows are worked out from the new offset
    // before they are read, without waiting for a frame. One point away from either end already
    // shows both arrows.
    box->scrollViewDidScroll(area);
    EXPECT_EQ(box->getUpArrow()->isVisible(), c.up) << c.offset;
    EXPECT_EQ(box->getDownArrow()->isVisible(), c.down) << c.offset;
  }
}

TEST_F(GoodsViewsTest, LinesFollowTheGoodsAttributeRecordsInTheirColour)
{
  EquipmentData* sword = equipment(kSword);
  GoodsDetailBox* box = GoodsDetailBox::create(nullptr, 0);
  scene->addChild(box);
  box->buildDetail(sword, {}, 0);
  const std::optional<GoodsLines> expected = sword->getExtraAttributeLines();
  const std::vector<Label*> lines = box->lineLabels();
  // A goods may return no lines at all, which counts as 0 here, so the assertion below fails
  // before expected is dereferenced.
  const size_t attributeLines = expected ? expected->lines.size() : 0;
  ASSERT_GT(attributeLines, 0u) << "the sword draws attributes of its rarity";
  // The box may add further lines, such as a quality line, after the attribute lines, so its count
  // may be larger but not smaller.
  ASSERT_GE(lines.size(), attributeLines);
  for (size_t i = 0; i < attributeLines; ++i) {
    EXPECT_EQ(lines[i]->getString(), expected->lines[i]);
    EXPECT_EQ(lines[i]->getColor(), GoodsDetailBox::kAttributeColour);
    if (i > 0) {
      // The y axis points up, so a later line has the smaller y.
      EXPECT_LT(lines[i]->getPositionY(), lines[i - 1]->getPositionY());
    }
  }

  // No lines at all: content 20 high and no arrows.
  box->buildDetail(PlainGoods::make(), {}, 0);
  // The previous build left the sword's lines in this box; an empty list shows that a build drops
  // them.
  EXPECT_TRUE(box->lineLabels().empty());
  EXPECT_FLOAT_EQ(box->getContentHeight(), 20.0f);
  EXPECT_EQ(box->getUpArrow(), nullptr);
  EXPECT_EQ(box->getDownArrow(), nullptr);

  // An empty box: a banner only.
  box->buildDetail(nullptr, {}, 0);
  // Null is valid input for buildDetail: it still makes a banner, but no lock menu and no lines.
  EXPECT_NE(box->getBanner(), nullptr);
  EXPECT_EQ(box->getLockMenu(), nullptr);
  EXPECT_TRUE(box->lineLabels().empty());
}

// Lines in the box drawn in a colour.
std::vector<Label*> linesInColour(GoodsDetailBox* box, const Color3B& colour)
{
  // Keeps the order in which the box lists its lines. Quality and suit lines share one colour, so
  // a search for that colour can return either kind.
  std::vector<Label*> found;
  for (Label* line : box->lineLabels()) {
    if (line->getColor() == colour) found.push_back(line);
  }
  return found;
}

TEST_F(GoodsViewsTest, AForgedPieceShowsItsQualityLineAndACodexSuitItsMark)
{
  EquipmentData* helmet = equipment(kHelmet);
  ASSERT_TRUE(helmet);
  GoodsDetailBox* box = GoodsDetailBox::create(nullptr, 0);
  scene->addChild(box);
  box->buildDetail(helmet, {}, 0);
  EXPECT_TRUE(linesInColour(box, GoodsDetailBox::kSuitColour).empty()) << "not forged: no quality line";

  // The rarity has to be set before the upgrade, because the forged quality depends on it: rarity
  // 4 becomes quality 7 for this part.
  helmet->setRare(4);
  (void)helmet->upgradeQuality();
  ASSERT_EQ(helmet->getNewQuality(), 7) << "a hero part of rarity 4 forges to quality 7";
  box->buildDetail(helmet, {}, 0);
  std::vector<Label*> quality = linesInColour(box, GoodsDetailBox::kSuitColour);
  ASSERT_EQ(quality.size(), 1u);
  EXPECT_EQ(quality[0]->getString(), LocalString::getLocalString("5192186"));
  EXPECT_EQ(box->codexMark(), nullptr);
  EXPECT_EQ(box->lineLabels().back(), quality[0]) << "the quality line follows the attribute lines";

  // A suit set id without a codex entry: the codex quality text and its mark, no suit lines.
  helmet->setSuit(99);
  // The suit id changes which text the quality line shows, but there is still exactly one line in
  // that colour, because an id without a codex entry adds no suit lines.
  box->buildDetail(helmet, {}, 0);
  quality = linesInColour(box, GoodsDetailBox::kSuitColour);
  ASSERT_EQ(quality.size(), 1u);
  EXPECT_EQ(quality[0]->getString(), LocalString::getLocalString("5192208"));
  Sprite* mark = box->codexMark();
  ASSERT_NE(mark, nullptr);
  EXPECT_FLOAT_EQ(mark->getPositionX(), 30.0f);
  // The mark replaces a bullet by hiding it rather than removing it. The loop looks for invisible
  // sprites next to the mark and expects exactly one, at the mark's own position; more than one
  // would mean that another line had lost its bullet.
  int hiddenBullets = 0;
  for (Node* child : mark->getParent()->getChildren()) {
    if (child != mark && dynamic_cast<Sprite*>(child) && !child->isVisible()) {
      ++hiddenBullets;
      EXPECT_EQ(child->getPosition(), mark->getPosition()) << "the mark sits where the bullet was";
    }
  }
  EXPECT_EQ(hiddenBullets, 1);
  // The content ends 24 below the mark; it begins at the first attribute bullet's top edge
  // (the separator puts that bullet half a line below the top).
  Sprite* bullet = Sprite::createWithSpriteFrameName("ui_iteminfo_icon_point.png");
  // The content height is the distance from the first bullet's top edge to 24 below the mark, plus
  // 20. With a bullet 12 high the top is -16 + 6 = -10; with the mark at y = -100 the bottom is
  // -124, so the distance is 114 and the height 134.
  const float top = -16.0f + bullet->getBoundingBox().size.height / 2;
  EXPECT_FLOAT_EQ(box->getContentHeight(), std::fabs(mark->getPositionY() - 24.0f - top) + 20.0f);
}

TEST_F(GoodsViewsTest, ACodexItemShowsTheSkillAndSuitOfItsCodexEntry)
{
  // Item 90011 draws codex entry 1: skill 503 and the two-piece suit "620090".
  ItemData* page = ItemData::create(1, 90011);
  // Both items have the same id, but only the first gets a codex entry. The difference in their
  // lines therefore comes from the entry and not from the item's record.
  ItemData* blank = ItemData::create(1, 90011);
  ASSERT_TRUE(page && blank);
  page->rollCodexEntry(1);
  ASSERT_EQ(page->getNewSuitId(), 1);
  GoodsDetailBox* box = GoodsDetailBox::create(nullptr, 0);
  scene->addChild(box);

  box->buildDetail(blank, {}, 0);
  EXPECT_TRUE(box->lineLabels().empty()) << "no codex entry drawn: nothing to show";

  box->buildDetail(page, {}, 0);
  const std::vector<Label*> skill = linesInColour(box, GoodsDetailBox::kSkillColour);
  ASSERT_EQ(skill.size(), 1u);
  // The skill text only has to appear somewhere in its line. The suit text below must open its
  // line: rfind with position 0 can only match at the start and returns 0 when it does.
  EXPECT_NE(skill[0]->getString().find(LocalString::getLocalString("620083")), std::string::npos) << skill[0]->getString();
  const std::vector<Label*> suit = linesInColour(box, GoodsDetailBox::kSuitColour);
  ASSERT_FALSE(suit.empty());
  EXPECT_EQ(suit[0]->getString().rfind(LocalString::getLocalString("620090"), 0), 0u) << suit[0]->getString();
  EXPECT_EQ(page->getSuitNum(), 2);

  // A second build shows the same lines, not a doubled suit.
  const size_t shown = box->lineLabels().size();
  // The same box and the same goods are used again, so lines left over from the first build or
  // suit data added twice to the goods would both change the count.
  box->buildDetail(page, {}, 0);
  EXPECT_EQ(box->lineLabels().size(), shown);
}

// The box loads the detail sheets only; the score symbol's sheet comes with the goods icon, which
// a build makes before the symbol.
TEST_F(GoodsViewsTest, TheScoreSymbolsSheetComesWithTheIconNotTheBox)
{
  auto* cache = SpriteFrameCache::getInstance();
  const std::string sheet = "game_ui_ItemMonsterInfo.plist";
  // The frame cache is shared by the whole process and an earlier test may have loaded this sheet.
  // Removing it first makes the two checks below show which step loads it.
  cache->removeSpriteFramesFromFile(sheet);
  ASSERT_FALSE(cache->isSpriteFramesWithFileLoaded(sheet));
  GoodsDetailBox* box = GoodsDetailBox::create(nullptr, 0);
  scene->addChild(box);
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(sheet)) << "not the box's own sheet";
  // A missing score frame would be logged as not found.
  box->buildDetail(equipment(kSword), {}, 0);
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet));
}

TEST_F(GoodsViewsTest, ModesChooseTheBannerTheLockCornerAndThePrice)
{
  EquipmentData* sword = equipment(kSword);
  struct Case {
    int mode;
    int priceKind;
    bool price;
    Vec2 inset;
    std::string amount;
  };
  // Only mode 2 shows a price, and there the price kind selects the amount: 1 gives sell_price, 2
  // gives price and 0 gives "0". The other modes are given kind 2 and must still show none. The
  // mode also sets how far the lock sits in from the banner's corner.
  for (const Case& c : {Case{0, 2, false, {28, 30}, ""}, Case{1, 2, false, {22, 35}, ""},
                        Case{2, 1, true, {22, 35}, std::to_string(sword->sell_price)},
                        Case{2, 2, true, {22, 35}, std::to_string(sword->price)}, Case{2, 0, true, {22, 35}, "0"},
                        Case{5, 2, false, {0, 0}, ""}}) {
    GoodsDetailBox* box = GoodsDetailBox::create(nullptr, c.mode);
    scene->addChild(box);
    box->buildDetail(sword, {}, c.priceKind);
    // Puts mode and kind into one number for failure messages: mode 2 with kind 1 reads 21.
    SCOPED_TRACE(c.mode * 10 + c.priceKind);
    Sprite* banner = box->getBanner();
    const Size size = banner->getBoundingBox().size;
    // The lock is placed from the banner's centre towards its top right corner, using the scaled
    // size. A banner shown at 400 by 600 with an inset of 28 and 30 puts the lock at (172, 270).
    EXPECT_EQ(box->getLockMenu()->getPosition(), Vec2(size.width / 2 - c.inset.x, size.height / 2 - c.inset.y));
    EXPECT_EQ(box->getContentSize(), banner->getContentSize());
    Node* priceLabel = nullptr;
    for (Node* child : banner->getChildren()) {
      // The price label lies one level below the banner's children and is found by its name. The
      // cast further down relies on the node of that name being a label.
      if (Node* found = child->getChildByName("price")) priceLabel = found;
    }
    EXPECT_EQ(priceLabel != nullptr, c.price);
    if (priceLabel) {
      EXPECT_EQ(static_cast<Label*>(priceLabel)->getString(), c.amount);
    }
  }
}

// Without goods the box is its bare banner, in every look: no name, lines, lock or arrows.
TEST_F(GoodsViewsTest, WithoutGoodsTheBannerStaysEmpty)
{
  EquipmentData* sword = equipment(kSword);
  for (int mode : {0, 1, 2, 5}) {
    SCOPED_TRACE(mode);
    GoodsDetailBox* box = GoodsDetailBox::create(nullptr, mode);
    scene->addChild(box);
    // The box is filled first, so the build with null has a name, lines and a lock to clear away.
    // A new box would pass without showing that.
    box->buildDetail(sword, {}, 2);
    ASSERT_FALSE(box->getBanner()->getChildren().empty());
    box->buildDetail(nullptr, {}, 2);
    ASSERT_NE(box->getBanner(), nullptr);
    EXPECT_TRUE(box->getBanner()->getChildren().empty());
    EXPECT_EQ(box->getLockMenu(), nullptr);
    EXPECT_EQ(box->getScrollView(), nullptr);
    EXPECT_EQ(box->getChildrenCount(), 1u) << "only the banner";
    box->removeFromParent();
  }
}

TEST_F(GoodsViewsTest, TheLockButtonStoresTheLockAndReportsIt)
{
  ASSERT_TRUE(goodsrun::openTables());  // the lock is stored in the bag's tables
  EquipmentData* sword = equipment(kSword);
  // The third mark is the lock and the fourth is the new mark. The sword starts unlocked and new,
  // so the build has a new mark to clear and the first tap has a lock to set.
  sword->setStoredMarks(false, false, false, true);
  CountingListener listener;
  GoodsDetailBox* box = GoodsDetailBox::create(&listener, 0);
  box->setPosition(320, 568);
  scene->addChild(box);
  box->buildDetail(sword, {}, 0);
  // A build clears the new mark and reports the goods.
  EXPECT_FALSE(sword->getWasNew());
  ASSERT_EQ(listener.reported.size(), 1u);
  // The lock's position is in the box's space, while a tap is given in world space. The box was
  // moved before this conversion; moving it afterwards would make the stored point miss the
  // button.
  const Vec2 button = box->convertToWorldSpace(box->getLockMenu()->getPosition());
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  driver.tap(button);
  // The listener holds a reference to the local sounds vector, so it is removed before that vector
  // goes out of scope. The second tap is therefore not recorded.
  SoundController::setRequestListener(nullptr);
  EXPECT_EQ(sounds, std::vector<int>{140});
  EXPECT_TRUE(sword->getLock());
  // The build made the first report, locking makes the second and unlocking the third. A toggle
  // reports once, in either direction.
  EXPECT_EQ(listener.reported.size(), 2u);
  EXPECT_TRUE(box->getLockItem()->isEnabled());
  driver.tap(button);
  EXPECT_FALSE(sword->getLock());
  EXPECT_EQ(listener.reported.size(), 3u);

  // Both settings are made before a rebuild. The new button is disabled, so the tap changes
  // nothing, while its menu is visible even after setLockVisible(false).
  box->setClickEnabled(false);
  box->setLockVisible(false);
  box->buildDetail(sword, {}, 0);
  EXPECT_FALSE(box->getLockItem()->isEnabled());
  EXPECT_TRUE(box->getLockMenu()->isVisible());
  driver.tap(button);
  EXPECT_FALSE(sword->getLock());
}

TEST(GoodsTexts, GradeWordsAndForwardOnlyReplacement)
{
  // Both limits belong to the lower grade: 0.75 still gives the first word and 1.2 the second. The
  // limit must be compared as a float, because 1.2f is slightly larger than the double 1.2 and
  // would otherwise fall into the last grade. NaN fails any comparison with a limit and so ends in
  // the last grade too.
  for (const auto& [rate, id] : std::vector<std::pair<float, const char*>>{
           {0.5f, "512004"}, {0.75f, "512004"}, {0.8f, "512005"}, {1.2f, "512005"}, {1.21f, "512006"}, {NAN, "512006"}}) {
    EXPECT_EQ(GoodsDetailBox::getRateGradeText(rate), LocalString::getLocalString(id)) << rate;
  }
  // The scan never goes back. In "LLv" the first L starts a match, the second L breaks it and is
  // passed over, so the v finds no started match and the text stays as it is. A replacement built
  // on std::string::find would change the last two letters and fail here.
  for (const auto& [source, expected] : std::vector<std::pair<std::string, std::string>>{
           {"Lv 3, Lv 4", "等级 3, 等级 4"}, {"LLv", "LLv"}, {"xLv", "x等级"}, {"L", "L"}, {"", ""}}) {
    EXPECT_EQ(MyUtil::string_replace2(source, "Lv", "等级"), expected) << source;
  }
}

TEST_F(GoodsViewsTest, BadgesFollowTheGoodsAndSurviveARefresh)
{
  ItemData* potion = ItemData::create(1, kPotion);
  EquipmentData* sword = equipment(kSword);
  ASSERT_TRUE(potion && sword);
  potion->setHaveNumRaw(3);
  GoodsView* item = GoodsView::create(potion, nullptr);
  ASSERT_NE(item->getCountLabel(), nullptr);
  EXPECT_EQ(item->getCountLabel()->getString(), "3");
  const Size icon = item->getIcon()->getContentSize();
  // The view's origin is the icon's centre, so the edges are half the icon size away. With an icon
  // of 110 by 110 the count ends at x = 42 and its bottom is at y = -42, which is 13 in from
  // either side.
  const Rect count = item->getCountLabel()->getBoundingBox();
  EXPECT_FLOAT_EQ(count.getMaxX(), icon.width / 2 - 13);
  EXPECT_FLOAT_EQ(count.getMinY(), -icon.height / 2 + 13);
  // Changing the goods alone does not update the view; refreshView reads it again. A count of 0
  // removes the label instead of showing "0".
  potion->setHaveNumRaw(0);
  item->refreshView();
  EXPECT_EQ(item->getCountLabel(), nullptr);

  sword->setHaveNumRaw(1);
  GoodsView* view = GoodsView::create(sword, nullptr);
  EXPECT_EQ(view->getCountLabel(), nullptr) << "equipment shows no count";
  // Level 0 has no badge, 1 to 14 show the number, and from 15 on the text stays the same however
  // high the level is.
  for (const auto& [level, shown] :
       std::vector<std::pair<int, std::string>>{{0, ""}, {1, "+1"}, {14, "+14"}, {15, "MAX"}, {20, "MAX"}}) {
    sword->setStrengthenLevel(level);
    view->refreshView();
    if (shown.empty()) {
      EXPECT_EQ(view->getLevelLabel(), nullptr);
    } else {
      ASSERT_NE(view->getLevelLabel(), nullptr) << level;
      EXPECT_EQ(view->getLevelLabel()->getString(), shown);
    }
  }
  view->setDisable(true);
  sword->setStoredMarks(false, false, true, true);
  view->refreshView();
  // Refreshing twice shows whether badges are replaced or pile up. The disabled state is set on
  // the view, not on the goods, so it has to survive the rebuild with its veil.
  view->refreshView();
  EXPECT_TRUE(view->isDisable());
  EXPECT_NE(view->getDisabledVeil(), nullptr);
  ASSERT_NE(view->getLockMark(), nullptr);
  const Rect lock = view->getLockMark()->getBoundingBox();
  const Size shield = view->getIcon()->getContentSize();
  EXPECT_FLOAT_EQ(lock.getMinX(), -shield.width / 2 + 8) << "8 in from the left";
  EXPECT_FLOAT_EQ(lock.getMaxY(), shield.height / 2 - 10) << "10 down from the top";
  EXPECT_NE(view->getNewMark(), nullptr);
  // The level label left from the loop above is the only label expected; the marks and the veil
  // are not labels. The comparisons add 0 or 1 to the counts.
  int labels = 0;
  int icons = 0;
  for (Node* child : view->getChildren()) {
    labels += dynamic_cast<Label*>(child) != nullptr;
    icons += child == view->getIcon();
  }
  EXPECT_EQ(labels, 1);
  EXPECT_EQ(icons, 1);
}

TEST_F(GoodsViewsTest, TheLevelBadgeSitsBottomLeftInGoldAndReadsMaxOrPlusFifteenByLanguage)
{
  EquipmentData* sword = equipment(kSword);
  ItemData* potion = ItemData::create(1, kPotion);
  ASSERT_TRUE(sword && potion);
  AppDelegate app;  // the language is read through the application
  // The search paths are kept so that each language starts from the same list and the folders do
  // not add up. The same copy restores them at the end.
  const std::vector<std::string> searchPaths = FileUtils::getInstance()->getSearchPaths();
  for (const auto& [language, top] : std::vector<std::pair<test_support::TestLanguage, std::string>>{
           {test_support::kEnglish, "MAX"}, {test_support::kChinese, "+15"}}) {
    SCOPED_TRACE(language.code);
    test_support::useLocale(language.locale);
    // The launch searches the language's folder first (its texts).
    FileUtils::getInstance()->setSearchPaths(searchPaths);
    // Passing true puts the folder at the front, so its files win over files of the same name in
    // the other folders.
    FileUtils::getInstance()->addSearchPath(AppDelegate::resourceFolderForLanguage(GameController::getLanguage()), true);
    // The reset has to come after the locale and the paths are changed, so that the texts are read
    // again for the new language. The assertion that follows confirms that the switch took effect.
    LocalString::reset();
    ASSERT_EQ(LocalString::getSuffixPath(), language.code);
    // Level 14 is the last one that reads the same in both languages. Levels 15 and 20 share one
    // text, so the Chinese badge stays at "+15" for level 20.
    for (const auto& [level, shown] : std::vector<std::pair<int, std::string>>{{14, "+14"}, {15, top}, {20, top}}) {
      sword->setStrengthenLevel(level);
      sword->setStoredMarks(false, false, true, true);
      GoodsView* view = GoodsView::create(sword, nullptr);
      ASSERT_NE(view->getLevelLabel(), nullptr) << level;
      EXPECT_EQ(view->getLevelLabel()->getString(), shown) << level;
      EXPECT_EQ(view->getLevelLabel()->getColor(), Color3B(255, 195, 35));
      const Size icon = view->getIcon()->getContentSize();
      const Rect badge = view->getLevelLabel()->getBoundingBox();
      // With an icon of 110 by 110 the badge starts at x = -55 + 19 = -36 and its bottom is at y =
      // -55 + 13 = -42.
      EXPECT_FLOAT_EQ(badge.getMinX(), -icon.width / 2 + 19) << "19 in from the left";
      EXPECT_FLOAT_EQ(badge.getMinY(), -icon.height / 2 + 13) << "13 up from the bottom";
      ASSERT_NE(view->getNewMark(), nullptr) << "the new mark of the language";
      EXPECT_EQ(view->getNewMark()->getLocalZOrder(), 999);
    }
    ItemData* page = ItemData::create(1, 90011);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getItemType(), 300);
    // The page is given a count of 2, so the missing label is due to its item type and not to an
    // empty stock.
    page->setHaveNumRaw(2);
    EXPECT_EQ(GoodsView::create(page, nullptr)->getCountLabel(), nullptr) << "the items that never stack show no count";
    potion->setHaveNumRaw(2);
    GoodsView* item = GoodsView::create(potion, nullptr);
    ASSERT_NE(item->getCountLabel(), nullptr);
    EXPECT_EQ(item->getCountLabel()->getColor(), Color3B(255, 255, 255));
    // Unlike the badges, the veil follows setDisable at once, in both directions, without a
    // refresh.
    item->setDisable(true);
    ASSERT_NE(item->getDisabledVeil(), nullptr);
    EXPECT_EQ(item->getDisabledVeil()->getLocalZOrder(), 999);
    item->setDisable(false);
    EXPECT_FALSE(item->isDisable());
    EXPECT_EQ(item->getDisabledVeil(), nullptr);
  }
  FileUtils::getInstance()->setSearchPaths(searchPaths);
  test_support::useLocale(test_support::kEnglish.locale);
  LocalString::reset();
}

TEST_F(GoodsViewsTest, ATapOpensThePanelOnTheOtherSideAndASlideOpensNothing)
{
  std::vector<std::pair<GoodsData*, bool>> opened;
  // The factory replaces the real panel with a plain node of known size and records its arguments.
  // It refers to the local opened list, so it is cleared at the end of the test. The view itself
  // adds the returned node to the scene.
  GoodsView::setPanelFactory([&opened](GoodsData* goods, bool mode) {
    opened.push_back({goods, mode});
    auto* panel = Node::create();
    panel->setContentSize(Size(300, 400));
    panel->setName("panel");
    return panel;
  });
  EquipmentData* sword = equipment(kSword);
  GoodsView* view = GoodsView::create(sword, nullptr);
  view->setPosition(100, 300);
  view->setPanelMode(true);
  view->registerTouchListener();
  scene->addChild(view);

  driver.touchDown(Vec2(100, 300));
  // A touch that has moved 10 points counts as a slide; 9.9 points, as below, is still a tap. Only
  // the tap plays the sound and opens the panel.
  driver.touchMove(Vec2(110, 300));
  driver.touchUp(Vec2(110, 300));
  EXPECT_TRUE(opened.empty()) << "moved 10 points";
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  driver.touchDown(Vec2(100, 300));
  driver.touchMove(Vec2(109.9f, 300));
  driver.touchUp(Vec2(109.9f, 300));
  SoundController::setRequestListener(nullptr);
  EXPECT_EQ(sounds, std::vector<int>{140}) << "the tap sound, once";
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, sword);
  // The second factory argument is the value given to setPanelMode.
  EXPECT_TRUE(opened[0].second);
  Node* panel = scene->getChildByName("panel");
  ASSERT_NE(panel, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  // An icon in the left half opens its panel 25 in from the right edge, centred in height. In a
  // window of 640 by 1136 the panel of 300 by 400 lands at (315, 368).
  EXPECT_EQ(panel->getPosition(), Vec2(win.width - 300 - 25, win.height / 2 - 200));
  EXPECT_EQ(panel->getLocalZOrder(), GoodsView::kPanelZOrder);
  // The panel must go before the next tap, because getChildByName returns the first match and
  // would find this one again.
  panel->removeFromParent();

  // Right half: the panel opens on the left; a touch off the icon opens nothing.
  view->setPosition(win.width - 100, 300);
  driver.tap(Vec2(win.width - 100, 300));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(scene->getChildByName("panel")->getPosition(), Vec2(25, win.height / 2 - 200));
  driver.tap(Vec2(win.width - 100, 600));
  EXPECT_EQ(opened.size(), 2u);
  // Exactly at the middle the panel still opens on the right.
  view->setPosition(win.width / 2, 300);
  // The panel from the previous tap is still in the scene under the same name, so the newest one
  // is taken from the back of the child list instead of by name.
  driver.tap(Vec2(win.width / 2, 300));
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(scene->getChildren().back()->getPosition(), Vec2(win.width - 300 - 25, win.height / 2 - 200));
  scene->getChildren().back()->removeFromParent();

  // An icon reaching out of its scroll view's viewport opens nothing where it is clipped.
  auto* list = extension::ScrollView::create(Size(400, 200));
  list->setPosition(0, 0);
  scene->addChild(list);
  // The list is passed only as the viewport that limits touches; the view is added to the scene
  // and not to the list. The viewport covers y from 0 to 200 and the icon's centre is at 195, so
  // its upper part reaches out.
  GoodsView* clipped = GoodsView::create(sword, list);
  clipped->setPosition(150, 195);
  clipped->registerTouchListener();
  scene->addChild(clipped);
  ASSERT_GT(clipped->getIcon()->getContentSize().height / 2, 5.0f);
  driver.tap(Vec2(150, 198));
  EXPECT_EQ(opened.size(), 4u) << "inside the viewport";
  // At y = 202 the point is 7 above the icon's centre but 2 above the viewport, so the count stays
  // at 4.
  driver.tap(Vec2(150, 198 + 4));
  EXPECT_EQ(opened.size(), 4u) << "on the icon but above the viewport";
  GoodsView::setPanelFactory(nullptr);
}

}  // namespace

TEST_F(GoodsViewsTest, OnlyPetGearCarriesTheClawInsideTheFramesTopLeftCorner)
{
  constexpr int kCollar = 120001;  // pet gear type 1: part 11
  struct Case {
    GoodsData* goods;
    int part;
    bool claw;
  };
  // Parts 11 to 14 are pet gear; an item never carries the claw, whatever its part.
  const Case cases[] = {{equipment(kCollar), 11, true},
                        {PlainGoods::onPart(kSword, 14), 14, true},
                        {PlainGoods::onPart(kSword, 10), 10, false},
                        {PlainGoods::onPart(kSword, 15), 15, false},
                        {equipment(kSword), 1, false},
                        {PlainGoods::onPart(kPotion, 12), 12, false}};
  // Parts 10 and 15 lie just outside the range and must have no claw. The item on part 12 shows
  // that the part alone does not decide; the goods must also be equipment.
  for (const Case& c : cases) {
    ASSERT_NE(c.goods, nullptr);
    // Guards the table of cases: for pieces made from their records the part comes from the game
    // data, and a different part there would make the claw check meaningless.
    ASSERT_EQ(c.goods->getPart(), c.part) << c.goods->getGoodsId();
    GoodsView* view = GoodsView::create(c.goods, nullptr);
    auto* frame = dynamic_cast<Sprite*>(view->getIcon());
    ASSERT_NE(frame, nullptr);
    Node* claw = frame->getChildByName("ClawMark");
    EXPECT_EQ(claw != nullptr, c.claw) << c.goods->getGoodsId();
    if (!claw) continue;
    const Size mark = claw->getContentSize();
    // The claw is a child of the frame, so it is placed from the frame's bottom left corner. With
    // a frame 110 high and a claw of 30 by 30 its centre is at (23, 87), which leaves 8 points to
    // the left and top edges.
    EXPECT_FLOAT_EQ(claw->getPositionX(), mark.width / 2 + 8);
    EXPECT_FLOAT_EQ(claw->getPositionY(), frame->getContentSize().height - mark.height / 2 - 8);
  }
}

TEST_F(GoodsViewsTest, TheFrameFollowsTheQualityAsItIs)
{
  auto* cache = SpriteFrameCache::getInstance();
  // Qualities above 5 have frames of their own.
  const std::pair<int, const char*> cases[] = {
      {1, "box_quality_1.png"}, {5, "box_quality_5.png"}, {6, "box_quality_6.png"}, {7, "box_quality_7.png"}};
  for (const auto& [quality, frameName] : cases) {
    EquipmentData* sword = equipment(kSword);
    ASSERT_NE(sword, nullptr);
    sword->setRare(quality);
    Sprite* frame = GoodsIcon::createGoodsIconSprite(*sword);
    SpriteFrame* expected = cache->getSpriteFrameByName(frameName);
    ASSERT_NE(expected, nullptr) << frameName;
    // Two sheets can hold frames with equal rectangles, so the texture is compared as well. Both
    // together identify the frame.
    EXPECT_EQ(frame->getSpriteFrame()->getRect(), expected->getRect()) << quality;
    EXPECT_EQ(frame->getSpriteFrame()->getTexture(), expected->getTexture()) << quality;
  }
}
