#pragma once

#include "bag/BagRootLayerListener.h"

#include "cocos2d.h"

#include <array>
#include <functional>

class GoodsData;

namespace spine {
class SkeletonAnimation;
}

// The small icon of a dream score: a box frame, the refresh potion over it and the score's digits.
class DreamScoreIconNode : public cocos2d::Node {
 public:
  static DreamScoreIconNode* create(int score);
  virtual bool initWithScore(int score);
};

// The end of a dream run in town: how deep it went (or a clear mark), its score added to the dream
// score balance and total, up to two goods from the dream reward tables, and one box per prize to
// open (box 0 the score). A run that came home alive adds a tenth of the score as a survival bonus.
// Goods that do not fit wait behind a dialog that cleans the bag or discards them.
class DreamGameOverLayerM : public cocos2d::Layer, public BagRootLayerListener {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kBagZ = 999;
  static constexpr int kDreamMode = 2;
  static constexpr int kNormalMode = 1;
  static constexpr const char* kName = "DreamGameOverLayer";
  static constexpr const char* kItemTable = "battleRewardItems_dl.plist";
  static constexpr const char* kEquipmentTable = "battleRewardEquipments_dl.plist";
  static constexpr const char* kClearBagTitle = "700050";

  static DreamGameOverLayerM* create();
  ~DreamGameOverLayerM() override;
  bool init() override;

  void close();
  void showClearBagTips();
  void onBagRootLayerClosed() override { closeBagCallback(); }
  void closeBagCallback();
  // The touch rule at a point of the layer.
  void tapAt(const cocos2d::Vec2& location);
  // A box's touch area in the layer's space.
  cocos2d::Rect boxRect(int index) const;

  // Picks one id of a band's "rewardID" list with draw(0, size - 1); 0 when the band has none.
  static int pickReward(const cocos2d::ValueMap& table, int band, const char* zone,
                        const std::function<int(int, int)>& draw);

  int getScore() const { return score; }
  int getBonus() const { return bonus; }
  bool isGoodsAdded() const { return goodsAdded; }
  bool isFinished() const { return finished; }
  bool isReady() const { return ready; }
  bool isBonusShown() const { return bonusShown; }
  bool isOpened(int index) const { return index >= 0 && index < 3 && opened[index]; }
  const std::vector<spine::SkeletonAnimation*>& getBoxes() const { return boxes; }
  const cocos2d::Vector<GoodsData*>& getRewards() const { return rewards; }
  cocos2d::Node* getBonusNode() const { return bonusNode; }

 private:
  DreamGameOverLayerM();
  void createItemReward(int floor, bool cleared);
  void createEquipmentReward();
  void addReward(int goodsId);
  // Puts every reward into the bag in one commit; false when it could not be saved.
  [[nodiscard]] bool addRewards();
  void fadeOutIcon(cocos2d::Node* icon, bool last);
  void popInIcon(cocos2d::Node* icon, bool last);
  void showSurvivalBonus();
  void finish();
  void onBoxTrackEnded(spine::SkeletonAnimation* box, int track);

  std::vector<spine::SkeletonAnimation*> boxes;
  std::vector<cocos2d::Node*> icons;
  std::vector<cocos2d::Vec2> boxPlaces;
  cocos2d::Node* bonusNode = nullptr;
  cocos2d::LayerColor* backdrop = nullptr;
  cocos2d::ValueMap itemRewardTable;
  cocos2d::ValueMap equipmentRewardTable;
  bool finished = false;
  bool ready = false;
  bool bonusShown = false;
  bool goodsAdded = false;
  bool closing = false;
  int score = 0;
  int bonus = 0;
  cocos2d::Vector<GoodsData*> rewards;
  std::array<bool, 3> opened{false, false, false};
};
