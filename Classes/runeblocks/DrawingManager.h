#pragma once

#include "runeblocks/DrawingData.h"

#include "cocos2d/base/Value.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct TetrisData;

// The single owner of the drawings: which are owned and equipped, their boards and the board
// operations that lay and lift rune blocks, written to "drawing_tetris_table" at every change.
// Records live as long as the manager: a reload updates them in place, so screens may keep them.
class DrawingManager {
 public:
  static constexpr int kOrdinaryPage = 1;
  static constexpr int kRacePage = 2;
  static constexpr int kRaceOfRaceDrawing = 7;
  static constexpr int kNoFitText = 5193186;
  static constexpr int kDrawingItemType = 900;
  static constexpr const char* kTableFile = "runeDrawing.plist";
  static constexpr const char* kIconTableFile = "attributeIconComparison.plist";

  static DrawingManager* getInstance();
  static void resetInstance();

  cocos2d::ValueMap getDrawingConfig(int drawingId) const;
  const cocos2d::ValueMap& getAttributeIcons() const { return _icons; }
  // Replaces the drawing table (tests); load again afterwards.
  void setDrawingPlist(cocos2d::ValueMap drawings) { _drawings = std::move(drawings); }
  void setDrawingType(int type) { _drawingType = type; }
  int getDrawingType() const { return _drawingType; }

  void loadData();
  [[nodiscard]] bool saveAll();
  void dropTables();
  void activateDrawing(const DrawingData* drawing);
  // Buys a locked drawing: the diamonds and the activation in one transaction; false changes nothing.
  [[nodiscard]] bool buyDrawing(const DrawingData* drawing, int price);
  void equipDrawing(int drawingId);

  DrawingData* getDrawing(int drawingId) const;
  DrawingData* getEquipDrawing() const;
  std::vector<DrawingData*> getActiveDrawings() const;
  std::vector<DrawingData*> getShownDrawings() const;
  std::vector<DrawingData*> getUnequippedDrawings() const;
  std::vector<DrawingData*> getDrawings() const;

  // Board operations on the drawing of the current page (getEquipDrawing).
  bool placeTetris(TetrisData* block, int anchorX, int anchorY);
  void removeTetrisFromDrawing(TetrisData* block, bool refresh);
  std::map<int, int> getColorCounts() const;
  bool checkDrawingStr(const std::string& board) const;
  // The message of a bad board text, empty for a good one.
  static std::string boardTextError(const std::string& board);

  // The race in use, 1 when none is.
  static int raceInUse();
  static void refreshBuffs();

 private:
  DrawingManager();
  std::shared_ptr<DrawingData> recordFor(int drawingId, int equip, int activation, const std::string& board);
  // Writes the drawing's and the block's rows together; false leaves both as stored.
  bool writeBoard(DrawingData& drawing, TetrisData& block, const std::string& board, int drawingOfBlock);

  cocos2d::ValueMap _drawings;
  cocos2d::ValueMap _icons;
  int _drawingType = kOrdinaryPage;
  std::vector<std::shared_ptr<DrawingData>> _list;
  std::map<int, std::shared_ptr<DrawingData>> _records;  // every record made, by id
};
