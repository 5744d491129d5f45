/*
 * Builds one task row from sprites and labels, then turns a tap on its button into a call on
 * AdventureLicenseManager. The task's state is read once for drawing, in init, and decides whether
 * buttonSprite exists; the touch handlers use that pointer and isPressed to tell a tap from a
 * drag. A press must begin on the button inside kListWindow and stay near its starting point. The
 * row does not redraw itself: after a reward or a video it relies on
 * LicenseCellTouch::sendRefresh.
 */
#include "modes/AdventureLicenseTaskCell.h"

#include "modes/AdventureLicenseManager.h"
#include "modes/LicenseCellTouch.h"
#include "services/PelmoraADBridge.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"

#include <new>

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
const Color3B kCountColour(90, 65, 50);

Label* countLabel(int done, int target)
{
  Label* label = Label::createWithBMFont(kFont, std::to_string(done) + "/" + std::to_string(target));
  label->setScale(0.55f);
  label->setColor(kCountColour);
  return label;
}

}  // namespace

const Rect AdventureLicenseTaskCell::kListWindow(20, 75, 470, 637);

AdventureLicenseTaskCell* AdventureLicenseTaskCell::create(AdventureLicenseTaskData* task)
{
  auto* cell = new (std::nothrow) AdventureLicenseTaskCell();
  if (!cell) return nullptr;
  cell->init(task);
  cell->autorelease();
  return cell;
}

// A null task still gives a row with banner, nail, reward plate and 0 experience, but without
// text, button or touch listener.
bool AdventureLicenseTaskCell::init(AdventureLicenseTaskData* task)
{
  Node::init();
  taskData = task;
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  bannerSprite = Sprite::createWithSpriteFrameName("ui_noticeboard_textbanner.png");
  bannerSprite->setPosition(kWidth / 2, kHeight / 2);
  addChild(bannerSprite);
  const Size b = bannerSprite->getContentSize();
  Sprite* nail = Sprite::createWithSpriteFrameName("ui_noticeboard_textbanner_nail.png");
  nail->setPosition(b.width / 2, b.height - 8);
  bannerSprite->addChild(nail);
  Sprite* plate = Sprite::createWithSpriteFrameName("ui_noticeboard_textbanner_reward.png");
  plate->setPosition(b.width - 103, b.height - 77);
  bannerSprite->addChild(plate);
  const Size p = plate->getContentSize();
  Sprite* icon = Sprite::createWithSpriteFrameName("icon_9039_point.png");
  icon->setScale(0.6f);
  icon->setPosition(35, p.height / 2);
  plate->addChild(icon);
  Label* value = Label::createWithBMFont("font-gaming.fnt", std::to_string(task ? task->exp : 0));
  value->setScale(0.75f);
  value->setPosition(p.width - 41, p.height / 2);
  plate->addChild(value);
  if (!task) return true;
  Label* description = Label::createWithBMFont(
      kFont, SafeFormat::fill(LocalString::getLocalString(task->des), {std::to_string(task->num)}), TextHAlignment::LEFT, 260);
  description->setScale(0.75f);
  description->setColor(Color3B(50, 36, 5));
  description->setPosition(174, 128);
  bannerSprite->addChild(description);

  const Vec2 slot(b.width / 2, 44);
  // The order of these tests matters. A received task shows a full count whatever its progress
  // says, so a target of 5 reads 5/5, and a finished video task gets the receive button because
  // isComplete is asked before the type.
  if (task->received) {
    Label* count = countLabel(task->num, task->num);
    count->setPosition(slot);
    bannerSprite->addChild(count);
    Sprite* stamp = Sprite::createWithSpriteFrameName("ui_license_complete.png");
    stamp->setPosition(b.width - 99, 44);
    stamp->setName("CompleteStamp");
    bannerSprite->addChild(stamp);
  } else if (task->isComplete()) {
    buttonSprite = Sprite::createWithSpriteFrameName("ui_btn_receive.png");
  } else if (task->type == AdventureLicenseManager::kTaskVideo) {
    buttonSprite = Sprite::createWithSpriteFrameName("ui_btn_license_video.png");
  } else if (task->type >= AdventureLicenseManager::kTaskGoldSpent && task->type <= AdventureLicenseManager::kTaskSpinner) {
    Label* count = countLabel(task->progress, task->num);
    count->setPosition(slot);
    bannerSprite->addChild(count);
  }
  // Still null for received tasks and plain counts, which makes onTouchBegan refuse their touches.
  if (buttonSprite) {
    buttonSprite->setPosition(slot);
    bannerSprite->addChild(buttonSprite);
  }
  LicenseCellTouch::listen(this, bannerSprite);
  return true;
}

bool AdventureLicenseTaskCell::onTouchBegan(Touch* touch, Event* /*event*/)
{
  touchBeganPos = touch->getLocation();
  isPressed = false;
  if (!buttonSprite) return false;
  isPressed = LicenseCellTouch::beganInside(this, buttonSprite, kListWindow, touchBeganPos);
  return isPressed;
}

void AdventureLicenseTaskCell::onTouchMoved(Touch* touch, Event* /*event*/)
{
  // One move at or past the limit cancels the press; sliding back to the button does not restore
  // it.
  if (touch->getLocation().distance(touchBeganPos) >= LicenseCellTouch::kMoveLimit) isPressed = false;
}

void AdventureLicenseTaskCell::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  // The received flag is read again here instead of being inferred from the button drawn in init,
  // so a reward collected since then is not requested twice.
  if (!isPressed || !taskData || taskData->received) return;
  isPressed = false;
  AdventureLicenseManager* licence = AdventureLicenseManager::getInstance();
  if (taskData->isComplete()) {
    // The callback captures nothing, so it does not depend on this row still existing when it
    // runs.
    licence->receiveTaskReward(taskData, [] {
      SoundController::PlaySoundWithType(140);
      LicenseCellTouch::sendRefresh();
    });
  } else if (taskData->type == AdventureLicenseManager::kTaskVideo) {
    // The list may be rebuilt before the video ends: the task is found again by its id.
    const std::string id = taskData->id;
    playRewardedVideo(kVideoKind, kVideoPlacement, [id] {
      AdventureLicenseManager* manager = AdventureLicenseManager::getInstance();
      manager->addProgressToTask(manager->findTask(id), 1, LicenseCellTouch::sendRefresh);
    });
  }
}
