/*
 * Builds the start screen's fixed texts as children of the given layer, all at one z-order, and
 * reads the filing number and its lookup address from a settings table. addTo sets the order:
 * health notice, the caller's own texts, consent row, filing line; the notice and the consent row
 * add nothing unless the language code is 1. The links are made by addLink, which changes
 * cocos2d's global menu font size, so the consent row and the filing line both leave it at 18.
 * Table texts pass through linkSetting, which turns an unusable value into an empty text, so
 * callers need to test only for empty.
 */
#include "app/StartScreenNotices.h"

#include "data/GameSettings.h"
#include "ui/DeviceFunctions.h"
#include "data/DataController.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/PlayTimePaper.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;

namespace {

constexpr int kZOrder = 999;
constexpr int kLinkLayerZOrder = 1000;
constexpr int kButtonSound = 140;
// "The game plays in English", told once to a player whose language is not complete.
const char* const kFont = "Helvetica";
const Color3B kNoticeColour(235, 200, 140);
const Color3B kRowColour(255, 248, 219);
const Color3B kLinkColour(155, 195, 69);

constexpr const char* kLinksTable = "start_links.plist";
// A filing number is a short line; an address longer than this is no lookup page.
constexpr size_t kLongestFilingNumber = 64;
constexpr size_t kLongestUrl = 2048;

// A setting of the links table as it is read: a text of printable characters no longer than
// longest, else empty (logged with the table and the key).
std::string linkSetting(const char* key, size_t longest)
{
  const ValueMap settings = FileUtils::getInstance()->getValueMapFromFile(kLinksTable);
  const auto found = settings.find(key);
  // A missing key ends silently; only a value that is present but unusable is logged.
  if (found == settings.end()) return "";
  if (found->second.getType() != Value::Type::STRING) {
    log("table %s, key %s: no text; an empty text is used", kLinksTable, key);
    return "";
  }
  const std::string text = found->second.asString();
  // Control bytes and DEL fail, a line break or a tab among them. The cast matters: where char is
  // signed, UTF-8 bytes from 0x80 up are negative, would compare below 0x20 and get every Chinese
  // text refused.
  const bool printable = std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
  // The length is in bytes, not characters: with a limit of 64, 21 Chinese characters of three
  // bytes each (63) fit and 22 do not.
  if (text.size() > longest || !printable) {
    log("table %s, key %s: a text of %zu bytes that is not one printable line of at most %zu; an empty text is used",
        kLinksTable, key, text.size(), longest);
    return "";
  }
  return text;
}

Label* rowLabel(Layer* screen, const std::string& text, float x, float y)
{
  Label* label = Label::createWithSystemFont(text, kFont, 15);
  label->setColor(kRowColour);
  // Anchored at the left edge, so x is where the text begins and x plus its width is where the
  // next piece may follow.
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setPosition(x, y);
  screen->addChild(label, kZOrder);
  return label;
}

// A text link in a menu of its own; the default item size is set before the item is made.
MenuItemFont* addLink(Layer* screen, const std::string& text, int fontSize, const Color3B& colour,
                      const std::function<void()>& action)
{
  Menu* menu = Menu::create();
  screen->addChild(menu, kZOrder);
  // The size is a static default that stays changed after the return, so callers put it back or
  // pass the size that is to remain.
  MenuItemFont::setFontSize(fontSize);
  MenuItemFont* item = MenuItemFont::create(text, [action](Ref*) {
    SoundController::PlaySoundWithType(kButtonSound);
    action();
  });
  item->setColor(colour);
  menu->addChild(item);
  return item;
}

std::function<void()> openLayer(const StartScreenNotices::LayerMaker& maker)
{
  // The maker is copied into the callback and runs at each tap, so a new layer is made every time;
  // an empty maker or a null layer leaves the tap without effect.
  return [maker] {
    Scene* running = Director::getInstance()->getRunningScene();
    Node* layer = maker ? maker() : nullptr;
    if (running && layer) {
      running->addChild(layer, kLinkLayerZOrder);
    }
  };
}

}  // namespace

Sprite* StartScreenNotices::addTo(Layer* screen, const LayerMaker& userAgreement, const LayerMaker& privacy,
                                  const std::function<void()>& afterHealthNotice)
{
  addHealthNotice(screen);
  if (afterHealthNotice) afterHealthNotice();
  Sprite* tick = addConsentRow(screen, userAgreement, privacy);
  addFilingLine(screen);
  return tick;
}

void StartScreenNotices::addHealthNotice(Layer* screen)
{
  if (GameSettings::language() != 1) {
    return;
  }
  const Size win = Director::getInstance()->getWinSize();
  const char* const lines[] = {"健康游戏忠告", "抵制不良游戏，拒绝盗版游戏。", "注意自我保护，谨防受骗上当。",
                               "适度游戏益脑，沉迷游戏伤身。", "合理安排时间，享受健康生活。"};
  // The block hangs from 30 points above 30 % of the screen height.
  float y = win.height * 0.3f + 30 + Director::getInstance()->getVisibleOrigin().y;
  bool title = true;
  for (const char* line : lines) {
    Label* label = Label::createWithSystemFont(line, kFont, title ? 35 : 30);
    // The anchor is the top centre, so y is each line's top edge and the measured height leads to
    // the next. On a 1136 point screen with origin 0 the title's top is at 340.8 + 30 = 370.8;
    // were it 40 high, the next line would start at 370.8 - 40 - 15 = 315.8.
    label->setAnchorPoint(Vec2(0.5f, 1));
    label->setPosition(std::floor(win.width * 0.5f), y);
    label->setName(PlayTimePaper::kHealthAdviceLine);
    label->setColor(kNoticeColour);
    label->enableShadow(Color4B::BLACK, Size(2, -2), 0);
    label->enableOutline(Color4B(kNoticeColour.r, kNoticeColour.g, kNoticeColour.b, 255));
    screen->addChild(label, kZOrder);
    y -= label->getContentSize().height + (title ? 15 : 5);
    title = false;
  }
}

Sprite* StartScreenNotices::addConsentRow(Layer* screen, const LayerMaker& userAgreement, const LayerMaker& privacy)
{
  if (GameSettings::language() != 1) {
    return nullptr;
  }
  const Size win = Director::getInstance()->getWinSize();
  // On a 640 point wide screen this is x 125, and the lead text then starts at 150.
  const Vec2 reference(win.width / 2 - 195, 45);
  Sprite* tick = Sprite::createWithSpriteFrameName("ui_btn_duihao.png");
  tick->setPosition(reference);
  tick->setVisible(DataController::getAgreeUserAgreement());
  tick->setName("agreeTick");

  // The tick's visibility is the state itself: a tap flips it and stores the result. The callback
  // holds the tick as a plain pointer, so the tick must stay on the screen as long as the box
  // does.
  MenuItemSprite* box = FrameButton::create("ui_checkbox_1.png", [tick](Ref*) {
    SoundController::PlaySoundWithType(kButtonSound);
    tick->setVisible(!tick->isVisible());
    DataController::setAgreeUserAgreement(tick->isVisible());
  });
  // Without the box the row is still built, but the consent can't be changed from it.
  if (box) {
    Menu* boxMenu = Menu::create(box, nullptr);
    boxMenu->setPosition(reference);
    boxMenu->setName("agreeBox");
    screen->addChild(boxMenu, kZOrder);
  }
  // Added after the box at the same z-order, so the tick is drawn over it.
  screen->addChild(tick, kZOrder);

  // The links follow the measured width of the lead text, so the row stays contiguous.
  Label* lead = rowLabel(screen, "我已详细阅读并同意", reference.x + 25, 45);
  MenuItemFont* first = addLink(screen, "用户协议", 16, kLinkColour, openLayer(userAgreement));
  Node* firstMenu = first->getParent();
  // A menu's position is the centre of its single link. With the lead text at 150 and 135 wide,
  // the first link is centred at 318 and the conjunction starts at 350.
  firstMenu->setPosition(lead->getPositionX() + lead->getContentSize().width + 33, 45);
  firstMenu->setName("userAgreementLink");
  Label* conjunction = rowLabel(screen, "和", firstMenu->getPositionX() + 32, 45);
  MenuItemFont* second = addLink(screen, "赞布拉游戏用户隐私协议", 16, kLinkColour, openLayer(privacy));
  // Half the link's scaled width is added so that its left edge falls 15 points after the
  // conjunction's start: from 350 and a width of 176 the centre is 350 + 15 + 88 = 453, the edge
  // 365.
  second->getParent()->setPosition(
      conjunction->getPositionX() + 15 + second->getContentSize().width / 2 * second->getScale(), 45);
  second->getParent()->setName("privacyLink");
  MenuItemFont::setFontSize(18);
  return tick;
}

void StartScreenNotices::addFilingLine(Layer* screen)
{
  // The same line in every language; it leaves the default item size at 18.
  const Size win = Director::getInstance()->getWinSize();
  // The address is read at the tap, not when the line is built; with an empty one the tap only
  // plays its sound.
  MenuItemFont* item = addLink(screen, filingText(), 18, Color3B::WHITE, [] {
    const std::string url = getFilingLookupUrl();
    if (!url.empty()) {
      openURL(url.c_str());
    }
  });
  item->getParent()->setPosition(171, win.height * 1050 / 1136);
  item->getParent()->setName("filingLink");
}

std::string StartScreenNotices::filingText() { return "ICP备案号：" + getFilingNumber(); }

std::string StartScreenNotices::getFilingNumber()
{
  return linkSetting("filingNumber", kLongestFilingNumber);
}

std::string StartScreenNotices::getFilingLookupUrl()
{
  const std::string url = linkSetting("filingLookupUrl", kLongestUrl);
  if (url.empty() || url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) return url;
  log("table %s, key filingLookupUrl: \"%s\" is no http or https address; none is used", kLinksTable, url.c_str());
  return "";
}
