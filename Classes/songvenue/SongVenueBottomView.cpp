/*
 * Shows the song venue's bottom bar in one of three states: idle with song slots, performing with
 * a countdown, or finished with awards. updateView empties the frame, updateViewType settles the
 * state, after a server time request if a song is performing, and showView then builds the
 * matching content. A one-second tick runs the countdown and calls updateView again when it is
 * over. Refreshing, stopping and receiving change the songs through SongVenueManager and then
 * rebuild the bar the same way.
 */
#include "songvenue/SongVenueBottomView.h"

#include "data/DataController.h"
#include "hero/StoneTrainingPanels.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/MultifunctionControlManager.h"
#include "songvenue/SongVenueManager.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>

USING_NS_CC;

namespace {

constexpr int kTapSound = 140;
constexpr const char* kTickKey = "SongVenueCountdown";
// The award node's lower left corner, from the centred place on the frame.
const Vec2 kAwardsShift(33, 25);
constexpr float kSlotTextWidth = 150;
// The bar's words keep this far from the ends of their counter and from the refresh button.
constexpr float kTextMargin = 6;

SongVenueManager* venue() { return SongVenueManager::getInstance(); }

void confirm(const std::string& text, std::function<void()> onConfirm)
{
  if (TipsLayer* tips = TipsLayer::createNormal(text, "", std::move(onConfirm), nullptr, "CENTER")) tips->show();
}

}  // namespace

// The sheets are loaded in the constructor because init already creates sprites by frame name.
SongVenueBottomView::SongVenueBottomView()
{
  for (const char* sheet : {"ui_racehangup.plist", "ui_btn_racehangup.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

// Callbacks that outlive the view share this flag and test it before they use the view.
SongVenueBottomView::~SongVenueBottomView() { *_alive = false; }

SongVenueBottomView* SongVenueBottomView::create()
{
  auto* view = new (std::nothrow) SongVenueBottomView();
  if (view && view->init()) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}

bool SongVenueBottomView::init()
{
  if (!Node::init()) return false;
  setName("SongVenueBottomView");
  setContentSize(Size(640, 329));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _frame = Sprite::createWithSpriteFrameName("ui_race_training_bottomframe_1.png");
  _frame->setPosition(getContentSize() / 2);
  // The frame must exist before updateView, which begins by clearing its children.
  addChild(_frame);
  updateView();
  return true;
}

void SongVenueBottomView::updateView()
{
  _frame->removeAllChildren();
  // Both nodes were children of the frame and are gone now. The old tick may still run until
  // showView unschedules it, and the null _countdown keeps it from writing to a freed label.
  _chooseBox = nullptr;
  _countdown = nullptr;
  updateViewType([this] { showView(); });
}

// With no song performing, completion runs before this returns. Otherwise it runs when the time
// reply arrives, and the frame stays empty until then.
void SongVenueBottomView::updateViewType(std::function<void()> completion)
{
  if (!venue()->getPerformingSong()) {
    viewType = kIdle;
    if (completion) completion();
    reportType();
    return;
  }
  std::shared_ptr<bool> alive = _alive;
  MultifunctionControlManager::httpRequestTimeServer([this, alive, completion] {
    if (!*alive) return;
    // Fetched again because the performance may have been stopped or its award received while the
    // request was under way.
    const SongVenueData* song = venue()->getPerformingSong();
    if (!song) {
      viewType = kIdle;
    } else {
      // An end time exactly equal to the network time leaves 0 and already counts as finished.
      _remaining = static_cast<int>(song->endTime - DataController::getNetworkTime());
      viewType = _remaining > 0 ? kPerforming : kFinished;
      if (viewType == kFinished) ZevuziDodOrazeru::getInstance()->stopSongingHero();
    }
    // The content is built before the state is reported, so a listener finds the bar already in
    // its new form.
    if (completion) completion();
    reportType();
  });
}

void SongVenueBottomView::reportType()
{
  if (viewType == _reportedType) return;
  // Recorded before the callback runs, so a callback that leads back here with the same state does
  // not fire again.
  _reportedType = viewType;
  if (_callback) _callback();
}

Label* SongVenueBottomView::label(const std::string& text, const char* font, const Vec2& at)
{
  Label* made = Label::createWithBMFont(font, text);
  made->setPosition(at);
  _frame->addChild(made, 2);
  return made;
}

void SongVenueBottomView::showView()
{
  _chooseBox = Sprite::createWithSpriteFrameName("ui_race_training_box_choose.png");
  _chooseBox->setVisible(false);
  _chooseBox->setName("SongChooseBox");
  _frame->addChild(_chooseBox, 999);
  // Stops the tick of the previous content; only showPerforming starts it anew.
  unschedule(kTickKey);
  const Size frame = _frame->getContentSize();
  if (viewType == kIdle) {
    showIdle(frame);
  } else if (viewType == kPerforming) {
    showPerforming(frame);
  } else {
    showFinished(frame);
  }
}

void SongVenueBottomView::showIdle(const Size& frame)
{
  Sprite* counter = Sprite::createWithSpriteFrameName("ui_race_training_bottomframe_2.png");
  counter->setPosition(frame.width / 2 - 165, 300);
  _frame->addChild(counter, 1);
  Label* remaining = Label::createWithBMFont(
      "font_text_content.fnt",
      SafeFormat::fill(LocalString::getLocalString("5193006"), {std::to_string(venue()->getRemainingPerformances())}));
  remaining->setPosition(counter->getContentSize() / 2);
  // 0.75, or smaller where the words would run past the counter's ends.
  LabelFit::shrinkInto(remaining,
                       Size(counter->getContentSize().width - 2 * kTextMargin, counter->getContentSize().height), 0.75f);
  remaining->setName("SongRemaining");
  counter->addChild(remaining);
  Label* heading =
      label(LocalString::getLocalString("5193007"), "font_text_content.fnt", Vec2(frame.width / 2, frame.height - 98));
  Menu* refresh = StoneTrainingPanels::button("ui_race_training_btn_refresh.png", "ui_race_training_btn_refresh.png",
                                              Vec2(frame.width - 90, frame.height - 98), [this] { onRefresh(); }, nullptr);
  // The heading is centred on the bar: a long one shrinks to end before the refresh button.
  const float refreshLeft =
      frame.width - 90 - Sprite::createWithSpriteFrameName("ui_race_training_btn_refresh.png")->getContentSize().width / 2;
  // The heading is centred, so its room is twice the distance from its middle to the button's
  // margin. On a frame 640 wide with a button 60 wide, the button starts at 520 and the heading
  // gets 2 * (520 - 6 - 320) = 388.
  LabelFit::shrinkInto(heading, Size(2 * (refreshLeft - kTextMargin - heading->getPositionX()), heading->getContentSize().height));
  refresh->setName("SongRefresh");
  _frame->addChild(refresh, 3);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    SongVenueData* song = venue()->getSongAt(slot);
    const std::string image =
        song ? "ui_race_training_box_quality_" + std::to_string(song->quality) + ".png" : "ui_race_training_box_quality_grey.png";
    // Three slots a row, counted from 1: slot 5 falls in the middle column of the second row, at y
    // = 163 - 70 = 93.
    const Vec2 centre(frame.width / 2 - 188 + static_cast<float>((slot - 1) % 3) * 188,
                      163 - static_cast<float>((slot - 1) / 3) * 70);
    MenuItemSprite* item = nullptr;
    // The button keeps the song pointer it was built with, so the bar has to be rebuilt whenever
    // the songs are replaced.
    Menu* button = StoneTrainingPanels::button(image, image, centre, [this, song, centre] { onSlot(song, centre); }, &item);
    button->setName("SongSlot" + std::to_string(slot));
    item->setEnabled(song != nullptr);
    _frame->addChild(button, 3);
    // A name 300 wide is scaled to 150 / 300 = 0.5. The lower bound of 1 on the width avoids
    // dividing by zero for an empty name.
    Label* name = Label::createWithBMFont("font_title.fnt", song ? song->name : LocalString::getLocalString("5193009"));
    // 0.7, or smaller for a long name: it stays on its slot.
    name->setScale(std::min(0.7f, kSlotTextWidth / std::max(1.0f, name->getContentSize().width)));
    name->setPosition(centre - Vec2(0, 3.5f));
    _frame->addChild(name, 4);
  }
}

void SongVenueBottomView::showPerforming(const Size& frame)
{
  label(LocalString::getLocalString("5193010"), "font_text_content.fnt", Vec2(frame.width / 2, frame.height - 98));
  Label* caption = label(LocalString::getLocalString("5193011"), "font_title.fnt", Vec2(frame.width / 2 - 5, 155));
  // The caption ends 5 left of the centre and the time starts 5 right of it, so neither text's
  // length moves the other.
  caption->setAnchorPoint(Vec2(1, 0.5f));
  _countdown = label("00:00:00", "font_title.fnt", Vec2(frame.width / 2 + 5, 155));
  _countdown->setAnchorPoint(Vec2(0, 0.5f));
  _countdown->setName("SongCountdown");
  schedule([this](float delta) { updateTime(delta); }, 1.0f, kTickKey);
  // Fills in the time at once instead of a second later, and already takes one second off. With 3
  // left the label starts at 00:00:02, reaches 00:00:00 after two ticks, and the third tick
  // rebuilds the bar.
  updateTime(0);
  if (!_countdown) return;  // the first tick ended the countdown and rebuilt the bar
  Menu* stop = StoneTrainingPanels::button("ui_btn_race_dancing.png", "ui_btn_race_dancing.png", Vec2(frame.width / 2, 66),
                                           [this] { onStop(); }, nullptr);
  stop->setName("SongStop");
  _frame->addChild(stop, 3);
}

void SongVenueBottomView::showFinished(const Size& frame)
{
  label(LocalString::getLocalString("5193013"), "font_text_content.fnt", Vec2(frame.width / 2, frame.height - 98));
  if (Node* awards = venue()->createAwardNode(venue()->getPerformingSong())) {
    const Size size = awards->getContentSize();
    awards->setAnchorPoint(Vec2::ZERO);
    // With the anchor at zero this places the lower left corner. A node of 252 by 130 starts 126 -
    // 33 = 93 left of the frame's centre and 65 - 25 = 40 below it.
    awards->setPosition(frame.width / 2 - size.width / 2 + kAwardsShift.x, frame.height / 2 - size.height / 2 + kAwardsShift.y);
    awards->setName("SongAwards");
    _frame->addChild(awards, 3);
  }
  Menu* receive = StoneTrainingPanels::button("ui_btn_race_receiveaward.png", "ui_btn_race_receiveaward.png",
                                              Vec2(frame.width / 2, 66), [this] { onReceive(); }, nullptr);
  receive->setName("SongReceive");
  _frame->addChild(receive, 3);
}

void SongVenueBottomView::updateTime(float)
{
  --_remaining;
  if (_remaining < 0) {
    // The tick is stopped first, since updateView may wait for the server and further ticks would
    // each start another request.
    unschedule(kTickKey);
    updateView();
    return;
  }
  if (_countdown) _countdown->setString(formatTime(_remaining));
}

std::string SongVenueBottomView::formatTime(int seconds)
{
  if (seconds < 0) seconds = 0;
  const auto two = [](int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return std::string(text);
  };
  // 3725 seconds give 01:02:05. Hours are not wrapped into days, so 90000 seconds give 25:00:00.
  return two(seconds / 3600) + ":" + two(seconds % 3600 / 60) + ":" + two(seconds % 60);
}

void SongVenueBottomView::onRefresh()
{
  SoundController::PlaySoundWithType(kTapSound);
  const std::string cost = venue()->configText("refreshConsumption");
  std::shared_ptr<bool> alive = _alive;
  confirm(SafeFormat::fill(LocalString::getLocalString("5193008"), {cost}), [this, alive] {
    // The refresh does not depend on the view: it goes ahead even if the bar has gone by the time
    // the player confirms. Only the reply, which uses the view, checks the flag.
    venue()->enforceRefreshAllSongData([this, alive] {
      if (!*alive) return;
      // The owner hears of the new songs before the bar is rebuilt from them.
      if (_songsReplaced) _songsReplaced();
      updateView();
    });
  });
}

void SongVenueBottomView::onSlot(SongVenueData* song, const Vec2& centre)
{
  SoundController::PlaySoundWithType(kTapSound);
  if (!song) return;
  if (_chooseBox) {
    _chooseBox->setPosition(centre - Vec2(0, 4));
    _chooseBox->setVisible(true);
  }
  getEventDispatcher()->dispatchCustomEvent(kDetailsEvent, song);
}

void SongVenueBottomView::onStop()
{
  SoundController::PlaySoundWithType(kTapSound);
  std::shared_ptr<bool> alive = _alive;
  confirm(LocalString::getLocalString("5193012"), [this, alive] {
    venue()->stopPerformance();
    // Checked after the stop, which is carried out whether or not the view still exists.
    if (*alive) updateView();
  });
}

void SongVenueBottomView::onReceive()
{
  SoundController::PlaySoundWithType(kTapSound);
  // If the award is not received, the bar stays as it is, with the receive button still there for
  // another try.
  if (!venue()->receiveSongAward()) return;
  if (_songsReplaced) _songsReplaced();
  updateView();
}
