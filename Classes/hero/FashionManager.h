#pragma once

#include "hero/FashionData.h"

#include "data/DBUtil.h"

#include "cocos2d/base/Value.h"

#include <memory>
#include <string>
#include <vector>

// The single owner of the costumes: the catalogue, the owned list (fashion ids of bought
// costumes and goods ids of goods that open costumes) and the worn list, kept in the one row of
// "table_fashion". The worn list is edited in memory by the costume screen and written by a save.
class FashionManager {
 public:
  enum FashionFilterType { kOwnedFilter = 0, kNotOwnedFilter = 1 };
  enum WearMode { kPutOn = 0, kTakeOff = 1, kClear = 2 };
  static constexpr const char* kTable = "table_fashion";
  static constexpr const char* kCatalogue = "equipfashion.plist";

  // Builds the manager on first use: the catalogue is read, both lists and the costume list stay
  // empty until loadFashionData.
  static FashionManager* getInstance();
  // Creates the table when missing, then rereads the row.
  static void createTable();
  static SqlStatement getCreateTableSql(int rowId);
  // Rereads row 1 into both lists; without a row they keep their content. Always true.
  static bool loadSavedRow(int rowId);
  bool loadFashionData();

  const std::vector<FashionData*>& getFashionList() const { return fashionView; }
  const std::string& getWornIds() const { return fashionWears; }
  const std::string& getOwnedIds() const { return fashionIds; }
  std::vector<FashionData*> getWornFashionList() const;
  // The costumes of a position whose rarity is listed and that pass one of the filters, worn
  // first, then higher rarity, owned first, higher id.
  std::vector<FashionData*> getFilteredFashionList(const std::vector<int>& rarities, const std::vector<int>& filters,
                                                   int position) const;
  FashionData* findFashion(int id) const;

  // In memory only; a save writes it.
  void changeWornFashion(int mode, int id);
  // Adds the ids to the owned list and saves; false when the save failed (the stored row is reread).
  bool addOwnedIds(const std::string& ids);
  void addOwnedEquipmentIds();
  // Saves the row, rereads it, recomputes the owned and worn flags and grants the worn buffs.
  [[nodiscard]] bool saveAndRefresh();
  // Saves the row and dresses the hero in play again.
  [[nodiscard]] bool saveAndDressHero();
  SqlBatch getSaveSql(int rowId) const;
  static SqlStatement getDeleteSql(int rowId);
  void setColumnValue(const std::string& column, const std::string& value);
  static SqlBatch getDropTableSql(int kind, bool temp);
  static void dropTables();
  // Ends the instance: the next getInstance builds a fresh manager.
  static void resetData();
  void setReadFromDatabase(bool flag) { readFromDatabase = flag; }
  bool getReadFromDatabase() const { return readFromDatabase; }

  // The buff ids of the worn costumes, 0 left out.
  std::vector<int> wornBuffIds() const;
  // The owned and worn flags from the lists as they stand.
  void recomputeFlags();
  // Another catalogue in place of the bundle's (tests): the list is rebuilt from it.
  void useCatalogue(cocos2d::ValueMap table);

 private:
  FashionManager();

  cocos2d::ValueMap catalogue;
  std::string fashionWears;
  std::vector<std::unique_ptr<FashionData>> fashions;
  std::vector<FashionData*> fashionView;
  std::string fashionIds;
  bool readFromDatabase = true;
};
