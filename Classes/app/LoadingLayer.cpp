#include "app/LoadingLayer.h"

#include "home/HomeManager.h"
#include "net/CloudStorageManager.h"
#include "net/LeaderboardClient.h"
#include "net/NetworkManager.h"
#include "app/ServerTownPlayers.h"
#include "app/AchievementWiring.h"
#include "app/GhostWiring.h"
#include "app/GhostRelicWiring.h"
#include "app/StoryWiring.h"
#include "app/LicenceWiring.h"
#include "app/ChanceWiring.h"
#include "app/MiniGameWiring.h"
#include "app/RuneBlockWiring.h"
#include "app/SongVenueWiring.h"
#include "app/TaskWiring.h"
#include "ui/BlackTextLayer.h"
#include "ui/DeviceFunctions.h"
#include "app/GameWiring.h"
#include "app/MainScene.h"
#include "app/SaveUpgrade.h"
#include "battle/BattleRules.h"
#include "battle/VornBuffManager.h"
#include "data/SaveAtLaunch.h"
#include "data/SignDataManage.h"
#include "data/DataController.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/events/VornEventManager.h"
#include "dungeon/runtime/HeroRecords.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "hero/AttributeStoneManager.h"
#include "hero/FashionManager.h"
#include "hero/GamePlayer.h"
#include "hero/HeroManager.h"
#include "hero/HeroUserNode.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "items/GoodsRun.h"
#include "services/AnalyticsManager.h"
#include "services/PublisherReports.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/IapShopDataManage.h"
#include "quests/AchievementManager.h"
#include "quests/LevelRewardManager.h"
#include "state/GameController.h"
#include "state/GameReset.h"
#include "town/TownsNPCManager.h"
#include "town/TownArrival.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/RecordManager.h"
#include "ui/SoundController.h"
#include "web/PlayerCard.h"
#include "web/WebRequestController.h"
#include "pets/CherubDataManager.h"
#include "pets/PetRun.h"
#include "services/RAVazuDedozav.h"

#include "cocos2d/label/BMFontPages.h"
#include "cocos2d/render/TextureLoader.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <random>

USING_NS_CC;

namespace {

// The opening story shown once on the way to the town.
constexpr const char* kStoryText = "521035";
constexpr const char* kStorySecondText = "521021";
constexpr float kStorySeconds = 1.5f;
constexpr int kStoryZ = 1000;
constexpr int kStoryCoverZ = 999;

const char* const kDungeonSheets[] = {"game_ui_item.plist",       "general_icon_item.plist", "general_icon_skill.plist",
                                      "general_icon_misc.plist",  "game_ui_playerstate.plist",
                                      "general_ui_symbol.plist",  "game_ui_mission.plist"};

constexpr const char* kBackdropSkeleton = "fx_loading";
constexpr const char* kPointSkeleton = "fx_loading_point";
constexpr const char* kTipFont = "font_text_content.fnt";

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

const char* const kTownSheets[] = {"general_ui_btn_package.plist", "shop_sheet.plist", "smithy_sheet.plist",
                                   "warehouse_sheet.plist",        "mission_sheet.plist", "vorn_sheet.plist",
                                   "game_ui_mission.plist",        "box_quality_sheet.plist"};

// Sheets of the next scene, in order.
template <size_t N>
void addSheets(const char* const (&sheets)[N])
{
  for (const char* sheet : sheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

// Leaves the run's copies: every later write goes to the main tables at once.
void closeRunTables()
{
  GameController* game = GameController::getInstance();
  game->setUseTempTable(false);
  game->setWhriteToDb(true);
}

// What the town shows after a run of the mode: the game-over screens and a new daily style.
void markRunOver(int mode, bool finished)
{
  GameController* game = GameController::getInstance();
  if (mode == 2) {
    game->setDreamModeIsSuccessToTown(finished);
    game->setNeedShowDreamModeGameOver(true);
  } else if (mode == 3) {
    DataController::setDailyDungeonStyleIndex(-1);
    game->setNeedShowEndlessModeGameOver(true);
  } else if (mode == 5) {
    DataController::setDailyDungeonStyleIndex(-1);
  }
}

// The run's save at its end: everything but the floor model.
constexpr int kLeaveSave = 3;

// The community service's boards the main descent reports to after a finished run.
constexpr int kMainDescent = 1;
constexpr int kCommunityScoresMode = 1;

// Once a launch in simplified Chinese: the card of a player with a web account is read (the age
// of the start gate), and a card on record is verified again.
void verifyCardOnRecord()
{
  if (GameController::getLanguage() != 1 || DataController::getWebUserID().empty()) return;
  PlayerCard::getInstance()->getPlayerCardInfo(
      [](int status) {
        if (status != 0) return;
        PlayerCard* card = PlayerCard::getInstance();
        card->verifyIdentityInformation(card->getName(), card->getIdCard(), nullptr);
      },
      false);
}

void reportRunScores()
{
  RAVazuDedozav* community = RAVazuDedozav::getInstance();
  AchievementManager* achievements = AchievementManager::getInstance();
  community->reportScore(GamePlayer::kBoardLevel, HeroManager::getInstance()->nowLevel);
  community->reportScore(GamePlayer::kBoardEquipScore, achievements->getAchievement211005Value());
  community->reportScore(GamePlayer::kBoardWealth, achievements->getAchievement212005Value());
}

}  // namespace

void LoadingLayer::addNpcPlayers(const cocos2d::Vector<GamePlayer*>& players)
{
  GameLogic* logic = GameLogic::getInstance();
  logic->clearObjectArray();
  for (GamePlayer* player : players) {
    if (HeroUserNode* node = HeroUserNode::create(player)) logic->addObject(node);
  }
}

void LoadingLayer::loadNpcPlayers()
{
  auto records = NpcPlayers::loadNpcPlayers();
  // Online, the town shows the server's players once they have been fetched, and asks again.
  if (GameController::getInstance()->getOnlineMode() == CloudStorageManager::kLeaderboardMode) {
    if (!ServerTownPlayers::held().empty()) records = ServerTownPlayers::held();
    ServerTownPlayers::request(*NetworkManager::getInstance());
  }
  if (NpcPlayers::shouldInstall(records, GameController::getInstance()->getLocation())) addNpcPlayers(records);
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
  return cocos2d::autoreleaseIfInit(new (std::nothrow) LoadingLayer(), [&](LoadingLayer* object) { return object->init(type); });
}

LoadingLayer::~LoadingLayer() = default;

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

void LoadingLayer::prefetchTextures(TextureLoader& loader)
{
  // Each animation's atlas has one page of its name.
  for (const std::string skeleton : {kBackdropSkeleton, kPointSkeleton}) (void)loader.prefetch(skeleton + ".png");
  std::string tips;
  for (int tipId = kFirstTipId; tipId <= kLastTipId; ++tipId) tips += LocalString::getLocalString(std::to_string(tipId));
  for (const std::string& page : BMFontPages::pathsFor(kTipFont, tips)) (void)loader.prefetch(page);
}

void LoadingLayer::initView()
{
  const Size size = Director::getInstance()->getWinSize();
  if (auto* backdrop = loopingSkeleton(kBackdropSkeleton, Vec2(size.width / 2, size.height / 2))) {
    addChild(backdrop);
  }
  const Vec2 pointPosition(size.width / 2, 220);
  if (auto* point = loopingSkeleton(kPointSkeleton, pointPosition)) {
    addChild(point);
  }
  std::random_device device;
  const unsigned span = static_cast<unsigned>(kLastTipId - kFirstTipId + 1);
  const int tipId = kFirstTipId + static_cast<int>(device() % span);
  auto* tip = Label::createWithBMFont(kTipFont, LocalString::getLocalString(std::to_string(tipId)));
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
  // The launch (type 0) reads no game state: on a fresh save its tables do not exist yet.
  const bool leaving = _loadingType >= 2 && _loadingType <= 4;
  const int mode = leaving ? GameController::getInstance()->getChooseVornMode() : 0;
  if (leaving && mode != 4 && mode != 5) {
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
  // The managers read each other through sources installed before any of them loads.
  GameWiring::install();
  ++_step;
  if (_step == 0) {
    // The engine keeps no frame-animation cache; textures nothing holds go.
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
    prefetchNextScreen();
  }
  const int mode = _loadingType >= 1 && _loadingType <= 4 ? GameController::getInstance()->getChooseVornMode() : 0;
  switch (_loadingType) {
    case 0: runTableSetUp(_step, mode); break;
    case 1: runEnterDungeon(_step, mode); break;
    case 2: runLeaveDungeon(_step, mode, true); break;
    case 3: runLeaveDungeon(_step, mode, false); break;
    case 4:
      // A returning player's level rewards, as the save holds them.
      if (_step == 2 && !DataController::getIsFirstPlayGame()) LevelRewardManager::getInstance()->loadFromDatabase();
      runTownWork(_step, mode);
      break;
    case 5: GameController::getInstance()->removeVornArchivePoint(); break;
    default: break;
  }
  if (_step > 6) {
    unschedule(CC_SCHEDULE_SELECTOR(LoadingLayer::dofunc));
    unschedule(CC_SCHEDULE_SELECTOR(LoadingLayer::selReplaceScene));
    scheduleOnce(CC_SCHEDULE_SELECTOR(LoadingLayer::selReplaceScene), 2.0f);
  }
}

void LoadingLayer::prefetchNextScreen()
{
  if (_loadingType != 0 && _loadingType != 5) return;  // the start screen's
  if (!_textureLoader) {
    _textureLoader = std::make_unique<TextureLoader>(Director::getInstance()->getTextureCache());
  }
  MainScene::prefetchTextures(*_textureLoader);
}

size_t LoadingLayer::getPicturesPending() const
{
  return _textureLoader ? _textureLoader->pending() : 0;
}

void LoadingLayer::runTableSetUp(int step, int /*mode*/)
{
  if (SaveAtLaunch::isUnreadable()) {
    return;  // the start screen asks the player first; nothing touches the file before
  }
  if (step == 1) {
    // A reset a kill interrupted finishes before the save is looked at.
    (void)GameReset::finishPending();
    _firstGame = SaveUpgrade::isFirstGame();
  }
  TaskWiring::tableStep(step);
  if (_firstGame && step >= 1 && step <= 3) {
    SaveUpgrade::createFirstGameTables(step);
  }
  if (step == 4) {
    SaveUpgrade::upgradeFloorTilesBeforeReset(getAppVersion());
  }
  if (step == 5) {
    SaveUpgrade::upgradeSave(getAppVersion());
    // Tables a saved game may still lack, then the town's data read.
    TaskWiring::setUpTable();
    SignDataManage::getInstance()->initTable();
    goodsrun::openTables();
    petrun::openTables();
    BattleRules::setUpSaveData();
    TreasureItemManager::getInstance()->initTreasureWingsTable();
    MiniGameWiring::setUpTables();
    StoryWiring::setUpTables();
    // The chosen mode's event lists, read once the save carries the application's version (the
    // game state's table is there from here on).
    VornEventManager::getInstance()->loadEventTable(GameController::getInstance()->getChooseVornMode(), false);
    verifyCardOnRecord();
  }
  if (step == 6) {
    HeroRecords::loadForTown();
    HomeManager::getInstance()->loadFromDatabase();
    (void)RecordManager::loadData(1);
    TownsNPCManager::getInstance()->updateNpcTask(1);
    TaskWiring::loadForTown();
    AchievementWiring::loadForTown();
    LicenceWiring::load();
    RuneBlockWiring::load();
    SongVenueWiring::load();
    ChanceWiring::load();
    GhostWiring::load();
    StoryWiring::loadForTown();
  }
}

void LoadingLayer::runEnterDungeon(int step, int /*mode*/)
{
  GameController* game = GameController::getInstance();
  if (step == 1 || step == 2) {
    game->setLocation(2);
    if (step == 1) GhostWiring::load();
    // A run interrupted by a kill left its copies behind: it resumes instead of starting over.
    GameLogic::getInstance()->prepareDungeon(step);
  }
  if (step == 4) {
    addSheets(kDungeonSheets);
  }
  // The run plays offline: the leaderboard session is closed until the start screen opens it again.
  if (step == 5 && game->getOnlineMode() == CloudStorageManager::kLeaderboardMode) {
    LeaderboardClient::getInstance()->closeConnection();
  }
}

static void clearRunBuffs()
{
  if (!VornBuffManager::getInstance()->clearAll()) cocos2d::log("loading: the buffs of the run were not cleared");
}

void LoadingLayer::runLeaveDungeon(int step, int mode, bool finished)
{
  GameController* game = GameController::getInstance();
  if (step == 1) {
    DataController::setNextVornRewardIDs("");
    // What the managers hold since the last floor change reaches the run's copies before they are
    // taken back or dropped; a run already off its copies is not saved again.
    if (game->getUseTempTable()) (void)GameLogic::getInstance()->reloadAllData(kLeaveSave);
    if (finished) {
      // The boosters taken into the run are used up by it.
      if (!EquipmentManager::getInstance()->clearItemPlusUse()) cocos2d::log("loading: the item pluses in use stay");
      game->copyValuesFromTemp(mode);
      closeRunTables();
    } else {
      game->setSuppressDungeonSave(false);
    }
    // Each manager copies its run tables back (finished runs) or drops the run's changes.
    HeroRecords::leaveRun(mode, finished);
    (void)VornEventManager::getInstance()->leaveRun(mode, finished);
    goodsrun::leaveRun(mode, finished);
    petrun::leaveRun(mode, finished);
    BattleRules::leaveRun(mode, finished);
    TaskWiring::leaveRun();
    AchievementWiring::leaveRun(finished);
    StoryWiring::leaveRun(finished);
    // A lost run's buffs end with it.
    if (!finished) clearRunBuffs();
  }
  // A finished run keeps its copy until step 1 took it back; a lost one drops it here.
  if (step == 2) {
    if (finished) {
      MapManager::getInstance()->clearFloor();
      // The copies are back: the run's buffs end here.
      clearRunBuffs();
    } else {
      DataController::setIsCrash(false);
      game->removeVornArchivePoint();
      closeRunTables();
    }
  }
  if (step == 3) {
    if (!finished) {
      MapManager::getInstance()->clearFloor();
    }
    if (finished && mode == kMainDescent && game->getOnlineMode() == kCommunityScoresMode) {
      reportRunScores();
    }
    markRunOver(mode, finished);
    GhostWiring::runEnded(mode);
    GameLogic::getInstance()->finishRun();
    if (finished) {
      // The bag is the player's own again: the explorer's goods go there. A lost run pays nothing.
      GameLogic::getInstance()->grantExplorerReward();
      game->setIsRunEnded(true);
      DataController::setIsCrash(false);
      game->removeVornArchivePoint();
    }
  }
  if (step == 4 || step == 5) {
    runTownWork(step, mode);
  }
}

void LoadingLayer::runTownWork(int step, int mode)
{
  GameController* game = GameController::getInstance();
  if (step == 4) {
    game->setLocation(3);
    GameLogic::getInstance()->useMainTables();
  }
  if (step == 5) {
    GameLogic::getInstance()->restoreWriteThrough();
    addSheets(kTownSheets);
    if (mode == 1 && _loadingType == 2) {
      CloudStorageManager::getInstance()->saveCurrentPlayer(nullptr);
    }
    WebRequestController* web = WebRequestController::getInstance();
    web->httpRequestMainProfile();
    web->httpRequestActivity(nullptr);
    // The events as the run left them on the main table (a lost run's changes are gone).
    VornEventManager::getInstance()->loadFromTable(mode, false);
    IapShopDataManage::getInstance()->getPackList(false);
    // What the run or the start changed may bring an NPC's next task or its completion.
    TownsNPCManager::getInstance()->updateNpcTask(_loadingType);
    game->initPlayerMarkId(getDeviceId());
    web->httpRequestPlayerLogin(_loadingType);
    // The hero's records the main tables' step left: the worn costumes, the attribute stones.
    FashionManager::getInstance()->addOwnedEquipmentIds();
    ExploreSupplyManager::getInstance()->loadRowOnce();
    ExploreSupplyManager::getInstance()->refreshSupplyList();
    // A season or a song day may have ended during the run.
    LicenceWiring::loadForTown();
    TaskWiring::loadForTown();
    AchievementWiring::loadForTown();
    if (!CherubDataManager::getInstance()->loadFromDb()) cocos2d::log("loading: the cherubs were not read");
    AttributeStoneManager::getInstance()->loadFromDb();
    SongVenueWiring::load();
    RuneBlockWiring::load();
    GhostRelicWiring::load();
    // The buffs as the table keeps them (an ended run left none).
    VornBuffManager::getInstance()->loadFromTable();
    game->updateCrossDaysLocalData();
  }
}

void LoadingLayer::goToTown(int mode)
{
  // Ghost-island runs end in the island's own dungeon, through a second loading screen.
  if (_loadingType != 8 && (mode == 4 || mode == 5)) {
    GameController* game = GameController::getInstance();
    game->setCurrentFloor(200000);
    MapManager::getInstance()->clearFloor();
    AnalyticsManager::getInstance()->onModeStart();
    game->setChooseVornMode(mode);
    Director::getInstance()->replaceScene(LoadingLayer::createScene(9));
    return;
  }
  Scene* scene = TownsRootLayer::createScene();
  if (!scene) return;
  if (auto* town = dynamic_cast<TownsRootLayer*>(scene->getChildByTag(TownsRootLayer::kTag))) {
    const bool endless = GameController::getInstance()->getNeedShowEndlessModeGameOver();
    town->showPage((mode == 1 || mode == 3) ? (endless ? 5 : 3) : 0);
  }
  Director::getInstance()->replaceScene(scene);
}

namespace {

// A town that did not start leaves the loading screen up.
void enterTown()
{
  if (Scene* town = TownsRootLayer::createScene()) Director::getInstance()->replaceScene(town);
}

}  // namespace

void LoadingLayer::goToTownAfterStory()
{
  if (!DataController::getNeedShowBlackText()) {
    enterTown();
    return;
  }
  // The opening story once, then the town behind a black cover.
  auto* story = BlackTextLayer::create(
      [this](bool) {
        addChild(LayerColor::create(Color4B(0, 0, 0, 255)), kStoryCoverZ);
        enterTown();
      },
      kStoryText, kStorySecondText, true, false, kStorySeconds);
  if (story) addChild(story, kStoryZ);
  DataController::setNeedShowBlackText(false);
  if (!story) enterTown();
}

void LoadingLayer::selReplaceScene(float /*dt*/)
{
  Director* director = Director::getInstance();
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  // Callbacks of the screens left behind are not called into the next scene.
  RAVazuDedozav::getInstance()->clearCallback();
  CloudStorageManager::getInstance()->clearPendingCallback();
  game->setIsBarFloor(_loadingType == 7);
  ZevuziDodOrazeru::getInstance()->inBar = _loadingType == 7;
  game->setIsSpecialFloor(_loadingType == 9);
  switch (_loadingType) {
    case 0:
    case 5:
      PublisherReports::pelmoraReportLeaveGame();
      director->replaceScene(MainScene::createScene());
      break;
    case 1:
      game->setIsRunEnded(false);
      AnalyticsManager::getInstance()->onEnterDungeon();
      director->replaceScene(GameLayer::createScene());
      break;
    case 2:
    case 3:
      TownArrival::setBackFromRun(true);
      goToTown(mode);
      break;
    case 8: goToTown(mode); break;
    case 4: goToTownAfterStory(); break;
    case 7:
    case 9:
      SoundController::StopBGM();
      if (_loadingType == 7) {
        RecordManager::getInstance()->playSceneMusic(RecordManager::kTavern, false);
      } else {
        RecordManager::getInstance()->playRecordMusic(RecordManager::kGhostIslandRecord);
      }
      game->setIsRunEnded(false);
      director->replaceScene(GameLayer::createScene());
      if (_loadingType == 9) GhostWiring::arrivedOnIsland();
      break;
    default: break;
  }
}
