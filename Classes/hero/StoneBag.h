#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <functional>
#include <vector>

struct AttributeStoneData;
class StoneView;

enum ATTRIBUTE_STONE_BAG_TYPE { STONE_BAG_DEVOUR = 1, STONE_BAG_TRAIN = 2 };

// The scrolling grid of the player's stones on the two training screens: choosing the stone to
// feed and its materials (devour bag) or the stone to set into a slot (training bag), with the
// player's gold.
class StoneBag : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  enum UpgradeType { UPGRADE_MAIN = 0, UPGRADE_MATERIAL = 1 };
  using DetailCallback = std::function<void(AttributeStoneData*)>;
  using SelectCallback = std::function<void(AttributeStoneData*, std::vector<StoneView*>)>;
  using DevourCallback = std::function<void()>;

  static constexpr int kPerRow = 7;
  static constexpr float kCell = 80.0f;
  static constexpr float kViewWidth = 566.0f;
  static constexpr float kViewHeight = 245.0f;
  static constexpr int kRarities = 6;

  static StoneBag* create(ATTRIBUTE_STONE_BAG_TYPE type);
  // Grid height for n icons.
  static float gridHeight(size_t count);
  // Grid order: slotted first, then higher slot key, level and rarity, then lower unique number.
  static bool showsBefore(const AttributeStoneData& a, const AttributeStoneData& b);

  void updateView(ATTRIBUTE_STONE_BAG_TYPE type, UpgradeType mode);
  void refreshButtons();
  void collectSelectedViews();
  void showFilterNode();
  void hideFilterNode();
  void setGold(int amount);
  void animateForModified(int difference, const cocos2d::Vec2& from, const cocos2d::Vec2& to);
  void setDetailCallback(DetailCallback callback) { detailCallback = std::move(callback); }
  void setSelectCallback(SelectCallback callback) { selectCallback = std::move(callback); }
  void setDevourCallback(DevourCallback callback) { devourCallback = std::move(callback); }

  // The unique number of the main stone; -1 for none (the screens reset it).
  int selectedUid = -1;

  const std::vector<StoneView*>& getViews() const { return views; }
  const std::vector<StoneView*>& getSelectedViews() const { return selectedViews; }
  UpgradeType getUpgradeType() const { return upgradeType; }
  cocos2d::MenuItemSprite* getPutInButton() const { return putInButton; }
  cocos2d::MenuItemSprite* getDevourButton() const { return devourButton; }
  cocos2d::MenuItemSprite* getFilterButton() const { return filterButton; }
  cocos2d::Node* getFilterNode() const { return filterNode; }
  cocos2d::Label* getGoldLabel() const { return goldLabel; }
  cocos2d::extension::ScrollView* getScrollView() const { return scrollView; }
  cocos2d::Sprite* getBack() const { return back; }
  // The tap step of an icon, as its touch runs it.
  void tapIcon(StoneView* view, UpgradeType mode);

 private:
  StoneBag();
  ~StoneBag() override;
  bool init(ATTRIBUTE_STONE_BAG_TYPE type);
  AttributeStoneData* mainStone() const;
  std::vector<int> selectedUids() const;
  void reportSelection();
  void putIn();
  void devourSelected();
  void filterTapped(const cocos2d::Vec2& point);
  void refreshChecks();
  cocos2d::Menu* addButton(const std::string& frame, const std::string& disabledFrame, const cocos2d::Vec2& at,
                           const std::function<void()>& action, cocos2d::MenuItemSprite** item);

  ATTRIBUTE_STONE_BAG_TYPE bagType = STONE_BAG_DEVOUR;
  UpgradeType upgradeType = UPGRADE_MAIN;
  std::vector<StoneView*> views;
  std::vector<StoneView*> selectedViews;
  cocos2d::Sprite* selectionFrame = nullptr;
  cocos2d::EventListenerCustom* goldListener = nullptr;
  cocos2d::Sprite* back = nullptr;
  cocos2d::extension::ScrollView* scrollView = nullptr;
  cocos2d::Menu* putInMenu = nullptr;
  cocos2d::Menu* devourMenu = nullptr;
  cocos2d::Menu* filterMenu = nullptr;
  cocos2d::MenuItemSprite* putInButton = nullptr;
  cocos2d::MenuItemSprite* devourButton = nullptr;
  cocos2d::MenuItemSprite* filterButton = nullptr;
  cocos2d::Sprite* moneyPanel = nullptr;
  cocos2d::Label* goldLabel = nullptr;
  int shownGold = 0;
  cocos2d::Sprite* filterArrow = nullptr;
  cocos2d::Vec2 filterTouchStart;
  bool filterTapPending = false;
  cocos2d::Node* filterNode = nullptr;
  cocos2d::EventListenerTouchOneByOne* filterListener = nullptr;
  std::vector<cocos2d::Sprite*> checkBoxes;
  cocos2d::Sprite* filterBackground = nullptr;
  DetailCallback detailCallback;
  SelectCallback selectCallback;
  DevourCallback devourCallback;
};
