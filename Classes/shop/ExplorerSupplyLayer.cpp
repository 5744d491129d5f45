/*
 * Shows the supply offer and its milestone rows, taking all state from ExploreSupplyManager and
 * keeping only widgets and scroll position itself. init builds the fixed parts once and has the
 * manager sort its list; refreshView then rebuilds the rows from that list. Chests call claim and
 * the buy button calls switchBuy, and both lead back to the screen later, through the manager's
 * refresh event or the purchase callback. Pending row actions hold plain pointers to the current
 * content node, so they have to be stopped before the rows are rebuilt.
 */
#include "shop/ExplorerSupplyLayer.h"

#include "state/GameController.h"

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "items/MultifunctionControlManager.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/IapShopDataManage.h"
#include "shop/ShopIds.h"
#include "shop/PayStatusLayer.h"
#include "shop/ShopRefresh.h"
#include "shop/SupplyInfoCell.h"
#include "ui/BackKey.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/ModalFrameLayer.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <cmath>
#include <cstdio>
#include <memory>

USING_NS_CC;

namespace {

constexpr int kTextTitle = 260019;
constexpr int kTextTimeLeft = 260018;
constexpr int kTextAlreadyClaimed = 521181;
constexpr int kSupplyPriceLevel = 4;
constexpr float kListWidth = 480;
constexpr float kListHeight = 508;
constexpr float kRowStep = 114;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// Shows a text in a dialog with one button; when the dialog cannot be created the message is
// dropped.
void tip(const std::string& content)
{
  if (auto* dialog = TipsLayer::createSingle(content, "", nullptr, "CENTER")) dialog->show();
}

}  // namespace

// The sheets are loaded here because init creates sprites by frame name and needs them in the
// cache.
ExplorerSupplyLayer::ExplorerSupplyLayer(std::function<void()> closeCallback) : _closeCallback(std::move(closeCallback))
{
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"ui_fund.plist", "box_quality_sheet.plist", "general_ui_symbol.plist", "general_icon_item.plist",
                            "general_icon_misc.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

ExplorerSupplyLayer::~ExplorerSupplyLayer()
{
  // A custom event listener is not tied to a node's lifetime, so it has to be removed by hand;
  // otherwise the next refresh event would call into a destroyed screen.
  if (_refreshListener) _eventDispatcher->removeEventListener(_refreshListener);
}

ExplorerSupplyLayer* ExplorerSupplyLayer::create(std::function<void()> closeCallback)
{
  auto* layer = new (std::nothrow) ExplorerSupplyLayer(std::move(closeCallback));
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Returns null without a running scene, and the close callback is then dropped without being run.
ExplorerSupplyLayer* ExplorerSupplyLayer::open(std::function<void()> closeCallback)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  ExplorerSupplyLayer* layer = scene ? create(std::move(closeCallback)) : nullptr;
  if (layer) scene->addChild(layer, shop::kScreenZ);
  return layer;
}

std::string ExplorerSupplyLayer::priceText()
{
  const bool chinese = GameSettings::language() == 1;
  const std::optional<double> found = IapShopDataManage::getInstance()->getPriceOfLevel(kSupplyPriceLevel);
  if (!found) return "--";
  // Whole prices without a fraction, others with their cents.
  const double price = *found;
  char text[32];
  // A price equal to its own floor prints without decimals: 30.0 becomes "30" and 4.99 stays
  // "4.99".
  std::snprintf(text, sizeof text, price == std::floor(price) ? "%.0f" : "%.2f", price);
  return std::string(chinese ? "￥" : "$") + text;
}

bool ExplorerSupplyLayer::init()
{
  // The engine layer's init, without the base's key handlers; the back key closes the screen as a
  // tap outside does.
  if (!Layer::init()) return false;
  BackKey::bind(this, [this] { removeFromParent(); });
  _LAYER_ID = "ExplorerSupplyLayer";
  const Size win = Director::getInstance()->getWinSize();
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(0, 0, 0, 150));
  frame->closeOnTapOutside(
      [this](const Vec2& point) {
        const Size win = Director::getInstance()->getWinSize();
        // The rectangle is not centred: it reaches 267 left and 253 right of the middle, 418 below
        // and 382 above. The window size is read again at each tap.
        return Rect(win.width / 2 - 267, win.height / 2 - 418, 520, 800).containsPoint(convertToNodeSpace(point));
      },
      [this] { removeFromParent(); });
  _bgSprite = Sprite::createWithSpriteFrameName("ui_fund_bg.png");
  _bgSprite->setPosition(win.width / 2, win.height / 2);
  addChild(_bgSprite);
  const Size panel = _bgSprite->getContentSize();
  auto* figure = Sprite::createWithSpriteFrameName("ui_fund_figure.png");
  figure->setAnchorPoint(Vec2(0, 1));
  figure->setPosition(65, panel.height - 152);
  _bgSprite->addChild(figure);
  auto* title = Label::createWithBMFont("font_title.fnt", text(kTextTitle));
  title->setAnchorPoint(Vec2(0, 0.5f));
  title->setName("supplyTitle");
  title->setPosition(15, 23);
  const Size titleSize = title->getContentSize();
  // Shrinks the title to fit 240 by 35 and never goes above 0.65. A text of 600 by 40 gives
  // min(0.4, 0.875), so 0.4. The lower bound of 1 avoids dividing by zero for an empty label.
  float scale = std::min(240 / std::max(1.0f, titleSize.width), 35 / std::max(1.0f, titleSize.height));
  title->setScale(std::min(scale, 0.65f));
  figure->addChild(title);
  auto* details = Sprite::createWithSpriteFrameName("ui_fund_details.png");
  details->setName("supplyDetails");
  details->setAnchorPoint(Vec2(1, 1));
  details->setPosition(panel.width - 75, panel.height - 164);
  _bgSprite->addChild(details);

  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  // A deadline that has passed or was never set shows as zero time left instead of a negative one.
  // The text is worked out once; refreshView only hides the label.
  const long long left = std::max(0LL, supply->getDeadline() - DataController::getNetworkTime());
  _timeLabel = Label::createWithBMFont("font_title.fnt", text(kTextTimeLeft) + GameController::formatDuration(left));
  _timeLabel->setScale(0.7f);
  _timeLabel->setAnchorPoint(Vec2(1, 0));
  _timeLabel->setPosition(panel.width - 73, panel.height - 262);
  _bgSprite->addChild(_timeLabel);
  auto* buy = FrameButton::create("ui_fund_btn.png", [this](Ref*) { buyCallback(); });
  buy->setName("buyButton");
  _buyMenu = Menu::createWithItem(buy);
  _buyMenu->setPosition(_timeLabel->getPositionX() - 65, _timeLabel->getPositionY() - 35);
  _bgSprite->addChild(_buyMenu);
  _priceLabel = Label::createWithBMFont("font_title.fnt", priceText());
  _priceLabel->setColor(Color3B(246, 209, 190));
  _priceLabel->setPosition(_buyMenu->getPosition());
  _bgSprite->addChild(_priceLabel, 1);
  auto* up = Sprite::createWithSpriteFrameName("ui_fund_up.png");
  // Its drawn strip is at its top, over the list's top edge.
  up->setName("supplyListEdge");
  up->setAnchorPoint(Vec2::ZERO);
  up->setPosition(53, 179);
  _bgSprite->addChild(up, 2);
  // The list has to be built and sorted first, as refreshView only reads it.
  supply->refreshSupplyList();
  refreshView(true);
  _refreshListener = _eventDispatcher->addCustomEventListener(ExploreSupplyManager::kRefreshEvent, [this](EventCustom*) {
    // Cancels rows still waiting to appear, since their actions point to the content node that
    // refreshView is about to remove. This also cancels the action that would enable buying, so
    // _canBuy is set directly.
    stopAllActions();
    _canBuy = true;
    refreshView(false);
  });
  return true;
}

// Throws away the scroll view and builds a new one from the manager's list, with the rows either
// at once or one after another. Once the supply is paid the offer's widgets are hidden, and
// nothing here shows them again.
void ExplorerSupplyLayer::refreshView(bool animate)
{
  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  if (supply->getUnlockValue() != 0) {
    _timeLabel->setVisible(false);
    _buyMenu->setVisible(false);
    _priceLabel->setVisible(false);
  }
  // An offset of 1 lies outside the valid range, so on the first build the check at the end fails
  // and the list starts at its top.
  _savedOffset = Vec2(0, 1);
  if (_scrollView) _savedOffset = _scrollView->getContentOffset();
  if (!_listNode) {
    _listNode = Node::create();
    _listNode->setContentSize(_bgSprite->getContentSize());
    _bgSprite->addChild(_listNode, 1);
  }
  _listNode->removeAllChildren();
  _scrollView = nullptr;
  const auto& list = supply->getSupplyList();
  const float total = kRowStep * static_cast<float>(list.size());
  // Six rows need 684, more than the window's 508, so the content scrolls; three rows need only
  // 342 and the content stays at 508.
  const float height = std::max(total, kListHeight);
  // Rows run down from the top of the content, which is at least the window's height.
  auto* content = Node::create();
  content->setContentSize(Size(kListWidth, height));
  _scrollView = extension::ScrollView::create(Size(kListWidth, kListHeight), content);
  _scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scrollView->setPosition(58, 180);
  _scrollView->setDelegate(this);
  _scrollView->setName("supplyList");
  _listNode->addChild(_scrollView);
  float y = 0;
  int n = 0;
  for (SupplyDataRef* entry : list) {
    // The first row's centre lies half a row plus 5 below the content's top, and each later one
    // 114 lower.
    const Vec2 place(kListWidth / 2, height - SupplyInfoCell::kHeight / 2 - 5 - y);
    auto* scroll = _scrollView;
    auto make = [this, entry, content, place, scroll] {
      if (auto* cell = SupplyInfoCell::create(entry, scroll, [this](int id) { claim(id); })) {
        cell->setPosition(place);
        content->addChild(cell);
      }
    };
    if (animate) {
      // Row n, counted from 1, comes 0.1 s x n after the opening.
      runAction(Sequence::create(DelayTime::create(0.1f * static_cast<float>(n + 1)), CallFunc::create(make), nullptr));
    } else {
      make();
    }
    y += kRowStep;
    ++n;
  }
  if (animate && !_canBuy) {
    // n now equals the number of rows, so buying opens 0.1 s after the last one appears: with six
    // rows the last comes at 0.6 s and the button works from 0.7 s.
    runAction(Sequence::create(DelayTime::create(0.1f * static_cast<float>(n + 1)), CallFunc::create([this] { _canBuy = true; }),
                               nullptr));
  }
  // This offset shows the top of the content: 508 - 684 = -176 for six rows. A saved offset is
  // restored only between that value and 0, so a list that became shorter falls back to its top.
  _scrollView->setContentOffset(Vec2(0, kListHeight - height));
  if (_savedOffset.y <= 0 && _savedOffset.y >= kListHeight - height) _scrollView->setContentOffset(_savedOffset);
}

// The sound plays on every tap, but the purchase starts only once the rows have finished
// appearing.
void ExplorerSupplyLayer::buyCallback()
{
  SoundController::PlaySoundWithType(shop::kButtonSound);
  if (_canBuy) switchBuy();
}

void ExplorerSupplyLayer::switchBuy()
{
  // The delivery answers after the supply was marked paid; a screen closed meanwhile is left alone.
  _bgSprite->retain();
  // The callback may outlive the screen, so it holds the background sprite instead of this. The
  // deleter releases the sprite when the last copy of the callback goes. A destroyed screen leaves
  // its children without a parent, and that is how the callback notices the closing.
  std::shared_ptr<Sprite> panel(_bgSprite, [](Sprite* held) { held->release(); });
  IapShopDataManage::getInstance()->setPurchaseCallback([panel] {
    Node* screen = panel->getParent();
    if (!screen) return;
    // Removing the screen runs its close callback; the fresh one has none.
    screen->removeFromParent();
    ExplorerSupplyLayer::open(nullptr);
  });
  Scene* scene = Director::getInstance()->getRunningScene();
  if (PayStatusLayer* status = scene ? PayStatusLayer::createForProduct(product_type::kExplorerSupply) : nullptr) {
    scene->addChild(status, PayStatusLayer::kAddZOrder);
  }
}

// The manager decides and saves; this only reports. An already claimed or unsaved reward gets a
// tip, and the remaining results are left without one.
void ExplorerSupplyLayer::claim(int id)
{
  // Captures nothing and runs its action on the scene, so the delayed refresh still happens when
  // this screen is closed within that second.
  const auto refreshLater = [] {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    // One second after the grant the list is rebuilt, the claimed row behind the others.
    scene->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([] {
                                        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                                            ExploreSupplyManager::kRefreshEvent);
                                        MultifunctionControlManager::getInstance()->clearRewardCallback();
                                      }),
                                      nullptr));
  };
  switch (ExploreSupplyManager::getInstance()->claim(id, refreshLater)) {
    case ExploreSupplyManager::ClaimResult::AlreadyClaimed: tip(text(kTextAlreadyClaimed)); break;
    case ExploreSupplyManager::ClaimResult::SaveFailed: tip(text(shop::kTextSaveFailed)); break;
    // Granted with its dialog, or waiting in the goods dialog for room in the bag.
    case ExploreSupplyManager::ClaimResult::Claimed:
    case ExploreSupplyManager::ClaimResult::BagFull:
    case ExploreSupplyManager::ClaimResult::NotClaimable: break;
  }
}

void ExplorerSupplyLayer::onExit()
{
  if (_closeCallback) {
    // Moved out and cleared before the call, so it runs at most once even if the callback makes
    // the screen exit again. onExit also runs when the whole scene leaves, not only when the panel
    // is closed.
    auto close = _closeCallback;
    _closeCallback = nullptr;
    close();
  }
  Layer::onExit();
}
