#pragma once

#include "items/GoodsData.h"

#include "cocos2d.h"

#include <functional>
#include <string>

// One card of the treasure shop: the goods' picture, name, count and price in huge gold coins. A
// tap opens the purchase popup of its goods.
class OneArmBanditShopCell : public cocos2d::Node {
 public:
  static OneArmBanditShopCell* create(const std::string& key);
  bool init(const std::string& key);

  const std::string& getKey() const { return _key; }
  int getItemId() const { return _itemId; }
  int getPrice() const { return _price; }
  GoodsData* getGoods() const { return _goods; }
  // The huge gold coin symbol at coinAt and the price 38 points to its right.
  static void addPrice(cocos2d::Node* parent, const cocos2d::Vec2& coinAt, int price);

 protected:
  ~OneArmBanditShopCell() override;

 private:
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  bool contains(const cocos2d::Vec2& world) const;

  std::string _key;
  cocos2d::Vec2 _touchStart;
  bool _tapArmed = false;
  cocos2d::Sprite* _background = nullptr;
  int _itemId = 0;
  int _amount = 0;
  int _price = 0;
  GoodsData* _goods = nullptr;
};
