#pragma once

#include "items/GoodsGrant.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <string>

// A reward object of a dungeon floor, as the award pools fill it in: its kind, sub id, coin range,
// prize id and box image. The dungeon builds its look and its opening on these fields.
class TreasureItem : public cocos2d::Node {
 public:
  enum Kind { MONSTER = 1, BOX = 3, COIN_BAG = 4, RUNE = 5, EVENT_AWARD = 58, SECOND_RUNE = 100, WALL = 20000 };

  static TreasureItem* create();

  // Records whether the treasure starts shown (its tile not yet triggered).
  virtual void initShow(bool show);

  int getType() const { return _type; }
  void setType(int type) { _type = type; }
  int getObjectId() const { return _objectId; }
  void setObjectId(int id) { _objectId = id; }
  int getCoinMin() const { return _coinMin; }
  int getCoinMax() const { return _coinMax; }
  void setCoinRange(int min, int max)
  {
    _coinMin = min;
    _coinMax = max;
  }
  const std::string& getPrizeId() const { return _prizeId; }
  void setPrizeId(const std::string& id) { _prizeId = id; }
  const std::string& getImageId() const { return _imageId; }
  void setImageId(const std::string& id) { _imageId = id; }
  bool isShown() const { return _shown; }
  // Draws the goods of the prize id from the award pools and puts them into the bag; a full bag
  // keeps the treasure closed (nothing is granted) so it can be opened again.
  [[nodiscard]] goodsgrant::Result openIntoBag(int mode, bool useLuck);
  bool isOpened() const { return _opened; }
  // Opens into the bag of the chosen mode; the callback (may be empty) hears whether goods came.
  void openIt(const std::function<void(bool)>& callback);

 private:
  int _type = 0;
  int _objectId = 0;
  int _coinMin = 0;
  int _coinMax = 0;
  std::string _prizeId;
  std::string _imageId;
  bool _shown = false;
  bool _opened = false;
};
