// The battle rules, the goods and the hero records wired together on the game's own tables: worn
// suits reach the buff sums, skills and runes reach the hero's recomputation, buff items work.
#include "app/GameWiring.h"
#include "actors/Hero.h"
#include "bag/HeroPanel.h"
#include "battle/BattlePort.h"
#include "battle/Skill.h"
#include "actors/ActorDeeds.h"
#include "actors/DayCycle.h"
#include "actors/FightScene.h"
#include "battle/BattleRules.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "data/ValueLookup.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/WeatherSystemManager.h"
#include "hero/HeroData.h"
#include "hero/EquipmentHeroSource.h"
#include "hero/HeroFigure.h"
#include "hero/HeroGoodsPanel.h"
#include "hero/HeroManager.h"
#include "dungeon/runtime/HeroRecords.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "items/EquipmentSuitData.h"
#include "items/GoodsRun.h"
#include "items/ItemEffects.h"
#include "modes/EndlessRules.h"
#include "quests/ActivityManager.h"
#include "state/GameController.h"
#include "town/TownsNPCManager.h"
#include "pets/CherubDataManager.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/ShopWiring.h"
#include "hero/FashionManager.h"
#include "../battle/BattleTestSupport.h"
#include "../support/HostileTables.h"

#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

constexpr int kTown = 1;

class Wiring : public ::testing::Test {
 protected:
  void SetUp() override
  {
    RandomSource::getInstance()->seed(20261219);
    std::filesystem::remove(DataController::getSavePath());
    ASSERT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
    GameController* game = GameController::getInstance();
    game->setWhriteToDb(true);
    game->setUseTempTable(false);
    game->initRootTable();
    game->createDefaultTable();
    game->updateTable();
    game->setLocation(kTown);
    game->setChooseVornMode(1);
    game->setBagPageCount(2);
    GameWiring::install();
    buffs()->resetForTests();
    heroes()->nowLevel = 1;
    heroes()->nowExp = 0;
    // As the loading screen's steps 5 and 6 do.
    ASSERT_TRUE(goods()->createTables());
    ASSERT_TRUE(goodsrun::openTables());
    BattleRules::setUpSaveData();
    HeroRecords::createTables();
    HeroRecords::loadForTown();
  }

  static VornBuffManager* buffs() { return VornBuffManager::getInstance(); }
  static EquipmentManager* goods() { return EquipmentManager::getInstance(); }
  static SkillManager* skills() { return SkillManager::getInstance(); }
  static HeroManager* heroes() { return HeroManager::getInstance(); }

  static EquipmentData* addEquipment(int goodsId)
  {
    EXPECT_TRUE(goods()->addGoods(1, goods()->createGoodsData(1, goodsId, true, false), true)) << goodsId;
    for (GoodsData* piece : goods()->getGoodsVec(0)) {
      auto* equipment = dynamic_cast<EquipmentData*>(piece);
      if (equipment && piece->getGoodsId() == goodsId && !equipment->isWorn()) return equipment;
    }
    ADD_FAILURE() << "no " << goodsId << " in the bag";
    return nullptr;
  }
  static ItemData* addItem(int goodsId, int count)
  {
    GoodsData* item = goods()->createGoodsData(1, goodsId, true, false);
    item->setHaveNumRaw(count);
    EXPECT_TRUE(goods()->addGoods(1, item, true)) << goodsId;
    return goods()->findBagItem(goodsId, false);
  }
  // Uses the item; the reports its callback got and the last one.
  static std::pair<int, bool> use(ItemData* item)
  {
    std::pair<int, bool> outcome{0, false};
    item->use(
        [&outcome](bool value) {
          ++outcome.first;
          outcome.second = value;
        },
        false);
    return outcome;
  }
  static int tableInt(const char* file, int row, const char* key, int level = 0)
  {
    const cocos2d::ValueMap table = cocos2d::FileUtils::getInstance()->getValueMapFromFile(file);
    const cocos2d::ValueMap& entry = table.at(std::to_string(row)).asValueMap();
    if (level == 0) return entry.at(key).asInt();
    return entry.at(std::to_string(level)).asValueMap().at(key).asInt();
  }
};

TEST_F(Wiring, ATwoPieceSuitWornGrantsItsBuffToTheSumsAndTakingOnePieceOffRemovesIt)
{
  // Goods 10010 and 30010 form suit 3 of two pieces; its record 504 grants buff 5080504 whose
  // maximum-health effect takes the record's first value.
  const int bonus = tableInt("suitSkill.plist", 504, "Value1");
  EquipmentData* blade = addEquipment(10010);
  EquipmentData* armour = addEquipment(30010);
  ASSERT_TRUE(blade && armour);
  for (EquipmentData* worn : goods()->getWearEquipments(0)) {
    ASSERT_TRUE(goods()->takeOffEquipment(worn));
  }
  const int baseMaxHp = heroes()->getMaxHp();

  goods()->wearEquipment(blade, 0);
  EXPECT_EQ(buffs()->findBuff(5080504), nullptr) << "one piece of two";
  goods()->wearEquipment(armour, 0);
  ASSERT_NE(buffs()->findBuff(5080504), nullptr);
  EXPECT_EQ(buffs()->getMaxHp(), static_cast<float>(bonus));
  // The pieces' own hit points count beside the suit's bonus.
  const int piecesHp = EquipmentHeroSource::pieceOf(blade).attributes->hp + EquipmentHeroSource::pieceOf(armour).attributes->hp;
  EXPECT_EQ(heroes()->getMaxHp(), baseMaxHp + piecesHp + bonus);

  // The stored buff list is reloaded at the next launch and the suit is read again, not doubled.
  ASSERT_TRUE(buffs()->saveBuffs());
  BattleRules::setUpSaveData();
  EXPECT_EQ(buffs()->getMaxHp(), static_cast<float>(bonus));

  ASSERT_TRUE(goods()->takeOffEquipment(armour));
  EXPECT_EQ(buffs()->findBuff(5080504), nullptr);
  EXPECT_EQ(buffs()->getMaxHp(), 0.0f);
}

TEST_F(Wiring, ALearnedSkillAndTheRuneInUseChangeTheRecomputedHero)
{
  // A hero of level 20 or so, wearing nothing: the skill points follow the hero's level.
  for (EquipmentData* worn : goods()->getWearEquipments(0)) {
    ASSERT_TRUE(goods()->takeOffEquipment(worn));
  }
  ASSERT_TRUE(heroes()->addExp(60000));
  const int level = heroes()->nowLevel;
  ASSERT_GT(level, 1);
  skills()->refreshSkillPoints();
  EXPECT_EQ(skills()->getSkillPoints(), level);

  const int defence = tableInt("heroAttribute.plist", level, "defence");
  EXPECT_EQ(heroes()->getUseData()->defence, defence);

  // Skill 1002 at level 1 adds ceil(v / 100 * defence).
  ASSERT_TRUE(skills()->upgradeSkill(1, skills()->getSkillData(1002)));
  heroes()->updateHeroAttribute(true);
  const int v = tableInt("skilllvup.plist", 1002, "attribute1", 1);
  const int withSkill = defence + static_cast<int>(std::ceil(v / 100.0 * defence));
  EXPECT_EQ(heroes()->getUseData()->defence, withSkill);

  // Skill 2003 learned with its rune 3005 in use: defence grows by the rune's 1024 value / 10000.
  ASSERT_TRUE(skills()->upgradeSkill(1, skills()->getSkillData(2003)));
  RunesData* rune = skills()->getRunesOfSkill(2003).at(0);
  skills()->unlockRune(1, rune);
  heroes()->updateHeroAttribute(true);
  EXPECT_EQ(heroes()->getUseData()->defence, withSkill) << "a learned rune not in use adds nothing";
  skills()->selectRune(1, rune, 2003);
  heroes()->updateHeroAttribute(true);
  const cocos2d::ValueMap runes = cocos2d::FileUtils::getInstance()->getValueMapFromFile("rune.plist");
  const cocos2d::ValueMap& first = runes.at("3005").asValueMap().at("1").asValueMap();
  ASSERT_EQ(first.at("value_type").asValueVector().at(0).asInt(), 1024);
  const float r = static_cast<float>(first.at("value").asValueVector().at(0).asInt()) / 10000.0f;
  const int expected = static_cast<int>(static_cast<float>(withSkill) + static_cast<float>(withSkill) * r);
  ASSERT_GT(expected, withSkill) << "the fixture must show the rune";
  EXPECT_EQ(heroes()->getUseData()->defence, expected);
}

TEST_F(Wiring, BuffResetAndCherubItemsApplyAndAreConsumed)
{
  // Type 7: its buff is added once and the tonic consumed; a second while it lasts refuses.
  ItemData* tonic = addItem(90005, 2);
  ASSERT_NE(tonic, nullptr);
  EXPECT_EQ(use(tonic), std::make_pair(1, true));
  EXPECT_NE(buffs()->findBuff(5090001), nullptr);
  EXPECT_EQ(goods()->getItemCount(90005), 1);
  EXPECT_EQ(use(tonic), std::make_pair(1, false));
  EXPECT_NE(ItemEffects::lastRefusal().find("already active"), std::string::npos) << ItemEffects::lastRefusal();
  EXPECT_EQ(goods()->getItemCount(90005), 1);

  // Type 10 gives every skill point back.
  ASSERT_TRUE(heroes()->addExp(200));
  skills()->refreshSkillPoints();
  const int points = skills()->getSkillPoints();
  ASSERT_TRUE(skills()->upgradeSkill(1, skills()->getSkillData(1001)));
  ItemData* reset = addItem(90008, 1);
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(use(reset), std::make_pair(1, true));
  EXPECT_EQ(skills()->getSkillData(1001)->getLevel(), 0);
  skills()->refreshSkillPoints();
  EXPECT_EQ(skills()->getSkillPoints(), points);
  EXPECT_EQ(goods()->getItemCount(90008), 0);

  // A cherub item hatches the cherub its reward value names, saved at once.
  ItemData* cherub = addItem(90013, 1);
  ASSERT_NE(cherub, nullptr);
  const int hatched = std::atoi(cherub->getRewardValue().c_str());
  CherubDataManager::resetInstance();
  EXPECT_EQ(use(cherub), std::make_pair(1, true));
  EXPECT_EQ(goods()->getItemCount(90013), 0);
  ASSERT_EQ(CherubDataManager::getInstance()->getCherubs().size(), 1u);
  EXPECT_EQ(CherubDataManager::getInstance()->getCherubs()[0]->id, hatched);
  ASSERT_TRUE(CherubDataManager::getInstance()->loadFromDb());
  EXPECT_EQ(CherubDataManager::getInstance()->getCherubs().size(), 1u) << "the hatched cherub was saved";
}

// Items 7, 8 and 9 each add their own buff (5090001-5090003), and are refused, unspent, while an
// item plus of the same type is in use.
TEST_F(Wiring, EachBuffItemAddsItsOwnBuffUnlessAPlusOfItsTypeIsInUse)
{
  struct Case {
    int goodsId;
    int plusId;  // the item plus of the same item type
    int buffId;
  };
  const Case cases[] = {{90005, 110010, 5090001}, {90006, 110020, 5090002}, {90007, 110030, 5090003}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goodsId);
    buffs()->resetForTests();
    ItemData* item = addItem(c.goodsId, 2);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(DataController::excSqlVec({{"delete from " + EquipmentManager::itemPlusTableName() + " ;", {}},
                                           {"insert into " + EquipmentManager::itemPlusTableName() +
                                                " (one, two, three) values (?, 0, 0) ;",
                                            {std::to_string(c.plusId)}}}));
    goods()->loadItemPlusUse(1);
    ASSERT_EQ(goods()->getGoodsVec(3).size(), 1u);
    EXPECT_EQ(use(item), std::make_pair(1, false));
    EXPECT_EQ(goods()->getItemCount(c.goodsId), 2) << "refused before it was spent";
    EXPECT_EQ(buffs()->findBuff(c.buffId), nullptr);
    ASSERT_TRUE(goods()->clearItemPlusUse());
    goods()->loadItemPlusUse(1);
    EXPECT_EQ(use(item), std::make_pair(1, true));
    EXPECT_EQ(goods()->getItemCount(c.goodsId), 1);
    for (const int other : {5090001, 5090002, 5090003}) {
      EXPECT_EQ(buffs()->findBuff(other) != nullptr, other == c.buffId) << other;
    }
  }
  buffs()->resetForTests();
}

TEST_F(Wiring, APetEggGivesThePetOfItsTypeWhichGoesToWarAsTheFirstPet)
{
  PetManager::dropTables();
  ASSERT_TRUE(PetManager::getInstance()->createAndUpgradeTables());
  GameController::getInstance()->setUnlockPet(false);
  const size_t queued = TownsNPCManager::getInstance()->unlockQueue().size();
  ItemData* egg = addItem(90012, 1);  // item type 101: the fox
  ASSERT_NE(egg, nullptr);
  EXPECT_EQ(use(egg), std::make_pair(1, true));
  // The first pet opens the pet feature and queues its popup (no scene shows it here).
  EXPECT_TRUE(GameController::getInstance()->getUnlockPet());
  ASSERT_EQ(TownsNPCManager::getInstance()->unlockQueue().size(), queued + 1);
  EXPECT_EQ(TownsNPCManager::getInstance()->unlockQueue().back(), UNLOCK_PET);
  EXPECT_EQ(goods()->getItemCount(90012), 0);
  ASSERT_NE(PetManager::getInstance()->getBattlePet(), nullptr);
  EXPECT_EQ(PetManager::getInstance()->getBattlePet()->getPetId(), 101);
  ASSERT_TRUE(PetManager::getInstance()->loadPets(false));
  EXPECT_EQ(PetManager::getInstance()->getPetCount(), 1) << "in the save";
  PetManager::getInstance()->resetForTests();
}

// The battle pet's skills reach the buff rules: refreshing the hero outside a fight grants the
// hero buff of skill 1091 and the pet buff of skill 1145 with the skill's first two values of its
// level as the record's first values; taking the pet's skill away takes the hero buff off.
TEST_F(Wiring, TheBattlePetsSkillsGrantTheirBuffsWhenTheHeroIsRefreshedOutsideAFight)
{
  constexpr int kHeroGrant = 5001950, kPetGrant = 5001951;
  battletest::putRows({{kHeroGrant, battletest::Row(0, 0, 0, 6, {54}, {5})},
                       {kPetGrant, battletest::Row(0, 0, 0, 0, {51}, {1}, {1})}});
  PetManager::dropTables();
  PetManager* pets = PetManager::getInstance();
  ASSERT_TRUE(pets->createAndUpgradeTables());
  cocos2d::ValueMap petList = pets->getPetListValues();
  cocos2d::ValueMap& fox = petList.at("102").asValueMap();
  fox["skills"] = cocos2d::ValueVector{cocos2d::Value(1091), cocos2d::Value(1012), cocos2d::Value(1013),
                                       cocos2d::Value(1015), cocos2d::Value(1145)};
  pets->setPetList(petList);
  cocos2d::ValueMap skills = cocos2d::FileUtils::getInstance()->getValueMapFromFile("petSkill.plist");
  const auto row = [](int buff, int value1, int growth1, int value2, int growth2) {
    cocos2d::ValueMap r;
    r["type"] = 0;
    r["maxlevel"] = 10;
    r["buffid_1"] = buff;
    r["skillvalue_1"] = value1;
    r["skillgrowvalue_1"] = growth1;
    r["skillvalue_2"] = value2;
    r["skillgrowvalue_2"] = growth2;
    return r;
  };
  skills["1091"] = row(kHeroGrant, 0, 0, 0, 0);
  skills["1145"] = row(kPetGrant, 10, 1, 200, 10);
  pets->setSkillTable(skills);
  Pet* pet = pets->obtainPet(102, false);
  ASSERT_NE(pet, nullptr);
  ASSERT_EQ(pets->getBattlePet(), pet);
  for (PetSkillData* skill : pet->getPetData()->skills) {
    if (skill->getSkillId() == 1091) skill->setLevel(1);
    if (skill->getSkillId() == 1145) skill->setLevel(3);
  }

  heroes()->updateHeroAttribute(false);
  const BuffPtr heroGrant = buffs()->findBuff(kHeroGrant);
  ASSERT_NE(heroGrant, nullptr) << "skill 1091 puts its buff on the hero";
  EXPECT_EQ(heroGrant->source, 6);
  EXPECT_EQ(buffs()->getCritical(), 5);
  BuffPtr petGrant;
  for (const BuffPtr& buff : buffs()->getPetBuffs()) {
    if (buff->id == kPetGrant) petGrant = buff;
  }
  ASSERT_NE(petGrant, nullptr) << "skill 1145 puts its buff on the pet";
  EXPECT_EQ(petGrant->target_value[0], 10 + (3 - 1) * 1);
  EXPECT_EQ(petGrant->target_value2[0], 200 + (3 - 1) * 10);

  for (PetSkillData* skill : pet->getPetData()->skills) {
    if (skill->getSkillId() == 1091) skill->setLevel(0);
  }
  heroes()->updateHeroAttribute(false);
  EXPECT_EQ(buffs()->findBuff(kHeroGrant), nullptr) << "a skill at level 0 grants nothing";
  EXPECT_EQ(buffs()->getCritical(), 0);

  PetManager::dropTables();  // the next manager reads the bundle's tables again
  BuffTables::clearOverrides();
}

// The race in use reaches the buff manager: its talents with their table values, and for the
// werewolf the wolf flag, which only the night's refresh sets and the day's removal clears.
TEST_F(Wiring, TheRaceInUseGrantsItsTalentsAndTheWerewolfFlagComesOnlyAtNight)
{
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  ASSERT_TRUE(races->createTables());
  ASSERT_TRUE(races->loadRaces());
  WeatherSystemManager* weather = WeatherSystemManager::getInstance();
  const cocos2d::ValueMap talents = cocos2d::FileUtils::getInstance()->getValueMapFromFile("raceTalent.plist");
  const auto talentBuff = [&talents](const char* key) { return talents.at(key).asValueMap().at("buffid").asInt(); };

  weather->setWeather(1);
  races->unlockRace(104);
  races->setRaceInUse(104);
  ASSERT_NE(races->getSetOffRace(), nullptr);
  EXPECT_EQ(buffs()->findBuff(talentBuff("4001")), nullptr) << "a werewolf's talents wait for the night";
  EXPECT_FALSE(buffs()->getTransformIntoWerewolf());

  weather->setWeather(5);
  buffs()->refreshRaceBuffs();
  const BuffPtr strength = buffs()->findBuff(talentBuff("4001"));
  ASSERT_NE(strength, nullptr);
  // "10,5": the first value of each of the buff's two entries.
  EXPECT_EQ(strength->target_value, (std::vector<int>{10, 5}));
  EXPECT_EQ(strength->source, 5);
  EXPECT_NE(buffs()->findBuff(talentBuff("4002")), nullptr);
  EXPECT_TRUE(buffs()->getTransformIntoWerewolf());

  weather->setWeather(1);
  buffs()->removeRaceBuffs();
  EXPECT_FALSE(buffs()->getTransformIntoWerewolf());
  EXPECT_EQ(buffs()->findBuff(talentBuff("4001")), nullptr);

  // Another race's talents come at once, by day, and set no wolf. The dungeon's hero takes the
  // naga's look and its learned skills go back to level 0.
  Hero* hero = Hero::create();
  ASSERT_NE(hero, nullptr);
  GameLogic::getInstance()->setHero(hero);
  SkillData* learned = skills()->getSkillData(2001);
  ASSERT_NE(learned, nullptr);
  learned->setLevel(1);
  // A stale face and stale attributes: the race change puts on the plain face, saves it, and
  // recomputes the attributes, the attack timer starting again at the use data's speed.
  ASSERT_TRUE(heroes()->setHeroModel(1002, 2984, 2002));
  HeroData* use = heroes()->getUseData();
  ASSERT_NE(use, nullptr);
  const int staleAttack = -12345;
  use->atk = staleAttack;
  races->unlockRace(106);
  races->setRaceInUse(106);
  ASSERT_NE(hero->getRaceData(), nullptr);
  EXPECT_EQ(hero->getRaceData()->id, 106);
  use = heroes()->getUseData();
  ASSERT_NE(use, nullptr);
  EXPECT_NE(use->atk, staleAttack) << "the attributes are recomputed";
  EXPECT_GT(use->speed, 0.0f);
  EXPECT_FLOAT_EQ(hero->getAttackTimer(), use->speed);
  heroes()->loadHeroModel();
  EXPECT_EQ(heroes()->modelEye, 1001);
  EXPECT_EQ(heroes()->modelMouth, 2001);
  EXPECT_EQ(heroes()->modelHelm, 2983);
  EXPECT_EQ(skills()->getSkillData(2001)->getLevel(), 0);
  const BuffPtr pearl = buffs()->findBuff(talentBuff("6001"));
  ASSERT_NE(pearl, nullptr);
  EXPECT_EQ(pearl->target_value, (std::vector<int>{15, 3}));
  EXPECT_FALSE(buffs()->getTransformIntoWerewolf());
  // Back to the player's own race, its record in the tavern's list: the default look (race 0).
  races->unlockRace(ZevuziDodOrazeru::kDefaultRaceId);
  ASSERT_NE(races->getRaceById(ZevuziDodOrazeru::kDefaultRaceId), nullptr);
  ASSERT_EQ(races->getRaceById(ZevuziDodOrazeru::kDefaultRaceId)->race, 1);
  races->setRaceInUse(ZevuziDodOrazeru::kDefaultRaceId);
  EXPECT_EQ(hero->getRaceData(), nullptr);
  GameLogic::getInstance()->removeHero();
  cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();  // no play hero stays behind
  ASSERT_EQ(FightScene::hero(), nullptr);
}

}  // namespace

namespace {

// The battle, goods and hero areas read the game above them only through what the wiring
// installs: without it the battle screen has no hero, saved suit skills find no record and the
// hero screens get no figure and no goods panel.
TEST_F(Wiring, TheLowerAreasReadTheGameThroughWhatTheWiringInstalled)
{
  ASSERT_NE(BattlePort::installed(), nullptr);
  EXPECT_FALSE(BattlePort::get().hasHero()) << "no hero in play";
  EXPECT_FALSE(BattlePort::get().battlePet().has_value());
  EXPECT_FALSE(ItemEffects::heroStatus().has_value());

  // Suit record 504, as a saved running skill of type 3 names it.
  Skill* suitSkill = Skill::createFromRow({{"skill_type", "3"}, {"data_id", "504"}});
  ASSERT_NE(suitSkill, nullptr);
  EXPECT_NE(dynamic_cast<EquipmentSuitData*>(suitSkill->getSource()), nullptr);
  EXPECT_EQ(Skill::sourceIdOf(Skill::kSuitSource, suitSkill->getSource()), 504);

  HeroFigure* figure = HeroFigure::createForDisplay();
  ASSERT_NE(figure, nullptr);
  EXPECT_NE(dynamic_cast<Hero*>(figure->figureNode()), nullptr);
  EXPECT_EQ(HeroFigure::playHero(), nullptr);
  HeroGoodsPanel* panel = HeroGoodsPanel::create(figure);
  ASSERT_NE(panel, nullptr);
  auto* heroPanel = dynamic_cast<HeroPanel*>(panel->panelNode());
  ASSERT_NE(heroPanel, nullptr);
  EXPECT_EQ(heroPanel->getHero(), figure->figureNode());
}

// The battle screen's skill bar reads the dungeon hero's battle skills: the learnt kind-11 ones,
// in the skill list's order; without a hero the same rule reads the skill list.
TEST_F(Wiring, TheBattleBarListsTheHerosLearntBattleSkillsOnly)
{
  std::vector<SkillData*> learnt;
  int unlearnt = 0, otherKind = 0;
  for (SkillData* skill : skills()->getSkills()) {
    if (skill->getKind() == 11) {
      const bool learn = (learnt.size() + static_cast<size_t>(unlearnt)) % 2 == 0;
      skill->setLevel(learn ? 1 : 0);
      if (learn) learnt.push_back(skill);
      else ++unlearnt;
    } else if (skill->getLevel() > 0) {
      ++otherKind;
    }
  }
  ASSERT_GE(learnt.size(), 1u);
  ASSERT_GE(unlearnt, 1);
  if (otherKind == 0) {
    for (SkillData* skill : skills()->getSkills()) {
      if (skill->getKind() != 11) {
        skill->setLevel(1);
        break;
      }
    }
  }
  EXPECT_EQ(BattlePort::get().battleSkills(), learnt) << "no hero: the skill list";
  HeroFigure* figure = HeroFigure::createForDisplay();
  ASSERT_NE(figure, nullptr);
  auto* hero = dynamic_cast<Hero*>(figure->figureNode());
  ASSERT_NE(hero, nullptr);
  FightScene::setHero(hero);
  const cocos2d::Vector<SkillData*> own = hero->getBattleSkillArray();
  EXPECT_EQ(std::vector<SkillData*>(own.begin(), own.end()), learnt);
  EXPECT_EQ(BattlePort::get().battleSkills(), learnt) << "the hero's list";
  FightScene::setHero(nullptr);
}

// The bar's cast is the hero's paid cast even while the bar shows a free cast: a level-0 skill is
// refused and the mana is paid, the cast plays at the plain speed.
TEST_F(Wiring, TheBattleBarsCastIsPaidWhateverTheBarShows)
{
  SkillData* skill = nullptr;
  for (SkillData* candidate : skills()->getSkills()) {
    if (candidate->getKind() == 11 && candidate->getSkillId() == 2010) skill = candidate;
  }
  ASSERT_NE(skill, nullptr);
  HeroFigure* figure = HeroFigure::createForDisplay();
  ASSERT_NE(figure, nullptr);
  auto* hero = dynamic_cast<Hero*>(figure->figureNode());
  ASSERT_NE(hero, nullptr);
  FightScene::setHero(hero);
  hero->setStatus(3);
  HeroManager::getInstance()->nowMp = hero->getMaxMp();
  skill->setLevel(0);
  EXPECT_FALSE(BattlePort::get().useSkill(2010, true, false, true)) << "level 0 is cast only free";
  skill->setLevel(1);
  const int mp = HeroManager::getInstance()->nowMp;
  ASSERT_GT(skill->getMpCost(), 0);
  ASSERT_GE(mp, skill->getMpCost());
  EXPECT_TRUE(BattlePort::get().useSkill(2010, true, false, true));
  EXPECT_EQ(HeroManager::getInstance()->nowMp, mp - skill->getMpCost()) << "paid";
  FightScene::setHero(nullptr);
}

// Type 24: the supply item unlocks the paid supplies as their purchase does, the item spent in the
// same save; once they are unlocked it is refused and kept.
TEST_F(Wiring, TheSupplyItemUnlocksThePaidSuppliesAndIsSpentWithTheUnlock)
{
  ExploreSupplyManager::resetData();
  ExploreSupplyManager::getInstance()->createTable();
  ASSERT_EQ(ExploreSupplyManager::getInstance()->getUnlockValue(), 0);
  {
    test_support::HostileTables table("supply_item");
    goods()->reloadTables();
    ItemData* supplyItem = addItem(90025, 2);
    ASSERT_NE(supplyItem, nullptr);
    int refreshes = 0;
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    auto* listener = dispatcher->addCustomEventListener("EXPLORER_SUPPLY_LAYER_REFRESH",
                                                        [&refreshes](cocos2d::EventCustom*) { ++refreshes; });
    EXPECT_EQ(use(supplyItem), std::make_pair(1, true));
    dispatcher->removeEventListener(listener);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(ExploreSupplyManager::getInstance()->getUnlockValue(), 1);
    EXPECT_EQ(goods()->getItemCount(90025), 1);
    ExploreSupplyManager::resetData();
    ASSERT_TRUE(ExploreSupplyManager::getInstance()->loadSavedRow(1));
    EXPECT_EQ(ExploreSupplyManager::getInstance()->getUnlockValue(), 1) << "the unlock was saved";
    ItemData* stored = ItemData::loadByGoodsId(1, 2, 90025, false);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getHaveNum(), 1) << "the item was spent in the save";
    EXPECT_EQ(use(supplyItem), std::make_pair(1, false));
    EXPECT_EQ(goods()->getItemCount(90025), 1) << "refused once unlocked, nothing spent";
  }
  goods()->reloadTables();
  ExploreSupplyManager::resetData();
}

// The supply item used on a manager rebuilt since its row was saved: an unpaid row's deadline goes
// into the unlock's write; a paid row with a claim refuses the item and keeps its claim and deadline.
TEST_F(Wiring, TheSupplyItemOnARebuiltManagerKeepsTheStoredRow)
{
  auto column = [](const char* name) {
    const auto rows = DataController::selectExc(
        {std::string("select ") + name + " from table_explore_supply where id = 1", {}}, kSaveDatabaseName);
    return rows.empty() ? std::string() : rows.front().begin()->second;
  };
  for (const bool paid : {false, true}) {
    SCOPED_TRACE(paid ? "paid" : "unpaid");
    ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists table_explore_supply", {}}}));
    ExploreSupplyManager::resetData();
    ExploreSupplyManager::getInstance()->createTable();
    DataController::setNetWorkTime(1700000000);
    ShopWiring::loadSupply();
    const std::string deadline = ExploreSupplyManager::getInstance()->getSupplyString();
    ASSERT_FALSE(deadline.empty());
    ASSERT_TRUE(ExploreSupplyManager::getInstance()->setUnlockValue(paid ? 1 : 0));
    ASSERT_TRUE(ExploreSupplyManager::getInstance()->setRewardRecord(paid ? "1" : ""));
    ExploreSupplyManager::resetData();
    test_support::HostileTables table("supply_item");
    goods()->reloadTables();
    ItemData* supplyItem = addItem(90025, 1);
    ASSERT_NE(supplyItem, nullptr);
    EXPECT_EQ(use(supplyItem), std::make_pair(1, !paid));
    EXPECT_EQ(goods()->getItemCount(90025), paid ? 1 : 0);
    EXPECT_EQ(column("COL_NAME_ADVENTURER_SUPPLY_IS_PAY"), "1");
    EXPECT_EQ(column("COL_NAME_ADVENTURER_SUPPLY_TIME"), deadline);
    EXPECT_EQ(column("COL_NAME_ADVENTURER_SUPPLY_REWARD_RECORD"), paid ? "1" : "");
  }
  goods()->reloadTables();
  ExploreSupplyManager::resetData();
}

// Type 28: the costume of the item's goods id is owned, saved with the item spent; an owned costume
// refuses the item and keeps it.
TEST_F(Wiring, ACostumeItemAddsItsCostumeSavedWithTheItemSpent)
{
  FashionManager::resetData();
  FashionManager::createTable();
  ItemData* costume = addItem(90017, 2);
  ASSERT_NE(costume, nullptr);
  ASSERT_EQ(costume->getItemType(), 28);
  const std::string id = std::to_string(costume->getGoodsId());
  const auto owns = [&id] {
    for (const std::string& owned : ValueLookup::fields(FashionManager::getInstance()->getOwnedIds(), ';')) {
      if (owned == id) return true;
    }
    return false;
  };
  ASSERT_FALSE(owns());
  EXPECT_EQ(use(costume), std::make_pair(1, true));
  EXPECT_TRUE(owns());
  EXPECT_EQ(goods()->getItemCount(90017), 1);
  FashionManager::resetData();
  ASSERT_TRUE(FashionManager::loadSavedRow(1));
  EXPECT_TRUE(owns()) << "the costume was saved";
  ItemData* stored = ItemData::loadByGoodsId(1, 2, 90017, false);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->getHaveNum(), 1) << "the item was spent in the save";
  EXPECT_EQ(use(costume), std::make_pair(1, false));
  EXPECT_EQ(goods()->getItemCount(90017), 1) << "an owned costume refuses, nothing spent";
  FashionManager::resetData();
}

}  // namespace

// The fighting actors read the time of day and report their deeds through what the wiring installs:
// the weather's night, and the camp's list of beaten bosses.
TEST_F(Wiring, TheActorsReadTheWeathersNightAndTheirBossKillsReachTheCampsList)
{
  WeatherSystemManager* weather = WeatherSystemManager::getInstance();
  weather->setWeather(5);
  EXPECT_TRUE(DayCycle::get().isNight());
  weather->setWeather(1);
  EXPECT_FALSE(DayCycle::get().isNight());

  GameController* game = GameController::getInstance();
  const std::string before = game->getIsKillBossIds();
  ActorDeeds::get().listKilledBoss(5105);
  EXPECT_NE(game->getIsKillBossIds().find("5105"), std::string::npos) << before;

  // The endless run's boss counts for its settlement; the main descent's does not.
  for (const auto& [mode, killed] : {std::pair{1, false}, std::pair{EndlessRules::kEndlessMode, true}}) {
    game->setChooseVornMode(mode);
    game->setIsKillBoss(false);
    ActorDeeds::get().recordBossKill(5001);
    EXPECT_EQ(game->getIsKillBoss(), killed) << "mode " << mode;
  }
  game->setChooseVornMode(1);

  // Every kill counts one for the activity's monster tasks.
  constexpr long long kBegin = 1'700'000'000;
  ActivityManager::dropTables();
  ActivityManager::destroyInstance();
  ActivityData hunt;
  hunt.id = 9;
  hunt.type = kActivityTasks;
  hunt.beginTime = kBegin;
  hunt.endTime = kBegin + 10 * 86400;
  hunt.tasks = {{0, ActivityManager::kKillKind, 0, 5, "93001,50"}};
  ActivityManager::getInstance()->setActivities({hunt}, kBegin + 10);
  const std::vector<ActivityNewData*> tasks = ActivityManager::getInstance()->getActivitiesOfType(kActivityTasks);
  ASSERT_EQ(tasks.size(), 1u);
  const int counted = tasks[0]->taskValue;
  ActorDeeds::get().monsterKilled(1001);
  ActorDeeds::get().monsterKilled(5001);
  EXPECT_EQ(tasks[0]->taskValue - counted, 2);
  ActivityManager::destroyInstance();
}

// Before a restored save is loaded, the buffs go and the managers forget what they held.
TEST_F(Wiring, ClearingTheManagerCacheDropsBuffsAndForgetsTheStores)
{
  ItemData* tonic = addItem(90005, 1);
  ASSERT_NE(tonic, nullptr);
  ASSERT_EQ(use(tonic), std::make_pair(1, true));
  ASSERT_NE(buffs()->findBuff(5090001), nullptr);
  ASSERT_TRUE(buffs()->saveBuffs());
  ASSERT_GT(DataController::getCount("table_Vorn_Buff"), 0);
  CherubDataManager::getInstance()->useSample({});
  ASSERT_TRUE(CherubDataManager::getInstance()->isSample());

  GameController::getInstance()->clearManagerCache();
  EXPECT_EQ(buffs()->findBuff(5090001), nullptr);
  EXPECT_EQ(DataController::getCount("table_Vorn_Buff"), 0) << "the stored buffs went too";
  EXPECT_FALSE(CherubDataManager::getInstance()->isSample()) << "a fresh store";

  // The buffs first, then each manager in its own place: the season pass's extra rewards after
  // the picture album, apart from the season pass itself.
  const std::vector<std::string> order = {
      "buffs",          "fashion",         "explorer supply",  "season pass", "tasks",
      "one-armed bandit", "hero home",     "races",            "music records", "monster cards",
      "purchase shop",  "picture album",   "season pass extra rewards", "cherubs", "ghost island",
      "competences",    "attribute stones", "song venue",      "activities", "rune blocks", "drawings"};
  EXPECT_EQ(GameController::managerCacheStepNames(), order);
}

// The forge raising a piece's quality or giving it a suit has the dungeon hero recompute its
// attributes (its suit list read again), and a quality change refreshes the battle pet too; a
// have id with no piece changes nothing.
TEST_F(Wiring, TheForgesQualityAndSuitChangesRefreshTheDungeonHeroAndThePet)
{
  PetManager::dropTables();
  ASSERT_TRUE(PetManager::getInstance()->createAndUpgradeTables());
  ItemData* egg = addItem(90012, 1);  // the fox, the first pet: it goes to war
  ASSERT_NE(egg, nullptr);
  ASSERT_EQ(use(egg), std::make_pair(1, true));
  Pet* pet = PetManager::getInstance()->getBattlePet();
  ASSERT_NE(pet, nullptr);
  Hero* hero = Hero::create();
  ASSERT_NE(hero, nullptr);
  GameLogic::getInstance()->setHero(hero);
  EquipmentData* blade = addEquipment(10010);
  ASSERT_NE(blade, nullptr);
  EquipmentSuitData* stale = EquipmentSuitData::create(501);
  ASSERT_NE(stale, nullptr);
  struct Forge {
    const char* what;
    std::function<void()> run;
    bool heroRefreshed, petRefreshed;
  };
  const Forge forges[] = {
      {"no such piece", [] { goods()->upgradeEquipmentQuality(-1); }, false, false},
      {"quality", [blade] { goods()->upgradeEquipmentQuality(blade->getHaveId()); }, true, true},
      {"suit", [blade] { goods()->changeEquipmentSuit(blade->getHaveId(), 1); }, true, false},
  };
  for (const Forge& forge : forges) {
    SCOPED_TRACE(forge.what);
    cocos2d::Vector<EquipmentSuitData*> suits;
    suits.pushBack(stale);
    hero->setSuits(suits);
    pet->setSuits(suits);
    forge.run();
    EXPECT_EQ(hero->getSuits().contains(stale), !forge.heroRefreshed);
    EXPECT_EQ(pet->getSuits().contains(stale), !forge.petRefreshed);
  }
  GameLogic::getInstance()->setHero(nullptr);
  PetManager::getInstance()->resetForTests();
}
