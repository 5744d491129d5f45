#pragma once

#include "cocos2d/math/Vec2.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace cocos2d {
class Sprite;
}
namespace spine {
class SkeletonAnimation;
}
class GoodsData;

// One reward of the dungeon: a box, a coin bag or a rune on a floor cell, or the award of a
// monster, a broken wall or an event. Opened once; goods go to the bag of the run's mode, and a
// full bag offers to make room or to discard: until then the goods wait with the treasure.
class TreasureItem : public cocos2d::Node {
 public:
  enum Kind { MONSTER = 1, BOX = 3, COIN_BAG = 4, RUNE = 5, EVENT_AWARD = 58, SECOND_RUNE = 100, WALL = 20000 };
  // Box ids with rules of their own.
  static constexpr int kKeyBox = 2001;
  static constexpr int kPlainRollBox = 2002;
  static constexpr int kPaidBox = 2006;
  static constexpr int kKeyItem = 90010;
  static constexpr int kFirstRuneId = 4000;
  static constexpr int kFirstRuneEffectId = 4100;
  static constexpr int kMonsterEventSource = 16;
  static constexpr int kEquipmentEventSource = 33;
  // Texts of the paid box and of the full bag.
  static constexpr const char* kPaidBoxText = "700074";
  static constexpr const char* kNoDiamondsText = "700028";
  static constexpr const char* kBagFullTitle = "700068";
  static constexpr const char* kBagFullGoodsTitle = "700050";
  static constexpr const char* kBagFullPaidText = "901001";

  static TreasureItem* create();
  ~TreasureItem() override;
  bool init() override;
  void onEnter() override;
  void setVisible(bool visible) override;

  // Builds the look; an opened treasure rests in its opened pose.
  virtual void initShow(bool opened);
  // Opens once; the callback hears true when goods went into the bag, false when the paid box was
  // declined. On an opened treasure whose goods still wait, offers them again.
  void openIt(const std::function<void(bool)>& callback);
  void openContents();
  // False when the goods went into the bag; true when there were none or the bag was full.
  bool addGoodsToBagIfNotFull();
  // The bag screen closed: the waiting goods try again.
  void closeBagCallback();
  // The player gave the waiting goods up on purpose.
  void discardGoods();

  int getType() const { return type; }
  void setType(int kind) { type = kind; }
  int getObjectId() const { return objectId; }
  void setObjectId(int id) { objectId = id; }
  int getCoinMin() const { return coinMin; }
  int getCoinMax() const { return coinMax; }
  void setCoinRange(int min, int max)
  {
    coinMin = min;
    coinMax = max;
  }
  const std::string& getPrizeId() const { return probabilityPlistId; }
  void setPrizeId(const std::string& id) { probabilityPlistId = id; }
  const std::string& getImageId() const { return imgId; }
  void setImageId(const std::string& id) { imgId = id; }
  int getSourceType() const { return sourceType; }
  void setSourceType(int source) { sourceType = source; }
  int getListIndex() const { return listIndex; }
  void setListIndex(int index) { listIndex = index; }
  const cocos2d::Vec2& getVec() const { return vec; }
  void setVec(const cocos2d::Vec2& cell) { vec = cell; }

  // Created closed (its tile not triggered).
  bool isShown() const { return !createdOpened; }
  bool isOpened() const { return opened; }
  // Goods rolled but not yet in the bag (the bag was full).
  bool hasPendingGoods() const { return goods != nullptr; }
  GoodsData* getGoods() const { return goods; }
  spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
  spine::SkeletonAnimation* getCoverSkeleton() const { return coverSkeleton; }
  cocos2d::Sprite* getFlyIcon() const { return flyIcon; }

  // Skeleton base name of a kind and box look; empty for none.
  static std::string skeletonNameFor(int kind, const std::string& look);
  // The permanent gain of a rune index (1 life 5, 2 mana 2, 3 to 5 one point), 0 otherwise.
  static int runeGain(int runeIndex);

 private:
  TreasureItem() = default;
  void askPaidBox();
  void confirmPaidBox(int price);
  // Makes the goods of the id for the bag of the mode, shows them and puts them in the bag when it has room.
  void giveGoods(int mode, int goodsId, const std::vector<const char*>& sheets, const char* animation);
  // Goods ids drawn from the treasure's prize id; 0 for none.
  int rollKeyBox(int mode);
  int rollPlain(int mode, bool useLuck);
  void countAndSound();
  void showBagFullDialog();
  void showingIcon(cocos2d::Sprite* icon, float duration);
  void threadFlyToPocket(float dt);
  void finishFlight();
  void releaseGoods();
  void playOnce(const char* animation);
  void setUpRuneCover(const std::string& skin);
  void playRuneCover();
  void enableHudControl(bool enabled);

  bool opened = false;
  bool createdOpened = false;
  std::function<void(bool)> openCallback;
  cocos2d::Sprite* flyIcon = nullptr;
  float flySpeed = 5.0f;
  int runeIndex = 0;
  int runeEffectIndex = 0;
  std::string jsonFile;
  std::string atlasFile;
  GoodsData* goods = nullptr;
  // The mode whose bag the waiting goods go to.
  int goodsMode = 0;
  spine::SkeletonAnimation* skeleton = nullptr;
  spine::SkeletonAnimation* coverSkeleton = nullptr;
  cocos2d::Vec2 vec;
  int type = 0;
  int coinMin = 0;
  int coinMax = 0;
  std::string probabilityPlistId;
  std::string imgId;
  int objectId = 0;
  int sourceType = 0;
  float skeletonScale = 1.0f;
  int listIndex = 0;
  bool paidPending = false;
  // Opened with goods still waiting: the floor learns it is opened once they are settled.
  bool awaitingMark = false;
};
