// The card screens on the headless driver, from the gallery's sample collection: book level 9
// (three casting slots open), cards 81002, 81003 and 85001 on mosaic page 1, casting slot 1 holding
// 81004, slot 2 casting 81008 for 754 more seconds and slot 3 holding an ended casting of 81001.
#include "../support/TestLanguages.h"
#include "../ui_gallery/GalleryFixture.h"

#include "monsters/cards/CardGallery.h"
#include "monsters/cards/CardTableValues.h"
#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardCell.h"
#include "monsters/cards/MonsterCardDeckCell.h"
#include "monsters/cards/GetMonsterCardLayer.h"
#include "monsters/cards/MonsterCardBookRefineLayer.h"
#include "monsters/cards/MonsterCardDetailsCell.h"
#include "monsters/cards/MonsterCardLayer.h"
#include "monsters/cards/MonsterCardManager.h"
#include "monsters/cards/MonsterCardMosaicCell.h"
#include "monsters/cards/MonsterCardMosaicLayer.h"
#include "monsters/cards/MonsterCardMosaicSelectLayer.h"
#include "ui/SoundController.h"
#include "monsters/cards/MonsterCardRootLayer.h"
#include "monsters/cards/MonsterCastingCardCell.h"
#include "monsters/cards/MonsterCastingCardLayer.h"
#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "ui/FilterSprite.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/IapShopPresenter.h"
#include "ui/TipsLayer.h"

#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/testing/LogGuard.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

USING_NS_CC;

namespace {

Node* findNode(Node* root, const std::string& name)
{
  if (root == nullptr) return nullptr;
  if (root->getName() == name) return root;
  for (Node* child : root->getChildren()) {
    if (Node* found = findNode(child, name)) return found;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> findAll(Node* root)
{
  std::vector<T*> found;
  if (root == nullptr) return found;
  if (auto* typed = dynamic_cast<T*>(root)) found.push_back(typed);
  for (Node* child : root->getChildren()) {
    auto more = findAll<T>(child);
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

Vec2 centreOf(Node* node) { return node->convertToWorldSpace(Vec2(node->getContentSize() / 2)); }

// A sprite shows a frame when it draws that frame's rectangle of that frame's texture.
bool showsFrame(Sprite* sprite, const char* name)
{
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  return sprite && frame && sprite->getTexture() == frame->getTexture() && sprite->getTextureRect().equals(frame->getRect());
}

class CardScreens : public GalleryFixture {
 protected:
  void SetUp() override
  {
    GalleryFixture::SetUp();
    // A scene of its own: the gallery's title and "Next" would lie over the full-screen root.
    _scene = Scene::create();
    _driver.runWithScene(_scene);
    _driver.step();
    MonsterCardManager::getInstance()->createCardTable();
    CardGallery::useSample();
    GameController::getInstance()->setChooseVornMode(1);
    _root = MonsterCardRootLayer::create();
    _scene->addChild(_root, 999);
    run(0.2f);
  }
  void TearDown() override
  {
    cardui::setTimeRequester(nullptr);
    MonsterCardManager::resetInstance();
  }
  static MonsterCardManager* cards() { return MonsterCardManager::getInstance(); }
  Scene* scene() { return Director::getInstance()->getRunningScene(); }
  void tapNode(Node* node)
  {
    ASSERT_NE(node, nullptr);
    _driver.tap(centreOf(node));
    _driver.step(2);
  }
  void showTab(int tab)
  {
    tapNode(_root->getTabItem(tab));
    run(0.2f);
  }
  MonsterCastingCardCell* castingSlot(int slot)
  {
    return dynamic_cast<MonsterCastingCardCell*>(findNode(_root, StringUtils::format("slot%d", slot)));
  }
  std::string checkScreen()
  {
    // A card's level (font scale 0.6) and name (at most 0.65) are set by the card cell, and a slot
    // shrinks the whole card to its own width.
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.readability = true;
    expect.smallLabels = {{"frame/badge/level", "the card cell's level at scale 0.6, the card fitted to its slot"},
                          {"frame/plate/name", "the card cell's name at most 0.65, the card fitted to its slot"}};
    std::string faults;
    for (const std::string& fault : _driver.checkScreen(expect)) faults += "\n  " + fault;
    return faults;
  }

  Scene* _scene = nullptr;
  MonsterCardRootLayer* _root = nullptr;
};

TEST_F(CardScreens, TabsShowOneScreenAndDisableTheirOwnButton)
{
  EXPECT_NE(dynamic_cast<MonsterCardLayer*>(_root->getShownScreen()), nullptr) << "the card tab opens first";
  EXPECT_FALSE(_root->getTabItem(MonsterCardRootLayer::kCardTab)->isEnabled());
  const struct {
    int tab;
    bool (*isScreen)(Node*);
  } tabs[] = {{MonsterCardRootLayer::kMosaicTab, [](Node* n) { return dynamic_cast<MonsterCardMosaicLayer*>(n) != nullptr; }},
              {MonsterCardRootLayer::kCastingTab, [](Node* n) { return dynamic_cast<MonsterCastingCardLayer*>(n) != nullptr; }},
              {MonsterCardRootLayer::kCardTab, [](Node* n) { return dynamic_cast<MonsterCardLayer*>(n) != nullptr; }}};
  for (const auto& tab : tabs) {
    SCOPED_TRACE(tab.tab);
    showTab(tab.tab);
    EXPECT_EQ(_root->getCurrentTab(), tab.tab);
    EXPECT_TRUE(tab.isScreen(_root->getShownScreen()));
    // Centred 20 points high and grown by the smaller of the two ratios, never shrunk.
    Node* shown = _root->getShownScreen();
    const Size win = Director::getInstance()->getWinSize();
    const Size size = shown->getContentSize();
    const float grow = std::min((win.width - (640 - size.width)) / size.width, (win.height - (1136 - size.height)) / size.height);
    EXPECT_FLOAT_EQ(shown->getScale(), std::max(1.0f, grow));
    EXPECT_EQ(shown->getPosition(), Vec2(win.width / 2 - size.width / 2, win.height / 2 - size.height / 2 + 20));
    for (int other : {MonsterCardRootLayer::kCardTab, MonsterCardRootLayer::kMosaicTab, MonsterCardRootLayer::kCastingTab}) {
      EXPECT_EQ(_root->getTabItem(other)->isEnabled(), other != tab.tab);
    }
    EXPECT_EQ(findAll<MonsterCardLayer>(_root).size() + findAll<MonsterCardMosaicLayer>(_root).size() +
                  findAll<MonsterCastingCardLayer>(_root).size(),
              1u);
  }
}

TEST_F(CardScreens, CollectionListsOwnedCardsNewFirstThenMissingAndDecksByActiveAndSize)
{
  auto* collection = dynamic_cast<MonsterCardLayer*>(_root->getShownScreen());
  ASSERT_NE(collection, nullptr);
  auto cells = findAll<MonsterCardDetailsCell>(collection->getList());
  ASSERT_EQ(cells.size(), cards()->getAllCards().size());
  // New cards (81001 level 3, 85002 level 1) first, by level; then 81008 (level 4).
  EXPECT_EQ(cells[0]->getCard()->cardId, 81001);
  EXPECT_EQ(cells[1]->getCard()->cardId, 85002);
  EXPECT_EQ(cells[2]->getCard()->cardId, 81008);
  const size_t owned = cards()->getCardDataVec().size();
  // Missing cards: elite first, then higher quality.
  EXPECT_TRUE(cells[owned]->getCard()->isElite);
  EXPECT_FALSE(cells[owned]->getCard()->isOwned);
  EXPECT_NE(findNode(collection->getList(), "missingHeader"), nullptr);

  tapNode(collection->getDeckTab());
  EXPECT_EQ(collection->getMode(), MonsterCardLayer::kDecks);
  EXPECT_FALSE(collection->getDeckTab()->isEnabled());
  const auto rows = findAll<MonsterCardDeckCell>(collection->getList());
  size_t listed = 0;
  for (const auto& entry : cards()->deckMap) {
    const size_t count = GameController::split(entry.second.asValueMap().at("cardID").asString(), ";").size();
    if (count >= 3 && count <= 5) ++listed;
  }
  EXPECT_EQ(rows.size(), listed);
  // From the top: the decks of 3, then 4, then 5 cards, each group by its key.
  std::vector<MonsterCardDeckCell*> fromTop(rows.begin(), rows.end());
  std::sort(fromTop.begin(), fromTop.end(), [](auto* a, auto* b) { return a->getPositionY() > b->getPositionY(); });
  std::set<int> sizes;
  for (size_t i = 0; i < fromTop.size(); ++i) {
    sizes.insert(fromTop[i]->getCardCount());
    if (i == 0) continue;
    const auto order = [](const MonsterCardDeckCell* row) {
      return std::make_pair(row->getCardCount(), std::atoi(row->getDeckKey().c_str()));
    };
    EXPECT_LT(order(fromTop[i - 1]), order(fromTop[i])) << fromTop[i]->getDeckKey();
  }
  EXPECT_GE(sizes.size(), 2u) << "the fixture has groups of more than one size";
  run(0.2f);
  saveShot("cards_decks");
  EXPECT_EQ(checkScreen(), "");
}

// The owned order: new, level, elite, quality, id, each deciding only on a tie of the ones before;
// the missing order: elite, quality, id.
// A deck's description hangs 15 below its name's centre at scale 0.55 and wraps at 480 of its own
// units: a long one takes more lines, never a smaller scale.
TEST_F(CardScreens, ADecksDescriptionHangsBelowItsNameAndWrapsAt480)
{
  auto deck = [](const char* des) {
    return Value(ValueMap{{"name", Value("560001")}, {"des", Value(des)}, {"cardID", Value("81002")}});
  };
  cards()->deckMap["9003"] = deck("560020");
  cards()->deckMap["9004"] = deck("5193187");  // a long text
  for (const char* key : {"9003", "9004"}) {
    SCOPED_TRACE(key);
    MonsterCardDeckCell* row = MonsterCardDeckCell::create(key);
    ASSERT_NE(row, nullptr);
    Node* name = findNode(row, "name");
    auto* des = dynamic_cast<Label*>(findNode(row, "des"));
    ASSERT_TRUE(name && des);
    EXPECT_EQ(des->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(des->getPosition(), name->getPosition() - Vec2(0, 15));
    EXPECT_FLOAT_EQ(des->getScale(), 0.55f);
    EXPECT_LE(des->getContentSize().width, 480.0f);
  }
  auto* longDes = dynamic_cast<Label*>(findNode(MonsterCardDeckCell::create("9004"), "des"));
  EXPECT_GE(longDes->getStringNumLines(), 3) << "the long text wraps";
}

TEST_F(CardScreens, ADeckRowCountsEveryListedIdButDrawsOnlyTheCardsThatExistWithoutGaps)
{
  auto deck = [](const std::string& ids) {
    return Value(ValueMap{{"name", Value("560001")}, {"des", Value("560020")}, {"cardID", Value(ids)}});
  };
  cards()->deckMap["9001"] = deck("81002;;99999;81003;81004");
  cards()->deckMap["9002"] = deck(";;");
  const struct {
    const char* key;
    int cardCount;
    std::vector<float> iconX;
  } cases[] = {
      // The empty piece is dropped, the unknown 99999 counts and leaves no gap.
      {"9001", 4, {64, 163, 262}},
      {"9002", 0, {}},
      {"", 0, {}},
  };
  for (const auto& c : cases) {
    MonsterCardDeckCell* row = MonsterCardDeckCell::create(c.key);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getCardCount(), c.cardCount) << c.key;
    const auto icons = findAll<MonsterCardCell>(row);
    ASSERT_EQ(icons.size(), c.iconX.size()) << c.key;
    for (size_t i = 0; i < icons.size(); ++i) {
      EXPECT_FLOAT_EQ(icons[i]->getPositionX(), c.iconX[i]) << c.key << " icon " << i;
      EXPECT_FLOAT_EQ(icons[i]->getPositionY(), 69) << c.key;
      EXPECT_FLOAT_EQ(icons[i]->getScale(), 0.55f) << c.key;
    }
    auto* name = dynamic_cast<Label*>(findNode(row, "name"));
    EXPECT_EQ(name != nullptr, *c.key != '\0') << "an empty key is a bare background";
    if (name) {
      EXPECT_EQ(name->getString(), "<" + cardui::text("560001") + ">");
    }
  }
  // Missing and owned cards look alike in a deck row.
  cards()->deckMap["9003"] = deck("81005");
  ASSERT_FALSE(cards()->getCardById(81005)->isOwned);
  const auto icons = findAll<MonsterCardCell>(MonsterCardDeckCell::create("9003"));
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(static_cast<Label*>(findNode(icons.front(), "name"))->getColor(), cardui::kLight);
}

TEST(CardOrders, EachRuleDecidesOnlyOnATieOfTheOnesBefore)
{
  const auto card = [](int id, bool isNew, int level, bool elite, int quality) {
    CardData c;
    c.cardId = id;
    c.isNew = isNew;
    c.level = level;
    c.isElite = elite;
    c.quality = quality;
    return c;
  };
  struct Pair {
    const char* why;
    CardData first, second;
  };
  // Each pair in its order, never the other way round.
  const auto expectOrder = [](const std::vector<Pair>& pairs, bool (*before)(const CardData&, const CardData&)) {
    for (const Pair& p : pairs) {
      EXPECT_TRUE(before(p.first, p.second)) << p.why;
      EXPECT_FALSE(before(p.second, p.first)) << p.why;
    }
  };
  const std::vector<Pair> owned = {
      {"new first", card(9, true, 1, false, 1), card(1, false, 5, true, 5)},
      {"then level", card(9, false, 5, false, 1), card(1, false, 3, true, 5)},
      {"then elite", card(9, false, 3, true, 1), card(1, false, 3, false, 5)},
      {"then quality", card(9, false, 3, false, 5), card(1, false, 3, false, 1)},
      {"then id", card(1, false, 3, false, 1), card(9, false, 3, false, 1)},
  };
  expectOrder(owned, &MonsterCardLayer::ownedBefore);
  const std::vector<Pair> missing = {
      {"elite first", card(9, false, 1, true, 1), card(1, false, 1, false, 5)},
      {"then quality", card(9, false, 1, false, 5), card(1, false, 1, false, 1)},
      {"then id, whatever new or level", card(1, false, 1, false, 1), card(9, true, 5, false, 1)},
  };
  expectOrder(missing, &MonsterCardLayer::missingBefore);
}

TEST_F(CardScreens, CastingSlotsShowTheirStatesAgainstTheClock)
{
  showTab(MonsterCardRootLayer::kCastingTab);
  ASSERT_NE(castingSlot(1), nullptr);
  EXPECT_EQ(castingSlot(1)->getState(), MonsterCastingCardCell::kIdle);
  EXPECT_NE(findNode(castingSlot(1), "cast"), nullptr);
  EXPECT_EQ(castingSlot(2)->getState(), MonsterCastingCardCell::kCasting);
  EXPECT_EQ(castingSlot(3)->getState(), MonsterCastingCardCell::kEnded);
  EXPECT_TRUE(castingSlot(4)->isLocked()) << "book level 9 opens three slots";
  auto* countdown = dynamic_cast<Label*>(findNode(castingSlot(2), "countdown"));
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->getString(), "00:12:34");
  run(1.05f);
  EXPECT_EQ(countdown->getString(), "00:12:33");
  EXPECT_EQ(checkScreen(), "");
  saveShot("cards_casting");

  // An ended casting waiting to be collected keeps its card too: the message, no picker.
  tapNode(findNode(castingSlot(3), "slot"));
  EXPECT_TRUE(findAll<MonsterCardMosaicSelectLayer>(scene()).empty());
  const auto messages = findAll<TipsLayer>(scene());
  EXPECT_EQ(messages.size(), 1u) << "text 560013";
  for (TipsLayer* message : messages) message->removeFromParent();

  // Collecting the ended casting raises 81001 from 3 to 4 and rebuilds the slot.
  tapNode(findNode(castingSlot(3), "collect"));
  run(0.2f);
  EXPECT_EQ(cards()->getOwnedCardById(81001)->level, 4);
  EXPECT_EQ(cards()->getCasting(3)->endTime, 0);
  EXPECT_EQ(castingSlot(3)->getState(), MonsterCastingCardCell::kIdle);

  // A slot that is casting keeps its card.
  tapNode(findNode(castingSlot(2), "slot"));
  EXPECT_TRUE(findAll<MonsterCardMosaicSelectLayer>(scene()).empty());
  EXPECT_FALSE(findAll<TipsLayer>(scene()).empty()) << "text 560013";
}

// The device clock tells a running casting from an ended one; the rules collect by the server
// time. A collect they refuse (the server time is before the end after all) says so and still
// rebuilds the slots, which the device clock keeps showing ended.
TEST_F(CardScreens, ARefusedCollectSaysSoAndStillRefreshesTheSlots)
{
  showTab(MonsterCardRootLayer::kCastingTab);
  ASSERT_EQ(castingSlot(3)->getState(), MonsterCastingCardCell::kEnded);
  const long long end = cards()->getCasting(3)->endTime;
  cards()->setClock([end] { return end - 100; });
  int refreshes = 0;
  auto* heard = EventListenerCustom::create(MonsterCardManager::kCastingEvent, [&refreshes](EventCustom*) { ++refreshes; });
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(heard, 1);
  tapNode(findNode(castingSlot(3), "collect"));
  run(0.2f);
  Director::getInstance()->getEventDispatcher()->removeEventListener(heard);
  EXPECT_EQ(refreshes, 1) << "the slots are rebuilt after a refused collect too";
  EXPECT_EQ(findAll<TipsLayer>(scene()).size(), 1u) << "text 560019";
  EXPECT_EQ(cards()->getOwnedCardById(81001)->level, 3);
  ASSERT_NE(castingSlot(3), nullptr);
  EXPECT_EQ(castingSlot(3)->getState(), MonsterCastingCardCell::kEnded);
  // A device clock one second before the end shows the casting running, whatever the server says;
  // at the end itself it has ended.
  for (const auto& [device, state] : {std::pair{end - 1, MonsterCastingCardCell::kCasting}, {end, MonsterCastingCardCell::kEnded}}) {
    cards()->setClock([end] { return end + 100; });
    cards()->setDeviceClock([at = device] { return at; });
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(MonsterCardManager::kCastingEvent);
    ASSERT_NE(castingSlot(3), nullptr);
    EXPECT_EQ(castingSlot(3)->getState(), state) << "device clock " << device - end;
  }
}

// Finishing now asks with the diamond price; a cancel changes nothing; without the diamonds a
// second question leads to the purchase shop; with them the casting ends at once.
TEST_F(CardScreens, FinishingNowAsksWithItsPriceAndEndsTheCastingOnlyOnConfirm)
{
  showTab(MonsterCardRootLayer::kCastingTab);
  ASSERT_EQ(castingSlot(2)->getState(), MonsterCastingCardCell::kCasting);
  const long long end = cards()->getCasting(2)->endTime;
  const int cost = cards()->getEraseCastingCDCost(cards()->getCasting(2).get());
  ASSERT_GT(cost, 0);
  const auto dialogs = [this] { return findAll<TipsLayer>(scene()); };
  const auto says = [](TipsLayer* tips, const std::string& words) {
    for (Label* label : findAll<Label>(tips)) {
      if (label->getString() == words) return true;
    }
    return false;
  };
  const auto press = [this](TipsLayer* tips, const char* name) {
    auto* item = dynamic_cast<MenuItem*>(findNode(tips, name));
    if (item == nullptr) return false;
    item->activate();
    run(0.5f);
    return true;
  };
  int shops = 0;
  IapShopPresenter::setOpener([&shops](int, int, const IapShopPresenter::CloseCallback&) { ++shops; });

  GameController::getInstance()->setGems(cost);
  tapNode(findNode(castingSlot(2), "finish"));
  run(0.2f);
  ASSERT_EQ(dialogs().size(), 1u);
  EXPECT_TRUE(says(dialogs().front(), cardui::formatText("560018", cost))) << "the question names the price";
  ASSERT_TRUE(press(dialogs().front(), "CancelButton"));
  EXPECT_TRUE(dialogs().empty());
  EXPECT_EQ(cards()->getCasting(2)->endTime, end) << "a cancel changes nothing";
  EXPECT_EQ(GameController::getInstance()->getDiamond("VornMaster.db"), cost);

  GameController::getInstance()->setGems(cost - 1);
  tapNode(findNode(castingSlot(2), "finish"));
  run(0.2f);
  ASSERT_EQ(dialogs().size(), 1u);
  ASSERT_TRUE(press(dialogs().front(), "ConfirmButton"));
  ASSERT_EQ(dialogs().size(), 1u) << "the diamonds question";
  EXPECT_TRUE(says(dialogs().front(), cardui::text("700028")));
  EXPECT_EQ(cards()->getCasting(2)->endTime, end);
  ASSERT_TRUE(press(dialogs().front(), "ConfirmButton"));
  EXPECT_EQ(shops, 1) << "its confirm opens the purchase shop";

  GameController::getInstance()->setGems(cost);
  tapNode(findNode(castingSlot(2), "finish"));
  run(0.2f);
  ASSERT_EQ(dialogs().size(), 1u);
  ASSERT_TRUE(press(dialogs().front(), "ConfirmButton"));
  EXPECT_EQ(cards()->getCasting(2)->endTime, cards()->now()) << "ended at once";
  EXPECT_EQ(GameController::getInstance()->getDiamond("VornMaster.db"), 0);
  EXPECT_EQ(castingSlot(2)->getState(), MonsterCastingCardCell::kEnded) << "the slots were rebuilt";
  IapShopPresenter::setOpener(nullptr);
}

TEST_F(CardScreens, LockedSlotsNameTheirBookLevelAndACardAtTheBookLevelCannotBeCast)
{
  showTab(MonsterCardRootLayer::kCastingTab);
  auto* page = dynamic_cast<MonsterCastingCardLayer*>(_root->getShownScreen());
  ASSERT_NE(page, nullptr);
  // The book table: castingBar 3 up to level 11, 4 from 12, 5 from 16.
  const struct {
    int slot;
    int opensAt;
  } locked[] = {{4, 12}, {5, 16}};
  for (const auto& c : locked) {
    ASSERT_TRUE(castingSlot(c.slot)->isLocked()) << c.slot;
    auto* text = dynamic_cast<Label*>(findNode(castingSlot(c.slot), "lockedText"));
    ASSERT_NE(text, nullptr) << c.slot;
    EXPECT_EQ(text->getString(), cardui::formatText("560012", c.opensAt)) << c.slot;
  }
  EXPECT_FALSE(castingSlot(3)->isLocked());

  // Slot 1's idle card shows its price below the book level and the cap at it.
  const int bookLevel = cards()->getLevel();
  const CardPtr card = cards()->getCardById(cards()->getCasting(1)->cardId);
  ASSERT_NE(card, nullptr);
  for (const int level : {bookLevel - 1, bookLevel}) {
    card->level = level;
    page->refreshSlots();
    const bool below = level < bookLevel;
    EXPECT_EQ(findNode(castingSlot(1), "cost") != nullptr, below) << level;
    EXPECT_EQ(findNode(castingSlot(1), "cast") != nullptr, below) << level;
    EXPECT_EQ(findNode(castingSlot(1), "cappedText") != nullptr, !below) << level;
  }
}

// The casting page: the closed book's skeleton idles where the refine button's row starts, the
// footer strip stands 10 below the top of its line, a locked row is greyed whole and an open slot
// shows its frame's inner picture and the plus sign; a tablet shorter than the design shrinks it.
TEST_F(CardScreens, TheCastingPageDrawsItsBookFooterAndSlotsByTheirRules)
{
  showTab(MonsterCardRootLayer::kCastingTab);
  auto* page = dynamic_cast<MonsterCastingCardLayer*>(_root->getShownScreen());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isBuilt());
  Node* container = page->getContainer();
  const Size size = container->getContentSize();
  spine::SkeletonAnimation* book = page->getBookSpine();
  ASSERT_NE(book, nullptr) << "mostercard_bookclose";
  EXPECT_EQ(book->getPosition(), Vec2(size.width / 2, size.height - 240));
  spine::spTrackEntry* entry = book->getCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(std::string(entry->animation->name), "idle");
  EXPECT_TRUE(entry->loop);
  Node* refine = findNode(container, "refine");
  ASSERT_NE(refine, nullptr);
  EXPECT_EQ(refine->getParent()->getPosition(), book->getPosition() + Vec2(186, 0));
  Sprite* line = nullptr;
  Sprite* footer = nullptr;
  for (Node* child : container->getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) continue;
    if (showsFrame(sprite, "ui_card_line_02.png")) line = sprite;
    if (showsFrame(sprite, "ui_card_titlebg.png")) footer = sprite;
  }
  ASSERT_NE(line, nullptr);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->getPosition(), Vec2(size.width / 2, line->getContentSize().height - 10));

  const FilterSprite::Matrix grey = GameController::getInstance()->getColorMatrix();
  ASSERT_NE(grey, FilterSprite::identityMatrix());
  MonsterCastingCardCell* locked = castingSlot(4);
  ASSERT_TRUE(locked->isLocked());
  std::vector<FilterSprite*> parts = findAll<FilterSprite>(locked);
  EXPECT_EQ(parts.size(), 4u) << "the row and the slot's three pictures";
  for (FilterSprite* part : parts) EXPECT_EQ(part->getFilterMat(), grey) << part->getName();
  for (const int slot : {1, 2, 3}) {
    SCOPED_TRACE(slot);
    ASSERT_FALSE(castingSlot(slot)->isLocked());
    EXPECT_NE(findNode(castingSlot(slot), "ui_card_cardslot_03.png"), nullptr);
    EXPECT_NE(findNode(castingSlot(slot), "ui_card_btn_jia.png"), nullptr);
  }

  GLView* glView = Director::getInstance()->getOpenGLView();
  ASSERT_NE(glView, nullptr);
  const Size frame = glView->getFrameSize();
  const Size design = glView->getDesignResolutionSize();
  const ResolutionPolicy policy = glView->getResolutionPolicy();
  glView->setFrameSize(768, 1024);
  glView->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_WIDTH);
  const float height = Director::getInstance()->getWinSize().height;
  auto* tablet = MonsterCastingCardLayer::create(1.0f);
  ASSERT_NE(tablet, nullptr);
  _scene->addChild(tablet);
  _driver.step(2);
  ASSERT_TRUE(tablet->isBuilt());
  EXPECT_FLOAT_EQ(tablet->getContainer()->getScale(), height / 1136);
  tablet->removeFromParent();
  glView->setFrameSize(frame.width, frame.height);
  glView->setDesignResolutionSize(design.width, design.height, policy);
}

TEST_F(CardScreens, CastingCountdownAsksForTheServerTimeOnlyOnceItIsPastZero)
{
  showTab(MonsterCardRootLayer::kCastingTab);
  auto* page = dynamic_cast<MonsterCastingCardLayer*>(_root->getShownScreen());
  ASSERT_NE(page, nullptr);
  cards()->getCasting(2)->endTime = cards()->now() + 1;
  page->refreshSlots();
  int asked = 0;
  cardui::setTimeRequester([&asked](std::function<void(bool)> answer) {
    ++asked;
    answer(true);
  });
  // A rebuild replaces the row, so its countdown is looked up each time.
  const auto shown = [this] {
    auto* countdown = dynamic_cast<Label*>(findNode(castingSlot(2), "countdown"));
    return countdown ? countdown->getString() : std::string("<none>");
  };
  EXPECT_EQ(shown(), "00:00:01");
  run(1.05f);
  EXPECT_EQ(asked, 0) << "zero seconds left is still counted down";
  EXPECT_EQ(shown(), "00:00:00");
  run(1.0f);
  EXPECT_EQ(asked, 1) << "past zero the row asks the server and the list is rebuilt";
}

TEST_F(CardScreens, CastingPagesRefineButtonOpensTheBookPanelOnlyBelowLevelTwenty)
{
  showTab(MonsterCardRootLayer::kCastingTab);
  auto* page = dynamic_cast<MonsterCastingCardLayer*>(_root->getShownScreen());
  ASSERT_NE(page, nullptr);
  for (const int level : {19, 20}) {
    MonsterCardManager::StoredState state;
    state.level = level;
    cards()->showState(state);
    for (Node* popup : findAll<MonsterCardBookRefineLayer>(scene())) popup->removeFromParent();
    for (Node* popup : findAll<TipsLayer>(scene())) popup->removeFromParent();
    page->clickRefine();
    _driver.step(2);
    EXPECT_EQ(findAll<MonsterCardBookRefineLayer>(scene()).size(), level < 20 ? 1u : 0u) << level;
    EXPECT_EQ(findAll<TipsLayer>(scene()).empty(), level < 20) << "text 5192252 at level " << level;
  }
}

TEST_F(CardScreens, CastingAttributeLinesStandByTheirCount)
{
  showTab(MonsterCardRootLayer::kCastingTab);
  MonsterCastingCardCell* cell = castingSlot(1);
  ASSERT_NE(cell, nullptr);
  // The attribute lines are the cell's own children at x 125.
  std::vector<float> ys;
  for (Node* child : cell->getChildren()) {
    if (child->getPositionX() == 125) ys.push_back(child->getPositionY());
  }
  ASSERT_FALSE(ys.empty());
  const size_t n = ys.size();
  const float y0 = n == 1 ? 45 : (n == 2 ? 63 : 75);
  const float step = n == 1 ? 0 : (n == 2 ? 30 : 25);
  for (size_t i = 0; i < n; ++i) EXPECT_FLOAT_EQ(ys[i], y0 - step * static_cast<float>(i)) << i << " of " << n;
}

TEST_F(CardScreens, WithoutTheServerTimeNothingFinishesAndThePageStaysEmpty)
{
  cardui::setTimeRequester([](std::function<void(bool)> answer) { answer(false); });
  showTab(MonsterCardRootLayer::kCastingTab);
  auto* page = dynamic_cast<MonsterCastingCardLayer*>(_root->getShownScreen());
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->isBuilt());
  EXPECT_EQ(page->getChildrenCount(), 0) << "nothing on the page";

  // A collect pressed before the connection went away does nothing either.
  CastingData ended = *cards()->getCasting(3);
  auto* cell = MonsterCastingCardCell::create(3, cards()->getCasting(3));
  _scene->addChild(cell);
  const size_t dialogs = findAll<TipsLayer>(scene()).size();
  cell->collect();
  _driver.step(2);
  EXPECT_EQ(cards()->getOwnedCardById(81001)->level, 3);
  EXPECT_EQ(cards()->getCasting(3)->endTime, ended.endTime);
  EXPECT_EQ(findAll<TipsLayer>(scene()).size(), dialogs) << "a missing time stops silently";
}

TEST_F(CardScreens, MosaicSlotPicksACardOfItsTypeAndThePageRebuilds)
{
  showTab(MonsterCardRootLayer::kMosaicTab);
  auto* mosaic = dynamic_cast<MonsterCardMosaicLayer*>(_root->getShownScreen());
  ASSERT_NE(mosaic, nullptr);
  // Page 1, position 3 is open and empty.
  auto* slot = dynamic_cast<MonsterCardMosaicCell*>(findNode(mosaic->getSlotContainer(), "slot3"));
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(slot->isLocked());
  // The picker brings the record sheets into the frame cache and leaves them there.
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"record_ui.plist", "record_btn_ui.plist"}) frames->removeSpriteFramesFromFile(sheet);
  tapNode(findNode(slot, "slot"));
  auto pickers = findAll<MonsterCardMosaicSelectLayer>(scene());
  ASSERT_EQ(pickers.size(), 1u);
  for (const char* sheet : {"record_ui.plist", "record_btn_ui.plist"}) EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet)) << sheet;
  const auto& tiles = pickers.front()->getTiles();
  ASSERT_FALSE(tiles.empty());
  for (const MonsterCardDetailsCell* tile : tiles) {
    EXPECT_FALSE(tile->getCard()->isElite) << "a slot of type 1 takes ordinary cards";
    EXPECT_TRUE(tile->getCard()->isFree());
  }
  for (size_t i = 1; i < tiles.size(); ++i) {
    EXPECT_FALSE(MonsterCardMosaicSelectLayer::ranksBefore(tiles[i], tiles[i - 1])) << i;
  }
  const int chosen = tiles.front()->getCard()->cardId;
  // Scroll views only take taps inside their viewport; the first tile lies at its top left.
  tapNode(tiles.front());
  EXPECT_TRUE(findAll<MonsterCardMosaicSelectLayer>(scene()).empty());
  for (const char* sheet : {"record_ui.plist", "record_btn_ui.plist"}) EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet)) << sheet;
  const CardPtr placed = cards()->getOwnedCardById(chosen);
  EXPECT_EQ(placed->mosaicPage, 1);
  EXPECT_EQ(placed->mosaicPosition, 3);
  auto* rebuilt = dynamic_cast<MonsterCardMosaicCell*>(findNode(mosaic->getSlotContainer(), "slot3"));
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(findNode(rebuilt, "plus"), nullptr);

  // A locked page still switches; its slots are locked.
  tapNode(mosaic->getTab(5));
  EXPECT_EQ(mosaic->getCurrentPage(), 5);
  EXPECT_FALSE(mosaic->getTab(5)->isEnabled());
  for (int position = 1; position <= 5; ++position) {
    auto* cell = dynamic_cast<MonsterCardMosaicCell*>(
        findNode(mosaic->getSlotContainer(), StringUtils::format("slot%d", position)));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isLocked());
  }
}

TEST_F(CardScreens, ChooserTilesRankByLevelThenDeckCompletionThenEliteThenQualityThenId)
{
  // Card, level, quality, whether the tile may mark deck completion; 8500x are elite (type 2), the
  // 810xx ordinary. In the sample 81002 and 81003 are placed, so 81001 is the last card its deck misses.
  const auto tile = [](int id, int level, int quality, bool completion = false) {
    auto card = std::make_shared<CardData>();
    card->cardId = id;
    card->level = level;
    card->quality = quality;
    return MonsterCardDetailsCell::create(card, nullptr, nullptr, completion);
  };
  ASSERT_TRUE(cards()->isLastMissingDeckCard(81001));
  ASSERT_FALSE(cards()->isLastMissingDeckCard(85002));
  const struct {
    const char* rule;
    MonsterCardDetailsCell* first;
    MonsterCardDetailsCell* second;
  } cases[] = {
      {"a higher level first, before every later rule", tile(81001, 3, 2), tile(85001, 2, 5)},
      {"a higher level before a deck-completing card", tile(81004, 2, 1, true), tile(81001, 1, 1, true)},
      {"a deck-completing card before an elite one of a higher quality", tile(81001, 1, 1, true), tile(85002, 1, 5, true)},
      {"without the completion mark the elite card leads", tile(85002, 1, 5), tile(81001, 1, 1)},
      {"an elite card before an ordinary one of a higher quality", tile(85001, 1, 2), tile(81020, 1, 4)},
      {"a higher quality before a higher id", tile(81001, 1, 4), tile(81002, 1, 2)},
      {"the higher id last of all", tile(81002, 1, 2), tile(81001, 1, 2)},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.first, nullptr);
    ASSERT_NE(c.second, nullptr);
    EXPECT_TRUE(MonsterCardMosaicSelectLayer::ranksBefore(c.first, c.second)) << c.rule;
    EXPECT_FALSE(MonsterCardMosaicSelectLayer::ranksBefore(c.second, c.first)) << c.rule;
  }
}

TEST_F(CardScreens, ChooserGridsTwoColumnsAndStartsAtItsTopRow)
{
  // Five free cards: three rows of 247 below a margin of 10, taller than the 594 of the view.
  MonsterCardManager::StoredState state;
  state.level = 9;
  state.cardData = "81001;1;0;0;0,81002;1;0;0;0,81003;1;0;0;0,81005;1;0;0;0,81006;1;0;0;0";
  cards()->showState(state);
  auto* picker = MonsterCardMosaicSelectLayer::create(MONSTER_CARD_MOSAIC_SELECT_TYPE::ANY_FREE, nullptr, false);
  ASSERT_NE(picker, nullptr);
  _scene->addChild(picker, 999);
  const auto& tiles = picker->getTiles();
  ASSERT_EQ(tiles.size(), 5u);
  auto* list = dynamic_cast<extension::ScrollView*>(findNode(picker, "cardList"));
  ASSERT_NE(list, nullptr);
  EXPECT_FLOAT_EQ(list->getContentSize().height, 751);
  EXPECT_FLOAT_EQ(list->getContentOffset().y, 594 - 751) << "the first row shows";
  for (size_t i = 0; i < tiles.size(); ++i) {
    const Size size = tiles[i]->getContentSize() * 0.798f;
    EXPECT_FLOAT_EQ(tiles[i]->getScale(), 0.798f);
    EXPECT_FLOAT_EQ(tiles[i]->getPositionX(), size.width / 2 + 15 + (i % 2 == 1 ? 207 : 0)) << i;
    EXPECT_FLOAT_EQ(tiles[i]->getPositionY(), -size.height / 2 - 10 - 247 * static_cast<float>(i / 2)) << i;
  }

  // No free card at all: an empty grid as tall as its view.
  state.cardData.clear();
  cards()->showState(state);
  auto* empty = MonsterCardMosaicSelectLayer::create(MONSTER_CARD_MOSAIC_SELECT_TYPE::ANY_FREE, nullptr, false);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->getTiles().empty());
  auto* emptyList = dynamic_cast<extension::ScrollView*>(findNode(empty, "cardList"));
  ASSERT_NE(emptyList, nullptr);
  EXPECT_FLOAT_EQ(emptyList->getContentSize().height, 594);
}

TEST_F(CardScreens, PickerClosesWithoutAChoiceOnATapOutsideItsPanel)
{
  int calls = 0;
  auto* picker = MonsterCardMosaicSelectLayer::create(MONSTER_CARD_MOSAIC_SELECT_TYPE::NOT_CASTING,
                                                      [&calls](CardData*) { ++calls; }, false);
  _scene->addChild(picker, 1000);
  _driver.step();
  // Casting offers every card in no casting slot, placed or not.
  EXPECT_EQ(picker->getTiles().size(), cards()->getCardDataVec().size() - 3);
  _driver.tap(Vec2(5, 5));
  _driver.step();
  EXPECT_TRUE(findAll<MonsterCardMosaicSelectLayer>(scene()).empty());
  EXPECT_EQ(calls, 0);
}

TEST_F(CardScreens, RefineSpendsOneOfTheDaysTenAndGreysASpentSide)
{
  GameController::getInstance()->setGold(1, 100000, false);
  auto* panel = MonsterCardBookRefineLayer::create();
  _scene->addChild(panel, 1000);
  _driver.step();
  // The sample used 3 gold refines and all 10 diamond refines today.
  EXPECT_EQ(static_cast<Label*>(findNode(panel, "goldCount"))->getString(), "7/10");
  // A side still open counts in brown, a spent one in red.
  EXPECT_EQ(findNode(panel, "goldCount")->getColor(), Color3B(57, 42, 4));
  EXPECT_EQ(static_cast<Label*>(findNode(panel, "diamondCount"))->getString(), "0/10");
  EXPECT_EQ(findNode(panel, "diamondCount")->getColor(), Color3B(255, 20, 20));
  EXPECT_NE(findNode(panel, "diamondRefineGrey"), nullptr);
  EXPECT_EQ(findNode(panel, "diamondRefine"), nullptr);
  // Each side shows its next refine's row: gold 500 x n, diamonds 5 x n for row n, the tenth at most.
  const auto shown = [panel](const char* name) { return static_cast<Label*>(findNode(panel, name))->getString(); };
  EXPECT_EQ(shown("goldPrice"), "2000");
  EXPECT_EQ(shown("diamondPrice"), "50");
  // The description and the two gains wrap at 350 and 160 before their small scales.
  for (const auto& [name, width] : {std::pair{"about", 350.0f}, std::pair{"goldGain", 160.0f}, std::pair{"diamondGain", 160.0f}}) {
    auto* text = dynamic_cast<Label*>(findNode(panel, name));
    ASSERT_NE(text, nullptr) << name;
    EXPECT_FLOAT_EQ(text->getMaxLineWidth(), width) << name;
    EXPECT_LE(text->getBoundingBox().size.width, width * text->getScale() + 0.01f) << name;
  }
  // Each price sits 13 left of its button's centre, on its height, the panel's only word on the button.
  for (const auto& [price, button] : {std::pair{"goldPrice", "goldRefine"}, std::pair{"diamondPrice", "diamondRefineGrey"}}) {
    SCOPED_TRACE(price);
    Node* label = findNode(panel, price);
    Node* side = findNode(panel, button);
    ASSERT_TRUE(label && side);
    const Vec2 at = side->getParent()->convertToWorldSpace(side->getPosition());
    EXPECT_EQ(label->getParent()->convertToWorldSpace(label->getPosition()), at - Vec2(13, 0));
    const Rect box = side->getBoundingBox();
    const Rect area(side->getParent()->convertToWorldSpace(box.origin), box.size);
    for (Node* other : label->getParent()->getChildren()) {
      if (other == label || other == side || !dynamic_cast<Sprite*>(other)) continue;
      const Vec2 centre = other->getParent()->convertToWorldSpace(other->getPosition());
      EXPECT_FALSE(area.containsPoint(centre)) << "a picture on the button";
    }
  }
  const int exp = cards()->getExp();
  tapNode(findNode(panel, "goldRefine"));
  EXPECT_EQ(cards()->getOrdinaryNumber(), 4);
  EXPECT_EQ(static_cast<Label*>(findNode(panel, "goldCount"))->getString(), "6/10");
  EXPECT_EQ(shown("goldPrice"), "2500");
  EXPECT_EQ(cards()->getExp(), exp + 10);
}

TEST_F(CardScreens, TheGainsNameTheNextLevelItsNewCastingSlotsAndItsNewMosaics)
{
  // From the book and mosaic tables: level 11 adds no casting slot and opens no mosaic, level 12
  // adds a slot and opens two mosaics, level 14 opens one mosaic alone.
  struct Case {
    int level;
    int slots;
    int mosaics;
  };
  ASSERT_LE(cards()->getLevel(), 10);
  for (const Case c : {Case{10, 0, 0}, Case{11, 1, 2}, Case{13, 0, 1}}) {
    while (cards()->getLevel() < c.level) cards()->addCardBookExp(cards()->expToNextLevel() - cards()->getExp());
    ASSERT_EQ(cards()->getLevel(), c.level);
    auto* panel = MonsterCardBookRefineLayer::create();
    _scene->addChild(panel, 1000);
    _driver.step();
    std::vector<std::string> expected{cardui::formatText("560025", c.level + 1)};
    if (c.slots > 0) expected.push_back(cardui::formatText("560026", c.slots));
    if (c.mosaics > 0) expected.push_back(cardui::formatText("560027", c.mosaics));
    std::vector<std::string> shown;
    for (int i = 0; Node* line = findNode(panel, "gain" + std::to_string(i)); ++i) {
      shown.push_back(static_cast<Label*>(line)->getString());
    }
    EXPECT_EQ(shown, expected) << "level " << c.level;
    // The caption sits 8 up its strip, centred across it.
    auto* caption = static_cast<Label*>(findNode(panel, "gainsCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), cardui::text("560024"));
    EXPECT_EQ(caption->getPosition(), Vec2(caption->getParent()->getContentSize().width / 2, 8.0f));
    EXPECT_EQ(caption->getColor(), Color3B(82, 67, 28));
    panel->removeFromParent();
  }
}

// Experience above the level's need (one gain raises at most one level): a full bar and the real numbers.
TEST_F(CardScreens, ExperienceAboveTheNeedFillsTheBarAndShowsTheRealNumbers)
{
  cards()->addCardBookExp(cards()->expToNextLevel() * 3);
  const int need = cards()->expToNextLevel();
  const int exp = cards()->getExp();
  ASSERT_GT(exp, need);
  auto* panel = MonsterCardBookRefineLayer::create();
  _scene->addChild(panel, 1000);
  _driver.step();
  auto* bar = dynamic_cast<ProgressTimer*>(findNode(panel, "expBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 100.0f);
  EXPECT_EQ(static_cast<Label*>(findNode(panel, "expText"))->getString(), std::to_string(exp) + "/" + std::to_string(need));
  panel->removeFromParent();

  // Below the need the bar shows the share: a quarter of it fills a quarter, from the left.
  cards()->showState(MonsterCardManager::StoredState{});
  const int quarterNeed = cards()->expToNextLevel();
  ASSERT_EQ(quarterNeed % 4, 0) << "the test needs a need that divides by four";
  cards()->addCardBookExp(quarterNeed / 4);
  ASSERT_EQ(cards()->getExp(), quarterNeed / 4);
  panel = MonsterCardBookRefineLayer::create();
  _scene->addChild(panel, 1000);
  _driver.step();
  bar = dynamic_cast<ProgressTimer*>(findNode(panel, "expBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 25.0f);
  EXPECT_EQ(bar->getType(), ProgressTimer::Type::BAR);
  EXPECT_EQ(bar->getMidpoint(), Vec2::ZERO);
  EXPECT_EQ(bar->getBarChangeRate(), Vec2(1.0f, 0.0f));
}

TEST_F(CardScreens, ARefineFlaresTheBarAndALevelUpAlsoLightsTheBook)
{
  GameController::getInstance()->setGold(1, 100000, false);
  // One point short of the next level: the first refine raises it, the others do not.
  cards()->addCardBookExp(cards()->expToNextLevel() - cards()->getExp() - 1);
  const int startLevel = cards()->getLevel();
  auto* panel = MonsterCardBookRefineLayer::create();
  _scene->addChild(panel, 1000);
  _driver.step();
  EXPECT_EQ(findNode(panel, "refineBarEffect"), nullptr) << "nothing plays before a refine";
  const auto played = [panel](const char* name) -> std::string {
    auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(findNode(panel, name));
    spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(0) : nullptr;
    return entry && entry->animation ? entry->animation->name : "";
  };
  int levelUps = 0;
  // The day's seven gold refines left; a spent day offers no more, so the walk ends.
  int refines = 0;
  while (Node* gold = refines < 10 ? findNode(panel, "goldRefine") : nullptr) {
    ++refines;
    const int level = cards()->getLevel();
    tapNode(gold);
    const bool rose = cards()->getLevel() > level;
    levelUps += rose ? 1 : 0;
    SCOPED_TRACE(cards()->getOrdinaryNumber());
    EXPECT_EQ(played("refineBarEffect"), rose ? "trigger_2" : "trigger_1");
    EXPECT_EQ(played("refineBookLight"), rose ? "trigger" : "");
  }
  EXPECT_EQ(refines, 7);
  EXPECT_EQ(levelUps, 1);
  EXPECT_EQ(cards()->getLevel(), startLevel + 1);
}

TEST_F(CardScreens, CardPopupClosesOnlyThroughOkAndCallsBackOnce)
{
  int calls = 0;
  auto* popup = GetMonsterCardLayer::create(85002, [&calls] { ++calls; });
  _scene->addChild(popup, 1000);
  _driver.step();
  _driver.tap(Vec2(5, 5));
  _driver.step();
  EXPECT_EQ(popup->getParent(), _scene) << "a tap elsewhere does not close it";
  popup->retain();
  tapNode(findNode(popup, "ok"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(popup->getParent(), nullptr);
  popup->release();
}

TEST_F(CardScreens, CardPopupListsTheAttributeLinesTwentyFivePointsApartBelowTheCard)
{
  auto* popup = GetMonsterCardLayer::create(85002, nullptr);
  _scene->addChild(popup, 1000);
  _driver.step();
  Sprite* banner = popup->getBanner();
  MonsterCardCell* cell = nullptr;
  std::vector<Node*> rows;
  for (Node* child : banner->getChildren()) {
    if (auto* found = dynamic_cast<MonsterCardCell*>(child)) cell = found;
    if (child->getChildByName("desLabel") || child->getChildByName("attrLabel")) rows.push_back(child);
  }
  ASSERT_NE(cell, nullptr);
  ASSERT_GE(rows.size(), 2u) << "card 85002 has at least two attribute lines";
  EXPECT_FLOAT_EQ(cell->getScale(), 0.785f);
  // Title 65 below the banner's top, the card 32 under it, OK at 105 and the hint at 52.
  const Size bannerSize = banner->getContentSize();
  std::vector<Label*> labels;
  for (Node* child : banner->getChildren()) {
    if (auto* label = dynamic_cast<Label*>(child)) labels.push_back(label);
  }
  ASSERT_EQ(labels.size(), 2u) << "the title and the hint";
  EXPECT_EQ(labels[0]->getPosition(), Vec2(bannerSize.width / 2, bannerSize.height - 65));
  EXPECT_FLOAT_EQ(labels[0]->getScale(), 0.8f);
  EXPECT_FLOAT_EQ(cell->getPositionY(), labels[0]->getPositionY() - 32 - cell->getContentSize().height * 0.785f / 2);
  EXPECT_FLOAT_EQ(cell->getPositionX(), bannerSize.width / 2);
  EXPECT_EQ(labels[1]->getPosition(), Vec2(bannerSize.width / 2, 52));
  EXPECT_FLOAT_EQ(labels[1]->getScale(), 0.6f);
  EXPECT_EQ(labels[1]->getColor(), Color3B(154, 128, 70));
  Node* okMenu = findNode(popup, "okMenu");
  ASSERT_NE(okMenu, nullptr);
  EXPECT_EQ(okMenu->getPosition(), Vec2(bannerSize.width / 2, 105));
  auto* backdrop = dynamic_cast<LayerColor*>(popup->getChildren().at(0));
  ASSERT_NE(backdrop, nullptr) << "the dimmed backdrop comes first";
  EXPECT_EQ(backdrop->getOpacity(), 150);
  const float cellBottom = cell->getPositionY() - cell->getContentSize().height * 0.785f / 2;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(rows[i]->getPositionX(), banner->getContentSize().width / 2 - 68);
    EXPECT_FLOAT_EQ(rows[i]->getPositionY(), cellBottom - 23 - 25 * static_cast<float>(i));
    for (const char* name : {"desLabel", "attrLabel"}) {
      if (Node* label = rows[i]->getChildByName(name)) {
        EXPECT_EQ(label->getColor(), Color3B(251, 249, 226)) << name;
      }
    }
  }
  // An empty callback: OK only closes.
  popup->retain();
  tapNode(findNode(popup, "ok"));
  EXPECT_EQ(popup->getParent(), nullptr);
  popup->release();
}

TEST_F(CardScreens, ClosingClearsTheNewMarks)
{
  ASSERT_TRUE(cards()->getOwnedCardById(81001)->isNew);
  _root->clickCloseMenu();
  EXPECT_FALSE(cards()->getOwnedCardById(81001)->isNew);
  EXPECT_FALSE(cards()->getOwnedCardById(85002)->isNew);
}

// The currency labels follow the gold and diamond events while the root lives; the help button
// hangs 28 below the decoration's foot less half its height, 45 in from the right. A 150-point top
// inset lowers the top bar by 127 only, while the frame scale counts all 150 (and a bottom inset
// capped at 32).
TEST_F(CardScreens, TheCurrencyEventsTheHelpButtonAndATallTopInset)
{
  Sprite* top = nullptr;
  Sprite* decoration = nullptr;
  for (Node* child : _root->getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (showsFrame(sprite, "ui_card_bg_up.png")) top = sprite;
    if (showsFrame(sprite, "ui_card_decoration.png")) decoration = sprite;
  }
  ASSERT_TRUE(top && decoration);
  const Size win = Director::getInstance()->getWinSize();
  EXPECT_FLOAT_EQ(top->getPositionY(), win.height - 68);
  Menu* help = nullptr;
  for (Node* child : _root->getChildren()) {
    if (auto* menu = dynamic_cast<Menu*>(child); menu && menu->getLocalZOrder() == 10) help = menu;
  }
  ASSERT_NE(help, nullptr);
  ASSERT_EQ(help->getChildrenCount(), 1);
  const float helpHeight = help->getChildren().at(0)->getContentSize().height;
  EXPECT_EQ(help->getPosition(), Vec2(win.width - 45, win.height - 68 + 7 - helpHeight / 2 - 28));

  auto* dispatcher = Director::getInstance()->getEventDispatcher();
  int gold = 1234;
  int diamonds = 56;
  dispatcher->dispatchCustomEvent("SET_GOLD_EVENT", &gold);
  dispatcher->dispatchCustomEvent("SET_DIAMOND_EVENT", &diamonds);
  EXPECT_EQ(_root->getGoldLabel()->getString(), "1234");
  auto* diamondLabel = dynamic_cast<Label*>(findNode(_root, "diamonds"));
  ASSERT_NE(diamondLabel, nullptr);
  EXPECT_EQ(diamondLabel->getString(), "56");

  GLView* glView = Director::getInstance()->getOpenGLView();
  const Size frame = glView->getFrameSize();
  const Size design = glView->getDesignResolutionSize();
  const ResolutionPolicy policy = glView->getResolutionPolicy();
  // 1136 - 300 high, cropped evenly: 150 at the top and 150 at the bottom.
  glView->setFrameSize(640, 836);
  glView->setDesignResolutionSize(640, 1136, ResolutionPolicy::NO_BORDER);
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  ASSERT_FLOAT_EQ(safe.origin.y, 150.0f);
  ASSERT_FLOAT_EQ(1136 - (safe.origin.y + safe.size.height), 150.0f);
  auto* tall = MonsterCardRootLayer::create();
  ASSERT_NE(tall, nullptr);
  tall->retain();
  Sprite* tallTop = nullptr;
  Sprite* tallFrame = nullptr;
  for (Node* child : tall->getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (showsFrame(sprite, "ui_card_bg_up.png")) tallTop = sprite;
    if (showsFrame(sprite, "ui_card_bg_01.png")) tallFrame = sprite;
  }
  ASSERT_TRUE(tallTop && tallFrame);
  EXPECT_FLOAT_EQ(tallTop->getPositionY(), 1136 - 68 - 127) << "the bar as if the inset were 127";
  EXPECT_FLOAT_EQ(tallFrame->getScaleY(), (1136.0f - 32 - 150) / 1136) << "the frame scale with the whole 150";
  EXPECT_FLOAT_EQ(tallFrame->getPositionY(), 1136.0f / 2 - 127.0f / 2);
  tall->release();
  _driver.step();
  glView->setFrameSize(frame.width, frame.height);
  glView->setDesignResolutionSize(design.width, design.height, policy);
}

// The tabs 165 apart from W / 2 - 224 at y 63 on a phone (101 on a tablet, whose backdrop keeps
// its height); the root unloads its card sheet when it goes and loads it again when it comes back.
TEST_F(CardScreens, TheRootPlacesItsTabsByTheScreenAndLoadsItsCardSheetForItsLife)
{
  GLView* glView = Director::getInstance()->getOpenGLView();
  ASSERT_NE(glView, nullptr);
  const Size frame = glView->getFrameSize();
  const Size design = glView->getDesignResolutionSize();
  const ResolutionPolicy policy = glView->getResolutionPolicy();
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  for (const bool tablet : {false, true}) {
    SCOPED_TRACE(tablet ? "a tablet" : "a phone");
    if (tablet) {
      glView->setFrameSize(768, 1024);
      glView->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_WIDTH);
    }
    const Size win = Director::getInstance()->getWinSize();
    auto* root = MonsterCardRootLayer::create();
    ASSERT_NE(root, nullptr);
    root->retain();
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("card_ui.plist"));
    const int tabs[] = {MonsterCardRootLayer::kCardTab, MonsterCardRootLayer::kMosaicTab, MonsterCardRootLayer::kCastingTab};
    for (int i = 0; i < 3; ++i) {
      const int tab = tabs[i];
      Node* menu = root->getTabItem(tab)->getParent();
      ASSERT_NE(menu, nullptr);
      EXPECT_EQ(menu->getPosition(), Vec2(win.width / 2 - 224 + 165 * static_cast<float>(i), tablet ? 101 : 63)) << tab;
    }
    Node* backdrop = nullptr;
    for (Node* child : root->getChildren()) {
      auto* sprite = dynamic_cast<Sprite*>(child);
      if (showsFrame(sprite, "ui_card_bg_0.png")) backdrop = sprite;
    }
    ASSERT_NE(backdrop, nullptr);
    EXPECT_FLOAT_EQ(backdrop->getScaleY(), tablet ? 1.0f : win.height / 1136);
    root->release();
    _driver.step();  // the autorelease pool lets it go
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("card_ui.plist")) << "unloaded with the root";
    {
      const cocos2d::testing::LogAllowance asked("frame 'ui_card_bg_0.png' not found");  // asked for once gone
      EXPECT_EQ(cache->getSpriteFrameByName("ui_card_bg_0.png"), nullptr);
    }
  }
  // A phone whose visible rectangle leaves 40 points below (1136 - 1056 high, cropped evenly):
  // the tabs and the close button rise by the inset, capped at 32.
  glView->setFrameSize(640, 1056);
  glView->setDesignResolutionSize(640, 1136, ResolutionPolicy::NO_BORDER);
  ASSERT_FLOAT_EQ(Director::getInstance()->getSafeAreaRect().origin.y, 40.0f);
  {
    const Size win = Director::getInstance()->getWinSize();
    auto* root = MonsterCardRootLayer::create();
    ASSERT_NE(root, nullptr);
    root->retain();
    EXPECT_FLOAT_EQ(root->getTabItem(MonsterCardRootLayer::kCardTab)->getParent()->getPositionY(), 63 + 32);
    Node* close = findNode(root, "close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getParent()->getPosition(), Vec2(win.width - 60, 60 + 32));
    root->release();
    _driver.step();
  }
  glView->setFrameSize(frame.width, frame.height);
  glView->setDesignResolutionSize(design.width, design.height, policy);
}

// The collection's layout by its rules: three owned cards fill two rows of two columns (246 and
// 310 apart) below a divider at depth 31, the missing section's divider at 52 + 2 x 310 + 21;
// active decks in their keys' numeric order, 229 apart below their title; a list taller than its
// view opens at its top.
TEST_F(CardScreens, TheCollectionLaysOutItsSectionsAndDecksByTheirPitches)
{
  MonsterCardManager::StoredState state;
  state.level = 9;
  state.cardData = "81002;1;0;1;1,81003;1;0;1;2,81004;1;0;1;3";
  cards()->showState(state);
  auto deck = [](const std::string& ids) {
    return Value(ValueMap{{"name", Value("560001")}, {"des", Value("560020")}, {"cardID", Value(ids)}});
  };
  cards()->deckMap.clear();
  for (const char* key : {"12", "3", "7"}) cards()->deckMap[key] = deck("81002;81003;81004");
  cards()->deckMap["20"] = deck("81005;81006;81007");  // not active: the group of three
  auto* page = MonsterCardLayer::create(1.0f);
  _scene->addChild(page, 1000);
  Layer* list = page->getList();
  ASSERT_NE(list, nullptr);
  auto* view = findAll<extension::ScrollView>(page).front();
  const float viewHeight = view->getViewSize().height;
  EXPECT_FLOAT_EQ(view->getPositionX(), 59);

  EXPECT_FLOAT_EQ(findNode(list, "ownedHeader")->getPositionY(), -31);
  // Header texts stand at the centre of their divider.
  Node* divider = findNode(list, "ownedHeader");
  ASSERT_EQ(divider->getChildrenCount(), 1);
  EXPECT_EQ(divider->getChildren().at(0)->getPosition(),
            Vec2(divider->getContentSize().width / 2, divider->getContentSize().height / 2));
  std::vector<Vec2> owned;
  for (auto* cell : findAll<MonsterCardDetailsCell>(list)) {
    if (cell->getCard()->isOwned) owned.push_back(cell->getPosition());
  }
  ASSERT_EQ(owned.size(), 3u);
  const Size cell = findAll<MonsterCardDetailsCell>(list).front()->getContentSize();
  const float left = 3 + cell.width / 2;
  const float top = -52 - cell.height / 2;
  std::sort(owned.begin(), owned.end(), [](const Vec2& a, const Vec2& b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
  EXPECT_EQ(owned, (std::vector<Vec2>{{left, top}, {left + 246, top}, {left, top - 310}}));
  EXPECT_FLOAT_EQ(findNode(list, "missingHeader")->getPositionY(), -(52 + 2 * 310 + 21));
  const size_t missing = cards()->getNotOwnedCards().size();
  const float depth = 52 + 2 * 310 + 42 + static_cast<float>((missing + 1) / 2) * 310;
  EXPECT_FLOAT_EQ(list->getContentSize().height, depth);
  ASSERT_GT(depth, viewHeight);
  EXPECT_FLOAT_EQ(view->getContentSize().height, depth);
  EXPECT_FLOAT_EQ(view->getContentOffset().y, viewHeight - depth) << "a long list opens at its top";

  page->onDeckTab();
  list = page->getList();
  view = findAll<extension::ScrollView>(page).front();
  EXPECT_FLOAT_EQ(view->getPositionX(), 36);
  std::vector<std::pair<float, std::string>> active;
  for (auto* row : findAll<MonsterCardDeckCell>(list)) {
    if (row->getDeckKey() != "20") active.emplace_back(row->getPositionY(), row->getDeckKey());
  }
  ASSERT_EQ(active.size(), 3u) << "an active deck is listed once, in the active section";
  std::sort(active.begin(), active.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const float rowHeight = findAll<MonsterCardDeckCell>(list).front()->getContentSize().height;
  EXPECT_FLOAT_EQ(findNode(list, "title560003")->getPositionY(), -37);
  for (size_t i = 0; i < active.size(); ++i) {
    EXPECT_EQ(active[i].second, (std::vector<std::string>{"3", "7", "12"})[i]);
    EXPECT_FLOAT_EQ(active[i].first, -(64 + 229 * static_cast<float>(i)) - rowHeight / 2);
    EXPECT_FLOAT_EQ(findAll<MonsterCardDeckCell>(list).front()->getPositionX(), 270);
  }
  // The first group's title follows the three active rows.
  EXPECT_FLOAT_EQ(findNode(list, "title560004")->getPositionY(), -(64 + 3 * 229 + 27));
}

// On a tablet whose window is shorter than the 1136 design height the panel shrinks to fit; a
// phone keeps it whole.
TEST_F(CardScreens, ATabletShorterThanTheDesignShrinksTheCollectionPanel)
{
  GLView* glView = Director::getInstance()->getOpenGLView();
  ASSERT_NE(glView, nullptr);
  const Size frame = glView->getFrameSize();
  const Size design = glView->getDesignResolutionSize();
  const ResolutionPolicy policy = glView->getResolutionPolicy();
  struct Case {
    const char* what;
    Size frame;
    bool shrinks;
  };
  for (const Case& c : {Case{"a tablet", Size(768, 1024), true}, Case{"a tall phone", Size(1125, 2436), false}}) {
    SCOPED_TRACE(c.what);
    glView->setFrameSize(c.frame.width, c.frame.height);
    glView->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_WIDTH);
    const float height = Director::getInstance()->getWinSize().height;
    auto* page = MonsterCardLayer::create(1.0f);
    ASSERT_NE(page, nullptr);
    if (c.shrinks) {
      ASSERT_LT(height, 1136.0f);
      EXPECT_FLOAT_EQ(page->getPanel()->getScale(), height / 1136.0f);
    } else {
      EXPECT_FLOAT_EQ(page->getPanel()->getScale(), 1.0f);
    }
  }
  glView->setFrameSize(frame.width, frame.height);
  glView->setDesignResolutionSize(design.width, design.height, policy);
}

// The mosaic page by its rules: page tabs 60.5 apart from x 156 at y 527, with the lock images
// on a page none of whose slots is open at the book level; the slots of page P (keys 5P - 4 to 5P)
// 99 apart from W / 2 - 196 at y 426; complete decks in their keys' numeric order from 20 down;
// card bonuses 25 apart from 20 down, at x 30.
TEST_F(CardScreens, TheMosaicPageLaysOutItsTabsSlotsAndPanelsByTheirRules)
{
  cards()->deckMap.clear();
  auto deck = [](const std::string& ids) {
    return Value(ValueMap{{"name", Value("560001")}, {"des", Value("560020")}, {"cardID", Value(ids)}});
  };
  for (const char* key : {"10", "1", "2"}) cards()->deckMap[key] = deck("81002;81003");
  showTab(MonsterCardRootLayer::kMosaicTab);
  auto* mosaic = dynamic_cast<MonsterCardMosaicLayer*>(_root->getShownScreen());
  ASSERT_NE(mosaic, nullptr);
  const int level = cards()->getLevel();
  const auto opensAt = [this](int key) {
    return cards()->mosaicMap.at(std::to_string(key)).asValueMap().at("cardbookLevel").asInt();
  };
  std::set<bool> tabLooks;
  for (int page = 1; page <= 5; ++page) {
    bool open = false;
    for (int key = 5 * page - 4; key <= 5 * page; ++key) open = open || opensAt(key) <= level;
    tabLooks.insert(open);
    MenuItemSprite* tab = mosaic->getTab(page);
    const std::string normal = open ? StringUtils::format("ui_btn_equipment_page%d_0.png", page) : "ui_btn_equipment_pagelock_0.png";
    EXPECT_TRUE(static_cast<Sprite*>(tab->getNormalImage())
                    ->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(normal)))
        << "page " << page;
    EXPECT_FLOAT_EQ(tab->getParent()->getPositionX(), 156 + tab->getContentSize().width / 2 + 60.5f * (page - 1));
    EXPECT_FLOAT_EQ(tab->getParent()->getPositionY(), 527);
  }
  EXPECT_EQ(tabLooks.size(), 2u) << "the sample has open and locked pages";
  for (int page : {1, 2}) {
    if (page != 1) mosaic->clickPage(page);
    for (int i = 0; i < 5; ++i) {
      auto* cell = dynamic_cast<MonsterCardMosaicCell*>(
          findNode(mosaic->getSlotContainer(), StringUtils::format("slot%d", i + 1)));
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->getPosition(), Vec2(306 - 196 + 99 * i, 426)) << page << "/" << i;
      EXPECT_EQ(cell->isLocked(), level < opensAt(5 * page - 4 + i)) << page << "/" << i;
    }
  }
  mosaic->clickPage(1);

  Node* decks = mosaic->getDeckList()->getContainer()->getChildren().front();
  std::vector<std::pair<float, std::string>> rows;
  for (Node* row : decks->getChildren()) rows.emplace_back(row->getPositionY(), row->getName());
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], std::make_pair(-20.0f, std::string("deck1")));
  EXPECT_EQ(rows[1].second, "deck2");
  EXPECT_EQ(rows[2].second, "deck10");
  // Each row hangs its name's drawn height and 5 below the one before.
  const auto drawnName = [decks](const std::string& row) {
    for (Node* child : decks->getChildByName(row)->getChildren()) {
      if (auto* label = dynamic_cast<Label*>(child)) return label->getContentSize().height * label->getScale();
    }
    return 0.0f;
  };
  ASSERT_GT(drawnName("deck1"), 0.0f);
  EXPECT_FLOAT_EQ(rows[1].first, -20 - (drawnName("deck1") + 5));
  EXPECT_FLOAT_EQ(rows[2].first, rows[1].first - (drawnName("deck2") + 5));

  Node* bonuses = mosaic->getBonusList()->getContainer()->getChildren().front();
  ASSERT_GE(bonuses->getChildrenCount(), 2u) << "the sample's mosaic cards grant several bonuses";
  int i = 0;
  for (Node* row : bonuses->getChildren()) {
    EXPECT_EQ(row->getPosition(), Vec2(30, -20 - 25.0f * static_cast<float>(i))) << i;
    ++i;
  }

  // More decks than the 226 high view holds: the list scrolls and shows its first row.
  for (int key = 11; key <= 30; ++key) cards()->deckMap[std::to_string(key)] = deck("81002;81003");
  mosaic->refreshView();
  extension::ScrollView* list = mosaic->getDeckList();
  const float content = list->getContentSize().height;
  ASSERT_GT(content, 226.0f);
  EXPECT_EQ(list->getContentOffset(), Vec2(0, 226 - content));

  // A slot opens at its own level exactly.
  const int opens = opensAt(10);
  ASSERT_GT(opens, 1);
  MonsterCardManager::StoredState state;
  for (const auto& [level, locked] : {std::pair{opens, false}, std::pair{opens - 1, true}}) {
    state.level = level;
    cards()->showState(state);
    EXPECT_EQ(MonsterCardMosaicCell::create("10", nullptr)->isLocked(), locked) << "book level " << level;
  }
}

// A short iPad window shrinks the page by its height against 1136; a phone window keeps it whole.
// Each panel's list is a 200 x 226 view at (19, 23) on its paper; an empty list says so at scale 2
// at the paper's middle less 24.
TEST_F(CardScreens, TheMosaicPanelsListsStandOnTheirPapersAndAnEmptyOneSaysSo)
{
  cards()->deckMap.clear();
  showTab(MonsterCardRootLayer::kMosaicTab);
  auto* mosaic = dynamic_cast<MonsterCardMosaicLayer*>(_root->getShownScreen());
  ASSERT_NE(mosaic, nullptr);
  for (const char* name : {"deckPaper", "bonusPaper"}) {
    SCOPED_TRACE(name);
    Node* paper = findNode(mosaic, name);
    ASSERT_NE(paper, nullptr);
    const auto views = findAll<extension::ScrollView>(paper);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->getParent(), paper);
    EXPECT_EQ(views[0]->getPosition(), Vec2(19, 23));
    EXPECT_EQ(views[0]->getViewSize(), Size(200, 226));
  }
  Node* paper = findNode(mosaic, "deckPaper");
  Node* none = paper->getChildByName("none");
  ASSERT_NE(none, nullptr) << "no complete deck";
  EXPECT_EQ(none->getPosition(), Vec2(paper->getContentSize().width / 2, paper->getContentSize().height / 2 - 24));
  EXPECT_FLOAT_EQ(none->getScale(), 2.0f) << "the English words fit at the stated scale";
}

TEST_F(CardScreens, TheMosaicPageShrinksOnAShortIPadWindowOnly)
{
  GLView* view = _driver.getView();
  struct Case {
    const char* what;
    Size frame;
    bool tablet;
  };
  for (const Case& c : {Case{"an iPad", Size(768, 1024), true}, Case{"a phone", Size(640, 1136), false},
                        Case{"a tall phone", Size(1125, 2436), false}}) {
    SCOPED_TRACE(c.what);
    view->setFrameSize(c.frame.width, c.frame.height);
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_WIDTH);
    const float height = Director::getInstance()->getWinSize().height;
    MonsterCardMosaicLayer* page = MonsterCardMosaicLayer::create(1.0f);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getRoot(), nullptr);
    EXPECT_FLOAT_EQ(page->getRoot()->getScale(), c.tablet ? height / 1136.0f : 1.0f);
  }
  view->setFrameSize(640, 1136);
  view->setDesignResolutionSize(640, 1136, ResolutionPolicy::EXACT_FIT);
}

// A slot's frame follows its "type" (1 the first frame, any other value the second) and that type
// goes to the picker unchanged; a slot opens at exactly its book level; its card is drawn at 0.592.
TEST_F(CardScreens, AMosaicSlotTakesItsFrameAndPickerTypeFromItsRow)
{
  ValueMap& row = cards()->mosaicMap.at("3").asValueMap();
  struct Case {
    int type;
    const char* frame;
  };
  for (const Case& c : {Case{1, "ui_card_cardslot_01.png"}, Case{2, "ui_card_cardslot_02.png"},
                        Case{3, "ui_card_cardslot_02.png"}}) {
    SCOPED_TRACE(c.type);
    row["type"] = Value(c.type);
    row["cardbookLevel"] = Value(cards()->getLevel());
    auto* cell = MonsterCardMosaicCell::create("3", nullptr);
    cell->setPosition(Vec2(300, 300));
    _scene->addChild(cell, 1000);  // over the card screen, so a tap reaches it
    ASSERT_FALSE(cell->isLocked()) << "open at exactly its level";
    auto* item = dynamic_cast<MenuItemSprite*>(findNode(cell, "slot"));
    ASSERT_NE(item, nullptr);
    auto* normal = dynamic_cast<Sprite*>(item->getNormalImage());
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(normal->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(c.frame))) << c.frame;
    std::vector<int> sounds;
    SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
    tapNode(item);
    SoundController::setRequestListener(nullptr);
    EXPECT_EQ(sounds, std::vector<int>{140}) << "the slot's tap sound";
    auto pickers = findAll<MonsterCardMosaicSelectLayer>(scene());
    ASSERT_EQ(pickers.size(), 1u);
    EXPECT_EQ(static_cast<int>(pickers.front()->getSelectType()), c.type);
    pickers.front()->removeFromParent();
    cell->removeFromParent();
  }
  const CardPtr card = cards()->getOwnedCardById(81001);
  ASSERT_TRUE(card);
  auto* filled = MonsterCardMosaicCell::create("3", card);
  const auto pictures = findAll<MonsterCardCell>(filled);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_FLOAT_EQ(pictures.front()->getScale(), 0.592f);
  EXPECT_EQ(pictures.front()->getPosition(), Vec2(filled->getContentSize() / 2));
}

// A slot's key n names page (n - 1) / 5 + 1 and position (n - 1) % 5 + 1: the fifth key of a page
// stays on it, the next one opens the next page.
TEST_F(CardScreens, AMosaicSlotsKeyNamesThePageAndPositionItsCardLandsOn)
{
  struct Case {
    const char* key;
    int page, position;
  };
  for (const Case& c : {Case{"5", 1, 5}, Case{"10", 2, 5}, Case{"11", 3, 1}}) {
    SCOPED_TRACE(c.key);
    ValueMap& row = cards()->mosaicMap.at(c.key).asValueMap();
    row["type"] = Value(1);
    row["cardbookLevel"] = Value(cards()->getLevel());
    auto* cell = MonsterCardMosaicCell::create(c.key, nullptr);
    _scene->addChild(cell);
    ASSERT_FALSE(cell->isLocked());
    cell->onTap();
    auto pickers = findAll<MonsterCardMosaicSelectLayer>(scene());
    ASSERT_EQ(pickers.size(), 1u);
    const auto& tiles = pickers.front()->getTiles();
    ASSERT_FALSE(tiles.empty());
    const int chosen = tiles.front()->getCard()->cardId;
    tapNode(tiles.front());
    ASSERT_TRUE(findAll<MonsterCardMosaicSelectLayer>(scene()).empty());
    const CardPtr placed = cards()->getOwnedCardById(chosen);
    EXPECT_EQ(placed->mosaicPage, c.page);
    EXPECT_EQ(placed->mosaicPosition, c.position);
    cell->removeFromParent();
  }
}

// A details cell stacks one row at 52, two from 70 by 30, more from 82 by 25, and more from 52
// with the deck-completion title; a touch that moves 10 points is no tap.
TEST_F(CardScreens, ADetailsCellStacksItsRowsByTheirCountAndTakesOnlyTaps)
{
  cards()->deckMap.clear();
  cards()->deckMap["1"] = Value(ValueMap{{"name", Value("560001")}, {"des", Value("560020")}, {"cardID", Value("81005")}});
  const CardPtr missing = cards()->getCardById(81005);
  ASSERT_TRUE(missing);
  ASSERT_FALSE(missing->isOwned);
  struct Case {
    size_t rows;
    bool activation;
    std::vector<float> y;
  };
  for (const Case& c : {Case{1, false, {52}}, Case{2, false, {70, 40}}, Case{3, false, {82, 57, 32}},
                        Case{3, true, {52, 27, 2}}}) {
    auto card = std::make_shared<CardData>(*missing);
    card->attributeDesIds.assign(c.rows, "560001");
    card->attributeTexts.assign(c.rows, "+1");
    auto* cell = MonsterCardDetailsCell::create(card, nullptr, nullptr, c.activation);
    std::vector<Vec2> at;
    std::function<void(Node*)> collect = [&](Node* node) {
      for (Node* child : node->getChildren()) {
        if (child->getChildByName("desLabel")) at.push_back(child->getPosition());
        collect(child);
      }
    };
    collect(cell);
    ASSERT_EQ(at.size(), c.rows);
    std::sort(at.begin(), at.end(), [](const Vec2& a, const Vec2& b) { return a.y > b.y; });
    for (size_t i = 0; i < c.rows; ++i) EXPECT_EQ(at[i], Vec2(55, c.y[i])) << c.rows << " rows, title " << c.activation;
    EXPECT_EQ(findNode(cell, "activation") != nullptr, c.activation);
  }

  int taps = 0;
  auto* cell = MonsterCardDetailsCell::create(missing, [&taps](MonsterCardDetailsCell*) { ++taps; }, nullptr, false);
  cell->setPosition(320, 500);
  _scene->addChild(cell, 1000);
  _driver.step();
  for (const auto& [moved, tapped] : {std::pair{9.9f, 1}, std::pair{10.0f, 0}}) {
    taps = 0;
    _driver.touchDown(Vec2(320, 500));
    _driver.touchMove(Vec2(320 + moved, 500));
    _driver.touchUp(Vec2(320 + moved, 500));
    _driver.step();
    EXPECT_EQ(taps, tapped) << "moved " << moved;
  }
  // Within its bounding box but outside the viewport of the list that shows it: no tap.
  cell->removeFromParent();
  auto* list = extension::ScrollView::create(Size(100, 100));
  _scene->addChild(list);
  auto* clipped = MonsterCardDetailsCell::create(missing, [&taps](MonsterCardDetailsCell*) { ++taps; }, list, false);
  clipped->setPosition(320, 500);
  _scene->addChild(clipped, 1000);
  _driver.step();
  taps = 0;
  _driver.tap(Vec2(320, 500));
  _driver.step();
  EXPECT_EQ(taps, 0);
}

// A card's attribute rows: the description at most 90 wide and never above 0.6, the value at
// x 110, with the next level the arrow 35 and the bracketed next value 75 further; a bonus row's
// value at x 125.
TEST_F(CardScreens, AttributeRowsPlaceTheirLabelsByTheirRules)
{
  const CardPtr card = cards()->getOwnedCardById(81001);
  ASSERT_TRUE(card);
  std::vector<Node*> rows;
  cards()->createCardAttrLabels(rows, card.get(), true);
  ASSERT_FALSE(rows.empty());
  const auto& levels = cards()->attributeMap.at("81001").asValueMap().at("value").asValueVector();
  ASSERT_GT(levels.size(), static_cast<size_t>(card->level));
  const auto next = GameController::split(levels[static_cast<size_t>(card->level)].asString(), ";");
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* des = static_cast<Label*>(rows[i]->getChildByName("desLabel"));
    ASSERT_NE(des, nullptr);
    const float width = des->getContentSize().width;
    EXPECT_NEAR(width * des->getScale(), std::min(90.0f, width * 0.6f), 0.01f) << i;
    const float y = des->getPositionY();
    EXPECT_FLOAT_EQ(y, des->getContentSize().height / 2 * des->getScale()) << "half the drawn height";
    EXPECT_EQ(rows[i]->getChildByName("attrLabel")->getPosition(), Vec2(110, y));
    auto* nextLabel = static_cast<Label*>(rows[i]->getChildByName("nextLabel"));
    ASSERT_NE(nextLabel, nullptr);
    EXPECT_EQ(nextLabel->getPosition(), Vec2(185, y));
    EXPECT_EQ(nextLabel->getString(), "(" + next[i] + ")");
  }
  // A long description is drawn exactly 90 wide.
  auto wordy = std::make_shared<CardData>(*card);
  wordy->attributeDesIds = {"560020"};
  std::vector<Node*> wordyRows;
  cards()->createCardAttrLabels(wordyRows, wordy.get(), false);
  ASSERT_EQ(wordyRows.size(), 1u);
  auto* long_ = static_cast<Label*>(wordyRows.front()->getChildByName("desLabel"));
  ASSERT_GT(long_->getContentSize().width * 0.6f, 90.0f) << "text 560020 is a long one";
  EXPECT_NEAR(long_->getContentSize().width * long_->getScale(), 90.0f, 0.01f);

  // One level before the last the brackets show the last level's values.
  auto nextToLast = std::make_shared<CardData>(*card);
  nextToLast->level = static_cast<int>(levels.size()) - 1;
  std::vector<Node*> nextToLastRows;
  cards()->createCardAttrLabels(nextToLastRows, nextToLast.get(), true);
  const auto lastValues = GameController::split(levels.back().asString(), ";");
  ASSERT_EQ(nextToLastRows.size(), lastValues.size());
  for (size_t i = 0; i < nextToLastRows.size(); ++i) {
    EXPECT_EQ(static_cast<Label*>(nextToLastRows[i]->getChildByName("nextLabel"))->getString(), "(" + lastValues[i] + ")");
  }

  // At the card's last level the brackets show the value it has.
  auto last = std::make_shared<CardData>(*card);
  last->level = static_cast<int>(levels.size());
  last->attributeValues = GameController::split(levels.back().asString(), ";");
  std::vector<Node*> lastRows;
  cards()->createCardAttrLabels(lastRows, last.get(), true);
  ASSERT_EQ(lastRows.size(), rows.size());
  for (size_t i = 0; i < lastRows.size(); ++i) {
    EXPECT_EQ(static_cast<Label*>(lastRows[i]->getChildByName("nextLabel"))->getString(), "(" + last->attributeValues[i] + ")");
  }

  // The bonus rows: the card buffs in force by ascending id, a complete deck's own buffs left out.
  const auto bonusTexts = [this] {
    std::vector<Node*> bonuses;
    cards()->createMosaicAttrLabels(bonuses);
    std::vector<std::string> texts;
    for (Node* row : bonuses) {
      EXPECT_FLOAT_EQ(row->getChildByName("attrLabel")->getPositionX(), 125);
      texts.push_back(static_cast<Label*>(row->getChildByName("desLabel"))->getString() + " " +
                      static_cast<Label*>(row->getChildByName("attrLabel"))->getString());
    }
    return texts;
  };
  // Its value "+" and the buff's first value, with "%" for a buff whose "des_type" is 2.
  std::vector<BuffPtr> inForce;
  for (const BuffPtr& buff : VornBuffManager::getInstance()->getHeroBuffs()) {
    if (buff->source == MonsterCardManager::kCardBuffSource) inForce.push_back(buff);
  }
  std::sort(inForce.begin(), inForce.end(), [](const BuffPtr& a, const BuffPtr& b) { return a->id < b->id; });
  std::vector<std::string> expected;
  std::set<bool> percents;
  for (const BuffPtr& buff : inForce) {
    const ValueMap* row = BuffTables::findRow(buff->id);
    if (!row) continue;
    const bool percent = cardtables::listIntOf(row, "des_type", 0) == 2;
    percents.insert(percent);
    expected.push_back(cardui::text(cardtables::valueOf(row, "target_des")->asValueVector().front().asString()) + " +" +
                       std::to_string(buff->target_value.front()) + (percent ? "%" : ""));
  }
  ASSERT_GE(expected.size(), 2u);
  EXPECT_EQ(percents.size(), 2u) << "the sample's bonuses hold plain and percentage values";
  EXPECT_EQ(bonusTexts(), expected);
  std::string deckBuff;
  for (const auto& [key, deck] : cards()->deckMap) {
    const auto found = deck.asValueMap().find("buffID");
    if (found != deck.asValueMap().end() && std::atoi(found->second.asString().c_str()) > 0) deckBuff = found->second.asString();
  }
  ASSERT_FALSE(deckBuff.empty());
  cards()->deckMap.clear();
  cards()->deckMap["1"] = Value(ValueMap{{"name", Value("560001")}, {"des", Value("560020")},
                                         {"cardID", Value("81002;81003")}, {"buffID", Value(deckBuff)}});
  cards()->refreshCardData();
  ASSERT_EQ(cards()->getActiveDeckKeys(), std::vector<std::string>{"1"});
  EXPECT_EQ(bonusTexts(), expected) << "the deck's buffs are no card bonus";
}

// A card picture's frame by type and quality (2 to 5; any other quality the first), no level on a
// card not owned, and a card not owned greyed unless its colours are kept.
TEST_F(CardScreens, ACardPictureTakesItsFrameByTypeAndQualityAndGreysACardNotOwned)
{
  ValueMap& row = cards()->basisMap.at("81005").asValueMap();
  const CardPtr notOwned = cards()->getCardById(81005);
  ASSERT_FALSE(notOwned->isOwned);
  for (int type : {1, 2, 3}) {  // any type but 1 looks elite
    for (int quality : {2, 3, 4, 5, 7}) {
      row["type"] = Value(type);
      row["quality"] = Value(quality);
      auto* cell = MonsterCardCell::create(notOwned.get(), true, false);
      const std::string frame = StringUtils::format(type == 1 ? "ui_card_frame_ordinary_%02d.png" : "ui_card_frame_elite_%02d.png",
                                                    quality <= 5 ? quality - 1 : 1);
      EXPECT_TRUE(static_cast<Sprite*>(findNode(cell, "frame"))
                      ->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)))
          << type << "/" << quality;
      const std::string plate = type == 1 ? "ui_card_cardname_01.png" : "ui_card_cardname_02.png";
      EXPECT_TRUE(static_cast<Sprite*>(findNode(cell, "name")->getParent())
                      ->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(plate)))
          << type;
      EXPECT_EQ(findNode(cell, "badge"), nullptr) << "a card not owned shows no level";
      EXPECT_EQ(static_cast<Label*>(findNode(cell, "name"))->getColor(), Color3B(228, 228, 228));
    }
  }
  auto* kept = MonsterCardCell::create(notOwned.get(), false, true);
  EXPECT_EQ(static_cast<Label*>(findNode(kept, "name"))->getColor(), cardui::kLight);
  auto* owned = MonsterCardCell::create(cards()->getOwnedCardById(81001).get(), true, false);
  ASSERT_NE(findNode(owned, "badge"), nullptr);
  EXPECT_EQ(findNode(owned, "badge")->getPosition(), Vec2(12, 164));
  // The plate at (half the frame's width, 24), the name at the plate's centre, the picture centred.
  Node* plate = findNode(owned, "name")->getParent();
  const Size frameSize = findNode(owned, "frame")->getContentSize();
  EXPECT_EQ(plate->getPosition(), Vec2(frameSize.width / 2, 24));
  EXPECT_EQ(findNode(owned, "name")->getPosition(), Vec2(plate->getContentSize() / 2));
  EXPECT_EQ(findNode(owned, "picture")->getPosition(), Vec2(frameSize / 2));
  Node* badge = findNode(owned, "badge");
  EXPECT_EQ(findNode(owned, "level")->getPosition(),
            Vec2(badge->getContentSize().width / 2 + 1, badge->getContentSize().height / 2));
  EXPECT_EQ(static_cast<Label*>(findNode(owned, "name"))->getColor(), cardui::kLight);
  // The name is drawn at 0.65 at most.
  auto* name = static_cast<Label*>(findNode(owned, "name"));
  EXPECT_LE(name->getScale(), 0.65f) << name->getString();
  // The cell brings the sheets it draws from.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("box_quality_sheet.plist");
  (void)MonsterCardCell::create(cards()->getOwnedCardById(81001).get(), true, false);
  EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("box_quality_sheet.plist"));
  Node* banner = findNode(owned, "newBanner");
  ASSERT_NE(banner, nullptr) << "81001 is new";
  EXPECT_EQ(banner->getPosition(), Vec2(owned->getContentSize().width - 10, 165)) << "in English";
}

// The guide steps of the three pages, recorded by the guide hooks instead of shown. The page under
// test stands at (10, 20) in the scene, unscaled.
class CardGuides : public CardScreens {
 protected:
  struct Step {
    int id;
    Vec2 at;
  };
  void SetUp() override
  {
    CardScreens::SetUp();
    GuideHooks::setNoviceGuide([this](int id, const Vec2& at) { _steps.push_back({id, at}); });
    GuideHooks::setFinishingGuide([this](int id, const Vec2& at, std::function<void()> finished) {
      _steps.push_back({id, at});
      _finish = std::move(finished);
    });
  }
  void TearDown() override
  {
    GuideHooks::setNoviceGuide({});
    GuideHooks::setFinishingGuide({});
    for (int id = 1000066; id <= 1000071; ++id) DataController::setIsFinishGuide(id, false);
    CardScreens::TearDown();
  }
  Node* open(int page)
  {
    Node* node = page == 1 ? static_cast<Node*>(MonsterCardLayer::create(1.0f))
                 : page == 2 ? static_cast<Node*>(MonsterCardMosaicLayer::create(1.0f))
                             : static_cast<Node*>(MonsterCastingCardLayer::create(1.0f));
    node->setPosition(10, 20);
    _scene->addChild(node, 1000);
    return node;
  }
  std::vector<Step> _steps;
  std::function<void()> _finish;
};

TEST_F(CardGuides, EachPageShowsItsFirstStepAfterATenthThenItsSecondAndNothingOnceBothWereShown)
{
  // The points by the pages' layout: the collection list's middle 374 below its top and 76 right
  // of the card tab; the mosaic's third tab and the middle of its slot row; the casting page's
  // refine button (186 right of the book, 240 below the top) and its slot list at 268.5.
  const Size cardTab = cardui::sprite("ui_card_label_card_normal.png")->getContentSize();
  const float pageTab = cardui::sprite(cards()->isMosaicPageUnlocked(3) ? "ui_btn_equipment_page3_0.png"
                                                                        : "ui_btn_equipment_pagelock_0.png")
                            ->getContentSize()
                            .width;
  const Vec2 origin(10, 20);
  struct Case {
    int page;
    int first;
    int second;
    Vec2 firstAt;
    Vec2 secondAt;
  };
  const Case cases[] = {
      {1, 1000071, 1000066, origin + Vec2(59 + 494 / 2.0f, 2 + 850 - 374), origin + Vec2(6 + cardTab.width / 2 + 76, 940 - cardTab.height / 2)},
      {2, 1000067, 1000068, origin + Vec2(156 + pageTab / 2 + 2 * 60.5f, 527), origin + Vec2(306, 426)},
      {3, 1000069, 1000070, origin + Vec2(306 + 186, 940 - 240), origin + Vec2(306, 268.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    for (int id : {c.first, c.second}) DataController::setIsFinishGuide(id, false);
    _steps.clear();
    Node* page = open(c.page);
    _driver.step(3);
    EXPECT_TRUE(_steps.empty()) << "a tenth of a second first";
    run(0.1f);
    ASSERT_EQ(_steps.size(), 1u);
    EXPECT_EQ(_steps[0].id, c.first);
    EXPECT_NEAR(_steps[0].at.x, c.firstAt.x, 0.5f);
    EXPECT_NEAR(_steps[0].at.y, c.firstAt.y, 0.5f);
    ASSERT_TRUE(_finish);
    _finish();
    ASSERT_EQ(_steps.size(), 2u) << "the first step's end shows the second";
    EXPECT_EQ(_steps[1].id, c.second);
    EXPECT_NEAR(_steps[1].at.x, c.secondAt.x, 0.5f);
    EXPECT_NEAR(_steps[1].at.y, c.secondAt.y, 0.5f);
    page->removeFromParent();

    // The first shown: the second alone, a tenth later.
    DataController::setIsFinishGuide(c.first, true);
    _steps.clear();
    page = open(c.page);
    run(0.15f);
    ASSERT_EQ(_steps.size(), 1u);
    EXPECT_EQ(_steps[0].id, c.second);
    page->removeFromParent();

    // The first shown again while the second was shown meanwhile: its end shows nothing more.
    DataController::setIsFinishGuide(c.first, false);
    _steps.clear();
    page = open(c.page);
    run(0.15f);
    DataController::setIsFinishGuide(c.second, true);
    ASSERT_TRUE(_finish);
    _finish();
    EXPECT_EQ(_steps.size(), 1u);
    page->removeFromParent();

    // Both shown: nothing.
    DataController::setIsFinishGuide(c.first, true);
    _steps.clear();
    page = open(c.page);
    run(0.15f);
    EXPECT_TRUE(_steps.empty());
    page->removeFromParent();
  }
}

TEST_F(CardGuides, TheCollectionAsksAgainAtEveryTabSwitchUntilItsStepWasShown)
{
  DataController::setIsFinishGuide(1000071, true);
  DataController::setIsFinishGuide(1000066, false);
  auto* page = static_cast<MonsterCardLayer*>(open(1));
  run(0.15f);
  ASSERT_EQ(_steps.size(), 1u);
  page->onDeckTab();
  run(0.15f);
  ASSERT_EQ(_steps.size(), 2u) << "the recorder sets no flag: the step is asked for again";
  EXPECT_EQ(_steps[1].id, 1000066);
  DataController::setIsFinishGuide(1000066, true);
  page->onCardTab();
  run(0.15f);
  EXPECT_EQ(_steps.size(), 2u);
}

// Every tab as a player sees it, in English and in Chinese.
class CardScreenLanguages : public CardScreens, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    CardScreens::SetUp();
  }
  void TearDown() override
  {
    CardScreens::TearDown();
    LocalString::reset();
  }
  AppDelegate _app;
};

TEST_P(CardScreenLanguages, EveryTabPassesTheScreenCheck)
{
  for (int tab : {MonsterCardRootLayer::kCardTab, MonsterCardRootLayer::kMosaicTab, MonsterCardRootLayer::kCastingTab}) {
    if (tab != MonsterCardRootLayer::kCardTab) showTab(tab);
    run(0.3f);
    saveShot(StringUtils::format("cards_tab%d_%s", tab, GetParam().code));
    EXPECT_EQ(checkScreen(), "") << "tab " << tab;
  }
}

// The collection opens at its top: the owned cards' heading shows whole inside the list's window,
// on its divider's plate, above the first row of cards.
TEST_P(CardScreenLanguages, TheOwnedCardsHeadingShowsWholeAboveTheCards)
{
  auto* view = findAll<extension::ScrollView>(_root).front();
  Node* divider = findNode(view, "ownedHeader");
  ASSERT_NE(divider, nullptr);
  ASSERT_EQ(divider->getChildrenCount(), 1);
  Node* heading = divider->getChildren().at(0);
  const Rect text = RectApplyAffineTransform(Rect(Vec2::ZERO, heading->getContentSize()), heading->getNodeToWorldAffineTransform());
  const Rect window = RectApplyAffineTransform(Rect(Vec2::ZERO, view->getViewSize()), view->getNodeToWorldAffineTransform());
  float cellsTop = -1e9f;
  for (auto* cell : findAll<MonsterCardDetailsCell>(view)) {
    const Rect box = RectApplyAffineTransform(Rect(Vec2::ZERO, cell->getContentSize()), cell->getNodeToWorldAffineTransform());
    cellsTop = std::max(cellsTop, box.getMaxY());
  }
  EXPECT_LE(text.getMaxY(), window.getMaxY()) << "the heading's top is cut by the list's window";
  EXPECT_GE(text.getMinY(), cellsTop) << "the heading runs under the first row";
  // Dark letters read on their divider's plate, not across the frame behind it.
  const Rect plate = RectApplyAffineTransform(Rect(Vec2::ZERO, divider->getContentSize()), divider->getNodeToWorldAffineTransform());
  EXPECT_TRUE(plate.containsPoint(Vec2(text.getMinX(), text.getMinY())) && plate.containsPoint(Vec2(text.getMaxX(), text.getMaxY())))
      << "the heading " << text.size.height << " high runs off its divider " << plate.size.height << " high";
  EXPECT_GE(plate.getMinY(), cellsTop) << "the divider runs under the first row";
}

// The collection's deck list, each deck's description wrapped under its name.
TEST_P(CardScreenLanguages, TheDeckListPassesTheScreenCheck)
{
  auto* collection = dynamic_cast<MonsterCardLayer*>(_root->getShownScreen());
  ASSERT_NE(collection, nullptr);
  tapNode(collection->getDeckTab());
  ASSERT_EQ(collection->getMode(), MonsterCardLayer::kDecks);
  ASSERT_FALSE(findAll<MonsterCardDeckCell>(collection->getList()).empty());
  run(0.3f);
  saveShot(StringUtils::format("cards_decks_%s", GetParam().code));
  EXPECT_EQ(checkScreen(), "");
}

// A locked mosaic slot names the book level it opens at, at most at scale 0.55 and within 70 x 60,
// readable in every language (the highest level, two digits, is the longest).
TEST_P(CardScreenLanguages, ALockedMosaicSlotsLevelFitsItsFrame)
{
  for (int key = 6; key <= 10; ++key) {
    cards()->mosaicMap.at(std::to_string(key)).asValueMap()["cardbookLevel"] = Value(20);
  }
  ASSERT_LT(cards()->getLevel(), 20);
  showTab(MonsterCardRootLayer::kMosaicTab);
  auto* mosaic = dynamic_cast<MonsterCardMosaicLayer*>(_root->getShownScreen());
  ASSERT_NE(mosaic, nullptr);
  mosaic->clickPage(2);
  run(0.3f);
  const auto locked = findAll<Label>(mosaic->getSlotContainer());
  int shown = 0;
  for (Label* label : locked) {
    if (label->getName() != "lockedText") continue;
    ++shown;
    EXPECT_LE(label->getScale(), 0.55f);
    EXPECT_LE(label->getContentSize().width * label->getScale(), 70.01f);
    EXPECT_LE(label->getContentSize().height * label->getScale(), 60.01f);
    EXPECT_NE(label->getString().find("20"), std::string::npos) << label->getString();
  }
  EXPECT_EQ(shown, 5);
  saveShot(StringUtils::format("cards_mosaic_locked_%s", GetParam().code));
  EXPECT_EQ(checkScreen(), "");
}

// The new-card banner: its own Chinese picture lower and further in, the common one elsewhere.
TEST_P(CardScreenLanguages, TheNewCardBannerStandsByTheLanguage)
{
  const bool chinese = std::string(GetParam().code) == "zh";
  // The game state reads the language when it is made.
  GameController::destroyInstance();
  ASSERT_EQ(GameController::getInstance()->getIsChinese(), chinese);
  const CardPtr card = cards()->getOwnedCardById(81001);
  ASSERT_TRUE(card && card->isNew);
  auto* cell = MonsterCardCell::create(card.get(), true, false);
  auto* banner = dynamic_cast<Sprite*>(findNode(cell, "newBanner"));
  ASSERT_NE(banner, nullptr);
  const float width = cell->getContentSize().width;
  EXPECT_EQ(banner->getPosition(), chinese ? Vec2(width - 36, 139) : Vec2(width - 10, 165));
  const char* frame = chinese ? "banner_itemlist_newitem-cn.png" : "banner_itemlist_newitem.png";
  EXPECT_TRUE(banner->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))) << frame;
}

// Every card's name stands on its plate, whole and readable: a two-word name is drawn smaller on one
// line rather than wrapped below the plate.
TEST_P(CardScreenLanguages, EveryCardsNameStandsOnItsPlate)
{
  constexpr float kReadable = 10;  // design points of a letter
  int checked = 0;
  for (const auto& [id, row] : cards()->basisMap) {
    const CardPtr card = cards()->getCardById(std::atoi(id.c_str()));
    if (!card || card->cardId == 0) continue;
    auto* cell = MonsterCardCell::create(card.get(), false, true);
    auto* name = dynamic_cast<Label*>(findNode(cell, "name"));
    ASSERT_NE(name, nullptr) << id;
    Node* plate = name->getParent();
    const Rect words = RectApplyAffineTransform(Rect(Vec2::ZERO, name->getContentSize()), name->getNodeToParentAffineTransform());
    const Rect room(Vec2::ZERO, plate->getContentSize());
    EXPECT_TRUE(room.containsPoint(words.origin) && room.containsPoint(Vec2(words.getMaxX(), words.getMaxY())))
        << id << " '" << name->getString() << "' " << words.size.width << "x" << words.size.height << " on a plate "
        << room.size.width << "x" << room.size.height;
    BMFontConfiguration* font = BMFontConfiguration::create(name->getBMFontFilePath());
    ASSERT_NE(font, nullptr);
    EXPECT_GE(std::abs(static_cast<float>(font->getData().fontSize)) * name->getScale(), kReadable)
        << id << " '" << name->getString() << "'";
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Languages, CardScreenLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

#include "actors/MonsterBase.h"
#include "app/AppDelegate.h"
#include "monsters/DocumentMonstersLayer.h"
#include "monsters/MonsterMaker.h"
#include "monsters/MonsterManager.h"

namespace {

class CodexPage : public CardScreens {
 protected:
  DocumentMonstersLayer* open(int monsterId, int difficulty)
  {
    if (_root) {
      _root->removeFromParent();
      _root = nullptr;
    }
    closePage();
    MonsterBase* monster = MonsterManager::getInstance()->createMonster(1, monsterId, difficulty, 0);
    EXPECT_NE(monster, nullptr);
    if (!monster) return nullptr;
    auto* page = DocumentMonstersLayer::create(monster, difficulty);
    page->setName("codex");
    // Where the bag's detail view puts it: the banner centred on the screen.
    page->setPosition(Director::getInstance()->getWinSize().width / 2, Director::getInstance()->getWinSize().height / 2);
    _scene->addChild(page, 1000);
    _driver.step();
    return page;
  }
  // The page shown before, if any, leaves the scene.
  void closePage()
  {
    if (Node* shown = _scene->getChildByName("codex")) shown->removeFromParent();
  }
  static std::string textOf(Node* page, const char* name)
  {
    auto* label = dynamic_cast<Label*>(findNode(page, name));
    return label ? label->getString() : "<none>";
  }
};

TEST_F(CodexPage, AMonsterNotMetShowsQuestionMarksAndAMetOneItsNumbers)
{
  GameController::getInstance()->setChooseVornMode(1);
  MonsterManager::getInstance()->createMonsterTable();
  MonsterManager::getInstance()->loadMonsters();
  DocumentMonstersLayer* unmet = open(1003, 1);
  ASSERT_NE(unmet, nullptr);
  EXPECT_FALSE(unmet->isMet());
  EXPECT_EQ(textOf(unmet, "gold"), "???");
  EXPECT_EQ(textOf(unmet, "exp"), "???");
  EXPECT_EQ(textOf(unmet, "attack"), LocalString::getLocalString("511001") + " ???");
  EXPECT_EQ(textOf(unmet, "speed"), "");
  EXPECT_EQ(textOf(unmet, "weakness"), LocalString::getLocalString("511004") + "???");
  EXPECT_NE(textOf(unmet, "name"), "") << "name and description show for every monster";

  MonsterManager::getInstance()->addKnownMonsterId(1, 1003, 1);
  MonsterBase* sample = MonsterManager::getInstance()->createMonster(1, 1003, 1, 0);
  DocumentMonstersLayer* met = open(1003, 1);
  ASSERT_NE(met, nullptr);
  EXPECT_TRUE(met->isMet());
  EXPECT_EQ(textOf(met, "gold"), std::to_string(sample->gold));
  EXPECT_EQ(textOf(met, "attack"),
            LocalString::getLocalString("511001") + " " + std::to_string(sample->atkMin) + "-" + std::to_string(sample->atkMax));
  EXPECT_EQ(textOf(met, "defence"), LocalString::getLocalString("511003") + " " + std::to_string(sample->defence));
  EXPECT_EQ(checkScreen(), "");
}

TEST_F(CodexPage, OnlyGermanAndRussianNamesAreFittedAndOnlySimplifiedChineseShowsTheXpPicture)
{
  const struct {
    const char* locale;
    bool fitted;
    bool xpPicture;
  } cases[] = {{"en_US.UTF-8", false, false}, {"de_DE.UTF-8", true, false}, {"ru_RU.UTF-8", true, false},
               {"zh_CN.UTF-8", false, true}, {"zh_TW.UTF-8", false, false}, {"ko_KR.UTF-8", false, false},
               {"ja_JP.UTF-8", false, false}};
  AppDelegate app;  // the game's language is the application's
  for (const auto& c : cases) {
    test_support::useLocale(c.locale);
    AppDelegate::setResourceSearchPaths();
    LocalString::reset();
    // The table's name of 1020 fits at 0.9; a made-up long one (shown as it stands) does not.
    for (const char* longName : {static_cast<const char*>(nullptr), "The Biting Assassin of the Deep Halls"}) {
      closePage();
      MonsterBase* monster = MonsterManager::getInstance()->createMonster(1, 1020, 1, 0);
      ASSERT_NE(monster, nullptr);
      if (longName) MonsterMaker::installed()->recordOf(*monster).setMonsterName(__String::create(longName));
      auto* page = DocumentMonstersLayer::create(monster, 1);
      page->setName("codex");
      _scene->addChild(page, 1000);
      auto* name = dynamic_cast<Label*>(findNode(page, "name"));
      ASSERT_NE(name, nullptr);
      const float natural = name->getContentSize().width;
      EXPECT_EQ(natural * 0.9f > 220, longName != nullptr) << "the two names take both paths";
      if (!c.fitted) {
        EXPECT_FLOAT_EQ(name->getScale(), 1.0f) << c.locale;
      } else if (longName) {
        EXPECT_NEAR(name->getBoundingBox().size.width, 220, 0.01f) << c.locale;
      } else {
        EXPECT_FLOAT_EQ(name->getScale(), 0.9f) << c.locale;
      }
      Node* xp = findNode(page, "xpSign");
      ASSERT_NE(xp, nullptr);
      EXPECT_EQ(dynamic_cast<Label*>(xp) == nullptr, c.xpPicture) << c.locale;
      if (auto* word = dynamic_cast<Label*>(xp)) {
        // The mark is the text table's: Latin letters only where the language writes them.
        EXPECT_EQ(word->getString(), LocalString::getLocalString("511093")) << c.locale;
        const std::string written = word->getString();
        const bool latin = std::any_of(written.begin(), written.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; });
        const std::string locale = c.locale;
        EXPECT_EQ(latin, locale == "en_US.UTF-8" || locale == "de_DE.UTF-8") << locale << " " << written;
      }

    }
  }
  test_support::useLocale(test_support::kEnglish.locale);
  AppDelegate::setResourceSearchPaths();
  LocalString::reset();
}

// The description wraps at 0.86 of the banner in English and 0.7 in other languages, and is then
// drawn at the small scale, so its scroll view is that share times 0.6 wide; the speed grade word
// follows the monster's speed.
TEST_F(CodexPage, TheDescriptionWrapsAtItsShareOfTheBannerDrawnSmall)
{
  const struct {
    const char* locale;
    float share;
  } cases[] = {{"en_US.UTF-8", 0.86f}, {"zh_CN.UTF-8", 0.7f}};
  AppDelegate app;
  GameController::getInstance()->setChooseVornMode(1);
  MonsterManager::getInstance()->createMonsterTable();
  MonsterManager::getInstance()->loadMonsters();
  MonsterManager::getInstance()->addKnownMonsterId(1, 1013, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    test_support::useLocale(c.locale);
    AppDelegate::setResourceSearchPaths();
    LocalString::reset();
    DocumentMonstersLayer* page = open(1013, 1);
    ASSERT_NE(page, nullptr);
    const Size b = page->banner->getContentSize();
    auto* about = dynamic_cast<Label*>(findNode(page->banner, "description"));
    ASSERT_NE(about, nullptr);
    ASSERT_FALSE(about->getString().empty());
    EXPECT_FLOAT_EQ(about->getWidth(), b.width * c.share);
    EXPECT_FLOAT_EQ(about->getScale(), 0.6f);
    auto* view = dynamic_cast<extension::ScrollView*>(page->banner->getChildByTag(123));
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->getViewSize().width, about->getBoundingBox().size.width);
    EXPECT_LE(view->getViewSize().width, b.width * c.share * 0.6f + 0.01f);
    EXPECT_FLOAT_EQ(view->getPositionX(), b.width / 2 - view->getViewSize().width / 2);
    MonsterBase* sample = MonsterManager::getInstance()->createMonster(1, 1013, 1, 0);
    const char* word = sample->speed <= 0.75f ? "512004" : sample->speed <= 1.2f ? "512005" : "512006";
    EXPECT_EQ(textOf(page, "speed"), LocalString::getLocalString(word));
  }
  test_support::useLocale(test_support::kEnglish.locale);
  AppDelegate::setResourceSearchPaths();
  LocalString::reset();
}

// A description taller than its view: the first line shows with only the lower arrow; scrolled
// part way both show; at its end only the upper one.
TEST_F(CodexPage, TheArrowsShowWhereTextLiesBeyondTheView)
{
  closePage();
  MonsterBase* monster = MonsterManager::getInstance()->createMonster(1, 1013, 1, 0);
  ASSERT_NE(monster, nullptr);
  MonsterMaker::installed()->recordOf(*monster).setMonsterDescription(__String::create("750007"));
  auto* page = DocumentMonstersLayer::create(monster, 1);
  page->setName("codex");
  _scene->addChild(page, 1000);
  _driver.step();
  auto* view = dynamic_cast<extension::ScrollView*>(page->banner->getChildByTag(123));
  ASSERT_NE(view, nullptr);
  const float v = view->getViewSize().height;
  const float h = view->getContentSize().height;
  ASSERT_GT(h, v) << "the long text overflows";
  Sprite* up = nullptr;
  Sprite* down = nullptr;
  for (Node* child : page->banner->getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (showsFrame(sprite, "ui_wordarrow_up.png")) (sprite->getScaleY() < 0 ? down : up) = sprite;
  }
  ASSERT_TRUE(up && down);
  const struct {
    const char* where;
    float y;
    bool up;
    bool down;
  } cases[] = {{"the first line", v - h, false, true}, {"part way", (v - h) / 2, true, true}, {"the end", 0, true, false},
               {"the first line again", v - h, false, true}};
  for (const auto& c : cases) {
    view->setContentOffset(Vec2(0, c.y), false);
    EXPECT_EQ(up->isVisible(), c.up) << c.where;
    EXPECT_EQ(down->isVisible(), c.down) << c.where;
  }
}

// The page's layout by its rules: each element row shows its attack and defence, "???" and faded
// icons while the monster is not met, the first row beside the name and each next one 38 below;
// the defence line stands under the speed grade, right-aligned with it; the weakness sits 73 below
// the banner's middle, with its icon centred with it on the name; a boss takes its own size and
// offset from the background.
TEST_F(CodexPage, RowsWeaknessAndTheBossPoseStandByTheirRules)
{
  GameController::getInstance()->setChooseVornMode(1);
  MonsterManager::getInstance()->createMonsterTable();
  MonsterManager::getInstance()->loadMonsters();
  for (const bool met : {false, true}) {
    SCOPED_TRACE(met ? "met" : "not met");
    if (met) MonsterManager::getInstance()->addKnownMonsterId(1, 1013, 1);
    DocumentMonstersLayer* page = open(1013, 1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->isMet(), met);
    Sprite* banner = page->banner;
    const Size b = banner->getContentSize();
    Node* name = findNode(banner, "name");
    ASSERT_NE(name, nullptr);
    for (int k = 0; k < 5; ++k) {
      Node* row = banner->getChildByTag(k);
      ASSERT_NE(row, nullptr) << k;
      EXPECT_EQ(row->getPosition(), Vec2(name->getPositionX() + 5, b.height / 2 + 127 - 38 * static_cast<float>(k))) << k;
      auto* attack = dynamic_cast<Label*>(findNode(row, "ElementAttackValue"));
      ASSERT_NE(attack, nullptr) << k;
      if (!met) {
        EXPECT_EQ(attack->getString(), "???") << k;
        EXPECT_EQ(findNode(row, "ElementAttackIcon")->getOpacity(), 50) << k;
      } else {
        EXPECT_NE(attack->getString(), "???") << k;
      }
    }
    Node* speed = findNode(banner, "speed");
    Node* defence = findNode(banner, "defence");
    ASSERT_TRUE(speed && defence);
    EXPECT_FLOAT_EQ(defence->getBoundingBox().getMaxX(), b.width - 62);
    EXPECT_FLOAT_EQ(defence->getPositionY(),
                    speed->getPositionY() - speed->getBoundingBox().size.height / 2 - defence->getBoundingBox().size.height / 2);
    Node* weakness = findNode(banner, "weakness");
    ASSERT_NE(weakness, nullptr);
    EXPECT_FLOAT_EQ(weakness->getPositionY(), b.height / 2 - 73);
    Node* icon = findNode(banner, "weakIcon");
    if (!met) {
      EXPECT_EQ(icon, nullptr);
      EXPECT_FLOAT_EQ(weakness->getPositionX(), name->getPositionX());
    } else {
      ASSERT_NE(icon, nullptr) << "1013's weak point is fire";
      const float iconWidth = icon->getBoundingBox().size.width;
      EXPECT_FLOAT_EQ(weakness->getPositionX(), name->getPositionX() - iconWidth / 2);
      EXPECT_FLOAT_EQ(icon->getPositionX(),
                      weakness->getPositionX() + weakness->getBoundingBox().size.width / 2 + icon->getContentSize().width / 2);
    }
  }
  // Boss 5003 is drawn at 0.85, 20 left of and 50 below the background's centre; 1013 at 1.3 and 50 below.
  const struct {
    int id;
    int difficulty;
    float scale;
    Vec2 offset;
  } poses[] = {{5003, 2, 0.85f, Vec2(-20, -50)}, {1013, 1, 1.3f, Vec2(0, -50)}, {5102, 3, 0.75f, Vec2(-50, -20)}};
  for (const auto& c : poses) {
    SCOPED_TRACE(c.id);
    DocumentMonstersLayer* page = open(c.id, c.difficulty);
    ASSERT_NE(page, nullptr);
    Node* monster = page->banner->getChildByTag(DocumentMonstersLayer::TAG_DOCUMENT_MONSTER);
    ASSERT_NE(monster, nullptr);
    auto* record = dynamic_cast<MonsterBase*>(monster);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->modelScale, c.scale);
    EXPECT_EQ(monster->getPosition(), Vec2(146, page->banner->getContentSize().height / 2 + 120) + c.offset);
  }
}

TEST_F(CodexPage, BackgroundNumbersFollowIdAndDifficulty)
{
  const struct {
    int id;
    int difficulty;
    int number;
  } cases[] = {{1013, 1, 2}, {1061, 1, 1}, {1101, 3, 6}, {5102, 4, 7}, {5003, 2, 3}, {1001, 2, 1}, {5005, 1, 5},
               // Past the hell's five maps (the normal monsters' ids in the hell tables): its first map.
               {1003, 3, 6}, {1034, 4, 6}, {1160, 3, 10}, {1161, 4, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(DocumentMonstersLayer::backgroundNumber(c.id, c.difficulty), c.number) << c.id << " at " << c.difficulty;
  }
}

TEST_F(CodexPage, TheOtherTabRebuildsThePageForItsDifficultyOnlyWhenUnlocked)
{
  DocumentMonstersLayer* page = open(1003, 1);
  ASSERT_NE(page, nullptr);
  auto* hard = dynamic_cast<MenuItemSprite*>(findNode(page, "difficulty2"));
  ASSERT_NE(hard, nullptr);
  EXPECT_EQ(hard->isEnabled(), GameController::getInstance()->getUnlockDifficulty(1) >= 2);
  EXPECT_FALSE(dynamic_cast<MenuItemSprite*>(findNode(page, "difficulty1"))->isEnabled()) << "the current tab";
}

// The two tabs stand side by side, each half its picture's width from the holder, which sits 146
// in from the banner's left and 280 above its middle plus half a tab's height; the pressed picture
// grows to 1.1 about the tab's centre. A tap on the open tab rebuilds the page at its difficulty
// with one sound 140, and the tabs trade their states.
TEST_F(CodexPage, TheTabsStandInPlaceAndATapRebuildsThePageWithOneSound)
{
  const int kept = GameController::getInstance()->getUnlockDifficulty(1);
  GameController::getInstance()->setUnlockDifficulty(1, 2);
  DocumentMonstersLayer* page = open(1003, 1);
  ASSERT_NE(page, nullptr);
  auto* normal = dynamic_cast<MenuItemSprite*>(findNode(page, "difficulty1"));
  auto* hard = dynamic_cast<MenuItemSprite*>(findNode(page, "difficulty2"));
  ASSERT_TRUE(normal && hard);
  Node* holder = normal->getParent()->getParent();
  ASSERT_EQ(holder, hard->getParent()->getParent());
  const Size tab = normal->getNormalImage()->getContentSize();
  const Size banner = holder->getParent()->getContentSize();
  EXPECT_EQ(holder->getPosition(), Vec2(146, banner.height / 2 + 280 + tab.height / 2));
  EXPECT_EQ(normal->getParent()->getPosition(), Vec2(-tab.width / 2, 0));
  EXPECT_EQ(hard->getParent()->getPosition(), Vec2(hard->getNormalImage()->getContentSize().width / 2, 0));
  Node* pressed = normal->getSelectedImage();
  EXPECT_FLOAT_EQ(pressed->getScale(), 1.1f);
  const Size grown = pressed->getBoundingBox().size;
  EXPECT_NEAR(pressed->getPositionX(), (tab.width - grown.width) / 2, 0.01f);
  EXPECT_NEAR(pressed->getPositionY(), (tab.height - grown.height) / 2, 0.01f);

  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  tapNode(hard);
  SoundController::setRequestListener(nullptr);
  EXPECT_EQ(sounds, std::vector<int>{140});
  EXPECT_EQ(page->getDifficulty(), 2) << "rebuilt at the tab's difficulty";
  normal = dynamic_cast<MenuItemSprite*>(findNode(page, "difficulty1"));
  hard = dynamic_cast<MenuItemSprite*>(findNode(page, "difficulty2"));
  ASSERT_TRUE(normal && hard);
  EXPECT_TRUE(normal->isEnabled());
  EXPECT_FALSE(hard->isEnabled()) << "the page's own difficulty now";
  GameController::getInstance()->setUnlockDifficulty(1, kept);
}

TEST_F(CodexPage, TheSecondTabIsLockedBelowItsDifficultyInTheMainMode)
{
  const int kept = GameController::getInstance()->getUnlockDifficulty(1);
  // Unlocked difficulty of mode 1, the page's difficulty, then whether its second tab opens.
  const struct {
    int unlocked;
    int page;
    int second;
    bool open;
  } cases[] = {{1, 1, 2, false}, {2, 1, 2, true}, {3, 3, 4, false}, {3, 1, 2, true}, {4, 3, 4, true}};
  for (const auto& c : cases) {
    GameController::getInstance()->setUnlockDifficulty(1, c.unlocked);
    DocumentMonstersLayer* page = open(1003, c.page);
    ASSERT_NE(page, nullptr);
    auto* second = dynamic_cast<MenuItemSprite*>(findNode(page, StringUtils::format("difficulty%d", c.second)));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->isEnabled(), c.open) << "unlocked " << c.unlocked << ", tab " << c.second;
    auto* first = dynamic_cast<MenuItemSprite*>(findNode(page, StringUtils::format("difficulty%d", c.page)));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isEnabled()) << "the page's own difficulty";
  }
  GameController::getInstance()->setUnlockDifficulty(1, kept);
}

}  // namespace
