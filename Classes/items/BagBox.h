#pragma once

#include "items/BagBoxListener.h"

#include "cocos2d.h"

#include <string>

class GoodsData;
class GoodsView;
namespace spine {
class SkeletonAnimation;
}

// The paged goods grid: 21 goods a page on 3 x 7 cells, a row of up to five page buttons (pages
// the player owns, then lock buttons that buy the next page), an optional worn-goods page (style
// 1), a page of all goods, a highlight frame and a destroy effect. Hosts read the shown views
// through getAdapter().
class BagBox : public cocos2d::Node {
 public:
  static constexpr int kRows = 3;
  static constexpr int kColumns = 7;
  static constexpr int kPerPage = kRows * kColumns;
  static constexpr int kMaxPages = 5;
  static constexpr int kWornPage = -1;
  // Every goods given, worn or not, in the order given, on the grid's cells; the numbered pages and
  // the worn page still show the bag and the worn goods apart.
  static constexpr int kAllGoodsPage = 0;
  static constexpr int kClickSound = 140;
  static constexpr float kViewScale = 0.9f;
  static constexpr const char* kFrontName = "BagListFront";

  static BagBox* create(BagBoxListener* listener, int style, int firstPage);
  ~BagBox() override;

  void setGoodsList(const cocos2d::Vector<GoodsData*>& goods);
  const cocos2d::Vector<GoodsView*>& getAdapter() const { return _adapter; }
  void setHighlightVisible(bool visible);
  void showDestroyEffect();
  void removeDestroyEffect();
  bool hasDestroyEffect() const { return _destroyEffect != nullptr; }
  const cocos2d::Size& getContentSize() const override;

  void clickPage(cocos2d::Ref* sender);
  void clickBuyBagPage();
  // The purchase the confirm of the buy dialog makes for n owned pages; false when refused.
  bool buyPage(int ownedPages, int price);

  // Guide 1000019 on the first lock button while fewer than two pages are owned.
  void showBuyPageGuide();
  static constexpr int kBuyPageGuide = 1000019;

  // Price of the next page and the text that asks for it, for n owned pages.
  static int pagePrice(int ownedPages);

  // --- Read back ---
  int getCurrentPage() const { return _currentPage; }
  const cocos2d::Vector<cocos2d::Menu*>& getPageButtons() const { return _pageButtons; }
  cocos2d::MenuItemSprite* getWornButton() const { return _wornButton; }
  cocos2d::Sprite* getBackground() const { return _background; }
  cocos2d::Sprite* getHighlight() const { return _highlight; }
  spine::SkeletonAnimation* getDestroyEffect() const { return _destroyEffect; }

 private:
  BagBox() = default;
  bool myInit(BagBoxListener* listener, int style, int firstPage);
  void createBackground();
  void createPageButtons();
  void selectPage(int page);
  void clickEquippedPage();
  static const char* pageQuestionId(int ownedPages);
  // Gold is read and spent in the chosen mode, mode 2 counting as 1 outside the dungeon.
  static int goldMode();
  void showPage(int page);
  cocos2d::Vec2 cellPosition(int indexOnPage) const;

  BagBoxListener* _listener = nullptr;
  int _style = 0;
  int _currentPage = 1;
  cocos2d::Vector<GoodsData*> _allGoods;
  cocos2d::Vector<GoodsData*> _bagGoods;
  cocos2d::Vector<GoodsData*> _wornGoods;
  cocos2d::Vector<GoodsView*> _adapter;
  cocos2d::Vector<cocos2d::Menu*> _pageButtons;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Sprite* _highlight = nullptr;
  spine::SkeletonAnimation* _destroyEffect = nullptr;
  cocos2d::MenuItemSprite* _wornButton = nullptr;
  cocos2d::Size _cellSize;
  mutable cocos2d::Size _boxSize;
};
