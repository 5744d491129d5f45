#pragma once

#include "runeblocks/TetrisData.h"

#include "cocos2d/base/Value.h"

#include <memory>
#include <string>
#include <vector>

// The single owner of the player's rune blocks and of the block table "runeBlock.plist". Every
// change is written at once to "tetris_table"; a synthesis or a transfer takes its inputs, its
// price and its output in one transaction.
class TetrisManager {
 public:
  static constexpr int kBagCapacity = 500;
  static constexpr int kAllRarities = 7;
  static constexpr int kAllColours = 5;
  static constexpr int kSuccessScale = 10000;
  static constexpr int kGainSound = 148;
  static constexpr int kTipsZOrder = 999;
  static constexpr int kShopZOrder = 1000;
  static constexpr int kNoDiamondsText = 700028;
  static constexpr int kFailedTitleText = 5193185;
  static constexpr int kRuneBlockItemType = 800;
  static constexpr const char* kRefreshEvent = "REFRESH_TETRIS_VIEW";
  static constexpr const char* kTableFile = "runeBlock.plist";

  // What a synthesis came to.
  enum class Outcome { NotActed, CannotPay, NotSaved, Failed, Succeeded };

  static TetrisManager* getInstance();
  // After a spend was saved: the balance is announced and the spend counts for the activities.
  static void noteDiamondsSpent(int diamonds);
  static void resetInstance();

  const cocos2d::ValueMap& getTetrisPlist() const { return _types; }
  cocos2d::ValueMap getTetrisConfig(int typeId) const;
  // Replaces the block table (tests and content checks); the blocks keep their values.
  void setTetrisPlist(cocos2d::ValueMap types) { _types = std::move(types); }

  void loadData();
  [[nodiscard]] bool saveAll();
  void dropTables();

  TetrisData* getTetrisByHaveId(int haveId) const;
  // New blocks of the types, saved with the have-id counter; shows them in the award tips.
  std::vector<TetrisData*> addTetris(const std::vector<int>& typeIds);
  // The same, with the caller's writes in the blocks' transaction; false saves and adds nothing.
  [[nodiscard]] bool addTetrisWith(const std::vector<int>& typeIds, SqlBatch alsoWrite);
  // Deletes the blocks' rows in one transaction, then forgets them.
  [[nodiscard]] bool removeTetris(const std::vector<TetrisData*>& blocks);
  Outcome compoundTetris(const std::vector<TetrisData*>& blocks);
  [[nodiscard]] bool transTetris(const std::vector<TetrisData*>& blocks);
  void addRandomTetrisByRare(int rarity);

  int getBagFreeSpace() const { return kBagCapacity - getBagTetrisCount(); }
  int getBagTetrisCount() const;
  std::vector<TetrisData*> getBagTetris(int rarityFilter, int colourFilter) const;
  std::vector<TetrisData*> getAllTetris() const;
  // The type ids of a rarity, in the table's order.
  std::vector<int> typesOfRarity(int rarity) const;

 private:
  TetrisManager();
  // New records of the types with fresh have ids; their inserts and the counter's write join batch.
  std::vector<std::shared_ptr<TetrisData>> makeBlocks(const std::vector<int>& typeIds, SqlBatch& batch);
  // Runs batch; on success forgets the removed blocks, keeps the made ones and shows them.
  bool replaceBlocks(const std::vector<TetrisData*>& removed, const std::vector<std::shared_ptr<TetrisData>>& made,
                     SqlBatch batch, int diamondsSpent);
  void forget(const std::vector<TetrisData*>& blocks);
  void showGained(const std::vector<TetrisData*>& blocks, const std::string& title) const;
  static void sendRefresh();

  cocos2d::ValueMap _types;
  std::vector<std::shared_ptr<TetrisData>> _blocks;
};
