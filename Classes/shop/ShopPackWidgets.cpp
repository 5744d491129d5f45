/*
 * Builds the labels, price rows and reward grids of the purchase shop as cocos2d nodes, and the
 * texts that go into them. The functions keep nothing between calls: the language and the price
 * levels are read afresh, so a node has to be rebuilt to follow a change. priceRow gets its money
 * texts from priceLevelText, while addGoodsGrid asks currencySymbol whether a reward is drawn as a
 * plain symbol or as a goods view. Positions are relative to the node that is returned or passed
 * in.
 */
#include "shop/ShopPackWidgets.h"

#include "data/GameSettings.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "shop/IapShopDataManage.h"
#include "ui/LocalString.h"
#include "web/AnnouncementDataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

USING_NS_CC;

namespace ShopPackWidgets {

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

Label* styledLabel(const WebTextLine& line, float width)
{
  // A line without a positive font size is drawn at 18.
  const float size = static_cast<float>(line.fontSize > 0 ? line.fontSize : 18);
  // Height 0 lets the label grow with its text. A negative width is clamped to 0, which means no
  // wrapping.
  Label* label = Label::createWithSystemFont(line.text, "Helvetica", size, Size(std::max(0.0f, width), 0), TextHAlignment::LEFT,
                                             TextVAlignment::TOP);
  label->setColor(AnnouncementDataManager::hexStringToColor3B(line.color));
  if (line.bold) label->enableOutline(Color4B(label->getColor()), 1);
  return label;
}

Label* bmLabel(const std::string& font, const std::string& content)
{
  return Label::createWithBMFont(font, content, TextHAlignment::CENTER, 0, Vec2::ZERO);
}

std::string currencySign() { return GameSettings::language() == 1 ? "￥" : "$"; }

// The level is a zero-based index into the list of the language's currency, not an amount. With a
// list of 0, 0.99 and 6, level 1 gives "$0.99" and level 2 gives "$6".
std::string priceLevelText(int level)
{
  const ValueMap& levels = IapShopDataManage::getInstance()->priceLevel;
  const auto found = levels.find(GameSettings::language() == 1 ? "CNY" : "USD");
  // The type is checked before asValueVector, since the levels are loosely typed data and the
  // entry may be absent or of another type.
  if (found == levels.end() || found->second.getType() != Value::Type::VECTOR) return currencySign();
  const ValueVector& list = found->second.asValueVector();
  if (level < 0 || level >= static_cast<int>(list.size())) return currencySign();
  const double value = list[static_cast<size_t>(level)].asDouble();
  char buffer[32];
  // Whole values lose their decimals: 6.0 prints as 6, 0.99 keeps two places.
  std::snprintf(buffer, sizeof buffer, value == std::floor(value) ? "%.0f" : "%.2f", value);
  return currencySign() + buffer;
}

// Collects the parts from left to right with the price last, sums their scaled widths, then places
// them around x = 0. The sold-out, FirstPurchase and None rows return before that step, so their
// content size stays unset.
Node* priceRow(PriceKind kind, int price, int originalPrice, bool soldOut)
{
  auto* row = Node::create();
  if (soldOut) {
    Label* sold = bmLabel("font_title.fnt", text(kSoldOutText));
    sold->setColor(Color3B(244, 12, 10));
    sold->setPosition(3, 0);
    row->addChild(sold);
    return row;
  }
  std::vector<Node*> parts;
  Label* old = nullptr;
  const Color3B priceColour = kind == PriceKind::Money ? Color3B(246, 209, 190) : Color3B::WHITE;
  switch (kind) {
    case PriceKind::Diamond:
    case PriceKind::Coupon: {
      Sprite* icon = Sprite::createWithSpriteFrameName(kind == PriceKind::Diamond ? "symbol_gaming_diamond.png" : "symbol_gaming_reel.png");
      icon->setScale(0.75f);
      parts.push_back(icon);
      // An original price of 0 means there is no old price to strike out.
      if (originalPrice != 0) old = bmLabel("font_title.fnt", std::to_string(originalPrice));
      parts.push_back(bmLabel("font_title.fnt", std::to_string(price)));
      break;
    }
    case PriceKind::Money:
      // For money both numbers are price levels, so they go through priceLevelText; the diamond
      // and coupon prices above are printed as they are.
      if (originalPrice != 0) old = bmLabel("font_title.fnt", priceLevelText(originalPrice));
      parts.push_back(bmLabel("font_title.fnt", priceLevelText(price)));
      break;
    case PriceKind::Video:
      parts.push_back(Sprite::createWithSpriteFrameName("ui_icon_tv_01.png"));
      parts.push_back(bmLabel("font_title.fnt", text(kFreeText)));
      break;
    case PriceKind::Free:
      parts.push_back(bmLabel("font_title.fnt", text(kFreeText)));
      break;
    case PriceKind::FirstPurchase: {
      // The text wraps at 200 before scaling, so the note is at most about 130 wide on screen.
      Label* note = Label::createWithBMFont("font_text_content.fnt", text(kFirstPurchaseNoteText), TextHAlignment::CENTER, 200,
                                            Vec2::ZERO);
      note->setScale(0.65f);
      note->setColor(Color3B(129, 3, 8));
      row->addChild(note);
      return row;
    }
    case PriceKind::None: return row;
  }
  // The old price stands before the price.
  if (old) {
    old->setName("oldPrice");
    // The price is the last part, so inserting before it gives icon, old price, price.
    parts.insert(parts.end() - 1, old);
  }
  // The struck old price keeps a wider gap before the price, so the two numbers read apart.
  const auto gapAfter = [&parts, old](size_t i) { return i + 1 >= parts.size() ? 0.0f : parts[i] == old ? kOldPriceGap : 3.0f; };
  // Widths count after scaling. An icon of 40 at 0.75, an old price of 50 and a price of 40 make
  // 30 + 3 + 50 + 12 + 40 = 135. The row then starts at -67.5 and the centres fall at -52.5, -9.5
  // and 47.5.
  float total = 0;
  for (size_t i = 0; i < parts.size(); ++i) total += parts[i]->getContentSize().width * parts[i]->getScale() + gapAfter(i);
  row->setContentSize(Size(total, 0));
  float x = -total / 2;
  for (size_t i = 0; i < parts.size(); ++i) {
    Node* part = parts[i];
    const float width = part->getContentSize().width * part->getScale();
    part->setPosition(x + width / 2, 0);
    x += width + gapAfter(i);
    if (auto* label = dynamic_cast<Label*>(part)) label->setColor(priceColour);
    row->addChild(part);
  }
  // The stroke comes after the layout because it copies the old price's final position; z 10 keeps
  // it above the digits.
  if (old) {
    Sprite* strike = Sprite::createWithSpriteFrameName("ui_iapshop_red.png");
    strike->setName("oldPriceStrike");
    strike->setPosition(old->getPosition());
    // The stroke spans the old price alone.
    if (strike->getContentSize().width > 0) strike->setScaleX(old->getContentSize().width / strike->getContentSize().width);
    row->addChild(strike, 10);
  }
  if (kind == PriceKind::Money && !old && !parts.empty()) parts.back()->setPositionX(0);
  return row;
}

std::string clockText(int seconds)
{
  const int s = std::max(0, seconds);
  char buffer[32];
  // Hours are not folded into days: 90000 seconds read 25:00:00.
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
  return buffer;
}

std::string tileCountdownText(int seconds) { return text(kEndsInText) + " " + clockText(seconds); }

std::string headerCountdownText(int seconds) { return clockText(seconds) + text(kLeftCaptionText); }

// The ids listed here are the ones addGoodsGrid draws as symbol and amount; for the others null
// sends it on to create goods.
const char* currencySymbol(int goodsId)
{
  switch (goodsId) {
    case 93001: return "symbol_gaming_money.png";
    case 93002: return "symbol_gaming_diamond.png";
    case 93003: return "symbol_gaming_daily.png";
    case 93004: return "symbol_gaming_ordinary.png";
    case 93005: return "symbol_gaming_senior.png";
    case 93027: return "symbol_gachacoin.png";
    default: return nullptr;
  }
}

// Walks the entries once and advances the cell only for a reward that was really added, so skipped
// ones leave no hole. firstCell lets the grid continue behind cells already taken. perRow must not
// be 0, as it divides the cell number.
float addGoodsGrid(Node* parent, const std::string& rewardText, int perRow, float cw, float ch, float scale, int firstCell)
{
  int cell = firstCell;
  EquipmentManager* equipment = EquipmentManager::getInstance();
  size_t start = 0;
  while (start < rewardText.size()) {
    size_t end = rewardText.find(';', start);
    if (end == std::string::npos) end = rewardText.size();
    const std::string entry = rewardText.substr(start, end - start);
    // Steps over the semicolon; after the last entry this passes the end of the text and stops the
    // loop.
    start = end + 1;
    const size_t comma = entry.find(',');
    // Entries without a comma, such as the empty one between two semicolons, are skipped.
    if (comma == std::string::npos) continue;
    const int id = std::atoi(entry.substr(0, comma).c_str());
    const int count = std::atoi(entry.substr(comma + 1).c_str());
    // The centre of the cell, with y running downwards. Cell 5 with perRow 4, cw 80 and ch 90 is
    // column 1 of row 1: x = 1.5 * 80 + 3 = 123, y = -3 - 90 - 45 = -138.
    const Vec2 at((static_cast<float>(cell % perRow) + 0.5f) * cw + 3, -3 - static_cast<float>(cell / perRow) * ch - ch / 2);
    if (const char* symbol = currencySymbol(id)) {
      // A currency is no goods: its symbol and the amount.
      Sprite* icon = Sprite::createWithSpriteFrameName(symbol);
      if (!icon) continue;
      icon->setName("CurrencyReward");
      // Shrinks the symbol to 60% of the cell width but never enlarges it: in a cell of 80, a
      // symbol 96 wide gets scale 0.5.
      icon->setScale(std::min(1.0f, 0.6f * cw / std::max(1.0f, icon->getContentSize().width)));
      icon->setPosition(at + Vec2(0, 6));
      Label* number = Label::createWithBMFont("font-gaming.fnt", std::to_string(count), TextHAlignment::CENTER, 0, Vec2::ZERO);
      number->setAdditionalKerning(1);
      number->setScale(0.7f * scale);
      number->setPosition(at + Vec2(0, -ch * 0.3f));
      parent->addChild(icon);
      parent->addChild(number);
      ++cell;
      continue;
    }
    GoodsData* goods = equipment->createGoodsData(1, id, true, false);
    if (!goods) continue;
    goods->changeHaveNum(count);
    goods->setGoldPoint(true);
    GoodsView* view = GoodsView::create(goods, nullptr);
    if (!view) continue;
    view->setScale(scale);
    view->setPosition(at);
    view->registerTouchListener();
    // The number is a child of the view, so it scales with it; the anchor at its lower right
    // corner makes longer numbers grow to the left.
    if (goods->isEquipment() && count > 1) {
      Label* number = Label::createWithBMFont("font-gaming.fnt", std::to_string(count), TextHAlignment::RIGHT, 0, Vec2::ZERO);
      number->setAdditionalKerning(1);
      number->setScale(0.7f);
      number->setAnchorPoint(Vec2(1, 0));
      number->setPosition(34, -34);
      view->addChild(number, 20);
    }
    parent->addChild(view);
    ++cell;
  }
  return 6 + ch * static_cast<float>(cell / perRow + 1);
}

}  // namespace ShopPackWidgets
