/*
 * Builds the town and runs what happens on arriving there. In the camp, init makes the ring of
 * buildings, the sky, the hero and the pet; over a hub map it makes an empty ring node, the
 * buttons and the money banner. Once the scene's transition ends, runArrival gathers the state
 * into facts, lets TownArrival plan the steps and carries them out in order. The current layer is
 * held in a static pointer, which several delayed callbacks ask for instead of keeping the layer
 * itself. Other modules take part through installed functions for notices, ghost rewards and the
 * fish pond.
 */
#include "town/TownsRootLayer.h"

#include "actors/ActorDeeds.h"
#include "actors/Hero.h"
#include "bag/BagRootLayer.h"
#include "battle/BuffLayer.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/events/VornEventManager.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/WeatherSystemManager.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "services/EventAnalytics.h"
#include "services/UPManager.h"
#include "services/GiveAMarkUtil.h"
#include "services/RAVazuDedozav.h"
#include "services/ShareManager.h"
#include "shop/PayStatusLayer.h"
#include "state/GameController.h"
#include "town/TownArrival.h"
#include "town/TownScreens.h"
#include "town/WealthStatusLayer.h"
#include "town/TownsNPCManager.h"
#include "town/TownsVornLayer.h"
#include "ui/BillhintLayer.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/PlayTimePaper.h"
#include "ui/RecordManager.h"
#include "ui/SceneRoute.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

TownsRootLayer* TownsRootLayer::_instance = nullptr;

namespace {

using Kind = TownsBuildingLayer::Kind;

constexpr int kBillHintZ = 100;
constexpr int kNormalMode = 1;

// Sheets the town's frames come from.
const char* const kSheets[] = {"general_ui_btn_package.plist", "ui_fish.plist", "ui_task.plist", "ui_mailbox.plist",
                               "ui_stageselect_sheet.plist", "camp_general_right_btn.plist", "comic.plist",
                               "signin_ui.plist", "ui_angel_icon.plist",
                               // The fish pond and pier button's own frames.
                               "ui_fish_arrow.plist"};


// Ring sectors 1-5 and the order they are added to the ring.
const Kind kSectorKinds[] = {Kind::Vorn, Kind::Shop, Kind::Smithy, Kind::Warehouse, Kind::Mission, Kind::InfiniteVorn};
const Kind kAddOrder[] = {Kind::Shop, Kind::Warehouse, Kind::Mission, Kind::Smithy, Kind::InfiniteVorn};
// The buildings made after the smithy and the gate, in their order.
const Kind kBuildOrder[] = {Kind::Mission, Kind::Warehouse, Kind::Shop, Kind::InfiniteVorn};

// The position in kSectorKinds is the sector, so Smithy, third in the table, gets 2. A kind that
// is not in the table, such as DreamVorn, falls back to 0, the sector of the normal gate.
int sectorOf(Kind kind)
{
  for (int sector = 0; sector < TownRing::kBuildings; ++sector) {
    if (kSectorKinds[sector] == kind) return sector;
  }
  return 0;
}

TownsRootLayer::ArrivalNotices& arrivalNotices()
{
  // Created at the first call, so notices can be installed before any town layer exists, and they
  // outlast each layer.
  static TownsRootLayer::ArrivalNotices notices;
  return notices;
}

void runNotice(const std::function<void()>& notice, const char* what)
{
  if (notice) {
    notice();
  } else {
    log("town: no %s was installed; the arrival goes on without it", what);
  }
}

}  // namespace

void TownsRootLayer::setArrivalNotices(ArrivalNotices notices) { arrivalNotices() = std::move(notices); }

TownsRootLayer* TownsRootLayer::getInstance()
{
  return _instance;
}

DungeonNotesPanel* TownsRootLayer::getTaskNote() const
{
  return _wealth ? _wealth->getTaskNote() : nullptr;
}

Scene* TownsRootLayer::createScene()
{
  Scene* scene = Scene::create();
  auto* layer = TownsRootLayer::create();
  if (!layer) {
    cocos2d::log("town: error, the town layer did not start");
    return nullptr;
  }
  layer->setTag(kTag);
  scene->addChild(layer);
  return scene;
}

// Undoes what the layer registered outside its own node tree: the static pointer, the hero in
// GameLogic, the location and the custom event listeners.
TownsRootLayer::~TownsRootLayer()
{
  // On a scene change the next town may be built before this one is destroyed. The pointer is then
  // already the new layer's and must stay.
  if (_instance == this) _instance = nullptr;
  unscheduleAllCallbacks();
  // Only the camp put a hero into GameLogic, so only the camp takes one out.
  if (_campRole) GameLogic::getInstance()->removeHero();
  GameController::getInstance()->setLocation(3);
  // The other players' nodes go with the town; the next loading to a town draws them again.
  GameLogic::getInstance()->clearObjectArray();
  // Custom listeners have a fixed priority and are not tied to a node, so they would go on calling
  // into the destroyed layer. The touch listener of init follows the scene graph and goes with the
  // node. Listeners that were not created in this role are null and skipped.
  for (EventListenerCustom* listener :
       {_exitFishListener, _petBagListener, _petWarListener, _guidepostListener, _weatherListener, _bagGuideListener,
        _dockUnlockListener}) {
    if (listener) _eventDispatcher->removeEventListener(listener);
  }
}

TownsRootLayer::TownsRootLayer() { RAVazuDedozav::getInstance()->refresh(false); }

bool TownsRootLayer::init()
{
  if (!BaseLayer::init()) return false;
  RAVazuDedozav::getInstance()->refresh(false);
  _LAYER_ID = "TownsRootLayer";
  setName("TownsRootLayer");
  // Set before the views are built, so code that asks for the town while init is still running
  // finds it.
  _instance = this;
  GameController* game = GameController::getInstance();
  game->setLocation(1);
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  // Over a hub map (the tavern's, the ghost island's) the layer only carries the town's buttons.
  _campRole = !game->getIsBarFloor() && !game->getIsSpecialFloor();

  // The ring node exists in both roles, but over a hub map it stays empty: no buildings, sky, hero
  // or walk update.
  if (_campRole) {
    createView();
    // The outer schedule fires once, with no repeat and no delay, and then starts the sky update
    // that runs every frame. The blending thus begins one tick after init.
    schedule([this](float) { schedule([this](float dt) { updateSkyOpacity(dt); }, "updateSkyBlend"); }, 0, 0, 0,
             "startSkyBlend");
    schedule([this](float dt) { updateWalk(dt); }, "updateWalk");
    createFishMenu();
  } else if (!_wheel) {
    _wheel = Node::create();
    addChild(_wheel);
  }
  createBagMenu();
  createPetsMenu();
  createRightTopNode();
  signActivityNode();

  auto* touches = EventListenerTouchOneByOne::create();
  // Touches are watched but not swallowed, so listeners further down still receive the touch that
  // may turn the ring.
  touches->setSwallowTouches(false);
  touches->onTouchBegan = [this](Touch* touch, Event*) { return ringTouchBegan(touch->getLocation()); };
  touches->onTouchMoved = [this](Touch* touch, Event*) { ringTouchMoved(touch->getLocation()); };
  touches->onTouchEnded = [this](Touch*, Event*) { ringTouchEnded(); };
  touches->onTouchCancelled = [this](Touch*, Event*) { ringTouchEnded(); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  _exitFishListener = _eventDispatcher->addCustomEventListener("EXIT_FISH_EVENT_LAYER", [this](EventCustom*) { exitFishPond(); });
  _petBagListener = _eventDispatcher->addCustomEventListener("CREATE_PET_BAG", [this](EventCustom*) { onPetFeatureUnlocked(); });
  _dockUnlockListener = _eventDispatcher->addCustomEventListener(kDockUnlockEvent, [this](EventCustom*) { playDockUnlock(); });
  _petWarListener = _eventDispatcher->addCustomEventListener(PetManager::kRefreshGoToWarEvent, [this](EventCustom*) {
    // Empties the holder but keeps it, so the next pet takes over the turn the holder already has.
    if (_petPivot) _petPivot->removeAllChildren();
    createTownPet();
  });
  // The video counters start their day before anything of the town asks them.
  (void)UPManager::getInstance();

  if (_campRole) {
    // Needs the ring from createView, since the hero's and pet's holders are hung on it.
    createHero();
    SoundController::StopBGM();
    RecordManager::getInstance()->playSceneMusic(RecordManager::kTown, false);
  }

  const Size size = Director::getInstance()->getWinSize();
  const int mode = game->getChooseVornMode();
  // The money banner of the chosen mode.
  if ((_wealth = WealthStatusLayer::create(mode))) {
    _wealth->setName("TownWealth");
    addChild(_wealth, kHudZ);
    // createView asked for this too, but the banner did not exist then and the call returned
    // early. This is the call that first takes effect.
    keepNotesAboveGate();
  }
  if (_campRole && mode == 1 && !DataController::getIsDoneTheSlideGuide()) {
    if (auto* guide = spine::SkeletonAnimation::createWithFile("fx_guide_slide.json", "fx_guide_slide.atlas", 1)) {
      guide->setAnimation(0, "animation", true);
      guide->setPosition(size.width / 2, 180);
      guide->setName("SlideGuide");
      _slideGuide = guide;
      addChild(guide, kHudZ);
    }
  }
  showGameOverScreens();

  if (_campRole) {
    // The frame must already be in the cache, which is why the sheets are loaded at the start of
    // init.
    _taskArrow = Sprite::createWithSpriteFrameName("ui_task_arrow.png");
    _taskArrow->setName("TaskArrow");
    _taskArrow->setVisible(false);
    addChild(_taskArrow, kHudZ);
    _guidepostListener =
        _eventDispatcher->addCustomEventListener("UPDATE_TASK_GUIDEPOST", [this](EventCustom*) { updateGuidepost(); });
    // The first guidepost update is sent 0.1 seconds after the layer starts running, as an event,
    // so that other listeners of that name hear it as well.
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                 _eventDispatcher->dispatchCustomEvent("UPDATE_TASK_GUIDEPOST");
                               }),
                               nullptr));
    _weatherListener = _eventDispatcher->addCustomEventListener(WeatherSystemManager::kChangeEvent,
                                                                [this](EventCustom*) {
                                                                  // A hub map keeps the sky it was entered with.
                                                                  if (!ZevuziDodOrazeru::getInstance()->inBar &&
                                                                      !GameController::getInstance()->getIsSpecialFloor()) {
                                                                    changeSkyOfWeather();
                                                                  }
                                                                });
  }
  // The play-time note of the screen before does not stay over the town.
  if (Scene* running = Director::getInstance()->getRunningScene()) {
    if (Node* paper = running->getChildByName(PlayTimePaper::kName)) paper->removeFromParentAndCleanup(true);
  }
  return true;
}

// Makes the buildings in one order and adds them to the ring in another. A building that could not
// be made is logged and leaves its slot empty, and the town is built without it.
void TownsRootLayer::createView()
{
  const int mode = GameController::getInstance()->getChooseVornMode();
  const Size size = Director::getInstance()->getWinSize();
  _wheel = Node::create();
  _wheel->setName("TownRing");
  _wheel->setPosition(size.width / 2, kRingY);
  addChild(_wheel, 2);
  // Passed by reference into build, which runs only inside this method; each building gets the
  // handler through create.
  const auto onClick = [this](Kind kind, const std::string& bound) { onBuildingClick(kind, bound); };
  const auto build = [this, &onClick](Kind kind) {
    TownsBuildingLayer* building = TownsBuildingLayer::create(kind, onClick);
    if (!building) {
      cocos2d::log("town: error, the %s building was not made", TownsBuildingLayer::specOf(kind).layerName);
      return;
    }
    building->setAnchorPoint(Vec2::ZERO);
    // The turn is the sector times kStep, so the smithy in sector 2 stands two steps round from
    // the gate, which has no turn.
    building->setRotation(static_cast<float>(TownRing::kStep * sectorOf(kind)));
    _buildings[static_cast<int>(kind)] = building;
  };
  build(Kind::Smithy);
  // The gate is added to the ring at once and at a lower order than the buildings, so it is not
  // part of the loop over kAddOrder.
  createVornScene(mode, false);
  for (Kind kind : kBuildOrder) build(kind);
  // The purchases still waiting to be restored, at the right edge.
  auto* billHint = BillhintLayer::create([] {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (PayStatusLayer* status = scene ? PayStatusLayer::create() : nullptr) scene->addChild(status, kHudZ);
  });
  if (const FishPondSource& fishing = fishPond(); fishing.lake) _fishLake = fishing.lake();
  // Nodes of equal order are drawn in the order they were added. kAddOrder therefore decides which
  // building covers its neighbour, and the lake, added last at the same order, lies over them.
  for (Kind kind : kAddOrder) {
    if (TownsBuildingLayer* building = _buildings[static_cast<int>(kind)]) _wheel->addChild(building, 2);
  }
  if (_fishLake) _wheel->addChild(_fishLake, 2);
  buildSky(_ring.index());
  if (billHint) {
    billHint->setName("TownBillHint");
    addChild(billHint, kBillHintZ);
  }
}

// Made on the first request and then reused. topGap is the strip above the safe area: with a
// window 1136 high and a safe area from 34 with height 1058, it is 1136 - 1092 = 44. A safe area
// without height counts as no gap.
BuffLayer* TownsRootLayer::getHeroBuffBar()
{
  if (!_heroBuffBar) {
    const Size win = Director::getInstance()->getWinSize();
    const Rect safe = Director::getInstance()->getSafeAreaRect();
    const float topGap = safe.size.height > 0.0f ? win.height - (safe.origin.y + safe.size.height) : 0.0f;
    _heroBuffBar = BuffLayer::create(Size(kHeroBuffBarWidth, 0.0f), BuffLayer::kRightAligned);
    _heroBuffBar->setPosition(win.width - kHeroBuffBarWidth - kHeroBuffBarRightGap, win.height - kHeroBuffBarTopGap - topGap);
    addChild(_heroBuffBar, kHeroBuffBarZ);
  }
  return _heroBuffBar;
}

// Places the display hero on a holder at the ring's centre. The hero stands kHeroY above that
// centre, so turning the holder walks the hero along the ring. Without a hero there is no holder,
// and createTownPet then does nothing.
void TownsRootLayer::createHero()
{
  Hero* hero = Hero::createForDisplay(ZevuziDodOrazeru::getInstance()->getSetOffRace(), 1.2f);
  if (!hero) return;
  GameLogic::getInstance()->setHero(hero);
  _hero = hero;
  hero->setName("TownHero");
  hero->initSide(false, true);
  hero->refreshUseData();
  hero->runTownIdle();
  hero->reloadEquipSkills();
  hero->setPosition(0, kHeroY);
  hero->updateAttributes(false);
  hero->updateEquipView(EquipmentManager::getInstance()->getGoodsVec(1001));
  HeroManager* heroes = HeroManager::getInstance();
  hero->setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
  _heroPivot = Node::create();
  _heroPivot->setName("HeroPivot");
  _heroPivot->addChild(hero);
  // Comes after _heroPivot is made, because the pet's turn is taken from it, and before that
  // holder joins the ring. Both holders have the same order, so the hero is drawn over a pet
  // placed here.
  createTownPet();
  _wheel->addChild(_heroPivot, static_cast<int>(kHudZ - kHeroY));
  schedule([this](float dt) { updateIdle(dt); }, "updateIdle");
}

// Can be called again at any time: it reuses the holder and moves the battle pet into it if
// needed. Over a hub map the hero's holder is missing and the call returns.
void TownsRootLayer::createTownPet()
{
  if (!_wheel || !_heroPivot) return;
  PetManager* pets = PetManager::getInstance();
  pets->setBattlePetEnabled(true);
  Pet* pet = pets->getBattlePet();
  if (!pet) return;
  pet->updatePetData();
  pet->refreshSkins();
  pets->setSelectPetId(pet->getPetId());
  pet->setScale(PetManager::companionScale(pet->getPetId()));
  if (!_petPivot) {
    _petPivot = Node::create();
    _petPivot->setName("PetPivot");
    _wheel->addChild(_petPivot, static_cast<int>(kHudZ - kHeroY));
  }
  // Leaving the old parent can drop the last reference to the pet, so retain and release hold it
  // through the move. Passing false keeps its actions and schedules.
  if (pet->getParent() != _petPivot) {
    pet->retain();
    pet->removeFromParentAndCleanup(false);
    _petPivot->addChild(pet);
    pet->release();
  }
  pet->setPosition(0, kHeroY);
  // A pet placed again keeps the holder's turn.
  if (_petPivot->getRotation() == 0) _petPivot->setRotation(_heroPivot->getRotation() - kPetLag);
  pet->setDirection(2);
  pet->resumeIdle();
}

// Runs the gate's upgrade show under a lock view. The checks come before the lock, so without a
// normal gate, as in the dream's town, nothing is locked. The second callback lifts the lock.
void TownsRootLayer::playDockUnlock()
{
  auto* gate = dynamic_cast<TownsVornLayer*>(_buildings[static_cast<int>(Kind::Vorn)]);
  if (!gate) return;
  GameController::getInstance()->showLockView(true, true);
  gate->playUpgrade([gate] { gate->animDefault(); },
                    [] {
                      GameController::getInstance()->removeLockView();
                      // The town is looked up again because the show takes time and the layer may
                      // have been left meanwhile.
                      TownsRootLayer* town = TownsRootLayer::getInstance();
                      if (town && TownsBaseLayer::homeLooks().dockHouseUnlocked) town->openDockEvent();
                    });
}

// Adds the pets button, shows it after the light's animation and brings the pet into the town. If
// there is no light or no animation the button appears at once, so it cannot stay hidden for want
// of an asset.
void TownsRootLayer::onPetFeatureUnlocked()
{
  createPetsMenu();
  Scene* scene = Director::getInstance()->getRunningScene();
  if (_petsMenu && scene) {
    _petsMenu->setVisible(false);
    // Shows the button and points the guide at it; the light calls it once its show is over.
    const auto reveal = [] {
      TownsRootLayer* town = TownsRootLayer::getInstance();
      if (!town || !town->_petsMenu) return;
      town->_petsMenu->setVisible(true);
      if (!DataController::getIsFinishGuide(kPetsGuide)) {
        GuideHooks::showNoviceGuide(kPetsGuide, town->convertToWorldSpace(town->_petsMenu->getPosition()));
      }
    };
    auto* light = spine::SkeletonAnimation::createWithFile("pets_function_unlocklight.json", "pets_function_unlocklight.atlas", 1);
    spine::spTrackEntry* show = light ? light->setAnimation(0, "showup", false) : nullptr;
    if (show) {
      light->setName("PetsUnlockLight");
      light->setPosition(convertToWorldSpace(_petsMenu->getPosition()));
      light->setTrackCompleteListener(show, [light, reveal](int, int) {
        // The light is removed by an action on a later step, because this listener is called while
        // the skeleton is still updating its tracks, and removing it here could destroy it in the
        // middle of that.
        light->runAction(CallFunc::create([light, reveal] {
          reveal();
          light->removeFromParent();
        }));
      });
      scene->addChild(light, kHudZ);
    } else {
      log("town: the pets' unlock light is missing; the button shows at once");
      reveal();
    }
  }
  createTownPet();
}

// Swaps the gate to fit the mode. A wanted gate that already stands is kept, so a call with an
// unchanged mode builds nothing new.
void TownsRootLayer::createVornScene(int mode, bool withEffect)
{
  if (!_wheel) return;
  const auto onClick = [this](Kind kind, const std::string& bound) { onBuildingClick(kind, bound); };
  // Modes 1, 3, 4 and 5 use the normal gate. Every other number, 2 among them, gets the dream
  // gate.
  const bool dream = !(mode == 1 || mode == 3 || mode == 4 || mode == 5);
  const Kind wanted = dream ? Kind::DreamVorn : Kind::Vorn;
  const Kind other = dream ? Kind::Vorn : Kind::DreamVorn;
  // No other player walks the dream's town.
  if (dream) setPlayerNodesVisible(false);
  if (dream && _slideGuide) {
    _slideGuide->removeFromParent();
    _slideGuide = nullptr;
  }
  if (!_buildings[static_cast<int>(wanted)]) {
    if (TownsBuildingLayer* gate = TownsBuildingLayer::create(wanted, onClick)) {
      gate->setAnchorPoint(Vec2::ZERO);
      gate->setRotation(0);
      gate->animBeginDuring();
      // The buildings are at order 2, so the dream gate stands in front of them and the normal
      // gate behind.
      _wheel->addChild(gate, dream ? 3 : 1);
      _buildings[static_cast<int>(wanted)] = gate;
    }
  }
  if (TownsBuildingLayer* old = _buildings[static_cast<int>(other)]) {
    old->removeFromParent();
    // The slot must be cleared with the removal, since getBuilding and the back key handler read
    // the pointers directly.
    _buildings[static_cast<int>(other)] = nullptr;
  }
  if (withEffect) playTranslateEffect();
  if (!dream) setPlayerNodesVisible(true);
  // The two gates can differ in height, so the notes are placed again after each swap.
  keepNotesAboveGate();
}

void TownsRootLayer::keepNotesAboveGate()
{
  if (!_wealth || !_wheel) return;
  TownsBuildingLayer* gate = _buildings[static_cast<int>(Kind::Vorn)];
  if (!gate) gate = _buildings[static_cast<int>(Kind::DreamVorn)];
  // Banner, ring and gate come into being at different times. Each caller may simply try, and the
  // call does nothing until all are there and the gate has a skeleton.
  if (!gate || !gate->getSkeleton()) return;
  // Upright in front of the ring, whatever its turn now: the roof is the skeleton's top.
  const float roof = gate->getPositionY() + gate->getScaleY() * gate->getSkeleton()->getBoundingBox().getMaxY();
  // Only heights and scales enter, not the ring's rotation. A gate at 0 with scale 1 and a
  // skeleton top of 400, in a ring at height 100 with scale 1, gives 500 in the layer, which is
  // then turned into a world height.
  _wealth->keepTaskNoteAbove(convertToWorldSpace(Vec2(0, _wheel->getPositionY() + _wheel->getScaleY() * roof)).y);
}

void TownsRootLayer::playTranslateEffect()
{
  const Size size = Director::getInstance()->getWinSize();
  if (auto* effect = spine::SkeletonAnimation::createWithFile("fx_translate.json", "fx_translate.atlas", 1)) {
    effect->setName("TownTranslateEffect");
    effect->setPosition(size.width / 2, kRingY);
    auto* blocker = EventListenerTouchOneByOne::create();
    // Swallows every touch that reaches it while the effect is on screen. The listener belongs to
    // the effect node, so input returns by itself when the effect is removed.
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](Touch*, Event*) { return true; };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(blocker, effect);
    if (spine::spTrackEntry* entry = effect->setAnimation(1, "disappear_1", false)) {
      effect->setTrackCompleteListener(entry, [effect](int, int) {
        effect->runAction(CallFunc::create([effect] { effect->removeFromParent(); }));
      });
    } else {
      // Without the animation no completion would ever come, and the blocker would hold the
      // touches for good. The action waits until the effect has been added below.
      effect->runAction(CallFunc::create([effect] { effect->removeFromParent(); }));
    }
    addChild(effect, kHudZ);
  }
}

// Null if the building could not be made, and for whichever of the two gates is not standing now.
TownsBuildingLayer* TownsRootLayer::getBuilding(Kind kind) const
{
  return _buildings[static_cast<int>(kind)];
}

// Shared by all buildings; bound names the touched box. Only bound_1 of a gate enters the dungeon,
// and bound_2 of the mission building opens the tasks while its other boxes open the mission
// screen.
void TownsRootLayer::onBuildingClick(Kind kind, const std::string& bound)
{
  SoundController::PlaySoundWithType(140);
  switch (kind) {
    case Kind::Vorn:
    case Kind::DreamVorn:
      if (bound == "bound_1") enterDungeon();
      break;
    case Kind::Shop: TownScreens::open(TownScreen::ShopStreet); break;
    case Kind::Smithy: TownScreens::open(TownScreen::Smithy); break;
    case Kind::Warehouse: TownScreens::open(TownScreen::Warehouse); break;
    case Kind::Mission: TownScreens::open(bound == "bound_2" ? TownScreen::Tasks : TownScreen::Mission); break;
    case Kind::InfiniteVorn: break;  // the crack acts on its own boxes
  }
}

void TownsRootLayer::showPage(int page)
{
  // Pages are ring sectors counted from 0, and a number outside the ring is ignored.
  if (page >= 0 && page < TownRing::kBuildings) setBuildingIndex(page);
}

void TownsRootLayer::enterDungeon()
{
  SoundController::PlaySoundWithType(140);
  setLeaving(true);
  SceneRoute::goToLoading(SceneRoute::kEnterRun);
}

void TownsRootLayer::onKeyPressed(EventKeyboard::KeyCode keyCode, Event* /*event*/)
{
  log("TownsRootLayer Key with onKeyPressed %d pressed, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
}

// The back key goes to the first taker: an open dialog, then a building's pop-up, and only then
// the question about leaving. Confirming it loads the start; the other button has no action of its
// own.
void TownsRootLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* /*event*/)
{
  log("TownsRootLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
  // A dialog already open keeps the key: no question is stacked on another.
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (dynamic_cast<TipsLayer*>(child)) return;
  }
  // A building's pop-up menu is the top screen: the key closes it alone.
  for (TownsBuildingLayer* building : _buildings) {
    // closePopupForBackKey reports whether it closed something, so the loop ends at the first
    // building that used the key.
    if (building && building->closePopupForBackKey()) return;
  }
  TipsLayer* ask = TipsLayer::createNormal(
      LocalString::getLocalString("700101"), "",
      [] { SceneRoute::goToLoading(SceneRoute::kBackToStart); }, nullptr, "CENTER");
  if (!ask) return;
  ask->setName("TownExitQuestion");
  ask->show();
}

// Called from init, before the arrival steps. TownArrival decides from the mode, the pending flags
// and the difficulties what is due.
void TownsRootLayer::showGameOverScreens()
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  const TownArrival::GameOver over = TownArrival::gameOver(
      mode, game->getNeedShowDreamModeGameOver(), game->getNeedShowEndlessModeGameOver(),
      DataController::getEndlessDifficulty(), DataController::getEndlessAchievementsDifficulty(),
      DataController::getIsKillBoss());
  if (over.raiseEndlessDifficulty) {
    DataController::setEndlessAchievementsDifficulty(DataController::getEndlessDifficulty());
    // The endless difficulty is one of the facts the NPC tasks are tested against, so raising it
    // may complete or offer a mission.
    TownsNPCManager::getInstance()->updateNpcTask(2);
  }
  if (over.dream || over.endless) TownScreens::open(TownScreen::GameOver);
}

// Can run more than once for the same layer, for example when a scene pushed over the town is
// popped. runArrival tells the first time from later ones by _arrivalDone.
void TownsRootLayer::onEnterTransitionDidFinish()
{
  BaseLayer::onEnterTransitionDidFinish();
  runArrival();
}

namespace {

std::function<void(int, bool)>& ghostRewards()
{
  static std::function<void(int, bool)> settle;
  return settle;
}

}  // namespace

void TownsRootLayer::setGhostRewards(std::function<void(int mode, bool recovery)> settle) { ghostRewards() = std::move(settle); }

// Collects everything the plan depends on first and acts afterwards, so a step that changes the
// state does not alter which later steps run.
void TownsRootLayer::runArrival()
{
  GameController* game = GameController::getInstance();
  TownArrival::Facts facts;
  facts.firstArrival = !_arrivalDone;
  facts.barRun = game->getIsBarFloor();
  facts.ghostIsland = game->getIsSpecialFloor();
  facts.crashed = DataController::getIsCrash();
  facts.mode = game->getChooseVornMode();
  facts.heroLevel = HeroManager::getInstance()->nowLevel;
  facts.totalMaxFloor = GameController::getInstance()->getCompleteMaxVornLevel();
  facts.tetrisUnlocked = game->getUnlockTetris();
  facts.bagGuideDone = DataController::getIsFinishGuide(kBagOptionGuide);
  facts.payFailureMark = DataController::getPaysuccess();
  facts.petUnlocked = game->getUnlockPet();
  facts.announcementSwitchedOff = DataController::getOnlineAnnouncement();
  facts.backFromRun = TownArrival::isBackFromRun();
  facts.ratingSwitch = WebRequestController::getInstance()->getSwitches().rate;
  facts.ratingGiven = game->getIsGotGiveCommentFlag();
  facts.ratingNewDay = DataController::isLaterUtcDay(game->getGiveCommentTime(), DataController::getNetworkTime());
  // Cleared only after the facts have copied it, and only on the first arrival, so one return from
  // a run is counted once.
  if (!_arrivalDone && facts.backFromRun) TownArrival::setBackFromRun(false);
  // Set after firstArrival was read and before the steps run, so a repeated arrival does not count
  // as the first.
  _arrivalDone = true;
  for (TownArrival::Step step : TownArrival::plan(facts)) {
    switch (step) {
      case TownArrival::Step::ActivityBuffs: applyActivityBuffs(); break;
      case TownArrival::Step::RatingPrompt: showRatingPrompt(); break;
      case TownArrival::Step::VersionCheck: runNotice(arrivalNotices().versionCheck, "the version check"); break;
      case TownArrival::Step::UnlockTetris: TownsNPCManager::getInstance()->unlockFunction(UNLOCK_TETRIS); break;
      case TownArrival::Step::CrashDialog:
        // The question waits 0.1 seconds. As an action of this layer it is dropped if the layer
        // goes before then.
        runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { showCrashDialog(); }), nullptr));
        break;
      case TownArrival::Step::BuffBar: VornBuffManager::getInstance()->showBuffBar(); break;
      case TownArrival::Step::PlaceNpcs:
        // The other players join the ring on the next frame.
        if (_campRole) scheduleOnce([this](float) { addPlayerNodes(); }, 0, "addNpcsToRing");
        break;
      case TownArrival::Step::HeroLevelAchievement: ActorDeeds::get().heroLevelReached(TownArrival::kAchievementLevel); break;
      case TownArrival::Step::PetsNotice:
        // The opener shows the board only while its notice is due at the server's time.
        if (TownScreens::hasOpener(TownScreen::PetsNotice)) TownScreens::open(TownScreen::PetsNotice);
        break;
      case TownArrival::Step::ViolationTips: runNotice(arrivalNotices().violationTips, "the damaged-data notice"); break;
      case TownArrival::Step::IdentityCheck: runNotice(arrivalNotices().identityCheck, "the identity check"); break;
      case TownArrival::Step::MinorPlayTime: runNotice(arrivalNotices().minorPlayTime, "the play-time note"); break;
      case TownArrival::Step::BagGuideDialog: {
        TipsLayer* ask = TipsLayer::createNormal(
            LocalString::getLocalString(std::to_string(kBagOptionText)), "",
            [] {
              // The tab has to be chosen before the bag is opened. Refusing resets the choice and
              // marks the guide as finished; accepting leaves that mark unset here.
              BagRootLayer::setOpenOnOptionTab(true);
              if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->openBag();
            },
            [] {
              BagRootLayer::setOpenOnOptionTab(false);
              DataController::setIsFinishGuide(kBagOptionGuide, true);
            },
            "CENTER");
        if (ask) {
          ask->setName("TownBagGuideQuestion");
          ask->show();
        }
        break;
      }
      case TownArrival::Step::PayFailureDialog: {
        // The mark is cleared before the note is made, so the failure is announced once even if
        // the note cannot be created.
        DataController::setPaysuccess(false);
        const std::string words = LocalString::getLocalString(std::to_string(kPayFailureText));
        if (TipsLayer* note = TipsLayer::createSingle(words, "", nullptr, "CENTER")) {
          note->setName("TownPayFailureNote");
          note->show();
        }
        break;
      }
      case TownArrival::Step::Comics:
        if (TownScreens::hasOpener(TownScreen::Comics)) (void)TownScreens::open(TownScreen::Comics);
        break;
      case TownArrival::Step::GhostComics:
        if (TownScreens::hasOpener(TownScreen::GhostComics)) (void)TownScreens::open(TownScreen::GhostComics);
        break;
      case TownArrival::Step::MailLetter: checkMailNeedToView(); break;
      case TownArrival::Step::GhostRewards:
        // The false says that this is a regular arrival; the crash dialog passes true when the
        // player gives up the lost run.
        if (ghostRewards()) ghostRewards()(facts.mode, false);
        break;
      default: break;                              // steps of areas that do not exist yet
    }
  }
}

// Brings both buffs in line with their activities: an open one adds its buff, a closed one removes
// it. With no activity source installed both count as closed. One save at the end covers the two
// changes.
void TownsRootLayer::applyActivityBuffs()
{
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const auto& open = arrivalNotices().activityOpen;
  for (const auto& [activity, buff] : {std::pair{kBuffActivity, kBuffActivityBuff}, std::pair{kBuffActivityTwo, kBuffActivityTwoBuff}}) {
    if (open && open(activity)) {
      buffs->addBuff(buff);
    } else {
      buffs->removeBuff(buff, 0);
    }
  }
  if (!buffs->saveBuffs()) log("town: the activity buffs were not saved");
}

void TownsRootLayer::showRatingPrompt()
{
  // Its rating button opens the store page, and the rating is credited a while later.
  GiveAMarkUtil::getInstance()->showAlertDialog("", LocalString::getLocalString(std::to_string(kRatingText)), "", "",
                                                [] { ShareManager::getInstance()->rewardComment(); });
  GameController* game = GameController::getInstance();
  // Flag and time are set as soon as the prompt is shown, not when the player rates. runArrival
  // reads both back as ratingGiven and ratingNewDay.
  game->setIsGotGiveCommentFlag(true);
  game->setGiveCommentTime(DataController::getNetworkTime());
}

// Asks whether to resume the run that was cut off. The first button loads the run again. The
// second clears what the run left behind, drops the crash mark and then closes the run in the way
// its mode needs.
void TownsRootLayer::showCrashDialog()
{
  TipsLayer* ask = TipsLayer::createNormal(
      LocalString::getLocalString("700008"), "",
      [] {
        // On a special floor the stored floor is cleared before the run is loaded again.
        if (GameController::getInstance()->getIsSpecialFloor()) MapManager::getInstance()->clearFloor();
        SceneRoute::goToLoading(SceneRoute::kEnterRun);
        logUserAction(AnalyticsCodes::kUserActionResumeCrashedRun);
      },
      [] {
        GameController* game = GameController::getInstance();
        // Read once and kept, because the endless branch below sets the chosen mode back to normal
        // while the later checks still need the mode of the lost run.
        const int mode = game->getChooseVornMode();
        DataController::forgetNextVornRewardIDs();
        // A failed cleanup is logged and the next one still runs, so one failure does not leave
        // the rest of the lost run in place.
        if (!EquipmentManager::getInstance()->clearItemPlusUse()) log("town: the boosters of the lost run stay");
        HeroManager::getInstance()->clearSkillAndRunes(mode);
        if (!HeroManager::getInstance()->resetHeroExplorer(mode)) log("town: the explorer of the lost run stays");
        if (!VornEventManager::getInstance()->clearEventTable(mode)) log("town: the events of the lost run stay");
        if (!VornBuffManager::getInstance()->clearAll()) log("town: the buffs of the lost run stay");
        VornBuffManager::getInstance()->showBuffBar();
        // The mark is dropped only after the cleanup, so until then the run still counts as
        // crashed.
        DataController::setIsCrash(false);
        logUserAction(AnalyticsCodes::kUserActionDropCrashedRun);
        if (mode == 2) {
          game->setNeedShowDreamModeGameOver(true);
          game->setDreamModeIsSuccessToTown(false);
        }
        // The screen is opened after the flags above are set, so its opener finds a pending dream
        // that did not succeed.
        if (mode == 2) TownScreens::open(TownScreen::GameOver);
        if (mode == 3) {
          game->setNeedShowEndlessModeGameOver(true);
          if (game->getNeedShowEndlessModeGameOver()) {
            // The lost run still counts its difficulty for the achievements.
            if (DataController::getEndlessAchievementsDifficulty() < DataController::getEndlessDifficulty()) {
              DataController::setEndlessAchievementsDifficulty(DataController::getEndlessDifficulty());
              TownsNPCManager::getInstance()->updateNpcTask(2);
            }
            // The opener looks for the endless mode, then the town is back in the normal one.
            TownScreens::open(TownScreen::GameOver);
            game->setChooseVornMode(kNormalMode);
          }
        }
        // Modes 4 and 5 are settled by the installed function, with true for recovery. Mode 1
        // needs nothing beyond the cleanup above.
        if ((mode == 4 || mode == 5) && ghostRewards()) ghostRewards()(mode, true);
      },
      "CENTER");
  if (!ask) return;
  ask->setName("TownCrashQuestion");
  ask->setShieldBackStatus(true);
  ask->show();
}
