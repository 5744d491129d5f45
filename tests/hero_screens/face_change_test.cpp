// The paid face change: the saved face on open, the button's state, paying with diamonds, and
// leaving without a change.
#include "../state/StateTestSupport.h"
#include "../support/FreshGameTables.h"
#include "../support/KillChild.h"
#include "../support/TestLanguages.h"

#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"
#include "hero/CreateCharacterCell.h"
#include "hero/HeroManager.h"
#include "hero/PayFaceChange.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <filesystem>

// Opens the paid face dialog in a running scene, steps its selectors, presses its button and
// compares the face, the tokens and the diamonds afterwards. The fixture saves the known face
// 1002,2985,2003 and removes the tokens, so a test sets its own balance first and then calls
// open(). The hero manager's fields, the hero_model row and the balances are shared by the
// process, which is why setup and cleanup go through the real managers. Two tests run the same
// change in a child process that is killed, and work out the expected mouth from the amount spent.
USING_NS_CC;

namespace {

// The default race offers the eyes 1001;1002;1003;1005, the hair 2983;2985;2987;2989 and the
// mouths 2001;2002;2003;2005.
class FaceChange : public ::testing::Test {
 protected:
  // The order matters: the managers create their tables after the fresh ones are opened, and
  // dropTokens() needs the tables of EquipmentManager. A failed ASSERT here leaves SetUp, and
  // GoogleTest then skips the test body but still runs TearDown.
  void SetUp() override
  {
    openFreshGameTables();
    Hero::installAsDisplayFigures();
    ZevuziDodOrazeru::resetInstance();
    ASSERT_TRUE(HeroManager::getInstance()->createTables());
    // The arguments are eye, hair and mouth, the same order in which savedFace() prints them. The
    // hair is kept in the field called modelHelm.
    ASSERT_TRUE(HeroManager::getInstance()->setHeroModel(1002, 2985, 2003));
    ASSERT_TRUE(EquipmentManager::getInstance()->createTables());
    dropTokens();
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  // The dialog is retained because paying or tapping outside takes it off the scene, and the tests
  // still call getParent() on it after that. Only the latest dialog is held: a second open() gives
  // up the earlier reference, so don't use the old pointer after it.
  PayFaceChange* open()
  {
    PayFaceChange* dialog = PayFaceChange::create();
    dialog->retain();
    if (held) held->release();
    held = dialog;
    scene->addChild(dialog, PayFaceChange::kZOrder);
    driver.step(2);
    return dialog;
  }
  // Tokens are dropped again so that the next test in this process doesn't pay with leftovers.
  // Diamonds stay as they are, so a test that depends on the balance has to call setDiamonds()
  // itself.
  void TearDown() override
  {
    if (held) held->release();
    dropTokens();
  }
  static ItemData* token() { return EquipmentManager::getInstance()->findItemData(1, PayFaceChange::kTokenId, false); }
  static void dropTokens()
  {
    // Each pass gives back one whole stack, so the loop also clears tokens spread over several
    // stacks. Without the break, a refused reduceItem() would find the same stack again and loop
    // forever.
    while (ItemData* owned = token()) {
      if (!EquipmentManager::getInstance()->reduceItem(owned, owned->getHaveNum())) break;
    }
  }
  // The count is set on one goods record before it is added, so even 100000 tokens take a single
  // addGoods() call. ASSERT macros need a void function and leave only this helper, not the test
  // that called it.
  static void giveTokens(int count)
  {
    EquipmentManager* goods = EquipmentManager::getInstance();
    GoodsData* made = goods->createGoodsData(1, PayFaceChange::kTokenId, true, false);
    ASSERT_NE(made, nullptr) << "the token is in the item table";
    made->setHaveNumRaw(count);
    ASSERT_TRUE(goods->addGoods(1, made, true));
  }
  // Adds the difference to the present balance, so the result doesn't depend on earlier tests:
  // with 1000 held and 300 wanted it adds -700.
  void setDiamonds(int amount)
  {
    GameController* game = GameController::getInstance();
    game->addDiamond(amount - game->getDiamond("VornMaster.db"));
  }
  // Looks only at direct children of the scene and returns the first match, or null when no tips
  // dialog is up.
  TipsLayer* dialogOnScene() const
  {
    for (Node* child : scene->getChildren()) {
      if (auto* tips = dynamic_cast<TipsLayer*>(child)) return tips;
    }
    return nullptr;
  }
  // Reads the manager's fields in memory, not the database. Tests that must prove the face was
  // stored query hero_model as well.
  static std::string savedFace()
  {
    HeroManager* heroes = HeroManager::getInstance();
    return std::to_string(heroes->modelEye) + "," + std::to_string(heroes->modelHelm) + "," + std::to_string(heroes->modelMouth);
  }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  // Owns one reference, or is null until the first open().
  PayFaceChange* held = nullptr;
};

TEST_F(FaceChange, OpensOnTheSavedFaceAndEnablesTheButtonOnlyForAnotherFace)
{
  PayFaceChange* dialog = open();
  ASSERT_EQ(dialog->getCells().size(), 3u);
  // The selectors count their positions from 1.
  EXPECT_EQ(dialog->getCells()[0]->getPosition1(), 2) << "hair 2985 is the second hair";
  EXPECT_EQ(dialog->getCells()[1]->getPosition1(), 2) << "eye 1002 is the second eye";
  EXPECT_EQ(dialog->getCells()[2]->getPosition1(), 3) << "mouth 2003 is the third mouth";
  EXPECT_FALSE(dialog->getChangeButton()->isEnabled());
  // The eye goes from 1002 to 1003 and back. The button therefore has to follow a comparison with
  // the saved face; remembering that an arrow was pressed would leave it enabled at the end.
  dialog->getCells()[1]->onRight();
  EXPECT_TRUE(dialog->getChangeButton()->isEnabled());
  dialog->getCells()[1]->onLeft();
  EXPECT_FALSE(dialog->getChangeButton()->isEnabled()) << "back to the saved face";
}

TEST_F(FaceChange, ThreeHundredDiamondsPayForTheChange)
{
  // Exactly the price, so this also covers the lower limit: 300 must be enough and must leave 0.
  setDiamonds(300);
  PayFaceChange* dialog = open();
  EXPECT_FALSE(dialog->paysWithToken());
  dialog->getCells()[0]->onRight();  // hair 2987
  dialog->getChangeButton()->activate();
  EXPECT_EQ(GameController::getInstance()->getDiamond("VornMaster.db"), 0);
  EXPECT_EQ(savedFace(), "1002,2987,2003");
  EXPECT_EQ(dialog->getParent(), nullptr) << "paid: the dialog closes";
  EXPECT_EQ(statetest::queryValue("select model_eye || ',' || model_helm || ',' || model_mouth from hero_model"),
            "1002,2987,2003");
}

TEST_F(FaceChange, ATokenPaysBeforeDiamondsAndIsTakenWithTheFace)
{
  // Enough diamonds for the change are there next to the tokens, so a charge to the wrong balance
  // shows up in the checks below.
  setDiamonds(1000);
  giveTokens(2);
  PayFaceChange* dialog = open();
  EXPECT_TRUE(dialog->paysWithToken());
  dialog->getCells()[2]->onRight();  // mouth 2005
  dialog->getChangeButton()->activate();
  EXPECT_EQ(dialog->getParent(), nullptr) << "paid: the dialog closes";
  EXPECT_EQ(savedFace(), "1002,2985,2005");
  EXPECT_EQ(statetest::queryValue("select model_eye || ',' || model_helm || ',' || model_mouth from hero_model"),
            "1002,2985,2005");
  ASSERT_NE(token(), nullptr);
  EXPECT_EQ(token()->getHaveNum(), 1);
  // The table name comes from the location of the token still owned, and the sum covers tokens
  // split over several rows. The id is written out in the query, so it has to change together with
  // kTokenId.
  EXPECT_EQ(statetest::queryValue("select sum(have_num) from " + ItemData::tableName(false, token()->getLocation()) +
                                  " where goods_id = 90321"),
            "1");
  EXPECT_EQ(GameController::getInstance()->getDiamond("VornMaster.db"), 1000) << "no diamonds with a token";

  // The last token goes with the next change; then diamonds pay.
  dialog = open();
  // 2005 is the last mouth of the race, so one step to the right wraps round to the first, 2001.
  dialog->getCells()[2]->onRight();  // mouth 2001
  dialog->getChangeButton()->activate();
  EXPECT_EQ(savedFace(), "1002,2985,2001");
  EXPECT_EQ(token(), nullptr);
  EXPECT_EQ(GameController::getInstance()->getDiamond("VornMaster.db"), 1000);
  dialog = open();
  EXPECT_FALSE(dialog->paysWithToken());
}

// Pays one token per change, stepping the mouth each time, until it is killed.
[[noreturn]] void changeMouthForever(Scene* scene, int readyPipe)
{
  for (int round = 0;; ++round) {
    PayFaceChange* dialog = PayFaceChange::create();
    scene->addChild(dialog);
    // The selector and the button are called directly and no frame is stepped, so each round is
    // one complete payment made on a new dialog.
    dialog->getCells()[2]->onRight();
    dialog->getChangeButton()->activate();
    // The byte goes out only after the first activate() has returned. That is what lets the parent
    // process expect at least one payment.
    if (round == 0) {
      const char ready = 'r';
      // _exit ends the child at once, without running exit handlers or static destructors.
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(FaceChange, AKilledTokenChangeNeverTakesATokenWithoutTheFace)
{
  // The stock must outlast the child's loop. Once it ran out, the mouth could no longer be worked
  // out from the tokens spent.
  constexpr int kTokens = 100000;
  giveTokens(kTokens);
  const std::string table = ItemData::tableName(false, token()->getLocation());
  // The mouths of the default race, from the saved 2003 on.
  const std::vector<std::string> mouths = {"2003", "2005", "2001", "2002"};
  // Different delays let the kill land at different points of a change.
  for (const int delayMs : {3, 17, 41}) {
    SCOPED_TRACE(delayMs);
    ASSERT_TRUE(killWriterAfter(delayMs, [this](int ready) { changeMouthForever(scene, ready); }));
    EXPECT_EQ(statetest::queryValue("pragma integrity_check"), "ok");
    const int left = std::stoi(statetest::queryValue("select sum(have_num) from " + table + " where goods_id = 90321"));
    const int spent = kTokens - left;
    ASSERT_GT(spent, 0) << "the child paid at least once before it was killed";
    // The face and the token must be stored together. With 99993 tokens left, 7 were spent, 7 % 4
    // is 3 and the mouth must be 2002. A kill that kept only one of the two writes would put the
    // mouth one step off.
    EXPECT_EQ(statetest::queryValue("select model_mouth from hero_model"), mouths[static_cast<size_t>(spent) % mouths.size()])
        << spent << " tokens spent";
    // A change has to replace the hero's row; a second row would mean it was added instead.
    EXPECT_EQ(statetest::queryValue("select count(*) from hero_model"), "1");
  }
}

// Without tokens every change takes 300 diamonds: a kill anywhere leaves as many changes of the
// face as prices paid.
TEST_F(FaceChange, AKilledDiamondChangeNeverGivesTheFaceWithoutItsPrice)
{
  setDiamonds(300 * 100000);
  // Each child starts from this process's face, mouth 2003, and steps the mouths from there.
  const std::vector<std::string> mouths = {"2003", "2005", "2001", "2002"};
  for (const int delayMs : {3, 11, 17, 29, 41, 53, 67, 83}) {
    SCOPED_TRACE(delayMs);
    // Read anew in each round, so that the difference counts this child's payments alone, whatever
    // earlier children took.
    const int before = GameController::getInstance()->getDiamond("VornMaster.db");
    ASSERT_TRUE(killWriterAfter(delayMs, [this](int ready) { changeMouthForever(scene, ready); }));
    EXPECT_EQ(statetest::queryValue("pragma integrity_check"), "ok");
    const int paid = before - GameController::getInstance()->getDiamond("VornMaster.db");
    // A remainder would mean that part of a price was stored. A difference of 1500, for example,
    // is 5 changes, and 5 % 4 gives the mouth 2005.
    ASSERT_EQ(paid % PayFaceChange::kDiamondPrice, 0);
    const int changes = paid / PayFaceChange::kDiamondPrice;
    ASSERT_GT(changes, 0) << "the child paid at least once before it was killed";
    EXPECT_EQ(statetest::queryValue("select model_mouth from hero_model"), mouths[static_cast<size_t>(changes) % mouths.size()])
        << changes << " changes paid";
  }
}

TEST_F(FaceChange, TooFewDiamondsOfferTheShopAndChargeNothing)
{
  // One diamond short of the price, the highest balance that must still be refused.
  setDiamonds(299);
  PayFaceChange* dialog = open();
  dialog->getCells()[2]->onRight();
  dialog->getChangeButton()->activate();
  ASSERT_NE(dialogOnScene(), nullptr) << "dialog 700028";
  EXPECT_EQ(GameController::getInstance()->getDiamond("VornMaster.db"), 299);
  EXPECT_EQ(savedFace(), "1002,2985,2003");
  EXPECT_EQ(dialog->getParent(), scene) << "the face dialog stays";
}

TEST_F(FaceChange, ATapOutsideLeavesTheFaceAsItWas)
{
  setDiamonds(1000);
  PayFaceChange* dialog = open();
  // Another hair is chosen first, so the test shows that a choice without payment is dropped when
  // the dialog closes.
  dialog->getCells()[0]->onRight();
  driver.tap(Vec2(3, 3));
  EXPECT_EQ(dialog->getParent(), nullptr);
  EXPECT_EQ(savedFace(), "1002,2985,2003");
  EXPECT_EQ(GameController::getInstance()->getDiamond("VornMaster.db"), 1000);
}


// The price on the button follows what pays: one token while one is owned, else 300 diamonds, with
// the matching icon on the normal and the disabled image.
TEST_F(FaceChange, TheButtonCarriesThePriceThatWillBePaid)
{
  // Frames of one atlas share a texture, so the rectangle has to match too. An unknown frame name
  // counts as not shown.
  const auto shows = [](Node* image, const std::string& frame) {
    for (Node* child : image->getChildren()) {
      auto* sprite = dynamic_cast<Sprite*>(child);
      SpriteFrame* wanted = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
      if (sprite && wanted && sprite->getTexture() == wanted->getTexture() && sprite->getTextureRect().equals(wanted->getRect())) {
        return true;
      }
    }
    return false;
  };
  // The price label is recognised by its exact position on the image. If the label moves, this
  // returns "(none)" and the price checks fail.
  const auto price = [](Node* image) {
    for (Node* child : image->getChildren()) {
      auto* label = dynamic_cast<Label*>(child);
      if (label && child->getPosition() == Vec2(235, 35)) return label->getString();
    }
    return std::string("(none)");
  };
  setDiamonds(1000);
  PayFaceChange* dialog = open();
  MenuItemSprite* button = dialog->getChangeButton();
  EXPECT_EQ(price(button->getNormalImage()), "300");
  EXPECT_TRUE(shows(button->getNormalImage(), "icon_9027_diamond.png"));
  EXPECT_TRUE(shows(button->getDisabledImage(), "icon_9027_diamond_disable.png"));
  // The tokens arrive while the first dialog is open, and the price is then read from a new one.
  // Nothing here checks that an open dialog updates its price.
  giveTokens(2);
  dialog = open();
  button = dialog->getChangeButton();
  EXPECT_EQ(price(button->getNormalImage()), "1");
  EXPECT_EQ(price(button->getDisabledImage()), "1");
  EXPECT_TRUE(shows(button->getNormalImage(), "icon_9031_shape.png"));
  EXPECT_TRUE(shows(button->getSelectedImage(), "icon_9031_shape.png"));
  EXPECT_TRUE(shows(button->getDisabledImage(), "icon_9031_shape_disable.png"));
}

// The selectors stand 75 apart from the hair down, right of the preview hero, which is drawn at 1.3.
TEST_F(FaceChange, TheSelectorsStandInARowBesideThePreview)
{
  PayFaceChange* dialog = open();
  Node* background = dialog->getChildByName("PayFaceChangeBackground");
  ASSERT_NE(background, nullptr);
  const Vec2 b = background->getPosition();
  const float bh = background->getContentSize().height;
  for (size_t i = 0; i < dialog->getCells().size(); ++i) {
    // With the index from 0, the rows lie 100, 175 and 250 below the top edge of the background.
    EXPECT_EQ(dialog->getCells()[i]->getPosition(), Vec2(b.x + 185, b.y + bh / 2 - 100 - 75 * static_cast<float>(i))) << i;
  }
  Node* preview = dialog->getChildByName("FacePreview");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->getPosition(), Vec2(b.x - 85, b.y - 35));
  ASSERT_NE(dynamic_cast<Hero*>(preview), nullptr);
  EXPECT_FLOAT_EQ(static_cast<Hero*>(preview)->getHeroScale(), 1.3f);
  // The button's own position is relative to its parent, so the place in the dialog is read from
  // the parent.
  EXPECT_EQ(dialog->getChangeButton()->getParent()->getPosition(), Vec2(b.x, b.y - bh / 2 + 100));
}

// A paid face shows at once on the hero of a running dungeon.
TEST_F(FaceChange, ThePaidFaceShowsAtOnceOnTheDungeonHero)
{
  Hero* fighter = Hero::createForDisplay(nullptr, 1.0f);
  ASSERT_NE(fighter, nullptr);
  fighter->retain();
  // The dialog isn't told about this hero; it has to reach it through GameLogic. The hero isn't
  // added to the scene either, so the test's own reference keeps it alive.
  GameLogic::getInstance()->setHero(fighter);
  setDiamonds(300);
  PayFaceChange* dialog = open();
  dialog->getCells()[0]->onRight();  // hair 2987
  dialog->getChangeButton()->activate();
  EXPECT_EQ(fighter->getEyeId(), 1002);
  EXPECT_EQ(fighter->getHelmId(), 2987);
  EXPECT_EQ(fighter->getMouthId(), 2003);
  // GameLogic lets go of the hero before the last reference here is released, so it isn't left
  // pointing at a freed object. The checks above are EXPECT, so this cleanup runs even if one of
  // them fails.
  GameLogic::getInstance()->setHero(nullptr);
  fighter->release();
}

// Runs the fixture once per language. The locale is set and the loaded strings are reset before
// the base SetUp, so that texts read from then on come from the new language. TearDown resets them
// again after the base cleanup, so the next test doesn't inherit them.
class FaceChangeLanguages : public FaceChange, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    FaceChange::SetUp();
  }
  void TearDown() override
  {
    FaceChange::TearDown();
    LocalString::reset();
  }
  AppDelegate app;
};

TEST_P(FaceChangeLanguages, TheDialogPassesTheScreenCheck)
{
  open();
  driver.step(5);
  const std::string folder = VORN_TEST_OUTPUT;
  std::filesystem::create_directories(folder);
  // The picture is saved before the check, so it is there to look at when the check fails.
  driver.saveFrame(folder + "/face_change_" + GetParam().code + ".png");
  std::string faults;
  // All faults are gathered into one message, so a single run shows the complete list for the
  // language.
  for (const std::string& fault : driver.checkScreen()) faults += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults;
}

INSTANTIATE_TEST_SUITE_P(Languages, FaceChangeLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
