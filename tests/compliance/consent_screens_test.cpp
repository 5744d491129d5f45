#include "ComplianceScene.h"

#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "web/AgeReminder.h"
#include "web/IdentityBindingLayer.h"
#include "web/PrivacyDetailedLayer.h"
#include "web/PrivacyLayer.h"
#include "web/UserAgreementLayer.h"
#include "../support/FreshDataFolder.h"
#include "../support/TestLanguages.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/math/AffineTransform.h"
#include "cocos2d/io/UserDefault.h"
#include "cocos2d/testing/LogGuard.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

USING_NS_CC;
using namespace compliance_test;

namespace {

std::string settingsFile()
{
  const std::string path = FileUtils::getInstance()->getWritablePath() + "UserDefault.xml";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ConsentScreensTest : public ComplianceScene {
 protected:
  explicit ConsentScreensTest(const char* language = "zh") : ComplianceScene(language) {}
  void SetUp() override
  {
    ComplianceScene::SetUp();
    PrivacyLayer::setPushRegistration([this](std::function<void()> completion) {
      ++pushRequests;
      completion();
    });
    // Something below the screens: a tap that reaches it is a touch the screen let through.
    auto* below = MenuItemFont::create("below", [this](Ref*) { ++belowTapped; });
    below->setName("Below");
    auto* menu = Menu::createWithItem(below);
    menu->setPosition(320, 40);
    scene->addChild(menu);
  }
  void TearDown() override
  {
    PrivacyLayer::setPushRegistration(nullptr);
    ComplianceScene::TearDown();
  }
  template <class T>
  T* show(T* layer)
  {
    EXPECT_NE(layer, nullptr);
    scene->addChild(layer, 1000);
    driver.step(2);
    return layer;
  }
  // At its first line: the container's top edge at the view's top.
  static bool opensAtTop(extension::ScrollView* view)
  {
    return view && view->getContentOffset().y == view->minContainerOffset().y &&
           view->getContainer()->getContentSize().height >= view->getViewSize().height;
  }
  void tapBelowAndOutside()
  {
    driver.tap(Vec2(320, 40));
    driver.tap(Vec2(10, 10));
    driver.step();
  }

  int pushRequests = 0;
  int belowTapped = 0;
};

TEST_F(ConsentScreensTest, AgreeingStoresTheConsentAndEveryCloseAsksForPush)
{
  PrivacyLayer* privacy = show(PrivacyLayer::create());
  int followed = 0;
  privacy->setExitCallback([&followed] { ++followed; });
  EXPECT_TRUE(opensAtTop(dynamic_cast<extension::ScrollView*>(driver.findNode("PrivacyText"))));
  tapBelowAndOutside();
  EXPECT_EQ(belowTapped, 0);
  EXPECT_NE(driver.findNode("PrivacyConsent"), nullptr);
  tap("ConfirmButton");
  EXPECT_EQ(driver.findNode("PrivacyConsent"), nullptr);
  EXPECT_TRUE(DataController::getPrivacyAgree());
  EXPECT_EQ(pushRequests, 1);
  EXPECT_EQ(followed, 1) << "the start screen's next step runs once the screen has closed";

  // Opened again (the settings page): agreeing again only stores and closes; the back key closes too.
  show(PrivacyLayer::create());
  tap("ConfirmButton");
  show(PrivacyLayer::create());
  driver.pressKey(EventKeyboard::KeyCode::KEY_ESCAPE);
  driver.step();
  EXPECT_EQ(driver.findNode("PrivacyConsent"), nullptr);
  EXPECT_EQ(pushRequests, 3);
  EXPECT_EQ(ended, 0);
}

// The text scrolls under the two shades: no line shows past either end of its view.
TEST_F(ConsentScreensTest, TheShadesCoverBothEndsOfThePrivacyText)
{
  show(PrivacyLayer::create());
  auto* view = dynamic_cast<extension::ScrollView*>(driver.findNode("PrivacyText"));
  Node* upper = driver.findNode("PrivacyUpperShade");
  Node* lower = driver.findNode("PrivacyLowerShade");
  ASSERT_TRUE(view && upper && lower);
  const auto world = [](Node* node, const Size& size) {
    return RectApplyTransform(Rect(Vec2::ZERO, size), node->getNodeToWorldTransform());
  };
  const Rect text = world(view, view->getViewSize());
  const Rect top = world(upper, upper->getContentSize());
  const Rect bottom = world(lower, lower->getContentSize());
  EXPECT_TRUE(top.getMinY() <= text.getMaxY() && top.getMaxY() >= text.getMaxY()) << "top " << top.getMinY() << "-" << top.getMaxY()
                                                                                   << " text " << text.getMaxY();
  EXPECT_TRUE(bottom.getMinY() <= text.getMinY() && bottom.getMaxY() >= text.getMinY())
      << "bottom " << bottom.getMinY() << "-" << bottom.getMaxY() << " text " << text.getMinY();
  EXPECT_TRUE(bottom.getMinX() <= text.getMinX() && bottom.getMaxX() >= text.getMaxX());
}

// Each text is its whole column of paragraphs in order, the title line on top, none missing.
TEST_F(ConsentScreensTest, ThePolicyAndTheAgreementHoldEveryParagraphTitleFirst)
{
  struct Case {
    std::function<Node*()> make;
    const char* view;
    int firstId;
    size_t lines;
  };
  const Case cases[] = {
      {[] { return PrivacyLayer::create(); }, "PrivacyText", PrivacyLayer::kFirstLineId, 173},
      {[] { return UserAgreementLayer::create(); }, "AgreementText", UserAgreementLayer::kFirstLineId, 238},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    Node* layer = show(c.make());
    auto* view = dynamic_cast<extension::ScrollView*>(driver.findNode(c.view));
    ASSERT_NE(view, nullptr);
    std::vector<Label*> labels;  // laid from the last paragraph up
    for (Node* child : view->getContainer()->getChildren()) {
      if (auto* label = dynamic_cast<Label*>(child)) labels.push_back(label);
    }
    ASSERT_EQ(labels.size(), c.lines);
    for (size_t i = 0; i < labels.size(); ++i) {
      const std::string id = std::to_string(c.firstId + static_cast<int>(c.lines - 1 - i));
      EXPECT_EQ(labels[i]->getString(), LocalString::getLocalString(id)) << id;
      EXPECT_NE(labels[i]->getString(), id) << "a paragraph without its text";
      if (i > 0) {
        EXPECT_GT(labels[i]->getPositionY(), labels[i - 1]->getPositionY()) << id;
      }
    }
    EXPECT_EQ(labels.back()->getString(), LocalString::getLocalString(std::to_string(c.firstId))) << "the title line on top";
    EXPECT_TRUE(opensAtTop(view));
    layer->removeFromParent();
  }
}

// A long text draws its lines as they scroll into view: opening the policy draws the few lines in
// its view, not every paragraph; scrolled to its end, its last lines are drawn too.
TEST_F(ConsentScreensTest, ThePolicyDrawsOnlyTheLinesInItsView)
{
  const size_t before = Texture2D::getLiveTextureCount();
  Node* layer = show(PrivacyLayer::create());
  auto* view = dynamic_cast<extension::ScrollView*>(driver.findNode("PrivacyText"));
  ASSERT_NE(view, nullptr);
  const Vector<Node*>& lines = view->getContainer()->getChildren();
  ASSERT_GE(lines.size(), 173u);
  const size_t opened = Texture2D::getLiveTextureCount() - before;
  EXPECT_LT(opened, lines.size() / 2) << "textures made by opening the policy";
  view->setContentOffset(view->maxContainerOffset(), false);
  driver.step(2);
  EXPECT_GT(Texture2D::getLiveTextureCount() - before, opened) << "the last lines are drawn once in view";
  layer->removeFromParent();
}

// The agreement's panel: accept at 0.28 and refuse at 0.72 of its width, both 86 up; the title
// 12 right of the middle at 0.88 of its height; the text column 0.78 wide and 615 high, centred 12
// right of the middle at height 460.
TEST_F(ConsentScreensTest, TheAgreementsButtonsTitleAndTextStandAtTheirPlaces)
{
  show(UserAgreementLayer::create());
  Node* accept = driver.findNode("AcceptButton");
  Node* refuse = driver.findNode("RefuseButton");
  auto* view = dynamic_cast<extension::ScrollView*>(driver.findNode("AgreementText"));
  ASSERT_TRUE(accept && refuse && view);
  Node* panel = view->getParent();
  const Size size = panel->getContentSize();
  EXPECT_EQ(accept->getParent()->getParent(), panel);
  EXPECT_EQ(accept->getParent()->getPosition(), Vec2(0.28f * size.width, 86));
  EXPECT_EQ(refuse->getParent()->getPosition(), Vec2(0.72f * size.width, 86));
  EXPECT_EQ(accept->getTag(), 100);
  EXPECT_EQ(refuse->getTag(), 200);
  Label* title = nullptr;
  for (Node* child : panel->getChildren()) {
    auto* label = dynamic_cast<Label*>(child);
    if (label && label->getString() == LocalString::getLocalString("750005")) title = label;
  }
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getPosition(), Vec2(size.width / 2 + 12, 0.88f * size.height));
  EXPECT_FLOAT_EQ(title->getSystemFontSize(), 45);
  const float width = 0.78f * size.width;
  EXPECT_EQ(view->getViewSize(), Size(width, 615));
  EXPECT_EQ(view->getPosition(), Vec2((size.width - width) / 2 + 12, 460 - 615 / 2.0f));
}

// Each choice of the policy: its menu at height 52, its caption 20 above the button's top.
TEST_F(ConsentScreensTest, ThePolicyChoicesCarryTheirCaptionsAboveThem)
{
  show(PrivacyLayer::create());
  const std::pair<const char*, const char*> choices[] = {{"ConfirmButton", "750001"}, {"RefuseButton", "750002"}};
  const float columns[] = {0.28f, 0.72f};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(choices[i].first);
    Node* item = driver.findNode(choices[i].first);
    ASSERT_NE(item, nullptr);
    Node* panel = item->getParent()->getParent();
    const float x = columns[i] * panel->getContentSize().width;
    EXPECT_EQ(item->getParent()->getPosition(), Vec2(x, 52));
    Label* caption = nullptr;
    for (Node* child : panel->getChildren()) {
      auto* label = dynamic_cast<Label*>(child);
      if (label && label->getString() == LocalString::getLocalString(choices[i].second)) caption = label;
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getPosition(), Vec2(x, 52 + item->getContentSize().height / 2 + 20));
    EXPECT_FLOAT_EQ(caption->getSystemFontSize(), 24);
  }
}

TEST_F(ConsentScreensTest, RefusingEndsTheGameWithoutAFlag)
{
  const std::string before = settingsFile();
  PrivacyLayer* privacy = show(PrivacyLayer::create());
  tap("RefuseButton");
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(DataController::getPrivacyAgree());
  privacy->removeFromParent();  // the process would have ended
  show(UserAgreementLayer::create());
  tap("RefuseButton");
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(settingsFile(), before);
}

// The link at the foot opens the publisher's text over the consent; its button closes only it.
TEST_F(ConsentScreensTest, ThePublisherTextOpensOverTheConsentAndClosesAlone)
{
  show(PrivacyLayer::create());
  auto* view = dynamic_cast<extension::ScrollView*>(driver.findNode("PrivacyText"));
  ASSERT_NE(view, nullptr);
  view->setContentOffset(view->maxContainerOffset(), false);  // scrolled to the end
  driver.step();
  // The link's menu: at 0.35 of the panel's width into the 0.73-wide column, 35 above its foot.
  Node* link = driver.findNode("PrivacyTextLink");
  ASSERT_NE(link, nullptr);
  Node* panel = view->getParent();
  const float panelWidth = panel->getContentSize().width;
  const Vec2 linkAt = panel->convertToNodeSpace(link->getParent()->convertToWorldSpace(Vec2::ZERO));
  const Vec2 columnFoot = panel->convertToNodeSpace(view->getContainer()->convertToWorldSpace(Vec2::ZERO));
  EXPECT_NEAR(linkAt.x, (panelWidth - 0.73f * panelWidth) / 2 + 0.35f * panelWidth, 0.01f);
  EXPECT_NEAR(linkAt.y - columnFoot.y, 35, 0.01f);
  tap("PrivacyTextLink");
  ASSERT_NE(driver.findNode("PrivacyDetailed"), nullptr);
  EXPECT_TRUE(opensAtTop(dynamic_cast<extension::ScrollView*>(driver.findNode("PublisherTextView"))));
  tapBelowAndOutside();
  EXPECT_EQ(belowTapped, 0);
  EXPECT_NE(driver.findNode("PrivacyDetailed"), nullptr);
  tap("KnowButton");
  EXPECT_EQ(driver.findNode("PrivacyDetailed"), nullptr);
  EXPECT_NE(driver.findNode("PrivacyConsent"), nullptr);
  EXPECT_EQ(view->getContentOffset(), view->maxContainerOffset()) << "the consent keeps its scroll position";
  EXPECT_EQ(pushRequests, 0);
}

// The publisher's text at 0.8, wrapped at 0.7 of the panel, in a 0.73-wide, 494-high view 133 above
// the panel's foot between the two shades: it opens at its first line and scrolls to its date.
TEST_F(ConsentScreensTest, ThePublisherTextScrollsInItsViewBetweenTheShades)
{
  show(PrivacyDetailedLayer::create());
  auto* view = dynamic_cast<extension::ScrollView*>(driver.findNode("PublisherTextView"));
  auto* text = dynamic_cast<Label*>(driver.findNode("PublisherText"));
  Node* lower = driver.findNode("PrivacyLowerShade");
  Node* upper = driver.findNode("PrivacyUpperShade");
  Node* know = driver.findNode("KnowButton");
  ASSERT_TRUE(view && text && lower && upper && know);
  const Size panel = view->getParent()->getContentSize();
  EXPECT_FLOAT_EQ(text->getScale(), 0.8f);
  EXPECT_FLOAT_EQ(text->getMaxLineWidth(), 0.7f * panel.width);
  EXPECT_EQ(text->getColor(), Color3B(82, 68, 46));
  EXPECT_EQ(view->getViewSize(), Size(0.73f * panel.width, 494));
  EXPECT_EQ(view->getPosition(), Vec2((panel.width - 0.73f * panel.width) / 2, 133));
  EXPECT_EQ(lower->getPosition(), Vec2(panel.width / 2, 146));
  EXPECT_EQ(upper->getPosition(), Vec2(panel.width / 2, panel.height - 160));
  EXPECT_EQ(lower->getLocalZOrder(), 2);
  EXPECT_EQ(upper->getLocalZOrder(), 2);
  EXPECT_EQ(know->getParent()->getPosition(), Vec2(panel.width / 2, 80));

  // Nine chapters headed 一 to 九, from a first line break to the date line and three breaks.
  const std::string words = text->getString();
  EXPECT_EQ(words.rfind("\n", 0), 0u);
  ASSERT_GE(words.size(), 3u);
  EXPECT_EQ(words.substr(words.size() - 3), "\n\n\n");
  size_t from = 0;
  for (const char* numeral : {"一、", "二、", "三、", "四、", "五、", "六、", "七、", "八、", "九、"}) {
    const size_t at = words.find(std::string("\n    ") + numeral, from);
    ASSERT_NE(at, std::string::npos) << numeral;
    from = at + 1;
  }
  const size_t dateAt = words.rfind("二〇二〇年四月");
  ASSERT_NE(dateAt, std::string::npos);
  EXPECT_GT(dateAt, from);
  EXPECT_EQ(words.substr(dateAt + std::string("二〇二〇年四月").size()), "\n\n\n");

  EXPECT_GT(view->getContainer()->getContentSize().height, view->getViewSize().height) << "the text scrolls";
  EXPECT_TRUE(opensAtTop(view));
  view->setContentOffset(view->maxContainerOffset(), false);
  driver.step();
  const Rect shown = RectApplyTransform(Rect(Vec2::ZERO, view->getViewSize()), view->getNodeToWorldTransform());
  const Vec2 textFoot = text->convertToWorldSpace(Vec2::ZERO);
  EXPECT_TRUE(shown.containsPoint(textFoot + Vec2(1, 1))) << "scrolled to its end, the text's last lines are in view";
}

TEST_F(ConsentScreensTest, AcceptingTheAgreementClosesItAndStoresNothing)
{
  const std::string before = settingsFile();
  show(UserAgreementLayer::create());
  EXPECT_TRUE(opensAtTop(dynamic_cast<extension::ScrollView*>(driver.findNode("AgreementText"))));
  tapBelowAndOutside();
  EXPECT_EQ(belowTapped, 0);
  tap("AcceptButton");
  EXPECT_EQ(driver.findNode("UserAgreement"), nullptr);
  driver.step();
  for (const char* frame : {"ui_reward_bg_reward.png", "ui_tips_btn_accept.png"}) {
    const cocos2d::testing::LogAllowance given(std::string("'") + frame + "' not found");
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame << ": its sheet is given back";
  }
  UserDefault::getInstance()->flush();
  EXPECT_EQ(settingsFile(), before);
  EXPECT_EQ(ended, 0);
}

// Each of the agreement's buttons asks for the button sound, before it closes the screen or ends the game.
TEST_F(ConsentScreensTest, BothAgreementButtonsSoundBeforeTheyAct)
{
  constexpr int kButtonSound = 140;
  struct Request {
    int sound;
    bool screenOpen;
    int endedBefore;
    bool operator==(const Request& other) const
    {
      return sound == other.sound && screenOpen == other.screenOpen && endedBefore == other.endedBefore;
    }
  };
  std::vector<Request> requests;
  SoundController::setRequestListener(
      [&](int sound) { requests.push_back({sound, driver.findNode("UserAgreement") != nullptr, ended}); });
  UserAgreementLayer* refused = show(UserAgreementLayer::create());
  tap("RefuseButton");
  EXPECT_EQ(ended, 1);
  refused->removeFromParent();  // the process would have ended
  show(UserAgreementLayer::create());
  tap("AcceptButton");
  EXPECT_EQ(driver.findNode("UserAgreement"), nullptr);
  SoundController::setRequestListener({});
  const std::vector<Request> expected = {{kButtonSound, true, 0}, {kButtonSound, true, 1}};
  std::string asked;
  for (const Request& request : requests) {
    asked += " " + std::to_string(request.sound) + (request.screenOpen ? " open" : " closed") + " ended " + std::to_string(request.endedBefore);
  }
  EXPECT_TRUE(requests == expected) << "asked:" << asked;
}

TEST_F(ConsentScreensTest, TheAgeNoticeClosesOnlyByItsOwnButton)
{
  AgeReminder* notice = show(AgeReminder::create());
  EXPECT_TRUE(opensAtTop(dynamic_cast<extension::ScrollView*>(driver.findNode("AgeTextView"))));
  Node* other = Node::create();
  other->setTag(AgeReminder::kKnowTag + 1);
  notice->onKnowButton(other);
  notice->onKnowButton(nullptr);
  tapBelowAndOutside();
  EXPECT_EQ(belowTapped, 0);
  EXPECT_NE(driver.findNode("AgeReminder"), nullptr);
  tap("KnowButton");
  EXPECT_EQ(driver.findNode("AgeReminder"), nullptr);
}

// The notice's view is as wide as its text and 615 high, centred 12 points right of the panel's
// middle around the height 460; the text hangs from the top of its content.
TEST_F(ConsentScreensTest, TheAgeNoticeTextSitsInAViewAsWideAsItself)
{
  show(AgeReminder::create());
  auto* view = dynamic_cast<extension::ScrollView*>(driver.findNode("AgeTextView"));
  Node* body = driver.findNode("AgeText");
  ASSERT_NE(view, nullptr);
  ASSERT_NE(body, nullptr);
  const Size panel = view->getParent()->getContentSize();
  const Size box = body->getBoundingBox().size;
  EXPECT_FLOAT_EQ(box.width, body->getContentSize().width * 0.9f);
  EXPECT_EQ(view->getViewSize(), Size(box.width, 615));
  EXPECT_FLOAT_EQ(view->getPositionX(), panel.width / 2 - box.width / 2 + 12);
  EXPECT_FLOAT_EQ(view->getPositionY(), 460 - 615 / 2.0f);
  const float content = std::max(box.height, 615.0f);
  EXPECT_EQ(body->getAnchorPoint(), Vec2(0.5f, 1));
  EXPECT_EQ(body->getPosition(), Vec2(box.width / 2, content));
  // On the screen the text's middle is 12 points right of the panel's.
  const Vec2 textMiddle = body->convertToWorldSpace(Vec2(body->getContentSize().width / 2, 0));
  const Vec2 panelMiddle = view->getParent()->convertToWorldSpace(Vec2(panel.width / 2, 0));
  EXPECT_NEAR(textMiddle.x - panelMiddle.x, 12, 0.01f);
}

// The title at 1.5 stands 12 points right of the panel's middle at 0.88 of its height; the
// button's menu at the middle, 86 above the panel's foot.
TEST_F(ConsentScreensTest, TheAgeNoticeTitleAndButtonStandOnThePanel)
{
  show(AgeReminder::create());
  auto* title = dynamic_cast<Label*>(driver.findNode("AgeTitle"));
  Node* know = driver.findNode("KnowButton");
  ASSERT_TRUE(title && know);
  const Size panel = title->getParent()->getContentSize();
  EXPECT_EQ(title->getString(), "适龄提示");
  EXPECT_FLOAT_EQ(title->getScale(), 1.5f);
  EXPECT_EQ(title->getColor(), Color3B(82, 68, 46));
  EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(title->getPosition(), Vec2(panel.width / 2 + 12, panel.height * 0.88f));
  EXPECT_EQ(know->getParent()->getParent(), title->getParent());
  EXPECT_EQ(know->getParent()->getPosition(), Vec2(panel.width * 0.5f, 86));
}

// Every screen as the player sees it, in English and Chinese; the frames are kept.
class ConsentLookTest : public ConsentScreensTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  ConsentLookTest() : ConsentScreensTest(GetParam().code) {}
  void look(Node* layer, const std::string& name)
  {
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer, 1000);
    driver.step(3);
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.foreignTexts = {"below"};
    std::string faults;
    for (const std::string& fault : driver.checkScreen(expect)) faults += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << name << ":" << faults;
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + name + "_" + GetParam().code + ".png");
    layer->removeFromParent();
    driver.step();
  }
};

TEST_P(ConsentLookTest, EveryScreenPassesTheScreenCheck)
{
  look(PrivacyLayer::create(), "privacy_consent");
  look(PrivacyDetailedLayer::create(), "privacy_text");
  look(UserAgreementLayer::create(), "user_agreement");
  look(AgeReminder::create(), "age_notice");
  look(IdentityBindingLayer::create(nullptr, true), "identity_binding");
}

INSTANTIATE_TEST_SUITE_P(Languages, ConsentLookTest, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
