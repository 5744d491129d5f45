/*
 * Builds one row of the picker and keeps whether it is the chosen one. A tap on the check box
 * first lets the owner clear the other rows through _beforePlay, then ticks this row and plays its
 * record as a preview. The tick is a choice and not a sign of sound: it stays when the preview
 * ends, and the row ticked at the start plays nothing. The choice is only held here;
 * RecordPickLayer reads it with isSelect() when it confirms.
 */
#include "home/RecordPickCell.h"

#include "state/GameController.h"
#include "ui/LabelFit.h"
#include "ui/RecordManager.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {
const Color3B kPaperText(50, 36, 5);
constexpr int kNoMusic = 554009;
}  // namespace

RecordPickCell* RecordPickCell::create(RecordData* entry, RecordData* record, std::function<void(RecordPickCell*)> beforePlay,
                                       extension::ScrollView* scrollView)
{
  auto* cell = new (std::nothrow) RecordPickCell();
  if (!cell || !cell->init(entry, record, std::move(beforePlay), scrollView)) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

bool RecordPickCell::init(RecordData* entry, RecordData* record, std::function<void(RecordPickCell*)> beforePlay,
                          extension::ScrollView* scrollView)
{
  setName(record ? "RecordPickCell" : "NoMusicCell");
  _entry = entry;
  _record = record;
  _beforePlay = std::move(beforePlay);
  _scrollView = scrollView;
  // The row matching the entry's current key starts ticked. With an entry key of "0" or an empty
  // one, that is the no-music row.
  _isSelect = record ? record->configKey == entry->configKey : (entry->configKey == "0" || entry->configKey.empty());
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _background = Sprite::createWithSpriteFrameName("ui_record_bg_paper_03.png");
  const Size size = _background->getContentSize();
  setContentSize(size);
  _background->setPosition(size.width / 2, size.height / 2);
  addChild(_background);
  Label* name = kit::label(kit::kTextFont, record ? kit::text(record->name) : kit::text(kNoMusic), kPaperText, 0.6f);
  name->setAnchorPoint(Vec2(0, 0.5f));
  name->setPosition(106, size.height / 2);
  LabelFit::shrinkInto(name, Size(180, 40), 0.6f);
  _background->addChild(name);
  if (record) {
    Sprite* disc = Sprite::createWithSpriteFrameName("ui_record_cd_02.png");
    disc->setPosition(58, size.height / 2);
    _background->addChild(disc);
    if (!record->image.empty()) {
      Sprite* cover = Sprite::createWithSpriteFrameName(record->image);
      cover->setScale(0.5f);
      cover->setPosition(disc->getContentSize().width / 2, disc->getContentSize().height / 2);
      disc->addChild(cover);
    }
  } else {
    Sprite* point = Sprite::createWithSpriteFrameName("ui_record_point.png");
    point->setPosition(58, size.height / 2);
    _background->addChild(point);
  }
  _checkBox = Sprite::createWithSpriteFrameName("ui_record_bg_02.png");
  _checkBox->setName("CheckBox");
  _checkBox->setPosition(size.width - 60, size.height / 2);
  _background->addChild(_checkBox);
  refreshCheckBox();

  auto* touches = EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [this](Touch* touch, Event*) {
    const Vec2 world = touch->getLocation();
    bool inside = getParent() && getBoundingBox().containsPoint(getParent()->convertToNodeSpace(world));
    // The no-music row is not part of the scrolling list and has no scroll view, so its touches
    // are not clipped.
    if (inside && _scrollView) {
      const Vec2 origin = _scrollView->getParent()->convertToWorldSpace(_scrollView->getPosition());
      inside = Rect(origin, _scrollView->getViewSize()).containsPoint(world);
    }
    _tap.begin(world, inside);
    return inside;
  };
  touches->onTouchMoved = [this](Touch* touch, Event*) { _tap.move(touch->getLocation()); };
  touches->onTouchEnded = [this](Touch* touch, Event*) {
    if (!_tap.end()) return;
    // The whole row starts a tap, but only the check box completes it. Its box is in _background's
    // coordinates, hence the conversion.
    if (_checkBox->getBoundingBox().containsPoint(_background->convertToNodeSpace(touch->getLocation()))) tapCheckBox();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  return true;
}

void RecordPickCell::tapCheckBox()
{
  kit::playButtonSound();
  // A ticked row can't be unticked by its own tap; the choice moves only by ticking another row.
  if (_isSelect) return;
  // Must precede playSound: the rows it clears call stopSound, which stops whatever sound the
  // shared id names.
  if (_beforePlay) _beforePlay(this);
  playSound();
}

void RecordPickCell::playSound()
{
  _isSelect = true;
  if (_record) {
    // The callback captures nothing, so it may run after the row is gone.
    RecordManager::getInstance()->playRecordFile(_record->resource, [](int, const std::string&) { RecordManager::resetPlayingSound(); });
  }
  refreshCheckBox();
}

void RecordPickCell::stopSound()
{
  _isSelect = false;
  RecordManager::stopEffect(RecordManager::playingSoundId());
  RecordManager::resetPlayingSound();
  refreshCheckBox();
}

void RecordPickCell::refreshCheckBox() { _checkBox->setSpriteFrame(_isSelect ? "ui_record_bg_03.png" : "ui_record_bg_02.png"); }
