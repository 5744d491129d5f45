// The camp spinner's save across launches: a new hero's save and a save made before the wheel had
// a table both launch with the table, open the wheel from the mission board without a failed
// read, and keep the day's layout and the used spin when the game is killed and launched again.
#include "TownScreenSupport.h"

#include "../road/RoadSessions.h"

#include "hero/NewGameTables.h"
#include "minigames/SpinnerLayer.h"

#include <fstream>
#include <sstream>

using namespace townscreen;

namespace {

// 2027-01-04 12:00:00 UTC.
constexpr long long kNoon = 1799064000;

struct SaveCase {
  const char* name;
  std::function<void()> prepare;  // run in the first launch, before the game is killed
};

const SaveCase kSaves[] = {
    {"NewHero", [] { NewGameTables::runAll(); }},
    {"OlderSave", [] { SpinnerLayer::dropTable(); }},
};

std::string layoutFile() { return std::string(VORN_TEST_OUTPUT) + "/spinner_save_layout.txt"; }
std::string prizeFile() { return std::string(VORN_TEST_OUTPUT) + "/spinner_save_prize.txt"; }

std::string layoutOf(const SpinnerLayer* wheel)
{
  std::ostringstream text;
  for (int kind : wheel->getAreaTypes()) text << kind << ' ';
  return text.str();
}

// The wheel opened from the mission board's spot, once its day's data is shown.
SpinnerLayer* openWheel(RoadDriver& road, TownsRootLayer* town)
{
  town->setBuildingIndex(static_cast<int>(Kind::Mission));
  settleRing(road);
  road.driver().tap(boundCentre(town->getBuilding(Kind::Mission), "bound_05"));
  SpinnerLayer* wheel = nullptr;
  for (int frame = 0; frame < 300 && !wheel; frame += 5) {
    road.driver().step(5);
    wheel = static_cast<SpinnerLayer*>(road.driver().findNodeWhere([](Node* node) { return dynamic_cast<SpinnerLayer*>(node); }));
  }
  if (wheel) road.driver().step(10);
  return wheel && wheel->getAreaTypes().size() == SpinnerLayer::kAreas ? wheel : nullptr;
}

void flick(RoadDriver& road, SpinnerLayer* wheel)
{
  auto& driver = road.driver();
  const float radius = wheel->getWheelRadius() * 0.6f;
  const Vec2 centre = wheel->getCenterPos();
  const auto at = [&](float degrees) {
    const float r = degrees * 3.14159265f / 180;
    return Vec2(centre.x + radius * std::cos(r), centre.y - radius * std::sin(r));
  };
  driver.touchDown(at(10));
  driver.step(1);
  for (float a = 50; a <= 170; a += 40) {
    driver.touchMove(at(a));
    driver.step(1);
  }
  driver.touchUp(at(170));
  driver.step(1);
}

class SpinnerSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SpinnerSave, TheWheelOpensOnItsTableAndKeepsItsDayAcrossAKill)
{
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  std::filesystem::remove(layoutFile());
  std::filesystem::remove(prizeFile());
  const SaveCase& save = GetParam();
  // The save as it stands when the game is killed in town.
  ASSERT_TRUE(roadsession::exitedCleanly(roadsession::runSession([&save](RoadDriver& road) {
    ASSERT_NE(reachTown(road), nullptr);
    save.prepare();
  })));

  // Launched again: the table is there before anything reads it; a free spin is used.
  ASSERT_TRUE(roadsession::exitedCleanly(roadsession::runSession([](RoadDriver& road) {
    TownsRootLayer* town = reachTown(road);
    ASSERT_NE(town, nullptr);
    EXPECT_TRUE(DataController::tableIsExist(SpinnerLayer::kTable)) << "the launch sets the wheel's table up";
    DataController::setNetWorkTime(kNoon);
    SpinnerLayer* wheel = openWheel(road, town);
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->hasBlackCover()) << "the day's free spin is armed";
    flick(road, wheel);
    ASSERT_TRUE(wheel->isRotating());
    std::ofstream(layoutFile()) << layoutOf(wheel);
    std::ofstream(prizeFile()) << wheel->getAreaTypes().at(static_cast<size_t>(wheel->getResultArea() - 1));
    for (const std::string& line : road.driver().logLines()) {
      EXPECT_EQ(line.find("no such table"), std::string::npos) << line;
    }
    _exit(::testing::Test::HasFailure() ? 1 : 0);  // killed while the wheel turns
  })));

  // After the kill: the same day's layout, the spin used, nothing read from a missing table.
  ASSERT_TRUE(roadsession::exitedCleanly(roadsession::runSession([](RoadDriver& road) {
    TownsRootLayer* town = reachTown(road);
    ASSERT_NE(town, nullptr);
    DataController::setNetWorkTime(kNoon + 60);
    EXPECT_EQ(SpinnerLayer::getRefreshTime(), kNoon);
    // The spin was used when it started; a "spin again" prize arms the next one in the same write.
    int prize = 0;
    std::ifstream(prizeFile()) >> prize;
    ASSERT_NE(prize, 0) << "the turning spin's prize was noted";
    const bool again = prize == SpinnerLayer::kAgain;
    EXPECT_EQ(SpinnerLayer::getCanRotate(), again) << "prize kind " << prize;
    SpinnerLayer* wheel = openWheel(road, town);
    ASSERT_NE(wheel, nullptr);
    std::ifstream saved(layoutFile());
    std::stringstream layout;
    layout << saved.rdbuf();
    EXPECT_EQ(layoutOf(wheel), layout.str()) << "the day's prizes stay in their areas";
    // An armed wheel waits under its cover for the time server's answer, which this run may not get.
    if (!again) {
      EXPECT_TRUE(wheel->hasBlackCover());
    }
  })));
}

INSTANTIATE_TEST_SUITE_P(Saves, SpinnerSave, ::testing::ValuesIn(kSaves), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
