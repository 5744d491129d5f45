#pragma once

#include "bag/BagRootLayerListener.h"

#include "cocos2d.h"

#include <vector>

class GoodsData;

namespace spine {
class SkeletonAnimation;
}

// The end of an endless run in town: the stage under an animated title and a reward box. Touched,
// the box opens and the rewards of the stage's settlement row are drawn and granted (books, pet
// books and boxes of goods), after room was made in the bag when the goods do not fit.
class EndlessGameOverLayer : public cocos2d::Layer, public BagRootLayerListener {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kBagZ = 1000;
  static constexpr int kStageText = 513064;
  static constexpr int kBooksKind = 5;
  static constexpr int kPetBooksKind = 6;
  static constexpr int kFirstAwardPool = 8000000;
  static constexpr int kLastAwardPool = 8999999;
  static constexpr const char* kTable = "dailyDungeonSettle.plist";
  static constexpr const char* kName = "EndlessGameOverLayer";

  // What one settlement draws: books, pet books and the goods ids of the boxes.
  struct Draw {
    int books = 0;
    int petBooks = 0;
    std::vector<int> goods;
  };
  // The draw of a settlement row; draw(min, max) is the uniform draw the game uses and roll(source)
  // a box's goods id (0 for none).
  static Draw drawRow(const cocos2d::ValueMap& row, bool bossKilled, const std::function<int(int, int)>& draw,
                      const std::function<int(int source)>& roll);
  static bool isAwardPool(int source) { return source >= kFirstAwardPool && source <= kLastAwardPool; }

  static EndlessGameOverLayer* create();
  ~EndlessGameOverLayer() override;
  bool init() override;

  void showClearBagTips();
  void onBagRootLayerClosed() override { closeBagCallback(); }
  void closeBagCallback();
  // The box's opening animation ended: draw, then grant or ask for room.
  void settle();

  spine::SkeletonAnimation* getRewardBox() const { return rewardBox; }
  bool isBoxOpened() const { return boxOpened; }
  const cocos2d::Vector<GoodsData*>& getRewardGoods() const { return rewardGoods; }
  const std::vector<int>& getCurrencyAmounts() const { return currencyAmounts; }
  cocos2d::Rect boxRect() const;

 private:
  EndlessGameOverLayer() = default;
  void onBoxTrackEnded(int track);
  // Goods, books and pet books in one commit; false when it could not be saved.
  [[nodiscard]] bool grant();
  void showRewards();

  spine::SkeletonAnimation* rewardBox = nullptr;
  bool boxOpened = false;
  cocos2d::Vector<GoodsData*> rewardGoods;
  std::vector<GoodsData*> shownGoods;
  std::vector<int> currencyAmounts{0, 0};
};
