#pragma once

#include "modes/LeaderboardRanking.h"

#include "cocos2d.h"
#include "cocos2d/extension/TableView.h"

#include <functional>

class ClientLeaderboardEntry;
class GamePlayer;

// The notice board's leaderboard page: the player's current record ranked by equipment score
// against the fixed field of rivals of "heroborad.plist", in a scrolling table with a scroll bar.
// A copy of the player's row stays pinned to the table's edge while the real row is out of view;
// a tapped row opens that player's detail.
class ClientLeaderboardLayer : public cocos2d::Layer,
                               public cocos2d::extension::TableViewDataSource,
                               public cocos2d::extension::TableViewDelegate {
 public:
  static constexpr int kBoardType = LeaderboardRanking::kEquipmentBoard;
  static constexpr int kTitleText = 521120;
  static constexpr int kDetailZ = 999;
  static constexpr int kTapSound = 140;
  static constexpr float kPinnedBottom = -10;
  static constexpr const char* kHeroBoard = "heroborad.plist";
  static constexpr const char* kName = "ClientLeaderboardLayer";

  // The player's current leaderboard record, filled from the game state (the game installs it).
  using PlayerSource = std::function<GamePlayer*()>;
  static void setCurrentPlayerSource(PlayerSource source);
  static GamePlayer* currentPlayerRecord();
  // The rivals of a hero board: keys 1 .. count, missing ones skipped.
  static std::vector<LeaderboardRanking::Entry> rivalsOf(const cocos2d::ValueMap& board);

  static ClientLeaderboardLayer* create();
  ~ClientLeaderboardLayer() override;
  bool init() override;
  void onEnterTransitionDidFinish() override;

  void refresh();

  // TableViewDataSource
  cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
  cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
  ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
  // TableViewDelegate
  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
  void scrollViewDidZoom(cocos2d::extension::ScrollView* /*view*/) override {}
  void tableCellTouched(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
  // The id whose detail a tap on the cell opens.
  std::uint32_t idOfTappedCell(cocos2d::extension::TableViewCell* cell) const;

  const std::vector<LeaderboardRanking::Entry>& getRows() const { return rowList; }
  int getOwnIndex() const { return ownIndex; }
  bool isOwnRowMarked() const { return ownRowMarked; }
  ClientLeaderboardEntry* getOwnRow() const { return ownRow; }
  cocos2d::extension::TableView* getTableView() const { return tableView; }
  cocos2d::Sprite* getScrollThumb() const { return scrollThumb; }
  cocos2d::Sprite* getScrollTrack() const { return scrollTrack; }

 private:
  ClientLeaderboardLayer();
  void buildList();
  void refreshOwnRow();
  void updateOwnRowOverlay();
  void updateScrollBar();
  ClientLeaderboardEntry* liveOwnCell() const;

  GamePlayer* currentPlayer = nullptr;
  LeaderboardRanking::Entry ownEntry;
  std::vector<LeaderboardRanking::Entry> rowList;
  int ownIndex = -1;
  bool ownRowMarked = false;
  cocos2d::Node* container = nullptr;
  cocos2d::extension::TableView* tableView = nullptr;
  cocos2d::extension::ScrollView* scrollBarView = nullptr;
  cocos2d::Sprite* scrollTrack = nullptr;
  cocos2d::Sprite* scrollThumb = nullptr;
  ClientLeaderboardEntry* ownRow = nullptr;
  float trackHeight = 0;
};
