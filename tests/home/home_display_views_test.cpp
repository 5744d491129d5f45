// The home's rack grids and the record player's pages as the player sees them: cards that appear
// one step apart, two to a row, the panel on the half away from the tapped card, hanging refused
// past three, card texts by how full a rack is; record cards laid out in pairs, a locked record's
// hint, drags that are no taps, and a picker whose scene record is not among its rows.
#include "HomeScreenFixture.h"

#include "data/DataController.h"
#include "home/HeroHomeInTheRoomRootLayer.h"
#include "home/HomeEquipmentViewLayer.h"
#include "home/HomeRackViewCell.h"
#include "home/HomeRackViewLayer.h"
#include "home/HomeWeaponRackViewLayer.h"
#include "home/HomeWiring.h"
#include "home/RecordLayer.h"
#include "home/RecordListCell.h"
#include "home/RecordPickCell.h"
#include "home/RecordPickLayer.h"
#include "home/RecordSetUpCell.h"
#include "items/BagBox.h"
#include "items/GoodsView.h"
#include "ui/SafeFormat.h"

using cocos2d::Label;
using cocos2d::Node;
using cocos2d::Vec2;
using hometest::HomeScreenFixture;

namespace {

constexpr int kRackHelmet = 20001;  // rack 3 lists 20001 and 30000
constexpr int kRackArmour = 30000;
constexpr int kBladeLow = 10000;    // rack 1 lists 10000 and 10010
constexpr int kBladeHigh = 10010;

// A node's position is given in its parent's space, so the conversion goes through the parent. The
// node must already have one, or this dereferences null.
Vec2 displayWorldOf(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// Each test gets a started game with the home wired, and opens its own room or record player on
// the fixture's scene. The helpers below look things up in what the grid or bag holds at the
// moment of the call, so a result kept across a change has to be looked up again.
class DisplayViews : public ::testing::Test, public HomeScreenFixture {
 protected:
  void SetUp() override
  {
    startGame(test_support::kEnglish.locale);
    HomeWiring::install();
    // No guide over the grids: they would take the taps.
    for (int guide = 1000058; guide <= 1000065; ++guide) DataController::setIsFinishGuide(guide, true);
  }
  void TearDown() override { stopGame(); }

  // The room on a tab, its cards still pending.
  HeroHomeInTheRoomRootLayer* roomOn(int tab)
  {
    auto* room = HeroHomeInTheRoomRootLayer::create(tab);
    // gtest's ASSERT macros return without a value and so can't stand in a function that returns
    // one. A failed create is recorded here and handed on as null.
    EXPECT_NE(room, nullptr);
    if (room) scene()->addChild(room, 999);
    return room;
  }
  // Both rack views share one base class, so the tests can drive either grid through the same
  // calls. The room is dereferenced at once and must not be null.
  static HomeRackViewLayer* gridOf(HeroHomeInTheRoomRootLayer* room)
  {
    return room->getTabType() == HeroHomeInTheRoomRootLayer::kWeaponTab ? static_cast<HomeRackViewLayer*>(room->getWeaponRackView())
                                                                        : static_cast<HomeRackViewLayer*>(room->getEquipmentView());
  }
  // Searches only the cards already built, so a card that is still pending gives -1. Callers
  // finish the pending cards first and check for a negative index before they use it on
  // getCells().
  static int cardIndex(HomeRackViewLayer* grid, int rackId)
  {
    for (size_t i = 0; i < grid->getCells().size(); ++i) {
      if (grid->getCells()[i]->getRack()->id == rackId) return int(i);
    }
    return -1;
  }
  // Looks only at the views the bag box holds now. A view may have no goods data, hence the check
  // before its id is read. With several pieces of one id the first is returned, and null if there
  // is none.
  static GoodsView* bagGoods(HeroHomeInTheRoomRootLayer* room, int goodsId)
  {
    for (GoodsView* view : room->getBagBox()->getAdapter()) {
      if (view->getGoodsData() && view->getGoodsData()->getGoodsId() == goodsId) return view;
    }
    return nullptr;
  }
  // The lookup covers direct children of the card sprite only. A missing child and a child that is
  // no Label both come back as null, which is what the tests read as "this text is not shown".
  static Label* cardLabel(HomeRackViewCell* card, const char* name)
  {
    return dynamic_cast<Label*>(card->getCardSprite()->getChildByName(name));
  }
  // The displayed count fills the first place of the text and the total the second, so a half-full
  // rack of two is countText(1, 2).
  static std::string countText(int displayed, int total)
  {
    return SafeFormat::fill(text(514001), {std::to_string(displayed), std::to_string(total)});
  }
};

// A plain TEST, since the height is a static calculation and needs no running game. The figures
// fit 310 a row plus 14: three cards make two rows, 2 x 310 + 14 = 634, and five make three rows,
// 944. A single row would come to 324, so the view's own 620 holds instead.
TEST(RackGrid, TheContentGrowsByRowsOfTwoAndIsNeverLowerThanTheView)
{
  const struct {
    int cards;
    float height;
  } cases[] = {{0, 620}, {1, 620}, {2, 620}, {3, 634}, {4, 634}, {5, 944}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(HomeRackViewLayer::gridHeight(c.cards), c.height) << c.cards << " cards";
}

TEST_F(DisplayViews, EquipmentCardsAppearAStepAfterTheOneBeforeAndWeaponCardsAThirdOfThat)
{
  // Equipment: card i at (i + 1) x 0.15 s, frames of 1/60 s.
  HomeRackViewLayer* suits = gridOf(roomOn(HeroHomeInTheRoomRootLayer::kEquipmentTab));
  ASSERT_NE(suits, nullptr);
  // The steps add up: 7, 10, 16 and 21 frames since the room was built. They bracket the two due
  // times, 0.15 s for the first card and 0.30 s for the second, from just before and just after.
  road->driver().step(7);
  EXPECT_EQ(suits->getCells().size(), 0u) << "0.117 s";
  road->driver().step(3);
  EXPECT_EQ(suits->getCells().size(), 1u) << "0.167 s";
  road->driver().step(6);
  EXPECT_EQ(suits->getCells().size(), 1u) << "0.267 s";
  road->driver().step(5);
  EXPECT_EQ(suits->getCells().size(), 2u) << "0.35 s";

  // Weapons: (i + 1) x 0.05 s.
  HeroHomeInTheRoomRootLayer* room = dynamic_cast<HeroHomeInTheRoomRootLayer*>(road->driver().findNode("HeroHomeInTheRoomRootLayer"));
  ASSERT_NE(room, nullptr);
  // The weapon cards' times count from this switch of tab and not from the building of the room,
  // so the frames below start again at zero.
  room->clickArmsTab();
  HomeRackViewLayer* weapons = gridOf(room);
  ASSERT_NE(weapons, nullptr);
  // Again a running sum: 2, 4, 5 and 7 frames, around the due times 0.05 s and 0.10 s.
  road->driver().step(2);
  EXPECT_EQ(weapons->getCells().size(), 0u) << "0.033 s";
  road->driver().step(2);
  EXPECT_EQ(weapons->getCells().size(), 1u) << "0.067 s";
  road->driver().step(1);
  EXPECT_EQ(weapons->getCells().size(), 1u) << "0.083 s";
  road->driver().step(2);
  EXPECT_EQ(weapons->getCells().size(), 2u) << "0.117 s";
}

TEST_F(DisplayViews, ACardOpensThePanelOnTheOtherHalfAndDimsTheRest)
{
  HeroHomeInTheRoomRootLayer* room = roomOn(HeroHomeInTheRoomRootLayer::kEquipmentTab);
  HomeRackViewLayer* grid = gridOf(room);
  // Builds the cards still waiting for their turn, so that the test needn't wait out their delays
  // and can index the cells straight away.
  grid->finishPendingCards();
  road->driver().step(2);
  ASSERT_EQ(grid->getCells().size(), 2u);
  HomeRackViewCell* left = grid->getCells()[0];
  HomeRackViewCell* right = grid->getCells()[1];
  // The expected positions are built from the card's own size, so only the margins (14 across, 7
  // down) and the 265 between the columns are fixed here.
  const cocos2d::Size card = left->getContentSize();
  EXPECT_FLOAT_EQ(left->getPositionX(), card.width / 2 + 14);
  EXPECT_FLOAT_EQ(right->getPositionX(), card.width / 2 + 14 + 265);
  // Rows run downwards from the origin of the cells' parent, which is why y is negative.
  EXPECT_FLOAT_EQ(left->getPositionY(), -(7 + card.height / 2));
  EXPECT_FLOAT_EQ(right->getPositionY(), left->getPositionY()) << "one row";

  const float half = cocos2d::Director::getInstance()->getWinSize().width / 2;
  // A tap on the left card, clear of its hang button.
  road->driver().tap(left->convertToWorldSpace(Vec2(30, card.height - 30)));
  road->driver().step();
  ASSERT_TRUE(grid->getSuitNode()->isVisible());
  // The panel's width is read from the first child below, and at(0) on an empty list would end the
  // whole run instead of failing this test.
  ASSERT_FALSE(grid->getSuitNode()->getChildren().empty());
  const float panelWidth = grid->getSuitNode()->getChildren().at(0)->getContentSize().width;
  // The position lies half a panel right of the middle: a panel 300 wide would stand at half + 150
  // and, centred there, start exactly on the middle line. The right card below mirrors this with a
  // minus.
  EXPECT_FLOAT_EQ(grid->getSuitNode()->getPositionX(), half + panelWidth / 2) << "a left card opens the right half";
  EXPECT_EQ(left->getSelectState(), HomeRackViewCell::kSelected);
  EXPECT_EQ(right->getSelectState(), HomeRackViewCell::kDimmed);
  // The grid keeps a plain pointer to the selected rack, compared here with the rack the card
  // itself holds.
  EXPECT_EQ(grid->currentRack, left->getRack().get());

  // The last argument tells the two uses of a card apart: false selects it, true is the press on
  // its hang button.
  grid->onCard(right, 1, false);
  EXPECT_TRUE(grid->getSuitNode()->isVisible()) << "the selection moves, the panel stays";
  EXPECT_FLOAT_EQ(grid->getSuitNode()->getPositionX(), half - panelWidth / 2) << "a right card opens the left half";
  EXPECT_EQ(left->getSelectState(), HomeRackViewCell::kDimmed);
  EXPECT_EQ(right->getSelectState(), HomeRackViewCell::kSelected);

  // A second call on the selected card cancels the selection. The other card has to return to
  // normal too, or it would stay dimmed with nothing selected.
  grid->onCard(right, 1, false);
  EXPECT_FALSE(grid->getSuitNode()->isVisible());
  EXPECT_EQ(grid->currentRack, nullptr);
  EXPECT_EQ(left->getSelectState(), HomeRackViewCell::kNormal);
  EXPECT_EQ(right->getSelectState(), HomeRackViewCell::kNormal);

  // A drag of 10 points is no tap.
  const Vec2 from = left->convertToWorldSpace(Vec2(30, card.height - 30));
  // This is the very point whose tap selected the card above, so only the movement between press
  // and release can account for the card staying as it was.
  road->driver().touchDown(from);
  road->driver().step();
  road->driver().touchMove(from + Vec2(10, 0));
  road->driver().step();
  road->driver().touchUp(from + Vec2(10, 0));
  road->driver().step();
  EXPECT_EQ(left->getSelectState(), HomeRackViewCell::kNormal);
  EXPECT_FALSE(grid->getSuitNode()->isVisible());
}

TEST_F(DisplayViews, AFourthHungRackOfAKindIsRefusedWithItsOwnTip)
{
  // Both pieces go into the bag before the room is built, so that the bag box has views for them
  // when bagGoods looks.
  addGoods(kRackHelmet);
  addGoods(kBladeLow);
  // Three other racks fill the limit. Each hanging is asserted, since with only two hung the
  // refusal below would have no ground.
  for (int other : {7, 8, 9}) ASSERT_TRUE(home()->changeShowView(other, HomeIds::kEquipmentRack));
  home()->refreshRackData(HomeIds::kEquipmentRack);
  // Kept to compare the whole stored text afterwards: a refusal may neither add the rack nor push
  // out one that was hung.
  const std::string three = home()->state().suitShowView;

  HeroHomeInTheRoomRootLayer* room = roomOn(HeroHomeInTheRoomRootLayer::kEquipmentTab);
  HomeRackViewLayer* suits = gridOf(room);
  suits->finishPendingCards();
  const int at = cardIndex(suits, 3);
  ASSERT_GE(at, 0);
  // A piece on the rack, so its card is no preview and shows its hang button.
  suits->onCard(suits->getCells()[at], at, false);
  ASSERT_NE(bagGoods(room, kRackHelmet), nullptr);
  // putOnDisplay names no rack: the piece goes to the one selected by the onCard call before it,
  // so that order matters. The flag is false for equipment and true for weapons.
  room->putOnDisplay(bagGoods(room, kRackHelmet), false);
  // Read from the grid again after the change, so the checks look at the cell the grid holds now.
  HomeRackViewCell* card = suits->getCells()[at];
  ASSERT_NE(card->getHangButton(), nullptr);
  ASSERT_TRUE(card->getHangButton()->isVisible());
  suits->onCard(card, at, true);
  EXPECT_EQ(takeTip(), text(514005));
  EXPECT_EQ(home()->state().suitShowView, three);
  EXPECT_FALSE(card->getRack()->isShow);

  // Three hung equipment racks do not count against the weapon racks.
  room->clickArmsTab();
  HomeRackViewLayer* weapons = gridOf(room);
  weapons->finishPendingCards();
  const int blade = cardIndex(weapons, 1);
  ASSERT_GE(blade, 0);
  weapons->onCard(weapons->getCells()[blade], blade, false);
  room->putOnDisplay(bagGoods(room, kBladeLow), true);
  HomeRackViewCell* bladeCard = weapons->getCells()[blade];
  weapons->onCard(bladeCard, blade, true);
  // An empty tip can be expected only because the refusal's tip was already taken above. Leaving
  // out that takeTip would make this check fail.
  EXPECT_EQ(takeTip(), "");
  EXPECT_EQ(home()->state().weaponShowView, "1");
  EXPECT_TRUE(bladeCard->getRack()->isShow);
  // The hook on the button is the mark of a hung rack. It is checked for null first, as a child
  // looked up by name may be absent.
  ASSERT_NE(bladeCard->getHangButton()->getChildByName("hookSp"), nullptr);
  EXPECT_TRUE(bladeCard->getHangButton()->getChildByName("hookSp")->isVisible());

  // Together with rack 1 this makes three hung weapon racks, so the next one meets the limit of
  // its own kind.
  for (int other : {7, 8}) ASSERT_TRUE(home()->changeShowView(other, HomeIds::kWeaponRack));
  home()->refreshRackData(HomeIds::kWeaponRack);
  const int second = cardIndex(weapons, 2);
  ASSERT_GE(second, 0);
  // The second weapon rack is a preview (nothing on it) and shows no hang button: hang it as the card would.
  weapons->onCard(weapons->getCells()[second], second, true);
  EXPECT_EQ(takeTip(), text(514006));
  // Hung racks are stored as ids joined by semicolons in the order they were hung. Rack 2 is
  // missing from the text, so the refusal stored nothing.
  EXPECT_EQ(home()->state().weaponShowView, "1;7;8");
}

TEST_F(DisplayViews, AHungRackWithNothingLeftOnItIsTakenDownByItsCard)
{
  // The rack is hung directly through the home while no goods were added in this test, which gives
  // the state of a rack that is hung but empty.
  ASSERT_TRUE(home()->changeShowView(3, HomeIds::kEquipmentRack));
  home()->refreshRackData(HomeIds::kEquipmentRack);
  HomeRackViewLayer* suits = gridOf(roomOn(HeroHomeInTheRoomRootLayer::kEquipmentTab));
  // Drawing the cards is enough to take the rack down. No card is tapped between here and the
  // checks.
  suits->finishPendingCards();
  const int at = cardIndex(suits, 3);
  ASSERT_GE(at, 0);
  HomeRackViewCell* card = suits->getCells()[at];
  EXPECT_TRUE(card->isPreview());
  EXPECT_EQ(home()->state().suitShowView, "") << "the redraw un-hung it";
  EXPECT_FALSE(card->getRack()->isShow);
  EXPECT_FALSE(card->getHangButton()->isVisible());
}

TEST_F(DisplayViews, EquipmentCardsCountAlwaysAndAddTheBonusWhenComplete)
{
  addGoods(kRackHelmet);
  addGoods(kRackArmour);
  HeroHomeInTheRoomRootLayer* room = roomOn(HeroHomeInTheRoomRootLayer::kEquipmentTab);
  HomeRackViewLayer* suits = gridOf(room);
  suits->finishPendingCards();
  const int at = cardIndex(suits, 3);
  ASSERT_GE(at, 0);
  suits->onCard(suits->getCells()[at], at, false);
  // Run once for each stage of filling the rack, which lists two pieces. The card is fetched anew
  // on each run, because the rack's contents have changed in between.
  const auto check = [&](int displayed, bool bonus) {
    HomeRackViewCell* card = suits->getCells()[at];
    Label* count = cardLabel(card, "CountLabel");
    // An ASSERT inside a lambda leaves only the lambda. The test goes on with the next stage, so
    // the message names the stage that failed.
    ASSERT_NE(count, nullptr) << displayed;
    EXPECT_EQ(count->getString(), countText(displayed, 2));
    EXPECT_FLOAT_EQ(count->getPositionY(), 70);
    Label* shown = cardLabel(card, "BonusLabel");
    // Compares presence with expectation in both directions: a bonus shown too early fails just as
    // a missing one does.
    EXPECT_EQ(shown != nullptr, bonus) << displayed;
    if (shown) {
      // On equipment cards the count stays when the bonus comes, so the two texts need different
      // heights, 70 and 40.
      EXPECT_FLOAT_EQ(shown->getPositionY(), 40);
      EXPECT_EQ(shown->getString(), card->getRack()->attributeDes);
    }
    // Nothing on display: a faint preview of the set.
    Node* figure = card->getCardSprite()->getChildByName("HeroFigure");
    ASSERT_NE(figure, nullptr) << displayed;
    EXPECT_EQ(figure->getOpacity(), displayed == 0 ? 100 : 255) << displayed;
  };
  check(0, false);
  room->putOnDisplay(bagGoods(room, kRackHelmet), false);
  check(1, false);
  room->putOnDisplay(bagGoods(room, kRackArmour), false);
  check(2, true);
}

TEST_F(DisplayViews, ACardIsMarkedWhileTheBagHoldsOneOfItsMissingPieces)
{
  addGoods(kRackHelmet);
  home()->refreshRackData(HomeIds::kEquipmentRack);  // as entering the house does
  HeroHomeInTheRoomRootLayer* room = roomOn(HeroHomeInTheRoomRootLayer::kEquipmentTab);
  HomeRackViewLayer* suits = gridOf(room);
  suits->finishPendingCards();
  // A card that isn't found also gives false, which would suit the checks for an unmarked card.
  // The expectation inside makes that case fail instead of passing unseen.
  const auto marked = [&](int rackId) {
    const int at = cardIndex(suits, rackId);
    EXPECT_GE(at, 0) << rackId;
    return at >= 0 && suits->getCells()[at]->getCardSprite()->getChildByName("NewMark") != nullptr;
  };
  EXPECT_TRUE(marked(3)) << "the helmet in the bag fits rack 3";
  EXPECT_FALSE(marked(4)) << "nothing in the bag fits rack 4";

  // Once the helmet is on the rack, the bag holds none of its missing pieces.
  const int at = cardIndex(suits, 3);
  suits->onCard(suits->getCells()[at], at, false);
  room->putOnDisplay(bagGoods(room, kRackHelmet), false);
  // The map is keyed by goods id and a value other than 0 means the piece is on the rack. Without
  // this check, a piece that never left the bag would be blamed on the mark.
  ASSERT_NE(suits->getCells()[at]->getRack()->equipMap.at(kRackHelmet), 0) << "on the rack";
  EXPECT_FALSE(marked(3));
}

TEST_F(DisplayViews, WeaponCardsShowOneWeaponACountOnlyWhenEmptyAndTheBonusOnlyWhenFull)
{
  addGoods(kBladeLow);
  addGoods(kBladeHigh);
  HeroHomeInTheRoomRootLayer* room = roomOn(HeroHomeInTheRoomRootLayer::kWeaponTab);
  HomeRackViewLayer* weapons = gridOf(room);
  weapons->finishPendingCards();
  const int at = cardIndex(weapons, 1);
  ASSERT_GE(at, 0);
  weapons->onCard(weapons->getCells()[at], at, false);
  HomeRackViewCell* card = weapons->getCells()[at];
  Label* count = cardLabel(card, "CountLabel");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->getString(), countText(0, 2));
  // The count and the bonus (below) use the same height on a weapon card. They don't collide, as
  // one needs an empty rack and the other a full one.
  EXPECT_FLOAT_EQ(count->getPositionY(), 55);
  auto* icon = card->getCardSprite()->getChildByName("WeaponIcon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getOpacity(), 100) << "a preview";

  // Only the higher id on the rack: the card shows it, neither count nor bonus.
  room->putOnDisplay(bagGoods(room, kBladeHigh), true);
  card = weapons->getCells()[at];
  // One of two weapons is on the rack, so it is neither empty nor full and both texts must be
  // gone.
  EXPECT_EQ(cardLabel(card, "CountLabel"), nullptr);
  EXPECT_EQ(cardLabel(card, "BonusLabel"), nullptr);
  Label* name = cardLabel(card, "WeaponName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), EquipmentManager::getInstance()->findRackEquipment(kBladeHigh)->getName());
  ASSERT_NE(card->getCardSprite()->getChildByName("WeaponIcon"), nullptr);
  EXPECT_EQ(card->getCardSprite()->getChildByName("WeaponIcon")->getOpacity(), 255);
  // The panel always shows the lowest listed id, here not on the rack: no icon to take off.
  EXPECT_TRUE(weapons->getGoodsViews().empty());

  // The lower id completes the rack, which brings out the bonus. It is also the id the panel
  // shows, so now there is an icon to take off.
  room->putOnDisplay(bagGoods(room, kBladeLow), true);
  card = weapons->getCells()[at];
  Label* bonus = cardLabel(card, "BonusLabel");
  ASSERT_NE(bonus, nullptr);
  EXPECT_FLOAT_EQ(bonus->getPositionY(), 55);
  // Two weapons are on the rack, but the panel still holds a single view.
  ASSERT_EQ(weapons->getGoodsViews().size(), 1u);
  EXPECT_EQ(weapons->getGoodsViews()[0]->getGoodsData()->getGoodsId(), kBladeLow);
}

TEST_F(DisplayViews, TurningTheBagsPageMarksItsGoodsAgainstTheSelectedRack)
{
  game()->setBagPageCount(2);
  // With the helmet this makes kPerPage + 4 goods, more than one page holds, so the second page
  // has goods of its own. The filler 10001 is not listed by rack 3 and must appear disabled.
  for (int i = 0; i < BagBox::kPerPage + 3; ++i) addGoods(10001);
  addGoods(kRackHelmet);
  HeroHomeInTheRoomRootLayer* room = roomOn(HeroHomeInTheRoomRootLayer::kEquipmentTab);
  HomeRackViewLayer* suits = gridOf(room);
  suits->finishPendingCards();
  const int at = cardIndex(suits, 3);
  ASSERT_GE(at, 0);
  suits->onCard(suits->getCells()[at], at, false);
  int helmets = 0;
  // Page 2 is visited again after page 1, so the marks have to be right on returning to a page as
  // well as on first opening it.
  for (int page : {2, 1, 2}) {
    SCOPED_TRACE(page);
    Node* button = Node::create();
    // clickPage takes the page from the button's tag, which counts from 0: tag 1 opens page 2. The
    // assertion after the click confirms it.
    button->setTag(page - 1);
    room->getBagBox()->clickPage(button);
    ASSERT_EQ(room->getBagBox()->getCurrentPage(), page);
    ASSERT_FALSE(room->getBagBox()->getAdapter().empty());
    for (GoodsView* view : room->getBagBox()->getAdapter()) {
      // A view without goods counts as not listed, so an empty place has to be disabled as well.
      const bool listed = view->getGoodsData() && view->getGoodsData()->getGoodsId() == kRackHelmet;
      // The flag adds 1 for each sighting. Page 2 is turned to twice, so one helmet may count
      // twice, which is why the final check asks for at least one.
      helmets += listed;
      EXPECT_EQ(view->isDisable(), !listed) << (view->getGoodsData() ? view->getGoodsData()->getGoodsId() : 0);
    }
  }
  EXPECT_GE(helmets, 1) << "the helmet is on one of the pages";
}

TEST_F(DisplayViews, RecordCardsStandInPairsAndTheContentFitsTheirRows)
{
  auto* player = open(RecordLayer::create());
  ASSERT_NE(player, nullptr);
  const auto& setup = player->getSetupCells();
  ASSERT_EQ(setup.size(), 7u);
  for (size_t i = 0; i < setup.size(); ++i) {
    const cocos2d::Size size = setup[i]->getContentSize();
    // The remainder gives the column and the whole-number division the row, and the division has
    // to happen before the conversion to float. Card 3 stands in column 1, row 1: 246 to the right
    // and 326 down from card 0.
    EXPECT_FLOAT_EQ(setup[i]->getPositionX(), 5 + size.width / 2 + float(i % 2) * 246) << i;
    EXPECT_FLOAT_EQ(setup[i]->getPositionY(), -10 - size.height / 2 - float(i / 2) * 326) << i;
  }
  EXPECT_FLOAT_EQ(player->getScrollView()->getContentSize().height, 4 * 326 + 10) << "seven cards, four rows";

  player->onListTab();
  const auto& list = player->getListCells();
  // Eight cards fill the same four rows as seven, but the list page has its own left margin, 17,
  // and row height, 307. Its content is 4 x 307 + 10 = 1238 high.
  ASSERT_EQ(list.size(), 8u);
  for (size_t i = 0; i < list.size(); ++i) {
    const cocos2d::Size size = list[i]->getContentSize();
    EXPECT_FLOAT_EQ(list[i]->getPositionX(), 17 + size.width / 2 + float(i % 2) * 246) << i;
    EXPECT_FLOAT_EQ(list[i]->getPositionY(), -10 - size.height / 2 - float(i / 2) * 307) << i;
  }
  EXPECT_FLOAT_EQ(player->getScrollView()->getContentSize().height, 4 * 307 + 10);
  // The button of the page on show is disabled and the other one enabled, so the open page can't
  // be chosen again.
  EXPECT_TRUE(player->getSetupTab()->isEnabled());
  EXPECT_FALSE(player->getListTab()->isEnabled());
  player->removeFromParent();

  // No catalogue: an empty list page as high as its view.
  RecordManager::getInstance()->setRecordConfig({});
  player = open(RecordLayer::create());
  player->onListTab();
  EXPECT_TRUE(player->getListCells().empty());
  // By the row formula an empty page would be only 10 high, so the view's height serves as the
  // lower limit.
  EXPECT_FLOAT_EQ(player->getScrollView()->getContentSize().height, 705);
}

TEST_F(DisplayViews, ALockedRecordShowsItsHintInRedAndCannotPlay)
{
  game()->setMusicFlag(true);
  // One owned record and one locked by an achievement not yet got, side by side in the first row.
  const auto record = [](const char* resource, const char* des, const char* unlock) {
    return cocos2d::Value(cocos2d::ValueMap{{"resource", cocos2d::Value(resource)},
                                            {"name", cocos2d::Value("5540101")},
                                            {"image", cocos2d::Value(std::string("icon_record_") + resource + ".png")},
                                            {"des", cocos2d::Value(des)},
                                            {"scenes", cocos2d::Value("1")},
                                            {"unlock", cocos2d::Value(unlock)}});
  };
  // An unlock value of "0" asks for no achievement, so record 1 is owned from the start, while
  // record 2 names one that has not been reached. The expected cells follow the order of the keys.
  RecordManager::getInstance()->setRecordConfig({{"1", record("1001", "", "0")}, {"2", record("1004", "5540201", "200101")}});
  auto* player = open(RecordLayer::create());
  player->onListTab();
  road->driver().step();
  ASSERT_EQ(player->getListCells().size(), 2u);
  RecordListCell* owned = player->getListCells()[0];
  RecordListCell* locked = player->getListCells()[1];
  ASSERT_NE(locked, nullptr);
  ASSERT_NE(owned, nullptr);
  EXPECT_FALSE(locked->getData()->isUnlock);
  EXPECT_FALSE(locked->getPlayButton()->isVisible());
  // The hint hangs one level down, under the cell's first child, so the cell must have a child
  // before at(0) is called.
  ASSERT_FALSE(locked->getChildren().empty());
  auto* hint = dynamic_cast<Label*>(locked->getChildren().at(0)->getChildByName("UnlockHint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getColor(), cocos2d::Color3B(136, 27, 28));
  EXPECT_EQ(hint->getString(), text(5540201));
  // Comparing the id before and after the tap holds whether or not something was already playing.
  const int before = RecordManager::playingSoundId();
  // The cover is what gets tapped, since the play button of a locked record is hidden. The lock
  // must therefore stop the cover's tap too.
  road->driver().tap(displayWorldOf(locked->getCover()));
  road->driver().step();
  EXPECT_FALSE(locked->isPlaying());
  EXPECT_EQ(RecordManager::playingSoundId(), before);

  // An owned record: a drag of 10 points over its cover plays nothing, a tap plays it.
  const Vec2 cover = displayWorldOf(owned->getCover());
  // Drag and tap use the same point on the same cover, so the movement alone separates the silent
  // case from the playing one.
  road->driver().touchDown(cover);
  road->driver().step();
  road->driver().touchMove(cover + Vec2(0, 10));
  road->driver().step();
  road->driver().touchUp(cover + Vec2(0, 10));
  road->driver().step();
  EXPECT_FALSE(owned->isPlaying());
  road->driver().tap(cover);
  road->driver().step();
  EXPECT_TRUE(owned->isPlaying());
  EXPECT_EQ(musicPlaying(), "1001.mp3");
}

TEST_F(DisplayViews, StartingAListRecordStopsTheOneThatWasPlaying)
{
  game()->setMusicFlag(true);
  const auto record = [](const char* resource) {
    return cocos2d::Value(cocos2d::ValueMap{{"resource", cocos2d::Value(resource)},
                                            {"name", cocos2d::Value("5540101")},
                                            {"image", cocos2d::Value(std::string("icon_record_") + resource + ".png")},
                                            {"des", cocos2d::Value("")},
                                            {"scenes", cocos2d::Value("1")},
                                            {"unlock", cocos2d::Value("0")}});
  };
  // Both records are unlocked, so either could play and the first can only stop because the second
  // starts.
  RecordManager::getInstance()->setRecordConfig({{"1", record("1001")}, {"2", record("1002")}});
  auto* player = open(RecordLayer::create());
  player->onListTab();
  road->driver().step();
  ASSERT_EQ(player->getListCells().size(), 2u);
  RecordListCell* first = player->getListCells()[0];
  RecordListCell* second = player->getListCells()[1];
  cocos2d::SpriteFrameCache* frames = cocos2d::SpriteFrameCache::getInstance();
  cocos2d::SpriteFrame* play = frames->getSpriteFrameByName("ui_record_btn_play.png");
  cocos2d::SpriteFrame* stop = frames->getSpriteFrameByName("ui_record_btn_stop.png");
  ASSERT_NE(play, nullptr);
  ASSERT_NE(stop, nullptr);

  road->driver().tap(displayWorldOf(first->getCover()));
  road->driver().step();
  ASSERT_TRUE(first->isPlaying());
  // The button shows what a tap would do next: the stop picture while its record plays, the play
  // picture otherwise.
  EXPECT_TRUE(first->getPlayButton()->isFrameDisplayed(stop));

  road->driver().tap(displayWorldOf(second->getCover()));
  road->driver().step();
  EXPECT_TRUE(second->isPlaying());
  EXPECT_TRUE(second->getPlayButton()->isFrameDisplayed(stop));
  EXPECT_FALSE(first->isPlaying()) << "only one preview plays";
  EXPECT_TRUE(first->getPlayButton()->isFrameDisplayed(play));
  // The spin is an action on the cover, so a count of 0 shows that it was stopped along with the
  // sound.
  EXPECT_EQ(first->getCover()->getNumberOfRunningActions(), 0) << "its disc no longer spins";
  EXPECT_EQ(musicPlaying(), "1002.mp3");
}

TEST_F(DisplayViews, APickerWhoseSceneRecordIsNotAmongItsRowsStartsWithNothingAndStoresNone)
{
  // 1005 may not play in boss fights: the boss picker has no row for it.
  RecordManager::getInstance()->setUseMusic(RecordManager::kBoss, "1005", {});
  auto* player = open(RecordLayer::create());
  // Index 6 is the last of the seven set-up cells, the one for boss fights.
  player->getSetupCells()[6]->openRecordListLayer();
  road->driver().step(2);
  auto* picker = dynamic_cast<RecordPickLayer*>(road->driver().findNode("RecordPickLayer"));
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->getPickCells().size(), 1u) << "only 1003 is owned and allowed in boss fights";
  EXPECT_EQ(picker->getPickCells()[0]->getRecord()->resource, "1003");
  EXPECT_FALSE(picker->getPickCells()[0]->isSelect());
  // 1005 is a real record that merely has no row here. That differs from having no music, so the
  // "no music" row must not be chosen in its place.
  EXPECT_FALSE(picker->getNoMusicCell()->isSelect());
  const cocos2d::Size row = picker->getPickCells()[0]->getContentSize();
  EXPECT_FLOAT_EQ(picker->getPickCells()[0]->getPositionX(), 3 + row.width / 2);
  EXPECT_FLOAT_EQ(picker->getPickCells()[0]->getPositionY(), -10 - row.height / 2);

  picker->confirm();
  road->driver().step(2);
  EXPECT_EQ(road->driver().findNode("RecordPickLayer"), nullptr);
  // Cell 6 is stored as scene 7, followed by 0 for no record. The text is searched for that pair
  // because it may hold other scenes' entries too.
  EXPECT_NE(RecordManager::getInstance()->getUseMusics().find("7,0"), std::string::npos) << RecordManager::getInstance()->getUseMusics();

  // Now no music: its row starts chosen. The chosen row's check box changes nothing.
  player->getSetupCells()[6]->openRecordListLayer();
  road->driver().step(2);
  // The first picker left the scene when it was confirmed, so its pointer is replaced by the new
  // layer before anything is read.
  picker = dynamic_cast<RecordPickLayer*>(road->driver().findNode("RecordPickLayer"));
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->getPickCells().size(), 1u);
  EXPECT_TRUE(picker->getNoMusicCell()->isSelect());
  RecordPickCell* boss = picker->getPickCells()[0];
  boss->tapCheckBox();
  EXPECT_TRUE(boss->isSelect());
  EXPECT_FALSE(picker->getNoMusicCell()->isSelect()) << "one row at a time";
  // A second tap on the chosen row must not clear it, or the picker would be left with no choice
  // at all.
  boss->tapCheckBox();
  EXPECT_TRUE(boss->isSelect());
}

TEST_F(DisplayViews, ARecordTheCatalogueDoesNotHoldStartsThePickerOnNoMusicUnderItsHint)
{
  // A stored record that names no record of the catalogue is no music.
  RecordManager::getInstance()->setUseMusic(RecordManager::kBoss, "9999", {});
  auto* player = open(RecordLayer::create());
  player->getSetupCells()[6]->openRecordListLayer();
  road->driver().step(2);
  auto* picker = dynamic_cast<RecordPickLayer*>(road->driver().findNode("RecordPickLayer"));
  ASSERT_NE(picker, nullptr);
  // Unlike 1005 in the test above, 9999 is not in the catalogue at all. It is therefore treated as
  // no music, and the picker starts with that row chosen.
  EXPECT_TRUE(picker->getNoMusicCell()->isSelect());
  for (RecordPickCell* row : picker->getPickCells()) EXPECT_FALSE(row->isSelect()) << row->getRecord()->resource;
  const cocos2d::Size panel = picker->getBackground()->getContentSize();
  Node* hint = picker->getBackground()->getChildByName("PickHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_FLOAT_EQ(hint->getPositionX(), panel.width / 2);
  EXPECT_FLOAT_EQ(hint->getPositionY(), 453);
  // The "no music" row is placed from the panel's top edge, 84 below it, while the hint's 453
  // counts from the bottom.
  EXPECT_FLOAT_EQ(picker->getNoMusicCell()->getPositionY(), panel.height - 84);

  // An entry without a key is no music too.
  RecordData keyless = *RecordManager::getInstance()->getUseMusicList()[6];
  // The entry was copied out of the manager's list, so clearing its key here leaves the stored one
  // as it was.
  keyless.configKey.clear();
  RecordPickLayer* bare = RecordPickLayer::create(&keyless, {});
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(bare->getNoMusicCell()->isSelect());
}

}  // namespace
