#pragma once

#include "bag/BagRootLayerListener.h"
#include "town/TownRing.h"
#include "town/TownsBuildingLayer.h"
#include "ui/BaseLayer.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class BuffLayer;
class DungeonNotesPanel;
class Hero;
class WealthStatusLayer;
struct WebMail;
namespace spine {
class SkeletonAnimation;
}

// The camp between runs: a ring of six buildings turned by drags, the hero walking on it, the sky
// of the day cycle, the fish pond and the pier below, and the buttons at the screen's edges. Built
// bare (no ring, hero or sky) as the overlay of the greedy bar and the hero home.
class TownsRootLayer : public BaseLayer, public BagRootLayerListener {
 public:
  static constexpr int kTag = 1;
  static constexpr float kRingY = -450;
  static constexpr float kHeroY = 600;
  // The pet walks this many degrees behind the hero and rests within it of the hero's target.
  static constexpr float kPetLag = 5;
  // The pet keeps still this long after a touch began.
  static constexpr float kPetWaitSeconds = 0.4f;
  static constexpr float kPondY = 400;
  static constexpr float kRingShift = -350;
  static constexpr float kIdleSeconds = 0.3f;
  static constexpr float kColumnStep = 110;
  static constexpr float kFoldedHeight = 140;
  static constexpr int kHudZ = 999;
  static constexpr int kScreenZ = 1000;
  // The mail letter's bottom edge, and the drag that is no tap on it.
  static constexpr float kLetterBottom = 40;
  static constexpr float kLetterTapSlop = 10;

  // What the arrival asks of the application frame: the version check's update prompt and the
  // damaged-data notice. The frame installs them at start; until then the steps only log.
  struct ArrivalNotices {
    std::function<void()> versionCheck;
    std::function<void()> violationTips;
    std::function<void()> identityCheck;
    // The note of the minutes a minor may still play tonight.
    std::function<void()> minorPlayTime;
    // Whether the server's activity of a type is listed and open; without it none is.
    std::function<bool(int activityType)> activityOpen;
  };
  // The activities whose buff the town switches on while they are open.
  static constexpr int kBuffActivity = 3;
  static constexpr int kBuffActivityBuff = 5000085;
  static constexpr int kBuffActivityTwo = 7;
  static constexpr int kBuffActivityTwoBuff = 5941106;
  static constexpr int kRatingText = 700060;
  // The gift packs' animated button and its tap area.
  static constexpr const char* kGiftSkeleton = "effect_shouchong_libao";
  static constexpr const char* kGiftFrame = "ui_left_btn_gift.png";
  static constexpr float kGiftBadgeShift = 7;
  static void setArrivalNotices(ArrivalNotices notices);
  // The paper of the mail letter, made by the mail's owner; its close button calls onClose.
  using MailLetterMaker = std::function<cocos2d::Node*(const WebMail& mail, std::function<void()> onClose)>;
  static void setMailLetterMaker(MailLetterMaker maker);
  // The sign-in activity, installed by its owner: whether it is listed and whether a day up to
  // today waits; without it the sign-in holder stays empty.
  struct SignInSource {
    std::function<bool()> listed;
    std::function<bool()> claimable;
  };
  static void setSignInSource(SignInSource source);
  // Whether the adventure licence has a reward to collect, installed by its owner; without it the
  // licence entry carries no badge.
  static void setLicenceHint(std::function<bool()> hint);
  // The column's activity entry, installed by its owner: whether the activity runs and whether one
  // of its tasks waits to be received; without it the entry is left out.
  struct ActivityEntry {
    std::function<bool()> shown;
    std::function<bool()> badge;
  };
  static void setActivityEntry(ActivityEntry entry);
  // Fishing, installed by its owner: the lake laid on the ring, and whether all of the day's
  // catches are left (the fish button's hint shows only then), and whether a fishing activity
  // runs (the button takes the activity's arrow); without it, no lake, the hint and the plain arrow.
  struct FishPondSource {
    std::function<cocos2d::Node*()> lake;
    std::function<bool()> allCatchesLeft;
    std::function<bool()> activityRuns;
    // Starts the lake's fish now (the hero walks down to the pond).
    std::function<void(cocos2d::Node* lake)> startFishShow;
  };
  static void setFishPondSource(FishPondSource source);
  // Settles a ghost-island or relic run on arrival in its mode (4 or 5), or when a crashed run is
  // dropped (recovery); installed by the island.
  static void setGhostRewards(std::function<void(int mode, bool recovery)> settle);
  static const FishPondSource& fishPond();
  // None of the day's catches made yet (the fish arrow's animation shows only then).
  static bool noFishCaughtToday();
  // A column entry's badge is named after its button's frame with this suffix.
  static constexpr const char* kBadgeSuffix = "#badge";
  static constexpr int kSignInText = 700171;
  // The arrival's question whether to open the bag on its option tab, asked above this hero level.
  static constexpr int kBagOptionGuide = 1000041;
  static constexpr int kBagOptionText = 700140;
  // The note after a payment that left its failure mark: one sentence in every language.
  static constexpr int kPayFailureText = 904001;
  // The guide that points at the bag once a dungeon event asks for it (runes unlocked).
  static constexpr int kBagGuide = 1000030;
  // The guide that points at the pier's arrow once the rune-block puzzle is open.
  static constexpr int kPierGuide = 1000080;
  // The guide that points at the pets' button after its unlock light.
  static constexpr int kPetsGuide = 1000029;
  // The pier's walk opens the hero home's outside frame on this view and item.
  static constexpr int kPierHomeView = 5;
  static constexpr int kPierHomeItem = 1;
  static constexpr const char* kDockUnlockEvent = "HOUSE_DOCK_UNLOCK_LISTENER";
  // The hero's buff bar: 200 wide, 160 in from the right edge, 15 under the visible top.
  static constexpr float kHeroBuffBarWidth = 200.0f;
  static constexpr float kHeroBuffBarRightGap = 160.0f;
  static constexpr float kHeroBuffBarTopGap = 15.0f;
  static constexpr int kHeroBuffBarZ = 998;

  static TownsRootLayer* getInstance();
  static cocos2d::Scene* createScene();
  // The identity check on arrival and after a login: see IdentityBindingLayer::checkPlayerCard.
  void showIdentityBinding(std::function<void()> onAgeKnown, std::function<void()> onMinor);
  CREATE_FUNC(TownsRootLayer);

  ~TownsRootLayer() override;
  bool init() override;
  void onEnterTransitionDidFinish() override;
  void onKeyPressed(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  // The loading screen's start sector (0, 3 or 5).
  void showPage(int page);
  int getPage() const { return _ring.index(); }
  void enterDungeon();
  bool isCampRole() const { return _campRole; }
  // Set while the camp is being left (for a run, or by a story step): the ring takes no drags.
  void setLeaving(bool leaving) { _leaving = leaving; }
  bool isLeaving() const { return _leaving; }
  // The hero's buff bar, made on the first call: right-aligned icons under the top right corner.
  BuffLayer* getHeroBuffBar();
  // The task note panel the money banner holds (none without either).
  DungeonNotesPanel* getTaskNote() const;

  // The ring.
  void setBuildingIndex(int index);
  void turnToBuilding(int index);
  void playBuildingAnimations(bool turnEnded);
  void createVornScene(int mode, bool withEffect);
  void zoomInBuilding(float duration);
  // As zoomInBuilding, moved by (dx, dy) from 50 points lower and scaled to `scale`.
  void zoomInBuildingBy(float duration, float dx, float dy, float scale);
  void zoomOutBuilding(float duration);
  void resetRingView(float duration) { zoomOutBuilding(duration); }
  void shake(int times, float distance);
  const TownRing& ring() const { return _ring; }
  cocos2d::Node* getWheel() const { return _wheel; }
  TownsBuildingLayer* getBuilding(TownsBuildingLayer::Kind kind) const;
  // A press of the ring's touch handlers at a design point (the input a player gives).
  bool ringTouchBegan(const cocos2d::Vec2& point);
  void ringTouchMoved(const cocos2d::Vec2& point);
  void ringTouchEnded();

  // The sky.
  void buildSky(int index);
  void changeSkyOfWeather();
  void updateSkyOpacity(float dt);
  spine::SkeletonAnimation* getSunMoon(int building) const { return _sunMoon[building]; }

  // The fish pond and the pier.
  void clickFishArrow();
  void moveToFishPond();
  void exitFishPond();
  void moveToPier();
  void exitPier();
  void fishMenuInSide();
  void fishMenuOutSide();
  int getHeroPlace() const { return _heroPlace; }
  // After a guide over the hub: the hero counts as standing on the ring and the ring takes touches.
  void releaseAfterGuide();

  // The buttons.
  // The bag over the town, with the town as its listener.
  void openBag();
  // The bag closed: its button is rebuilt, the worn equipment saved and the hero dressed again.
  void onBagRootLayerClosed() override;
  void createBagMenu();
  void createPetsMenu();
  void signActivityNode();
  void createFishMenu();
  void createRightTopNode();
  // The column's slide while it folds or unfolds; driven by the game's one per-frame tick.
  void updateRightTopColumn(float dt);
  void updateGuidepost();
  bool isColumnCollapsed() const { return _columnCollapsed; }
  void foldColumn(bool fold);

  // The letter of the first mail that pops up; a tap on it opens the mailbox on that mail.
  void checkMailNeedToView();
  cocos2d::Node* getMailLetter() const { return _mailLetter; }
  // A raised letter stands one point higher; it takes effect at the next letter shown.
  void setLetterRaised(bool raised) { _letterRaised = raised; }
  float letterBottom() const { return kLetterBottom + (_letterRaised ? 1.0f : 0.0f); }

  // Other players' heroes (the game logic's object array) wandering on the ring.
  void addPlayerNodes();
  void setPlayerNodesVisible(bool visible);
  // Marks the buildings and the player nodes touched: no second tap acts until a new touch begins.
  void lockTownTouches();
  // A building's tap area lies at this world point (other players' heroes leave such taps alone).
  bool hasBuildingTapAreaAt(const cocos2d::Vec2& worldPoint) const;
  // The world boxes other players' heroes keep off, as they stand this frame: the player's hero,
  // the buildings' captions, name plates and named townspeople, and the buttons over the ring.
  const std::vector<cocos2d::Rect>& walkerKeepOffAreas() const;
  // The skeleton slots of the buildings that carry a caption.
  static const std::vector<std::string>& captionSlots();
  // The skeleton slots that draw the buildings' named townspeople (and the tiger beside its tamer).
  static const std::vector<std::string>& townspeopleSlots();

 private:
  TownsRootLayer();

  void createView();
  void createHero();
  // The battle pet on its own pivot, 5 degrees behind the hero; nothing without one.
  void createTownPet();
  // The veil of a mode switch over the ring: no touch reaches the town while it plays.
  void playTranslateEffect();
  // The task note ends above the gate's roof as the gate stands at the first view.
  void keepNotesAboveGate();
  void updatePetWalk(float target, int heroTurn);
  void onBuildingClick(TownsBuildingLayer::Kind kind, const std::string& bound);
  void updateWalk(float dt);
  void updateIdle(float dt);
  void stepSpring(float dt);
  void runArrival();
  void showCrashDialog();
  void applyActivityBuffs();
  void showRatingPrompt();
  void showGameOverScreens();
  void addColumnEntry(const char* frame, int textId, bool badge, float& y, int& count, const std::function<void()>& onTap,
                      cocos2d::Node* holder);
  // The gift-pack entry: an animated pack in place of a sprite frame.
  // The fish button's picture: the pier's at the gate, the festival's while a fishing activity runs.
  static bool fishingActivityRuns();
  static const char* fishArrowFrame(bool pier);
  void addGiftEntry(int textId, bool badge, float& y, int& count, const std::function<void()>& onTap);
  void addColumnItem(cocos2d::MenuItemSprite* item, const char* name, const cocos2d::Size& button, float badgeShift,
                     int textId, bool badge, float& y, int& count, cocos2d::Node* holder);
  void startPondWalk(int heroStatus, const std::function<void()>& onArrive);
  void removeMailLetter();
  void letterTouchBegan(const cocos2d::Vec2& point);
  void letterTouchEnded();
  void fadeFishMenuAway();
  void showPierGuide();
  void openDockEvent();
  // The dock house was built: the gate plays its upgrade under a lock, then the dock's event opens.
  void playDockUnlock();
  // The pet feature opened: the pets' button comes out of its unlock light.
  void onPetFeatureUnlocked();

  static TownsRootLayer* _instance;

  bool _campRole = true;
  bool _arrivalDone = false;
  bool _leaving = false;
  TownRing _ring;
  cocos2d::Node* _wheel = nullptr;
  cocos2d::Node* _fishLake = nullptr;
  std::array<TownsBuildingLayer*, 7> _buildings{};
  cocos2d::Node* _heroPivot = nullptr;
  cocos2d::Node* _petPivot = nullptr;
  Hero* _hero = nullptr;
  BuffLayer* _heroBuffBar = nullptr;  // child of the layer
  float _idleTime = 0;
  int _heroPlace = 0;
  std::array<cocos2d::Node*, 3> _skies{};
  std::array<spine::SkeletonAnimation*, 6> _sunMoon{};
  int _skyTag = -1;
  cocos2d::Menu* _fishMenu = nullptr;
  cocos2d::MenuItem* _fishMenuItem = nullptr;
  bool _fishMenuShown = true;
  cocos2d::Menu* _bagMenu = nullptr;
  cocos2d::Menu* _petsMenu = nullptr;
  cocos2d::Node* _signNode = nullptr;
  cocos2d::Node* _rightTopNode = nullptr;
  bool _columnCollapsed = false;
  bool _columnAnimating = false;
  float _columnBottom = 0;
  cocos2d::Sprite* _taskArrow = nullptr;
  cocos2d::Node* _mailLetter = nullptr;
  WealthStatusLayer* _wealth = nullptr;
  bool _letterPressed = false;
  bool _letterRaised = false;
  float _letterTouchX = 0;
  cocos2d::Node* _slideGuide = nullptr;
  cocos2d::EventListenerCustom* _guidepostListener = nullptr;
  cocos2d::EventListenerCustom* _weatherListener = nullptr;
  cocos2d::EventListenerCustom* _exitFishListener = nullptr;
  cocos2d::EventListenerCustom* _petBagListener = nullptr;
  cocos2d::EventListenerCustom* _petWarListener = nullptr;
  cocos2d::EventListenerCustom* _bagGuideListener = nullptr;
  cocos2d::EventListenerCustom* _dockUnlockListener = nullptr;
  mutable std::vector<cocos2d::Rect> _keepOffAreas;
  mutable unsigned int _keepOffFrame = 0;
};
