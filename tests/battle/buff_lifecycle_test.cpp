// Removal undo, monster and pet list rules, cooldown ends, grants of pet skills and suits, queries.
#include "BattleTestSupport.h"

using namespace battletest;

namespace {

// The recording port with a pet state and the pet and skill-bar calls logged.
class PetPort : public RecordingPort {
 public:
  // What petActState reports. Cases set it to choose the branch a removal takes.
  int petState = 0;
  int petActState() const override { return petState; }
  void petRunIdle() override { log.push_back("pet idle"); }
  void petEndTransform() override { log.push_back("pet end transform"); }
  void refreshSkillBarCosts() override { log.push_back("skill costs"); }
};

// Feature source with a race the case can set. Race 6 changes which value pet skill 1135 hands on.
class Features : public FeatureBuffSource {
 public:
  int race = 0;
  int raceInUse() const override { return race; }
};

// Equipment source that returns the suits a case lists, in that order.
class Suits : public EquipmentBuffSource {
 public:
  std::vector<SuitEffect> suits;
  std::vector<SuitEffect> getActiveSuits() const override { return suits; }
};

// Fixture that puts its own port and sources in place of those of BuffTest, so cases read calls
// from pets.log and steer grants through features and equipment.
class BuffLifecycle : public BuffTest {
 protected:
  void SetUp() override
  {
    BuffTest::SetUp();
    // Must follow the base set-up, so that this port is the one in use. The manager works through
    // these pointers after SetUp has returned, so the objects are members of the fixture and not
    // locals.
    manager().setCombatPort(&pets);
    manager().setSources({&equipment, &hero, &features});
  }
  // Reads the stored buffs straight from the database, so a case can tell what was saved from what
  // is only in the manager's memory.
  static std::vector<SqlRow> rows()
  {
    return DataController::selectExc({"select * from table_Vorn_Buff", {}}, "VornMaster.db");
  }
  PetPort pets;
  Features features;
  Suits equipment;
};

using ShieldGet = int (VornBuffManager::*)() const;
using ShieldSet = void (VornBuffManager::*)(int);

// Pairs each shield's getter with its setter as member pointers, so one loop can fill and check
// them all. The position counts: index k is shield k + 1, and the cases below refer to it.
const struct ShieldSlot {
  ShieldGet get;
  ShieldSet set;
} kShields[] = {
    {&VornBuffManager::getBuffAddShield, &VornBuffManager::setBuffAddShield},
    {&VornBuffManager::getBuffAddShield2, &VornBuffManager::setBuffAddShield2},
    {&VornBuffManager::getBuffAddShield3, &VornBuffManager::setBuffAddShield3},
    {&VornBuffManager::getBuffAddShield4, &VornBuffManager::setBuffAddShield4},
    {&VornBuffManager::getBuffAddShield5, &VornBuffManager::setBuffAddShield5},
    {&VornBuffManager::getBuffAddShield6, &VornBuffManager::setBuffAddShield6},
    {&VornBuffManager::getBuffAddShield7, &VornBuffManager::setBuffAddShield7},
    {&VornBuffManager::getBuffAddShield8, &VornBuffManager::setBuffAddShield8},
    {&VornBuffManager::getBuffAddShield9, &VornBuffManager::setBuffAddShield9},
    {&VornBuffManager::getBuffAddShield10, &VornBuffManager::setBuffAddShield10},
    {&VornBuffManager::getBuffAddShield11, &VornBuffManager::setBuffAddShield11},
};

// Removing a buff empties exactly the shield tied to its id (shields 1-6) or its effect (7-11).
TEST_F(BuffLifecycle, RemovalEmptiesOnlyTheShieldOfItsIdOrEffect)
{
  // The first six rows share effect 54, so only their id can pick the shield. The last six use ids
  // with no shield of their own, so the effect decides. Effects 343 and 392 both lead to index 9,
  // which is shield 10.
  const struct {
    int id;
    int effect;
    int shield;  // index into kShields
  } cases[] = {
      {5080027, 54, 0},   {5080058, 54, 1},   {5910062, 54, 2},   {5910063, 54, 3},
      {5910065, 54, 4},   {5080094, 54, 5},   {5000600, 302, 6},  {5000601, 303, 7},
      {5000602, 326, 8},  {5000603, 343, 9},  {5000604, 392, 9},  {5000605, 3017, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    manager().resetForTests();
    putRows({{c.id, Row{0, 0, 0, 0, {c.effect}, {0}}}});
    manager().addBuff(c.id);
    // Filled after the add, so whatever the add worked out for a shield is overwritten and all
    // start the removal at 50.
    for (const ShieldSlot& s : kShields) (manager().*s.set)(50);
    manager().removeBuff(c.id, 0);
    for (size_t k = 0; k < std::size(kShields); ++k) {
      // For 5080094 index 5 must read 0 and the other ten still 50, so a removal that empties one
      // shield too many fails as well.
      EXPECT_EQ((manager().*kShields[k].get)(), static_cast<int>(k) == c.shield ? 0 : 50) << "shield " << k + 1;
    }
  }
}

// 238 and 239 send the pet back to idle unless its state is 2; 335 shows the skill costs again.
TEST_F(BuffLifecycle, RemovalSendsThePetToIdleAndRefreshesSkillCosts)
{
  pets.pet = true;
  putRows({{5000610, Row{0, 0, 0, 0, {238}, {0}}}, {5000611, Row{0, 0, 0, 0, {239}, {0}}},
           {5000612, Row{0, 0, 0, 0, {335}, {0}, {20}}}});
  // Both effects are tried in each pet state. States 0 and 1 expect one idle call, state 2 none.
  for (int state : {0, 1, 2}) {
    for (int id : {5000610, 5000611}) {
      SCOPED_TRACE(id * 10 + state);
      pets.petState = state;
      manager().addBuff(id);
      // Cleared between add and removal, so only calls made by the removal are counted.
      pets.log.clear();
      manager().removeBuff(id, 0);
      EXPECT_EQ(pets.count("pet idle"), state == 2 ? 0 : 1);
    }
  }
  manager().addBuff(5000612);
  // The reduction comes from the second value list: 20 there reads as 0.2, while the first value
  // is 0.
  EXPECT_NEAR(manager().getMpLossReduction(), 0.2f, 1e-6);
  pets.log.clear();
  manager().removeBuff(5000612, 0);
  EXPECT_NEAR(manager().getMpLossReduction(), 0.0f, 1e-6);
  // At least one refresh is asked for. The exact number is left open, since the removal may show
  // the costs more than once.
  EXPECT_GE(pets.count("skill costs"), 1);
}

// Removal by effect type matches the first effect type only.
TEST_F(BuffLifecycle, RemovalByEffectLooksAtTheFirstEntryOnly)
{
  // Effect 212 stands second in the first buff and first in the second one, so the two differ in
  // just the position that the removal looks at.
  putRows({{5000620, Row{0, 0, 0, 0, {54, 212}, {1, 1}}}, {5000621, Row{0, 0, 0, 0, {212}, {1}}}});
  manager().addBuff(5000620);
  manager().addBuff(5000621);
  // With id 0 no buff is named, and the effect type alone selects what goes.
  manager().removeBuff(0, 212);
  EXPECT_NE(manager().findBuff(5000620), nullptr);
  EXPECT_EQ(manager().findBuff(5000621), nullptr);
}

// A stacking monster buff grows by the added record's stack count, capped, and takes its timer.
TEST_F(BuffLifecycle, MonsterStackGrowsByTheAddedStacksAndTakesTheNewTimer)
{
  pets.monster = true;
  // Timer type 3 counts seconds, here 4 of them, and the third entry caps the stack at 5.
  putRows({{6000010, Row{3, 4, 5, 0, {46}, {10}}}});
  manager().addMonsterBuff(6000010);
  BuffPtr more = makeBuff(6000010, true);
  more->stackCount = 2;
  more->timer_value = 7;
  // A ready record is passed with id 0, so its own id finds the running buff. The stack goes from
  // 1 to 1 + 2 = 3 and the timer from 4 to 7, with no second list entry.
  manager().addMonsterBuff(0, more);
  ASSERT_EQ(manager().getMonsterBuffs().size(), 1u);
  EXPECT_EQ(manager().getMonsterBuffs()[0]->stackCount, 3);
  EXPECT_EQ(manager().getMonsterBuffs()[0]->timer_value, 7);
  BuffPtr many = makeBuff(6000010, true);
  many->stackCount = 9;
  manager().addMonsterBuff(0, many);
  // 3 + 9 would be 12, so the cap of 5 from the row holds.
  EXPECT_EQ(manager().getMonsterBuffs()[0]->stackCount, 5);
}

// Taking a monster shield buff off empties its shield; the timed sweep takes only seconds buffs.
TEST_F(BuffLifecycle, MonsterShieldEndsWithItsBuffAndTheSweepTakesOnlySecondsBuffs)
{
  pets.monster = true;
  // The two shield buffs fill separate shields with 100 each. The other two rows share effect 46
  // and timer value 5 and differ in timer type, 3 against 2, which is what the sweep goes by.
  putRows({{6000020, Row{0, 0, 0, 0, {302}, {10}}}, {6000021, Row{0, 0, 0, 0, {303}, {10}}},
           {6000022, Row{3, 5, 0, 0, {46}, {10}}}, {6000023, Row{2, 5, 0, 0, {46}, {20}}}});
  manager().addMonsterBuff(6000020);
  manager().addMonsterBuff(6000021);
  ASSERT_EQ(manager().getMonsterBuffAddShield(), 100);
  ASSERT_EQ(manager().getMonsterBuffAddShield2(), 100);
  manager().removeMonsterBuff(6000020);
  EXPECT_EQ(manager().getMonsterBuffAddShield(), 0);
  // The second shield belongs to another buff and must outlast the removal of the first.
  EXPECT_EQ(manager().getMonsterBuffAddShield2(), 100);
  manager().removeMonsterBuff(6000021);
  EXPECT_EQ(manager().getMonsterBuffAddShield2(), 0);

  manager().addMonsterBuff(6000022);
  manager().addMonsterBuff(6000023);
  manager().removeTimedMonsterBuffs();
  ASSERT_EQ(manager().getMonsterBuffs().size(), 1u);
  EXPECT_EQ(manager().getMonsterBuffs()[0]->id, 6000023);
}

// A pet buff of effect 358 ends the pet's form; the end of a pet cooldown fires its 3015 grant;
// a buff without a cooldown never restarts one; the fight end readies pet cooldowns.
TEST_F(BuffLifecycle, PetBuffsEndTheFormAndTheirCooldownEndsFire)
{
  pets.pet = true;
  pets.petEnergyNow = 40;
  // 5000631 carries a share of 50 in its first value, the id of the buff to grant in its second
  // and a cooldown of 6 at the end of the row.
  putRows({{5000630, Row{0, 0, 0, 0, {358}, {0}}}, {5000631, Row{0, 0, 0, 0, {3015}, {50}, {5000632}, {}, 6}},
           {5000632, Row{0, 0, 0, 0, {54}, {1}}}, {5000633, Row{0, 0, 0, 0, {54}, {1}}}});
  manager().addPetBuff(5000630);
  manager().removePetBuff(5000630);
  EXPECT_EQ(pets.count("pet end transform"), 1);
  EXPECT_TRUE(manager().getPetBuffs().empty());

  manager().addPetBuff(5000631);
  ASSERT_EQ(manager().getPetBuffs().size(), 1u);
  // A reference to the listed record itself, not a copy, so cooldown changes made here and by the
  // manager are seen on both sides. It is valid as long as the buff stays listed.
  BuffData& cooling = *manager().getPetBuffs()[0];
  ASSERT_TRUE(cooling.hasCooldown);
  manager().restartBuffCooldown(cooling);
  ASSERT_GT(cooling.cooldownLeft, 5.0f);
  // One step far longer than the cooldown of 6, so it runs out within this call and the grant
  // fires.
  manager().updateBuffCooldowns(9999.0f);
  ASSERT_NE(manager().findBuff(5000632), nullptr) << "the cooldown end grants the buff of value2";
  // The grant replaces the row's own value 1: 40 x 50 % = 20.
  EXPECT_EQ(manager().findBuff(5000632)->target_value[0], 20) << "50 % of the pet's 40 energy";

  manager().addBuff(5000633);
  BuffPtr plain = manager().findBuff(5000633);
  ASSERT_FALSE(plain->hasCooldown);
  // A length is set by hand while hasCooldown stays false. The restart must go by the flag, so the
  // time left remains 0 and not 3.
  plain->cooldown = 3.0f;
  manager().restartBuffCooldown(*plain);
  EXPECT_EQ(plain->cooldownLeft, 0.0f);

  // Set running again by hand, because the long step above has used the cooldown up. The fight end
  // must bring it from 4 to 0 without any time passing.
  cooling.cooldownLeft = 4.0f;
  manager().onTrigger(2);
  EXPECT_EQ(cooling.cooldownLeft, 0.0f);
}

// The cell count takes a buff at its last cell; the untimed sweep takes only timer type 0; the race
// removal stores the list it shortened.
TEST_F(BuffLifecycle, StepCellsUntimedSweepAndRaceRemoval)
{
  // The first entry is the timer type: 1 counts cells, 0 has no timer and 2 is neither. The 5 in
  // the fourth entry of the last row is what marks it for the race removal.
  putRows({{5000640, Row{1, 2, 0, 0, {23}, {0}}}, {5000641, Row{0, 0, 0, 0, {54}, {1}}},
           {5000642, Row{2, 3, 0, 0, {54}, {2}}}, {5000643, Row{0, 0, 0, 5, {54}, {4}}}});
  manager().addBuff(5000640);
  manager().countDownStepBuffs(false);
  EXPECT_NE(manager().findBuff(5000640), nullptr) << "one cell of two";
  manager().countDownStepBuffs(false);
  EXPECT_EQ(manager().findBuff(5000640), nullptr);

  manager().addBuff(5000641);
  manager().addBuff(5000642);
  manager().removeUntimedBuffs();
  EXPECT_EQ(manager().findBuff(5000641), nullptr);
  EXPECT_NE(manager().findBuff(5000642), nullptr);
  // Effect 54 adds to the critical value. With both buffs it is 1 + 2 = 3, and dropping the
  // untimed one must leave 2, so the sweep also has to bring the sums up to date.
  EXPECT_EQ(manager().getCritical(), 2);

  manager().addBuff(5000643);
  ASSERT_TRUE(manager().saveBuffs());
  // The two stored rows are 5000642, which outlived the sweep, and the race buff 5000643.
  ASSERT_EQ(rows().size(), 2u);
  manager().removeRaceBuffs();
  EXPECT_EQ(manager().findBuff(5000643), nullptr);
  // No saveBuffs call stands between, so removeRaceBuffs itself must write the list. Otherwise the
  // removed buff would come back at the next load.
  EXPECT_EQ(rows().size(), 1u) << "the shortened list is stored";
}

// Each pet skill grants its buff (value 5) to the hero or the pet, with its own first values.
TEST_F(BuffLifecycle, PetSkillsGrantTheirBuffs)
{
  // The buff's own values are both 1, so a 7 or 9 in the granted buff must come from the skill.
  putRows({{5000650, Row{0, 0, 0, 0, {54}, {1}, {1}}}});
  // Index 5 holds the id of the buff to grant. Indexes 0 and 1 hold the values that some skills
  // write into it.
  const std::vector<int> values = {7, 9, 0, 0, 0, 5000650};
  // An expected 1 means the buff keeps its own value. Skill 1135 takes values[0] = 7, but
  // values[1] = 9 when the race in use is 6. Skill 1145 writes both, 7 into the first list and 9
  // into the second.
  const struct {
    int skill;
    int race;
    bool toHero;
    int first;
    int second;
  } cases[] = {
      {1091, 0, true, 1, 1},  {1092, 0, true, 1, 1},  {1093, 0, true, 1, 1},  {1095, 0, true, 1, 1},
      {1125, 0, true, 1, 1},  {1132, 0, false, 1, 1}, {1133, 0, false, 1, 1}, {1135, 0, false, 7, 1},
      {1135, 6, false, 9, 1}, {1141, 0, false, 7, 1}, {1142, 0, false, 7, 1}, {1143, 0, false, 7, 1},
      {1145, 0, false, 7, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skill * 10 + c.race);
    manager().resetForTests();
    features.race = c.race;
    const PetSkillValues skill{c.skill, 0, 1, values};
    // Both groups run for each skill, so the table need not say which group handles it.
    manager().applySkillBuffs(skill);
    manager().applySkillBuffsSecondGroup(skill);
    const BuffPtr granted = c.toHero ? manager().findBuff(5000650)
                                     : (manager().getPetBuffs().empty() ? nullptr : manager().getPetBuffs()[0]);
    ASSERT_NE(granted, nullptr);
    // The list the buff should not go to must stay empty, which also catches a grant to both
    // sides.
    EXPECT_EQ(c.toHero ? manager().getPetBuffs().size() : manager().getHeroBuffs().size(), 0u);
    EXPECT_EQ(granted->target_value[0], c.first);
    EXPECT_EQ(granted->target_value2[0], c.second);
  }
  manager().resetForTests();
  // The third field is 0 here and 1 in the table above. With 0 neither call may grant anything,
  // although the values still name a buff.
  const PetSkillValues unlearned{1091, 0, 0, values};
  manager().applySkillBuffs(unlearned);
  manager().applySkillBuffsSecondGroup(PetSkillValues{1141, 0, 0, values});
  EXPECT_TRUE(manager().getHeroBuffs().empty());
  EXPECT_TRUE(manager().getPetBuffs().empty());
}

// Suit kinds: 533 sets the stacking from its second value, the listed kinds add nothing, 529 adds
// only through applySuitBuffs.
TEST_F(BuffLifecycle, SuitsGrantByTheirKind)
{
  // The rows have value 1 and stacking 0, so other numbers in the granted buffs come from the
  // suit.
  putRows({{5000660, Row{0, 0, 0, 1, {54}, {1}}}, {5000661, Row{0, 0, 0, 1, {54}, {1}}},
           {5000662, Row{0, 0, 0, 1, {54}, {1}}}});
  // Each entry starts with the suit kind and ends with the buff id. The two numbers after the kind
  // go into the buff: for 533 these are value 6 and stacking 4.
  equipment.suits = {{533, 6, 4, 0, 5000660}, {578, 6, 0, 0, 5000661}, {529, 8, 2, 0, 5000662}};
  manager().refreshSuitBuffs();
  ASSERT_NE(manager().findBuff(5000660), nullptr);
  EXPECT_EQ(manager().findBuff(5000660)->target_value[0], 6);
  EXPECT_EQ(manager().findBuff(5000660)->stacking_time, 4);
  EXPECT_EQ(manager().findBuff(5000661), nullptr);
  EXPECT_EQ(manager().findBuff(5000662), nullptr);
  // Kind 529 was passed over by the refresh and is granted only by this call, with value 8 and
  // stacking 2.
  manager().applySuitBuffs();
  ASSERT_NE(manager().findBuff(5000662), nullptr);
  EXPECT_EQ(manager().findBuff(5000662)->target_value[0], 8);
  EXPECT_EQ(manager().findBuff(5000662)->stacking_time, 2);
}

// The queries read the last match; sums count one timer type; the linked answer is the last entry's.
TEST_F(BuffLifecycle, QueriesReadTheLastMatch)
{
  // Effects 423 and 107 appear in both buffs in opposite order, so the answer must depend on which
  // buff comes last and not on the effect's place within it.
  putRows({{5000670, Row{0, 0, 0, 0, {423, 107}, {1, 3}}}, {5000671, Row{0, 0, 0, 0, {107, 423}, {8, 1}}},
           {5000672, Row{1, 4, 0, 0, {11}, {5}, {6}, {7}}}, {5000673, Row{2, 4, 0, 0, {11}, {20}}},
           {5000674, Row{0, 0, 0, 0, {109, 109}, {5000675, 5000670}}}, {5000675, Row{0, 0, 0, 0, {54}, {1}}}});
  manager().addBuff(5000670);
  manager().addBuff(5000671);
  manager().addBuff(5000672);
  manager().addBuff(5000673);
  EXPECT_EQ(manager().findBuffWithEffect423()->id, 5000671);
  // The first buff has 3 for effect 107 and the later one 8, so the later one wins. The values are
  // not added up.
  EXPECT_EQ(manager().getEffect107Value(), 8);
  // Both buffs have effect 11, but the second argument picks the timer type: 5 for cells, 20 for
  // type 2, and not 25 for either.
  EXPECT_EQ(manager().sumEffectValue(11, 1), 5);
  EXPECT_EQ(manager().sumEffectValue(11, 2), 20);
  const BuffData& three = *manager().findBuff(5000672);
  // The index chooses the value list, not the place within a list. Beyond the third list the
  // answer is 0.
  EXPECT_EQ(VornBuffManager::getFirstEffectValue(three, 0), 5);
  EXPECT_EQ(VornBuffManager::getFirstEffectValue(three, 1), 6);
  EXPECT_EQ(VornBuffManager::getFirstEffectValue(three, 2), 7);
  EXPECT_EQ(VornBuffManager::getFirstEffectValue(three, 3), 0);
  manager().addBuff(5000674);
  // The first link, 5000675, is missing from the hero and the second, 5000670, is on it. The later
  // link overwrites the earlier answer, so the result is false and 5000675 is not granted.
  EXPECT_FALSE(manager().grantLinkedBuffs(false)) << "the last link is on the hero";
  EXPECT_EQ(manager().findBuff(5000675), nullptr);
}

}  // namespace
