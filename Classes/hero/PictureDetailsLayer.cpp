/*
 * Shows one album entry in a frame over a darkened screen and lets its seals be unlocked. init
 * reloads the album, then builds the name, the card, the seal panel and the figure list from the
 * record. Tapping a seal leads to onSealUnlock, which has the manager store the seal and rebuild
 * the records, fetches the new record by id and schedules a new seal panel. The name, card and
 * figure list are not rebuilt then. A tap outside the frame runs the close callback and removes
 * the layer.
 */
#include "hero/PictureDetailsLayer.h"

#include "data/ValueLookup.h"
#include "hero/PictureAlbumCell.h"
#include "hero/PicturealbumManager.h"
#include "hero/SealCell.h"
#include "hero/SealDetailsCell.h"
#include "hero/StandBabyCell.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/effects/ProgressTimer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
const Color3B kTextColour(57, 41, 4);
// A touch that gets this far from its start counts as a drag and no longer closes the screen.
constexpr float kDragDistance = 10;

}  // namespace

PictureDetailsLayer::PictureDetailsLayer() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile("picturealbum_ui.plist"); }

PictureDetailsLayer::~PictureDetailsLayer() = default;

PictureDetailsLayer* PictureDetailsLayer::create(PictureAlbumData* record, std::function<void()> onClose)
{
  auto* layer = new (std::nothrow) PictureDetailsLayer();
  if (layer && layer->init(record, std::move(onClose))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// The casts keep the fraction that an integer division would drop: 3 of 4 gives 75. The test for 0
// avoids a division by zero.
float PictureDetailsLayer::progressPercent(int collected, int total)
{
  return total <= 0 ? 0.0f : static_cast<float>(collected) / static_cast<float>(total) * 100.0f;
}

// Two cells share a row, and an odd last cell takes a row of its own: 3 cells make 2 rows and 14 +
// 2 * 253 = 520. For 0 cells the division rounds toward zero and gives one row, 267, which is
// raised to the view's 358.
float PictureDetailsLayer::listHeight(int cellCount)
{
  const int rows = (cellCount - 1) / 2 + 1;
  return std::max(14 + kRowPitch * static_cast<float>(rows), kListHeight);
}

bool PictureDetailsLayer::init(PictureAlbumData* given, std::function<void()> closing)
{
  if (!Layer::init()) return false;
  record = given;
  onClose = std::move(closing);
  addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
  const Size win = Director::getInstance()->getWinSize();
  frame = Sprite::createWithSpriteFrameName("ui_picturealbum_bg_3.png");
  frame->setName("DetailsFrame");
  frame->setPosition(win.width / 2, win.height / 2);
  addChild(frame);
  // The load creates new records, but this layer keeps the one it was given, which the manager
  // holds on to.
  PicturealbumManager::getInstance()->loadAlbumData();
  createDetailsView();
  // The list spans y 46 to 404 in the frame, and these two edges lie over its lower and upper
  // ends. At order 10 they are above the list and below the seal panel, which has order 11.
  for (const auto& [image, y] : {std::pair<const char*, float>{"ui_picturealbum_up.png", 31}, {"ui_picturealbum_up2.png", 387}}) {
    // Pictures of their own, not frames of the screen's sheet.
    Sprite* edge = Sprite::create(image);
    edge->setName(image);
    edge->setAnchorPoint(Vec2::ZERO);
    edge->setPosition(30, y);
    frame->addChild(edge, 10);
  }
  // Each touch that reaches this listener is claimed and swallowed, so the screens underneath
  // don't react while the details are open.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    tap = true;
    touchStart = touch->getLocation();
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    // The flag is not set again during the touch, so a finger that drags away and comes back still
    // doesn't close the screen.
    if (touch->getLocation().distance(touchStart) >= kDragDistance) tap = false;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    const Vec2 point = frame->getParent()->convertToNodeSpace(touch->getLocation());
    const Size size = frame->getContentSize();
    const Size winSize = Director::getInstance()->getWinSize();
    // The frame is centred in the window, so its area is worked out around the window's centre: a
    // frame 500 wide in a window 640 wide covers x 70 to 570.
    const Rect inside(winSize.width / 2 - size.width / 2, winSize.height / 2 - size.height / 2, size.width, size.height);
    if (inside.containsPoint(point) || !tap) return;
    // The callback must run before the removal, which can destroy this layer and the stored
    // function with it.
    if (onClose) onClose();
    removeFromParent();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  // Only a tap outside closes it; the back key stops here.
  BackKey::bind(this, nullptr);
  return true;
}

void PictureDetailsLayer::createDetailsView()
{
  const Size size = frame->getContentSize();
  Sprite* split = Sprite::createWithSpriteFrameName("ui_picturealbum_splitline_2.png");
  split->setPosition(size.width / 2, size.height - 53);
  frame->addChild(split);
  Label* name = Label::createWithBMFont(kFont, record ? LocalString::getLocalString(record->name) : std::string());
  name->setName("DetailsName");
  name->setColor(kTextColour);
  name->setScale(0.75f);
  name->setPosition(split->getPosition());
  frame->addChild(name);
  // The bare card has neither a callback nor a list, as there is nothing to select here.
  PictureAlbumCell* card = PictureAlbumCell::create(record, nullptr, nullptr, false);
  card->setName("DetailsCard");
  // The position is that of the card's centre, which leaves 73 between its top and the frame's.
  card->setPosition(size.width / 2, size.height - card->getContentSize().height / 2 - 73);
  frame->addChild(card);
  createSealPanel();
  createStandBabyList();
}

// Runs once while the screen is built and again after each unlock, so it first removes the panel
// that is there. Without a record no panel is made and sealPanel stays null.
void PictureDetailsLayer::createSealPanel()
{
  if (sealPanel) {
    sealPanel->removeFromParent();
    sealPanel = nullptr;
  }
  if (record == nullptr) return;
  Sprite* image = Sprite::createWithSpriteFrameName("ui_picturealbum_bg_4.png");
  sealPanel = Node::create();
  sealPanel->setName("SealPanel");
  sealPanel->setContentSize(image->getContentSize());
  sealPanel->setAnchorPoint(Vec2::ZERO);
  sealPanel->setPosition(frame->getContentSize().width / 2 - image->getContentSize().width / 2, 407);
  frame->addChild(sealPanel, 11);
  const Size size = image->getContentSize();
  image->setPosition(size.width / 2, size.height / 2);
  sealPanel->addChild(image);
  Label* title = Label::createWithBMFont(kFont, LocalString::getLocalString("522003"));
  title->setColor(kTextColour);
  title->setScale(0.7f);
  title->setPosition(size.width / 2, size.height - 15);
  image->addChild(title);
  Sprite* track = Sprite::createWithSpriteFrameName("ui_picturealbum_schedule_1.png");
  const Size trackSize = track->getContentSize();
  track->setAnchorPoint(Vec2::ZERO);
  track->setPosition(size.width / 2 - trackSize.width / 2, 66 - trackSize.height / 2);
  image->addChild(track);
  auto* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("ui_picturealbum_schedule_2.png"));
  bar->setName("SealBar");
  bar->setType(ProgressTimer::Type::BAR);
  // A midpoint at the left and a change rate of (1, 0) make the bar grow from left to right at its
  // full height.
  bar->setMidpoint(Vec2::ZERO);
  bar->setBarChangeRate(Vec2(1, 0));
  bar->setAnchorPoint(Vec2::ZERO);
  bar->setPosition(track->getPositionX() + (trackSize.width - bar->getContentSize().width) / 2,
                   track->getPositionY() + (trackSize.height - bar->getContentSize().height) / 2);
  bar->setPercentage(progressPercent(record->collectedCount, record->totalCount));
  image->addChild(bar);
  const float left = track->getPositionX(), bottom = track->getPositionY();
  const int total = record->totalCount;
  for (int k = 1; k <= total; ++k) {
    // Marker k stands 12 left of the point k/total along the track. On a track 400 wide with 4
    // figures the markers are at 88, 188, 288 and 388 from its left end. With no figures the loop
    // doesn't run, so nothing is divided by zero.
    const Vec2 at(left + static_cast<float>(k) * trackSize.width / static_cast<float>(total) - 12, bottom + trackSize.height / 2);
    Sprite* marker = Sprite::createWithSpriteFrameName("ui_picturealbum_schedule_4.png");
    marker->setName("Marker" + std::to_string(k));
    marker->setPosition(at);
    image->addChild(marker, 10);
    if (record->collectedCount >= k) {
      Sprite* reached = Sprite::createWithSpriteFrameName("ui_picturealbum_schedule_3.png");
      reached->setName("Reached");
      reached->setPosition(marker->getContentSize().width / 2, marker->getContentSize().height / 2);
      marker->addChild(reached);
    }
    for (const paSeal& seal : record->seals) {
      // A seal appears at the marker whose number equals its stage, so a stage outside 1 to
      // totalCount has no place on the track.
      if (seal.stage != k) continue;
      SealDetailsCell* cell = SealDetailsCell::create(seal, record->collectedCount, [this](int sealId) { onSealUnlock(sealId); });
      cell->setName("Seal" + std::to_string(seal.sealId));
      cell->setPosition(at);
      image->addChild(cell, 10);
    }
    Sprite* badge = Sprite::createWithSpriteFrameName("ui_picturealbum_bg_5.png");
    badge->setPosition(at.x, at.y - 38);
    image->addChild(badge, 10);
    Label* number = Label::createWithBMFont("font_title.fnt", std::to_string(k));
    number->setColor(Color3B(241, 233, 206));
    number->setScale(0.6f);
    number->setPosition(badge->getContentSize().width / 2 + 2, badge->getContentSize().height / 2);
    badge->addChild(number);
  }
}

// The id is taken first because unlockSeal rebuilds the records. The old record would still show
// the state before the unlock, so the new one is looked up under the same id before the panel and
// the result cell use it.
void PictureDetailsLayer::onSealUnlock(int sealId)
{
  if (sealId == 0) return;
  PicturealbumManager* album = PicturealbumManager::getInstance();
  const int id = record ? record->id : 0;
  album->unlockSeal(std::to_string(sealId));
  record = album->getPictureAlbumDataById(id);
  // The panel is rebuilt after the seal cell's touch handling has returned.
  runAction(CallFunc::create([this] { createSealPanel(); }));
  (void)SoundController::PlaySoundWithType(kUnlockSound);
  TipsLayer* dialog = TipsLayer::createSingle("", LocalString::getLocalString(kResultTitle), nullptr, "CENTER");
  // The seal is already unlocked and stored in the manager by now, so without a dialog only the
  // announcement is left out.
  if (dialog == nullptr) return;
  // The title banner alone: no message, the new seal's cell in its place.
  dialog->layoutKind = 2;
  dialog->setName("SealResult");
  SealCell* cell = SealCell::create(record, true, Color3B(255, 255, 255), 353);
  const Size size = Director::getInstance()->getVisibleSize();
  cell->setName("SealResultCell");
  // The position is the cell's lower left corner, so half its size is taken off to centre it, 10
  // above the middle.
  cell->setPosition(size.width / 2 - cell->getContentSize().width / 2, size.height / 2 - cell->getContentSize().height / 2 + 10);
  dialog->addChild(cell, 100);
  dialog->show();
}

void PictureDetailsLayer::createStandBabyList()
{
  Layer* content = Layer::create();
  content->setContentSize(Size(kListWidth, kListHeight));
  content->setAnchorPoint(Vec2(0, 1));
  figureList = extension::ScrollView::create(Size(kListWidth, kListHeight));
  figureList->addChild(content);
  figureList->setName("FigureList");
  figureList->setDirection(extension::ScrollView::Direction::VERTICAL);
  figureList->setAnchorPoint(Vec2::ZERO);
  figureList->setPosition(frame->getContentSize().width / 2 - kListWidth / 2, 46);
  figureList->setDelegate(this);
  frame->addChild(figureList);
  std::vector<StandBabyCell*> cells;
  if (record) {
    for (const std::string& piece : ValueLookup::fields(record->collectionUnit, ';')) {
      const auto numbers = ValueLookup::fields(piece, ',');
      // The figures are written as "type,id" pairs split by semicolons, such as "2,15;2,9". A
      // missing number reads as 0, and the cell is still made.
      const int type = numbers.empty() ? 0 : std::atoi(numbers[0].c_str());
      const int id = numbers.size() < 2 ? 0 : std::atoi(numbers[1].c_str());
      StandBabyCell* cell = StandBabyCell::create(type, id);
      content->addChild(cell);
      cells.push_back(cell);
    }
  }
  // Lower type first; heroes by descending id; pets keep the list's order.
  std::stable_sort(cells.begin(), cells.end(), [](const StandBabyCell* a, const StandBabyCell* b) {
    if (a->getFigureType() != b->getFigureType()) return a->getFigureType() < b->getFigureType();
    if (a->getFigureType() == PicturealbumManager::kRaceFigure) return a->getFigureId() > b->getFigureId();
    // Neither of two such figures comes before the other, and the stable sort then leaves them in
    // their order; std::sort might swap them.
    return false;
  });
  for (size_t i = 0; i < cells.size(); ++i) {
    const float column = static_cast<float>(i % 2), row = static_cast<float>(i / 2);
    // Cells fill the rows from left to right and go down with negative y. Cell 3 is in column 1 of
    // row 1: its x is 335 plus half a cell's width and its y is -7 - 253 = -260.
    cells[i]->setPosition(kListWidth / 2 - kColumnPitch / 2 + kColumnPitch * column + StandBabyCell::kWidth / 2, -7 - kRowPitch * row);
  }
  const float height = listHeight(static_cast<int>(cells.size()));
  content->setContentSize(Size(kListWidth, height));
  // A Layer ignores its anchor point when placed, so this puts its origin at the top of the
  // scrolled area, from where the cells hang down.
  content->setPosition(0, height);
  figureList->setContentSize(Size(kListWidth, height));
  // Opens a long list at its top: 3 cells give a height of 520 and an offset of -162.
  if (height > kListHeight) figureList->setContentOffset(Vec2(0, kListHeight - height), false);
}
