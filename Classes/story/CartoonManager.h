#pragma once

#include "cocos2d.h"

#include "data/DBUtil.h"

#include "story/MainCartoonData.h"
#include "story/SubCartoonData.h"

// The comics of "comic_lines.plist", their chapters of "comic_headline.plist" in four
// catalogues (key "1" races, "2" souls, "3" songs, any other the comics), and each comic's
// collected and new flags in the save table "cartoon" and its "_temp" copy.
class CartoonManager {
 public:
  static CartoonManager* getInstance();

  cocos2d::Vector<MainCartoonData*> getCartoonCatalogue() const { return _cartoons; }
  cocos2d::Vector<MainCartoonData*> getRaceCatalogue() const { return _races; }
  cocos2d::Vector<MainCartoonData*> getSoulCatalogue() const { return _souls; }
  cocos2d::Vector<MainCartoonData*> getSongCatalogue() const { return _songs; }
  SubCartoonData* getSubCartoonData(int id) const { return _comics.at(id); }

  void unlockCartoon(int id);
  void markSubCartoonSeen(int id);
  void addChangedCartoon(SubCartoonData* comic);
  // Writes the changed comics to "cartoon" in one transaction. A failed save keeps them queued,
  // so the next save writes them again.
  [[nodiscard]] bool saveAll();
  void loadFromDatabase(bool copy);
  void loadCartoonIds();
  void loadCatalogue();
  void createTables();
  void upgradeTables();
  void dropTables();
  size_t changedCount() const { return _changed.size(); }

  static const char* tableName() { return "cartoon"; }
  static SqlStatement createTableSql(bool copy);
  static SqlStatement insertSql(const SubCartoonData* comic, bool copy);
  static SqlStatement updateSql(const SubCartoonData* comic, bool copy);

 private:
  CartoonManager() = default;

  cocos2d::Vector<MainCartoonData*> _cartoons;
  cocos2d::Vector<MainCartoonData*> _races;
  cocos2d::Vector<MainCartoonData*> _souls;
  cocos2d::Vector<MainCartoonData*> _songs;
  cocos2d::Map<int, SubCartoonData*> _comics;
  cocos2d::Vector<SubCartoonData*> _changed;
};
