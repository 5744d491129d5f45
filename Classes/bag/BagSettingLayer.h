#pragma once

#include "services/ICloudBridge.h"
#include "web/HttpRequestTimeServerListener.h"

#include "cocos2d.h"

#include <array>
#include <functional>

// The bag's option tab: switches for music, sound, the next-floor stage and the equipment look,
// tap or joystick control, the cloud save and load (a backup folder on this machine), the leave
// button and the once-a-day reset of the game. It stores nothing itself: every value belongs to
// the game state or the hero manager.
class BagSettingLayer : public cocos2d::Layer, public iCloudListener, public HttpRequestTimeServerListener {
 public:
  static constexpr int kClickSound = 140;
  // Button tags.
  static constexpr int kMusic = 101;
  static constexpr int kSound = 102;
  static constexpr int kNextFloor = 103;
  static constexpr int kEquipLook = 104;
  static constexpr int kTapControl = 110;
  static constexpr int kJoystickControl = 111;
  static constexpr int kLeave = 200;
  static constexpr int kReset = 201;
  static constexpr int kCloudSave = 300;
  static constexpr int kPrivacy = 401;
  static constexpr int kPrivacyZOrder = 1000;
  static constexpr int kSaveGuide = 1000041;
  static constexpr float kSaveGuideDelay = 0.1f;
  static constexpr int kCloudLoad = 301;
  // Pending time requests.
  static constexpr int kPendingLoad = 1;
  static constexpr int kPendingReset = 2;
  static constexpr const char* kLastSaveKey = "KEY_LAST_SAVE_TIME";
  static constexpr const char* kLastHourKey = "KEY_LAST_ONEHOUR_SAVE_TIME";

  static BagSettingLayer* create();
  ~BagSettingLayer() override;
  bool init() override;

  void clickFunction(cocos2d::Ref* sender);
  // Runs a tap on the control of a tag, as the button does.
  void clickTag(int tag);
  void handleReset(bool timeFetched);
  void saveToiCloudCallback(const char* error) override;
  void loadFromiCloudCallback(const char* error) override;
  void httpRequestTimeServerCallback(bool succeeded) override;
  // The confirmed load: replaces the live save by the verified download.
  void confirmLoad(bool foreign);
  void cancelLoad();

  // --- Read back ---
  bool isCloudAvailable() const { return _cloudAvailable; }
  cocos2d::Sprite* getTick(int tag) const { return _ticks[static_cast<size_t>(tag - kMusic)]; }
  cocos2d::MenuItemSprite* getTapTab() const { return _tapTab; }
  cocos2d::MenuItemSprite* getJoystickTab() const { return _joystickTab; }

 private:
  BagSettingLayer();
  cocos2d::Vec2 design(float x, float y) const;
  void createSwitchRow(int tag, const char* icon, const char* textId, float y);
  void createControlRow(float y);
  void createFunctionButton();
  void scheduleSaveGuide();
  void createFunctionBottomSectionIOS();
  void refreshTick(int tag);
  void refreshControlTabs();
  bool switchValue(int tag) const;
  void flipSwitch(int tag);
  void chooseControl(int panel);
  void saveGate();
  void loadGate();
  void askAfterFiveMinutes(const char* questionId, const char* name, const std::function<void()>& onYes);
  void startSave();
  void startLoad();
  void checkDownload();
  void leave();
  void runReset();
  void showMessage(const std::string& text);
  cocos2d::Label* makeLabel(const std::string& text) const;

  std::array<int, 4> _rowHeights{};
  std::array<cocos2d::Sprite*, 4> _ticks{};
  int _pending = 0;
  cocos2d::MenuItemSprite* _tapTab = nullptr;
  cocos2d::MenuItemSprite* _joystickTab = nullptr;
  cocos2d::Node* _saveWait = nullptr;
  cocos2d::Node* _loadWait = nullptr;
  cocos2d::Node* _resetWait = nullptr;
  bool _inDungeon = false;
  bool _cloudAvailable = false;
};
