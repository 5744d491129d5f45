// The album's screens: the cards with their figures, progress, badge and hint; the seal list
// panel; the seal cells' looks and the figure list's order on the details screen; unlocking a ready
// seal by a tap; the empty album; the bag's seal overlay; and the screens in English and Chinese.
#include "AlbumTestSupport.h"

#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "battle/BuffData.h"
#include "data/BuffTableNames.h"
#include "hero/BuffEffectLines.h"
#include "hero/PictureAlbumCell.h"
#include "hero/PictureAlbumLayer.h"
#include "hero/PictureDetailsLayer.h"
#include "hero/SealCell.h"
#include "hero/SealDetailedAttributesLayer.h"
#include "hero/SealDetailsCell.h"
#include "hero/StandBabyCell.h"
#include "ui/FilterSprite.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/TipsLayer.h"

#include "cocos2d/effects/ProgressTimer.h"
#include "cocos2d/ui/Scale9Sprite.h"

using namespace collectiontest;
using craftingtest::drawsOwnPicture;
USING_NS_CC;

namespace {

// Cases build a card, cell or screen from the fixture tables, put it into the running scene where
// it needs touches or frames, and let the inherited driver step and tap. The checks then find the
// nodes by name, tag or type.
class AlbumScreens : public AlbumTest {
 protected:
  // Looks the record up at each call. Cases ask again after an unlock or a reload instead of
  // relying on a pointer taken before it.
  static PictureAlbumData* record(int id) { return album()->getPictureAlbumDataById(id); }
  // Gives the save real pets, then brings the album up to date with them. It returns nothing
  // because ASSERT needs a void function, and a failure inside it ends this helper, not the
  // calling case.
  void ownPets(std::initializer_list<int> ids)
  {
    for (int id : ids) ASSERT_NE(PetManager::getInstance()->obtainPet(id, false), nullptr) << id;
    // The pets' welcome screens are not part of these cases.
    scene->removeAllChildren();
    // The load has to follow the pets for the progress to count them: with 101 owned, entry 1
    // stands at 1 of 3.
    album()->loadAlbumData();
  }
};

// Entry 1 holds pets 101, 102 and 104. Owning 101 gives 1 of 3, which reaches seal 11 at stage 1,
// so the card shows a hint. Once 11 is unlocked, the next seal, 12, needs 2 pets and the hint is
// gone.
TEST_F(AlbumScreens, ACardShowsItsProgressFiguresBadgeAndHint)
{
  ownPets({101});
  PictureAlbumData* pets = record(1);
  auto* full = PictureAlbumCell::create(pets, [](PictureAlbumData*) {}, nullptr, true);
  auto* bare = PictureAlbumCell::create(pets, nullptr, nullptr, false);
  Node* banner = nullptr;
  // The banner is a grandchild of the card: it lies in a child without a known name. Searching one
  // level down finds it, and its parent is then the frame that also holds the badge and the hint.
  for (Node* child : full->getChildren()) {
    if (Node* found = child->getChildByName("AlbumBanner")) banner = found;
  }
  ASSERT_NE(banner, nullptr);
  auto* progress = dynamic_cast<Label*>(banner->getChildByName("AlbumProgress"));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->getString(), "(1/3)");
  // The title centred 103 from the banner's left end and inside it; the progress on the same line,
  // clear of the seal badge over the banner's right end.
  Node* title = banner->getChildByName("AlbumTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getPosition(), Vec2(103, 22.5f));
  EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_GE(title->getBoundingBox().getMinX(), 0);
  EXPECT_FLOAT_EQ(progress->getPositionY(), 22.5f);
  Node* seal = banner->getParent()->getChildByName("AlbumBadge");
  ASSERT_NE(seal, nullptr);
  // The progress box is in the banner's coordinates and the badge's box in those of the frame. The
  // banner's transform brings the first into the frame, where the two can be compared.
  const Rect progressBox = RectApplyTransform(progress->getBoundingBox(), banner->getNodeToParentTransform());
  EXPECT_LT(progressBox.getMaxX(), seal->getBoundingBox().getMinX()) << "the badge would hide the count";
  // The full card colours every figure; the bare card only the owned one.
  EXPECT_NE(full->getPicture()->getChildByName("ui_picturealbum_pet_102_1_2.png"), nullptr);
  // The last part of a picture's name tells its look: _2 is the coloured figure and _1 the grey
  // one. So owned pet 101 is looked for as pet_101_1_2 and missing pet 102 as pet_102_1_1.
  EXPECT_NE(bare->getPicture()->getChildByName("ui_picturealbum_pet_101_1_2.png"), nullptr);
  EXPECT_NE(bare->getPicture()->getChildByName("ui_picturealbum_pet_102_1_1.png"), nullptr);
  // No unlocked seal: the first seal's badge, greyed, without its level; a seal is reachable: a hint.
  Node* frame = banner->getParent();
  auto* badge = dynamic_cast<FilterSprite*>(frame->getChildByName("AlbumBadge"));
  ASSERT_NE(badge, nullptr);
  // Grey and colour are told apart by the filter matrix: the game's shared colour matrix greys the
  // badge, the identity matrix leaves it as drawn.
  EXPECT_EQ(badge->getFilterMat(), GameController::getInstance()->getColorMatrix());
  EXPECT_FALSE(badge->getChildByName("AlbumLevelBox")->isVisible());
  auto* hint = dynamic_cast<Sprite*>(frame->getChildByName("AlbumHint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(drawsOwnPicture(hint->getTexture(), "fx-firstchargeget-hint2.png"));
  album()->unlockSeal("11");
  // A new card is built from a fresh record, so the badge's coloured look is read from a card made
  // after the unlock.
  auto* unlocked = PictureAlbumCell::create(record(1), [](PictureAlbumData*) {}, nullptr, true);
  Node* unlockedFrame = nullptr;
  for (Node* child : unlocked->getChildren()) {
    if (child->getChildByName("AlbumBanner")) unlockedFrame = child;
  }
  ASSERT_NE(unlockedFrame, nullptr);
  auto* colouredBadge = dynamic_cast<FilterSprite*>(unlockedFrame->getChildByName("AlbumBadge"));
  EXPECT_EQ(colouredBadge->getFilterMat(), FilterSprite::identityMatrix());
  EXPECT_TRUE(colouredBadge->getChildByName("AlbumLevelBox")->isVisible());
  EXPECT_EQ(unlockedFrame->getChildByName("AlbumHint"), nullptr) << "the reachable seal is the current one";
}

// Pet 112 replaces pet 111 in the pictures of both kinds of card while 112 is owned. Pet 105
// stays, which shows that the swap touches no neighbour.
TEST_F(AlbumScreens, Pet112TakesThePlaceOfPet111OnEntryTwo)
{
  album()->useTables({{"2", Value(albumEntry("2,111;2,105", "", "20,24;82,52"))}}, {});
  // The album's pet source answers for pet 112 here.
  const PicturealbumManager::PetSource shipped = PicturealbumManager::petSource();
  // Each pass expects exactly one of the two pets: every check compares "is there" with the owned
  // flag or its opposite, so a card that draws both or neither fails.
  for (const bool owns112 : {false, true}) {
    SCOPED_TRACE(owns112);
    // Starts from a copy of the shipped source, so its other callbacks stay and only the ownership
    // answer changes.
    PicturealbumManager::PetSource source = shipped;
    // The flag is captured by value, because the album keeps the callback beyond this pass of the
    // loop.
    source.owns = [owns112](int petId) { return owns112 && petId == 112; };
    PicturealbumManager::setPetSource(source);
    // Loaded after the source is set, so the album reads ownership from the new answer.
    album()->loadAlbumData();
    auto* bare = PictureAlbumCell::create(record(2), nullptr, nullptr, false);
    auto* full = PictureAlbumCell::create(record(2), [](PictureAlbumData*) {}, nullptr, true);
    // Pet 112's name has no middle number: pet_112 plus _1 is its grey picture, while pet 111's is
    // pet_111_2 plus _1. The bare card draws 112 grey although it is owned, because the colour
    // follows 111, which this source reports as not owned.
    EXPECT_EQ(bare->getPicture()->getChildByName("ui_picturealbum_pet_112_1.png") != nullptr, owns112);
    EXPECT_EQ(bare->getPicture()->getChildByName("ui_picturealbum_pet_111_2_1.png") != nullptr, !owns112);
    EXPECT_EQ(full->getPicture()->getChildByName("ui_picturealbum_pet_112_2.png") != nullptr, owns112);
    EXPECT_EQ(full->getPicture()->getChildByName("ui_picturealbum_pet_111_2_2.png") != nullptr, !owns112);
    EXPECT_NE(bare->getPicture()->getChildByName("ui_picturealbum_pet_105_2_1.png"), nullptr) << "other figures keep their names";
  }
  // The pet source is static and outlives the case, so the shipped one goes back for the cases
  // that own real pets.
  PicturealbumManager::setPetSource(shipped);
}

// On the details screen the figure cell of pet 111 shows pet 112 while 112 is owned, greyed or not
// as 111 is owned; no other figure is swapped.
TEST_F(AlbumScreens, TheFigureCellOfPet111ShowsPet112WithTheOwnedFlagOf111)
{
  const PicturealbumManager::PetSource shipped = PicturealbumManager::petSource();
  // The cell is made for id; shown is the pet whose name and figure are expected, and owned the
  // expected flag, which also decides the grey look.
  struct Case {
    int id;
    bool owns111, owns112;
    int shown;
    bool owned;
  };
  // The second row is the telling one: 112 is owned and 111 is not, so the cell shows 112 but
  // stays grey. The last row owns 112 as well and must leave 105 alone.
  const Case cases[] = {{111, false, false, 111, false}, {111, false, true, 112, false}, {111, true, false, 111, true},
                        {111, true, true, 112, true},    {105, false, true, 105, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " owns " + std::to_string(c.owns111) + std::to_string(c.owns112));
    // A source made from nothing but these callbacks: the name and the figure's tag both carry the
    // pet id they were asked for, so the checks can tell which pet the cell chose without any real
    // picture.
    PicturealbumManager::PetSource source;
    source.owns = [c](int petId) { return (petId == 111 && c.owns111) || (petId == 112 && c.owns112); };
    source.name = [](int petId) { return "pet " + std::to_string(petId); };
    source.sideFigure = [](int petId) -> Node* {
      Node* figure = Node::create();
      figure->setTag(petId);
      return figure;
    };
    PicturealbumManager::setPetSource(source);
    StandBabyCell* cell = StandBabyCell::create(PicturealbumManager::kPetFigure, c.id);
    ASSERT_NE(cell, nullptr);
    auto* frame = dynamic_cast<FilterSprite*>(cell->getChildByName("FigureFrame"));
    ASSERT_NE(frame, nullptr);
    auto* name = dynamic_cast<Label*>(frame->getChildByName("FigureName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "pet " + std::to_string(c.shown));
    Node* figure = frame->getChildByName("Figure");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getTag(), c.shown);
    EXPECT_EQ(cell->isOwned(), c.owned);
    // Both sides are truth values, so this checks two directions at once: a missing pet must be
    // grey and an owned one must not be.
    EXPECT_EQ(figure->getColor() == Color3B(100, 100, 100), !c.owned) << "the figure greyed";
    EXPECT_EQ(frame->getFilterMat() == FilterSprite::identityMatrix(), c.owned) << "the frame greyed";
  }
  PicturealbumManager::setPetSource(shipped);
}

// Three touches on one card: a tap inside the list's view opens it, a drag does not, and a tap on
// the part of the card outside the view does not either. The counter stays at 1 after the first.
TEST_F(AlbumScreens, ACardTakesATapInsideItsListOnly)
{
  int opened = 0;
  album()->loadAlbumData();
  Layer* container = Layer::create();
  container->setContentSize(Size(494, 200));
  auto* list = extension::ScrollView::create(Size(494, 200), container);
  // The view's lower edge is now at height 300 and its upper edge at 500, the numbers the last tap
  // is measured against.
  list->setPosition(60, 300);
  scene->addChild(list);
  auto* card = PictureAlbumCell::create(record(1), [&opened](PictureAlbumData*) { ++opened; }, list, true);
  // Its lower part hangs below the list's view (the card is 189 high).
  card->setPosition(247, 60);
  container->addChild(card);
  driver.step(1);
  // 40 above the card's position is 100 above the container's origin, well within the 200 of the
  // view.
  const Vec2 centre = container->convertToWorldSpace(card->getPosition() + Vec2(0, 40));
  driver.tap(centre);
  driver.step(1);
  EXPECT_EQ(opened, 1);
  driver.touchDown(centre);
  driver.touchMove(centre + Vec2(0, 10));
  driver.touchUp(centre + Vec2(0, 10));
  driver.step(1);
  EXPECT_EQ(opened, 1) << "a drag of 10 points is a scroll";
  // This point is at height 280, 20 below the view's lower edge, where the card's hanging part
  // still lies. It is the list's view, not the card's own box, that has to refuse the tap.
  driver.tap(Vec2(centre.x, 300 - 20));
  driver.step(1);
  EXPECT_EQ(opened, 1);
}

// Four entries have one seal each and three of these get unlocked. The panel must show the three
// current seals, with the smallest entry id on top.
TEST_F(AlbumScreens, TheSealPanelListsCurrentSealsFromTheTopInAscendingId)
{
  // ValueMap is an unordered map, so the order in which the rows are written here has no meaning;
  // the panel's order has to come from the ids.
  album()->useTables({{"5", Value(albumEntry("", "0,51", ""))}, {"4", Value(albumEntry("", "0,41", ""))},
                      {"1", Value(albumEntry("", "0,11", ""))}, {"2", Value(albumEntry("", "0,21", ""))}},
                     {{"51", Value(sealRow(1, kSealBuff11, 0))}, {"41", Value(sealRow(1, kSealBuff11, 0))},
                      {"11", Value(sealRow(1, kSealBuff11, 0))}, {"21", Value(sealRow(1, kSealBuff11, 0))}});
  album()->loadAlbumData();
  // Built before any seal is unlocked, to see the panel with its text for the empty case.
  ui::Scale9Sprite* none = album()->createSealListPanel(Size(473, 222));
  EXPECT_NE(none->getChildByName("NoSealText"), nullptr);
  {
    // The background stretches between insets 10 from its lower left and the image's far edges.
    Texture2D* board = Director::getInstance()->getTextureCache()->addImage("ui_picturealbum_bg_1.png");
    ASSERT_NE(board, nullptr);
    const Size image = board->getContentSize();
    // The last two numbers of a Rect are a width and a height, not a far corner. For an image 60
    // wide this is x 10 and width 50, so the stretched part ends at 60, the image's edge.
    EXPECT_TRUE(none->getCapInsets().equals(Rect(10, 10, image.width - 10, image.height - 10)));
    EXPECT_TRUE(drawsOwnPicture(none->getSpriteFrame()->getTexture(), "ui_picturealbum_bg_1.png"));
    auto* edge = dynamic_cast<Sprite*>(none->getChildByName("SealListEdge"));
    ASSERT_NE(edge, nullptr);
    EXPECT_TRUE(drawsOwnPicture(edge->getTexture(), "ui_picturealbum_up3.png"));
  }
  // Seal 21 is left out on purpose: entry 2 then has no current seal and must not take up a cell.
  for (const char* seal : {"51", "41", "11"}) album()->unlockSeal(seal);
  ui::Scale9Sprite* panel = album()->createSealListPanel(Size(473, 222));
  EXPECT_EQ(panel->getChildByName("NoSealText"), nullptr);
  auto* scroll = dynamic_cast<extension::ScrollView*>(panel->getChildByName("SealListScroll"));
  ASSERT_NE(scroll, nullptr);
  // Centred across the background, 4 above its bottom edge, 466 × (222 − 12).
  EXPECT_EQ(scroll->getPosition(), Vec2(473 / 2.0f - 233, 4));
  EXPECT_EQ(scroll->getAnchorPoint(), Vec2::ZERO);
  EXPECT_EQ(scroll->getViewSize(), Size(466, 222 - 12));
  Node* list = scroll->getContainer()->getChildByName("SealList");
  ASSERT_NE(list, nullptr);
  std::vector<std::pair<float, int>> cells;
  for (Node* child : list->getChildren()) {
    if (dynamic_cast<SealCell*>(child)) cells.push_back({-child->getPositionY(), static_cast<int>(cells.size())});
  }
  ASSERT_EQ(cells.size(), 3u) << "entry 2 has no current seal";
  // Built in list order (5, 4, 1), laid out from the bottom: the smallest id on top, 7 below it.
  const float top = list->getContentSize().height;
  // Children with the same z-order keep the order in which they were added, so index 0 is entry 5
  // and index 2 is entry 1.
  Node* first = list->getChildren().at(0);
  Node* last = list->getChildren().at(2);
  EXPECT_LT(first->getPositionY(), last->getPositionY());
  // The cells lie at negative heights below the list's origin. With 7 above the top cell, its
  // position is -(7 + its height): a cell 58 high would be at -65.
  EXPECT_FLOAT_EQ(top + last->getPositionY() + last->getContentSize().height, top - 7);
}

// Checks the cell for one effect line, with and without its board, and the cell of an entry that
// has no current seal.
TEST_F(AlbumScreens, ASealCellGrowsWithItsLinesAndNamesItsLevel)
{
  // The manager is told directly, with no pet owned and seal 11 still locked, so the case rests on
  // the cell and not on the rules for reaching a seal.
  album()->unlockSeal("12");
  // The second argument leaves the board out: false shows it here, true hides it for the plain
  // cell further down. The colour argument is applied to the name in the plain cell, while the
  // framed one keeps its own brown.
  SealCell* framed = SealCell::create(record(1), false, Color3B::WHITE, 453);
  EXPECT_TRUE(framed->getChildByName("SealBoard")->isVisible());
  {
    // The board stretches between insets 10 from its lower left and the image's far edges.
    auto* board = dynamic_cast<ui::Scale9Sprite*>(framed->getChildByName("SealBoard"));
    ASSERT_NE(board, nullptr);
    const Size image = Sprite::createWithSpriteFrameName("ui_picturealbum_board.png")->getContentSize();
    EXPECT_TRUE(board->getCapInsets().equals(Rect(10, 10, image.width - 10, image.height - 10)));
  }
  // Effect lines are tagged with their index from 0, so a missing tag 1 means there is one line.
  auto* line = dynamic_cast<Label*>(framed->getChildByTag(0));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(framed->getChildByTag(1), nullptr) << "the buff has one effect line";
  // The title bar, 14 points and the line, at least 58.
  const float bar = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_picturealbum_bg_2.png")->getOriginalSize().height;
  // The minimum height takes over when the bar, the 14 points and the line add up to less. The
  // height therefore comes from the label's real size, which changes with font and language.
  EXPECT_FLOAT_EQ(framed->getContentSize().height, std::max(SealCell::kMinHeight, bar + 14 + line->getContentSize().height));
  EXPECT_FLOAT_EQ(framed->getContentSize().width, 453);
  auto* name = dynamic_cast<Label*>(framed->getChildByName("SealName"));
  EXPECT_FLOAT_EQ(line->getPositionY(), name->getPositionY() - SealCell::kLineGap);
  EXPECT_EQ(name->getColor(), Color3B(57, 41, 4));
  SealCell* plain = SealCell::create(record(1), true, Color3B(82, 68, 33), 320);
  EXPECT_FALSE(plain->getChildByName("SealBoard")->isVisible());
  EXPECT_EQ(dynamic_cast<Label*>(plain->getChildByName("SealName"))->getColor(), Color3B(82, 68, 33));
  // Entry 2 has no seals. The cell is still created, but it holds no children, so callers get an
  // object and not null.
  EXPECT_TRUE(SealCell::create(record(2), false, Color3B::WHITE, 453)->getChildren().empty()) << "no current seal";
  EXPECT_EQ(SealCell::nameText("Seal", 3), "Seal Lv.3");
}

// The effect lines read the row's own value lists, also where the row's list lengths disagree and
// the buff record built from it holds none of them.
TEST_F(AlbumScreens, SealEffectLinesReadTheRowsOwnValues)
{
  const auto list = [](std::initializer_list<Value> values) { return Value(ValueVector(values)); };
  // The row describes one text but two effect types and two values, and target_value3 is a single
  // number. One line must come out, with the 7 of the first value.
  BuffTables::overrideTable(bufftables::tableForBuffId(kSealBuff11),
                            {{std::to_string(kSealBuff11),
                              Value(ValueMap{{"des_type", list({Value(1)})},
                                             {"target_des", list({Value("Attack %s")})},
                                             {"target_type", list({Value(81), Value(97)})},
                                             {"target_value", list({Value(7), Value(1)})},
                                             {"target_value2", list({Value(0), Value(0)})},
                                             {"target_value3", list({Value(0)})}})}});
  const std::vector<std::string> lines = BuffEffectLines::of(kSealBuff11);
  // Cleared before the first ASSERT, which would otherwise leave the override in place for later
  // cases.
  BuffTables::clearOverrides();
  ASSERT_EQ(lines.size(), 1u);
  // The value is filled in with its sign and two spaces on either side. The expected text goes
  // through the same formatter, so the case is about the value and not about the filling.
  EXPECT_EQ(lines[0], SafeFormat::fill("Attack %s", {"  +7  "})) << "the row's 7, signed";
}

// Checks the whole way from the buff table to the labels on the album screen, and that a wrapped
// line pushes the next one down by its real height.
TEST_F(AlbumScreens, TheAlbumsSealCellHangsEachEffectLineBelowThePreviousOne)
{
  // Seal 11's buff with two effects: a long one that wraps over several rows, then a short one.
  std::string longText;
  // 12 times 27 characters make 324, far more than one row of the cell can hold.
  for (int i = 0; i < 12; ++i) longText += "Health rises by ten points ";
  const auto list = [](std::initializer_list<Value> values) { return Value(ValueVector(values)); };
  // The override must be in place before the screen is built, since the cell's labels get their
  // texts from this row. Neither text has a placeholder, so the second is expected word for word.
  BuffTables::overrideTable(bufftables::tableForBuffId(kSealBuff11),
                            {{std::to_string(kSealBuff11),
                              Value(ValueMap{{"des_type", list({Value(0), Value(0)})},
                                             {"target_des", list({Value(longText), Value("Attack +2")})},
                                             {"target_type", list({Value(97), Value(81)})},
                                             {"target_value", list({Value(10), Value(2)})},
                                             {"target_value2", list({Value(0), Value(0)})},
                                             {"target_value3", list({Value(0), Value(0)})}})}});
  album()->unlockSeal("11");
  PictureAlbumLayer* screen = PictureAlbumLayer::create(nullptr);
  ASSERT_NE(screen, nullptr);
  scene->addChild(screen, 999);
  driver.step(2);
  SealCell* cell = nullptr;
  // Held in a std::function because a lambda has no name by which to call itself. It walks the
  // whole tree and keeps the last seal cell it meets; with one seal unlocked there is one to find.
  std::function<void(Node*)> find = [&](Node* node) {
    if (auto* found = dynamic_cast<SealCell*>(node)) cell = found;
    for (Node* child : node->getChildren()) find(child);
  };
  find(screen);
  // The labels have their texts by now, so the override can go before the checks that may end the
  // case.
  BuffTables::clearOverrides();
  ASSERT_NE(cell, nullptr) << "the seal list shows seal 11";
  auto* name = dynamic_cast<Label*>(cell->getChildByName("SealName"));
  auto* first = dynamic_cast<Label*>(cell->getChildByTag(0));
  auto* second = dynamic_cast<Label*>(cell->getChildByTag(1));
  ASSERT_TRUE(name && first && second);
  EXPECT_EQ(cell->getChildByTag(2), nullptr);
  EXPECT_EQ(second->getString(), "Attack +2");
  const float h0 = first->getContentSize().height;
  const float h1 = second->getContentSize().height;
  EXPECT_GT(h0, 2 * h1) << "the long line wraps at the cell's width less 95";
  // The label wraps at 95 less than the cell's width: in a cell 453 wide the line may take up to
  // 358.
  EXPECT_LE(first->getContentSize().width, cell->getContentSize().width - 95);
  // The title bar and 14 points, then both lines; the name 12 below the top.
  const float bar = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_picturealbum_bg_2.png")->getOriginalSize().height;
  const float height = std::max(58.0f, bar + 14 + h0 + h1);
  EXPECT_FLOAT_EQ(cell->getContentSize().height, height);
  EXPECT_FLOAT_EQ(name->getPositionY(), height - 12);
  EXPECT_FLOAT_EQ(first->getPositionY(), height - 12 - 30);
  EXPECT_FLOAT_EQ(second->getPositionY(), height - 12 - 30 - h0) << "directly below the first line";
  EXPECT_FLOAT_EQ(second->getPositionX(), 101);
}

// Checks the rule behind the seal cells without building a screen: which look follows from the
// seal, the number of collected figures and the unlocked seals.
TEST_F(AlbumScreens, ASealLooksReadyOnlyWhenReachedAndItsPrerequisiteIsUnlocked)
{
  // A seal is written as its id, its stage and its album entry, so {12, 2, 1} is seal 12 at stage
  // 2 of entry 1.
  struct Case {
    paSeal seal;
    int collected;
    SealDetailsCell::Look look;
  };
  // With 31 unlocked, its row below shows that an unlocked seal stays unlocked at 0 collected
  // figures: the unlock is asked before the count.
  album()->unlockSeal("31");
  const std::vector<Case> cases{
      {{13, 3, 1}, 2, SealDetailsCell::Look::OutOfReach},  // stage ahead
      {{12, 2, 1}, 2, SealDetailsCell::Look::OutOfReach},  // prerequisite 11 locked
      {{11, 1, 1}, 1, SealDetailsCell::Look::Ready},
      {{11, 1, 1}, 0, SealDetailsCell::Look::OutOfReach},
      {{31, 0, 3}, 0, SealDetailsCell::Look::Unlocked},
      {{0, 0, 3}, 5, SealDetailsCell::Look::Unlocked},  // id 0 counts as unlocked, never ready
  };
  for (const Case& c : cases) EXPECT_EQ(SealDetailsCell::lookOf(c.seal, c.collected), c.look) << c.seal.sealId << "/" << c.collected;
  struct Skin {
    int album;
    const char* skin;
  };
  // Entries 1 to 4 have a skin each. 0 and 5 lie just outside that range on both sides and must
  // fall back to the ring.
  for (const Skin& s : {Skin{1, "shoes"}, Skin{2, "helmet"}, Skin{3, "weapon"}, Skin{4, "armor"}, Skin{0, "ring"}, Skin{5, "ring"}}) {
    EXPECT_STREQ(SealDetailsCell::readySkin(s.album), s.skin) << s.album;
  }
}

// Checks the figures' order on the details screen, and the list height and progress for an entry
// with nothing in it.
TEST_F(AlbumScreens, TheDetailsListHeroesByDescendingIdThenPetsAndNeverDivideByZero)
{
  // Kind 1 is a hero's race and kind 2 a pet. The entry mixes both and has its heroes out of
  // order, so the expected order cannot come from the sheet as it stands.
  album()->useTables({{"7", Value(albumEntry("2,101;1,100;1,106;2,102;1,104", "", ""))}, {"8", Value(albumEntry("", "", ""))}}, {});
  album()->loadAlbumData();
  PictureDetailsLayer* details = PictureDetailsLayer::create(record(7), nullptr);
  ASSERT_NE(details, nullptr);
  std::vector<std::pair<std::pair<float, float>, int>> placed;
  for (Node* child : details->getFigureList()->getContainer()->getChildren().at(0)->getChildren()) {
    // Height grows upwards, so the negated height sorts the top row first and the x position then
    // sorts each row from left to right. The sorted pairs give the order in which a player reads
    // the cells.
    if (auto* cell = dynamic_cast<StandBabyCell*>(child)) placed.push_back({{-cell->getPositionY(), cell->getPositionX()}, cell->getFigureId()});
  }
  std::sort(placed.begin(), placed.end());
  std::vector<int> order;
  for (const auto& p : placed) order.push_back(p.second);
  EXPECT_EQ(order, (std::vector<int>{106, 104, 100, 101, 102}));
  // Five figures at two a row need 3 rows: 14 + 253 * 3 = 773. No figures still count as one row,
  // 14 + 253 = 267, which is below the list's least height.
  EXPECT_FLOAT_EQ(PictureDetailsLayer::listHeight(5), 14 + 253 * 3);
  EXPECT_FLOAT_EQ(PictureDetailsLayer::listHeight(0), PictureDetailsLayer::kListHeight) << "one row of 267 raised to 358";
  EXPECT_FLOAT_EQ(PictureDetailsLayer::progressPercent(2, 3), 200.0f / 3);
  // Dividing 0 by 0 in floating point gives a value that is not a number, so an entry without
  // figures needs an answer of its own.
  EXPECT_FLOAT_EQ(PictureDetailsLayer::progressPercent(0, 0), 0) << "no 0/0";
  PictureDetailsLayer* empty = PictureDetailsLayer::create(record(8), nullptr);
  ASSERT_NE(empty, nullptr);
  // The same empty entry seen through the screen: its bar is there and stands at 0.
  EXPECT_EQ(dynamic_cast<ProgressTimer*>(empty->getSealPanel()->getChildren().at(0)->getChildByName("SealBar"))->getPercentage(), 0);
}

// Follows one seal from ready to unlocked: a cancelled touch, a touch on a locked neighbour, the
// tap that counts, the saved row, the result dialog and the rebuilt screen.
TEST_F(AlbumScreens, TappingAReadySealUnlocksItAndShowsTheResult)
{
  // Two of three pets reach stages 1 and 2 but not 3, and fill the bar to 200 / 3, about 66.7
  // percent. Seal 12 has its stage but still waits for seal 11.
  ownPets({101, 102});
  int closed = 0;
  PictureDetailsLayer* details = PictureDetailsLayer::create(record(1), [&closed] { ++closed; });
  ASSERT_NE(details, nullptr);
  scene->addChild(details, 999);
  driver.step(2);
  Node* image = details->getSealPanel()->getChildren().at(0);
  EXPECT_NE(image->getChildByName("Marker2")->getChildByName("Reached"), nullptr);
  EXPECT_EQ(image->getChildByName("Marker3")->getChildByName("Reached"), nullptr);
  EXPECT_FLOAT_EQ(dynamic_cast<ProgressTimer*>(image->getChildByName("SealBar"))->getPercentage(), 200.0f / 3);
  auto* ready = dynamic_cast<SealDetailsCell*>(image->getChildByName("Seal11"));
  auto* locked = dynamic_cast<SealDetailsCell*>(image->getChildByName("Seal12"));
  ASSERT_TRUE(ready && locked);
  EXPECT_TRUE(ready->isReady());
  EXPECT_FALSE(locked->isReady()) << "its prerequisite is locked";
  // Touching shows the tooltip while the finger stays down; a drag cancels the unlock.
  const Vec2 at = image->convertToWorldSpace(ready->getPosition());
  driver.touchDown(at);
  driver.step(1);
  ASSERT_NE(ready->getTooltip(), nullptr);
  {
    // The tooltip's box: insets 10 from its lower left to the image's far edges.
    ui::Scale9Sprite* box = nullptr;
    // Takes the first stretched sprite among the tooltip's children and keeps it; later ones do
    // not replace it.
    for (Node* child : ready->getTooltip()->getChildren()) box = box ? box : dynamic_cast<ui::Scale9Sprite*>(child);
    ASSERT_NE(box, nullptr);
    const Size image = Sprite::createWithSpriteFrameName("ui_picturealbum_bg_7.png")->getContentSize();
    EXPECT_TRUE(box->getCapInsets().equals(Rect(10, 10, image.width - 10, image.height - 10)));
  }
  // Both moves are measured from the point first touched and do not add up: 9 points away still
  // counts as a touch, 10 points away cancels it.
  driver.touchMove(at + Vec2(9, 0));
  driver.step(1);
  EXPECT_NE(ready->getTooltip(), nullptr) << "9 points is still a touch";
  driver.touchMove(at + Vec2(10, 0));
  driver.step(1);
  EXPECT_EQ(ready->getTooltip(), nullptr) << "10 points away hides the tooltip";
  // Lifting the finger after the cancelled touch must do nothing, so the list of unlocked seals is
  // still empty.
  driver.touchUp(at + Vec2(10, 0));
  driver.step(2);
  EXPECT_EQ(album()->getUnlockedSeals(), "");
  EXPECT_EQ(closed, 0) << "the drag ended inside the frame";
  // A grey seal shows its tooltip while touched and hides it on release.
  const Vec2 lockedAt = image->convertToWorldSpace(locked->getPosition());
  driver.touchDown(lockedAt);
  driver.step(1);
  EXPECT_NE(locked->getTooltip(), nullptr);
  driver.touchUp(lockedAt);
  driver.step(1);
  EXPECT_EQ(locked->getTooltip(), nullptr);
  EXPECT_EQ(album()->getUnlockedSeals(), "");
  driver.tap(at);
  driver.step(3);
  EXPECT_EQ(album()->getUnlockedSeals(), "11");
  // Asks the database as well as the manager, since an unlock that stays in memory would be lost
  // with the next load.
  EXPECT_EQ(query("select sealId from picture_album_table"), "11");
  // Compared with a fresh lookup, so the screen must have moved on to the album's current record
  // after the unlock.
  EXPECT_EQ(details->getRecord(), record(1)) << "the record of the rebuild";
  EXPECT_NE(driver.findNode("SealResultCell"), nullptr);
  // The result dialog is its title banner with the new seal: no message under the title.
  auto* result = dynamic_cast<TipsLayer*>(driver.findNode("SealResult"));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->getChildByName("Content"), nullptr);
  EXPECT_EQ(result->contentLabel, nullptr);
  auto* heading = dynamic_cast<Label*>(result->getChildByName("title"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->getString(), LocalString::getLocalString("700067"));
  // The figure list's two edges are pictures of their own.
  for (const char* image : {"ui_picturealbum_up.png", "ui_picturealbum_up2.png"}) {
    auto* edge = dynamic_cast<Sprite*>(details->getChildByName("DetailsFrame")->getChildByName(image));
    ASSERT_NE(edge, nullptr) << image;
    EXPECT_TRUE(drawsOwnPicture(edge->getTexture(), image)) << image;
  }
  // The unlock rebuilds the panel, so the seal is looked up from the screen again; image, ready
  // and locked belong to the old panel. Seal 12 has its 2 pets and now its prerequisite too.
  auto* next = dynamic_cast<SealDetailsCell*>(details->getSealPanel()->getChildren().at(0)->getChildByName("Seal12"));
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->isReady()) << "the rebuilt panel offers the next seal";
}

// Tries the overlay with a tap inside the frame, a drag outside it and a tap outside it. Only the
// last may close it.
TEST_F(AlbumScreens, TheSealOverlayClosesOnATapOutsideItsFrameOnly)
{
  auto* overlay = SealDetailedAttributesLayer::create();
  ASSERT_NE(overlay, nullptr);
  // Closing takes the overlay out of the scene, which gives up the scene's reference. This extra
  // one keeps the object alive for the last getParent check, and the release at the end gives it
  // back.
  overlay->retain();
  scene->addChild(overlay, 999);
  driver.step(1);
  EXPECT_NE(driver.findNode("NoSealText"), nullptr) << "no seal unlocked anywhere";
  const Size window = Director::getInstance()->getWinSize();
  const Size frame = overlay->getChildByName("SealAttributesFrame")->getContentSize();
  // On the frame by its title, clear of the seal list (whose scroll view takes its own touches).
  const Vec2 inside(window.width / 2, window.height / 2 + frame.height / 2 - 20);
  const Vec2 outside(window.width / 2, window.height / 2 + frame.height / 2 + 5);
  // The point 5 above the frame has to be on the window, or the outside touches would test
  // nothing.
  ASSERT_LT(outside.y, window.height) << "room above the frame";
  driver.tap(inside);
  driver.step(1);
  EXPECT_NE(overlay->getParent(), nullptr) << "a tap inside the frame";
  driver.touchDown(outside);
  driver.step(1);
  driver.touchMove(outside + Vec2(10, 0));
  driver.touchUp(outside + Vec2(10, 0));
  driver.step(1);
  EXPECT_NE(overlay->getParent(), nullptr) << "a drag of 10 points";
  // The same touch as before with 9 points instead of 10, which pins the limit from its other
  // side.
  driver.touchDown(outside);
  driver.step(1);
  driver.touchMove(outside + Vec2(9, 0));
  driver.touchUp(outside + Vec2(9, 0));
  driver.step(1);
  EXPECT_EQ(overlay->getParent(), nullptr) << "a tap outside closes it";
  overlay->release();
}

// An album without entries must still open: its list stays empty, its seal panel shows the text
// for no seals, and no progress text appears.
TEST_F(AlbumScreens, AnEmptyAlbumDrawsItsBoardWithoutCards)
{
  album()->useTables({}, {});
  PictureAlbumLayer* screen = PictureAlbumLayer::create(nullptr);
  ASSERT_NE(screen, nullptr);
  scene->addChild(screen, 999);
  // Runs 30 frames before looking, so that cards added over several frames would be noticed too.
  driver.step(30);
  EXPECT_TRUE(screen->getListView()->getContainer()->getChildren().empty());
  // A ScrollView reports its container's size as its content size, so this is the least height of
  // the scrolled area, not the visible window.
  EXPECT_FLOAT_EQ(screen->getListView()->getContentSize().height, PictureAlbumLayer::kListHeight);
  EXPECT_NE(driver.findNode("NoSealText"), nullptr);
  EXPECT_EQ(driver.findNode("AlbumProgress"), nullptr) << "no 0/0 anywhere";
}

// Runs the screens once for each language, with the bundle's own album in place of the fixture
// tables.
class AlbumScreenLanguages : public AlbumScreens, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The locale comes first, then the loaded texts are dropped, and only then does the base set
    // up, so any text it looks up is already in the case's language.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    AlbumScreens::SetUp();
    // The bundle's album.
    PicturealbumManager::clearInstance();
  }
  void TearDown() override
  {
    AlbumScreens::TearDown();
    // Dropped last, so the next case does not find this language's texts still loaded.
    LocalString::reset();
  }
  // As a member it exists before SetUp and until after TearDown, so the application object is
  // there for the whole case.
  AppDelegate app;
};

// Takes a checked picture of each of the three screens and adds layout rules that must hold
// whatever the length of the translated words.
TEST_P(AlbumScreenLanguages, TheAlbumItsDetailsAndTheSealOverlayPassTheScreenCheck)
{
  ownPets({101, 102});
  album()->loadAlbumData();
  // This id belongs to the bundle's album; the fixture's seals went away with the instance that
  // SetUp cleared.
  album()->unlockSeal("24011");
  PictureAlbumLayer* screen = PictureAlbumLayer::create(nullptr);
  ASSERT_NE(screen, nullptr);
  scene->addChild(screen, 999);
  test_support::checkShot(driver, "album_board", GetParam().code, 40);
  // The seals' and the pictures' headings each stand on a plate of their own, their words inside it,
  // the plates apart and clear of the list.
  std::vector<cocos2d::Rect> plates;
  for (const char* heading : {"AlbumHeading522002", "AlbumHeading522001"}) {
    auto* words = dynamic_cast<Label*>(driver.findNode(heading));
    ASSERT_NE(words, nullptr) << heading;
    auto* plate = dynamic_cast<Sprite*>(words->getParent());
    ASSERT_NE(plate, nullptr) << heading;
    EXPECT_EQ(plate->getName(), PictureAlbumLayer::kHeadingPlate);
    EXPECT_TRUE(plate->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(PictureAlbumLayer::kHeadingPlate)));
    // The words are a child of the plate, so their box is already in the plate's coordinates and
    // must lie between 0 and the plate's size.
    const cocos2d::Rect box = words->getBoundingBox();
    EXPECT_TRUE(box.getMinX() >= 0 && box.getMinY() >= 0 && box.getMaxX() <= plate->getContentSize().width &&
                box.getMaxY() <= plate->getContentSize().height)
        << heading << " leaves its plate";
    // The plates are compared with each other and with the list, which may have other parents, so
    // their corners are converted to world coordinates first.
    const Vec2 low = plate->getParent()->convertToWorldSpace(plate->getBoundingBox().origin);
    plates.emplace_back(low, plate->getBoundingBox().size);
  }
  ASSERT_EQ(plates.size(), 2u);
  EXPECT_FALSE(plates[0].intersectsRect(plates[1]));
  extension::ScrollView* list = screen->getListView();
  // Uses the view size, the visible window of the list; its content size would take in cards
  // scrolled out of sight.
  const cocos2d::Rect listBox(list->getParent()->convertToWorldSpace(list->getPosition()), list->getViewSize());
  for (const cocos2d::Rect& plate : plates) EXPECT_FALSE(plate.intersectsRect(listBox));
  PictureDetailsLayer* details = PictureDetailsLayer::create(album()->getPictureAlbumDataById(1), nullptr);
  scene->addChild(details, 999);
  test_support::checkShot(driver, "album_details", GetParam().code);
  // Both screens leave the scene before the overlay comes, so its picture is not mixed with theirs
  // and the SealName found below is the overlay's.
  details->removeFromParent();
  screen->removeFromParent();
  auto* seals = SealDetailedAttributesLayer::create();
  scene->addChild(seals, 999);
  test_support::checkShot(driver, "album_seals", GetParam().code);
  auto* sealName = dynamic_cast<Label*>(driver.findNode("SealName"));
  ASSERT_NE(sealName, nullptr);
  // The level reads "等级." in simplified Chinese, "Lv." in every other language.
  const bool simplified = std::string(GetParam().code) == "zh";
  EXPECT_NE(sealName->getString().find(simplified ? " 等级." : " Lv."), std::string::npos) << sealName->getString();
  if (simplified) {
    // Finding the Chinese word is not enough: a name that carried both forms would pass the check
    // above.
    EXPECT_EQ(sealName->getString().find("Lv."), std::string::npos);
  }
}

// Makes one case of each language in the shared list, so a language added there is checked here
// without a change.
INSTANTIATE_TEST_SUITE_P(Languages, AlbumScreenLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
