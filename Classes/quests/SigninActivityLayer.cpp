/*
 * Fetches the sign-in activity, draws its days as a scrolling strip and lets the player sign or
 * reissue the selected one. Data flows one way: refHttpAndView gets the activity, showView
 * rebuilds the strip from it, and refreshSigninView rebuilds the detail of the selected cell. A
 * button there starts a claim, and a granted claim goes back to refHttpAndView. selectedDay and
 * firstShow carry the selection across rebuilds. Replies can arrive after the screen has closed,
 * so each request holds a reference to the layer until it is answered.
 */
#include "quests/SigninActivityLayer.h"

#include "quests/ActivityManager.h"
#include "quests/MailRewardStrip.h"
#include "quests/SigninActivityCell.h"
#include "shop/IapShopLayer.h"
#include "state/GameController.h"
#include "town/TownsRootLayer.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/AnnouncementDataManager.h"
#include "web/WebRequestController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "ui/BackKey.h"

#include <algorithm>

using namespace cocos2d;

namespace {

std::string text(int id)
{
  return LocalString::getLocalString(std::to_string(id));
}

}  // namespace

// The sheets are loaded here because init creates its sprites by frame name, which works only once
// the frames are in the cache.
SigninActivityLayer::SigninActivityLayer()
{
  for (const char* sheet : {"signin_ui.plist", "signin_btn_ui.plist", "ui_mainScene_sheet.plist", "general_ui_symbol.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

SigninActivityLayer* SigninActivityLayer::create()
{
  auto* layer = new (std::nothrow) SigninActivityLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool SigninActivityLayer::init()
{
  if (!Layer::init()) return false;
  const Size win = Director::getInstance()->getWinSize();
  // The fireworks go first, so the shade dims them.
  if (auto* fireworks = spine::SkeletonAnimation::createWithFile("effect_ui_anniversary_fireworks.json",
                                                                 "effect_ui_anniversary_fireworks.atlas", 1)) {
    fireworks->setName("SigninFireworks");
    fireworks->setPosition(win.width / 2, win.height / 2);
    fireworks->setAnimation(0, "idle1", true);
    addChild(fireworks);
  }
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 150));
  panel = Sprite::createWithSpriteFrameName("ui_signin_bg_04.png");
  if (!panel) return false;
  setName("SigninActivityLayer");
  panel->setName("SigninPanel");
  panel->setPosition(win.width / 2, win.height / 2);
  addChild(panel);
  const Size size = panel->getContentSize();
  innerPanel = Sprite::createWithSpriteFrameName("ui_signin_bg_02.png");
  if (innerPanel) {
    innerPanel->setPosition(size.width / 2, size.height - 413);
    panel->addChild(innerPanel);
  }
  if (Sprite* ribbon = Sprite::createWithSpriteFrameName("ui_signin_bg_07.png")) {
    ribbon->setPosition(size.width / 2 - 8, size.height - 308);
    panel->addChild(ribbon, 5);
  }
  if (auto* sparkle = spine::SkeletonAnimation::createWithFile("effect_ui_anniversary_sign.json", "effect_ui_anniversary_sign.atlas", 1)) {
    sparkle->setName("SigninSparkle");
    sparkle->setPosition(size.width / 2, size.height / 2 - 6);
    sparkle->setAnimation(0, "idle1", true);
    sparkle->setAnimation(1, "idle2", true);
    sparkle->setAnimation(2, "idle3", true);
    panel->addChild(sparkle, 2);
  }
  refHttpAndView();
  // The top 120 points of the panel and its side margins count as outside.
  frame->closeOnTapEndingOutside(
      [this](const Vec2& world) {
        // The panel is centred on its position and y grows upwards, so the rectangle starts at the
        // bottom edge and the shorter height cuts the top. A panel of 500 x 700 gives an inside
        // area of 440 x 580, starting 30 points in from the left.
        const Vec2 at = panel->getParent()->convertToNodeSpace(world);
        const Size box = panel->getContentSize();
        return Rect(panel->getPositionX() - box.width / 2 + 30, panel->getPositionY() - box.height / 2, box.width - 60,
                    box.height - 120)
            .containsPoint(at);
      },
      [this] { closeLayer(); });
  BackKey::bind(this, [this] { closeLayer(); });
  return true;
}

// Runs on opening and again after each granted sign-in. The lock view and the extra reference
// taken here are both given back in the reply, so every path through the reply must reach
// removeLockView and release. A failed request leaves what is already drawn untouched.
void SigninActivityLayer::refHttpAndView()
{
  GameController::getInstance()->showLockView(true, true);
  // The reply may come after the screen closed: it holds the layer until then.
  retain();
  WebRequestController::getInstance()->httpRequestActivity([this](bool ok) {
    GameController::getInstance()->removeLockView();
    // No parent means the screen was closed while the request ran, so nothing is drawn.
    if (ok && getParent()) {
      activity = ActivityManager::getInstance()->getActivityData(kActivitySignIn);
      if (activity) {
        const Size size = panel->getContentSize();
        if (titleLabel) titleLabel->removeFromParent();
        titleLabel = Label::createWithBMFont("font_title.fnt", text(kTitleText));
        titleLabel->setName("SigninTitle");
        titleLabel->setColor(Color3B(229, 216, 170));
        titleLabel->setPosition(size.width / 2, size.height - 308);
        const float width = titleLabel->getContentSize().width;
        // Fits the title into 180 points without enlarging it past 1.1: a width of 200 gives 0.9,
        // while a width of 100 would give 1.8 and is capped at 1.1. An empty title has width 0 and
        // skips the division.
        titleLabel->setScale(width > 0 ? std::min(180 / width, 1.1f) : 1.1f);
        panel->addChild(titleLabel, 10);
        if (descriptionLabel) descriptionLabel->removeFromParent();
        // The pointer is reset because the new label is made only when the activity has a style;
        // otherwise the next refresh would reach for a label already removed.
        descriptionLabel = nullptr;
        if (activity->titleStyle && innerPanel) {
          const WebTextLine& line = *activity->titleStyle;
          descriptionLabel = Label::createWithSystemFont(line.text, "Helvetica", static_cast<float>(line.fontSize), Size::ZERO,
                                                         TextHAlignment::LEFT, TextVAlignment::TOP);
          const Color3B colour = AnnouncementDataManager::hexStringToColor3B(line.color);
          descriptionLabel->setName("SigninDescription");
          descriptionLabel->setColor(colour);
          descriptionLabel->setMaxLineWidth(420);
          if (line.bold) descriptionLabel->enableOutline(Color4B(colour), 1);
          descriptionLabel->setAnchorPoint(Vec2(0, 1));
          descriptionLabel->setPosition(20, 79);
          innerPanel->addChild(descriptionLabel);
        }
        showView();
      }
    }
    release();
  });
}

// With 7 days the content is 3 + 7 * 98 = 689 wide, so the offset may go down to 465 - 689 = -224.
// Day 1 has its centre at 147, left of the view's middle (232.5), and gives 0. Day 3 has its
// centre at 343 and gives -110.5. Day 6 would give -404.5 and stops at -224. With 4 days the
// content is as wide as the view and the offset stays 0.
float SigninActivityLayer::stripOffsetOf(int selected, int days)
{
  const float width = std::max(3 + kCellStep * static_cast<float>(days), kStripWidth);
  const float centre = kCellStep * static_cast<float>(selected) + kCellStep / 2;
  if (centre <= kStripWidth / 2) return 0;
  return std::max(-(centre - kStripWidth / 2), kStripWidth - width);
}

// Builds the strip anew each time, so the cells pick up the current sign state. It also redraws
// the detail, through the cell that matches the selection.
void SigninActivityLayer::showView()
{
  if (strip) strip->removeFromParent();
  strip = nullptr;
  if (!activity) return;
  Layer* container = Layer::create();
  container->setContentSize(Size(kStripWidth, kStripHeight));
  strip = extension::ScrollView::create(container->getContentSize(), container);
  strip->setName("SigninStrip");
  strip->setDirection(extension::ScrollView::Direction::HORIZONTAL);
  strip->setAnchorPoint(Vec2::ZERO);
  strip->setPosition(86, 284.5f);
  strip->setDelegate(this);
  panel->addChild(strip, 10);
  // Cells are made for days 0 to n - 1, so the number of reward entries decides the length of the
  // strip.
  const int n = static_cast<int>(activity->signRewards.size());
  // Cells get 3 more points of left margin once the strip fills the view: 4 days need 395 points
  // and get no shift, 5 days need 493 and get it.
  const float shift = 3 + kCellStep * static_cast<float>(n) < kStripWidth ? 0 : 3;
  for (int i = 0; i < n; ++i) {
    SigninActivityCell* cell = SigninActivityCell::create(i, activity, [this](SigninActivityCell* tapped) {
      // The day is read before showView, which removes the old strip together with the tapped
      // cell.
      selectedDay = tapped->day;
      SoundController::PlaySoundWithType(kSound);
      showView();
    });
    if (!cell) continue;
    cell->setPosition(3 + kCellStep * static_cast<float>(i) + cell->getContentSize().width / 2 + shift, 127);
    container->addChild(cell);
    // The first showing selects today's cell, or the last one if no cell before it was today's.
    // With 7 days and today at index 2, selectedDay is 2 by the time the last cell is reached, so
    // that one is not taken. Later showings keep the day already selected, so a signed day stays
    // open after the refresh.
    if (firstShow ? (cell->today || (i == n - 1 && selectedDay < 0)) : i == selectedDay) {
      selectedDay = i;
      refreshSigninView(cell);
    }
  }
  // A new cell highlights itself when it is today's. Here the highlight moves to the selected day,
  // which is known only after the loop above.
  for (SigninActivityCell* cell : cells()) {
    cell->tab->setSpriteFrame(cell->day == selectedDay ? SigninActivityCell::kSelectedFrame : SigninActivityCell::kTabFrame);
  }
  // The same width as in stripOffsetOf; the two must stay equal, or the offset's limit would no
  // longer match the end of the content.
  const float width = std::max(3 + kCellStep * static_cast<float>(n), kStripWidth);
  container->setContentSize(Size(width, container->getContentSize().height));
  strip->setContentSize(Size(width, container->getContentSize().height));
  strip->setContentOffset(Vec2(stripOffsetOf(std::max(selectedDay, 0), n), 0), false);
  firstShow = false;
}

std::vector<SigninActivityCell*> SigninActivityLayer::cells() const
{
  std::vector<SigninActivityCell*> found;
  if (!strip) return found;
  for (Node* child : strip->getContainer()->getChildren()) {
    if (auto* cell = dynamic_cast<SigninActivityCell*>(child)) found.push_back(cell);
  }
  return found;
}

// Replaces the whole detail node, so nothing of the previous day remains. A day without rewards
// keeps only the heading and gets no button. Signed days and days still to come show their rewards
// without a button.
void SigninActivityLayer::refreshSigninView(SigninActivityCell* cell)
{
  if (detail) detail->removeFromParent();
  detail = Node::create();
  detail->setName("SigninDetail");
  panel->addChild(detail, 10);
  Sprite* back = Sprite::createWithSpriteFrameName("ui_signin_bg_05.png");
  if (!back) return;
  back->setAnchorPoint(Vec2(0.5f, 0));
  back->setPosition(panel->getContentSize().width / 2, 92.5f);
  detail->addChild(back);
  const Size size = back->getContentSize();
  Label* heading = Label::createWithBMFont("font_text_content.fnt", text(kDetailText));
  heading->setColor(Color3B(96, 80, 39));
  heading->setScale(0.8f);
  heading->setPosition(size.width / 2, size.height - 40.5f);
  back->addChild(heading);
  if (!activity) return;
  const auto rewards = activity->signRewards.find(cell->day);
  if (rewards == activity->signRewards.end()) return;
  if (Node* row = MailRewardStrip::create(rewards->second)) {
    row->setName("SigninRewards");
    row->setScale(0.8f);
    // Centred by its drawn width: a row 200 wide is drawn 160 wide and starts 80 left of the
    // middle.
    row->setPosition(size.width / 2 - row->getContentSize().width * 0.8f / 2, 71);
    back->addChild(row);
  }
  const int day = cell->day;
  MenuItemSprite* button = nullptr;
  if (cell->state == SigninActivityCell::kCanSign) {
    button = FrameButton::create("ui_signin_btn_sign.png", [this, day](Ref*) {
      SoundController::PlaySoundWithType(kSound);
      receiveSigninReward(false, day);
    });
  } else if (cell->state == SigninActivityCell::kMissed) {
    button = FrameButton::create("ui_signin_btn_reissue.png", [this, day](Ref*) {
      SoundController::PlaySoundWithType(kSound);
      receiveSigninReward(true, day);
    });
    if (button) {
      const bool coupon = activity->resignCurrency == SignInClaim::kCoupon;
      // The menu item shows one image at a time, so the fee is added to both; otherwise it would
      // vanish while the button is pressed.
      for (Node* image : {button->getNormalImage(), button->getSelectedImage()}) {
        const float middle = image->getContentSize().height / 2 + 2;
        if (Sprite* symbol = Sprite::createWithSpriteFrameName(coupon ? "symbol_gaming_reel.png" : "symbol_gaming_diamond.png")) {
          symbol->setName("SigninFeeSymbol");
          symbol->setPosition(47, middle);
          image->addChild(symbol);
        }
        Label* price = Label::createWithBMFont("font-gaming.fnt", std::to_string(activity->resignNum));
        price->setName("SigninFee");
        price->setScale(0.65f);
        price->setColor(Color3B(251, 255, 240));
        price->setPosition(95, middle);
        image->addChild(price);
      }
    }
  }
  if (button) {
    button->setName("SigninButton");
    Menu* menu = Menu::createWithItem(button);
    menu->setPosition(size.width / 2, 36);
    back->addChild(menu);
  }
}

void SigninActivityLayer::receiveSigninReward(bool reissue, int day)
{
  if (!activity) return;
  const auto rewards = activity->signRewards.find(day);
  // Counted before the claim starts, for the bag-full message; a day without rewards counts as 0.
  const int count = rewards == activity->signRewards.end() ? 0 : static_cast<int>(rewards->second.size());
  retain();
  SignInClaim::claim(*ActivityManager::getInstance(), day, reissue, [this, count](SignInClaim::Outcome result) {
    // The release comes last, since it may drop the final reference to the layer.
    claimed(result, count);
    release();
  });
}

void SigninActivityLayer::claimed(SignInClaim::Outcome result, int count)
{
  outcome = result;
  switch (result) {
    case SignInClaim::Outcome::Granted:
      // A closed screen needs no new list; the grant itself does not depend on it.
      if (getParent()) refHttpAndView();
      break;
    case SignInClaim::Outcome::TooFewDiamonds:
      // Confirm opens the shop; cancel only closes.
      TipsLayer::createNormal(text(kTooFewDiamondsText), "",
                              [] {
                                // Uses the running scene and captures nothing, so it does not
                                // depend on this layer still being open when the player confirms.
                                Scene* scene = Director::getInstance()->getRunningScene();
                                if (IapShopLayer* shop = scene ? IapShopLayer::create() : nullptr) scene->addChild(shop, kShopZOrder);
                              },
                              nullptr, "CENTER")
          ->show();
      break;
    case SignInClaim::Outcome::BagFull:
      TipsLayer::createNormal(SafeFormat::fill(text(kBagFullText), {std::to_string(count)}), "", nullptr, nullptr, "CENTER")
          ->show();
      break;
    default:
      // The remaining outcomes show no message from this screen; they are logged and kept in
      // outcome.
      cocos2d::log("sign-in: the day was not signed (%d)", static_cast<int>(result));
      break;
  }
}

void SigninActivityLayer::closeLayer()
{
  // Removal may drop the last outside reference, so the layer holds itself until the town has been
  // told.
  retain();
  removeFromParent();
  if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->signActivityNode();
  release();
}
