// The effects a skill's animation events show on the hero and the fought monster: which file,
// which animation, on which mount, at the hero's scale, and gone once played.
#include "SkillFightSupport.h"

#include "battle/BuffData.h"
#include "data/BuffTableNames.h"
#include "hero/HeroData.h"
#include "hero/HeroSources.h"
#include "items/EquipmentSuitData.h"

#include "cocos2d/app/Application.h"

#include "cocos2d/scene/Scene.h"
#include "cocos2d/spine/SkeletonData.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include "../support/PlainApplication.h"

using namespace actortest;

namespace {

// Checks the spine effects, buffs and skill states that the hero's animation events bring about,
// by calling the event handlers directly instead of playing an animation up to its event. For the
// skill tests, castInFight sets up both actors and casts, a handler is called, and effectsOn reads
// back which file and animation now hang under a mount node. Tests that cast again end each round
// with clearActors, which waits out the attack before taking both actors away. Buffs, the
// equipment source and the language are held outside the actors, so clearActors does not reset
// them.
enum class Event { WeaponFx, WeaponFx2, MonsterFx };

// The effects under a mount node: the file each was made from and what it plays on track 1.
std::vector<std::pair<std::string, std::string>> effectsOn(cocos2d::Node* mount)
{
  std::vector<std::pair<std::string, std::string>> out;
  if (!mount) return out;
  for (cocos2d::Node* child : mount->getChildren()) {
    // A mount may carry children that are not spine animations; the cast yields null for those and
    // they are left out of the result and of its count.
    auto* effect = dynamic_cast<spine::SkeletonAnimation*>(child);
    if (!effect) continue;
    spine::spTrackEntry* entry = effect->getCurrent(1);
    // An effect with nothing on track 1 is still listed, with an empty animation name, so it
    // counts towards the size and fails the comparison of names.
    out.emplace_back(effect->getSkeletonData()->hash, entry && entry->animation ? entry->animation->name : "");
  }
  return out;
}

// The width of the first region shown in the setup pose: the file's own size times its load scale.
float firstRegionWidth(spine::SkeletonAnimation* effect)
{
  for (const auto& slot : effect->getSkeletonData()->slots) {
    // A slot with no attachment name shows nothing in the setup pose. Other attachment kinds, such
    // as meshes, are passed over below, and 0 means that no region was found.
    if (slot->attachmentName.empty()) continue;
    spine::spAttachment* attachment = effect->getAttachment(slot->name, slot->attachmentName);
    if (attachment && attachment->type == spine::SP_ATTACHMENT_REGION) return static_cast<spine::spRegionAttachment*>(attachment)->width;
  }
  return 0.0f;
}

class SkillFxTest : public SkillFightTest {
 protected:
  // A fight against the monster with the skill cast, stopped before its animation's own events.
  void castInFight(int skillId, const std::vector<int>& runes = {})
  {
    // The skill and its runes are learnt before the actors are placed, and the fight is opened
    // before the cast, since the cast is made against the monster of fightCell.
    learn({skillId}, runes);
    placeActors(5000, 8, 10);
    hero->handleAttack(fightCell, 2, monster);
    // Mana is filled so that the skill's cost cannot be what makes useSkill fail.
    HeroManager::getInstance()->nowMp = hero->getMaxMp();
    ASSERT_TRUE(hero->useSkill(skillId, true, false));
    ASSERT_EQ(hero->getCurrentSkill(), skill(skillId));
  }

  // Runs exactly one handler, at once and without stepping time, so whatever appears on a mount
  // between two calls of effectsOn comes from that event alone.
  void fire(Event event)
  {
    if (event == Event::WeaponFx) hero->eventWeaponFx();
    if (event == Event::WeaponFx2) hero->eventWeaponFx2();
    if (event == Event::MonsterFx) hero->eventMonsterFx();
  }

  // Lets the skill attack end before the actors go: its own callbacks still reach them.
  void clearActors()
  {
    // The wait stops at 300 steps even if the attack has not ended, so a stuck skill cannot hang
    // the test.
    stepUntil([&] { return !hero->isSkillAttack(); }, 300);
    hero->removeFromParent();
    monster->removeFromParent();
  }
};

TEST_F(SkillFxTest, EachEventShowsItsSkillsEffectOnceOnItsMountAtTheHerosScale)
{
  struct Case {
    Event event;
    int skillId;
    bool onMonster;
    const char* mount;
    const char* file;
    const char* animation;
    std::vector<int> runes = {};
  };
  // The animation need not carry the number of the skill cast: the second event of 2013 expects
  // fx_2005_2, and that of 2006 expects fx_2017. A row that names no runes casts with none.
  const Case cases[] = {
      {Event::WeaponFx, 2001, false, "mount_fx1", "effect_bloodkill_2001", "trigger"},
      {Event::WeaponFx, 2002, false, "mount_bottom", "effect_heal_2002", "trigger"},
      {Event::WeaponFx, 2005, false, "mount_fx2", "effect_beatback_2005", "idle"},
      {Event::WeaponFx, 2006, false, "mount_bottom", "effect_wind_2006", "trigger"},
      {Event::WeaponFx, 2009, false, "mount_fx2", "fx_weapon", "fx_2009"},
      {Event::WeaponFx, 2010, false, "mount_icon", "effect_skillready_02", "trigger"},
      {Event::WeaponFx, 2013, false, "mount_center", "effect_angry_2013", "trigger"},
      {Event::WeaponFx, 2014, false, "mount_icon", "effect_skillready_02", "trigger"},
      {Event::WeaponFx, 2017, false, "mount_fx2", "fx_weapon", "fx_2017"},
      {Event::WeaponFx2, 2010, false, "mount_icon", "effect_energyball_2010", "trigger"},
      {Event::WeaponFx2, 2013, false, "mount_fx2", "fx_weapon", "fx_2005_2"},
      // No combo rune and no suit: a count of 3 shows the weapon effect.
      {Event::WeaponFx2, 2006, false, "mount_fx2", "fx_weapon", "fx_2017"},
      // Rune 9008 adds one to the count, 9009 adds one and then sets it to 1.
      {Event::WeaponFx2, 2006, false, "mount_fx2", "effect_rune_2006_4batter", "trigger", {9008}},
      {Event::WeaponFx2, 2006, false, "mount_fx2", "effect_rune_2006_1batter", "trigger", {9009}},
      {Event::MonsterFx, 2010, true, "mount_center", "effect_energybomb_2010", "trigger"},
      {Event::MonsterFx, 2014, true, "mount_center", "effect_magic_2014", "trigger"},
      {Event::MonsterFx, 2017, true, "mount_bottom", "effect_crit_2017", "trigger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.skillId) + " " + c.file);
    castInFight(c.skillId, c.runes);
    RoleBase* bearer = c.onMonster ? static_cast<RoleBase*>(monster) : hero;
    cocos2d::Node* mount = bearer->getMountNode(c.mount);
    ASSERT_NE(mount, nullptr);
    // The mount may already bear effects from the cast, so the check is on growth by exactly one:
    // no effect and a doubled effect both fail.
    const auto before = effectsOn(mount);
    fire(c.event);
    auto after = effectsOn(mount);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back(), std::make_pair(std::string(c.file), std::string(c.animation)));
    auto* effect = static_cast<spine::SkeletonAnimation*>(mount->getChildren().back());
    ASSERT_NE(effect->getCurrent(1), nullptr);
    EXPECT_FALSE(effect->getCurrent(1)->loop) << "played once";
    // A reference copy loaded at scale 1 gives the file's unscaled width. For a region 100 wide
    // and a hero scale of 0.5, a file effect measures 50 x 1 and the shared weapon effect 100 x
    // 0.5; both equal 100 x 0.5.
    auto* own = spine::SkeletonAnimation::createWithFile(std::string(c.file) + ".json", std::string(c.file) + ".atlas", 1.0f);
    ASSERT_NE(own, nullptr);
    // With a width of 0 on both sides the scale comparison would pass without testing anything.
    ASSERT_GT(firstRegionWidth(own), 0.0f);
    // File effects carry the scale in their data, the shared weapon effect on its node.
    EXPECT_FLOAT_EQ(firstRegionWidth(effect) * effect->getScaleX(), firstRegionWidth(own) * hero->getHeroScale())
        << "at the hero's scale";
    // It removes itself once its animation completes.
    effect->retain();
    // The effect leaves its parent while time is stepped, which would drop the last reference to
    // it; the retain above keeps the pointer valid for getParent until the matching release.
    stepUntil([&] { return effect->getParent() == nullptr; }, 240);
    EXPECT_EQ(effect->getParent(), nullptr);
    effect->release();
    clearActors();
  }
}

TEST_F(SkillFxTest, TheBeatBackShowsTheWeaponEffectOnlyDuringItsSecondAttack)
{
  castInFight(2005);
  spine::SkeletonAnimation* shown = hero->getCurrentSkeleton();
  // The second attack's animation is put on track 6 by hand. The same event without it shows
  // effect_beatback_2005, as the table of cases above expects, so this animation is what makes the
  // handler choose fx_weapon.
  ASSERT_NE(shown->setAnimation(6, "attack2005_2", false), nullptr);
  cocos2d::Node* mount = hero->getMountNode("mount_fx2");
  ASSERT_NE(mount, nullptr);
  hero->eventWeaponFx();
  const auto effects = effectsOn(mount);
  // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
  // shown.
  ASSERT_FALSE(effects.empty());
  EXPECT_EQ(effects.back(), std::make_pair(std::string("fx_weapon"), std::string("fx_2005_2")));
  clearActors();
}

TEST_F(SkillFxTest, TheWerewolfTransformationSwapsTheWeaponEffectForTheWolfsAndBack)
{
  // Effect 208 is the werewolf transformation.
  BuffPtr wolf = std::make_shared<BuffData>();
  wolf->id = 0;
  wolf->notStored = true;
  wolf->stacking_time = 1;
  wolf->target_type = {208};
  wolf->target_value = {0};
  wolf->target_value2 = {0};
  wolf->target_value3 = {0};
  VornBuffManager* buffs = VornBuffManager::getInstance();
  castInFight(2017);
  cocos2d::Node* mount = hero->getMountNode("mount_fx2");
  ASSERT_NE(mount, nullptr);
  // The buff comes after the cast, so the swap is shown to depend on the state at the moment of
  // the event and not on the state at the cast.
  buffs->addBuff(0, wolf);
  ASSERT_TRUE(buffs->getTransformIntoWerewolf());
  hero->eventWeaponFx();
  EXPECT_EQ(effectsOn(mount).back(), std::make_pair(std::string("fx_wolf_weapon"), std::string("fx_2017")));
  // The buff is taken off by its effect, 208, with 0 as the id; the rune test further down does
  // the reverse and passes an id with 0 as the effect.
  buffs->removeBuff(0, 208);
  ASSERT_FALSE(buffs->getTransformIntoWerewolf());
  hero->eventWeaponFx();
  EXPECT_EQ(effectsOn(mount).back(), std::make_pair(std::string("fx_weapon"), std::string("fx_2017")));
  // Each kind is loaded once and shared by every effect made from it.
  EXPECT_EQ(hero->createWeaponFx()->getSkeletonData(), HeroManager::getInstance()->getWeaponFxData());
  clearActors();
}

TEST_F(SkillFxTest, TheWolfsClawTrailIsDrawnOnTheHero)
{
  cocos2d::testing::TestDriver driver(cocos2d::Size(480, 320), cocos2d::Size(480, 320));
  // The fixture's scene is replaced by one that the driver runs, before castInFight places the
  // actors, so that they are drawn and their pixels can be read.
  scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  BuffPtr wolf = std::make_shared<BuffData>();
  wolf->notStored = true;
  wolf->stacking_time = 1;
  wolf->target_type = {208};
  wolf->target_value = {0};
  wolf->target_value2 = {0};
  wolf->target_value3 = {0};
  VornBuffManager::getInstance()->addBuff(0, wolf);
  castInFight(2017);
  // Both actors are moved inside the 480 x 320 view and apart from each other, so the pixel under
  // the hero's mount lies on screen and away from the monster's position.
  hero->setPosition(cocos2d::Vec2(240.0f, 100.0f));
  monster->setPosition(cocos2d::Vec2(400.0f, 100.0f));
  // One step draws the actors at their new places; only then does the first reading show the
  // picture without the trail.
  driver.step(1);
  const cocos2d::Vec2 at = hero->getMountNode("mount_fx2")->convertToWorldSpace(cocos2d::Vec2::ZERO);
  const cocos2d::Color4B before = driver.readPixel(at);
  hero->eventWeaponFx();
  driver.step(3);
  const cocos2d::Color4B after = driver.readPixel(at);
  // A change in one colour channel is enough, as the test asks whether something is drawn there
  // and not what it looks like.
  EXPECT_TRUE(before.r != after.r || before.g != after.g || before.b != after.b) << "the trail is drawn at its mount";
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  EXPECT_TRUE(driver.saveFrame((std::filesystem::path(VORN_TEST_OUTPUT) / "wolf_weapon_fx.png").string()));
  VornBuffManager::getInstance()->removeBuff(0, 208);
  clearActors();
}

TEST_F(SkillFxTest, PlainAttacksShowTheirWeaponTypesTrailOnTheSideSkeleton)
{
  placeActors(5000, 8, 10);
  spine::SkeletonAnimation* side = hero->getSideSkeleton();
  ASSERT_NE(side, nullptr);
  // The type is read from the hero, so the expected name follows the weapon in use: type 2 on the
  // third attack would give fx_2_attack3.
  const int type = hero->getWeaponType();
  const struct {
    const char* event;
    const char* mount;
    int attack;
  } cases[] = {{"attack1_event_fx", "mount_fx1", 1}, {"attack2_event_fx", "mount_fx1", 2}, {"attack3_event_fx", "mount_fx2", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    cocos2d::Node* mount = side->getMountNode(c.mount);
    ASSERT_NE(mount, nullptr);
    const size_t before = effectsOn(mount).size();
    // The event goes in by name, as the side skeleton would report it, so no attack has to be
    // played to reach it.
    hero->onSideEvent(0, c.event);
    const auto after = effectsOn(mount);
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back(), std::make_pair(std::string("fx_weapon"), "fx_" + std::to_string(type) + "_attack" + std::to_string(c.attack)));
    auto* effect = static_cast<spine::SkeletonAnimation*>(mount->getChildren().back());
    EXPECT_FALSE(effect->getCurrent(1)->loop);
    effect->retain();
    stepUntil([&] { return effect->getParent() == nullptr; }, 240);
    EXPECT_EQ(effect->getParent(), nullptr) << "gone once played";
    effect->release();
  }
  clearActors();
}

TEST_F(SkillFxTest, TheRunningSkillsComeAtTheirEventsWithoutAnEffect)
{
  // 2001 runs on the hero from its second event; 2009 and 2013 are inflicted at the monster event.
  castInFight(2001);
  cocos2d::Node* fx2 = hero->getMountNode("mount_fx2");
  // Counted after the cast and before the event, so effects already on the mount do not matter.
  const size_t shown = effectsOn(fx2).size();
  hero->eventWeaponFx2();
  EXPECT_NE(hero->findRunningSkill(1, 2001), nullptr);
  EXPECT_EQ(effectsOn(fx2).size(), shown);
  clearActors();
  for (int id : {2009, 2013}) {
    SCOPED_TRACE(id);
    castInFight(id);
    hero->eventMonsterFx();
    // The skill must run on the monster, marked as not its own, and must not run on the hero as
    // well.
    Skill* inflicted = monster->findRunningSkill(1, id);
    ASSERT_NE(inflicted, nullptr);
    EXPECT_FALSE(inflicted->isOwn);
    EXPECT_EQ(hero->findRunningSkill(1, id), nullptr);
    clearActors();
  }
}

TEST_F(SkillFxTest, TheShieldEventRaisesMagicAtOnce)
{
  castInFight(2018);
  HeroData* use = HeroManager::getInstance()->getUseData();
  // Attributes are recomputed first, so that plain is the magic without the shield and the later
  // comparison shows only what the shield adds.
  hero->updateAttributes(false);
  const int plain = use->mage;
  ASSERT_GT(plain, 0);
  hero->eventWeaponFx();
  // The shield is half the magic plus a flat 6, cut to a whole number: magic 20 gives int(20 x 0.5
  // + 6) = 16, while the magic itself rises to int(20 x 1.5) = 30.
  EXPECT_EQ(hero->getSkillShield(), static_cast<int>(plain * (50.0f / 100.0f) + 6.0f));
  EXPECT_EQ(use->mage, static_cast<int>(plain * 1.5)) << "the hero's attributes follow the shield at once";
  clearActors();
}

TEST_F(SkillFxTest, TheShieldIsAtLeastOneWithoutMagicOrAFlatPart)
{
  // 2018 with no flat part: magic 0 gives int(0 x 0.5 + 0) = 0, which the floor raises to 1.
  cocos2d::ValueMap levels;
  // The rows of kSkillLevels are all copied and just the flat part of 2018 is set to 0, so the
  // other skills keep their usual test values.
  for (const SkillLevel& row : kSkillLevels) {
    const int a1 = row.id == 2018 ? 0 : row.a1;
    levels[std::to_string(row.id)] = cocos2d::ValueMap{
        {"1", cocos2d::Value(cocos2d::ValueMap{{"attribute1", cocos2d::Value(a1)}, {"attribute2", cocos2d::Value(row.a2)},
                                               {"mpcost", cocos2d::Value(row.mpCost)}})}};
  }
  SkillManager* skills = SkillManager::getInstance();
  skills->overridePlist("skilllvup.plist", levels);
  // The skills are reloaded after the override and before the cast; the check on getAttribute1
  // below confirms that the changed row is in use.
  skills->reloadForMode(1, false);
  castInFight(2018);
  ASSERT_EQ(skill(2018)->getAttribute1(), 0);
  // Magic also has a part from the buff manager, so the base is set to its negative: with 5 from
  // buffs the base becomes -5 and getMgc gives 0.
  HeroManager::getInstance()->getUseData()->mage = -VornBuffManager::getInstance()->getMgc();
  ASSERT_EQ(hero->getMgc(), 0);
  hero->eventWeaponFx();
  EXPECT_EQ(hero->getSkillShield(), 1);
  clearActors();
}

TEST_F(SkillFxTest, TheBloodStrikeShowsItsHarmoniousCutInSimplifiedChineseOnly)
{
  std::unique_ptr<test_support::PlainApplication> app;
  // An application is made only if none exists yet; app then owns it and destroys it when the test
  // ends.
  if (!cocos2d::Application::getInstance()) app = std::make_unique<test_support::PlainApplication>();
  const char* old = std::getenv("VORN_LANGUAGE");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards old only
  // tells whether the variable was set, as unset and empty are restored differently.
  const std::string kept = old ? old : "";
  struct Case {
    const char* language;
    const char* animation;
  };
  // Traditional Chinese is among the cases because its code also begins with zh: a match on that
  // prefix alone would wrongly give it the harmonious animation.
  for (const Case& c : {Case{"en", "trigger"}, Case{"zh-Hant", "trigger"}, Case{"zh", "trigger_harmonious"}}) {
    SCOPED_TRACE(c.language);
    setenv("VORN_LANGUAGE", c.language, 1);
    castInFight(2001);
    cocos2d::Node* mount = hero->getMountNode("mount_fx1");
    ASSERT_NE(mount, nullptr);
    hero->eventWeaponFx();
    const auto effects = effectsOn(mount);
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back(), std::make_pair(std::string("effect_bloodkill_2001"), std::string(c.animation)));
    clearActors();
  }
  if (old) setenv("VORN_LANGUAGE", kept.c_str(), 1);
  else unsetenv("VORN_LANGUAGE");
}

// Three buffs of no effect of their own, for the rune and suit grants to be seen by id.
void overrideGrantBuffs()
{
  cocos2d::ValueMap table;
  for (int id : {5941001, 5941002, 5941003}) {
    // The values differ from those the shield test expects: time 9 against 2, value 1 against 25,
    // 7 and 11, stacking 1 against 2 and 3 for the suits. A grant that left the table's values in
    // place would therefore be noticed.
    table[std::to_string(id)] = cocos2d::ValueMap{
        {"source", cocos2d::Value(0)},           {"timer_type", cocos2d::Value(1)}, {"timer_value", cocos2d::Value(9)},
        {"stacking_time", cocos2d::Value(1)},     {"target_type", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(999)})},
        {"target_value", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(1)})},
        {"target_value2", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(0)})},
        {"target_value3", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(0)})}};
  }
  // The three ids go into the one table that the first id resolves to, so they must all belong to
  // that table.
  BuffTables::overrideTable(bufftables::tableForBuffId(5941001), table);
}

// The value becomes the granted buff's target_value and stacking its stacking_time, as the shield
// test reads them back. Callers put the record in a cocos2d::Vector, which retains it.
EquipmentSuitData* suitGranting(int type, int buffId, int value, int stacking)
{
  EquipmentSuitData* record = EquipmentSuitData::create(501);
  record->type = type;
  record->buffId = buffId;
  record->value1 = value;
  record->value2 = stacking;
  return record;
}

// Worn pieces that each bring one suit record, so the hero's recomputation keeps them.
class WornSuits : public HeroEquipmentSource {
 public:
  explicit WornSuits(const cocos2d::Vector<EquipmentSuitData*>& suits) : _suits(suits)
  {
    _attributes = BaseData::create();
    // The raw pointer needs its own reference to outlive the autorelease pool; the destructor
    // gives it back. Copying is deleted because a copy would release the same object a second
    // time.
    _attributes->retain();
  }
  ~WornSuits() override { _attributes->release(); }
  WornSuits(const WornSuits&) = delete;
  WornSuits& operator=(const WornSuits&) = delete;
  std::vector<HeroWornPiece> getWornPieces(int wearerKind) const override
  {
    std::vector<HeroWornPiece> pieces;
    // Only the hero wears these suits; any other kind of wearer gets an empty list.
    if (wearerKind != kHeroWorn) return pieces;
    for (EquipmentSuitData* suit : _suits) {
      HeroWornPiece piece;
      piece.attributes = _attributes;
      piece.part = 1;
      // The piece holds a plain pointer to the record, which _suits keeps alive for as long as
      // this source exists.
      piece.ownSuit = HeroSuitEffect{suit->type, suit->value1, suit};
      pieces.push_back(piece);
    }
    return pieces;
  }

 private:
  cocos2d::Vector<EquipmentSuitData*> _suits;
  BaseData* _attributes = nullptr;
};

TEST_F(SkillFxTest, TheShieldRunesBuffReplacesTheShieldAndOnlyTheSecondSuitKindFollowsIt)
{
  overrideGrantBuffs();
  VornBuffManager* buffs = VornBuffManager::getInstance();
  cocos2d::Vector<EquipmentSuitData*> suits;
  suits.pushBack(suitGranting(529, 5941002, 7, 2));
  suits.pushBack(suitGranting(541, 5941003, 11, 3));
  WornSuits wornSuits(suits);
  // The source is a local object, so the fixture's own source has to be set again before the test
  // returns, or the manager would keep a dangling pointer.
  HeroManager::getInstance()->setEquipmentSource(&wornSuits);
  struct Case {
    std::vector<int> runes;
    bool runeBuff;
  };
  for (const Case& c : {Case{{9015}, true}, Case{{}, false}}) {
    SCOPED_TRACE(c.runeBuff ? "rune buff" : "shield");
    // The buff manager is shared by both rounds, so buffs left by the rune round would otherwise
    // be found in the shield round.
    for (int id : {5941001, 5941002, 5941003}) buffs->removeBuff(id, 0);
    castInFight(2018, c.runes);
    // The suits are read again from the source just installed; the size check makes sure that both
    // arrived before the event is judged.
    hero->reloadSuits();
    ASSERT_EQ(hero->getSuits().size(), 2u);
    const int shieldBefore = hero->getSkillShield();
    hero->eventWeaponFx();
    BuffPtr rune = buffs->findBuff(5941001);
    BuffPtr first = buffs->findBuff(5941002);
    BuffPtr second = buffs->findBuff(5941003);
    if (c.runeBuff) {
      ASSERT_NE(rune, nullptr);
      // The rune's numbers are in ten-thousandths: 20000 / 10000 gives 2, and 2550 x 100 / 10000
      // gives 25 because integer division drops the half.
      EXPECT_EQ(rune->timer_value, 20000 / 10000);
      ASSERT_FALSE(rune->target_value.empty());
      EXPECT_EQ(rune->target_value[0], 2550 * 100 / 10000);
      EXPECT_EQ(hero->getSkillShield(), shieldBefore) << "no shield beside the buff";
      EXPECT_EQ(first, nullptr) << "kind 529 comes with the shield only";
    } else {
      // Without the rune the shield itself is raised, and then both suit kinds grant their buffs.
      EXPECT_EQ(rune, nullptr);
      EXPECT_GT(hero->getSkillShield(), 0);
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first->target_value[0], 7);
      EXPECT_EQ(first->stacking_time, 2);
    }
    ASSERT_NE(second, nullptr) << "kind 541 comes either way";
    EXPECT_EQ(second->target_value[0], 11);
    EXPECT_EQ(second->stacking_time, 3);
    clearActors();
  }
  HeroManager::getInstance()->setEquipmentSource(&worn);
}

TEST_F(SkillFxTest, EverySuitOfTheComboKindRaisesTheStrikeCountOfItsEffect)
{
  // From 3, each suit of kind 551 adds one: none is the weapon effect, one the 4-strike, two the 5-strike.
  struct Case {
    int suits;
    const char* file;
    const char* animation;
  };
  for (const Case& c : {Case{0, "fx_weapon", "fx_2017"}, Case{1, "effect_rune_2006_4batter", "trigger"},
                        Case{2, "effect_rune_2006_5batter", "trigger"}}) {
    SCOPED_TRACE(c.suits);
    castInFight(2006);
    cocos2d::Vector<EquipmentSuitData*> suits;
    // The buff id and values are 0, so the kind alone has to raise the count. Each pass makes a
    // separate record, and two alike both count: 3 + 2 = 5.
    for (int i = 0; i < c.suits; ++i) suits.pushBack(suitGranting(551, 0, 0, 0));
    // The suits are set straight on the hero after the cast, not through an equipment source, so
    // they are in place when the event reads them.
    hero->setSuits(suits);
    cocos2d::Node* mount = hero->getMountNode("mount_fx2");
    ASSERT_NE(mount, nullptr);
    hero->eventWeaponFx2();
    const auto effects = effectsOn(mount);
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back(), std::make_pair(std::string(c.file), std::string(c.animation)));
    clearActors();
  }
}

}  // namespace
