#pragma once

#include <optional>
#include <string>
#include <vector>

class BattleRaceSkill;
class SkillData;

// One pet skill on the pet skill bar.
struct BattlePetSkill {
  int skillId = 0;
  std::string icon;
  int beanCost = 0;
  bool allowed = true;  // the level, the pet's status and the floor let it be used (beans aside)
};

// The pet that goes with the hero, as the battle screen shows it.
struct BattlePetInfo {
  int petId = 0;
  int beans = 0;
  int maxBeans = 0;
  float energy = 0.0f;
  float energyCap = 0.0f;
  bool floraStateClear = true;
  std::vector<BattlePetSkill> skills;
};

// What the battle screen needs of the hero, the pet and the game. The default reads the skill
// manager and the game state and answers "no hero, no race skills, no pet" for the rest; the game
// installs the port that reads the dungeon hero and the battle pet on the floor.
class BattlePort {
 public:
  static constexpr int kNagaRace = 6;

  virtual ~BattlePort() = default;

  virtual bool hasHero() const { return false; }
  virtual bool heroAlive() const { return false; }
  virtual int heroMp() const { return 0; }
  virtual int raceInUse() const;
  // Learned kind-11 skills in the skill manager's order.
  virtual std::vector<SkillData*> battleSkills() const;
  // The race skills of the skill bar in the naga's race.
  virtual std::vector<BattleRaceSkill*> nagaSkills() const { return {}; }
  // The hero's cast (paid from the bar, free as a pending cast); false when it was refused
  // (nothing was spent then). The last flag is the bar's shown free-cast mark.
  [[nodiscard]] virtual bool useSkill(int /*skillId*/, bool /*fromBar*/, bool /*freeCast*/, bool /*barShowsFreeCast*/) { return false; }
  [[nodiscard]] virtual bool startEscape() { return false; }
  [[nodiscard]] virtual bool finishEscape() { return false; }
  // The dungeon screen takes the battle view down.
  virtual void closeBattleView() {}
  virtual int gameMode() const;
  virtual bool isIPadScreen() const { return false; }

  virtual std::optional<BattlePetInfo> battlePet() const { return std::nullopt; }
  virtual void usePetSkill(int /*skillId*/) {}

  virtual void playSound(int soundId);

  // The installed port, or the default. Not owned.
  static BattlePort& get();
  // The installed port, or null when the default answers.
  static BattlePort* installed();
  static void install(BattlePort* port);
};
