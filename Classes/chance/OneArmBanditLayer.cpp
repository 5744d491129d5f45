/*
 * Shows the wheel and plays its spins as a small state machine. init raises only the panel and
 * asks for the server time; the answer lets refreshView build everything else, and each later
 * change rebuilds it the same way. pull checks limits and takes payment, and startSpin gets all
 * results from the manager before the light moves. showUpdate then walks the light to each result
 * in turn, and lastResult shows the reward and returns to idle. _state and _paying decide when a
 * pull, a box tap or closing is accepted.
 */
#include "chance/OneArmBanditLayer.h"

#include "chance/OneArmBanditCell.h"
#include "chance/OneArmBanditManager.h"
#include "chance/OneArmBanditRewardPreviewLayer.h"
#include "data/DataController.h"
#include "data/GameSettings.h"
#include "data/ValueLookup.h"
#include "items/EquipmentManager.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/HelperLayer.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"
#include "ui/BackKey.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

USING_NS_CC;

namespace {

constexpr int kClickSound = 140;
constexpr int kLuckySound = 204;
constexpr int kWeekPullsText = 513094;
constexpr int kLuckyText = 513095;
constexpr int kLuckyHintText = 513096;
constexpr int kPullsLeftText = 513112;
constexpr int kWeekLeftText = 260015;
constexpr int kPullOneText = 513116;
constexpr int kPullFiveText = 513117;
constexpr float kRingTop = 724.5f;
constexpr float kCoinY = 542.0f;
constexpr float kBaseY = 475.0f;
constexpr float kLuckyLabelX = 288.0f;
constexpr float kLuckyLabelY = 400.0f;
constexpr float kLuckyHintY = 350.0f;
constexpr float kDailyY = 627.0f;
const Color3B kCream(249, 241, 214);
const Color3B kTan(203, 171, 110);

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

void tip(const std::string& title)
{
  if (TipsLayer* dialog = TipsLayer::createSingle("", title, nullptr, "CENTER")) dialog->show();
}

// A longer message goes in the dialog's body, where it wraps.
void message(const std::string& content, TipsLayer::Callback onConfirm)
{
  // Takes the confirm callback by move; a dialog that could not be made is skipped.
  if (TipsLayer* dialog = TipsLayer::createSingle(content, "", std::move(onConfirm), "CENTER")) dialog->show();
}

Label* label(const char* font, const std::string& content, float scale, const Color3B& colour)
{
  Label* made = Label::createWithBMFont(font, content);
  made->setScale(scale);
  made->setColor(colour);
  return made;
}

}  // namespace

OneArmBanditLayer* OneArmBanditLayer::create()
{
  auto* layer = new (std::nothrow) OneArmBanditLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

OneArmBanditLayer::OneArmBanditLayer()
{
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  // Loaded in the constructor because init already makes the panel from a frame name.
  for (const char* sheet : {"turntable.plist", "turntable_btn.plist", "general_icon_item.plist", "general_ui_symbol.plist",
                            "transmogrify.plist", "transmogrify_btn.plist", "ui_tips.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

OneArmBanditLayer::~OneArmBanditLayer()
{
  // Custom listeners added by name are not bound to a node, so they would outlive the layer and
  // call into it unless removed here.
  if (_moneyListener) _eventDispatcher->removeEventListener(_moneyListener);
  if (_couponListener) _eventDispatcher->removeEventListener(_couponListener);
  unschedule("showUpdate");
  // Two sheets leave the cache with the wheel; the other five loaded by the constructor stay
  // there.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("turntable.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("turntable_btn.plist");
  // The time request was given this layer as its listener, which must not be called after
  // destruction.
  WebRequestController::getInstance()->removeTimeServerListener(this);
}

bool OneArmBanditLayer::init()
{
  if (!Layer::init()) return false;
  auto* touch = EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(true);
  touch->onTouchBegan = CC_CALLBACK_2(OneArmBanditLayer::onTouchBegan, this);
  touch->onTouchMoved = CC_CALLBACK_2(OneArmBanditLayer::onTouchMoved, this);
  touch->onTouchEnded = CC_CALLBACK_2(OneArmBanditLayer::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touch, this);
  // Only a tap outside closes the wheel; the back key stops here.
  BackKey::bind(this, nullptr);

  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height));
  _panel = Sprite::createWithSpriteFrameName("ui_turntable_bg.png");
  _panel->setPosition(win / 2);
  addChild(_panel);
  const Size panel = _panel->getContentSize();
  // The coin hangs on the panel, not on the cell container, so it survives the clearing in
  // refreshView. Being added first, it starts out behind the ring.
  _luckyCoin = spine::SkeletonAnimation::createWithFile("effect_gold_coin.json", "effect_gold_coin.atlas", 1);
  if (_luckyCoin) {
    _luckyCoin->setName("goldSp");
    _luckyCoin->setPosition(panel.width / 2 - 1.5f, kCoinY);
    _luckyCoin->setAnimation(1, "idle", true);
    _panel->addChild(_luckyCoin);
  }
  _cellContainer = Node::create();
  _cellContainer->setContentSize(panel);
  _cellContainer->setAnchorPoint(Vec2::ZERO);
  _panel->addChild(_cellContainer);

  // Holds input until the time answer; the callback lifts it first thing, on success and on
  // failure.
  GameController::getInstance()->showLockView(true, true);
  WebRequestController::getInstance()->httpRequestTimeServer(this);
  // Runs for the layer's whole life; showUpdate returns at once unless a spin is on.
  schedule([this](float dt) { showUpdate(dt); }, "showUpdate");
  _moneyListener = _eventDispatcher->addCustomEventListener("SET_SLOT_MACHINE", [this](EventCustom* event) {
    // The event carries a pointer to the new amount. The label is null until the first
    // refreshView, so an early event is ignored and the label later starts from the current
    // balance.
    if (_moneyLabel && event->getUserData()) _moneyLabel->setString(MyUtil::getAdjustedNumberStringB(*static_cast<int*>(event->getUserData())));
  });
  _couponListener = _eventDispatcher->addCustomEventListener(WebRequestController::kSetCouponEvent, [this](EventCustom* event) {
    if (_couponLabel && event->getUserData()) _couponLabel->setString(MyUtil::getAdjustedNumberStringB(*static_cast<int*>(event->getUserData())));
  });
  return true;
}

void OneArmBanditLayer::httpRequestTimeServerCallback(bool ok)
{
  GameController::getInstance()->removeLockView();
  if (!ok) {
    // Nothing can be built without the time, so the screen goes with the tip's confirm rather
    // than leaving an empty panel up. The sentence goes in the tip's body, where it wraps.
    retain();
    // The deleter turns the retain above into a release when the last copy of the dialog's
    // callback goes, whether or not it was ever run.
    const std::shared_ptr<OneArmBanditLayer> keep(this, [](OneArmBanditLayer* layer) { layer->release(); });
    message(text(kNoTimeText), [keep] {
      // The layer may have left the scene while the message was up.
      if (keep->getParent()) keep->removeFromParent();
    });
    return;
  }
  // Comes before the rebuild, so the week line and boxes are drawn from the record after the
  // check.
  OneArmBanditManager::getInstance()->checkWeeklyReset();
  refreshView();
}

void OneArmBanditLayer::refreshView()
{
  // Everything below is built anew. The box map holds plain pointers to children removed here, so
  // it must be emptied together with them.
  _cellContainer->removeAllChildren();
  _cells.clear();
  _weeklyBoxes.clear();
  _boxAnimations.clear();
  OneArmBanditManager* bandit = OneArmBanditManager::getInstance();
  const OneArmBanditRecord* record = bandit->getRecord();
  GameController* game = GameController::getInstance();
  const Size panel = _panel->getContentSize();
  const float top = panel.height;

  // Header: coupons, the first-purchase button, slot-machine money and help.
  Sprite* couponIcon = Sprite::createWithSpriteFrameName("symbol_gaming_reel.png");
  couponIcon->setPosition(70, top - 158);
  _cellContainer->addChild(couponIcon);
  _couponLabel = label("font-gaming.fnt", MyUtil::getAdjustedNumberStringB(WebRequestController::getInstance()->getCoupon()), 0.7f, Color3B::WHITE);
  // Anchored at the left edge, so a longer number grows to the right, away from its icon.
  _couponLabel->setAnchorPoint(Vec2(0, 0.5f));
  _couponLabel->setPosition(95, top - 158);
  _cellContainer->addChild(_couponLabel);
  Sprite* moneyIcon = Sprite::createWithSpriteFrameName("symbol_voucher.png");
  moneyIcon->setPosition(panel.width / 2 + 60, top - 158);
  _cellContainer->addChild(moneyIcon);
  _moneyLabel = label("font-gaming.fnt", MyUtil::getAdjustedNumberStringB(game->getSlotMachine(1)), 0.7f, Color3B::WHITE);
  _moneyLabel->setAnchorPoint(Vec2(0, 0.5f));
  _moneyLabel->setPosition(panel.width / 2 + 85, top - 158);
  _cellContainer->addChild(_moneyLabel);
  Menu* header = Menu::create();
  header->setPosition(Vec2::ZERO);
  if (MenuItemSprite* firstPay = FrameButton::create("ui_transmogrify_btn_firstchageget.png", [](Ref*) {
        SoundController::PlaySoundWithType(kClickSound);
        IapShopPresenter::openTab(IapShopPresenter::kCouponTab, nullptr, kFirstPurchaseShopZ);
      })) {
    firstPay->setName("firstPurchase");
    firstPay->setPosition(panel.width / 2 - 60, top - 158);
    header->addChild(firstPay);
  }
  if (MenuItemSprite* help = FrameButton::create("ui_btn_help.png", [](Ref*) {
        SoundController::PlaySoundWithType(kClickSound);
        if (Scene* running = Director::getInstance()->getRunningScene()) {
          if (HelperLayer* page = HelperLayer::create(HELPER_SLOT_MACHINE)) running->addChild(page, kZOrder);
        }
      })) {
    help->setName("help");
    help->setPosition(panel.width - 70, top - 110);
    header->addChild(help);
  }
  _cellContainer->addChild(header);

  // Week line, on a paper strip.
  Sprite* strip = Sprite::createWithSpriteFrameName("ui_turntable_bar.png");
  strip->setPosition(panel.width / 2, top - 223);
  _cellContainer->addChild(strip);
  const long long now = DataController::getNetworkTime();
  Label* week = label("font_text_content.fnt", SafeFormat::fill(text(kWeekPullsText), {std::to_string(record->weekOrder)}), 0.6f,
                      Color3B(57, 41, 10));
  week->setAnchorPoint(Vec2(0, 0.5f));
  week->setPosition(60, top - 223);
  _cellContainer->addChild(week);
  // The clamp shows a remainder below zero as zero.
  Label* left = label("font_text_content.fnt", GameController::formatDuration(std::max(0LL, static_cast<long long>(DataController::getTimeFromNextWeek(now)))) + text(kWeekLeftText), 0.6f,
                      Color3B(57, 41, 10));
  left->setName("weekLeft");
  left->setAnchorPoint(Vec2(1, 0.5f));
  left->setPosition(panel.width - 60, top - 223);
  _cellContainer->addChild(left);

  // Weekly boxes in id order.
  for (const auto& [id, row] : bandit->getWeeklyRewardList()) {
    // Entries that are not maps are passed over. The key is copied into the row because it would
    // be lost once the rows move to a plain vector.
    if (row.getType() != Value::Type::MAP) continue;
    ValueMap copy = row.asValueMap();
    copy["id"] = Value(id);
    _weeklyBoxes.push_back(copy);
  }
  std::sort(_weeklyBoxes.begin(), _weeklyBoxes.end(),
            [](const ValueMap& a, const ValueMap& b) { return ValueLookup::intAt(a, "id") < ValueLookup::intAt(b, "id"); });
  for (size_t i = 0; i < _weeklyBoxes.size(); ++i) {
    const std::string id = _weeklyBoxes[i].at("id").asString();
    const int amount = ValueLookup::intAt(_weeklyBoxes[i], "amount");
    const float x = 153 + kBoxSpacing * static_cast<float>(i);
    const float y = top - 284;
    if (auto* box = spine::SkeletonAnimation::createWithFile("effect_gold_baoxiang.json", "effect_gold_baoxiang.atlas", 1)) {
      box->setPosition(x, y);
      const bool claimed = bandit->isWeekBoxRewarded(id);
      // With an amount of 10, a week count of 9 plays "begin" and 10 plays "idle"; a claimed box
      // shows "end" whatever the count.
      box->setAnimation(0, claimed ? "end" : record->weekOrder >= amount ? "idle" : "begin", true);
      box->setName("box_" + id);
      box->setCompleteListener([this, id, box](int track, int) {
        // Track 0 holds the looping state animation, which also reports each completed loop. Only
        // track 1, started by claimBox, means a claim has played out.
        if (track != 1) return;
        OneArmBanditManager::getInstance()->rewardWeekBox(id, [this, box] {
          // The box goes, then the track is rebuilt outside the box's own callback.
          box->setVisible(false);
          scheduleOnce([this](float) { refreshView(); }, 0, "refreshAfterClaim");
        });
        // Lifts the lock set in claimBox. It stands outside the reward callback, so the lock goes
        // even if that callback is not called.
        GameController::getInstance()->removeLockView();
      });
      _cellContainer->addChild(box);
      _boxAnimations[id] = box;
    }
    if (i >= 1) {
      // The arrow stands to the left of its box, so the first box has none; it is lit while its
      // box can be claimed.
      Sprite* arrow = Sprite::createWithSpriteFrameName(bandit->canRewardWeekBox(id) ? "ui_turntable_arrow.png" : "ui_turntable_arrow_bg.png");
      arrow->setPosition(x - 55, y);
      _cellContainer->addChild(arrow);
    }
    Label* need = label("font_text_content.fnt", std::to_string(amount), 0.6f, kCream);
    need->setPosition(x, y - 40);
    _cellContainer->addChild(need);
  }

  // The lucky value in the ring's middle: the jackpot place is two places wide, so the ring
  // stands centred on the panel.
  const float middle = panel.width / 2;
  // A copy for display: luckyStep counts it up at each stop of the light, and every rebuild takes
  // it from the record again.
  _luckyDisplay = record->lucky;
  _luckyLabel = label("font_title.fnt", SafeFormat::fill(text(kLuckyText), {std::to_string(_luckyDisplay)}), 0.6f, kCream);
  _luckyLabel->setName("luckyLabel");
  _luckyLabel->setAnchorPoint(Vec2(0, 0.5f));
  _luckyLabel->setPosition(kLuckyLabelX, kLuckyLabelY);
  _cellContainer->addChild(_luckyLabel);
  Label* hint = Label::createWithBMFont("font_title.fnt", text(kLuckyHintText), TextHAlignment::CENTER, 180);
  hint->setName("luckyHint");
  hint->setScale(0.6f);
  hint->setColor(kTan);
  hint->setPosition(middle, kLuckyHintY);
  _cellContainer->addChild(hint);

  buildRing(top);
  if (_luckyCoin) _luckyCoin->setPosition(middle - 1.5f, kCoinY);
  buildPullButton(1, panel.width * 0.295f);
  buildPullButton(5, panel.width * 0.705f);

  _luckyBar = ProgressTimer::create(Sprite::createWithSpriteFrameName("ui_turntable_gold.png"));
  _luckyBar->setType(ProgressTimer::Type::BAR);
  // Midpoint y 0 with a change rate of (0, 1) fills the bar from the bottom up at full width.
  _luckyBar->setMidpoint(Vec2(1, 0));
  _luckyBar->setBarChangeRate(Vec2(0, 1));
  _luckyBar->setPosition(middle - 1.5f, kCoinY);
  // The cast keeps the division from being done in whole numbers, which would give 0 until the
  // cycle is full.
  _luckyBar->setPercentage(static_cast<float>(_luckyDisplay) / kLuckyCycle * 100);
  _cellContainer->addChild(_luckyBar);
  Sprite* base = Sprite::createWithSpriteFrameName("ui_turntable_base.png");
  base->setName("luckyBase");
  base->setPosition(middle, kBaseY);
  _cellContainer->addChild(base);
  // pullRefusal holds the daily limit only for simplified Chinese, so elsewhere the count can pass
  // it; the clamp then shows 0 rather than a negative number.
  const int pullsLeft = std::max(0, kDailyPullLimit - DataController::getTreasureNumber());
  Label* daily = label("font_title.fnt", text(kPullsLeftText) + std::to_string(pullsLeft), 0.6f, kTan);
  daily->setName("dailyLine");
  daily->setPosition(middle, kDailyY);
  _cellContainer->addChild(daily);
}

// Lays the ring clockwise: place 0 at the top centre, 1 to its right, 2 to 5 down, 6 to 8 to the
// left and the rest up. Each centre is the previous one moved by half of both sizes plus the gap,
// so places of different size keep even spacing. A place 200 wide followed by one 100 wide puts
// the centres 150 plus kCellGap apart. The result stops at kRingPlaces and can be shorter than the
// input.
std::vector<Vec2> OneArmBanditLayer::ringPositions(const std::vector<Size>& sizes, float panelWidth)
{
  std::vector<Vec2> at;
  for (size_t k = 0; k < sizes.size() && k < static_cast<size_t>(kRingPlaces); ++k) {
    if (k == 0) {
      at.emplace_back(panelWidth / 2, kRingTop);
      continue;
    }
    // Copied, not referenced, since emplace_back may move the vector's storage.
    const Vec2 previous = at.back();
    const Size& p = sizes[k - 1];
    const Size& s = sizes[k];
    if (k == 1) {
      at.emplace_back(previous.x + p.width / 2 + s.width / 2 + kCellGap, kRingTop);
    } else if (k <= 5) {
      at.emplace_back(previous.x, previous.y - p.height / 2 - s.height / 2 - kCellGap);
    } else if (k <= 8) {
      at.emplace_back(previous.x - p.width / 2 - s.width / 2 - kCellGap, previous.y);
    } else {
      at.emplace_back(previous.x, previous.y + p.height / 2 + s.height / 2 + kCellGap);
    }
  }
  return at;
}

void OneArmBanditLayer::buildRing(float /*top*/)
{
  // The order of the ids is the order of the ring, and a cell's index in _cells is the index the
  // light uses.
  for (const std::string& id : OneArmBanditManager::getInstance()->reelIds()) {
    if (OneArmBanditCell* cell = OneArmBanditCell::create(id)) {
      _cellContainer->addChild(cell);
      _cells.pushBack(cell);
    }
  }
  std::vector<Size> sizes;
  // Sizes are read from the finished cells, because the jackpot's background is wider than the
  // others.
  for (OneArmBanditCell* cell : _cells) sizes.push_back(cell->getContentSize());
  const std::vector<Vec2> at = ringPositions(sizes, _panel->getContentSize().width);
  for (size_t k = 0; k < static_cast<size_t>(_cells.size()); ++k) {
    if (k < at.size()) {
      _cells.at(static_cast<ssize_t>(k))->setPosition(at[k]);
    } else {
      // Cells beyond the last place have no position and are hidden instead of piling up at the
      // origin.
      _cells.at(static_cast<ssize_t>(k))->setVisible(false);
    }
  }
}

void OneArmBanditLayer::buildPullButton(int count, float x)
{
  MenuItemSprite* button = FrameButton::create(count == 1 ? "ui_turntable_buy_01.png" : "ui_turntable_buy_02.png",
                                               [this, count](Ref*) { pull(count); });
  if (!button) return;
  button->setName(count == 1 ? "pullOne" : "pullFive");
  Menu* menu = Menu::createWithItem(button);
  menu->setPosition(x, 158);
  _cellContainer->addChild(menu);
  const Size size = button->getContentSize();
  // Follows the same rule as pull: slot-machine money pays if it covers the whole count, otherwise
  // coupons do. With 4 in hand the five-pull shows its coupon price, with 5 it shows 5.
  const bool money = GameController::getInstance()->getSlotMachine(1) >= count;
  const ValueMap& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
  const int coupons = ValueLookup::intAt(config, count == 1 ? "1TreasureConsumption" : "5TreasureConsumption");
  Sprite* icon = Sprite::createWithSpriteFrameName(money ? "icon_9041_goldMedal.png" : "icon_9037_reel.png");
  icon->setScale(0.6f);
  icon->setPosition(48, size.height / 2);
  button->addChild(icon);
  Label* cost = label("font-gaming.fnt", std::to_string(money ? count : coupons), 0.7f, kCream);
  cost->setName("cost");
  cost->setPosition(48 + 45, size.height / 2);
  button->addChild(cost);
  Label* word = label("font_title.fnt", text(count == 1 ? kPullOneText : kPullFiveText), 0.6f, kCream);
  word->setPosition(size.width * 0.72f, size.height / 2);
  button->addChild(word);
}

// Returns 0 when the pull may go on, otherwise the id of the text to show. If the limit were 20,
// both pulls would be refused as used up at 20; from 16 to 19 a five-pull would get the other text
// while a single pull passes, and at 15 both pass. The limit is tested before the bag, so its
// message wins when both apply.
int OneArmBanditLayer::pullRefusal(int count, bool simplifiedChinese, int pullsToday, bool bagHasRoom)
{
  if (simplifiedChinese) {
    if (count == 1 && pullsToday + 1 > kDailyPullLimit) return kDailyLimitText;
    if (count == 5 && pullsToday > kDailyPullLimit - 1) return kDailyLimitText;
    if (count == 5 && pullsToday + 5 > kDailyPullLimit) return kFiveOverLimitText;
  }
  return bagHasRoom ? 0 : kBagFullText;
}

void OneArmBanditLayer::pull(int count)
{
  SoundController::PlaySoundWithType(kClickSound);
  // _state stays idle while a coupon payment is under way, so _paying is what stops a second pull
  // in that time.
  if (_state != kIdle || _paying) return;
  const bool chinese = GameSettings::language() == GameSettings::kSimplifiedChinese;
  const bool room = EquipmentManager::getInstance()->hasBagSpace(count);
  // Every refusal falls before payment, so a refused pull costs nothing.
  if (const int refusal = pullRefusal(count, chinese, DataController::getTreasureNumber(), room)) {
    tip(text(refusal));
    return;
  }
  GameController* game = GameController::getInstance();
  if (game->getSlotMachine(1) >= count) {
    const std::optional<SqlStatement> spend = game->grantSql(GameController::GrantKind::SlotMachine, -count);
    if (!spend) return;
    // The spend statement travels with the spin, so payment and result are handed to the manager
    // as one batch.
    startSpin(count, true, {*spend});
    // The in-game balance is told of the spend only when the spin reports that it was saved, with
    // the same amount as the statement.
    if (OneArmBanditManager::getInstance()->lastSpinSaved()) game->noteGranted(GameController::GrantKind::SlotMachine, -count);
    return;
  }
  const ValueMap& config = game->getConfigTable("generalConfig.plist");
  const int price = ValueLookup::intAt(config, count == 1 ? "1TreasureConsumption" : "5TreasureConsumption");
  _paying = true;
  // Keeps the layer alive while the payment is out; both callbacks give the reference back as
  // their last step, since that may destroy the layer.
  retain();
  WebRequestController::getInstance()->addCoupon(
      -std::abs(price), "",
      [this, count](bool paid) {
        _paying = false;
        // _paying is already cleared here, and from now on _state guards the spin. An unpaid
        // answer leaves the wheel idle.
        if (paid) startSpin(count, false);
        release();
      },
      [this] {
        _paying = false;
        release();
      });
}

void OneArmBanditLayer::startSpin(int count, bool paidWithMoney, const SqlBatch& payment)
{
  _laps = 0;
  // The first lap starts one place after the jackpot's end of the ring list; later laps start at
  // 0.
  _index = 1;
  OneArmBanditManager* bandit = OneArmBanditManager::getInstance();
  // The outcome is fixed here, and the light only plays it back.
  _pendingResults = bandit->spin(count, paidWithMoney, payment);
  // A spin that was not saved leaves the state idle and the daily count untouched.
  if (!bandit->lastSpinSaved()) return;
  _state = kSpinning;
  DataController::setTreasureNumber(DataController::getTreasureNumber() + count);
  if (_pendingResults.empty()) {
    // Nothing to reach: back to idle at once.
    _state = kIdle;
    refreshView();
  }
}

void OneArmBanditLayer::showUpdate(float dt)
{
  // Covers idle and flashing alike, so the light stands still while a cell blinks.
  if (_state != kSpinning) return;
  _elapsed += dt;
  if (_elapsed < kStepInterval) return;
  if (_pendingResults.empty() || _cells.empty()) return;
  const ssize_t count = _cells.size();
  // During the free laps the light passes over matching places without stopping.
  if (_laps < kFreeLaps) {
    if (_index < count) _cells.at(_index)->showOnce();
  } else if (_index < count) {
    OneArmBanditCell* cell = _cells.at(_index);
    // Only the front result is compared, so prizes are reached in the order drawn. The index still
    // moves on after a stop, and the same id twice in a row therefore takes one full lap between
    // stops.
    if (cell->getId() == _pendingResults.front()) {
      _elapsed = 0;
      // Set before the flash starts, so no step falls into it; the flash's callback leaves this
      // state again.
      _state = kFlashing;
      if (_pendingResults.size() == 1) {
        // The last result leads to lastResult, while the earlier ones only set the wheel spinning
        // again. No new free laps follow, since _laps is kept.
        _pendingResults.clear();
        cell->showFlashing([this] { lastResult(); });
      } else {
        _pendingResults.erase(_pendingResults.begin());
        cell->showFlashing([this] { _state = kSpinning; });
      }
      luckyStep();
    } else {
      cell->showOnce();
    }
  }
  // In a ring of 12, index 11 goes on to 0 and a lap is counted.
  if (++_index >= count) {
    _index = 0;
    ++_laps;
  }
  _elapsed = 0;
}

// Moves the shown lucky value by one for each stop. If the cycle were 100, 99 would become 100
// with the big coin animation, and the next stop would make 101 and wrap to 1. The label and bar
// are updated after the wrap, so they show the wrapped value.
void OneArmBanditLayer::luckyStep()
{
  if (!_luckyLabel) return;
  ++_luckyDisplay;
  if (_luckyDisplay > kLuckyCycle) {
    _luckyDisplay -= kLuckyCycle;
  } else if (_luckyDisplay == kLuckyCycle) {
    if (_luckyCoin) {
      _luckyCoin->setAnimation(3, "trigger2", false);
      // Lifts the coin above the cell container, which would otherwise cover the animation.
      _luckyCoin->setLocalZOrder(999);
    }
    SoundController::PlaySoundWithType(kLuckySound);
  } else if (_luckyCoin) {
    _luckyCoin->setAnimation(2, "trigger1", false);
    _luckyCoin->setLocalZOrder(0);
  }
  _luckyLabel->setString(SafeFormat::fill(text(kLuckyText), {std::to_string(_luckyDisplay)}));
  if (_luckyBar) _luckyBar->setPercentage(static_cast<float>(_luckyDisplay) / kLuckyCycle * 100);
}

// Called from the last cell's flash. The state is idle before the rebuild, which replaces all
// cells and so clears their lit frames and flashing flags.
void OneArmBanditLayer::lastResult()
{
  _state = kIdle;
  _laps = 0;
  _index = 1;
  MultifunctionControlManager::getInstance()->getRewardAndView(OneArmBanditManager::getInstance()->getLastReward(), nullptr, false,
                                                               MultifunctionControlManager::kViewOnly, false);
  refreshView();
}

Rect OneArmBanditLayer::panelRect() const
{
  const Size win = Director::getInstance()->getWinSize();
  const Size panel = _panel->getContentSize();
  const float bottom = win.height / 2 - panel.height / 2;
  // In layer coordinates, 275 to each side of the middle and 90 in from the panel's top and
  // bottom. A 640 by 1136 window with a panel 1000 high gives (45, 158, 550, 820). Touches beyond
  // this count as outside, even on the panel's rim.
  return Rect(win.width / 2 - 275, bottom + 90, 550, panel.height - 180);
}

bool OneArmBanditLayer::onTouchBegan(Touch* touch, Event*)
{
  _touchStart = touch->getLocation();
  // Closing needs a touch that begins outside and also ends outside, which onTouchEnded tests.
  if (!panelRect().containsPoint(convertToNodeSpace(touch->getLocation()))) _closeArmed = true;
  // Claimed wherever it lands, so nothing below the wheel reacts and the end of a box tap arrives
  // here.
  return true;
}

void OneArmBanditLayer::onTouchMoved(Touch* touch, Event*)
{
  if (touch->getLocation().distance(_touchStart) >= kTapSlop) _closeArmed = false;
}

void OneArmBanditLayer::onTouchEnded(Touch* touch, Event*)
{
  // Boxes come first and only while idle; a touch that hits one is finished there and cannot close
  // the wheel.
  if (_state == kIdle && !_boxAnimations.empty() && tapBoxes(touch->getLocation())) return;
  // Leaving is held back during a spin and during a payment, so the results or the answer still
  // find the wheel on screen.
  if (_closeArmed && _state == kIdle && !_paying && !panelRect().containsPoint(convertToNodeSpace(touch->getLocation()))) {
    removeFromParent();
  }
}

bool OneArmBanditLayer::tapBoxes(const Vec2& world)
{
  OneArmBanditManager* bandit = OneArmBanditManager::getInstance();
  for (const auto& [id, box] : _boxAnimations) {
    // The point is taken into the box's own space, where the hit area is 98 by 96 around its
    // origin, so the box's place on the panel needs no extra sums.
    if (!Rect(-49, -48, 98, 96).containsPoint(box->convertToNodeSpace(world))) continue;
    if (bandit->canRewardWeekBox(id)) {
      claimBox(id, box);
    } else if (!bandit->isWeekBoxRewarded(id)) {
      if (Scene* running = Director::getInstance()->getRunningScene()) {
        if (auto* preview = OneArmBanditRewardPreviewLayer::create(id)) running->addChild(preview, kZOrder);
      }
    }
    return true;
  }
  return false;
}

// Only starts the animation; the reward is given by the complete listener set in refreshView,
// which already holds the id.
void OneArmBanditLayer::claimBox(const std::string& /*id*/, spine::SkeletonAnimation* box)
{
  // The looping state animation is cleared so that it does not play along with the opening on
  // track 1.
  box->clearTrack(0);
  box->setAnimation(1, "trigger", false);
  // _state remains idle here, so this lock is what keeps further taps away until the listener
  // lifts it.
  GameController::getInstance()->showLockView(false, true);
}
