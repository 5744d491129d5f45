#pragma once

#include "cocos2d.h"

// The engine demo: a backdrop, sprites from a generated sheet running actions, a frame
// counter, a two-item menu, and the build's generated content: sheet frames, a skeleton, and one
// text in English and in Chinese drawn with a bitmap font.
class DemoScene : public cocos2d::Scene {
 public:
  // Frame names in the generated sheet.
  static const char* const FRAME_NAMES[4];
  // Node names tests and tools can look for.
  static const char* const BACKDROP_NAME;
  static const char* const FRAME_LABEL_NAME;
  static const char* const MENU_NAME;
  static const char* const ENGLISH_LABEL_NAME;
  static const char* const CHINESE_LABEL_NAME;
  static const char* const SKELETON_NAME;
  // Text id both labels show, and the frames of the content row.
  static const char* const SHOWCASE_TEXT_ID;
  static const char* const SHOWCASE_FRAMES[4];

  CREATE_FUNC(DemoScene);
  bool init() override;

  // Registers the generated sheet's frames in the SpriteFrameCache.
  static void addGeneratedSheet();

  int getBackdropIndex() const { return _backdropIndex; }
  int getSpriteCount() const { return _spriteCount; }

 private:
  void addBackdrop();
  void addSprites();
  void addLabels();
  void addMenu();
  void addContentRow();
  void addTextLabel(const std::string& table, const std::string& font, const char* name, float y);
  void addBouncer(const cocos2d::Vec2& position);
  void nextBackdropColour();
  void update(float dt) override;

  cocos2d::LayerColor* _backdrop = nullptr;
  cocos2d::Label* _frameLabel = nullptr;
  int _backdropIndex = 0;
  int _spriteCount = 0;
};
