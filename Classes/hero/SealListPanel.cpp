// The board listing the current seal of every album entry that has one.
#include "hero/PicturealbumManager.h"
#include "hero/SealCell.h"
#include "ui/LocalString.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/ui/Scale9Sprite.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr float kListWidth = 466;
constexpr float kCellWidth = 453;
constexpr float kGap = 6;
constexpr const char* kNoSealText = "522000";
// Pictures of their own, not frames of a sheet.
constexpr const char* kBackgroundPicture = "ui_picturealbum_bg_1.png";
constexpr const char* kDecorationPicture = "ui_picturealbum_up3.png";

}  // namespace

// Builds the whole panel from the album's present state; it does not follow later unlocks. The
// rows are created first to learn their heights, then placed, and only then are the list and the
// scroll view sized.
ui::Scale9Sprite* PicturealbumManager::createSealListPanel(const Size& size)
{
  Texture2D* image = Director::getInstance()->getTextureCache()->addImage(kBackgroundPicture);
  // Without the picture, the assumed 21 by 21 gives a stretchable middle of 11 by 11.
  const Size imageSize = image ? image->getContentSize() : Size(21, 21);
  auto* background = ui::Scale9Sprite::create(
      Rect(10, 10, std::max(1.0f, imageSize.width - 10), std::max(1.0f, imageSize.height - 10)), kBackgroundPicture);
  background->setName("SealListPanel");
  background->setContentSize(size);

  const float viewHeight = size.height - 12;
  Layer* list = Layer::create();
  list->setName("SealList");
  list->setContentSize(Size(kListWidth, viewHeight));
  list->setAnchorPoint(Vec2(0, 1));
  auto* scroll = extension::ScrollView::create(Size(kListWidth, viewHeight));
  scroll->setName("SealListScroll");
  scroll->setDirection(extension::ScrollView::Direction::VERTICAL);
  scroll->addChild(list);
  scroll->setAnchorPoint(Vec2::ZERO);
  scroll->setPosition(size.width / 2 - kListWidth / 2, 4);
  background->addChild(scroll);

  float total = 7;
  std::vector<SealCell*> cells;
  for (PictureAlbumData* record : albumList) {
    // Entries without a current seal take no space. An entry whose seal the table lacks still adds
    // an empty row, so it also keeps the "no seal" text away.
    if (record->unlockedSealId == 0) continue;
    SealCell* cell = SealCell::create(record, false, Color3B(82, 68, 33), kCellWidth);
    cell->setAnchorPoint(Vec2::ZERO);
    list->addChild(cell);
    cells.push_back(cell);
    total += cell->getContentSize().height + kGap;
  }
  // The greatest id lowest: the list reads from the top in ascending id.
  float cursor = total;
  // Rows hang below the list's origin at negative y, and the first one created goes lowest. Two
  // rows of 58 give a total of 7 + 64 + 64 = 135: the first lands at 6 - 135 = -129, the second at
  // 6 - 71 = -65, leaving 6 between them and 7 above.
  for (SealCell* cell : cells) {
    cell->setPosition((kListWidth - cell->getContentSize().width) / 2, kGap - cursor);
    cursor -= cell->getContentSize().height + kGap;
  }
  // The content is at least as high as the view, so a short list starts at the top instead of
  // sinking to the bottom.
  const float height = std::max(total, viewHeight);
  list->setContentSize(Size(kListWidth, height));
  list->setPosition(0, height);
  scroll->setContentSize(Size(kListWidth, height));
  // Opens a long list at its top: content of 500 in a view of 290 gets the offset -210.
  if (height > viewHeight) scroll->setContentOffset(Vec2(0, viewHeight - height), false);

  if (cells.empty()) {
    Label* none = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(kNoSealText));
    none->setName("NoSealText");
    none->setColor(Color3B(57, 42, 4));
    none->setPosition(size.width / 2, size.height / 2);
    background->addChild(none);
  }
  Sprite* decoration = Sprite::create(kDecorationPicture);
  decoration->setName("SealListEdge");
  decoration->setAnchorPoint(Vec2::ZERO);
  background->addChild(decoration);
  return background;
}
