#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

struct PictureAlbumData;

// The card of one album entry: its picture with the figures laid on it (coloured when owned),
// and on a full card the banner with the title and "(owned/all)", the current seal's badge and
// a hint when a further seal can be unlocked. A tap inside the list's visible part selects it.
class PictureAlbumCell : public cocos2d::Node {
 public:
  using Callback = std::function<void(PictureAlbumData*)>;
  static constexpr float kWidth = 481;
  static constexpr float kHeight = 189;
  static constexpr int kSwappedPet = 112;
  // The banner's title and progress: the title from its left end, the progress from its right end,
  // left of the seal badge that stands over the banner's right end.
  static constexpr float kTitleX = 103;
  static constexpr float kTitleMargin = 6;
  static constexpr float kProgressInset = 130;
  static constexpr float kBannerTextY = 22.5f;
  // A picture of its own, not a frame of a sheet.
  static constexpr const char* kHintPicture = "fx-firstchargeget-hint2.png";

  static PictureAlbumCell* create(PictureAlbumData* record, Callback callback, cocos2d::extension::ScrollView* scrollView,
                                  bool fullCard);
  bool init(PictureAlbumData* record, Callback callback, cocos2d::extension::ScrollView* scrollView, bool fullCard);
  // The picture of a figure: coloured ("2.png") or uncoloured ("1.png").
  static std::string figureImage(int type, int id, int albumId, bool coloured);
  static std::string progressText(const PictureAlbumData& record);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  bool onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  cocos2d::Rect getScrollViewRect() const;

  cocos2d::Node* getPicture() const { return picture; }
  PictureAlbumData* getRecord() const { return record; }

 protected:
  PictureAlbumCell();

 private:
  Callback onSelect;
  cocos2d::Sprite* picture = nullptr;
  cocos2d::extension::ScrollView* scrollView = nullptr;
  cocos2d::Vec2 touchStart;
  bool armed = false;
  bool fullCard = false;
  PictureAlbumData* record = nullptr;
};
