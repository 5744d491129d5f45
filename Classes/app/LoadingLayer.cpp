#include "app/LoadingLayer.h"

#include "app/DeviceFunctions.h"
#include "app/MainScene.h"
#include "app/SaveUpgrade.h"
#include "data/DataController.h"
#include "dungeon/GameLayer.h"
#include "dungeon/GameLogic.h"
#include "hero/HeroRecords.h"
#include "state/GameController.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "spine/SkeletonAnimation.h"

#include <random>

USING_NS_CC;

namespace {

const char* const kDungeonSheets[] = {"game_ui_item.plist",       "general_icon_item.plist", "general_icon_skill.plist",
                                      "general_icon_misc.plist",  "game_ui_playerstate.plist",
                                      "general_ui_symbol.plist",  "game_ui_mission.plist"};

bool fadesMusic(int type)
{
  return type == 1 || type == 2 || type == 3 || type == 5 || type == 6;
}

spine::SkeletonAnimation* loopingSkeleton(const std::string& name, const Vec2& position)
{
  auto* skeleton = spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
  if (skeleton) {
    skeleton->setPosition(position);
    skeleton->setAnimation(0, "animation", true);
  }
  return skeleton;
}

// Leaves the run's copies: every later write goes to the main tables at once.
void closeRunTables()
{
  GameController* game = GameController::getInstance();
  game->setUseTempTable(false);
  game->setWhriteToDb(true);
  DataController::setIsCrash(false);
}

std::vector<NpcPlayerRecord>& townNpcPlayers()
{
  static std::vector<NpcPlayerRecord> players;
  return players;
}

}  // namespace

const std::vector<NpcPlayerRecord>& LoadingLayer::getNpcPlayers()
{
  return townNpcPlayers();
}

void LoadingLayer::loadNpcPlayers()
{
  auto records = NpcPlayers::loadNpcPlayers();
  if (NpcPlayers::shouldInstall(records, GameController::getInstance()->getLocation())) {
    townNpcPlayers() = std::move(records);
  }
}

Scene* LoadingLayer::createScene(int type)
{
  Scene* scene = Scene::create();
  if (auto* layer = LoadingLayer::create(type)) {
    scene->addChild(layer);
  }
  return scene;
}

LoadingLayer* LoadingLayer::create(int type)
{
  auto* layer = new (std::nothrow) LoadingLayer();
  if (layer && layer->init(type)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool LoadingLayer::init(int type)
{
  if (!Layer::init()) {
    return false;
  }
  setName("LoadingLayer");
  _loadingType = type;
  initView();
  if (fadesMusic(type)) {
    schedule(CC_SCHEDULE_SELECTOR(LoadingLayer::fadeOutMusic), 0.1f);
  }
  if (type == 6) {
    // The expired login leaves the player here; the back key leads to the start screen.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](EventKeyboard::KeyCode code, Event*) {
      if (code == EventKeyboard::KeyCode::KEY_BACK) {
        Director::getInstance()->replaceScene(LoadingLayer::createScene(5));
      }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
  }
  return true;
}

void LoadingLayer::initView()
{
  const Size size = Director::getInstance()->getWinSize();
  if (auto* backdrop = loopingSkeleton("fx_loading", Vec2(size.width / 2, size.height / 2))) {
    addChild(backdrop);
  }
  const Vec2 pointPosition(size.width / 2, 220);
  if (auto* point = loopingSkeleton("fx_loading_point", pointPosition)) {
    addChild(point);
  }
  std::random_device device;
  const unsigned span = static_cast<unsigned>(_lastTipId - _firstTipId + 1);
  const int tipId = _firstTipId + static_cast<int>(device() % span);
  auto* tip = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(tipId)));
  tip->setName("LoadingTip");
  tip->setTag(tipId);
  tip->setAlignment(TextHAlignment::CENTER);
  tip->setMaxLineWidth(size.width * 0.76f);
  tip->setPosition(size.width / 2, pointPosition.y - 30 - tip->getBoundingBox().size.height / 2);
  addChild(tip);
}

float LoadingLayer::stepPace(int type)
{
  if (type == 0) {
    return 0.5f;
  }
  return (type >= 2 && type <= 4) ? 1.0f : 1.4f;
}

void LoadingLayer::onEnterTransitionDidFinish()
{
  Layer::onEnterTransitionDidFinish();
  const float pace = stepPace(_loadingType);
  const int mode = GameController::getInstance()->getChooseVornMode();
  if (_loadingType >= 2 && _loadingType <= 4 && mode != 4 && mode != 5) {
    loadNpcPlayers();
  }
  unschedule(CC_SCHEDULE_SELECTOR(LoadingLayer::dofunc));
  unschedule(CC_SCHEDULE_SELECTOR(LoadingLayer::selReplaceScene));
  _step = -1;
  schedule(CC_SCHEDULE_SELECTOR(LoadingLayer::dofunc), pace / 8, 100, pace / 4);
}

void LoadingLayer::fadeOutMusic(float dt)
{
  _musicVolume -= dt;
  if (_musicVolume < 0) {
    _musicVolume = 1.0f;
    SoundController::StopBGM();
    unschedule(CC_SCHEDULE_SELECTOR(LoadingLayer::fadeOutMusic));
  }
  SoundController::setBgVolume(_musicVolume);
}

void LoadingLayer::dofunc(float /*dt*/)
{
  ++_step;
  if (_step == 0) {
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
  }
  const int mode = GameController::getInstance()->getChooseVornMode();
  switch (_loadingType) {
    case 0: runTableSetUp(_step, mode); break;
    case 1: runEnterDungeon(_step, mode); break;
    case 2: runLeaveDungeon(_step, mode, true); break;
    case 3: runLeaveDungeon(_step, mode, false); break;
    case 4: runTownWork(_step); break;
    case 5: GameController::getInstance()->removeVornArchivePoint(); break;
    default: break;
  }
  if (_step > 6) {
    unschedule(CC_SCHEDULE_SELECTOR(LoadingLayer::dofunc));
    unschedule(CC_SCHEDULE_SELECTOR(LoadingLayer::selReplaceScene));
    scheduleOnce(CC_SCHEDULE_SELECTOR(LoadingLayer::selReplaceScene), 2.0f);
  }
}

void LoadingLayer::runTableSetUp(int step, int /*mode*/)
{
  if (step == 1) {
    _firstGame = SaveUpgrade::isFirstGame();
  }
  if (_firstGame && step >= 1 && step <= 3) {
    SaveUpgrade::createFirstGameTables(step);
  }
  if (step == 5) {
    SaveUpgrade::upgradeSave(getAppVersion());
  }
  if (step == 6) {
    HeroRecords::loadForTown();
  }
}

void LoadingLayer::runEnterDungeon(int step, int /*mode*/)
{
  GameController* game = GameController::getInstance();
  if (step == 1 || step == 2) {
    game->setLocation(2);
    // A run interrupted by a kill left its copies behind: it resumes instead of starting over.
    GameLogic::getInstance()->prepareDungeon(step);
  }
  if (step == 4) {
    for (const char* sheet : kDungeonSheets) {
      if (FileUtils::getInstance()->isFileExist(sheet)) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
      }
    }
  }
}

void LoadingLayer::runLeaveDungeon(int step, int mode, bool finished)
{
  GameController* game = GameController::getInstance();
  if (step == 1) {
    DataController::setNextVornRewardIDs("");
    if (finished) {
      game->copyValuesFromTemp(mode);
    }
    HeroRecords::leaveRun(mode, finished);
    closeRunTables();
    GameLogic::getInstance()->finishRun();
    game->removeVornArchivePoint();
  }
  if (step == 4 || step == 5) {
    runTownWork(step);
  }
}

void LoadingLayer::runTownWork(int step)
{
  if (step == 4) {
    GameController::getInstance()->setLocation(3);
  }
  if (step == 5) {
    HeroRecords::loadForTown();
  }
}

void LoadingLayer::goToTown(int mode)
{
  // Ghost-island runs end in the island's own dungeon, through a second loading screen.
  if (_loadingType != 8 && (mode == 4 || mode == 5)) {
    GameController* game = GameController::getInstance();
    game->setCurrentFloor(200000);
    game->setChooseVornMode(mode);
    Director::getInstance()->replaceScene(LoadingLayer::createScene(9));
    return;
  }
  Scene* scene = TownsRootLayer::createScene();
  if (auto* town = dynamic_cast<TownsRootLayer*>(scene->getChildByTag(TownsRootLayer::kTag))) {
    const bool endless = GameController::getInstance()->getNeedShowEndlessModeGameOver();
    town->showPage((mode == 1 || mode == 3) ? (endless ? 5 : 3) : 0);
  }
  Director::getInstance()->replaceScene(scene);
}

void LoadingLayer::selReplaceScene(float /*dt*/)
{
  Director* director = Director::getInstance();
  const int mode = GameController::getInstance()->getChooseVornMode();
  switch (_loadingType) {
    case 0:
    case 5: director->replaceScene(MainScene::createScene()); break;
    case 1: director->replaceScene(GameLayer::createScene()); break;
    case 2:
    case 3:
    case 8: goToTown(mode); break;
    case 4: director->replaceScene(TownsRootLayer::createScene()); break;
    case 7:
    case 9:
      SoundController::StopBGM();
      director->replaceScene(GameLayer::createScene());
      break;
    default: break;
  }
}
