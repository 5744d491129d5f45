#pragma once

#include "ui/BaseLayer.h"
#include "ui/ModalFrameLayer.h"

#include "cocos2d/extension/ScrollView.h"

#include <array>
#include <memory>
#include <vector>

class BagNagaSkillCell;
class NagaSkillData;

// The book of every race skill, one page per pair of pearl types, the same for every player.
// A tap that begins outside the content and ends outside the panel closes it.
class BagNagaSkillIllustratedBook : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kPages = 6;
  static constexpr float kRowHeight = 130.0f;
  static constexpr float kViewWidth = 540.0f;
  static constexpr float kViewHeight = 556.0f;
  static constexpr int kTitleTextId = 5192199;
  static constexpr int kHeaderTextId = 5192201;

  static BagNagaSkillIllustratedBook* create();
  ~BagNagaSkillIllustratedBook() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

  void selectPage(int page);

  int getCurrentPage() const { return _currentPage; }
  const std::vector<BagNagaSkillCell*>& getCells() const { return _cells; }
  cocos2d::extension::ScrollView* getList() const { return _list; }
  cocos2d::MenuItemSprite* getTab(int page) const { return _tabs[static_cast<size_t>(page - 1)]; }
  cocos2d::Sprite* getPanel() const { return _panel; }
  void touchBegan(const cocos2d::Vec2& point);
  void touchMoved(const cocos2d::Vec2& point);
  void touchEnded(const cocos2d::Vec2& point);

 private:
  BagNagaSkillIllustratedBook();
  void refreshList();
  // Fresh records of the skills that name the page's pair; the book keeps them while it shows them.
  std::vector<std::unique_ptr<NagaSkillData>> getPairSkills(int page) const;

  cocos2d::extension::ScrollView* _list = nullptr;
  cocos2d::Node* _listNode = nullptr;
  int _currentPage = 1;
  std::vector<BagNagaSkillCell*> _cells;
  std::vector<std::unique_ptr<NagaSkillData>> _shownSkills;
  ModalFrameLayer* _frame = nullptr;
  cocos2d::Sprite* _panel = nullptr;
  std::array<cocos2d::MenuItemSprite*, kPages> _tabs{};
};
