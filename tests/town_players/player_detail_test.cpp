// Another player's detail screen: its rows, the deepest floor text, the first piece selected, the
// taps that select and close, and the screen check in English and Chinese.
#include "../support/FreshGameTables.h"
#include "../support/TestLanguages.h"

#include "actors/Hero.h"
#include "bag/HeroPanel.h"
#include "hero/GamePlayerDetailLayer.h"
#include "items/GoodsDetailBox.h"
#include "net/AVCloudManagerC.h"
#include "net/CloudStorageManager.h"
#include "state/GameController.h"
#include "items/EquipmentData.h"
#include "items/GoodsView.h"
#include "hero/GamePlayer.h"
#include "ui/LocalString.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/TestDriver.h"

#include <filesystem>

// Each test fills a GamePlayer record, opens a GamePlayerDetailLayer on it and reads the result
// back from labels, positions, the selection and simulated touches. The fixture starts a scene and
// a record with no equipment. A test makes its own changes to the record before open() builds the
// layer and runs two frames, so the checks see a screen that has already been stepped. The string
// table, the game controller's online mode and the cloud bridge's pending request are shared
// beyond one test, so the tests that depend on them reset or restore them.
USING_NS_CC;

namespace {

// Expected texts are looked up by id rather than written out, so the same comparisons hold in
// whichever language is loaded.
std::string text(int id)
{
  return LocalString::getLocalString(std::to_string(id));
}

class PlayerDetail : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    Hero::installAsDisplayFigures();
    HeroPanel::installAsGoodsPanel();
    scene = Scene::create();
    driver.runWithScene(scene);
    player = GamePlayer::create();
    // create() returns an autoreleased object, as is usual in cocos2d-x. This reference keeps the
    // record alive across the stepped frames until TearDown gives it back.
    player->retain();
    player->setNickName("Ada of the North");
    player->setCharacterLevel(21);
    player->setTotalGameFloor(519);
    // Normal 100 and nightmare 70, with no devil or purgatory floor set, make nightmare the
    // hardest difficulty reached; the floor row's expected text relies on this.
    player->setMaxGameFloorNormal(100);
    player->setMaxGameFloorNightmare(70);
    player->setMonsterKillCount(6883);
    player->setWealth(255404);
    player->setAchievementPoint(340);
  }
  void TearDown() override { player->release(); }

  // Pieces of the normal mode, the list in the given order.
  void wear(std::initializer_list<int> ids)
  {
    Vector<GoodsData*> worn;
    for (int id : ids) {
      if (EquipmentData* piece = EquipmentData::create(1, id, false, true)) worn.pushBack(piece);
    }
    // An id that yields no piece is skipped in the loop and shows up here as a size mismatch. The
    // assertion leaves only this helper, not the calling test, and the record then keeps the
    // equipment it had.
    ASSERT_EQ(worn.size(), ids.size());
    player->setEquipments(worn);
  }
  GamePlayerDetailLayer* open()
  {
    // A failed create comes back as null, so callers assert on the result before using it. Every
    // call adds a further layer to the same scene; a test that opens several in a loop removes
    // each one before the next.
    GamePlayerDetailLayer* layer = GamePlayerDetailLayer::create(player);
    if (layer) scene->addChild(layer);
    driver.step(2);
    return layer;
  }
  Vec2 centre(const Rect& rect) const { return Vec2(rect.getMidX(), rect.getMidY()); }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  GamePlayer* player = nullptr;
};

TEST_F(PlayerDetail, DeepestFloorNamesTheHardestDifficultyReached)
{
  struct Case {
    int normal, nightmare, devil, purgatory;
    std::string shown;
  };
  // The hardest difficulty with a floor above zero wins, however deep the easier ones go, and
  // normal is shown without a name. For 100/0/40/0 purgatory is 0, so devil's 40 is shown with its
  // name, although nightmare was never entered and normal is deeper. With four zeros the text is a
  // plain 0.
  const Case cases[] = {
      {37, 0, 0, 0, "37"},
      {0, 0, 0, 0, "0"},
      {100, 12, 0, 0, "(" + text(912036) + ") 12"},
      {100, 100, 7, 0, "(" + text(912143) + ") 7"},
      {100, 100, 100, 1, "(" + text(912162) + ") 1"},
      {100, 0, 40, 0, "(" + text(912143) + ") 40"},
      {100, 0, 9, 1, "(" + text(912162) + ") 1"},   // purgatory 1 beats a deeper devil floor
      {100, 9, 1, 0, "(" + text(912143) + ") 1"},
      {100, 1, 0, 0, "(" + text(912036) + ") 1"},
  };
  for (const Case& c : cases) {
    // All four floors are set for every case because the record is shared by the loop; a floor
    // left out would carry over from the case before.
    player->setMaxGameFloorNormal(c.normal);
    player->setMaxGameFloorNightmare(c.nightmare);
    player->setMaxGameFloorDevil(c.devil);
    player->setMaxGameFloorPurgatory(c.purgatory);
    EXPECT_EQ(GamePlayerDetailLayer::deepestFloorText(*player), c.shown)
        << c.normal << "/" << c.nightmare << "/" << c.devil << "/" << c.purgatory;
  }
  // Both sides of the comparisons above use the same lookup, so they would still agree if it
  // merely gave back the id. This check rules that out for one of the names.
  EXPECT_NE(text(912036), "912036") << "the difficulty names have texts";
}

TEST_F(PlayerDetail, RowsShowTheRecordBottomRowFirst)
{
  GamePlayerDetailLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getNameLabel()->getString(), "Ada of the North");
  EXPECT_EQ(layer->getLevelLabel()->getString(), "21");
  const Size info = layer->getInfoNode()->getContentSize();
  const Size paper = layer->getPaper()->getContentSize();
  EXPECT_FLOAT_EQ(info.width, 0.78f * paper.width);
  EXPECT_FLOAT_EQ(info.height, 0.25f * paper.height);
  // The cast drops the fraction, so rows sit at whole points: an info height of 203 gives 40, and
  // the rows start at 0, 40, 80, 120 and 160.
  const int rowHeight = static_cast<int>(info.height / 5);
  struct Row {
    int title;
    std::string value;
  };
  // Index 0 is the lowest row, since y grows with the index. The title ids run downwards but skip
  // 521025, so they are listed instead of being computed from the index.
  const Row rows[] = {{521028, "519"},
                      {521027, "(" + text(912036) + ") 70"},
                      {521026, "6883"},
                      {521024, "255404"},
                      {521023, "340"}};
  ASSERT_EQ(layer->getValueLabels().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    auto* title = dynamic_cast<Label*>(layer->getInfoNode()->getChildByName("PlayerDetailTitle" + std::to_string(i)));
    ASSERT_NE(title, nullptr) << i;
    EXPECT_EQ(title->getString(), text(rows[i].title)) << i;
    EXPECT_EQ(title->getPosition(), Vec2(0, static_cast<float>(rowHeight * i))) << i;
    EXPECT_EQ(title->getAnchorPoint(), Vec2::ZERO);
    Label* value = layer->getValueLabels().at(i);
    EXPECT_EQ(value->getString(), rows[i].value) << i;
    EXPECT_EQ(value->getPosition(), Vec2(info.width, static_cast<float>(rowHeight * i))) << i;
    EXPECT_EQ(value->getAnchorPoint(), Vec2(1, 0));
  }
  // This test never calls wear(), so there is no piece to select and no mark to place.
  EXPECT_EQ(layer->getSelectedView(), nullptr) << "no equipment selects nothing";
  EXPECT_EQ(layer->getSelectEffect(), nullptr);
}

// The piece of the lowest equipment slot number (goods id / 10000) is selected first, whatever the
// record's order and the panel's order of its slots.
TEST_F(PlayerDetail, TheLowestSlotIsSelectedFirstWhateverTheListOrder)
{
  // Dividing by 10000 gives the first list the slots 8, 7, 3, 2 and 1, so 10000 wins although it
  // comes last. The third list has 7, 3 and 2 and no slot 1, so 20001 is selected.
  const struct {
    std::initializer_list<int> worn;
    int first;
  } cases[] = {{{80001, 70001, 30000, 20001, 10000}, 10000}, {{20001, 80001, 10000}, 10000}, {{70001, 30000, 20001}, 20001},
               {{80001, 30000}, 30000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    wear(c.worn);
    GamePlayerDetailLayer* detail = open();
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->getSelectedView(), nullptr);
    EXPECT_EQ(detail->getSelectedView()->getGoodsData()->getGoodsId(), c.first);
    detail->removeFromParent();
  }
  wear({80001, 70001, 30000, 20001, 10000});
  GamePlayerDetailLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getHeroPanel()->getAdapter().size(), 5u);
  ASSERT_NE(layer->getSelectedView(), nullptr);
  EXPECT_EQ(layer->getSelectedView()->getGoodsData()->getGoodsId(), 10000);
  ASSERT_NE(layer->getSelectEffect(), nullptr);
  // The mark's position is taken as local to the layer and converted, because it is compared with
  // a view rectangle in world coordinates. Half a point of difference is allowed.
  const Vec2 mark = layer->convertToWorldSpace(layer->getSelectEffect()->getPosition());
  EXPECT_LT(mark.distance(centre(GamePlayerDetailLayer::viewRect(layer->getSelectedView()))), 0.5f);
  // The mark is the effect's skeleton at 0.8 of its size.
  auto* unscaled = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", 1.0f);
  ASSERT_NE(unscaled, nullptr);
  // A zero-length update applies the pose without moving the animation on, so the bounding box can
  // be measured.
  unscaled->update(0);
  const Size full = unscaled->getBoundingBox().size;
  ASSERT_GT(full.width, 0);
  // The tolerance is one percent of the unscaled size: for a full width of 200 the mark may
  // measure 158 to 162.
  EXPECT_NEAR(layer->getSelectEffect()->getBoundingBox().size.width, 0.8f * full.width, 0.01f * full.width);
  EXPECT_NEAR(layer->getSelectEffect()->getBoundingBox().size.height, 0.8f * full.height, 0.01f * full.height);
}

// The figure wears the record's face parts.
TEST_F(PlayerDetail, TheFigureWearsTheRecordsFace)
{
  player->setModelEye(1003);
  player->setModelMouth(2005);
  player->setModelHelm(2987);
  GamePlayerDetailLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  auto* hero = dynamic_cast<Hero*>(layer->getHero());
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->getEyeId(), 1003);
  EXPECT_EQ(hero->getMouthId(), 2005);
  EXPECT_EQ(hero->getHelmId(), 2987);
}

// The banner tops the paper with the level at its left end and the name in its middle.
TEST_F(PlayerDetail, TheBannerCarriesTheLevelAtItsLeftAndTheNameInItsMiddle)
{
  GamePlayerDetailLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  const Size paper = layer->getPaper()->getContentSize();
  Sprite* banner = layer->getBanner();
  EXPECT_EQ(banner->getParent(), layer->getPaper());
  EXPECT_EQ(banner->getPosition(), Vec2(0.5f * paper.width, 0.9f * paper.height));
  Label* level = layer->getLevelLabel();
  EXPECT_EQ(level->getParent(), banner);
  EXPECT_EQ(level->getPosition(), Vec2(50, 25));
  EXPECT_EQ(level->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(level->getColor(), Color3B(57, 42, 0));
  EXPECT_FLOAT_EQ(level->getScale(), 0.7f);
  Label* name = layer->getNameLabel();
  // The bounding box includes the banner's own scale, unlike its content size. For a box of 400 by
  // 50 the name would be expected at (210, 25).
  const Size box = banner->getBoundingBox().size;
  EXPECT_EQ(name->getParent(), banner);
  EXPECT_EQ(name->getPosition(), Vec2(0.525f * box.width, 0.5f * box.height));
  EXPECT_EQ(name->getTextColor(), Color4B(57, 42, 0, 255));
  EXPECT_FLOAT_EQ(name->getMaxLineWidth(), 350);
}

TEST_F(PlayerDetail, TapsSelectPiecesAndOnlyATapOutsideThePaperCloses)
{
  wear({10000, 20001, 30000});
  GamePlayerDetailLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  // The last tap takes the layer out of the scene, which drops the scene's reference. This one
  // keeps the layer valid for the final getParent() check and is released after it.
  layer->retain();
  const auto& views = layer->getHeroPanel()->getAdapter();
  ASSERT_EQ(views.size(), 3u);
  GoodsView* first = layer->getSelectedView();
  // The panel's order of views is not tied to which piece is selected first, so the other piece is
  // found by comparison instead of by a fixed index.
  GoodsView* other = views.at(0) == first ? views.at(1) : views.at(0);
  ASSERT_NE(layer->getDetailBox()->getLockMenu(), nullptr);
  EXPECT_FALSE(layer->getDetailBox()->getLockMenu()->isVisible()) << "the first piece's build";
  const Vec2 onFirst = centre(GamePlayerDetailLayer::viewRect(first));
  const Vec2 onOther = centre(GamePlayerDetailLayer::viewRect(other));

  // The drag starts on the piece that is already selected, so an unchanged selection shows that
  // lifting over another piece does not pick it.
  driver.touchDown(onFirst);
  driver.touchMove(onOther);
  driver.touchUp(onOther);
  EXPECT_EQ(layer->getSelectedView(), first) << "from one piece to another selects neither";
  driver.tap(onOther);
  EXPECT_EQ(layer->getSelectedView(), other);
  // Another player's goods cannot be locked: each build of the detail box, the first one and
  // the tap's, hides its lock button.
  ASSERT_NE(layer->getDetailBox()->getLockMenu(), nullptr);
  EXPECT_FALSE(layer->getDetailBox()->getLockMenu()->isVisible());

  const Rect paper = layer->getPaper()->getBoundingBox();
  // The two points lie 5 above and 5 below the paper's lower edge: with the edge at 60 they are at
  // 65 and 55. The assertion below makes sure that the outer point is still on the screen.
  const Vec2 inside(paper.getMidX(), paper.getMinY() + 5);
  const Vec2 outside(paper.getMidX(), paper.getMinY() - 5);
  ASSERT_GT(outside.y, 0) << "the paper leaves room below it";
  driver.touchDown(inside);
  driver.touchMove(outside);
  driver.touchUp(outside);
  EXPECT_EQ(layer->getParent(), scene) << "started on the paper";
  driver.touchDown(outside);
  driver.touchMove(inside);
  driver.touchUp(inside);
  EXPECT_EQ(layer->getParent(), scene) << "ended on the paper";
  EXPECT_EQ(layer->getSelectedView(), other);
  // Both drags across the edge left the layer open, so closing takes a touch that begins and ends
  // outside the paper.
  driver.tap(outside);
  EXPECT_EQ(layer->getParent(), nullptr);
  layer->release();
}

class PlayerDetailLanguages : public PlayerDetail, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The locale is chosen and the loaded texts are dropped before the base SetUp, so that what it
    // and the screen look up comes in this run's language. TearDown drops the texts again, so the
    // next test does not inherit them.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    PlayerDetail::SetUp();
  }
  void TearDown() override
  {
    PlayerDetail::TearDown();
    LocalString::reset();
  }
  AppDelegate app;
};

TEST_P(PlayerDetailLanguages, TheScreenPassesTheScreenCheckWithItsLanguagesBanner)
{
  wear({10000, 20001, 30000, 70001, 80001, 250005});
  GamePlayerDetailLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  driver.step(5);
  // Only Chinese has a banner frame of its own here; every other language in the list is expected
  // to show the common one.
  const bool chinese = std::string(GetParam().code) == "zh";
  const char* banner = chinese ? "ui_herodetail_line_up_bs.png" : "ui_herodetail_line_up.png";
  SpriteFrame* expected = SpriteFrameCache::getInstance()->getSpriteFrameByName(banner);
  ASSERT_NE(expected, nullptr);
  EXPECT_TRUE(layer->getBanner()->isFrameDisplayed(expected)) << banner;
  const std::string folder = VORN_TEST_OUTPUT;
  std::filesystem::create_directories(folder);
  driver.saveFrame(folder + "/player_detail_" + GetParam().code + ".png");
  // The player's name is what that player typed.
  cocos2d::testing::ScreenCheck::Expect expect;
  if (auto* name = dynamic_cast<Label*>(driver.findNode("PlayerDetailName"))) expect.foreignTexts.push_back(name->getString());
  std::string faults;
  // The faults are joined into one message, so a single failure lists everything the check found
  // on that screen.
  for (const std::string& fault : driver.checkScreen(expect)) faults += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults;
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayerDetailLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

// Outside the leaderboard mode the screen asks the cloud bridge for the player it shows, and
// leaving the scene withdraws that request; in the leaderboard mode it asks nothing.
TEST_F(PlayerDetail, TheScreenAsksTheCloudForItsPlayerOutsideLeaderboardModeAndCancelsOnExit)
{
  AVCloudManagerC* bridge = AVCloudManagerC::getInstance();
  GameController* game = GameController::getInstance();
  // The controller is shared with other tests, so its mode is remembered here and put back after
  // the loop.
  const int mode = game->getOnlineMode();
  player->setUsername("ada");
  for (int online : {0, CloudStorageManager::kLeaderboardMode}) {
    SCOPED_TRACE(online);
    game->setOnlineMode(online);
    // Any request still pending is withdrawn first, so a callback found after open() can only come
    // from this layer.
    bridge->cancelGettingPlayer();
    GamePlayerDetailLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(bridge->hasPlayersCallback(), online != CloudStorageManager::kLeaderboardMode);
    // Removing the layer from the running scene triggers its exit. In mode 0 this must clear the
    // request just seen; in leaderboard mode there was none, and none may appear.
    layer->removeFromParent();
    EXPECT_FALSE(bridge->hasPlayersCallback()) << "leaving the scene cancels";
  }
  game->setOnlineMode(mode);
}
