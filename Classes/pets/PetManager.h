#pragma once

#include "pets/Pet.h"
#include "pets/PetData.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/base/Vector.h"

#include <string>
#include <utility>

class EquipmentData;
class Hero;
namespace cocos2d {
class Node;
}

// The single owner of the player's pets and of their tables: the pet list, the experience and
// skill tables, the owned pets as actors, the battle pet, and the save table "pet_attr" with its
// run copy.
class PetManager {
 public:
  static constexpr const char* kRefreshGoToWarEvent = "REFRESH_PET_GOTOWAR";
  // Pets that never go to war by being obtained.
  static constexpr int kNoAutoWarPets[] = {111, 115};
  // Local z-order of the battle pet on the floor map.
  static constexpr int kFloorZ = 499;

  static PetManager* getInstance();
  ~PetManager();

  // Rows of the bundle tables; null when missing.
  const cocos2d::ValueMap* getPetEntry(int petId) const;
  const cocos2d::ValueMap* getSkillRow(int skillId) const;
  const cocos2d::ValueMap& getPetExpTable() const { return _expTable; }
  const cocos2d::ValueMap& getPetListValues() const { return _petList; }
  // Replaces the pet table, checked as the bundle's is (tests stand pets the bundle lacks).
  void setPetList(cocos2d::ValueMap list);
  // Replaces the pet skill table (tests stand skills the bundle lacks); skills made later read it.
  void setSkillTable(cocos2d::ValueMap table) { _skillTable = std::move(table); }

  [[nodiscard]] bool createTables();
  [[nodiscard]] bool createAndUpgradeTables();

  int getPetCount() const { return static_cast<int>(_pets.size()); }
  Pet* getPetAt(int index) const;
  Pet* getPetById(int petId) const;
  cocos2d::Vector<Pet*> getPets() const { return _pets; }
  Pet* getBattlePet() const;
  // The battle pet's scale beside the hero, on a floor or on the town ring.
  static float companionScale(int petId);
  bool isBattlePetEnabled() const;
  void setBattlePetEnabled(bool enabled) { _battlePetEnabled = enabled; }
  void clearBattlePetPath();
  void setSelectPetId(int petId) { _selectPetId = petId; }
  int getSelectPetId() const { return _selectPetId; }
  // The record of the selected pet, else of the first pet; null without pets.
  PetData* getShowPetData() const;
  // A new actor carrying the record getShowPetData gives.
  Pet* createShowPet() const;
  // A still figure of a pet for the pet screens: its side view idling with the slot-1 cherub, in
  // a node of its own (named "petFigure"); the record of the pet list when none is given.
  cocos2d::Node* createPetFigure(int petId, PetData* record) const;

  // A new actor with the pet's level-1 record; null for an id without a pet-list entry.
  Pet* createPet(int petId) const;
  void addPet(Pet* pet);
  // The owned pet, or the new one: it is in its table before the list is rebuilt from it.
  Pet* obtainPet(int petId, bool temp);
  // The writes that save a pet not owned yet, for a caller's own transaction (obtainPet then takes
  // it up); empty when it is owned, or unknown (logged).
  SqlBatch newPetSql(int petId, bool temp) const;
  void toggleBattlePet(Pet* pet, bool save);

  [[nodiscard]] bool savePet(Pet* pet);
  [[nodiscard]] bool savePetById(int petId, bool force);
  [[nodiscard]] bool savePetToTable(int petId, bool temp, bool force);
  [[nodiscard]] bool saveAllPets();
  [[nodiscard]] bool loadPets(bool temp);
  void refreshPetData(Pet* pet);
  // The pet's level values, state and worn equipment (a candidate replaces the piece of its part).
  void buildPetAttributes(int petId, PetData* target, EquipmentData* candidate, bool copy);
  // Every pet into the source copy, then the source copy over the target copy, in one transaction.
  [[nodiscard]] bool copyTables(int mode, bool sourceTemp, bool targetTemp);
  // Drops both tables and forgets the manager; the next getInstance reloads the tables.
  static void dropTables();

  void setUseTempTable(bool temp) { _useTempTable = temp; }
  bool getUseTempTable() const { return _useTempTable; }
  void setWhriteToDb(bool write) { _writeToDb = write; }
  bool getWhriteToDb() const { return _writeToDb; }

  // The battle pet on the floor map beside the hero (12 updates behind it once the hero walks).
  Pet* placePetOnMap(cocos2d::Node* map, Hero* hero);
  // A warehouse visit (loading type 7) or the ghost island (type 9): a floor played outside the
  // dungeon place.
  static bool isOnDungeonTrip();
  // Forgets the pets and the flags (tests and a replaced save).
  void resetForTests();

 private:
  PetManager();
  static PetManager*& slot();

  cocos2d::ValueMap _petList;
  cocos2d::ValueMap _expTable;
  cocos2d::ValueMap _skillTable;
  bool _useTempTable = false;
  cocos2d::Vector<Pet*> _pets;
  int _selectPetId = -1;
  bool _writeToDb = true;
  bool _battlePetEnabled = true;
};
