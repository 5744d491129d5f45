#pragma once

#include "web/WebTextLine.h"

#include "cocos2d.h"

#include <string>

// Pieces the purchase shop's tiles and pack dialogs share: the price row, the currency of the
// language, the countdown texts and the goods grid of a pack.
namespace ShopPackWidgets {

constexpr int kSoldOutText = 260008;
constexpr int kFreeText = 260009;
constexpr int kEndsInText = 260010;
constexpr int kLeftCaptionText = 260015;
constexpr int kFirstPurchaseNoteText = 260016;
constexpr int kRemainingText = 260007;
constexpr int kClickSound = 140;
// The gap after a struck old price, before the price it gave way to.
constexpr float kOldPriceGap = 12.0f;
// The visible list area of the shop, in world coordinates: touches outside it are not taken.
const cocos2d::Rect kListArea(58, 153, 524, 834);

// What a price row shows.
enum class PriceKind { None, Diamond, Money, Video, Free, Coupon, FirstPurchase };

std::string text(int id);
cocos2d::Label* bmLabel(const std::string& font, const std::string& content);
// A styled web line in the system font: its size, its colour and, when bold, a one-point outline
// of that colour. A width above 0 wraps the text.
cocos2d::Label* styledLabel(const WebTextLine& line, float width = 0);
// "￥" in simplified Chinese, else "$".
std::string currencySign();
// The sign and the price-level entry of the language's list as text ("$0.99", "￥6"); the sign
// alone for a level the list does not hold.
std::string priceLevelText(int level);
// The tile's price row, laid out around x = 0; soldOut shows "260008".
cocos2d::Node* priceRow(PriceKind kind, int price, int originalPrice, bool soldOut);
// h:mm:ss with at least two digits of hours ("01:02:05"); negative counts show 00:00:00.
std::string clockText(int seconds);
// "260010" + " " + the clock: a tile's countdown.
std::string tileCountdownText(int seconds);
// The clock + "260015": a section header's countdown.
std::string headerCountdownText(int seconds);
// The symbol frame of a currency reward id (gold, diamonds, tickets, materials, gacha coins); null
// for goods.
const char* currencySymbol(int goodsId);
// The goods of "id,count;..." in rows of perRow cells of cw x ch hanging down from (0, 0).
// Returns the rows' height.
float addGoodsGrid(cocos2d::Node* parent, const std::string& rewardText, int perRow, float cw, float ch, float scale,
                   int firstCell = 0);

}  // namespace ShopPackWidgets
