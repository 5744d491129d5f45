#pragma once

#include "monsters/cards/CardRecords.h"

#include "cocos2d.h"

#include <string>

// One slot of the mosaic: locked until the card book reaches its level, else a button showing its
// card (or a plus) that opens the card picker of the slot's type.
class MonsterCardMosaicCell : public cocos2d::Node {
 public:
  static MonsterCardMosaicCell* create(const std::string& key, CardPtr card);
  bool init(const std::string& key, CardPtr card);

  bool isLocked() const { return _locked; }
  int slotType() const { return _type; }
  // Page and position of a slot key 1..25.
  static int pageOfKey(int key) { return (key - 1) / 5 + 1; }
  static int positionOfKey(int key) { return (key - 1) % 5 + 1; }
  void onTap();

 private:
  MonsterCardMosaicCell();
  std::string _key;
  CardPtr _card;
  int _type = 1;
  bool _locked = false;
};
