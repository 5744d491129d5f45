#pragma once

#include "ui/BaseLayer.h"

namespace spine {
class SkeletonAnimation;
}

class StartScreenConnection;

// The title screen: two animated backgrounds with a press-and-hold reveal, the corner buttons,
// the start button and, on entry, the consent sequence.
class MainScene : public BaseLayer {
 public:
  static cocos2d::Scene* createScene();
  CREATE_FUNC(MainScene);
  // Queues the pictures the screen draws on its first frame: sheets, backgrounds, title pages and,
  // until the player agrees, the privacy consent's.
  static void prefetchTextures(cocos2d::TextureLoader& loader);

  bool init() override;
  void onEnterTransitionDidFinish() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onKeyPressed(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  void startGame();
  void onShareFacebook();
  void onShareWeChat();
  void onAnnouncement();
  void closeReveal(float dt);
  bool isStartEnabled() const;
  // Tells the publisher of a returning player; its reply may rename the player (status 2) or mask
  // the name (any status but 1 and 2).
  static void reportReturningPlayer();

 protected:
  MainScene() = default;
  ~MainScene() override;

 private:
  void createMainBg();
  cocos2d::Node* createBackground(const std::string& name, int skin);
  cocos2d::Menu* addButtonColumn(cocos2d::Node* background, bool front, float* buttonY);
  cocos2d::Menu* addStartButton(cocos2d::Node* background, const char* frame, float buttonY);
  void addVersionLabel();
  void showPrivacyConsent(bool continueAfter);
  void showUnreadableSave();
  void showConsentTip();
  void afterConsent();
  static void followConsent();
  void offerUserAgreement();
  void runStartSteps();

  cocos2d::Sprite* _bgMask = nullptr;
  cocos2d::Sprite* _bgMaskEdge = nullptr;
  cocos2d::ClippingNode* _bgClipper = nullptr;
  cocos2d::Menu* _startMenu = nullptr;
  cocos2d::Menu* _startMenu2 = nullptr;
  // The leaderboard connection's overlay and poll, made in the leaderboard-server mode only.
  StartScreenConnection* _connection = nullptr;
  cocos2d::Sprite* _agreeTick = nullptr;
  float _revealDuration = 3.0f;
  float _revealScale = 1.0f;
};
