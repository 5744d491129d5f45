// Buff icon bar grid, the tips popup's rows, the attribute texts and the safe formatter.
#include "ScreenFixture.h"

#include "battle/BuffData.h"
#include "battle/BuffLayer.h"
#include "battle/BuffTipsLayer.h"
#include "battle/VornBuffManager.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

#include <algorithm>

USING_NS_CC;

namespace {

BuffData buff(int id, int updown = 0, int stacking = 0)
{
  BuffData record;
  record.id = id;
  record.icon = "icon_buff_crit.png";
  record.is_icon = 1;
  record.updown = updown;
  record.stacking_time = stacking;
  record.stackCount = 2;
  return record;
}

using BuffBarTest = ScreenFixture;

TEST_F(BuffBarTest, IconsFillTheGridRowByRowAndTheLowerRowMovesBelowFullUpperRows)
{
  BuffLayer* bar = BuffLayer::create(Size(200, 0), 1);
  scene->addChild(bar);
  std::vector<BuffData> upper;
  for (int i = 0; i < 6; ++i) upper.push_back(buff(5000001 + i));
  for (const BuffData& b : upper) bar->addBuffIcon(&b);
  // Cell (c, r) of the upper row: ((c + 0.5) x 40, -(r + 0.7) x 42).
  EXPECT_EQ(bar->findIcon(5000001)->getPosition(), Vec2(20, -0.7f * 42));
  EXPECT_EQ(bar->findIcon(5000005)->getPosition(), Vec2(180, -0.7f * 42));
  EXPECT_EQ(bar->findIcon(5000006)->getPosition(), Vec2(20, -1.7f * 42));
  EXPECT_FLOAT_EQ(bar->findIcon(5000006)->getScale(), 0.4875f);

  const BuffData lower = buff(5000010, 1);
  bar->addBuffIcon(&lower);
  // One full upper grid row: -42 x 1 x 0.7 - 20 = -49.4, truncated.
  EXPECT_EQ(bar->lowerRow()->getPosition(), Vec2(0, -49));
  EXPECT_EQ(bar->findIcon(5000010)->getPosition(), Vec2(20, 8 - 1.5f * 42));

  // Removing the lower icon leaves the lower row where it was.
  bar->removeBuffIcon(5000010);
  EXPECT_EQ(bar->findIcon(5000010), nullptr);
  EXPECT_EQ(bar->lowerRow()->getPosition(), Vec2(0, -49));
  EXPECT_EQ(bar->shownCount(), 6u);
}

TEST_F(BuffBarTest, WhatGetsAnIconAndACounter)
{
  BuffLayer* right = BuffLayer::create(Size(200, 0), 2);
  const BuffData first = buff(5000101, 0, 3);
  right->addBuffIcon(&first);
  right->addBuffIcon(&first);
  EXPECT_EQ(right->shownCount(), 1u);
  EXPECT_EQ(right->upperRow()->getChildrenCount(), 1);
  // Kind 2 starts in the right-most cell.
  EXPECT_EQ(right->findIcon(5000101)->getPosition(), Vec2(180, -21));
  auto* counter = static_cast<Label*>(right->findIcon(5000101)->getChildByName(BuffLayer::kCounterName));
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->getString(), "2");
  BuffData more = first;
  more.stackCount = 3;
  right->updateBuffIcon(&more);
  EXPECT_EQ(counter->getString(), "3");

  BuffData silent = buff(5000102);
  silent.is_icon = 0;
  BuffData hidden = buff(BuffLayer::kHiddenBuff);
  const BuffData unstacked = buff(5000103);
  for (const BuffData* b : std::initializer_list<const BuffData*>{&silent, &hidden, &unstacked}) right->addBuffIcon(b);
  EXPECT_EQ(right->findIcon(5000102), nullptr);
  EXPECT_EQ(right->findIcon(BuffLayer::kHiddenBuff), nullptr);
  EXPECT_EQ(right->findIcon(5000103)->getChildByName(BuffLayer::kCounterName), nullptr);
  right->removeBuffIcon(5000102);
  EXPECT_EQ(right->shownCount(), 2u);
}

// A touch in the 200-point band below the bar is claimed, and opens the tips only while the hero
// holds a buff with an icon; a touch outside the band is left to the others.
TEST_F(BuffBarTest, TouchesInTheBandBelowTheBarOpenTheTipsWhileABuffShowsAnIcon)
{
  BuffLayer* bar = BuffLayer::create(Size(200, 0), 1);
  bar->setPosition(100, 900);
  scene->addChild(bar);
  const float height = Director::getInstance()->getWinSize().height;
  const auto touchAt = [&](float x, float y) {
    Touch touch;
    touch.setTouchInfo(1, x, height - y);
    return bar->onTouchBegan(&touch, nullptr);
  };
  const auto tips = [&] {
    int n = 0;
    for (Node* child : scene->getChildren()) n += dynamic_cast<BuffTipsLayer*>(child) ? 1 : 0;
    return n;
  };
  const std::tuple<float, float, bool> cases[] = {
      {150, 750, true}, {101, 701, true}, {299, 899, true}, {150, 690, false}, {301, 750, false}, {99, 750, false}};
  for (const auto& [x, y, claimed] : cases) EXPECT_EQ(touchAt(x, y), claimed) << x << "," << y;
  EXPECT_EQ(tips(), 0) << "no buff of the hero shows an icon";
  ValueMap table;
  ValueMap row;
  row["icon"] = "icon_buff_crit.png";
  row["is_icon"] = 1;
  table["5000801"] = row;
  BuffTables::overrideTable(bufftables::tableForBuffId(5000801), table);
  VornBuffManager::getInstance()->addBuff(5000801);
  ASSERT_NE(VornBuffManager::getInstance()->findBuff(5000801), nullptr);
  EXPECT_TRUE(touchAt(150, 750));
  EXPECT_EQ(tips(), 1);
  VornBuffManager::getInstance()->resetForTests();
  BuffTables::clearOverrides();
}

class BuffTipsTest : public ScreenFixture {
 protected:
  void SetUp() override
  {
    ScreenFixture::SetUp();
    ValueMap table;
    for (int id : {5000101, 5000102, 5000103}) {
      ValueMap row;
      row["icon"] = "icon_buff_crit.png";
      row["timer_des"] = 831001;
      row["target_des"] = ValueVector{Value("831101"), Value("831105")};
      row["target_value"] = ValueVector{Value(5), Value(3)};
      row["target_value2"] = ValueVector{Value(0), Value(0)};
      row["des_type"] = ValueVector{Value(1), Value(0)};
      table[std::to_string(id)] = row;
    }
    ValueMap incomplete;
    incomplete["icon"] = "icon_buff_crit.png";
    table["5000104"] = incomplete;
    BuffTables::overrideTable(bufftables::tableForBuffId(5000101), table);
  }
  void TearDown() override
  {
    BuffTables::clearOverrides();
    ScreenFixture::TearDown();
  }
  static BuffPtr shown(int id)
  {
    auto record = std::make_shared<BuffData>(buff(id));
    record->timer_value = 3;
    return record;
  }
};

TEST_F(BuffTipsTest, RowsStackFromTheTopWithSeparatorsBetweenThem)
{
  BuffPtr quiet = shown(5000102);
  quiet->is_icon = 0;
  // Rows for 101 and 103 only: 102 shows no icon, 104 lacks keys and 199 has no row.
  BuffTipsLayer* tips = BuffTipsLayer::create({shown(5000101), quiet, shown(5000104), shown(5000103), shown(5000199)});
  scene->addChild(tips);
  auto* background = tips->background();
  Node* one = background->getChildByName("desNode1");
  Node* two = background->getChildByName("desNode2");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(background->getChildByName("desNode3"), nullptr);
  // Icon, timer line, two effect lines, and a separator under the first row only.
  EXPECT_EQ(one->getChildrenCount(), 5);
  EXPECT_EQ(two->getChildrenCount(), 4);
  const float e1 = one->getContentSize().height;
  const float e2 = two->getContentSize().height;
  EXPECT_FLOAT_EQ(background->getContentSize().height, e1 + e2 + 20);
  EXPECT_FLOAT_EQ(one->getPositionY(), e1 + e2 + 20 - e1 / 2 - 5);
  EXPECT_FLOAT_EQ(two->getPositionY(), e2 + 20 - e2 / 2 - 10);
  EXPECT_FLOAT_EQ(one->getPositionX(), 160);
  // The panel hangs 200 below the window's top (no inset here), centred 320 wide.
  const Size win = Director::getInstance()->getWinSize();
  EXPECT_EQ(background->getParent()->getPosition(), Vec2(win.width / 2 - 160, win.height - 200));
  EXPECT_EQ(background->getAnchorPoint(), Vec2(0, 1));
  // Icons 90 from the panel's left edge at 0.8; the lines start 5 right of the icon's half width.
  Sprite* icon = dynamic_cast<Sprite*>(one->getChildren().at(0));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getPosition(), Vec2(-70, 0));
  EXPECT_FLOAT_EQ(icon->getScale(), 0.8f);
  EXPECT_FLOAT_EQ(one->getChildByTag(0)->getPositionX(), -70 + icon->getContentSize().width / 2 + 5);
  // Lines overlap by 6 and are centred on the row: the first sits above the second.
  auto* line0 = static_cast<Label*>(one->getChildByTag(0));
  auto* line1 = static_cast<Label*>(one->getChildByTag(1));
  EXPECT_FLOAT_EQ(line0->getPositionY() - line1->getPositionY(),
                  (line0->getContentSize().height + line1->getContentSize().height) / 2 - 6);

  // The next touch anywhere closes it.
  tips->retain();
  driver.tap(Vec2(10, 10));
  EXPECT_EQ(tips->getParent(), nullptr);
  tips->release();
}

// The timer text takes the time left with two spaces each side, unless no time is left; a row is
// as tall as its lines (each overlapping the one above by 6) or its icon, whichever is taller.
TEST_F(BuffTipsTest, TheTimerLineFillsInTheTimeLeftAndTheRowFitsItsLinesOrIcon)
{
  ValueMap table = BuffTables::getBuffPlistMap(5000101);
  table["5000101"].asValueMap()["timer_des"] = 5192255;  // "Privilege time left: %s"
  table["5000102"].asValueMap()["target_des"] = ValueVector{};
  BuffTables::overrideTable(bufftables::tableForBuffId(5000101), table);
  const std::string text = LocalString::getLocalString("5192255");
  ASSERT_NE(text.find("%s"), std::string::npos);
  std::string filled = text;
  filled.replace(filled.find("%s"), 2, "  3  ");
  const auto timerLine = [](Node* row) -> Label* {
    for (Node* child : row->getChildren()) {
      auto* label = dynamic_cast<Label*>(child);
      if (label && label->getTag() == Node::INVALID_TAG) return label;
    }
    return nullptr;
  };
  const auto iconOf = [](Node* row) -> Sprite* {
    for (Node* child : row->getChildren()) {
      if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && !dynamic_cast<Label*>(child)) return sprite;
    }
    return nullptr;
  };
  BuffPtr still = shown(5000101);
  still->timer_value = 0;
  for (const auto& [record, expected] : {std::pair{shown(5000101), filled}, std::pair{still, text}}) {
    BuffTipsLayer* tips = BuffTipsLayer::create({record, shown(5000102)});
    Node* row = tips->background()->getChildByName("desNode1");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(timerLine(row), nullptr);
    EXPECT_EQ(timerLine(row)->getString(), expected);
    // Two effect lines and the timer line.
    const float lines = static_cast<Label*>(row->getChildByTag(0))->getContentSize().height +
                        static_cast<Label*>(row->getChildByTag(1))->getContentSize().height +
                        timerLine(row)->getContentSize().height - 2 * 6;
    EXPECT_FLOAT_EQ(row->getContentSize().height, std::max(lines, iconOf(row)->getContentSize().height) + 10);
  }
  // With no effect lines the icon is taller than the lone timer line and sets the last row's height.
  BuffTipsLayer* tips = BuffTipsLayer::create({shown(5000102)});
  Node* lone = tips->background()->getChildByName("desNode1");
  ASSERT_NE(lone, nullptr);
  ASSERT_GT(iconOf(lone)->getContentSize().height, timerLine(lone)->getContentSize().height);
  EXPECT_FLOAT_EQ(lone->getContentSize().height, iconOf(lone)->getContentSize().height);
}

TEST_F(BuffTipsTest, NoShownBuffGivesAnEmptyPanel)
{
  BuffTipsLayer* tips = BuffTipsLayer::create(BuffTipsLayer::BuffList{});
  EXPECT_EQ(tips->background()->getContentSize(), Size(320, 20));
  EXPECT_EQ(tips->background()->getChildrenCount(), 0);
}

TEST(AttributeText, EachDescriptionKindFillsItsTextSafely)
{
  BuffData record;
  record.id = 5000101;
  record.target_type = {1, 2};
  record.target_value = {1234, 7};
  record.target_value2 = {25, 0};
  auto values = [](std::initializer_list<int> list) {
    ValueVector out;
    for (int v : list) out.emplace_back(v);
    return out;
  };
  VornBuffManager* manager = VornBuffManager::getInstance();
  struct Case {
    const char* key;
    std::vector<int> values;
    std::vector<int> values2;
    int kind;
    std::string expected;
  };
  // A key that is no text id comes back as itself, so it is its own format here.
  const Case cases[] = {
      {"up%s", {-5}, {0}, 1, "up  -5  "},
      {"%s and %s", {0}, {3}, 1, "  -0   and   +3  "},
      {"%s/%s", {4}, {-2}, 2, "  +4%  /  -2%  "},
      {"own %s %s", {0}, {9}, 2, "own 1234% 25%"},
      {"tv %d", {0}, {0}, 3, "tv 1234"},
      {"rate %s", {0}, {0}, 6, "rate 1234%"},
      {"rate %s", {0}, {0}, 7, "rate 12.34%"},
      {"plain %n%x", {0}, {0}, 0, "plain %n%x"},
      {"gone", {0}, {0}, 9, ""},
  };
  for (const Case& c : cases) {
    ValueVector v;
    ValueVector v2;
    for (int x : c.values) v.emplace_back(x);
    for (int x : c.values2) v2.emplace_back(x);
    EXPECT_EQ(manager->makeAttributeText(record, c.key, v, v2, values({c.kind}), 0), c.expected) << c.key << c.kind;
  }
  // A value missing at the index ends with an empty text.
  EXPECT_EQ(manager->makeAttributeText(record, "x %s", values({1}), values({1}), values({1, 1}), 1), "");
  EXPECT_EQ(manager->makeAttributeText(record, "x %s", values({}), values({}), values({}), 0), "");
}

TEST(SafeFormatTest, PlaceholdersTakeTheArgumentsAsTextAndNothingElseIsInterpreted)
{
  const std::vector<std::pair<std::pair<std::string, std::vector<std::string>>, std::string>> cases = {
      {{"%s-%s", {"a", "b"}}, "a-b"},
      {{"%d/%d", {"640", "1000"}}, "640/1000"},
      {{"%5.2f%%", {"3"}}, "3%"},
      {{"%s %s %s", {"only"}}, "only  "},
      {{"%n %p 100%", {"x"}}, "%n %p 100%"},
      {{"%@ left", {"1"}}, "1 left"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(SafeFormat::fill(input.first, input.second), expected) << input.first;
}

// Kind 4 counts whole steps of lost health; kind 5 names the shield of the buff's id, and its
// entries' effect types override it, the last one winning.
TEST(AttributeText, LostHealthStepsAndShieldValues)
{
  class Port : public CombatPort {
   public:
    bool hasHero() const override { return true; }
    int heroHp() const override { return 130; }
  } port;
  class Hero : public HeroDataSource {
   public:
    Hero() : record(BaseData::create()) { record->retain(); }
    ~Hero() override { record->release(); }
    const BaseData* getUseData() const override { return record; }
    BaseData* record;
  } hero;
  hero.record->hp = 200;
  VornBuffManager* manager = VornBuffManager::getInstance();
  manager->setCombatPort(&port);
  manager->setSources({nullptr, &hero, nullptr});
  const ValueVector one{Value(4)};
  const ValueVector five{Value(5)};
  BuffData lost;
  lost.target_type = {101};
  lost.target_value = {10};
  lost.target_value2 = {3};
  // 70 of 200 lost: 35 %, three whole steps of 10, each worth 3 %.
  EXPECT_EQ(manager->makeAttributeText(lost, "lost %s", {}, {}, one, 0), "lost 9%");
  lost.target_type = {100};
  EXPECT_EQ(manager->makeAttributeText(lost, "lost %s", {}, {}, one, 0), "") << "only effect 101";

  const int shields[] = {11, 12, 13, 14, 15, 16, 19, 20, 21};
  manager->setBuffAddShield(shields[0]);
  manager->setBuffAddShield2(shields[1]);
  manager->setBuffAddShield3(shields[2]);
  manager->setBuffAddShield4(shields[3]);
  manager->setBuffAddShield5(shields[4]);
  manager->setBuffAddShield6(shields[5]);
  manager->setBuffAddShield9(shields[6]);
  manager->setBuffAddShield10(shields[7]);
  manager->setBuffAddShield11(shields[8]);
  const std::tuple<int, std::vector<int>, std::string> cases[] = {
      {5080027, {1}, "11"}, {5080058, {1}, "12"}, {5910062, {1}, "13"}, {5910063, {1}, "14"},
      {5910065, {1}, "15"}, {5080094, {1}, "16"}, {5000001, {1}, "0"},  {5000001, {326}, "19"},
      {5000001, {343}, "20"}, {5000001, {392}, "20"}, {5080027, {3017}, "21"}, {5000001, {3017, 326}, "19"},
  };
  for (const auto& [id, types, expected] : cases) {
    BuffData shield;
    shield.id = id;
    shield.target_type = types;
    EXPECT_EQ(manager->makeAttributeText(shield, "%s", {}, {}, five, 0), expected) << id << " " << types.back();
  }
  manager->resetForTests();
  manager->setCombatPort(nullptr);
  manager->setSources({});
}

}  // namespace
