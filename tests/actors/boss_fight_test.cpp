// Scripted boss fights on the bosses' own skeletons: boss 5005's second form and boss 5105's
// phases, guard and channel.
#include "SkillFightSupport.h"

#include "actors/ActorDeeds.h"
#include "actors/DungeonHud.h"
#include "actors/FloorView.h"
#include "data/DataController.h"
#include "state/GameController.h"
#include "ui/SoundController.h"

#include "cocos2d/testing/TestDriver.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include <gtest/gtest.h>

using namespace actortest;

namespace {

// The fixture holds its own reference to the monster, so a test can still ask isAlive() or read
// the fight time after the killing blow. Each placeBoss takes one reference, and TearDown gives
// back only the last one. A test that places a boss in a loop must therefore release the previous
// monster before the next placeBoss.
class BossFightTest : public SkillFightTest {
 protected:
  // A boss of level 1 on its skeleton, facing a hero whose element defences are 100 (fire) to
  // 500 (dark) and who does not dodge.
  void placeBoss(int id, const char* skeleton, int health, int heroHealth)
  {
    HeroData* data = HeroManager::getInstance()->getUseData();
    data->dodge = 0;
    // The five defences differ, so the damage that gets through also shows which element was
    // subtracted: a blow of 1200 that costs 1100 was fire, one that costs 1000 was water.
    data->def_fire = 100;
    data->def_water = 200;
    data->def_wood = 300;
    data->def_light = 400;
    data->def_dark = 500;
    data->hp = heroHealth;
    HeroManager::getInstance()->nowHp = heroHealth;
    placeActors(health, 8, 10, skeleton);
    monster->retain();
    // The id is set apart from the skeleton, and the boss rules follow the id. Tests that need no
    // particular animation can therefore put any boss id on "monster_bat".
    monster->monsterId = id;
    monster->setBoss(true);
  }
  void TearDown() override
  {
    // This must run before the base TearDown, while the pointer is still the fixture's to use. The
    // check covers a test that ended before it placed a boss.
    if (monster) monster->release();
    SkillFightTest::TearDown();
  }
};

}  // namespace

// Follows the whole change: the hero's own blows bring 20 health to zero, the story text holds the
// change back, closing the text gives the second form, and the end of "change" lets the boss
// attack again. The order matters because each stage waits for the one before it.
TEST_F(BossFightTest, Boss5005ChangesIntoItsSecondFormWithThreeTimesItsHealthAndTheResetUndoesIt)
{
  placeBoss(5005, "monster_boss_nobody", 20, 100000);
  hero->handleAttack(fightCell, 2, monster);
  stepUntil([&] { return monster->isChanging(); }, 600);
  ASSERT_TRUE(monster->isChanging()) << "the first zero health starts the change";
  EXPECT_TRUE(monster->isAlive());
  EXPECT_EQ(monster->getHp(), 0);
  EXPECT_FALSE(monster->isEnraged());
  EXPECT_EQ(screen.storyTexts, (std::vector<std::string>{"521042", "521021"}));
  const int hp = heroHp();
  EXPECT_EQ(hero->beAttack(10, RoleBase::kNoDamage, 2, 0, false), 0) << "no blow reaches the hero while the boss changes";
  EXPECT_EQ(heroHp(), hp);
  // The hero waits out the story text so the change's numbers stand alone.
  hero->setStatus(1);
  EXPECT_EQ(monster->beAttack(50, RoleBase::kNoDamage, 2, 0, false), 4) << "blows on the changing boss keep it at 0";
  EXPECT_EQ(monster->getHp(), 0);
  // Time alone must not move the change on. 400 frames is twice the limit given to the "change"
  // animation below, so a change that ran without the text being closed would show up here.
  step(400);
  EXPECT_FALSE(monster->isEnraged()) << "the change waits for the story text to be read";
  screen.closeStoryText();
  ASSERT_TRUE(monster->isEnraged());
  // Three times the base health of 20, for both the maximum and the current value.
  EXPECT_EQ(monster->getMaxHp(), 60);
  EXPECT_EQ(monster->getHp(), 60);
  EXPECT_EQ(trackAnimation(monster->getSkeleton(), 10), "change");
  stepUntil([&] { return !monster->isChanging(); }, 200);
  EXPECT_FALSE(monster->isChanging()) << "the end of \"change\" resumes the turns";
  stepUntil([&] { return monster->isAttacking(); }, 10);
  const int state = monster->getAttackState();
  // The second form attacks with states 6 to 8. The test accepts any of them and then checks that
  // the animation on track 1 carries the same number, for example "skill7" for state 7.
  EXPECT_TRUE(state >= 6 && state <= 8) << state;
  EXPECT_EQ(trackAnimation(monster->getSkeleton(), 1), "skill" + std::to_string(state));

  // The reset has to undo the raised maximum as well as the form, so 60 goes back to 20 and the
  // boss is full again.
  monster->resetFight();
  EXPECT_FALSE(monster->isEnraged());
  EXPECT_EQ(trackAnimation(monster->getSkeleton(), 12), "back");
  EXPECT_EQ(monster->getMaxHp(), 20);
  EXPECT_EQ(monster->getHp(), 20);
}

// A boss skill blow by mode and difficulty, less the hero's defence of its element (two elements
// for the double blows), with its sound.
TEST_F(BossFightTest, BossSkillBlowsTakeTheirModeAndDifficultyValues)
{
  // Here damage is the health the hero loses, with the defences already taken off, and a sound of
  // -1 means that the blow asks for none. The double blows write out both halves: (7500 - 500) +
  // (7500 - 100) is 14400.
  struct Case {
    int boss, state, mode, difficulty, damage, sound;
  };
  // Hero defences: fire 100, water 200, wood 300, light 400, dark 500.
  const Case cases[] = {
      {5005, 1, 1, 1, 400 - 100, 81},   {5005, 1, 1, 2, 1200 - 100, 81},  {5005, 1, 2, 1, 1000 - 100, 81},
      {5005, 1, 2, 2, 400 - 100, 81},   {5005, 2, 1, 2, 1200 - 200, 81},  {5005, 7, 1, 2, 700 - 500, -1},
      {5004, 1, 1, 2, 2200 - 500, 76},  {5004, 1, 2, 1, 1600 - 500, 76},  {5104, 2, 1, 4, 25000 - 400, 178},
      {5104, 2, 2, 2, 12000 - 400, 178}, {5104, 2, 1, 1, 15000 - 400, 178}, {5102, 5, 1, 4, 13500 - 400, 165},
      {5102, 5, 2, 1, 750 - 400, 165},  {5102, 5, 1, 1, 7500 - 400, 165},
      {5103, 2, 1, 4, (7500 - 500) + (7500 - 100), 171}, {5103, 2, 2, 2, (1250 - 500) + (1250 - 100), 171},
      {5105, 2, 1, 1, (12000 - 500) + (12000 - 100), 186}};
  GameController* game = GameController::getInstance();
  // One boss serves every row and only its id changes. The rows together cost the hero 117650
  // health, so 1000000 keeps him alive to the last one.
  placeBoss(5005, "monster_bat", 100000, 1000000);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.boss << " state " << c.state << " mode " << c.mode << " difficulty " << c.difficulty);
    monster->monsterId = c.boss;
    game->setChooseVornMode(c.mode);
    // The difficulty is stored per mode, so it has to be set for the mode just chosen.
    game->setChooseDifficulty(c.mode, c.difficulty);
    monster->setAttackState(c.state);
    std::vector<int> sounds;
    // The listener writes into a vector local to this pass, so it is removed right after the
    // event, before the vector goes away.
    SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
    const int before = heroHp();
    // Sending the event by hand lands the blow at once, without playing the attack up to its hit
    // frame.
    monster->onAnimationEvent(0, "attack_event_hurt");
    SoundController::setRequestListener({});
    EXPECT_EQ(before - heroHp(), c.damage);
    EXPECT_EQ(sounds, c.sound < 0 ? std::vector<int>{} : std::vector<int>{c.sound});
  }
  // The mode lives in a singleton that outlasts this test, so it goes back to the first mode.
  game->setChooseVornMode(1);
}

// Walks boss 5105 through every stage in one fight: phase 0, three refills at zero health, the
// guard and its channel below 70 %, the last state below 10 %, and death. Each stage starts from
// the health the one before left, so changing one blow shifts all later thresholds.
TEST_F(BossFightTest, Boss5105RunsItsPhasesGuardsTwentyBlowsAndChannelsUntilTheGuardBreaks)
{
  constexpr int kBase = 100000;
  placeBoss(5105, "monster_boss_azathoth", kBase, 1000000);
  hero->handleAttack(fightCell, 2, monster);
  hero->setStatus(1);  // the test deals every blow itself
  const auto blow = [this](int amount) { return monster->beAttack(amount, RoleBase::kNoDamage, 2, 0, false); };
  // Waits until the given phase is playing its change, checks the animation's name on track 10,
  // then waits for the change to end. The wait at the end keeps the next blow from landing on a
  // boss that is still changing.
  const auto throughChange = [this](int phase) {
    stepUntil([&] { return monster->getPhase() == phase && monster->isChanging(); }, 600);
    EXPECT_EQ(trackAnimation(monster->getSkeleton(), 10), "change" + std::to_string(phase));
    stepUntil([&] { return !monster->isChanging(); }, 300);
  };
  EXPECT_EQ(blow(10), 4);
  // Phase 0 lasts one attack; then a quarter of the base health.
  throughChange(1);
  EXPECT_EQ(monster->getHp(), static_cast<int>(kBase * 0.25));
  EXPECT_EQ(monster->getMaxHp(), static_cast<int>(kBase * 0.25));
  struct Phase {
    int phase, health;
  };
  // At each zero health: 30 %, 35 % and then all of the base health.
  for (const Phase& p : {Phase{2, static_cast<int>(kBase * 0.3)}, Phase{3, static_cast<int>(kBase * 0.35)}, Phase{4, kBase}}) {
    SCOPED_TRACE(p.phase);
    // The blow takes exactly what is left, and the next phase's health is already there when the
    // call returns: 25000 down to zero becomes 30000, then 35000, then 100000. Only the animation
    // needs frames to follow.
    EXPECT_EQ(blow(monster->getHp()), 1) << "a phase change answers 1";
    EXPECT_TRUE(monster->isAlive());
    EXPECT_EQ(monster->getPhase(), p.phase);
    EXPECT_EQ(monster->getHp(), p.health);
    EXPECT_EQ(monster->getMaxHp(), p.health);
    throughChange(p.phase);
  }
  // At exactly 70 % in phase 4 nothing opens; below it the guard opens: 20 blows show zeros and
  // take nothing.
  EXPECT_EQ(blow(kBase * 30 / 100), 4);
  // 100000 - 30000 leaves 70000, which is exactly 70 %, and the limit itself does not count as
  // below.
  EXPECT_NE(monster->getAttackState(), 4);
  EXPECT_EQ(monster->getFinalStage(), 1);
  // This blow still takes its full 5000 and leaves 65000. The guard it opens protects only against
  // the blows after it.
  EXPECT_EQ(blow(kBase * 5 / 100), 4);
  EXPECT_EQ(monster->getAttackState(), 4);
  EXPECT_EQ(monster->getChannelBreakHits(), 20);
  EXPECT_EQ(monster->getFinalStage(), 2);
  // The channel strikes once at the start of each turn, with base 2250 against the hero's
  // defence of its element (100 x element); nothing else hits the paused hero meanwhile.
  const auto nextStrike = [this] {
    // Health is compared around every single frame, so the result is one strike and not the sum of
    // several. Without a strike in 600 frames the answer is 0, which fails the callers' checks,
    // since the smallest expected drop is 2250 - 500 = 1750.
    for (int frame = 0; frame < 600; ++frame) {
      const int before = heroHp();
      step(1);
      if (heroHp() < before) return before - heroHp();
    }
    return 0;
  };
  int drop = nextStrike();
  // The element is not fixed by the test, so it is read from the boss and used for both the damage
  // and the animation name: variant 3 costs 2250 - 300 = 1950 and starts with "skill3_3_01".
  const int variant = monster->getChannelVariant();
  ASSERT_TRUE(variant >= 1 && variant <= 5);
  EXPECT_EQ(drop, 2250 - 100 * variant);
  EXPECT_EQ(trackAnimation(monster->getSkeleton(), 1), "skill3_" + std::to_string(variant) + "_01");
  // The second part repeats turn after turn while the guard holds.
  drop = nextStrike();
  EXPECT_EQ(drop, 2250 - 100 * variant);
  EXPECT_EQ(monster->getChannelVariant(), variant) << "the channel keeps its element";
  step(1);
  EXPECT_EQ(trackAnimation(monster->getSkeleton(), 1), "skill3_" + std::to_string(variant) + "_02");
  EXPECT_EQ(monster->getAttackState(), 4);
  // Unguarded, these blows would take 2000 health. Instead the counter goes from 20 to 0, the
  // health stays at 65000, and each blow still answers 4.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(blow(100), 4);
  EXPECT_EQ(monster->getHp(), kBase * 65 / 100);
  EXPECT_EQ(monster->getChannelBreakHits(), 0);
  const auto shown = monster->getDamageLayer()->getShown();
  // Stops the test here if too few numbers were shown, because back() needs an entry.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.back().value, 0);
  // The next turn channels once more and ends the channel.
  drop = nextStrike();
  EXPECT_EQ(drop, 2250 - 100 * variant);
  EXPECT_EQ(trackAnimation(monster->getSkeleton(), 1), "skill3_" + std::to_string(variant) + "_03");
  EXPECT_TRUE(monster->isChannelDone());
  EXPECT_EQ(monster->getAttackState(), 1);
  // Below 10 % after the channel: state 5; the next zero health in phase 4 is its death.
  EXPECT_EQ(blow(kBase * 60 / 100), 4);
  // 65000 - 60000 leaves 5000, which is 5 % and so below the limit of 10 %.
  EXPECT_EQ(monster->getAttackState(), 5);
  // Its last skill plays sound 189 once; only the channel's 188 loops.
  std::vector<int> asked, looped;
  // Single sounds and loops are reported through separate listeners, so both are recorded to show
  // that 189 arrives in the first and not in the second.
  SoundController::setRequestListener([&asked](int sound) { asked.push_back(sound); });
  SoundController::setLoopRequestListener([&looped](int sound) { looped.push_back(sound); });
  stepUntil([&] { return trackAnimation(monster->getSkeleton(), 1) == "skill4"; }, 600);
  SoundController::setRequestListener({});
  SoundController::setLoopRequestListener({});
  EXPECT_EQ(trackAnimation(monster->getSkeleton(), 1), "skill4");
  EXPECT_NE(std::find(asked.begin(), asked.end(), 189), asked.end());
  EXPECT_EQ(std::find(looped.begin(), looped.end(), 189), looped.end()) << "189 is no loop";
  // The last 5000 health. The answer is 1 as at a phase change, so isAlive() is what tells the
  // death apart.
  EXPECT_EQ(blow(kBase * 5 / 100), 1);
  EXPECT_FALSE(monster->isAlive());
}

// Draws a real frame and probes two points in it. The scene is created and running before the boss
// is placed, and the frame is also saved as a picture for a person to look at.
TEST_F(BossFightTest, ABossFightFrameDrawsTheBossAndTheHerosShield)
{
  cocos2d::testing::TestDriver driver(cocos2d::Size(480, 320), cocos2d::Size(480, 320));
  scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  placeBoss(5105, "monster_boss_azathoth", 100000, 100000);
  hero->setPosition(cocos2d::Vec2(140.0f, 100.0f));
  monster->setPosition(cocos2d::Vec2(330.0f, 100.0f));
  hero->handleAttack(fightCell, 2, monster);
  VornBuffManager::getInstance()->setBuffAddShield(50);
  driver.step(20);
  ASSERT_NE(hero->getShieldAnim(0), nullptr);
  // Pure black counts as background, so a probed point passes as soon as one colour channel is
  // above 0.
  const auto isBackground = [&](float x, float y) {
    const cocos2d::Color4B c = driver.readPixel(cocos2d::Vec2(x, y));
    return c.r == 0 && c.g == 0 && c.b == 0;
  };
  // The probes lie at (330, 140) for the boss and (190, 105) for the shield, far enough apart that
  // one actor does not answer for the other.
  EXPECT_FALSE(isBackground(monster->getPositionX(), monster->getPositionY() + 40.0f)) << "the boss's body";
  // The shield reaches past the hero's body, at its feet.
  EXPECT_FALSE(isBackground(hero->getPositionX() + 50.0f, hero->getPositionY() + 5.0f)) << "the shield";
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  const auto path = std::filesystem::path(VORN_TEST_OUTPUT) / "boss_fight.png";
  EXPECT_TRUE(driver.saveFrame(path.string()));
}

// Kills both forms of boss 5005 at the first difficulty of the first mode and checks the order of
// the end: notes fold at the death, the story comes after the death animation, and the unlocks
// come only when the text is closed.
TEST_F(BossFightTest, TheLastBossOfTheFirstModeEndsItWithItsStoryAndTheUnlocks)
{
  class CountedNotes : public DungeonHud {
   public:
    void foldTaskNotes() override { ++folded; }
    int folded = 0;
  } notes;
  // The installed object is a local of this test, so it is taken out again with install(nullptr)
  // once the folding has been checked.
  DungeonHud::install(&notes);
  GameController* game = GameController::getInstance();
  ASSERT_EQ(game->getChooseDifficulty(1), 1);
  // The unlocked difficulty must start at 1 or below, or its rise to 2 at the end would prove
  // nothing.
  ASSERT_LE(game->getUnlockDifficulty(1), 1);
  placeBoss(5005, "monster_boss_nobody", 20, 100000);
  hero->handleAttack(fightCell, 2, monster);
  EXPECT_EQ(notes.folded, 1) << "the fight's start folds them";
  notes.folded = 0;
  hero->setStatus(1);
  // The first form's 20 health is used up, yet the answer is 4: this zero starts the change and is
  // no death.
  EXPECT_EQ(monster->beAttack(20, RoleBase::kNoDamage, 2, 0, false), 4);
  screen.closeStoryText();
  ASSERT_TRUE(monster->isEnraged());
  // Drops the change's own texts, so that the wait below ends only on those of the boss's end.
  screen.storyTexts.clear();
  EXPECT_EQ(notes.folded, 0);
  EXPECT_EQ(monster->beAttack(monster->getHp(), RoleBase::kNoDamage, 2, 0, false), 1) << "the second form dies";
  EXPECT_FALSE(monster->isAlive());
  EXPECT_EQ(notes.folded, 1) << "the task notes fold for the boss's end";
  DungeonHud::install(nullptr);
  stepUntil([&] { return !screen.storyTexts.empty(); }, 200);
  EXPECT_EQ(screen.storyTexts, (std::vector<std::string>{"521018", "521019"})) << "after its death animation";
  step(100);
  EXPECT_EQ(game->getUnlockDifficulty(1), 1) << "the unlocks wait for the story text to be read";
  screen.closeStoryText();
  // Reading the text opens three things: difficulty 2 of this mode, difficulty 1 of the second
  // mode, and the second mode itself.
  EXPECT_EQ(game->getUnlockDifficulty(1), 2);
  EXPECT_EQ(game->getUnlockDifficulty(2), 1);
  EXPECT_GE(game->getUnlockVornMode(), 2);
}

// The last boss of the first form's second life: its death animation ends the boss's end, the
// black bars lift and the hero is free again. Outside the first mode the dream land is complete
// when the boss is its mode's last at the chosen difficulty and that difficulty is the unlocked
// one or below.
TEST_F(BossFightTest, TheLastBossEndsItsBarsFreesTheHeroAndOutsideTheFirstModeCompletesTheDreamLand)
{
  class CountedBars : public FloorView {
   public:
    void showCinemaBars() override { ++shown; }
    void dismissCinemaBars() override { ++dismissed; }
    int shown = 0;
    int dismissed = 0;
  };
  GameController* game = GameController::getInstance();
  const struct {
    int mode, difficulty, unlocked;
    bool complete;
  } cases[] = {{2, 1, 0, true}, {2, 1, 1, true}, {2, 1, 2, false}, {2, 2, 0, false}, {1, 1, 1, false}};
  // In mode 2 at difficulty 1 the dream land completes with 0 or 1 unlocked, but not with 2. At
  // difficulty 2 it stays open even with 0 unlocked, and the first mode does not complete it at
  // all.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.difficulty) + "/" + std::to_string(c.unlocked));
    CountedBars bars;
    FloorView::install(&bars);
    game->setChooseVornMode(c.mode);
    game->setChooseDifficulty(c.mode, c.difficulty);
    game->setUnlockDifficulty(c.mode, c.unlocked);
    game->setCompleteDreamLand(false);
    if (monster) monster->release();
    placeBoss(5005, "monster_boss_nobody", 20, 100000);
    hero->handleAttack(fightCell, 2, monster);
    hero->setStatus(Hero::kPaused);  // the test deals every blow itself
    EXPECT_EQ(monster->beAttack(20, RoleBase::kNoDamage, 2, 0, false), 4);
    screen.closeStoryText();
    ASSERT_TRUE(monster->isEnraged());
    screen.storyTexts.clear();
    EXPECT_EQ(monster->beAttack(monster->getHp(), RoleBase::kNoDamage, 2, 0, false), 1);
    EXPECT_EQ(bars.shown, 1);
    EXPECT_EQ(hero->getHeroStatus(), Hero::kPaused) << "the hero waits behind the bars";
    // Waits for whichever comes first. In the first mode that is the story text, with the bars
    // still up; in the second the bars lift without one.
    stepUntil([&] { return bars.dismissed > 0 || !screen.storyTexts.empty(); }, 300);
    if (c.mode == 1) {
      EXPECT_EQ(bars.dismissed, 0) << "the story text is read first";
      screen.closeStoryText();
    }
    EXPECT_EQ(bars.dismissed, 1);
    EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
    EXPECT_EQ(game->getCompleteDreamLand(), c.complete);
    if (c.complete) {
      EXPECT_GE(game->getFinishDifficulty(c.mode), c.difficulty);
    }
    FloorView::install(nullptr);
  }
}

// A boss's own achievement at its death follows its fight marks: 5003 only enraged, 5103 with the
// hero unhurt, 5105 below 100000 damage taken; other bosses count none here.
TEST_F(BossFightTest, ABossDeathCountsItsOwnAchievementByItsFightMarks)
{
  class CountedDeeds : public ActorDeeds {
   public:
    void countAchievement(int id) override { counted.push_back(id); }
    std::vector<int> counted;
  } deeds;
  ActorDeeds* before = &ActorDeeds::get();
  ActorDeeds::install(&deeds);
  const struct {
    int id;
    const char* skeleton;
    std::vector<int> counted;
  } cases[] = {{5003, "monster_boss_kraken", {}}, {5103, "monster_boss_awar", {203008}}, {5105, "monster_boss_azathoth", {203010}},
               {5001, "monster_boss_idolum", {}}};
  // actDead() is called with no fight before it, so the marks are at their start: no rage, an
  // unhurt hero and no damage taken. That is why 5103 and 5105 count theirs and 5003 does not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    if (monster) monster->release();
    placeBoss(c.id, c.skeleton, 1000, 100000);
    deeds.counted.clear();
    monster->actDead();
    std::vector<int> bossOwn;
    for (int id : deeds.counted) {
      // A death may count other achievements too, so only the ids from 203003 to 203010 are
      // compared.
      if (id >= 203003 && id <= 203010) bossOwn.push_back(id);
    }
    EXPECT_EQ(bossOwn, c.counted);
    EXPECT_FALSE(DataController::getIsPlayingBossBGM());
  }
  ActorDeeds::install(before == &deeds ? nullptr : before);
}

// Boss 5102 counts achievement 203007 at its death when at most 15 of its skill blows landed.
TEST_F(BossFightTest, Boss5102CountsItsAchievementForFifteenSkillBlowsAtMost)
{
  class CountedDeeds : public ActorDeeds {
   public:
    void countAchievement(int id) override { counted.push_back(id); }
    std::vector<int> counted;
  } deeds;
  ActorDeeds* before = &ActorDeeds::get();
  ActorDeeds::install(&deeds);
  // The limit and the first value past it: 15 landed blows still count, 16 do not.
  for (const auto& [blows, counts] : {std::pair{15, true}, std::pair{16, false}}) {
    SCOPED_TRACE(blows);
    if (monster) monster->release();
    placeBoss(5102, "monster_bat", 1000, 10000000);
    monster->setAttackState(5);
    for (int i = 0; i < blows; ++i) monster->onAnimationEvent(0, "attack_event_hurt");
    // Each event must have landed as one blow, or the limit would be tested with the wrong number.
    // The hero's dodge of 0 from placeBoss makes that certain.
    ASSERT_EQ(monster->getSkillHitCount(), blows);
    deeds.counted.clear();
    monster->actDead();
    const bool counted = std::find(deeds.counted.begin(), deeds.counted.end(), 203007) != deeds.counted.end();
    EXPECT_EQ(counted, counts);
  }
  ActorDeeds::install(before == &deeds ? nullptr : before);
}

// Boss 5101 timed from its first blow: at zero health after 120 s or more it counts achievement
// 203006 and dies; the elapsed seconds replace the start.
TEST_F(BossFightTest, Boss5101CountsItsLongFightOnlyAfterTwoMinutes)
{
  class CountedDeeds : public ActorDeeds {
   public:
    void countAchievement(int id) override { counted.push_back(id); }
    std::vector<int> counted;
  } deeds;
  ActorDeeds* before = &ActorDeeds::get();
  ActorDeeds::install(&deeds);
  for (const auto& [seconds, counts] : {std::pair{100L, false}, std::pair{120L, true}, std::pair{400L, true}}) {
    SCOPED_TRACE(seconds);
    if (monster) monster->release();
    placeBoss(5101, "monster_bat", 50, 100000);
    hero->handleAttack(fightCell, 2, monster);
    hero->setStatus(Hero::kPaused);  // the test deals every blow itself
    const long start = static_cast<long>(std::time(nullptr));
    ASSERT_EQ(monster->beAttack(10, RoleBase::kNoDamage, 2, 0, false), 4);
    ASSERT_GE(monster->getFightStartTime(), start) << "timed from the first blow";
    // Moves the start into the past instead of waiting for minutes. It has to follow the first
    // blow, which sets the start itself.
    monster->setFightStartTime(static_cast<long>(std::time(nullptr)) - seconds);
    deeds.counted.clear();
    EXPECT_EQ(monster->beAttack(40, RoleBase::kNoDamage, 2, 0, false), 1);
    EXPECT_FALSE(monster->isAlive());
    // After the last blow the same field holds the length of the fight and no longer a time of
    // day. With 120 seconds it reads 120 to 122, the spare two being for the clock moving on
    // during the test.
    EXPECT_GE(monster->getFightStartTime(), seconds);
    EXPECT_LE(monster->getFightStartTime(), seconds + 2);
    const bool counted = std::find(deeds.counted.begin(), deeds.counted.end(), 203006) != deeds.counted.end();
    EXPECT_EQ(counted, counts);
  }
  ActorDeeds::install(before == &deeds ? nullptr : before);
}

// A blow only sets which skin is due; the skin itself changes later, through the "change"
// animation after the running attack. Target and shown skin are therefore checked separately.
TEST_F(BossFightTest, Boss5102ChangesToTheSkinItsHealthNamesAtTheEndOfAnAttack)
{
  placeBoss(5102, "monster_boss_element_master", 1000, 100000);
  hero->handleAttack(fightCell, 2, monster);
  hero->setStatus(1);
  EXPECT_EQ(monster->beAttack(200, RoleBase::kNoDamage, 2, 0, false), 4);
  EXPECT_EQ(monster->getSkinTarget(), 1) << "exactly 80 % still shows the first skin";
  stepUntil([&] { return monster->isAttacking(); }, 10);
  // This is a copy, so the sort below leaves the boss's own order alone. Sorted, it must hold 1 to
  // 5 once each.
  std::array<int, 5> order = monster->getSkinOrder();
  EXPECT_EQ(monster->getSkinNumber(), order[0]);
  EXPECT_EQ(trackAnimation(monster->getSkeleton(), 1), "skill" + std::to_string(order[0]));
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::array<int, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(monster->beAttack(300, RoleBase::kNoDamage, 2, 0, false), 4);
  // 1000 - 200 - 300 leaves 500. The target counts from 1 and the order from 0, so target 3 is the
  // skin at index 2.
  EXPECT_EQ(monster->getSkinTarget(), 3) << "50 %";
  EXPECT_EQ(monster->getSkinNumber(), monster->getSkinOrder()[0]) << "not before the attack ends";
  stepUntil([&] { return monster->isChanging(); }, 200);
  EXPECT_EQ(trackAnimation(monster->getSkeleton(), 10), "change");
  stepUntil([&] { return monster->getSkinNumber() != monster->getSkinOrder()[0]; }, 200);
  EXPECT_EQ(monster->getSkinNumber(), monster->getSkinOrder()[2]) << "the change's skin event shows the third skin";
}

TEST_F(BossFightTest, Boss5003TurnsRedAfterItsNinthAttackAndFightsWildInItsSecondSkin)
{
  placeBoss(5003, "monster_boss_kraken", 100000, 1000000);
  hero->handleAttack(fightCell, 2, monster);
  hero->setStatus(1);
  EXPECT_EQ(monster->beAttack(10, RoleBase::kNoDamage, 2, 0, false), 4);
  stepUntil([&] { return trackAnimation(monster->getSkeleton(), 11) == "red"; }, 1500);
  ASSERT_EQ(trackAnimation(monster->getSkeleton(), 11), "red") << "after the ninth attack in the first mode";
  EXPECT_EQ(monster->getAttackCount(), 9 + 1) << "red as the ninth attack ends, the tenth starting at once";
  EXPECT_FALSE(monster->isEnraged());
  // Red is only the warning: the rage and skin "b" come when that animation has ended.
  stepUntil([&] { return monster->isEnraged(); }, 120);
  ASSERT_TRUE(monster->isEnraged()) << "when \"red\" ends";
  const spine::spSkin* skin = monster->getSkeleton()->getSkeleton()->skin;
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->name, "b");
  monster->resetFight();
  EXPECT_EQ(monster->getSkeleton()->getSkeleton()->skin->name, "a") << "the reset brings back its first skin";
}

// In the other modes boss 5003 turns red only as its seventeenth attack ends.
TEST_F(BossFightTest, Boss5003TurnsRedAfterItsSeventeenthAttackOutsideTheFirstMode)
{
  GameController::getInstance()->setChooseVornMode(2);
  placeBoss(5003, "monster_boss_kraken", 100000, 1000000);
  hero->handleAttack(fightCell, 2, monster);
  hero->setStatus(1);
  EXPECT_EQ(monster->beAttack(10, RoleBase::kNoDamage, 2, 0, false), 4);
  // Seventeen attacks take longer than nine, so the limit is twice the 1500 frames of the first
  // mode's test.
  stepUntil([&] { return trackAnimation(monster->getSkeleton(), 11) == "red"; }, 3000);
  ASSERT_EQ(trackAnimation(monster->getSkeleton(), 11), "red");
  EXPECT_EQ(monster->getAttackCount(), 17 + 1) << "red as the seventeenth attack ends, the next starting at once";
  GameController::getInstance()->setChooseVornMode(1);
}

TEST_F(BossFightTest, Boss5103GoesWildOnceBelowAQuarterOfItsHealth)
{
  placeBoss(5103, "monster_boss_awar", 1000, 1000000);
  hero->handleAttack(fightCell, 2, monster);
  hero->setStatus(1);
  // 1000 - 750 leaves 250, exactly a quarter, and nothing happens; one more point makes it 249 and
  // starts "wild" within the same call.
  EXPECT_EQ(monster->beAttack(750, RoleBase::kNoDamage, 2, 0, false), 4);
  EXPECT_EQ(trackAnimation(monster->getSkeleton(), 10), "") << "25 %: not yet below a quarter";
  EXPECT_EQ(monster->beAttack(1, RoleBase::kNoDamage, 2, 0, false), 4);
  EXPECT_EQ(trackAnimation(monster->getSkeleton(), 10), "wild");
  EXPECT_EQ(monster->getAttackState(), 3);
  stepUntil([&] { return monster->isAttacking(); }, 10);
  EXPECT_EQ(trackAnimation(monster->getSkeleton(), 1), "skill1") << "state 3 repeats its first skill";
  // The wild state reuses the first skill's animation, so the faster time scale is what tells it
  // from an ordinary first attack.
  EXPECT_FLOAT_EQ(monster->getSkeleton()->getTimeScale(), 1.4f);
  monster->resetFight();
  EXPECT_EQ(monster->getAttackState(), 1);
}
