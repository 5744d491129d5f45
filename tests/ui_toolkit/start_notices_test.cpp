#include "../support/HostileTables.h"
#include "../support/LogCapture.h"
#include "app/StartScreenNotices.h"
#include "data/DataController.h"
#include "data/GameSettings.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include "../support/PlainApplication.h"

USING_NS_CC;

namespace {

class StartNoticesTest : public ToolkitSceneTest {
 public:
  Sprite* build(const char* language)
  {
    setenv("VORN_LANGUAGE", language, 1);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_mainScene_sheet.plist");
    screen = Layer::create();
    scene->addChild(screen);
    Sprite* tick = StartScreenNotices::addTo(screen, [this] { return makeLink("agreementPage"); },
                                            [this] { return makeLink("privacyPage"); });
    driver.step();
    return tick;
  }

  Node* makeLink(const char* name)
  {
    Node* page = Node::create();
    page->setName(name);
    return page;
  }

  void tapMenu(const char* name)
  {
    auto* menu = static_cast<Menu*>(screen->getChildByName(name));
    ASSERT_NE(menu, nullptr) << name;
    driver.tap(menu->getPosition());
    driver.step();
  }

  test_support::PlainApplication app;
  Layer* screen = nullptr;
};

// The health notice and the consent row are for simplified Chinese; the filing line is the same in
// every language and leaves the default text item size at 18.
TEST_F(StartNoticesTest, TheFilingLineShowsInEveryLanguageTheChineseNoticesInChineseOnly)
{
  for (const char* locale : {"en-US", "zh-CN", "zh-TW", "de-DE", "ru-RU", "ko-KR", "ja-JP"}) {
    MenuItemFont::setFontSize(30);
    Sprite* tick = build(locale);
    const bool chinese = std::string(locale) == "zh-CN";
    EXPECT_EQ(tick != nullptr, chinese) << locale;
    EXPECT_EQ(screen->getChildByName("agreeBox") != nullptr, chinese) << locale;
    int labels = 0;
    for (Node* child : screen->getChildren()) labels += dynamic_cast<Label*>(child) != nullptr;
    // Five lines of the health notice, the lead text and "和" of the consent row.
    EXPECT_EQ(labels, chinese ? 5 + 2 : 0) << locale;
    auto* filing = static_cast<Menu*>(screen->getChildByName("filingLink"));
    ASSERT_NE(filing, nullptr) << locale;
    EXPECT_EQ(static_cast<MenuItemFont*>(filing->getChildren().at(0))->getString(),
              "ICP备案号：" + StartScreenNotices::getFilingNumber())
        << locale;
    EXPECT_EQ(filing->getLocalZOrder(), 999) << locale;
    EXPECT_EQ(MenuItemFont::getFontSize(), 18) << locale;
    screen->removeFromParent();
  }
}

// Each of the seven languages plays in itself, with its own text table; any other plays English.
TEST_F(StartNoticesTest, EveryLanguageOfTheGamePlaysInItselfAndAnyOtherInEnglish)
{
  const struct {
    const char* locale;
    int language;
    const char* suffix;
  } cases[] = {{"en-US", 0, "en"}, {"zh-CN", 1, "zh"}, {"zh-TW", 2, "zh-hant"}, {"de-DE", 5, "de"},
               {"ru-RU", 8, "ru"},  {"ko-KR", 9, "kr"}, {"ja-JP", 10, "jp"},     {"fr-FR", 0, "en"}};
  for (const auto& c : cases) {
    build(c.locale);
    EXPECT_EQ(GameSettings::language(), c.language) << c.locale;
    EXPECT_EQ(LocalString::getSuffixPath(), c.suffix) << c.locale;
  }
}

// A hand-made links table: a filing number of 200 bytes and a lookup address that is no web page
// are refused by name; the line then shows no number and its tap opens nothing.
TEST(StartNoticeLinks, SettingsOutOfBoundsAreRefusedByName)
{
  EXPECT_FALSE(StartScreenNotices::getFilingNumber().empty()) << "the bundle's settings";
  EXPECT_EQ(StartScreenNotices::getFilingLookupUrl().rfind("https://", 0), 0u);
  test_support::HostileTables hostile("hostile_links");
  test_support::LogCapture log;
  EXPECT_EQ(StartScreenNotices::getFilingNumber(), "");
  EXPECT_EQ(StartScreenNotices::getFilingLookupUrl(), "");
  EXPECT_TRUE(log.contains("table start_links.plist, key filingNumber: a text of 200 bytes"));
  EXPECT_TRUE(log.contains("table start_links.plist, key filingLookupUrl: \"file:///etc/passwd\" is no http or https address"));
}

TEST_F(StartNoticesTest, ConsentTickIsStoredAtOnce)
{
  Sprite* tick = build("zh-CN");
  ASSERT_NE(tick, nullptr);
  EXPECT_FALSE(tick->isVisible()) << "a fresh installation is unticked";
  saveScreenshot("start_notices");
  tapMenu("agreeBox");
  EXPECT_TRUE(tick->isVisible());
  EXPECT_TRUE(DataController::getAgreeUserAgreement());
  tapMenu("agreeBox");
  EXPECT_FALSE(DataController::getAgreeUserAgreement());
}

TEST_F(StartNoticesTest, LinksFollowTheLeadTextAndOpenTheirPages)
{
  build("zh-CN");
  Node* agreement = screen->getChildByName("userAgreementLink");
  Node* privacy = screen->getChildByName("privacyLink");
  ASSERT_NE(agreement, nullptr);
  ASSERT_NE(privacy, nullptr);
  const auto labelReading = [this](const std::string& text) -> Label* {
    for (Node* child : screen->getChildren()) {
      auto* label = dynamic_cast<Label*>(child);
      if (label && label->getString() == text) return label;
    }
    return nullptr;
  };
  Label* lead = labelReading("我已详细阅读并同意");
  Label* conjunction = labelReading("和");
  ASSERT_NE(lead, nullptr);
  ASSERT_NE(conjunction, nullptr);
  // The row's reference point is (W / 2 - 195, 45); the lead text 25 points right of it.
  const float width = Director::getInstance()->getWinSize().width;
  EXPECT_FLOAT_EQ(lead->getPositionX(), width / 2 - 195 + 25);
  EXPECT_FLOAT_EQ(agreement->getPositionX(), lead->getPositionX() + lead->getContentSize().width + 33);
  EXPECT_FLOAT_EQ(conjunction->getPositionX(), agreement->getPositionX() + 32);
  auto* privacyItem = static_cast<MenuItemFont*>(privacy->getChildren().at(0));
  EXPECT_EQ(static_cast<MenuItemFont*>(agreement->getChildren().at(0))->getColor(), Color3B(155, 195, 69));
  EXPECT_EQ(privacyItem->getColor(), Color3B(155, 195, 69));
  for (Label* text : {lead, conjunction}) EXPECT_EQ(text->getColor(), Color3B(255, 248, 219));
  EXPECT_FLOAT_EQ(privacy->getPositionX(), conjunction->getPositionX() + 15 +
                                               privacyItem->getContentSize().width / 2 * privacyItem->getScale());
  for (Node* rowPart : {static_cast<Node*>(lead), agreement, static_cast<Node*>(conjunction), privacy}) {
    EXPECT_FLOAT_EQ(rowPart->getPositionY(), 45);
  }

  tapMenu("userAgreementLink");
  EXPECT_NE(driver.findNode("agreementPage"), nullptr);
  EXPECT_EQ(driver.findNode("agreementPage")->getLocalZOrder(), 1000);
  tapMenu("privacyLink");
  EXPECT_NE(driver.findNode("privacyPage"), nullptr);
}

TEST_F(StartNoticesTest, StoredConsentShowsTheTick)
{
  DataController::setAgreeUserAgreement(true);
  EXPECT_TRUE(build("zh-CN")->isVisible());
}

// The five lines hang from 30 points above 30 % of the height, each next one below the last by its
// height and 15 points after the title, 5 after the others; on a phone and on a tablet window.
class HealthNoticeLayoutTest : public ToolkitSceneTest, public ::testing::WithParamInterface<Size> {
 public:
  HealthNoticeLayoutTest() : ToolkitSceneTest(GetParam()) {}
  test_support::PlainApplication app;
};

TEST_P(HealthNoticeLayoutTest, HangsFrom30PointsAbove30PercentOfTheHeight)
{
  setenv("VORN_LANGUAGE", "zh-CN", 1);
  Layer* screen = Layer::create();
  scene->addChild(screen);
  StartScreenNotices::addHealthNotice(screen);
  std::vector<Label*> lines;
  for (Node* child : screen->getChildren()) {
    if (auto* label = dynamic_cast<Label*>(child)) lines.push_back(label);
  }
  ASSERT_EQ(lines.size(), 5u);
  const Size win = Director::getInstance()->getWinSize();
  const char* const texts[] = {"健康游戏忠告", "抵制不良游戏，拒绝盗版游戏。", "注意自我保护，谨防受骗上当。",
                               "适度游戏益脑，沉迷游戏伤身。", "合理安排时间，享受健康生活。"};
  float y = win.height * 0.3f + 30 + Director::getInstance()->getVisibleOrigin().y;
  for (size_t i = 0; i < lines.size(); ++i) {
    Label* line = lines[i];
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(line->getString(), texts[i]);
    EXPECT_EQ(line->getSystemFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(line->getSystemFontSize(), i == 0 ? 35 : 30);
    EXPECT_EQ(line->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_FLOAT_EQ(line->getPositionX(), std::floor(win.width * 0.5f));
    EXPECT_FLOAT_EQ(line->getPositionY(), y);
    EXPECT_EQ(line->getColor(), Color3B(235, 200, 140));
    EXPECT_EQ(line->getLocalZOrder(), 999);
    // A black shadow 2 right and 2 down, unblurred; an outline in the text's own colour.
    EXPECT_TRUE(line->isShadowEnabled());
    EXPECT_EQ(line->getShadowColor(), Color4B(0, 0, 0, 255));
    EXPECT_EQ(line->getShadowOffset(), Size(2, -2));
    EXPECT_EQ(line->getShadowBlurRadius(), 0);
    EXPECT_EQ(line->getOutlineColor(), Color4B(235, 200, 140, 255));
    EXPECT_EQ(line->getOutlineSize(), 0) << "the default outline size";
    y -= line->getContentSize().height + (i == 0 ? 15 : 5);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, HealthNoticeLayoutTest, ::testing::Values(Size(640, 1136), Size(768, 1024)));

// The check box, both links and the filing line play sound 140; the filing line stands at
// (171, H x 1050 / 1136) on the start picture's frame.
TEST_F(StartNoticesTest, EveryTextButtonPlaysSound140AndTheFilingLineStandsAtItsPlace)
{
  std::vector<int> sounds;
  SoundController::setRequestListener([&](int sound) { sounds.push_back(sound); });
  build("zh-CN");
  for (const char* name : {"agreeBox", "userAgreementLink", "privacyLink", "filingLink"}) {
    sounds.clear();
    tapMenu(name);
    EXPECT_EQ(sounds, std::vector<int>{140}) << name;
  }
  SoundController::setRequestListener(nullptr);
  Node* filing = screen->getChildByName("filingLink");
  ASSERT_NE(filing, nullptr);
  EXPECT_FLOAT_EQ(filing->getPositionX(), 171);
  EXPECT_FLOAT_EQ(filing->getPositionY(), Director::getInstance()->getWinSize().height * 1050 / 1136);
  EXPECT_EQ(static_cast<MenuItemFont*>(filing->getChildren().at(0))->getColor(), Color3B::WHITE);
}

}  // namespace
