#pragma once

#include "hero/PictureAlbumData.h"

#include "cocos2d.h"

#include <functional>
#include <memory>

// One seal on the details screen's progress bar: ready to unlock (animated), unlocked (coloured)
// or out of reach (grey). Its tooltip shows while it is touched; a tap on a ready seal unlocks it.
class SealDetailsCell : public cocos2d::Node {
 public:
  enum class Look { Ready, Unlocked, OutOfReach };
  static constexpr int kTapSound = 140;

  static SealDetailsCell* create(paSeal seal, int collectedCount, std::function<void(int)> onUnlock);
  bool init(paSeal seal, int collectedCount, std::function<void(int)> onUnlock);
  // How a seal looks with the given number of owned figures.
  static Look lookOf(const paSeal& seal, int collectedCount);
  // The skin of the ready animation for the entry.
  static const char* readySkin(int albumId);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event);
  void showSealTips();
  void hideSealTips();

  bool isReady() const { return ready; }
  cocos2d::Node* getTooltip() const { return tooltip; }
  int getSealId() const { return sealId; }

 protected:
  SealDetailsCell();
  ~SealDetailsCell() override;

 private:
  std::function<void(int)> onUnlock;
  int collectedCount = 0;
  int sealId = 0;
  int albumId = 0;
  cocos2d::Vec2 touchStart;
  bool armed = false;
  bool ready = false;
  cocos2d::Node* tooltip = nullptr;
  std::unique_ptr<PictureAlbumData> tooltipRecord;
};
