#pragma once

#include "shop/ShopTapTile.h"

#include <functional>
#include <string>

// What the gift tab's two tiles share: the paper tile, the tap inside the visible list area, the
// countdown that asks for a rebuild once it runs out, and the shop's purchase callback.
class GiftTileCell : public ShopTapTile {
 public:
  static constexpr int kDetailsZ = 1000;
  // Room between the pack's picture and the line of how many are left above it.
  static constexpr float kLimitGap = 1.0f;

  void updateCountdown(float delta);
  std::string getCountdownText() const;
  int getCountdownSeconds() const { return countdownSeconds; }
  cocos2d::Label* getCountdownLabel() const { return countdownLabel; }
  cocos2d::Sprite* getBackground() const { return background; }

 protected:
  GiftTileCell();
  ~GiftTileCell() override;
  // The paper of that frame, the cell's size taken from it, with the touch listener.
  void addBackground(const std::string& frame);
  void addCountdown(int seconds, float y, float scale);
  void addLimitLine(int remaining, float y);
  void pressed(bool down) override;
  // Outside a dungeon run: the details dialog.
  void tap() override;
  // Opens the details dialog with the buy action.
  virtual void openDetails() = 0;

  std::function<void()> purchaseCallback;
  cocos2d::Sprite* background = nullptr;
  cocos2d::Sprite* iconSprite = nullptr;
  cocos2d::Label* countdownLabel = nullptr;
  int countdownSeconds = 0;
};
