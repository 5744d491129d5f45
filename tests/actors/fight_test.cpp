// Fights stepped at 1/60 s on the game's seeded source: blows, intakes, turns, death, payout,
// escape and the ghost countdown.
#include "ActorTestSupport.h"
#include "actors/ActorCombatPort.h"
#include "actors/ActorDeeds.h"
#include "actors/DamageLayer.h"
#include "actors/DungeonHud.h"
#include "actors/DungeonRun.h"
#include "actors/FloorInteractions.h"
#include "actors/FloorView.h"
#include "actors/HeroFloor.h"
#include "actors/HeroStatusBar.h"
#include "actors/PetCompanion.h"
#include "actors/TaskEvents.h"
#include "battle/BuffLayer.h"
#include "battle/BuffSources.h"
#include "data/DataController.h"
#include "dungeon/runtime/FloorShop.h"
#include "dungeon/model/TileData.h"
#include "../battle/BattleTestSupport.h"
#include "../support/LogCapture.h"

#include "hero/ZevuziDodOrazeru.h"
#include "items/GoodsData.h"
#include "items/EquipmentManager.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"

#include "cocos2d/action/FiniteTimeAction.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/TestDriver.h"
#include "services/AnalyticsSink.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

using namespace actortest;

namespace {

// Frames of a countdown from t that ticks dt per frame and ends once it is no longer above 0.
int framesToExpiry(float t)
{
  int frames = 0;
  do {
    t -= kFrame;
    ++frames;
  } while (t > 0.0f);
  return frames;
}

// Frames a skeleton needs to reach an event at eventTime, advancing from the frame after its start.
int framesToEvent(float eventTime)
{
  float time = 0.0f;
  int frames = 0;
  while (time < eventTime) {
    time += kFrame;
    ++frames;
  }
  return frames;
}

struct Shown {
  int kind;
  int value;
  bool operator==(const Shown& other) const { return kind == other.kind && value == other.value; }
};

std::vector<Shown> shownOf(const DamageLayer* layer)
{
  std::vector<Shown> out;
  if (layer) {
    for (const DamageLayer::Shown& entry : layer->getShown()) out.push_back({entry.kind, entry.value});
  }
  return out;
}

// Starts a clean analytics file and keeps the sink on while it lives.
struct AnalyticsOn {
  AnalyticsOn()
  {
    std::filesystem::remove(AnalyticsSink::filePath());
    AnalyticsSink::setEnabled(true);
  }
  ~AnalyticsOn() { AnalyticsSink::setEnabled(false); }
};

// The fight levels the analytics heard, as "call level".
std::vector<std::string> levelEvents()
{
  std::vector<std::string> events;
  std::ifstream in(AnalyticsSink::filePath());
  for (std::string line; std::getline(in, line);) {
    rapidjson::Document d;
    d.Parse(line.c_str());
    if (d.HasParseError() || !d.HasMember("call") || !d["properties"].HasMember("level")) continue;
    events.push_back(std::string(d["call"].GetString()) + " " + d["properties"]["level"].GetString());
  }
  return events;
}

void PrintTo(const Shown& shown, std::ostream* os) { *os << "(" << shown.kind << ", " << shown.value << ")"; }

}  // namespace

TEST_F(FightTest, ScriptedFightBlowByBlowUntilTheMonsterPaysOutDropsAndTheHeroTakesItsCell)
{
  AnalyticsOn analytics;
  placeActors(40, 8, 10);
  monster->retain();
  const int goldBefore = game()->getGold(1);
  const int expBefore = HeroManager::getInstance()->nowExp;

  // Hero blow: crit when 25 >= roll, attack a in 10..14; physical int(a x ratio x 1.5 on a crit),
  // ratio = 1 / (1 + 4 / (10 + 20 + 1)); magic (5 fire - 2 fire defence) x 2 on the fire weak point.
  // Monster blow: r in 8..10, P = ceil(r x F), F = 1 / (1 + 6 / 31); dodged when 10 >= roll.
  // Each hero attack draws its sound before its blow. Blows alternate hero, monster, hero ... (hero at about 0.37 s, 1.20 s, 1.82 s; the monster from
  // its first turn at the first blow, 0.4 s into each 0.8 s attack), so the rolls come in that order.
  Mirror mirror;
  const float ratio = 1.0f / (1.0f + 4.0f / 31.0f);
  const auto F = static_cast<float>(1.0 / (1.0 + static_cast<double>(6.0f / 31.0f)));
  std::vector<Shown> onMonster;
  std::vector<Shown> onHero;
  int monsterHp = 40;
  int expectedHeroHp = 100;
  int heroBlows = 0;
  while (monsterHp > 0) {
    (void)mirror.raw();  // the attack sound's choice, 0.1 s before the blow
    const bool crit = 25 >= mirror.roll100();
    const int a = mirror.range(10, 14);
    int phys = static_cast<int>(static_cast<float>(a) * ratio * (crit ? 1.5f : 1.0f));
    if (phys < 1) phys = 1;
    const int magic = (5 - 2) * 2;
    onMonster.push_back({crit ? 1 : 0, phys});
    onMonster.push_back({crit ? 1 : 2, magic});
    monsterHp -= phys + magic;
    ++heroBlows;
    if (monsterHp <= 0) break;
    const int r = mirror.range(8, 10);
    const int P = static_cast<int>(std::ceil(static_cast<float>(r) * 1.0f * 1.0f * F));
    const bool dodged = 10 >= mirror.roll100();
    onHero.push_back({dodged ? 7 : 5, P});
    if (!dodged) expectedHeroHp -= P;
  }
  ASSERT_LE(heroBlows, 3) << "40 health falls within three blows of at least 14";
  // The kill regenerates reply_hp 3.
  if (expectedHeroHp < 100) {
    onHero.push_back({3, 3});
    expectedHeroHp = std::min(100, expectedHeroHp + 3);
  }

  // Attack starts: after the 0.15 s start delay, then every 0.71 s; "attack1", "attack3", "attack2"
  // carry their hurt event at 0.22 s, 0.31 s, 0.22 s.
  const float eventTimes[] = {0.4f * 0.55f, 0.5f * 0.62f, 0.4f * 0.55f};
  int start = framesToExpiry(Hero::kFightStartDelay);
  int deathFrame = 0;
  for (int k = 0; k < heroBlows; ++k) {
    if (k > 0) start += framesToExpiry(0.71f / (1.0f + 0.0f));
    deathFrame = start + framesToEvent(eventTimes[k]);
  }

  // The task notes open again when the fight ends.
  struct Notes : DungeonHud {
    void unfoldTaskNotes() override { ++unfolded; }
    int unfolded = 0;
  } notes;
  DungeonHud::install(&notes);
  hero->handleAttack(fightCell, 2, monster);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kFighting);
  EXPECT_EQ(screen.battleViews, 1);
  EXPECT_TRUE(MonsterManager::getInstance()->isKnownMonster(1, 1002, game()->getChooseDifficulty(1)))
      << "the monster fought is met";
  int frame = 0;
  int diedAt = 0;
  while (frame < 400 && (diedAt == 0 || frame < diedAt + 30)) {
    step(1);
    ++frame;
    if (diedAt == 0 && monster->getMonsterState() == MonsterBase::kStateDead) diedAt = frame;
  }

  DungeonHud::install(nullptr);
  EXPECT_EQ(notes.unfolded, 1);
  EXPECT_EQ(shownOf(monster->getDamageLayer()), onMonster);
  EXPECT_EQ(shownOf(hero->getDamageLayer()), onHero);
  EXPECT_EQ(diedAt, deathFrame);
  // One fight level per monster type and chosen difficulty: started once, then won.
  const std::string level = "1002_" + std::to_string(game()->getChooseDifficulty(1));
  EXPECT_EQ(levelEvents(), (std::vector<std::string>{"startLevel " + level, "finishLevel " + level}));
  EXPECT_EQ(heroHp(), expectedHeroHp);
  EXPECT_EQ(game()->getGold(1), goldBefore + 9);
  EXPECT_EQ(HeroManager::getInstance()->nowExp, expBefore + 12);
  ASSERT_EQ(screen.drops.size(), 1u);
  EXPECT_EQ(screen.drops[0], std::make_pair(1002, 0));
  ASSERT_EQ(screen.takenCells.size(), 1u);
  EXPECT_EQ(screen.takenCells[0], fightCell);
  EXPECT_EQ(hero->getVec(), fightCell);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
  EXPECT_EQ(hero->getFightMonster(), nullptr);
  EXPECT_GE(screen.battleViewsClosed, 1);
  ASSERT_NE(monster->getSkeleton()->getCurrent(MonsterBase::kDeadTrack), nullptr);
  EXPECT_EQ(monster->getSkeleton()->getCurrent(MonsterBase::kDeadTrack)->animation->name, "dead");

  // Its death shows: once "dead" has played the figure draws nothing, though the node stays.
  step(60);
  spine::spSkeleton* figure = monster->getSkeleton()->getSkeleton();
  ASSERT_FALSE(figure->slots.empty());
  for (const auto& slot : figure->slots) EXPECT_LT(slot->a, 0.01f) << "a slot of the dead monster still shows";
  // The dead monster leaves the floor 20 s after its death (90 frames ago); until then it stays.
  step(20 * 60 - 90 - 3);
  EXPECT_NE(monster->getParent(), nullptr);
  step(6);
  EXPECT_EQ(monster->getParent(), nullptr);
  monster->release();
}

// A kill gives back the reply values of health and mana.
TEST_F(FightTest, AKillRestoresTheReplyHealthAndMana)
{
  HeroManager* heroes = HeroManager::getInstance();
  worn.attributes()->reply_mp = 4;
  heroes->updateHeroAttribute(false);
  ASSERT_EQ(heroes->getUseData()->reply_mp, 4);
  const struct {
    int hpMissing;
    int mpMissing;
  } cases[] = {{0, 10}, {5, 0}, {2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hpMissing << " " << c.mpMissing);
    placeActors(1, 1, 1);
    heroes->nowHp = heroes->getMaxHp() - c.hpMissing;
    heroes->nowMp = heroes->getMaxMp() - c.mpMissing;
    hero->handleAttack(fightCell, 2, monster);
    for (int i = 0; i < 200 && hero->getFightMonster(); ++i) step(1);
    ASSERT_EQ(hero->getFightMonster(), nullptr) << "one blow kills";
    // reply_hp 3 and reply_mp 4, capped at the maximum.
    EXPECT_EQ(heroes->nowHp, heroes->getMaxHp() - std::max(0, c.hpMissing - 3));
    EXPECT_EQ(heroes->nowMp, heroes->getMaxMp() - std::max(0, c.mpMissing - 4));
    hero->removeFromParent();
    monster->removeFromParent();
    step(1);
  }
}

// The tile under a killed monster, read at the kill: the hero steps back when it asks so (and turns
// round 0.2 s later for a monster placed during play) or takes the cell; the monster leaves its NPC
// object on its cell, or its event object when it has no NPC object.
TEST_F(FightTest, AKilledMonstersTileSendsTheHeroBackAndLeavesItsObject)
{
  const struct {
    bool needBack, placed;
    int npc, event;
  } cases[] = {{true, true, 7000, 31}, {true, false, 0, 31}, {false, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.needBack << c.placed << " " << c.npc << " " << c.event);
    screen.killed = {c.needBack, c.placed, c.npc, c.event};
    screen.leftObjects.clear();
    screen.leftEvents.clear();
    screen.takenCells.clear();
    placeActors(1, 1, 1);
    hero->handleAttack(fightCell, 2, monster);
    for (int i = 0; i < 200 && hero->getFightMonster(); ++i) step(1);
    ASSERT_EQ(hero->getFightMonster(), nullptr) << "one blow kills";
    const size_t objects = c.npc != 0 ? 1 : 0;
    const size_t events = c.npc == 0 && c.event != 0 ? 1 : 0;
    ASSERT_EQ(screen.leftObjects.size(), objects);
    ASSERT_EQ(screen.leftEvents.size(), events);
    if (objects) {
      EXPECT_EQ(screen.leftObjects[0].first, fightCell);
      EXPECT_EQ(screen.leftObjects[0].second, c.npc);
    }
    if (events) {
      EXPECT_EQ(screen.leftEvents[0].first, fightCell);
      EXPECT_EQ(screen.leftEvents[0].second, c.event);
    }
    step(2);
    const int afterBack = hero->getDirection();
    step(6);
    EXPECT_EQ(hero->getDirection(), afterBack) << "no turn before 0.2 s";
    step(12);
    EXPECT_EQ(hero->getDirection(), c.placed ? (afterBack ^ 1) : afterBack);
    step(30);
    EXPECT_EQ(screen.takenCells.size(), c.needBack ? 0u : 1u) << "the cell is taken only without the step back";
    hero->removeFromParent();
    monster->removeFromParent();
    step(1);
  }
  screen.killed = {};
}

namespace {

std::string slotAttachment(spine::SkeletonAnimation* view, const char* slotName)
{
  const spine::spSlot* slot = view ? view->findSlot(slotName) : nullptr;
  return slot && slot->attachment ? slot->attachment->name : std::string();
}

float slotAlpha(spine::SkeletonAnimation* view, const char* slotName)
{
  const spine::spSlot* slot = view ? view->findSlot(slotName) : nullptr;
  return slot ? slot->a : -1.0f;
}

}  // namespace

// Every kill stains the side and front views one level more, up to four; the stains stay 8 s after
// the last kill, fade over 1 s, and then the level is back to 0. Leaving the floor wipes them.
TEST_F(FightTest, KillsStainTheHeroUpToFourLevelsThatFadeNineSecondsAfterTheLast)
{
  placeActors(1, 1, 1);
  const cocos2d::Vec2 heroCell = hero->getVec();
  int sinceKill = 0;
  for (int kill = 1; kill <= 5; ++kill) {
    SCOPED_TRACE(kill);
    if (kill > 1) {
      // A fresh monster on the next cell; the hero runs into it from where it stands.
      monster->removeFromParent();
      monster = MonsterBase::create();
      monster->monsterId = 1002;
      monster->level = 1;
      monster->hp = monster->maxHp = monster->baseHp = 1;
      monster->defence = 4;
      monster->setSkeletonJsonFile(cocos2d::__String::create("monster_bat.json"));
      monster->setSkeletonAtlasFile(cocos2d::__String::create("monster_bat.atlas"));
      ASSERT_TRUE(monster->initView());
      monster->setVec(fightCell);
      monster->setPosition(cocos2d::Vec2(140.0f, 100.0f));
      scene->addChild(monster);
      hero->setVec(heroCell);
      step(2);
    }
    hero->handleAttack(fightCell, 2, monster);
    for (int i = 0; i < 200 && hero->getFightMonster(); ++i) step(1);
    ASSERT_EQ(hero->getFightMonster(), nullptr) << "one blow kills";
    const int level = std::min(kill, 4);
    EXPECT_EQ(hero->getBloodLevel(), level);
    for (spine::SkeletonAnimation* view : {hero->getSideSkeleton(), hero->getFrontSkeleton()}) {
      EXPECT_EQ(slotAttachment(view, "fx_blood_head"), "blood/fx-blood-head-side-" + std::to_string(level));
      EXPECT_EQ(slotAttachment(view, "fx_blood_body"), "blood/fx-blood-body-side-" + std::to_string(level));
    }
    sinceKill = 0;
    for (; sinceKill < 60 && hero->getHeroStatus() != Hero::kReady; ++sinceKill) step(1);
    ASSERT_EQ(hero->getHeroStatus(), Hero::kReady);
  }
  // Frames of 1/60 s since the last kill: just inside the 8 s, then inside the 1 s fade.
  step(475 - sinceKill);
  EXPECT_FLOAT_EQ(slotAlpha(hero->getSideSkeleton(), "fx_blood_body"), 1.0f);
  EXPECT_EQ(hero->getBloodLevel(), 4);
  step(35);
  const float fading = slotAlpha(hero->getSideSkeleton(), "fx_blood_body");
  EXPECT_GT(fading, 0.0f);
  EXPECT_LT(fading, 1.0f);
  step(60);
  EXPECT_EQ(hero->getBloodLevel(), 0);
  EXPECT_FLOAT_EQ(slotAlpha(hero->getSideSkeleton(), "fx_blood_body"), 0.0f);
  EXPECT_FLOAT_EQ(slotAlpha(hero->getFrontSkeleton(), "fx_blood_head"), 0.0f);
}

namespace {

// The guide hints the hero asks for.
class GuideRecorder : public FloorInteractions {
 public:
  bool showGuide(int guideId, const cocos2d::Vec2&) override
  {
    shown.push_back(guideId);
    return true;
  }
  std::vector<int> shown;
};

}  // namespace

// The end of a fight points at the health bar 0.01 s later while health is above 0 and below a
// quarter of the maximum, and only until that guide was had.
TEST_F(FightTest, AFightEndingBelowAQuarterOfTheHealthShowsTheLowHealthGuideOnce)
{
  GuideRecorder guides;
  FloorInteractions::install(FloorInteractions::Group::People, &guides);
  placeActors(1000, 1, 1);
  HeroManager* heroes = HeroManager::getInstance();
  const int maxHp = heroes->getMaxHp();
  ASSERT_EQ(maxHp % 4, 0) << "a quarter of the fixture's health is whole";
  const struct {
    int hp;
    bool flagSet;
    bool shown;
  } cases[] = {{maxHp / 4 - 1, false, true}, {maxHp / 4, false, false}, {0, false, false}, {1, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " " << c.flagSet);
    DataController::setIsFinishGuide(1000024, c.flagSet);
    guides.shown.clear();
    heroes->nowHp = c.hp;
    hero->endFight();
    EXPECT_TRUE(guides.shown.empty()) << "not before 0.01 s";
    step(2);
    EXPECT_EQ(guides.shown, c.shown ? std::vector<int>{1000024} : std::vector<int>{});
  }
  FloorInteractions::install(FloorInteractions::Group::People, nullptr);
  DataController::setIsFinishGuide(1000024, false);
}

// The hero steps to its attack place by the direction it ran in (a boss's own cell puts it higher),
// draws by its height, and the fight-start buffs (effect 361) put all three named buffs on the monster.
TEST_F(FightTest, TheAttackPlaceFollowsTheDirectionAndTheStartBuffsGoToTheMonster)
{
  struct Case {
    int direction;
    bool boss;
    bool ownCell;
    cocos2d::Vec2 place;
  };
  // The screen stand-in stands on the cell itself: (5, 4) moved 20 down; the hero starts at (100, 100).
  const Case cases[] = {{0, false, true, {5 - 13, 4 - 20 - 10}}, {1, false, true, {5 - 13, 4 - 20 + 33}},
                        {2, false, true, {113, 100}},          {2, true, true, {113, 145}},
                        {2, true, false, {113, 75}},           {3, false, true, {87, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction << (c.boss ? " boss" : "") << (c.ownCell ? "" : " other cell"));
    if (hero) hero->removeFromParent();
    if (monster) monster->removeFromParent();
    VornBuffManager::getInstance()->resetForTests();
    placeActors(5000, 1, 1);
    monster->setBoss(c.boss);
    if (!c.ownCell) monster->setVec(fightCell + cocos2d::Vec2(1, 0));
    hero->handleAttack(fightCell, c.direction, monster);
    step(12);
    EXPECT_EQ(hero->getPosition(), c.place);
    EXPECT_EQ(hero->getLocalZOrder(), static_cast<int>(100000 - c.place.y));
  }
  battletest::putRows({{5001900, battletest::Row(0, 0, 0, 0, {361}, {6001901}, {6001902}, {6001903})},
                       {6001901, battletest::Row(0, 0, 0, 0, {46}, {1})},
                       {6001902, battletest::Row(0, 0, 0, 0, {46}, {1})},
                       {6001903, battletest::Row(0, 0, 0, 0, {46}, {1})}});
  hero->removeFromParent();
  monster->removeFromParent();
  VornBuffManager::getInstance()->resetForTests();
  placeActors(5000, 1, 1);
  VornBuffManager::getInstance()->addBuff(5001900);
  hero->handleAttack(fightCell, 2, monster);
  std::vector<int> ids;
  for (const BuffPtr& buff : VornBuffManager::getInstance()->getMonsterBuffs()) ids.push_back(buff->id);
  EXPECT_EQ(ids, (std::vector<int>{6001901, 6001902, 6001903}));
  // An id the table lacks is read again as not stored; the empty record still goes on.
  battletest::putRows({{5001901, battletest::Row(0, 0, 0, 0, {361}, {6001999}, {0}, {0})}});
  hero->removeFromParent();
  monster->removeFromParent();
  VornBuffManager::getInstance()->resetForTests();
  placeActors(5000, 1, 1);
  VornBuffManager::getInstance()->addBuff(5001901);
  hero->handleAttack(fightCell, 2, monster);
  const auto& unknown = VornBuffManager::getInstance()->getMonsterBuffs();
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_EQ(unknown[0]->id, 0);
  EXPECT_TRUE(unknown[0]->notStored);
  BuffTables::clearOverrides();
}

// Every monster buff takes its share of the monster's own values, not of values its buffs already
// raised: two buffs of 10 % add 10 % twice, and the magic defence share ignores the defence the
// hero's buffs take away.
TEST_F(FightTest, MonsterBuffsOfTheFightStartEachTakeTheirShareOfTheMonstersOwnValues)
{
  constexpr int kStart = 5001901, kPierce = 5001902;
  constexpr int kAttackA = 6000101, kAttackB = 6000102, kArmourA = 6000103, kArmourB = 6000104;
  battletest::putRows({{kStart, battletest::Row(0, 0, 0, 0, {361, 361}, {kAttackA, kArmourA}, {kAttackB, kArmourB}, {0, 0})},
                       {kPierce, battletest::Row(0, 0, 0, 0, {121}, {50})},
                       {kAttackA, battletest::Row(0, 0, 0, 0, {304}, {10}, {10})},
                       {kAttackB, battletest::Row(0, 0, 0, 0, {304}, {10}, {10})},
                       {kArmourA, battletest::Row(0, 0, 0, 0, {306}, {50}, {50})},
                       {kArmourB, battletest::Row(0, 0, 0, 0, {306}, {50}, {50})}});
  placeActors(5000, 100, 200);
  monster->defence = 100;
  monster->atk_fire = 50;
  monster->def_water = 100;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->addBuff(kPierce);  // half of the monster's magic defence is ignored
  buffs->addBuff(kStart);
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_EQ(buffs->getMonsterBuffs().size(), 4u);

  EXPECT_EQ(buffs->getMonsterAtkMin(), 2 * (100 * 10 / 100));
  EXPECT_EQ(buffs->getMonsterAtkMax(), 2 * (200 * 10 / 100));
  EXPECT_EQ(buffs->getMonsterMageAtkFireAttr(), 2 * (50 * 10 / 100));
  EXPECT_EQ(buffs->getMonsterDef(), 2 * (100 * 50 / 100));
  EXPECT_EQ(buffs->getMonsterMageDefenceWaterAttr(), 2 * (100 * 50 / 100));
  // What the fight reads: own value plus the buffs' shares (the magic defence then halved).
  EXPECT_EQ(monster->getAtkMin(), 100 + 20);
  EXPECT_EQ(monster->getDefenceByType(2), 100 + 100);
  EXPECT_EQ(monster->getMageDefences()[1], (100 + 100) / 2);
  BuffTables::clearOverrides();
}

TEST_F(FightTest, HeroKilledByTheMonsterPlaysDeadAndTheGhostCountdownOffersTheRevival)
{
  AnalyticsOn analytics;
  placeActors(5000, 150, 150);
  // Every blow that is not dodged deals ceil(150 x 31 / 37) = 126 > 100.
  const int lethal = static_cast<int>(std::ceil(150.0f * static_cast<float>(1.0 / (1.0 + 6.0 / 31.0))));
  ASSERT_EQ(lethal, 126);
  hero->handleAttack(fightCell, 2, monster);
  int frame = 0;
  while (frame < 1200 && hero->isAlive()) {
    step(1);
    ++frame;
  }
  ASSERT_FALSE(hero->isAlive());
  EXPECT_EQ(heroHp(), 0);
  const std::vector<Shown> shown = shownOf(hero->getDamageLayer());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), (Shown{5, lethal}));
  // The fight is undone: the monster is whole again and takes no turns.
  EXPECT_EQ(monster->getHp(), 5000);
  EXPECT_EQ(monster->getMonsterState(), MonsterBase::kStateShown);
  EXPECT_EQ(hero->getFightMonster(), nullptr);
  const std::string level = "1002_" + std::to_string(game()->getChooseDifficulty(1));
  EXPECT_EQ(levelEvents(), (std::vector<std::string>{"startLevel " + level, "failLevel " + level}));
  EXPECT_EQ(screen.reviveOffers, 0);
  // "dead" (1 s, ghost at 0.6) then the ghost's countdown (0.75 of 2 s).
  step(150);
  EXPECT_EQ(screen.reviveOffers, 1);
  step(150);
  EXPECT_EQ(screen.reviveOffers, 1) << "one countdown, one offer";
}

TEST_F(FightTest, EscapeResetsTheMonsterAndEndsItsTurns)
{
  // The battle pet hears of the flight once, and only of a flight that happened.
  struct Companion : PetCompanion {
    int left = 0;
    void fightLeft() override { ++left; }
  } companion;
  PetCompanion* installed = &PetCompanion::get();
  PetCompanion::install(&companion);
  struct Restore {
    PetCompanion* port;
    ~Restore() { PetCompanion::install(port); }
  } restore{installed};
  placeActors(500, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  int frame = 0;
  while (frame < 200 && monster->getHp() == 500) {
    step(1);
    ++frame;
  }
  ASSERT_LT(monster->getHp(), 500);
  ASSERT_TRUE(hero->startEscape());
  EXPECT_EQ(hero->getHeroStatus(), Hero::kEscaping);
  ASSERT_TRUE(hero->finishEscape());
  // The floor takes the monster's cell as the hero's, then the step back leaves it.
  EXPECT_EQ(screen.enteredCells, std::vector<cocos2d::Vec2>{fightCell});
  EXPECT_TRUE(screen.backCells.empty());
  step(12);  // the 0.15 s step back off the monster's cell, against direction 2
  EXPECT_EQ(screen.backCells, std::vector<cocos2d::Vec2>{fightCell - cocos2d::Vec2(1, 0)});
  EXPECT_EQ(monster->getHp(), 500);
  EXPECT_EQ(monster->getMaxHp(), 500);
  EXPECT_EQ(monster->getMonsterState(), MonsterBase::kStateShown);
  EXPECT_FALSE(monster->isAttacking());
  EXPECT_EQ(hero->getFightMonster(), nullptr);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
  ASSERT_EQ(screen.backCells.size(), 1u);
  const int hpAfter = heroHp();
  step(240);
  EXPECT_EQ(heroHp(), hpAfter) << "no monster turn after the escape";
  EXPECT_FALSE(hero->finishEscape()) << "no escape without a fight";
  EXPECT_EQ(companion.left, 1);
  EXPECT_EQ(screen.enteredCells.size(), 1u);
}

// The end of a fight unfolds the task notes, except the end of a fight with monster 5005.
TEST_F(FightTest, AFightsEndUnfoldsTheTaskNotesExceptAfterMonster5005)
{
  struct Notes : DungeonHud {
    void unfoldTaskNotes() override { ++unfolded; }
    int unfolded = 0;
  };
  for (const auto& [monsterId, unfolds] : {std::pair{1002, 1}, std::pair{5005, 0}}) {
    SCOPED_TRACE(monsterId);
    placeActors(500, 1, 1);
    monster->monsterId = monsterId;
    hero->handleAttack(fightCell, 2, monster);
    ASSERT_EQ(hero->getFightMonster(), monster);
    Notes notes;
    DungeonHud::install(&notes);
    hero->endFight();
    DungeonHud::install(nullptr);
    EXPECT_EQ(notes.unfolded, unfolds);
    hero->removeFromParent();
    monster->removeFromParent();
    step(1);
  }
}

// Fleeing, the hero turns its back on the monster: from above it shows its front, from below its
// back, from the sides its side view facing away; the fight's running skills end with the flight.
TEST_F(FightTest, AFleeingHeroTurnsItsBackOnTheMonster)
{
  for (int direction = 0; direction < 4; ++direction) {
    SCOPED_TRACE(direction);
    placeActors(500, 1, 1);
    hero->handleAttack(fightCell, direction, monster);
    step(2);
    ASSERT_TRUE(hero->startEscape());
    EXPECT_EQ(hero->getHeroStatus(), Hero::kEscaping);
    spine::SkeletonAnimation* const shown[] = {hero->getFrontSkeleton(), hero->getBackSkeleton(), hero->getSideSkeleton(),
                                               hero->getSideSkeleton()};
    EXPECT_EQ(hero->getCurrentSkeleton(), shown[direction]);
    if (direction >= 2) {
      EXPECT_EQ(hero->getSideSkeleton()->getScaleX() > 0.0f, direction == 2);
    }
    ASSERT_TRUE(hero->finishEscape());
    step(12);
    hero->removeFromParent();
    monster->removeFromParent();
    step(1);
  }
}

TEST_F(FightTest, EffectDamageUsesTheDefenceFactorOfTheMonsterLevelOrItsKindsRule)
{
  placeActors(500, 20, 20);
  hero->handleAttack(fightCell, 2, monster);
  monster->level = 3;
  // Kind 1, base 1: ceil(20 x 1 / (1 + 6 / (3 x 10 + 20 + 3 x 3))) = ceil(18.15) = 19, blow type 2 (never dodged).
  EXPECT_EQ(monster->dealEffectDamage(100, 1, 1, 1), 4);
  EXPECT_EQ(heroHp(), 100 - 19);
  // Kind 3, base 2: 50 % of the hero's 100 maximum health as piercing magic, whatever the defences.
  EXPECT_EQ(monster->dealEffectDamage(50, 3, 2, 1), 4);
  EXPECT_EQ(heroHp(), 81 - 50);
  const std::vector<Shown> shown = shownOf(hero->getDamageLayer());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], (Shown{5, 19}));
  EXPECT_EQ(shown[1], (Shown{6, 50}));
  // Kind 2 against five zero defences with times 2: ceil(20 x 30 / 100) x 2 = 12.
  EXPECT_EQ(monster->dealEffectDamage(30, 2, 1, 2), 4);
  EXPECT_EQ(heroHp(), 31 - 12);
  // A reversed attack range reads as its minimum instead of dividing by zero.
  monster->atkMin = 9;
  monster->atkMax = 3;
  EXPECT_EQ(monster->dealEffectDamage(100, 3, 1, 1), 4);
  EXPECT_EQ(heroHp(), 19 - 9);
}

// The developer keys of the user settings act on every blow: the hero's blows deal 99999999, the
// hero takes nothing, the monster takes nothing.
TEST_F(FightTest, DeveloperSettingsActOnTheFight)
{
  struct Off {
    ~Off()
    {
      DataController::setHeroATKMax(false);
      DataController::setHeroInvincible(false);
      DataController::setMonsterInvincible(false);
    }
  } off;
  constexpr int kMax = 99999999;
  // Attack max: a 500-health monster falls to the first blow (without it the blows deal about 20).
  placeActors(500, 1, 1);
  DataController::setHeroATKMax(true);
  hero->handleAttack(fightCell, 2, monster);
  for (int i = 0; i < 200 && hero->getFightMonster(); ++i) step(1);
  EXPECT_EQ(hero->getFightMonster(), nullptr) << "one blow kills";
  EXPECT_EQ(monster->getMonsterState(), MonsterBase::kStateDead);
  const auto shownMax = shownOf(monster->getDamageLayer());
  ASSERT_FALSE(shownMax.empty());
  EXPECT_EQ(shownMax[0].value, kMax);
  DataController::setHeroATKMax(false);
  hero->removeFromParent();
  monster->removeFromParent();
  step(1);

  // Monster invincible: blows land and show, the monster's health stays.
  placeActors(30, 1, 1);
  DataController::setMonsterInvincible(true);
  hero->handleAttack(fightCell, 2, monster);
  step(200);
  EXPECT_FALSE(shownOf(monster->getDamageLayer()).empty()) << "the hero struck";
  EXPECT_EQ(monster->getHp(), 30);
  EXPECT_NE(monster->getMonsterState(), MonsterBase::kStateDead);
  DataController::setMonsterInvincible(false);
  hero->removeFromParent();
  monster->removeFromParent();
  step(1);

  // Hero invincible: the monster's blows (8..10) land and show, the hero's health stays.
  placeActors(500, 8, 10);
  DataController::setHeroInvincible(true);
  const int hpBefore = heroHp();
  hero->handleAttack(fightCell, 2, monster);
  step(200);
  const auto onHero = shownOf(hero->getDamageLayer());
  EXPECT_TRUE(std::any_of(onHero.begin(), onHero.end(), [](const Shown& s) { return s.kind == 5; }))
      << "the monster struck";
  EXPECT_EQ(heroHp(), hpBefore);
}

TEST_F(FightTest, AFightFrameDrawsBothActorsAndTheNumbers)
{
  cocos2d::testing::TestDriver driver(cocos2d::Size(480, 320), cocos2d::Size(480, 320));
  scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  placeActors(5000, 1, 1);
  hero->setPosition(cocos2d::Vec2(160.0f, 120.0f));
  monster->setPosition(cocos2d::Vec2(300.0f, 120.0f));
  hero->handleAttack(fightCell, 2, monster);
  int frames = 0;
  while (frames < 120 && monster->getHp() == 5000) {
    driver.step(1);
    ++frames;
  }
  driver.step(6);
  ASSERT_LT(monster->getHp(), 5000);
  const auto isBackground = [&](float x, float y) {
    const cocos2d::Color4B c = driver.readPixel(cocos2d::Vec2(x, y));
    return c.r == 0 && c.g == 0 && c.b == 0;
  };
  // The bat's picture has see-through gaps: some pixel of its body's box is drawn.
  bool bodyDrawn = false;
  for (float dy = 0.0f; dy <= 28.0f && !bodyDrawn; dy += 2.0f) {
    for (float dx = -30.0f; dx <= 30.0f && !bodyDrawn; dx += 2.0f) {
      bodyDrawn = !isBackground(monster->getPositionX() + dx, monster->getPositionY() + dy);
    }
  }
  EXPECT_TRUE(bodyDrawn) << "the bat's body";
  EXPECT_FALSE(isBackground(hero->getPositionX(), hero->getPositionY() + 50.0f)) << "the hero's body";
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  const auto path = std::filesystem::path(VORN_TEST_OUTPUT) / "fight.png";
  EXPECT_TRUE(driver.saveFrame(path.string()));
}

TEST_F(FightTest, AnAiMonsterUsesAQualifyingSkillOffCooldownThenFallsBackToItsAttack)
{
  placeActors(5000, 4, 4);
  // Skill 7901 ("attack", CD 5 s) always qualifies; 7902 needs five blows taken first.
  auto ai = std::make_unique<MonsterAIData>();
  ai->attackSequence = {100};
  ai->conditions = {"1", "104,5"};
  ai->skillIds = {"7901", "7902"};
  monster->setMonsterData(std::move(ai));
  ASSERT_EQ(monster->getMonsterSkills().size(), 2u);
  hero->handleAttack(fightCell, 2, monster);
  int frame = 0;
  while (frame < 200 && !monster->isAttacking()) {
    step(1);
    ++frame;
  }
  ASSERT_TRUE(monster->isAttacking());
  EXPECT_EQ(monster->getAttackState(), 13);
  EXPECT_GT(monster->getMonsterSkills().at("7901").cd, 4.9f);
  // The skill turn gives its buffs (none here) instead of a plain blow; the next turn starts as
  // soon as its animation completes.
  const int hpBefore = heroHp();
  while (frame < 400 && monster->getAttackState() == 13) {
    step(1);
    ++frame;
  }
  EXPECT_EQ(heroHp(), hpBefore);
  EXPECT_TRUE(monster->isAttacking());
  EXPECT_EQ(monster->getAttackState(), 0) << "7901 cools down, 7902 does not qualify yet";
}

namespace {

// A buff on the fought monster shows its effect skeleton on the monster's mount, a newer show of
// the same buff replaces it, and its removal takes it away.
TEST_F(FightTest, AMonsterBuffShowsItsEffectOnTheMonsterUntilItIsRemoved)
{
  placeActors(5000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  step(1);
  ASSERT_EQ(hero->getFightMonster(), monster);
  constexpr int kPoison = 6000002;  // timer type 3: on the bottom mount, looping "idle" after "begin"
  const auto holder = [this]() -> cocos2d::Node* {
    cocos2d::Node* mount = monster->getSkeleton()->getMountNode("mount_bottom");
    return mount ? mount->getChildByName("showBuff") : nullptr;
  };
  VornBuffManager::getInstance()->addMonsterBuff(kPoison);
  ASSERT_NE(holder(), nullptr);
  auto* shown = dynamic_cast<spine::SkeletonAnimation*>(holder()->getChildByName(std::to_string(kPoison)));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getCurrent(0)->animation->name, "begin");
  EXPECT_EQ(holder()->getPosition(), cocos2d::Vec2::ZERO) << "a lasting effect sits on its mount";
  step(30);
  ASSERT_NE(holder()->getChildByName(std::to_string(kPoison)), nullptr) << "a lasting effect stays after its start";
  ASSERT_NE(shown->getCurrent(1), nullptr);
  EXPECT_EQ(shown->getCurrent(1)->animation->name, "idle");
  VornBuffManager::getInstance()->addMonsterBuff(kPoison);
  EXPECT_EQ(holder()->getChildrenCount(), 1) << "the newer show replaces the older";
  VornBuffManager::getInstance()->removeMonsterBuff(kPoison);
  EXPECT_EQ(holder()->getChildByName(std::to_string(kPoison)), nullptr);
}

// A monster buff that does not last stands its effect 100 above the centre mount; one counted past
// timer type 7 or from source 9 on sits on the mount itself.
TEST_F(FightTest, AMonsterBuffsEffectStandsAboveTheMountUnlessItsTimerOrSourceKeepsItFlat)
{
  placeActors(5000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  step(1);
  ASSERT_EQ(hero->getFightMonster(), monster);
  struct Case {
    int id, timer, source;
    cocos2d::Vec2 at;
  };
  const Case cases[] = {{6000901, 1, 0, {0.0f, 100.0f}}, {6000902, 7, 8, {0.0f, 100.0f}},
                        {6000903, 9, 0, cocos2d::Vec2::ZERO}, {6000904, 1, 9, cocos2d::Vec2::ZERO}};
  cocos2d::ValueMap rows;
  const auto ints = [](std::initializer_list<int> list) {
    cocos2d::ValueVector out;
    for (int v : list) out.emplace_back(v);
    return cocos2d::Value(out);
  };
  for (const Case& c : cases) {
    rows[std::to_string(c.id)] = cocos2d::Value(cocos2d::ValueMap{
        {"effect", cocos2d::Value("effect_buff_poison")}, {"icon", cocos2d::Value("icon_buff_poison.png")},
        {"source", cocos2d::Value(c.source)}, {"stacking_time", cocos2d::Value(5)}, {"timer_type", cocos2d::Value(c.timer)},
        {"timer_value", cocos2d::Value(5)}, {"target_type", ints({1001})}, {"target_value", ints({20})},
        {"target_value2", ints({0})}, {"target_value3", ints({0})}});
  }
  BuffTables::overrideTable("monsterBuff.plist", rows);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  cocos2d::Node* mount = monster->getSkeleton()->getMountNode("mount_center");
  ASSERT_NE(mount, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    buffs->addMonsterBuff(c.id);
    cocos2d::Node* holder = mount->getChildByName("showBuff");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->getChildByName(std::to_string(c.id)), nullptr);
    EXPECT_EQ(holder->getPosition(), c.at);
    buffs->removeMonsterBuff(c.id);
  }
  BuffTables::clearOverrides();
}

// The hero's buff bar is made only on the dungeon floor; in another scene the kept bar stands as it
// is, with its layer or without.
TEST_F(FightTest, TheBuffBarIsMadeOnTheDungeonFloorAndKeptAsItIsElsewhere)
{
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const auto barsOnScene = [this] {
    int count = 0;
    for (cocos2d::Node* child : scene->getChildren()) count += dynamic_cast<BuffLayer*>(child) ? 1 : 0;
    return count;
  };
  buffs->resetForLayerExit();  // no bar kept from an earlier screen
  game()->setLocation(3);
  EXPECT_EQ(buffs->showBuffBar(), nullptr);
  EXPECT_EQ(barsOnScene(), 0) << "no bar is made off the dungeon floor";
  game()->setLocation(2);
  BuffLayer* bar = buffs->showBuffBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getParent(), scene);
  EXPECT_EQ(bar->getLocalZOrder(), 997);
  EXPECT_EQ(bar->getPositionX(), 260.0f);
  game()->setLocation(3);
  buffs->setBuffBarHost({});
  EXPECT_EQ(buffs->showBuffBar(), bar) << "the kept bar, though no layer answers";
  EXPECT_EQ(bar->getParent(), scene);
  buffs->setBuffBarHost([this] { return static_cast<cocos2d::Node*>(scene); });
  game()->setLocation(2);
}

// The labels among a node's children, in their order.
std::vector<cocos2d::Label*> labelsIn(cocos2d::Node* parent)
{
  std::vector<cocos2d::Label*> found;
  for (cocos2d::Node* child : parent->getChildren()) {
    if (auto* label = dynamic_cast<cocos2d::Label*>(child)) found.push_back(label);
  }
  return found;
}

}  // namespace

// Gain labels shown together rise one after the other on the game's clock: time that passes
// outside the frames (a slow machine) changes nothing, so one seed plays the same way.
TEST_F(FightTest, GainLabelsStaggerByFramesNotByTheWallClock)
{
  placeActors(50, 1, 1);
  const auto labels = [this] { return labelsIn(scene); };
  hero->runAddAttrBuff(3, 5);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  hero->runAddAttrBuff(4, 2);
  const std::vector<cocos2d::Label*> shown = labels();
  ASSERT_EQ(shown.size(), 2u);
  const float startY = shown[1]->getPositionY();
  step(6);
  EXPECT_GT(shown[0]->getPositionY(), startY) << "the first label rises at once";
  EXPECT_EQ(shown[1]->getPositionY(), startY) << "the second waits its quarter second of frames";
  step(30);
  EXPECT_GT(shown[1]->getPositionY(), startY);
}

// The first label of a burst sets the next free time 0.25 s on; every later one before it waits
// that time plus 0.25 s, and the free time stays, so the second and third rise together.
TEST_F(FightTest, GainLabelsOfOneMomentWaitHalfASecondAfterTheFirst)
{
  placeActors(50, 1, 1);
  hero->runAddAttrBuff(3, 5);
  hero->runAddAttrBuff(4, 2);
  hero->runAddAttrBuff(5, 1);
  std::vector<cocos2d::Label*> shown;
  for (cocos2d::Node* child : scene->getChildren()) {
    if (auto* label = dynamic_cast<cocos2d::Label*>(child)) shown.push_back(label);
  }
  ASSERT_EQ(shown.size(), 3u);
  const float startY = shown[1]->getPositionY();
  step(28);  // 0.47 s
  EXPECT_GT(shown[0]->getPositionY(), startY);
  EXPECT_EQ(shown[1]->getPositionY(), startY);
  EXPECT_EQ(shown[2]->getPositionY(), startY);
  step(4);  // 0.53 s
  EXPECT_GT(shown[1]->getPositionY(), startY);
  EXPECT_GT(shown[2]->getPositionY(), startY) << "the third waits no longer than the second";
}

// A gain label prints its sign and absolute amount ("+0" for none); a kind outside 1 to 7 shows
// nothing and leaves the stagger's free time alone, so the next label still rises at once.
TEST_F(FightTest, AGainLabelPrintsItsSignAndAnUnknownKindShowsNothing)
{
  placeActors(50, 1, 1);
  const auto labels = [this] { return labelsIn(scene); };
  hero->runAddAttrBuff(0, 5);
  hero->runAddAttrBuff(8, 5);
  EXPECT_TRUE(labels().empty());
  hero->runAddAttrBuff(6, -7);
  hero->runAddAttrBuff(7, 0);
  const std::vector<cocos2d::Label*> shown = labels();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->getString(), "-7");
  EXPECT_EQ(shown[1]->getString(), "+0");
  const float startY = shown[0]->getPositionY();
  step(6);
  EXPECT_GT(shown[0]->getPositionY(), startY) << "the first real gain waits for nothing";
}

// A gain label rises 20 over 0.5 s, stays 1 s and fades in 0.35 s; gold and experience rise over
// 0.35 s and fade while drifting 5 more; a delay hides the label first.
TEST_F(FightTest, GainLabelsRiseForTheirKindsTime)
{
  placeActors(50, 1, 1);
  const struct {
    bool longRise;
    float delay;
    float duration;
  } cases[] = {{true, 0.0f, 0.001f + 0.5f + 1.0f + 0.35f},
               {false, 0.0f, 0.001f + 0.35f + 0.35f},
               {true, 0.3f, 0.001f + 0.3f + 0.001f + 0.5f + 1.0f + 0.35f}};
  for (const auto& c : cases) {
    cocos2d::FiniteTimeAction* motion = hero->createAttrLabelAction(c.longRise, c.delay);
    ASSERT_NE(motion, nullptr);
    EXPECT_NEAR(motion->getDuration(), c.duration, 1e-4) << c.longRise << " " << c.delay;
  }
}

// The tavern poses start once (no second sip timer), and the HUD counts the hero busy while it is
// paused, fighting or dead.
TEST_F(FightTest, TavernPosesStartOnceAndTheHeroIsBusyPausedFightingOrDead)
{
  placeActors(50, 1, 1);
  spine::SkeletonAnimation* shown = hero->getCurrentSkeleton();
  ASSERT_NE(shown, nullptr);
  hero->drinkIdle();
  EXPECT_EQ(hero->getAnimationState(), 9);
  EXPECT_EQ(shown->getNumberOfRunningActions(), 1);
  step(10);
  ASSERT_NE(shown->getCurrent(9), nullptr) << "sit_idle";
  const float sat = shown->getCurrent(9)->time;
  ASSERT_GT(sat, 0.0f);
  hero->drinkIdle();
  EXPECT_EQ(shown->getNumberOfRunningActions(), 1) << "no second sip timer";
  ASSERT_NE(shown->getCurrent(9), nullptr);
  EXPECT_FLOAT_EQ(shown->getCurrent(9)->time, sat) << "the seated pose goes on";
  hero->runDance();
  EXPECT_EQ(hero->getAnimationState(), 13);
  EXPECT_EQ(shown->getNumberOfRunningActions(), 0) << "dancing stops the sips";
  for (int status = 0; status <= 9; ++status) {
    hero->setStatus(status);
    EXPECT_EQ(hero->isBusy(), status == 1 || status == 3 || status == 6) << status;
  }
  hero->setStatus(Hero::kReady);
}

TEST_F(FightTest, AiConditionsCompareAtTheirParams)
{
  placeActors(5000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  hero->pauseForEvent();
  monster->freeze(1000.0f);
  HeroManager::getInstance()->nowHp = hero->getMaxHp() / 2;
  for (int i = 0; i < 3; ++i) (void)monster->beAttack(1, RoleBase::kNoDamage, 1, 0, false);
  monster->hp = monster->maxHp / 2;
  const int hurt = monster->getHurtCount();
  const int hurtForSkill = monster->getHurtCountForSkill();
  ASSERT_GE(hurtForSkill, 3);
  const std::string h = std::to_string(hurt);
  const std::string s = std::to_string(hurtForSkill);
  const std::pair<std::string, bool> cases[] = {
      {"1", true},         {"2,50", true},  {"2,51", false},         {"3,50", true},
      {"3,49", false},     {"101,50", true}, {"101,51", false},      {"102,50", true},
      {"102,49", false},   {"104," + h, true}, {"104," + std::to_string(hurt + 1), false},
      {"105," + std::to_string(hurtForSkill + 1), false}, {"105," + s, true}, {"105,1", false},
  };
  for (const auto& [condition, qualifies] : cases) {
    EXPECT_EQ(monster->conditionQualifies(condition), qualifies) << condition;
  }
  EXPECT_EQ(monster->getHurtCountForSkill(), 0) << "105 reset its counter when it qualified";

  // 4 looks among the hero's buffs, 103 among the monsters'.
  battletest::putRows({{5000403, battletest::Row(0, 0, 0, 0, {77}, {1})}, {6000403, battletest::Row(0, 0, 0, 0, {78}, {1})}});
  VornBuffManager::getInstance()->addBuff(5000403);
  VornBuffManager::getInstance()->addMonsterBuff(6000403);
  for (const auto& [condition, qualifies] : std::vector<std::pair<std::string, bool>>{
           {"4,77", true}, {"4,78", false}, {"103,78", true}, {"103,77", false}}) {
    EXPECT_EQ(monster->conditionQualifies(condition), qualifies) << condition;
  }
}

// 106 counts the monster's turns since it last held.
TEST_F(FightTest, TheTurnConditionRestartsItsCountWhenItHolds)
{
  placeActors(5000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  hero->pauseForEvent();
  FightScene::setHero(hero);
  monster->attackUpdate(0.0f);
  const int turns = monster->getAttackCountForSkill();
  ASSERT_GE(turns, 1);
  EXPECT_FALSE(monster->conditionQualifies("106," + std::to_string(turns + 1)));
  EXPECT_TRUE(monster->conditionQualifies("106," + std::to_string(turns)));
  EXPECT_EQ(monster->getAttackCountForSkill(), 0);
  EXPECT_FALSE(monster->conditionQualifies("106,1")) << "the count started again";
}

// A turn tries its skills when its chance is at least the roll (1 to 100), and of the skills that
// qualify the last in the list is taken.
TEST_F(FightTest, AnAiTurnTriesItsSkillsAtItsChanceAndTakesTheLastThatQualifies)
{
  constexpr uint64_t kSeed = 5150;
  const int roll = static_cast<int>(RandomSource(kSeed).nextUInt32() % 100) + 1;
  ASSERT_GT(roll, 1);
  struct Case {
    int chance;
    bool skill;
  };
  for (const Case& c : {Case{roll, true}, Case{roll - 1, false}}) {
    SCOPED_TRACE(c.chance);
    if (hero) hero->removeFromParent();
    if (monster) monster->removeFromParent();
    placeActors(5000, 1, 1);
    auto ai = std::make_unique<MonsterAIData>();
    ai->attackSequence = {c.chance};
    ai->conditions = {"1", "1"};
    ai->skillIds = {"7901", "7902"};
    monster->setMonsterData(std::move(ai));
    // The record keeps the last turn's pick: a stale one must be cleared by a turn that picks none.
    MonsterAIData* record = monster->getMonsterData();
    record->skillChosen = 1;
    record->chosenSkill = "7901";
    hero->handleAttack(fightCell, 2, monster);
    hero->pauseForEvent();
    FightScene::setHero(hero);
    RandomSource::getInstance()->seed(kSeed);
    monster->attackUpdate(0.0f);
    EXPECT_EQ(monster->getAttackState(), c.skill ? 13 : 0);
    EXPECT_EQ(monster->getMonsterSkills().at("7901").cd, 0.0f) << "an earlier qualifying skill gives way";
    EXPECT_EQ(monster->getMonsterSkills().at("7902").cd > 0.0f, c.skill);
    EXPECT_EQ(record->skillChosen, c.skill ? 1 : 0);
    EXPECT_EQ(record->chosenSkill, c.skill ? "7902" : "");
  }
}

TEST_F(FightTest, AGreedyBuffTurnsTheKillsExperienceIntoGoldOrItsGoldIntoExperience)
{
  // The bat gives 12 experience and 9 gold; the hero's "exp_extra" 3 and "coin_extra" 4. Each
  // gain then adds its own extra: gold its "coin_extra", experience its "exp_extra".
  struct Case {
    int effect;  // 167 greedy gold, 168 greedy experience
    int gold, exp;
  };
  for (const Case& c : {Case{167, (9 + 12 + 3) + 4, 0}, Case{168, 0, (12 + 9 + 4) + 3}}) {
    if (hero) hero->removeFromParent();
    if (monster) monster->removeFromParent();
    VornBuffManager::getInstance()->resetForTests();
    placeActors(5000, 1, 1);
    FightScene::setHero(hero);
    HeroData* data = HeroManager::getInstance()->getUseData();
    data->exp_extra = 3;
    data->coin_extra = 4;
    hero->handleAttack(fightCell, 2, monster);
    hero->pauseForEvent();
    battletest::putRows({{5000402, battletest::Row(0, 0, 0, 0, {c.effect}, {1})}});
    VornBuffManager::getInstance()->addBuff(5000402);
    const int gold = game()->getGold(1);
    const int exp = HeroManager::getInstance()->nowExp;
    monster->actDead();
    EXPECT_EQ(game()->getGold(1) - gold, c.gold) << c.effect;
    EXPECT_EQ(HeroManager::getInstance()->nowExp - exp, c.exp) << c.effect;
  }
}

// The monsters' shield takes a blow's total T = 30 + 40 = 70 whole when it holds at least T (two
// zeros shown); a smaller one breaks and takes the magic first, then the rest of the physical part.
// A magic-only blow the shield takes whole still shows a physical zero; piercing blows pass.
TEST_F(FightTest, TheMonstersShieldTakesTheWholeBlowUpToItsPointsAndBreaksBelowThem)
{
  constexpr int kNo = RoleBase::kNoDamage;
  placeActors(5000, 1, 1);
  FightScene::setHero(hero);
  hero->handleAttack(fightCell, 2, monster);
  hero->pauseForEvent();
  struct Case {
    int shield, physical, magic, type;
    int left;  // shield points afterwards
    std::vector<Shown> shown;
  };
  const Case cases[] = {
      {50, 30, 40, 1, 0, {{0, 30 - (50 - 40)}, {2, 0}}},
      {100, 30, 40, 1, 100 - 70, {{0, 0}, {2, 0}}},
      {70, 30, 40, 1, 0, {{0, 0}, {2, 0}}},
      {50, kNo, 50, 2, 0, {{0, 0}, {2, 0}}},
      {50, 80, kNo, 1, 0, {{0, 80 - 50}, {2, 0}}},
      {100, 30, 40, 6, 100, {{0, 30}, {2, 40}}},
  };
  VornBuffManager* buffs = VornBuffManager::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shield << " vs " << c.physical << "/" << c.magic << " type " << c.type);
    buffs->setMonsterBuffAddShield(c.shield);
    const int hp = monster->getHp();
    const size_t before = shownOf(monster->getDamageLayer()).size();
    ASSERT_EQ(monster->beAttack(c.physical, c.magic, c.type, 0, false), 4);
    const std::vector<Shown> all = shownOf(monster->getDamageLayer());
    const std::vector<Shown> shown(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(shown, c.shown);
    int taken = 0;
    for (const Shown& number : c.shown) taken += number.value;
    EXPECT_EQ(hp - monster->getHp(), taken);
    EXPECT_EQ(buffs->getMonsterBuffAddShield(), c.left);
  }
  buffs->setMonsterBuffAddShield(0);
}

// The level start is heard at the monster's first blow, not when the hero engages it.
TEST_F(FightTest, TheFightLevelStartsAtTheMonstersFirstBlow)
{
  AnalyticsOn analytics;
  placeActors(5000, 1, 1);
  FightScene::setHero(hero);
  hero->handleAttack(fightCell, 2, monster);
  hero->pauseForEvent();
  EXPECT_TRUE(levelEvents().empty());
  ASSERT_EQ(monster->beAttack(5, RoleBase::kNoDamage, 1, 0, false), 4);
  ASSERT_EQ(monster->beAttack(5, RoleBase::kNoDamage, 1, 0, false), 4);
  const std::string level = "1002_" + std::to_string(game()->getChooseDifficulty(1));
  EXPECT_EQ(levelEvents(), (std::vector<std::string>{"startLevel " + level}));
}

// The pet counts what a blow comes to before the developer's maximum replaces it and before the
// monster or the hero is asked whether it lands.
TEST_F(FightTest, ThePetCountsABlowBeforeItIsAskedToLand)
{
  class CountingPet : public PetCompanion {
   public:
    void monsterHitCounted(int physical, int magic) override { counted.push_back({physical, magic}); }
    void monsterTookHit(int type, int physical, int magic) override { landed.push_back({type, physical + magic}); }
    std::vector<std::pair<int, int>> counted, landed;
  } pet;
  placeActors(5000, 1, 1);
  FightScene::setHero(hero);
  hero->handleAttack(fightCell, 2, monster);
  hero->pauseForEvent();
  PetCompanion::install(&pet);
  ASSERT_EQ(monster->beAttack(30, 12, 100, 0, false), 4);
  FightScene::setHero(nullptr);
  EXPECT_EQ(monster->beAttack(7, RoleBase::kNoDamage, 100, 0, false), 0) << "no hero: nothing lands";
  FightScene::setHero(hero);
  PetCompanion::install(nullptr);
  EXPECT_EQ(pet.counted, (std::vector<std::pair<int, int>>{{30, 12}, {7, RoleBase::kNoDamage}}));
  EXPECT_EQ(pet.landed, (std::vector<std::pair<int, int>>{{100, 42}}));
}

// A dying monster's buff effects on both mount points play their "end".
TEST_F(FightTest, ADyingMonstersBuffEffectsOnItsMountsPlayTheirEnd)
{
  placeActors(5000, 1, 1);
  FightScene::setHero(hero);
  std::vector<spine::SkeletonAnimation*> effects;
  for (const char* slot : {"mount_bottom", "mount_center"}) {
    cocos2d::Node* mount = monster->getSkeleton()->getMountNode(slot);
    ASSERT_NE(mount, nullptr) << slot;
    auto* holder = cocos2d::Node::create();
    holder->setName("showBuff");
    mount->addChild(holder);
    auto* effect = spine::SkeletonAnimation::createWithFile("effect_shield.json", "effect_shield.atlas", 1.0f);
    ASSERT_NE(effect, nullptr);
    effect->setAnimation(1, "idle", true);
    holder->addChild(effect);
    effects.push_back(effect);
  }
  // Not in the holder: left alone.
  auto* loose = spine::SkeletonAnimation::createWithFile("effect_shield.json", "effect_shield.atlas", 1.0f);
  monster->getSkeleton()->getMountNode("mount_center")->addChild(loose);
  monster->actDead();
  for (spine::SkeletonAnimation* effect : effects) {
    spine::spTrackEntry* end = effect->getCurrent(2);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->animation->name, "end");
  }
  EXPECT_EQ(loose->getCurrent(2), nullptr);
}

// A kill's experience: (amount + "exp_extra") x (1 + bonus / 100), no less than 0 times, plus the
// absolute bonus.
TEST_F(FightTest, TheExperienceBonusScalesTheKillDownToTheAbsoluteBonusAlone)
{
  struct Case {
    int bonus, absolute, gained;
  };
  // 40 experience and an extra of 10: 50 before the bonus.
  const Case cases[] = {{0, 0, 50}, {50, 0, 75}, {-50, 0, 25}, {-100, 7, 7}, {-150, 7, 7}, {20, 3, 63}};
  placeActors(5000, 1, 1);
  int row = 5000410;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bonus);
    // A level-up recomputes the use data: the extra is set again each time.
    HeroManager::getInstance()->getUseData()->exp_extra = 10;
    VornBuffManager::getInstance()->resetForTests();
    battletest::putRows({{row, battletest::Row(0, 0, 0, 0, {31, 413}, {c.bonus, c.absolute})}});
    VornBuffManager::getInstance()->addBuff(row++);
    ASSERT_FLOAT_EQ(VornBuffManager::getInstance()->getExp(), static_cast<float>(c.bonus));
    const int before = HeroManager::getInstance()->nowExp;
    ASSERT_TRUE(hero->addExp(40));
    EXPECT_EQ(HeroManager::getInstance()->nowExp - before, c.gained);
  }
}

namespace {

// The experience's listeners, in the order they hear of it.
struct ExpOrder : HeroStatusBar, PetCompanion {
  void refreshXp() override { heard.push_back("xp bar"); }
  void heroGainedExp(int amount) override { heard.push_back("pet " + std::to_string(amount)); }
  std::vector<std::string> heard;
};

}  // namespace

// The hero's own bar and label show a kill's experience before the following pet takes its share.
TEST_F(FightTest, TheKillsExperienceReachesTheHerosBarBeforeThePet)
{
  placeActors(5000, 1, 1);
  HeroManager::getInstance()->getUseData()->exp_extra = 0;
  VornBuffManager::getInstance()->resetForTests();
  ExpOrder order;
  HeroStatusBar::install(&order);
  PetCompanion::install(&order);
  ASSERT_TRUE(hero->addExp(40));
  HeroStatusBar::install(nullptr);
  PetCompanion::install(nullptr);
  EXPECT_EQ(order.heard, (std::vector<std::string>{"xp bar", "pet 40"}));
  EXPECT_EQ(labelsIn(scene).size(), 1u) << "the gain's label";
}

namespace {

class ItemBarReloads : public DungeonHud {
 public:
  void reloadItemBar() override { ++reloads; }
  int reloads = 0;
};

}  // namespace

// Goods the hero obtains go into the bag; a usable item lays the item bar out again, equipment
// does not, and no goods gives nothing.
TEST_F(FightTest, GoodsTheHeroObtainsReloadTheItemBarOnlyForAUsableItem)
{
  placeActors(5000, 1, 1);
  EquipmentManager* bag = EquipmentManager::getInstance();
  ItemBarReloads hud;
  DungeonHud::install(&hud);
  EXPECT_FALSE(hero->obtainGoods(nullptr));
  EXPECT_EQ(hud.reloads, 0);
  const std::pair<int, int> cases[] = {{10001, 0}, {90001, 1}};  // equipment, a potion
  for (const auto& [goodsId, reloads] : cases) {
    SCOPED_TRACE(goodsId);
    hud.reloads = 0;
    GoodsData* found = bag->createGoodsData(1, goodsId, true, false);
    ASSERT_NE(found, nullptr);
    const size_t before = bag->getGoodsVec(1000).size();
    EXPECT_TRUE(hero->obtainGoods(found));
    EXPECT_EQ(bag->getGoodsVec(1000).size(), before + 1);
    EXPECT_EQ(hud.reloads, reloads);
  }
  DungeonHud::install(nullptr);
}

// A heal grows by the treatment bonus, floats its grown amount and counts down the buffs bound to
// healing; a loss does none of these.
TEST_F(FightTest, AHealGrowsByTheTreatmentBonusAndCountsDownTheHealingBuffs)
{
  placeActors(5000, 1, 1);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // 47: +50 % healing; the second buff lasts two heals (timer kind 6).
  battletest::putRows({{5000430, battletest::Row(0, 0, 0, 0, {47}, {50})},
                       {5000431, battletest::Row(6, 2, 0, 0, {54}, {1})}});
  buffs->addBuff(5000430);
  buffs->addBuff(5000431);
  HeroManager::getInstance()->nowHp = 10;
  ASSERT_TRUE(hero->changeHp(40.0f, true, true));
  EXPECT_EQ(HeroManager::getInstance()->nowHp, 10 + 60);
  ASSERT_NE(hero->getDamageLayer(), nullptr);
  ASSERT_FALSE(hero->getDamageLayer()->getShown().empty());
  EXPECT_EQ(hero->getDamageLayer()->getShown().back().kind, 3);
  EXPECT_EQ(hero->getDamageLayer()->getShown().back().value, 60);
  EXPECT_NE(buffs->findBuff(5000431), nullptr) << "one heal of its two";
  const size_t shown = hero->getDamageLayer()->getShown().size();
  ASSERT_TRUE(hero->changeHp(-30.0f, true, true));
  EXPECT_EQ(HeroManager::getInstance()->nowHp, 40);
  EXPECT_EQ(hero->getDamageLayer()->getShown().size(), shown) << "a loss floats nothing";
  EXPECT_NE(buffs->findBuff(5000431), nullptr) << "a loss is no heal";
  ASSERT_TRUE(hero->changeHp(1.0f, false, false));
  EXPECT_EQ(HeroManager::getInstance()->nowHp, 41) << "int(1 x 1.5)";
  EXPECT_EQ(buffs->findBuff(5000431), nullptr) << "gone after its second heal";
}

// The step time of the lost-health buff follows each change of the hero's health, a loss or a heal.
TEST_F(FightTest, EveryHealthChangeRecomputesTheLostHealthStepTime)
{
  placeActors(5000, 1, 1);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // The rules read the hero's record as the game wires it.
  struct WornRecord : HeroDataSource {
    const BaseData* getUseData() const override { return HeroManager::getInstance()->getUseData(); }
    float competenceGoldBonus() const override { return 0.0f; }
    float competenceExpBonus() const override { return 0.0f; }
  } worn;
  const BuffSourceSet sources = buffs->getSources();
  BuffSourceSet withHero = sources;
  withHero.hero = &worn;
  buffs->setSources(withHero);
  // 101: every 10 % of health lost adds 5 move speed.
  battletest::putRows({{5000435, battletest::Row(0, 0, 0, 0, {101}, {10}, {5})}});
  HeroManager* heroes = HeroManager::getInstance();
  heroes->nowHp = hero->getMaxHp();
  buffs->addBuff(5000435);
  ASSERT_FLOAT_EQ(buffs->getMoveTime(), 0.0f) << "nothing lost";
  const int maxHp = hero->getMaxHp();
  ASSERT_GE(maxHp, 10);
  // Down to 60 %: 40 % lost, (40 / 10) x 5 = 20 move speed.
  ASSERT_TRUE(hero->changeHp(static_cast<float>(maxHp * 6 / 10 - maxHp), false, false));
  const int lost = static_cast<int>(std::floor(static_cast<float>(maxHp - heroes->nowHp) / maxHp * 100.0f));
  EXPECT_FLOAT_EQ(buffs->getMoveTime(), 100.0f / (100.0f + lost / 10 * 5) * 0.25f);
  EXPECT_EQ(buffs->findBuff(5000435)->is_icon, 1);
  ASSERT_TRUE(hero->changeHp(static_cast<float>(maxHp), false, false));
  EXPECT_FLOAT_EQ(buffs->getMoveTime(), 0.0f) << "healed whole";
  EXPECT_EQ(buffs->findBuff(5000435)->is_icon, 0);
  buffs->setSources(sources);
}

// Arriving on a floor: the second descent's boss and check-point floors give back half (2001
// aside); the dungeon's start gives back all unless the run was resumed or the map is the tavern
// or event map.
TEST_F(FightTest, ArrivingOnAFloorRestoresHealthAndManaByModeFloorAndFlags)
{
  struct Case {
    const char* name;
    bool fromFloorChange;
    int mode, floor;
    bool resumed, tavern, eventMap;
    int restored;  // 0 none, 1 half, 2 all
  };
  const Case cases[] = {
      {"start", false, 1, 5, false, false, false, 2},
      {"start of a resumed run", false, 1, 5, true, false, false, 0},
      {"start in the tavern", false, 1, 5, false, true, false, 0},
      {"start on the event map", false, 1, 5, false, false, true, 0},
      {"second descent, boss floor", true, 2, 1001, false, false, false, 1},
      {"second descent, 1999", true, 2, 1999, false, false, false, 1},
      {"second descent, 2001", true, 2, 2001, false, false, false, 0},
      {"second descent, 2002", true, 2, 2002, false, false, false, 1},
      {"second descent, 3999", true, 2, 3999, false, false, false, 1},
      {"second descent, ordinary floor", true, 2, 999, false, false, false, 0},
      {"second descent, past the bands", true, 2, 4000, false, false, false, 0},
      {"first descent, boss floor", true, 1, 1001, false, false, false, 0},
  };
  placeActors(5000, 1, 1);
  GameController* game = GameController::getInstance();
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  HeroManager* heroes = HeroManager::getInstance();
  const int mode = game->getChooseVornMode();
  const int floor = game->getCurrentFloor();
  const int maxHp = hero->getMaxHp();
  const int maxMp = hero->getMaxMp();
  ASSERT_GT(maxHp, 40);
  ASSERT_GT(maxMp, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->setChooseVornMode(c.mode);
    game->setCurrentFloor(c.floor);
    game->setIsResumedRun(c.resumed);
    races->inBar = c.tavern;
    game->setIsSpecialFloor(c.eventMap);
    heroes->nowHp = 10;
    heroes->nowMp = 1;
    hero->enterFloor(c.fromFloorChange);
    const int hp = c.restored == 2 ? maxHp : c.restored == 1 ? std::min(maxHp, 10 + maxHp / 2) : 10;
    const int mp = c.restored == 2 ? maxMp : c.restored == 1 ? std::min(maxMp, 1 + maxMp / 2) : 1;
    EXPECT_EQ(heroes->nowHp, hp);
    EXPECT_EQ(heroes->nowMp, mp);
  }
  game->setChooseVornMode(mode);
  game->setCurrentFloor(floor);
  game->setIsResumedRun(false);
  races->inBar = false;
  game->setIsSpecialFloor(false);
}

// A hero arriving with no health left falls at once, on either arrival, and nothing is restored.
TEST_F(FightTest, AHeroArrivingWithNoHealthDiesAtOnce)
{
  for (const bool fromFloorChange : {false, true}) {
    SCOPED_TRACE(fromFloorChange ? "floor change" : "scene start");
    if (hero) hero->removeFromParent();
    if (monster) monster->removeFromParent();
    HeroManager::getInstance()->nowHp = 100;
    placeActors(5000, 1, 1);
    HeroManager::getInstance()->nowHp = 0;
    hero->enterFloor(fromFloorChange);
    EXPECT_EQ(hero->getHeroStatus(), Hero::kDead);
    EXPECT_EQ(HeroManager::getInstance()->nowHp, 0) << "the full restore of a fresh start never runs";
  }
  // One point of health is enough to arrive, and the fresh start restores it.
  hero->removeFromParent();
  monster->removeFromParent();
  HeroManager::getInstance()->nowHp = 100;  // the tick lets no hero live at 0
  placeActors(5000, 1, 1);
  HeroManager::getInstance()->nowHp = 1;
  hero->enterFloor(false);
  EXPECT_NE(hero->getHeroStatus(), Hero::kDead);
  EXPECT_EQ(HeroManager::getInstance()->nowHp, hero->getMaxHp());
}

namespace {

// The mini map reveal calls the HUD heard.
class MiniMapHud : public DungeonHud {
 public:
  void setMiniMapsShowAll(bool force) override { reveals.push_back(force); }
  std::vector<bool> reveals;
};

}  // namespace

// In mode 5 the next-floor confirmation forgets a stored stair choice; leaving takes a dream
// essence the hero did not fight with off it, and arriving refreshes the mini map's reveal.
TEST_F(FightTest, TheNextFloorConfirmationForgetsTheStairChoiceAndTheEssenceStaysBehind)
{
  placeActors(5000, 1, 1);
  GameController* g = game();
  const int floor = g->getCurrentFloor();
  // An ordinary floor: the stairs take no archive point.
  g->setCurrentFloor(5);
  g->setChooseVornMode(5);
  g->setShowNextFloorStage(true);
  DataController::setNextVornRewardIDs("2001,2002");
  ASSERT_TRUE(hero->addDreamEssence(3));
  ASSERT_EQ(hero->getDreamEssenceState(), 3);
  // A buff without a timer lasts one floor; a timed one goes on.
  battletest::putRows({{5001950, battletest::Row(0, 0, 0, 0, {46}, {1})}, {5001951, battletest::Row(3, 5, 0, 0, {46}, {1})}});
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->addBuff(5001950);
  buffs->addBuff(5001951);
  ASSERT_NE(buffs->findBuff(5001950), nullptr);
  DataController::setVornFishingPrizeClear(false);
  DataController::setVornFishingPrizePoolID(7);
  hero->proceedDownstairs(hero->getVec(), -1, 0.0f);
  auto* ask = dynamic_cast<TipsLayer*>(scene->getChildByName("NextFloorDialog"));
  ASSERT_NE(ask, nullptr);
  ASSERT_TRUE(ask->confirmCallback);
  ask->confirmCallback();
  EXPECT_EQ(DataController::getNextVornRewardIDs(), "");
  EXPECT_EQ(DataController::getVornFishingPrizePoolID(), 7) << "kept until the hero has walked off the floor";
  EXPECT_NE(buffs->findBuff(5001950), nullptr);
  step(2);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kLeaving);
  EXPECT_EQ(hero->getDreamEssenceState(), 0) << "the essence stays on the floor left";
  EXPECT_EQ(buffs->findBuff(5001950), nullptr) << "the untimed buff stays behind";
  EXPECT_NE(buffs->findBuff(5001951), nullptr);
  EXPECT_EQ(DataController::getVornFishingPrizePoolID(), 0) << "the pond's fish stays with the floor";
  EXPECT_TRUE(DataController::getVornFishingPrizeClear());

  MiniMapHud hud;
  DungeonHud::install(&hud);
  hero->enterFloor(true);
  DungeonHud::install(nullptr);
  EXPECT_EQ(hud.reveals, std::vector<bool>{false}) << "no revealing suit worn";
  g->setShowNextFloorStage(false);
  g->setChooseVornMode(1);
  g->setCurrentFloor(floor);
}

namespace {

// The HUD calls of the floor exit, in order.
class ExitHud : public DungeonHud {
 public:
  void resetTouchControls() override { calls.push_back("reset"); }
  void disableControl() override { calls.push_back("disable"); }
  void refreshItemBar() override { calls.push_back("item bar"); }
  std::vector<std::string> calls;
};

}  // namespace

// Leaving by the stairs turns the HUD's controls off and then redraws the item bar, whose items
// follow the leaving hero's state.
TEST_F(FightTest, LeavingByTheStairsDisablesTheControlsAndRefreshesTheItemBar)
{
  placeActors(5000, 1, 1);
  GameController* g = game();
  const int floor = g->getCurrentFloor();
  g->setCurrentFloor(5);
  g->setChooseVornMode(1);
  g->setShowNextFloorStage(false);
  DataController::setNextVornRewardIDs("");
  ExitHud hud;
  DungeonHud::install(&hud);
  hero->proceedDownstairs(hero->getVec(), -1, 0.0f);
  DungeonHud::install(nullptr);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kLeaving);
  EXPECT_EQ(hud.calls, (std::vector<std::string>{"disable", "item bar"}));
  g->setCurrentFloor(floor);
}

// The floor's shop keeps its stock while the hero walks off by the stairs and the floor change
// starts: the stock goes with the floor change's own commit, so a kill on the way out resumes the
// floor with its keeper's goods.
TEST_F(FightTest, LeavingByTheStairsKeepsTheFloorShopsStockUntilTheFloorChange)
{
  struct Shop : FloorShop {
    void discardFloorStock() override { ++discards; }
    int discards = 0;
  } shop;
  struct Switch : FloorView {
    explicit Switch(const Shop& shop) : shop(shop) {}
    void showSceneSwitch() override { discardsAtSwitch.push_back(shop.discards); }
    const Shop& shop;
    std::vector<int> discardsAtSwitch;
  } view(shop);
  placeActors(5000, 1, 1);
  GameController* g = game();
  const int floor = g->getCurrentFloor();
  g->setCurrentFloor(5);
  g->setChooseVornMode(1);
  g->setShowNextFloorStage(false);
  DataController::setNextVornRewardIDs("");
  FloorShop::install(&shop);
  FloorView::install(&view);
  hero->proceedDownstairs(hero->getVec(), 2, 0.25f);
  step(30);
  FloorView::install(nullptr);
  FloorShop::install(nullptr);
  EXPECT_EQ(view.discardsAtSwitch, std::vector<int>{0}) << "the floor change starts with the stock in place";
  EXPECT_EQ(shop.discards, 0);
  g->setCurrentFloor(floor);
}

namespace {

// A floor with monsters still on it.
class MonstersLeft : public HeroFloor {
 public:
  bool hasMonsters() const override { return true; }
};

// The labels of the floating tip shown on a scene.
std::vector<std::string> floatingTipTexts(cocos2d::Node* scene)
{
  std::vector<std::string> texts;
  std::function<void(cocos2d::Node*)> walk = [&](cocos2d::Node* node) {
    if (auto* label = dynamic_cast<cocos2d::Label*>(node)) texts.push_back(label->getString());
    for (cocos2d::Node* child : node->getChildren()) walk(child);
  };
  if (cocos2d::Node* tip = scene->getChildByName(TipsFlutterManager::kNodeName)) walk(tip);
  return texts;
}

}  // namespace

// In mode 5 the stairs refuse while monsters remain: the tip floats, and the hero neither leaves
// nor loses its controls; other modes leave as usual.
TEST_F(FightTest, ModeFiveStairsRefuseWhileMonstersRemain)
{
  placeActors(5000, 1, 1);
  GameController* g = game();
  const int floor = g->getCurrentFloor();
  g->setCurrentFloor(5);
  g->setShowNextFloorStage(false);
  DataController::setNextVornRewardIDs("");
  MonstersLeft left;
  HeroFloor::install(&left);
  const std::string refusal = LocalString::getLocalString("5193322");
  for (const int mode : {5, 1}) {
    SCOPED_TRACE(mode);
    g->setChooseVornMode(mode);
    hero->setStatus(Hero::kReady);
    cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
    if (cocos2d::Node* tip = running->getChildByName(TipsFlutterManager::kNodeName)) tip->removeFromParent();
    ExitHud hud;
    DungeonHud::install(&hud);
    hero->proceedDownstairs(hero->getVec(), -1, 0.0f);
    DungeonHud::install(nullptr);
    const bool refused = mode == 5;
    EXPECT_EQ(hero->getHeroStatus(), refused ? Hero::kReady : Hero::kLeaving);
    EXPECT_EQ(hud.calls.empty(), refused);
    const std::vector<std::string> tip = floatingTipTexts(running);
    EXPECT_EQ(std::find(tip.begin(), tip.end(), refusal) != tip.end(), refused);
  }
  HeroFloor::install(nullptr);
  g->setChooseVornMode(1);
  g->setCurrentFloor(floor);
}

namespace {

// A floor whose stairs offer the choice cards; the hero's callbacks are kept.
class StairChoice : public HeroFloor {
 public:
  bool offerDownstairs(std::function<void()> onDescend, std::function<void()> onClose) override
  {
    descend = std::move(onDescend);
    close = std::move(onClose);
    return true;
  }
  std::function<void()> descend, close;
};

}  // namespace

// The stair choice holds the controls and the hero while it shows; declining gives them back and
// taking a card leaves the floor.
TEST_F(FightTest, TheStairChoiceHoldsTheHeroUntilItIsDeclinedOrTaken)
{
  placeActors(5000, 1, 1);
  GameController* g = game();
  const int floor = g->getCurrentFloor();
  g->setCurrentFloor(5);
  g->setChooseVornMode(1);
  StairChoice choice;
  HeroFloor::install(&choice);
  ExitHud hud;
  DungeonHud::install(&hud);
  hero->proceedDownstairs(hero->getVec(), -1, 0.0f);
  EXPECT_EQ(hud.calls, std::vector<std::string>{"reset"});
  EXPECT_EQ(hero->getHeroStatus(), Hero::kLeaving);
  ASSERT_TRUE(choice.close && choice.descend);
  choice.close();
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
  hud.calls.clear();
  hero->proceedDownstairs(hero->getVec(), -1, 0.0f);
  choice.descend();
  EXPECT_EQ(hud.calls, (std::vector<std::string>{"reset", "disable", "item bar"}));
  EXPECT_EQ(hero->getHeroStatus(), Hero::kLeaving);
  DungeonHud::install(nullptr);
  HeroFloor::install(nullptr);
  g->setCurrentFloor(floor);
}

// Steps faster than 0.25 s show the speed-up effect, played faster by 0.25 / move time and drawn over
// the hero only when it walks up.
TEST_F(FightTest, AFasterStepShowsTheSpeedUpEffectAtItsPaceAndOverTheHeroOnlyGoingUp)
{
  placeActors(100, 1, 1);
  hero->isAccelerateEffectAndCreate(2);
  EXPECT_EQ(hero->getAccelerateEffect(), nullptr) << "no buff: the plain 0.25 s step";
  // Speed -20 %: 100 / 80 x 0.25 = 0.3125 s, slower than plain.
  battletest::putRows({{5000440, battletest::Row(0, 0, 0, 0, {21}, {-20})},
                       {5000441, battletest::Row(0, 0, 0, 0, {21}, {45})}});
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->addBuff(5000440);
  hero->isAccelerateEffectAndCreate(2);
  EXPECT_EQ(hero->getAccelerateEffect(), nullptr) << "a slower step shows nothing";
  // With both: +25 %, 100 / 125 x 0.25 = 0.2 s.
  buffs->addBuff(5000441);
  ASSERT_FLOAT_EQ(buffs->getMoveTime(), 0.2f);
  hero->isAccelerateEffectAndCreate(2);
  auto* effect = dynamic_cast<spine::SkeletonAnimation*>(hero->getAccelerateEffect());
  ASSERT_NE(effect, nullptr);
  EXPECT_FLOAT_EQ(effect->getTimeScale(), 0.25f / 0.2f);
  EXPECT_EQ(effect->getLocalZOrder(), 0);
  hero->isAccelerateEffectAndCreate(0);
  EXPECT_EQ(effect->getLocalZOrder(), 2);
  hero->isAccelerateEffectAndCreate(3);
  EXPECT_EQ(effect->getLocalZOrder(), 0);
}

// A hero that enters the floor ready and facing right, as it was made, shows no speed-up effect
// even with faster steps; only a new facing or status updates it.
TEST_F(FightTest, ANewHeroEnteringReadyShowsNoSpeedUpEffectUntilItsFacingChanges)
{
  // +45 %: 100 / 145 x 0.25 s, faster than the plain step.
  battletest::putRows({{5000441, battletest::Row(0, 0, 0, 0, {21}, {45})}});
  VornBuffManager::getInstance()->addBuff(5000441);
  ASSERT_LT(VornBuffManager::getInstance()->getMoveTime(), 0.25f);
  Hero* fresh = Hero::create();
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(fresh->getDirection(), 2);
  scene->addChild(fresh);
  ASSERT_EQ(fresh->getHeroStatus(), Hero::kReady);
  EXPECT_EQ(fresh->getAccelerateEffect(), nullptr);
  fresh->setDirection(3);
  fresh->setStatus(Hero::kReady);
  EXPECT_NE(fresh->getAccelerateEffect(), nullptr) << "a new facing shows the effect's end";
  fresh->removeFromParent();
}

// Gold: (amount + "coin_extra") x (1 + bonus / 100), no less than 0 times, plus the absolute bonus;
// kind 2 takes the amount as it is.
TEST_F(FightTest, TheGoldBonusScalesAGainDownToTheAbsoluteBonusAlone)
{
  struct Case {
    int kind, bonus;
    bool goldSuit;  // a kind-31 suit is worn
    int gained;
  };
  // 100 gold and an extra of 10, an absolute bonus of 5. A kind-31 suit doubles a kind-1 gain only.
  const Case cases[] = {{0, 20, false, 110 * 12 / 10 + 5}, {0, 0, false, 115}, {0, -50, false, 55 + 5},
                        {0, -100, false, 5}, {0, -150, false, 5}, {2, 20, false, 100}, {1, 20, false, 137},
                        {1, 20, true, 110 * 22 / 10 + 5}, {1, -100, true, 110 + 5}, {0, 20, true, 137},
                        {2, 20, true, 100}};
  placeActors(5000, 1, 1);
  int row = 5000460;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.bonus << " " << c.goldSuit);
    HeroManager::getInstance()->getUseData()->coin_extra = 10;
    VornBuffManager::getInstance()->resetForTests();
    battletest::putRows({{row, battletest::Row(0, 0, 0, 0, {32, 412}, {c.bonus, 5})}});
    VornBuffManager::getInstance()->addBuff(row++);
    ASSERT_FLOAT_EQ(VornBuffManager::getInstance()->getGold(), static_cast<float>(c.bonus));
    cocos2d::Vector<EquipmentSuitData*> worn;
    if (c.goldSuit) {
      EquipmentSuitData* share = EquipmentSuitData::create(501);
      ASSERT_NE(share, nullptr);
      share->type = 31;
      share->value1 = 50;
      worn.pushBack(share);
    }
    hero->setSuits(worn);
    const int before = game()->getGold(1);
    ASSERT_TRUE(hero->addGold(100, c.kind));
    EXPECT_EQ(game()->getGold(1) - before, c.gained);
  }
}

// The return to town is refused while fighting, escaping, leaving the floor or dead, and only then.
TEST_F(FightTest, TheReturnToTownIsRefusedWhileFightingEscapingLeavingOrDead)
{
  placeActors(100, 1, 1);
  for (int status = Hero::kReady; status <= Hero::kReturning; ++status) {
    hero->setStatus(status);
    const bool refused = status >= Hero::kFighting && status <= Hero::kDead;
    EXPECT_EQ(hero->canReturnToTown(), !refused) << status;
  }
  hero->setStatus(Hero::kEscaping);
  EXPECT_FALSE(hero->backTown(nullptr, true));
  EXPECT_EQ(hero->getHeroStatus(), Hero::kEscaping) << "a refused return changes nothing";
}

namespace {

// The run's saves as the revival asks for them.
class RecordingRun : public DungeonRun {
 public:
  bool reloadAllData(int what) override
  {
    saves.push_back(what);
    return true;
  }
  std::vector<int> saves;
};

// A battle pet whose one skill (1091) grants its buff, the skill's sixth value.
class PetWithSkill : public FeatureBuffSource {
 public:
  explicit PetWithSkill(int buff) : skill{1091, 0, 1, {0, 0, 0, 0, 0, buff}} {}
  std::vector<PetSkillValues> battlePetSkills() const override { return {skill}; }
  PetSkillValues skill;
};

}  // namespace

namespace {

// How often the floor's view was asked to refresh its mini map.
class MiniMapView : public FloorView {
 public:
  void updateMiniMap() override { ++updates; }
  int updates = 0;
};

std::string trackShown(spine::SkeletonAnimation* skeleton, int track)
{
  spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
  return entry && entry->animation ? entry->animation->name : std::string();
}

}  // namespace

// A fight start refreshes the mini map and plays the walk for the short way to the attack position.
TEST_F(FightTest, AFightStartRefreshesTheMiniMapAndWalksToTheAttackPosition)
{
  placeActors(5000, 1, 1);
  MiniMapView view;
  FloorView::install(&view);
  hero->handleAttack(fightCell, 2, monster);
  FloorView::install(nullptr);
  EXPECT_EQ(view.updates, 1);
  EXPECT_EQ(hero->getDirection(), 2);
  EXPECT_EQ(trackShown(hero->getCurrentSkeleton(), 1), "move");
}

// The dialog's revival: once the light has played the hero is whole again, counted once, the run
// saved with its boss floor (save kind 1), and the battle pet's skill buffs given again.
TEST_F(FightTest, TheRevivalSavesTheRunAndGivesThePetsSkillBuffsAgain)
{
  constexpr int kPetBuff = 5000436;
  battletest::putRows({{kPetBuff, battletest::Row(0, 0, 0, 0, {101}, {10}, {5})}});
  placeActors(5000, 1, 1);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  PetWithSkill pet(kPetBuff);
  const BuffSourceSet sources = buffs->getSources();
  BuffSourceSet withPet = sources;
  withPet.features = &pet;
  buffs->setSources(withPet);
  RecordingRun run;
  DungeonRun::install(&run);

  (void)hero->beAttack(10 * hero->getMaxHp(), RoleBase::kNoDamage, 1, 0, false);
  ASSERT_EQ(hero->getHeroStatus(), Hero::kDead);
  ASSERT_EQ(buffs->findBuff(kPetBuff), nullptr);
  const int revivals = game()->getRevivalTimes();

  hero->revive(false, false);
  for (int frame = 0; frame < 600 && hero->getHp() < hero->getMaxHp(); ++frame) step(1);
  EXPECT_EQ(hero->getHp(), hero->getMaxHp());
  EXPECT_EQ(game()->getRevivalTimes(), revivals + 1);
  EXPECT_EQ(run.saves, std::vector<int>{1});
  EXPECT_NE(buffs->findBuff(kPetBuff), nullptr) << "the pet's skill buff again";
  DungeonRun::install(nullptr);
  buffs->setSources(sources);
}

// A timed buff ends while the hero lies dead; the revival's timed buffs, given while the hero is
// still on its way back (dead in status, whole in health), last.
TEST_F(FightTest, TimedBuffsEndWithTheDeadHeroButNotWithTheRevivalsWayBack)
{
  constexpr int kTimedPetBuff = 5000437;
  constexpr int kTimedBuff = 5000438;
  battletest::putRows({{kTimedPetBuff, battletest::Row(3, 100, 0, 0, {54}, {1})},
                       {kTimedBuff, battletest::Row(3, 100, 0, 0, {54}, {1})}});
  placeActors(5000, 1, 1);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  PetWithSkill pet(kTimedPetBuff);
  const BuffSourceSet sources = buffs->getSources();
  BuffSourceSet withPet = sources;
  withPet.features = &pet;
  buffs->setSources(withPet);
  RecordingRun run;
  DungeonRun::install(&run);

  (void)hero->beAttack(10 * hero->getMaxHp(), RoleBase::kNoDamage, 1, 0, false);
  ASSERT_EQ(hero->getHeroStatus(), Hero::kDead);
  buffs->addBuff(kTimedBuff);
  ASSERT_NE(buffs->findBuff(kTimedBuff), nullptr);
  step(1);
  EXPECT_EQ(buffs->findBuff(kTimedBuff), nullptr) << "ended with the dead hero";

  hero->revive(false, false);
  int wayBack = 0;
  for (int frame = 0; frame < 120; ++frame) {
    step(1);
    if (hero->getHp() >= 1 && hero->getHeroStatus() == Hero::kDead) ++wayBack;
  }
  EXPECT_GT(wayBack, 0) << "frames whole in health and still dead in status";
  EXPECT_NE(buffs->findBuff(kTimedPetBuff), nullptr) << "the revival's timed buff lasts";
  DungeonRun::install(nullptr);
  buffs->setSources(sources);
}

namespace {

class ItemBarRefreshes : public DungeonHud {
 public:
  void refreshItemBar() override { ++refreshes; }
  int refreshes = 0;
};

}  // namespace

// A new play hero waits its use data's pace before the first blow; put back in a scene it stands
// ready again unless it is paused, fighting, escaping, dead or changing form.
TEST_F(FightTest, APlayHeroStartsAtItsPaceAndStandsReadyWhenPutBackInAScene)
{
  placeActors(5000, 1, 1);
  const HeroData* use = HeroManager::getInstance()->getUseData();
  ASSERT_NE(use, nullptr);
  ASSERT_GT(use->speed, 0.0f);
  EXPECT_FLOAT_EQ(hero->getAttackTimer(), use->speed);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
  const std::pair<int, int> cases[] = {{Hero::kMoving, Hero::kReady},     {Hero::kLeaving, Hero::kReady},
                                       {Hero::kReturning, Hero::kReady},  {Hero::kPaused, Hero::kPaused},
                                       {Hero::kFighting, Hero::kFighting}, {Hero::kEscaping, Hero::kEscaping},
                                       {Hero::kDead, Hero::kDead},         {Hero::kTransforming, Hero::kTransforming}};
  for (const auto& [status, after] : cases) {
    SCOPED_TRACE(status);
    hero->setStatus(status);
    hero->retain();
    hero->removeFromParent();
    scene->addChild(hero);
    hero->release();
    EXPECT_EQ(hero->getHeroStatus(), after);
    hero->setStatus(Hero::kReady);
  }
}

// The hero cannot be frozen: the request is logged and changes nothing. A mana change, gain or
// refused spend, redraws the item bar, whose items follow the mana.
TEST_F(FightTest, TheHeroIsNeverFrozenAndEveryManaChangeRedrawsTheItemBar)
{
  placeActors(5000, 1, 1);
  hero->setStatus(Hero::kMoving);
  {
    test_support::LogCapture log;
    hero->freeze(3.0f);
    EXPECT_TRUE(log.contains("hero frozen"));
  }
  EXPECT_EQ(hero->getHeroStatus(), Hero::kMoving);
  EXPECT_TRUE(hero->isAlive());
  hero->setStatus(Hero::kReady);
  ItemBarRefreshes hud;
  DungeonHud::install(&hud);
  HeroManager::getInstance()->nowMp = 40;
  EXPECT_FALSE(hero->changeMp(-50, true, true));
  EXPECT_EQ(HeroManager::getInstance()->nowMp, 40);
  EXPECT_EQ(hud.refreshes, 1);
  EXPECT_TRUE(hero->changeMp(5, false, false));
  EXPECT_EQ(hud.refreshes, 2);
  DungeonHud::install(nullptr);
}

// In town the hero's icons go on the town's own bar; on no screen there is none.
TEST_F(FightTest, TheHerosBuffBarInTownIsTheTownsOwn)
{
  placeActors(5000, 1, 1);
  BuffLayer* townBar = BuffLayer::create(cocos2d::Size(200.0f, 0.0f), BuffLayer::kRightAligned);
  ASSERT_NE(townBar, nullptr);
  scene->addChild(townBar);
  VornBuffManager::getInstance()->setTownBuffBarHost([townBar] { return townBar; });
  game()->setLocation(1);
  EXPECT_EQ(hero->getBuffLayer(), townBar);
  game()->setLocation(0);
  EXPECT_EQ(hero->getBuffLayer(), nullptr);
  game()->setLocation(2);
  VornBuffManager::getInstance()->setTownBuffBarHost({});
}

namespace {

class FightStartHud : public DungeonHud {
 public:
  void foldTaskNotes() override { calls.push_back("fold notes"); }
  void resetTouchControls() override { calls.push_back("reset touch"); }
  std::vector<std::string> calls;
};

}  // namespace

// A fight's start folds the task notes and clears the touch state, so a pad held into the monster
// asks for nothing more; a direction the hero cannot have run in is logged and the fight still
// starts, from the origin.
TEST_F(FightTest, AFightsStartFoldsTheTaskNotesClearsTheTouchStateAndLogsABadDirection)
{
  placeActors(5000, 1, 1);
  FightStartHud hud;
  DungeonHud::install(&hud);
  hero->handleAttack(fightCell, 2, monster);
  EXPECT_EQ(hud.calls, (std::vector<std::string>{"fold notes", "reset touch"}));
  EXPECT_EQ(hero->getPendingSkillId(), 0);
  DungeonHud::install(nullptr);
  hero->removeFromParent();
  monster->removeFromParent();
  placeActors(5000, 1, 1);
  {
    test_support::LogCapture log;
    hero->handleAttack(fightCell, 4, monster);
    EXPECT_TRUE(log.contains("handleAttack  direction err"));
  }
  EXPECT_EQ(hero->getHeroStatus(), Hero::kFighting);
  step(12);
  EXPECT_EQ(hero->getPosition(), cocos2d::Vec2::ZERO);
}

// An attack longer than its interval plays faster to fill it and keeps that pace for the
// animation's own length in unscaled seconds.
TEST_F(FightTest, ASpedUpAttackKeepsItsPaceForTheAnimationsOwnLength)
{
  placeActors(5000, 1, 1);
  spine::SkeletonAnimation* side = hero->getSideSkeleton();
  constexpr float kInterval = 0.1f;
  hero->triggerAttack(3, cocos2d::Value("attack1"), kInterval, 0.0f);
  spine::spTrackEntry* entry = side->getCurrent(3);
  ASSERT_NE(entry, nullptr);
  const float length = entry->endTime;
  ASSERT_GT(length, 3 * kInterval);
  EXPECT_FLOAT_EQ(side->getTimeScale(), length / kInterval);
  step(static_cast<int>(2 * kInterval / kFrame));
  EXPECT_FLOAT_EQ(side->getTimeScale(), length / kInterval) << "past the interval, within the length";
  step(static_cast<int>(length / kFrame) + 2);
  EXPECT_FLOAT_EQ(side->getTimeScale(), 1.0f);
}

namespace {

class PetSteps : public PetCompanion {
 public:
  void heroWalks(float timeScale) override { heard.push_back("walk " + std::to_string(timeScale)); }
  void heroIdles() override { heard.push_back("idle"); }
  std::vector<std::string> heard;
};

}  // namespace

// The pet starts walking and idling with the hero only when the hero's animation changes, and in
// the second game mode it never idles with it; a new walk is logged with its pace.
TEST_F(FightTest, ThePetWalksAndIdlesOnlyWhenTheHerosAnimationChanges)
{
  placeActors(5000, 1, 1);
  PetSteps pet;
  PetCompanion::install(&pet);
  hero->runIdle();
  pet.heard.clear();
  {
    test_support::LogCapture log;
    hero->runMove(1.5f);
    EXPECT_TRUE(log.contains("Hero::runMove timeScale: 1.500000"));
  }
  hero->runMove(2.0f);
  EXPECT_FLOAT_EQ(hero->getSideSkeleton()->getTimeScale(), 2.0f) << "the pace follows";
  hero->runIdle();
  hero->runIdle();
  EXPECT_EQ(pet.heard, (std::vector<std::string>{"walk " + std::to_string(1.5f), "idle"}));
  pet.heard.clear();
  game()->setChooseVornMode(2);
  hero->runMove(1.0f);
  hero->runIdle();
  EXPECT_EQ(pet.heard, (std::vector<std::string>{"walk " + std::to_string(1.0f)}));
  game()->setChooseVornMode(1);
  PetCompanion::install(nullptr);
}

// A killed monster whose cell hands on an object or an event goes from view half a second after
// its death while the floor's events wait for it; otherwise its view stays for the usual removal.
TEST_F(FightTest, AKilledMonsterThatLeavesAnObjectGoesFromViewHalfASecondOn)
{
  struct Case {
    int npcObject, eventObject;
    bool eventsWait, gone;
  };
  const Case cases[] = {{7, 0, true, true}, {0, 9, true, true}, {7, 0, false, false}, {0, 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.npcObject << " " << c.eventObject << " " << c.eventsWait);
    if (hero) hero->removeFromParent();
    if (monster) monster->removeFromParent();
    placeActors(10, 1, 1);
    screen.killed = {};
    screen.killed.npcObject = c.npcObject;
    screen.killed.eventObject = c.eventObject;
    screen.eventsWaitForKill = c.eventsWait;
    hero->handleAttack(fightCell, 2, monster);
    ASSERT_EQ(monster->beAttack(10, RoleBase::kNoDamage, 2, 0, false), 1);
    step(static_cast<int>(0.4f / kFrame));
    EXPECT_NE(monster->getSkeleton(), nullptr) << "still in view at 0.4 s";
    step(static_cast<int>(0.2f / kFrame) + 1);
    EXPECT_EQ(monster->getSkeleton() == nullptr, c.gone);
  }
  screen.killed = {};
  screen.eventsWaitForKill = false;
}

// Twenty seconds after its death a monster leaves the floor, its floating numbers first, even while
// something still holds it.
TEST_F(FightTest, ARemovedMonsterTakesItsNumbersOffTheFloorFirst)
{
  placeActors(10, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_EQ(monster->beAttack(10, RoleBase::kNoDamage, 2, 0, false), 1);
  ASSERT_NE(monster->getDamageLayer(), nullptr);
  cocos2d::Node* numbers = monster->getDamageLayer();
  numbers->retain();
  monster->retain();
  for (int second = 0; second < 19; ++second) director->mainLoop(1.0f);
  EXPECT_NE(numbers->getParent(), nullptr) << "still shown at 19 s";
  for (int second = 0; second < 2; ++second) director->mainLoop(1.0f);
  EXPECT_EQ(monster->getParent(), nullptr);
  EXPECT_EQ(numbers->getParent(), nullptr);
  EXPECT_EQ(monster->getDamageLayer(), nullptr);
  monster->release();
  numbers->release();
  monster = nullptr;
}

namespace {

// The hero's port, recording which buffs it is asked to show.
class ShownBuffs : public ActorCombatPort {
 public:
  using ActorCombatPort::ActorCombatPort;
  void showBuffEffect(const BuffData& buff, bool onMonster, const std::string&) override
  {
    if (!onMonster) shown.push_back(buff.id);
  }
  std::vector<int> shown;
};

}  // namespace

// A data-driven monster skill aimed at the hero strikes once per effect-301 entry of its buff and
// shows the buff with each strike, then adds the buff to the hero once (which shows it again).
TEST_F(FightTest, AMonsterSkillShowsItsBuffWithEveryStrikeOnTheHero)
{
  battletest::putRows({{6001950, battletest::Row(0, 0, 0, 0, {301, 46, 301}, {10, 1, 10}, {1, 0, 1})}});
  placeActors(5000, 1, 1);
  auto ai = std::make_unique<MonsterAIData>();
  ai->skillIds = {"7903"};
  monster->setMonsterData(std::move(ai));
  monster->getMonsterData()->chosenSkill = "7903";
  ASSERT_EQ(monster->getMonsterSkills().count("7903"), 1u);
  hero->handleAttack(fightCell, 2, monster);
  hero->setStatus(Hero::kPaused);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  CombatPort* before = &buffs->combat();
  ShownBuffs port(hero);
  buffs->setCombatPort(&port);
  monster->setAttackState(13);
  monster->onAnimationEvent(0, "attack_event_hurt");
  buffs->setCombatPort(before);
  EXPECT_EQ(port.shown, (std::vector<int>{6001950, 6001950, 6001950}));
  EXPECT_NE(buffs->findBuff(6001950), nullptr);
  BuffTables::clearOverrides();
}

namespace {

// A floor whose only occupant is one monster on a chosen cell.
class OneMonsterFloor : public HeroFloor {
 public:
  TileData* tileAt(const cocos2d::Vec2& cell) const override
  {
    auto& tile = tiles[{static_cast<int>(cell.x), static_cast<int>(cell.y)}];
    if (!tile) tile = std::make_unique<TileData>(static_cast<int>(cell.x), static_cast<int>(cell.y));
    return tile.get();
  }
  FloorCell cellOf(const TileData* tile) const override
  {
    FloorCell cell;
    cell.ground = FloorCell::Ground::Walkable;
    cell.occupant = tile && tile->getCell() == monsterCell ? 1 : 0;
    return cell;
  }
  MonsterBase* monsterAt(const cocos2d::Vec2& cell) const override { return cell == monsterCell ? monster : nullptr; }
  cocos2d::Vec2 monsterCell;
  MonsterBase* monster = nullptr;
  mutable std::map<std::pair<int, int>, std::unique_ptr<TileData>> tiles;
};

}  // namespace

// A step into a monster starts the fight with the view on the monster's cell, drawn 13 points
// towards the side the hero stands on when it ran in sideways, straight on otherwise.
TEST_F(FightTest, AStepIntoAMonsterFocusesTheViewOnItsCellOffByTheSideOfTheRun)
{
  class SteppedFloor : public OneMonsterFloor {
   public:
    cocos2d::Vec2 stepCell(const cocos2d::Vec2& cell, int direction) const override
    {
      static const cocos2d::Vec2 kSteps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
      return cell + kSteps[direction];
    }
    FloorCell cellOf(const TileData* tile) const override
    {
      FloorCell cell = OneMonsterFloor::cellOf(tile);
      if (tile) cell.cell = tile->getCell();
      return cell;
    }
  } floor;
  struct Focus : FloorView {
    void focusOnCell(const cocos2d::Vec2& cell, const cocos2d::Vec2& offset) override { focused.push_back({cell, offset}); }
    std::vector<std::pair<cocos2d::Vec2, cocos2d::Vec2>> focused;
  } view;
  HeroFloor::install(&floor);
  FloorView::install(&view);
  const cocos2d::Vec2 heroCell(5.0f, 5.0f);
  const std::pair<int, cocos2d::Vec2> cases[] = {{2, {-13, 0}}, {3, {13, 0}}, {0, {0, 0}}, {1, {0, 0}}};
  for (const auto& [direction, offset] : cases) {
    SCOPED_TRACE(direction);
    placeActors(5000, 1, 1);
    FightScene::setHero(hero);
    hero->setVec(heroCell);
    floor.monster = monster;
    floor.monsterCell = floor.stepCell(heroCell, direction);
    monster->setVec(floor.monsterCell);
    view.focused.clear();
    EXPECT_EQ(hero->tryStep(direction, 1), 2);
    ASSERT_EQ(hero->getHeroStatus(), Hero::kFighting);
    ASSERT_EQ(view.focused.size(), 1u);
    EXPECT_EQ(view.focused[0].first, floor.monsterCell);
    EXPECT_EQ(view.focused[0].second, offset);
    hero->setStatus(Hero::kPaused);
  }
  FloorView::install(nullptr);
  HeroFloor::install(nullptr);
}

// On floor 5, while the hint was never had, a shown monster within two cells either way of the
// hero's new cell gets the monster hint 0.01 s later; a hidden or farther monster, another floor or
// a hint already had gives none.
TEST_F(FightTest, TheMonsterHintShowsOnFloorFiveForAShownMonsterWithinTwoCells)
{
  placeActors(5000, 1, 1);
  OneMonsterFloor floor;
  floor.monster = monster;
  HeroFloor::install(&floor);
  GuideRecorder guides;
  FloorInteractions::install(FloorInteractions::Group::People, &guides);
  const cocos2d::Vec2 heroCell(5.0f, 5.0f);
  struct Case {
    const char* what;
    int currentFloor;
    bool hintHad;
    cocos2d::Vec2 offset;
    int state;
    bool shown;
  };
  const Case cases[] = {{"two cells off both ways", 5, false, {2, -2}, 1, true},
                        {"next to the hero", 5, false, {0, 1}, 2, true},
                        {"three cells off", 5, false, {3, 0}, 1, false},
                        {"hidden", 5, false, {1, 1}, 0, false},
                        {"another floor", 4, false, {1, 1}, 1, false},
                        {"the hint was had", 5, true, {1, 1}, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game()->setCurrentFloor(c.currentFloor);
    DataController::setIsFinishGuide(1000010, c.hintHad);
    floor.monsterCell = heroCell + c.offset;
    monster->setVec(floor.monsterCell);
    monster->setMonsterState(c.state);
    guides.shown.clear();
    hero->triggerGuide(heroCell);
    EXPECT_TRUE(guides.shown.empty()) << "not before 0.01 s";
    step(2);
    EXPECT_EQ(guides.shown, c.shown ? std::vector<int>{1000010} : std::vector<int>{});
  }
  monster->setMonsterState(1);
  DataController::setIsFinishGuide(1000010, false);
  game()->setCurrentFloor(1);
  FloorInteractions::install(FloorInteractions::Group::People, nullptr);
  HeroFloor::install(nullptr);
}

namespace {

// One boss death, heard by every side in the order it happens, with what stood at each moment.
struct DeathLog {
  std::vector<std::string> heard;
  std::function<std::string()> state;
  void hear(const std::string& what) { heard.push_back(what + (state ? " " + state() : "")); }
};

struct LoggedDeeds : ActorDeeds {
  explicit LoggedDeeds(DeathLog& log) : log(log) {}
  void monsterKilled(int) override { log.hear("kill"); }
  void countBossKill(int) override { log.hear("boss counted"); }
  void listKilledBoss(int) override { log.hear("boss listed"); }
  void recordBossKill(int) override { log.hear("boss recorded"); }
  DeathLog& log;
};

struct LoggedTasks : TaskEvents {
  explicit LoggedTasks(DeathLog& log) : log(log) {}
  void taskEvent(int kind, MonsterBase*, TreasureItem*) override { log.hear("task " + std::to_string(kind)); }
  DeathLog& log;
};

struct LoggedBar : HeroStatusBar {
  explicit LoggedBar(DeathLog& log) : log(log) {}
  void refreshXp() override { log.hear("xp"); }
  void refreshMoney() override { log.hear("gold"); }
  void refreshAfterFight() override { log.hear("hero refresh"); }
  DeathLog& log;
};

struct LoggedPet : PetCompanion {
  explicit LoggedPet(DeathLog& log) : log(log) {}
  void monsterKilled() override { log.hear("bean"); }
  DeathLog& log;
};

struct LoggedHud : DungeonHud {
  explicit LoggedHud(DeathLog& log) : log(log) {}
  void showPetButton(bool shown) override
  {
    if (shown) log.hear("pet button");
  }
  DeathLog& log;
};

}  // namespace

// A boss's death counts the kill (task event kind 0), then the boss kill, the analytics' finish
// and the camp's list, all before the experience, the gold and the treasure; the pet's bean comes
// once the monster is dead, the hero's refresh while the monster buffs still stand, then the
// mode's boss record, and the monster buffs are cleared before the pet button shows again.
TEST_F(FightTest, ABossDeathCountsTheKillBeforeThePayoutAndClearsTheMonsterBuffsLast)
{
  AnalyticsOn analytics;
  placeActors(30, 1, 1);
  monster->retain();
  monster->monsterId = 5001;
  monster->setBoss(true);
  FightScene::setHero(hero);
  hero->handleAttack(fightCell, 2, monster);
  hero->setStatus(Hero::kPaused);  // the test deals the blow itself
  // A monster buff of 30% more damage.
  constexpr int kRage = 6000480;
  battletest::putRows({{kRage, battletest::Row(0, 0, 0, 0, {80}, {30})}});
  VornBuffManager::getInstance()->addMonsterBuff(kRage);
  const auto rage = [] { return static_cast<int>(std::lround(VornBuffManager::getInstance()->getMonsterDamage() * 100.0f)); };
  ASSERT_EQ(rage(), 30);

  DeathLog log;
  const std::string level = "5001_" + std::to_string(game()->getChooseDifficulty(1));
  // f: the fight's finish was logged; t: a treasure dropped; d: the monster is dead; then the
  // monster buffs' damage bonus in percent.
  log.state = [&] {
    const std::vector<std::string> events = levelEvents();
    const bool finished = std::find(events.begin(), events.end(), "finishLevel " + level) != events.end();
    return std::string(finished ? "f" : "-") + (screen.drops.empty() ? "-" : "t") + (monster->isAlive() ? "-" : "d") +
           std::to_string(rage());
  };
  LoggedDeeds deeds(log);
  LoggedTasks tasks(log);
  LoggedBar bar(log);
  LoggedPet pet(log);
  LoggedHud hud(log);
  ActorDeeds* deedsBefore = &ActorDeeds::get();
  TaskEvents* tasksBefore = &TaskEvents::get();
  ActorDeeds::install(&deeds);
  TaskEvents::install(&tasks);
  HeroStatusBar::install(&bar);
  PetCompanion::install(&pet);
  DungeonHud::install(&hud);
  const int result = monster->beAttack(30, RoleBase::kNoDamage, 2, 0, false);
  ActorDeeds::install(deedsBefore);
  TaskEvents::install(tasksBefore);
  HeroStatusBar::install(nullptr);
  PetCompanion::install(nullptr);
  DungeonHud::install(nullptr);
  log.state = nullptr;
  EXPECT_EQ(result, 1);
  EXPECT_EQ(log.heard, (std::vector<std::string>{"kill ---30", "task 0 ---30", "boss counted ---30", "boss listed f--30",
                                                 "xp f--30", "gold f--30", "bean ftd30", "hero refresh ftd30",
                                                 "boss recorded ftd30", "pet button ftd0"}));
  EXPECT_TRUE(VornBuffManager::getInstance()->getMonsterBuffs().empty());
  EXPECT_EQ(rage(), 0) << "the monster buffs' sums end with the fight";
  monster->release();
}
