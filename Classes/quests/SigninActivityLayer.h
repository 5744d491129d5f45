#pragma once

#include "quests/SignInClaim.h"

#include "cocos2d/extension/ScrollViewDelegate.h"
#include "cocos2d/scene/Layer.h"

#include <optional>
#include <vector>

struct ActivityData;
class SigninActivityCell;
namespace cocos2d {
class Label;
class Sprite;
namespace extension {
class ScrollView;
}
}  // namespace cocos2d

// The daily sign-in screen: a strip of the activity's days and, for the selected day, its
// rewards with a sign button (today) or a reissue button with its price (a missed day). Every
// sign-in goes through SignInClaim; once granted the list is fetched again and redrawn.
class SigninActivityLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kShopZOrder = 1000;
  static constexpr int kSound = 140;
  static constexpr int kTitleText = 700172;
  static constexpr int kDetailText = 700170;
  static constexpr int kTooFewDiamondsText = 700028;
  static constexpr int kBagFullText = 700162;
  static constexpr float kStripWidth = 465, kStripHeight = 254;
  static constexpr float kCellStep = 98;

  static SigninActivityLayer* create();
  SigninActivityLayer();
  bool init() override;
  void refHttpAndView();
  void showView();
  void refreshSigninView(SigninActivityCell* cell);
  void receiveSigninReward(bool reissue, int day);
  void closeLayer();

  // The strip's content offset with the selected day at the view's middle, kept in the content.
  static float stripOffsetOf(int selected, int days);

  cocos2d::Sprite* getPanel() const { return panel; }
  cocos2d::extension::ScrollView* getStrip() const { return strip; }
  cocos2d::Node* getDetail() const { return detail; }
  int getSelectedDay() const { return selectedDay; }
  std::vector<SigninActivityCell*> cells() const;
  // The outcome of the last sign-in the screen asked for.
  std::optional<SignInClaim::Outcome> lastOutcome() const { return outcome; }

 private:
  void claimed(SignInClaim::Outcome result, int count);

  cocos2d::Sprite* panel = nullptr;
  int selectedDay = -1;
  ActivityData* activity = nullptr;
  cocos2d::Node* detail = nullptr;
  cocos2d::Label* titleLabel = nullptr;
  cocos2d::Label* descriptionLabel = nullptr;
  cocos2d::Sprite* innerPanel = nullptr;
  bool firstShow = true;
  cocos2d::extension::ScrollView* strip = nullptr;
  std::optional<SignInClaim::Outcome> outcome;
};
