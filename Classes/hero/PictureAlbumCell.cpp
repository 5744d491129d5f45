/*
 * Draws one album card and reports a tap on it through a callback. init layers the picture with
 * its figures, the frame with its banner, and the seal badge, all from one record; the fullCard
 * flag decides whether banner, badge and hint show and whether unowned figures appear in colour.
 * The touch methods share the armed flag: a touch inside the visible card sets it, a drag clears
 * it, and the end of the touch calls back only if it is still set.
 */
#include "hero/PictureAlbumCell.h"

#include "data/ValueLookup.h"
#include "hero/PicturealbumManager.h"
#include "state/GameController.h"
#include "ui/FilterSprite.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <cstdio>
#include <cstdlib>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kTitleFont = "font_title.fnt";
const Color3B kBannerColour(255, 248, 219);
constexpr int kTapSound = 140;
constexpr float kDragDistance = 10;

// Splits "2,111" into "2" and "111". A missing half comes back as an empty string, which atoi and
// atof in init read as 0.
std::pair<std::string, std::string> pairOf(const std::string& piece)
{
  const auto numbers = ValueLookup::fields(piece, ',');
  return {numbers.empty() ? std::string() : numbers[0], numbers.size() < 2 ? std::string() : numbers[1]};
}

}  // namespace

// The sheets have to be in the cache before init, which creates its sprites by frame name.
PictureAlbumCell::PictureAlbumCell()
{
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  for (const char* sheet : {"card_ui.plist", "picturealbum_ui.plist"}) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

PictureAlbumCell* PictureAlbumCell::create(PictureAlbumData* record, Callback callback, extension::ScrollView* scrollView,
                                           bool fullCard)
{
  auto* cell = new (std::nothrow) PictureAlbumCell();
  if (cell && cell->init(record, std::move(callback), scrollView, fullCard)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

// Race figure 3 of album 2 in colour gives "ui_picturealbum_hero_3_2_2.png": the id, the album,
// then 2 for coloured or 1 for not. A type that is neither race nor pet adds no middle part.
std::string PictureAlbumCell::figureImage(int type, int id, int albumId, bool coloured)
{
  std::string name = "ui_picturealbum_";
  if (type == PicturealbumManager::kRaceFigure) name += "hero_" + std::to_string(id) + "_" + std::to_string(albumId) + "_";
  else if (type == PicturealbumManager::kPetFigure) name += "pet_" + std::to_string(id) + "_" + std::to_string(albumId) + "_";
  return name + (coloured ? "2.png" : "1.png");
}

// Two ints of up to 11 characters, three signs and the terminator need 26 bytes at most, so the
// buffer holds any counts.
std::string PictureAlbumCell::progressText(const PictureAlbumData& record)
{
  char text[48];
  std::snprintf(text, sizeof text, "(%d/%d)", record.collectedCount, record.totalCount);
  return text;
}

bool PictureAlbumCell::init(PictureAlbumData* given, Callback callback, extension::ScrollView* view, bool full)
{
  onSelect = std::move(callback);
  scrollView = view;
  fullCard = full;
  record = given;
  // A null record makes a valid but blank cell. It gets no touch listener either, so the callback
  // is not called with null through a touch.
  if (record == nullptr) return true;
  const float w = kWidth, h = kHeight;
  picture = Sprite::createWithSpriteFrameName(record->resource);
  picture->setName("AlbumPicture");
  picture->setPosition(w / 2, h / 2);
  addChild(picture);
  Sprite* frame = Sprite::createWithSpriteFrameName("ui_picturealbum_frame.png");
  frame->setPosition(w / 2, h / 2);
  // Drawn above the picture, and so above the figures too, which are the picture's children.
  addChild(frame, 10);
  const Size frameSize = frame->getContentSize();
  Sprite* banner = Sprite::createWithSpriteFrameName("ui_picturealbum_banner.png");
  banner->setName("AlbumBanner");
  banner->setAnchorPoint(Vec2(0, 1));
  banner->setPosition(0, frameSize.height - 13);
  frame->addChild(banner);
  Label* title = Label::createWithBMFont(kTitleFont, LocalString::getLocalString(record->name));
  title->setName("AlbumTitle");
  title->setColor(kBannerColour);
  title->setScale(0.8f);
  title->setPosition(kTitleX, kBannerTextY);
  // Centred 103 from the banner's left end: a long title shrinks to stay on the banner.
  const float roomWidth = 2 * (kTitleX - kTitleMargin);
  // The width is measured unscaled, so the usual 0.8 is applied for the test. With room for 180, a
  // 300 wide title would take 240 and is scaled to 180 / 300 = 0.6.
  if (title->getContentSize().width * 0.8f > roomWidth) title->setScale(roomWidth / title->getContentSize().width);
  banner->addChild(title);
  Label* progress = Label::createWithBMFont(kTitleFont, progressText(*record));
  progress->setName("AlbumProgress");
  progress->setColor(kBannerColour);
  progress->setScale(0.8f);
  progress->setPosition(banner->getContentSize().width - kProgressInset, kBannerTextY);
  banner->addChild(progress);

  const bool swapped = PicturealbumManager::isCollectionUnitOwned(PicturealbumManager::kPetFigure, kSwappedPet);
  const auto figures = ValueLookup::fields(record->collectionUnit, ';');
  const auto places = ValueLookup::fields(record->coordinate, ';');
  // Figures beyond the coordinate list have no place and are left out.
  for (size_t i = 0; i < figures.size() && i < places.size(); ++i) {
    const auto [typeText, idText] = pairOf(figures[i]);
    const int type = std::atoi(typeText.c_str()), id = std::atoi(idText.c_str());
    const auto [x, y] = pairOf(places[i]);
    const bool owned = PicturealbumManager::isCollectionUnitOwned(type, id);
    // A full card shows every figure in colour, owned or not; otherwise colour marks the owned
    // ones.
    std::string image = figureImage(type, id, record->id, owned || fullCard);
    // Owning kSwappedPet replaces the picture of pet 111 in album 2 with that of 112. The swap
    // comes after the colour is chosen and keeps it; the figure still counts as owned by its own
    // listed id.
    if (swapped && image == "ui_picturealbum_pet_111_2_1.png") image = "ui_picturealbum_pet_112_1.png";
    if (swapped && image == "ui_picturealbum_pet_111_2_2.png") image = "ui_picturealbum_pet_112_2.png";
    Sprite* figure = Sprite::createWithSpriteFrameName(image);
    figure->setName(image);
    // Coordinates give the figure's lower left corner, measured from the lower left corner of the
    // picture.
    figure->setAnchorPoint(Vec2::ZERO);
    figure->setPosition(static_cast<float>(std::atof(x.c_str())), static_cast<float>(std::atof(y.c_str())));
    picture->addChild(figure);
  }

  // The unlocked seal comes first, then the first in the list as a preview, then 0 for none. With
  // nothing unlocked and a list starting at 12, seal 12 is shown through the colour filter and
  // without its level box.
  const int shown = record->unlockedSealId != 0 ? record->unlockedSealId : (record->seals.empty() ? 0 : record->seals.front().sealId);
  const ValueMap* seal = shown == 0 ? nullptr : PicturealbumManager::getInstance()->sealEntry(shown);
  // Also null when the manager has no entry for the id; the card then goes without a badge.
  if (seal) {
    const Value* icon = ValueLookup::find(seal, "icon");
    FilterSprite* badge = FilterSprite::createWithSpriteFrameName((icon ? icon->asString() : std::string()) + "_2.png");
    badge->setName("AlbumBadge");
    badge->setPosition(frameSize.width - 51, frameSize.height - 41);
    frame->addChild(badge);
    FilterSprite* box = FilterSprite::createWithSpriteFrameName("ui_picturealbum_box.png");
    box->setName("AlbumLevelBox");
    box->setPosition(badge->getContentSize().width / 2, 2);
    badge->addChild(box);
    Label* level = Label::createWithBMFont(kTitleFont, std::to_string(ValueLookup::intAt(*seal, "level")));
    level->setColor(kBannerColour);
    level->setScale(0.55f);
    level->setPosition(box->getContentSize().width / 2 + 2, box->getContentSize().height / 2);
    box->addChild(level);
    if (record->unlockedSealId == 0) {
      box->setVisible(false);
      badge->setFilterMat(GameController::getInstance()->getColorMatrix());
    }
    badge->setVisible(fullCard);
  }
  // The hint shows while the seal that can be reached differs from the one unlocked.
  if (fullCard && record->reachableSealId != record->unlockedSealId) {
    Sprite* hint = Sprite::create(kHintPicture);
    hint->setName("AlbumHint");
    hint->setPosition(frameSize.width - 21, frameSize.height - 18);
    frame->addChild(hint);
  }
  // Hides title and progress as well, since they are children of the banner.
  banner->setVisible(fullCard);

  // The listener does not swallow touches, so a scroll view below can follow the same finger. It
  // is tied to this node and goes away with it, which keeps the captured pointer valid.
  if (onSelect) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { (void)onTouchEnded(touch, event); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  }
  return true;
}

// The visible window in world coordinates. Without a scroll view, or with one not yet added to a
// parent, the whole screen counts.
Rect PictureAlbumCell::getScrollViewRect() const
{
  if (scrollView == nullptr || scrollView->getParent() == nullptr) {
    return Rect(Vec2::ZERO, Director::getInstance()->getWinSize());
  }
  const Vec2 origin = scrollView->getParent()->convertToWorldSpace(scrollView->getPosition());
  return Rect(origin, scrollView->getViewSize());
}

bool PictureAlbumCell::onTouchBegan(Touch* touch, Event* /*event*/)
{
  touchStart = touch->getLocation();
  armed = false;
  if (getParent() == nullptr) return false;
  const Vec2 inParent = getParent()->convertToNodeSpace(touch->getLocation());
  // The card's box is in its parent's space and the scroll view's in world space, hence the two
  // forms of the point. The second test rejects cards that are scrolled out of the window but
  // still present.
  if (getBoundingBox().containsPoint(inParent) && getScrollViewRect().containsPoint(touch->getLocation())) {
    armed = true;
    return true;
  }
  return false;
}

// Distance is measured from where the touch began: 9 still counts as a tap, 10 does not. Once
// cleared, armed stays off even if the finger returns.
void PictureAlbumCell::onTouchMoved(Touch* touch, Event* /*event*/)
{
  if (touch->getLocation().distance(touchStart) >= kDragDistance) armed = false;
}

// Returns whether the touch counted as a tap; the listener ignores the result.
bool PictureAlbumCell::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  if (!armed) return false;
  armed = false;
  SoundController::PlaySoundWithType(kTapSound);
  if (onSelect) onSelect(record);
  return true;
}
