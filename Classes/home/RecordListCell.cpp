/*
 * Builds one paper card of the record list with the name, the disc and a line below that tells
 * either that the record is owned or how to unlock it. A tap on the cover toggles the preview: it
 * stops a playing one, or calls _beforePlay so the owner can silence other cards and then starts
 * this one. Locked records show no play button and ignore taps.
 */
#include "home/RecordListCell.h"

#include "state/GameController.h"
#include "ui/LabelFit.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {
const Color3B kPaperText(50, 36, 5);
const Color3B kOwnedText(47, 34, 5);
const Color3B kHintRed(136, 27, 28);
constexpr int kOwned = 731017;
}  // namespace

RecordListCell* RecordListCell::create(RecordData* record, std::function<void(RecordListCell*)> beforePlay,
                                       extension::ScrollView* scrollView)
{
  auto* cell = new (std::nothrow) RecordListCell();
  if (!cell || !cell->init(record, std::move(beforePlay), scrollView)) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

bool RecordListCell::init(RecordData* record, std::function<void(RecordListCell*)> beforePlay, extension::ScrollView* scrollView)
{
  setName("RecordListCell");
  _data = record;
  _beforePlay = std::move(beforePlay);
  _scrollView = scrollView;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _background = Sprite::createWithSpriteFrameName("ui_record_bg_paper.png");
  const Size size = _background->getContentSize();
  setContentSize(size);
  _background->setPosition(size.width / 2, size.height / 2);
  addChild(_background);
  Label* name = kit::label(kit::kTextFont, kit::text(record->name), kPaperText, 0.6f);
  name->setName("RecordName");
  name->setPosition(size.width / 2, size.height - 30);
  LabelFit::shrinkInto(name, Size(172, 24), 0.6f);
  _background->addChild(name);
  addDisc(_background, Vec2(size.width / 2, 148), Vec2(150, 135));
  Label* below = nullptr;
  if (record->isUnlock) {
    below = kit::label(kit::kTextFont, kit::text(kOwned), kOwnedText, 0.7f);
  } else {
    // The wrap width is given before scaling: 160 / 0.55 is about 291, which comes out 160 wide on
    // the card once scaled.
    below = Label::createWithBMFont(kit::kTextFont, kit::text(record->des), TextHAlignment::CENTER, 160 / 0.55f);
    below->setColor(kHintRed);
    below->setScale(0.55f);
    LabelFit::shrinkInto(below, Size(160, 40), 0.55f);
  }
  below->setName(record->isUnlock ? "OwnedLabel" : "UnlockHint");
  below->setPosition(size.width / 2, 45);
  _background->addChild(below);
  // Needs both the disc and _data, so it follows addDisc; for a locked record it hides the play
  // button, which tapped() then checks.
  refreshPlayState();
  listenToTouches();
  return true;
}

void RecordListCell::tapped(const Vec2& world)
{
  if (!_playButton->isVisible() || !visibleHit(_cover, world)) return;
  kit::playButtonSound();
  if (!_data->isUnlock) return;
  if (_isPlaying) {
    stopSound();
    return;
  }
  if (_beforePlay) _beforePlay(this);
  playSound();
}
