// The hero's skeletons as the dressing, the forms and the small reactions use them: every view of
// every race (and the wolf) has the slots of the dressing order, the looks of every goods of the
// equipment table, its face parts, and the animations the hero plays.
#include "cocos2d/base/Value.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/spine/spine-cocos2dx.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using cocos2d::ValueMap;

// One row describes a skeleton family. The prefix starts the file names, while the suffix goes
// inside attachment names, so two rows may share a suffix and still load different files. The
// three numbers end the eye, mouth and hair attachment names.
struct Race {
  const char* prefix;
  const char* suffix;  // "-" and the race name in face attachments
  int eye;
  int mouth;
  int hair;
  // Set when the skeleton must also carry a separate race head; needs a suffix that is not empty,
  // because the name is cut out of it.
  bool raceParts;
};

// The wolf row reuses the werewolf's suffix and face numbers but loads its own wolf_* files, and
// no race head is asked of it.
const Race kRaces[] = {{"hero", "", 1001, 2001, 2983, false},
                       {"werewolf", "-werewolf", 1004, 2004, 2984, true},
                       {"naga", "-naga", 1006, 2006, 2986, true},
                       {"wolf", "-werewolf", 1004, 2004, 2984, false}};
const char* const kViews[] = {"back", "front", "side"};

// Takes the name without extension, so it only suits skeletons whose json and atlas share one base
// name.
spine::SkeletonAnimation* load(const std::string& name)
{
  return spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
}

bool hasAttachment(spine::SkeletonAnimation* skeleton, const std::string& slot, const std::string& name)
{
  return skeleton->getAttachment(slot, name) != nullptr;
}

}  // namespace

TEST(HeroLooksContent, EveryViewHasTheDressingSlotsAndTheLooksOfEveryGoods)
{
  cocos2d::testing::TestDriver driver;
  const ValueMap goods = cocos2d::FileUtils::getInstance()->getValueMapFromFile("equipmentAttribute.plist");
  // An empty table would leave the three sets empty, and the loops over them below would pass
  // without checking anything.
  ASSERT_FALSE(goods.empty());
  // Sets, so goods that share a skin are looked up once per skeleton.
  std::set<std::string> weapons;
  std::set<std::string> helmets;
  std::set<std::string> armours;
  for (const auto& [id, row] : goods) {
    const std::string skin = row.asValueMap().at("skin").asString();
    // Weapons, helmets and armour are drawn (the 21..28 class bands are parts 1..8 too).
    const int part = std::stoi(id) / 10000 % 20;
    // Id 230001 gives 23, then 23 % 20 = 3, so it counts as armour just as 30001 does. Other parts
    // are skipped.
    if (part == 1) weapons.insert(skin);
    if (part == 2) helmets.insert(skin);
    if (part == 3) armours.insert(skin);
  }
  for (const Race& race : kRaces) {
    for (const char* view : kViews) {
      const std::string name = std::string(race.prefix) + "_" + view;
      spine::SkeletonAnimation* skeleton = load(name);
      // A fatal check, since the pointer is used right below; one skeleton that fails to load also
      // ends the checks of the remaining races and views.
      ASSERT_NE(skeleton, nullptr) << name;
      for (const char* slot : {"hero-weapon", "hero-helm", "faqiu_left", "faqiu_right", "mount_bottom", "mount_center", "mount_icon",
                               "mount_fx1", "mount_fx2"}) {
        EXPECT_NE(skeleton->findSlot(slot), nullptr) << name << " " << slot;
      }
      for (const std::string& weapon : weapons) {
        // The name holds the view but no race, so the werewolf, naga and wolf files must use the
        // same "hero-" names as the hero's.
        EXPECT_TRUE(hasAttachment(skeleton, "hero-weapon", std::string("weapon/hero-") + view + "-" + weapon)) << name << " " << weapon;
      }
      for (const std::string& helmet : helmets) {
        EXPECT_TRUE(hasAttachment(skeleton, "hero-helm", std::string("helm/hero-") + view + "-" + helmet)) << name << " " << helmet;
      }
      // Armour is a whole skin of the skeleton, not an attachment in one slot as weapons and
      // helmets are.
      for (const std::string& armour : armours) EXPECT_TRUE(skeleton->setSkin(armour)) << name << " " << armour;
      // Leaves the last armour's skin, so that the lookups below start from the default one.
      EXPECT_TRUE(skeleton->setSkin("default")) << name;
      // Hair lives in the helmet slot, and a slot shows one attachment at a time, so a helmet
      // takes the hair's place. For the naga's front view the name is
      // helm/hero-front-helm-naga-2986.
      const std::string hair = std::string("helm/hero-") + view + "-helm" + race.suffix + "-" + std::to_string(race.hair);
      EXPECT_TRUE(hasAttachment(skeleton, "hero-helm", hair)) << name << " " << hair;
      // No eyes or mouth are asked of the back view.
      if (std::string(view) != "back") {
        const std::string face = std::string("hero-") + view + race.suffix;
        // For the werewolf's side view this is hero-side-werewolf-eye-1004.
        EXPECT_TRUE(hasAttachment(skeleton, "hero-eye", face + "-eye-" + std::to_string(race.eye))) << name;
        EXPECT_TRUE(hasAttachment(skeleton, "hero-mouth", face + "-mouth-" + std::to_string(race.mouth))) << name;
      }
      for (const char* orb : {"wuqiu-01", "ice-01", "thunder-01", "poison-01", "wind-01"}) {
        // Both orb slots need the picture; the message names the orb but not which side lacks it.
        EXPECT_TRUE(hasAttachment(skeleton, "faqiu_left", orb) && hasAttachment(skeleton, "faqiu_right", orb)) << name << " " << orb;
      }
      if (race.raceParts) {
        // Adding 1 skips the suffix's leading dash: "-naga" becomes "naga", giving
        // race-front-naga-head. With an empty suffix this would step past the string's end, so
        // raceParts must stay false there.
        const std::string part = std::string("race-") + view + "-" + (race.suffix + 1) + "-head";
        EXPECT_TRUE(hasAttachment(skeleton, std::string("race-") + view + "-head", part)) << name;
      }
      for (const char* animation : {"idle", "idle2", "move", "attack1", "attack2", "attack3", "dead", "transform", "happy", "sit_idle",
                                    "sit_drink", "dance1", "touchable", "touchable_end"}) {
        EXPECT_NE(skeleton->findAnimation(animation), nullptr) << name << " " << animation;
      }
    }
  }
  // The town, bag and fishing animations are asked of the hero's side view alone.
  spine::SkeletonAnimation* side = load("hero_side");
  ASSERT_NE(side, nullptr);
  EXPECT_NE(side->findBone("splash"), nullptr) << "where the fishing line meets the water";
  for (const char* animation : {"move1_town", "move1_01_town", "move1_02_town", "move1_03_town", "idle1_town", "idle1_01_town", "sleep_town",
                                "idle1_bag", "cast_idle", "cast_back", "cast_back_idle", "cast_forward", "fish_took_1", "fish_took_2",
                                "fishing_idle", "fish_lost", "fish_catch", "fish_took", "vorn_cast_idle", "vorn_cast_back",
                                "vorn_cast_back_idle", "vorn_cast_forward", "vorn_fish_took_1", "vorn_fish_took_2",
                                "vorn_fishing_idle", "vorn_fish_lost", "vorn_fish_catch", "vorn_fish_took"}) {
    EXPECT_NE(side->findAnimation(animation), nullptr) << animation;
  }
}

TEST(HeroLooksContent, TheHerosEffectsHaveTheirAnimationsAndSkins)
{
  cocos2d::testing::TestDriver driver;
  struct Effect {
    // The json and atlas are named separately because their base names can differ, as with
    // fx_buff_hp.json and fx_hero_buff_hp.atlas, which load() could not open.
    const char* json;
    const char* atlas;
    std::vector<const char*> animations;
    // An empty list means no skin is checked for that effect.
    std::vector<const char*> skins;
  };
  const Effect effects[] = {
      {"fx_transform.json", "fx_transform.atlas", {"transform"}, {}},
      {"fx_buff_hp.json", "fx_hero_buff_hp.atlas", {"fx_buff_blood_back", "fx_buff_blood_cover"}, {"blood", "magic"}},
      {"fx_buff_levelup.json", "fx_hero_buff_leveup.atlas", {"fx_buff_levelup"}, {"1", "2"}},
      {"effect_allmap_111.json", "effect_allmap_111.atlas", {"trigger"}, {}},
  };
  for (const Effect& effect : effects) {
    spine::SkeletonAnimation* skeleton = spine::SkeletonAnimation::createWithFile(effect.json, effect.atlas, 1.0f);
    ASSERT_NE(skeleton, nullptr) << effect.json;
    for (const char* animation : effect.animations) EXPECT_NE(skeleton->findAnimation(animation), nullptr) << effect.json << " " << animation;
    for (const char* skin : effect.skins) EXPECT_TRUE(skeleton->setSkin(skin)) << effect.json << " " << skin;
  }
}
