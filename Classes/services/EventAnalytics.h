#pragma once

#include <string>

// The event-analytics client's calls. Each writes one line to the analytics sink and returns
// nothing; a null text is sent as an empty one.
void eventAnalyticsSetLogEnabled(bool on);
void eventAnalyticsStart(const char* appKey, const char* channel);
void eventAnalyticsSetGameScenario();
void eventAnalyticsEvent(const char* name, const char* label);
void eventAnalyticsUserLevel(int level);
void eventAnalyticsStartLevel(const char* level);
void eventAnalyticsFinishLevel(const char* level);
void eventAnalyticsFailLevel(const char* level);
void eventAnalyticsPay(double cash, int source, double coin);
void eventAnalyticsUse(const char* item, int amount, double price);
void eventAnalyticsBonus(const char* item, int amount, double price, int source);

// The game's analytics vocabulary: small codes turned into event and item names. A code outside
// its table sends the empty name.
namespace AnalyticsCodes {
constexpr int kUserActionEnterDungeon = 0;
constexpr int kUserActionBackToCamp = 1;
constexpr int kUserActionGiveUpAfterDeath = 2;
constexpr int kUserActionResumeCrashedRun = 3;
constexpr int kUserActionDropCrashedRun = 4;
constexpr int kUserActionItemSkill = 11;
constexpr int kUserActionComment = 12;
constexpr int kUserActionFirstPayGift = 13;
constexpr int kRewardChatShare = 0;
constexpr int kRewardSocialShare = 1;
constexpr int kRewardAchievement = 3;
constexpr int kRewardRedeemCode = 4;
std::string userActionName(int code);
std::string propBuyName(int code);
std::string rewardName(int code);
// The cash of a store price level; 0 outside the levels.
double payCash(int priceIndex);
}  // namespace AnalyticsCodes

void logUserAction(int code);
void logPropBuy(int code, int amount, double unitPrice);
void logReward(int sourceCode, int amount);
void logPay(const std::string& order, int priceIndex, int source, int coinCount, int itemId);
void logLevelStart(const std::string& name, int number);
void logLevelFinish(const std::string& name, int number);
void logLevelFail(const std::string& name, int number);
void logUserLevel(int level);
// Accepted and sent nowhere.
void logRoleLevel(const std::string& playerKey, int level);
void logUserName(const std::string& name);
void logFloorStart(const std::string& floor, int difficulty);
void logFloorFinish(const std::string& floor, int difficulty);
void logFloorFail(const std::string& floor, int difficulty, const std::string& reason);
std::string numberToText(int number);
