// The preparation screen, its list rows and skin cards, the skin obtained screen, the details card
// and the obtain performance: their rules and what they save.
#include "PetScreensSupport.h"

#include "../support/HostileTables.h"
#include "../support/KillChild.h"
#include "../support/LogCapture.h"

#include "actors/ActorDeeds.h"
#include "items/ItemData.h"
#include "pets/PetDetailsLayer.h"
#include "pets/PetGetSkinLayer.h"
#include "pets/PetInfoCell.h"
#include "pets/PetPerformLayer.h"
#include "pets/PetRootLayer.h"
#include "pets/PetSkinCell.h"
#include "pets/PetSkinRules.h"
#include "pets/PetWarehouseLayer.h"
#include "ui/SoundController.h"

#include "cocos2d/app/Application.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/LogGuard.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "../support/PlainApplication.h"

using namespace pettest;
USING_NS_CC;

namespace {

using Key = PetWarehouseLayer::ListKey;

TEST(PetListOrder, OwnedFirstThenTheWarPetThenPowerThenAvailable)
{
  const Key war{101, true, true, 0, true};
  const Key strong{102, true, false, 80, true};
  const Key weak{104, true, false, 10, true};
  const Key lacking{113, false, false, 0, true};
  const Key unavailable{107, false, false, 0, false};
  const std::pair<Key, Key> before[] = {{war, strong}, {strong, weak}, {weak, lacking}, {lacking, unavailable}, {war, unavailable}};
  for (const auto& [a, b] : before) {
    SCOPED_TRACE(std::to_string(a.petId) + " before " + std::to_string(b.petId));
    EXPECT_TRUE(PetWarehouseLayer::listsBefore(a, b));
    EXPECT_FALSE(PetWarehouseLayer::listsBefore(b, a));
  }
  EXPECT_FALSE(PetWarehouseLayer::listsBefore(strong, strong)) << "equal power gives no order";
  struct Case {
    int petId;
    int language;
    bool available;
  };
  const Case cases[] = {{107, 0, false}, {108, 1, false}, {106, 0, true}, {106, 2, true}, {106, 5, false}, {101, 5, true}};
  for (const Case& c : cases) EXPECT_EQ(PetInfoCell::isAvailable(c.petId, c.language), c.available) << c.petId << " " << c.language;
  // Owned pets 111 and 115 are never sent to war from this list.
  const std::pair<int, bool> buttons[] = {{101, true}, {110, true}, {111, false}, {112, true}, {115, false}, {116, true}};
  for (const auto& [petId, button] : buttons) EXPECT_EQ(PetInfoCell::hasWarButton(petId), button) << petId;
}

TEST(PetSkinStates, WhatACardShowsFollowsOwnershipCostAndAchievement)
{
  petskin::Skin item;
  item.skin = "autumn";
  item.complete = true;
  item.costType = 1;
  petskin::Skin either = item;
  either.costType = 3;
  petskin::Skin other = item;
  other.costType = 7;
  petskin::Skin normal;
  normal.complete = true;
  using S = petskin::State;
  struct Case {
    const petskin::Skin* skin;
    const char* owned;
    const char* worn;
    int items;
    bool achievement;
    S state;
  };
  const Case cases[] = {
      {&normal, "", "normal", 0, false, S::Worn},          {&normal, "", "autumn", 0, false, S::Owned},
      {&item, "9_1", "autumn", 0, false, S::Worn},        {&item, "1", "normal", 0, false, S::Owned},
      {&item, "", "normal", 1, false, S::Unlockable},     {&item, "", "normal", 0, true, S::NeedsItem},
      {&either, "", "normal", 0, true, S::Unlockable},   {&either, "", "normal", 2, false, S::Unlockable},
      {&either, "", "normal", 0, false, S::NeedsItemOrAchievement}, {&other, "", "normal", 5, true, S::OutOfReach},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.skin->skin) + " owned " + c.owned);
    EXPECT_EQ(petskin::stateOf(*c.skin, c.skin == &normal ? "" : "1", c.owned, c.worn, c.items, c.achievement), c.state);
  }
  const ValueMap table = FileUtils::getInstance()->getValueMapFromFile(petskin::kTable);
  EXPECT_FALSE(petskin::skinOf(table, "nope").complete) << "an unknown skin is an empty, locked card";
  EXPECT_EQ(petskin::skinOf(table, "").skin, "normal");
}

// Hand-made skin rows: a cost type, a goods id or a Spine skin name out of range leaves the skin a
// locked card that cannot be unlocked, named with the table, the row and the key.
TEST(PetSkinStates, SkinRowsOutOfRangeCannotBeUnlocked)
{
  const auto row = [](const char* skin, Value costType, Value goods) {
    return Value(ValueMap{{"skin", Value(skin)}, {"name", Value("731016")}, {"costtype", costType}, {"costvalue", goods}});
  };
  const ValueMap table{{"1", row("autumn", Value(1), Value(-5))},
                       {"2", row("autumn", Value(2147483647), Value(10001))},
                       {"3", row("autumn", Value(3), Value("coat"))},
                       {"4", row("", Value(1), Value(10001))},
                       {"5", row("autumn", Value(1), Value(10001))}};
  test_support::LogCapture log;
  for (const char* id : {"1", "2", "3", "4"}) {
    const petskin::Skin skin = petskin::skinOf(table, id);
    EXPECT_FALSE(skin.complete) << id;
    EXPECT_EQ(petskin::stateOf(skin, id, "", "normal", 5, true), petskin::State::OutOfReach) << id;
  }
  for (const char* refused : {"row 1, key costvalue: -5 is outside 1..99999999", "row 2, key costtype: 2147483647 is outside 0..100",
                              "row 3, key costvalue: \"coat\" is not a whole number", "row 4, key skin: a name of 0 bytes"}) {
    EXPECT_TRUE(log.contains(std::string("table petfashion.plist, ") + refused)) << refused;
  }
  const petskin::Skin kept = petskin::skinOf(table, "5");
  EXPECT_TRUE(kept.complete);
  EXPECT_EQ(kept.goodsId, 10001);
  EXPECT_EQ(petskin::stateOf(kept, "5", "", "normal", 1, false), petskin::State::Unlockable);
}

TEST(PetDetailsText, BonusesFollowABlankLineOnePerLine)
{
  ValueMap bonuses;
  bonuses["3"] = ValueMap{{"description", Value("621001")}};
  bonuses["7"] = ValueMap{{"description", Value("621002")}};
  EXPECT_EQ(PetDetailsLayer::descriptionText("Fox", "0", bonuses), "Fox");
  EXPECT_EQ(PetDetailsLayer::descriptionText("Fox", "", bonuses), "Fox");
  EXPECT_EQ(PetDetailsLayer::descriptionText("Fox", ";;", bonuses), "Fox");
  EXPECT_EQ(PetDetailsLayer::descriptionText("Fox", "3;7", bonuses),
            "Fox\n\n" + LocalString::getLocalString("621001") + "\n" + LocalString::getLocalString("621002") + "\n");
}

class PetPrepare : public PetScreenTest {
 protected:
  PetWarehouseLayer* open()
  {
    auto* screen = PetWarehouseLayer::create();
    EXPECT_NE(screen, nullptr);
    scene->addChild(screen, 999);
    driver.step(30);
    return screen;
  }
  template <typename T>
  static T* find(const std::string& name)
  {
    std::function<Node*(Node*)> walk = [&](Node* node) -> Node* {
      if (node->getName() == name) return node;
      for (Node* child : node->getChildren()) {
        if (Node* found = walk(child)) return found;
      }
      return nullptr;
    };
    return dynamic_cast<T*>(walk(Director::getInstance()->getRunningScene()));
  }
  static PetInfoCell* row(int petId) { return find<PetInfoCell>("PetInfoCell_" + std::to_string(petId)); }
  void pressRow(Sprite* part)
  {
    const Vec2 at = part->getParent()->convertToWorldSpace(part->getPosition());
    driver.touchDown(at);
    driver.touchUp(at);
    driver.step(2);
  }
};

// A touch that begins outside the board arms the close; one that begins inside leaves the mark as
// it is, so the next release outside the board still shrinks it away.
TEST_F(PetPrepare, ATouchBegunOnTheBoardLeavesAnArmedCloseArmed)
{
  PetWarehouseLayer* screen = open();
  screen->retain();
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 corner(5, 5);
  const Vec2 centre(win.width / 2 - 250, win.height / 2 - 400);  // on the board, clear of its controls
  driver.touchDown(corner);
  driver.touchUp(centre);  // ends on the board: it stays
  driver.step(30);
  ASSERT_NE(screen->getParent(), nullptr);
  driver.touchDown(centre);
  driver.touchUp(corner);
  driver.step(30);
  EXPECT_EQ(screen->getParent(), nullptr) << "still armed: shrunk away";
  screen->release();
}

TEST_F(PetPrepare, TheWarPetLeadsTheListAndItsButtonLetsItRest)
{
  ASSERT_NE(pets()->obtainPet(kSpirit, false), nullptr);
  for (Node* child : scene->getChildren()) child->removeFromParent();
  PetWarehouseLayer* screen = open();
  ASSERT_NE(screen->getStandSkeleton(), nullptr);
  auto* container = screen->getScrollView()->getContainer();
  ASSERT_GE(container->getChildrenCount(), 4);
  float top = -1e9f;
  int first = 0;
  for (Node* child : container->getChildren()) {
    if (child->getPositionY() > top) {
      top = child->getPositionY();
      first = static_cast<PetInfoCell*>(child)->getPetId();
    }
  }
  EXPECT_EQ(first, kFox);
  PetInfoCell* foxRow = row(kFox);
  ASSERT_NE(foxRow, nullptr);
  ASSERT_NE(foxRow->getButton(), nullptr);
  EXPECT_EQ(foxRow->getButton()->getName(), "PetInfoRest");
  // A press that moves 10 points before its release changes nothing.
  const Vec2 at = foxRow->getButton()->getParent()->convertToWorldSpace(foxRow->getButton()->getPosition());
  driver.touchDown(at);
  driver.touchMove(at + Vec2(0, 10));
  driver.touchUp(at + Vec2(0, 10));
  driver.step(2);
  ASSERT_NE(pets()->getBattlePet(), nullptr);
  EXPECT_EQ(foxColumn("now_act_status"), "2");
  pressRow(foxRow->getButton());
  EXPECT_EQ(pets()->getBattlePet(), nullptr);
  EXPECT_EQ(foxColumn("now_act_status"), "0");
  EXPECT_EQ(screen->getStandSkeleton(), nullptr);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("731001")));

  PetInfoCell* spiritRow = row(kSpirit);
  ASSERT_NE(spiritRow, nullptr);
  ASSERT_NE(spiritRow->getButton(), nullptr);
  pressRow(spiritRow->getButton());
  ASSERT_NE(pets()->getBattlePet(), nullptr);
  EXPECT_EQ(pets()->getBattlePet()->getPetId(), kSpirit);
  ASSERT_NE(row(kFox), nullptr);
  ASSERT_NE(row(kFox)->getButton(), nullptr);
  EXPECT_EQ(row(kFox)->getButton()->getName(), "PetInfoWar");
  ASSERT_NE(screen->getStandSkeleton(), nullptr);
  EXPECT_FLOAT_EQ(screen->getStandSkeleton()->getScale(), 1.2f) << "every pet but the fox at 1.2";
}

TEST_F(PetPrepare, RowsStackFromTheTopAndARedrawKeepsAScrollWithinItsRange)
{
  PetWarehouseLayer* screen = open();
  auto* scroll = screen->getScrollView();
  ASSERT_NE(scroll, nullptr);
  // Every pet of the table has a row: 5 points below the top, then 10 between rows.
  const size_t count = pets()->getPetListValues().size();
  ASSERT_GE(count, 4u);
  const float height = std::max(445.0f, static_cast<float>(count) * (PetInfoCell::kHeight + 10.0f));
  ASSERT_GT(height, 445.0f) << "the fixture's list scrolls";
  EXPECT_FLOAT_EQ(scroll->getContainer()->getContentSize().height, height);
  std::vector<float> ys;
  for (Node* child : scroll->getContainer()->getChildren()) ys.push_back(child->getPositionY());
  std::sort(ys.rbegin(), ys.rend());
  ASSERT_EQ(ys.size(), count);
  for (size_t k = 0; k < count; ++k) {
    EXPECT_FLOAT_EQ(ys[k], height - 5.0f - static_cast<float>(k) * (PetInfoCell::kHeight + 10.0f) - PetInfoCell::kHeight / 2) << k;
  }
  EXPECT_FLOAT_EQ(scroll->getContentOffset().y, 445.0f - height) << "it opens at the top";
  ASSERT_NE(screen->getStandSkeleton(), nullptr);
  EXPECT_FLOAT_EQ(screen->getStandSkeleton()->getScale(), 1.0f) << "the fox stands at scale 1";
  // A redraw keeps an offset within (445 - height, 0], the bottom end included.
  for (const float y : {0.0f, (445.0f - height) / 2}) {
    screen->getScrollView()->setContentOffset(Vec2(0, y), false);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(PetWarehouseLayer::kRefreshEvent);
    EXPECT_FLOAT_EQ(screen->getScrollView()->getContentOffset().y, y);
  }
  // From the skin grid the list comes back at its top, its preview reset to the worn skin.
  screen->setSkinMode(true);
  driver.step(2);
  auto* autumn = find<PetSkinCell>("PetSkinCell_10101");
  ASSERT_NE(autumn, nullptr);
  const Vec2 card = autumn->convertToWorldSpace(Vec2(PetSkinCell::kWidth / 2, PetSkinCell::kHeight / 2));
  driver.touchDown(card);
  driver.touchUp(card);
  driver.step(2);
  ASSERT_TRUE(screen->isPreviewing());
  ASSERT_TRUE(press("PetWarehouseList"));
  driver.step(2);
  EXPECT_FALSE(screen->isSkinMode());
  EXPECT_EQ(screen->getPreviewedSkin(), "normal");
  EXPECT_FALSE(screen->isPreviewing());
  ASSERT_NE(screen->getScrollView(), nullptr);
  EXPECT_FLOAT_EQ(screen->getScrollView()->getContentOffset().y, 445.0f - height);
}

TEST_F(PetPrepare, TheSkinGridSetsCardsThreeToARowAndRaisesTheBaseOfThePreviewedOne)
{
  PetWarehouseLayer* screen = open();
  screen->setSkinMode(true);
  driver.step(2);
  Node* grid = screen->getSkinGrid();
  ASSERT_NE(grid, nullptr);
  const std::vector<std::string> names = {"PetSkinCell_normal", "PetSkinCell_10101", "PetSkinCell_10102"};
  for (size_t k = 0; k < names.size(); ++k) {
    auto* cell = find<PetSkinCell>(names[k]);
    ASSERT_NE(cell, nullptr) << names[k];
    EXPECT_EQ(cell->getParent(), grid);
    EXPECT_EQ(cell->getAnchorPoint(), Vec2(0.0f, 1.0f));
    EXPECT_EQ(cell->getPosition(), Vec2(static_cast<float>(k % 3) * 155.0f, 472.0f - static_cast<float>(k / 3) * 299.0f - 10.0f)) << k;
    EXPECT_EQ(cell->getSelectionBase()->isVisible(), k == 0) << "the worn default skin is the preview at first";
  }
  EXPECT_EQ(screen->getPreviewedSkin(), "normal");
  auto* autumn = find<PetSkinCell>("PetSkinCell_10101");
  const Vec2 card = autumn->convertToWorldSpace(Vec2(PetSkinCell::kWidth / 2, PetSkinCell::kHeight / 2));
  driver.touchDown(card);
  driver.touchUp(card);
  driver.step(2);
  EXPECT_FALSE(find<PetSkinCell>("PetSkinCell_normal")->getSelectionBase()->isVisible());
  EXPECT_TRUE(find<PetSkinCell>("PetSkinCell_10101")->getSelectionBase()->isVisible());
}

TEST_F(PetPrepare, RowsOfPetsNotOwnedAndAwayFollowTheirPetsRules)
{
  open();  // the rows live in the preparation screen, which holds their sheets
  // Not owned: pet 107 never offers its details; 106 does in English, and so does any other pet.
  for (const int petId : {107, 106, 113}) {
    ASSERT_EQ(pets()->getPetById(petId), nullptr) << petId;
    PetInfoCell* cell = PetInfoCell::create(petId);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getMagnifier()->isVisible(), petId != 107) << petId;
    EXPECT_EQ(cell->getButton(), nullptr) << petId;
  }
  // A pet away on an expedition shows text 731024 and no war or rest button.
  const int status = fox()->getPetData()->actStatus;
  fox()->getPetData()->actStatus = PetData::kExploring;
  PetInfoCell* away = PetInfoCell::create(kFox);
  fox()->getPetData()->actStatus = status;
  ASSERT_NE(away, nullptr);
  EXPECT_EQ(away->getButton(), nullptr);
  auto* text = dynamic_cast<Label*>(away->getChildByName("PetInfoAway"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), LocalString::getLocalString("731024"));
  const float width = text->getContentSize().width;
  EXPECT_FLOAT_EQ(text->getScale(), width <= 120.0f ? 0.8f : 100.0f / width);
}

TEST_F(PetPrepare, AnItemUnlocksASkinOnceAndTappingItsCardPutsItOn)
{
  GoodsData* costumes = add(kCostume, 2);
  ASSERT_NE(costumes, nullptr);
  PetWarehouseLayer* screen = open();
  screen->setSkinMode(true);
  driver.step(2);
  auto* autumn = find<PetSkinCell>("PetSkinCell_10101");
  ASSERT_NE(autumn, nullptr);
  EXPECT_EQ(autumn->getState(), petskin::State::Unlockable);
  auto* normal = find<PetSkinCell>("PetSkinCell_normal");
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->getState(), petskin::State::Worn);

  // A press that moves 10 points is no tap.
  const Vec2 card = autumn->convertToWorldSpace(Vec2(PetSkinCell::kWidth / 2, PetSkinCell::kHeight / 2));
  driver.touchDown(card);
  driver.touchMove(card + Vec2(0, 10));
  driver.touchUp(card + Vec2(0, 10));
  driver.step(2);
  EXPECT_FALSE(screen->isPreviewing());
  // A tap on the locked card only previews it.
  driver.touchDown(card);
  driver.touchUp(card);
  driver.step(2);
  EXPECT_EQ(screen->getPreviewedSkin(), "autumn");
  EXPECT_TRUE(screen->isPreviewing());
  EXPECT_EQ(foxColumn("pet_skin_ids"), "");

  ASSERT_TRUE(press("PetSkinUnlock"));
  driver.step(2);
  EXPECT_EQ(costumes->getHaveNum(), 1);
  EXPECT_EQ(foxColumn("pet_skin_ids"), "10101");
  EXPECT_EQ(fox()->getPetData()->usingSkin, "normal") << "unlocked, not worn";
  EXPECT_NE(driver.findNode("PetGetSkinLayer"), nullptr);
  for (Node* child : scene->getChildren()) {
    if (child->getName() == "PetGetSkinLayer") child->removeFromParent();
  }
  autumn = find<PetSkinCell>("PetSkinCell_10101");
  ASSERT_NE(autumn, nullptr);
  EXPECT_EQ(autumn->getState(), petskin::State::Owned);
  EXPECT_FALSE(autumn->getHook()->isVisible()) << "owned, not worn";
  const Vec2 owned = autumn->convertToWorldSpace(Vec2(PetSkinCell::kWidth / 2, PetSkinCell::kHeight / 2));
  driver.touchDown(owned);
  driver.touchUp(owned);
  driver.step(2);
  EXPECT_EQ(fox()->getPetData()->usingSkin, "autumn");
  EXPECT_EQ(foxColumn("pet_using_skin_id"), "autumn");
  EXPECT_FALSE(screen->isPreviewing());
  ASSERT_NE(find<PetSkinCell>("PetSkinCell_10101"), nullptr);
  EXPECT_EQ(find<PetSkinCell>("PetSkinCell_10101")->getState(), petskin::State::Worn);
  EXPECT_TRUE(find<PetSkinCell>("PetSkinCell_10101")->getHook()->isVisible());

  // The night coat needs the costume too (no achievement is got yet): the last one pays for it.
  const petskin::Skin night = petskin::skinOf(FileUtils::getInstance()->getValueMapFromFile(petskin::kTable), "10102");
  ASSERT_TRUE(petskin::unlock(fox(), "10102", night));
  EXPECT_EQ(goodsModel()->getItemCount(kCostume), 0) << "the last costume is gone from the bag";
  EXPECT_FALSE(petskin::unlock(fox(), "10201", night)) << "nothing left to pay with";
  EXPECT_EQ(foxColumn("pet_skin_ids"), "10101_10102");
}

// Achievement 222001 got, nothing else.
class NightCoatAchieved : public ActorDeeds {
 public:
  bool isAchievementGot(int achievementId) const override { return achievementId == 222001; }
};

TEST_F(PetPrepare, WithTheAchievementAnOwnedCostumeStillPaysForTheNightCoat)
{
  NightCoatAchieved deeds;
  ActorDeeds::install(&deeds);
  struct Uninstall {
    ~Uninstall() { ActorDeeds::install(nullptr); }
  } uninstall;
  const petskin::Skin night = petskin::skinOf(FileUtils::getInstance()->getValueMapFromFile(petskin::kTable), "10102");
  ASSERT_EQ(night.costType, 3);
  GoodsData* costumes = add(kCostume, 2);
  ASSERT_NE(costumes, nullptr);
  EXPECT_TRUE(petskin::unlock(fox(), "10102", night));
  EXPECT_EQ(goodsModel()->getItemCount(kCostume), 1) << "the owned costume pays though the achievement would do";
  EXPECT_EQ(foxColumn("pet_skin_ids"), "10102");
}

// Child: unlocks the autumn coat again and again (each round adds its id once more), until killed.
[[noreturn]] void unlockForever(int readyPipe)
{
  const petskin::Skin autumn = petskin::skinOf(FileUtils::getInstance()->getValueMapFromFile(petskin::kTable), "10101");
  Pet* pet = PetManager::getInstance()->getPetById(kFox);
  for (int round = 0;; ++round) {
    if (!petskin::unlock(pet, "10101", autumn)) _exit(2);
    if (round == 0) {
      const char byte = 'r';
      if (write(readyPipe, &byte, 1) != 1) _exit(3);
    }
  }
}

TEST_F(PetPrepare, AKilledUnlockPaysExactlyForTheSkinsItSaved)
{
  const int start = 100000;
  // One stack of many costumes, in the bag and in the save alike.
  GoodsData* costumes = add(kCostume, 1);
  ASSERT_NE(costumes, nullptr);
  costumes->setHaveNumRaw(start);
  const std::string items = ItemData::tableName(false, costumes->getLocation());
  for (const int delayMs : {3, 17, 40}) {
    SCOPED_TRACE(delayMs);
    query("update pet_attr set pet_skin_ids = ''");
    query("update " + items + " set have_num = " + std::to_string(start) + " where have_id = " + std::to_string(costumes->getHaveId()));
    ASSERT_EQ(queryInt("select have_num from " + items + " where have_id = " + std::to_string(costumes->getHaveId())), start);
    DBUtil::closeAll();
    ASSERT_TRUE(killWriterAfter(delayMs, unlockForever));
    EXPECT_EQ(query("pragma integrity_check"), "ok");
    const std::string ids = foxColumn("pet_skin_ids");
    const int unlocked = ids.empty() ? 0 : static_cast<int>(GameController::split(ids, "_").size());
    const int left = queryInt("select have_num from " + items + " where have_id = " + std::to_string(costumes->getHaveId()));
    EXPECT_GT(unlocked, 0);
    EXPECT_EQ(start - left, unlocked) << "a costume was paid without its skin, or a skin saved without its costume";
  }
}

TEST_F(PetPrepare, TheObtainPerformanceRevealsAfterItsLinesAndClosesOnce)
{
  EXPECT_EQ(PetPerformLayer::create(kFox, 999, nullptr), nullptr) << "no row, no layer";
  int closed = 0;
  bool firstPet = false;
  auto* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      PetPerformLayer::kFirstPetEvent, [&](EventCustom*) { firstPet = true; });
  auto* show = PetPerformLayer::create(kFox, 1, [&] { ++closed; });
  ASSERT_NE(show, nullptr);
  scene->addChild(show, PetPerformLayer::kZOrder);
  // Two story lines: the reveal starts 0.5 + 1 + 2 seconds in.
  EXPECT_FLOAT_EQ(PetPerformLayer::revealDelay(2), 3.5f);
  EXPECT_FLOAT_EQ(PetPerformLayer::revealDelay(0), 1.5f);
  driver.step(60);
  driver.tap(Vec2(100, 100));
  driver.step(1);
  EXPECT_EQ(closed, 0) << "not closable during the story";
  driver.step(60 * 6);
  EXPECT_TRUE(show->isClosable());
  EXPECT_NE(driver.findNode("PetPerformName"), nullptr);
  driver.tap(Vec2(100, 100));
  driver.step(1);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(firstPet) << "the first pet opens the pet bag";
  EXPECT_EQ(driver.findNode("PetPerformLayer"), nullptr);

  // With a second pet the bag is already there.
  firstPet = false;
  ASSERT_NE(pets()->obtainPet(kSpirit, false), nullptr);
  auto* second = PetPerformLayer::create(kSpirit, 1, nullptr);
  ASSERT_NE(second, nullptr);
  scene->addChild(second, PetPerformLayer::kZOrder);
  driver.step(60 * 7);
  ASSERT_TRUE(second->isClosable());
  driver.tap(Vec2(100, 100));
  driver.step(1);
  EXPECT_FALSE(firstPet);
  Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(PetPrepare, AnObtainPerformanceWithValuesOutOfRangeShowsNoEndlessStory)
{
  // The hand-made row: a shade of -30 percent and 5000 story lines (shades 0 to 100, at most 20 lines).
  test_support::HostileTables hostile;
  test_support::LogCapture log;
  auto* show = PetPerformLayer::create(kFox, 1, nullptr);
  ASSERT_NE(show, nullptr);
  scene->addChild(show, PetPerformLayer::kZOrder);
  driver.step(2);
  EXPECT_EQ(driver.findNode("PetPerformLine0"), nullptr) << "a refused line count shows no line";
  EXPECT_TRUE(log.contains("table petObtainPerform.plist, row 1, key bg_color: -30 is outside 0..100; 100 is used"));
  EXPECT_TRUE(log.contains("table petObtainPerform.plist, row 1, key text_num: 5000 is outside 0..20; 0 is used"));
  show->removeFromParent();
}

// The hand-made rows of tests/data/perform: 1 a pet reveal after three lines on a half shade,
// 1000 a picture after one line, 1001 of type 3.
class PetPerformTiming : public PetPrepare {
 protected:
  void SetUp() override
  {
    PetPrepare::SetUp();
    listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        PetPerformLayer::kFirstPetEvent, [this](EventCustom*) { ++bags; });
  }
  void TearDown() override
  {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    PetPrepare::TearDown();
  }
  // Steps the driver until the given time since the layer was added.
  void until(float seconds)
  {
    while (frame < static_cast<int>(std::lround(seconds * 60.0f))) {
      driver.step(1);
      ++frame;
    }
  }
  // The performance of a row on the scene, and its backdrop.
  PetPerformLayer* start(int row)
  {
    auto* show = PetPerformLayer::create(kFox, row, [this] { ++closed; });
    if (show) scene->addChild(show, PetPerformLayer::kZOrder);
    return show;
  }
  LayerColor* backdrop() const { return dynamic_cast<LayerColor*>(driver.findNode("PetPerformBackdrop")); }
  test_support::HostileTables tables{"perform"};
  EventListenerCustom* listener = nullptr;
  int bags = 0;
  int closed = 0;
  int frame = 0;
};

TEST_F(PetPerformTiming, TheLinesComeASecondApartThenThePetWhichClosesASecondAfterItShows)
{
  PetPerformLayer* show = start(1);
  ASSERT_NE(show, nullptr);
  ASSERT_NE(backdrop(), nullptr);
  until(0.6f);
  EXPECT_EQ(backdrop()->getOpacity(), 157 * 50 / 100) << "half of the full shade of 157";
  // The first line hangs from 0.86 of the height, centred; each next one begins 10 points under
  // the bottom of the one before.
  const Size win = Director::getInstance()->getWinSize();
  float top = 0.86f * win.height;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* line = dynamic_cast<Label*>(driver.findNode("PetPerformLine" + std::to_string(i)));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getParent(), backdrop());
    EXPECT_EQ(line->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(line->getPositionX(), win.width / 2);
    EXPECT_FLOAT_EQ(line->getPositionY(), top);
    EXPECT_EQ(line->getColor(), Color3B(246, 238, 225));
    top -= line->getContentSize().height + 10.0f;
  }
  // Line i fades in from 1.5 + i seconds; the reveal starts at 0.5 + 1 + 3.
  for (int i = 0; i < 3; ++i) {
    Node* line = driver.findNode("PetPerformLine" + std::to_string(i));
    ASSERT_NE(line, nullptr);
    until(1.5f + static_cast<float>(i) - 0.1f);
    EXPECT_EQ(line->getOpacity(), 0) << i;
    until(1.5f + static_cast<float>(i) + 0.2f);
    EXPECT_GT(line->getOpacity(), 0) << i;
  }
  // Each line takes 1 s to fade in: the last one is full at 4.5 s.
  Node* last = driver.findNode("PetPerformLine2");
  ASSERT_NE(last, nullptr);
  last->retain();
  until(4.4f);
  EXPECT_LT(last->getOpacity(), 255);
  EXPECT_EQ(driver.findNode("PetPerformFlash"), nullptr);
  EXPECT_EQ(driver.findNode("PetPerformName"), nullptr);
  until(4.6f);
  EXPECT_EQ(last->getOpacity(), 255);
  last->release();
  ASSERT_TRUE(driver.findNode("PetPerformFlash") || driver.findNode("PetPerformName")) << "the reveal has begun";
  // The pet follows 0.1 s after the flash has played once.
  auto* flash = dynamic_cast<spine::SkeletonAnimation*>(driver.findNode("PetPerformFlash"));
  ASSERT_NE(flash, nullptr);
  flash->retain();
  int played = -1;
  while (!driver.findNode("PetPerformName") && frame < 20 * 60) {
    until(static_cast<float>(frame + 1) / 60.0f);
    if (played < 0 && !flash->getCurrent(0)) played = frame;
  }
  flash->release();
  ASSERT_GE(played, 0);
  EXPECT_NEAR(frame - played, 6, 1) << "frames from the flash's end to the pet";
  ASSERT_NE(driver.findNode("PetPerformName"), nullptr);
  driver.tap(Vec2(100, 100));
  driver.step(54);
  EXPECT_FALSE(show->isClosable());
  EXPECT_EQ(closed, 0) << "a tap before it can close does nothing";
  driver.step(8);
  ASSERT_TRUE(show->isClosable());
  driver.tap(Vec2(100, 100));
  driver.step(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(bags, 1) << "the fox is the only pet";
}

TEST_F(PetPerformTiming, APictureClosesASecondAfterItsRevealWithoutThePetBagAndTypeThreeShowsNothing)
{
  PetPerformLayer* picture = start(1000);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(backdrop(), nullptr);
  until(0.6f);
  EXPECT_EQ(backdrop()->getOpacity(), 210);
  // One line: the reveal starts at 2.5 s and the picture can close a second later.
  until(3.4f);
  EXPECT_FALSE(picture->isClosable());
  EXPECT_NE(driver.findNode("PetPerformLine0"), nullptr);
  until(3.6f);
  ASSERT_TRUE(picture->isClosable());
  EXPECT_EQ(driver.findNode("PetPerformLine0"), nullptr) << "the lines leave with the reveal";
  EXPECT_NE(driver.findNode("PetPerformImage"), nullptr) << "the row's picture shows with the reveal";
  driver.tap(Vec2(100, 100));
  driver.step(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(bags, 0) << "only a pet reveal opens the pet bag";

  PetPerformLayer* nothing = start(1001);
  ASSERT_NE(nothing, nullptr);
  driver.step(3 * 60);
  EXPECT_EQ(nothing->getChildrenCount(), 0);
  driver.tap(Vec2(100, 100));
  driver.step(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(nothing->getParent(), scene) << "no touch reaches it";
}

TEST_F(PetPrepare, TheSkinObtainedScreenIgnoresTapsInItsFirstSecond)
{
  auto* shown = PetGetSkinLayer::create(kFox, "10101");
  ASSERT_NE(shown, nullptr);
  scene->addChild(shown, PetGetSkinLayer::kZOrder);
  driver.step(30);
  driver.tap(Vec2(200, 200));
  driver.step(1);
  EXPECT_NE(driver.findNode("PetGetSkinLayer"), nullptr);
  driver.step(40);
  driver.tap(Vec2(200, 200));
  driver.step(1);
  EXPECT_EQ(driver.findNode("PetGetSkinLayer"), nullptr);
}

// The skin's name stands on 50 under the glow's centre at 0.38 of the height, the title 731020 at
// 0.75, and the pet 60 over the glow's centre.
TEST_F(PetPrepare, TheSkinObtainedScreenSetsNameTitleAndPetAroundTheGlow)
{
  auto* shown = PetGetSkinLayer::create(kFox, "10101");
  ASSERT_NE(shown, nullptr);
  scene->addChild(shown, PetGetSkinLayer::kZOrder);
  driver.step(1);
  const Size win = Director::getInstance()->getWinSize();
  auto* name = dynamic_cast<Label*>(driver.findNode("PetGetSkinName"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), LocalString::getLocalString("910100"));
  EXPECT_EQ(name->getAnchorPoint(), Vec2(0.5f, 0.0f));
  EXPECT_EQ(name->getPosition(), Vec2(win.width / 2, win.height * 0.38f - 50));
  EXPECT_EQ(name->getColor(), Color3B(189, 172, 142));
  EXPECT_LE(name->getBoundingBox().size.width, 140.0f + 1e-3f);
  Label* title = nullptr;
  for (Node* child : shown->getChildren()) {
    auto* label = dynamic_cast<Label*>(child);
    if (label && label->getString() == LocalString::getLocalString("731020")) title = label;
  }
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getPosition(), Vec2(win.width / 2, win.height * 0.75f));
  auto* pet = dynamic_cast<spine::SkeletonAnimation*>(driver.findNode("PetGetSkinPet"));
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->getPosition(), Vec2(win.width / 2, win.height * 0.38f + 60));
  shown->removeFromParent();
}

// The preparation screen gives back its own three sheets when it goes and keeps the shared symbols.
TEST_F(PetPrepare, ClosingTheScreenUnloadsItsOwnSheetsButNotTheSymbols)
{
  const char* const own[] = {"pet_prepare.plist", "pet_icon.plist", "pet_prepare_btn.plist"};
  auto* frames = SpriteFrameCache::getInstance();
  PetWarehouseLayer* screen = open();
  for (const char* sheet : own) EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet)) << sheet;
  screen->removeFromParent();
  driver.step(1);
  for (const char* sheet : own) EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(sheet)) << sheet;
  EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("general_ui_symbol.plist"));
  for (const char* sheet : own) frames->addSpriteFramesWithFile(sheet);
}

// The screens that show the pets' tabs and titles bring that sheet with them.
TEST_F(PetPrepare, ThePetTitleSheetComesWithTheScreensThatUseIt)
{
  const std::vector<std::pair<const char*, std::function<Node*()>>> screens = {
      {"root", [] { return static_cast<Node*>(PetRootLayer::create(nullptr)); }},
      {"obtain", [] { return static_cast<Node*>(PetPerformLayer::create(kFox, 1, nullptr)); }},
      {"skin", [] { return static_cast<Node*>(PetGetSkinLayer::create(kFox, "10101")); }},
  };
  auto* frames = SpriteFrameCache::getInstance();
  for (const auto& [name, make] : screens) {
    SCOPED_TRACE(name);
    frames->removeSpriteFramesFromFile("ui_pets_title_get.plist");
    ASSERT_FALSE(frames->isSpriteFramesWithFileLoaded("ui_pets_title_get.plist"));
    Node* screen = make();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("ui_pets_title_get.plist"));
  }
  frames->addSpriteFramesWithFile("ui_pets_title_get.plist");
}

// The magnifier of a row opens the pet's details on the running scene at 999, with the tap sound.
TEST_F(PetPrepare, TheMagnifierOfARowOpensThePetsDetails)
{
  open();
  PetInfoCell* foxRow = row(kFox);
  ASSERT_NE(foxRow, nullptr);
  ASSERT_TRUE(foxRow->getMagnifier()->isVisible());
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  pressRow(foxRow->getMagnifier());
  SoundController::setRequestListener({});
  auto* card = find<PetDetailsLayer>("PetDetailsLayer");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->getParent(), scene);
  EXPECT_EQ(card->getLocalZOrder(), 999);
  EXPECT_EQ(sounds, std::vector<int>{140});
  ASSERT_NE(pets()->getBattlePet(), nullptr) << "the magnifier changes nothing of the pet";
  EXPECT_EQ(pets()->getBattlePet()->getPetId(), kFox);
}

// A row measures the list's visible area in the screen's content node; a row that is not inside
// one says so when touched.
TEST_F(PetPrepare, ARowOutsideThePetListTellsOfTheMissingContentNode)
{
  open();  // for the rows' sheets
  PetInfoCell* loose = PetInfoCell::create(kFox);
  ASSERT_NE(loose, nullptr);
  loose->setPosition(300, 300);
  scene->addChild(loose, 1000);
  driver.step(1);
  const std::string line = "content node of row " + std::to_string(kFox) + " not found";
  const cocos2d::testing::LogAllowance allowed(line);
  test_support::LogCapture log;
  pressRow(loose->getMagnifier());
  EXPECT_TRUE(log.contains(line));
}

TEST_F(PetPrepare, ThePetDetailsShowAPetNotOwnedWithNoPowerAndCloseOnATapOutside)
{
  auto* card = PetDetailsLayer::create(kSpirit);
  ASSERT_NE(card, nullptr);
  scene->addChild(card, 999);
  driver.step(30);
  ASSERT_NE(dynamic_cast<Label*>(driver.findNode("PetDetailsPower")), nullptr);
  EXPECT_EQ(dynamic_cast<Label*>(driver.findNode("PetDetailsPower"))->getString(), "0");
  EXPECT_NE(driver.findNode("PetDetailsSkill4"), nullptr);
  const Rect box = card->getCard()->getBoundingBox();
  driver.tap(Vec2(box.getMidX(), box.getMidY()));
  driver.step(1);
  EXPECT_NE(driver.findNode("PetDetailsLayer"), nullptr) << "a tap on the card does nothing";
  driver.touchDown(Vec2(box.getMinX() - 10, box.getMinY() + 5));
  driver.touchMove(Vec2(box.getMinX() - 10, box.getMinY() + 40));
  driver.touchUp(Vec2(box.getMinX() - 10, box.getMinY() + 40));
  driver.step(1);
  EXPECT_NE(driver.findNode("PetDetailsLayer"), nullptr) << "a drag does not close it";
  driver.tap(Vec2(box.getMinX() - 10, box.getMinY() + 5));
  driver.step(1);
  EXPECT_EQ(driver.findNode("PetDetailsLayer"), nullptr);
}

// The card's rectangle is its place and unscaled size, also while it bounces in: a tap just inside
// its edge keeps the tiny card open, one just beyond closes the card grown past 1.02.
TEST_F(PetPrepare, WhileThePetDetailsBounceInTheCloseTakesTheCardsUnscaledRectangle)
{
  auto* card = PetDetailsLayer::create(kSpirit);
  ASSERT_NE(card, nullptr);
  scene->addChild(card, 999);
  driver.step(1, 0.0f);
  ASSERT_LT(card->getCard()->getScale(), 0.02f);
  const Vec2 centre = card->getCard()->getPosition();
  const float half = card->getCard()->getContentSize().width / 2;
  driver.tap(centre + Vec2(half - 10, 0));
  driver.step(1, 0.0f);
  ASSERT_NE(driver.findNode("PetDetailsLayer"), nullptr) << "inside the card's place";
  driver.step(1, 0.2f);
  ASSERT_GT(card->getCard()->getScale(), 1.02f);
  driver.tap(centre + Vec2(half + 3, 0));
  driver.step(1, 0.0f);
  EXPECT_EQ(driver.findNode("PetDetailsLayer"), nullptr) << "beyond its edge";
}

// The close is armed by a touch that begins off the card; one that begins on the card leaves it
// as it was: begun off and let go on the card, then begun on the card and let go off it, closes.
TEST_F(PetPrepare, ATouchBegunOnThePetDetailsCardLeavesTheCloseAsItWas)
{
  auto* card = PetDetailsLayer::create(kSpirit);
  ASSERT_NE(card, nullptr);
  scene->addChild(card, 999);
  driver.step(30);
  const Rect box = card->getCard()->getBoundingBox();
  const Vec2 on(box.getMidX(), box.getMidY());
  const Vec2 off(box.getMinX() - 10, box.getMinY() + 5);
  // Each touch a press and a release in place; a release on the card never closes.
  const auto touch = [&](const Vec2& down, const Vec2& up) {
    driver.touchDown(down);
    driver.touchUp(up);
    driver.step(1);
  };
  touch(on, off);
  EXPECT_NE(driver.findNode("PetDetailsLayer"), nullptr) << "never armed";
  touch(off, on);
  EXPECT_NE(driver.findNode("PetDetailsLayer"), nullptr) << "let go on the card";
  touch(on, off);
  EXPECT_EQ(driver.findNode("PetDetailsLayer"), nullptr) << "still armed by the touch begun off the card";
}

TEST_F(PetPrepare, AButtonOutsideTheListsVisibleAreaTakesNoTouch)
{
  PetWarehouseLayer* screen = open();
  // Pushed past its range, the first row (the fox at war) lies above the list's top edge.
  screen->getScrollView()->setContentOffset(Vec2(0, 80), false);
  PetInfoCell* foxRow = row(kFox);
  ASSERT_NE(foxRow, nullptr);
  ASSERT_NE(foxRow->getButton(), nullptr);
  pressRow(foxRow->getButton());
  ASSERT_NE(pets()->getBattlePet(), nullptr);
  EXPECT_EQ(pets()->getBattlePet()->getPetId(), kFox);
}

TEST_F(PetPrepare, ThePetDetailsLaySkillPanelsDownTheCardAndAFreeSkillShowsItsText)
{
  auto* card = PetDetailsLayer::create(kFox);
  ASSERT_NE(card, nullptr);
  scene->addChild(card, 999);
  driver.step(30);
  const float top = card->getCard()->getContentSize().height;
  // The fox's skills 1001 to 1003 cost beans; its passives 1005 and 1035 cost none.
  for (int i = 0; i < 5; ++i) {
    Node* panel = driver.findNode("PetDetailsSkill" + std::to_string(i));
    ASSERT_NE(panel, nullptr) << i;
    EXPECT_EQ(panel->getPosition(), Vec2(66, top - 261 - 132.0f * static_cast<float>(i))) << i;
    EXPECT_EQ(panel->getChildByName("PetDetailsNoCost") != nullptr, i >= 3) << i;
    // The name is drawn at 0.8, shrunk to 220 points when wider.
    Node* name = panel->getChildByName("PetDetailsSkillName");
    ASSERT_NE(name, nullptr) << i;
    EXPECT_FLOAT_EQ(name->getScale(), std::min(220 / name->getContentSize().width, 0.8f)) << i;
    // The short description wraps at 288 and fits 288 x 65; the fit never goes below 0.9, so the
    // text is set back to 0.7.
    auto* text = dynamic_cast<Label*>(panel->getChildByName("PetDetailsSkillText"));
    ASSERT_NE(text, nullptr) << i;
    EXPECT_FLOAT_EQ(text->getMaxLineWidth(), 288) << i;
    EXPECT_FLOAT_EQ(text->getScale(), 0.7f) << i;
    EXPECT_FLOAT_EQ(text->getLineHeight(), 30) << i;
  }
  // The description wraps at the frame's width less 20 (the view is 6 narrower than the frame),
  // 30 points a line, and its scroll content is its drawn height and 10 more.
  auto* scroll = dynamic_cast<cocos2d::extension::ScrollView*>(driver.findNode("PetDetailsScroll"));
  auto* description = dynamic_cast<Label*>(driver.findNode("PetDetailsDescription"));
  ASSERT_TRUE(scroll && description);
  EXPECT_FLOAT_EQ(description->getMaxLineWidth(), scroll->getViewSize().width + 6 - 20);
  EXPECT_FLOAT_EQ(description->getLineHeight(), 30);
  EXPECT_FLOAT_EQ(description->getPositionX(), 0) << "from the view's left edge";
  EXPECT_FLOAT_EQ(scroll->getContentSize().height,
                  std::max(scroll->getViewSize().height, description->getContentSize().height * 0.7f + 10));
  // Taller than its view, the description opens scrolled to its first line.
  ASSERT_GT(scroll->getContentSize().height, scroll->getViewSize().height);
  EXPECT_FLOAT_EQ(scroll->getContentOffset().y, scroll->getViewSize().height - scroll->getContentSize().height);
  // The view is centred on the title plate, 5 points above the plate's bottom.
  const Size plate = scroll->getParent()->getContentSize();
  EXPECT_EQ(scroll->getPosition(), Vec2((plate.width - scroll->getViewSize().width) / 2, 5));
  // The card ignores the back key: it stays open.
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step(2);
  EXPECT_NE(driver.findNode("PetDetailsLayer"), nullptr);
}

TEST_F(PetPrepare, OnlyATapBegunOutsideTheBoardsAreaAndEndedOffTheBoardClosesTheScreen)
{
  PetWarehouseLayer* screen = open();
  screen->retain();
  const Size win = Director::getInstance()->getWinSize();
  const Rect panel = screen->getPanel()->getBoundingBox();
  // Just left of both the 518-point area and the board; the board's middle; a drag from outside.
  const Vec2 outside(win.width / 2 - std::max(259.0f, panel.size.width / 2) - 5, win.height / 2);
  ASSERT_FALSE(panel.containsPoint(outside));
  driver.tap(Vec2(panel.getMidX(), panel.getMidY()));
  driver.step(20);
  EXPECT_NE(screen->getParent(), nullptr) << "a tap on the board";
  driver.touchDown(outside);
  driver.touchMove(outside + Vec2(0, 10));
  driver.touchUp(outside + Vec2(0, 10));
  driver.step(20);
  EXPECT_NE(screen->getParent(), nullptr) << "a drag of 10 points";
  driver.tap(outside);
  driver.step(1, 0.0f);
  driver.step(1, 0.19f);
  EXPECT_NE(screen->getParent(), nullptr) << "it shrinks for 0.2 s first";
  driver.step(1, 0.02f);
  EXPECT_EQ(screen->getParent(), nullptr);
  screen->release();
}

TEST_F(PetPrepare, Pet106OutsideEnglishAndChineseShowsItsRegionTextAndNoDetails)
{
  std::unique_ptr<test_support::PlainApplication> app;
  if (!Application::getInstance()) app = std::make_unique<test_support::PlainApplication>();
  const char* old = std::getenv("VORN_LANGUAGE");
  const std::string kept = old ? old : "";
  open();  // the rows live in the preparation screen, which holds their sheets
  for (const auto& [language, regional] : {std::pair{"en", false}, std::pair{"zh", false}, std::pair{"zh-Hant", false},
                                            std::pair{"de", true}, std::pair{"ru", true}}) {
    setenv("VORN_LANGUAGE", language, 1);
    PetInfoCell* cell = PetInfoCell::create(106);
    ASSERT_NE(cell, nullptr) << language;
    EXPECT_EQ(cell->getMagnifier()->isVisible(), !regional) << language;
    auto* text = dynamic_cast<Label*>(cell->getChildByName("PetInfoObtain"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString() == LocalString::getLocalString("731013"), regional) << language;
  }
  if (old) setenv("VORN_LANGUAGE", kept.c_str(), 1);
  else unsetenv("VORN_LANGUAGE");
}

}  // namespace

namespace {

TEST_F(PetPrepare, TheTitleAndAnOwnedPetsNameShrinkInGermanAndRussian)
{
  std::unique_ptr<test_support::PlainApplication> app;
  if (!Application::getInstance()) app = std::make_unique<test_support::PlainApplication>();
  const char* old = std::getenv("VORN_LANGUAGE");
  const std::string kept = old ? old : "";
  PetWarehouseLayer* screen = open();
  // German (5) and Russian (8) draw the title at 0.8 and a row's name at 0.7; Korean (9) and the
  // rest as English.
  const struct {
    const char* language;
    float title;
    float name;
  } cases[] = {{"en", 1.0f, 0.9f}, {"zh", 1.0f, 0.9f}, {"de", 0.8f, 0.7f}, {"ru", 0.8f, 0.7f}, {"ko", 1.0f, 0.9f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    setenv("VORN_LANGUAGE", c.language, 1);
    screen->refreshView();
    auto* title = find<Label>("PetWarehouseTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), LocalString::getLocalString("731021"));
    EXPECT_FLOAT_EQ(title->getScale(), c.title);
    PetInfoCell* cell = PetInfoCell::create(kFox);
    ASSERT_NE(cell, nullptr);
    auto* name = dynamic_cast<Label*>(cell->getChildByName("PetInfoName"));
    ASSERT_NE(name, nullptr);
    EXPECT_FLOAT_EQ(name->getScale(), c.name);
  }
  if (old) setenv("VORN_LANGUAGE", kept.c_str(), 1);
  else unsetenv("VORN_LANGUAGE");
}

}  // namespace

// The card opens from 0.01 by 1.05 in 0.2 s, 0.95 in 0.1 s and 1 in 0.1 s. On its title plate the
// level line stands at (30, top - 77) and the description frame is the whole picture of its own file.
TEST_F(PetPrepare, ThePetDetailsOpenWithABounceAndLayTheirTitlePlate)
{
  auto* card = PetDetailsLayer::create(kFox);
  ASSERT_NE(card, nullptr);
  scene->addChild(card, 999);
  driver.step(1, 0.0f);
  EXPECT_NEAR(card->getCard()->getScale(), 0.01f, 1e-4);
  for (const auto& [seconds, scale] : {std::pair{0.2f, 1.05f}, std::pair{0.1f, 0.95f}, std::pair{0.1f, 1.0f}}) {
    driver.step(1, seconds);
    EXPECT_NEAR(card->getCard()->getScale(), scale, 1e-3) << seconds;
  }
  auto* level = dynamic_cast<Label*>(driver.findNode("PetDetailsLevel"));
  ASSERT_NE(level, nullptr);
  const float plateTop = level->getParent()->getContentSize().height;
  EXPECT_EQ(level->getPosition(), Vec2(30, plateTop - 77));
  EXPECT_EQ(level->getAnchorPoint(), Vec2::ZERO);
  EXPECT_FLOAT_EQ(level->getScale(), 0.75f);
  EXPECT_EQ(level->getString(), LocalString::getLocalString("731002") + " " + std::to_string(fox()->getPetData()->nowLevel));
  auto* frame = dynamic_cast<Sprite*>(driver.findNode("PetDetailsFrame"));
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->getTexture(), nullptr);
  EXPECT_EQ(frame->getTextureRect(), Rect(Vec2::ZERO, frame->getTexture()->getContentSize())) << "the file's whole picture";
  EXPECT_EQ(frame->getTexture(), Director::getInstance()->getTextureCache()->addImage("ui_details_up.png"));

}
