// A headless scene on the test driver with the game's resources and save database, and a
// battle port whose hero, skills and pet the tests set.
#pragma once

#include "app/AppDelegate.h"
#include "battle/BattlePort.h"
#include "battle/SkillData.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "state/GameController.h"
#include "../support/FreshGameTables.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <vector>

// Stands in for the game behind the fight view, so screen tests can set what the view reads and
// inspect what it asks for. The port answers queries from its public fields and records casts,
// sounds and escapes; the fixture installs it, then runs an empty scene. Time passes only when a
// test steps the driver.
class FixturePort : public BattlePort {
 public:
  bool hasHero() const override { return true; }
  bool heroAlive() const override { return alive; }
  int heroMp() const override { return mp; }
  int raceInUse() const override { return race; }
  std::vector<SkillData*> battleSkills() const override { return {skills.begin(), skills.end()}; }
  std::vector<BattleRaceSkill*> nagaSkills() const override { return naga; }
  bool useSkill(int skillId, bool, bool, bool freeCast) override
  {
    // The cast is recorded before the answer is given, so a refused cast is counted too.
    casts.push_back(skillId);
    freeAtCast.push_back(freeCast);
    return acceptCasts;
  }
  bool startEscape() override
  {
    ++escapesStarted;
    return true;
  }
  bool finishEscape() override
  {
    ++escapesFinished;
    return true;
  }
  int gameMode() const override { return mode; }
  std::optional<BattlePetInfo> battlePet() const override { return pet; }
  void usePetSkill(int skillId) override { petCasts.push_back(skillId); }
  void playSound(int soundId) override { sounds.push_back(soundId); }

  bool alive = true;
  int mp = 100;
  int race = 0;
  int mode = 1;
  bool acceptCasts = true;
  // This vector retains its skills, whereas naga holds plain pointers, whose objects must outlive
  // the view using them.
  cocos2d::Vector<SkillData*> skills;
  std::vector<BattleRaceSkill*> naga;
  std::optional<BattlePetInfo> pet;
  std::vector<int> casts;
  std::vector<bool> freeAtCast;
  std::vector<int> petCasts;
  std::vector<int> sounds;
  int escapesStarted = 0;
  int escapesFinished = 0;
};

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    DataController::setShowBattleInfo(true);
    BattlePort::install(&port);
    scene = cocos2d::Scene::create();
    driver.runWithScene(scene);
  }
  // The port is a member of the fixture, so it is uninstalled before it is destroyed.
  void TearDown() override { BattlePort::install(nullptr); }

  void learn(std::initializer_list<int> ids)
  {
    for (int id : ids) {
      SkillData* skill = SkillData::create(id);
      // A failed assertion here leaves only learn; the calling test carries on.
      ASSERT_NE(skill, nullptr) << id;
      skill->setLevel(1);
      port.skills.pushBack(skill);
    }
  }
  // The driver runs 60 steps per second. Adding 0.5 rounds to the nearest step, so 1.9 seconds
  // gives 114.
  void run(float seconds) { driver.step(static_cast<int>(seconds * 60 + 0.5f)); }
  cocos2d::Size win() const { return cocos2d::Director::getInstance()->getWinSize(); }

  cocos2d::testing::TestDriver driver;
  FixturePort port;
  cocos2d::Scene* scene = nullptr;
};
