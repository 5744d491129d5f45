#pragma once

#include "cocos2d.h"

#include <string>

// The dream stage select over the town: the dream mode's chosen difficulty, how deep the player has
// come in the dream land's 100 floors, and the start button priced at 100 diamonds. A touch that
// ends outside the panel closes it 0.2 s later.
class LoginInformLayer : public cocos2d::Layer {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kPrice = 100;
  static constexpr int kFloors = 100;
  static constexpr int kStartFloor = 2001;
  static constexpr int kDreamMode = 2;
  static constexpr int kOpenSound = 140;
  static constexpr float kCloseDelay = 0.2f;
  static constexpr int kTitleText = 521089;
  static constexpr int kDescriptionText = 521090;
  static constexpr int kNormalText = 521092;
  static constexpr int kNightmareText = 521093;
  static constexpr int kProgressText = 521094;
  static constexpr int kClearedText = 521096;
  static constexpr int kShortText = 700017;
  static constexpr const char* kName = "DreamStageSelect";

  // The progress line: the cleared text, or the progress text, two spaces, the deepest floor and "/100".
  static std::string progressText(bool completed, int deepestFloor);
  struct DescriptionLayout {
    float width = 0;
    float height = 0;
    float factor = 6;
  };
  static DescriptionLayout descriptionLayout(int language);

  static LoginInformLayer* create();
  ~LoginInformLayer() override;
  bool init() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  // Closes the panel 0.2 s after a touch that ended outside the background, at a world point.
  void touchEndedAt(const cocos2d::Vec2& worldPoint);
  // Spends the price and starts the dream run, or offers the purchase shop.
  void enterVorn(float unused);

  cocos2d::Sprite* getBackground() const { return background; }
  cocos2d::Sprite* getStartSprite() const { return startSprite; }
  cocos2d::MenuItemSprite* getStartItem() const { return startItem; }
  cocos2d::Label* getProgressLabel() const { return progressLabel; }
  cocos2d::Label* getDifficultyLabel() const { return difficultyLabel; }
  cocos2d::Sprite* getDifficultyIcon() const { return difficultyIcon; }
  cocos2d::Label* getDescriptionLabel() const { return descriptionLabel; }

 private:
  // Closes after the short delay a tap outside waits (the back key too).
  void closeSoon();
  LoginInformLayer();
  void initTitleLabels();
  void initDifficultyIcon();
  void initProgressLabel();
  cocos2d::Sprite* makeStartImage();

  int chosenDifficulty = 1;
  int language = 0;
  cocos2d::Sprite* startSprite = nullptr;
  cocos2d::Sprite* background = nullptr;
  cocos2d::MenuItemSprite* startItem = nullptr;
  cocos2d::Label* progressLabel = nullptr;
  cocos2d::Label* difficultyLabel = nullptr;
  cocos2d::Sprite* difficultyIcon = nullptr;
  cocos2d::Label* descriptionLabel = nullptr;
  float leftDecorationY = 0;
};
