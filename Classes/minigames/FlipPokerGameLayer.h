#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d.h"

#include <string>
#include <vector>

// The flip-card game a dungeon event opens: twelve face-down cards hide six prizes, each on two
// cards; twelve flips turn cards two at a time, and a matched pair wins its prize. When the flips
// are used up or every pair is matched the prizes are granted and the event gets the result of the
// number of pairs. A touch outside the board offers to give up; the back key leaves at any time.
class FlipPokerGameLayer : public BaseLayer {
 public:
  static constexpr int kFlips = 12;
  static constexpr int kMaxPrizes = 6;
  static constexpr const char* kTable = "flipPokerGame.plist";
  static constexpr int kInstructionText = 700114;
  static constexpr int kFlipsCaptionText = 700116;
  static constexpr float kResolveSeconds = 1.8333f;
  static constexpr float kEndSeconds = 0.5f;

  static FlipPokerGameLayer* create();

  bool init() override;
  void onExit() override;

  // n distinct numbers 0..n-1 in random order (the game's random source).
  static std::vector<int> getRandomArray(int n);
  // Result entry of a number of matched pairs: 0 for 0 to 2, 1 for 3 to 5, 2 for 6.
  static int resultIndexFor(int matchedPairs);
  // Turns card i as a tap on its back does; ignored for a card that cannot be picked.
  void touchCard(int i);

  int getFlipsLeft() const { return _flipsLeft; }
  int getMatchedPairs() const { return _matchedPairs; }
  int getCardCount() const { return static_cast<int>(_cardAwards.size()); }
  const std::vector<int>& getCardAwards() const { return _cardAwards; }
  bool isCardAvailable(int i) const { return i >= 0 && i < getCardCount() && _cardAvailable[i]; }
  cocos2d::Sprite* getBoard() const { return _board; }
  // World point of card i.
  cocos2d::Vec2 cardWorldPosition(int i) const;

 protected:
  FlipPokerGameLayer();
  ~FlipPokerGameLayer() override;

 private:
  void initData();
  void initView();
  void createFlipPoker();
  void turnCard(int i);
  void addFlipAnimation(int i, const std::string& name);
  void showBackAndFace(int i, bool back, bool face);
  void runMatchEffect(int i);
  void runMissEffect(int i);
  void fillPrizeBox(int i);
  void checkEnd();
  void gameOverResult();
  void giveUp();
  void later(float seconds, const std::function<void()>& step);
  int prizeOf(int pick) const;
  int resultId(int matchedPairs) const;

  int _flipsLeft = 0;
  int _matchedPairs = 0;
  int _prizeCount = 0;
  cocos2d::Sprite* _board = nullptr;
  cocos2d::Label* _flipsLabel = nullptr;
  std::vector<bool> _cardAvailable;
  std::vector<int> _cardAwards;
  std::vector<std::string> _cardIcons;
  std::vector<std::string> _cardTexts;
  std::vector<int> _wonAwards;
  std::vector<cocos2d::Sprite*> _prizeBoxes;
  cocos2d::ValueVector _results;
  int _firstPick = -1;
  int _secondPick = -1;
  bool _ending = false;
};
