// The stone icon, the stone detail box and the notice of gained stones, as a player sees and taps them.
#include "../support/FreshGameTables.h"
#include "../support/TestLanguages.h"

#include "hero/AttributeStoneManager.h"
#include "hero/StoneAwardTipsLayer.h"
#include "hero/StoneDetailBox.h"
#include "hero/StoneView.h"
#include "ui/LocalString.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <filesystem>

USING_NS_CC;

namespace {

constexpr int kAttackStone = 1001;  // rarity 1
constexpr int kMythicHealthStone = 1018;  // rarity 6

class StoneWidgets : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    AttributeStoneManager::resetInstance();
    AttributeStoneManager::getInstance()->dropTable();
    AttributeStoneManager::getInstance()->loadFromDb();
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  void TearDown() override { AttributeStoneManager::resetInstance(); }

  template <typename T>
  std::vector<T*> onScene() const
  {
    std::vector<T*> found;
    for (Node* child : scene->getChildren()) {
      if (auto* node = dynamic_cast<T*>(child)) found.push_back(node);
    }
    return found;
  }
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
  // Where a player taps an icon: its pictures lie half a size below and left of its position.
  static Vec2 tapPoint(StoneView* icon) { return icon->getParent()->convertToWorldSpace(icon->getPosition()) - Vec2(44, 44); }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
};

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
    const Vec2 at = StoneAwardTipsLayer::iconPosition(c.index, c.count, Size(620, 420));
    EXPECT_FLOAT_EQ(at.x, 310 + c.dx);
    EXPECT_FLOAT_EQ(at.y, 210 + c.dy);
  }
}

TEST_F(StoneWidgets, TheNoticeHoldsEveryTouchUntilOkAndItsIconsOpenTheirDetails)
{
  const auto gained = AttributeStoneManager::getInstance()->addStones({kAttackStone, kMythicHealthStone});
  ASSERT_EQ(gained.size(), 2u);
  driver.step(2);
  auto notices = onScene<StoneAwardTipsLayer>();
  ASSERT_EQ(notices.size(), 1u) << "gaining shows the notice on the running scene";
  const auto icons = iconsOf(notices[0]);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0]->getStone()->level, 1);
  EXPECT_EQ(icons[0]->getStone()->haveId, -1) << "the notice shows display records, not the player's stones";

  driver.tap(Vec2(5, 5));
  EXPECT_EQ(onScene<StoneAwardTipsLayer>().size(), 1u) << "a tap outside the banner does not close it";
  EXPECT_TRUE(onScene<StoneDetailBox>().empty());

  driver.tap(tapPoint(icons[1]));
  driver.step(1);
  auto boxes = onScene<StoneDetailBox>();
  ASSERT_EQ(boxes.size(), 1u) << "tapping an icon opens its detail box";
  EXPECT_EQ(boxes[0]->getLocalZOrder(), StoneView::kDetailZOrder);
  const Size win = Director::getInstance()->getWinSize();
  const float w = boxes[0]->getContentSize().width;
  const bool iconOnLeft = icons[1]->getParent()->convertToWorldSpace(icons[1]->getPosition()).x <= win.width / 2;
  EXPECT_FLOAT_EQ(boxes[0]->getPositionX(), iconOnLeft ? win.width - w / 2 - 25 : 25 + w / 2)
      << "the box opens on the other half";

  driver.tap(Vec2(5, 5));
  driver.step(1);
  EXPECT_TRUE(onScene<StoneDetailBox>().empty()) << "a touch outside the box removes it";

  MenuItem* ok = nullptr;
  for (Node* banner : notices[0]->getChildren()) {
    for (Node* child : banner->getChildren()) {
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
  stone.initData(kAttackStone, 7, 0, 3, 0);
  int taps = 0;
  StoneView* icon = StoneView::create(&stone, [&](StoneView*) { ++taps; }, nullptr);
  icon->setPosition(200, 300);
  scene->addChild(icon);
  icon->addTouchListener();  // a view with a callback keeps calling it
  const Vec2 at = tapPoint(icon);
  for (const auto& [moved, expected] : {std::pair{9.0f, 1}, std::pair{10.0f, 1}, std::pair{0.0f, 2}}) {
    driver.touchDown(at);
    driver.touchMove(at + Vec2(moved, 0));
    driver.touchUp(at + Vec2(moved, 0));
    EXPECT_EQ(taps, expected) << "moved " << moved;
  }
  driver.tap(Vec2(200, 300) + Vec2(30, 30));
  EXPECT_EQ(taps, 2) << "the touch area is where the pictures are, not the node's box";
  EXPECT_TRUE(onScene<StoneDetailBox>().empty());
}

TEST_F(StoneWidgets, TheDetailBoxRemembersItsStone)
{
  AttributeStoneData stone;
  stone.initData(kMythicHealthStone, 3, 0, 2, 0);
  StoneDetailBox* box = StoneDetailBox::create(nullptr);
  scene->addChild(box);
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
  EXPECT_EQ(texts(), shown) << "a refresh without a stone shows the last one again";
}

class StoneWidgetLanguages : public StoneWidgets, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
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
    driver.step(10);
    const std::string folder = VORN_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    driver.saveFrame(folder + "/" + name + "_" + GetParam().code + ".png");
    std::string faults;
    for (const std::string& fault : driver.checkScreen()) faults += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << name << ":" << faults;
  }
  AppDelegate app;
};

TEST_P(StoneWidgetLanguages, TheNoticeAndTheDetailBoxPassTheScreenCheck)
{
  std::vector<int> ids;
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
  box->updateView(&attack);
  check("stone_detail_attack");
}

INSTANTIATE_TEST_SUITE_P(Languages, StoneWidgetLanguages, ::testing::Values(test_support::kEnglish, test_support::kChinese));

}  // namespace
