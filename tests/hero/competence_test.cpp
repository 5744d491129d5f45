// Privileges of the season pass's paid track and their totals.
#include "HeroTestSupport.h"

#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "data/DataController.h"
#include "hero/CompetenceManager.h"
#include "ui/LocalString.h"

using namespace herotest;

namespace {

// The source a test controls: its answers are the public fields below. The tests set unlocked or
// purchases and then call refreshPrivileges, while a new resetTime is expected in the next
// description with no refresh between.
class PaidTrack : public PrivilegeSource {
 public:
  bool isPaidTrackUnlocked() const override { return unlocked; }
  int getPurchaseCount() const override { return purchases; }
  std::string getResetTime() const override { return resetTime; }
  bool unlocked = false;
  int purchases = 0;
  std::string resetTime;
};

class Competences : public HeroTest {
 protected:
  // The base runs first, so the fixture tables and the fresh save are in place before a manager is
  // made. The reset drops an instance left by an earlier test.
  void SetUp() override
  {
    HeroTest::SetUp();
    CompetenceManager::resetInstance();
    CompetenceManager::setSource(&track);
  }
  // The source is set through a static call and points into this fixture object, which gtest
  // destroys after the test; without the nullptr the pointer would outlive track.
  void TearDown() override { CompetenceManager::setSource(nullptr); }
  static CompetenceManager* competences() { return CompetenceManager::getInstance(); }
  PaidTrack track;
};

// Takes the track from never bought to bought but locked to unlocked. A purchase alone sets
// onceOwned and leaves activation false; the totals come with the unlock.
TEST_F(Competences, TheUnlockedPaidTrackAddsItsUnitsOnceAndOnlyThen)
{
  EXPECT_EQ(competences()->getGhostChallengesNumber(), 0);
  EXPECT_FLOAT_EQ(competences()->getAddExp(), 0.0f);
  competences()->refreshPrivileges();
  EXPECT_EQ(competences()->getGhostChallengesNumber(), 0);
  ASSERT_NE(competences()->getPrivilegeData(1), nullptr);
  EXPECT_FALSE(competences()->getPrivilegeData(1)->onceOwned);

  track.purchases = 1;
  competences()->refreshPrivileges();
  EXPECT_TRUE(competences()->getPrivilegeData(1)->onceOwned) << "bought once, though not unlocked now";
  EXPECT_FALSE(competences()->getPrivilegeData(1)->activation);
  // Three days ahead would read as 3 days on an unlocked track, so the "0" shows that the locked
  // one ignores the time.
  track.resetTime = std::to_string(DataController::getNetworkTime() + 3 * 86400);
  EXPECT_EQ(competences()->getPrivilegeDescription(1), "0" + LocalString::getLocalString("521178"))
      << "a lapsed track has no time left, whatever its reset time";
  track.resetTime.clear();

  track.unlocked = true;
  competences()->refreshPrivileges();
  // Refreshing twice must give the total of one refresh: 2 challenges, where adding onto the old
  // sum would give 4.
  competences()->refreshPrivileges();
  EXPECT_EQ(competences()->getGhostChallengesNumber(), 2);
  EXPECT_EQ(competences()->getCrackStabilizerNumber(), 0) << "type 2 belongs to function type 2";
  EXPECT_FLOAT_EQ(competences()->getAddExp(), 10.0f);
  EXPECT_FLOAT_EQ(competences()->getAddGold(), 10.0f);
  EXPECT_EQ(competences()->getPrivilegeData(1)->units.size(), 3u) << "an unknown unit id still gets a unit";
}

// Both paid-track answers are set here, so a group of function type 2 that took them over would
// show as active or owned.
TEST_F(Competences, OtherFunctionTypesAreNeverActiveAndTimeLeftDefaultsToZeroDays)
{
  track.unlocked = true;
  track.purchases = 3;
  competences()->refreshPrivileges();
  const CompetenceUnitGroup* other = competences()->getPrivilegeData(2);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->activation);
  EXPECT_FALSE(other->onceOwned);
  const std::string zeroDays = "0" + LocalString::getLocalString("521178");
  EXPECT_EQ(other->remainingDays, zeroDays);
  EXPECT_EQ(competences()->getPrivilegeDescription(9), zeroDays);
  // Time left is the game's duration text: days and hours, or minutes below a day.
  const auto words = [](const char* id) { return LocalString::getLocalString(id); };
  track.resetTime = "1000";  // long past
  EXPECT_EQ(competences()->getPrivilegeDescription(1), "0" + words("700073")) << "a past reset counts as 0 seconds";
  // The last 600 seconds do not show: from a day up the text stops at hours.
  track.resetTime = std::to_string(DataController::getNetworkTime() + 3 * 86400 + 5 * 3600 + 600);
  EXPECT_EQ(competences()->getPrivilegeDescription(1), "3" + words("521178") + "5" + words("521179"));
  // 9000 seconds are below a day, so the text moves to hours and minutes: 2 and 30.
  track.resetTime = std::to_string(DataController::getNetworkTime() + 2 * 3600 + 1800);
  EXPECT_EQ(competences()->getPrivilegeDescription(1), "2" + words("521179") + "30" + words("700073"));
}

TEST_F(Competences, AmountsAddAsWrittenAndEveryPieceGivesAUnit)
{
  // Hand-made units: 101 of -20 challenges, 103 of "1e9" percent, 104 of type -1; privileges of
  // function type 2147483647 and of function type 3 naming units 101 and -5.
  test_support::HostileTables hostile;
  test_support::LogCapture log;
  // The reset comes after the hostile tables and the log capture, so the new instance reads the
  // hand-made rows and its refusals are caught. The source is not set again, yet the paid units
  // count: it outlives the instance.
  CompetenceManager::resetInstance();
  track.unlocked = true;
  competences()->refreshPrivileges();
  EXPECT_EQ(competences()->getGhostChallengesNumber(), -20) << "any amount is added";
  EXPECT_FLOAT_EQ(competences()->getAddExp(), 1e9f);
  EXPECT_FLOAT_EQ(competences()->getAddGold(), 1e9f);
  const CompetenceUnitGroup* paid = competences()->getPrivilegeData(1);
  ASSERT_NE(paid, nullptr);
  // The refused row does not shorten the list: its id still gets a unit, a blank one of type 0 in
  // third place.
  ASSERT_EQ(paid->units.size(), 3u);
  EXPECT_EQ(paid->units[2]->type, 0) << "the unit of type -1 is left out";
  const CompetenceUnitGroup* far = competences()->getPrivilegeData(2147483647);
  ASSERT_NE(far, nullptr) << "every privilege has its group, whatever its function type";
  EXPECT_EQ(far->functionType, 2147483647);
  EXPECT_FALSE(far->activation) << "only function type 1 has a source";
  const CompetenceUnitGroup* third = competences()->getPrivilegeData(3);
  ASSERT_NE(third, nullptr) << "an unreadable unit id keeps its privilege";
  // Unit 101 is found and has type 1; -5 gives a blank unit with type 0 and an empty num.
  ASSERT_EQ(third->units.size(), 2u);
  EXPECT_EQ(third->units[0]->type, 1);
  EXPECT_EQ(third->units[1]->type, 0);
  EXPECT_EQ(third->units[1]->num, "");
  EXPECT_TRUE(log.contains("table privilegeContentId.plist, row 104, key type: -1 is outside 1..3; the row is left out"));
  EXPECT_FALSE(log.contains("key functionType")) << "no function type is refused";
  EXPECT_FALSE(log.contains("key num")) << "amounts are not refused";
}

} // namespace
