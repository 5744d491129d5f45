/*
 * Shows one stage button and starts an endless run when it is tapped. init derives two values from
 * the number it is given: the stage to start, kept for the tap, and the number printed on the
 * label. The touch handlers tell a tap from a drag through touchStart and pressed, and a tap that
 * holds to the end calls startRun, which saves the new run's state before it changes the scene.
 */
#include "modes/DifficultBtnCell.h"

#include "data/SaveAction.h"
#include "modes/EndlessCell.h"
#include "modes/EndlessRules.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SceneRoute.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

constexpr int kClickSound = 140;
constexpr float kPressedScale = 1.1f;

}  // namespace

DifficultBtnCell::DifficultBtnCell()
{
  setContentSize(Size(155, 55));
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

DifficultBtnCell* DifficultBtnCell::create(int stage)
{
  auto* cell = new (std::nothrow) DifficultBtnCell();
  if (cell && cell->init(stage)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

bool DifficultBtnCell::init(int number)
{
  if (!Node::init()) return false;
  stage = EndlessRules::startedStage(number);
  button = Sprite::createWithSpriteFrameName("ui_stageselect_btn_normalstage.png");
  const Size size = button->getContentSize();
  // Replaces the constructor's size, so the node matches its picture.
  setContentSize(size);
  button->setPosition(size.width / 2, size.height / 2);
  addChild(button);
  const std::string format = LocalString::getLocalString(std::to_string(kStageText));
  label = Label::createWithBMFont("font_text_content.fnt",
                                  SafeFormat::fill(format, {std::to_string(EndlessRules::shownNumber(number))}),
                                  TextHAlignment::CENTER);
  label->setColor(Color3B(248, 239, 205));
  const int language = GameController::getLanguage();
  // Languages 5 and 8 get a smaller label.
  label->setScale(language == 5 || language == 8 ? 0.55f : 0.7f);
  label->setPosition(size.width / 2, size.height / 2);
  button->addChild(label);

  auto* listener = EventListenerTouchOneByOne::create();
  // Touches are passed on, so a list around the button can still scroll when a drag begins on it.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = CC_CALLBACK_2(DifficultBtnCell::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(DifficultBtnCell::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(DifficultBtnCell::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, button);
  return true;
}

bool DifficultBtnCell::onTouchBegan(Touch* touch, Event*)
{
  touchStart = touch->getLocation();
  // Refusing the touch here also means that no moved or ended event follows for it.
  if (!EndlessCell::claims(this, touchStart)) return false;
  button->setScale(kPressedScale);
  pressed = true;
  return true;
}

void DifficultBtnCell::onTouchMoved(Touch* touch, Event*)
{
  // Once the finger has gone kTapSlop or further from its start the tap is off for good, even if
  // it comes back; the button stays enlarged until the finger lifts.
  if (touchStart.distance(touch->getLocation()) >= EndlessCell::kTapSlop) pressed = false;
}

void DifficultBtnCell::onTouchEnded(Touch*, Event*)
{
  button->setScale(1.0f);
  if (!pressed) return;
  SoundController::PlaySoundWithType(kClickSound);
  if (!startRun(stage)) cocos2d::log("endless: the run of stage %d could not be started", stage);
}

// Returns false if the commit fails, in which case the scene isn't changed, or if the route to the
// loading scene reports failure.
bool DifficultBtnCell::startRun(int stage)
{
  GameController* game = GameController::getInstance();
  {
    // The ticket and the run it pays for: one commit.
    SaveAction start;
    game->setEndlessDifficulty(stage);
    game->addEndlessScore(-EndlessRules::kTicketCost);
    game->setChooseVornMode(EndlessRules::kEndlessMode);
    // The run begins at floor 1 with no revivals used and the boss flag cleared, so nothing of an
    // earlier run carries over in these fields.
    game->setReachEndlessLandFloor(1);
    game->setCurrentFloor(1);
    game->setRevivalTimes(0);
    game->setIsKillBoss(false);
    if (!start.commit()) return false;
  }
  return SceneRoute::goToLoading(SceneRoute::kEnterRun);
}
