// The home's room and record player as the player uses them: goods put on the racks and taken
// off within the house level's limit, a refused move told; the scene records previewed, picked
// and heard when the scene changes; in English and Chinese.
#include "HomeScreenFixture.h"

#include "battle/VornBuffManager.h"

#include "home/HeroHomeInTheRoomRootLayer.h"
#include "home/HeroHomeLayer.h"
#include "home/HomeEquipmentViewLayer.h"
#include "home/HomeWeaponRackViewLayer.h"
#include "home/HomeWiring.h"
#include "home/RecordLayer.h"
#include "home/RecordPickCell.h"
#include "home/RecordPickLayer.h"
#include "home/RecordSetUpCell.h"
#include "items/BagBox.h"
#include "items/GoodsIds.h"
#include "items/GoodsView.h"

using cocos2d::Label;
using cocos2d::Node;
using cocos2d::Vec2;
using hometest::HomeScreenFixture;

namespace {

// A node's position is given in its parent's coordinates, so the conversion starts from the
// parent. The node must therefore already have one. The result is the point that the driver's tap
// expects.
Vec2 worldOf(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// Each test runs in an English game of its own: SetUp starts it and TearDown stops it, so goods,
// records and racks changed in one test are set up afresh in the next.
class RoomScreens : public ::testing::Test, public HomeScreenFixture {
 protected:
  void SetUp() override
  {
    startGame(test_support::kEnglish.locale);
    HomeWiring::install();
  }
  void TearDown() override { stopGame(); }

  // Opens the room on the given tab and finishes the rack cards still pending before the two
  // steps, so that select() can look through the card list straight away. Tab 1 is the weapons
  // tab; any other value is treated as equipment by rackView().
  HeroHomeInTheRoomRootLayer* openRoom(int tab)
  {
    auto* room = open(HeroHomeInTheRoomRootLayer::create(tab));
    rackView(room)->finishPendingCards();
    road->driver().step(2);
    return room;
  }
  static HomeRackViewLayer* rackView(HeroHomeInTheRoomRootLayer* room)
  {
    // The two getters return different view types. Casting both to the shared base gives the
    // conditional one type and lets the tests treat either tab alike.
    return room->getTabType() == 1 ? static_cast<HomeRackViewLayer*>(room->getWeaponRackView())
                                   : static_cast<HomeRackViewLayer*>(room->getEquipmentView());
  }
  static HomeRackViewCell* card(HomeRackViewLayer* view, int rackId)
  {
    for (HomeRackViewCell* cell : view->getCells()) {
      if (cell->getRack()->id == rackId) return cell;
    }
    return nullptr;
  }
  // Taps the card of the rack through the view's own handler. The tap is a toggle: selecting the
  // same rack twice closes its panel again. An id that no card has taps nothing and reports
  // nothing, so a test that depends on the selection checks currentRack itself.
  static void select(HomeRackViewLayer* view, int rackId)
  {
    for (size_t i = 0; i < view->getCells().size(); ++i) {
      if (view->getCells()[i]->getRack()->id == rackId) view->onCard(view->getCells()[i], int(i), false);
    }
  }
  // The bag grid's view of the goods with an id, null when the page shows none.
  static GoodsView* bagView(HeroHomeInTheRoomRootLayer* room, int goodsId)
  {
    // Grid views may carry no goods, hence the check before the id is read. Ask for the view again
    // after each move instead of keeping the pointer, because a move that succeeds changes the
    // grid.
    for (GoodsView* view : room->getBagBox()->getAdapter()) {
      if (view->getGoodsData() && view->getGoodsData()->getGoodsId() == goodsId) return view;
    }
    return nullptr;
  }
};

TEST_F(RoomScreens, APieceGoesOnTheSelectedRackAndComesBackToTheBag)
{
  addGoods(20001);
  addGoods(90001, 3);
  const int helmet = 20001;
  const int potion = 90001;
  HeroHomeInTheRoomRootLayer* room = openRoom(HeroHomeInTheRoomRootLayer::kEquipmentTab);
  HomeRackViewLayer* view = rackView(room);
  EXPECT_FALSE(room->getEquipmentItem()->isEnabled()) << "the shown tab is marked";
  ASSERT_NE(bagView(room, helmet), nullptr);
  // The grid follows the selection: without a rack the helmet is disabled, with rack 3 it is
  // enabled, and the potion stays disabled because that rack does not list it.
  EXPECT_TRUE(bagView(room, helmet)->isDisable()) << "no rack selected: nothing can go up";

  select(view, 3);
  ASSERT_NE(view->currentRack, nullptr);
  EXPECT_TRUE(view->getSuitNode()->isVisible());
  EXPECT_FALSE(bagView(room, helmet)->isDisable()) << "the selected rack lists it";
  EXPECT_TRUE(bagView(room, potion)->isDisable());

  // The goods record is kept rather than its view. The view leaves the grid with the move, while
  // the same record is then found on display and later back in the bag.
  GoodsData* piece = bagView(room, helmet)->getGoodsData();
  room->putOnDisplay(bagView(room, helmet), false);
  EXPECT_EQ(piece->getLocation(), goods::kDisplay);
  EXPECT_EQ(EquipmentManager::getInstance()->findHomeDisplayGoods(20001), piece);
  EXPECT_EQ(bagView(room, helmet), nullptr) << "gone from the bag's grid";
  EXPECT_EQ(home()->getShownEquipmentRackCount(), 1);
  // Only the part "1/" is looked for, which leaves the limit after the slash and the title's
  // wording open.
  EXPECT_NE(view->getTitle()->getString().find("1/"), std::string::npos) << "the title counts the rack";
  ASSERT_EQ(view->getGoodsViews().size(), 1u) << "the panel shows the piece on display";

  room->takeOffDisplay(view->getGoodsViews().front(), false);
  EXPECT_EQ(piece->getLocation(), goods::kBag);
  EXPECT_EQ(EquipmentManager::getInstance()->findHomeDisplayGoods(20001), nullptr);
  EXPECT_NE(bagView(room, helmet), nullptr) << "back in the grid";
  EXPECT_EQ(home()->getShownEquipmentRackCount(), 0);

  // Tapping the selected card again closes the panel and disables the grid again.
  select(view, 3);
  EXPECT_EQ(view->currentRack, nullptr);
  EXPECT_FALSE(view->getSuitNode()->isVisible());
  EXPECT_TRUE(bagView(room, helmet)->isDisable());
}

TEST_F(RoomScreens, ClosingTheRoomGrantsTheBuffsOfTheRacksCompletedInIt)
{
  // Rack 3 is completed by these two pieces together. After the first alone the test does not yet
  // ask for buffs.
  addGoods(20001);
  addGoods(30000);
  HeroHomeInTheRoomRootLayer* room = openRoom(HeroHomeInTheRoomRootLayer::kEquipmentTab);
  HomeRackViewLayer* view = rackView(room);
  select(view, 3);
  room->putOnDisplay(bagView(room, 20001), false);
  ASSERT_NE(bagView(room, 30000), nullptr);
  room->putOnDisplay(bagView(room, 30000), false);
  // The ids are copied before the room closes, so the same list is checked twice: absent from the
  // buff manager while the room is open, present once it has closed and a frame has run.
  const std::vector<int> granted = home()->getShowAttributeIds();
  ASSERT_FALSE(granted.empty()) << "rack 3 is complete";
  for (int id : granted) EXPECT_EQ(VornBuffManager::getInstance()->findBuff(id), nullptr) << id << " waits for the closing";
  room->clickClose();
  road->driver().step();
  for (int id : granted) EXPECT_NE(VornBuffManager::getInstance()->findBuff(id), nullptr) << id;
}

// The weapon panel, from its top: the weapon's slot 133 down at the middle, the line 210 down,
// text 514008 from x 30 at 241 down and the bonus from x 30 centred 267 down.
TEST_F(RoomScreens, TheWeaponPanelsRowsStandAtTheirDepths)
{
  HeroHomeInTheRoomRootLayer* room = openRoom(HeroHomeInTheRoomRootLayer::kWeaponTab);
  HomeRackViewLayer* view = rackView(room);
  select(view, 1);
  Node* bonus = road->driver().findNode("PanelBonus");
  ASSERT_NE(bonus, nullptr);
  Node* bg = bonus->getParent();
  const cocos2d::Size size = bg->getContentSize();
  // Recognises a child by the sprite frame it displays, since slot and line are not looked up by
  // name. Children that are no sprites give a null cast and simply do not match.
  const auto shows = [](Node* node, const char* frame) {
    auto* sprite = dynamic_cast<cocos2d::Sprite*>(node);
    return sprite && sprite->isFrameDisplayed(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
  };
  Node* slot = nullptr;
  Node* line = nullptr;
  Label* heading = nullptr;
  for (Node* child : bg->getChildren()) {
    if (shows(child, "ui_inside_weapon.png")) slot = child;
    if (shows(child, "ui_inside_line.png")) line = child;
    // The heading is found by its text in the running language, so this must be the same locale
    // that SetUp started.
    auto* label = dynamic_cast<Label*>(child);
    if (label && label->getString() == text(514008)) heading = label;
  }
  ASSERT_TRUE(slot && line && heading);
  // The y axis runs upwards from the bottom edge, so a depth from the top is subtracted from the
  // panel's height: 133 down is height - 133.
  EXPECT_EQ(slot->getPosition(), Vec2(size.width / 2, size.height - 133));
  EXPECT_EQ(line->getPosition(), Vec2(size.width / 2, size.height - 210));
  EXPECT_EQ(heading->getAnchorPoint(), Vec2(0, 0.5f));
  EXPECT_EQ(heading->getPosition(), Vec2(30, size.height - 241));
  // The bounding box is measured instead of the position, which makes the check independent of the
  // label's anchor. The left edge lies at 30 and the vertical middle 267 below the top, with a
  // small tolerance for rounding.
  const cocos2d::Rect box = bonus->getBoundingBox();
  EXPECT_NEAR(box.getMinX(), 30, 0.01f);
  EXPECT_NEAR(box.getMidY(), size.height - 267, 0.01f) << "a one-line bonus";
}

TEST_F(RoomScreens, OnceTheWeaponRacksOfTheHouseLevelHoldPiecesNoFurtherWeaponGoesUp)
{
  const int limit = home()->getWeaponShowNum();
  ASSERT_EQ(limit, 2) << "the first house level's weapon racks";
  addGoods(10000);
  addGoods(210001);
  addGoods(10010);
  HeroHomeInTheRoomRootLayer* room = openRoom(HeroHomeInTheRoomRootLayer::kWeaponTab);
  HomeRackViewLayer* view = rackView(room);
  select(view, 1);
  GoodsData* first = bagView(room, 10000)->getGoodsData();
  // Weapon 10000 goes on rack 1 and 210001 on rack 2, which uses 2 of the 2 racks allowed.
  room->putOnDisplay(bagView(room, 10000), true);
  select(view, 2);
  room->putOnDisplay(bagView(room, 210001), true);
  ASSERT_EQ(home()->getShownWeaponRackCount(), limit);
  // Going back to rack 1 matters: it already holds a weapon, so the third one would not start a
  // new rack, and it is refused all the same.
  select(view, 1);
  ASSERT_NE(bagView(room, 10010), nullptr);
  GoodsData* third = bagView(room, 10010)->getGoodsData();
  room->putOnDisplay(bagView(room, 10010), true);
  EXPECT_EQ(takeTip(), text(HeroHomeInTheRoomRootLayer::kWeaponsFullTip)) << "even for a rack that holds pieces";
  EXPECT_EQ(third->getLocation(), goods::kBag);
  EXPECT_EQ(first->getLocation(), goods::kRack);
}

TEST_F(RoomScreens, AMoveTheGoodsStoreRefusesIsToldAndNothingIsRedrawn)
{
  addGoods(90001, 2);
  const int potion = 90001;
  HeroHomeInTheRoomRootLayer* room = openRoom(HeroHomeInTheRoomRootLayer::kEquipmentTab);
  HomeRackViewLayer* view = rackView(room);
  select(view, 3);
  GoodsView* potionView = bagView(room, potion);
  ASSERT_NE(potionView, nullptr);
  const std::string title = view->getTitle()->getString();
  // The potion is disabled in the grid for this rack, but the call goes straight to the room and
  // so reaches the store's own refusal.
  room->putOnDisplay(potionView, false);
  EXPECT_EQ(takeTip(), text(HeroHomeInTheRoomRootLayer::kMoveRefusedTip));
  // The same pointer is the proof here: a rebuilt grid would not be expected to hand back the very
  // same view.
  EXPECT_EQ(bagView(room, potion), potionView) << "the grid was not rebuilt over the refusal";
  EXPECT_EQ(potionView->getGoodsData()->getLocation(), goods::kBag);
  EXPECT_EQ(view->getTitle()->getString(), title);
}

TEST_F(RoomScreens, TheHomeScenePlaysItsRecordAndTheTownsOnLeaving)
{
  // Music has to be on, because the test tells the records apart by the file that is playing.
  game()->setMusicFlag(true);
  RecordManager::getInstance()->setUseMusic(RecordManager::kHome, "1005", {});
  TownsShopLayer::Screens street;
  // The wiring fills in the street's callbacks, and homeInside then opens the home the way the
  // street does, with an empty function as its argument.
  HomeWiring::addStreetScreens(street);
  street.homeInside([] {});
  auto* layer = dynamic_cast<HeroHomeLayer*>(road->driver().findNode("HeroHomeLayer"));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(RecordManager::getInstance()->getCurrentScene(), RecordManager::kHome);
  EXPECT_EQ(musicPlaying(), "1005.mp3") << "the record chosen for the home";
  layer->startLeaving();
  // Leaving takes several frames. The loop ends as soon as the layer is gone and gives up after
  // 400 frames, so a layer that stays fails the next check instead of hanging the test.
  for (int frame = 0; frame < 400 && road->driver().findNode("HeroHomeLayer"); ++frame) road->driver().step();
  EXPECT_EQ(road->driver().findNode("HeroHomeLayer"), nullptr);
  EXPECT_EQ(RecordManager::getInstance()->getCurrentScene(), RecordManager::kTown);
  EXPECT_EQ(musicPlaying(), "1001.mp3") << "the town's record again";
}

TEST_F(RoomScreens, TheRecordPlayerPreviewsOneRecordAtATimeAndThePickerStoresTheChoice)
{
  game()->setMusicFlag(true);
  RecordManager::getInstance()->playSceneMusic(RecordManager::kHome, false);
  // The sound id is taken before the player opens, since a later preview changes what
  // playingSoundId() returns.
  const int homeMusic = RecordManager::playingSoundId();
  auto* player = open(RecordLayer::create());
  ASSERT_EQ(player->getSetupCells().size(), 7u) << "one card per scene kind";
  EXPECT_FALSE(player->getSetupTab()->isEnabled());
  EXPECT_NE(cocos2d::experimental::AudioEngine::getState(homeMusic), cocos2d::experimental::AudioEngine::AudioState::PLAYING)
      << "the home's music stops while the player is open";
  for (size_t i = 0; i < 7; ++i) {
    // Index and scene id differ by one: card 0 is scene 1 (town), card 2 is scene 3 (tavern) and
    // card 3 is scene 4 (main run). The titles count from the index, so card 3 shows text 554003.
    EXPECT_EQ(player->getSetupCells()[i]->getData()->id, int(i) + 1) << "cards in scene order";
    auto* title = dynamic_cast<cocos2d::Label*>(player->getSetupCells()[i]->getChildren().at(0)->getChildByName("SceneTitle"));
    ASSERT_NE(title, nullptr) << i;
    EXPECT_EQ(title->getString(), text(554000 + int(i))) << "card " << i;
  }

  RecordSetUpCell* town = player->getSetupCells()[0];
  RecordSetUpCell* tavern = player->getSetupCells()[2];
  road->driver().tap(worldOf(town->getCover()));
  road->driver().step();
  EXPECT_TRUE(town->isPlaying());
  EXPECT_EQ(musicPlaying(), "1001.mp3");
  EXPECT_FALSE(cocos2d::experimental::AudioEngine::isLoop(RecordManager::playingSoundId())) << "a preview plays once";
  road->driver().tap(worldOf(tavern->getCover()));
  road->driver().step();
  EXPECT_FALSE(town->isPlaying()) << "one preview at a time";
  EXPECT_EQ(musicPlaying(), "1005.mp3");
  // A second tap on the cover that is playing stops it, and a sound id of 0 then means that
  // nothing plays.
  road->driver().tap(worldOf(tavern->getCover()));
  road->driver().step();
  EXPECT_FALSE(tavern->isPlaying());
  EXPECT_EQ(RecordManager::playingSoundId(), 0);

  // The main run's picker: its record starts chosen; no music is picked and stored.
  player->getSetupCells()[3]->openRecordListLayer();
  road->driver().step(2);
  auto* picker = dynamic_cast<RecordPickLayer*>(road->driver().findNode("RecordPickLayer"));
  ASSERT_NE(picker, nullptr);
  ASSERT_FALSE(picker->getPickCells().empty());
  EXPECT_TRUE(picker->getPickCells().front()->isSelect()) << "1002 plays in main runs";
  EXPECT_FALSE(picker->getNoMusicCell()->isSelect());
  // The list offers unlocked records only.
  for (RecordPickCell* row : picker->getPickCells()) EXPECT_TRUE(row->getRecord()->isUnlock);
  // The choice is exclusive: ticking the no-music row unticks the record. Nothing is looked for in
  // the stored text until confirm() has run.
  picker->getNoMusicCell()->tapCheckBox();
  EXPECT_TRUE(picker->getNoMusicCell()->isSelect());
  EXPECT_FALSE(picker->getPickCells().front()->isSelect());
  picker->confirm();
  road->driver().step(2);
  EXPECT_EQ(road->driver().findNode("RecordPickLayer"), nullptr);
  // The choice is stored as scene id and record, so "4,0" is scene 4 with no music.
  EXPECT_NE(RecordManager::getInstance()->getUseMusics().find("4,0"), std::string::npos);
  ASSERT_EQ(player->getSetupCells().size(), 7u) << "the setup page was rebuilt";
  // The setup page was rebuilt by the confirmation, so the card is fetched anew. The pointers
  // taken earlier, town and tavern, must not be used from here on.
  RecordSetUpCell* mainRun = player->getSetupCells()[3];
  EXPECT_FALSE(mainRun->getPlayButton()->isVisible()) << "nothing to preview";
  EXPECT_EQ(mainRun->getData()->resource, "0");
  EXPECT_EQ(mainRun->getData()->name, "0") << "shown as text 540004";

  // A drag of 10 points that ends outside the panel is no tap.
  road->driver().touchDown(Vec2(3, 3));
  road->driver().step();
  road->driver().touchMove(Vec2(13, 3));
  road->driver().step();
  road->driver().touchUp(Vec2(13, 3));
  road->driver().step(2);
  EXPECT_NE(road->driver().findNode("RecordLayer"), nullptr) << "dragging does not close";

  // Closing plays the current scene's record again.
  road->driver().tap(Vec2(3, 3));
  road->driver().step(2);
  EXPECT_EQ(road->driver().findNode("RecordLayer"), nullptr);
  EXPECT_EQ(musicPlaying(), "1001.mp3");
  // A scene's record loops, unlike the preview above, which plays once.
  EXPECT_TRUE(cocos2d::experimental::AudioEngine::isLoop(RecordManager::playingSoundId()));
}

// The same screens once per language, saved as pictures. The locale comes from the test parameter,
// and its code goes into each shot's name.
class RoomShots : public ::testing::TestWithParam<test_support::TestLanguage>, public HomeScreenFixture {
 protected:
  void SetUp() override
  {
    startGame(GetParam().locale);
    HomeWiring::install();
  }
  void TearDown() override { stopGame(); }
};

TEST_P(RoomShots, TheRoomsTabsAndTheRecordPlayersPagesShowTheirTexts)
{
  // One piece for each tab: 20001 is equipment, 10000 is a weapon.
  addGoods(20001);
  addGoods(10000);
  for (int tab : {1, 2}) {
    auto* room = open(HeroHomeInTheRoomRootLayer::create(tab));
    // Sixty frames give the cards time to appear without finishPendingCards(). The check below
    // makes sure that there is a first card to open.
    road->driver().step(60);
    HomeRackViewLayer* view = tab == 1 ? static_cast<HomeRackViewLayer*>(room->getWeaponRackView())
                                       : static_cast<HomeRackViewLayer*>(room->getEquipmentView());
    ASSERT_FALSE(view->getCells().empty());
    view->onCard(view->getCells()[0], 0, false);
    saveShot(tab == 1 ? "home_room_weapons" : "home_room_equipment", GetParam().code);
    // The room is taken away before the next tab, or finally the record player, opens, so that it
    // cannot show up in the following shot.
    room->removeFromParent();
  }
  auto* player = open(RecordLayer::create());
  saveShot("home_records_setup", GetParam().code);
  player->onListTab();
  saveShot("home_records_list", GetParam().code);
  player->onSetupTab();
  player->getSetupCells()[0]->openRecordListLayer();
  saveShot("home_records_pick", GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Languages, RoomShots, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
