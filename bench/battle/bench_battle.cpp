// Cost of the buff rules in a fight: one full summing pass over 60 hero buffs and 20 monster
// buffs, and one fight frame's timer work (cooldowns, second timers, the monster tick, the
// shield state and a trigger countdown walk).
// Goals: the summing pass under 20 us, the frame's timer work under 5 us.
#include "battle/VornBuffManager.h"

#include "data/BaseData.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kHeroBuffs = 60;
constexpr int kMonsterBuffs = 20;
constexpr int kFirstHeroId = 5001000;
constexpr int kFirstMonsterId = 6001000;

// A hero and a monster in a fight; every strike and heal is a no-op.
class FightPort : public CombatPort {
 public:
  bool hasHero() const override { return true; }
  int heroStatus() const override { return 3; }
  int heroHp() const override { return 700; }
  int heroMp() const override { return 40; }
  bool hasMonster() const override { return true; }
  int monsterHp() const override { return 900; }
  int monsterMaxHp() const override { return 1000; }
  int monsterAtkMin() const override { return 40; }
  int monsterAtkMax() const override { return 55; }
  int monsterDefence() const override { return 30; }
  std::array<int, 5> monsterMagicAttacks() const override { return {10, 12, 8, 6, 4}; }
  std::array<int, 5> monsterMagicDefences() const override { return {5, 5, 5, 5, 5}; }
};

class HeroData : public HeroDataSource {
 public:
  HeroData() : record(BaseData::create())
  {
    record->retain();
    record->hp = 1000;
    record->mp = 100;
    record->atk_min = 40;
    record->atk_max = 60;
    record->defence = 25;
    record->mage = 30;
    record->penetrate = 10;
    record->atk_fire = 12;
    record->def_water = 8;
  }
  const BaseData* getUseData() const override { return record; }
  BaseData* record;
};

cocos2d::ValueVector ints(std::initializer_list<int> list)
{
  cocos2d::ValueVector vector;
  for (int value : list) vector.emplace_back(value);
  return vector;
}

cocos2d::ValueMap row(int timerType, int stacking, std::initializer_list<int> types, std::initializer_list<int> values,
                      int cd)
{
  return {{"timer_type", cocos2d::Value(timerType)}, {"timer_value", cocos2d::Value(1000000000)},
          {"stacking_time", cocos2d::Value(stacking)}, {"source", cocos2d::Value(0)},
          {"target_type", cocos2d::Value(ints(types))}, {"target_value", cocos2d::Value(ints(values))},
          {"target_value2", cocos2d::Value(ints(values))}, {"target_value3", cocos2d::Value(ints(values))},
          {"cd", cocos2d::Value(cd)}};
}

struct Fight {
  FightPort port;
  HeroData hero;

  Fight()
  {
    VornBuffManager& m = *VornBuffManager::getInstance();
    m.resetForTests();
    m.setCombatPort(&port);
    m.setSources({nullptr, &hero, nullptr});
    // Hero buffs with a mix of flat, percent, rate, base-percent and total-reading effects;
    // every fifth one counts seconds, every seventh has a cooldown.
    static const std::initializer_list<int> kTypes[] = {
        {51, 54}, {52, 55}, {81, 82, 21}, {46, 80}, {89, 92}, {71, 72}, {53, 59}, {120, 123}, {425, 428}, {111, 114, 116}};
    cocos2d::ValueMap heroTable, monsterTable;
    for (int i = 0; i < kHeroBuffs; ++i) {
      heroTable[std::to_string(kFirstHeroId + i)] =
          row(i % 5 == 0 ? 3 : 2, i % 3 == 0 ? 3 : 0, kTypes[i % 10], {5, 3, 2}, i % 7 == 0 ? 4 : 0);
    }
    static const std::initializer_list<int> kMonsterTypes[] = {{46}, {80, 310}, {304}, {306}, {1001, 1003}};
    for (int i = 0; i < kMonsterBuffs; ++i) {
      monsterTable[std::to_string(kFirstMonsterId + i)] = row(3, 3, kMonsterTypes[i % 5], {5, 4}, 0);
    }
    BuffTables::overrideTable("vornEventBuff.plist", heroTable);
    BuffTables::overrideTable("monsterBuff.plist", monsterTable);
    for (int i = 0; i < kHeroBuffs; ++i) m.addBuff(kFirstHeroId + i);
    for (int i = 0; i < kMonsterBuffs; ++i) m.addMonsterBuff(kFirstMonsterId + i);
  }
};

void BM_FullSummingPass(benchmark::State& state)
{
  Fight fight;
  VornBuffManager& m = *VornBuffManager::getInstance();
  for (auto _ : state) {
    m.updateBuffAttribute(false, nullptr);
    m.updateMonsterBuffAttribute(false);
    benchmark::DoNotOptimize(m.getMinAtk());
  }
  state.counters["hero_buffs"] = static_cast<double>(m.getHeroBuffs().size());
  state.counters["monster_buffs"] = static_cast<double>(m.getMonsterBuffs().size());
}
BENCHMARK(BM_FullSummingPass)->Unit(benchmark::kMicrosecond);

void BM_FightFrameTimers(benchmark::State& state)
{
  Fight fight;
  VornBuffManager& m = *VornBuffManager::getInstance();
  constexpr float kFrame = 1.0f / 60.0f;
  for (auto _ : state) {
    m.updateBuffCooldowns(kFrame);
    m.tickSecondTimers(kFrame);
    m.refreshShieldState();
    m.tickMonsterBuffs(kFrame);
    m.onTrigger(6);
  }
  state.counters["hero_buffs"] = static_cast<double>(m.getHeroBuffs().size());
}
BENCHMARK(BM_FightFrameTimers)->Unit(benchmark::kMicrosecond);

}  // namespace


