// The monster's node hooks: its home and drawing order, hiding and freezing.
#include "ActorTestSupport.h"

#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

using namespace actortest;

// The events that shake the screen and show the blow's effect on the hero; a dead monster only shakes.
TEST_F(FightTest, MonsterEventsShakeTheScreenAndShowTheBlowEffectOnTheHero)
{
  // Events are handed straight to onAnimationEvent and no frame is stepped here, so each
  // expectation sees what the handler did within the call.
  placeActors(100, 1, 1);
  using Shakes = std::vector<std::pair<int, float>>;
  monster->onAnimationEvent(0, "dead_event_shake");
  // The map is put back once, not once per shake, before the three shakes are asked for in the
  // listed order.
  EXPECT_EQ(screen.mapResets, 1);
  EXPECT_EQ(screen.shakes, (Shakes{{4, 15.0f}, {5, 10.0f}, {3, 5.0f}})) << "three shakes one after another";
  // Which bosses shake at their first skill effect.
  const std::pair<int, bool> bosses[] = {{5001, true}, {5002, false}, {5004, false}, {5105, true}, {1002, false}};
  for (const auto& [id, shakes] : bosses) {
    screen.shakes.clear();
    monster->monsterId = id;
    monster->onAnimationEvent(0, "attack_event_boss_skill_fx1");
    EXPECT_EQ(screen.shakes, (shakes ? Shakes{{7, 5.0f}} : Shakes{})) << id;
  }
  monster->monsterId = 1002;
  // The count is taken before the blow, so the test can tell one added effect from none or
  // several, whatever placeActors has already put on the scene.
  const size_t before = scene->getChildrenCount();
  monster->onAnimationEvent(0, "attack_event_fx", "effect_heal_2002");
  ASSERT_EQ(scene->getChildrenCount(), before + 1);
  // A newly added child stands last until the scene sorts its children for drawing. With no frame
  // in between, back() is the effect just made.
  cocos2d::Node* fx = scene->getChildren().back();
  EXPECT_EQ(fx->getPosition(), hero->getPosition());
  EXPECT_EQ(fx->getLocalZOrder(), hero->getLocalZOrder());
  monster->setMonsterState(MonsterBase::kStateDead);
  screen.shakes.clear();
  monster->onAnimationEvent(0, "attack_event_fx", "effect_heal_2002");
  monster->onAnimationEvent(0, "dead_event_shake");
  // The count stays at before + 1 because the effect of the living monster's blow is still on the
  // scene; the dead monster's event adds no second one.
  EXPECT_EQ(scene->getChildrenCount(), before + 1) << "no effect from a dead monster";
  EXPECT_EQ(screen.shakes.size(), 3u) << "but its death still shakes";
}

// Now and then an idle loop gives way to the variation: every 3rd or 4th loop on a coin, never in a fight.
TEST_F(FightTest, TheIdleVariationComesOnItsLoopsOutsideFights)
{
  placeActors(100, 1, 1);
  spine::SkeletonAnimation* skeleton = monster->getSkeleton();
  const auto shown = [skeleton] {
    spine::spTrackEntry* entry = skeleton->getCurrent(2);
    return entry && entry->animation ? entry->animation->name : std::string();
  };
  // The mirror replays the generator's draws beside the monster's own, so the test can work out in
  // advance what each completed loop must do.
  Mirror mirror;
  int varied = 0;
  for (int loops = 1; loops <= 24; ++loops) {
    // The first draw picks the interval, 3 or 4, and the second is the coin. Loops 1 and 2 can't
    // vary, since neither interval divides them; at loop 12 both do, and the coin alone decides.
    const int n = static_cast<int>(mirror.raw() % 2) + 3;
    const bool coin = mirror.raw() % 2 == 1;
    RandomSource::getInstance()->seed(kSeed);
    // Each pass uses two draws, so the reseeded generator skips those of the earlier passes. For
    // loops = 3 it drops four, and the monster gets draws five and six, the ones the mirror has
    // just read. This holds even if an earlier call drew a different number of values.
    for (int i = 0; i < 2 * (loops - 1); ++i) (void)RandomSource::getInstance()->nextUInt32();
    // The idle is started afresh because a variation from the pass before would otherwise still be
    // on track 2 and be taken for a new one.
    skeleton->setAnimation(2, "idle1", true);
    monster->onAnimationComplete(2, loops);
    const bool expected = coin && loops % n == 0;
    EXPECT_EQ(shown(), expected ? "idle2" : "idle1") << loops;
    varied += expected ? 1 : 0;
  }
  // Had the coin failed on every matching loop, the comparisons above would pass without one
  // variation being seen.
  EXPECT_GT(varied, 0);
  monster->setMonsterState(MonsterBase::kStateFighting);
  skeleton->setAnimation(2, "idle1", true);
  // Multiples of 12 suit both intervals, so the loop count can't be what holds the variation back
  // here.
  for (int loops = 12; loops <= 48; loops += 12) monster->onAnimationComplete(2, loops);
  EXPECT_EQ(shown(), "idle1") << "a fighting monster keeps its idle";
}

// The plain blow's sound by monster id when the table names none; monster 5201 has none.
TEST_F(FightTest, ThePlainBlowSoundFollowsTheMonsterId)
{
  placeActors(100000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  // The table mixes fixed sounds with ones that follow the number: 1101 and 1999 give the id
  // itself, while 1100 and 2045 give what is left after the thousands, 100 and 45.
  const std::pair<int, int> cases[] = {{5001, 62}, {5004, 75}, {1009, 23}, {1151, 23}, {1101, 1101},
                                       {1999, 1999}, {2045, 45}, {1100, 100}, {5201, -1}};
  for (const auto& [id, sound] : cases) {
    monster->monsterId = id;
    monster->setAttackState(0);
    std::vector<int> sounds;
    SoundController::setRequestListener([&sounds](int s) { sounds.push_back(s); });
    monster->onAnimationEvent(0, "attack_event_hurt");
    // The listener holds a reference to this pass's vector, so it has to be taken off before the
    // vector goes out of scope.
    SoundController::setRequestListener({});
    if (sound < 0) {
      // 201 is what 5201 would give by its remainder after thousands. Other sounds may still come
      // from the blow, so the list need not be empty.
      EXPECT_TRUE(sounds.empty() || sounds.front() != 201) << id;
    } else {
      ASSERT_FALSE(sounds.empty()) << id;
      // The blow's own sound has to come first; sounds requested after it are not checked.
      EXPECT_EQ(sounds.front(), sound) << id;
    }
  }
}

// The two setPosition overloads differ: the one with two floats records the home on its first call
// and sets the drawing order on each call here, while the one with a Vec2 does neither.
TEST_F(FightTest, TheFirstPlacementIsTheHomeAndLowerMonstersDrawInFront)
{
  placeActors(40, 8, 10);
  MonsterBase* other = MonsterBase::create();
  other->setPosition(100.0f, 200.0f);
  EXPECT_EQ(other->getHomePosition(), cocos2d::Vec2(100.0f, 200.0f));
  EXPECT_EQ(other->getLocalZOrder(), 100000 - 200);
  other->setPosition(100.0f, 150.0f);
  // A larger order is drawn later. Moving down from y 200 to y 150 raises it from 99800 to 99850,
  // so the lower monster covers the higher one.
  EXPECT_EQ(other->getLocalZOrder(), 100000 - 150);
  EXPECT_EQ(other->getHomePosition(), cocos2d::Vec2(100.0f, 200.0f)) << "the home stays";
  other->setPosition(cocos2d::Vec2(10.0f, 10.0f));
  // At y 10 the order would be 99990 if the point overload recomputed it; it stays at 99850.
  EXPECT_EQ(other->getLocalZOrder(), 100000 - 150) << "a point placement moves the node only";
}

// A fight that ends without the monster's death leaves it as it stood before the fight.
TEST_F(FightTest, AResetFightClearsTheCentreEffectsAndWalksTheMonsterHome)
{
  placeActors(100, 8, 10);
  // The float overload is used for the spot to which the monster is expected to return.
  monster->setPosition(140.0f, 100.0f);
  hero->handleAttack(fightCell, 2, monster);
  cocos2d::Node* centre = monster->getMountNode("mount_center");
  ASSERT_NE(centre, nullptr);
  // A plain node stands for an effect: the reset has to empty the mount whatever hangs there.
  centre->addChild(cocos2d::Node::create());
  // The point overload moves the monster off its place without touching its home, as a move during
  // the fight would.
  monster->setPosition(cocos2d::Vec2(170.0f, 120.0f));
  // Both values are changed so that the reset must restore the maximum as well. Refilling hp to
  // the current maximum would give 300, not 100.
  monster->maxHp = 300;
  monster->hp = 40;
  // A pose the fight left behind: bones and slot colours off their set-up values.
  spine::spSkeleton* pose = monster->getSkeleton()->getSkeleton();
  ASSERT_FALSE(pose->bones.empty());
  ASSERT_FALSE(pose->slots.empty());
  spine::spBone* bone = pose->bones.back().get();
  spine::spSlot* slot = pose->slots.back().get();
  // The offset is taken from the bone's own set-up angle, so the pose is wrong by 37 degrees for
  // whatever skeleton is loaded.
  bone->rotation = bone->data->rotation + 37.0f;
  const float setupRed = slot->data->r;
  slot->r = setupRed * 0.25f;
  // Pose, effects and health are checked straight after the call, before a frame runs; the walk
  // home is the part that needs time.
  monster->resetFight();
  EXPECT_FLOAT_EQ(bone->rotation, bone->data->rotation) << "the skeleton is back in its set-up pose";
  EXPECT_FLOAT_EQ(slot->r, setupRed);
  EXPECT_EQ(centre->getChildrenCount(), 0) << "the buff and suit effects on its centre go";
  EXPECT_EQ(monster->getMaxHp(), 100);
  EXPECT_EQ(monster->getHp(), 100);
  // Twelve frames at 60 a second are 0.2 s, enough for the 0.15 s walk to finish.
  step(12);
  EXPECT_EQ(monster->getPosition(), cocos2d::Vec2(140.0f, 100.0f)) << "back home within 0.15 s";
}

TEST_F(FightTest, AHiddenMonsterStandsStillAndAFreezeEndsAfterTheLastOnesSeconds)
{
  placeActors(40, 8, 10);
  spine::SkeletonAnimation* skeleton = monster->getSkeleton();
  // The entry is looked up again at each call, so no pointer to a track entry is kept across
  // frames.
  const auto trackTime = [skeleton] { return skeleton->getCurrent(MonsterBase::kIdleTrack)->time; };
  monster->setVisible(false);
  const float hidden = trackTime();
  step(30);
  EXPECT_FLOAT_EQ(trackTime(), hidden);
  monster->setVisible(true);
  step(30);
  EXPECT_GT(trackTime(), hidden) << "shown again it goes on from where it stood";

  monster->freeze(2.0f);
  step(6);
  monster->freeze(1.0f);
  EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 0.0f);
  // The second freeze starts at frame 6 and replaces the time left of the first. After 55 more
  // frames 0.92 s of its second have passed, so it still holds; after another 10 it is 1.08 s and
  // over, though the first would have run to frame 120.
  step(55);
  EXPECT_TRUE(monster->isFrozen());
  step(10);
  EXPECT_FALSE(monster->isFrozen()) << "1 s after the second freeze, not 2 s after the first";
  EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 1.0f);
}

TEST_F(FightTest, TheBossAppearsAgainWithItsRockfallAndMirrorsOnRequest)
{
  placeActors(40, 8, 10, "monster_boss_idolum");
  monster->monsterId = 5001;
  // The second skeleton's files are the rockfall's and must be set before runAppear2, which builds
  // it.
  monster->setSecondSkeletonJsonFile(cocos2d::__String::create("fx_idolum_rockfall.json"));
  monster->setSecondSkeletonAtlasFile(cocos2d::__String::create("fx_idolum_rockfall.atlas"));
  const ssize_t children = scene->getChildrenCount();
  monster->runAppear2();
  spine::spTrackEntry* entry = monster->getSkeleton()->getCurrent(MonsterBase::kHurtTrack);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->animation->name.c_str(), "begin2");
  EXPECT_EQ(scene->getChildrenCount(), children + 1) << "the rockfall joins the monster's map node";
  monster->runAppear2();
  EXPECT_EQ(scene->getChildrenCount(), children + 1) << "a second rockfall replaces the first";
  monster->setFlip(false);
  // The flag runs against its name: false mirrors the skeleton, with a scale of -1, and true gives
  // the unmirrored 1.
  EXPECT_FLOAT_EQ(monster->getSkeleton()->getScaleX(), -1.0f);
  monster->setFlip(true);
  EXPECT_FLOAT_EQ(monster->getSkeleton()->getScaleX(), 1.0f);
}

namespace {

// A missing skeleton, an empty track and an entry without an animation all give an empty string,
// so a wrong state fails a comparison instead of crashing the test.
std::string animationOn(spine::SkeletonAnimation* skeleton, int track)
{
  spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
  return entry && entry->animation ? entry->animation->name : "";
}

}  // namespace

// Builds monsters in the order their view needs: id, grade, boss flag and files first, then the
// parent, then initView, which chooses animation, aura and branch from them.
class MonsterViewTest : public FightTest {
 protected:
  // A monster on the scene (the floor's map stand-in) before its view is built.
  MonsterBase* viewed(int id, const std::string& skeleton, int grade = 0, bool boss = false, bool forDisplay = false)
  {
    MonsterBase* made = MonsterBase::create();
    made->monsterId = id;
    made->grade = grade;
    made->setBoss(boss);
    made->setSkeletonJsonFile(cocos2d::__String::create(skeleton + ".json"));
    made->setSkeletonAtlasFile(cocos2d::__String::create(skeleton + ".atlas"));
    made->setPosition(cocos2d::Vec2(200.0f, 300.0f));
    // The monster joins the scene before initView because on the floor its branch is added to the
    // monster's parent, not to the monster.
    scene->addChild(made);
    // The helper returns a value, and gtest's ASSERT macros work only in functions returning void,
    // so a failure is recorded here and the test runs on.
    EXPECT_TRUE(made->initView(forDisplay));
    return made;
  }
};

TEST_F(MonsterViewTest, AnAmbusherHidesOnTheFloorOnlyAndShowsItsAuraWhenTriggered)
{
  // 1009 hides as a chest, 1015 lies unseen; both wait hidden on the floor.
  for (const int id : {1009, 1015}) {
    // Grade 1 would normally bring the aura at once, so its absence below is due to the hiding and
    // not to the grade.
    MonsterBase* ambusher = viewed(id, "monster_box_a", 1);
    EXPECT_EQ(ambusher->getMonsterState(), 0) << id;
    EXPECT_EQ(animationOn(ambusher->getSkeleton(), 0), "hide") << id;
    EXPECT_EQ(ambusher->getEliteEffectBack(), nullptr) << "a hidden elite shows no aura";
    ambusher->runTrigger();
    EXPECT_EQ(ambusher->getMonsterState(), MonsterBase::kStateShown);
    EXPECT_EQ(animationOn(ambusher->getSkeleton(), MonsterBase::kTriggerTrack), "trigger");
    ASSERT_NE(ambusher->getEliteEffectFront(), nullptr) << id;
    // 90 frames, 1.5 s, leave room for the trigger to end and hand over to the idle.
    step(90);
    EXPECT_EQ(animationOn(ambusher->getSkeleton(), MonsterBase::kIdleTrack), "idle1") << "the trigger's end idles";
  }
  MonsterBase* shown = viewed(1015, "monster_box_a", 0, false, true);
  EXPECT_EQ(shown->getMonsterState(), MonsterBase::kStateShown) << "viewed for display it idles";
  EXPECT_EQ(animationOn(shown->getSkeleton(), MonsterBase::kIdleTrack), "idle1");
}

TEST_F(MonsterViewTest, EliteMonstersWearTheAuraBehindAndInFront)
{
  struct Case {
    int grade;
    bool aura;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
    MonsterBase* made = viewed(1002, "monster_bat", c.grade);
    spine::SkeletonAnimation* back = made->getEliteEffectBack();
    spine::SkeletonAnimation* front = made->getEliteEffectFront();
    EXPECT_EQ(back != nullptr && front != nullptr, c.aura) << "grade " << c.grade;
    // EXPECT doesn't stop the test, so a missing half is skipped here before it could be
    // dereferenced.
    if (!c.aura || !back || !front) continue;
    EXPECT_EQ(back->getParent(), made);
    // A negative order draws a child before its parent's own content and the children at 0, and a
    // positive one after them; the two halves so enclose the body.
    EXPECT_EQ(back->getLocalZOrder(), -1);
    EXPECT_EQ(animationOn(back, 0), "idle2");
    EXPECT_EQ(front->getLocalZOrder(), 1);
    EXPECT_EQ(animationOn(front, 0), "idle1");
    made->setVisible(false);
    const float was = back->getCurrent(0)->time;
    step(20);
    EXPECT_FLOAT_EQ(back->getCurrent(0)->time, was) << "the aura stands still with its hidden monster";
  }
}

// A dying elite plays "dead" and ends its aura ("end2" behind, "end1" in front), which then goes;
// the death sound is the one of its id (5104: 180), none for an ordinary id.
TEST_F(MonsterViewTest, ADyingEliteEndsItsAuraAndADeathSoundFollowsTheId)
{
  struct Case {
    int id;
    std::vector<int> sounds;
  };
  for (const Case& c : {Case{1002, {}}, Case{5104, {180}}}) {
    SCOPED_TRACE(c.id);
    MonsterBase* made = viewed(c.id, "monster_bat", 1);
    spine::SkeletonAnimation* back = made->getEliteEffectBack();
    spine::SkeletonAnimation* front = made->getEliteEffectFront();
    ASSERT_TRUE(back && front);
    std::vector<int> sounds;
    SoundController::setRequestListener([&sounds](int sound) {
      // Requests outside 64 to 190 are dropped, so other sounds made at the death don't disturb
      // the comparison, while 180 lies within.
      if (sound >= 64 && sound <= 190) sounds.push_back(sound);
    });
    made->actDead();
    SoundController::setRequestListener({});
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(animationOn(made->getCurrentSkeleton(), MonsterBase::kDeadTrack), "dead");
    // The ending animations are read through the saved pointers before any frame runs. Once the
    // aura has been removed those may no longer be valid, so the later checks ask the monster
    // instead.
    EXPECT_EQ(animationOn(back, 0), "end2");
    EXPECT_EQ(animationOn(front, 0), "end1");
    step(30);
    EXPECT_EQ(made->getEliteEffectBack(), nullptr) << "gone after its 0.4 s end";
    EXPECT_EQ(made->getEliteEffectFront(), nullptr);
  }
}

// A dead monster leaves the floor 20 s after its death, a special one (1018) never does.
TEST_F(MonsterViewTest, ADeadMonsterLeavesAfterTwentySecondsButASpecialOneStays)
{
  MonsterBase* ordinary = viewed(1002, "monster_bat", 1);
  MonsterBase* special = viewed(1018, "monster_wood_elf%s", 1);
  // Leaving the scene drops the scene's reference. The extra one keeps each monster alive so that
  // getParent can still be asked afterwards; each is paired with a release below.
  ordinary->retain();
  special->retain();
  ordinary->actDead();
  special->actDead();
  // 1197 frames are 19.95 s and the next 6 bring it to 20.05 s, so the removal is pinned to within
  // a tenth of a second. The special monster is then watched to about 30 s.
  step(20 * 60 - 3);
  EXPECT_NE(ordinary->getParent(), nullptr) << "still there just before 20 s";
  step(6);
  EXPECT_EQ(ordinary->getParent(), nullptr);
  step(10 * 60);
  EXPECT_NE(special->getParent(), nullptr);
  ordinary->release();
  // The special monster is still on the scene, so the test takes it off by hand before giving up
  // its own reference.
  special->removeFromParent();
  special->release();
}

TEST_F(MonsterViewTest, OnlyMonstersOtherThanBossesFaceARandomSideAndTheBranchFollows)
{
  // A fixed seed repeats the C library's random sequence from run to run, so whether both sides
  // turn up in 24 tries is not left to chance.
  std::srand(7);
  int mirrored = 0;
  int plain = 0;
  for (int i = 0; i < 24; ++i) {
    MonsterBase* boss = viewed(5001, "monster_boss_idolum", 0, true);
    EXPECT_GT(boss->getSkeleton()->getScaleX(), 0.0f) << "a boss is never mirrored";
    // 1018 is special: its branch stands on the map, facing as it does.
    MonsterBase* special = viewed(1018, "monster_wood_elf%s");
    spine::SkeletonAnimation* branch = special->getBranchSkeleton();
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(branch->getParent(), scene) << "on the floor the branch is the map's";
    EXPECT_EQ(branch->getLocalZOrder(), 11);
    EXPECT_FLOAT_EQ(branch->getScaleX(), special->getSkeleton()->getScaleX());
    (special->getSkeleton()->getScaleX() < 0.0f ? mirrored : plain) += 1;
    // Whichever side was drawn, the flip has to reach the branch too; checking both scales only
    // after the build would miss a branch that is set once and then forgotten.
    special->setFlip(true);
    EXPECT_FLOAT_EQ(branch->getScaleX(), 1.0f);
    special->setVisible(false);
    EXPECT_FALSE(branch->isVisible()) << "the branch hides with its monster";
  }
  EXPECT_GT(mirrored, 0);
  EXPECT_GT(plain, 0);

  MonsterBase* again = viewed(1018, "monster_wood_elf%s", 1);
  const ssize_t sceneChildren = scene->getChildrenCount();
  // A second initView on the same monster must replace what the first one built, both its own
  // children and the branch that hangs on the scene.
  ASSERT_TRUE(again->initView(false));
  int skeletons = 0;
  for (cocos2d::Node* child : again->getChildren()) skeletons += child == again->getSkeleton() ? 1 : 0;
  EXPECT_EQ(skeletons, 1);
  EXPECT_EQ(again->getChildrenCount(), 3) << "the skeleton and the two aura halves, once each";
  EXPECT_EQ(scene->getChildrenCount(), sceneChildren) << "the old branch gave way to the new one";
  MonsterBase* shown = viewed(1018, "monster_wood_elf%s", 0, false, true);
  EXPECT_EQ(shown->getBranchSkeleton()->getParent(), shown) << "for display the branch is the monster's";
}

TEST_F(MonsterViewTest, ABossOnTheFloorAppearsWithItsRoomAndTheIntroductionTriggersTheRoom)
{
  MonsterBase* boss = MonsterBase::create();
  boss->monsterId = 5001;
  boss->setBoss(true);
  // The cell and the room's files have to be known before initView, which places the room; that is
  // why the boss is built here by hand and not through viewed().
  boss->setVec(cocos2d::Vec2(3.0f, 4.0f));
  boss->setSkeletonJsonFile(cocos2d::__String::create("monster_boss_idolum.json"));
  boss->setSkeletonAtlasFile(cocos2d::__String::create("monster_boss_idolum.atlas"));
  boss->setThirdSkeletonJsonFile(cocos2d::__String::create("fx_idolum_room.json"));
  boss->setThirdSkeletonAtlasFile(cocos2d::__String::create("fx_idolum_room.atlas"));
  scene->addChild(boss);
  ASSERT_TRUE(boss->initView(false));
  EXPECT_EQ(animationOn(boss->getSkeleton(), 0), "begin1") << "a boss other than 5005 appears";
  spine::SkeletonAnimation* room = boss->getRoomSkeleton();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->getParent(), scene);
  EXPECT_EQ(room->getLocalZOrder(), 10);
  EXPECT_EQ(room->getPosition(), cocos2d::Vec2(3.0f, 4.0f)) << "at the cell's centre (no floor: the cell itself)";
  EXPECT_EQ(animationOn(room, 0), "idle1");
  // The room runs two tracks at once; the trigger and its follow-up are then checked on track 0.
  EXPECT_EQ(animationOn(room, 1), "obj_idle");
  boss->runRoomTrigger();
  EXPECT_EQ(animationOn(room, 0), "trigger");
  step(45);
  EXPECT_EQ(animationOn(room, 0), "idle2") << "the trigger is followed by idle2";

  MonsterBase* shown = viewed(5001, "monster_boss_idolum", 0, true, true);
  EXPECT_EQ(shown->getRoomSkeleton(), nullptr) << "no room for display";
  MonsterBase* idle = viewed(5005, "monster_boss_idolum", 0, true);
  EXPECT_EQ(animationOn(idle->getSkeleton(), MonsterBase::kIdleTrack), "idle1") << "5005 idles from the start";
}

// The first blow that lands turns the monster to its fight idle: "idle3" looping on track 0.
TEST_F(FightTest, TheFirstLandedBlowTurnsTheMonsterToItsFightIdle)
{
  placeActors(5000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  hero->setStatus(Hero::kPaused);  // the test deals the blow itself
  ASSERT_EQ(monster->beAttack(10, RoleBase::kNoDamage, 2, 0, false), 4);
  // No frame is stepped between the blow and this lookup, so beAttack itself must have started the
  // fight idle.
  spine::spTrackEntry* entry = monster->getSkeleton()->getCurrent(0);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->animation, nullptr);
  EXPECT_EQ(std::string(entry->animation->name), "idle3");
  EXPECT_TRUE(entry->loop);
}
