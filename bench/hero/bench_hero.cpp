// The hero manager's full recomputation: twelve worn pieces in four suits, ten skills, ten runes.
#include "data/BaseData.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"

#include "cocos2d/base/String.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times HeroManager::updateHeroAttribute on a fixed, made-up hero. Equipment and Skills act as the
// manager's sources and answer from constants, so every pass recomputes from the same input.
// BM_HeroRecomputation hands them to the shared manager, recomputes once before the timed loop and
// detaches them at the end. The records come from piece, which gives eight attributes the value
// seed * 3 + 1 (37 for part 12) and retains the record so that it outlives the autorelease pool.
BaseData* piece(int seed)
{
  BaseData* record = BaseData::create();
  record->retain();
  for (const char* key : {"hp", "atk_min", "atk_max", "defence", "crit", "atk_fire", "def_water", "luck"}) {
    record->caseKeyToAttr(cocos2d::__String::create(key), cocos2d::__String::create(std::to_string(seed * 3 + 1)));
  }
  return record;
}

class Equipment : public HeroEquipmentSource {
 public:
  Equipment()
  {
    for (int part = 1; part <= 12; ++part) {
      HeroWornPiece worn;
      worn.attributes = piece(part);
      worn.part = part;
      // Integer division pairs the parts: 1 and 2 get suit 100, 7 and 8 get 103. Parts 9 to 12 get
      // 0, which leaves hasSuitEffects false.
      worn.suitId = part <= 8 ? 100 + (part - 1) / 2 : 0;  // four two-piece suits
      worn.hasSuitEffects = worn.suitId != 0;
      pieces.push_back(worn);
    }
  }
  std::vector<HeroWornPiece> getWornPieces(int kind) const override
  {
    return kind == kHeroWorn ? pieces : std::vector<HeroWornPiece>();
  }
  int getSuitPieceCount(const HeroWornPiece& p, const std::vector<HeroWornPiece>& worn) const override
  {
    int count = 0;
    for (const auto& other : worn) {
      count += other.suitId == p.suitId;
    }
    return count;
  }
  std::vector<HeroSuitEffect> getSuitDataForCount(const HeroWornPiece& /*p*/, int count) const override
  {
    return count >= 2 ? std::vector<HeroSuitEffect>{{101, 5}, {103, 40}, {104, 6}, {201, 1}} : std::vector<HeroSuitEffect>{};
  }
  std::vector<HeroItemPlus> getItemPluses() const override { return {{7, 10}, {8, 10}, {9, 2}}; }
  std::vector<HeroWornPiece> pieces;
};

class Skills : public HeroSkillSource {
 public:
  std::vector<HeroSkillLevel> getSkills() const override
  {
    std::vector<HeroSkillLevel> out;
    for (int id = 1001; id <= 1008; ++id) {
      out.push_back({id, 3, 10});
    }
    out.push_back({2003, 1, 0});
    out.push_back({2004, 1, 20});
    return out;
  }
  std::optional<HeroSkillLevel> getSkillData(int id) const override
  {
    return id == 2003 || id == 2004 ? std::optional<HeroSkillLevel>(HeroSkillLevel{id, 1, 20}) : std::nullopt;
  }
  std::vector<HeroRuneValues> getRunesByType(int id) const override
  {
    const int kinds[] = {1041, 1042, 1043};
    std::vector<HeroRuneValues> runes;
    for (int i = 0; i < 5; ++i) {
      // Outside 2003 the kinds wrap around: 1041, 1042, 1043, 1041, 1042.
      runes.push_back(id == 2003 ? HeroRuneValues{{1024, 7}, {300, 100}} : HeroRuneValues{{kinds[i % 3]}, {500}});
    }
    return runes;
  }
};

void BM_HeroRecomputation(benchmark::State& state)
{
  // The benchmark library may call this function several times while it settles the iteration
  // count; static sources keep the retained records from being built again each time.
  static Equipment equipment;
  static Skills skills;
  HeroManager* hero = HeroManager::getInstance();
  hero->setSources({&equipment, &skills, nullptr, nullptr, nullptr});
  hero->getBaseData()->hp = 100;
  hero->updateHeroAttribute(false);
  for (auto _ : state) {
    hero->updateHeroAttribute(false);
    benchmark::DoNotOptimize(hero->getUseData()->hp);
  }
  hero->setSources({});
}
BENCHMARK(BM_HeroRecomputation)->Unit(benchmark::kMicrosecond);

}  // namespace


