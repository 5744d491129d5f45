#pragma once

#include "pets/CherubData.h"

#include "cocos2d/base/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
class Sprite;
}

// The single store of the owned cherubs: their tables, their save table (rewritten whole in one
// transaction on every change), experience, levels, stars and the three battle slots. A change whose
// save fails is taken back in memory as well, so the store never shows what the save lost.
class CherubDataManager {
 public:
  static constexpr int kSlotCount = 3;
  static constexpr int kCapacity = 300;
  static constexpr int kSendToBattle = 1;
  static constexpr int kRecall = 2;
  // Quality grades with experience rules, and the kind of cherub with the second give keys.
  static constexpr int kFirstRuledQuality = 2;
  static constexpr int kLastRuledQuality = 4;
  static constexpr int kSecondGiveType = 7;
  static constexpr int kNoRiseCost = 9999;
  static constexpr const char* kRefreshPetEquipmentEvent = "REFRESH_PET_EQUIPMENT_LAYER";
  static constexpr const char* kTemplateTable = "littleAngelTemplate.plist";
  static constexpr const char* kExpTable = "littleAngelExp.plist";
  static constexpr const char* kStarTable = "littleAngelStar.plist";

  static CherubDataManager* getInstance();
  // The next getInstance builds a fresh store with an empty list (a new game).
  static void resetInstance();
  // Puts this store's cherubs in front of the buff manager's features; once per process.
  static void installBuffSource();
  // Using a cherub item (type 500) hatches the cherub its "rewardvalue" names.
  static void installItemEffect();
  // Shows a cherub the item hatched (the gacha's prize show, installed by its owner).
  static void setPrizeShow(std::function<void(int cherubId)> show);

  // The tables the store reads, kept in their stated ranges (logged by table, row and key); tests
  // give fixture tables in place of the bundle's.
  void useTables(cocos2d::ValueMap templates, cocos2d::ValueMap levels, cocos2d::ValueMap stars);
  // The widget gallery shows sample cherubs: changes stay in memory and nothing is saved.
  void useSample(std::vector<std::unique_ptr<CherubData>> cherubs);
  bool isSample() const { return _sample; }

  // Replaces the list by the rows of "cherub_table" (empty without the table) and refreshes the
  // pet's cherub buffs. False when the table could not be read (the list is left empty).
  [[nodiscard]] bool loadFromDb();
  // Drop, create and one insert per cherub, in one transaction.
  [[nodiscard]] bool saveToDb();
  bool dropTables();

  // A new cherub of the template id at level 1, saved at once with its have id; null (nothing
  // kept) when the save failed.
  CherubData* addCherub(int id);
  // Too full for count more: at least 300 + count owned (so a store of 300 still takes one more).
  bool isFull(int count) const { return static_cast<int>(_cherubs.size()) >= kCapacity + count; }
  bool isOnceOwned(int id) const;
  void addOnceOwned(int id);
  int makeHaveId();

  cocos2d::ValueMap getTemplate(int id) const;
  std::vector<CherubData*> getCherubs() const;
  CherubData* getCherubByHaveId(int haveId) const;
  // In list order, not slot order.
  std::vector<CherubData*> getGotoWarCherubs() const;
  CherubData* getFirstSlotCherub() const;
  // "buffid,v,..." texts of the level row keys the template names; empty when unreadable.
  std::vector<std::string> getAttributeBuffs(const CherubData* cherub) const;
  // The buff texts of each cherub at war, up to the first whose texts cannot be read.
  std::vector<std::vector<std::string>> getBattleBuffTexts() const;

  // Sends (kSendToBattle) to the lowest free slot or recalls (kRecall); true when it was saved.
  [[nodiscard]] bool setGotoWar(int haveId, int mode);

  int getGiveExp(const CherubData* cherub) const;
  int getExpToNextLevel(const CherubData* cherub) const;
  int getLevelAfterExp(const CherubData* cherub, int addedExp) const;
  int getExpAfterExp(const CherubData* cherub, int addedExp) const;
  bool canReachStarCondition(const CherubData* cherub, const std::vector<CherubData*>& eaten) const;
  bool canRiseStar(const CherubData* cherub) const;
  int getRiseStarConsume(const CherubData* cherub) const;
  int getRiseStarCost(const CherubData* cherub) const;

  // Feeds the eaten cherubs to the cherub of that have id: they are removed and the target grows in
  // one save. The target, or null when there is none or the save failed (nothing changed then).
  // The eaten records are freed: callers drop every pointer to them.
  CherubData* upgradeCherub(int haveId, const std::vector<CherubData*>& eaten);
  // Rises a star when the level allows it and every eaten cherub has the target's stars, then
  // spends banked experience up to the new cap; all in one save. Target or null as above.
  CherubData* riseStar(int haveId, const std::vector<CherubData*>& eaten);
  // Takes the records of those have ids out of the list and frees them; false when one was listed
  // twice (nothing is taken out then). Not saved.
  bool removeCherubs(const std::vector<CherubData*>& eaten);

  cocos2d::Sprite* createCherubIcon(const CherubData* cherub) const;
  std::string getIdleAnimationName(const CherubData* cherub, bool centred) const;

 private:
  CherubDataManager();
  static std::function<void(int)>& prizeShow();
  static CherubDataManager*& slot();

  // A copy of the list's order and values, to take a change back when its save fails.
  struct Snapshot {
    std::vector<CherubData*> order;
    std::vector<CherubData> values;
  };
  Snapshot snapshot() const;
  void restore(const Snapshot& before, std::vector<std::unique_ptr<CherubData>> taken);
  bool takeOut(const std::vector<CherubData*>& eaten, std::vector<std::unique_ptr<CherubData>>& taken);
  void grow(CherubData* target, int gain) const;
  bool saveOrRestore(const Snapshot& before, std::vector<std::unique_ptr<CherubData>> taken);
  void afterWarChange() const;

  const cocos2d::ValueMap* levelRow(int level) const;
  const cocos2d::ValueMap* starRow(int star) const;
  // The level cap of a cherub with that many stars; -1 when every star row is used.
  int levelCap(int stars) const;
  int costAt(const CherubData* cherub, int level) const;
  // Level and leftover experience once addedExp is spent on the level costs, up to the cap.
  struct Growth {
    int level;
    int exp;
  };
  Growth growthAfterExp(const CherubData* cherub, int addedExp) const;

  std::vector<std::unique_ptr<CherubData>> _cherubs;
  cocos2d::ValueMap _templates;
  cocos2d::ValueMap _levels;
  cocos2d::ValueMap _stars;
  bool _sample = false;
};
