#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

struct PictureAlbumData;

// The details of one album entry: its name and bare card, the seal panel (a progress bar with a
// marker per figure and the seals at their stages) and the two-column list of its figures.
// Tapping a ready seal unlocks it; a tap outside the frame closes the screen.
class PictureDetailsLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr float kListWidth = 440;
  static constexpr float kListHeight = 358;
  static constexpr float kRowPitch = 253;
  static constexpr float kColumnPitch = 230;
  static constexpr int kUnlockSound = 148;
  static constexpr const char* kResultTitle = "700067";

  static PictureDetailsLayer* create(PictureAlbumData* record, std::function<void()> onClose);
  bool init(PictureAlbumData* record, std::function<void()> onClose);

  void createDetailsView();
  void createSealPanel();
  void createStandBabyList();
  void onSealUnlock(int sealId);

  // The bar's percentage: 0 for an entry without figures.
  static float progressPercent(int collected, int total);
  static float listHeight(int cellCount);

  cocos2d::Node* getSealPanel() const { return sealPanel; }
  cocos2d::extension::ScrollView* getFigureList() const { return figureList; }
  cocos2d::Sprite* getFrame() const { return frame; }
  PictureAlbumData* getRecord() const { return record; }

 protected:
  PictureDetailsLayer();
  ~PictureDetailsLayer() override;

 private:
  cocos2d::extension::ScrollView* figureList = nullptr;
  cocos2d::Node* sealPanel = nullptr;
  PictureAlbumData* record = nullptr;
  cocos2d::Vec2 touchStart;
  bool tap = false;
  cocos2d::Sprite* frame = nullptr;
  std::function<void()> onClose;
};
