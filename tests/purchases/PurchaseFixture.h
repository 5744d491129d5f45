// A fresh town save, the local services server (pay server included) and the sandbox store.
#pragma once

#include "../shop/ShopTestSupport.h"
#include "../web/ServicesFixture.h"

#include "SandboxStore.h"
#include "ServicesServer.h"

#include "data/HeaderStringConstants.h"
#include "services/AnalyticsSink.h"
#include "shop/IapShopDataManage.h"
#include "shop/IapStoreBridge.h"
#include "shop/PayUtil.h"
#include "shop/PurchaseDelivery.h"
#include "web/WebRequestController.h"
#include "web/WebSettings.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace purchasetest {

// SetUp points VORN_WEB_ plus each name at the local server and TearDown unsets the same list, so
// a name added here is covered at both ends.
constexpr const char* kServerNames[] = {"FUNCTION_SERVER", "MANAGE_SERVER", "SWITCH_SERVER", "TIME_SERVER", "PAY_SERVER",
                                        "ANTI_ADDICTION_SERVER"};

// The analytics sink's file and its lines, each parsed.
inline std::string analyticsText()
{
  std::ifstream in(AnalyticsSink::filePath());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline std::vector<rapidjson::Document> analyticsLines()
{
  std::vector<rapidjson::Document> lines;
  std::ifstream in(AnalyticsSink::filePath());
  for (std::string line; std::getline(in, line);) {
    lines.emplace_back();
    lines.back().Parse(line.c_str());
    // A line that fails to parse is reported but stays in the result, so callers have to test
    // IsObject() before they read members.
    EXPECT_TRUE(lines.back().IsObject()) << line;
  }
  return lines;
}

// The web fixture's frame stepping, without its stand-in server.
struct WebSteps : web_test::WebFixture {
  using web_test::WebFixture::allAnswered;
  using web_test::WebFixture::stepUntil;
};

// Runs a case against a local server with a sandbox store. Server, prompter and store are fresh
// for each case, while the singletons they plug into live on, so TearDown has to detach them.
class PurchaseTest : public shoptest::ShopTest {
 protected:
  void SetUp() override
  {
    ShopTest::SetUp();
    services = web_test::startTestServices();
    ASSERT_TRUE(services);
    // The addresses must be in the environment before reload() below, which makes WebSettings take
    // them up.
    for (const char* name : kServerNames) setenv((std::string("VORN_WEB_") + name).c_str(), services->baseUrl().c_str(), 1);
    web_test::useTestSigning();
    WebSettings::getInstance()->reload();
    web()->reset();
    prompter = std::make_shared<web_test::RecordingPrompter>();
    web()->setPrompter(prompter);
    DataController::setWebUserID("");

    // No transaction an earlier case left unfinished.
    std::filesystem::remove(cocos2d::FileUtils::getInstance()->getWritablePath() + SandboxStore::kQueueFile);
    store = std::make_shared<SandboxStore>();
    IapStoreBridge::setStoreClient(store);
    IapStoreBridge::setAlert([this](const std::string&, const std::string& message) { alerts.push_back(message); });
    // The purchase tables go first and reload() follows, so PayUtil does not keep records of
    // purchases whose rows are gone.
    ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists vorn_pay", {}},
                                           {"drop table if exists vorn_pay_coupon", {}},
                                           {"drop table if exists vorn_pay_pack_due", {}},
                                           {"drop table if exists vorn_pay_monthly", {}}}));
    pay()->reload();
    pay()->setPayStatusCallback([this](const PayStatusData& report) { reports.push_back(report); });
    for (int i = 0; i < IapShopDataManage::kPricePositions; ++i) {
      IapShopDataManage::getInstance()->couponAmounts[static_cast<size_t>(i)] = kAmounts[static_cast<size_t>(i)];
    }
  }
  void TearDown() override
  {
    // Requests must have ended while the server still runs and the callbacks still have their
    // fixture.
    EXPECT_TRUE(allAnswered());
    // This callback and the alert below capture the fixture but are held outside it, so they are
    // cleared before it is destroyed.
    pay()->setPayStatusCallback(nullptr);
    IapStoreBridge::setStoreClient(nullptr);
    IapStoreBridge::setAlert(nullptr);
    std::filesystem::remove(cocos2d::FileUtils::getInstance()->getWritablePath() + SandboxStore::kQueueFile);
    web()->reset();
    services->stop();
    for (const char* name : kServerNames) unsetenv((std::string("VORN_WEB_") + name).c_str());
    // Reads the settings again without the variables, or the next case would keep the address of a
    // stopped server.
    WebSettings::getInstance()->reload();
  }

  static PayUtil* pay() { return PayUtil::getInstance(); }
  static WebRequestController* web() { return WebRequestController::getInstance(); }
  static bool stepUntil(const std::function<bool()>& condition) { return WebSteps::stepUntil(condition); }
  [[nodiscard]] static bool allAnswered() { return WebSteps::allAnswered(); }
  // Frames until every request and every store answer has landed.
  static void settle()
  {
    EXPECT_TRUE(allAnswered());
    // An answer may be handed on in a later frame or start another request, so four frames run
    // between two waits.
    for (int i = 0; i < 4; ++i) cocos2d::Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(allAnswered());
  }
  // Returns the numeric user id; a login that does not arrive fails the expectation and gives 0,
  // as atoi reads the empty id.
  int logIn()
  {
    web()->httpRequestPlayerLogin(4);
    EXPECT_TRUE(stepUntil([] { return !DataController::getWebUserID().empty(); }));
    return std::atoi(DataController::getWebUserID().c_str());
  }
  // One purchase from the order to its last answer.
  void buy(ProductTypeTemp type)
  {
    // A failed ASSERT leaves this helper and not the calling case.
    ASSERT_TRUE(pay()->buyProduct(type, DataController::getWebUserID()));
    settle();
  }
  static std::string row(int mid, const char* column)
  {
    return queryText("select " + std::string(column) + " from vorn_pay where min = " + std::to_string(mid));
  }
  static std::string queryText(const std::string& sql)
  {
    // Takes the first column of the first row, so a query should select a single column; no row
    // and an empty value look the same.
    const auto rows = DataController::selectExc({sql, {}}, kSaveDatabaseName);
    return rows.empty() ? std::string() : rows.front().begin()->second;
  }

  // Amounts the catalogue grants at each price position, as the shop would set them.
  static constexpr int kAmounts[8] = {60, 180, 300, 680, 1280, 1980, 3280, 6480};

  std::unique_ptr<services::ServicesServer> services;
  std::shared_ptr<web_test::RecordingPrompter> prompter;
  std::shared_ptr<SandboxStore> store;
  std::vector<PayStatusData> reports;
  std::vector<std::string> alerts;
};

}  // namespace purchasetest
