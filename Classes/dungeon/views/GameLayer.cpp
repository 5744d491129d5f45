/*
 * Builds the dungeon screen and runs it from floor to floor. createScene calls myInit, which
 * enters the current floor first and then stacks haze, controls, minimaps, item bar, panels and
 * exit on top. showFloor and showBackground put up the map, its fog and the backdrop, and moveMaps
 * keeps them on the hero's cell. Leaving goes through the exit button, the back key's dialog or
 * the floor switch, and the hero's status together with _switching and _leaving keeps these from
 * overlapping. Dialogs pause the layer by running its exit and enter steps by hand.
 */
#include "dungeon/views/GameLayer.h"

#include "actors/Hero.h"
#include "battle/VornBuffManager.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/model/GameControllerFloorState.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/views/MiniMap.h"

#include "data/DataController.h"
#include "dungeon/views/CameraLayer.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "dungeon/views/ClippedLayer.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/views/GameHazeLayer.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayerForActors.h"
#include "dungeon/views/GameStatusLayer.h"
#include "dungeon/dialogs/DownstairsChoiceLayer.h"
#include "dungeon/events/VornEventManager.h"
#include "dungeon/runtime/DungeonNpcInteractions.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/views/MapBackgroundLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/views/WarShadowLayer.h"
#include "net/ScreenKind.h"
#include "state/GameController.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SceneRoute.h"
#include "ui/SoundController.h"
#include "ui/TopBanners.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"

#include "cocos2d/render/TextureLoader.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>

USING_NS_CC;

namespace {

constexpr const char* kExitSheet = "ui_downstairs.plist";
// Counted in cells and added on each side, so a map of 20 by 30 cells gets a fog grid of 30 by 40
// that starts at cell (-5, -5).
constexpr float kFogMargin = 5;
constexpr float kExitMoveTime = 0.01f;
constexpr int kFirstCheckPointFloor = 2002;
constexpr int kCheckPointGuide = 1000011;
constexpr const char* kCheckPointTextSlot = "text_achievement";
constexpr float kBackgroundFollow = 0.7f;
constexpr float kPlainScrollTime = 0.25f;
constexpr float kShortestScrollTime = 0.000001f;
constexpr int kNoSceneKind = 3;
constexpr float kNotesPanelLeft = -2;

// The three hooks live in function statics, made on first call, so they can be set before any
// layer exists. They start empty, and each is tested before it is called.
GameLayer::OverlayMaker& tavernOverlayMaker()
{
  static GameLayer::OverlayMaker maker;
  return maker;
}

GameLayer::EntryNotice& entryNotice()
{
  static GameLayer::EntryNotice notice;
  return notice;
}

GameLayer::FirstEntryCheck& firstEntryCheck()
{
  static GameLayer::FirstEntryCheck check;
  return check;
}

}  // namespace

GameLayer* GameLayer::s_instance = nullptr;

GameLayer::GameLayer()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kExitSheet);
  FloorPlaceholders::loadSheet();
}

GameLayer::~GameLayer()
{
  // A newer layer may already have taken over both pointers in its own myInit. They are cleared
  // only if they still point here, or the new screen would lose them.
  if (s_instance == this) {
    s_instance = nullptr;
  }
  if (&FightScene::get() == this) {
    FightScene::install(nullptr);
  }
  GameController* game = GameController::getInstance();
  game->setIsBagOpened(false);
  game->setLocation(kNoSceneKind);
  // The handlers capture this layer by raw pointer, so they have to go before it does.
  MapManager::getInstance()->removeFloorEventListener(this);
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kExitSheet);
  VornBuffManager::getInstance()->resetForLayerExit();
  // A floor change the screen never finished keeps what it saved so far.
  if (!GameLogic::getInstance()->endFloorChange()) {
    log("dungeon: the unfinished floor change was not saved");
  }
}

void GameLayer::setTavernOverlayMaker(OverlayMaker maker) { tavernOverlayMaker() = std::move(maker); }

void GameLayer::setEntryNotice(EntryNotice notice) { entryNotice() = std::move(notice); }

void GameLayer::setFirstEntryCheck(FirstEntryCheck check) { firstEntryCheck() = std::move(check); }

void GameLayer::onEnterTransitionDidFinish()
{
  BaseLayer::onEnterTransitionDidFinish();
  // This also runs on each return from a dialog or screen, as the resume methods call it. The flag
  // limits the first-entry check and the touch guide to one time, while the entry notice runs on
  // every pass.
  if (!_hasEntered) {
    _hasEntered = true;
    const GameController* game = GameController::getInstance();
    const bool hub = game->getIsBarFloor() || game->getIsSpecialFloor();
    if (!game->getIsResumedRun() && !hub && firstEntryCheck()) firstEntryCheck()();
    // The tap-to-move guide once the screen is up.
    if (_uiLayer) _uiLayer->translateEnd();
  }
  if (entryNotice()) entryNotice()();
}

void GameLayer::onEnter()
{
  BaseLayer::onEnter();
  // Entering the layer also resumes its children, so a minimap that is hidden has to be put back
  // to sleep each time, or it would go on running actions and taking events unseen.
  if (_bigMiniMap && !_bigMiniMap->isVisible()) _bigMiniMap->pause();
}

Scene* GameLayer::createScene()
{
  auto* layer = new GameLayer();
  if (!layer->myInit()) {
    // The layer has not joined the autorelease pool yet, so it is deleted directly. Doing both
    // would free it twice.
    delete layer;
    // No floor to show: the run goes back to town rather than to an empty screen.
    log("dungeon: the current floor could not be set up");
    return SceneRoute::createLoadingScene(SceneRoute::kFinishedRun);
  }
  layer->autorelease();
  Scene* scene = Scene::create();
  scene->addChild(layer);
  return scene;
}

bool GameLayer::myInit()
{
  if (!BaseLayer::init()) {
    return false;
  }
  // Set before the floor is entered, so that code run by enterCurrentFloor can already find this
  // layer. A failed entry takes it back.
  s_instance = this;
  GameLayerForActors::install();
  _LAYER_ID = "GameLayer";
  setName("GameLayer");
  GameController::getInstance()->setLocation(2);
  GameLogic::getInstance()->installGameState();
  if (!GameLogic::getInstance()->enterCurrentFloor()) {
    s_instance = nullptr;
    return false;
  }
  // Installed only once the floor stands, so the failed path above has no fight scene to undo.
  FightScene::install(this);
  initHazeLayer();
  initUiLayer();
  initBuffBar();
  initMiniMaps();
  // It starts by dropping every handler of this layer.
  setUpEventHandlers();
  // The item bar before the status panel: at the same depth the panel draws over the bar.
  initItemLayer();
  // The hub maps (the tavern, the ghost island's) are walked under the town's buttons, without
  // the dungeon's own controls.
  GameController* game = GameController::getInstance();
  const bool hub = game->getIsBarFloor() || game->getIsSpecialFloor();
  if (!hub) initStatusLayer();
  _cameraLayer = CameraLayer::create();
  addChild(_cameraLayer, kCameraZ);
  const int mode = game->getChooseVornMode();
  // The hub test comes first: the placing below reads the status panel, which was built only
  // outside the hubs. make() may also return null, and then there is no panel.
  if (!hub && showsNotesPanel(mode) && (_notesPanel = DungeonNotesPanel::make())) {
    _notesPanel->setName("NotesTaskVorn");
    // Its header hangs from the bottom of the status panel's gold row, where that panel's touch area
    // begins, on a whole point: the renderer leaves out what lies under its opaque banner, which
    // holds only for edges between pixels.
    _notesPanel->setPosition(kNotesPanelLeft, std::floor(GameStatusLayer::getInstance()->getTouchOrigin().y));
    addChild(_notesPanel, kNotesZ);
  }
  initBillhintLayer();
  setUpExitNode();
  if (mode == kDreamMode) initDreamShadow();
  // The hero enters after the layers, the item bar and the exit node are in place. The argument is
  // false here and true in heroEnterFloor, which follows a floor switch.
  if (Hero* hero = GameLogic::getInstance()->getHero()) {
    hero->enterFloor(false);
  }
  if (hub) {
    // In a hub these are built but hidden, so the code that holds their pointers needs no separate
    // case. Null entries are skipped.
    for (Node* hidden : std::initializer_list<Node*>{_smallMiniMap, _bigMiniMap, _exitNode, _gameItemLayer}) {
      if (hidden) hidden->setVisible(false);
    }
    if (Node* overlay = tavernOverlayMaker() ? tavernOverlayMaker()() : nullptr) addChild(overlay, kTownOverlayZ);
  }
  DungeonNpcInteractions::install();
  return true;
}

Node* GameLayer::initDreamShadow()
{
  auto* shadow = spine::SkeletonAnimation::createWithFile("fx_dreamvorn_shadow.json", "fx_dreamvorn_shadow.atlas", 1.0f);
  if (!shadow) {
    log("dungeon: the dream shadow skeleton is missing");
    return nullptr;
  }
  shadow->setName(kDreamShadowName);
  shadow->setAnimation(0, "idle", true);
  const Size win = Director::getInstance()->getWinSize();
  const bool iPad = isIPadScreen();
  // Drawn for a screen 1136 points high.
  if (!iPad) shadow->setScaleY(win.height / 1136.0f);
  shadow->setPosition(Vec2(win.width / 2, win.height / 2));
  addChild(shadow, kDreamShadowZ);
  if (iPad) {
    shadow->setScaleX(1.2f);
    shadow->setScaleY(0.9014084f);
  }
  return shadow;
}

MapLayer* GameLayer::showFloor(MapData* data)
{
  MapManager* model = MapManager::getInstance();
  // The first floor creates the map inside its holder. Later floors load into the same map layer,
  // so pointers to it and its place in the tree stay good, while the fog is made anew each time.
  if (!_mapLayer) {
    _mapLayer = MapLayer::create(data, model);
    _mapLayer->setName("DungeonMapLayer");
    auto* holder = ClippedLayer::create();
    // The clip is asked for through a function because the visible area can change from frame to
    // frame; visit stores the current one before the children are drawn.
    holder->setClip([this] { return _underBarClip; });
    _mapHolder = holder;
    _mapHolder->setName("DungeonMapHolder");
    _mapHolder->addChild(_mapLayer);
    addChild(_mapHolder, kMapHolderZ);
  } else {
    _mapLayer->loadMap(data);
  }
  // The fog covers the floor and a margin around it; the saved openings open again.
  const Size tile(static_cast<float>(data->tileWidth), static_cast<float>(data->tileHeight));
  const Size grid(static_cast<float>(data->width) + 2 * kFogMargin, static_cast<float>(data->height) + 2 * kFogMargin);
  _fogLayer = WarShadowLayer::create("war_shadow_big", grid, tile, Vec2(-kFogMargin, -kFogMargin), Size::ZERO);
  _fogLayer->setName("DungeonFog");
  _fogLayer->setPosition(Vec2(-0.5f * tile.width, -0.5f * tile.height));
  _mapLayer->addChild(_fogLayer, kFogZ);
  // Terrain under solid fog is not drawn; the fog says where it opens or closes.
  WarShadowLayer* fog = _fogLayer;
  MapLayer* map = _mapLayer;
  // Both functions hold raw pointers and are set again for each floor, so the map asks the new fog
  // and not the previous one. They have to be in place before the lines below, which make the map
  // check its whole cover and then replay the saved openings.
  _mapLayer->setCoverTest([fog](const Vec2& cell) { return fog->closedCornersOf(cell); });
  _fogLayer->setCoverListener([map](const std::vector<Vec2>& cells) { map->coverChanged(cells); });
  _mapLayer->coverChangedEverywhere();
  for (const auto& [radius, centres] : data->openedShadows) {
    for (const Vec2& centre : centres) {
      _fogLayer->openAround(centre, radius);
    }
  }
  return _mapLayer;
}

void GameLayer::showBackground(int style)
{
  if (!_mapBackground) {
    _mapBackground = MapBackgroundLayer::create(style);
    _mapBackground->setName("DungeonBackground");
    addChild(_mapBackground, kBackgroundZ);
  }
  _mapBackground->setAnchorPoint(Vec2(0.5f, 0.5f));
  // With the anchor honoured, the position set below places the middle of the backdrop. Otherwise
  // it would place the lower left corner and the backdrop would sit up and to the right of the
  // map.
  _mapBackground->ignoreAnchorPointForPosition(false);
  _mapBackground->setBackgroundType(style);
  // Without a map the backdrop keeps its position, so showFloor has to come first for it to be
  // centred.
  if (_mapLayer) {
    // Centred on the map, so the backdrop reaches past every edge of a large floor.
    const Rect box = _mapLayer->getBoundingBox();
    _mapBackground->setPosition(box.getMidX(), box.getMidY());
  }
}

void GameLayer::setUpEventHandlers()
{
  MapManager* model = MapManager::getInstance();
  // Clearing first makes a repeated call harmless; otherwise each map change would be handled
  // twice.
  model->removeFloorEventListener(this);
  model->addFloorEventListener(
      MapUpdate,
      [this](MapEventUserData* event) {
        // An event can arrive before showFloor has made the map, and it may carry no tiles; both
        // cases are ignored.
        if (_mapLayer && event && event->tiles) {
          _mapLayer->updateTiles(*event->tiles, event->fadeIn, event->fadeDuration, false);
        }
      },
      this);
  // Cells whose occupant changed are drawn again on both maps.
  model->addFloorEventListener(
      AtlasMapUpdate,
      [this](MapEventUserData* event) {
        // Hands over a copy of the list, so the refresh does not depend on the event's own vector.
        if (event && event->tiles) refreshMiniMapsTiles(std::vector<TileData*>(*event->tiles));
      },
      this);
}

void GameLayer::initHazeLayer()
{
  // A second call replaces the haze rather than stacking another on top.
  if (_hazeLayer) {
    _hazeLayer->removeFromParentAndCleanup(true);
  }
  _hazeLayer = GameHazeLayer::create();
  if (_hazeLayer) {
    _hazeLayer->setClip([this] { return _underBarClip; });
    addChild(_hazeLayer, kHazeZ);
  }
}

void GameLayer::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
  // Has to be worked out before the base class visits the children, since the map holder and the
  // haze read it while they are drawn. Later it would be one frame behind the bar.
  _underBarClip = isVisible() ? screenAboveItemBar() : Rect::ZERO;
  BaseLayer::visit(renderer, parentTransform, parentFlags);
}

// The map and the haze under the item bar's banner are hidden by it: they are drawn above it only.
Rect GameLayer::screenAboveItemBar() const
{
  // The band counts only if it spans the whole width, starts within 8 points of the bottom and
  // ends below the top. On a 640 by 1136 screen with origin 0, a band from y 8 to y 110 leaves a
  // rect at y 110, 1026 high. A band starting at y 9 gives the empty rect.
  const Rect band = _gameItemLayer ? _gameItemLayer->getOpaqueBand() : Rect::ZERO;
  const Vec2 origin = Director::getInstance()->getVisibleOrigin();
  const Size size = Director::getInstance()->getVisibleSize();
  const bool acrossScreen = band.getMinX() <= origin.x && band.getMaxX() >= origin.x + size.width;
  const bool atBottom = band.getMinY() <= origin.y + GameItemLayer::kBannerRim;
  if (band.size.height <= 0 || !acrossScreen || !atBottom || band.getMaxY() >= origin.y + size.height) {
    return Rect::ZERO;
  }
  return Rect(origin.x, band.getMaxY(), size.width, origin.y + size.height - band.getMaxY());
}

Node* GameLayer::getMapBackgroundLayer()
{
  return _mapBackground;
}

void GameLayer::resetMapPosition()
{
  // The map's own position is worked out as if the holder stood at zero, so an offset left on the
  // holder would shift the hero's cell away from the centre.
  if (_mapHolder) {
    _mapHolder->stopAllActions();
    _mapHolder->setPosition(Vec2::ZERO);
  }
}

void GameLayer::moveMapsToCell(const Vec2& cell, float duration)
{
  if (!_mapLayer) {
    return;
  }
  // Stopped before the shift is measured, so a scroll cut off halfway goes on from where the map
  // stands now.
  _mapLayer->stopAllActions();
  const Vec2 target = MapManager::getInstance()->getCenteringOffset(cell);
  const Vec2 shift = target - _mapLayer->getPosition();
  if (duration <= 0) {
    _mapLayer->setPosition(target);
  } else {
    _mapLayer->runAction(MoveTo::create(duration, target));
  }
  if (_mapBackground) {
    _mapBackground->stopAllActions();
    // The backdrop covers 0.7 of the map's way, which makes it look farther off: a map shift of
    // 100 points moves it by 70. Its target is relative to its own position, unlike the map's,
    // which comes from the cell.
    const Vec2 backTarget = _mapBackground->getPosition() + shift * kBackgroundFollow;
    if (duration <= 0) {
      _mapBackground->setPosition(backTarget);
    } else {
      _mapBackground->runAction(MoveTo::create(duration, backTarget));
    }
  }
}

float GameLayer::scrollTime()
{
  const float t = VornBuffManager::getInstance()->getMoveTime();
  // A time of zero would make moveMapsToCell jump, so anything not above this tiny limit becomes a
  // quarter of a second.
  return t > kShortestScrollTime ? t : kPlainScrollTime;
}

void GameLayer::moveMaps()
{
  Hero* hero = GameLogic::getInstance()->getHero();
  if (!hero || !_mapLayer) {
    return;
  }
  const Vec2 cell = hero->getVec();
  // Compares cells, not points: once the hero's cell is at the window's centre, the map stops
  // there even if it is off by part of a cell.
  if (MapManager::getInstance()->getCellAtWindowCenter(_mapLayer->getPosition()) == cell) {
    _mapLayer->stopAllActions();
    return;
  }
  moveMapsToCell(cell, scrollTime());
}

void GameLayer::setUpExitNode()
{
  if (_exitNode) {
    return;
  }
  const Size window = Director::getInstance()->getWinSize();
  _exitNode = Node::create();
  // Placed by the window when there is no small minimap: a 640 by 960 window gives (530, 730).
  // With one, the node goes 60 points below its lower edge.
  _exitNode->setName("ExitNode");
  // Below the small minimap at the top right.
  _exitNode->setPosition(window.width - 75 - 35, window.height - 150 - 60 - 20);
  if (MiniMap* map = getSmallMiniMap()) {
    _exitNode->setPosition(map->getPositionX(), map->getPositionY() - map->getContentSize().height / 2 - 60);
  }
  addChild(_exitNode, kExitZ);
  auto* normal = Sprite::createWithSpriteFrameName("ui_btn_downstairs.png");
  auto* selected = Sprite::createWithSpriteFrameName("ui_btn_downstairs.png");
  auto* disabled = Sprite::createWithSpriteFrameName("ui_btn_downstairs1.png");
  const Vec2 centred = (Vec2(normal->getContentSize()) - Vec2(selected->getBoundingBox().size)) / 2;
  selected->setPosition(centred);
  disabled->setPosition(centred);
  _exitItem = MenuItemSprite::create(normal, selected, disabled, [this](Ref*) { onExitClicked(); });
  _exitItem->setName("ExitButton");
  auto* menu = Menu::create(_exitItem, nullptr);
  menu->setPosition(35, 20);
  _exitNode->addChild(menu, 2);
  _exitShadow = Sprite::createWithSpriteFrameName("ui_btn_downstairs_01.png");
  _exitShadow->setName("exitShadowSp");
  _exitShadow->setPosition(menu->getPosition());
  _exitNode->addChild(_exitShadow);
  // Starts hidden because showExitNode does nothing for a node that is already visible, and the
  // opening pulse would be lost. The floor's flags are cleared before the first check, so that it
  // does not see old values.
  _exitNode->setVisible(false);
  GameLogic::getInstance()->clearFloorFlags();
  refreshExitNode();
}

void GameLayer::refreshExitNode()
{
  if (!_exitNode) {
    return;
  }
  // The checks are updated first, since showExitNode only reads their result.
  GameLogic::getInstance()->updateExitChecks();
  showExitNode();
}

void GameLayer::showExitButton(bool shown)
{
  // Switches the button and its glow but leaves the node's own visibility to showExitNode. The
  // exit is seen only when both allow it, so hiding the button here does not forget that the exit
  // is reachable.
  if (!_exitNode || !_exitItem) return;
  if (_exitShadow) _exitShadow->setVisible(shown);
  if (auto* menu = dynamic_cast<Menu*>(_exitItem->getParent())) {
    menu->setVisible(shown);
    if (shown) menu->setEnabled(true);
  }
}

void GameLayer::showExitNode()
{
  if (!_exitNode) {
    return;
  }
  if (!GameLogic::getInstance()->isExitReachable()) {
    _exitNode->setVisible(false);
    return;
  }
  // This can be called repeatedly while the exit is reachable; stopping here keeps the pulse from
  // starting over each time.
  if (_exitNode->isVisible()) {
    return;
  }
  _exitNode->setVisible(true);
  if (Node* shadow = _exitNode->getChildByName("exitShadowSp")) {
    shadow->stopAllActions();
    shadow->setScale(0.9f);
    // The pulse runs once, from 178 to full opacity in 0.3 seconds and back in 0.1, with the scale
    // going from 0.9 to 1 and back alongside.
    shadow->setOpacity(178);
    shadow->runAction(Sequence::create(Spawn::create(EaseSineOut::create(FadeTo::create(0.3f, 255)), ScaleTo::create(0.3f, 1.0f), nullptr),
                                       Spawn::create(EaseSineOut::create(FadeTo::create(0.1f, 178)), ScaleTo::create(0.1f, 0.9f), nullptr),
                                       nullptr));
  }
}

void GameLayer::onExitClicked()
{
  Hero* hero = GameLogic::getInstance()->getHero();
  // Only a hero with status 0 may leave. The dialogs below set status 5 while they are open, so a
  // second press ends here with the tip instead of opening another dialog.
  if (!hero || hero->getHeroStatus() != 0) {
    TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, LocalString::getLocalString("700049"));
    return;
  }
  if (!_exitNode || !_exitNode->isVisible()) {
    return;
  }
  // May run long after this method has returned, from a dialog's button. It therefore asks for the
  // hero again instead of keeping the pointer, and the dialogs store their own copy of it.
  const auto leave = [this] {
    if (Hero* h = GameLogic::getInstance()->getHero()) {
      h->handleExit(Vec2::ZERO, -1, kExitMoveTime);
    }
    _exitNode->setVisible(false);
  };
  // The card choice comes first. If it opens, it takes over with the leave and cancel steps, and
  // the confirmation further down is not shown for this press.
  if (DownstairsChoiceLayer::hasChoices()) {
    if (_uiLayer) {
      _uiLayer->resetTouchControls();
    }
    hero->setStatus(5);
    if (DownstairsChoiceLayer::offer(leave, [this] {
          // A cancelled choice gives back what was taken: status 0, the idle animation and the
          // touch controls.
          if (Hero* h = GameLogic::getInstance()->getHero()) {
            h->setStatus(0);
            h->runIdle();
          }
          if (_uiLayer) {
            _uiLayer->showTouchControls();
          }
        })) {
      return;
    }
    // The draw gave no cards: the exit goes on as without them.
    hero->setStatus(0);
  }
  GameController* game = GameController::getInstance();
  // Asks for confirmation when the game calls for it; otherwise the hero leaves at once.
  if (game->getShowNextFloorStage()) {
    if (_uiLayer) {
      _uiLayer->resetTouchControls();
    }
    hero->setStatus(5);
    auto* dialog = TipsLayer::createNormal(LocalString::getLocalString("700016"), "",
                                           [leave] {
                                             (void)GameController::getInstance()->getRealCurrentFloor();
                                             leave();
                                           },
                                           [this] {
                                             if (Hero* h = GameLogic::getInstance()->getHero()) {
                                               h->setStatus(0);
                                               h->runIdle();
                                             }
                                             if (_uiLayer) {
                                               _uiLayer->showTouchControls();
                                             }
                                           },
                                           "CENTER");
    dialog->show();
    return;
  }
  (void)game->getRealCurrentFloor();
  leave();
}

void GameLayer::prefetchStairDialog()
{
  // Made on the first call and reused by later ones for as long as the layer lives.
  if (!_textureLoader) {
    _textureLoader = std::make_unique<TextureLoader>(Director::getInstance()->getTextureCache());
  }
  DownstairsChoiceLayer::prefetchTextures(*_textureLoader);
}

void GameLayer::pauseForDialog()
{
  // Runs the scene's exit steps by hand. The layer stays in the tree and is still drawn, but its
  // actions, timers and listeners stop, and so do its children's. Each call needs one matching
  // resume.
  onExitTransitionDidStart();
  onExit();
}

void GameLayer::resumeFromDialog()
{
  // The key that closed the dialog reaches this layer too: it must not open the dialog again.
  _dialogClosedFrame = static_cast<long long>(Director::getInstance()->getTotalFrames());
  onEnter();
  onEnterTransitionDidFinish();
}

void GameLayer::pauseUnderScreen()
{
  // The bag flag is set for as long as a full screen lies on top, and resumeFromScreen clears it.
  GameController::getInstance()->setIsBagOpened(true);
  pauseForDialog();
}

void GameLayer::resumeFromScreen()
{
  GameController::getInstance()->setIsBagOpened(false);
  onEnter();
  onEnterTransitionDidFinish();
}

void GameLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* /*event*/)
{
  log("GameLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  if (keyCode != EventKeyboard::KeyCode::KEY_BACK || _leaving ||
      _dialogClosedFrame == static_cast<long long>(Director::getInstance()->getTotalFrames())) {
    return;
  }
  // The item bar gets the key first; the leave dialog opens only if the bar had no use for it.
  if (_gameItemLayer && _gameItemLayer->handleBackKey()) return;
  showLeaveDialog();
}

void GameLayer::showLeaveDialog()
{
  pauseUnderScreen();
  const int mode = GameController::getInstance()->getChooseVornMode();
  // The mode is copied when the dialog opens, so the clean-up matches the text that was shown.
  auto leave = [this, mode] {
    // Set before anything is torn down: from here on the back key and showSceneSwitch do nothing.
    _leaving = true;
    if (!EquipmentManager::getInstance()->clearItemPlusUse()) cocos2d::log("leaving: the item pluses in use stay");
    HeroManager* heroes = HeroManager::getInstance();
    if (mode == 1) {
      // An abandoned run: no save of the run from here on.
      GameController::getInstance()->setSuppressDungeonSave(true);
      // In mode 1 the hero's run, the events and the buffs are all cleared. A step that fails is
      // only logged, so the player still gets out. Other modes clear just the skills and runes.
      heroes->clearSkillAndRunes(mode);
      if (!heroes->resetHeroExplorer(mode)) cocos2d::log("leaving: the explorer was not reset");
      if (!VornEventManager::getInstance()->clearEventTable(mode)) cocos2d::log("leaving: the events were not cleared");
      if (!VornBuffManager::getInstance()->clearAll()) cocos2d::log("leaving: the buffs were not cleared");
      GameLogic::getInstance()->leaveToLoadingType5();
    } else {
      heroes->clearSkillAndRunes(mode);
      GameLogic::getInstance()->leaveToLoadingType3();
    }
  };
  auto* dialog = TipsLayer::createNormal(LocalString::getLocalString(mode == 1 ? "700009" : "700015"), "", leave,
                                         [this] {
                                           // Cancel undoes pauseUnderScreen in two parts: the bag
                                           // flag here, the rest in resumeFromDialog, which also
                                           // notes the frame. resumeFromScreen would not, and the
                                           // same back key could open the dialog again.
                                           GameController::getInstance()->setIsBagOpened(false);
                                           resumeFromDialog();
                                         },
                                         "CENTER");
  dialog->setName("LeaveDialog");
  dialog->show();
}

void GameLayer::showCheckPoint()
{
  auto* banner = spine::SkeletonAnimation::createWithFile("fx_checkpoint.json", "fx_checkpoint.atlas", 1.0f);
  if (!banner) {
    return;
  }
  banner->setName(TopBanners::kCheckPointName);
  // Language 1 uses an animation without words and adds the text as a label; the others play an
  // animation of their own.
  if (GameController::getLanguage() == 1) {
    banner->setAnimation(0, "achievement", false);
    // The words ride on the banner's text slot and follow its bone; a banner without the slot has none.
    if (Node* slot = banner->getMountNode(kCheckPointTextSlot)) {
      auto* label = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString("700151"), TextHAlignment::LEFT);
      label->setName("CheckPointLabel");
      label->setScale(0.8f);
      label->setColor(Color3B(235, 201, 110));
      // A dark plate keeps the words readable over whatever part of the floor lies behind them.
      auto* plate = Sprite::create();
      const Size words = label->getContentSize() * label->getScale();
      // The size follows the scaled words, with 8 points to spare left and right and 4 above and
      // below: a label of 200 by 30 at scale 0.8 is 160 by 24, and its plate 176 by 32.
      plate->setTextureRect(Rect(0, 0, words.width + 16, words.height + 8));
      plate->setColor(Color3B(36, 28, 20));
      plate->setName("CheckPointPlate");
      // Added before the label: children at the same depth are drawn in the order they were added,
      // so the plate stays behind the words.
      slot->addChild(plate);
      slot->addChild(label);
    } else {
      log("dungeon: the check-point banner has no slot %s", kCheckPointTextSlot);
    }
  } else {
    banner->setAnimation(0, "checkpoint", false);
  }
  const Size window = Director::getInstance()->getWinSize();
  banner->setPosition(window.width / 2, window.height / 2 + TopBanners::kRise);
  addChild(banner, kCameraZ);
  // Below an achievement banner that is still showing.
  TopBanners::place(banner);
  banner->setEventListener([](int, spine::spEvent* event) {
    // The animation itself decides the moment, through an event named guide, so the sound and the
    // guide keep in step with the picture.
    if (event && event->data && event->data->name == "guide") {
      SoundController::PlaySoundWithType(109);
      // The first check point of the main descent explains itself once.
      if (GameController::getInstance()->getCurrentFloor() == kFirstCheckPointFloor) {
        GuideHooks::showNoviceGuide(kCheckPointGuide, Vec2::ZERO);
      }
    }
  });
  // Removed a moment after it ends: not from inside its own callback.
  banner->setCompleteListener([banner](int, int) {
    banner->runAction(Sequence::create(DelayTime::create(0.01f), RemoveSelf::create(), nullptr));
  });
}

void GameLayer::showSceneSwitch()
{
  // A second request during a switch would take the hero down two floors. _switching stays set
  // until heroEnterFloor clears it.
  if (_switching || _leaving) {
    return;
  }
  if (Node* previous = getChildByName("SceneSwitchNode")) {
    previous->removeFromParent();
  }
  _switching = true;
  SceneSwitchTransition* transition = SceneSwitchTransition::create();
  if (transition) {
    transition->setName("SceneSwitchNode");
    transition->setPosition(Director::getInstance()->getWinSize() / 2);
    addChild(transition, kSceneSwitchZ);
    transition->start();
  }
  // A transition without children has nothing to play, so both steps are run here, in this order
  // because the hero has to enter the new floor and not the old one.
  if (!transition || transition->getChildrenCount() == 0) {
    // No animation to play: change the floor at once.
    enterNextFloor();
    heroEnterFloor();
  }
}

void GameLayer::enterNextFloor()
{
  // A failure is only logged, and heroEnterFloor can still run afterwards.
  if (!GameLogic::getInstance()->goDownstairs()) {
    log("dungeon: the next floor could not be set up");
  }
}

void GameLayer::heroEnterFloor()
{
  // Cleared even when there is no hero, so that a later switch is not blocked.
  _switching = false;
  if (Hero* hero = GameLogic::getInstance()->getHero()) {
    hero->enterFloor(true);
  }
}
