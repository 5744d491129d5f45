#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <memory>

class GhostVornData;

// The ghost island's gate: today's boss levels, three difficulty modes, the entries left, a paid
// re-roll and the start of a ghost run (mode 4). Shown only once the day's counters are known.
class GhostManorLayer : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kTitleText = 5192159;
  static constexpr int kNoEntriesText = 5192160;
  static constexpr int kEntriesText = 5192161;
  static constexpr int kRefreshText = 5192162;
  static constexpr int kModeTexts[3] = {5192187, 5192188, 5192189};
  static constexpr int kNoDiamondsText = 700028;
  static constexpr int kHelpType = 19;
  static constexpr int kScreenZ = 999;
  static constexpr int kShopZ = 1000;
  static constexpr float kPanelAreaWidth = 520;
  static constexpr float kPanelAreaHeight = 900;
  static constexpr float kRowHeight = 140;
  static constexpr float kTapSlop = 10;

  static GhostManorLayer* create(std::function<void()> closeCallback);
  // The sheets its rows and panels draw from; the constructor loads them.
  static void loadSheets();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void initGhostView();
  void setDifficultyMode(int mode);
  void refreshDifficultyNode();
  void refreshDifficultyLabel();
  void refreshContentView();
  void refreshBottomBtn();

  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }
  // The challenge's server write and what follows it (the button's action).
  void challenge();
  // The refresh's confirmation (the dialog's confirm button).
  void confirmRefresh(int cost);

 protected:
  explicit GhostManorLayer(std::function<void()> closeCallback);
  ~GhostManorLayer() override;

 private:
  cocos2d::Menu* makeButton(const char* frame, const char* disabledFrame, const char* name, std::function<void()> onPress);
  void showPreview(const GhostVornData& level);
  bool inPanelArea(const cocos2d::Vec2& point) const;

  bool _open = false;
  // The handshake's answer came; until then only the panel, its title and help show.
  bool _answered = false;
  cocos2d::Sprite* _panel = nullptr;
  cocos2d::Node* _headerNode = nullptr;
  cocos2d::Node* _dropDownNode = nullptr;
  cocos2d::Label* _headerLabel = nullptr;
  cocos2d::Node* _contentNode = nullptr;
  cocos2d::Node* _bottomNode = nullptr;
  int _difficultyMode = 3;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  std::function<void()> _closeCallback;
  bool _tap = false;
  cocos2d::Vec2 _touchStart;
  // Server answers reach the manor only while this lives.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
