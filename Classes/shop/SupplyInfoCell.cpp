/*
 * Builds one row of the supply list and runs the claim of its chest. init lays out the texts, the
 * rewards and the chest once from the entry, so a changed entry shows only when the row is built
 * anew. A tap passes chestHit, the entry's flags and the saved reward record before openChest
 * locks the screen and plays the opening. When that animation completes, chestOpened reports the
 * id through the callback and removes the lock. The _opening flag marks the time between the two,
 * and onExit uses it to give the lock back if the row leaves early.
 */
#include "shop/SupplyInfoCell.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/ShopIds.h"
#include "shop/SupplyDataRef.h"
#include "state/GameController.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr int kTextNormal = 521092;
constexpr int kTextNightmare = 521208;
constexpr int kTextAlreadyClaimed = 521181;
// The goal keeps this far from the progress.
constexpr float kGoalGap = 6;
const Color3B kTextColour(96, 80, 39);

// Puts the values in by hand instead of through a printf call, so a translated text that lacks a
// placeholder simply stays as it is. Only the first "%s" and the first "%d" are filled: "%s floor
// %d" with "Normal" and 20 becomes "Normal floor 20".
std::string fillGoal(std::string format, const std::string& difficulty, int floor)
{
  if (const auto at = format.find("%s"); at != std::string::npos) format.replace(at, 2, difficulty);
  if (const auto at = format.find("%d"); at != std::string::npos) format.replace(at, 2, std::to_string(floor));
  return format;
}

}  // namespace

SupplyInfoCell* SupplyInfoCell::create(SupplyDataRef* entry, extension::ScrollView* scrollView,
                                       std::function<void(int id)> onClaim)
{
  auto* cell = new (std::nothrow) SupplyInfoCell();
  if (!cell) return nullptr;
  cell->init(entry, scrollView, std::move(onClaim));
  cell->autorelease();
  return cell;
}

bool SupplyInfoCell::init(SupplyDataRef* entry, extension::ScrollView* scrollView, std::function<void(int id)> onClaim)
{
  Node::init();
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // The entry and the scroll view are kept as plain pointers without a retain, so both must
  // outlive the row.
  _supplyData = entry;
  _scrollView = scrollView;
  _onClaim = std::move(onClaim);
  _bgSprite = Sprite::createWithSpriteFrameName("ui_fund_article.png");
  _bgSprite->setAnchorPoint(Vec2(0.5f, 1));
  _bgSprite->setPosition(kWidth / 2, kHeight);
  addChild(_bgSprite);
  const Size plate = _bgSprite->getContentSize();

  std::string goal;
  // Modes 1 and 2 each have a name for their difficulty; with another mode the goal stays an empty
  // string and the label shows nothing.
  if (entry->getMode() == 1 || entry->getMode() == 2) {
    const std::string difficulty = LocalString::getLocalString(std::to_string(entry->getMode() == 1 ? kTextNormal : kTextNightmare));
    goal = fillGoal(LocalString::getLocalString(entry->getDescribe()), difficulty, entry->getLayer());
  }
  _goalLabel = Label::createWithBMFont("font_text_content.fnt", goal);
  _goalLabel->setScale(0.68f);
  _goalLabel->setAnchorPoint(Vec2::ZERO);
  _goalLabel->setColor(kTextColour);
  _goalLabel->setPosition(17, 75);
  _bgSprite->addChild(_goalLabel);
  // The progress is capped at the goal: with a goal of 20, a best floor of 35 shows (20/20) and a
  // best floor of 12 shows (12/20). An entry that can be claimed shows as full whatever its floor
  // says.
  const bool reached = entry->getMaxFloor() >= entry->getLayer() || entry->canReceive();
  const int shown = reached ? entry->getLayer() : entry->getMaxFloor();
  _progressLabel = Label::createWithBMFont("font_text_content.fnt",
                                           "(" + std::to_string(shown) + "/" + std::to_string(entry->getLayer()) + ")");
  _progressLabel->setScale(0.68f);
  _progressLabel->setAnchorPoint(Vec2(1, 0));
  _progressLabel->setColor(kTextColour);
  _progressLabel->setPosition(322, 75);
  _bgSprite->addChild(_progressLabel);
  // A long goal shrinks to end before the progress on its right.
  const float goalRoom = _progressLabel->getPositionX() - _progressLabel->getContentSize().width * _progressLabel->getScaleX() -
                         kGoalGap - _goalLabel->getPositionX();
  // With a progress 80 wide before scaling, the room is 322 - 80 * 0.68 - 6 - 17 = 244.6. The
  // height passed is the unscaled one, which text drawn at 0.68 already fits, so the width is the
  // limit that counts.
  LabelFit::shrinkInto(_goalLabel, Size(goalRoom, _goalLabel->getContentSize().height), 0.68f);

  auto* frame = Sprite::createWithSpriteFrameName("box_quality_3.png");
  frame->setPosition(49, 38);
  auto* symbol = Sprite::createWithSpriteFrameName("symbol_gaming_diamond.png");
  symbol->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
  frame->addChild(symbol);
  _bgSprite->addChild(frame);
  // Counts the reward places already taken from the left. Without diamonds it stays 0, and the
  // first goods is then drawn over the diamond frame, which is at the same spot but lower in z
  // order.
  int slot = 0;
  if (entry->getDiamonds() > 0) {
    // Diamonds are no goods: the frame carries their count.
    auto* count = Label::createWithBMFont("font-gaming.fnt", std::to_string(entry->getDiamonds()));
    count->setScale(0.6f);
    count->setAnchorPoint(Vec2(1, 0));
    count->setPosition(frame->getContentSize().width - 4, 4);
    count->setName("diamonds");
    frame->addChild(count, 2);
    slot = 1;
  }
  for (const auto& [goodsId, count] : {std::pair{entry->getItemID1(), entry->getValue1()},
                                       std::pair{entry->getItemID2(), entry->getValue2()}}) {
    // An unused reward is skipped before it takes a slot, so the goods close up without a gap:
    // slots 0, 1 and 2 sit at x 49, 126 and 203.
    if (goodsId == 0 || count == 0) continue;
    GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, goodsId, true, false);
    if (!goods) continue;
    goods->changeHaveNum(count);
    goods->setGoldPoint(true);
    GoodsView* view = GoodsView::create(goods, scrollView);
    if (!view) continue;
    view->setPosition(49 + 77 * slot, 38);
    view->registerTouchListener();
    _bgSprite->addChild(view, 1);
    ++slot;
  }

  _chestAnimation = spine::SkeletonAnimation::createWithFile("effect_baoxiang_buji.json", "effect_baoxiang_buji.atlas", 1.0f);
  if (_chestAnimation) {
    _chestAnimation->setPosition(plate.width - 70, plate.height / 2);
    // Received is asked first, because an entry may have both flags set and a claimed chest must
    // look open. The chosen animation loops on track 0.
    _chestAnimation->setAnimation(0, entry->isReceived() ? "end" : entry->canReceive() ? "idle" : "begin", true);
    // A hidden chest is also dead to touch, since chestHit refuses an invisible one; the unlock
    // value thus controls both the look and the tap.
    _chestAnimation->setVisible(ExploreSupplyManager::getInstance()->getUnlockValue() != 0);
    _chestAnimation->setName("chest");
    // The reward is granted when the opening on track 1 has played.
    _chestAnimation->setCompleteListener([this](int track, int) {
      // The loop on track 0 reports a completion at each round as well, so the track number and
      // _opening together pick out the end of the opening.
      if (track == 1 && _opening) chestOpened();
    });
    _bgSprite->addChild(_chestAnimation, 2);
  }
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    _touchBeganPos = touch->getLocation();
    _isPressed = chestHit(_touchBeganPos);
    // A true chestHit implies that the chest exists, so the pointer needs no check of its own
    // here.
    if (_isPressed) _chestAnimation->setScale(1.1f);
    return _isPressed;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    // Ten units of travel turn the touch into a scroll of the list. The press is not restored if
    // the finger comes back.
    if (touch->getLocation().distance(_touchBeganPos) >= 10) _isPressed = false;
  };
  listener->onTouchEnded = [this](Touch*, Event*) {
    if (_chestAnimation) _chestAnimation->setScale(1.0f);
    if (!_isPressed) return;
    _isPressed = false;
    // The click sounds for a chest that can't be claimed too; the checks below decide only about
    // the opening.
    SoundController::PlaySoundWithType(shop::kButtonSound);
    if (_supplyData->isReceived() || !_supplyData->canReceive()) return;
    // The stored record is asked as well as the entry, whose flag may not know of a claim that the
    // record already holds. Such a tap gets a message and no opening.
    if (ExploreSupplyManager::recordHas(ExploreSupplyManager::getInstance()->getRewardRecord(), _supplyData->getId())) {
      if (auto* dialog = TipsLayer::createSingle(LocalString::getLocalString(std::to_string(kTextAlreadyClaimed)), "",
                                                 nullptr, "CENTER")) {
        dialog->show();
      }
      return;
    }
    openChest();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, _bgSprite);
  return true;
}

bool SupplyInfoCell::chestHit(const Vec2& worldPoint) const
{
  if (!_chestAnimation || !_chestAnimation->isVisible()) return false;
  // Node space takes out the chest's position and scale, so the rectangle is centred on the
  // chest's origin: x from -49 to 49, y from -48 to 48.
  const Vec2 local = _chestAnimation->convertToNodeSpace(worldPoint);
  if (!Rect(-49, -48, 98, 96).containsPoint(local)) return false;
  if (!_scrollView) return true;
  // The list clips what is drawn but not the touches, so a chest scrolled out of the window has to
  // be refused here. Without a scroll view the chest's rectangle alone decides.
  const Vec2 inView = _scrollView->convertToNodeSpace(worldPoint);
  const Size view = _scrollView->getViewSize();
  return Rect(0, 0, view.width, view.height).containsPoint(inView);
}

void SupplyInfoCell::openChest()
{
  // The looping track is cleared first so that it doesn't play along with the opening, which runs
  // once on track 1 and ends in the complete listener.
  _chestAnimation->clearTrack(0);
  _chestAnimation->setAnimation(1, "trigger", false);
  // No touch reaches the screen while the chest opens.
  GameController::getInstance()->showLockView(false, true);
  _opening = true;
  SoundController::PlaySoundWithType(200);
}

void SupplyInfoCell::chestOpened()
{
  // The flag falls before the callback: if the claim rebuilds the list and this row exits, onExit
  // finds nothing to undo and the lock is removed once, below.
  _opening = false;
  if (_onClaim) _onClaim(_supplyData->getId());
  GameController::getInstance()->removeLockView();
}

void SupplyInfoCell::onExit()
{
  // A row rebuilt away while its chest opens takes its lock with it; the chest stays unclaimed.
  if (_opening) {
    _opening = false;
    GameController::getInstance()->removeLockView();
  }
  Node::onExit();
}
