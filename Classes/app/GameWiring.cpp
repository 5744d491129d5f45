/*
 * Joins the managers for goods, buffs, skills, hero, pets and town at start-up, so that each
 * reaches the others through adapter objects, hooks and lambdas. GameWiring::install does this
 * once, guarded by a flag: it makes the adapters as function statics, hands their addresses to the
 * managers, registers the item effects and the table steps, and then runs the other wiring
 * modules. The adapter classes written here have no fields; they fetch the manager they need at
 * call time.
 */
#include "app/GameWiring.h"
#include "hero/FashionManager.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/VornShopManager.h"
#include "quests/NewTaskManager.h"
#include "chance/OneArmBanditManager.h"
#include "shop/IapShopDataManage.h"
#include "hero/PicturealbumManager.h"
#include "ghost/GhostVornManager.h"
#include "songvenue/SongVenueManager.h"
#include "runeblocks/TetrisManager.h"
#include "runeblocks/DrawingManager.h"
#include "app/RunStepsWiring.h"
#include "app/StoryWiring.h"
#include "app/PortWiring.h"
#include "app/ScreenWiring.h"
#include "app/ActivityWiring.h"
#include "app/ModeWiring.h"
#include "app/LicenceWiring.h"
#include "app/AchievementWiring.h"
#include "app/ChanceWiring.h"
#include "app/CollectionWiring.h"
#include "app/CraftingWiring.h"
#include "app/SmithyWiring.h"
#include "app/RuneBlockWiring.h"
#include "app/SongVenueWiring.h"
#include "app/FishingWiring.h"
#include "app/MiniGameWiring.h"
#include "app/GhostWiring.h"
#include "app/TaskWiring.h"
#include "app/VideoWiring.h"
#include "app/WebWiring.h"
#include "actors/ActorDeeds.h"
#include "actors/DayCycle.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "app/PetScreenSet.h"
#include "bag/BagDocumentLayer.h"
#include "bag/BagOpeners.h"
#include "bag/ToolPackageLayer.h"
#include "bag/UnknownItemPanelLayer.h"
#include "battle/BuffSources.h"
#include "battle/RunesData.h"
#include "battle/Skill.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/dialogs/DownstairsChoiceLayer.h"
#include "dungeon/runtime/DungeonHeroRun.h"
#include "dungeon/runtime/FloorBag.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/FloorObjectInteractions.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameStatusLayer.h"
#include "dungeon/runtime/ItemBarHero.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/dialogs/NpcScreens.h"
#include "dungeon/events/VornEventManager.h"
#include "dungeon/runtime/WeatherSystemManager.h"
#include "ui/GoodsDialogLayout.h"
#include "ui/GuideHooks.h"
#include "hero/AttributeStoneManager.h"
#include "home/HomeManager.h"
#include "home/HomePayment.h"
#include "home/HomeWiring.h"
#include "hero/BarLayer.h"
#include "hero/CompetenceManager.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "hero/HeroSources.h"
#include "hero/NagaSkillManager.h"
#include "hero/NewGameTables.h"
#include "hero/PayFaceChange.h"
#include "hero/PictureAlbumLayer.h"
#include "hero/RaceBuffSource.h"
#include "hero/TrainerScreens.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentData.h"
#include "data/ValueLookup.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "items/EquipmentSuitData.h"
#include "items/ItemData.h"
#include "items/ItemEffects.h"
#include "items/SuitStateLink.h"
#include "modes/AdventureLicenseManager.h"
#include "modes/EndlessRules.h"
#include "monsters/MonsterManager.h"
#include "monsters/cards/MonsterCardManager.h"
#include "pets/CherubDataManager.h"
#include "pets/PetHeroSource.h"
#include "pets/PetExploreManager.h"
#include "pets/PetManager.h"
#include "pets/PetSkillBuffSource.h"
#include "pets/PetScreens.h"
#include "pets/PetStatusPanel.h"
#include "quests/AchievementManager.h"
#include "quests/ActivityManager.h"
#include "shop/CampShopLayer.h"
#include "shop/MonthlyRecharge.h"
#include "state/DropListManager.h"
#include "state/GameController.h"
#include "state/GameReset.h"
#include "town/NpcTriggerScreens.h"
#include "town/TownBuildings.h"
#include "town/TownScreens.h"
#include "town/TownTaskMarks.h"
#include "town/TownsInfiniteVornLayer.h"
#include "town/TownsMissionLayer.h"
#include "town/TownsNPCManager.h"
#include "town/TownsRootLayer.h"
#include "town/TownsShopLayer.h"
#include "ui/LocalString.h"
#include "ui/RecordManager.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "web/MailManager.h"

#include "cocos2d/base/Log.h"

#include <algorithm>

namespace {

// The goods dialogs show each goods as its widget: quality frame, picture and badges.
GoodsDialogLayout::GoodsViewPiece dialogGoodsView(int goodsId)
{
  // Only shown: an item takes no have id, so the dialog writes nothing to the save.
  GoodsData* shown = EquipmentManager::isEquipmentId(goodsId)
                         ? EquipmentManager::getInstance()->createGoodsData(1, goodsId, false, true)
                         : static_cast<GoodsData*>(ItemData::createPreview(1, goodsId));
  // A goods record or a view that could not be made ends in the early return below with width 0,
  // so the caller has to accept a null view.
  GoodsView* view = shown ? GoodsView::create(shown, nullptr) : nullptr;
  if (!view || !view->getIcon()) return {view, 0};
  // The bounding box already includes the icon's own scale, and the view's scale is applied on
  // top: a box 100 wide in a view scaled 0.8 reports 80.
  return {view, view->getIcon()->getBoundingBox().size.width * view->getScaleX()};
}

// The pet pages show the shared pet panel of the status layer.
class StatusLayerPetPanel : public PetStatusPanel {
 public:
  // One shared panel serves the pages, so showing it on a page takes it away from the page that
  // had it before.
  void showOn(cocos2d::Node* page, const cocos2d::Vec2& position) override
  {
    GameStatusLayer* panel = GameStatusLayer::getPetInstance();
    // A node can have just one parent, so the panel is detached before addChild. Passing false
    // leaves its running actions and schedules in place for the next page.
    if (panel->getParent()) panel->removeFromParentAndCleanup(false);
    page->addChild(panel, kPageZ);
    panel->setDisplayMode(GameStatusLayer::kBagLook);
    panel->setPosition(position);
  }
  void preview(PetData* candidate) override { GameStatusLayer::getPetInstance()->showRoleStatus(nullptr, candidate); }
};

// A boss's relic goes onto the floor the dungeon screen shows.
void placeRelicOnFloor(const cocos2d::Vec2& cell, const std::string& record)
{
  // With no dungeon screen the call does nothing, and the record is not kept for a later floor.
  if (GameLayer* layer = GameLayer::getInstance()) layer->placeRelic(cell, record);
}

// A goods id among the buff ids is named by its goods.
std::string goodsNameOf(int goodsId)
{
  // Uses the same arguments as dialogGoodsView for a piece that is only looked at. An id that
  // gives no goods returns an empty string, which callers have to take as no name.
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, goodsId, false, true);
  return goods ? goods->getName() : std::string();
}


// Stands where a hero id would stand in getWearEquipments and selects what the pet wears.
constexpr int kPetWearer = 9999;
constexpr int kNagaRace = 6;
constexpr int kUseSound = 111;
constexpr int kTownScreenZ = 999;
// Types 7 to 9 index kBuffOfItemType after subtracting the first one, so widening this range needs
// as many new entries in that array.
constexpr int kFirstBuffItemType = 7;
constexpr int kLastBuffItemType = 9;
constexpr int kSkillResetItemType = 10;
// Pet items run from 101 to 115 with 107 left out, which makes 14 item types that give a pet.
constexpr int kFirstPetItemType = 101;
constexpr int kLastPetItemType = 115;
constexpr int kNoPetItemType = 107;
constexpr int kRuneResetItemType = 11;
constexpr int kRuneRefundGoodsId = 5;  // the rune currency of the goods dialogs
constexpr int kSupplyItemType = 24;
constexpr int kCostumeItemType = 28;
constexpr const char* kUnlockNoticeText = "513078";
// Buff ids of the item types 7, 8 and 9.
constexpr int kBuffOfItemType[] = {5090001, 5090002, 5090003};

VornBuffManager* buffs() { return VornBuffManager::getInstance(); }
EquipmentManager* goods() { return EquipmentManager::getInstance(); }
SkillManager* skills() { return SkillManager::getInstance(); }
HeroManager* heroes() { return HeroManager::getInstance(); }

// Returns 0 when no race is set off, so comparing the result with a race number needs no null
// check.
int raceNumber()
{
  const RaceData* race = ZevuziDodOrazeru::getInstance()->getSetOffRace();
  return race ? race->race : 0;
}

// Copies the numbers out of the piece, so the battle side holds no pointer into the goods and does
// not see later changes until it asks again.
WornEquipment wornValues(const EquipmentData* piece)
{
  WornEquipment out;
  out.part = piece->getPart();
  out.atkMin = piece->atk_min;
  out.atkMax = piece->atk_max;
  out.defence = piece->defence;
  out.hp = piece->hp;
  return out;
}

// Takes a hero id or kPetWearer. A wearer with nothing on gives an empty list.
std::vector<WornEquipment> wornOf(int wearerId)
{
  std::vector<WornEquipment> out;
  for (EquipmentData* piece : goods()->getWearEquipments(wearerId)) out.push_back(wornValues(piece));
  return out;
}

// Battle <- goods: the suits and pieces the hero and the pet wear.
class GoodsBuffSource : public EquipmentBuffSource {
 public:
  // The hero manager's list, in its order.
  std::vector<SuitEffect> getActiveSuits() const override
  {
    std::vector<SuitEffect> out;
    for (const HeroSuitEffect& effect : heroes()->getActiveSuits()) {
      // The effect carries a record of a general type. One that is null or no EquipmentSuitData is
      // logged and skipped, so the result can be shorter than the hero manager's list.
      if (auto* suit = dynamic_cast<EquipmentSuitData*>(effect.record)) {
        out.push_back({suit->type, suit->value1, suit->value2, suit->value3, suit->buffId});
      } else {
        cocos2d::log("wiring: the suit record of kind %d was not found", effect.type);
      }
    }
    return out;
  }
  // The hero id is read on each call, so a change of hero needs no new wiring.
  std::vector<WornEquipment> heroWornEquipment() const override { return wornOf(goods()->currentHeroId()); }
  std::vector<WornEquipment> petWornEquipment() const override { return wornOf(kPetWearer); }
};

// Goods -> battle: a change of what is worn re-reads the suit buffs at once, as the hero's
// recomputation after every wear and take-off does.
class BuffSuitLink : public SuitStateLink {
 public:
  void setSuitsChanged() override
  {
    // The mark is set first so that the refresh right after it finds the suits changed; swapping
    // the two lines would refresh from the old state.
    buffs()->markSuitsDirty();
    buffs()->refreshSuitBuffs();
  }
  bool getSuitsIsDecreased() const override { return buffs()->getSuitsIsDecreased(); }
};

// Battle <- hero: the hero record in use and the privileges' bonuses.
class HeroRecordSource : public HeroDataSource {
 public:
  const BaseData* getUseData() const override { return heroes()->getUseData(); }
  float competenceGoldBonus() const override { return CompetenceManager::getInstance()->getAddGold(); }
  float competenceExpBonus() const override { return CompetenceManager::getInstance()->getAddExp(); }
};

// Skills <- hero.
class HeroForSkills : public SkillHeroSource {
 public:
  int heroLevel() const override { return heroes()->nowLevel; }
  int raceInUse() const override { return raceNumber(); }
  // Matters only while a hero stands in the fight scene. His attributes are recomputed before the
  // status layer is redrawn, so the layer shows the new values.
  void onSkillRaised(int /*skillId*/) override
  {
    if (Hero* hero = FightScene::hero()) {
      hero->updateAttributes(true);
      if (GameStatusLayer* status = GameStatusLayer::getInstance()) status->refreshAll();
    }
  }
  bool isActiveNagaSkill(int skillId) const override
  {
    const auto active = NagaSkillManager::getInstance()->getActiveNagaSkills();
    // Compares by skill id over the active skills only, so a skill that is known but not active
    // gives false.
    return std::any_of(active.begin(), active.end(), [skillId](const NagaSkillData* s) { return s->id == skillId; });
  }
  void updateHeroAttribute() override { heroes()->updateHeroAttribute(true); }
  void refreshNagaSkills() override { NagaSkillManager::getInstance()->refreshSkills(); }
  // The outcome of the offer is dropped on purpose; the caller is not told whether the skill found
  // a place.
  void offerOnItemBar(int skillId) override { (void)itembar::offerSkill(skillId); }
  // A reset shows on the dungeon's item bar and on the town's bag button hint.
  void onSkillsReset() override
  {
    itembar::onSkillsReset();
    // In the dungeon there may be no town layer, and then only the item bar is updated.
    if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->createBagMenu();
  }
};

// Hero <- skills and runes.
class SkillsForHero : public HeroSkillSource {
 public:
  std::vector<HeroSkillLevel> getSkills() const override
  {
    std::vector<HeroSkillLevel> out;
    for (SkillData* skill : skills()->getSkills()) out.push_back(levelOf(*skill));
    return out;
  }
  // An empty optional means that the skill is not there at all, which callers can tell apart from
  // a skill at level 0.
  std::optional<HeroSkillLevel> getSkillData(int skillId) const override
  {
    const SkillData* skill = skills()->getSkillData(skillId);
    if (!skill) return std::nullopt;
    return levelOf(*skill);
  }
  // The argument is a skill id, despite the method's name, and only the active runes of that skill
  // are returned. Types and values are passed on as they are, without being combined.
  std::vector<HeroRuneValues> getRunesByType(int skillId) const override
  {
    std::vector<HeroRuneValues> out;
    for (RunesData* rune : skills()->getActiveRunesOfSkill(skillId)) out.push_back({rune->getValueTypes(), rune->getValues()});
    return out;
  }
  void updateSkillPoints() override { skills()->refreshSkillPoints(); }
  void saveAllSkills() override
  {
    // Saves under the mode chosen in the game controller. The interface returns nothing, so a
    // failed save shows up only in the log.
    if (!skills()->saveAll(GameController::getInstance()->getChooseVornMode())) {
      cocos2d::log("wiring: the skills were not saved");
    }
  }
  SqlBatch getCreateTableSql() const override { return Skill::getCreateTableSql(); }
  SqlBatch getDropTableSql(int mode) const override { return Skill::getDropTableSql(mode); }
  SqlBatch getDeleteAllSql(int mode) const override { return Skill::getDeleteAllSql(mode); }
  SqlBatch getHeroSkillInsertSql(int mode) const override
  {
    // The trigger skills to save live in the dungeon's hero. Without one the batch is empty, so a
    // caller can append it without a check.
    const Hero* hero = GameLogic::getInstance()->getHero();
    return hero ? hero->getSavedTriggerSkillSql(mode) : SqlBatch{};
  }

 private:
  static HeroSkillLevel levelOf(const SkillData& skill)
  {
    return {skill.getSkillId(), skill.getLevel(), skill.getAttribute1()};
  }
};

// Hero <- buffs.
class BuffsForHero : public HeroBuffSource {
 public:
  float getMaxHp() const override { return buffs()->getMaxHp(); }
  float getMaxMp() const override { return buffs()->getMaxMp(); }
  int getLuck() const override { return buffs()->getLucky(); }
  bool getMasterOfEquipment() const override { return buffs()->getMasterOfEquipment(); }
  float getEquipProportionValue() const override { return buffs()->getEquipProportionValue(); }
  bool hasEffect234() const override { return buffs()->hasEffect234(); }
  void removeSkillSourceBuffs() override { buffs()->removePetSkillBuffs(); }
  // The pet skill's values come from the battle pet's list, while the level comes from the caller.
  // Both buff groups are applied from the same copy.
  void applyPetSkillBuffs(int petSkillId, int level) override
  {
    PetSkillValues skill;
    for (const PetSkillValues& known : buffs()->features().battlePetSkills()) {
      // The search does not stop at a match, so with a repeated id the last entry wins. Id 0
      // serves as the mark for not found and can therefore never be applied.
      if (known.id == petSkillId) skill = known;
    }
    if (skill.id == 0) {
      cocos2d::log("wiring: pet skill %d was not found among the battle pet's skills", petSkillId);
      return;
    }
    // Replaces the level from the list, and has to happen before the two calls below because they
    // read it from this copy.
    skill.level = level;
    buffs()->applySkillBuffs(skill);
    buffs()->applySkillBuffsSecondGroup(skill);
  }
};

// Naga skills <- battle.
// The dungeon's bag screen for a grant that waits on a full bag.
class DungeonBagForFloor : public FloorBag {
 public:
  // True means that a bag layer was really opened; a false return tells the caller that no bag
  // screen will be there to close.
  bool openBag(std::function<void()> onClose) override { return BagOpeners::openFromDungeon(std::move(onClose)) != nullptr; }
};

// The hero's day cycle: the weather's, made when first asked.
class WeatherDayCycle : public DayCycle {
 public:
  bool isNight() const override { return WeatherSystemManager::getInstance()->isNight(); }
  void setSecondHook(std::function<void()> hook) override { WeatherSystemManager::getInstance()->setSecondHook(std::move(hook)); }
};

// The actors' and pets' deeds, counted by the side features.
class FeatureDeeds : public ActorDeeds {
 public:
  void countAchievement(int achievementId) override { AchievementManager::getInstance()->countAchievement(achievementId); }
  bool isAchievementGot(int achievementId) const override { return AchievementManager::getInstance()->isAchievementGot(achievementId); }
  void treasureOpened(int kind) override { ActivityManager::getInstance()->addActivityProgress(3, kind, 1); }
  void floorLeft() override { AdventureLicenseManager::getInstance()->addTaskProgress(AdventureLicenseManager::kTaskFloorLeft, 1, {}); }
  void floorReached() override { AchievementManager::getInstance()->countAchievementGroup205(); }
  void countBossKill(int monsterId) override { AchievementWiring::bossKilled(monsterId); }
  void listKilledBoss(int monsterId) override { TownsNPCManager::getInstance()->addKilledBoss(std::to_string(monsterId)); }
  // Informs the ghost mode of each boss, whichever mode is being played; the flag for the
  // settlement is limited to the endless mode.
  void recordBossKill(int monsterId) override
  {
    GhostWiring::bossKilled(monsterId);
    // The endless settlement reads whether the run's boss fell.
    GameController* game = GameController::getInstance();
    if (game->getChooseVornMode() == EndlessRules::kEndlessMode) game->setIsKillBoss(true);
  }
  // One kill feeds three counters. The achievements and the activity get the monster's id, while
  // the licence task just goes up by 1 whatever the monster was.
  void monsterKilled(int monsterId) override
  {
    AchievementWiring::monsterKilled(monsterId);
    AdventureLicenseManager::getInstance()->addTaskProgress(AdventureLicenseManager::kTaskKill, 1, {});
    ActivityManager::getInstance()->addActivityProgress(ActivityManager::kKillKind, monsterId, 1);
  }
  void heroLevelReached(int level) override { AchievementManager::getInstance()->updateAchievementGroup201(level); }
  void heroDied() override { AchievementManager::getInstance()->countAchievementGroup217(); }
  void difficultyCleared(int difficulty) override { AchievementWiring::difficultyCleared(difficulty); }
  void dreamLandCleared(int difficulty) override { AchievementWiring::dreamLandCleared(difficulty); }
  void backRoomOpened() override { AchievementManager::getInstance()->countAchievementGroup213(); }
  void comicAchievementCompleted() override { AchievementManager::getInstance()->countAchievement216009(); }
  void expeditionStarted(const std::vector<int>& petIds) override { AchievementWiring::expeditionStarted(petIds); }
  void purchaseSucceeded() override { AchievementManager::getInstance()->countAchievement224001(); }
};

// The race manager's calls into the buffs and the day cycle.
class RacesForBuffs : public RaceServices {
 public:
  // Races bought with a home resource count and pay it as the home does.
  int getHomeResourceCount(int resourceId) const override { return HomeManager::getInstance()->getResourceCount(resourceId); }
  // The extra statements travel with the payment instead of being run here, and the result tells
  // the caller whether the payment went through.
  bool consumeHomeResource(int resourceId, int amount, const SqlBatch& alsoWrite) override
  {
    return HomePayment::pay(resourceId, amount, alsoWrite);
  }
  bool isNight() const override { return WeatherSystemManager::getInstance()->isNight(); }
  // The dungeon's hero takes the race's look at once.
  void changeHeroRace(int raceId) override
  {
    // Changes only the hero on the floor. In the town there may be none, and then nothing needs to
    // change at this point.
    if (Hero* hero = GameLogic::getInstance()->getHero()) hero->changeRace(raceId);
  }
  void refreshRaceBuffs() override { buffs()->refreshRaceBuffs(); }
  void resetHeroSkills(int mode) override { (void)skills()->resetSkills(mode); }
  // Refreshes the three buff kinds one after another. The false is the same noSave argument that
  // refreshNagaSkillBuffs passes on below.
  void refreshRaceDependentBuffs() override
  {
    buffs()->refreshNagaBuffs(false);
    buffs()->refreshAttributeStoneBuffs();
    buffs()->refreshDrawingBuffs();
  }
};

// Gives the naga skills their runes and buffs without making them know the skill manager, and
// turns the rune's icon into the form without its ending.
class BattleForNaga : public NagaServices {
 public:
  std::optional<NagaRuneInUse> getRuneData(int skillId) const override
  {
    const RunesData* rune = skills()->getRuneData(skillId);
    if (!rune) return std::nullopt;
    std::string icon = rune->getIcon();
    // Strips the ending: "abc.png" becomes "abc". The size test keeps the subtraction from going
    // below zero and leaves a name that is just ".png" alone. The comparison is case sensitive, so
    // ".PNG" stays.
    if (icon.size() > 4 && icon.compare(icon.size() - 4, 4, ".png") == 0) icon.resize(icon.size() - 4);
    return NagaRuneInUse{rune->getReplaceEffect(), rune->getAddEffect(), icon};
  }
  void refreshNagaSkillBuffs(bool noSave) override { buffs()->refreshNagaBuffs(noSave); }
  // A pearl change shows on the dungeon's item bar and on the town's bag button hint.
  void refreshButtons() override
  {
    itembar::onSkillsReset();
    if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->createBagMenu();
  }
};

// Broken award data is told to the player in a dialog of its own.
void showAwardDataMessage(const std::string& message)
{
  // A dialog that could not be created is skipped, so the message is then lost without a log
  // entry.
  if (TipsLayer* tips = TipsLayer::createSingle(message, "", nullptr, "CENTER")) tips->show();
}

// Shared by the costume and the supply item, and shown only after their write succeeded. The node
// name lets other code find the dialog.
void showUnlockNotice()
{
  if (TipsLayer* note = TipsLayer::createSingle(LocalString::getLocalString(kUnlockNoticeText), "", nullptr, "CENTER")) {
    note->setName("UnlockItemNote");
    note->show();
  }
}

// Registers what each item type does. The first function of an entry is the check: an empty string
// lets the item be used, other text is the reason for refusing. Effects set with install here do
// not spend the item themselves, while those set with installAimed spend it through reduceItemWith
// and must report the outcome through done.
void installItemEffects()
{
  for (int type = kFirstBuffItemType; type <= kLastBuffItemType; ++type) {
    // Type 8 gives index 8 - 7 = 1 and so buff 5090002. The id is captured by value, because the
    // lambdas run long after the loop has ended.
    const int buffId = kBuffOfItemType[type - kFirstBuffItemType];
    ItemEffects::install(type, {[buffId](ItemData* item) {
                                  // The item in use is tested before the buff, so when both hold
                                  // the first reason is the one returned.
                                  if (goods()->hasSameTypeItem(item)) return std::string("an item of this kind is in use");
                                  if (buffs()->findBuff(buffId)) return std::string("its buff is already active");
                                  return std::string();
                                },
                                [buffId](ItemData*) {
                                  // The buff works from here on even if the save below fails; that
                                  // failure is only logged and the buff is not taken back.
                                  buffs()->addBuff(buffId);
                                  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::BUFF, buffId, 0, {});
                                  if (!buffs()->saveBuffs()) cocos2d::log("wiring: the buffs were not saved");
                                },
                                {},
                                kUseSound});
  }
  // A check that never refuses, for items without a condition of their own.
  const auto always = [](ItemData*) { return std::string(); };
  // A pet item gives the pet of its type's id.
  for (int type = kFirstPetItemType; type <= kLastPetItemType; ++type) {
    if (type == kNoPetItemType) continue;
    ItemEffects::install(type, {always, [type](ItemData*) {
                                  // Played before the pet is given, so it is heard even when no
                                  // pet of this type exists.
                                  SoundController::PlaySoundWithType(kUseSound);
                                  if (!PetManager::getInstance()->obtainPet(type, GameController::getInstance()->getLocation() == 2)) {
                                    cocos2d::log("wiring: no pet %d to give", type);
                                  }
                                }});
  }
  ItemEffects::install(kSkillResetItemType, {always, [](ItemData*) {
                                               // Read once, so whichever manager does the reset
                                               // works on the same mode.
                                               const int mode = EquipmentManager::adjustedMode();
                                               // Only the naga race keeps its skills in
                                               // NagaSkillManager. Every other race, and no race at
                                               // all, resets through the skill manager.
                                               const bool reset = raceNumber() == kNagaRace
                                                                      ? NagaSkillManager::getInstance()->resetSkills(mode)
                                                                      : skills()->resetSkills(mode);
                                               if (!reset) cocos2d::log("wiring: the skill reset was not saved");
                                               SoundController::PlaySoundWithType(kUseSound);
                                             }});
  // A costume item adds the costume of its goods id to the owned ones, saved with the item spent.
  ItemEffects::installAimed(
      kCostumeItemType,
      {[](ItemData* item) {
         const std::string id = std::to_string(item->getGoodsId());
         // The owned ids are one text separated by semicolons. Comparing whole fields keeps id 12
         // from matching inside 112, which a plain text search would do.
         for (const std::string& owned : ValueLookup::fields(FashionManager::getInstance()->getOwnedIds(), ';')) {
           if (owned == id) return std::string("the costume is already owned");
         }
         return std::string();
       },
       [](ItemData* item, std::function<void(bool)> done) {
         FashionManager* fashions = FashionManager::getInstance();
         // A copy of the old value, needed to put the column back if the write fails.
         const std::string kept = fashions->getOwnedIds();
         const std::string id = std::to_string(item->getGoodsId());
         // Appends with a separator only when something is there: "12;15" and 20 give "12;15;20",
         // and an empty list gives just "20". The value is set before the save because getSaveSql
         // builds its row from the manager's state.
         fashions->setColumnValue("fashionIds", kept.empty() ? id : kept + ";" + id);
         // The statements that create the table come before the row, so the write also works on a
         // save that has no such table yet.
         SqlBatch write{FashionManager::getCreateTableSql(1)};
         const SqlBatch row = fashions->getSaveSql(1);
         write.insert(write.end(), row.begin(), row.end());
         if (!goods()->reduceItemWith(item, 1, write)) {
           // The save was refused, so the costume is taken out of memory again; otherwise it would
           // look owned until the next load.
           fashions->setColumnValue("fashionIds", kept);
           done(false);
           return;
         }
         SoundController::PlaySoundWithType(kUseSound);
         // The flags are recomputed before the buffs are refreshed, so that the buffs can take the
         // new costume into account. done comes last, when everything already reflects it.
         fashions->recomputeFlags();
         buffs()->refreshFashionBuffs();
         showUnlockNotice();
         done(true);
       },
       true});
  // The supply item unlocks the paid supplies as their purchase does; the item is spent in the same
  // transaction, and not at all once they are unlocked.
  ItemEffects::installAimed(
      kSupplyItemType,
      {[](ItemData*) {
         ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
         // The unlock value is meaningful only once the row has been loaded, and this check may be
         // the first to need it.
         supply->loadRowOnce();
         return supply->getUnlockValue() != 0 ? std::string("the supplies are already unlocked") : std::string();
       },
       [](ItemData* item, std::function<void(bool)> done) {
         ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
         // The purchase statements go along with the spending of the item. Memory is left
         // untouched on failure, so unlike the costume above nothing has to be undone.
         if (!goods()->reduceItemWith(item, 1, supply->purchaseSqlVec())) {
           done(false);
           return;
         }
         SoundController::PlaySoundWithType(kUseSound);
         // Tells the manager about the unlock only after the write went through, so its state
         // cannot run ahead of the save.
         supply->notePurchaseSaved();
         showUnlockNotice();
         done(true);
       },
       true});
  ItemEffects::install(kRuneResetItemType, {always, [](ItemData*) {
                                              SoundController::PlaySoundWithType(kUseSound);
                                              const int mode = EquipmentManager::adjustedMode();
                                              // The result is the amount to give back. With 0
                                              // there was nothing to refund, and neither the score
                                              // nor the dialog is touched.
                                              const int refund = skills()->resetRunes(mode);
                                              if (refund >= 1) {
                                                // Refunded to the mode whose runes were reset: the dream
                                                // mode keeps no score outside a run.
                                                GameController::getInstance()->addRunesScore(mode, refund);
                                                // The refunded amount shown with the rune currency.
                                                if (TipsLayer* shown = TipsLayer::createNewProductShotNotFull(
                                                        {}, {kRuneRefundGoodsId}, {refund}, nullptr)) {
                                                  shown->setName("RuneRefundTips");
                                                  shown->show();
                                                }
                                              }
                                            }});
}

// The saved tables a game reset drops, in the reset order, for the stores that exist.
// Before a restored save is loaded the buffs are cleared and the managers forget their instances,
// in this order.
void installManagerCacheSteps()
{
  // Numbers the steps by their place in this list: buffs get 1, fashion 2 and drawings 21. A step
  // put in between moves every later one up by one.
  int order = 0;
  // Holds the counter by reference, which works because add is used only while this function runs;
  // the stored callbacks do not capture it.
  const auto add = [&order](const char* name, std::function<void()> forget) {
    GameController::addManagerCacheStep(++order, name, std::move(forget));
  };
  add("buffs", [] {
    // Goes first and differs from the rest: it clears stored buffs instead of forgetting a
    // manager. A failure is logged and does not stop the steps after it.
    if (!buffs()->clearAll()) cocos2d::log("restore: the stored buffs were not cleared");
  });
  add("fashion", [] { FashionManager::resetData(); });
  add("explorer supply", [] { ExploreSupplyManager::resetData(); });
  add("season pass", [] { LicenceWiring::forgetSeasonPass(); });
  add("tasks", [] { NewTaskManager::clear(); });
  add("one-armed bandit", [] { OneArmBanditManager::purgeInstance(); });
  add("hero home", [] { HomeManager::resetInstance(); });
  add("races", [] { ZevuziDodOrazeru::resetInstance(); });
  add("music records", [] { RecordManager::resetInstance(); });
  add("monster cards", [] { MonsterCardManager::resetInstance(); });
  add("purchase shop", [] { IapShopDataManage::resetInstance(); });
  add("picture album", [] { PicturealbumManager::clearInstance(); });
  add("season pass extra rewards", [] { LicenceWiring::forgetExtraRewards(); });
  add("cherubs", [] { CherubDataManager::resetInstance(); });
  add("ghost island", [] { GhostVornManager::purgeInstance(); });
  add("competences", [] { CompetenceManager::resetInstance(); });
  add("attribute stones", [] { AttributeStoneManager::resetInstance(); });
  add("song venue", [] { SongVenueManager::resetInstance(); });
  add("activities", [] { ActivityManager::destroyInstance(); });
  add("rune blocks", [] { TetrisManager::resetInstance(); });
  add("drawings", [] { DrawingManager::resetInstance(); });
}

void installResetDrops()
{
  using GameReset::kFirstGroup;
  using GameReset::kSecondGroup;
  // The number passed is the place in the reset, not the position in this list: below, second
  // group 15 is added before 14. Two entries each share 20 and 22. A callback cannot report
  // failure, so results are discarded here.
  GameReset::addDrop(kFirstGroup + 1, "monsters met", [] { MonsterManager::getInstance()->dropMonsterTable(); });
  GameReset::addDrop(kFirstGroup + 3, "floors", [] { MapManager::dropTables(); });
  GameReset::addDrop(kFirstGroup + 7, "goods", [] { (void)goods()->dropTables(); });
  GameReset::addDrop(kFirstGroup + 8, "hero", [] { heroes()->dropAllTables(); });
  GameReset::addDrop(kFirstGroup + 9, "pets", [] { PetManager::dropTables(); });
  GameReset::addDrop(kFirstGroup + 10, "pet expeditions", [] { PetExploreManager::dropTables(); });
  GameReset::addDrop(kFirstGroup + 11, "races", [] { ZevuziDodOrazeru::getInstance()->dropRaceTable(); });
  GameReset::addDrop(kFirstGroup + 12, "explorer supply", [] { ExploreSupplyManager::getInstance()->dropTables(); });
  GameReset::addDrop(kFirstGroup + 13, "skills and runes", [] { (void)skills()->dropTables(); });
  GameReset::addDrop(kFirstGroup + 15, "treasure", [] { TreasureItemManager::getInstance()->dropTable(); });
  GameReset::addDrop(kFirstGroup + 16, "shops", [] { VornShopManager::getInstance()->dropAllShopTables(); });
  GameReset::addDrop(kFirstGroup + 17, "events", [] { (void)VornEventManager::getInstance()->dropTables(); });
  GameReset::addDrop(kFirstGroup + 18, "buffs", [] { (void)buffs()->dropTables(); });
  GameReset::addDrop(kSecondGroup + 9, "monster cards", [] { MonsterCardManager::getInstance()->dropCardTable(); });
  GameReset::addDrop(kSecondGroup + 12, "cherubs", [] {
    (void)CherubDataManager::getInstance()->dropTables();
    CherubDataManager::resetInstance();
  });
  GameReset::addDrop(kSecondGroup + 15, "attribute stones", [] {
    // Same pattern as the cherubs: drop through the instance first, then forget it.
    AttributeStoneManager::getInstance()->dropTable();
    AttributeStoneManager::resetInstance();
  });
  GameReset::addDrop(kSecondGroup + 14, "race skills", [] { NagaSkillManager::getInstance()->dropTables(); });
  GameReset::addDrop(kSecondGroup + 20, "rewards due and mails granted", [] { WebWiring::dropTables(); });
  // This entry calls init on the mail manager instead of dropping a table, and is added after the
  // entry for the granted mails that has the same number.
  GameReset::addDrop(kSecondGroup + 20, "mail store", [] { MailManager::getInstance()->init(); });
  GameReset::addDrop(kSecondGroup + 21, "purchase month", [] { MonthlyRecharge::dropTable(); });
  GameReset::addDrop(kSecondGroup + 22, "hero home", [] { HomeManager::dropTable(); });
  GameReset::addDrop(kSecondGroup + 22, "music records", [] { RecordManager::dropTable(); });
}

// The screens the dungeon's NPC panels open, for the areas that build them.
void installNpcScreens()
{
  // Maps each panel choice to a new layer. A null result means that the screen could not be made,
  // so the caller has to check it before showing anything.
  NpcScreens::install([](NpcScreens::Screen screen, std::function<void()> onClosed) -> SlideInUILayer* {
    switch (screen) {
      case NpcScreens::Screen::CampShop:
        if (CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kGhostShop)) {
          // The callback is moved only once the shop exists, because the ghost shop takes it
          // through a setter and not as an argument of create.
          shop->setCloseCallback(std::move(onClosed));
          return shop;
        }
        return nullptr;
      case NpcScreens::Screen::Tavern: return BarLayer::create(std::move(onClosed));
      case NpcScreens::Screen::PictureAlbum: return PictureAlbumLayer::create(std::move(onClosed));
      case NpcScreens::Screen::Forging:
      case NpcScreens::Screen::SuitSet:
      case NpcScreens::Screen::SuitRecast: return GhostWiring::createWorkbenchScreen(screen);
    }
    // Reached only for a value that none of the cases name.
    return nullptr;
  });
}

// The trainer's screens behind the NPC menus, the shop street's shops and face change, the
// endless crack's pet screens and the NPC task marks of the town's buildings.
void installTownScreens()
{
  // Makes an opener for one trainer entry. It joins two callback forms: the trainer's screen
  // closes without a result, while the NPC side expects a bool and is told false. entry is
  // captured by value since the opener outlives this function.
  const auto trainer = [](int entry) {
    return [entry](int, std::function<void(bool)> onClosed) -> cocos2d::Node* {
      return TrainerScreens::create(entry, [onClosed] {
        if (onClosed) onClosed(false);
      });
    };
  };
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::AttributeStone, trainer(TrainerScreens::kStoneUpgrade));
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::RaceAttributeTrain, trainer(TrainerScreens::kRaceTraining));

  TownsShopLayer::Screens street;
  street.campShop = [](int kind, TownsShopLayer::CloseCallback onClose) {
    // The shop may fail to open, for example without a town to hold it; the player then gets the
    // notice and not a button that does nothing.
    if (!CampShopLayer::open(kind, TownsRootLayer::getInstance(), std::move(onClose))) TownScreens::notAvailable("camp shop");
  };
  street.faceChange = [] {
    // The town is looked up when the button is used, and without one no face change layer is
    // created.
    if (TownsRootLayer* hub = TownsRootLayer::getInstance()) {
      if (PayFaceChange* change = PayFaceChange::create()) hub->addChild(change, kTownScreenZ);
    }
  };
  // Both modules add their screens to the same local struct, so they have to run before it is
  // moved into setScreens below; anything added later would not reach the shop street.
  HomeWiring::addStreetScreens(street);
  ActivityWiring::addStreetScreens(street);
  TownsShopLayer::setScreens(std::move(street));

  TownsInfiniteVornLayer::Screens crack;
  crack.endlessEntry = ModeWiring::openEndlessEntry;
  // The pet screens are asked for on opening, not now, so those registered later during install
  // are still found.
  crack.petPreparation = [] { PetScreens::get().openPetPreparation(); };
  crack.petExpedition = [] { PetScreens::get().openPetExpedition(); };
  TownsInfiniteVornLayer::setScreens(std::move(crack));
  ModeWiring::install();

  // The callbacks below keep this pointer and do not ask for the instance again. They rely on the
  // manager living on, and it is not among those forgotten in installManagerCacheSteps.
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  TownTaskMarks::install({[npcs](int npc) { return npcs->getNpcFirstTask(npc); },
                          [npcs](const std::string& taskId) { return npcs->getTaskMarkImage(taskId); },
                          [npcs](const std::string& entry) { npcs->addTaskGuidepost(entry); },
                          [npcs](const std::string& key) { npcs->removeTaskGuidepost(key); }});
}

// Returns a reference so that install can set the flag and isInstalled can read the same one.
bool& installedFlag()
{
  static bool installed = false;
  return installed;
}

}  // namespace

namespace GameWiring {

// Runs in one fixed order: basics, the adapters and sources, items and goods hooks, tables, then
// the screens and the feature modules. A new adapter belongs near its manager's setter and has to
// be static, like those below.
void install()
{
  if (installedFlag()) return;
  // Set before the work starts, so a call made from inside one of the steps returns at once. It
  // also means that isInstalled is already true while install is still running.
  installedFlag() = true;
  installBasics();
  // The managers receive the addresses of these objects and call them during the whole game. As
  // plain locals they would be gone when install returns.
  static GoodsBuffSource equipment;
  static HeroRecordSource heroRecord;
  static BuffSuitLink suitLink;
  static HeroForSkills heroForSkills;
  static SkillsForHero skillsForHero;
  static BuffsForHero buffsForHero;
  static BattleForNaga battleForNaga;

  // Battle <- goods and hero; the features source stays whatever its owner installed.
  BuffSourceSet set;
  set.equipment = &equipment;
  set.hero = &heroRecord;
  // Reads the features source in use and puts it back in the same set, because setSources replaces
  // all three together; leaving it out would lose it.
  set.features = &buffs()->features();
  buffs()->setSources(set);
  // Race talents (the werewolf's night form among them) and the day cycle.
  RaceBuffSource::install([] { return WeatherSystemManager::getInstance()->isNight(); });
  static WeatherDayCycle dayCycle;
  DayCycle::install(&dayCycle);
  static FeatureDeeds deeds;
  ActorDeeds::install(&deeds);
  static RacesForBuffs racesForBuffs;
  ZevuziDodOrazeru::setServices(&racesForBuffs);
  skills()->setHeroSource(&heroForSkills);
  NagaSkillManager::setServices(&battleForNaga);

  PortWiring::install();
  // Leaves a video source that was chosen earlier in place.
  VideoWiring::installUnlessSet();
  installManagerCacheSteps();
  installItemEffects();
  TreasureItemManager::getInstance()->setAchievementCounter(AchievementWiring::treasureOpened);
  TreasureItemManager::getInstance()->setMessageSink(showAwardDataMessage);
  TownsNPCManager::installUnlockItems();
  TownsNPCManager::installGuidepostSource();
  TownsMissionLayer::install();
  ToolPackageLayer::installItemEffect();
  CherubDataManager::installItemEffect();
  CherubDataManager::installBuffSource();
  PetSkillBuffSource::install();
  // The bag opened to make room: from a full bag's choice and from the stair cards.
  static DungeonBagForFloor floorBag;
  FloorBag::install(&floorBag);
  static StatusLayerPetPanel petPanel;
  PetStatusPanel::install(&petPanel);
  // Turns the returned layer into a yes or no: the stair cards learn only whether a bag was
  // opened.
  DownstairsChoiceLayer::setBagOpener([](std::function<void()> onClosed) { return BagOpeners::openFromDungeon(std::move(onClosed)) != nullptr; });
  UnknownItemPanelLayer::installAsGoodsPanel();
  GoodsDialogLayout::installGoodsViewMaker(dialogGoodsView);
  goods()->setSuitStateLink(&suitLink);
  // An item that joins the bag may have taken a free slot of the dungeon's item bar.
  goods()->setItemJoinedHook([] { itembar::reloadItems(); });
  // A removed item only needs the shown items refreshed, while an added one above makes the bar
  // load its items again.
  goods()->setGoodsDeletedHook([] { itembar::refreshItems(); });
  goods()->setEnchantedHook([] { AchievementManager::getInstance()->countAchievementGroup219(); });
  goods()->setForgedHook([](bool withPet) {
    // The battle pet is refreshed before the hero's attributes are updated, so that the hero's
    // numbers can include the pet's new ones. Without a battle pet or a hero that part is skipped.
    if (withPet) {
      if (Pet* battle = PetManager::getInstance()->getBattlePet()) battle->refreshData();
    }
    if (Hero* hero = GameLogic::getInstance()->getHero()) hero->updateAttributes(false);
  });
  // New equipment may open costumes; they are stored with the worn list.
  goods()->setEquipmentJoinedHook([] { FashionManager::getInstance()->addOwnedEquipmentIds(); });
  // The bag list of the shops and the home leaves out pet equipment that other pets wear.
  goods()->setPetWearersSource([] {
    // Built anew for each question, so pets gained or swapped since then are included. With no
    // battle pet, battlePetId keeps its default value.
    EquipmentManager::PetWearers wearers;
    PetManager* pets = PetManager::getInstance();
    if (Pet* battle = pets->getBattlePet()) wearers.battlePetId = battle->getPetId();
    for (Pet* pet : pets->getPets()) wearers.petIds.push_back(pet->getPetId());
    return wearers;
  });

  // A new character's tables, in the creation order, for the managers that exist.
  NewGameTables::add(NewGameTables::kGameState, "game state", [] { GameController::getInstance()->createDefaultTable(); });
  NewGameTables::add(NewGameTables::kMonsters, "monsters met", [] { MonsterManager::getInstance()->recreateMonsterTable(); });
  NewGameTables::add(NewGameTables::kGoods, "goods", [] { (void)goods()->createTables(); });
  NewGameTables::add(NewGameTables::kHero, "hero", [] { (void)heroes()->createTables(); });
  NewGameTables::add(NewGameTables::kSkills, "skills and runes", [] { (void)skills()->createTables(); });
  NewGameTables::add(NewGameTables::kRaceSkills, "race skills", [] { (void)NagaSkillManager::getInstance()->createTables(); });
  NewGameTables::add(NewGameTables::kTreasure, "treasure", [] { TreasureItemManager::getInstance()->initTreasureWingsTable(); });
  NewGameTables::add(NewGameTables::kPets, "pets", [] { (void)PetManager::getInstance()->createTables(); });
  NewGameTables::add(NewGameTables::kPetExpeditions, "pet expeditions", [] { (void)PetExploreManager::getInstance()->createTables(); });
  NewGameTables::add(NewGameTables::kRaces, "races", [] { ZevuziDodOrazeru::getInstance()->createRaceTable(); });
  NewGameTables::add(NewGameTables::kExplorerSupply, "explorer supply", [] { ExploreSupplyManager::getInstance()->createTable(); });
  NewGameTables::add(NewGameTables::kPurchaseMonth, "purchase month", [] { (void)MonthlyRecharge::ensureTable(); });
  NewGameTables::add(NewGameTables::kHomeAndRecords, "hero home", [] { (void)HomeManager::getInstance()->createAndUpgradeTable(); });
  NewGameTables::add(NewGameTables::kHomeAndRecords, "music records", [] { (void)RecordManager::initTable(); });
  installResetDrops();
  // The location is checked each time the bag asks, so the answer follows the player in and out of
  // a run.
  BagDocumentLayer::setRunRewardSource([] { return heroes()->runRewardInfo(GameController::getInstance()->getLocation() == 2); });

  // Hero <- skills and buffs; the equipment source belongs to its own owner.
  heroes()->setSkillSource(&skillsForHero);
  heroes()->setBuffSource(&buffsForHero);

  // Hero steps -> the floor's map event objects and story objects.
  static FloorObjectInteractions floorObjects;
  FloorInteractions::install(FloorInteractions::Group::Objects, &floorObjects);
  static PetHeroSource petForHero;
  heroes()->setPetSource(&petForHero);
  // Hero <- the dungeon scene, its hero and its item bar.
  static DungeonHeroRun runForHero;
  heroes()->setRunSource(&runForHero);
  GuideHooks::setItemBarGuide([](int type) { itembar::triggerGuide(type); });
  ScreenWiring::install();
  installNpcScreens();
  TownBuildings::install();
  PetScreenSet::install();
  // Also runs ModeWiring::install, which is why that module is missing from the list below. It
  // takes the street screens from HomeWiring and ActivityWiring before their own install calls, so
  // addStreetScreens must not depend on those.
  installTownScreens();
  WebWiring::install();
  TaskWiring::install();
  HomeWiring::install();
  RecordManager::setAchievementCheck([](int id) { return AchievementManager::getInstance()->isAchievementGot(id); });
  ActivityWiring::install();
  AchievementWiring::install();
  CraftingWiring::install();
  SmithyWiring::install();
  CollectionWiring::install();
  FishingWiring::install();
  LicenceWiring::install();
  RuneBlockWiring::install();
  MiniGameWiring::install();
  SongVenueWiring::install();
  ChanceWiring::install();
  GhostWiring::install();
  StoryWiring::install();
  RunStepsWiring::install();

  DropListManager* drops = DropListManager::getInstance();
  // These two let drops place relics and name goods without knowing the dungeon screen or the
  // equipment manager.
  drops->setRelicPlacer(placeRelicOnFloor);
  drops->setGoodsNameSource(goodsNameOf);
}

// Tells whether install has been entered, not whether it has finished.
bool isInstalled() { return installedFlag(); }

}  // namespace GameWiring
