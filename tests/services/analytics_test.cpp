// The analytics sink: off by default, one JSON line per event when on; the names of the codes,
// and the purchase, delivery and reward lines.
#include "../support/FreshDataFolder.h"

#include "data/DataController.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsSink.h"
#include "services/EventAnalytics.h"
#include "services/PublisherReports.h"
#include "ui/DeviceFunctions.h"

#include "cocos2d/io/UserDefault.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Reads the whole file afresh; a missing file gives an empty vector. A line that does not parse
// fails the test but still gets its place, so indexes match the lines of the file. Values belong
// to their documents, so the vector must outlive references into it.
std::vector<rapidjson::Document> sinkLines()
{
  std::vector<rapidjson::Document> lines;
  std::ifstream in(AnalyticsSink::filePath());
  for (std::string line; std::getline(in, line);) {
    rapidjson::Document document;
    document.Parse(line.c_str());
    EXPECT_FALSE(document.HasParseError()) << line;
    lines.push_back(std::move(document));
  }
  return lines;
}

// The marker tells a missing or non-text field from an empty string, which is a valid value here.
// The member is looked up first because operator[] asserts on a missing key.
std::string textOf(const rapidjson::Value& properties, const char* key)
{
  return properties.HasMember(key) && properties[key].IsString() ? properties[key].GetString() : "<none>";
}

class AnalyticsLines : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Lines left by an earlier test would shift the indexes by which the tests pick their lines.
    std::filesystem::remove(AnalyticsSink::filePath());
    AnalyticsSink::setEnabled(true);
  }
  // The switch is static and outlives the fixture, and the test of the default state expects it to
  // be off.
  void TearDown() override { AnalyticsSink::setEnabled(false); }
};

// Does not use the AnalyticsLines fixture, which would turn the sink on.
TEST(AnalyticsSinkTest, NothingIsKeptUntilTheSettingIsOn)
{
  std::filesystem::remove(AnalyticsSink::filePath());
  EXPECT_FALSE(AnalyticsSink::isEnabled());
  logUserAction(AnalyticsCodes::kUserActionEnterDungeon);
  logReward(AnalyticsCodes::kRewardAchievement, 5);
  EXPECT_FALSE(std::filesystem::exists(AnalyticsSink::filePath()));
}

TEST(AnalyticsSinkTest, CodesNameTheirEventsAndUnknownCodesSendTheEmptyName)
{
  struct Case {
    // A pointer to the lookup function lets one table cover all three vocabularies.
    std::string (*name)(int);
    int code;
    const char* expected;
  };
  // Checks the edges: 23 is the last action and 21 the last purchase, while 24, 22 and -1 lie
  // outside and give an empty name.
  const Case cases[] = {{AnalyticsCodes::userActionName, 0, "useact_enter_vorn"},
                        {AnalyticsCodes::userActionName, 23, "draw_emeng_pass_Easy"},
                        {AnalyticsCodes::userActionName, 24, ""},
                        {AnalyticsCodes::userActionName, -1, ""},
                        {AnalyticsCodes::propBuyName, 21, "open_mishi_box"},
                        {AnalyticsCodes::propBuyName, 22, ""},
                        {AnalyticsCodes::rewardName, 3, "award_achemt"},
                        {AnalyticsCodes::rewardName, 4, "award_mail"},
                        {AnalyticsCodes::rewardName, 5, "award_jfq"},
                        {AnalyticsCodes::rewardName, 6, "award_Comments"},
                        {AnalyticsCodes::rewardName, 8, ""}};
  for (const Case& c : cases) EXPECT_EQ(c.name(c.code), c.expected) << c.code;
  EXPECT_EQ(AnalyticsCodes::payCash(0), 6.0);
  EXPECT_EQ(AnalyticsCodes::payCash(7), 648.0);
  // A level past the last price gives zero.
  EXPECT_EQ(AnalyticsCodes::payCash(8), 0.0);
}

// The analytics server knows the game's events by these names, code by code: a name moved to
// another code reports one action as another.
TEST(AnalyticsSinkTest, EveryCodeOfTheVocabularyHasItsOwnName)
{
  // The position in each list is the code, so a new name belongs at the end; inserting one would
  // shift all the codes after it.
  const std::vector<std::string> actions = {
      "useact_enter_vorn",     "useact_back_jz",        "useact_die_cd",        "useact_crash_ok",
      "useact_crash_quit",     "useact_task_finish",    "useact_achemt_finish", "useact_equip_fm",
      "useact_free_zhuanp",    "useact_reinforce_equip", "useact_dianjin",      "useact_tiegao",
      "useact_pinglun",        "draw_first_Easy",       "draw_putong_20_Easy",  "draw_putong_40_Easy",
      "draw_putong_60_Easy",   "draw_putong_80_Easy",   "draw_emeng_20_Easy",   "draw_emeng_40_Easy",
      "draw_emeng_60_Easy",    "draw_emeng_80_Easy",    "draw_putong_pass_Easy", "draw_emeng_pass_Easy"};
  const std::vector<std::string> goods = {
      "buy_depot_kc",          "buy_reload_shop",       "buy_hight_equip",      "buy_revive1",
      "buy_zhuanp",            "buy_reinforce_equip",   "buy_reform_equip",     "buy_add_equip",
      "buy_gold_drug",         "buy_exp_drug",          "buy_luck_drug",        "buy_lethe_drug",
      "buy_chuji_life_drug",   "buy_zhongji_life_drug", "buy_gaoji_life_drug",  "buy_chuji_magic_drug",
      "buy_zhongji_magic_drug", "buy_gaoji_magic_drug", "buy_teji_life_drug",   "buy_teji_magic_drug",
      "buy_energy_repo_drug",  "open_mishi_box"};
  const std::vector<std::string> rewards = {"award_wx_share", "award_fb_share", "award_task",     "award_achemt",
                                            "award_mail",     "award_jfq",      "award_Comments", "award_moregame"};
  const std::vector<double> cash = {6, 18, 30, 68, 128, 198, 328, 648};
  // The loops stop at the end of each list. The empty names the test above expects for 24, 22 and
  // 8 complete the check that nothing follows.
  for (size_t code = 0; code < actions.size(); ++code) EXPECT_EQ(AnalyticsCodes::userActionName(int(code)), actions[code]) << code;
  for (size_t code = 0; code < goods.size(); ++code) EXPECT_EQ(AnalyticsCodes::propBuyName(int(code)), goods[code]) << code;
  for (size_t code = 0; code < rewards.size(); ++code) EXPECT_EQ(AnalyticsCodes::rewardName(int(code)), rewards[code]) << code;
  for (size_t level = 0; level < cash.size(); ++level) EXPECT_EQ(AnalyticsCodes::payCash(int(level)), cash[level]) << level;
}

TEST_F(AnalyticsLines, AnEventAndARewardEachWriteOneLine)
{
  // A code without a name: the event is still written, with the empty name.
  logUserAction(24);
  logReward(AnalyticsCodes::kRewardAchievement, 30);
  logPay("order", 7, 1, 6480, 0);
  logLevelFail("10001", 2);
  logFloorStart("3", 1);
  const auto lines = sinkLines();
  // Five calls give four lines. This asserts instead of expecting because the indexes below need
  // all four to exist.
  ASSERT_EQ(lines.size(), 4u) << "the floor hooks send nothing";
  EXPECT_EQ(textOf(lines[0]["properties"], "name"), "");
  const rapidjson::Value& bonus = lines[1]["properties"];
  EXPECT_STREQ(lines[1]["call"].GetString(), "bonus");
  EXPECT_EQ(textOf(bonus, "item"), "award_achemt");
  EXPECT_EQ(bonus["amount"].GetInt64(), 30);
  // Price and source are not passed to logReward; these are the values it fills in itself.
  EXPECT_DOUBLE_EQ(bonus["price"].GetDouble(), 1.0);
  EXPECT_EQ(bonus["source"].GetInt64(), 1);
  // Level 7 became its price, the same 648 that payCash(7) gives, while the 6480 is passed on as
  // coin.
  EXPECT_DOUBLE_EQ(lines[2]["properties"]["cash"].GetDouble(), 648.0);
  EXPECT_DOUBLE_EQ(lines[2]["properties"]["coin"].GetDouble(), 6480.0);
  // The level and the number after it are joined with an underscore.
  EXPECT_EQ(textOf(lines[3]["properties"], "level"), "10001_2");
  for (const auto& line : lines) EXPECT_STREQ(line["time_zone"].GetString(), "UTC");
}

TEST_F(AnalyticsLines, APurchaseIsTrackedAfterTheLoginAndItsDeliveryListsTheGoods)
{
  AnalyticsManager* analytics = AnalyticsManager::getInstance();
  // The manager asks these two functions for an item's price and product name. An item they don't
  // know costs 0.0 and has an empty name.
  analytics->setPurchaseCatalog([](int item) { return item == 50001 ? 6.0 : 0.0; },
                                [](int item) { return item == 50001 ? std::string("vorn.gems.6") : std::string(); });
  // Set before the login, because the account identifier in the login line ends with it.
  DataController::setWebUserID("4711");
  // The manager is a singleton, so an earlier test in the same process may have logged in already;
  // the check before the login is possible only if none has.
  if (!analytics->isLoggedIn()) {
    analytics->trackPurchase(50001, 1, "t-1", "");
    EXPECT_FALSE(std::filesystem::exists(AnalyticsSink::filePath())) << "no purchase before the login";
  }
  analytics->login();
  // The purchase tried before the login was dropped, not queued: the first tracked line below
  // carries t-2.
  analytics->trackPurchase(50001, 1, "t-2", "");
  analytics->trackPurchaseItems(50101, 1, AnalyticsManager::kDeliveryCoupon, "60");
  // Goods come as item,count pairs split by semicolons. Two pairs give two item lines, followed by
  // one delivery line for the whole list.
  analytics->trackPurchaseItems(50001, 0, AnalyticsManager::kDeliveryGoods, "10001,2;10002,5");
  const auto lines = sinkLines();
  // Points into the documents held by lines, which must stay unchanged while these are used.
  std::vector<const rapidjson::Value*> tracked;
  for (const auto& line : lines) {
    if (std::string(line["call"].GetString()) == "login") {
      EXPECT_EQ(textOf(line["properties"], "account_id"), "vorn_global_global_4711");
    }
    if (std::string(line["call"].GetString()) == "track") tracked.push_back(&line["properties"]);
  }
  ASSERT_EQ(tracked.size(), 4u) << "one purchase, two goods and one delivery; the coupon kind sends nothing";
  const rapidjson::Value& paid = *tracked[0];
  EXPECT_EQ(textOf(paid, "event"), "vorn_pay_success");
  // The catalogue price of 6.0 is sent as a whole number of hundredths.
  EXPECT_EQ(paid["price"].GetInt64(), 600);
  EXPECT_EQ(textOf(paid, "currency"), "USD");
  EXPECT_EQ(textOf(paid, "producttype"), "vorn.gems.6");
  EXPECT_EQ(textOf(paid, "transaction_id"), "t-2");
  EXPECT_EQ(textOf(paid, "abi_device_location"), "US");
  EXPECT_FALSE(paid.HasMember("device_id"));
  struct Good {
    const char* name;
    long long count;
  };
  const Good goods[] = {{"10001", 2}, {"10002", 5}};
  for (int i = 0; i < 2; ++i) {
    // Entry 0 is the purchase, so the goods stand at 1 and 2, in the order of the list.
    const rapidjson::Value& item = *tracked[1 + i];
    EXPECT_EQ(textOf(item, "event"), "abi_resource_change_item");
    EXPECT_EQ(textOf(item, "abi_resource_name"), goods[i].name);
    EXPECT_EQ(item["abi_resource_change"].GetInt64(), goods[i].count);
    EXPECT_EQ(item["abi_resource_stock"].GetInt64(), goods[i].count);
    EXPECT_EQ(textOf(item, "ordertype"), "sanbox");
  }
  const rapidjson::Value& delivery = *tracked[3];
  EXPECT_EQ(textOf(delivery, "event"), "vorn_pay_delivery");
  // This field is a string that itself holds a JSON array, so it is parsed a second time below.
  const std::string info = textOf(delivery, "abi_resource_info");
  EXPECT_EQ(info.find('\n'), std::string::npos);
  rapidjson::Document resources;
  resources.Parse(info.c_str());
  // A missing field would read as the marker of textOf, which is no JSON; the document would then
  // stay null and stop the test here, before it is indexed.
  ASSERT_TRUE(resources.IsArray());
  ASSERT_EQ(resources.Size(), 2u);
  EXPECT_STREQ(resources[1]["abi_resource_name"].GetString(), "10002");
  EXPECT_EQ(resources[1]["abi_resource_stock"].GetInt64(), 5);
}

// The register flag is kept per advertising identifier of the game: a new identifier is reported
// once more, the old one's flag stays.
TEST(PublisherFlags, TheRegisterReportIsMadeOncePerAdvertisingId)
{
  cocos2d::UserDefault* settings = cocos2d::UserDefault::getInstance();
  // The key is the tag followed by the identifier. A flag never written reads as false, that is,
  // not yet reported.
  const auto registered = [settings](const std::string& id) {
    return settings->getBoolForKey((std::string(PublisherReports::kRegisterTag) + id).c_str(), false);
  };
  const std::string first = getAdvertisingId();
  // With an empty identifier the key would be the bare tag, and the check of the bare tag below
  // would contradict the one before it.
  ASSERT_FALSE(first.empty());
  PublisherReports::pelmoraReportRegisterOnce();
  EXPECT_TRUE(registered(first));
  EXPECT_FALSE(registered("")) << "not the bare tag";
  // The game keeps its advertising identifier in this setting; a new installation has a new one.
  settings->setStringForKey("VORN_ADVERTISING_ID", "5C0FFEE0-0000-4000-8000-000000000001");
  const std::string second = getAdvertisingId();
  // If the identifier had not changed, the checks below would only read the first one's flag
  // again.
  ASSERT_NE(second, first);
  EXPECT_FALSE(registered(second));
  PublisherReports::pelmoraReportRegisterOnce();
  EXPECT_TRUE(registered(second));
  // Reporting the second identifier must not clear the first one's flag.
  EXPECT_TRUE(registered(first));
}

TEST(AnalyticsLocation, LanguagesMapToCountryCodes)
{
  // Several languages may share a country: 1, 2 and 42 all give CN.
  const std::pair<int, const char*> cases[] = {{0, "US"}, {1, "CN"}, {2, "CN"}, {5, "DE"}, {8, "RU"},
                                               {9, "KR"}, {10, "JP"}, {42, "CN"}};
  for (const auto& [language, code] : cases) EXPECT_EQ(AnalyticsManager::locationOf(language), code) << language;
}

}  // namespace
