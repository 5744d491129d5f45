/*
 * Exercises identity binding from the bare number and person-id parsing up to the form, the
 * player-card check and the start gate. The scene tests start local services under a player id,
 * type a name and number, tap confirm, step the driver until the requests settle, then look at
 * nodes, recorded requests and the PlayerCard singleton. A confirmed pair travels as a
 * verification request, then a card POST, then a card GET, and only after that does the completion
 * run. PlayerCard, GlobalSchedule, the web user id and the language variable are shared by the
 * whole process, so tests reset or restore what they change.
 */
#include "ComplianceScene.h"
#include "ComplianceSupport.h"

#include "app/GlobalSchedule.h"

#include "ui/SoundController.h"
#include "web/IdentityBindingLayer.h"
#include "web/IdentityNumber.h"
#include "web/PlayerCard.h"
#include "../support/FreshDataFolder.h"
#include "../support/LogCapture.h"

#include "cocos2d/ui/EditBox.h"

#include <ctime>

USING_NS_CC;
using namespace compliance_test;

namespace {

// The check character of the national rule: weights 2^(17-i) mod 11, "10X98765432" by sum mod 11.
std::string withCheck(const std::string& first17)
{
  // Needs 17 ASCII digits. For "11010519491231002" the products add up to 167, 167 % 11 is 2, and
  // index 2 of the table gives 'X'. The sum can stay unreduced, as it is at most 17 * 9 * 10 =
  // 1530.
  int sum = 0;
  for (int i = 0; i < 17; ++i) {
    int weight = 1;
    // Reducing at each doubling keeps the weight below 11: the first digit gets 2^17 mod 11 = 7,
    // the last one 2.
    for (int k = 0; k < 17 - i; ++k) weight = weight * 2 % 11;
    sum += (first17[static_cast<size_t>(i)] - '0') * weight;
  }
  return first17 + "10X98765432"[sum % 11];
}

// Completed years on today's local date for a birth date.
int ageToday(int year, int month, int day)
{
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  int age = today.tm_year + 1900 - year;
  // tm_mon counts from 0, hence the + 1. Someone born on 29 February turns a year older on 1 March
  // in a common year, because on the 28th the day still compares as smaller.
  if (today.tm_mon + 1 < month || (today.tm_mon + 1 == month && today.tm_mday < day)) --age;
  return age;
}

TEST(IdentityNumberTest, OnlyTheEighteenCharacterFormWithItsCheckCharacterPasses)
{
  struct Case {
    std::string number;
    bool wellFormed;
  };
  // withCheck supplies a correct last character for the bad dates too, so those cases can fail on
  // the date alone. 1980 is a leap year and passes, while the same day in 1981 must not.
  const std::string adult = withCheck("11010519800229123");  // a leap day
  const Case cases[] = {
      {"11010519491231002X", true},
      {"11010519491231002x", true},
      {adult, true},
      {"110105194912310021", false},                     // wrong check character
      {"11010519491231002", false},                      // 17 characters
      {"11010519491231002X1", false},                    // 19
      {withCheck("11010519810229123"), false},           // 29 February of a common year
      {withCheck("11010519801301123"), false},           // month 13
      {withCheck("11010518991231123"), false},           // before 1900
      {"1101051949123100AX", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IdentityNumber::isWellFormed(c.number), c.wellFormed) << c.number;
  }
  // The date comes back packed as year * 10000 + month * 100 + day, here 1980, 2 and 29.
  EXPECT_EQ(IdentityNumber::birthDate(adult), 19800229);
}

TEST(PersonIdTest, TheAgeComesFromTheBase26BirthDateInItsFirstSixCharacters)
{
  // 20100315 in base 26, digits 0-9 then a-p.
  long long value = 20100315;
  // Six base-26 digits hold values up to 308915775, enough for an eight-digit date of this era.
  // Filling from the right turns 20100315 into "1hpg51": remainders 1, 5, 16 (g), 25 (p), 17 (h),
  // 1.
  std::string head(6, '0');
  for (int i = 5; i >= 0; --i, value /= 26) {
    const int digit = static_cast<int>(value % 26);
    head[static_cast<size_t>(i)] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
  }
  std::tm day{};
  // 14 March 2026, the day before the sixteenth birthday, so the two calls below sit on either
  // side of the change from 15 to 16. tm_mon 2 is March.
  day.tm_year = 2026 - 1900;
  day.tm_mon = 2;
  day.tm_mday = 14;
  EXPECT_EQ(PlayerCard::ageFromPersonId(head + "rest-of-the-id", day), 15);
  day.tm_mday = 15;
  EXPECT_EQ(PlayerCard::ageFromPersonId(head + "rest-of-the-id", day), 16);
  // An id shorter than the six date characters yields age 0, the same value the other tests use
  // for an unknown age.
  EXPECT_EQ(PlayerCard::ageFromPersonId("12ab", day), 0);
}

class IdentityFormTest : public ComplianceScene {
 protected:
  IdentityBindingLayer* open(bool antiAddiction)
  {
    // The completion counts its runs in bound, so a test can tell "never ran" from "ran once".
    form = IdentityBindingLayer::create([this] { ++bound; }, antiAddiction);
    scene->addChild(form, 1000);
    driver.step();
    return form;
  }
  std::string labelText(const char* name)
  {
    auto* label = dynamic_cast<Label*>(driver.findNode(name));
    return label ? label->getString() : "<none>";
  }
  ui::EditBox* box(const char* name) { return dynamic_cast<ui::EditBox*>(driver.findNode(name)); }
  // Types into a box and presses return, as the player does.
  void enter(const char* boxName, const std::string& text)
  {
    tap(boxName);
    // Tapping brings the text on the label back into the box, so without this clearing the new
    // text would be added to the old.
    box(boxName)->setText("");  // as if the player cleared it
    type(text);
    driver.pressKey(EventKeyboard::KeyCode::KEY_ENTER);
    driver.step();
  }
  bool formOpen() { return driver.findNode("IdentityBinding") != nullptr; }

  // Not retained here: the scene holds the node. After a confirm that may close the form, ask
  // formOpen(), which searches by name, instead of using this pointer.
  IdentityBindingLayer* form = nullptr;
  int bound = 0;
};

// The prompt wraps at 438 in its own units and is drawn at 0.7, centred 90 below the panel's top.
TEST_F(IdentityFormTest, TheModesDifferOnlyInThePrompt)
{
  const std::pair<bool, const char*> modes[] = {
      {true, "根据国家防沉迷政策规定，你需要进行身份信息绑定才能继续游戏"},
      {false, "根据国家消费限额政策规定，你需要进行身份信息绑定才能进行此商品的消费"}};
  for (const auto& [antiAddiction, text] : modes) {
    SCOPED_TRACE(antiAddiction);
    // The earlier form has to go first, or the lookup by name could find its prompt instead of the
    // new one.
    if (form) form->removeFromParent();
    open(antiAddiction);
    auto* prompt = dynamic_cast<Label*>(driver.findNode("BindingPrompt"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getString(), text);
    const Size panel = prompt->getParent()->getContentSize();
    EXPECT_FLOAT_EQ(prompt->getMaxLineWidth(), 438);
    EXPECT_FLOAT_EQ(prompt->getScale(), 0.7f);
    EXPECT_EQ(prompt->getPosition(), Vec2(panel.width / 2, panel.height - 90));
    // The bounding box is in the panel's units, so the scale is already applied: 438 * 0.7 =
    // 306.6, plus a little room for float rounding.
    EXPECT_LE(prompt->getBoundingBox().size.width, 438 * 0.7f + 0.01f);
  }
}

// The confirm button asks for sound effect 140 as it sends.
TEST_F(IdentityFormTest, TheConfirmButtonSounds)
{
  std::vector<int> sounds;
  // Set before the form opens, so the exact comparison below also shows that opening it requests
  // no sound.
  SoundController::setRequestListener([&](int sound) { sounds.push_back(sound); });
  open(true);
  tap("BindConfirmButton");
  // The listener refers to the local vector and must be removed before that goes out of scope.
  SoundController::setRequestListener({});
  EXPECT_EQ(sounds, std::vector<int>{140});
  EXPECT_TRUE(formOpen());
}

// Chinese text arrives through SDL text input; return moves it to the label, a tap brings it back.
TEST_F(IdentityFormTest, TypedTextMovesBetweenTheBoxAndItsLabel)
{
  open(true);
  enter("NameBox", "张三");
  EXPECT_EQ(labelText("NameLabel"), "张三");
  EXPECT_STREQ(box("NameBox")->getText(), "");
  tap("NameBox");
  EXPECT_STREQ(box("NameBox")->getText(), "张三");
  EXPECT_EQ(labelText("NameLabel"), "");
  // Sixty digits are offered, but the box stops at 50 characters. size() counts bytes and each of
  // the two names' characters takes 3 in UTF-8, so the expected length is 48 + 6 = 54.
  for (int i = 0; i < 6; ++i) type(std::string(10, '1'));
  EXPECT_EQ(std::string(box("NameBox")->getText()).size(), 50u - 2u + 6u) << "two CJK characters and 48 digits";
  EXPECT_EQ(std::string(box("NameBox")->getText()).substr(0, 6), "张三");
}

// Nothing is checked on the device: each pair goes out as typed and the service's refusal
// shows its status, leaving the form open.
TEST_F(IdentityFormTest, AMalformedPairIsSentAsTypedAndTheRefusalKeepsTheForm)
{
  startServices();
  open(true);
  // The empty name must come first: its typing step is skipped, and in a later round the label
  // would still hold the previous name. The second name keeps its leading space in the request.
  const std::pair<std::string, std::string> cases[] = {
      {"", "11010519491231002X"}, {" 张三", "110105194912310021"}, {"张三", "1101051949"}};
  size_t sent = 0;
  for (const auto& [name, number] : cases) {
    if (!name.empty()) enter("NameBox", name);
    enter("NumberBox", number);
    tap("BindConfirmButton");
    ASSERT_TRUE(stepUntil([this] { return driver.findNode("Content") != nullptr; })) << number;
    auto* dialog = dynamic_cast<Label*>(driver.findNode("Content"));
    ASSERT_NE(dialog, nullptr);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // status number open.
    EXPECT_EQ(dialog->getString().rfind("实名认证失败! status = ", 0), 0u) << dialog->getString();
    // The dialog must be dismissed before the next round, whose wait would otherwise be met at
    // once by the old "Content" node.
    tap("ConfirmButton");
    driver.step(2);
    const auto verify = services->requestsTo("t1anti/v1/realName");
    // The counter rises inside the assertion, so each confirm must add exactly one request.
    ASSERT_EQ(verify.size(), ++sent);
    EXPECT_NE(verify.back().body.find("\"idNum\":\"" + number + "\""), std::string::npos) << verify.back().body;
    EXPECT_NE(verify.back().body.find("\"name\":\"" + labelText("NameLabel") + "\""), std::string::npos) << verify.back().body;
    EXPECT_TRUE(formOpen());
  }
  EXPECT_EQ(labelText("NameLabel"), "张三");
  EXPECT_EQ(bound, 0);
}

// A verified pair: the service's person id gives the age, the card is recorded and read back,
// the completion runs and the form closes; neither value shows in the log.
TEST_F(IdentityFormTest, AVerifiedPairRecordsTheCardAndClosesTheForm)
{
  startServices(7);
  const std::string number = withCheck("11010520100315123");
  // Starts before anything is typed, so lines logged while typing, verifying and recording are all
  // searched below.
  test_support::LogCapture log;
  open(true);
  enter("NameBox", "李四");
  enter("NumberBox", number);
  tap("BindConfirmButton");
  ASSERT_TRUE(stepUntil([this] { return bound == 1; }));
  driver.step();
  EXPECT_FALSE(formOpen());
  // The expected age is worked out from the current date, so the test keeps holding as years pass.
  EXPECT_EQ(PlayerCard::getInstance()->getAge(), ageToday(2010, 3, 15));

  const auto verify = services->requestsTo("t1anti/v1/realName");
  ASSERT_EQ(verify.size(), 1u);
  // The player id is sent right-aligned in 32 characters: 31 spaces and the 7.
  EXPECT_NE(verify[0].body.find("\"ai\":\"" + std::string(31, ' ') + "7\""), std::string::npos) << verify[0].body;
  EXPECT_NE(verify[0].body.find("\"idNum\":\"" + number + "\""), std::string::npos);
  const auto card = services->requestsTo("vorn/v1/client/player/data");
  ASSERT_EQ(card.size(), 2u);
  EXPECT_EQ(card[0].method, "POST");
  EXPECT_EQ(card[1].method, "GET");
  EXPECT_EQ(card[1].query, "pk=7");
  EXPECT_EQ(prompter->shown, prompter->removed);
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find(number), std::string::npos) << line;
    EXPECT_EQ(line.find("李四"), std::string::npos) << line;
  }

  // The next launch reads the recorded card.
  PlayerCard::getInstance()->reset();
  int status = -1;
  PlayerCard::getInstance()->getPlayerCardInfo([&status](int s) { status = s; }, false);
  ASSERT_TRUE(stepUntil([&status] { return status != -1; }));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(PlayerCard::getInstance()->getAge(), ageToday(2010, 3, 15));
}

TEST_F(IdentityFormTest, ARefusedOrFailedVerificationKeepsTheFormAndItsValues)
{
  startServices(9);
  const std::string number = withCheck("11010519900101123");
  open(false);
  enter("NameBox", "王五");
  enter("NumberBox", number);

  // The 1001 given here is the status the dialog must show.
  services->addFault({services::FaultMode::Refused, "t1anti/", 1001, 1});
  tap("BindConfirmButton");
  ASSERT_TRUE(stepUntil([this] { return driver.findNode("Content") != nullptr; }));
  auto* dialog = dynamic_cast<Label*>(driver.findNode("Content"));
  EXPECT_EQ(dialog->getString(), "实名认证失败! status = 1001");
  tap("ConfirmButton");

  // These failures are waited for by the request count instead of by a dialog; the extra steps let
  // the results reach the form.
  for (services::FaultMode mode : {services::FaultMode::NotJson, services::FaultMode::Abort, services::FaultMode::HttpError}) {
    services->addFault({mode, "t1anti/", 0, 1});
    tap("BindConfirmButton");
    ASSERT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
    driver.step(3);
  }
  // The card post fails: the form stays too.
  services->addFault({services::FaultMode::NotJson, "vorn/v1/client/player/data", 0, 1});
  tap("BindConfirmButton");
  ASSERT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
  driver.step(3);
  EXPECT_TRUE(formOpen());
  // Five confirms have failed by now, one refused, three broken and one with a failed card post,
  // and none may run the completion.
  EXPECT_EQ(bound, 0);
  EXPECT_EQ(labelText("NameLabel"), "王五");
  EXPECT_EQ(labelText("NumberLabel"), number);

  int status = -1;
  // The card is read from the same path as the failed post, and the no-card status shows that
  // nothing was recorded.
  PlayerCard::getInstance()->getPlayerCardInfo([&status](int s) { status = s; }, true);
  ASSERT_TRUE(stepUntil([&status] { return status != -1; }));
  EXPECT_EQ(status, PlayerCard::kNoCardStatus);
}

}  // namespace

namespace {

// The identity check a login or an arrival runs in the town: what the player card read opens.
class IdentityCheckTest : public IdentityFormTest {};

TEST_F(IdentityCheckTest, TheCardDecidesBetweenTheFormTheBlockAndNothing)
{
  startServices(11);
  struct Case {
    const char* name;
    int age;                  // recorded first; 0 records no card
    bool townOpen;            // when the card arrives
    services::FaultMode fault;
    bool formOpens;
    bool blocks;
  };
  // The ages 17 and 18 mark the edge between blocking and letting through. A failed or refused
  // read opens nothing, so it is not taken for a player without a card.
  const Case cases[] = {
      {"no card", 0, true, services::FaultMode::None, true, false},
      {"no card, the town closed", 0, false, services::FaultMode::None, false, false},
      {"a minor's card", 17, true, services::FaultMode::None, false, true},
      {"a minor's card, the town closed", 17, false, services::FaultMode::None, false, false},
      {"an adult's card", 18, true, services::FaultMode::None, false, false},
      {"the card read fails", 0, true, services::FaultMode::Abort, false, false},
      {"the card read is refused", 0, true, services::FaultMode::Refused, false, false},
  };
  int pk = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own player id, 12 to 18, so a card recorded for one case is not found by
    // the next.
    DataController::setWebUserID(std::to_string(++pk));
    PlayerCard::getInstance()->reset();
    if (c.age != 0) {
      bool recorded = false;
      PlayerCard::getInstance()->setPlayerCardInfo(c.age, "王五", withCheck("11010519800229123"), [&recorded] { recorded = true; });
      ASSERT_TRUE(stepUntil([&recorded] { return recorded; }));
      // Forgets the age just recorded, so that the check has to learn it from its own read.
      PlayerCard::getInstance()->reset();
    }
    services->clearFaults();
    if (c.fault != services::FaultMode::None) services->addFault({c.fault, "vorn/v1/client/player/data", 0, 1});
    int blocked = 0;
    // Counted after the recording, which uses the same path, so the check itself must account for
    // exactly one more request.
    const size_t reads = services->requestsTo("vorn/v1/client/player/data").size();
    IdentityBindingLayer::checkPlayerCard([&c] { return c.townOpen; }, nullptr, [&blocked] { ++blocked; });
    ASSERT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
    driver.step();
    EXPECT_EQ(services->requestsTo("vorn/v1/client/player/data").size(), reads + 1);
    EXPECT_EQ(formOpen(), c.formOpens);
    EXPECT_EQ(blocked, c.blocks ? 1 : 0);
    EXPECT_EQ(prompter->shown, prompter->removed);
    // A form left open would make formOpen() true in the next case.
    if (Node* opened = driver.findNode("IdentityBinding")) opened->removeFromParent();
  }
  // Only the simplified Chinese game asks, and only once the role has its player id.
  PlayerCard::getInstance()->reset();
  const size_t reads = services->requestsTo("vorn/v1/client/player/data").size();
  DataController::setWebUserID("");
  IdentityBindingLayer::checkPlayerCard(nullptr, nullptr, nullptr);
  // A valid id is set again so that the language alone can stop the second check.
  DataController::setWebUserID(std::to_string(++pk));
  setenv("VORN_LANGUAGE", "en", 1);
  ASSERT_NE(GameController::getLanguage(), 1);
  IdentityBindingLayer::checkPlayerCard(nullptr, nullptr, nullptr);
  // The environment outlives this test, so the language goes back to Chinese for those that run
  // after it.
  setenv("VORN_LANGUAGE", "zh", 1);
  ASSERT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
  driver.step();
  EXPECT_EQ(services->requestsTo("vorn/v1/client/player/data").size(), reads);
  EXPECT_FALSE(formOpen());
}

// The form the check opened: a verified pair floats the tip and runs the play-time follow-up.
TEST_F(IdentityCheckTest, ABindingFromTheCheckRunsTheFollowUpOnceTheAgeIsKnown)
{
  startServices(21);
  int ageKnown = 0;
  // With no town predicate the form still opens, so a null one counts as the town being open.
  IdentityBindingLayer::checkPlayerCard(nullptr, [&ageKnown] { ++ageKnown; }, nullptr);
  ASSERT_TRUE(stepUntil([this] { return formOpen(); }));
  enter("NameBox", "赵六");
  enter("NumberBox", withCheck("11010519800229123"));
  tap("BindConfirmButton");
  ASSERT_TRUE(stepUntil([&ageKnown] { return ageKnown == 1; }));
  EXPECT_NE(driver.findNode("TipsFlutterNode"), nullptr);
  EXPECT_EQ(PlayerCard::getInstance()->getAge(), ageToday(1980, 2, 29));
}

// The start gate's binding for a player whose day is over and whose age has gone: once the pair
// is verified the tip floats, the over day is cleared and the next start lets the game through.
TEST_F(IdentityCheckTest, ABindingFromTheStartGateClearsTheOverDay)
{
  startServices(31);
  GlobalSchedule::destroyForTests();
  const long long now = at(Thursday, 15, 0);
  // The schedule's time stands still, so the over day can be cleared only by the binding and not
  // by time passing.
  GlobalSchedule::setClock([now] { return now; });
  PlayerCard::getInstance()->setAge(15);
  ASSERT_NE(GlobalSchedule::create(0, -1), nullptr);
  (void)GlobalSchedule::getInstance()->uupdateAntiAddiction();
  ASSERT_TRUE(GlobalSchedule::getInstance()->check().isPlayTimeExceeded());
  // Takes away the blocking node if the update put one up, before the gate is tried with an
  // unknown age.
  if (Node* blocked = driver.findNode(GlobalSchedule::kBlockingName)) blocked->removeFromParent();
  // Age 0 makes the gate hold the player back and open the form, although the day is already over.
  PlayerCard::getInstance()->setAge(0);
  EXPECT_FALSE(GlobalSchedule::runStartGate());
  ASSERT_TRUE(stepUntil([this] { return formOpen(); }));
  enter("NameBox", "赵六");
  enter("NumberBox", withCheck("11010519800229123"));
  tap("BindConfirmButton");
  ASSERT_TRUE(stepUntil([this] { return !formOpen(); }));
  // This age follows the real date, not the schedule's fixed Thursday.
  EXPECT_EQ(PlayerCard::getInstance()->getAge(), ageToday(1980, 2, 29));
  EXPECT_NE(driver.findNode("TipsFlutterNode"), nullptr);
  EXPECT_FALSE(GlobalSchedule::getInstance()->check().isPlayTimeExceeded());
  EXPECT_TRUE(GlobalSchedule::runStartGate());
  // The schedule and its clock are static and would otherwise carry over into later tests.
  GlobalSchedule::destroyForTests();
  GlobalSchedule::setClock(nullptr);
}

}  // namespace
