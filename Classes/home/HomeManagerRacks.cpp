/*
 * Joins the rack table, the saved lists of shown racks and the pieces on display into rack
 * records, which the counting, sorting and attribute methods then read. The records are a snapshot
 * taken by refreshRackData: changes to the state or the goods reach them only at the next refresh.
 * Toggling a rack edits the saved text in memory and leaves the records alone.
 */
#include "home/HomeManager.h"

#include "ui/LocalString.h"

#include "cocos2d/base/Log.h"

#include <algorithm>

// The rows come in no set order, so lists built from them need one of the sort methods before
// display.
std::vector<cocos2d::ValueMap> HomeManager::getShowDataByType(int kind) const
{
  std::vector<cocos2d::ValueMap> list;
  for (const auto& [key, value] : _tables.villaShow) {
    const cocos2d::ValueMap* row = HomeRow::row(_tables.villaShow, key);
    if (HomeRow::intOf(row, "type") != kind) continue;
    cocos2d::ValueMap entry = *row;
    // The id is only the key of the row in the table, so it is added to the copy for
    // refreshRackData to read.
    entry["id"] = cocos2d::Value(key);
    list.push_back(std::move(entry));
  }
  return list;
}

void HomeManager::refreshRackData(int kind)
{
  // Any kind other than the weapon rack fills the equipment list.
  std::vector<RackPtr>& racks = kind == HomeIds::kWeaponRack ? weaponRackVec : equipmentRackVec;
  racks.clear();
  // A rack is hung when either kind's list names it.
  std::vector<std::string> shown = HomeRow::split(_state.suitShowView, ';');
  for (std::string& id : HomeRow::split(_state.weaponShowView, ';')) shown.push_back(std::move(id));
  for (const cocos2d::ValueMap& entry : getShowDataByType(kind)) {
    auto rack = std::make_shared<HomeEquipmentDisplayRackData>();
    rack->id = HomeRow::intOf(&entry, "id");
    rack->name = HomeRow::textOf(&entry, "name");
    rack->attributeDes = LocalString::getLocalString(HomeRow::textOf(&entry, "AttributeDes"));
    const std::vector<std::string> pieces = HomeRow::split(HomeRow::textOf(&entry, "equipID"), ';');
    // A rack that names no pieces starts as incomplete, otherwise it would grant its attribute
    // with nothing on it.
    bool complete = !pieces.empty();
    for (const std::string& piece : pieces) {
      const int goodsId = HomeRow::leadingInt(piece);
      const int haveId = _goods->displayedHaveId(kind, goodsId);
      // 0 marks an empty place. For pieces "11;12;13" with displayed ids 5, 0 and 9, the rack has
      // equipment but is not complete, so its attribute is withheld.
      rack->equipMap[goodsId] = haveId;
      if (haveId != 0) {
        rack->hasEquipment = true;
      } else {
        complete = false;
      }
    }
    if (complete) rack->showAttribute = HomeRow::textOf(&entry, "showAttribute");
    for (const std::string& id : shown) {
      if (HomeRow::leadingInt(id) == rack->id) rack->isShow = true;
    }
    // Has to follow the piece loop, because it looks for empty places in equipMap.
    rack->canPlace = hasPlaceableGoods(*rack, kind);
    racks.push_back(std::move(rack));
  }
  // Sent once the list is whole. Listeners run inside this call, so one that refreshes the racks
  // itself would never come to an end.
  post(HomeIds::kRackEvent);
}

// Works as a toggle: with "1;4;6", rack 4 gives "1;6", while rack 9 would be a fourth and is
// refused. Each kind has its own list and its own limit.
bool HomeManager::changeShowView(int rackId, int kind)
{
  if (kind != HomeIds::kEquipmentRack && kind != HomeIds::kWeaponRack) return false;
  std::string& shown = kind == HomeIds::kEquipmentRack ? _state.suitShowView : _state.weaponShowView;
  const std::string id = std::to_string(rackId);
  std::vector<std::string> kept;
  bool found = false;
  for (const std::string& item : HomeRow::split(shown, ';')) {
    if (item == id) {
      found = true;
    } else {
      kept.push_back(item);
    }
  }
  if (!found) kept.push_back(id);
  // The new list is still local at this point, so a refusal leaves the state as it was.
  if (static_cast<int>(kept.size()) > HomeIds::kMaxShownRacks) return false;
  std::string text;
  for (const std::string& item : kept) text += (text.empty() ? "" : ";") + item;
  shown = text;
  return true;
}

// Shown racks come first, ordered by id alone. The others follow: those with a piece ready to
// place, then those already holding something, then by id.
void HomeManager::sortRacks(std::vector<RackPtr>& racks) const
{
  std::stable_sort(racks.begin(), racks.end(), [](const RackPtr& a, const RackPtr& b) {
    if (a->isShow != b->isShow) return a->isShow;
    if (a->isShow) return a->id < b->id;
    if (a->canPlace != b->canPlace) return a->canPlace;
    if (a->hasEquipment != b->hasEquipment) return a->hasEquipment;
    return a->id < b->id;
  });
}

void HomeManager::sortEquipmentRackVec() { sortRacks(equipmentRackVec); }
void HomeManager::sortWeaponRackVec() { sortRacks(weaponRackVec); }

// Counts the racks holding at least one piece; isShow plays no part in it.
int HomeManager::shownRackCount(const std::vector<RackPtr>& racks)
{
  return static_cast<int>(std::count_if(racks.begin(), racks.end(), [](const RackPtr& rack) {
    return std::any_of(rack->equipMap.begin(), rack->equipMap.end(), [](const auto& piece) { return piece.second != 0; });
  }));
}

int HomeManager::getShownEquipmentRackCount() const { return shownRackCount(equipmentRackVec); }
int HomeManager::getShownWeaponRackCount() const { return shownRackCount(weaponRackVec); }

int HomeManager::showNumOf(const char* key) const
{
  // Level 0 has its own fixed limit and needs no row in the level table.
  if (_state.level <= 0) return HomeIds::kShowNumWithoutLevel;
  const cocos2d::ValueMap* row = HomeRow::row(_tables.villaLevel, std::to_string(_state.level));
  if (!row) cocos2d::log("home: house level %d not found; no rack may hold pieces", _state.level);
  return HomeRow::intOf(row, key);
}

int HomeManager::getEquipmentShowNum() const { return showNumOf("equipmentShowNum"); }

int HomeManager::getWeaponShowNum() const { return showNumOf("weaponShowNum"); }

// True when the goods belong to a rack that is still wholly empty, so placing them would be its
// first piece.
bool HomeManager::isNewEquipmentRack(int goodsId) const
{
  for (const RackPtr& rack : equipmentRackVec) {
    const bool empty = std::none_of(rack->equipMap.begin(), rack->equipMap.end(), [](const auto& p) { return p.second != 0; });
    if (empty && rack->equipMap.count(goodsId)) return true;
  }
  return false;
}

bool HomeManager::hasPlaceableGoods(const HomeEquipmentDisplayRackData& rack, int /*kind*/) const
{
  for (const int goodsId : _goods->unwornGoodsIds()) {
    const auto piece = rack.equipMap.find(goodsId);
    // The goods must be unworn and their place on this rack empty; a spare of a piece already hung
    // does not count.
    if (piece != rack.equipMap.end() && piece->second == 0) return true;
  }
  return false;
}

std::vector<int> HomeManager::getShowAttributeIds() const
{
  std::vector<int> ids;
  for (const auto* racks : {&equipmentRackVec, &weaponRackVec}) {
    for (const RackPtr& rack : *racks) {
      // Ids are not merged, so an attribute granted by two racks appears twice. Equipment racks
      // come before weapon racks.
      for (const std::string& id : HomeRow::split(rack->showAttribute, ';')) ids.push_back(HomeRow::leadingInt(id));
    }
  }
  return ids;
}
