#pragma once

#include "actors/FightScene.h"
#include "dungeon/views/SceneSwitchHost.h"
#include "ui/BaseLayer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
class TextureLoader;
}

class BillhintLayer;
class CameraLayer;
class DungeonNotesPanel;
class GameHazeLayer;
class GameItemLayer;
class GameUiLayer;
class GoodsData;
class ItemSkillUsageLayer;
class MapBackgroundLayer;
class MapData;
class MapLayer;
class MiniMap;
class MonsterBase;
class TileData;
class WarShadowLayer;

namespace cocos2d {
class MenuItemSprite;
class Sprite;
}  // namespace cocos2d

// What the touch control asks of the dungeon screen that owns it.
class GameUiInterface {
 public:
  virtual ~GameUiInterface() = default;
  // Direction 0 up, 1 down, 2 right, 3 left: 0 refused, 1 stepped, 2 the step became a fight.
  virtual int moveHero(int /*direction*/, int /*operationType*/) { return 1; }
  virtual void stopHero() {}
};

// The dungeon screen: the floor's map in its holder over the animated background, the fog, the
// hero and the floor's objects (placed by the rules object), the haze, the camera, the exit button
// and the back key. One instance at a time, reached through getInstance.
class GameLayer : public BaseLayer, public SceneSwitchHost, public GameUiInterface, public FightScene {
 public:
  static constexpr int kBackgroundZ = 0;
  static constexpr int kMapHolderZ = 1;
  static constexpr int kHazeZ = 993;
  static constexpr int kUiZ = 994;
  static constexpr int kNotesZ = 995;
  static constexpr int kExitZ = 996;
  static constexpr int kSceneSwitchZ = 998;
  static constexpr int kCameraZ = 1000;
  static constexpr int kFogZ = 200000;
  static constexpr int kHeroZ = 500;
  static constexpr int kSmallMiniMapZ = 996;
  static constexpr int kStatusZ = 997;
  static constexpr int kBigMiniMapZ = 998;
  static constexpr int kReviveZ = 998;
  static constexpr int kTownOverlayZ = 999;
  static constexpr int kBillHintZ = 995;
  static constexpr const char* kBillHintName = "GameBillHint";

  // Null (and nothing shown) when the current floor cannot be set up.
  static cocos2d::Scene* createScene();
  // The town's buttons over a hub map (the tavern's, the ghost island's); the town installs the
  // maker at start. Without one a hub is walked with no overlay. None takes it away again.
  using OverlayMaker = std::function<cocos2d::Node*()>;
  static void setTavernOverlayMaker(OverlayMaker maker);
  // The read-only box of a monster's figures after a long press; installed by the ghost island.
  using MonsterBoxMaker = std::function<cocos2d::Node*(MonsterBase* monster)>;
  static void setMonsterBoxMaker(MonsterBoxMaker maker);
  // The payment status screen the bill hint opens, restoring the purchases still owed; the shop
  // installs it. It runs `closed` when it closes. Without one the tap is logged as not available.
  using PayStatusMaker = std::function<cocos2d::Node*(std::function<void()> closed)>;
  static void setPayStatusMaker(PayStatusMaker maker);
  // The installed maker's screen; null without one.
  static cocos2d::Node* createPayStatus(std::function<void()> closed);
  // Run last each time the screen has finished entering (and on resuming from a dialog);
  // installed by the application (the update prompt). None does nothing.
  using EntryNotice = std::function<void()>;
  static void setEntryNotice(EntryNotice notice);
  // Run once, on the screen's first finished entry, for a run started anew (not one resumed after an
  // unclean exit, nor a hub map); installed by the achievements. None does nothing.
  using FirstEntryCheck = std::function<void()>;
  static void setFirstEntryCheck(FirstEntryCheck check);
  void onEnterTransitionDidFinish() override;
  // Resuming from a dialog resumes the children: a hidden big map is paused again until opened.
  void onEnter() override;
  static constexpr const char* kMonsterBoxName = "MonsterBoxLayer";
  static constexpr int kMonsterBoxZ = 996;
  static GameLayer* getInstance() { return s_instance; }
  // Modes 1, 3, 4 and 5 have the mission notes panel; the dream mode and any other go without.
  static bool showsNotesPanel(int mode) { return mode == 1 || mode == 3 || mode == 4 || mode == 5; }
  static constexpr int kDreamMode = 2;
  static constexpr int kDreamShadowZ = 1000;
  static constexpr const char* kDreamShadowName = "DreamShadow";
  ~GameLayer() override;

  bool myInit();
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  // --- What the rules object builds the floor on ---
  MapLayer* getMapLayer() const { return _mapLayer; }
  cocos2d::Layer* getMapHolder() const { return _mapHolder; }
  MapBackgroundLayer* getMapBackground() const { return _mapBackground; }
  WarShadowLayer* getFogLayer() const { return _fogLayer; }
  // Creates the map layer and its holder, or reloads the map layer; the fog starts closed.
  MapLayer* showFloor(MapData* data);
  // Creates the background once, then shows the style's kind centred on the map.
  void showBackground(int style);

  // --- Scrolling and the camera ---
  // The seconds of one scroll: the buffs' move time when it is above 0.000001, else 0.25.
  static float scrollTime();
  void moveMaps();
  void moveMapsToCell(const cocos2d::Vec2& cell, float duration);
  // The map holder back at its origin, its actions stopped.
  void resetMapPosition() override;
  cocos2d::Node* getMapBackgroundLayer() override;
  CameraLayer* getCameraLayer() const { return _cameraLayer; }
  void initHazeLayer();
  // The screen above the item bar's opaque band, where the map and the haze are drawn; an empty
  // rect (draw everywhere) while the bar is hidden, see-through or not across the screen's foot.
  cocos2d::Rect screenAboveItemBar() const;
  void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;
  GameHazeLayer* getHazeLayer() const { return _hazeLayer; }

  // --- The hero and the touch control (GameLayerHero.cpp) ---
  int moveHero(int direction, int operationType) override;
  void stopHero() override;
  void initUiLayer();
  // The hero's buff bar, with the icons of the buffs the run holds.
  void initBuffBar();
  GameUiLayer* getUiLayer() const { return _uiLayer; }
  // The map centred on a cell shifted by an offset in points.
  void focusOnCell(const cocos2d::Vec2& cell, const cocos2d::Vec2& offset);
  // The monster box comes with the monster views; until then a request is logged.
  void showMonsterBoxLayerWithMonster(MonsterBase* monster);
  void removeMonsterBoxLayer();

  // --- What the fighting actors ask of the screen (FightScene) ---
  bool isDungeonPlayed() const override;
  cocos2d::Node* heroNumbersHost() override { return this; }
  bool isFightHeld() const override;
  // The revive dialog over the dead hero.
  void showReviveLayer(MonsterBase* killer) override;
  void showBattleLayer(MonsterBase* monster) override;
  void removeBattleLayer() override;
  // A boss's story words over the floor for a while.
  void showStoryText(const std::string& first, const std::string& second, float seconds, std::function<void()> closed) override;
  void shakeScreen(int direction, float amplitude, std::function<void()> then) override;
  bool dropTreasure(MonsterBase* monster, int award) override;
  KilledTile killedTile(const cocos2d::Vec2& cell) const override;
  bool armKilledMonsterRemoval() override;
  void leaveNpcObject(const cocos2d::Vec2& cell, int objectId) override;
  void leaveEventObject(const cocos2d::Vec2& cell, int eventId) override;
  // A boss's relic: the cover effect plays at the cell and the relict carrying the record stands there.
  void placeRelic(const cocos2d::Vec2& cell, const std::string& record);
  cocos2d::Vec2 cellStandPosition(const cocos2d::Vec2& cell) const override;
  void heroTookCell(const cocos2d::Vec2& cell) override;
  void heroEnteredCell(const cocos2d::Vec2& cell) override;
  bool hasTile(const cocos2d::Vec2& cell) const override;
  std::vector<TriggerEffect*> triggerObjectsAt(const cocos2d::Vec2& cell) const override;
  void triggerNode(const cocos2d::Vec2& cell, TriggerEffect* object) override;
  void showViewReduce() override;
  void removeViewReduce() override;
  void startReversedControls() override;
  void heroSteppedBack(const cocos2d::Vec2& cell) override;

  // The dream mode's shadow over the whole screen, looping "idle" at the window's centre; null
  // without its skeleton.
  cocos2d::Node* initDreamShadow();

  // The screen paused under the bag or the pet screens, and resumed when they close.
  void pauseUnderScreen();
  void resumeFromScreen();

  // --- Leaving a floor ---
  void setUpExitNode();
  // Checks the exit again, then shows or hides the exit button.
  void refreshExitNode();
  // Shows or hides the exit button by the exit checks as they stand.
  void showExitNode();
  cocos2d::Node* getExitNode() const { return _exitNode; }
  // The button's image and menu, hidden while the hero fights; shown again they take taps.
  void showExitButton(bool shown);
  void onExitClicked();
  // The banner of a new check point of the main descent.
  void showCheckPoint();
  // The floor-change transition; its middle goes down a floor.
  void showSceneSwitch();
  void enterNextFloor() override;
  void heroEnterFloor() override;
  bool isSwitchingFloor() const { return _switching; }

  // --- Item bar and item skills (GameLayerItems.cpp) ---
  static constexpr int kItemBarZ = 997;
  static constexpr int kItemSkillUsageZ = 998;
  void initItemLayer();
  // Back from the bag or the pet screen (the screen resumed): the worn equipment is saved, the bar
  // and the hero show what changed. Nothing on the tavern and the ghost island's hub.
  void closeBagCallback();
  GameItemLayer* getGameItemLayer() const { return _gameItemLayer; }
  // The mission notes panel (modes 1, 3, 4 and 5), or null.
  DungeonNotesPanel* getNotesPanel() const { return _notesPanel; }
  // Runs an item skill (or aims it first); the callback learns whether it happened.
  void useItemSkill(int usageType, std::function<void(bool)> callback);
  ItemSkillUsageLayer* getItemSkillUsageLayer() const { return _itemSkillUsageLayer; }
  void forgetItemSkillUsageLayer(ItemSkillUsageLayer* layer);
  // --- Minimaps and the status panel (GameLayerHud.cpp) ---
  void initMiniMaps();
  void initStatusLayer();
  // The bill hint at the right edge; its confirmed tap pauses the screen for the payment status screen.
  void initBillhintLayer();
  void onPayStatusClosed();
  BillhintLayer* getBillhint() const { return _billhint; }
  MiniMap* getSmallMiniMap() const { return _smallMiniMap; }
  // The big minimap is made the first time it is asked for: until the player opens it nothing
  // draws it, and made with the small one it would hold its board's picture and a piece of map and
  // fog per cell on every floor (9 MiB on floor 1, past the floor's memory budget).
  MiniMap* getBigMiniMap();
  void openBigMap();
  void updateMiniMap();
  // The obtained-goods card at the upper left, one at a time: a new card replaces the old one.
  // The card shows the goods as they stand now: its own score and rolled values.
  void showGoodsLayerWithGoods(const GoodsData* goods, bool autoHide);
  void hideAnimGoodsLayer();
  void setMiniMapsShowAll(bool force);
  // The back room's entrance icon on both maps, until the next floor.
  void setMiniMapsBackRoomMarkerVisible(bool visible);
  // A new floor: both minimaps rebound, show-all and the back-room icon cleared.
  void refreshMiniMaps(MapData* data);
  void setMiniMapsHeroCell(const cocos2d::Vec2& cell);
  void openMiniMapsFog(const cocos2d::Vec2& cell, int radius);
  void openMiniMapsFogCells(const std::vector<cocos2d::Vec2>& cells);
  void refreshMiniMapsTiles(const std::vector<TileData*>& tiles);
  // Starts decoding, off the main thread, what the stair dialog opens with (its sheets and font
  // pages), once the floor change has let the last floor's textures go.
  void prefetchStairDialog();

  // The chest search and trap removal effects on the mount icon; the cleared cells are drawn again later.
  void showTreasureSearch(const cocos2d::Vec2& treasure);
  void showTreasureMarker(const cocos2d::Vec2& treasure);
  void showTrapRemoval(const std::vector<TileData*>& cleared);
  void scheduleTrapRedraw(MapData* data, const std::vector<TileData*>& cleared);

 private:
  GameLayer();
  void setUpEventHandlers();
  void pauseForDialog();
  void resumeFromDialog();
  void showLeaveDialog();

  static GameLayer* s_instance;

  std::unique_ptr<cocos2d::TextureLoader> _textureLoader;
  MapLayer* _mapLayer = nullptr;
  MapBackgroundLayer* _mapBackground = nullptr;
  cocos2d::Layer* _mapHolder = nullptr;
  WarShadowLayer* _fogLayer = nullptr;
  cocos2d::Rect _underBarClip;  // this frame's screenAboveItemBar()
  GameHazeLayer* _hazeLayer = nullptr;
  GameUiLayer* _uiLayer = nullptr;
  CameraLayer* _cameraLayer = nullptr;
  cocos2d::Node* _exitNode = nullptr;
  cocos2d::Sprite* _exitShadow = nullptr;
  cocos2d::MenuItemSprite* _exitItem = nullptr;
  GameItemLayer* _gameItemLayer = nullptr;
  DungeonNotesPanel* _notesPanel = nullptr;
  BillhintLayer* _billhint = nullptr;
  ItemSkillUsageLayer* _itemSkillUsageLayer = nullptr;
  bool _switching = false;
  bool _leaving = false;
  long long _dialogClosedFrame = -1;
  MiniMap* _smallMiniMap = nullptr;
  MiniMap* _bigMiniMap = nullptr;
  bool _miniMapsShowAll = false;
  bool _miniMapsBackRoomMarker = false;
  bool _hasEntered = false;
};
