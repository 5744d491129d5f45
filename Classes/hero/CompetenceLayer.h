#pragma once

#include "ui/BaseLayer.h"

#include <functional>

// The modal panel of the paid-track privilege: active and for how long, or expired, its
// description, and while it is not active a button toward the adventure licence. A tap outside
// the paper closes it.
class CompetenceLayer : public BaseLayer {
 public:
  static constexpr int kZOrder = 999;
  static constexpr int kSound = 140;
  static constexpr int kFunctionType = 1;
  static constexpr float kTapSlop = 10.0f;
  static constexpr const char* kRefreshEvent = "MAIL_BOX_EVENT_NAME";
  // Opens the adventure licence; false when it could not.
  using LicenseOpener = std::function<bool()>;

  static CompetenceLayer* create();
  bool init() override;
  void refreshView();

  // The licence screen's owner installs its opener; until then the button says "not available yet".
  static void setLicenseOpener(LicenseOpener opener);

  cocos2d::Sprite* getPanel() const { return _panel; }
  cocos2d::Label* getStatusLabel() const { return _status; }
  cocos2d::Node* getExpiredMark() const { return _expired; }
  cocos2d::Menu* getGetMenu() const { return _getMenu; }

 private:
  CompetenceLayer() = default;

  cocos2d::Sprite* _panel = nullptr;
  bool _tapArmed = false;
  cocos2d::Vec2 _touchStart;
  cocos2d::Label* _status = nullptr;
  cocos2d::Node* _expired = nullptr;
  cocos2d::Menu* _getMenu = nullptr;
};
