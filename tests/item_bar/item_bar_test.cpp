// The item bar on the dungeon screen: stored slots, drag and drop, select and use, potions,
// cool-downs and the mana rule, skills that find nothing, and the slots across a restart.
#include "ItemBarTestSupport.h"
#include "items/ItemEffects.h"
#include "ui/SoundController.h"

#include "hero/HeroData.h"
#include "hero/ZevuziDodOrazeru.h"
#include "monsters/cards/MonsterCardManager.h"
#include "monsters/cards/GetMonsterCardLayer.h"
#include "monsters/cards/CardDrops.h"
#include "actors/DamageLayer.h"
#include "actors/MonsterBase.h"

#include "dungeon/runtime/FloorBag.h"
#include "dungeon/runtime/FloorSight.h"
#include "dungeon/model/MapData.h"
#include "dungeon/views/GameStatusLayer.h"
#include "pets/PetEquipLayer.h"
#include "pets/PetManager.h"
#include "pets/PetRootLayer.h"
#include "items/BagBox.h"
#include "items/GoodsView.h"
#include "shop/VornShopLayer.h"
#include "town/NPCNode.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include "../support/HeldDrag.h"
#include "../support/KillChild.h"

#include <algorithm>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace itembartest;
using cocos2d::Vec2;

namespace {

// The shopkeeper beside the hero, reached: its shop once shown, null when none opened.
VornShopLayer* openKeeperShop(GameLayer* layer, cocos2d::testing::TestDriver& driver)
{
  NPCNode* keeper = NPCNode::create(6001, GameLogic::getInstance()->getHero()->getVec() + Vec2(1, 0));
  if (!keeper) return nullptr;
  layer->getMapLayer()->addChild(keeper);
  keeper->trigger(2);
  VornShopLayer* shop = nullptr;
  for (cocos2d::Node* child : layer->getChildren()) {
    if (auto* found = dynamic_cast<VornShopLayer*>(child)) shop = found;
  }
  if (!shop) return nullptr;
  driver.step(40);
  return shop->isShown() ? shop : nullptr;
}

// Runs check in a forked child; true when it returned true there.
bool inChild(const std::function<bool()>& check)
{
  const pid_t child = fork();
  if (child == 0) _exit(check() ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ItemBarTest, ClosingTheWonCardsPopupFreesTheHeroAndShowsTheBagOnTheBarAgain)
{
  slot(3)->setItem(skill(2024), ItemGame::kKindSkill);
  heroes()->nowMp = 0;
  bar->refreshItems();
  ASSERT_FALSE(slot(3)->getUseStatus());
  heroes()->nowMp = heroes()->getMaxMp();
  ASSERT_GE(heroes()->nowMp, skill(2024)->getCost());
  ASSERT_FALSE(slot(3)->getUseStatus()) << "the bar shows what it last read";

  GameController::getInstance()->setUnlockCard(true);
  MonsterCardManager::resetInstance();
  MonsterCardManager::getInstance()->createCardTable();
  MonsterCardManager::getInstance()->refreshCardData();
  MonsterBase* elite = MonsterBase::create();
  elite->monsterId = 1001;
  elite->grade = 1;
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  // The seeded source decides on which kill the card drops; the popup holds the hero meanwhile.
  for (int kill = 0; kill < 500 && !scene->getChildByName("GetMonsterCardLayer"); ++kill) CardDrops::onMonsterKilled({elite->monsterId, elite->isBoss(), elite->grade});
  auto* popup = dynamic_cast<GetMonsterCardLayer*>(scene->getChildByName("GetMonsterCardLayer"));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(hero->getHeroStatus(), 5);

  popup->close();
  driver.step();
  EXPECT_EQ(hero->getHeroStatus(), 0);
  EXPECT_TRUE(slot(3)->getUseStatus());
  MonsterCardManager::resetInstance();
}

// The dungeon shop redraws the status panel and the bar when a tap outside its panels closes it:
// what changed while it was open shows on the HUD.
TEST_F(ItemBarTest, ClosingTheDungeonShopRedrawsTheStatusPanelAndTheBar)
{
  addItem(kPotion, 3);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  bar->refreshItems();
  ASSERT_EQ(slot(1)->getCountLabel()->getString(), "3");
  VornShopLayer* shop = openKeeperShop(layer, driver);
  ASSERT_NE(shop, nullptr);
  const int half = heroes()->getMaxHp() / 2;
  ASSERT_GT(half, 0);
  heroes()->nowHp = half;
  owned(kPotion)->setHaveNumRaw(1);
  GameStatusLayer* status = GameStatusLayer::getInstance();
  ASSERT_NE(status->getHpLabel()->getString().rfind(std::to_string(half), 0), 0u) << "not drawn yet";
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  const Vec2 outside(40, win.height / 2);
  ASSERT_FALSE(shop->isPointInUIs(outside));
  driver.tap(outside);
  driver.step(2);
  EXPECT_FALSE(shop->isShown());
  EXPECT_EQ(status->getHpLabel()->getString().rfind(std::to_string(half), 0), 0u) << status->getHpLabel()->getString();
  EXPECT_EQ(slot(1)->getCountLabel()->getString(), "1");
  driver.step(40);
}

// The back key closes the dungeon shop as it closes every sliding panel, hidden and its opener
// told; only a tap outside the panels redraws the HUD.
TEST_F(ItemBarTest, TheBackKeyClosesTheDungeonShopWithoutRedrawingTheHud)
{
  VornShopLayer* shop = openKeeperShop(layer, driver);
  ASSERT_NE(shop, nullptr);
  const int half = heroes()->getMaxHp() / 2;
  ASSERT_GT(half, 0);
  heroes()->nowHp = half;
  GameStatusLayer* status = GameStatusLayer::getInstance();
  ASSERT_NE(status->getHpLabel()->getString().rfind(std::to_string(half), 0), 0u) << "not drawn yet";
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step(2);
  EXPECT_FALSE(shop->isShown());
  EXPECT_NE(status->getHpLabel()->getString().rfind(std::to_string(half), 0), 0u) << status->getHpLabel()->getString();
  driver.step(40);
}

// While goods are carried the keeper (a sale) or the hero (a purchase) plays its touchable
// animation; a goods put back plays its touchable end. The other figure is left as it was.
TEST_F(ItemBarTest, TheKeeperAndTheHeroHintWhereCarriedGoodsCanBeDropped)
{
  addItem(kPotion, 1);
  VornShopLayer* shop = openKeeperShop(layer, driver);
  ASSERT_NE(shop, nullptr);
  auto* keeper = dynamic_cast<NPCNode*>(shop->getNpcNode());
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_TRUE(keeper && keeper->getSkeleton());
  ASSERT_EQ(shop->getHeroNode(), hero);
  const auto playing = [](spine::SkeletonAnimation* skeleton, int track) -> std::string {
    spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
    return entry && entry->animation ? entry->animation->name : "";
  };
  // The hero's hint runs on track 100 of the view it shows, the keeper's on track 2.
  const auto heroHint = [&] {
    for (spine::SkeletonAnimation* view : {hero->getFrontSkeleton(), hero->getBackSkeleton(), hero->getSideSkeleton()}) {
      if (view && view->isVisible()) return playing(view, 100);
    }
    return std::string();
  };
  const auto keeperHint = [&] { return playing(keeper->getSkeleton(), 2); };
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  const Vec2 onStock(win.width / 2, win.height - 250);
  ASSERT_FALSE(shop->getGoodsList()->getGoodsViews().empty());
  GoodsView* offered = shop->getGoodsList()->getGoodsViews().at(0);
  GoodsView* own = nullptr;
  for (GoodsView* shown : shop->getBagBox()->getAdapter()) {
    if (shown->getGoodsData() && shown->getGoodsData()->getGoodsId() == kPotion) own = shown;
  }
  ASSERT_NE(own, nullptr);
  const std::string keeperBefore = keeperHint();

  // A stock goods held past the long press, then let go back on the stock: no purchase.
  driver.touchDown(screenOf(offered));
  driver.step(20);
  ASSERT_TRUE(offered->raised);
  EXPECT_EQ(heroHint(), "touchable");
  EXPECT_EQ(keeperHint(), keeperBefore);
  driver.touchMove(onStock);
  driver.step();
  driver.touchUp(onStock);
  driver.step(2);
  EXPECT_EQ(heroHint(), "touchable_end");
  EXPECT_EQ(keeperHint(), keeperBefore);

  // A bag goods lifted by a vertical move and let go on the bag: no sale.
  const Vec2 from = screenOf(own);
  driver.touchDown(from);
  driver.step();
  driver.touchMove(from + Vec2(0, 13));
  driver.step();
  ASSERT_TRUE(own->raised);
  EXPECT_EQ(keeperHint(), "touchable");
  EXPECT_EQ(heroHint(), "touchable_end");
  driver.touchUp(from);
  driver.step(2);
  EXPECT_EQ(keeperHint(), "touchable_end");
  EXPECT_EQ(goods()->getItemCount(kPotion), 1) << "not sold";
}

// Selling the last piece of a bar item to the dungeon shopkeeper greys its slot at once, while
// the shop still covers the floor (closing it reloads the bar as well).
TEST_F(ItemBarTest, SellingABarItemsLastPieceGreysItsSlotWhileTheShopIsOpen)
{
  addItem(kPotion, 1);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  bar->refreshItems();
  ASSERT_EQ(slot(1)->getIcon()->getColor(), ItemGame::kUsableColour);
  VornShopLayer* shop = openKeeperShop(layer, driver);
  ASSERT_NE(shop, nullptr);
  GoodsView* view = nullptr;
  for (GoodsView* shown : shop->getBagBox()->getAdapter()) {
    if (shown->getGoodsData() && shown->getGoodsData()->getGoodsId() == kPotion) view = shown;
  }
  ASSERT_NE(view, nullptr);
  // A single piece dropped on the stock strip is sold without asking for an amount.
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  test_support::heldDrag(driver, screenOf(view), Vec2(win.width / 2, win.height - 250), 20);
  ASSERT_EQ(goods()->getItemCount(kPotion), 0) << "sold";
  ASSERT_TRUE(shop->isShown()) << "the shop is still open";
  ASSERT_NE(slot(1)->getIcon(), nullptr) << "the slot keeps what it held";
  EXPECT_EQ(slot(1)->getIcon()->getColor(), ItemGame::kGreyColour);
  EXPECT_EQ(slot(1)->getIcon()->getOpacity(), ItemGame::kGreyOpacity);
}

// Item type 6 opens the fog over the whole floor at once and is spent.
TEST_F(ItemBarTest, TheRevealingItemOpensTheWholeFloorAndIsSpent)
{
  ItemData* scroll = addItem(90004, 2);
  ASSERT_NE(scroll, nullptr);
  ASSERT_EQ(scroll->getItemType(), 6);
  int reports = 0;
  bool value = false;
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  scroll->use(
      [&](bool ok) {
        ++reports;
        value = ok;
      },
      false);
  SoundController::setRequestListener(nullptr);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(value) << ItemEffects::lastRefusal();
  EXPECT_EQ(goods()->getItemCount(90004), 1);
  EXPECT_EQ(sounds, (std::vector<int>{101, 101, 100})) << "the floor's opening, the hero's reveal, then the item's own";
  EXPECT_EQ(GameLogic::getInstance()->getSight().revealFloor(), 0) << "nothing left to open";
}

}  // namespace

// The bar over the floor, closed with a selection-free band and folded out with an entry chosen.
TEST_F(ItemBarTest, TheBarOnTheDungeonScreenReadsClearClosedAndFoldedOut)
{
  addItem(kPotion, 3);
  addItem(kReveal, 1);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  slot(2)->setItem(skill(2023), ItemGame::kKindSkill);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  driver.step(20);
  EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/dungeon_item_bar.png"));
  std::string faults;
  for (const std::string& fault : driver.checkScreen()) faults += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults;
  openList();
  driver.tap(screenOf(entry(kReveal)));
  driver.step(5);
  EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/dungeon_item_bar_open.png"));
  faults.clear();
  for (const std::string& fault : driver.checkScreen()) faults += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults;
}

// The list's fold buttons do not wear the stairs button's picture: each, drawn at the stairs
// button's size beside it, differs from it over much of its face.
TEST_F(ItemBarTest, TheListsFoldButtonsLookUnlikeTheStairsButton)
{
  using namespace cocos2d;
  Scene* top = Director::getInstance()->getRunningScene();
  const char* const frames[] = {"ui_btn_downstairs.png", "ui_btn_gaming_itemlist_foldout.png", "ui_btn_gaming_itemlist_fold.png"};
  constexpr float kSide = 96;
  for (int i = 0; i < 3; ++i) {
    auto* back = LayerColor::create(Color4B::BLACK, kSide, kSide);
    back->setPosition(100 + 150 * i, 500);
    top->addChild(back, 100000);
    auto* picture = Sprite::createWithSpriteFrameName(frames[i]);
    picture->setScale(kSide / picture->getContentSize().width, kSide / picture->getContentSize().height);
    picture->setPosition(kSide / 2, kSide / 2);
    back->addChild(picture);
  }
  driver.step(2);
  const auto differing = [this](int a, int b) {
    int count = 0;
    for (int y = 4; y < 96; y += 6) {
      for (int x = 4; x < 96; x += 6) {
        const Color4B p = driver.readPixel(Vec2(100.5f + 150 * a + x, 500.5f + y));
        const Color4B q = driver.readPixel(Vec2(100.5f + 150 * b + x, 500.5f + y));
        count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 90;
      }
    }
    return count;
  };
  EXPECT_GT(differing(1, 0), 60) << "the fold-out button";
  EXPECT_GT(differing(2, 0), 60) << "the fold button";
}

TEST_F(ItemBarTest, AFreshSaveHasFourEmptyStoredSlotsAlongTheBar)
{
  EXPECT_EQ(storedRows(), (Slots{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
  const float oy = cocos2d::Director::getInstance()->getVisibleOrigin().y;
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(slot(n)->getPosition(), Vec2(53 + 100.0f * n, oy + 60)) << n;
    EXPECT_EQ(slot(n)->getItemId(), 0);
    EXPECT_EQ(slot(n)->getIcon(), nullptr);
    ASSERT_NE(slot(n)->getSlotBase(), nullptr);
    EXPECT_TRUE(slot(n)->getSlotBase()->isVisible());
  }
  EXPECT_FALSE(bar->isUnfolded());
  EXPECT_FALSE(bar->handleBackKey()) << "nothing to fold";
  EXPECT_EQ(layer->getChildren().contains(bar), true);
  EXPECT_EQ(bar->getLocalZOrder(), 997);
}

// Goods found on the floor go to the bar's first free slot at once, one slot a kind.
TEST_F(ItemBarTest, FoundItemsTakeTheFirstFreeSlotsOfTheShownBar)
{
  addItem(kScroll, 1);
  addItem(kPotion, 1);
  driver.step();
  EXPECT_EQ(slot(1)->getItemId(), kScroll);
  EXPECT_EQ(slot(2)->getItemId(), kPotion);
  EXPECT_EQ(slot(2)->getItemKind(), ItemGame::kKindGoods);
  ASSERT_NE(slot(2)->getIcon(), nullptr) << "drawn on the bar, not only stored";
  addItem(kPotion, 2);
  driver.step();
  EXPECT_EQ(slot(3)->getItemId(), 0) << "a second find of a kind takes no second slot";
  EXPECT_EQ(slot(2)->getCountLabel()->getString(), "3");
  addItem(kReveal, 1);
  addItem(kWallBreaker, 1);
  driver.step();
  EXPECT_EQ(slot(3)->getItemId(), kReveal);
  EXPECT_EQ(slot(4)->getItemId(), kWallBreaker);
}

TEST_F(ItemBarTest, TheListMergesStacksSortsPotionsFirstAndAddsTheLearnedItemSkills)
{
  addItem(kReveal, 1);
  addItem(kScroll, 2);
  addItem(kPotion, 2);
  // A gold-point stack of the potion counts into the same entry.
  GoodsData* marked = goods()->createGoodsData(1, kPotion, true, false);
  marked->setHaveNumRaw(3);
  marked->setGoldPoint(true);
  ASSERT_TRUE(goods()->addGoods(1, marked, true));
  addItem(90005, 1);  // a buff tonic (type 7) is not listed
  openList();
  std::vector<int> ids;
  for (ItemGame* e : bar->getListEntries()) ids.push_back(e->getItemId());
  // Type 4 first, then types 2, 3 and 6 in ascending id, then the five item skills in table order.
  std::vector<int> expected{kPotion, kScroll, kReveal};
  for (SkillData* s : skills()->getSkills()) {
    if (SkillManager::isUsableKind21Skill(s)) expected.push_back(s->getSkillId());
  }
  EXPECT_EQ(ids, expected);
  ASSERT_EQ(expected.size(), 8u);
  EXPECT_EQ(entry(kPotion)->getCountLabel()->getString(), "5");
  const float oy = cocos2d::Director::getInstance()->getVisibleOrigin().y;
  // Five a row: the sixth entry opens the second row 110 points lower.
  EXPECT_EQ(bar->getListEntries().at(4)->getPosition(), Vec2(90 + 90 * 4, oy + 385));
  EXPECT_EQ(bar->getListEntries().at(5)->getPosition(), Vec2(90, oy + 275));
  EXPECT_TRUE(bar->handleBackKey());
  EXPECT_FALSE(bar->isUnfolded());
}

// Type 4 leads the list whatever the ids: a wall breaker made type 4 comes before the lower scroll.
TEST_F(ItemBarTest, TypeFourItemsLeadTheListAheadOfLowerIds)
{
  auto& table = const_cast<cocos2d::ValueMap&>(goods()->getItemsAttributeDict(1));
  cocos2d::ValueMap& row = table.at(std::to_string(kWallBreaker)).asValueMap();
  const cocos2d::Value type = row.at("type");
  ASSERT_EQ(type.asInt(), 3);
  struct Restore {
    cocos2d::ValueMap& row;
    cocos2d::Value type;
    ~Restore() { row["type"] = type; }
  } restore{row, type};
  row["type"] = cocos2d::Value("4");
  for (int id : {kWallBreaker, kReveal, kScroll, kPotion}) addItem(id, 1);
  openList();
  std::vector<int> ids;
  for (ItemGame* e : bar->getListEntries()) {
    if (e->getItemKind() == ItemGame::kKindGoods) ids.push_back(e->getItemId());
  }
  EXPECT_EQ(ids, (std::vector<int>{kPotion, kWallBreaker, kScroll, kReveal}));
}

namespace {

constexpr int kFox = 101;

class ItemBarWithPet : public ItemBarTest {
 protected:
  void beforeScene() override
  {
    PetManager::dropTables();
    ASSERT_TRUE(PetManager::getInstance()->createAndUpgradeTables());
    ASSERT_NE(PetManager::getInstance()->obtainPet(kFox, false), nullptr);
  }
  void TearDown() override
  {
    ItemBarTest::TearDown();
    PetManager::getInstance()->resetForTests();
    PetManager::dropTables();
  }
  PetRootLayer* petScreen() const
  {
    return static_cast<PetRootLayer*>(driver.findNodeWhere([](cocos2d::Node* n) { return dynamic_cast<PetRootLayer*>(n) != nullptr; }));
  }
};

}  // namespace

// The pet button opens the pet screen whether the list was open (it folds) or closed, and the
// equipment page shows the shared pet panel: the fox's health and level in the bag-page look.
TEST_F(ItemBarWithPet, ThePetButtonOpensThePetScreenWithThePetPanelWhetherTheListIsOpenOrNot)
{
  for (bool listOpen : {true, false}) {
    SCOPED_TRACE(listOpen ? "list open" : "list closed");
    if (listOpen) openList();
    ASSERT_EQ(bar->isUnfolded(), listOpen);
    cocos2d::Node* button = driver.findNode("ItemBarPetButton");
    ASSERT_NE(button, nullptr);
    driver.tap(screenOf(button));
    driver.step(2);
    EXPECT_FALSE(bar->isUnfolded());
    PetRootLayer* root = petScreen();
    ASSERT_NE(root, nullptr) << "the pet screen opened";
    PetEquipLayer* page = root->getEquipPage();
    ASSERT_NE(page, nullptr);
    GameStatusLayer* panel = GameStatusLayer::getPetInstance();
    EXPECT_EQ(panel->getParent(), page);
    EXPECT_EQ(panel->getLocalZOrder(), 999);
    EXPECT_EQ(panel->getDisplayMode(), GameStatusLayer::kBagLook);
    EXPECT_EQ(panel->getPosition(), Vec2(32, -32));
    EXPECT_EQ(panel->getMpLabel(), nullptr);
    EXPECT_EQ(panel->getGoldLabel(), nullptr);
    // The page shows the fox's own record: its whole health of its whole health, uncoloured.
    const PetData* fox = PetManager::getInstance()->getBattlePet()->getPetData();
    const int total = fox->getTotalMaxHp();
    EXPECT_EQ(panel->getHpLabel()->getString(), std::to_string(total) + "/");
    EXPECT_EQ(panel->getHpMaxLabel()->getString(), std::to_string(total));
    EXPECT_EQ(panel->getHpLabel()->getColor(), cocos2d::Color3B(248, 239, 205));
    EXPECT_FLOAT_EQ(panel->getHpFill()->getScaleX(), 158.0f);
    EXPECT_EQ(panel->getXpLabel()->getString(), "LV " + std::to_string(fox->nowLevel));
    root->close();
    driver.step(2);
    ASSERT_EQ(petScreen(), nullptr);
  }
}

// With the pet owned but resting, the pet button opens nothing, sounds nothing and leaves the
// list as it was.
TEST_F(ItemBarWithPet, ThePetButtonDoesNothingWhileNoPetGoesToWar)
{
  PetManager* pets = PetManager::getInstance();
  pets->toggleBattlePet(pets->getBattlePet(), false);
  ASSERT_EQ(pets->getBattlePet(), nullptr);
  ASSERT_EQ(pets->getPetCount(), 1);
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  for (bool listOpen : {false, true}) {
    SCOPED_TRACE(listOpen ? "list open" : "list closed");
    if (listOpen) openList();
    ASSERT_EQ(bar->isUnfolded(), listOpen);
    sounds.clear();
    cocos2d::Node* button = driver.findNode("ItemBarPetButton");
    ASSERT_NE(button, nullptr) << "the button stays while a pet is owned";
    driver.tap(screenOf(button));
    driver.step(2);
    EXPECT_EQ(petScreen(), nullptr);
    EXPECT_EQ(bar->isUnfolded(), listOpen);
    EXPECT_TRUE(sounds.empty()) << sounds.front();
  }
  SoundController::setRequestListener(nullptr);
}

// A monster's death brings the pet button back when something had hidden it.
TEST_F(ItemBarWithPet, AMonstersDeathShowsThePetButtonAgain)
{
  MonsterBase* victim = nullptr;
  for (MonsterBase* monster : GameLogic::getInstance()->getMonsterVec()) {
    if (!monster->isBoss()) victim = monster;
  }
  ASSERT_NE(victim, nullptr) << "the floor has a monster";
  bar->setPetButtonVisible(false);
  ASSERT_FALSE(bar->isPetButtonVisible());
  EXPECT_EQ(victim->applyDamage(victim->getHp() + 1, 0, 0, false), 1);
  EXPECT_TRUE(bar->isPetButtonVisible());
}

// The bar writes nothing of its own: an empty open list and a selected entry show only the two
// description labels, empty or holding the entry's name and description.
TEST_F(ItemBarTest, TheOpenListShowsNoTextOfItsOwn)
{
  // Every label under the list content, by its text; the entries' own count labels aside.
  auto texts = [this] {
    std::vector<std::string> found;
    std::function<void(cocos2d::Node*)> walk = [&](cocos2d::Node* node) {
      for (cocos2d::Node* child : node->getChildren()) {
        if (dynamic_cast<ItemGame*>(child)) continue;
        if (auto* label = dynamic_cast<cocos2d::Label*>(child)) found.push_back(label->getString());
        walk(child);
      }
    };
    walk(bar->getNameLabel()->getParent());
    std::sort(found.begin(), found.end());
    return found;
  };
  for (SkillData* s : skills()->getSkills()) {
    if (SkillManager::isUsableKind21Skill(s)) s->setLevel(0);
  }
  openList();
  EXPECT_TRUE(bar->getListEntries().empty());
  EXPECT_EQ(texts(), (std::vector<std::string>{"", ""})) << "nothing says what fills an empty list";
  bar->clickFold();
  driver.step(20);
  addItem(kPotion, 1);
  openList();
  ASSERT_EQ(bar->getListEntries().size(), 1u);
  ItemGame* entry = bar->getListEntries().at(0);
  bar->clickItemGame(entry);
  driver.step();
  std::vector<std::string> expected{entry->getNameText(), entry->getDescriptionText()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(texts(), expected) << "no use hint beside the selected entry's texts";
}

// The bag button opens the bag with one click of sound 140 whether the list was open (it folds,
// sounding once) or closed.
TEST_F(ItemBarTest, TheBagButtonOpensTheBagWithOneSoundWhetherTheListIsOpenOrNot)
{
  struct CountingBag : FloorBag {
    bool openBag(std::function<void()>) override
    {
      ++opened;
      return true;
    }
    int opened = 0;
  } bag;
  FloorBag::install(&bag);
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  for (bool listOpen : {false, true}) {
    SCOPED_TRACE(listOpen ? "list open" : "list closed");
    if (listOpen) openList();
    ASSERT_EQ(bar->isUnfolded(), listOpen);
    sounds.clear();
    const int before = bag.opened;
    cocos2d::Node* menu = driver.findNode("ItemBarBag");
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->getChildren().empty());
    driver.tap(screenOf(menu->getChildren().at(0)));
    driver.step(2);
    EXPECT_EQ(bag.opened, before + 1);
    EXPECT_FALSE(bar->isUnfolded());
    EXPECT_EQ(sounds, std::vector<int>{140});
  }
  SoundController::setRequestListener(nullptr);
  FloorBag::install(nullptr);
}

TEST_F(ItemBarTest, DragAndDropAssignsSwapsMovesAndRemovesAndStoresEveryRow)
{
  addItem(kPotion, 3);
  addItem(kScroll, 2);
  addItem(kReveal, 1);
  const Slots start{{kPotion, 2}, {2020, 3}, {0, 0}, {kScroll, 2}};
  enum From { SLOT, ENTRY };
  struct Gesture {
    const char* name;
    From from;
    int source;  // slot number or list entry id
    int targetSlot;  // 0: drop at point
    Vec2 point;
    Slots expected;
    int selectedSlot;  // the selected bar slot afterwards, 0 for none
  };
  const Gesture gestures[] = {
      {"a list entry onto an empty slot", ENTRY, kReveal, 3, {}, {{kPotion, 2}, {2020, 3}, {kReveal, 2}, {kScroll, 2}}, 3},
      {"a list entry already on the bar", ENTRY, kPotion, 3, {}, {{0, 0}, {2020, 3}, {kPotion, 2}, {kScroll, 2}}, 3},
      {"a list entry onto a filled slot", ENTRY, 2023, 4, {}, {{kPotion, 2}, {2020, 3}, {0, 0}, {2023, 3}}, 4},
      {"a bar item onto a filled slot", SLOT, 1, 2, {}, {{2020, 3}, {kPotion, 2}, {0, 0}, {kScroll, 2}}, 2},
      {"a bar item onto an empty slot", SLOT, 1, 3, {}, {{0, 0}, {2020, 3}, {kPotion, 2}, {kScroll, 2}}, 3},
      {"a bar item released above the bar", SLOT, 2, 0, {320, 720}, {{kPotion, 2}, {0, 0}, {0, 0}, {kScroll, 2}}, 0},
      {"a bar item released low beside the bar", SLOT, 1, 0, {600, 40}, start, 1},
      {"a bar item released at 100 beside the bar", SLOT, 1, 0, {600, 100}, start, 1},
      {"a bar item released at 101 beside the bar", SLOT, 2, 0, {600, 101}, {{kPotion, 2}, {0, 0}, {0, 0}, {kScroll, 2}}, 0},
      {"a bar item back on its own slot", SLOT, 4, 4, {}, start, 4},
      {"a list entry dropped outside the bar", ENTRY, kReveal, 0, {320, 720}, start, 0},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    if (bar->isUnfolded()) bar->clickFold();
    for (int n = 1; n <= 4; ++n) {
      const Slot& s = start[static_cast<size_t>(n - 1)];
      cocos2d::Ref* thing = s.kind == ItemGame::kKindSkill ? static_cast<cocos2d::Ref*>(skill(s.id))
                                                           : static_cast<cocos2d::Ref*>(s.id ? owned(s.id) : nullptr);
      slot(n)->setItem(thing, s.kind);
    }
    openList();
    ItemGame* source = g.from == SLOT ? slot(g.source) : entry(g.source);
    ASSERT_NE(source, nullptr);
    const Vec2 from = screenOf(source);
    const Vec2 to = g.targetSlot ? screenOf(slot(g.targetSlot)) + Vec2(5, 5) : g.point;
    drag(from, to);
    seconds(0.4f);  // a returning icon has flown back and faded
    EXPECT_EQ(barSlots(), g.expected);
    EXPECT_EQ(storedRows(), g.expected);
    EXPECT_EQ(bar->getDragIcon(), nullptr);
    auto* selected = static_cast<ItemGame*>(goods()->getSelectItemGame());
    if (g.selectedSlot) {
      EXPECT_EQ(selected, slot(g.selectedSlot));
      EXPECT_TRUE(slot(g.selectedSlot)->isSelected());
      EXPECT_EQ(bar->getNameLabel()->getString(), slot(g.selectedSlot)->getNameText());
    } else if (g.from == SLOT) {
      EXPECT_EQ(selected, nullptr);
    }
    // Each list entry carries the equipped mark exactly when its id stands on the bar.
    for (ItemGame* e : bar->getListEntries()) {
      bool onBar = false;
      for (const Slot& s : g.expected) onBar = onBar || (s.id != 0 && s.id == e->getItemId());
      EXPECT_EQ(e->getEquippedMark()->isVisible(), onBar) << e->getItemId();
    }
  }
}

TEST_F(ItemBarTest, DragsStartAfterElevenPointsOrAHoldAndAnEmptySlotMakesNoIcon)
{
  addItem(kPotion, 1);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  openList();
  const Vec2 at = screenOf(slot(1));
  driver.touchDown(at);
  driver.touchMove(at + Vec2(10, 0));
  EXPECT_EQ(bar->getDragIcon(), nullptr) << "10 points is still a tap";
  driver.touchMove(at + Vec2(11, 0));
  EXPECT_NE(bar->getDragIcon(), nullptr);
  driver.touchUp(at + Vec2(11, 0));
  driver.step();
  EXPECT_EQ(barSlots()[0], (Slot{kPotion, 2})) << "dropped back on its own slot";

  driver.touchDown(at);
  driver.step(6);  // 0.1 s: no drag yet
  EXPECT_EQ(bar->getDragIcon(), nullptr);
  driver.step(4);  // past 0.15 s
  EXPECT_NE(bar->getDragIcon(), nullptr);
  driver.touchUp(at);
  driver.step();

  driver.touchDown(screenOf(slot(2)));
  driver.step(12);
  EXPECT_EQ(bar->getDragIcon(), nullptr) << "an empty slot has nothing to drag";
  driver.touchUp(screenOf(slot(2)));
  driver.step();
  EXPECT_TRUE(slot(2)->isSelected()) << "lifting the finger taps the slot";
}

// Within the half second a tap on another entry only moves the selection to it.
TEST_F(ItemBarTest, WithTheListOpenASecondTapOnAnotherEntryOnlySelectsIt)
{
  addItem(kPotion, 4);
  addItem(kScroll, 2);
  heroes()->nowHp = heroes()->getMaxHp() / 2;
  openList();
  ItemGame* potion = entry(kPotion);
  ItemGame* scroll = entry(kScroll);
  ASSERT_TRUE(potion && scroll);
  driver.tap(screenOf(scroll));
  driver.step(10);
  ASSERT_TRUE(scroll->isSelected());
  driver.tap(screenOf(potion));
  driver.step();
  EXPECT_TRUE(potion->isSelected());
  EXPECT_FALSE(scroll->isSelected());
  EXPECT_EQ(goods()->getItemCount(kPotion), 4) << "the other entry is only selected";
  EXPECT_EQ(goods()->getItemCount(kScroll), 2);
  EXPECT_TRUE(bar->isUnfolded());
}

TEST_F(ItemBarTest, WithTheListOpenTheFirstTapSelectsAndASecondTapWithinHalfASecondUses)
{
  addItem(kPotion, 4);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  heroes()->nowHp = heroes()->getMaxHp() / 2;
  openList();
  ItemGame* potion = entry(kPotion);
  ASSERT_NE(potion, nullptr);
  driver.tap(screenOf(potion));
  driver.step();
  EXPECT_TRUE(potion->isSelected());
  EXPECT_EQ(bar->getNameLabel()->getString(), "Life potion");
  EXPECT_EQ(bar->getDescriptionLabel()->getString(), "Restores some life.");
  EXPECT_EQ(goods()->getItemCount(kPotion), 4) << "a first tap only selects";
  driver.step(10);
  driver.tap(screenOf(potion));
  driver.step();
  EXPECT_EQ(goods()->getItemCount(kPotion), 3);
  EXPECT_TRUE(bar->isUnfolded()) << "a potion keeps the list open";
  EXPECT_FALSE(potion->isReady());
  EXPECT_FALSE(slot(1)->isReady()) << "the bar slot of the same item cools down too";
  EXPECT_FALSE(bar->isTapPending());

  seconds(1.1f);
  EXPECT_TRUE(potion->isReady());
  EXPECT_TRUE(slot(1)->isReady());
  driver.tap(screenOf(potion));
  seconds(0.6f);
  driver.tap(screenOf(potion));
  driver.step();
  EXPECT_EQ(goods()->getItemCount(kPotion), 3) << "after half a second the tap selects again";
  EXPECT_TRUE(potion->isSelected());

  // Outside any entry: inside the list area the selection clears, beyond it the list folds.
  driver.tap(Vec2(300, 470));
  driver.step();
  EXPECT_FALSE(potion->isSelected());
  EXPECT_TRUE(bar->isUnfolded());
  driver.tap(Vec2(300, 900));
  driver.step();
  EXPECT_FALSE(bar->isUnfolded());
  // The list area ends at x = 0.83125 W and y = 519 over the visible bottom.
  const float w = cocos2d::Director::getInstance()->getVisibleSize().width;
  const float oy = cocos2d::Director::getInstance()->getVisibleOrigin().y;
  const std::pair<Vec2, bool> edges[] = {{{0.83125f * w - 1, oy + 470}, true}, {{0.83125f * w, oy + 470}, false},
                                         {{300, oy + 518}, true},              {{300, oy + 519}, false}};
  for (const auto& [point, staysOpen] : edges) {
    openList();
    ASSERT_EQ(bar->findItemGame(point), nullptr) << point.x << "," << point.y;
    driver.tap(point);
    driver.step();
    EXPECT_EQ(bar->isUnfolded(), staysOpen) << point.x << "," << point.y;
  }
}

// A potion shows its gain glow while the value is below its base and restores with its number but
// without the hero's cheer.
TEST_F(ItemBarTest, APotionGlowsAndTheHeroDoesNotCheer)
{
  addItem(kPotion, 3);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  const auto glows = [hero] {
    int count = 0;
    for (cocos2d::Node* child : hero->getChildren()) count += dynamic_cast<spine::SkeletonAnimation*>(child) && child != hero->getCurrentSkeleton() ? 1 : 0;
    return count;
  };
  const auto cheers = [hero] {
    spine::SkeletonAnimation* skeleton = hero->getCurrentSkeleton();
    for (int track = 0; skeleton && track < 8; ++track) {
      spine::spTrackEntry* entry = skeleton->getCurrent(track);
      if (entry && entry->animation && std::string(entry->animation->name) == "happy") return true;
    }
    return false;
  };
  const int baseHp = heroes()->getUseData()->hp;
  ASSERT_GT(baseHp, 60);
  heroes()->nowHp = baseHp - 60;
  const int before = glows();
  bar->refreshItems();
  ASSERT_TRUE(slot(1)->getUseStatus());
  driver.tap(screenOf(slot(1)));
  EXPECT_EQ(heroes()->nowHp, baseHp - 10);
  EXPECT_EQ(glows() - before, 2) << "the gain glow, behind and over the hero";
  EXPECT_FALSE(cheers()) << "a potion does not make the hero cheer";

  // A use that does not show its effect (the bag's) restores without the glow; its sound comes
  // after the use has reported.
  heroes()->nowHp = baseHp - 60;
  const int glowing = glows();
  std::vector<int> sounds;
  std::vector<long> soundsAtReport;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  owned(kPotion)->use([&](bool used) {
    EXPECT_TRUE(used);
    soundsAtReport.push_back(std::count(sounds.begin(), sounds.end(), 111));
  }, false);
  SoundController::setRequestListener(nullptr);
  EXPECT_EQ(heroes()->nowHp, baseHp - 10);
  EXPECT_EQ(glows(), glowing);
  EXPECT_EQ(soundsAtReport, std::vector<long>{0});
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 111), 1);
}

TEST_F(ItemBarTest, APotionTappedOnTheClosedBarHealsAndIsCountedDownInBagAndSave)
{
  addItem(kPotion, 3);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  const int maxHp = heroes()->getMaxHp();
  ASSERT_GT(maxHp, 60);
  heroes()->nowHp = maxHp - 60;
  bar->refreshItems();
  ASSERT_TRUE(slot(1)->getUseStatus());
  driver.tap(screenOf(slot(1)));
  driver.step();
  EXPECT_EQ(heroes()->nowHp, maxHp - 10) << "the potion's imbue restores 50";
  EXPECT_EQ(goods()->getItemCount(kPotion), 2);
  // The heal rises over the hero as a green 50, on screen and in front of the map.
  driver.step(15);
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->getDamageLayer(), nullptr);
  cocos2d::Label* number = nullptr;
  for (cocos2d::Node* child : hero->getDamageLayer()->getChildren()) {
    auto* label = dynamic_cast<cocos2d::Label*>(child);
    if (label && label->getString() == "50") number = label;
  }
  ASSERT_NE(number, nullptr) << "no heal number over the hero";
  EXPECT_EQ(number->getColor(), DamageLayer::colourOf(3));
  // Popped up; across, the layer mirrors with the hero's body and the number is turned back.
  EXPECT_TRUE(number->isVisible() && number->getScaleY() > 0.5f);
  EXPECT_GT(number->getScaleX() * hero->getDamageLayer()->getScaleX(), 0.5f) << "read the right way round";
  const cocos2d::Rect visible(cocos2d::Director::getInstance()->getVisibleOrigin(), cocos2d::Director::getInstance()->getVisibleSize());
  EXPECT_TRUE(visible.containsPoint(number->convertToWorldSpace(cocos2d::Vec2(number->getContentSize() / 2))));
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/potion_heal_number.png"));
  std::string faults;
  for (const std::string& fault : driver.checkScreen()) faults += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults;
  EXPECT_EQ(queryInt("select sum(have_num) from item_base2 where goods_id = " + std::to_string(kPotion)), 2);
  EXPECT_EQ(slot(1)->getCountLabel()->getString(), "2");
  EXPECT_FALSE(slot(1)->isReady());
  ASSERT_NE(slot(1)->getCoolDownOverlay(), nullptr);

  // A tap during the cool-down does nothing.
  seconds(0.5f);
  driver.tap(screenOf(slot(1)));
  driver.step();
  EXPECT_EQ(goods()->getItemCount(kPotion), 2);
  EXPECT_EQ(heroes()->nowHp, maxHp - 10);
  seconds(0.6f);
  EXPECT_TRUE(slot(1)->isReady());
  EXPECT_EQ(slot(1)->getCoolDownOverlay(), nullptr);
  driver.tap(screenOf(slot(1)));
  driver.step();
  EXPECT_EQ(heroes()->nowHp, maxHp) << "healing stops at the maximum";
  EXPECT_EQ(goods()->getItemCount(kPotion), 1);

  // At full health the potion restores nothing: it is kept, the use reports false and is silent.
  seconds(1.1f);
  ASSERT_TRUE(slot(1)->isReady());
  std::vector<bool> reports;
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  owned(kPotion)->use([&reports](bool used) { reports.push_back(used); }, false);
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_EQ(goods()->getItemCount(kPotion), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 111), 0);
  heroes()->nowHp = maxHp - 1;
  owned(kPotion)->use([&reports](bool used) { reports.push_back(used); }, false);
  SoundController::setRequestListener(nullptr);
  EXPECT_EQ(reports, (std::vector<bool>{false, true})) << "one point short of the maximum is restored";
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 111), 1) << "the use sound";
  EXPECT_EQ(goods()->getItemCount(kPotion), 0);
}

// Item types 7 to 9 cool down for 1.0 s, as the potions of type 4 do.
TEST_F(ItemBarTest, ItemTypesSevenToNineCoolDownForOneSecond)
{
  for (const int goodsId : {90005, 90006, 90007}) {
    SCOPED_TRACE(goodsId);
    addItem(goodsId, 2);
    slot(1)->setItem(owned(goodsId), ItemGame::kKindGoods);
    bar->refreshItems();
    ASSERT_TRUE(slot(1)->getUseStatus());
    bar->useItem(slot(1));
    driver.step();
    ASSERT_EQ(goods()->getItemCount(goodsId), 1) << "used";
    ASSERT_FALSE(slot(1)->isReady());
    seconds(0.9f);
    EXPECT_FALSE(slot(1)->isReady());
    seconds(0.2f);
    EXPECT_TRUE(slot(1)->isReady());
  }
}

// Every other type, the return scroll among them, cools down for 2.0 s from the use. The return
// itself leaves the floor, so a stand-in return that keeps the hero here lets the time run out.
TEST_F(ItemBarTest, TheReturnScrollCoolsDownForTwoSeconds)
{
  constexpr int kReturnScroll = 90003;  // item type 2
  constexpr int kReturnType = 2;
  ASSERT_NE(ItemEffects::findAimed(kReturnType), nullptr);
  const ItemEffects::AimedEffect game = *ItemEffects::findAimed(kReturnType);
  int returns = 0;
  ItemEffects::installAimed(kReturnType, {game.check, [&returns](ItemData*, std::function<void(bool)> done) {
                                            ++returns;
                                            done(true);
                                          }});
  addItem(kReturnScroll, 2);
  slot(1)->setItem(owned(kReturnScroll), ItemGame::kKindGoods);
  bar->refreshItems();
  EXPECT_TRUE(slot(1)->getUseStatus());
  bar->useItem(slot(1));
  driver.step();
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(goods()->getItemCount(kReturnScroll), 1);
  EXPECT_FALSE(slot(1)->isReady());
  seconds(1.9f);
  EXPECT_FALSE(slot(1)->isReady());
  seconds(0.2f);
  EXPECT_TRUE(slot(1)->isReady());
  ItemEffects::installAimed(kReturnType, game);
}

// The bar's return scroll asks first: nothing is spent or cooled down before the answer, and a
// cancelled question leaves the scroll and the slot as they were.
TEST_F(ItemBarTest, TheReturnScrollsQuestionCancelledKeepsTheScrollAndTheSlotReady)
{
  constexpr int kReturnScroll = 90003;  // item type 2
  addItem(kReturnScroll, 2);
  slot(1)->setItem(owned(kReturnScroll), ItemGame::kKindGoods);
  bar->refreshItems();
  ASSERT_TRUE(slot(1)->getUseStatus());
  bar->useItem(slot(1));
  driver.step();
  cocos2d::Node* ask = driver.findNode("ReturnItemQuestion");
  ASSERT_NE(ask, nullptr) << ItemEffects::lastRefusal();
  EXPECT_EQ(goods()->getItemCount(kReturnScroll), 2) << "nothing is spent before the answer";
  EXPECT_TRUE(slot(1)->isReady()) << "no cool-down before the answer";
  driver.step(30);
  cocos2d::Node* cancel = driver.findNodeWhere([ask](cocos2d::Node* node) {
    if (node->getName() != "CancelButton") return false;
    for (cocos2d::Node* up = node->getParent(); up; up = up->getParent()) {
      if (up == ask) return true;
    }
    return false;
  });
  ASSERT_NE(cancel, nullptr);
  driver.tap(cancel->getParent()->convertToWorldSpace(cancel->getPosition()));
  driver.step(2);
  EXPECT_EQ(driver.findNode("ReturnItemQuestion"), nullptr);
  EXPECT_EQ(goods()->getItemCount(kReturnScroll), 2);
  EXPECT_EQ(driver.findNode("HeroReturnEffect"), nullptr);
  EXPECT_TRUE(slot(1)->isReady());
  EXPECT_TRUE(slot(1)->getUseStatus()) << "the scroll can be read again";
}

// With the list closed the bar claims a touch only below 101 points over the visible bottom;
// higher ones go on to the dungeon's controls.
TEST_F(ItemBarTest, TheClosedBarClaimsTouchesBelowOneHundredAndOnePoints)
{
  ASSERT_FALSE(bar->isUnfolded());
  const float oy = cocos2d::Director::getInstance()->getVisibleOrigin().y;
  const std::pair<float, bool> cases[] = {{0, true}, {100, true}, {100.9f, true}, {101, false}, {300, false}};
  for (const auto& [height, claimed] : cases) {
    cocos2d::Touch touch;
    const cocos2d::Vec2 at(400, oy + height);
    const cocos2d::Vec2 view = cocos2d::Director::getInstance()->convertToUI(at);
    touch.setTouchInfo(0, view.x, view.y);
    ASSERT_NEAR(touch.getLocation().y, at.y, 0.01f);
    EXPECT_EQ(bar->onTouchBegan(&touch, nullptr), claimed) << height;
  }
}

// While the hero is dead (6) or on the way back to town (7) taps on the bar do nothing.
TEST_F(ItemBarTest, TapsDoNothingWhileTheHeroIsDeadOrReturning)
{
  addItem(kPotion, 3);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  heroes()->nowHp = heroes()->getMaxHp() / 2;
  bar->refreshItems();
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  for (const int status : {6, 7}) {
    SCOPED_TRACE(status);
    hero->setStatus(status);
    bar->clickItemGame(slot(1));
    driver.step();
    EXPECT_EQ(goods()->getItemCount(kPotion), 3);
    EXPECT_TRUE(slot(1)->isReady());
  }
  hero->setStatus(0);
  bar->clickItemGame(slot(1));
  driver.step();
  EXPECT_EQ(goods()->getItemCount(kPotion), 2) << "a free hero's tap uses it";
}

// A skill whose cost grew past the mana since the bar's last refresh is not used.
TEST_F(ItemBarTest, ASkillShortOfManaSinceTheLastRefreshIsNotUsed)
{
  slot(3)->setItem(skill(2024), ItemGame::kKindSkill);
  const int jumpCost = skill(2024)->getCost();
  heroes()->nowMp = jumpCost;
  bar->refreshItems();
  ASSERT_TRUE(slot(3)->getUseStatus());
  heroes()->nowMp = jumpCost - 1;
  const Vec2 before = heroCell();
  bar->useItem(slot(3));
  driver.step();
  EXPECT_EQ(heroCell(), before);
  EXPECT_EQ(heroes()->nowMp, jumpCost - 1);
  EXPECT_TRUE(slot(3)->isReady());
}

TEST_F(ItemBarTest, ATapInTheBandBetweenSlotsUsesTheNearerAndATieTheEarlier)
{
  addItem(kPotion, 5);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  heroes()->nowHp = 1;  // room for every potion the taps drink
  bar->refreshItems();
  const float oy = cocos2d::Director::getInstance()->getVisibleOrigin().y;
  // Slot 1 stands at x 153 and slot 2 (empty) at 253; the gap between their boxes is 197 to 209.
  struct Tap {
    float x;
    bool usesPotion;
  };
  const Tap taps[] = {{201, true}, {203, true}, {205, false}, {520, false}};
  int count = 5;
  for (const Tap& tap : taps) {
    driver.tap(Vec2(tap.x, oy + 60));
    driver.step();
    if (tap.usesPotion) --count;
    EXPECT_EQ(goods()->getItemCount(kPotion), count) << tap.x;
    seconds(1.1f);
  }
}

TEST_F(ItemBarTest, ASkillIsGreyBelowItsManaCostAndAUseChargesItAndCoolsEverySkillDown)
{
  addItem(kPotion, 1);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  slot(2)->setItem(skill(2020), ItemGame::kKindSkill);
  slot(3)->setItem(skill(2024), ItemGame::kKindSkill);
  const int jumpCost = skill(2024)->getCost();
  ASSERT_GT(jumpCost, 0);
  EXPECT_EQ(slot(3)->getCostLabel()->getString(), std::to_string(jumpCost));

  heroes()->nowMp = jumpCost - 1;
  bar->refreshItems();
  EXPECT_FALSE(slot(3)->getUseStatus());
  EXPECT_EQ(slot(3)->getIcon()->getColor(), ItemGame::kGreyColour);
  EXPECT_EQ(slot(3)->getIcon()->getOpacity(), ItemGame::kGreyOpacity);
  const Vec2 before = heroCell();
  driver.tap(screenOf(slot(3)));
  driver.step();
  EXPECT_EQ(heroCell(), before);
  EXPECT_EQ(heroes()->nowMp, jumpCost - 1);
  EXPECT_TRUE(slot(3)->isReady());

  heroes()->nowMp = jumpCost;  // exactly the cost can be paid
  bar->refreshItems();
  EXPECT_TRUE(slot(3)->getUseStatus());
  EXPECT_EQ(slot(3)->getIcon()->getColor(), ItemGame::kUsableColour);
  driver.tap(screenOf(slot(3)));
  driver.step();
  EXPECT_EQ(GameLogic::getInstance()->getHero()->getHeroStatus(), Hero::kPaused) << "the move's effect holds the hero";
  EXPECT_EQ(heroCell(), before);
  seconds(0.6f);  // its first part
  const Vec2 after = heroCell();
  EXPECT_NE(after, before);
  const TileData* landed = MapManager::getInstance()->getTileData(after);
  ASSERT_NE(landed, nullptr);
  EXPECT_TRUE(landed->reachable());
  EXPECT_NE(landed->occupyType, OCCUPY_MONSTER);
  EXPECT_EQ(heroes()->nowMp, 0);
  // Every skill slot cools down; the goods slot does not. With no mana left the overlays run unseen.
  EXPECT_FALSE(slot(2)->isReady());
  EXPECT_FALSE(slot(3)->isReady());
  EXPECT_TRUE(slot(1)->isReady());
  ASSERT_NE(slot(2)->getCoolDownOverlay(), nullptr);
  EXPECT_EQ(slot(2)->getCoolDownOverlay()->getOpacity(), 0);
  seconds(1.3f);  // 1.9 s since the use
  EXPECT_FALSE(slot(3)->isReady());
  heroes()->nowMp = jumpCost - 1;
  seconds(0.2f);
  EXPECT_TRUE(slot(2)->isReady());
  EXPECT_TRUE(slot(3)->isReady());
  EXPECT_FALSE(slot(3)->getUseStatus()) << "ready again, but one short of its mana";
}

// A goods slot whose last piece was used turns grey, count and icon.
TEST_F(ItemBarTest, AGoodsSlotWithNoneLeftIsGrey)
{
  addItem(kPotion, 1);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  heroes()->nowHp = heroes()->getMaxHp() / 2;
  bar->refreshItems();
  driver.tap(screenOf(slot(1)));
  driver.step();
  ASSERT_EQ(goods()->getItemCount(kPotion), 0);
  EXPECT_EQ(slot(1)->getCountLabel()->getString(), "0");
  EXPECT_EQ(slot(1)->getCountLabel()->getColor(), ItemGame::kGreyColour) << "greyed as the count reaches 0";
  EXPECT_EQ(slot(1)->getIcon()->getColor(), ItemGame::kGreyColour);
  seconds(1.1f);
  ASSERT_TRUE(slot(1)->isReady());
  slot(1)->setUseStatus(true);
  ASSERT_NE(slot(1)->getIcon(), nullptr) << "the slot keeps what it held";
  EXPECT_EQ(slot(1)->getIcon()->getColor(), ItemGame::kGreyColour);
  EXPECT_EQ(slot(1)->getIcon()->getOpacity(), ItemGame::kGreyOpacity);
}

// After a skill's use every skill cools down; a skill's overlay shows only while the mana left pays
// its cost (exactly the cost is enough).
TEST_F(ItemBarTest, ASkillsCoolDownOverlayShowsWhileTheManaLeftPaysItsCost)
{
  slot(2)->setItem(skill(2020), ItemGame::kKindSkill);
  slot(3)->setItem(skill(2024), ItemGame::kKindSkill);
  const int jumpCost = slot(3)->getEffectiveCost();
  const int otherCost = slot(2)->getEffectiveCost();
  ASSERT_GT(otherCost, 0);
  for (const auto& [spare, opacity] : {std::pair{0, 255}, std::pair{-1, 0}}) {
    SCOPED_TRACE(spare);
    heroes()->nowMp = jumpCost + otherCost + spare;
    bar->refreshItems();
    ASSERT_TRUE(slot(3)->isReady());
    driver.tap(screenOf(slot(3)));
    driver.step();
    seconds(0.6f);
    ASSERT_EQ(heroes()->nowMp, otherCost + spare) << "the jump was paid";
    ASSERT_NE(slot(2)->getCoolDownOverlay(), nullptr);
    EXPECT_EQ(slot(2)->getCoolDownOverlay()->getOpacity(), opacity);
    seconds(2.2f);
    ASSERT_TRUE(slot(2)->isReady());
  }
}

// A chest search with no chest left and a trap removal with no trap near are used all the same:
// each is paid and starts the bar's cool-down.
TEST_F(ItemBarTest, ASkillThatFindsNothingIsStillPaidAndCoolsDown)
{
  MapData* data = MapManager::getInstance()->enterFloor(0);
  ASSERT_NE(data, nullptr);
  ASSERT_FALSE(data->cellsByObject.empty()) << "the seeded floor has chests";
  slot(1)->setItem(skill(2020), ItemGame::kKindSkill);
  slot(2)->setItem(skill(2022), ItemGame::kKindSkill);
  heroes()->nowMp = heroes()->getMaxMp();
  const int mana = heroes()->nowMp;
  ASSERT_GT(skill(2020)->getCost(), 0);
  ASSERT_GT(skill(2022)->getCost(), 0);
  ASSERT_GE(mana, skill(2020)->getCost() + skill(2022)->getCost());
  bar->refreshItems();

  // Every chest opened: the sense finds nothing.
  std::vector<TileData*> chests;
  for (const auto& [id, cells] : data->cellsByObject) {
    for (const Vec2& c : cells) {
      if (TileData* tile = data->tileAt(static_cast<int>(c.x), static_cast<int>(c.y)); tile && !tile->isTriggered) {
        tile->isTriggered = true;
        chests.push_back(tile);
      }
    }
  }
  ASSERT_FALSE(chests.empty());
  // No removable trap around the hero: disarming finds nothing.
  for (const Vec2& c : MapManager::getSightCells(heroCell(), 3)) {
    if (TileData* tile = data->tileAt(static_cast<int>(c.x), static_cast<int>(c.y))) {
      for (TriggerObjectData* trap : tile->triggerObjects) trap->removable = false;
    }
  }
  const auto openChests = [&chests] {
    return std::count_if(chests.begin(), chests.end(),
                         [](const TileData* t) { return GameLogic::getInstance()->getSight().isOpeningCentre(t->getCell()); });
  };
  const auto openings = openChests();
  // The disarm first: the search's effect opens the large minimap over the bar.
  driver.tap(screenOf(slot(2)));
  driver.step();
  EXPECT_EQ(heroes()->nowMp, mana - skill(2022)->getCost());
  EXPECT_FALSE(slot(2)->isReady());
  EXPECT_FALSE(slot(1)->isReady()) << "the bar's skills cool down together";
  ASSERT_NE(slot(2)->getCoolDownOverlay(), nullptr);

  seconds(GameItemLayer::kCoolDown + 0.1f);
  ASSERT_TRUE(slot(1)->isReady());
  driver.tap(screenOf(slot(1)));
  driver.step();
  EXPECT_EQ(heroes()->nowMp, mana - skill(2022)->getCost() - skill(2020)->getCost());
  EXPECT_EQ(openChests(), openings) << "no chest, no opening";
  EXPECT_FALSE(slot(1)->isReady());
  ASSERT_NE(slot(1)->getCoolDownOverlay(), nullptr);
}

TEST_F(ItemBarTest, AnUnlearnedSkillLeavesItsSlotAndTheEmptySlotIsStored)
{
  slot(4)->setItem(skill(2023), ItemGame::kKindSkill);
  EXPECT_EQ(storedRows()[3], (Slot{2023, 3}));
  skill(2023)->setLevel(0);
  bar->refreshItems();
  EXPECT_EQ(barSlots()[3], (Slot{0, 0}));
  EXPECT_EQ(storedRows()[3].id, 0);
  skill(2023)->setLevel(1);
}

// On the pub and the ghost island's hub a reload keeps the bar's nodes; elsewhere it builds them anew.
TEST_F(ItemBarTest, HubMapsKeepTheBarAsItWasOnAReload)
{
  GameController* game = GameController::getInstance();
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  const struct {
    bool pub, hub, rebuilt;
  } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pub * 10 + c.hub);
    races->inBar = c.pub;
    game->setIsSpecialFloor(c.hub);
    // Kept alive over the reload, so a rebuilt slot cannot take the freed one's address.
    ItemGame* before = slot(1);
    ASSERT_NE(before, nullptr);
    before->retain();
    bar->reloadItems();
    EXPECT_EQ(slot(1) != before, c.rebuilt);
    before->release();
  }
  races->inBar = false;
  game->setIsSpecialFloor(false);
}

TEST_F(ItemBarTest, APreviewBarStoresNothing)
{
  GameItemLayer* preview = GameItemLayer::createPreview({{{nullptr, 0}, {skill(2020), 3}, {nullptr, 0}, {nullptr, 0}}, {}});
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->getBarSlots().at(1)->getItemId(), 2020);
  preview->getBarSlots().at(0)->setItem(skill(2023), ItemGame::kKindSkill);
  EXPECT_EQ(storedRows(), (Slots{{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
  for (ItemChoiceData* row : goods()->getItemChoices()) EXPECT_EQ(row->goodsId, 0) << row->choice;
}

TEST_F(ItemBarTest, ARaisedItemSkillIsOfferedOnceInTheFirstEmptySlot)
{
  addItem(kPotion, 1);
  slot(1)->setItem(owned(kPotion), ItemGame::kKindGoods);
  // What the skill rules call after raising a usable kind-21 skill.
  skills()->hero().offerOnItemBar(2024);
  EXPECT_EQ(barSlots(), (Slots{{kPotion, 2}, {2024, 3}, {0, 0}, {0, 0}})) << "the open bar was rebuilt";
  EXPECT_EQ(storedRows(), barSlots());
  skills()->hero().offerOnItemBar(2024);
  EXPECT_EQ(barSlots(), (Slots{{kPotion, 2}, {2024, 3}, {0, 0}, {0, 0}})) << "not twice";
}

TEST_F(ItemBarTest, TheFourSlotsComeBackInAFreshProcessAndModeTwoKeepsItsOwnTable)
{
  addItem(kPotion, 2);
  addItem(kReveal, 1);
  openList();
  drag(screenOf(entry(kReveal)), screenOf(slot(3)));
  drag(screenOf(entry(2023)), screenOf(slot(1)));
  drag(screenOf(entry(kPotion)), screenOf(slot(4)));
  const Slots expected{{2023, 3}, {0, 0}, {kReveal, 2}, {kPotion, 2}};
  ASSERT_EQ(barSlots(), expected);
  // Another process reads the save and finds the same four slots.
  EXPECT_TRUE(inChild([&expected] {
    goods()->updateData(1, false);
    Slots loaded;
    for (ItemChoiceData* row : goods()->getItemChoices()) loaded.push_back({row->goodsId, row->type});
    return loaded == expected;
  }));

  GameController::getInstance()->setChooseVornMode(2);
  goods()->updateData(2, false);
  ASSERT_EQ(goods()->getItemChoices().size(), 4u) << "mode 2's four rows are made on first load";
  ItemGame* dreamSlot = ItemGame::create(nullptr, 0, 0, 2);
  dreamSlot->setItem(skill(2020), ItemGame::kKindSkill);
  EXPECT_EQ(storedRows("item_choice_dl")[1], (Slot{2020, 3}));
  EXPECT_EQ(storedRows(), expected) << "mode 1's rows are untouched";
  GameController::getInstance()->setChooseVornMode(1);
  goods()->updateData(1, false);
}

TEST_F(ItemBarTest, AKilledSlotWriteLeavesFourWholeRows)
{
  ASSERT_TRUE(killWriterAfter(40, [this](int readyFd) {
    for (int i = 0;; ++i) {
      slot(1 + i % 4)->setItem(i % 2 ? static_cast<cocos2d::Ref*>(skill(2020)) : nullptr, i % 2 ? ItemGame::kKindSkill : 0);
      if (i == 0 && write(readyFd, "r", 1) != 1) _exit(5);
    }
  }));
  EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
  EXPECT_EQ(queryInt("select count(*) from item_choice"), 4);
  for (const Slot& row : storedRows()) {
    EXPECT_TRUE(row == (Slot{0, 0}) || row == (Slot{2020, 3})) << row.id << "," << row.kind;
  }
}

// The run letting the hero go takes its floating numbers off the screen, though something else
// still holds the hero.
TEST_F(ItemBarTest, TheRunLettingTheHeroGoTakesItsNumbersOffTheScreen)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  hero->retain();
  heroes()->nowHp = 10;
  (void)hero->changeHp(5.0f, false, true);  // the heal floats its number
  DamageLayer* numbers = hero->getDamageLayer();
  ASSERT_NE(numbers, nullptr);
  numbers->retain();
  ASSERT_NE(numbers->getParent(), nullptr);
  GameLogic::getInstance()->removeHero();
  EXPECT_EQ(numbers->getParent(), nullptr);
  EXPECT_EQ(hero->getDamageLayer(), nullptr);
  numbers->release();
  hero->release();
}
