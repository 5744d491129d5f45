#pragma once

#include "cocos2d/base/Ref.h"

#include <string>

// One milestone of the adventurer supply: a difficulty and floor of the normal mode and what
// reaching it pays out once the supply is paid.
class SupplyDataRef : public cocos2d::Ref {
 public:
  static SupplyDataRef* create(int id, const std::string& rewardRecord);

  bool isReceived() const { return _isReceived; }
  bool canReceive() const { return _canReceive; }
  int getMaxFloor() const { return _maxFloor; }
  int getLayer() const { return _layer; }
  int getMode() const { return _mode; }
  const std::string& getDescribe() const { return _describe; }
  int getDiamonds() const { return _diamonds; }
  int getItemID1() const { return _itemID1; }
  int getValue1() const { return _value1; }
  int getItemID2() const { return _itemID2; }
  int getValue2() const { return _value2; }
  int getId() const { return _id; }
  void setReceived(bool received) { _isReceived = received; }
  // "93002,<diamonds>;<id1>,<count1>;<id2>,<count2>", each part only where it pays something.
  std::string rewardText() const;

 private:
  SupplyDataRef() = default;
  void init(int id, const std::string& rewardRecord);

  bool _isReceived = false;
  bool _canReceive = false;
  int _maxFloor = 0;
  int _layer = 999;
  int _mode = 0;
  std::string _describe;
  int _diamonds = 0;
  int _itemID1 = 0;
  int _value1 = 0;
  int _itemID2 = 0;
  int _value2 = 0;
  int _id = 0;
};
