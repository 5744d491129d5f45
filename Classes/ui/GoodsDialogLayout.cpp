/*
 * Builds the goods dialog's contents in one pass. The build method makes the container, then draws
 * the currency row and goods through one of two layouts, then adds the panel, the buttons and the
 * title. The layouts record a vertical shift in goodsOffsetY, which the buttons and the title read
 * together with the panel's position, so those two steps must come last. Widgets come from a maker
 * function, or from a per-index function in the content for the first goods list.
 */
#include "ui/GoodsDialogLayout.h"

#include "ui/GoodsInfoSource.h"
#include "ui/IconSprite.h"
#include "ui/LocalString.h"

#include "cocos2d/extension/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

USING_NS_CC;
using cocos2d::extension::ScrollView;

namespace {

// The index is the currency kind, so the order must match the amounts array. Its 13 entries are
// also the bound in currencyIcon and in the currency loop; change all of them together.
const char* const kCurrencyIcons[] = {
    "symbol_gaming_money.png",   "symbol_gaming_diamond.png", "symbol_gaming_ordinary.png",
    "symbol_gaming_senior.png",  "symbol_gaming_daily.png",   "symbol_gaming_rune.png",
    "symbol_gaming_upgrade.png", "symbol_voucher.png",        "symbol_gold.png",
    "symbol_ore.png",            "symbol_hammer.png",         "symbol_gachacoin.png",
    "symbol_soulfire.png",
};

const char* const kFont = "font_text_content.fnt";
// Places amounts, title and warning above the panel (2) and the buttons (3), just below the goods
// container (23).
constexpr int kContentZ = 22;
constexpr float kCell = 77;
constexpr float kListWidth = 470;
constexpr float kListHeight = 175;

Label* amountLabel(int amount)
{
  return Label::createWithBMFont(kFont, "x" + std::to_string(amount));
}

// A function-local static is constructed on first use, so a maker can be installed even during
// static initialisation of another source file.
GoodsDialogLayout::GoodsViewMaker& installedMaker()
{
  static GoodsDialogLayout::GoodsViewMaker maker;
  return maker;
}

}  // namespace

// A kind outside 0 to 12 gives an empty string rather than null or a read past the table.
const char* GoodsDialogLayout::currencyIcon(int kind)
{
  return kind >= 0 && kind < 13 ? kCurrencyIcons[kind] : "";
}

void GoodsDialogLayout::installGoodsViewMaker(GoodsViewMaker maker) { installedMaker() = std::move(maker); }

// An installed maker takes over completely. Otherwise the icon's own bounding box supplies the row
// spacing, and a null icon yields width 0 and is skipped by addGoods.
GoodsDialogLayout::GoodsViewPiece GoodsDialogLayout::defaultGoodsView(int goodsId)
{
  if (installedMaker()) return installedMaker()(goodsId);
  const auto goods = GoodsInfoSource::getInstance()->findGoods(goodsId);
  IconSprite::loadGoodsSheets();
  Node* icon = IconSprite::create(goods ? goods->iconFrame : "");
  return {icon, icon ? icon->getBoundingBox().size.width : 0};
}

// Content and maker are held by reference, which works because the layout object lives only inside
// build. Keeping one longer would need copies.
GoodsDialogLayout::GoodsDialogLayout(Layer* dialog, const GoodsDialogContent& content, const GoodsViewMaker& makeView)
    : _dialog(dialog),
      _content(content),
      _makeView(makeView),
      _visible(Director::getInstance()->getVisibleSize()),
      _window(Director::getInstance()->getWinSize())
{
}

GoodsDialogLayout::Result GoodsDialogLayout::build(Layer* dialog, const GoodsDialogContent& content, Menu* confirm,
                                                   Menu* cancel, const GoodsViewMaker& makeView)
{
  GoodsDialogLayout layout(dialog, content, makeView);
  Result& result = layout._result;
  result.goodsContainer = Layer::create();
  result.goodsContainer->setContentSize(Size(700, 200));
  result.goodsContainer->setAnchorPoint(Vec2(0.5f, 0.5f));
  result.goodsContainer->setName("goodsContainer");
  dialog->addChild(result.goodsContainer, 23);

  const auto& amounts = content.amounts;
  const bool onlyGoldAndDiamonds = std::all_of(amounts.begin() + 2, amounts.begin() + 11, [](int a) { return a == 0; });
  // The two-list layout draws currency kinds 0 and 1 only, so it is taken only when the kinds
  // tested above are all zero and there is a second list to show.
  if (onlyGoldAndDiamonds && !content.goods2.empty()) {
    layout.addGoodsToLayerContent(content.goods, content.goods2, amounts[0], amounts[1]);
  } else {
    layout.addNewGoodsToLayerContent(content.goods);
  }

  // Seven goods is also where addGoods switches from a row to the scroll list; keep both
  // thresholds equal.
  result.background =
      Sprite::createWithSpriteFrameName(content.goods.size() < 7 ? "ui_tips_banner.png" : "ui_tips_banner_01.png");
  result.background->setAnchorPoint(Vec2(0.5f, 0.5f));
  result.background->setPosition(layout._visible.width / 2, layout._visible.height / 2);
  result.background->setScaleY(content.backgroundScaleY);
  result.background->setName("background");
  dialog->addChild(result.background, 2);
  // Both calls read the background's position and goodsOffsetY, so neither may move above the
  // content layout or the panel's creation.
  layout.placeButtons(confirm, cancel);
  layout.addTitle();
  return result;
}

void GoodsDialogLayout::placeButtons(Menu* confirm, Menu* cancel)
{
  const Vec2 panel = _result.background->getPosition();
  const int offset = _result.goodsOffsetY;
  // A taller panel pushes the buttons down: at scale 1 this is (1 - 0.8) * 120 = 24 points. With
  // an offset of 0 the scale is ignored.
  const float k = offset == 0 ? 0 : (_content.backgroundScaleY - 0.8f) * 120;
  const bool manyGoods = _content.goods.size() > 6;
  const auto place = [&](Menu* button, bool shown, const std::optional<Vec2>& fixed, const Vec2& automatic) {
    if (!button || !shown) {
      return;
    }
    // A caller's fixed position replaces the computed one, but the 60-point drop for more than six
    // goods still applies to it.
    button->setPosition(fixed.value_or(automatic));
    if (manyGoods) {
      button->setPositionY(button->getPositionY() - 60);
    }
    _dialog->addChild(button, 3);
  };
  // With both buttons shown, confirm stands 110 points left of the panel's centre and cancel 110
  // right; a button shown alone is centred.
  place(confirm, _content.hasConfirm, _content.confirmPosition,
        Vec2(_content.hasCancel ? panel.x - 110 : panel.x, panel.y - 80 - k - static_cast<float>(offset / 2)));
  place(cancel, _content.hasCancel, _content.cancelPosition,
        Vec2(_content.hasConfirm ? panel.x + 110 : panel.x, panel.y - 80 - k));
}

void GoodsDialogLayout::addTitle()
{
  if (_content.title.empty()) {
    return;
  }
  const float offset = static_cast<float>(_result.goodsOffsetY);
  // With no offset the title sits 120 - 10 = 110 points above the panel's centre. With an offset
  // of -35 and scale 1 it is 120 - 35 + 14 = 99 points above.
  const float t = _result.goodsOffsetY == 0 ? -10 : (_content.backgroundScaleY - 0.8f) * 70;
  Label* title = Label::createWithBMFont(kFont, _content.title, TextHAlignment::CENTER);
  title->setAnchorPoint(Vec2(0.5f, 0.5f));
  title->setColor(Color3B(254, 252, 231));
  title->setPosition(_visible.width / 2, _result.background->getPositionY() + 120 + offset + t);
  if (_content.goods.size() > 6) {
    title->setScale(0.8f);
    title->setPositionY(title->getPositionY() + 35);
  }
  title->setName("title");
  _dialog->addChild(title, kContentZ);
  _result.title = title;
}

void GoodsDialogLayout::addWarning(float y)
{
  Label* warning = Label::createWithBMFont(kFont, LocalString::getLocalString("700068"), TextHAlignment::CENTER);
  warning->setAnchorPoint(Vec2(0.5f, 0.5f));
  warning->setColor(Color3B(255, 59, 55));
  warning->setScale(0.6f);
  warning->setPosition(_window.width / 2, y);
  warning->setName("warning");
  _dialog->addChild(warning, kContentZ);
}

// Single-list layout. The shift a moves both the currency row and the goods, b moves the currency
// row alone, and c moves the goods and the warning.
void GoodsDialogLayout::addNewGoodsToLayerContent(const std::vector<int>& goods)
{
  const auto& amounts = _content.amounts;
  const int n = static_cast<int>(std::count_if(amounts.begin(), amounts.end(), [](int a) { return a > 0; }));
  float a = 0;
  float b = 0;
  if (!_content.showWarning) {
    a = goods.empty() ? -15 : -10;
  }
  if (goods.empty()) {
    // Replaces the value chosen just above. The non-zero goodsOffsetY also switches the buttons
    // and the title to their scale-dependent placement.
    a = -43;
    _result.goodsOffsetY = -35;
    b = _content.showWarning ? -35 : -20;
  }
  if (goods.size() > 6) {
    b += 45;
  }
  // Icons are 125 points apart with their labels to the right, so the row starts left of centre:
  // two kinds sit at -120 and +5 from the middle, three at -170, -45 and +80.
  const float x0 = n <= 1 ? _window.width / 2 - 25 : _window.width / 2 - 70 - static_cast<float>(n - 1) * 50;
  int drawn = 0;
  for (int kind = 0; kind < 13; ++kind) {
    if (amounts[kind] == 0) {
      continue;
    }
    Sprite* icon = Sprite::createWithSpriteFrameName(kCurrencyIcons[kind]);
    icon->setPosition(x0 + 125 * static_cast<float>(drawn), _window.height / 2 + 72 + a + b);
    icon->setName(std::string("currency") + std::to_string(kind));
    _dialog->addChild(icon, kContentZ);
    Label* label = amountLabel(amounts[kind]);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setScale(0.55f);
    label->setPosition(icon->getPositionX() + icon->getContentSize().width / 2 + 5, _window.height / 2 + 67 + a + b);
    _dialog->addChild(label, kContentZ);
    // Counts drawn icons rather than kinds, so skipped currencies leave no gap in the row.
    ++drawn;
  }
  // Goods rise into space left free by currency or warning. Three goods with currency and no
  // warning get c = 26 and a = -10, which addGoods turns into 26 - 10 - 10 = 6 points above the
  // middle.
  float c = 0;
  if (n == 0) {
    c = _content.showWarning ? 15 : 45;
  } else if (!_content.showWarning) {
    c = 26;
  }
  if (_content.showWarning) {
    addWarning(_window.height / 2 + 39 + c + (goods.size() > 6 ? 45 : 0));
  }
  addGoods(goods, c, a, true);
}

void GoodsDialogLayout::addGoodsToLayerContent(const std::vector<int>& goods, const std::vector<int>& goods2,
                                               int gold, int diamonds)
{
  const int n = (gold > 0 ? 1 : 0) + (diamonds > 0 ? 1 : 0);
  const float e = _content.showWarning ? 5 : 0;
  // The 1 is deliberately not 0: it makes placeButtons and addTitle follow the panel's scale,
  // while shifting things by a point at most.
  _result.goodsOffsetY = goods.empty() ? -45 : 1;
  const float y1 = _window.height / 2 + 85 + e + static_cast<float>(_result.goodsOffsetY);
  const float y2 = _window.height / 2 + 80 + e + static_cast<float>(_result.goodsOffsetY);
  const float middle = _window.width / 2;
  const auto addAmount = [&](int kind, int amount, float iconX, float labelX) {
    Sprite* icon = Sprite::createWithSpriteFrameName(kCurrencyIcons[kind]);
    icon->setPosition(iconX, y1);
    icon->setName(std::string("currency") + std::to_string(kind));
    _dialog->addChild(icon, kContentZ);
    Label* label = amountLabel(amount);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setDimensions(180, 40);
    label->setScale(0.55f);
    label->setPosition(labelX, y2);
    _dialog->addChild(label, kContentZ);
  };
  // One currency is centred as an icon and label pair; with two, gold takes the left and diamonds
  // the right. With none, nothing is drawn and the goods move up through c.
  if (n == 1) {
    const int kind = gold != 0 ? 0 : 1;
    addAmount(kind, gold != 0 ? gold : diamonds, middle - 25, middle + 45);
  } else if (n == 2) {
    addAmount(1, diamonds, middle + 55, middle + 125);
    addAmount(0, gold, middle - 70, middle);
  }
  float c = 0;
  if (n == 0) {
    c = _content.showWarning ? 27 : 45;
  } else if (!_content.showWarning) {
    c = 26;
  }
  if (_content.showWarning) {
    addWarning(_window.height / 2 + 52 + c + (_content.backgroundScaleY - 0.8f) * 80);
  }
  // The two rows end up 80 points apart: with c = 26 and e = 0 they lie at +36 and -44 from the
  // middle. Only the first passes ownViews, because goodsViewAt is indexed by the first list.
  addGoods(goods, c + 10, e + 10, true);
  addGoods(goods2, c - 30, e - 30);
}

// The offsets c and a are simply added and matter only for a single row; the scroll list has a
// fixed place. An empty list adds nothing.
void GoodsDialogLayout::addGoods(const std::vector<int>& goods, float c, float a, bool ownViews)
{
  const int n = static_cast<int>(goods.size());
  const auto viewOf = [&](int i) {
    if (ownViews && _content.goodsViewAt) return _content.goodsViewAt(static_cast<size_t>(i));
    return _makeView(goods[static_cast<size_t>(i)]);
  };
  if (n <= 6) {
    for (int i = 0; i < n; ++i) {
      const GoodsViewPiece piece = viewOf(i);
      Node* view = piece.view;
      if (!view) {
        continue;
      }
      view->setAnchorPoint(Vec2(0.5f, 0.5f));
      // Centres the row around the middle: three goods of width 80 land at -80, 0 and 80. Each
      // piece uses its own width, so spacing is even only when the widths agree. A null view
      // leaves its slot empty.
      view->setPosition(_window.width / 2 + (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * piece.frameWidth,
                        _window.height / 2 + c + a - 10);
      view->setName("goods");
      // Odd rows go above every other part of the layout.
      if (n % 2 == 0) {
        _result.goodsContainer->addChild(view);
      } else {
        _dialog->addChild(view, 100);
      }
    }
    return;
  }
  Layer* inner = Layer::create();
  inner->setContentSize(Size(kListWidth, kListHeight));
  inner->setAnchorPoint(Vec2(0, 1));
  ScrollView* list = ScrollView::create(Size(kListWidth, kListHeight));
  list->setDirection(ScrollView::Direction::VERTICAL);
  list->addChild(inner);
  list->setAnchorPoint(Vec2::ZERO);
  // Half of 470 and half of 175 centre the list on the visible area, then it drops 17 points.
  list->setPosition(_visible.width / 2 - 235, _visible.height / 2 - 87.5f - 17);
  list->setName("goodsList");
  _result.goodsContainer->addChild(list);
  for (int i = 0; i < n; ++i) {
    if (Node* view = viewOf(i).view) {
      view->setAnchorPoint(Vec2(0.5f, 0.5f));
      // Six cells of 77 points fill 462 of the 470 width. Rows hang below the inner layer's
      // origin, hence the negative y: index 7 is column 1, row 1, at (118.5, -118.5).
      view->setPosition(kCell * static_cast<float>(i % 6) + 3 + kCell / 2,
                        -3 - kCell * static_cast<float>(i / 6) - kCell / 2);
      view->setName("goods");
      inner->addChild(view);
    }
  }
  const float rows = std::ceil(static_cast<float>(n) / 6);
  // The height never falls below the view: 7 goods make two rows, 154 points, raised to 175; 13
  // make three rows, 231 points.
  const float height = std::max(kCell * rows, kListHeight);
  inner->setContentSize(Size(kListWidth, height));
  // Puts the origin at the top of the content so that the cells with negative y fall inside it.
  inner->setPosition(0, height);
  list->setContentSize(Size(inner->getContentSize().width, height));
  if (height > kListHeight) {
    // Shows the first row at the start; with 231 points of content the offset is 175 - 231 = -56.
    list->setContentOffset(Vec2(0, kListHeight - height), false);
  }
  _result.scrollView = list;
}
