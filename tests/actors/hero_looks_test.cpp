// The hero's looks: the dressing of its three views from worn goods, and the werewolf's change of
// form with the day cycle.
#include "../state/StateTestSupport.h"

#include "actors/DayCycle.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "battle/BuffData.h"
#include "battle/BuffSources.h"
#include "battle/VornBuffManager.h"
#include "dungeon/runtime/WeatherSystemManager.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "data/RandomSource.h"
#include "state/GameController.h"
#include "ui/SoundController.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"

#include "cocos2d/app/Application.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/spine/SkeletonDataCache.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include "../support/PlainApplication.h"

namespace {

std::string attachmentOf(spine::SkeletonAnimation* skeleton, const std::string& slot)
{
  if (!skeleton) return "<no view>";
  const spine::spSlot* found = skeleton->findSlot(slot);
  if (!found) return "<no slot>";
  return found->attachment ? found->attachment->name : "";
}

std::string skinOf(spine::SkeletonAnimation* skeleton)
{
  return skeleton && skeleton->getSkeleton()->skin ? skeleton->getSkeleton()->skin->name : "";
}

std::string trackName(spine::SkeletonAnimation* skeleton, int track)
{
  spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
  return entry && entry->animation ? entry->animation->name : "";
}

cocos2d::Vector<GoodsData*> goods(std::initializer_list<int> ids)
{
  cocos2d::Vector<GoodsData*> list;
  for (int id : ids) list.pushBack(EquipmentData::create(1, id, false, true));
  return list;
}

// Sword 10000 with the test's weapon type in its table row.
EquipmentData* swordOfType(int type)
{
  EquipmentManager* goodsTables = EquipmentManager::getInstance();
  cocos2d::ValueMap table = goodsTables->getEquipmentAttributeDict(1);
  table["10000"].asValueMap()["type"] = cocos2d::Value(std::to_string(type));
  goodsTables->overrideTable("equipmentAttribute.plist", std::move(table));
  EquipmentData* sword = EquipmentData::create(1, 10000, false, true);
  goodsTables->forgetTable("equipmentAttribute.plist");
  return sword;
}

class HeroLooks : public ::testing::Test {
 protected:
  void SetUp() override
  {
    GameController::getInstance()->setWhriteToDb(false);
    hero = Hero::createForDisplay(nullptr, 1.0f);
    ASSERT_NE(hero, nullptr);
    hero->initSkeletons();
    ASSERT_NE(hero->getBackSkeleton(), nullptr);
    ASSERT_NE(hero->getFrontSkeleton(), nullptr);
    ASSERT_NE(hero->getSideSkeleton(), nullptr);
  }

  spine::SkeletonAnimation* view(int index) const
  {
    return index == 0 ? hero->getBackSkeleton() : index == 1 ? hero->getFrontSkeleton() : hero->getSideSkeleton();
  }

  Hero* hero = nullptr;
};

}  // namespace

// Goods: 10001 sword_02 of type 0, 20001 helmet_01, 30000 armour_01, 30010 armour_03.
TEST_F(HeroLooks, WornGoodsDressEveryViewInTheirOrder)
{
  const char* const names[] = {"back", "front", "side"};
  struct Case {
    const char* what;
    std::initializer_list<int> worn;
    bool helmetVisible;
    const char* skin;
    const char* weapon;  // the view's name is filled in
    const char* helm;
  };
  const Case cases[] = {
      {"nothing worn", {}, true, "default", "weapon/hero-%s-sword_01", "helm/hero-%s-helm-2983"},
      {"the later armour wins", {10001, 30000, 30010, 20001}, true, "armour_03", "weapon/hero-%s-sword_02", "helm/hero-%s-helmet_01"},
      {"a hidden helmet leaves the hair", {20001, 30000}, false, "armour_01", "weapon/hero-%s-sword_01", "helm/hero-%s-helm-2983"},
  };
  for (const Case& c : cases) {
    hero->setAppearance(1001, 2001, 2983, c.helmetVisible);
    hero->updateEquipView(goods(c.worn));
    for (int v = 0; v < 3; ++v) {
      char weapon[64];
      char helm[64];
      std::snprintf(weapon, sizeof weapon, c.weapon, names[v]);
      std::snprintf(helm, sizeof helm, c.helm, names[v]);
      EXPECT_EQ(skinOf(view(v)), c.skin) << c.what << " " << names[v];
      EXPECT_EQ(attachmentOf(view(v), "hero-weapon"), weapon) << c.what << " " << names[v];
      EXPECT_EQ(attachmentOf(view(v), "hero-helm"), helm) << c.what << " " << names[v];
    }
  }
  // A weapon type outside 1 to 3 counts as 1.
  hero->updateEquipView(goods({10001}));
  EXPECT_EQ(hero->getWeaponType(), 1);
  hero->updateEquipView(goods({10000}));
  EXPECT_EQ(hero->getWeaponType(), 3);
  for (const auto& [type, kept] : {std::pair{4, 1}, std::pair{2, 2}, std::pair{-1, 1}}) {
    cocos2d::Vector<GoodsData*> worn;
    EquipmentData* sword = swordOfType(type);
    ASSERT_NE(sword, nullptr);
    ASSERT_EQ(sword->getEquipType(), type);
    worn.pushBack(sword);
    hero->updateEquipView(worn);
    EXPECT_EQ(hero->getWeaponType(), kept) << "type " << type;
  }
}

TEST_F(HeroLooks, FacePartsAndDirectionsShowTheirView)
{
  hero->setAppearance(1002, 2002, 2985, true);
  EXPECT_EQ(attachmentOf(hero->getFrontSkeleton(), "hero-eye"), "hero-front-eye-1002");
  EXPECT_EQ(attachmentOf(hero->getSideSkeleton(), "hero-mouth"), "hero-side-mouth-2002");
  EXPECT_EQ(attachmentOf(hero->getBackSkeleton(), "hero-helm"), "helm/hero-back-helm-2985");
  EXPECT_EQ(attachmentOf(hero->getBackSkeleton(), "hero-eye"), "<no slot>") << "no face from the back";
  const struct {
    int direction;
    spine::SkeletonAnimation* shown;
    float sign;
  } turns[] = {{0, hero->getBackSkeleton(), 1}, {1, hero->getFrontSkeleton(), 1}, {2, hero->getSideSkeleton(), -1}, {3, hero->getSideSkeleton(), 1}};
  for (const auto& turn : turns) {
    hero->setDirection(turn.direction);
    EXPECT_EQ(hero->getCurrentSkeleton(), turn.shown) << turn.direction;
    for (int v = 0; v < 3; ++v) EXPECT_EQ(view(v)->isVisible(), view(v) == turn.shown) << turn.direction << " view " << v;
    if (turn.shown == hero->getSideSkeleton()) {
      EXPECT_EQ(std::copysign(1.0f, turn.shown->getScaleX()), turn.sign) << turn.direction;
    }
  }
}

// The side view's step sounds play on the dungeon floor only; "change_expression" swaps the eyes.
TEST_F(HeroLooks, SideStepSoundsPlayOnlyInTheDungeonAndTheExpressionSwapsTheEyes)
{
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  GameController* game = GameController::getInstance();
  const int location = game->getLocation();
  for (const int place : {2, 1}) {
    SCOPED_TRACE(place);
    sounds.clear();
    game->setLocation(place);
    hero->onSideEvent(1, "hero_move_left");
    hero->onSideEvent(1, "hero_move_right");
    EXPECT_EQ(sounds, place == 2 ? (std::vector<int>{9, 88}) : std::vector<int>{});
  }
  game->setLocation(location);
  SoundController::setRequestListener({});

  spine::SkeletonAnimation* side = hero->getSideSkeleton();
  const spine::spSlot* eye = side->findSlot("eye");
  const spine::spSlot* heroEye = side->findSlot("hero-eye");
  ASSERT_NE(eye, nullptr);
  ASSERT_NE(heroEye, nullptr);
  hero->onSideEvent(2, "change_expression");
  EXPECT_EQ(attachmentOf(side, "eye"), "race-side-eye2");
  EXPECT_FLOAT_EQ(eye->a, 1.0f);
  EXPECT_FLOAT_EQ(heroEye->a, 0.0f) << "track 2 hides the plain eye";
  hero->onSideEvent(5, "change_expression");
  EXPECT_FLOAT_EQ(eye->a, 0.0f);
  EXPECT_FLOAT_EQ(heroEye->a, 1.0f) << "track 5 shows it again";
}

// The back and front views step as the side view does: "hero_move_left" plays 9 and
// "hero_move_right" 88, on the dungeon floor only.
TEST_F(HeroLooks, BackAndFrontStepSoundsPlayOnlyOnTheDungeonFloor)
{
  struct DungeonFloor : FightScene {
    bool isDungeonPlayed() const override { return true; }
  } floor;
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  for (const bool played : {true, false}) {
    FightScene::install(played ? &floor : nullptr);
    for (spine::SkeletonAnimation* view : {hero->getBackSkeleton(), hero->getFrontSkeleton()}) {
      SCOPED_TRACE(std::string(played ? "dungeon " : "elsewhere ") + (view == hero->getBackSkeleton() ? "back" : "front"));
      sounds.clear();
      view->setAnimation(1, "move", true);
      for (int frame = 0; frame < 60; ++frame) view->update(1.0f / 60);
      EXPECT_EQ(sounds, played ? (std::vector<int>{9, 88, 9, 88}) : std::vector<int>{});
    }
  }
  FightScene::install(nullptr);
  SoundController::setRequestListener({});
}

// After more than four completed idle loops one variation may play: three times in ten, by the
// first draw after the fifth loop.
TEST_F(HeroLooks, TownAndBagIdlesVaryAfterTheirFifthLoopThreeTimesInTen)
{
  spine::SkeletonAnimation* side = hero->getSideSkeleton();
  struct Case {
    int track;
    const char* loop;
  };
  for (const Case& c : {Case{102, "idle1_town"}, Case{202, "idle1_bag"}, Case{302, "idle1_01_town"}}) {
    for (unsigned long long seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::to_string(c.track) + " seed " + std::to_string(seed));
      side->clearTracks();
      side->setAnimation(c.track, c.loop, true);
      RandomSource::getInstance()->seed(seed);
      const bool varies = RandomSource::getInstance()->nextUInt32() % 100 <= 29;
      RandomSource::getInstance()->seed(seed);
      for (int loop = 0; loop < 4; ++loop) hero->onSideComplete(c.track, loop + 1);
      EXPECT_EQ(trackName(side, c.track), c.loop) << "four loops vary nothing";
      hero->onSideComplete(c.track, 5);
      EXPECT_EQ(trackName(side, c.track) != c.loop, varies);
      if (varies) {
        const std::string shown = trackName(side, c.track);
        EXPECT_TRUE(shown.rfind("idle", 0) == 0 && shown != c.loop) << shown;
      }
    }
  }
}

// Goods ids 10000 (weapon-1000, type 3), 20000 (helm 2000), 30000 (armour): the start dressing.
TEST_F(HeroLooks, DisplayHeroesPreviewsAndPlacesFollowTheirOwnRules)
{
  // Creation and the face change dress from goods ids: weapon-<id / 10>, helm <id / 10>.
  hero->updateWeaponView({30000, 10000, 20000});
  EXPECT_EQ(attachmentOf(hero->getSideSkeleton(), "hero-weapon"), "weapon/hero-side-weapon-1000");
  EXPECT_EQ(attachmentOf(hero->getFrontSkeleton(), "hero-helm"), "helm/hero-front-2000");

  // Unchanged looks dress nothing again; a changed one dresses from the worn list.
  hero->setAppearance(1001, 2001, 2983, false);
  hero->updateEquipView(goods({10001, 20001}));
  hero->setWeaponAttachment("weapon-1001");
  hero->setAppearance(1001, 2001, 2983, false);
  EXPECT_EQ(attachmentOf(hero->getSideSkeleton(), "hero-weapon"), "weapon/hero-side-weapon-1001");
  hero->setAppearance(1001, 2001, 2985, false);
  EXPECT_EQ(attachmentOf(hero->getSideSkeleton(), "hero-weapon"), "weapon/hero-side-sword_02");
  EXPECT_EQ(attachmentOf(hero->getSideSkeleton(), "hero-helm"), "helm/hero-side-helm-2985") << "the helmet is hidden";

  // A preview of armour draws the worn helmet whatever the setting and copies the weapon's type as it is.
  EquipmentManager* manager = EquipmentManager::getInstance();
  cocos2d::Vector<GoodsData*> worn = goods({10001, 20001});
  for (GoodsData* piece : worn) ASSERT_TRUE(manager->wearEquipment(dynamic_cast<EquipmentData*>(piece), 0));
  cocos2d::Vector<GoodsData*> armour = goods({30010});
  hero->tryOnEquipment(armour.at(0), true);
  EXPECT_EQ(skinOf(hero->getFrontSkeleton()), "armour_03");
  EXPECT_EQ(attachmentOf(hero->getBackSkeleton(), "hero-helm"), "helm/hero-back-helmet_01");
  EXPECT_EQ(hero->getWeaponType(), 0);
  EXPECT_TRUE(hero->restoreEquipView(armour.at(0)));
  EXPECT_EQ(skinOf(hero->getFrontSkeleton()), "default");
  EXPECT_EQ(attachmentOf(hero->getBackSkeleton(), "hero-helm"), "helm/hero-back-helm-2985");
  EXPECT_EQ(hero->getWeaponType(), 1);
  // The bag page's preview before a piece is worn, and the worn look again after one is taken off.
  EXPECT_TRUE(hero->previewEquipment(armour.at(0)));
  EXPECT_EQ(skinOf(hero->getFrontSkeleton()), "armour_03");
  EXPECT_EQ(attachmentOf(hero->getBackSkeleton(), "hero-helm"), "helm/hero-back-helmet_01");
  EXPECT_TRUE(hero->dressWornEquipment(armour.at(0)));
  EXPECT_EQ(skinOf(hero->getFrontSkeleton()), "default");
  EXPECT_EQ(attachmentOf(hero->getBackSkeleton(), "hero-helm"), "helm/hero-back-helm-2985");
  for (GoodsData* piece : worn) (void)manager->takeOffEquipment(dynamic_cast<EquipmentData*>(piece));

  // Lower heroes are drawn in front.
  hero->setPosition(40.0f, 300.0f);
  EXPECT_EQ(hero->getLocalZOrder(), 100000 - 300);
  hero->setPosition(40.0f, 300.75f);
  EXPECT_EQ(hero->getLocalZOrder(), 99699) << "the integer part of 99699.25";

  // Simplified Chinese shows skin 3306 as 3019, in the caller's string too.
  std::unique_ptr<test_support::PlainApplication> app;
  if (!cocos2d::Application::getInstance()) app = std::make_unique<test_support::PlainApplication>();
  const char* old = std::getenv("VORN_LANGUAGE");
  const std::string kept = old ? old : "";
  for (const auto& [language, shown] : {std::pair{"en", "3306"}, std::pair{"zh-Hant", "3306"}, std::pair{"zh", "3019"}}) {
    setenv("VORN_LANGUAGE", language, 1);
    std::string skin = "3306";
    hero->setSkin(skin);
    EXPECT_EQ(skin, shown) << language;
  }
  if (old) setenv("VORN_LANGUAGE", kept.c_str(), 1);
  else unsetenv("VORN_LANGUAGE");
}

namespace {

// The werewolf race in use with a talent whose buff turns the hero into the wolf.
class WerewolfRace : public FeatureBuffSource {
 public:
  int raceInUse() const override { return 104; }
  std::string raceTalentText() const override { return "9104"; }
  const cocos2d::ValueMap* raceTalent(const std::string& key) const override { return key == "9104" ? &talent : nullptr; }
  cocos2d::ValueMap talent{{"buffid", cocos2d::Value("5040001")}, {"value", cocos2d::Value("")}};
};

// The hero's day cycle as the game installs it: the weather's.
class WeatherCycle : public DayCycle {
 public:
  bool isNight() const override { return WeatherSystemManager::getInstance()->isNight(); }
};

}  // namespace

TEST(HeroForms, NightTurnsTheWerewolfIntoTheWolfAndDayTurnsItBack)
{
  GameController::getInstance()->setWhriteToDb(false);
  // The werewolf's race buff (source 5): effect 208 marks the wolf.
  cocos2d::ValueMap wolfBuff{{"source", cocos2d::Value(5)}, {"timer_type", cocos2d::Value(0)}, {"stacking_time", cocos2d::Value(1)},
                             {"target_type", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(208)})},
                             {"target_value", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(10)})},
                             {"target_value2", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(0)})},
                             {"target_value3", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(0)})}};
  BuffTables::overrideTable(bufftables::tableForBuffId(5040001), cocos2d::ValueMap{{"5040001", cocos2d::Value(wolfBuff)}});
  cocos2d::testing::TestDriver driver;
  auto* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  WerewolfRace features;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  BuffSourceSet sources = buffs->getSources();
  sources.features = &features;
  buffs->setSources(sources);
  buffs->removeRaceBuffs();

  static WeatherCycle cycle;
  DayCycle::install(&cycle);
  WeatherSystemManager* weather = WeatherSystemManager::getInstance();
  DataController::setRaceCurrentHour(0);
  weather->reload();
  weather->updateTime(1);
  ASSERT_FALSE(weather->isNight());

  RaceData race;
  race.race = ZevuziDodOrazeru::kWerewolfRace;
  race.id = 104;
  race.spine = "werewolf";
  Hero* hero = Hero::createForDisplay(&race, 1.0f);
  hero->initSkeletons();
  scene->addChild(hero);
  ASSERT_FALSE(hero->isWolfForm());
  ASSERT_NE(hero->getSideSkeleton()->findSlot("race-side-head"), nullptr) << "the race's own side view";
  hero->checkWerewolfTransform();
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady) << "no change by day";

  // Night falls while the hero fights facing up behind a shield.
  hero->setStatus(Hero::kFighting);
  hero->setDirection(0);
  hero->showBuffShieldAnim();
  ASSERT_NE(hero->getShieldAnim(0), nullptr);
  weather->updateTime(4 * WeatherSystemManager::kWeatherSeconds);
  ASSERT_TRUE(weather->isNight());
  hero->checkWerewolfTransform();
  EXPECT_EQ(hero->getHeroStatus(), Hero::kTransforming);
  EXPECT_TRUE(buffs->getTransformIntoWerewolf());
  // The back view's "transform" lasts 1.2 s; the end comes 0.05 s before.
  EXPECT_FLOAT_EQ(hero->getAttackTimer(), 1.2f);
  ASSERT_NE(hero->getTransformEffect(), nullptr);
  driver.step(66);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kTransforming) << "1.1 s in";
  driver.step(6);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kFighting);
  EXPECT_TRUE(hero->isWolfForm());
  EXPECT_EQ(hero->getSideSkeleton()->findSlot("race-side-head"), nullptr) << "the wolf's side view";
  EXPECT_EQ(hero->getCurrentSkeleton(), hero->getSideSkeleton()) << "a fight goes on from the side";
  EXPECT_LT(hero->getSideSkeleton()->getScaleX(), 0.0f);
  EXPECT_EQ(hero->getDirection(), 0);
  EXPECT_EQ(hero->getTransformEffect(), nullptr) << "the burst leaves when the change ends";
  EXPECT_FLOAT_EQ(hero->getAttackTimer(), 0.05f);
  // The shield went with the old form; showing it again puts a new one on the wolf.
  EXPECT_EQ(hero->getShieldAnim(0), nullptr) << "the shield leaves with the old form";
  hero->showBuffShieldAnim();
  ASSERT_NE(hero->getShieldAnim(0), nullptr);
  EXPECT_EQ(hero->getShieldAnim(0)->getParent(), hero->getCurrentSkeleton()->getMountNode("mount_bottom"));
  hero->hideBuffShieldAnim();
  hero->checkWerewolfTransform();
  EXPECT_EQ(hero->getHeroStatus(), Hero::kFighting) << "a wolf at night stays a wolf";
  // As the dungeon's hero the wolf strikes every 0.55 s before its attack speed, whatever its own pace.
  const float speed = buffs->getAtkSpeed();
  FightScene::setHero(hero);
  EXPECT_FLOAT_EQ(hero->getAttackInterval(1.2f), 0.55f / (1.0f + speed));
  FightScene::setHero(nullptr);
  EXPECT_FLOAT_EQ(hero->getAttackInterval(1.2f), 1.2f / (1.0f + speed)) << "a display hero keeps its pace";

  // Dawn: the cycle wraps to its first weather.
  hero->setStatus(Hero::kReady);
  weather->updateTime(2 * WeatherSystemManager::kWeatherSeconds);
  ASSERT_FALSE(weather->isNight());
  hero->checkWerewolfTransform();
  EXPECT_EQ(hero->getHeroStatus(), Hero::kTransforming);
  EXPECT_FALSE(buffs->getTransformIntoWerewolf());
  driver.step(75);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
  EXPECT_FALSE(hero->isWolfForm());
  EXPECT_NE(hero->getSideSkeleton()->findSlot("race-side-head"), nullptr);
  EXPECT_EQ(hero->getTransformEffect(), nullptr);
  FightScene::setHero(hero);
  EXPECT_FLOAT_EQ(hero->getAttackInterval(1.2f), 1.2f / (1.0f + buffs->getAtkSpeed())) << "by day its own pace";
  FightScene::setHero(nullptr);
  int bursts = 0;
  for (cocos2d::Node* child : hero->getChildren()) bursts += child->getLocalZOrder() == 9999 ? 1 : 0;
  EXPECT_EQ(bursts, 0) << "no burst stays behind on the hero";
  scene->removeAllChildren();
  sources.features = nullptr;
  buffs->setSources(sources);
  buffs->removeRaceBuffs();
  BuffTables::clearOverrides();
}

// The side view's town and fishing sequences: each one-shot animation hands over to what follows
// it, and a later request cancels a pending hand-over.
TEST(HeroTownAnimations, FishingSequencesEndWhereTheirPlaceSays)
{
  GameController::getInstance()->setWhriteToDb(false);
  cocos2d::testing::TestDriver driver;
  auto* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  Hero* hero = Hero::createForDisplay(nullptr, 1.0f);
  hero->initSide(true, true);
  scene->addChild(hero);
  spine::SkeletonAnimation* side = hero->getSideSkeleton();
  ASSERT_NE(side, nullptr);
  const auto playing = [&](int track) {
    spine::spTrackEntry* entry = side->getCurrent(track);
    return entry && entry->animation ? entry->animation->name : std::string();
  };
  struct Sequence {
    void (Hero::*start)();
    int state;
    const char* animation;
    int nextState;
    const char* next;
  };
  // Each animation lasts at most 0.9 s; the steps give it a second.
  const Sequence sequences[] = {
      {&Hero::townHeroCastBack, 104, "cast_back", 113, "cast_back_idle"},
      {&Hero::townHeroForwardCast, 105, "cast_forward", 108, "fishing_idle"},
      {&Hero::townHeroFishCatch, 111, "fish_catch", 103, "cast_idle"},
      {&Hero::townHeroLoseFish, 109, "fish_lost", 103, "cast_idle"},
      {&Hero::vornHeroFishCatch, 128, "vorn_fish_catch", 126, "vorn_fishing_idle"},
      {&Hero::vornHeroLoseFish, 127, "vorn_fish_lost", 126, "vorn_fishing_idle"},
      {&Hero::vornHeroCastBack, 123, "vorn_cast_back", 129, "vorn_cast_back_idle"},
  };
  for (const Sequence& s : sequences) {
    (hero->*s.start)();
    EXPECT_EQ(hero->getAnimationState(), s.state) << s.animation;
    EXPECT_EQ(playing(s.state), s.animation);
    driver.step(60);
    EXPECT_EQ(hero->getAnimationState(), s.nextState) << s.animation;
    EXPECT_EQ(playing(s.nextState), s.next) << s.animation;
  }
  // Casting back and at once readying the rod: the pending idle never comes.
  hero->townHeroCastBack();
  hero->runTownCastIdle();
  driver.step(60);
  EXPECT_EQ(hero->getAnimationState(), 103);
  EXPECT_EQ(playing(103), "cast_idle");
  // A bite already playing is not started again.
  const std::string bite = hero->townHeroFishing();
  EXPECT_TRUE(bite == "fish_took_1" || bite == "fish_took_2") << bite;
  EXPECT_EQ(hero->townHeroFishing(), "");
  // Variants outside 1 to 3 and the touch reaction leave the state as it was.
  hero->runBagIdle();
  for (int variant : {0, 4}) hero->runTownMoveVariant(variant);
  hero->playTouchable();
  EXPECT_EQ(hero->getAnimationState(), 202);
  EXPECT_EQ(playing(100), "touchable");
  hero->runTownMoveVariant(1);
  EXPECT_EQ(playing(301), "move1_03_town");
  // Walking on: a second request only changes the pace; the walk goes on where it was.
  hero->runTownMove(1.0f);
  driver.step(5);
  const float walked = side->getCurrent(101)->time;
  ASSERT_GT(walked, 0.0f);
  hero->runTownMove(2.5f);
  EXPECT_FLOAT_EQ(side->getTimeScale(), 2.5f);
  EXPECT_FLOAT_EQ(side->getCurrent(101)->time, walked) << "not restarted";
  // Any other animation plays at its own pace again.
  hero->runTownIdle();
  EXPECT_FLOAT_EQ(side->getTimeScale(), 1.0f);
  EXPECT_EQ(playing(102), "idle1_town");
  EXPECT_EQ(playing(101), "") << "the walk's track is cleared";
  scene->removeAllChildren();
}

// Side views share the skeleton data the hero manager reads once, as long as the texture cache
// still serves its pages; a new director's context reads it again.
TEST(HeroSideData, SideViewsShareDataReadOnceWhileItsTexturesLast)
{
  GameController::getInstance()->setWhriteToDb(false);
  const auto reads = [] { return spine::SkeletonDataCache::reads("hero_side.json", "hero_side.atlas"); };
  spine::spSkeletonData* first = nullptr;
  for (int context = 0; context < 2; ++context) {
    SCOPED_TRACE(context);
    cocos2d::testing::TestDriver driver;
    const int before = reads();
    Hero* a = Hero::createForDisplay(nullptr, 1.0f);
    Hero* b = Hero::createForDisplay(nullptr, 1.0f);
    ASSERT_TRUE(a && b);
    a->initSkeletons();
    b->initSkeletons();
    ASSERT_TRUE(a->getSideSkeleton() && b->getSideSkeleton());
    EXPECT_EQ(reads(), before + 1) << "one read for every side view of this context";
    spine::spSkeletonData* data = a->getSideSkeleton()->getSkeleton()->data;
    EXPECT_EQ(b->getSideSkeleton()->getSkeleton()->data, data);
    EXPECT_EQ(data, HeroManager::getInstance()->getSideSkeletonData("hero"));
    if (context == 0) first = data;
    else EXPECT_NE(data, first) << "the last context's pages are not drawn from";
  }
}

// A race's side view reads its own files at every build, as its back and front views do.
TEST(HeroSideData, ARacesSideViewReadsItsFilesAtEveryBuild)
{
  GameController::getInstance()->setWhriteToDb(false);
  cocos2d::testing::TestDriver driver;
  RaceData race;
  race.race = 1;
  race.id = 101;
  race.spine = "werewolf";
  const int cached = spine::SkeletonDataCache::reads("werewolf_side.json", "werewolf_side.atlas");
  Hero* a = Hero::createForDisplay(&race, 1.0f);
  Hero* b = Hero::createForDisplay(&race, 1.0f);
  ASSERT_TRUE(a && b);
  a->initSide(true, true);
  b->initSide(true, true);
  ASSERT_TRUE(a->getSideSkeleton() && b->getSideSkeleton());
  ASSERT_NE(a->getSideSkeleton()->findSlot("race-side-head"), nullptr) << "the race's own side view";
  EXPECT_NE(a->getSideSkeleton()->getSkeleton()->data, b->getSideSkeleton()->getSkeleton()->data) << "two readings";
  EXPECT_EQ(spine::SkeletonDataCache::reads("werewolf_side.json", "werewolf_side.atlas"), cached) << "none kept";
}
