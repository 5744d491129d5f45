/*
 * Builds a panel over a dimmed scene that offers more catches for diamonds or for a rewarded
 * video. FishManager::inDungeon is asked again where it is needed instead of being stored, and it
 * picks the price, the ad type, the counters and the event posted. In the dungeon the counters
 * belong to the tile at fishPoint, so setFishPoint has to be called before a button is tapped; in
 * the town they are kept by DataController. A purchase or a reward changes the counters, posts the
 * event and then removes the panel. The town panel also runs a one-second countdown that closes
 * it.
 */
#include "fishing/FishTipsLayer.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "fishing/FishManager.h"
#include "services/PelmoraADBridge.h"
#include "services/UPManager.h"
#include "shop/IapShopLayer.h"
#include "state/GameController.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr int kShopZ = 1000;
constexpr int kCatchSound = 148;
constexpr float kRewardDelay = 0.1f;
constexpr float kTick = 1.0f;
constexpr float kCountdownRow = 0.14f;  // the countdown's height over the centre, in banner heights
constexpr float kMessageRow = 0.22f;    // the message's height over the centre, in banner heights
constexpr float kBandMargin = 6;
const Color3B kLight(254, 252, 231);
const Color3B kPrice(242, 242, 242);
const Color3B kTime(242, 10, 10);

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

void post(const char* event) { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event); }

}  // namespace

// Returns null when init fails. The layer is deleted by hand in that case, because autorelease has
// not been called on it yet.
FishTipsLayer* FishTipsLayer::create()
{
  auto* layer = new (std::nothrow) FishTipsLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Both sheets are loaded before init runs, because init builds its sprites by frame name from the
// shared cache.
FishTipsLayer::FishTipsLayer()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_fish_tips_btn.plist");
}

FishTipsLayer::~FishTipsLayer()
{
  unschedule(CC_SCHEDULE_SELECTOR(FishTipsLayer::updateCountdown));
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_fish_tips_btn.plist");
}

// The dungeon price is flat. The town price grows with the refreshes already bought: 200 with
// none, 300 after one, 500 after three.
int FishTipsLayer::price()
{
  return FishManager::inDungeon() ? kDungeonPrice : kTownBasePrice + kTownPriceStep * DataController::getFishingRefreshNum();
}

int FishTipsLayer::adType() { return FishManager::inDungeon() ? UPManager::kTypeSecondFish : UPManager::kTypeFish; }

// Works out one digit at a time: 86399 gives 2, 23 % 10 = 3, 3599 / 600 = 5, 59 % 10 = 9, then 5
// and 9, so 23:59:59. The value must not be negative.
std::string FishTipsLayer::countdownText(int seconds)
{
  return StringUtils::format("%d%d:%d%d:%d%d", seconds / 36000, seconds / 3600 % 10, seconds % 3600 / 600, seconds % 3600 / 60 % 10,
                             seconds % 60 / 10, seconds % 10);
}

Menu* FishTipsLayer::makeButton(const char* frame, const char* name, const Vec2& at, std::function<void()> onTap)
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frame);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setScale(1.1f);
  const Size size = normal->getContentSize();
  pressed->setAnchorPoint(Vec2::ZERO);
  // The pressed sprite grows from its lower left corner, so it is moved back by half of the extra
  // 10 %. A frame 100 wide then spans -5 to 105 and seems to swell around its centre.
  pressed->setPosition(-size.width * 0.05f, -size.height * 0.05f);
  auto* item = MenuItemSprite::create(normal, pressed, [onTap](Ref*) { onTap(); });
  item->setName(name);
  Menu* menu = Menu::createWithItem(item);
  menu->setPosition(at);
  addChild(menu, 2);
  return menu;
}

bool FishTipsLayer::init()
{
  if (!BaseLayer::init()) return false;
  const long long device = MyUtil::getCurrentTimeLong();
  // On a later UTC day the refresh count starts at 0 again, which brings the town price back to
  // 200. It has to happen before price() is read for the label below.
  if (DataController::isLaterUtcDay(DataController::getLastFishingRefreshUpdate(), device)) {
    DataController::setFishingRefreshNum(0);
    DataController::setLastFishingRefreshUpdate(device);
  }
  const Size win = Director::getInstance()->getWinSize();
  auto* shade = LayerColor::create(Color4B(0, 0, 0, 128), win.width, win.height);
  addChild(shade);
  auto* touch = EventListenerTouchOneByOne::create();
  // The shade claims and swallows the touches that the menus above it leave, so nodes beneath the
  // panel do not react to them.
  touch->setSwallowTouches(true);
  touch->onTouchBegan = [](Touch*, Event*) { return true; };
  touch->onTouchEnded = [](Touch*, Event*) {};
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touch, shade);

  const bool dungeon = FishManager::inDungeon();
  const Vec2 c(win.width / 2, win.height / 2);
  Sprite* banner = Sprite::createWithSpriteFrameName("ui_tips_banner.png");
  banner->setPosition(c);
  addChild(banner, 1);
  const float W = banner->getContentSize().width;
  const float H = banner->getContentSize().height;
  Label* message = Label::createWithBMFont("font_text_content.fnt", text(dungeon ? kDungeonText : kTownText), TextHAlignment::CENTER, W - 60);
  message->setName("FishTipsMessage");
  if (dungeon) {
    message->setPosition(c.x, c.y + kMessageRow * H);
  } else {
    // The town's rows 0.22 H and 0.14 H apart are closer than a line of this font on this banner:
    // the message stands in the band between the countdown row and the banner's top, and a long
    // one shrinks into it.
    const float bandBottom = c.y + kCountdownRow * H + message->getLineHeight() / 2 + kBandMargin;
    const float bandTop = c.y + H / 2 - kBandMargin;
    // With a banner 400 high and a line height of 30, the band runs from 56 + 15 + 6 = 77 to 200 -
    // 6 = 194 above the centre, and the message is centred at 135.5.
    message->setPosition(c.x, (bandBottom + bandTop) / 2);
    LabelFit::shrinkInto(message, Size(W - 60, bandTop - bandBottom));
  }
  message->setColor(kLight);
  addChild(message, 2);
  makeButton(dungeon ? "ui_fish_btn_buy.png" : "ui_fish_btn_accelerate.png", "FishTipsBuy", Vec2(c.x - 0.182f * W, c.y),
             [this] { accelerateCallback(); });
  Label* cost = Label::createWithBMFont("font_title.fnt", std::to_string(price()));
  cost->setName("FishTipsPrice");
  cost->setScale(0.8f);
  cost->setPosition(c.x - 0.182f * W + 76, c.y);
  cost->setColor(kPrice);
  addChild(cost, 3);
  makeButton("ui_fish_btn_abandon.png", "FishTipsAbandon", Vec2(c.x + 0.182f * W, c.y), [this] { abandonCallback(); });
  Menu* video = makeButton("ui_fish_btn_video.png", "FishTipsVideo", Vec2(c.x, c.y - 0.195f * H), [this] { adRotateMenuCallback(); });
  // Checked once, while the panel is built: the button stays hidden if no video can be played at
  // that moment.
  video->setVisible(canPlayRewardedVideo(adType()));

  if (!dungeon) {
    // What is left of the UTC day of the last server time (86399 at midnight, 0 at 23:59:59),
    // less the device time since it came.
    const long long passed = std::max(device - DataController::getNetworkLocalTime(), 0LL);
    // With 3600 s left at the last server time and 600 s passed since, 3000 remain and the label
    // starts at 00:50:00. A device clock set back counts as 0 passed, so it cannot lengthen the
    // countdown.
    const long long left = GameController::calculationAfterWebTime() - passed;
    remainingSeconds = left < 1 ? 0 : static_cast<int>(left);
    Label* caption = Label::createWithBMFont("font_text_content.fnt", text(kCountdownText));
    caption->setColor(kLight);
    timeLabel = Label::createWithBMFont("font_text_content.fnt", countdownText(remainingSeconds));
    timeLabel->setName("FishTipsCountdown");
    timeLabel->setColor(kTime);
    const float y = c.y + kCountdownRow * H;
    // Each label is moved by half the other's width plus 3, which centres the pair with a gap of
    // 6. With a caption 100 wide and a time 80 wide, they span -93 to 7 and 13 to 93 around the
    // centre.
    caption->setPosition(c.x - timeLabel->getContentSize().width / 2 - 3, y);
    timeLabel->setPosition(c.x + caption->getContentSize().width / 2 + 3, y);
    addChild(caption, 2);
    addChild(timeLabel, 2);
    schedule(CC_SCHEDULE_SELECTOR(FishTipsLayer::updateCountdown), kTick);
  }
  return true;
}

// Zero is still shown for one tick, and the panel closes on the tick after it. A panel opened with
// 0 left therefore closes at its first tick. The return matters, since removal may free the layer
// and its label.
void FishTipsLayer::updateCountdown(float)
{
  --remainingSeconds;
  if (remainingSeconds < 0) {
    removeFromParent();
    return;
  }
  if (timeLabel) timeLabel->setString(countdownText(remainingSeconds));
}

void FishTipsLayer::accelerateCallback()
{
  // Read before the counters change: raising the town's refresh count also raises price(), so a
  // later read would charge 300 for a refresh offered at 200.
  const int cost = price();
  GameController* game = GameController::getInstance();
  if (game->getDiamond(kSaveDatabaseName) < cost) {
    // The panel stays open under the tip. The callback captures nothing and finds the running
    // scene when it is called, so it does not depend on this panel still existing.
    if (TipsLayer* tip = TipsLayer::createNormal(text(kNoDiamondsText), "", [] {
          if (Scene* scene = Director::getInstance()->getRunningScene()) {
            if (IapShopLayer* shop = IapShopLayer::create()) scene->addChild(shop, kShopZ);
          }
        }, nullptr, "CENTER")) {
      tip->setName("FishTipsNoDiamonds");
      tip->show();
    }
    return;
  }
  // The catches are given back before the diamonds go: a kill in between costs the player nothing.
  const bool dungeon = FishManager::inDungeon();
  if (dungeon) {
    if (TileData* tile = MapManager::getInstance()->getTileData(fishPoint)) {
      ++tile->fishPondRefreshNumber;
      tile->fishingNumber = 0;
    }
  } else {
    DataController::setFishingRefreshNum(DataController::getFishingRefreshNum() + 1);
    DataController::setFishingNum(0);
  }
  game->addDiamond(-cost);
  post(dungeon ? "FISH_VORN_NPC_EVENT_LAYER" : kUpdatePondEvent);
  SoundController::PlaySoundWithType(kCatchSound);
  removeFromParent();
}

void FishTipsLayer::adRotateMenuCallback()
{
  const bool dungeon = FishManager::inDungeon();
  // The reward comes back through the panel: a panel closed meanwhile gives nothing twice.
  retain();
  // Both callbacks use this layer, so the reference taken above is held until the end callback
  // releases it. The reward is run as an action of this node, and actions advance only while their
  // node is in the running scene.
  playRewardedVideo(adType(), dungeon ? kDungeonVideoTag : kTownVideoTag, [this] {
    runAction(Sequence::create(DelayTime::create(kRewardDelay), CallFunc::create([this] { videoReward(); }), nullptr));
  }, [this](VideoEnd) { release(); });
}

void FishTipsLayer::videoReward()
{
  if (FishManager::inDungeon()) {
    if (TileData* tile = MapManager::getInstance()->getTileData(fishPoint)) {
      ++tile->fishPondRefreshNumber;
      // Clamped at zero, so a pond fished 3 times goes to 0 and not to -2.
      tile->fishingNumber = std::max(tile->fishingNumber - kVideoCatches, 0);
    }
    post("FISH_VORN_NPC_EVENT_LAYER");
  } else {
    // The town's refresh count is left alone here, so a video does not make the next purchase
    // dearer.
    DataController::setFishingNum(DataController::getFishingNum() - kVideoCatches);
    post(kUpdatePondEvent);
  }
  SoundController::PlaySoundWithType(kCatchSound);
  removeFromParent();
}

void FishTipsLayer::abandonCallback() { removeFromParent(); }
