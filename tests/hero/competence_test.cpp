// Privileges of the season pass's paid track and their totals.
#include "HeroTestSupport.h"

#include "hero/CompetenceManager.h"
#include "ui/LocalString.h"

using namespace herotest;

namespace {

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
  void SetUp() override
  {
    HeroTest::SetUp();
    CompetenceManager::resetInstance();
    CompetenceManager::setSource(&track);
  }
  void TearDown() override { CompetenceManager::setSource(nullptr); }
  static CompetenceManager* competences() { return CompetenceManager::getInstance(); }
  PaidTrack track;
};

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

  track.unlocked = true;
  competences()->refreshPrivileges();
  competences()->refreshPrivileges();
  EXPECT_EQ(competences()->getGhostChallengesNumber(), 2);
  EXPECT_EQ(competences()->getCrackStabilizerNumber(), 0) << "type 2 belongs to function type 2";
  EXPECT_FLOAT_EQ(competences()->getAddExp(), 10.0f);
  EXPECT_FLOAT_EQ(competences()->getAddGold(), 10.0f);
  EXPECT_EQ(competences()->getPrivilegeData(1)->units.size(), 3u) << "an unknown unit id still gets a unit";
}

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
  track.resetTime = "1000";  // long past
  EXPECT_EQ(competences()->getPrivilegeDescription(1), zeroDays);
}

} // namespace
