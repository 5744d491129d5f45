#pragma once

#include "ui/BaseLayer.h"

#include <functional>
#include <string>
#include <vector>

class CreateCharacterCell;
class HeroFigure;

// The paid face change: a preview of the hero in the race in use, three face part selectors over
// the parts that race offers, and a change button priced one face change token, or 300 diamonds
// without one. The button is disabled while the selection equals the saved face.
class PayFaceChange : public BaseLayer {
 public:
  static constexpr int kTokenId = 90321;
  static constexpr int kDiamondPrice = 300;
  static constexpr int kZOrder = 999;

  static PayFaceChange* create();

  bool init() override;
  void onEnterTransitionDidFinish() override {}
  // The change button: pays (token first), saves the face, dresses the dungeon hero, closes.
  void getStartCallTest();
  // A selector stepped: type 1 hair, 2 eyes, 3 mouth; 0-based index.
  void onPartChanged(int type, int index);

  cocos2d::MenuItemSprite* getChangeButton() const { return changeButton; }
  const std::vector<CreateCharacterCell*>& getCells() const { return cells; }
  HeroFigure* getPreviewHero() const { return previewHero; }
  bool paysWithToken() const;

 private:
  PayFaceChange();
  void loadRaceParts();
  void delayInit(float dt);
  void selectCurrentParts();
  void refreshChangeButton();
  void saveAndClose(const std::function<void()>& pay);
  // Shows the saved face on the dungeon hero, when there is one, and closes.
  void applyAndClose();
  static int indexOfPart(const std::vector<std::string>& list, int part);
  static int partAt(const std::vector<std::string>& list, int index);

  cocos2d::Sprite* background = nullptr;
  std::vector<std::string> eyes;
  std::vector<std::string> mouths;
  std::vector<std::string> hairs;
  cocos2d::MenuItemSprite* changeButton = nullptr;
  int eyeIndex = 0;
  int mouthIndex = 0;
  int hairIndex = 0;
  std::vector<CreateCharacterCell*> cells;
  cocos2d::LayerColor* touchLayer = nullptr;
  HeroFigure* previewHero = nullptr;
};
