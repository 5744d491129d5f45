/*
 * Holds the bag side of EquipmentManager: it lists, finds, sorts, adds, splits and removes goods,
 * and it tracks who wears which piece and which suits that makes active. Worn pieces stay in
 * _equipmentVec and are listed a second time in _wearEquipmentVec, so the room checks subtract the
 * worn ones. Adding runs through takeIntoBag, which changes memory; its callers then sort, write
 * the rows and send notices. Plain changes touch memory first and keep the change if the write
 * fails, while the variants that take extra SQL tie the change to one batch. The flags _whriteToDb
 * and _useTempTable decide whether rows are written and to which tables.
 */
#include "items/EquipmentManager.h"

#include "data/DataController.h"
#include "items/GoodsIds.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/scene/Scene.h"
#include "items/GoodsStore.h"
#include "items/GoodsTables.h"
#include "items/SuitRules.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <set>
#include <tuple>

namespace {

// New equipment of these qualities counts for the achievements; suit pieces have the last one.
constexpr int kGoodsAchievementLow = 3;
constexpr int kGoodsAchievementHigh = 4;
constexpr int kSuitQuality = 5;

// The entries of a ";" list, empty ones left out.
std::vector<std::string> listEntries(const std::string& list)
{
  std::vector<std::string> out;
  size_t start = 0;
  // For "12;;30" the entries found end at 2, 3 and 6: "12" is kept, the empty middle one is
  // dropped, then "30" is kept. After the last entry start is 7, past the size of 6, which ends
  // the loop.
  while (start <= list.size()) {
    const size_t end = std::min(list.find(';', start), list.size());
    if (end > start) out.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::optional<int> wholeNumber(const std::string& text)
{
  // strtol reads empty text as 0 and leaves end on the terminator, so without this check an empty
  // text would pass as a valid zero.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be consumed: "12x" stops at the x and is refused, while " 12" passes
  // because strtol skips leading spaces.
  if (*end != '\0' || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<int> startListId(const std::string& entry)
{
  const std::optional<int> id = wholeNumber(entry);
  if (!id) cocos2d::log("start goods list: \"%s\" is not a whole number", entry.c_str());
  return id;
}

// Erasing drops the list's reference, so a caller that still needs the object must hold one of its
// own. An object that is not in the list leaves it unchanged.
template <typename T>
void eraseFirst(cocos2d::Vector<T*>& list, T* object)
{
  auto found = std::find(list.begin(), list.end(), object);
  if (found != list.end()) list.erase(found);
}

// Have ids handed out inside one batch are counted in memory and stored once afterwards; a kill
// before that store is healed by the load, which raises the counter to the highest id it reads.
class DeferredHaveIds {
 public:
  DeferredHaveIds() : _game(GameController::getInstance()), _write(_game->getWhriteToDb()) { _game->setWhriteToDb(false); }
  ~DeferredHaveIds()
  {
    if (_taken) return;
    // The flag goes back before the counter is set to its own value, so that this one call runs
    // under the caller's write setting.
    _game->setWhriteToDb(_write);
    _game->setMaxHaveId(_game->getMaxHaveId());
  }
  DeferredHaveIds(const DeferredHaveIds&) = delete;
  DeferredHaveIds& operator=(const DeferredHaveIds&) = delete;

  // The highest have id's write for the caller's own transaction; nothing is written later.
  void appendWrite(SqlBatch& batch)
  {
    // Set before the batch is run, so the destructor stays quiet even when the caller's
    // transaction fails.
    _taken = true;
    _game->setWhriteToDb(_write);
    if (auto write = _game->takeMaxHaveIdWrite(_game->getMaxHaveId())) batch.push_back(std::move(*write));
  }

 private:
  GameController* _game;
  bool _write;
  bool _taken = false;
};

}  // namespace

// --- Lists and room ---

cocos2d::Vector<GoodsData*> EquipmentManager::getGoodsVec(int kind) const
{
  // The result is a separate list with its own references, so callers may change the bag while
  // walking it. An unknown kind gives an empty list.
  cocos2d::Vector<GoodsData*> out;
  auto addEquipment = [&out](const cocos2d::Vector<EquipmentData*>& list) {
    for (EquipmentData* equipment : list) out.pushBack(equipment);
  };
  auto addItems = [&out](const cocos2d::Vector<ItemData*>& list, int goodsKind) {
    for (ItemData* item : list) {
      if (goodsKind < 0 || item->getGoodsKind() == goodsKind) out.pushBack(item);
    }
  };
  switch (kind) {
    case 0: addEquipment(_equipmentVec); break;
    case 1: addItems(_itemVec, goods::kKindItem); break;
    case 2: addItems(_itemVec, goods::kKindItemTypeOne); break;
    case 3: addItems(_itemPlusVec, -1); break;
    case 1000:
      addEquipment(_equipmentVec);
      addItems(_itemVec, -1);
      break;
    case 1005:
      for (EquipmentData* equipment : _equipmentVec) {
        if (!wornByAnotherPet(equipment)) out.pushBack(equipment);
      }
      addItems(_itemVec, -1);
      break;
    case 1001: addEquipment(getWearEquipments(0)); break;
    case 1002: addItems(_itemVec, -1); break;
    // Kind 1003 lists what is new against the _last lists and has a rare above 2. Equipment is
    // compared by have id. Items are compared by goods id and gold mark, so a pile that merely
    // grew is not listed.
    case 1003:
      for (EquipmentData* equipment : _equipmentVec) {
        const bool known = std::any_of(_lastEquipmentVec.begin(), _lastEquipmentVec.end(),
                                       [&](EquipmentData* old) { return old->getHaveId() == equipment->getHaveId(); });
        if (equipment->getRare() > 2 && !known) out.pushBack(equipment);
      }
      for (ItemData* item : _itemVec) {
        const bool known = std::any_of(_lastItemVec.begin(), _lastItemVec.end(), [&](ItemData* old) {
          return old->getGoodsId() == item->getGoodsId() && old->wasGoldPoint() == item->wasGoldPoint();
        });
        if (item->getRare() > 2 && !known) out.pushBack(item);
      }
      break;
    case 1004: out = _warehouseGoodsVec; break;
    case 1006: addEquipment(_rackEquipmentVec); break;
    case 1007: addEquipment(_displayEquipmentVec); break;
    case 1008: addEquipment(getWearEquipments(goods::kPetWearer)); break;
    default: break;
  }
  return out;
}

bool EquipmentManager::wornByAnotherPet(EquipmentData* equipment) const
{
  // Without the callback no piece counts as worn by another pet, and kind 1005 hides nothing.
  if (!_petWearers) return false;
  const PetWearers pets = _petWearers();
  // The walk stops at the first pet that decides: the battle pet's own piece stays, a pet piece
  // worn by someone else than the pet at hand goes.
  for (int petId : pets.petIds) {
    if (pets.battlePetId && *pets.battlePetId == equipment->getWearerId()) return false;
    // With pets 4 and 9 and no battle pet, a pet piece worn by 9 is passed over at pet 9 and
    // reported at pet 4. With 9 as the sole pet the answer is false.
    if (equipment->isPetEquipment() && equipment->isWorn() && equipment->getWearerId() > 0 &&
        equipment->getWearerId() != petId) {
      return true;
    }
  }
  return false;
}

// Counts entries, not units: a pile of 20 is one entry. Worn pieces are included, which is why the
// callers subtract _wearEquipmentVec.
int EquipmentManager::bagCount() const { return static_cast<int>(_equipmentVec.size() + _itemVec.size()); }

int EquipmentManager::getBagCapacity() const
{
  return GameController::getInstance()->getBagPageCount() * goods::kBagPageSlots;
}

// The comparison is strict, unlike the one in hasBagSpaceFor. With 40 slots, 30 entries and 5 of
// them worn, 14 more pass (39 < 40) and 15 do not (40 < 40).
bool EquipmentManager::hasBagSpace(int count) const
{
  return bagCount() + count - static_cast<int>(_wearEquipmentVec.size()) < getBagCapacity();
}

// With 40 slots, 30 entries, 5 worn and 20 more to come, 45 slots would be needed and the result
// is 5. It never goes below zero.
int EquipmentManager::getBagOverflowCount(int count) const
{
  return std::max(0, bagCount() + count - static_cast<int>(_wearEquipmentVec.size()) - getBagCapacity());
}

bool EquipmentManager::isBagFull() const
{
  return bagCount() - static_cast<int>(_wearEquipmentVec.size()) >= getBagCapacity();
}

// Equipment and codex items take a slot of their own each time. Other goods need one just when the
// bag has no pile with the same goods id and the same gold mark.
bool EquipmentManager::needsSlot(GoodsData* goods) const
{
  return goods->getGoodsKind() == goods::kKindEquipment || goods->getItemType() == goods::kItemTypeCodex ||
         !findBagItem(goods->getGoodsId(), goods->wasGoldPoint());
}

bool EquipmentManager::hasBagSpaceFor(const cocos2d::Vector<GoodsData*>& list) const
{
  // The page count is read once for the whole list; every free slot can be taken, the last one too.
  const int free = getBagCapacity() - bagCount() + static_cast<int>(_wearEquipmentVec.size());
  int slots = 0;
  for (GoodsData* goods : list) {
    // Entries that join an existing pile cost nothing, so they fit even into a full bag. Two
    // templates of one item not yet owned count as two slots, although the second will join the
    // first; the estimate errs on the strict side.
    if (!goods || !needsSlot(goods)) continue;
    // Tested before counting up, so with 3 free slots three new entries pass and the fourth is
    // refused.
    if (slots >= free) return false;
    ++slots;
  }
  return true;
}

bool EquipmentManager::hasWarehouseSpaceFor(GoodsData* goods) const
{
  if (!goods) return false;
  // The warehouse match goes by goods id alone, whereas a bag pile is also told apart by its gold
  // mark.
  if (!goods->isEquipment() && goods->getItemType() != goods::kItemTypeCodex && findWarehouseGoods(goods->getGoodsId())) {
    return true;
  }
  return static_cast<int>(_warehouseGoodsVec.size()) <
         GameController::getInstance()->getWarehousePageCount() * goods::kWarehousePageSlots;
}

// --- Lookups ---

ItemData* EquipmentManager::findItemData(int mode, int goodsId, bool create)
{
  // The first pile with this id wins, whatever its gold mark or count; findBagItem is the lookup
  // that respects the mark.
  for (ItemData* item : _itemVec) {
    if (item->getGoodsId() == goodsId) return item;
  }
  if (!create) return nullptr;
  // The new item is handed out with a count of zero and is not entered in _itemVec, so it takes no
  // slot and has no row written here.
  ItemData* item = ItemData::create(mode, goodsId);
  if (item) item->changeHaveNum(0);
  return item;
}

ItemData* EquipmentManager::findBagItem(int goodsId, bool goldPoint) const
{
  for (ItemData* item : _itemVec) {
    if (item->getGoodsId() == goodsId && item->wasGoldPoint() == goldPoint) return item;
  }
  return nullptr;
}

ItemData* EquipmentManager::findItemByHaveId(int haveId) const
{
  for (ItemData* item : _itemVec) {
    if (item->getHaveId() == haveId) return item;
  }
  return nullptr;
}

EquipmentData* EquipmentManager::findBagEquipmentByHaveId(int haveId) const
{
  for (EquipmentData* equipment : _equipmentVec) {
    if (equipment->getHaveId() == haveId) return equipment;
  }
  return nullptr;
}

GoodsData* EquipmentManager::findWarehouseGoods(int goodsId) const
{
  for (GoodsData* goods : _warehouseGoodsVec) {
    if (goods->getGoodsId() == goodsId) return goods;
  }
  return nullptr;
}

EquipmentData* EquipmentManager::findRackEquipment(int goodsId) const
{
  for (EquipmentData* equipment : _rackEquipmentVec) {
    if (equipment->getGoodsId() == goodsId) return equipment;
  }
  return nullptr;
}

EquipmentData* EquipmentManager::findHomeDisplayGoods(int goodsId) const
{
  for (EquipmentData* equipment : _displayEquipmentVec) {
    if (equipment->getGoodsId() == goodsId) return equipment;
  }
  return nullptr;
}

ItemData* EquipmentManager::findUsableItem(int goodsId) const
{
  // Unmarked piles are used up first. A gold marked pile is returned when no unmarked one has
  // anything left.
  ItemData* marked = nullptr;
  for (ItemData* item : _itemVec) {
    if (item->getGoodsId() != goodsId || item->getHaveNum() <= 0) continue;
    if (!item->wasGoldPoint()) return item;
    marked = item;
  }
  return marked;
}

// Adds marked and unmarked piles together, so piles of 3 and 5 give 8. A caller that wants to use
// up more than one pile holds must go through them one by one.
int EquipmentManager::getItemCount(int goodsId) const
{
  int sum = 0;
  for (ItemData* item : _itemVec) {
    if (item->getGoodsId() == goodsId && item->getHaveNum() > 0) sum += item->getHaveNum();
  }
  return sum;
}

// Item types outside 7 to 9 are never reported as a clash, even if _itemPlusVec holds the same
// type.
bool EquipmentManager::hasSameTypeItem(ItemData* item) const
{
  if (!item || item->getItemType() < 7 || item->getItemType() > 9) return false;
  return std::any_of(_itemPlusVec.begin(), _itemPlusVec.end(),
                     [&](ItemData* plus) { return plus->getItemType() == item->getItemType(); });
}

int EquipmentManager::getGoodsScoreSum(const cocos2d::Vector<GoodsData*>& list)
{
  int sum = 0;
  for (GoodsData* goods : list) {
    if (goods->isEquipment()) sum += goods->getScore();
  }
  return sum;
}

void EquipmentManager::sortBagEquipments()
{
  // Negated fields sort downwards: rare 4 comes before rare 2 because -4 < -2. Within one part the
  // order is rare, level, goods id and then the highest have id first.
  std::stable_sort(_equipmentVec.begin(), _equipmentVec.end(), [](GoodsData* a, GoodsData* b) {
    return std::make_tuple(a->getPart(), -a->getRare(), -a->level, a->getGoodsId(), -a->getHaveId()) <
           std::make_tuple(b->getPart(), -b->getRare(), -b->level, b->getGoodsId(), -b->getHaveId());
  });
}

void EquipmentManager::sortBagItems()
{
  std::stable_sort(_itemVec.begin(), _itemVec.end(), [](GoodsData* a, GoodsData* b) {
    return std::make_tuple(a->getGoodsKind(), -a->getRare(), -a->level, a->getGoodsId(), -a->getHaveId()) <
           std::make_tuple(b->getGoodsKind(), -b->getRare(), -b->level, b->getGoodsId(), -b->getHaveId());
  });
}

void EquipmentManager::sortWarehouseGoods()
{
  // The warehouse mixes equipment and items in one list, so the kind leads and the part comes
  // second.
  std::stable_sort(_warehouseGoodsVec.begin(), _warehouseGoodsVec.end(), [](GoodsData* a, GoodsData* b) {
    return std::make_tuple(a->getGoodsKind(), a->getPart(), -a->getRare(), -a->level, a->getGoodsId(), -a->getHaveId()) <
           std::make_tuple(b->getGoodsKind(), b->getPart(), -b->getRare(), -b->level, b->getGoodsId(), -b->getHaveId());
  });
}

// --- Writes ---

bool EquipmentManager::runWrite(const SqlBatch& batch) const
{
  // An empty batch counts as success and does not reach the database.
  if (batch.empty()) return true;
  const bool ok = DataController::excSqlVec(batch);
  if (!ok) cocos2d::log("goods write failed; the lists keep the change");
  return ok;
}

SqlBatch EquipmentManager::saveStatements(GoodsData* goods) const { return goods->getInsertSql(_useTempTable); }

// With writing switched off this returns true, so true does not prove that a row was stored. The
// same holds for the update and the delete below.
bool EquipmentManager::writeGoodsRecord(GoodsData* goods)
{
  if (!_whriteToDb || !goods) return true;
  return runWrite(saveStatements(goods));
}

bool EquipmentManager::updateGoodsRecord(GoodsData* goods)
{
  if (!_whriteToDb || !goods) return true;
  // The current count picks the statement: above zero updates the row, zero or less deletes it.
  // Callers must therefore change the count before calling.
  return runWrite(goods->getHaveNum() > 0 ? goods->getUpdateSql(_useTempTable) : goods->getDeleteSql(_useTempTable));
}

bool EquipmentManager::deleteGoodsRecord(GoodsData* goods)
{
  if (!_whriteToDb || !goods) return true;
  return runWrite(goods->getDeleteSql(_useTempTable));
}

// --- Adding ---

bool EquipmentManager::stacksInBag(const GoodsData* goods)
{
  // Id classes 9 and 11 are the ones that pile up. Codex items belong to them by id but stay
  // single entries.
  const int c = goods::idClass(goods->getGoodsId());
  return (c == 9 || c == 11) && goods->getItemType() != goods::kItemTypeCodex;
}

// Changes memory and leaves sorting, row writes and notices to the caller. The result is the
// object now in the bag, not the template; null means it could not be created. The flag stacked
// tells the caller whether a row already exists, and so whether to update or insert.
GoodsData* EquipmentManager::takeIntoBag(int mode, GoodsData* goodsTemplate, bool isNew, bool& stacked)
{
  stacked = false;
  const int c = goods::idClass(goodsTemplate->getGoodsId());
  if (c == 9 || c == 11) {
    if (stacksInBag(goodsTemplate)) {
      if (ItemData* owned = findBagItem(goodsTemplate->getGoodsId(), goodsTemplate->wasGoldPoint())) {
        // A pile of 5 and a template of 3 give 8; the pile keeps its own have id and marks.
        owned->changeHaveNum(owned->getHaveNum() + goodsTemplate->getHaveNum());
        stacked = true;
        autoAssignItemChoice(owned);
        return owned;
      }
    }
    auto* item = dynamic_cast<ItemData*>(createGoodsData(mode, goodsTemplate->getGoodsId(), true, false));
    if (!item) return nullptr;
    item->setGoldPoint(goodsTemplate->wasGoldPoint());
    item->setStoredMarks(item->wasGoldPoint(), false, goodsTemplate->getLock(), isNew);
    _itemVec.pushBack(item);
    // A codex item counts as 1 whatever the template says, since each one is an entry of its own.
    item->changeHaveNum(item->getItemType() == goods::kItemTypeCodex ? 1 : goodsTemplate->getHaveNum());
    item->rollCodexEntry(mode);
    autoAssignItemChoice(item);
    return item;
  }
  auto* equipment = dynamic_cast<EquipmentData*>(createGoodsData(mode, goodsTemplate->getGoodsId(), true, false));
  if (!equipment) return nullptr;
  equipment->changeHaveNum(1);
  if (auto* source = dynamic_cast<EquipmentData*>(goodsTemplate)) {
    // The template's random attributes are copied in before updateAttribute, so that it works with
    // them.
    equipment->copyRandAttrs(source->getRandAttrs());
  }
  equipment->updateAttribute();
  if (goodsTemplate->wasGoldPoint()) equipment->setGoldPoint(true);
  _equipmentVec.pushBack(equipment);
  equipment->setStoredMarks(equipment->wasGoldPoint(), equipment->getEnchant(), equipment->getLock(), isNew);
  return equipment;
}

// Must run after the piece is in _equipmentVec, because the suit count is taken from that list. An
// item arrives here as a null added and yields no achievement.
EquipmentManager::GoodsAchievement EquipmentManager::goodsAchievementOf(const GoodsData* goodsTemplate, EquipmentData* added) const
{
  GoodsAchievement achievement;
  if (!goodsTemplate || !added) return achievement;
  const int quality = goodsTemplate->getRare();
  if (quality == kGoodsAchievementLow || quality == kGoodsAchievementHigh) {
    achievement.quality = quality;
  } else if (quality == kSuitQuality) {
    int pieces = countSuitPieces(added, false);
    // Takes back the extra piece that getSuitPieceCount grants, so that the suit must really be
    // complete. With 3 pieces of a suit of 4 the count is raised to 4, lowered to 3 here, and
    // nothing is reported.
    if (getSuitsIsDecreased() && pieces > 2) --pieces;
    if (pieces == added->getSuitNum()) achievement.completedSuit = added->getSuit();
  }
  return achievement;
}

// Kept apart from working out the achievement so that a list add can hold its reports back until
// the batch is stored. Zero means there is nothing to report.
void EquipmentManager::reportGoodsAchievement(const GoodsAchievement& achievement) const
{
  if (achievement.quality != 0 && _achievementReports.equipmentAdded) _achievementReports.equipmentAdded(achievement.quality);
  if (achievement.completedSuit != 0 && _achievementReports.suitCompleted) _achievementReports.suitCompleted(achievement.completedSuit);
}

void EquipmentManager::reportItemUsed(int itemType) const
{
  if (_achievementReports.itemUsed) _achievementReports.itemUsed(itemType);
}

void EquipmentManager::reportWornScore() const
{
  if (_achievementReports.wornScore) _achievementReports.wornScore(getWornEquipmentScore());
}

bool EquipmentManager::addGoods(int mode, GoodsData* goodsTemplate, bool isNew)
{
  if (!goodsTemplate || goodsTemplate->getHaveNum() < 1) return false;
  cocos2d::Vector<GoodsData*> one;
  one.pushBack(goodsTemplate);
  if (!hasBagSpaceFor(one)) return false;
  const int c = goods::idClass(goodsTemplate->getGoodsId());
  // Ids that are neither equipment nor of class 9 or 11 are accepted without being added, so true
  // does not mean the bag has changed.
  if (!isEquipmentId(goodsTemplate->getGoodsId()) && c != 9 && c != 11) return true;
  bool stacked = false;
  GoodsData* taken = takeIntoBag(mode, goodsTemplate, isNew, stacked);
  if (!taken) return false;
  sortBagEquipments();
  sortBagItems();
  // A grown pile already has its row and is updated; a new entry needs an insert. A failed write
  // is logged and does not change the result.
  if (stacked) {
    updateGoodsRecord(taken);
  } else {
    writeGoodsRecord(taken);
  }
  if ((c == 9 || c == 11) && _itemJoined) _itemJoined();
  reportGoodsAchievement(goodsAchievementOf(goodsTemplate, dynamic_cast<EquipmentData*>(taken)));
  if (isEquipmentId(goodsTemplate->getGoodsId()) && !_useTempTable && _equipmentJoined) _equipmentJoined();
  return true;
}

bool EquipmentManager::addGoodsList(int mode, const cocos2d::Vector<GoodsData*>& templates, bool isNew)
{
  return addGoodsListWith(mode, templates, isNew, {});
}

bool EquipmentManager::addGoodsListWith(int mode, const cocos2d::Vector<GoodsData*>& templates, bool isNew,
                                        const SqlBatch& alsoWrite)
{
  // The whole list is checked first: it goes in whole or not at all.
  if (!hasBagSpaceFor(templates)) return false;
  // Looks up each id while the bag is still untouched, so an unknown one refuses the whole list.
  // Equipment may stand in either the normal or the pet table.
  for (GoodsData* goodsTemplate : templates) {
    if (goodsTemplate && goodsTemplate->getHaveNum() >= 1 && isEquipmentId(goodsTemplate->getGoodsId()) &&
        !goodstables::entry(getEquipmentAttributeDict(mode), goodsTemplate->getGoodsId()) &&
        !goodstables::entry(getPetEquipmentDict(), goodsTemplate->getGoodsId())) {
      return false;
    }
    const int c = goodsTemplate ? goods::idClass(goodsTemplate->getGoodsId()) : 0;
    if ((c == 9 || c == 11) && !goodstables::entry(getItemsAttributeDict(mode), goodsTemplate->getGoodsId())) {
      return false;
    }
  }
  // Must exist before the loop below, which creates goods and so takes have ids. Its destructor
  // puts the write flag back on every way out.
  DeferredHaveIds haveIds;
  struct Undo {
    GoodsData* goods;
    bool stacked;
    int oldCount;
  };
  std::vector<Undo> taken;
  std::vector<GoodsAchievement> achievements;
  // The steps in taken hold bare pointers. These references keep the objects alive when the undo
  // below erases them from the bag lists.
  cocos2d::Vector<GoodsData*> keep;
  for (GoodsData* goodsTemplate : templates) {
    if (!goodsTemplate || goodsTemplate->getHaveNum() < 1) continue;
    const int c = goods::idClass(goodsTemplate->getGoodsId());
    if (!isEquipmentId(goodsTemplate->getGoodsId()) && c != 9 && c != 11) continue;
    ItemData* owned = goodsTemplate->getItemType() == goods::kItemTypeCodex
                          ? nullptr
                          : findBagItem(goodsTemplate->getGoodsId(), goodsTemplate->wasGoldPoint());
    // Read before takeIntoBag raises the pile, as this is the count the undo puts back.
    const int oldCount = owned && (c == 9 || c == 11) ? owned->getHaveNum() : 0;
    bool stacked = false;
    GoodsData* goods = takeIntoBag(mode, goodsTemplate, isNew, stacked);
    if (!goods) return false;
    taken.push_back({goods, stacked, oldCount});
    keep.pushBack(goods);
    // Worked out straight after each add, while the count fits that moment. If 2 of 4 suit pieces
    // are owned and the list brings the other two, the first sees 3 and the second sees 4, so the
    // suit is reported once.
    achievements.push_back(goodsAchievementOf(goodsTemplate, dynamic_cast<EquipmentData*>(goods)));
  }
  sortBagEquipments();
  sortBagItems();
  const bool itemJoined = std::any_of(taken.begin(), taken.end(), [](const Undo& step) { return dynamic_cast<ItemData*>(step.goods); });
  SqlBatch batch;
  std::set<GoodsData*> written;
  for (const Undo& step : taken) {
    // One object may appear in several steps but gets one write, chosen by its first step.
    // Templates of 3 and 4 of a new item give a single insert, and since the statements are built
    // after the loop it carries the count 7.
    if (!written.insert(step.goods).second) continue;
    if (!_whriteToDb) break;
    const SqlBatch more = step.stacked ? step.goods->getUpdateSql(_useTempTable) : saveStatements(step.goods);
    batch.insert(batch.end(), more.begin(), more.end());
  }
  // The have id counter joins the same transaction as the goods. With writing off, this is left to
  // the destructor of haveIds.
  if (_whriteToDb) haveIds.appendWrite(batch);
  // The caller's statements run even when _whriteToDb is off, and they succeed or fail together
  // with the goods.
  batch.insert(batch.end(), alsoWrite.begin(), alsoWrite.end());
  if (batch.empty() || DataController::excSqlVec(batch)) {
    if (itemJoined && _itemJoined) _itemJoined();
    for (const GoodsAchievement& achievement : achievements) reportGoodsAchievement(achievement);
    return true;
  }
  // The batch was rolled back: take the list out of memory again, newest first.
  for (auto step = taken.rbegin(); step != taken.rend(); ++step) {
    if (step->stacked) {
      step->goods->setHaveNumRaw(step->oldCount);
    } else if (auto* equipment = dynamic_cast<EquipmentData*>(step->goods)) {
      eraseFirst(_equipmentVec, equipment);
    } else if (auto* item = dynamic_cast<ItemData*>(step->goods)) {
      eraseFirst(_itemVec, item);
    }
  }
  return false;
}

void EquipmentManager::addDelayEquipmentOrItemVec(int mode, const cocos2d::Vector<GoodsData*>& templates, bool isNew)
{
  auto* scene = cocos2d::Director::getInstance()->getRunningScene();
  if (!scene) {
    if (!addGoodsList(mode, templates, isNew)) cocos2d::log("delayed goods did not fit the bag");
    return;
  }
  // Read now and carried along, so the gold mark depends on where the goods were earned and not on
  // where the player is when the timer fires.
  const bool dungeon = inDungeon();
  int i = 0;
  for (GoodsData* goodsTemplate : templates) {
    if (!goodsTemplate) continue;
    const int goodsId = goodsTemplate->getGoodsId();
    const int count = goodsTemplate->getHaveNum();
    ++i;
    // The callback takes the id and count by value, so the templates need not outlive this call.
    // The goods arrive 0.1 seconds apart, the third after 0.3 seconds. The position in the key
    // keeps two equal goods from sharing one timer.
    scene->scheduleOnce(
        [this, mode, goodsId, count, dungeon, isNew](float) {
          GoodsData* goods = createGoodsData(1, goodsId, true, false);
          if (!goods) return;
          if (!dungeon) goods->setGoldPoint(true);
          goods->changeHaveNum(count);
          // Room is checked when each timer fires, so the first goods of a list may fit and later
          // ones not.
          addGoods(mode, goods, isNew);
        },
        0.1f * static_cast<float>(i), "delayGoods" + std::to_string(goodsId) + "_" + std::to_string(i));
  }
}

// Splitting 4 off 10 returns a part of 4 and leaves 6. The part is put in no list and gets no row
// here, so the caller must place it. The count has to lie between 1 and what the source holds.
GoodsData* EquipmentManager::splitGoods(GoodsData* goods, int count)
{
  if (!goods || count > goods->getHaveNum() || count < 1) return nullptr;
  GoodsData* part = createGoodsData(adjustedMode(), goods->getGoodsId(), true, false);
  if (!part) return nullptr;
  // The split-off part keeps its own new have id: two objects never share a primary key.
  part->changeHaveNum(count);
  part->setGoldPoint(goods->wasGoldPoint());
  part->setStoredMarks(goods->wasGoldPoint(), part->getEnchant(), goods->getLock(), part->getWasNew());
  part->setRare(goods->getRare());
  part->setLocation(goods->getLocation());
  goods->changeHaveNum(goods->getHaveNum() - count);
  if (goods->getHaveNum() < 1) {
    // Taking the full count removes the source from bag and database. It may be released by this,
    // which is why everything the part needs is copied beforehand.
    removeGoods(goods);
  } else {
    updateGoodsRecord(goods);
  }
  return part;
}

bool EquipmentManager::reduceItem(ItemData* item, int count)
{
  if (!item || count > item->getHaveNum()) return false;
  // The bag list may hold the last reference, and erasing would then free the item while this
  // method still uses it.
  item->retain();
  item->changeHaveNum(item->getHaveNum() - count);
  if (item->getHaveNum() > 0) {
    updateGoodsRecord(item);
  } else {
    deleteGoodsRecord(item);
    eraseFirst(_itemVec, item);
  }
  item->release();
  return true;
}

// Memory is changed after the batch has gone through, so on failure the item keeps its count.
// reduceItem works the other way round and keeps the reduction even if its write fails.
bool EquipmentManager::reduceItemWith(ItemData* item, int count, const SqlBatch& alsoWrite)
{
  std::optional<SqlBatch> batch = reduceItemSql(item, count);
  if (!batch) return false;
  batch->insert(batch->end(), alsoWrite.begin(), alsoWrite.end());
  if (!batch->empty() && !DataController::excSqlVec(*batch)) return false;
  applyItemReduction(item, count);
  return true;
}

// No value means the reduction is not possible; an empty batch means it is possible but writing is
// off. Taking 2 from 5 gives an update with 3, taking 5 gives a delete.
std::optional<SqlBatch> EquipmentManager::reduceItemSql(ItemData* item, int count) const
{
  if (!item || count < 1 || count > item->getHaveNum()) return std::nullopt;
  if (!_whriteToDb) return SqlBatch();
  // The count is changed only to write the rows; the item is back as it was at once.
  const int before = item->getHaveNum();
  item->setHaveNumRaw(before - count);
  SqlBatch batch = item->getHaveNum() > 0 ? item->getUpdateSql(_useTempTable) : item->getDeleteSql(_useTempTable);
  item->setHaveNumRaw(before);
  return batch;
}

// The memory half of reduceItemSql, to be called once those statements have succeeded. It writes
// nothing and stops at zero.
void EquipmentManager::applyItemReduction(ItemData* item, int count)
{
  if (!item) return;
  item->changeHaveNum(std::max(0, item->getHaveNum() - count));
  if (item->getHaveNum() <= 0) eraseFirst(_itemVec, item);
}

bool EquipmentManager::deleteGoods(GoodsData* goods, int count)
{
  if (!goods) return false;
  // An entry that is already at zero may still be cleared away, but one that holds fewer than
  // asked is refused: 3 held and 5 asked returns false with nothing changed.
  if (goods->getHaveNum() < count) {
    if (goods->getHaveNum() >= 1) return false;
  } else if (count >= 1) {
    goods->changeHaveNum(goods->getHaveNum() - count);
  } else {
    return false;
  }
  goods->retain();
  if (auto* equipment = dynamic_cast<EquipmentData*>(goods)) {
    // Comes before the erase, so that the worn list does not go on holding a piece that has left
    // the bag. Equipment goes as a whole, whatever count is left.
    takeOffEquipment(equipment);
    eraseFirst(_equipmentVec, equipment);
    deleteGoodsRecord(goods);
  } else if (auto* item = dynamic_cast<ItemData*>(goods)) {
    if (item->getHaveNum() > 0) {
      updateGoodsRecord(item);
    } else {
      eraseFirst(_itemVec, item);
      deleteGoodsRecord(item);
    }
  }
  goods->release();
  if (_goodsDeleted) _goodsDeleted();
  return true;
}

// Drops the entry whatever its count and, unlike deleteGoods, does not call _goodsDeleted. The
// reference taken here keeps the object usable until its delete statement is built.
bool EquipmentManager::removeGoods(GoodsData* goods)
{
  if (!goods) return false;
  goods->retain();
  if (auto* equipment = dynamic_cast<EquipmentData*>(goods)) {
    takeOffEquipment(equipment);
    eraseFirst(_equipmentVec, equipment);
  } else if (auto* item = dynamic_cast<ItemData*>(goods)) {
    eraseFirst(_itemVec, item);
  }
  deleteGoodsRecord(goods);
  goods->release();
  return true;
}

void EquipmentManager::markGoldPoint(GoodsData* goods)
{
  if (!goods) return;
  // A pile of this kind with more than one unit is left unmarked, since the mark applies to the
  // whole pile. The report below is sent either way.
  if (goods->getGoodsKind() != goods::kKindItemTypeOne || goods->getHaveNum() == 1) goods->setGoldPoint(true);
  if (_achievementReports.goldPointMarked) _achievementReports.goldPointMarked();
}

void EquipmentManager::saveGoodsRecord(GoodsData* goods)
{
  if (!goods) return;
  // Equipment goes through the insert statements, items through update or delete by count, and
  // item plus goods are not written here.
  if (goods->getGoodsKind() == goods::kKindEquipment) {
    writeGoodsRecord(goods);
  } else if (goods->getGoodsKind() != goods::kKindItemPlus) {
    updateGoodsRecord(goods);
  }
}

void EquipmentManager::saveWasNew(GoodsData* goods)
{
  if (!goods) return;
  // Does not look at _whriteToDb or _useTempTable: the temp row is written each time, and the
  // plain row too unless the location lives in temp alone.
  SqlBatch batch = goods->getUpdateSql(true);
  if (!goods::livesOnlyInTemp(goods->getLocation())) {
    const SqlBatch plain = goods->getUpdateSql(false);
    batch.insert(batch.end(), plain.begin(), plain.end());
  }
  runWrite(batch);
}

bool EquipmentManager::putItemIntoFreeChoice(int goodsId, int type)
{
  // All slots are checked for the id before any is filled. With slots 0 and 1201, a single loop
  // would put 1201 into the free first slot and so have it twice.
  for (ItemChoiceData* slot : _itemChoiceVec) {
    if (slot->goodsId == goodsId) return false;
  }
  for (ItemChoiceData* slot : _itemChoiceVec) {
    if (slot->goodsId == 0) {
      slot->goodsId = goodsId;
      slot->type = type;
      return true;
    }
  }
  return false;
}

// The listed item types stay out of the quick slots. The others take a free slot as type 2, and
// nothing happens if none is free or the item is already there.
void EquipmentManager::autoAssignItemChoice(ItemData* item)
{
  if (!item) return;
  switch (item->getItemType()) {
    case 1: case 7: case 8: case 9: case 10: case goods::kItemTypeCodex: return;
    default: putItemIntoFreeChoice(item->getGoodsId(), 2);
  }
}

void EquipmentManager::setItemChoice(int choice, int goodsId, int type)
{
  for (ItemChoiceData* slot : _itemChoiceVec) {
    // The slot is overwritten whatever it held, without a check for the same goods elsewhere. An
    // unknown choice number changes nothing.
    if (slot->choice != choice) continue;
    slot->goodsId = goodsId;
    slot->type = type;
    if (_whriteToDb) runWrite({ItemChoiceData::getUpdateSql(slot, GameController::getInstance()->getChooseVornMode(), _useTempTable)});
    return;
  }
}

void EquipmentManager::addStartEquipments(const std::string& list)
{
  const int mode = adjustedMode();
  for (const std::string& entry : listEntries(list)) {
    const std::optional<int> goodsId = startListId(entry);
    if (!goodsId) continue;
    // Pieces already owned are skipped, so running the same list again adds no doubles, and
    // neither does an id that is repeated within it.
    const bool owned = std::any_of(_equipmentVec.begin(), _equipmentVec.end(),
                                   [&](EquipmentData* equipment) { return equipment->getGoodsId() == *goodsId; });
    if (owned) continue;
    GoodsData* goods = createGoodsData(mode, *goodsId, true, false);
    if (!goods) continue;
    // Set by hand because addGoods refuses goods with a count below 1.
    goods->setHaveNumRaw(1);
    addGoods(mode, goods, true);
  }
}

void EquipmentManager::addStartItems(const std::string& list)
{
  const int mode = adjustedMode();
  for (const std::string& entry : listEntries(list)) {
    const size_t colon = entry.find(':');
    const std::optional<int> goodsId = startListId(entry.substr(0, colon));
    // An entry reads "id:count", so "1101:5" means five of 1101. One without a colon is skipped
    // silently, one with a bad number is logged and skipped.
    const std::optional<int> count = colon == std::string::npos ? std::nullopt : startListId(entry.substr(colon + 1));
    if (!goodsId || !count) continue;
    // Start items carry the gold mark, so they join the marked pile. Unlike start equipment, a
    // second run adds the counts again.
    ItemData* owned = findBagItem(*goodsId, true);
    if (owned && owned->getItemType() != goods::kItemTypeCodex) {
      owned->changeHaveNum(owned->getHaveNum() + *count);
      updateGoodsRecord(owned);
      continue;
    }
    GoodsData* goods = createGoodsData(mode, *goodsId, true, false);
    if (!goods || goods->getGoodsKind() == goods::kKindEquipment) continue;
    goods->setHaveNumRaw(*count);
    goods->setGoldPoint(true);
    addGoods(mode, goods, true);
  }
}

void EquipmentManager::addStartItemPluses(const std::string& list)
{
  const int mode = adjustedMode();
  for (const std::string& entry : listEntries(list)) {
    const std::optional<int> goodsId = startListId(entry);
    if (!goodsId) continue;
    GoodsData* goods = createGoodsData(mode, *goodsId, true, false);
    if (goods && goods->getGoodsKind() == goods::kKindItemPlus) addGoods(mode, goods, true);
  }
}

// --- Worn equipment and suits ---

bool EquipmentManager::wearEquipment(EquipmentData* equipment, int wearerId)
{
  if (!equipment) return false;
  // Wearer 0 stands for the current hero. putOnEquipment takes the id as it is, so the replacement
  // has to happen here.
  if (wearerId == 0) wearerId = currentHeroId();
  putOnEquipment(equipment, wearerId);
  return true;
}

bool EquipmentManager::wearsSamePart(EquipmentData* equipment, int wearerId) const
{
  for (EquipmentData* worn : _wearEquipmentVec) {
    if (worn->getWearerId() == wearerId && worn->getPart() == equipment->getPart()) return true;
  }
  return false;
}

bool EquipmentManager::putOnEquipment(EquipmentData* equipment, int wearerId)
{
  if (wearsSamePart(equipment, wearerId)) {
    // Walks the copy that getWearEquipments returns, since removeFromWorn changes
    // _wearEquipmentVec. A piece this wearer already has on is taken out here too, so it is not
    // listed twice.
    for (EquipmentData* worn : getWearEquipments(wearerId)) {
      if (worn->getPart() == equipment->getPart()) removeFromWorn(worn);
    }
  }
  equipment->setWorn(true, wearerId);
  _wearEquipmentVec.pushBack(equipment);
  notifySuitsChanged();
  // One notice for the exchange: the old piece's removal is part of it.
  notifyWornChanged();
  return true;
}

// Sends no worn notice, so an exchange can be reported once by its caller. The worn mark is
// cleared after the erase, so something other than the worn list must still hold the piece.
bool EquipmentManager::removeFromWorn(EquipmentData* equipment)
{
  const bool worn =
      std::find(_wearEquipmentVec.begin(), _wearEquipmentVec.end(), equipment) != _wearEquipmentVec.end();
  if (worn) {
    eraseFirst(_wearEquipmentVec, equipment);
    notifySuitsChanged();
  }
  equipment->setWorn(false, 0);
  return worn;
}

// Returns true for any piece, worn or not; the notice goes out just when one really came off.
bool EquipmentManager::takeOffEquipment(EquipmentData* equipment)
{
  if (!equipment) return false;
  if (removeFromWorn(equipment)) notifyWornChanged();
  return true;
}

cocos2d::Vector<EquipmentData*> EquipmentManager::getWearEquipments(int wearerId) const
{
  if (wearerId == 0) wearerId = currentHeroId();
  cocos2d::Vector<EquipmentData*> out;
  for (EquipmentData* worn : _wearEquipmentVec) {
    if (worn->getWearerId() == wearerId) out.pushBack(worn);
  }
  return out;
}

bool EquipmentManager::saveWornEquipment(int mode)
{
  if (!_whriteToDb || !goods::isGoodsMode(mode)) return true;
  const std::string table = wearTableName(mode) + (_useTempTable ? "_temp" : "");
  // The table is emptied and refilled in one batch. With nothing worn the delete stands alone,
  // which stores that state correctly.
  SqlBatch batch{{"delete from " + table + " ;", {}}};
  for (EquipmentData* worn : _wearEquipmentVec) {
    batch.push_back({"insert into " + table + " values (?,?) ;",
                     {static_cast<long long>(worn->getHaveId()), static_cast<long long>(worn->getWearerId())}});
  }
  return runWrite(batch);
}

void EquipmentManager::loadWornEquipment(int mode, bool temp)
{
  const QuietLoad quiet(*this);
  // Cleared before the mode is checked, so an unknown mode leaves nobody wearing anything. The bag
  // equipment must already be loaded, as the rows refer to it by have id.
  _wearEquipmentVec.clear();
  if (!goods::isGoodsMode(mode)) return;
  const auto rows = goodsstore::query({"select * from " + wearTableName(mode) + (temp ? "_temp" : "") + " ;", {}});
  cocos2d::log("select wear equp num =%lu", static_cast<unsigned long>(rows.size()));
  applyWornRows(rows, getBagCapacity());
}

void EquipmentManager::applyWornRows(const std::vector<SqlRow>& rows, int capacity)
{
  // The same test as isBagFull, but with the capacity passed in, so the page count is not read
  // again for each piece. The worn count is live and changes as pieces go on and off.
  const auto bagFull = [this, capacity] {
    return bagCount() - static_cast<int>(_wearEquipmentVec.size()) >= capacity;
  };
  for (const SqlRow& row : rows) {
    const auto at = [&](const char* column) {
      const auto found = row.find(column);
      return found == row.end() ? 0 : goodstables::toInt(found->second);
    };
    const int haveId = at("have_id");
    const int wearer = at("wear_number");
    // Rows whose have id matches no piece in the bag have no effect. A missing column is read as
    // 0.
    for (EquipmentData* equipment : cocos2d::Vector<EquipmentData*>(_equipmentVec)) {
      if (equipment->getHaveId() == haveId) {
        putOnEquipment(equipment, wearer);
      }
      // Taking a piece off costs a slot. With 40 slots, 42 entries and 3 worn, 39 are in use and
      // one piece of wearer -1 comes off; then 40 are in use and the next one stays on.
      if (equipment->getWearerId() == -1 && equipment->isWorn() && !bagFull()) {
        takeOffEquipment(equipment);
      }
    }
  }
}

int EquipmentManager::getWornEquipmentScore() const
{
  int sum = 0;
  for (EquipmentData* worn : getWearEquipments(0)) sum += worn->getScore();
  return sum;
}

int EquipmentManager::getSuitPieceCount(EquipmentData* equipment, const cocos2d::Vector<EquipmentData*>& list) const
{
  if (!equipment || list.empty()) return 0;
  int count = suitrules::distinctPieces(equipment->getSuit(), list);
  // With the decrease active, suits of more than 2 pieces count one extra from the second distinct
  // piece on: 3 of 4 count as 4, while a single piece stays 1.
  if (getSuitsIsDecreased() && equipment->getSuitNum() > 2 && count > 1) ++count;
  return count;
}

int EquipmentManager::countSuitPieces(EquipmentData* equipment, bool wornOnly) const
{
  if (!equipment) return 0;
  // The bag count goes by distinct pieces and may include the extra one. The worn count below adds
  // up the current hero's pieces one by one, without that extra.
  if (!wornOnly) return getSuitPieceCount(equipment, _equipmentVec);
  int count = 0;
  for (EquipmentData* worn : getWearEquipments(0)) {
    if (worn->getSuit() == equipment->getSuit()) ++count;
  }
  return count;
}

EquipmentSuitData* EquipmentManager::getEquipmentSuitData(int suitId)
{
  for (EquipmentSuitData* record : _suitDataVec) {
    if (record->suitId == suitId) return record;
  }
  // A record made here is not entered in _suitDataVec by this method.
  return EquipmentSuitData::create(suitId);
}

cocos2d::Vector<EquipmentSuitData*> EquipmentManager::getActiveSuitRecords(int wearerId)
{
  const cocos2d::Vector<EquipmentData*> wornVector = getWearEquipments(wearerId);
  // Bare pointers for suitrules; wornVector holds the references and must live as long as this
  // copy.
  const std::vector<EquipmentData*> worn(wornVector.begin(), wornVector.end());
  // The rules are handed over as callbacks: the piece's own skill record if it has one, whether it
  // has suit data, its suit id, and the record for the number of pieces worn. That number comes
  // from this wearer's pieces, not from the whole bag.
  const auto records = suitrules::activeSuits(
      worn,
      [](EquipmentData* piece) {
        return piece->getSpSkill() ? std::optional<EquipmentSuitData*>(piece->getSpSkill()) : std::nullopt;
      },
      [](EquipmentData* piece) { return !piece->getSuitDatas().empty(); },
      [](EquipmentData* piece) { return piece->getSuit(); },
      [&](EquipmentData* piece) { return piece->getSuitDataForCount(0, getSuitPieceCount(piece, wornVector)); });
  cocos2d::Vector<EquipmentSuitData*> out;
  for (EquipmentSuitData* record : records) out.pushBack(record);
  return out;
}
