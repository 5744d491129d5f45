#pragma once

// Numbers the in-game shops share: locations of the stocked goods, prices, texts, sounds.
namespace shop {

// EquipmentManager locations that keep the stocked goods' own records.
constexpr int kDungeonLocation = 3;
constexpr int kDungeonDreamLocation = 7;
constexpr int kCampLocation = 4;
constexpr int kPointLocation = 6;

constexpr int kFullPrice = 10;  // discounts are in tenths
constexpr int kSkippedDungeonGoods = 90230;
constexpr int kGhostStock = 100;
constexpr int kCampZoneCounts[3] = {3, 2, 2};

constexpr int kRefreshSeconds = 14400;
constexpr int kRefreshPrice = 150;
// Language codes the shop screens lay out apart.
constexpr int kEnglish = 0;
constexpr int kGerman = 5;
constexpr int kRussian = 8;
// Analytics codes of a stock refresh and of a purchase paid in diamonds.
constexpr int kRefreshAnalyticsCode = 1;
constexpr int kDiamondPurchaseCode = 2;
constexpr int kDailyRefreshCap = 40;  // simplified Chinese only

constexpr int kButtonSound = 140;
constexpr int kTradeSound = 142;
constexpr int kDrinkSound = 111;
constexpr int kScreenZ = 999;
constexpr int kPurchaseShopZ = 1000;

// Texts.
constexpr int kTextDungeonTitle = 521059;
constexpr int kTextPotionTitle = 521056;
constexpr int kTextCampTitle = 521057;
constexpr int kTextDreamTitle = 521087;
constexpr int kTextGhostTitle = 5192209;
constexpr int kTextEmptyStock = 521067;
constexpr int kTextFreeRefresh = 521066;
constexpr int kTextRefreshDue = 521016;
constexpr int kTextSellAllQuestion = 700007;
constexpr int kTextBagFull = 700050;
constexpr int kTextNoDiamonds = 700028;
constexpr int kTextNoGold = 700019;
constexpr int kTextNoDreamCrystals = 700103;
constexpr int kTextNoSoulFire = 5192222;
constexpr int kTextRefreshQuestion = 700029;
constexpr int kTextTimeServerDown = 700053;
constexpr int kTextResetSkillsQuestion = 700018;
constexpr int kTextResetRunesQuestion = 700127;
// Our own texts.
constexpr int kTextSaveFailed = 911000;
constexpr int kTextRefreshesLeft = 911001;
constexpr int kTextNoRefreshesLeft = 911002;
constexpr int kTextPotionUseless = 911003;
constexpr int kTextPurchasesUnavailable = 911004;
constexpr int kTextRunesRefunded = 911006;

}  // namespace shop
