#include "services/EventAnalytics.h"

#include "services/AnalyticsSink.h"

#include <cstdio>

namespace {

constexpr const char* kClient = "event";

std::string text(const char* value) { return value ? value : ""; }

void send(const std::string& call, const AnalyticsProperties& properties) { AnalyticsSink::record(kClient, call, properties); }

constexpr const char* kUserActions[] = {
    "useact_enter_vorn",     "useact_back_jz",       "useact_die_cd",        "useact_crash_ok",
    "useact_crash_quit",     "useact_task_finish",   "useact_achemt_finish", "useact_equip_fm",
    "useact_free_zhuanp",    "useact_reinforce_equip", "useact_dianjin",     "useact_tiegao",
    "useact_pinglun",        "draw_first_Easy",      "draw_putong_20_Easy",  "draw_putong_40_Easy",
    "draw_putong_60_Easy",   "draw_putong_80_Easy",  "draw_emeng_20_Easy",   "draw_emeng_40_Easy",
    "draw_emeng_60_Easy",    "draw_emeng_80_Easy",   "draw_putong_pass_Easy", "draw_emeng_pass_Easy"};

constexpr const char* kPropBuys[] = {
    "buy_depot_kc",          "buy_reload_shop",        "buy_hight_equip",       "buy_revive1",
    "buy_zhuanp",            "buy_reinforce_equip",    "buy_reform_equip",      "buy_add_equip",
    "buy_gold_drug",         "buy_exp_drug",           "buy_luck_drug",         "buy_lethe_drug",
    "buy_chuji_life_drug",   "buy_zhongji_life_drug",  "buy_gaoji_life_drug",   "buy_chuji_magic_drug",
    "buy_zhongji_magic_drug", "buy_gaoji_magic_drug",  "buy_teji_life_drug",    "buy_teji_magic_drug",
    "buy_energy_repo_drug",  "open_mishi_box"};

constexpr const char* kRewards[] = {"award_wx_share", "award_fb_share", "award_task",     "award_achemt",
                                    "award_mail",     "award_jfq",      "award_Comments", "award_moregame"};

constexpr int kPayCash[] = {6, 18, 30, 68, 128, 198, 328, 648};

template <size_t N>
std::string lookUp(const char* const (&table)[N], int code)
{
  return code >= 0 && static_cast<size_t>(code) < N ? table[code] : "";
}

std::string levelName(const std::string& name, int number) { return name + "_" + std::to_string(number); }

}  // namespace

void eventAnalyticsSetLogEnabled(bool on) { send("setLogEnabled", {{"on", static_cast<long long>(on)}}); }

void eventAnalyticsStart(const char* appKey, const char* channel)
{
  send("setWrapperType", {{"type", std::string("Cocos2d-x")}, {"version", std::string("5.0")}});
  // Keys are never written out: the line says only whether one was given.
  send("start", {{"app_key_set", static_cast<long long>(!text(appKey).empty())}, {"channel", text(channel)}});
}

void eventAnalyticsSetGameScenario() { send("setScenarioType", {{"type", 1LL}}); }

void eventAnalyticsEvent(const char* name, const char* label)
{
  if (label) {
    send("event", {{"name", text(name)}, {"label", text(label)}});
  } else {
    send("event", {{"name", text(name)}});
  }
}

void eventAnalyticsUserLevel(int level) { send("setUserLevel", {{"level", static_cast<long long>(level)}}); }
void eventAnalyticsStartLevel(const char* level) { send("startLevel", {{"level", text(level)}}); }
void eventAnalyticsFinishLevel(const char* level) { send("finishLevel", {{"level", text(level)}}); }
void eventAnalyticsFailLevel(const char* level) { send("failLevel", {{"level", text(level)}}); }

void eventAnalyticsPay(double cash, int source, double coin)
{
  send("pay", {{"cash", cash}, {"source", static_cast<long long>(source)}, {"coin", coin}});
}

void eventAnalyticsUse(const char* item, int amount, double price)
{
  send("use", {{"item", text(item)}, {"amount", static_cast<long long>(amount)}, {"price", price}});
}

void eventAnalyticsBonus(const char* item, int amount, double price, int source)
{
  send("bonus", {{"item", text(item)},
                 {"amount", static_cast<long long>(amount)},
                 {"price", price},
                 {"source", static_cast<long long>(source)}});
}

std::string AnalyticsCodes::userActionName(int code) { return lookUp(kUserActions, code); }
std::string AnalyticsCodes::propBuyName(int code) { return lookUp(kPropBuys, code); }
std::string AnalyticsCodes::rewardName(int code) { return lookUp(kRewards, code); }

double AnalyticsCodes::payCash(int priceIndex)
{
  constexpr int kLevels = sizeof kPayCash / sizeof kPayCash[0];
  return priceIndex >= 0 && priceIndex < kLevels ? kPayCash[priceIndex] : 0.0;
}

void logUserAction(int code) { eventAnalyticsEvent(AnalyticsCodes::userActionName(code).c_str(), nullptr); }

void logPropBuy(int code, int amount, double unitPrice)
{
  eventAnalyticsUse(AnalyticsCodes::propBuyName(code).c_str(), amount, unitPrice);
}

void logReward(int sourceCode, int amount)
{
  eventAnalyticsBonus(AnalyticsCodes::rewardName(sourceCode).c_str(), amount, 1.0, 1);
}

void logPay(const std::string& /*order*/, int priceIndex, int source, int coinCount, int /*itemId*/)
{
  eventAnalyticsPay(AnalyticsCodes::payCash(priceIndex), source, static_cast<double>(coinCount));
}

void logLevelStart(const std::string& name, int number) { eventAnalyticsStartLevel(levelName(name, number).c_str()); }
void logLevelFinish(const std::string& name, int number) { eventAnalyticsFinishLevel(levelName(name, number).c_str()); }
void logLevelFail(const std::string& name, int number) { eventAnalyticsFailLevel(levelName(name, number).c_str()); }
void logUserLevel(int level) { eventAnalyticsUserLevel(level); }
void logRoleLevel(const std::string&, int) {}
void logUserName(const std::string&) {}
void logFloorStart(const std::string&, int) {}
void logFloorFinish(const std::string&, int) {}
void logFloorFail(const std::string&, int, const std::string&) {}
std::string numberToText(int number) { return std::to_string(number); }
