#pragma once

#include "runeblocks/TetrisSlotPage.h"

// The synthesis page: three slots over the bag in its synthesis mode, the success rate and the
// diamond cost of the first slot's block, and the button that hands the three to the manager.
class TetrisSynthesisNode : public TetrisSlotPage {
 public:
  static constexpr int kNeedThreeText = 5193169;
  static constexpr int kCannotText = 5193168;

  static TetrisSynthesisNode* create();
  bool init() override;
  void showView();
  void refreshSlots(int mode, TetrisData* block) override;
  cocos2d::Label* getRateLine() const { return _rateLine; }
  cocos2d::Node* getCostGroup() const { return _costGroup; }
  // The rate line's whole number: the rate in hundredths of a percent, rounded half away from zero.
  static int ratePercent(int successRate);

 private:
  void synthesise();

  cocos2d::Label* _rateLine = nullptr;
  cocos2d::Node* _costGroup = nullptr;
};
