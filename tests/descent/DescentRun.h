// A seeded run of the real game played by the bot, in child processes: a new game from the start
// screen, killed at given decisions and relaunched, each relaunch checked against what the killed
// session held, until the last floor asked for; then back to town.
#pragma once

#include "DescentBot.h"

#include "../road/RoadSessions.h"

#include "data/RandomSource.h"
#include "dungeon/model/TriggerObjectData.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/TriggerObjectNode.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace descent {

// What a save must bring back, and what a run ends with.
struct RunState {
  int floor = 0;
  int cellX = -1;
  int cellY = -1;
  int gold = 0;
  int health = 0;
  std::string bag;  // "goods id x count" of every owned good, sorted
  int kills = 0;
  int decisions = 0;
  bool inTown = false;
  int runGold = -1;  // the gold held on the last floor before the way back to town; -1 without one
  std::string ending = "-";  // "won", "died" or "stalled" once the run has ended

  // onRepeatingTrap: the hero stands where a repeating trap strikes again on arrival, so the resumed
  // health may be lower than the saved one (never higher).
  bool sameAsSave(const RunState& other, bool onRepeatingTrap = false) const
  {
    const bool sameHealth = onRepeatingTrap ? health <= other.health : health == other.health;
    return floor == other.floor && cellX == other.cellX && cellY == other.cellY && gold == other.gold && sameHealth &&
           bag == other.bag;
  }
  std::string text() const
  {
    std::ostringstream out;
    out << floor << " " << cellX << " " << cellY << " " << gold << " " << health << " " << kills << " " << decisions << " "
        << (inTown ? 1 : 0) << " " << runGold << " " << ending << " " << (bag.empty() ? "-" : bag);
    return out.str();
  }
  static RunState parse(const std::string& text)
  {
    RunState state;
    std::istringstream in(text);
    int town = 0;
    in >> state.floor >> state.cellX >> state.cellY >> state.gold >> state.health >> state.kills >> state.decisions >> town >>
        state.runGold >> state.ending >> state.bag;
    state.inTown = town != 0;
    if (state.bag == "-") state.bag.clear();
    return state;
  }
};

inline std::string bagText()
{
  std::map<int, int> owned;
  EquipmentManager* goods = EquipmentManager::getInstance();
  for (int kind : {0, 1}) {
    for (GoodsData* item : goods->getGoodsVec(kind)) owned[item->getGoodsId()] += item->getHaveNum();
  }
  std::string text;
  for (const auto& [id, count] : owned) text += (text.empty() ? "" : ",") + std::to_string(id) + "x" + std::to_string(count);
  return text;
}

inline RunState currentState(int kills, int decisions)
{
  RunState state;
  GameController* game = GameController::getInstance();
  state.floor = game->getCurrentFloor();
  if (Hero* hero = DescentBot::hero()) {
    state.cellX = static_cast<int>(hero->getVec().x);
    state.cellY = static_cast<int>(hero->getVec().y);
  }
  state.gold = game->getGold(game->getChooseVornMode());
  state.health = DescentBot::health();
  state.bag = bagText();
  state.kills = kills;
  state.decisions = decisions;
  state.inTown = game->getLocation() == 1;
  return state;
}

// Whether a trap that strikes again stands on the hero's cell.
inline bool heroOnRepeatingTrap()
{
  const Hero* hero = DescentBot::hero();
  GameLogic* logic = GameLogic::getInstance();
  if (!hero || !logic) return false;
  for (const TriggerObjectNode* trap : logic->getTriggerObjectsAtCell(hero->getVec())) {
    if (trap && trap->getData() && trap->getData()->repeat) return true;
  }
  return false;
}

struct RunPlan {
  unsigned seed = 1;
  int lastFloor = 3;                // the run goes down until it stands on this floor
  std::vector<int> killDecisions;   // decisions after which the process is killed
  bool drinks = true;
  int decisionLimit = 4000;
  std::string shotFolder;           // where the pictures of the run go; empty for none
  bool checkBinary = false;         // after the first kill, also relaunch a copy of the save with the game binary
};

struct RunOutcome {
  RunState final;
  std::vector<std::string> faults;  // relaunches that did not bring back the saved state
  bool died = false;      // the hero fell and the run ended with its death
  bool stalled = false;   // the decisions ran out, or the way ended elsewhere, with the hero alive
  bool finished = false;  // the last floor reached and the hero back in town
  bool reviveMissing = false;  // the hero died where a revive dialog should have been offered
};

// The seed of a run: the environment variable when it is set to a number, else the given one.
inline unsigned seedFromEnvironment(const char* variable, unsigned fallback)
{
  const char* text = std::getenv(variable);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  return *end == '\0' ? static_cast<unsigned>(value) : fallback;
}

class DescentRun {
 public:
  explicit DescentRun(RunPlan plan) : _plan(std::move(plan)) {}

  RunOutcome play()
  {
    RunOutcome outcome;
    const std::string file = stateFile();
    std::filesystem::remove(file);
    std::filesystem::remove(file + ".revive");
    RunState saved;
    for (size_t session = 0; session <= _plan.killDecisions.size(); ++session) {
      const bool last = session == _plan.killDecisions.size();
      const int stopAt = last ? _plan.decisionLimit : _plan.killDecisions[session];
      const int status = roadsession::runSession([&](RoadDriver& road) {
        RandomSource::getInstance()->seed(_plan.seed * 1000 + session);
        playSession(road, session, saved, stopAt, last);
      });
      std::ifstream in(file);
      std::string line;
      std::getline(in, line);
      const RunState reached = RunState::parse(line);
      if (!last) {
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
          const std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                      : "exit " + std::to_string(WEXITSTATUS(status));
          outcome.faults.push_back("session " + std::to_string(session) + " ended before its kill (" + how + "): " + line);
          outcome.final = reached;
          return outcome;
        }
      } else if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        outcome.faults.push_back("the last session failed: " + line);
      }
      if (session > 0) {
        std::ifstream check(file + ".resume");
        std::string resumed;
        std::getline(check, resumed);
        if (resumed != "same") outcome.faults.push_back("relaunch " + std::to_string(session) + ": " + resumed);
      }
      if (!last && session == 0 && _plan.checkBinary) {
        const std::string fault = checkBinaryRelaunch(reached);
        if (!fault.empty()) outcome.faults.push_back(fault);
      }
      saved = reached;
    }
    outcome.final = saved;
    outcome.reviveMissing = std::filesystem::exists(file + ".revive");
    outcome.died = saved.ending == "died";
    outcome.finished = saved.ending == "won" && saved.inTown && saved.floor == _plan.lastFloor;
    outcome.stalled = !outcome.died && !outcome.finished;
    return outcome;
  }

 private:
  // The game binary on a copy of the killed run's data folder, through the start screen: it must
  // come back on the floor and cell the killed session stood on; its last frame is kept.
  std::string checkBinaryRelaunch(const RunState& killed) const
  {
    namespace fs = std::filesystem;
    const fs::path data = std::getenv("VORN_DATA_DIR");
    const fs::path copy = data.string() + "_binary";
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(data)) {
      fs::copy(entry.path(), copy / entry.path().filename(), fs::copy_options::recursive);
    }
    const fs::path script = copy / "relaunch.txt";
    // The town asks whether the cut-short run resumes; the script answers yes.
    std::ofstream(script) << "wait-node MainScene 900\ntap-node StartButton\nwait-node TownCrashQuestion 900\nwait 30\n"
                             "tap-node ConfirmButton\nwait-node GameLayer 900\nwait 60\nhero\n";
    std::string shotPath = (copy / "relaunch.png").string();
    if (!_plan.shotFolder.empty()) {
      fs::create_directories(_plan.shotFolder);
      shotPath = _plan.shotFolder + "/relaunch_binary.png";
    }
    const std::string command = "VORN_DATA_DIR='" + copy.string() + "' '" + std::string(VORN_BINARY) +
                                "' --headless --frames 1400 --input '" + script.string() + "' --screenshot '" + shotPath +
                                "' 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof(buffer), pipe)) output += buffer;
      pclose(pipe);
    }
    fs::remove_all(copy);
    std::ostringstream expected;
    expected << "vorn: hero floor " << killed.floor << " cell " << killed.cellX << " " << killed.cellY << " ";
    if (output.find(expected.str()) == std::string::npos) {
      return "the game binary relaunched elsewhere: expected \"" + expected.str() + "\", got \"" + output + "\"";
    }
    if (!fs::exists(shotPath)) return "the game binary saved no picture of the relaunch";
    return "";
  }

  static std::string stateFile() { return std::string(std::getenv("VORN_DATA_DIR")) + "/descent_state.txt"; }

  void write(const RunState& state) const { std::ofstream(stateFile()) << state.text() << "\n"; }

  void shot(RoadDriver& road, const std::string& name)
  {
    if (_plan.shotFolder.empty() || _shots.count(name)) return;
    _shots.insert(name);
    std::filesystem::create_directories(_plan.shotFolder);
    road.driver().saveFrame(_plan.shotFolder + "/" + name + ".png");
  }

  static void newGame(RoadDriver& road)
  {
    ASSERT_TRUE(road.reachStartScreen());
    ASSERT_TRUE(road.acceptConsents());
    if (road.driver().findNode("agreeTick")) {
      ASSERT_TRUE(road.tap("agreeTick"));
    }
    ASSERT_TRUE(road.tap("StartButton"));
    ASSERT_TRUE(road.waitFor("CreateCharacter", 2));
    road.driver().step(30);
    ASSERT_TRUE(road.tap("RandomNameButton"));
    ASSERT_TRUE(road.tap("ConfirmButton"));
    ASSERT_TRUE(road.waitFor("TownsRootLayer"));
    road.driver().step(10);
    ASSERT_TRUE(road.enterDungeon());
    ASSERT_TRUE(road.waitFor("GameLayer"));
  }

  // The start leads to the town, which asks whether the killed run resumes: yes.
  static void relaunch(RoadDriver& road)
  {
    ASSERT_TRUE(road.reachStartScreen());
    ASSERT_TRUE(road.tap("StartButton"));
    ASSERT_TRUE(road.waitFor("TownCrashQuestion", 12));
    ASSERT_TRUE(road.tap("ConfirmButton"));
    ASSERT_TRUE(road.waitFor("GameLayer"));
  }

  void playSession(RoadDriver& road, size_t session, const RunState& saved, int stopAt, bool last)
  {
    // The run needs no pictures but the ones it saves, which are drawn when saved.
    cocos2d::Director::getInstance()->setDrawingEnabled(false);
    if (session == 0) {
      newGame(road);
    } else {
      relaunch(road);
    }
    if (::testing::Test::HasFatalFailure()) {
      write(currentState(saved.kills, saved.decisions));
      return;
    }
    DescentBot bot(road.driver());
    bot.drinks = _plan.drinks;
    bot.setKills(saved.kills);
    bot.settle(120);
    if (session > 0) {
      const RunState now = currentState(saved.kills, saved.decisions);
      std::ofstream(stateFile() + ".resume") << (now.sameAsSave(saved, heroOnRepeatingTrap()) ? "same"
                                                                                          : "saved " + saved.text() + " resumed " + now.text())
                                             << "\n";
      shot(road, "relaunch_" + std::to_string(session));
    }
    bot.onMoment = [&](const std::string& moment) { shot(road, moment); };
    int decisions = saved.decisions;
    Move lastMove = Move::Waited;
    while (decisions < stopAt) {
      if (DescentBot::floor() == 1) shot(road, "floor1");
      if (DescentBot::floor() == 20) shot(road, "floor20");
      if (DescentBot::floor() == _plan.lastFloor && bot.settle()) break;
      const Move move = bot.decide();
      lastMove = move;
      ++decisions;
      if (std::getenv("VORN_DESCENT_TRACE")) {
        const Hero* hero = DescentBot::hero();
        const RunState now = currentState(bot.kills(), decisions);
        std::fprintf(stderr, "descent: decision %d floor %d cell %d,%d hp %d/%d gold %d bag %s move %d\n", decisions,
                     DescentBot::floor(), hero ? static_cast<int>(hero->getVec().x) : -1,
                     hero ? static_cast<int>(hero->getVec().y) : -1, DescentBot::health(), HeroManager::getInstance()->getMaxHp(),
                     now.gold, now.bag.c_str(), static_cast<int>(move));
      }
      if (move == Move::Dead || move == Move::Left) break;
    }
    if (!last) {
      bot.settle(60);
      write(currentState(bot.kills(), decisions));
      raise(SIGKILL);
    }
    const int lastFloor = DescentBot::floor();
    const bool reached = lastFloor == _plan.lastFloor && bot.onDungeonScreen() && DescentBot::hero()->isAlive();
    // A death ends the run when the bot saw the hero fall and the floor was left or the hero stays down.
    const bool fell = lastMove == Move::Dead || (lastMove == Move::Left && bot.sawDeath());
    // What the run holds where it ends; the floor is the one reached, or minus the floor it ended on.
    RunState end = currentState(bot.kills(), decisions);
    end.floor = reached ? lastFloor : -lastFloor;
    end.health = fell ? 0 : end.health;
    end.cellX = end.cellY = -1;
    end.ending = reached ? "won" : fell ? "died" : "stalled";
    // Today a death ends the run: the stand-in of the revive dialog says so in the log.
    if (!reached && road.driver().logContains("the revive dialog is not available yet")) {
      std::ofstream(stateFile() + ".revive") << "missing\n";
    }
    if (reached) {
      end.runGold = end.gold;
      returnToTown(road, bot);
    } else {
      road.waitFor("TownsRootLayer", 10);
    }
    end.inTown = road.driver().findNode("TownsRootLayer") != nullptr;
    if (reached && !end.inTown) end.ending = "stalled";
    if (end.inTown) {
      road.driver().step(60);
      shot(road, "town");
      // What the player holds in town.
      GameController* game = GameController::getInstance();
      end.gold = game->getGold(game->getChooseVornMode());
      end.bag = bagText();
    }
    if (std::getenv("VORN_DESCENT_TRACE")) std::fprintf(stderr, "descent: end %s\n", end.text().c_str());
    write(end);
  }

  // Back to town from a living run: by the return scroll, else by the leave question, which in
  // the main descent gives the run up and leads to the start screen.
  static void returnToTown(RoadDriver& road, DescentBot& bot)
  {
    if (bot.readReturnScroll()) return;
    road.driver().pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
    road.driver().step(30);
    if (cocos2d::Node* confirm = road.driver().findNode("ConfirmButton")) {
      road.driver().tap(confirm->getParent()->convertToWorldSpace(confirm->getPosition()));
    }
    if (road.waitFor("MainScene", 10)) {
      road.driver().step(10);
      road.tap("StartButton");
    }
    road.waitFor("TownsRootLayer", 10);
  }

  RunPlan _plan;
  std::set<std::string> _shots;
};

}  // namespace descent
