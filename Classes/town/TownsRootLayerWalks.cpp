// The hero's walks down to the fish pond and the pier, and the fading fish menu.
#include "town/TownsRootLayer.h"

#include "actors/Hero.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "state/GameController.h"
#include "town/EventLayer.h"
#include "town/TownScreens.h"
#include "town/TownsBaseLayer.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <memory>

USING_NS_CC;

namespace {

constexpr int kToPondStatus = 8;
constexpr int kToPierStatus = 10;
constexpr float kWalkSeconds = 0.5f;
constexpr float kPetReturnSeconds = 0.2f;
// 51 of 255 is one fifth, so the menu stays dimly visible while it is out of reach.
constexpr GLubyte kFaintOpacity = 51;
// The dock's story event, offered at the pier once the dock house stands.
constexpr int kDockEvent = 2990391;

}  // namespace

// The fade runs only on the change from faint to shown, so repeated calls don't stack fades. The
// flag is set even without a menu, because clickFishArrow reads it to decide whether a tap counts.
void TownsRootLayer::fishMenuInSide()
{
  if (_fishMenu && _fishMenuItem && !_fishMenuShown) {
    _fishMenu->runAction(Sequence::create(FadeTo::create(kWalkSeconds, 255), CallFunc::create([this] { showPierGuide(); }),
                                          nullptr));
  }
  _fishMenuShown = true;
}

void TownsRootLayer::showPierGuide()
{
  // This runs half a second after the fade began, and the ring may have turned meanwhile, so the
  // index is tested here and not when the fade starts. Index 0 is the side whose arrow leads to
  // the pier.
  if (!_fishMenu || _ring.index() != 0 || !GameController::getInstance()->getUnlockTetris()) return;
  if (DataController::getIsFinishGuide(kPierGuide)) return;
  // A node's position is given in its parent's space, so the parent does the conversion.
  GuideHooks::showNoviceGuide(kPierGuide, _fishMenu->getParent()->convertToWorldSpace(_fishMenu->getPosition()));
}

void TownsRootLayer::fishMenuOutSide()
{
  if (_fishMenu && _fishMenuItem && _fishMenuShown) _fishMenu->runAction(FadeTo::create(kWalkSeconds, kFaintOpacity));
  _fishMenuShown = false;
}

// _heroPlace decides what a tap does: 0 is on the ring, 1 walking, 2 at the pond, 3 on the pier. A
// tap during a walk finds 1, matches no branch and is ignored.
void TownsRootLayer::clickFishArrow()
{
  if (_ring.index() != 0) {
    // Tested before _fishMenuShown, so the note comes up even while the menu is faint. It bars the
    // pond side alone; the pier at index 0 stays open.
    if (VornBuffManager::getInstance()->getTransformIntoWerewolf()) {
      if (TipsLayer* note = TipsLayer::createSingle(LocalString::getLocalString("700158"), "", nullptr, "CENTER")) {
        note->setName("TownWerewolfNote");
        note->show();
      }
      return;
    }
    if (!_fishMenuShown) return;
    if (_heroPlace == 2) {
      SoundController::PlaySoundWithType(140);
      exitFishPond();
    } else if (_heroPlace == 0) {
      SoundController::PlaySoundWithType(140);
      moveToFishPond();
    }
    return;
  }
  if (!_fishMenuShown) return;
  if (_heroPlace == 3) {
    SoundController::PlaySoundWithType(140);
    exitPier();
  } else if (_heroPlace == 0) {
    SoundController::PlaySoundWithType(140);
    moveToPier();
  }
}

// Both menu and item are disabled before the fade starts, so no tap can begin a second walk during
// it. exitFishPond turns them on again.
void TownsRootLayer::fadeFishMenuAway()
{
  if (!_fishMenu) return;
  _fishMenu->setEnabled(false);
  if (_fishMenuItem) _fishMenuItem->setEnabled(false);
  _fishMenu->runAction(Sequence::create(FadeTo::create(kWalkSeconds, 0), Hide::create(), nullptr));
}

// Shared first half of both walks. The caller must have tested _wheel. The arrival hangs on the
// wheel and not on the hero, so onArrive also runs when there is no hero.
void TownsRootLayer::startPondWalk(int heroStatus, const std::function<void()>& onArrive)
{
  const Size size = Director::getInstance()->getWinSize();
  if (_hero) {
    _hero->setStatus(heroStatus);
    _hero->runTownMove(1);
  }
  _heroPlace = 1;
  setPlayerNodesVisible(false);
  fadeFishMenuAway();
  // Dropping a running move and setting the scale back makes the zoom to 1.2 start from 1.
  _wheel->stopAllActions();
  _wheel->setScale(1);
  _wheel->runAction(Sequence::create(
      Spawn::create(ScaleTo::create(kWalkSeconds, 1.2f),
                    MoveTo::create(kWalkSeconds, Vec2(size.width / 2, kRingY - kRingShift)), nullptr),
      CallFunc::create(onArrive), nullptr));
  PetManager::getInstance()->clearBattlePetPath();
  if (_hero) _hero->runAction(MoveTo::create(kWalkSeconds, Vec2(0, kPondY)));
  if (_slideGuide) _slideGuide->setVisible(false);
}

void TownsRootLayer::moveToFishPond()
{
  if (!_wheel) return;
  // The arrival callback is built before open() has given its answer and runs after this method
  // has returned, so the flag lives on the heap and both sides share it. If open() gives false,
  // the hero arrives after 0.5 seconds and turns back.
  auto panelOpened = std::make_shared<bool>(false);
  startPondWalk(kToPondStatus, [this, panelOpened] {
    _heroPlace = 2;
    if (_hero) _hero->runTownCastIdle();
    // Without the fishing panel the hero walks back at once.
    if (!*panelOpened) exitFishPond();
  });
  // The panel slides in while the hero walks down, and the lake's fish come out.
  *panelOpened = TownScreens::open(TownScreen::Fishing);
  if (_fishLake && fishPond().startFishShow) fishPond().startFishShow(_fishLake);
}

void TownsRootLayer::moveToPier()
{
  // This test must come before the lock, because the lock is lifted in the arrival callback, which
  // never runs without a wheel.
  if (!_wheel) return;
  // No tap reaches the town until the hero stands on the pier.
  GameController::getInstance()->showLockView(false, false);
  startPondWalk(kToPierStatus, [this] {
    _heroPlace = 3;
    if (_hero) _hero->runTownIdle();
    GameController::getInstance()->removeLockView();
    if (TownsBaseLayer::homeLooks().dockHouseUnlocked) {
      openDockEvent();
    } else if (!TownScreens::open(TownScreen::HeroHome)) {
      exitPier();
    }
  });
}

// Whether the dialog fails to open or is closed later, the hero is sent back, so he isn't left
// standing on the pier.
void TownsRootLayer::openDockEvent()
{
  Scene* scene = Director::getInstance()->getRunningScene();
  EventLayer* dialog = scene ? EventLayer::create(Vec2::ZERO, kDockEvent) : nullptr;
  if (!dialog) {
    exitPier();
    return;
  }
  dialog->setRemoveOnHide(true);
  // The dialog hangs on the scene and may outlive this layer, so the callback asks for the current
  // town instead of capturing this.
  dialog->setCloseCallback([] {
    if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->exitPier();
  });
  scene->addChild(dialog, kHudZ);
}

// The way back from both pond and pier. A call with the hero already on the ring does nothing.
void TownsRootLayer::exitFishPond()
{
  if (!_wheel || _heroPlace == 0) return;
  const Size size = Director::getInstance()->getWinSize();
  _heroPlace = 1;
  if (_hero) {
    _hero->setStatus(0);
    _hero->runTownMove(1);
  }
  _wheel->stopAllActions();
  _wheel->runAction(Sequence::create(
      Spawn::create(ScaleTo::create(kWalkSeconds, 1), MoveTo::create(kWalkSeconds, Vec2(size.width / 2, kRingY)), nullptr),
      CallFunc::create([this] {
        _heroPlace = 0;
        setPlayerNodesVisible(true);
        if (!_fishMenu) return;
        // fadeFishMenuAway ended with Hide, so the menu must be made visible before a fade can
        // show.
        _fishMenu->setVisible(true);
        _fishMenu->setEnabled(true);
        if (_fishMenuItem) _fishMenuItem->setEnabled(true);
        _fishMenu->runAction(FadeTo::create(kWalkSeconds, 255));
        if (Node* arrows = _fishMenuItem ? _fishMenuItem->getChildByName("spine") : nullptr) {
          arrows->setVisible(noFishCaughtToday());
        }
      }),
      nullptr));
  if (_hero) {
    // The pet comes back to the ring once the hero stands there.
    _hero->runAction(Sequence::create(MoveTo::create(kWalkSeconds, Vec2(0, kHeroY)), CallFunc::create([] {
                                        if (Pet* pet = PetManager::getInstance()->getBattlePet()) {
                                          pet->runAction(MoveTo::create(kPetReturnSeconds, Vec2(0, kHeroY)));
                                        }
                                      }),
                                      nullptr));
  }
  if (_slideGuide) _slideGuide->setVisible(true);
}

void TownsRootLayer::exitPier()
{
  exitFishPond();
}
