#pragma once

#include "web/CouponRefund.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <array>
#include <string>
#include <vector>

class HeroFigure;
struct FashionData;
namespace spine {
class SkeletonAnimation;
}

// The costume screen: a position's costumes in a filtered grid, tried on a preview of the hero,
// bought for coupons or worn as a set. The tried-on set is the manager's worn list, stored only
// by wearing; closing or refreshing rereads the stored row.
class FashionLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  enum Mark { kGolden = 0, kOrange, kFashionMark, kOwned, kNotOwned };
  static constexpr int kZOrder = 999;
  static constexpr int kClickSound = 140;
  static constexpr int kRefusedText = 521206;
  static constexpr int kWornText = 521209;
  static constexpr int kNotSavedText = 521271;      // a wear not saved, nothing changed
  static constexpr int kBuyNotSavedText = CouponRefund::kReturnedText;
  static constexpr int kNotReturnedText = CouponRefund::kNotReturnedText;
  static constexpr float kListWidth = 490;
  static constexpr float kListHeight = 255;
  static constexpr float kCellPitch = 78;
  static constexpr float kPanelWidth = 580;

  static FashionLayer* create();
  // The sheets the screen and its cells draw from (the constructor loads them).
  static void loadSheets();
  bool init() override;

  void initStaticObjectView();
  void selectPosition(int position);
  void editWearList(int op, int fashionId);
  void refreshFashionView();
  void refreshFashionNodes();
  void drawFashionNodeViewByData(FashionData* data, cocos2d::Node* slotNode);
  void refreshWearButtons();
  // Saves the worn list; true when it was stored. A failure shows its message in place of the worn tip.
  // purchaseStored: a buy already stored the costumes owned and worn, so they are worn whatever
  // the later saves give.
  bool wearFashion(bool purchaseStored = false);
  void buy();
  void refresh();
  // Gives back the coupons of a buy whose costumes could not be saved and says which way it went.
  void returnCoupons(int price);
  void onCellClicked(const cocos2d::Vec2& position, FashionData* data);

  // Filters.
  void loadFilterSettings();
  void refreshFilterMarks();
  void onFilterClicked(const std::string& key);
  void refreshFashionEquipPanel();
  void showSelectEffect(const cocos2d::Vec2& position);
  void removeSelectEffect();
  // The grid's content height for n cells, raised to the view height.
  static float listHeight(int cells);
  // The coupons the worn costumes still cost.
  static int priceOfWorn();
  // Whether the worn list differs from the stored look.
  static bool wornDiffersFromStored();

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  // What a tap outside the panel does: drop the try-ons and shrink away.
  void close();
  cocos2d::Rect panelRect() const;

  bool mark(Mark which) const { return marks[which]; }
  int getSelectedPosition() const { return position; }
  cocos2d::Node* getFilterNode() const { return filterNode; }
  cocos2d::Node* getSlotNode(int slot) const { return slot >= 1 && slot <= 3 ? slotNodes[slot - 1] : nullptr; }
  cocos2d::Layer* getListContainer() const { return listContainer; }
  cocos2d::extension::ScrollView* getScrollView() const { return scrollView; }
  cocos2d::MenuItemSprite* getWearItem() const { return wearItem; }
  cocos2d::MenuItemSprite* getBuyItem() const { return buyItem; }
  cocos2d::MenuItemSprite* getOwnedToggle() const { return ownedToggle; }
  cocos2d::MenuItemSprite* getTab(int slot) const { return tabItems[slot - 1]; }
  cocos2d::Node* getActionNode() const { return actionNode; }
  cocos2d::Label* getCouponLabel() const { return couponLabel; }
  cocos2d::Sprite* getBackground() const { return background; }

 protected:
  FashionLayer();
  ~FashionLayer() override;

 private:
  void buildFilterNode();
  void addFilterRow(cocos2d::Node* panel, int row, const char* icon, int textId, const std::string& key,
                    const char* hookName, float labelX, float toggleX, bool ownedRow);
  void toggleFilterPanel(bool left);
  void runGuide();

  cocos2d::Sprite* background = nullptr;
  cocos2d::EventListenerCustom* couponListener = nullptr;
  bool outsideTap = false;
  bool closing = false;
  cocos2d::Vec2 touchStart;
  cocos2d::Label* couponLabel = nullptr;
  cocos2d::Node* actionNode = nullptr;
  cocos2d::MenuItemSprite* wearItem = nullptr;
  cocos2d::MenuItemSprite* buyItem = nullptr;
  HeroFigure* previewHero = nullptr;
  std::array<cocos2d::Node*, 3> slotNodes{};
  cocos2d::Node* filterNode = nullptr;
  std::array<bool, 5> marks{};
  cocos2d::MenuItemSprite* ownedToggle = nullptr;
  std::array<cocos2d::MenuItemSprite*, 3> tabItems{};
  int position = 1;
  cocos2d::extension::ScrollView* scrollView = nullptr;
  spine::SkeletonAnimation* selectEffect = nullptr;
  cocos2d::Layer* listContainer = nullptr;
};
