// The pay status dialog with the minors' rules and restore, the player card and real-name check,
// the reward queue and the redeem-code reply.
#include "PurchaseFixture.h"
#include "LanguageSetting.h"

#include "../support/TestLanguages.h"

#include "items/MultifunctionControlManager.h"
#include "services/AnalyticsManager.h"
#include "shop/IapShopDataManage.h"
#include "shop/MonthlyRecharge.h"
#include "shop/PayStatusLayer.h"
#include "shop/RedeemManageLayer.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "web/IdentityBindingLayer.h"
#include "web/IdentityNumber.h"
#include "web/MD5.h"
#include "web/PlayerCard.h"
#include "../support/ScreenCheck.h"
#include "cocos2d/testing/LogGuard.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

using namespace purchasetest;
USING_NS_CC;

namespace {

// A well-formed identity number of someone born on the day (region 110101, sequence 001).
std::string numberBornOn(int year, int month, int day)
{
  // Six characters for the region, eight for the birth date and three for the sequence make 17,
  // plus one for the closing zero.
  char first17[18];
  std::snprintf(first17, sizeof first17, "110101%04d%02d%02d001", year, month, day);
  return first17 + std::string(1, IdentityNumber::checkCharacter(first17));
}

// A player identity whose first six characters carry the birth date (base 26, digits then a-p).
std::string identityBornOn(int year, int month, int day)
{
  // The date becomes one number, year * 10000 + month * 100 + day, and is written in base 26. Six
  // digits reach up to 308915775, so each date with a four-digit year fits.
  long long v = year * 10000LL + month * 100 + day;
  std::string head(6, '0');
  // The digits come out lowest first, so the head is filled from the right; positions not needed
  // keep their leading 0.
  for (int i = 5; i >= 0; --i) {
    const int digit = static_cast<int>(v % 26);
    head[static_cast<size_t>(i)] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    v /= 26;
  }
  return head + "rest-of-identity";
}

std::tm today()
{
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  // The local day is used. A test that computes a birth year from it gives a wrong age if the year
  // changes between this call and the check.
  localtime_r(&now, &parts);
  return parts;
}

bool hasText(Node* node, const std::string& part)
{
  // A missing node counts as having no text, so a dialog that did not open fails the expectation
  // and does not crash the test.
  if (!node) return false;
  if (auto* label = dynamic_cast<Label*>(node); label && label->getString().find(part) != std::string::npos) return true;
  for (Node* child : node->getChildren()) {
    if (hasText(child, part)) return true;
  }
  return false;
}

// Adds a running scene to the purchase fixture and small helpers to open the pay dialog, find the
// tips dialog it raises and press its button. The shop data, the redeem queue and the player card
// are shared instances, so each case starts them afresh.
class PurchaseScreenTest : public PurchaseTest {
 protected:
  void SetUp() override
  {
    PurchaseTest::SetUp();
    // The scene must be the running one before a dialog is opened, because dialogs are looked up
    // through the driver; two frames let it take over.
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.step(2);
    IapShopDataManage::resetInstance();
    RedeemManageLayer::resetInstance();
    card()->reset();
  }
  void TearDown() override
  {
    // The shared instances are cleared while the base fixture is still up, so its own clean-up
    // comes last.
    RedeemManageLayer::resetInstance();
    card()->reset();
    PurchaseTest::TearDown();
  }
  static IapShopDataManage* shop() { return IapShopDataManage::getInstance(); }
  static PlayerCard* card() { return PlayerCard::getInstance(); }
  Node* tips() const { return driver.findNode(PayStatusLayer::kTipsName); }
  bool confirmTips()
  {
    // The button is looked for in the tips dialog first and then anywhere in the scene, since it
    // need not be a direct child. False means there was nothing to press, which the callers treat
    // as a failure.
    Node* dialog = tips();
    auto* button = dialog ? dynamic_cast<MenuItem*>(dialog->getChildByName("ConfirmButton")) : nullptr;
    if (!button) button = dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"));
    if (!button) return false;
    // The button is activated directly, without a touch; the two frames after it let the dialog
    // react and close.
    button->activate();
    driver.step(2);
    return true;
  }
  // Runs frames and the web until the condition holds.
  bool runUntil(const std::function<bool()>& condition)
  {
    // One frame is run before each look at the condition, so a dialog that appears in the next
    // frame is found without a fixed waiting time.
    return stepUntil([&] {
      driver.step(1);
      return condition();
    });
  }
  PayStatusLayer* openForProduct(ProductTypeTemp type)
  {
    PayStatusLayer* layer = PayStatusLayer::createForProduct(type);
    // An ASSERT cannot be used in a function that returns a value, so the caller may get null here
    // together with a recorded failure.
    EXPECT_NE(layer, nullptr);
    if (layer) scene->addChild(layer, PayStatusLayer::kAddZOrder);
    return layer;
  }

  Scene* scene = nullptr;
};

// The rows have a receipt but no credit, which makes them purchases to restore. The dialog credits
// them all when it is created and afterwards only reports them, one tips dialog per purchase.
TEST_F(PurchaseScreenTest, ThreeRestoredPurchasesAreCollectedThenShownOneByOne)
{
  ASSERT_TRUE(DataController::excSqlVec(
      {{"insert into vorn_pay (min, goods_id, pay_data, transaction_id, pay_type) values (31, 'IAP_Crystals_6', 'cjE=', 'r31', 1)", {}},
       {"insert into vorn_pay (min, goods_id, pay_data, transaction_id, pay_type) values (32, 'IAP_Crystals_18', 'cjI=', 'r32', 1)", {}},
       {"insert into vorn_pay (min, goods_id, pay_data, transaction_id, pay_type) values (33, 'IAP_Crystals_30', 'cjM=', 'r33', 1)", {}}}));
  // The rows were written behind the back of the pay code, so it has to read the records again
  // before the dialog is created.
  pay()->reload();
  PayStatusLayer* layer = PayStatusLayer::create();
  ASSERT_NE(layer, nullptr);
  scene->addChild(layer, PayStatusLayer::kAddZOrder);
  const std::string waiting = LocalString::getLocalString("700084");
  // The text has a number in the place of %d, so only the part before the placeholder can be
  // compared.
  EXPECT_TRUE(hasText(layer, waiting.substr(0, waiting.find("%d")))) << "the waiting text";
  // The credit does not wait for the player: nothing is left to restore before the first report
  // has been confirmed.
  EXPECT_EQ(pay()->getRestoreCount(), 0) << "all three credited";
  const std::string suffix = LocalString::getLocalString("700082");
  for (int index = 1; index <= 3; ++index) {
    // Each report must be confirmed before the next can be found, and the numbering starts at 1.
    ASSERT_TRUE(runUntil([this] { return tips() != nullptr; })) << index;
    const std::string expected = suffix.substr(0, suffix.find("%d")) + std::to_string(index);
    EXPECT_TRUE(hasText(tips(), expected)) << "restore suffix " << index;
    // Eight bytes of the text are enough to recognise it and leave its later part out of the
    // comparison. The search works on bytes, so a cut inside a character does no harm.
    EXPECT_TRUE(hasText(tips(), LocalString::getLocalString("700081").substr(0, 8)));
    ASSERT_TRUE(confirmTips());
    driver.step(10);
  }
  driver.step(10);
  EXPECT_EQ(driver.findNode(PayStatusLayer::kName), nullptr) << "closed after the last";
  settle();
}

// Restore reports that come in one by one after the dialog opened: none is shown before the last
// of them has arrived.
TEST_F(PurchaseScreenTest, RestoreReportsArrivingLaterAreAllCollectedBeforeTheFirstShows)
{
  ASSERT_TRUE(DataController::excSqlVec(
      {{"insert into vorn_pay (min, goods_id, pay_data, transaction_id, pay_type) values (51, 'IAP_Crystals_6', 'cjE=', 'r51', 1)", {}},
       {"insert into vorn_pay (min, goods_id, pay_data, transaction_id, pay_type) values (52, 'IAP_Crystals_18', 'cjI=', 'r52', 1)", {}},
       {"insert into vorn_pay (min, goods_id, pay_data, transaction_id, pay_type) values (53, 'IAP_Crystals_30', 'cjM=', 'r53', 1)", {}}}));
  pay()->reload();
  std::vector<std::function<void()>> held;
  // The reports are put aside here and not delivered, so the test decides when each one arrives.
  // The function holds a reference to the local list.
  pay()->setReportDelivery([&held](std::function<void()> deliver) { held.push_back(std::move(deliver)); });
  PayStatusLayer* layer = PayStatusLayer::create();
  ASSERT_NE(layer, nullptr);
  scene->addChild(layer, PayStatusLayer::kAddZOrder);
  // The holding function is taken out as soon as the dialog has asked for its restores, so nothing
  // can reach the local list after the test has ended.
  pay()->setReportDelivery(nullptr);
  ASSERT_EQ(held.size(), 3u);
  // Before each delivery 30 frames pass without a dialog: with 0, 1 and 2 of the 3 reports in, the
  // layer must still be waiting.
  for (size_t i = 0; i < held.size(); ++i) {
    driver.step(30);
    EXPECT_EQ(tips(), nullptr) << "shown with " << i << " of 3 reports in";
    held[i]();
  }
  const std::string suffix = LocalString::getLocalString("700082");
  for (int index = 1; index <= 3; ++index) {
    ASSERT_TRUE(runUntil([this] { return tips() != nullptr; })) << index;
    EXPECT_TRUE(hasText(tips(), suffix.substr(0, suffix.find("%d")) + std::to_string(index))) << "restore suffix " << index;
    ASSERT_TRUE(confirmTips());
    driver.step(10);
  }
  driver.step(10);
  EXPECT_EQ(driver.findNode(PayStatusLayer::kName), nullptr) << "closed after the last";
  settle();
}

TEST_F(PurchaseScreenTest, OutsideSimplifiedChineseNoAgeRuleApplies)
{
  // The answer is queued before the dialog opens, because the purchase starts at once when no age
  // rule applies.
  store->queue(*SandboxStore::parse("purchased"));
  PayStatusLayer* layer = openForProduct(50001);
  ASSERT_TRUE(layer->isRunning()) << "the circle turns at once";
  ASSERT_TRUE(runUntil([this] { return tips() != nullptr; }));
  EXPECT_TRUE(hasText(tips(), LocalString::getLocalString("700081").substr(0, 8)));
  ASSERT_TRUE(confirmTips());
  driver.step(10);
  EXPECT_EQ(driver.findNode(PayStatusLayer::kName), nullptr);
  settle();
}

TEST_F(PurchaseScreenTest, UnderSixteenOrUnknownAgeIsRefusedBeforeAnyOrder)
{
  LanguageSetting chinese("zh");
  // 0 is an unknown age and 15 the last one below the limit; both are refused with the same text.
  for (int age : {0, 15}) {
    card()->setAge(age);
    PayStatusLayer* layer = openForProduct(50001);
    driver.step(3);
    EXPECT_FALSE(layer->isRunning()) << "no circle at age " << age;
    ASSERT_NE(tips(), nullptr);
    EXPECT_TRUE(hasText(tips(), "16周岁以下的玩家无法充值"));
    // Both layers are removed by hand, so that the second round cannot find the dialog of the
    // first.
    tips()->removeFromParent();
    layer->removeFromParent();
  }
  settle();
  // The orders are counted after the web has settled, so a late request would be seen too.
  EXPECT_TRUE(services->payOrders().empty());
}

// One row gives the age the identity proves, the spending already stored and the product, and says
// whether the purchase starts or which refusal is shown.
struct MinorCase {
  const char* name;
  int ageToday;
  int spent;  // below 0: the spending cannot be read
  ProductTypeTemp product;
  const char* message;  // empty: the purchase starts
};

class MinorPurchase : public PurchaseScreenTest, public ::testing::WithParamInterface<MinorCase> {};

// The card is first saved with age 16 whatever the row says. Opening the dialog reads it, checks
// the real name, takes the age from the answer, saves the card again and only then applies the
// limits.
TEST_P(MinorPurchase, TheCardAndRealNameCheckLeadToTheLimitsAtTheirEdges)
{
  const MinorCase& c = GetParam();
  LanguageSetting chinese("zh");
  const int pk = logIn();
  ASSERT_GT(pk, 0);
  const std::tm now = today();
  // Born on 1 January: the years are the age.
  const std::string number = numberBornOn(now.tm_year + 1900 - c.ageToday, 1, 1);
  ::testing::internal::CaptureStderr();
  // The card as a binding saved it, read back: 16 until the real-name check answers.
  bool saved = false;
  // The saved age is deliberately not the one in the row for 17 and 18, so the final age can only
  // come from the real-name check.
  card()->setPlayerCardInfo(16, "Li Lei", number, [&saved] { saved = true; });
  ASSERT_TRUE(runUntil([&] { return saved; }));
  ASSERT_EQ(card()->getAge(), 16);
  // Saving the card has already made requests, so the later ones are counted from here.
  const size_t cardRequests = services->requestsTo("vorn/v1/client/player/data").size();
  ASSERT_TRUE(MonthlyRecharge::store({c.spent, DataController::getNetworkTime()}));
  // The allowance is built only for the damaged table and lives to the end of the test; in the
  // other rows the same message stays unexpected.
  std::optional<cocos2d::testing::LogAllowance> damaged;
  if (c.spent < 0) {
    damaged.emplace("no such column: spent");
    // A table that cannot be read: the spending is not taken for nothing.
    ASSERT_TRUE(DataController::excSqlVec({{"drop table vorn_pay_monthly", {}}, {"create table vorn_pay_monthly (id integer)", {}}}));
  }
  // A cancelled answer lets the order go out and ends the purchase there, which is all that is
  // needed to tell a start from a refusal.
  store->queue(*SandboxStore::parse("cancelled"));
  openForProduct(c.product);
  // Waits for either outcome, a refusal or an order, so a row that ends the wrong way fails at the
  // expectations below and not by running out of time.
  ASSERT_TRUE(runUntil([&] { return tips() != nullptr || !services->payOrders().empty(); }));
  settle();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(card()->getAge(), c.ageToday) << "the age the identity gives";
  // The captured log reaches from the saving of the card to the settled purchase, so the name and
  // the number are looked for over the whole flow.
  EXPECT_EQ(logged.find(number), std::string::npos) << "identity data is never logged";
  EXPECT_EQ(logged.find("Li Lei"), std::string::npos);
  if (std::string(c.message).empty()) {
    EXPECT_EQ(services->payOrders().size(), 1u);
  } else {
    EXPECT_TRUE(services->payOrders().empty());
    ASSERT_NE(tips(), nullptr);
    EXPECT_TRUE(hasText(tips(), c.message)) << c.message;
  }
  // The card was saved back with the age the check gave.
  const auto cards = services->requestsTo("vorn/v1/client/player/data");
  // The opening adds at least three card requests. The second of them, at cardRequests + 1, is the
  // save that must carry the new age.
  ASSERT_GE(cards.size(), cardRequests + 3) << "read, save, read again";
  EXPECT_NE(cards[cardRequests + 1].body.find("\"age\":" + std::to_string(c.ageToday)), std::string::npos);
}

// The monthly limit is inclusive: 170 + 30 = 200 starts the purchase and 180 + 30 = 210 is
// refused. Spending that cannot be read is refused with the monthly text, as if nothing were left.
INSTANTIATE_TEST_SUITE_P(
    Limits, MinorPurchase,
    ::testing::Values(MinorCase{"single_over_50", 17, 0, 50004, "单次购买商品不能超过50元"},
                      MinorCase{"single_at_50_price_30", 17, 0, 50003, ""},
                      MinorCase{"monthly_over_200", 16, 180, 50003, "本月累积限额200元"},
                      MinorCase{"monthly_exactly_200", 16, 170, 50003, ""},
                      MinorCase{"spending_unreadable", 16, -1, 50001, "本月累积限额200元"},
                      MinorCase{"adult_by_identity", 18, 0, 50006, ""}),
    [](const ::testing::TestParamInfo<MinorCase>& info) { return std::string(info.param.name); });

// The age is known here but no card was saved, so the limits cannot be applied yet. The binding
// dialog comes in between, and confirming it carries the same purchase on without a new tap.
TEST_F(PurchaseScreenTest, WithoutACardTheBindingDialogOpensAndItsBindingRunsTheLimits)
{
  LanguageSetting chinese("zh");
  ASSERT_GT(logIn(), 0);
  card()->setAge(17);
  store->queue(*SandboxStore::parse("cancelled"));
  openForProduct(50003);
  ASSERT_TRUE(runUntil([this] { return driver.findNode("IdentityBinding") != nullptr; })) << "status 1004: no card";
  EXPECT_TRUE(services->payOrders().empty()) << "nothing ordered before the binding";
  auto* form = dynamic_cast<IdentityBindingLayer*>(driver.findNode("IdentityBinding"));
  auto* nameLabel = dynamic_cast<Label*>(driver.findNode("NameLabel"));
  auto* numberLabel = dynamic_cast<Label*>(driver.findNode("NumberLabel"));
  // One check covers all three lookups, as each cast gives null for a missing node or one of
  // another type.
  ASSERT_TRUE(form && nameLabel && numberLabel);
  const std::tm now = today();
  nameLabel->setString("李四");
  numberLabel->setString(numberBornOn(now.tm_year + 1900 - 17, 1, 1));
  // The form is confirmed directly. It takes the name and the number from the two labels, so they
  // have to be filled in before.
  form->confirm();
  ASSERT_TRUE(runUntil([this] { return !services->payOrders().empty(); })) << "17, price 30: the purchase starts";
  EXPECT_TRUE(hasText(driver.findNode(TipsFlutterManager::kNodeName), "身份信息绑定成功"));
  settle();
  EXPECT_EQ(driver.findNode("IdentityBinding"), nullptr);
  EXPECT_EQ(card()->getAge(), 17);
  EXPECT_EQ(services->payOrders().size(), 1u);
}

// The frame a button of a tips dialog shows.
bool showsFrame(Node* button, const char* frame)
{
  // A node that is missing, no sprite button or without a sprite image answers false, so the
  // callers need no checks of their own.
  auto* item = dynamic_cast<MenuItemSprite*>(button);
  auto* sprite = item ? dynamic_cast<Sprite*>(item->getNormalImage()) : nullptr;
  return sprite && sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
}

// The first half presses retry and must end with one paid order; the second half presses close and
// must leave that count unchanged.
TEST_F(PurchaseScreenTest, AnOrderWithoutAnAnswerOffersRetryOrCloseAndTheRetryBuys)
{
  const cocos2d::testing::LogAllowance notJson("GetParseError");  // the answers this case spoils
  // Only one answer is spoiled, so the retry gets a good one and can finish the purchase with the
  // store answer queued below.
  services->addFault({services::FaultMode::NotJson, "request_order/", 0, 1});
  store->queue(*SandboxStore::parse("purchased"));
  const int before = diamonds();
  PayStatusLayer* layer = openForProduct(50001);
  ASSERT_TRUE(runUntil([this] { return tips() != nullptr; }));
  EXPECT_TRUE(hasText(tips(), LocalString::getLocalString("700075")));
  EXPECT_TRUE(showsFrame(driver.findNode("ConfirmButton"), "ui_tips_btn_retry.png"));
  EXPECT_TRUE(showsFrame(driver.findNode("CancelButton"), "ui_tips_btn_close.png"));
  ASSERT_TRUE(confirmTips());
  ASSERT_TRUE(runUntil([this] { return tips() != nullptr; })) << "the second report";
  EXPECT_TRUE(hasText(tips(), LocalString::getLocalString("700081").substr(0, 8)));
  // The dialog before it used the retry picture, so this shows that the next dialog does not
  // inherit it.
  EXPECT_TRUE(showsFrame(driver.findNode("ConfirmButton"), "ui_tips_btn_ok.png")) << "the plain style again";
  EXPECT_GT(diamonds(), before);
  ASSERT_TRUE(confirmTips());
  driver.step(10);
  EXPECT_TRUE(layer->isFinished());
  settle();
  EXPECT_EQ(services->payOrders().size(), 1u) << "one order, given at the retry";

  // Close ends the attempt: no second order.
  services->addFault({services::FaultMode::NotJson, "request_order/", 0, 1});
  layer = openForProduct(50001);
  ASSERT_TRUE(runUntil([this] { return tips() != nullptr; }));
  auto* close = dynamic_cast<MenuItem*>(driver.findNode("CancelButton"));
  ASSERT_NE(close, nullptr);
  close->activate();
  driver.step(10);
  EXPECT_TRUE(layer->isFinished());
  settle();
  // Still the one order of the first half: closing does not ask again.
  EXPECT_EQ(services->payOrders().size(), 1u);
}

std::string member(const rapidjson::Value& line, const char* key)
{
  const rapidjson::Value& properties = line["properties"];
  // A missing key gives a marker text, so it can be compared like a value and shows up in the
  // failure message.
  if (!properties.HasMember(key)) return "<none>";
  const rapidjson::Value& value = properties[key];
  if (value.IsString()) return value.GetString();
  // Whole numbers are written without decimals and others with six, so comparing with 3000 also
  // demands that the price was sent as a whole number.
  return value.IsInt64() ? std::to_string(value.GetInt64()) : std::to_string(value.GetDouble());
}

// Runs a complete purchase with a bound identity, then reads the analytics file to see that the
// purchase is reported while name, number, person id and receipt are not.
TEST_F(PurchaseScreenTest, AMinorsPurchaseIsCountedInTheSaveAndItsAnalyticsCarryNoIdentityOrReceipt)
{
  LanguageSetting chinese("zh");
  const int pk = logIn();
  ASSERT_GT(pk, 0);
  // An old file is deleted before the sink is switched on, so the lines read later all come from
  // this case.
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  AnalyticsManager::getInstance()->login();
  const std::string name = "Han Meimei";
  const std::string number = numberBornOn(today().tm_year + 1900 - 16, 1, 1);
  bool saved = false;
  card()->setPlayerCardInfo(16, name, number, [&saved] { saved = true; });
  ASSERT_TRUE(runUntil([&] { return saved; }));
  ASSERT_TRUE(MonthlyRecharge::store({20, DataController::getNetworkTime()}));
  // The expected amount is worked out before the purchase, while the flag that doubles it still
  // has its old value.
  const int coupons = kAmounts[2] * (game()->getIsFirstCouponPayThree() ? 2 : 1);
  store->queue(*SandboxStore::parse("purchased"));
  openForProduct(50103);  // coupons for 30 yuan: price position 2, price level 3
  ASSERT_TRUE(runUntil([this] { return tips() != nullptr; }));
  settle();
  ASSERT_EQ(services->payOrders().size(), 1u);
  // The order tells which record the purchase uses; the saved columns are then read by that
  // number.
  const int mid = services->payOrders().front().mid;
  EXPECT_EQ(row(mid, "was_add"), "1");
  EXPECT_EQ(MonthlyRecharge::read()->spent, 20 + 30) << "the level's 30 yuan added to the month";
  AnalyticsSink::setEnabled(false);

  const std::string text = analyticsText();
  const std::string receipt = row(mid, "pay_data");
  // An empty string is found in every text, so without this check the search below would fail for
  // the wrong reason. The person id is checked for the same reason.
  ASSERT_FALSE(receipt.empty());
  EXPECT_EQ(text.find(receipt), std::string::npos) << "no receipt";
  EXPECT_EQ(text.find("sandbox receipt"), std::string::npos);
  ASSERT_FALSE(card()->getPersonId().empty()) << "the real-name check answered";
  for (const std::string& identity : {name, number, card()->getPersonId()}) {
    EXPECT_EQ(text.find(identity), std::string::npos) << "no identity";
  }
  // The purchase, then its pay report.
  const std::vector<rapidjson::Document> lines = analyticsLines();
  // The number of lines serves as the mark for not found, which the ASSERT below the loop tests
  // before the index is used.
  size_t success = lines.size();
  for (size_t i = 0; i < lines.size() && success == lines.size(); ++i) {
    if (member(lines[i], "event") == "vorn_pay_success") success = i;
  }
  ASSERT_LT(success, lines.size()) << text;
  // The price is sent in hundredths: 30 yuan are 3000. The pay report further down carries the
  // plain 30.
  EXPECT_EQ(member(lines[success], "price"), "3000");
  EXPECT_EQ(member(lines[success], "currency"), "CNY");
  EXPECT_EQ(member(lines[success], "producttype"), "com.zembra.vorn.coupon.30");
  EXPECT_EQ(member(lines[success], "transaction_id"), row(mid, "transaction_id"));
  size_t pay = lines.size();
  // The search starts at the purchase and not at the first line, so an earlier pay report would
  // not count.
  for (size_t i = success; i < lines.size() && pay == lines.size(); ++i) {
    if (std::string(lines[i]["call"].GetString()) == "pay") pay = i;
  }
  ASSERT_LT(pay, lines.size()) << "the pay report follows the purchase";
  EXPECT_DOUBLE_EQ(lines[pay]["properties"]["cash"].GetDouble(), 30.0);
  EXPECT_DOUBLE_EQ(lines[pay]["properties"]["coin"].GetDouble(), coupons);
  std::filesystem::remove(AnalyticsSink::filePath());
}

TEST(PlayerIdentity, TheBirthDateOfTheIdentityGivesTheAgeOnTheDay)
{
  std::tm day{};
  // The fields count years from 1900 and months from 0, so 2 is March.
  day.tm_year = 2023 - 1900;
  day.tm_mon = 2;
  struct Case {
    std::string personId;
    int mday;
    int age;
  };
  // "1hmk5p" is 20050315 in base 26.
  for (const Case& c : {Case{"1hmk5p-anything", 14, 17}, Case{"1hmk5p-anything", 15, 18},
                        Case{identityBornOn(2005, 3, 15), 15, 18}, Case{identityBornOn(2023, 1, 1), 15, 0},
                        Case{identityBornOn(2024, 1, 1), 15, 0},
                        // Five characters weigh from 26^4 down: "4a20f" is 2005031, born 1 March 2005.
                        Case{"4a20f", 15, 18}}) {
    // Only the day changes between the cases. One birthday is tried on the 14th, which still gives
    // 17, and on the 15th, which gives 18. Someone born this year or later gets 0, never a
    // negative age.
    day.tm_mday = c.mday;
    EXPECT_EQ(PlayerCard::ageFromPersonId(c.personId, day), c.age) << c.personId << " on 2023-03-" << c.mday;
  }
}

// A login report is held back until a real-name check has been answered, and a refusal is answer
// enough. After that a repeated login is reported once.
TEST_F(PurchaseScreenTest, LoginReportsNeedARealNameReplyAndTheAccountKeyIsThirtyTwoWide)
{
  LanguageSetting chinese("zh");
  DataController::setWebUserID("123");
  // The key is filled up with spaces on the left: 29 of them and the three digits make 32.
  EXPECT_EQ(PlayerCard::accountKey(), std::string(29, ' ') + "123");
  shop()->playerOfficialLoginout(true, nullptr);
  settle();
  EXPECT_TRUE(services->requestsTo("t1anti/v1/loginOut").empty()) << "no report before a real-name reply";
  card()->verifyIdentityInformation("Li Lei", "unknown number", nullptr);  // refused, still a reply
  settle();
  // The refusal may have left a tips dialog; it is removed if it is there.
  if (tips()) tips()->removeFromParent();
  shop()->playerOfficialLoginout(true, nullptr);
  shop()->playerOfficialLoginout(true, nullptr);
  shop()->playerOfficialLoginout(false, nullptr);
  settle();
  const auto reports = services->requestsTo("t1anti/v1/loginOut");
  // Three calls give two reports, since the second login adds nothing to the first.
  ASSERT_EQ(reports.size(), 2u) << "one login, one logout";
  EXPECT_NE(reports[0].body.find("\"bt\":1"), std::string::npos);
  EXPECT_NE(reports[1].body.find("\"bt\":0"), std::string::npos);
  // With no age known the report carries the account key under di. A verified player is reported
  // with ct 0 and a person id.
  EXPECT_NE(reports[1].body.find("\"ct\":2"), std::string::npos) << "age 0";
  EXPECT_NE(reports[1].body.find("\"di\":\"" + std::string(29, ' ') + "123\""), std::string::npos);
  const auto card = services->requestsTo("vorn/v1/client/player/data");
  EXPECT_TRUE(card.empty()) << "a refused check saves no card";
  DataController::setWebUserID("");
}

// The card is read as JSON under the lock view, whose backdrop the caller picks; a real-name reply
// shows its refusal only when it carries a status.
TEST_F(PurchaseScreenTest, TheCardReadsUnderTheLockViewAndOnlyAStatusedRefusalShowsItsTip)
{
  LanguageSetting chinese("zh");
  ASSERT_GT(logIn(), 0);
  const auto tipsShown = [] {
    int n = 0;
    // Only direct children of the running scene are counted, so the test compares the numbers
    // before and after and does not expect an absolute one.
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) n += dynamic_cast<TipsLayer*>(child) ? 1 : 0;
    return n;
  };
  prompter->lockBackdrops.clear();
  int answers = 0;
  for (const bool dark : {false, true}) {
    card()->getPlayerCardInfo([&answers](int) { ++answers; }, dark);
    // Each read has to release the lock view before the next begins, or the two backdrops could
    // not be told apart.
    ASSERT_TRUE(runUntil([&] { return !prompter->lockUp(); }));
  }
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(prompter->lockBackdrops, (std::vector<bool>{false, true})) << "always shown, the flag picks the backdrop";
  const auto reads = services->requestsTo("vorn/v1/client/player/data");
  // The loop below starts at size - 2, which would wrap round for fewer than two requests.
  ASSERT_GE(reads.size(), 2u);
  for (size_t i = reads.size() - 2; i < reads.size(); ++i) EXPECT_EQ(reads[i].contentType, "application/json; charset=utf-8");

  // Tips may already be on the scene from earlier steps, so the count is taken just before the two
  // refusals.
  const int before = tipsShown();
  // The same wrong number is checked twice. The first reply lacks its status and must stay silent;
  // the second is refused with status 7 and must show one tip.
  services->addFault({services::FaultMode::NoStatus, "t1anti/v1/realName", 0, 1});
  card()->verifyIdentityInformation("Li Lei", "unknown number", nullptr);
  settle();
  EXPECT_EQ(tipsShown(), before) << "no status, no tip";
  services->addFault({services::FaultMode::Refused, "t1anti/v1/realName", 7, 1});
  card()->verifyIdentityInformation("Li Lei", "unknown number", nullptr);
  settle();
  EXPECT_EQ(tipsShown(), before + 1) << "a refusal with its status";
  // Either reply makes the login report due.
  shop()->playerOfficialLoginout(true, nullptr);
  settle();
  EXPECT_EQ(services->requestsTo("t1anti/v1/loginOut").size(), 1u);
}

// The identity is valid but gives the age 0. The earlier age of 21 must survive, while the person
// id from the reply is still kept and used in the login report.
TEST_F(PurchaseScreenTest, AVerifiedIdentityWithoutAPositiveAgeKeepsTheAgeAndReportsItsPersonId)
{
  LanguageSetting chinese("zh");
  DataController::setWebUserID("123");
  card()->setAge(21);
  const std::tm now = today();
  bool done = false;
  card()->verifyIdentityInformation("Li Lei", numberBornOn(now.tm_year + 1900, 1, 1), [&done] { done = true; });
  ASSERT_TRUE(runUntil([&] { return done; }));
  EXPECT_EQ(card()->getAge(), 21) << "an age of 0 or less changes nothing";
  ASSERT_FALSE(card()->getPersonId().empty());
  shop()->playerOfficialLoginout(true, nullptr);
  settle();
  const auto reports = services->requestsTo("t1anti/v1/loginOut");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].body.find("\"ct\":0"), std::string::npos) << "an age is known";
  EXPECT_NE(reports[0].body.find("\"pi\":\"" + card()->getPersonId() + "\""), std::string::npos);
  // The account key and the person id exclude each other: a report with pi has no di.
  EXPECT_EQ(reports[0].body.find("\"di\""), std::string::npos);
  DataController::setWebUserID("");
}

// The managers' reset builds the shop data anew: of the identity only the age stays.
TEST_F(PurchaseScreenTest, AResetOfTheShopDataKeepsOnlyTheAge)
{
  LanguageSetting chinese("zh");
  DataController::setWebUserID("123");
  bool done = false;
  card()->verifyIdentityInformation("Li Lei", numberBornOn(2000, 1, 1), [&done] { done = true; });
  ASSERT_TRUE(runUntil([&] { return done; }));
  const int age = card()->getAge();
  // These checks make sure that there was something to lose; without them the empty fields after
  // the reset would prove nothing.
  ASSERT_GT(age, 0);
  ASSERT_FALSE(card()->getPersonId().empty());
  ASSERT_FALSE(card()->getName().empty());
  IapShopDataManage::resetInstance();
  EXPECT_EQ(card()->getAge(), age);
  EXPECT_TRUE(card()->getName().empty());
  EXPECT_TRUE(card()->getIdCard().empty());
  EXPECT_TRUE(card()->getPersonId().empty());
  // The check above made a login report due, so false here shows that the reset dropped it along
  // with the identity.
  EXPECT_FALSE(card()->takeLoginReportDue()) << "the real-name reply's report went with the old data";
  DataController::setWebUserID("");
}

// --- Reward queue ---

Struct_ZembraReward* rewardOf(int gold, int crystal, std::vector<int> goodsIds)
{
  auto* reward = new Struct_ZembraReward();
  // The pool holds the only reference, so a test that still needs the reward after running frames
  // must retain it.
  reward->autorelease();
  reward->gold = gold;
  reward->crystal = crystal;
  for (int id : goodsIds) {
    GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, id, true, false);
    goods->setHaveNumRaw(1);
    // The list keeps its own reference to the goods, so they live as long as the reward does.
    reward->goods.pushBack(goods);
  }
  return reward;
}

// The currencies and goods of both rewards are counted before any dialog is confirmed; the queue
// only orders the dialogs.
TEST_F(PurchaseScreenTest, RewardsAreCreditedAtOnceAndShownOneAfterAnother)
{
  RedeemManageLayer* queue = RedeemManageLayer::getInstance();
  const int gold = game()->getGold(1);
  const int gems = diamonds();
  const int potions = ownedCount(shoptest::kPotion);
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  queue->grantRewards(rewardOf(10, 3, {shoptest::kPotion}));
  // The negative count must neither lower the diamonds nor appear as a bonus, so the expected list
  // below has the single entry 3.
  queue->grantRewards(rewardOf(5, -4, {}));
  AnalyticsSink::setEnabled(false);
  // The diamonds are reported as a bonus of the redeem-code source, once.
  std::vector<long long> bonuses;
  for (const rapidjson::Document& line : analyticsLines()) {
    if (line.IsObject() && std::string(line["call"].GetString()) == "bonus" &&
        std::string(line["properties"]["item"].GetString()) == "award_mail") {
      bonuses.push_back(line["properties"]["amount"].GetInt64());
    }
  }
  EXPECT_EQ(bonuses, std::vector<long long>{3});
  // 10 from the first reward and 5 from the second, although the dialog of the second is not open
  // yet.
  EXPECT_EQ(game()->getGold(1), gold + 15) << "both credited at once";
  EXPECT_EQ(diamonds(), gems + 3) << "a negative count is not credited";
  EXPECT_EQ(ownedCount(shoptest::kPotion), potions + 1) << "the first reward's goods";
  ASSERT_NE(driver.findNode(RedeemManageLayer::kRewardDialogName), nullptr);
  // The reward on the screen still counts as pending; it leaves the queue when its dialog is
  // confirmed.
  EXPECT_EQ(queue->pendingCount(), 2u);
  auto* confirm = dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"));
  ASSERT_NE(confirm, nullptr);
  confirm->activate();
  driver.step(5);
  EXPECT_EQ(queue->pendingCount(), 1u);
  ASSERT_NE(driver.findNode(RedeemManageLayer::kRewardDialogName), nullptr) << "the second follows";
  dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"))->activate();
  driver.step(5);
  EXPECT_EQ(queue->pendingCount(), 0u);
}

// Outside the dungeon the granted goods carry the gold-point mark, equipment never does.
TEST_F(PurchaseScreenTest, RewardedGoodsButEquipmentGetTheGoldPointMarkInTown)
{
  Struct_ZembraReward* reward = rewardOf(0, 0, {shoptest::kPotion, shoptest::kSword});
  reward->retain();
  // The empty pointer exists for its deleter, which runs even for null. It releases the reward at
  // each way out, also when an ASSERT returns early.
  const std::shared_ptr<void> keep(nullptr, [reward](void*) { reward->release(); });
  RedeemManageLayer::getInstance()->grantRewards(reward);
  ASSERT_NE(driver.findNode(RedeemManageLayer::kRewardDialogName), nullptr);
  // The goods are read through the retained reward, whatever the queue has done with its own
  // reference.
  EXPECT_TRUE(reward->goods.at(0)->wasGoldPoint());
  EXPECT_FALSE(reward->goods.at(1)->wasGoldPoint());
  dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"))->activate();
  driver.step(5);
}

// Walks through both buttons of the full-bag dialog. Cleaning up may be repeated until there is
// room and then grants the goods; discarding drops them. The gold is paid in each case when the
// reward arrives.
TEST_F(PurchaseScreenTest, AFullBagOffersCleaningUpOrDiscardingTheGoods)
{
  RedeemManageLayer* queue = RedeemManageLayer::getInstance();
  // Two pages of 21: a full bag of 42 has no room for one more.
  for (int i = 0; i < 2 * 21; ++i) add(shoptest::kSword);
  const int gold = game()->getGold(1);
  queue->grantRewards(rewardOf(7, 0, {shoptest::kSword}));
  queue->grantRewards(rewardOf(1, 0, {}));
  // 7 + 1: the gold is credited although the goods of the first reward found no room.
  EXPECT_EQ(game()->getGold(1), gold + 8);
  ASSERT_NE(driver.findNode(RedeemManageLayer::kBagFullDialogName), nullptr);
  ASSERT_EQ(driver.findNode(RedeemManageLayer::kRewardDialogName), nullptr) << "the second waits";
  dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"))->activate();  // clean up
  driver.step(5);
  // The game's own bag screen covers the running scene.
  Node* bagScreen = driver.findNode("BagRootLayer");
  ASSERT_NE(bagScreen, nullptr) << "the clean-up opens the bag";
  EXPECT_EQ(bagScreen->getParent(), scene);
  EXPECT_EQ(bagScreen->getLocalZOrder(), RedeemManageLayer::kBagZOrder);
  // Opening the bag settles nothing, so both rewards are still waiting.
  EXPECT_EQ(queue->pendingCount(), 2u);
  // Closed still full: the choice comes back.
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(5);
  ASSERT_EQ(driver.findNode("BagRootLayer"), nullptr);
  ASSERT_NE(driver.findNode(RedeemManageLayer::kBagFullDialogName), nullptr) << "still no room";
  dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"))->activate();
  driver.step(5);
  ASSERT_NE(driver.findNode("BagRootLayer"), nullptr);
  // Room made: closing the bag grants the goods and shows the reward, then the one queued behind it.
  ASSERT_TRUE(bag()->removeGoods(owned(shoptest::kSword)));
  // Counted after the removal, so that the sword granted on closing shows as one more.
  const int swords = ownedCount(shoptest::kSword);
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(5);
  EXPECT_EQ(ownedCount(shoptest::kSword), swords + 1);
  ASSERT_NE(driver.findNode(RedeemManageLayer::kRewardDialogName), nullptr);
  dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"))->activate();
  driver.step(5);
  EXPECT_EQ(queue->pendingCount(), 1u);
  ASSERT_NE(driver.findNode(RedeemManageLayer::kRewardDialogName), nullptr) << "the queued reward follows";
  dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"))->activate();
  driver.step(5);
  // Full again: discarding drops the goods, the currencies stay.
  queue->grantRewards(rewardOf(2, 0, {shoptest::kSword}));
  const int before = ownedCount(shoptest::kSword);
  ASSERT_NE(driver.findNode(RedeemManageLayer::kBagFullDialogName), nullptr);
  dynamic_cast<MenuItem*>(driver.findNode("CancelButton"))->activate();
  driver.step(5);
  EXPECT_EQ(ownedCount(shoptest::kSword), before);
  // 7 + 1 + 2 from the three rewards: discarding the goods took no gold back.
  EXPECT_EQ(game()->getGold(1), gold + 10);
  EXPECT_EQ(queue->pendingCount(), 0u);
}

// --- Redeem codes ---

TEST_F(PurchaseScreenTest, TheRedeemBodyIsSignedAndAnAcceptedCodeIsGrantedThroughTheDueRewards)
{
  RedeemManageLayer* redeem = RedeemManageLayer::getInstance();
  DataController::setWebUserID("77");
  // The suffix comes from the environment and enters the token, so it must be set before the body
  // is made and is removed at the end of the test.
  setenv(RedeemManageLayer::kSuffixSetting, "s1gn3d!x", 1);
  auto* field = ui::EditBox::create(Size(314, 45), ui::Scale9Sprite::create());
  field->setText("CODE2026");
  // The code reaches the request through the end of editing, so setting the text of the field
  // alone would not be enough.
  redeem->editBoxEditingDidEnd(field);
  // The whole text is compared, so the order of the fields matters as well. The token is the MD5
  // of the code followed directly by the suffix.
  EXPECT_EQ(redeem->makeRequestBody(),
            "{\"CHANNEL-ID\":1000,\"CHANNEL-NAME\":\"VORN_iOS_Global\",\"USER-ID\":\"77\",\"CD-KEY\":\"CODE2026\","
            "\"GAME-NAME\":\"VORN\",\"TOKEN\":\"" + MD5("CODE2026s1gn3d!x").toString() + "\"}");
  // The channel table: 33 editions; an id without a row has no name.
  int named = 0;
  // The range is wider than the table, so the count would also notice a row added by mistake
  // between the known ids.
  for (int id = 0; id <= 1100; ++id) named += RedeemManageLayer::channelName(id).empty() ? 0 : 1;
  EXPECT_EQ(named, 33);
  EXPECT_EQ(RedeemManageLayer::channelName(1001), "VORN_iOS_CN");
  for (int id : {1, 27, 32, 33, 100, 999}) EXPECT_FALSE(RedeemManageLayer::channelName(id).empty()) << id;
  for (int id : {0, 28, 31, 34, 101, 1002}) EXPECT_EQ(RedeemManageLayer::channelName(id), "") << id;

  const int gems = diamonds();
  const int gold = game()->getGold(1);
  // These counts are shared by two replies that differ only in the GoodsData list, so that list
  // alone decides between a notice and a grant.
  const std::string counts = "\"_goldNum\":4,\"_crystalNum\":6,\"_ticketNum\":0,\"_bookNum\":0,\"_petBookNum\":0,"
                             "\"_normalMaterialNum\":0,\"_specialMaterialNum\":0";
  struct ReplyCase {
    std::string body;
    bool notice;
    int gemsAfter;
  };
  // A reply that cannot be understood is passed over silently, while a refusal or an accepted
  // reply without its list shows a notice. All values count from one diamond total, so the
  // granting reply has to stay last.
  for (const ReplyCase& c : {ReplyCase{"not json", false, gems}, ReplyCase{"{\"json\":{}}", false, gems},
                             ReplyCase{"{\"json\":{\"success\":false}}", true, gems},
                             ReplyCase{"{\"json\":{\"success\":true," + counts + "}}", true, gems},
                             ReplyCase{"{\"json\":{\"success\":true," + counts + ",\"GoodsData\":[]}}", false, gems + 6}}) {
    SCOPED_TRACE(c.body);
    redeem->onRedeemReply(WebReply::of(true, 200, c.body));
    driver.step(2);
    EXPECT_EQ(driver.findNode("RedeemErrorNotice") != nullptr, c.notice);
    // Whatever a reply opened is removed, or the next round would find it and take it for its own.
    if (Node* notice = driver.findNode("RedeemErrorNotice")) notice->removeFromParent();
    if (Node* dialog = driver.findNode("RewardDialog")) dialog->removeFromParent();
    EXPECT_EQ(diamonds(), c.gemsAfter);
  }
  EXPECT_EQ(game()->getGold(1), gold + 4);
  EXPECT_TRUE(MultifunctionControlManager::getInstance()->dueRewards().empty()) << "granted and settled";
  redeem->onRedeemReply(WebReply::none());
  driver.step(2);
  EXPECT_NE(driver.findNode("RedeemErrorNotice"), nullptr) << "no answer";
  unsetenv(RedeemManageLayer::kSuffixSetting);
  DataController::setWebUserID("");
}

TEST_F(PurchaseScreenTest, TheRedeemDialogTakesTwelveCharactersAndClosesOnlyOnATouchOutside)
{
  RedeemManageLayer* redeem = RedeemManageLayer::getInstance();
  // The dialog is a shared instance, so it is initialised here by hand before it is put on the
  // scene.
  ASSERT_TRUE(redeem->init());
  scene->addChild(redeem, 1000);
  driver.step(5);
  auto* field = dynamic_cast<ui::EditBox*>(driver.findNode("RedeemField"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->getMaxLength(), RedeemManageLayer::kMaxCodeLength);
  const Size size = Director::getInstance()->getWinSize();
  // The middle of the window lies on the panel; the corner used further down lies outside it.
  driver.tap(Vec2(size.width / 2, size.height / 2));
  driver.step(3);
  EXPECT_NE(redeem->getParent(), nullptr) << "a touch on the panel keeps it";
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(3);
  EXPECT_NE(redeem->getParent(), nullptr) << "the back key is not the dialog's";
  driver.tap(Vec2(5, 5));
  driver.step(3);
  EXPECT_EQ(redeem->getParent(), nullptr) << "a touch outside closes it";
}

// Runs the screen checks once per supported language. The locale is set around the whole fixture,
// so that the scenes and the texts are built in that language.
class PurchaseScreens : public PurchaseScreenTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The locale comes first, then the dropped texts, then the base fixture; in another order it
    // could already have loaded texts of the previous language.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    PurchaseScreenTest::SetUp();
  }
  void TearDown() override
  {
    PurchaseScreenTest::TearDown();
    // The texts are dropped again, so the next test does not read those of this language.
    LocalString::reset();
  }
  void check(const std::string& name)
  {
    cocos2d::testing::ScreenCheck::Expect readable;
    readable.readability = true;
    test_support::checkShot(driver, name, GetParam().code, 30, readable);
  }
  // As a member it is built before SetUp and destroyed after TearDown, so it outlives everything
  // the cases put on the screen.
  AppDelegate app;
};

// Three dialogs are photographed one after another in the same scene. Each is closed or removed
// before the next opens, so that no picture shows two.
TEST_P(PurchaseScreens, TheRestoreRedeemAndRetryDialogsPassTheScreenCheck)
{
  ASSERT_TRUE(DataController::excSqlVec(
      {{"insert into vorn_pay (min, goods_id, pay_data, transaction_id, pay_type) values (41, 'IAP_Crystals_6', 'cjE=', 'r41', 1)", {}}}));
  pay()->reload();
  scene->addChild(PayStatusLayer::create(), PayStatusLayer::kAddZOrder);
  ASSERT_TRUE(runUntil([this] { return tips() != nullptr; }));
  check("restore_report");
  // The restore report has to be confirmed and its layer given time to close before the redeem
  // dialog is shown.
  ASSERT_TRUE(confirmTips());
  driver.step(10);
  settle();
  RedeemManageLayer* redeem = RedeemManageLayer::getInstance();
  ASSERT_TRUE(redeem->init());
  // A node can have only one parent, so the shared dialog is taken out of any scene that still
  // holds it before it is added here.
  if (redeem->getParent()) redeem->removeFromParent();
  scene->addChild(redeem, 1000);
  check("redeem_dialog");
  redeem->removeFromParent();
  // An order without an answer: retry and close (an adult: no age rule in Chinese).
  card()->setAge(18);
  const cocos2d::testing::LogAllowance notJson("GetParseError");
  // The spoiled order answer is what brings up the dialog with the retry and close buttons; no
  // store answer is needed, since the purchase stops there.
  services->addFault({services::FaultMode::NotJson, "request_order/", 0, 1});
  openForProduct(50001);
  ASSERT_TRUE(runUntil([this] { return tips() != nullptr; }));
  check("order_retry");
  auto* close = dynamic_cast<MenuItem*>(driver.findNode("CancelButton"));
  ASSERT_NE(close, nullptr);
  // Closing the dialog ends the attempt, so no purchase is still running when the fixture is taken
  // down.
  close->activate();
  driver.step(10);
  settle();
}

INSTANTIATE_TEST_SUITE_P(Languages, PurchaseScreens, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
