#pragma once

#include "hero/TavernBoardLayer.h"

#include "cocos2d/extension/ScrollView.h"

#include <functional>

struct PictureAlbumData;

// The picture album in the tavern's board frame: the current seals above and the list of
// pictures below; a picture opens its details, whose close rebuilds the board.
class PictureAlbumLayer : public TavernBoardLayer {
 public:
  static constexpr int kHelpType = 17;
  static constexpr float kListWidth = 494;
  static constexpr float kListHeight = 540;
  // The strip over the list's lower edge, loaded as its own picture.
  static constexpr const char* kOverlayPicture = "ui_picturealbum_up4.png";
  // The plate a heading of the board is written on.
  static constexpr const char* kHeadingPlate = "ui_picturealbum_heading.png";

  static PictureAlbumLayer* create(std::function<void()> onClose);
  // The list content height for cells of the given heights.
  static float contentHeight(const std::vector<float>& cellHeights);

  void showView() override;
  cocos2d::extension::ScrollView* getListView() const { return listView; }

 protected:
  PictureAlbumLayer();
  ~PictureAlbumLayer() override;

 private:
  void createHeaderPanel();
  void createPicturePanel();
  void addHeading(const std::string& textId, float y);
  void openDetails(PictureAlbumData* record);

  cocos2d::extension::ScrollView* listView = nullptr;
};
