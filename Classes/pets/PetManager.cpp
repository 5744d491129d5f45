/*
 * Keeps the owned pets as actors, loads and range-checks the bundle tables they are built from,
 * and moves their records to and from two save tables, the normal one and a run copy. A new pet is
 * built from the pet list, added, saved, and then read back with the whole list, so actor pointers
 * taken before loadPets must be looked up again by id. Which pet is at war is held in the pets'
 * own records; toggleBattlePet changes it and announces it. Two flags steer saving: one picks the
 * table, the other holds back single saves that are not forced.
 */
#include "pets/PetManager.h"

#include "actors/ActorCombatPort.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/SaveAction.h"
#include "data/TableRange.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "pets/Pet.h"
#include "pets/PetCombatPort.h"
#include "pets/PetLink.h"
#include "pets/PetScreens.h"
#include "state/GameController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/scene/Node.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kDungeon = 2;
// The dream mode goes without pets; the fox is drawn smaller.
constexpr int kModeWithoutPets = 2;
constexpr int kSmallPet = 101;
// On the pet screens the fox is drawn larger.
constexpr int kLargerFigurePet = 101;

// A file that is not found gives an empty table, so later lookups simply find no row.
cocos2d::ValueMap readTable(const char* file)
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  const std::string path = files->fullPathForFilename(file);
  return path.empty() ? cocos2d::ValueMap() : files->getValueMapFromFile(path);
}

// The pointer leads into the table itself and is good only until that table is replaced, as
// setPetList does. A key whose value is not a map counts as missing.
const cocos2d::ValueMap* rowOf(const cocos2d::ValueMap& table, int key)
{
  const auto found = table.find(std::to_string(key));
  return found != table.end() && found->second.getType() == cocos2d::Value::Type::MAP ? &found->second.asValueMap() : nullptr;
}

// Stated bounds of the pet tables, above every value of the game's own rows.
constexpr int kMostPetLevels = 100;
// The three numbers of a range are its lowest value, its highest value and the default that stands
// in for a refused one.
constexpr TableRange kPetLevelRange{1, kMostPetLevels, 1};
constexpr TableRange kPetHealthRange{1, 1000000, 1};
constexpr TableRange kPetBlowRange{0, 100000, 0};  // attacks, defence, elemental values
constexpr TableRange kPetBeansRange{1, 100, 1};    // skill energy a pet holds
constexpr TableRange kPetExpRange{1, 1000000000, 1};
constexpr TableRange kSkillLevelRange{1, kMostPetLevels, 1};
constexpr TableRange kSkillCostRange{0, 100, 0};
// A skill's values at level 1 and their growth a level (a hundred levels stay far below overflow),
// its buff ids, the pet level that unlocks it (a refused one only the top level) and its kind.
constexpr TableRange kSkillValueRange{0, 100000, 0};
constexpr TableRange kSkillGrowthRange{0, 10000, 0};
constexpr TableRange kSkillBuffRange{0, 99999999, 0};
constexpr TableRange kSkillUnlockRange{0, kMostPetLevels, kMostPetLevels};
constexpr TableRange kSkillTypeRange{0, 1, 0};
constexpr const char* kPetListTable = "petList.plist";
constexpr const char* kPetExpTable = "petExp.plist";

// The level rows of each pet kept in range: a level key outside 1 to 100 is left out, and a value
// outside its range takes the key's default.
cocos2d::ValueMap checkedPetList(cocos2d::ValueMap table)
{
  // The skill energy sits on the pet's own row, while the fighting values sit one step deeper, in
  // the level rows under "pet"; hence two passes.
  keepRowsInRange(table, kPetListTable, {{"skillenergy", kPetBeansRange}});
  keepNestedRowsInRange(table, kPetListTable, "pet", kPetLevelRange,
                        {{"hp_base", kPetHealthRange}, {"min_atk_base", kPetBlowRange}, {"max_atk_base", kPetBlowRange},
                         {"def_base", kPetBlowRange}, {"atk_fire", kPetBlowRange}, {"atk_water", kPetBlowRange},
                         {"atk_wood", kPetBlowRange}, {"atk_light", kPetBlowRange}, {"atk_dark", kPetBlowRange},
                         {"def_fire", kPetBlowRange}, {"def_water", kPetBlowRange}, {"def_wood", kPetBlowRange},
                         {"def_light", kPetBlowRange}, {"def_dark", kPetBlowRange}});
  return table;
}

// The experience rows kept in range; a row outside, keyed outside 1 to 100, or needing no more than
// the level below it is left out, so that the pet stops at the level below it.
cocos2d::ValueMap checkedPetExp(const cocos2d::ValueMap& table)
{
  // Sorted by number, because the check below compares each level with the one before it; as text,
  // "10" would come before "2". The pointers lead into the table passed in, which outlives this
  // map.
  std::map<int, const cocos2d::ValueMap*> rows;
  for (const auto& [key, row] : table) {
    // The key is checked first, so that std::stoi below meets only keys already accepted as
    // levels.
    if (row.getType() != cocos2d::Value::Type::MAP || !kPetLevelRange.admitsRowKey(key, kPetExpTable)) continue;
    if (kPetExpRange.admitsCell(row.asValueMap(), "exp", kPetExpTable, key)) rows.emplace(std::stoi(key), &row.asValueMap());
  }
  cocos2d::ValueMap kept;
  int below = 0;
  for (const auto& [level, row] : rows) {
    const auto exp = row->find("exp");
    if (exp == row->end()) continue;  // a level without its experience is out of reach
    // Only kept rows move the mark. With 100, 250, 200 and 400 for levels 1 to 4, level 3 is
    // dropped because 200 is not above 250, and level 4 stays because 400 is. An equal value is
    // dropped too.
    if (exp->second.asInt() <= below) {
      cocos2d::log("table %s, row %d, key exp: %d is no more than the level below needs; the row is left out",
                   kPetExpTable, level, exp->second.asInt());
      continue;
    }
    below = exp->second.asInt();
    kept.emplace(std::to_string(level), cocos2d::Value(*row));
  }
  return kept;
}

bool inDungeon() { return GameController::getInstance()->getLocation() == kDungeon; }

void announceWarChange()
{
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(PetManager::kRefreshGoToWarEvent);
}

}  // namespace

// Hands out the pointer by reference, so that getInstance can fill it and dropTables can empty it
// again.
PetManager*& PetManager::slot()
{
  // Lives for the process: its actors must not outlive the engine at exit.
  static PetManager* manager = nullptr;
  return manager;
}

PetManager* PetManager::getInstance()
{
  PetManager*& manager = slot();
  // The slot is filled only once the constructor has returned; code in the constructor that called
  // getInstance would start building another manager.
  if (!manager) manager = new PetManager();
  return manager;
}

PetManager::PetManager()
    : _petList(checkedPetList(readTable(kPetListTable))),
      _expTable(checkedPetExp(readTable(kPetExpTable))),
      _skillTable(readTable("petSkill.plist"))
{
  keepRowsInRange(_skillTable, "petSkill.plist", {{"maxlevel", kSkillLevelRange}, {"skillcost", kSkillCostRange}});
  keepRowsInRange(_skillTable, "petSkill.plist",
                  {{"skillvalue_1", kSkillValueRange}, {"skillvalue_2", kSkillValueRange}, {"skillvalue_3", kSkillValueRange},
                   {"skillvalue_4", kSkillValueRange}, {"skillvalue_5", kSkillValueRange},
                   {"skillgrowvalue_1", kSkillGrowthRange}, {"skillgrowvalue_2", kSkillGrowthRange},
                   {"skillgrowvalue_3", kSkillGrowthRange}, {"skillgrowvalue_4", kSkillGrowthRange},
                   {"skillgrowvalue_5", kSkillGrowthRange}, {"buffid_1", kSkillBuffRange}, {"buffid_2", kSkillBuffRange},
                   {"buffid_3", kSkillBuffRange}, {"unlocklevel", kSkillUnlockRange}, {"type", kSkillTypeRange}});
  // The actors reach the battle pet through the link from now on.
  static PetLink link;
  // The link and the port are static, so they outlive a manager deleted by dropTables; the next
  // manager installs the same two objects again.
  static PetCombatPort combat;
  PetCompanion::install(&link);
  ActorCombatPort::installBattlePet(&combat);
}

PetManager::~PetManager() = default;

const cocos2d::ValueMap* PetManager::getPetEntry(int petId) const { return rowOf(_petList, petId); }
void PetManager::setPetList(cocos2d::ValueMap list) { _petList = checkedPetList(std::move(list)); }
const cocos2d::ValueMap* PetManager::getSkillRow(int skillId) const { return rowOf(_skillTable, skillId); }

bool PetManager::createTables()
{
  return DataController::excSqlVec({PetData::getCreateTableSql(false), PetData::getCreateTableSql(true)});
}

// The tables are created first, so that there is something to add columns to. Each alter call
// stands before "&& ok", so both tables are still tried after an earlier failure, while the result
// stays false.
bool PetManager::createAndUpgradeTables()
{
  bool ok = createTables();
  const std::vector<AlterData> columns = {
      {"skill_one_level", "integer", "1"},    {"skill_two_level", "integer", "0"},  {"skill_three_level", "integer", "0"},
      {"skill_four_level", "integer", "1"},   {"skill_five_level", "integer", "1"}, {"now_skillbean", "integer", "0"},
      {"pet_skin_ids", "text", "''"},          {"pet_using_skin_id", "text", "''"},   {"pet_explore_number", "integer", "0"},
      {"now_energy", "integer", "0"}};
  ok = DataController::alterColumnVec(columns, PetData::tableName(true)) && ok;
  ok = DataController::alterColumnVec(columns, PetData::tableName(false)) && ok;
  return ok;
}

Pet* PetManager::getPetAt(int index) const
{
  return index < 0 || index >= getPetCount() ? nullptr : _pets.at(index);
}

Pet* PetManager::getPetById(int petId) const
{
  for (Pet* pet : _pets) {
    if (pet->getPetId() == petId) return pet;
  }
  return nullptr;
}

// Takes the first pet at war; toggleBattlePet keeps it to one by sending the others to rest. Pets
// without a record are passed over, and the pet found need not be in a scene.
Pet* PetManager::getBattlePet() const
{
  for (Pet* pet : _pets) {
    if (pet->getPetData() && pet->getPetData()->actStatus == PetData::kAtWar) return pet;
  }
  return nullptr;
}

// The flag alone is not enough: it starts out true, even when no pet is at war.
bool PetManager::isBattlePetEnabled() const { return _battlePetEnabled && getBattlePet() != nullptr; }

void PetManager::clearBattlePetPath()
{
  if (Pet* pet = getBattlePet()) pet->clearMovePath();
}

PetData* PetManager::getShowPetData() const
{
  // A selection of -1, or the id of a pet no longer owned, falls through to the first pet.
  Pet* source = getPetById(_selectPetId);
  if (!source && !_pets.empty()) source = _pets.front();
  return source ? source->getPetData() : nullptr;
}

Pet* PetManager::createShowPet() const
{
  Pet* shown = Pet::create();
  PetData* data = getShowPetData();
  if (shown && data) shown->setPetData(data);
  return shown;
}

cocos2d::Node* PetManager::createPetFigure(int petId, PetData* record) const
{
  if (!record) record = PetData::createFromPetList(petId);
  Pet* pet = record ? Pet::create() : nullptr;
  if (!pet) return nullptr;
  pet->setPetData(record);
  pet->initSide();
  pet->restartIdle();
  pet->initCherubSide();
  pet->playCherubIdle();
  if (petId == kLargerFigurePet) pet->setScale(1.2f);
  pet->setName("petFigure");
  // The wrapper leaves the caller free to scale or move the figure without overwriting the pet's
  // own scale of 1.2.
  cocos2d::Node* figure = cocos2d::Node::create();
  figure->addChild(pet);
  return figure;
}

Pet* PetManager::createPet(int petId) const
{
  PetData* record = PetData::createFromPetList(petId);
  if (!record) return nullptr;
  PetData::applyLevel(record, 1);
  PetData::fillCurrentValues(record);
  (void)PetData::loadSkills(record, petId);
  // The skills take the new record's slot levels, as a stored row gives them.
  for (ssize_t i = 0; i < record->skills.size() && i < 5; ++i) record->skills.at(i)->setLevel(record->skillLevels[i]);
  Pet* pet = Pet::create();
  if (pet) pet->setPetData(record);
  return pet;
}

void PetManager::addPet(Pet* pet)
{
  if (!pet) return;
  // The pet must be in the list before savePet, which finds it there by id. If a pet with this id
  // is already owned, the list stays as it is and the owned pet's record is the one saved.
  if (!getPetById(pet->getPetId())) _pets.pushBack(pet);
  if (!savePet(pet)) cocos2d::log("pets: pet %d not saved", pet->getPetId());
  GameController* game = GameController::getInstance();
  if (!game->getUnlockPet()) {
    game->setUnlockPet(true);
    PetScreens::get().showFeatureUnlocked();
  }
}

Pet* PetManager::obtainPet(int petId, bool temp)
{
  if (Pet* owned = getPetById(petId)) return owned;
  Pet* pet = createPet(petId);
  if (!pet) return nullptr;
  // Keeps the new pet alive across the steps up to its save; from addPet on the list holds it as
  // well.
  pet->retain();
  addPet(pet);
  // Counted after addPet, so a size of 1 means that this pet is the only one.
  const bool first = _pets.size() == 1;
  const bool autoWar = std::find(std::begin(kNoAutoWarPets), std::end(kNoAutoWarPets), petId) == std::end(kNoAutoWarPets);
  const bool trip = isOnDungeonTrip();
  // The first pet goes to war by itself only outside the dungeon and off a trip, and not if its id
  // is in kNoAutoWarPets.
  if (first && autoWar && !inDungeon() && !trip) toggleBattlePet(pet, true);
  // On a trip the floor shows the battle pet: its old actor leaves before the list is rebuilt.
  if (trip && GameController::getInstance()->getChooseVornMode() != kModeWithoutPets) {
    // With the parent gone, loadPets does not put the rebuilt battle pet back on the map itself;
    // placePetOnMap does it further down.
    if (Pet* battle = getBattlePet(); battle && battle->getParent()) battle->removeFromParentAndCleanup(false);
  }
  // The new pet reaches the table it is read back from even while single saves are held back.
  if (!savePetToTable(petId, temp, true)) cocos2d::log("pets: new pet %d not in its table", petId);
  pet->release();
  if (!loadPets(temp)) cocos2d::log("pets: the list was not read back");
  PetScreens::get().showObtainPerformance(petId, PetData::getPerformType(petId));
  Hero* hero = FightScene::hero();
  if (trip && getBattlePet() && hero && hero->getParent()) {
    if (Pet* placed = placePetOnMap(hero->getParent(), hero)) {
      placed->refreshData();
      placed->setPosition(hero->getPosition().x - 20.0f, hero->getPosition().y);
      placed->setLocalZOrder(hero->getLocalZOrder() - 1);
    }
  }
  // Looked up again, because loadPets replaces the actors and the pointer from createPet is then
  // no longer the owned pet.
  return getPetById(petId);
}

// The pet made here only supplies the record and is not added to the list, so nothing changes in
// memory until obtainPet is called.
SqlBatch PetManager::newPetSql(int petId, bool temp) const
{
  if (getPetById(petId)) return {};
  Pet* pet = createPet(petId);
  if (!pet) {
    cocos2d::log("pets: pet %d not found", petId);
    return {};
  }
  return PetData::getSaveSql(pet->getPetData(), temp);
}

// Switches the given pet between rest and war, and calls back whichever other pet is at war. With
// A at war and B at rest, giving B leaves A at rest and B at war; giving A only brings A home and
// clears the selection. A null pet matches no id, so the pet at war is just called back.
void PetManager::toggleBattlePet(Pet* pet, bool save)
{
  if (_pets.empty()) return;
  // Read once before the loop, since the loop changes the records and the choice must rest on the
  // status the pet came with.
  const int givenStatus = pet && pet->getPetData() ? pet->getPetData()->actStatus : 0;
  // A pet on an expedition stays there until it comes back.
  if (givenStatus == PetData::kExploring) return;
  if (pet) pet->removeSkeletons();
  const int givenId = pet ? pet->getPetId() : -1;
  SaveAction toggle;  // the pet sent and the one called back: one commit
  for (Pet* q : _pets) {
    PetData* data = q->getPetData();
    if (!data) continue;
    if (q->getPetId() == givenId) {
      if (givenStatus != PetData::kAtRest) {
        data->actStatus = PetData::kAtRest;
        _selectPetId = -1;
      } else {
        data->actStatus = PetData::kAtWar;
        _selectPetId = givenId;
        VornBuffManager::getInstance()->clearPetBuffs();
        q->refreshData();
      }
      if (save && !savePet(q)) cocos2d::log("pets: pet %d not saved", givenId);
    } else if (data->actStatus == PetData::kAtWar) {
      data->actStatus = PetData::kAtRest;
      if (save && !savePet(q)) cocos2d::log("pets: pet %d not saved", q->getPetId());
    }
  }
  if (!toggle.commit()) cocos2d::log("pets: the change of the pet at war was not saved");
  // Sent even when the commit failed, because the records in memory have already changed and
  // listeners show those.
  announceWarChange();
}

bool PetManager::savePet(Pet* pet) { return pet && savePetById(pet->getPetId(), false); }

// Writes to whichever table _useTempTable selects at the moment; savePetToTable lets the caller
// name it.
bool PetManager::savePetById(int petId, bool force) { return savePetToTable(petId, _useTempTable, force); }

bool PetManager::savePetToTable(int petId, bool temp, bool force)
{
  // While saves are held back this reports success without writing, so true does not prove that
  // the row is in the table. Force gets past the hold.
  if (!_writeToDb && !force) return true;
  Pet* pet = getPetById(petId);
  if (!pet || !pet->getPetData()) return false;
  return DataController::excSqlVec(PetData::getSaveSql(pet->getPetData(), temp));
}

// Gathers the writes of all pets into one batch and does not look at _writeToDb, so it also writes
// while single saves are held back.
bool PetManager::saveAllPets()
{
  SqlBatch batch;
  for (Pet* pet : _pets) {
    const SqlBatch one = PetData::getSaveSql(pet->getPetData(), _useTempTable);
    batch.insert(batch.end(), one.begin(), one.end());
  }
  // Without pets there is nothing to write, and that counts as success.
  return batch.empty() || DataController::excSqlVec(batch);
}

bool PetManager::loadPets(bool temp)
{
  std::vector<PetData*> records;
  // The records are read before anything is taken down, so a failed read leaves the present pets
  // and the floor as they were.
  if (!PetData::loadAll(temp, records)) return false;
  // A battle pet on the floor hands its place to its new actor.
  Pet* shown = getBattlePet();
  cocos2d::Node* parent = shown ? shown->getParent() : nullptr;
  const cocos2d::Vec2 position = shown ? shown->getPosition() : cocos2d::Vec2();
  const int z = shown ? shown->getLocalZOrder() : 0;
  // Taken off its parent before the list is cleared: the parent holds its own reference and would
  // otherwise keep showing the old actor.
  if (parent) shown->removeFromParentAndCleanup(true);
  _pets.clear();
  for (PetData* record : records) {
    Pet* pet = Pet::create();
    if (!pet) continue;
    pet->setPetData(record);
    _pets.pushBack(pet);
  }
  // The battle pet may now be a different one, or none. Whichever it is takes over the parent,
  // z-order and position saved above; with no parent before, nothing is placed.
  if (Pet* battle = getBattlePet(); battle && parent) {
    parent->addChild(battle, z);
    battle->setPosition(position);
    battle->refreshSkins();
    battle->runIdle();
  }
  return true;
}

// Rebuilds a pet's record from the tables, carrying over by hand the skills, skill levels, skins
// and expedition count, then adding level, state and equipment. A new field that must survive a
// refresh has to be carried over here or by the state copy in buildPetAttributes.
void PetManager::refreshPetData(Pet* pet)
{
  if (!pet || !pet->getPetData()) return;
  PetData* old = pet->getPetData();
  PetData* fresh = PetData::create();
  fresh->id = old->id;
  (void)PetData::loadFromPetList(fresh, fresh->id);
  fresh->skills = old->skills;
  std::copy(std::begin(old->skillLevels), std::end(old->skillLevels), std::begin(fresh->skillLevels));
  fresh->usingSkin = old->usingSkin;
  fresh->skinIds = old->skinIds;
  fresh->exploreNumber = old->exploreNumber;
  // Reads the level and state from the owned pet's present record, found by id, so it has to run
  // before setPetData swaps in the new one.
  buildPetAttributes(fresh->id, fresh, nullptr, true);
  pet->setPetData(fresh);
  PetData::applyPassiveSkills(fresh);
}

// Builds the pet's own values in a scratch record first, then lays them on the target: copy
// replaces what the target holds, otherwise they are added to it. The equipment is added on top in
// both cases. Nothing happens unless the pet is owned.
void PetManager::buildPetAttributes(int petId, PetData* target, EquipmentData* candidate, bool copy)
{
  Pet* owned = getPetById(petId);
  if (!target || !owned || !owned->getPetData()) return;
  PetData* o = owned->getPetData();
  PetData* t = PetData::create();
  (void)PetData::loadFromPetList(t, petId);
  PetData::applyLevel(t, o->nowLevel);
  PetData::addStateFrom(t, o);
  if (copy) PetData::copyFrom(target, t);
  else PetData::addFrom(target, t);
  bool replaced = false;
  for (EquipmentData* piece : EquipmentManager::getInstance()->getWearEquipments(petId)) {
    // A candidate stands in for the worn piece of the same part: with parts 1 and 2 worn and a
    // candidate for part 2, the sum is the worn part 1 plus the candidate.
    if (candidate && piece->getPart() == candidate->getPart()) {
      target->addOneData(candidate, 1.0f);
      replaced = true;
    } else {
      target->addOneData(piece, 1.0f);
    }
  }
  // No worn piece had the candidate's part, so it fills an empty place and is added to the rest.
  if (candidate && !replaced) target->addOneData(candidate, 1.0f);
  // In the dungeon the health is only capped, so changing equipment does not heal: 80 stays 80
  // under a maximum of 120 and becomes 60 under a maximum of 60. Elsewhere the current values are
  // filled up.
  if (inDungeon()) target->nowHp = std::min(target->nowHp, static_cast<float>(target->getTotalMaxHp()));
  else PetData::fillCurrentValues(target);
}

bool PetManager::copyTables(int /*mode*/, bool sourceTemp, bool targetTemp)
{
  // Copying a table onto itself is refused before any record is touched.
  if (sourceTemp == targetTemp) return false;
  SqlBatch batch;
  for (Pet* pet : _pets) {
    if (PetData* data = pet->getPetData()) {
      // Skill beans and energy are reset in the live records as well as in the rows, so they do
      // not carry over from one side to the other.
      data->skillBeans = 0;
      data->energy = 0;
      const SqlBatch one = PetData::getSaveSql(data, sourceTemp);
      batch.insert(batch.end(), one.begin(), one.end());
    }
  }
  // Placed after the single saves in the batch, so the target receives the state just written and
  // not older rows.
  const SqlBatch copy = PetData::getCopySql(sourceTemp, targetTemp);
  if (copy.empty()) return false;
  batch.insert(batch.end(), copy.begin(), copy.end());
  // One transaction: the run copy is taken or given back whole.
  return DataController::excSqlVec(batch);
}

void PetManager::dropTables()
{
  (void)DataController::excSqlVecNoUseTransaction({{"drop table if exists " + PetData::tableName(false) + ";", {}},
                                                   {"drop table if exists " + PetData::tableName(true) + ";", {}}});
  // Takes the actors off their parents before the manager goes; deleting it alone would leave them
  // in the scene. Pointers to the old manager are invalid from here on. The slot is empty if no
  // manager was ever made.
  if (slot()) slot()->resetForTests();
  delete slot();
  slot() = nullptr;
}

bool PetManager::isOnDungeonTrip()
{
  return ZevuziDodOrazeru::getInstance()->inBar || GameController::getInstance()->getIsSpecialFloor();
}

float PetManager::companionScale(int petId) { return petId == kSmallPet ? 0.5f : 0.65f; }

// Moves the battle pet to the given map and sets it beside the hero, idle and without a path.
// Gives null, leaving the pet where it is, without a battle pet, map or hero, or in the mode
// without pets.
Pet* PetManager::placePetOnMap(cocos2d::Node* map, Hero* hero)
{
  Pet* pet = getBattlePet();
  if (!pet || !map || !hero || GameController::getInstance()->getChooseVornMode() == kModeWithoutPets) return nullptr;
  if (pet->getParent() != map) {
    // Holds the pet while it has no parent; addChild takes its own reference before the release.
    // Removing it without cleanup keeps its running actions.
    pet->retain();
    pet->removeFromParentAndCleanup(false);
    map->addChild(pet, kFloorZ);
    pet->release();
  }
  if (!pet->getSideSkeleton()) pet->refreshSkins();
  pet->updatePetData();
  pet->setScale(companionScale(pet->getPetId()));
  pet->clearMovePath();
  // The pet stands 20 units to the left of the hero, at x 280 for a hero at 300, but its cell is
  // the hero's own.
  pet->setPosition(hero->getPosition().x - 20.0f, hero->getPosition().y);
  pet->setCell(hero->getVec());
  // Replaces the kFloorZ given to addChild: one below the hero, so that the hero is drawn in front
  // where they overlap.
  pet->setLocalZOrder(hero->getLocalZOrder() - 1);
  pet->runIdle();
  return pet;
}

// Returns the pets and flags to their starting values but keeps the loaded tables and the
// installed link.
void PetManager::resetForTests()
{
  for (Pet* pet : _pets) {
    // Detached before the list is cleared, since a parent's own reference would keep the actor
    // alive and visible.
    if (pet->getParent()) pet->removeFromParentAndCleanup(true);
  }
  _pets.clear();
  _useTempTable = false;
  _writeToDb = true;
  _battlePetEnabled = true;
  _selectPetId = -1;
}
