#pragma once

#include "hero/PictureAlbumData.h"

#include "cocos2d/base/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
class Node;
class Size;
namespace ui {
class Scale9Sprite;
}
}  // namespace cocos2d

// The picture album: entries of hero races and pets whose owned figures open a chain of seals.
// The unlocked seals are one ";" text in the row of "picture_album_table"; every build makes new
// records, and records handed out stay valid until the instance ends.
class PicturealbumManager {
 public:
  static constexpr const char* kTable = "picture_album_table";
  static constexpr const char* kAlbumTable = "pictureAlbum.plist";
  static constexpr const char* kSealTable = "pictureAlbumSeal.plist";
  static constexpr int kRaceFigure = 1;
  static constexpr int kPetFigure = 2;

  // What the album needs of the pets, installed by their owner; without it no pet is owned.
  struct PetSource {
    std::function<bool(int petId)> owns;
    // The pet's name (in the player's language) and its side figure playing its idle, or null.
    std::function<std::string(int petId)> name;
    std::function<cocos2d::Node*(int petId)> sideFigure;
  };
  static void setPetSource(PetSource source);
  static const PetSource& petSource();

  static PicturealbumManager* getInstance();
  static void clearInstance();
  // Rereads the unlocked seals (a missing row keeps them) and rebuilds the records. Always true.
  static bool loadSavedRow(int rowId);
  static bool createTable();
  static void dropTable();

  void loadAlbumData();
  void unlockSeal(const std::string& sealId);
  [[nodiscard]] bool saveSealData();
  bool isSealUnlocked(const std::string& sealId) const;
  bool canUnlockSeal(const std::string& sealId) const;
  static bool isCollectionUnitOwned(int type, int id);
  static int countOwnedUnits(const std::vector<std::string>& figures);
  static int findUnlockedSeal(const std::string& sealList, const std::vector<std::string>& unlocked);
  static int findReachableSeal(int collected, const std::string& sealList);
  PictureAlbumData* getPictureAlbumDataById(int id) const;
  // The current seal of every entry that has one, in a scrolling list on a board of the size.
  cocos2d::ui::Scale9Sprite* createSealListPanel(const cocos2d::Size& size);
  // The seal's row of the seal table, or null.
  const cocos2d::ValueMap* sealEntry(int sealId) const;
  // Whether some entry has a current seal.
  bool hasUnlockedSeal() const;

  const std::string& getUnlockedSeals() const { return unlockedSeals; }
  // Other tables in place of the bundle's (tests); the records are built at the next load.
  void useTables(cocos2d::ValueMap album, cocos2d::ValueMap seals);

  cocos2d::ValueMap albumTable;
  cocos2d::ValueMap sealTable;
  std::vector<PictureAlbumData*> albumList;

 private:
  PicturealbumManager();

  std::string unlockedSeals;
  std::vector<std::unique_ptr<PictureAlbumData>> records;
};
