#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d.h"

#include <array>
#include <map>
#include <vector>

// The picture jigsaw a dungeon event opens: nine pieces shuffled on a 3 x 3 board, swapped two at
// a time (two taps, or a drag onto another piece) for one of ten tries. A restored picture hands
// the event its success result, running out of tries or giving up its failure result.
class JigsawPuzzleGameLayer : public BaseLayer {
 public:
  static constexpr int kCells = 9;
  static constexpr int kTries = 10;
  static constexpr const char* kTable = "spellGame.plist";
  static constexpr int kInstructionText = 700115;
  static constexpr int kTriesCaptionText = 700118;
  static constexpr float kCaptionLineWidth = 200;

  static JigsawPuzzleGameLayer* create();

  bool init() override;
  void onExit() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  // A permutation of 0..m-1 from the game's random source whose first entry is never 0 (m > 1).
  static std::vector<int> randomOrder(int m);
  // board[c] is the piece lying on cell c; solved when every cell holds its own piece.
  static bool isSolved(const std::array<int, kCells>& board);
  void chackGameOverAndResult();

  const std::array<int, kCells>& getBoard() const { return _board; }
  int getTries() const { return _tries; }
  bool isOver() const { return _over; }
  int getFirst() const { return _first; }
  // World point of a cell's centre.
  cocos2d::Vec2 cellWorldCentre(int cell) const;

 protected:
  JigsawPuzzleGameLayer();
  ~JigsawPuzzleGameLayer() override;

 private:
  void initSlotPositions();
  void initView();
  void initPieces();
  cocos2d::Sprite* pieceOnCell(int cell) const;
  cocos2d::Rect cellRect(int cell, cocos2d::Sprite* piece) const;
  void clearSelection();
  void useTry();
  int resultId(int index) const;
  void quit();

  cocos2d::ValueMap _puzzle;
  std::vector<cocos2d::Vec2> _cellCentres;
  std::map<int, cocos2d::Vec2> _cellCentreMap;
  std::array<int, kCells> _board{};
  std::map<int, cocos2d::Sprite*> _pieces;
  cocos2d::Sprite* _boardSprite = nullptr;
  cocos2d::Sprite* _playField = nullptr;
  cocos2d::Sprite* _firstMarker = nullptr;
  cocos2d::Sprite* _secondMarker = nullptr;
  int _first = -1;
  int _second = -1;
  cocos2d::Sprite* _firstSprite = nullptr;
  cocos2d::Sprite* _secondSprite = nullptr;
  cocos2d::Vec2 _touchStart;
  cocos2d::Label* _triesLabel = nullptr;
  int _tries = kTries;
  bool _over = false;
  bool _moved = false;
};
