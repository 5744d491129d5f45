#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The widget shown for one goods and the width of its quality-frame icon, which spaces a row.
struct GoodsDialogPiece {
  cocos2d::Node* view = nullptr;
  float frameWidth = 0;
};

// What a goods dialog shows: goods to collect or confirm, currency amounts above them, buttons
// and a title.
struct GoodsDialogContent {
  std::vector<int> goods;
  // When set, the widget of the goods at an index of `goods` (the very goods object, an equipment
  // with its rolled quality), in place of a new goods of its id.
  std::function<GoodsDialogPiece(size_t index)> goodsViewAt;
  std::vector<int> goods2;
  // Amounts of the currency kinds 0 (gold) and 1 (diamonds) to 12.
  std::array<int, 13> amounts{};
  bool showWarning = false;
  bool hasConfirm = true;
  bool hasCancel = true;
  std::optional<cocos2d::Vec2> confirmPosition;
  std::optional<cocos2d::Vec2> cancelPosition;
  std::string title;
  float backgroundScaleY = 1;
};

// The goods layout of the modal dialog: the currency row, the goods icons (one centred row, or a
// scroll list of six per row from seven goods on), the panel, the buttons and the title.
class GoodsDialogLayout {
 public:
  // The icon widget of one goods id and the width of its quality-frame icon, which spaces a row.
  using GoodsViewPiece = GoodsDialogPiece;
  using GoodsViewMaker = std::function<GoodsViewPiece(int goodsId)>;

  struct Result {
    cocos2d::Layer* goodsContainer = nullptr;
    cocos2d::Sprite* background = nullptr;
    cocos2d::Label* title = nullptr;
    cocos2d::extension::ScrollView* scrollView = nullptr;
    int goodsOffsetY = 0;
  };

  // Lays the content out in the dialog; the buttons (menus) are placed and added when shown.
  static Result build(cocos2d::Layer* dialog, const GoodsDialogContent& content, cocos2d::Menu* confirm,
                      cocos2d::Menu* cancel, const GoodsViewMaker& makeView = defaultGoodsView);
  // The goods widgets install their maker at start; until then a goods shows its bare icon.
  static void installGoodsViewMaker(GoodsViewMaker maker);
  static GoodsViewPiece defaultGoodsView(int goodsId);
  static const char* currencyIcon(int kind);

 private:
  GoodsDialogLayout(cocos2d::Layer* dialog, const GoodsDialogContent& content, const GoodsViewMaker& makeView);

  void addNewGoodsToLayerContent(const std::vector<int>& goods);
  void addGoodsToLayerContent(const std::vector<int>& goods, const std::vector<int>& goods2, int gold, int diamonds);
  void addGoods(const std::vector<int>& goods, float c, float a, bool ownViews = false);
  void addWarning(float y);
  void placeButtons(cocos2d::Menu* confirm, cocos2d::Menu* cancel);
  void addTitle();

  cocos2d::Layer* _dialog;
  const GoodsDialogContent& _content;
  const GoodsViewMaker& _makeView;
  cocos2d::Size _visible;
  cocos2d::Size _window;
  Result _result;
};
