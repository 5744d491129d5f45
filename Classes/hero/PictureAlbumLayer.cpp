/*
 * Builds the album screen on the tavern board: the headings, the seal panel and a scrolling list
 * with one card per album record. The manager's albumList supplies the records, so the album must
 * be loaded before showView runs. showView empties the board and builds it anew, both for a fresh
 * board and after a picture's details have closed. A tapped card passes its record to openDetails,
 * which puts the details over the running scene rather than on the board.
 */
#include "hero/PictureAlbumLayer.h"

#include "hero/PictureAlbumCell.h"
#include "hero/PictureDetailsLayer.h"
#include "hero/PicturealbumManager.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"

#include "cocos2d/ui/Scale9Sprite.h"

#include <algorithm>
#include <new>

USING_NS_CC;

namespace {
constexpr float kLineGap = 6.0f;  // between a heading's plate and its split lines, and inside the plate
}

// The sheets have to be in the frame cache before showView, because the sprites there are created
// by frame name.
PictureAlbumLayer::PictureAlbumLayer()
{
  setName("PictureAlbumLayer");
  for (const char* sheet : {"race.plist", "picturealbum_ui.plist", "ui_tips.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

PictureAlbumLayer::~PictureAlbumLayer()
{
  for (const char* sheet : {"race.plist", "picturealbum_ui.plist"}) {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
  }
}

// Gives the base class the close callback and a loader that rebuilds the album records shown by
// the list.
PictureAlbumLayer* PictureAlbumLayer::create(std::function<void()> onClose)
{
  return autoreleaseIfInit(new (std::nothrow) PictureAlbumLayer(), [&](PictureAlbumLayer* layer) {
    return layer->initBoard(std::move(onClose), [] { PicturealbumManager::getInstance()->loadAlbumData(); });
  });
}

// Each cell takes its height plus a gap of 6, on top of 17 for the ends. Three cells of 189 give
// 17 + 3 * 195 = 602; two give 407, which is raised to 540 so that the content fills the view.
float PictureAlbumLayer::contentHeight(const std::vector<float>& cellHeights)
{
  float total = 17;
  for (float height : cellHeights) total += height + 6;
  return std::max(total, kListHeight);
}

void PictureAlbumLayer::showView()
{
  // The list is a child of the board, so its pointer is cleared along with it and does not outlast
  // the node.
  if (listView) listView->removeFromParent();
  listView = nullptr;
  board->removeAllChildren();
  const Size size = board->getContentSize();
  Sprite* shade = Sprite::createWithSpriteFrameName("ui_tavern_black.png");
  shade->setAnchorPoint(Vec2(0.5f, 1));
  shade->setPosition(size.width / 2, size.height);
  board->addChild(shade, -1);
  Label* title = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("522001"));
  title->setColor(Color3B(255, 244, 208));
  title->setPosition(size.width / 2, size.height - 208);
  board->addChild(title);
  createHeaderPanel();
  createPicturePanel();
  addHelpButton(kHelpType, Vec2(size.width - 70, size.height - 208));
}

void PictureAlbumLayer::addHeading(const std::string& textId, float y)
{
  const Size size = board->getContentSize();
  // Each heading has a plate of its own on the dark board, its split lines beside the plate.
  Sprite* plate = Sprite::createWithSpriteFrameName(kHeadingPlate);
  plate->setName(kHeadingPlate);
  plate->setPosition(size.width / 2, y);
  board->addChild(plate);
  const Size room = plate->getContentSize();
  // Side -1 is left and 1 is right. The right line is the same frame mirrored, so the pair is
  // symmetrical about the plate.
  for (const float side : {-1.0f, 1.0f}) {
    Sprite* line = Sprite::createWithSpriteFrameName("ui_picturealbum_splitline.png");
    line->setPosition(size.width / 2 + side * (room.width / 2 + kLineGap + line->getContentSize().width / 2), y);
    line->setFlippedX(side > 0);
    board->addChild(line);
  }
  Label* heading = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(textId));
  heading->setName("AlbumHeading" + textId);
  heading->setColor(Color3B(57, 42, 4));
  heading->setScale(0.75f);
  LabelFit::shrinkInto(heading, Size(room.width - 2 * kLineGap, room.height - 4), 0.75f);
  heading->setPosition(plate->getContentSize() / 2);
  plate->addChild(heading);
}

void PictureAlbumLayer::createHeaderPanel()
{
  const Size size = board->getContentSize();
  addHeading("522002", size.height - 274);
  ui::Scale9Sprite* page = PicturealbumManager::getInstance()->createSealListPanel(Size(473, 222));
  page->setAnchorPoint(Vec2(0.5f, 0));
  page->setPosition(size.width / 2, size.height - 515);
  board->addChild(page);
}

void PictureAlbumLayer::createPicturePanel()
{
  const Size size = board->getContentSize();
  addHeading("522001", size.height - 544);
  Layer* container = Layer::create();
  container->setContentSize(Size(kListWidth, kListHeight));
  listView = extension::ScrollView::create(Size(kListWidth, kListHeight), container);
  listView->setName("AlbumList");
  listView->setDirection(extension::ScrollView::Direction::VERTICAL);
  listView->setAnchorPoint(Vec2::ZERO);
  listView->setPosition(size.width / 2 - kListWidth / 2, 66);
  listView->setDelegate(this);
  board->addChild(listView);
  std::vector<PictureAlbumCell*> cells;
  std::vector<float> heights;
  for (PictureAlbumData* record : PicturealbumManager::getInstance()->albumList) {
    // The list goes to the cell so that taps count only inside its visible part. The picked record
    // stays valid through later album loads, since the manager keeps old records.
    PictureAlbumCell* cell = PictureAlbumCell::create(record, [this](PictureAlbumData* picked) { openDetails(picked); }, listView, true);
    container->addChild(cell);
    cells.push_back(cell);
    heights.push_back(cell->getContentSize().height);
  }
  float total = 17;
  for (float height : heights) total += height + 6;
  const float height = contentHeight(heights);
  // Stacked upward in list order: the last entry highest, 7 below the top.
  float remaining = total;
  for (PictureAlbumCell* cell : cells) {
    const float cellHeight = cell->getContentSize().height;
    // With three cells of 189 the centres are at 110.5, 305.5 and 500.5 in a height of 602, so the
    // last one's top is at 595. A short list keeps the same distance from the top and leaves its
    // spare room below.
    cell->setPosition(kListWidth / 2, height - (remaining - cellHeight / 2 - 16));
    remaining -= cellHeight + 6;
  }
  container->setContentSize(Size(kListWidth, height));
  listView->setContentSize(Size(kListWidth, height));
  // An offset of 540 minus the height shows the top of the content, for example -62 for 602.
  // Without it a long list would open at its lower end.
  if (height > kListHeight) listView->setContentOffset(Vec2(0, kListHeight - height), false);
  Sprite* overlay = Sprite::create(kOverlayPicture);
  // The strip is only decoration: if its picture can't be loaded, the list works without it.
  if (!overlay) return;
  overlay->setName(kOverlayPicture);
  overlay->setAnchorPoint(Vec2::ZERO);
  overlay->setPosition(32, 60);
  board->addChild(overlay, 1);
}

void PictureAlbumLayer::openDetails(PictureAlbumData* record)
{
  // As a child of the scene the details survive the rebuild of the board, which removes the
  // board's children.
  Scene* running = Director::getInstance()->getRunningScene();
  if (running == nullptr) return;
  // The details' close rebuilds the board once its touch has been handled.
  PictureDetailsLayer* details = PictureDetailsLayer::create(record, [this] {
    runAction(CallFunc::create([this] { showView(); }));
  });
  if (details) running->addChild(details, 999);
}
