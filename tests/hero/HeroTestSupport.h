// The hero tests read the fixture tables of tests/data/hero before the game's.
#pragma once

#include "../state/StateTestSupport.h"

#include "hero/HeroData.h"
#include "hero/HeroManager.h"

#include "services/AnalyticsSink.h"

#include "cocos2d/io/FileUtils.h"

#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace herotest {

inline void useFixtureTables() { statetest::useFixtureFolder("hero"); }

// Starts a clean analytics file and keeps the sink on while it lives.
struct AnalyticsOn {
  AnalyticsOn()
  {
    std::filesystem::remove(AnalyticsSink::filePath());
    AnalyticsSink::setEnabled(true);
  }
  ~AnalyticsOn() { AnalyticsSink::setEnabled(false); }
};

// The levels reported to the event client's "setUserLevel", in order.
inline std::vector<long long> reportedUserLevels()
{
  std::vector<long long> levels;
  std::ifstream in(AnalyticsSink::filePath());
  for (std::string line; std::getline(in, line);) {
    rapidjson::Document d;
    d.Parse(line.c_str());
    if (d.HasParseError() || !d.HasMember("call") || std::string(d["call"].GetString()) != "setUserLevel") continue;
    levels.push_back(d["properties"]["level"].GetInt64());
  }
  return levels;
}

class HeroTest : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    useFixtureTables();
    statetest::SaveTest::SetUp();
    makeFreshSave();
    game()->setChooseVornMode(1);
    HeroManager* hero = heroes();
    hero->setSources({});
    hero->setUseTempTable(false);
    hero->setWhriteToDb(true);
    ASSERT_TRUE(hero->createTables());
  }

  static HeroManager* heroes() { return HeroManager::getInstance(); }
};

}  // namespace herotest
