/*
 * Drives the per-frame tick that feeds the play-time check, the floating tip's cool-down, the town
 * column and the weather, and decides at start whether play may begin. The start gate makes the
 * shared instance on first use, and in simplified Chinese it pauses the tick while it decides and
 * resumes it only when play is allowed. The play-time check reaches the rest of the game through a
 * set of hooks, which look up the clock, the player's age and the notices at the moment of each
 * call.
 */
#include "app/GlobalSchedule.h"

#include "app/HealthNotices.h"
#include "data/DataController.h"
#include "dungeon/runtime/WeatherSystemManager.h"
#include "town/TownsRootLayer.h"
#include "state/GameController.h"
#include "ui/GameExit.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "web/IdentityBindingLayer.h"
#include "web/PlayerCard.h"

#include <climits>
#include <ctime>

USING_NS_CC;

GlobalSchedule* GlobalSchedule::_instance = nullptr;

namespace {

constexpr int kBindingZOrder = 1000;
constexpr float kBlockingLift = 40;

// The function-local static is built on first use, so the clock works whatever order the program's
// static objects are initialised in.
std::function<long long()>& deviceClock()
{
  static std::function<long long()> shared = [] { return static_cast<long long>(std::time(nullptr)); };
  return shared;
}

}  // namespace

void GlobalSchedule::setClock(std::function<long long()> replacement)
{
  // An empty replacement puts the system clock back, so the stored function is never empty and can
  // be called unchecked.
  deviceClock() = replacement ? std::move(replacement) : [] { return static_cast<long long>(std::time(nullptr)); };
}

long long GlobalSchedule::deviceNow() { return deviceClock()(); }

PlayTimeCheck::Hooks GlobalSchedule::gameHooks()
{
  PlayTimeCheck::Hooks hooks;
  // Goes through deviceClock() on each call instead of copying the function, so a clock replaced
  // later also reaches an existing check.
  hooks.now = [] { return deviceClock()(); };
  hooks.age = [] { return PlayerCard::getInstance()->getAge(); };
  hooks.showBlocking = &GlobalSchedule::showBlockingDialog;
  hooks.showItsGameTime = [](float seconds) { HealthNotices::getInstance()->showItsGameTime(true, seconds); };
  hooks.showAboutToExit = [](int minutes) { HealthNotices::getInstance()->showAboutToExitNode(minutes); };
  hooks.gameTimeShown = [] { return HealthNotices::getInstance()->isGameTimeShown(); };
  return hooks;
}

// The play-time rules follow the language the game state was made in, as the start gate does.
GlobalSchedule::GlobalSchedule() : _check(GameController::getInstance()->getIsChinese(), gameHooks()) {}

GlobalSchedule::~GlobalSchedule()
{
  // Only the object that registered the tick has an entry to remove; leaving it would have the
  // scheduler call a deleted object.
  if (_scheduled) {
    Director::getInstance()->getScheduler()->unschedule(CC_SCHEDULE_SELECTOR(GlobalSchedule::update), this);
  }
}

GlobalSchedule* GlobalSchedule::create(float interval, float delay)
{
  auto* schedule = new GlobalSchedule();
  if (!_instance) {
    Director::getInstance()->getScheduler()->schedule(CC_SCHEDULE_SELECTOR(GlobalSchedule::update), schedule, interval,
                                                      UINT_MAX, delay, false);
    schedule->_scheduled = true;
    _instance = schedule;
  }
  return schedule;
}

void GlobalSchedule::destroyForTests()
{
  delete _instance;
  _instance = nullptr;
}

void GlobalSchedule::pauseGlobal()
{
  if (_instance) {
    Director::getInstance()->getScheduler()->pauseTarget(_instance);
  }
}

void GlobalSchedule::resumeGlobal()
{
  if (_instance) {
    Director::getInstance()->getScheduler()->resumeTarget(_instance);
  }
}

bool GlobalSchedule::isMinor()
{
  return _instance && _instance->_check.isMinor();
}

void GlobalSchedule::update(float dt)
{
  _check.step(dt);
  TipsFlutterManager::getInstance()->updateTime(dt);
  // The town exists only while it is shown, so its column is skipped elsewhere.
  if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->updateRightTopColumn(dt);
  WeatherSystemManager::getInstance()->updateTime(dt);
  _check.addCheckTime(dt);
}

bool GlobalSchedule::uupdateAntiAddiction()
{
  return _check.minuteCheck();
}

void GlobalSchedule::showBlockingDialog(bool lifted)
{
  // With no running scene there is nothing to hold the dialog; the start gate still answers false
  // in that case.
  if (!Director::getInstance()->getRunningScene()) {
    return;
  }
  TipsLayer* dialog = TipsLayer::createSingle(kBlockingText, "", [] { GameExit::end(); }, "CENTER");
  dialog->setName(kBlockingName);
  dialog->setShieldBackStatus(true);
  dialog->show();
  if (lifted) {
    // Moved by adding to the place the dialog chose: content at y 300 ends at 340. A dialog
    // without this child stays as it is.
    if (Node* content = dialog->getChildByName("Content")) {
      content->setPositionY(content->getPositionY() + kBlockingLift);
    }
  }
}

bool GlobalSchedule::runStartGate()
{
  PlayerCard* card = PlayerCard::getInstance();
  if (!GameController::getInstance()->getIsChinese()) {
    // This language has no gate to pass, but the tick is still needed for the tips, the town
    // column and the weather.
    if (!_instance) {
      create(0, 3);
    }
    _instance->_check.loadTodayPlaySeconds();
    return true;
  }
  if (!_instance) {
    create(0, card->getAge() != 0 ? 3 : -1);
  }
  PlayTimeCheck& check = _instance->_check;
  check.loadTodayPlaySeconds();
  // Stops everything update() drives, not just the play-time check. The refusals below return
  // without resuming it.
  pauseGlobal();
  (void)check.minuteCheck();
  if (PlayTimeCheck::isMinorAge(card->getAge())) {
    showBlockingDialog(false);
    return false;
  }
  PlayTimeCheck::ensureDayStart(check.now());
  if (check.isPlayTimeExceeded()) {
    Scene* running = Director::getInstance()->getRunningScene();
    // Binding is offered only when the age is unknown (0), a web account exists and a scene can
    // carry the layer. Otherwise the play-time dialog is shown.
    if (card->getAge() == 0 && !DataController::getWebUserID().empty() && running) {
      auto* binding = IdentityBindingLayer::create(
          [] {
            // This runs long after the gate has returned, so the card and the check are fetched
            // again instead of captured.
            PlayerCard* bound = PlayerCard::getInstance();
            PlayTimeCheck& afterBinding = _instance->_check;
            if (bound->getAge() != 0) {
              (void)afterBinding.minuteCheck();
              TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, kBoundText);
              // Binding lifts the mark but does not start the game: the gate has already answered
              // false and must be run again.
              afterBinding.clearPlayTimeExceeded();
              (void)afterBinding.minuteCheck();
            } else {
              TipsLayer::createSingle(kTooLongText, "", nullptr, "CENTER")->show();
            }
          },
          true);
      if (binding) {
        running->addChild(binding, kBindingZOrder);
      }
    } else {
      HealthNotices::getInstance()->showItsGameTime(false, 0);
    }
    return false;
  }
  resumeGlobal();
  return true;
}
