// Timers, trigger countdowns, the monster list and the end of a fight.
#include "BattleTestSupport.h"

using namespace battletest;

namespace {

// Runs buffs down by every means these tests cover: trigger counts, whole seconds, cooldowns,
// steps, the end of a fight and plain removal. A test puts its rows, adds the buffs, then fires
// onTrigger or passes in a dt of its own, so the frame on which something happens can be stated
// exactly. Results are read from the buff lists, from the summed values and from the port's log of
// calls. Hero, manager and port come from the shared base, so a test that loops over cases resets
// the manager itself.
class BuffTimers : public BuffTest {};

// Removing a buff empties the shields it holds (by id and by effect) and its effect 320 strikes once.
TEST_F(BuffTimers, RemovalEmptiesTheBuffsShieldsAndStrikesForEffect320)
{
  // With 200 base health the 10 % of effects 209 and 302 fills shields 5 and 7 with 20 each.
  hero.record->hp = 200;
  putRows({{5910065, Row{0, 0, 0, 0, {209}, {10}}}, {5000270, Row{0, 0, 0, 0, {302}, {10}}},
           {5000271, Row{0, 0, 0, 0, {320}, {0}, {30}, {2}}}});
  manager().addBuff(5910065);
  manager().addBuff(5000270);
  manager().addBuff(5000271);
  ASSERT_EQ(manager().getBuffAddShield5(), 20);
  ASSERT_EQ(manager().getBuffAddShield7(), 20);
  // Removal empties the removed buff's own shield and no other: shield 5 falls to 0 while shield 7
  // keeps its 20.
  manager().removeBuff(5910065, 0);
  EXPECT_EQ(manager().getBuffAddShield5(), 0);
  EXPECT_EQ(manager().getBuffAddShield7(), 20);
  manager().removeBuff(5000270, 0);
  EXPECT_EQ(manager().getBuffAddShield7(), 0);
  // Cleared here so that the strike counted below can only come from the removal.
  port.log.clear();
  manager().removeBuff(5000271, 0);
  EXPECT_EQ(port.count("strike 30 2 3 0"), 1) << "magic strike of value2 percent, kind value3";
}

TEST_F(BuffTimers, EachTriggerKindCountsItsOwnTimerType)
{
  for (int kind : {1, 2, 4, 6, 7}) {
    SCOPED_TRACE(kind);
    manager().resetForTests();
    // The second buff's timer type always differs from the kind under test, and its effect 55 does
    // not reach getCritical, so the 3 and the 0 read below belong to the first buff.
    putRows({{5000100, Row{kind, 2, 0, 0, {54}, {3}}}, {5000101, Row{kind == 1 ? 2 : 1, 2, 0, 0, {55}, {1}}}});
    manager().addBuff(5000100);
    manager().addBuff(5000101);
    const int lasts = kind == 4 ? 3 : 2;  // a hit-counted buff got one more hit when added
    // Stops one trigger short of the end, so the checks on both sides pin the exact count: for
    // kind 4, two triggers leave the buff in place and the third removes it.
    for (int i = 1; i < lasts; ++i) manager().onTrigger(kind);
    EXPECT_EQ(manager().getCritical(), 3);
    manager().onTrigger(kind);
    EXPECT_EQ(manager().findBuff(5000100), nullptr);
    EXPECT_EQ(manager().getCritical(), 0);
  }
  manager().resetForTests();
  putRows({{5000102, Row{3, 2, 0, 0, {54}, {3}}}});
  manager().addBuff(5000102);
  // Timer type 3 runs on seconds, so even a trigger of the same number must leave the 2 untouched.
  manager().onTrigger(3);
  manager().onTrigger(5);
  EXPECT_EQ(manager().findBuff(5000102)->timer_value, 2);
}

TEST_F(BuffTimers, SecondsBuffTicksOnWholeSecondsAndEndsTheFrameAfterItsLastTick)
{
  // Effect 17 writes "hp 5" on each tick, which makes ticks visible in the log; effect 54 shows
  // through getCritical whether the buff still counts.
  putRows({{5000110, Row{3, 2, 0, 0, {17, 54}, {5, 4}}}});
  manager().addBuff(5000110);
  EXPECT_EQ(manager().getSecondsBuffs().size(), 1u);
  // dt 0.25: the accumulator reaches one second at the start of frame 5, then of frame 9.
  int removedAt = 0;
  std::vector<int> tickFrames;
  for (int frame = 1; frame <= 12 && removedAt == 0; ++frame) {
    const size_t heals = port.count("hp ");
    // 0.25 and its sums are exact in binary floating point, so no rounding can move a tick to
    // another frame.
    manager().tickSecondTimers(0.25f);
    if (static_cast<size_t>(port.count("hp ")) > heals) tickFrames.push_back(frame);
    if (manager().findBuff(5000110) == nullptr) removedAt = frame;
  }
  EXPECT_EQ(tickFrames, (std::vector<int>{5, 9}));
  // The second tick uses up the time at frame 9, but the buff is dropped only by the next call.
  EXPECT_EQ(removedAt, 10);
  EXPECT_TRUE(manager().getSecondsBuffs().empty());
  EXPECT_EQ(manager().getCritical(), 0);
  EXPECT_EQ(port.count("hp 5"), 2);
}

TEST_F(BuffTimers, ClearingTheSecondsListLeavesNoStaleValue)
{
  putRows({{5000120, Row{3, 9, 0, 0, {54}, {6}}}, {5000121, Row{0, 0, 0, 0, {54}, {1}}}});
  manager().addBuff(5000120);
  manager().addBuff(5000121);
  // The cleared list's buffs leave the hero list too, and the rest is summed again: 6 + 1 becomes
  // 1.
  manager().clearSecondsList();
  EXPECT_EQ(manager().getHeroBuffs().size(), 1u);
  EXPECT_EQ(manager().getCritical(), 1);
}

TEST_F(BuffTimers, MonsterBuffsStackUpToTheirLimitOrReplace)
{
  port.monster = true;
  putRows({{6000001, Row{0, 0, 3, 0, {46}, {10}}}, {6000002, Row{0, 0, 0, 0, {46}, {20}}}});
  manager().addMonsterBuff(6000001);
  manager().addMonsterBuff(6000001);
  EXPECT_EQ(manager().getMonsterBuffs()[0]->stackCount, 2);
  manager().addMonsterBuff(6000001);
  // The third add reached the limit of 3; this fourth one must leave the count there.
  manager().addMonsterBuff(6000001);
  EXPECT_EQ(manager().getMonsterBuffs().size(), 1u);
  EXPECT_EQ(manager().getMonsterBuffs()[0]->stackCount, 3);
  EXPECT_NEAR(manager().getMonsterAtkSpeed(), 0.3, 1e-6);

  manager().addMonsterBuff(6000002);
  // Kept only to compare addresses and never dereferenced, since the next add puts another record
  // in its place.
  const BuffData* first = manager().getMonsterBuffs()[1].get();
  manager().addMonsterBuff(6000002);
  ASSERT_EQ(manager().getMonsterBuffs().size(), 2u);
  EXPECT_NE(manager().getMonsterBuffs()[1].get(), first);
  // A replacement takes one icon off and shows a new one, so two adds leave a net of one.
  EXPECT_EQ(port.count("monster icon 0 6000002") - port.count("monster icon 2 6000002"), 1);
  EXPECT_NEAR(manager().getMonsterAtkSpeed(), 0.5, 1e-6);
}

TEST_F(BuffTimers, FightEndEmptiesTheFightStateEvenWithoutHeroBuffs)
{
  port.monster = true;
  putRows({{6000001, Row{0, 0, 0, 0, {46}, {10}}}, {5000130, Row{0, 0, 0, 0, {81}, {1}, {}, {}, 0, true}},
           {5000131, Row{0, 0, 0, 10, {54}, {2}}}, {5000132, Row{0, 0, 0, 0, {54}, {5}}}});
  manager().addMonsterBuff(6000001);
  manager().addPetBuff(5000130);
  manager().setBuffAddShield3(40);
  manager().setNextCrit(true);
  // No hero buff has been added yet, so the clearing of monster buffs, pet buffs and shields
  // cannot depend on the hero list.
  manager().onTrigger(2);
  EXPECT_TRUE(manager().getMonsterBuffs().empty());
  EXPECT_TRUE(manager().getPetBuffs().empty());
  EXPECT_EQ(manager().getBuffAddShield3(), 0);

  manager().addBuff(5000131);
  manager().addBuff(5000132);
  // Of the two hero buffs only the one with 10 in its fourth field ends here, so 5 is left of 2 +
  // 5.
  manager().onTrigger(2);
  EXPECT_FALSE(manager().getNextCrit());
  EXPECT_EQ(manager().findBuff(5000131), nullptr);
  EXPECT_EQ(manager().getCritical(), 5);
}

TEST_F(BuffTimers, CooldownsRunDownAndTheFightEndClearsThem)
{
  // The chance of 100 makes the roll certain, so a result of 0 can only mean that the cooldown of
  // 5 is running.
  putRows({{5000140, Row{0, 0, 0, 0, {126}, {100}, {}, {}, 5}}});
  manager().addBuff(5000140);
  EXPECT_FLOAT_EQ(manager().rollCounterStrike(), 1.0f);  // ready: fires and restarts its cooldown
  EXPECT_FLOAT_EQ(manager().rollCounterStrike(), 0.0f);
  manager().updateBuffCooldowns(2.0f);
  EXPECT_FLOAT_EQ(manager().findBuff(5000140)->cooldownLeft, 3.0f);
  // Far more time than the 3 seconds left: the cooldown stops at 0, and the buff is ready again.
  manager().updateBuffCooldowns(9999.0f);
  EXPECT_FLOAT_EQ(manager().findBuff(5000140)->cooldownLeft, 0.0f);
  EXPECT_FLOAT_EQ(manager().rollCounterStrike(), 1.0f);
}

// The fight end readies every cooldown and ends the hero buffs marked to end with the fight.
TEST_F(BuffTimers, TheFightEndReadiesCooldownsAndEndsBattleBuffs)
{
  putRows({{5000141, Row{0, 0, 0, 0, {54}, {1}, {}, {}, 5}}, {5000142, Row{0, 0, 0, 0, {54}, {2}, {}, {}, 0, true}}});
  manager().addBuff(5000141);
  manager().addBuff(5000142);
  // Set by hand, and no time passes in this test, so the 0 read later comes from the fight end.
  manager().findBuff(5000141)->cooldownLeft = 4.0f;
  manager().onTrigger(2);
  EXPECT_FLOAT_EQ(manager().findBuff(5000141)->cooldownLeft, 0.0f);
  EXPECT_EQ(manager().findBuff(5000142), nullptr);
  EXPECT_EQ(manager().getCritical(), 1);
}

// Effect 439 heals a share in ten-thousandths of the maximum health while fighting, once its
// accumulator reaches its seconds and half a second at least.
TEST_F(BuffTimers, TheFightHealComesAfterHalfASecondAtLeast)
{
  hero.record->hp = 200;
  // The first value asks for 0 seconds, which leaves the half-second minimum to decide.
  putRows({{5000143, Row{0, 0, 0, 0, {439}, {0}, {500}}}});
  manager().addBuff(5000143);
  port.log.clear();
  manager().tickSecondTimers(0.3f);
  // The sum is tested before the new dt joins it: this call still sees 0.3, and the third sees 0.6
  // and heals.
  manager().tickSecondTimers(0.3f);
  EXPECT_EQ(port.count("heal"), 0);
  manager().tickSecondTimers(0.3f);
  EXPECT_EQ(port.log, std::vector<std::string>{"heal 10"}) << "500 / 10000 of 200";
  port.status = 0;
  // 1.5 more seconds would be enough for another heal in a fight, so the status alone holds it
  // back.
  for (int i = 0; i < 5; ++i) manager().tickSecondTimers(0.3f);
  EXPECT_EQ(port.count("heal"), 1) << "only in a fight";
}

TEST_F(BuffTimers, StepCellCountOfEffect23)
{
  putRows({{5000150, Row{1, 3, 0, 0, {23}, {0}}}});
  manager().addBuff(5000150);
  // Two calls with false take the count from 3 to 1; the call with true then ends the buff.
  manager().countDownStepBuffs(false);
  manager().countDownStepBuffs(false);
  EXPECT_EQ(manager().findBuff(5000150)->timer_value, 1);
  manager().countDownStepBuffs(true);
  EXPECT_EQ(manager().findBuff(5000150), nullptr);
}

TEST_F(BuffTimers, LinkedBuffRevivesOnceWhileItIsOn)
{
  putRows({{5000160, Row{0, 0, 0, 0, {109}, {5000161}}}, {5000161, Row{0, 0, 0, 0, {54}, {1}}}});
  manager().addBuff(5000160);
  // With false the call only answers whether a link is ready; the call with true adds the linked
  // buff, and while that is held the answer is false.
  EXPECT_TRUE(manager().grantLinkedBuffs(false));
  EXPECT_EQ(manager().findBuff(5000161), nullptr);
  EXPECT_TRUE(manager().grantLinkedBuffs(true));
  EXPECT_NE(manager().findBuff(5000161), nullptr);
  EXPECT_FALSE(manager().grantLinkedBuffs(false));
}

TEST_F(BuffTimers, ThePetsFourSecondEffectComesEveryFourSeconds)
{
  // Effect 240 adds its buff (stacking up to 10) each time the four-second timer runs out.
  putRows({{5000130, Row{0, 0, 0, 0, {240}, {5000131}}}, {5000131, Row{0, 0, 10, 0, {54}, {1}}}});
  manager().addBuff(5000130);
  const auto stacks = [this] {
    const BuffPtr added = manager().findBuff(5000131);
    // Counting a missing buff as 0 makes the first grant a rise like the later ones.
    return added ? added->stackCount : 0;
  };
  // dt 0.5: the timer holds 4 s at the start of frame 9, then of frame 17.
  std::vector<int> frames;
  // Twenty frames hold two grants; a third would come at frame 25.
  for (int frame = 1; frame <= 20; ++frame) {
    const int before = stacks();
    manager().tickMonsterBuffs(0.5f);
    if (stacks() > before) frames.push_back(frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{9, 17}));
}

TEST_F(BuffTimers, ThePetsOneSecondEffectPutsItsBuffOnTheMonsterEverySecond)
{
  // Effect 214 (no cooldown) adds its buff to the monster each time the one-second timer runs out.
  putRows({{5000132, Row{0, 0, 0, 0, {214}, {5000133}}}, {5000133, Row{0, 0, 10, 0, {54}, {1}}}});
  port.monster = true;
  // The granting buff sits on the hero; only the buff named in its value goes to the monster.
  manager().addBuff(5000132);
  const auto stacks = [this] {
    for (const BuffPtr& buff : manager().getMonsterBuffs()) {
      if (buff->id == 5000133) return buff->stackCount;
    }
    return 0;
  };
  // dt 0.5: the timer holds 1 s at the start of frames 3, 5 and 7.
  std::vector<int> frames;
  for (int frame = 1; frame <= 7; ++frame) {
    // Grants show as a rising stack count, which works while the stacks stay below the limit of
    // 10; three are expected here.
    const int before = stacks();
    manager().tickMonsterBuffs(0.5f);
    if (stacks() > before) frames.push_back(frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{3, 5, 7}));
}

}  // namespace
