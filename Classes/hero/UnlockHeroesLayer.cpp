#include "hero/UnlockHeroesLayer.h"

#include "hero/HeroFigure.h"
#include "hero/ZevuziDodOrazeru.h"
#include "state/GameController.h"
#include "ui/BackKey.h"
#include "ui/ModalFrameLayer.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <new>

USING_NS_CC;

// The race manager's default answer: the popup on the running scene.
void RaceServices::showUnlockedPopup(const RaceData& race)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  if (UnlockHeroesLayer* popup = UnlockHeroesLayer::create(&race)) scene->addChild(popup, UnlockHeroesLayer::kZOrder);
}

UnlockHeroesLayer* UnlockHeroesLayer::create(const RaceData* race, bool lockScreen)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) UnlockHeroesLayer(), [&](UnlockHeroesLayer* object) { return object->init(race, lockScreen); });
}

UnlockHeroesLayer::~UnlockHeroesLayer()
{
  // The figure reads the popup's copy of the race: it goes first.
  removeAllChildren();
}

bool UnlockHeroesLayer::init(const RaceData* race, bool lockScreen)
{
  if (!Layer::init()) return false;
  _lockScreen = lockScreen;
  if (race) {
    _hasRace = true;
    _race = *race;
    _showName = ZevuziDodOrazeru::getInstance()->getRaceShowName(race);
  }
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 200));
  showView();
  // Any tap closes the popup once its animation idles.
  frame->closeOnTapOutside([this](const Vec2&) { return !_ready; }, [](const Vec2&) { return false; },
                           [this] { removeFromParent(); });
  // The back key closes it as a tap does; before that it goes nowhere else.
  BackKey::bind(this, [this] {
    if (_ready) removeFromParent();
  });
  return true;
}

void UnlockHeroesLayer::showView()
{
  if (_lockScreen) GameController::getInstance()->showLockView(false, false);
  const Size win = Director::getInstance()->getWinSize();
  _skeleton = spine::SkeletonAnimation::createWithFile("hero_huode.json", "hero_huode.atlas", 1.0f);
  if (!_skeleton) {
    // Nothing to wait for: the popup can be closed at once.
    if (_lockScreen) GameController::getInstance()->removeLockView();
    _ready = true;
    return;
  }
  _skeleton->setPosition(win.width / 2, win.height / 2);
  _skeleton->setCompleteListener([this](int track, int) { onTrackComplete(track); });
  _skeleton->setAnimation(0, "before", false);
  addChild(_skeleton);
  (void)SoundController::PlaySoundWithType(kStartSound);
}

void UnlockHeroesLayer::onTrackComplete(int track)
{
  if (track == 0) {
    _skeleton->setAnimation(1, "after", false);
    (void)SoundController::PlaySoundWithType(kAfterSound);
    if (!_hasRace) return;
    // The race's own figure, side on, with the default face.
    if (HeroFigure* hero = HeroFigure::createForDisplay(&_race, kFigureScale)) {
      hero->initSide(true, false);
      hero->setFaceParts(kFigureEye, kFigureMouth, kFigureHelm);
      Node* figure = hero->figureNode();
      figure->setName("UnlockedRaceFigure");
      figure->setPosition(_skeleton->getPosition() + Vec2(-8.0f, 70.0f));
      addChild(figure);
      _figure = figure;
      _heroFigure = hero;
    }
    _nameLabel = Label::createWithBMFont("font_title.fnt", _showName);
    _nameLabel->setColor(Color3B(244, 244, 244));
    _nameLabel->setScale(0.8f);
    _nameLabel->setPosition(_skeleton->getPosition() + Vec2(0.0f, -37.0f));
    addChild(_nameLabel);
  } else if (track == 1 && !_ready) {
    _skeleton->setAnimation(2, "after_idle", true);
    _ready = true;
    if (_lockScreen) GameController::getInstance()->removeLockView();
  }
}
