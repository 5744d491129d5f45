#pragma once

#include "home/HomeScreenKit.h"
#include "home/HomeUnlockDeliverData.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <memory>
#include <vector>

class HomeBuildCell;

// Raising the house (kind 1) or the stage (kind 2) by a level: the building's picture, name and
// description, the day's build tasks, and either the progress bar with its plus button (donations
// of item 90328) or, once the points reach the level's "completion", the build button.
class HomeBuildLayer : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kDonationItem = 90328;
  static constexpr float kRowPitch = 119;

  static HomeBuildLayer* create(int kind);
  ~HomeBuildLayer() override;
  bool init(int kind);
  void refreshView();
  void checkGuide();
  // The build button: pays the level's price with the level, then the host closes.
  void build(int level);
  // The plus button: the donation dialog of item 90328.
  void donate(int level, int points);

  int getKind() const { return _kind; }
  const std::vector<HomeBuildCell*>& getCells() const { return _cells; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }
  cocos2d::Node* getContainer() const { return _container; }

 private:
  HomeBuildLayer() = default;
  std::string rowText(int level, const char* key) const;
  int rowInt(int level, const char* key) const;

  cocos2d::extension::ScrollView* _scrollView = nullptr;
  cocos2d::Vec2 _savedOffset{0, 1};
  cocos2d::Node* _container = nullptr;
  int _kind = 1;
  cocos2d::ValueMap _levelTable;
  std::vector<HomeBuildCell*> _cells;
  std::vector<std::shared_ptr<HomeUnlockDeliverData>> _tasks;
};
