/*
 * Shows the expedition board: a scrolling map of sites, a wooden plate with the countdown and
 * refresh button, and buttons for help, buffs and recall. init() builds the fixed parts and asks
 * the time server; the callback then settles rewards, reloads the records and calls refreshView(),
 * which rebuilds map and plate from PetExploreManager. Refreshes and expired site timers do not
 * redraw by themselves but ask the time server again. _acceptTimeUpdates gates those answers:
 * opening a team screen shuts it, and the manager's refresh event can open it again.
 */
#include "pets/PetExploreLayer.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "monsters/cards/CardUi.h"
#include "pets/PetExploreBoxLayer.h"
#include "pets/PetExploreDetailsLayer.h"
#include "pets/PetExploreExamineLayer.h"
#include "pets/PetExploreManager.h"
#include "pets/PetExploreOverRewardLayer.h"
#include "pets/PetExploreUi.h"
#include "services/PelmoraADBridge.h"
#include "state/GameController.h"
#include "ui/HelperLayer.h"
#include "ui/IapShopPresenter.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <cstdlib>

USING_NS_CC;

namespace {

// These are ids that exploreui::text() turns into the words shown.
constexpr const char* kTitle = "731035";
constexpr const char* kExploring = "731024";
constexpr const char* kRefreshed = "731032";
constexpr const char* kAllBusy = "731033";
constexpr const char* kSomeBusy = "731034";
constexpr const char* kRecallAsk = "700167";
constexpr const char* kNoDiamonds = "700028";
// Above the other children of the panel: the map is at 1, the stone at 10 and the wood board at
// 11.
constexpr int kButtonZ = 100;
constexpr int kShopZ = 1000;
// Stands on the button when no price can be looked up. pressRefresh() returns early in that same
// case, so this amount is not charged.
constexpr int kNoPriceShown = 99;
constexpr const char* kSheets[] = {"pet_explorer_btn.plist", "pet_explorer_details.plist", "pet_explorer_bg.plist", "ui_tips_btn.plist",
                                   "pet_prepare.plist",      "pet_explorer_examine.plist", "ui_tips.plist"};
// Given back when the board closes; the shared sheets stay.
constexpr const char* kUnloadedSheets[] = {"pet_explorer_btn.plist", "pet_explorer_details.plist", "pet_explorer_bg.plist",
                                           "pet_explorer_examine.plist"};
const Color3B kBoardText(241, 226, 202);
const Color3B kSiteName(81, 55, 31);
const Color3B kTimer(81, 55, 31);
// The visible window onto the map; scrollViewDidScroll() keeps the map covering it.
const Size kViewSize(424, 656);


Label* boardLabel(const std::string& words)
{
  Label* made = Label::createWithBMFont("font_title.fnt", words);
  made->setColor(kBoardText);
  made->setScale(0.7f);
  return made;
}

void floatTip(const std::string& id) { TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, exploreui::text(id)); }

}  // namespace

PetExploreLayer* PetExploreLayer::create()
{
  auto* layer = new (std::nothrow) PetExploreLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// The refresh listener has a fixed priority and is not bound to this node, so the dispatcher would
// go on calling it with a dead pointer if it were not removed here. The time server listener is
// removed for the same reason: an answer may arrive after the board has closed.
PetExploreLayer::~PetExploreLayer()
{
  for (const char* sheet : kUnloadedSheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
  if (_refreshListener) Director::getInstance()->getEventDispatcher()->removeEventListener(_refreshListener);
  WebRequestController::getInstance()->removeTimeServerListener(this);
}

bool PetExploreLayer::init()
{
  if (!Layer::init()) return false;
  setName("PetExploreLayer");
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  // Has to come before the first sprite, since the frames are looked up by name in the cache. The
  // destructor gives some of these sheets back, so each opening loads them anew.
  for (const char* sheet : kSheets) frames->addSpriteFramesWithFile(sheet);
  SoundController::PlaySoundWithType(exploreui::kOpenSound);
  const Size window = Director::getInstance()->getWinSize();
  _panel = Sprite::createWithSpriteFrameName("ui_prepare_up.png");
  _panel->setPosition(window.width / 2, window.height / 2);
  addChild(_panel);
  Sprite* panel = _panel;
  // A tap that begins off the frame's inner area and ends off the panel closes the board; the back
  // key does not.
  exploreui::closeOutside(
      this, panel, Color4B(0, 0, 0, 150),
      [] {
        // Measured from the window's centre, so the area moves with the panel on other screen
        // sizes. In a window of 640 by 1136 it starts at (61, 144).
        const Size win = Director::getInstance()->getWinSize();
        return Rect(win.width / 2 - 320 + 61, win.height / 2 - 568 + 144, 518, 911);
      },
      [panel] {
        const Size size = panel->getContentSize();
        return exploreui::centredArea(size, 0, size);
      },
      false);
  const float pw = panel->getContentSize().width;
  const float ph = panel->getContentSize().height;
  Sprite* stone = Sprite::createWithSpriteFrameName("ui_prepare_stone.png");
  stone->setPosition(pw / 2, ph / 2 + 30);
  stone->setName("ExploreStone");
  panel->addChild(stone, 10);
  if (auto* crack = spine::SkeletonAnimation::createWithFile("dailyvorn_vortexcrack.json", "dailyvorn_vortexcrack.atlas", 1.0f)) {
    crack->setPosition(stone->getContentSize().width / 2 - 8, stone->getContentSize().height - 76);
    crack->setAnimation(0, "idle", true);
    stone->addChild(crack);
  }
  _woodBoard = Sprite::createWithSpriteFrameName("ui_checkpoint_wood.png");
  _woodBoard->setAnchorPoint(Vec2::ZERO);
  _woodBoard->setPosition(-8, -14);
  panel->addChild(_woodBoard, 11);

  Menu* help = exploreui::button("ui_btn_help.png", "ExploreHelp", [this] {
    if (HelperLayer* page = HelperLayer::create(HELPER_PET_EXPLORE)) openOnScene(page);
  });
  help->setPosition(pw - 80, ph - 75);
  panel->addChild(help, kButtonZ);
  // The height of the next button in the right column. With a listed buff the examine button takes
  // ph - 145 and recall drops to ph - 215; without one, recall takes the upper place.
  float y = ph - 145;
  if (PetExploreManager::getInstance()->hasListedBuff()) {
    Menu* examine = exploreui::button("ui_btn_examine_buff.png", "ExploreExamine", [this] {
      if (auto* overview = PetExploreExamineLayer::create()) openOnScene(overview);
    });
    examine->setPosition(pw - 80, y);
    panel->addChild(examine, kButtonZ);
    y -= 70;
  }
  Menu* recall = exploreui::button("ui_btn_pet_recall.png", "ExploreRecall", [this] {
    TipsLayer::createNormal(exploreui::text(kRecallAsk), "", [this] { recallAll(); }, nullptr, "CENTER")->show();
  });
  recall->setPosition(pw - 80, y);
  panel->addChild(recall, kButtonZ);

  // This container lives as long as the scroll view. refreshView() only empties and refills it, so
  // the scroll position survives a redraw.
  _scrollContent = Node::create();
  _scrollContent->setAnchorPoint(Vec2::ZERO);
  Sprite* map = Sprite::createWithSpriteFrameName("ui_prepare_bg3.png");
  map->setAnchorPoint(Vec2::ZERO);
  _scrollContent->addChild(map);
  _scrollContent->setContentSize(map->getContentSize());
  _scrollView = extension::ScrollView::create(kViewSize, _scrollContent);
  _scrollView->setDirection(extension::ScrollView::Direction::BOTH);
  _scrollView->setAnchorPoint(Vec2::ZERO);
  _scrollView->setPosition(72, 80);
  _scrollView->setDelegate(this);
  _scrollView->setContentSize(_scrollContent->getContentSize());
  _scrollView->setContentOffset(Vec2(-123, -351));
  _scrollView->setName("ExploreMap");
  // Above the panel: this build's panel is opaque and would hide the map beneath it.
  panel->addChild(_scrollView, 1);

  // The sites, the countdown and the refresh button are not drawn here; they wait for this answer,
  // as they depend on the server's time.
  WebRequestController::getInstance()->httpRequestTimeServer(this);
  _refreshListener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(PetExploreManager::kRefreshEvent, [this](EventCustom* event) {
    // The event may carry a pointer to a bool. No pointer counts as true; with false the request
    // still goes out, but its answer is ignored.
    const bool* accept = static_cast<const bool*>(event->getUserData());
    _acceptTimeUpdates = accept ? *accept : true;
    WebRequestController::getInstance()->httpRequestTimeServer(this);
  });
  exploreui::popIn(panel, 0.3f);
  return true;
}

// The screen becomes a child of the running scene and not of the board, so it is not tied to the
// board's lifetime. Without a running scene nothing is shown.
void PetExploreLayer::openOnScene(Node* screen)
{
  if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(screen, exploreui::kScreenZ);
}

// Clamps the offset so that no edge of the map is pulled inside the window. For a map 700 wide and
// the window of 424, x stays between -276 and 0, so -300 becomes -276. setContentOffset() can call
// this method again; the comparison with the old offset ends that, because a clamped offset no
// longer changes.
void PetExploreLayer::scrollViewDidScroll(extension::ScrollView* view)
{
  Vec2 offset = view->getContentOffset();
  const Size content = view->getContainer()->getContentSize();
  const Size size = view->getViewSize();
  const Vec2 before = offset;
  if (offset.x > 0) offset.x = 0;
  if (offset.y > 0) offset.y = 0;
  if (-offset.y > content.height - size.height) offset.y = size.height - content.height;
  if (-offset.x > content.width - size.width) offset.x = size.width - content.width;
  if (offset != before) view->setContentOffset(offset);
}

void PetExploreLayer::httpRequestTimeServerCallback(bool succeeded)
{
  if (!succeeded) {
    exploreui::showTimeFailure();
    return;
  }
  // Drops the answer while a team screen has the gate shut, so the records are not reloaded and
  // the map is not rebuilt. A failed request is still reported, as that check comes first.
  if (!_acceptTimeUpdates) return;
  PetExploreManager* explore = PetExploreManager::getInstance();
  // refreshView() has to come last: it draws from the reloaded records and from the countdown that
  // applyServerTime() returns.
  explore->grantDueRewards();
  (void)explore->loadExploreData();
  _refreshCountdown = explore->applyServerTime(DataController::getNetworkTime());
  refreshView();
}

// Picks the cheapest way still open: the free refresh while none has been used, then a video if
// one can be played, then diamonds. The count of paid refreshes is also the index of the next
// price: with three prices and two used, the third applies, and after three the result is None and
// no button is drawn.
PetExploreLayer::RefreshKind PetExploreLayer::refreshKind() const
{
  PetExploreManager* explore = PetExploreManager::getInstance();
  if (explore->explore_free_refresh_number == 0) return RefreshKind::Free;
  if (canPlayRewardedVideo(UPManager::kTypePetExplore)) return RefreshKind::Video;
  if (explore->explore_pay_refresh_number < static_cast<int>(explore->payPrices().size())) return RefreshKind::Paid;
  return RefreshKind::None;
}

// Rebuilds the plate and the map from nothing. Removing the old children also stops the timers
// running on them, so a repeated call does not leave two countdowns ticking.
void PetExploreLayer::refreshView()
{
  PetExploreManager* explore = PetExploreManager::getInstance();
  _woodBoard->removeAllChildren();
  _scrollContent->removeAllChildren();
  Sprite* map = Sprite::createWithSpriteFrameName("ui_prepare_bg3.png");
  map->setAnchorPoint(Vec2::ZERO);
  _scrollContent->addChild(map);

  Label* title = boardLabel(exploreui::text(kTitle));
  // 5 above its spot: at 160 the line boxes of this build's title font meet the countdown's.
  title->setPosition(110, 165);
  _woodBoard->addChild(title);
  Label* countdown = boardLabel(GameController::formatClock(_refreshCountdown));
  countdown->setPosition(110, 135);
  countdown->setName("RefreshCountdown");
  _woodBoard->addChild(countdown);
  countdown->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1), CallFunc::create([this, countdown] {
    _refreshCountdown -= 1;
    countdown->setString(GameController::formatClock(std::max(0, _refreshCountdown)));
    if (_refreshCountdown == 0) {
      countdown->stopAllActions();
      // Run as an action of the layer, because refreshView() removes this label and must not do so
      // from inside the label's own callback.
      runAction(CallFunc::create([this] { refreshView(); }));
    }
  }), nullptr)));

  const RefreshKind kind = refreshKind();
  const char* frames[] = {"ui_btn_checkpoint_refresh_01.png", "ui_btn_checkpoint_refresh_02.png", "ui_btn_refresh.png"};
  if (kind != RefreshKind::None) {
    // The kind is the index into frames, so None, which has no picture there, must be kept out by
    // the check above.
    Menu* button = exploreui::button(frames[static_cast<int>(kind)], "RefreshButton", [this] { pressRefresh(); });
    button->setPosition(110, 93);
    _woodBoard->addChild(button);
    if (kind == RefreshKind::Paid) {
      const std::vector<int> prices = explore->payPrices();
      const int paid = explore->explore_pay_refresh_number;
      // refreshKind() gave Paid, so paid is below the number of prices; only a negative count or
      // an empty list is left to catch.
      const int price = prices.empty() || paid < 0 ? kNoPriceShown : prices[paid];
      Label* priceLabel = boardLabel(std::to_string(price));
      priceLabel->setPosition(110, 93);
      priceLabel->setName("RefreshPrice");
      _woodBoard->addChild(priceLabel, 1);
    }
  }
  const long long now = DataController::getNetworkTime();
  for (int id : explore->entryIds(PetExploreManager::kSiteType)) drawSite(id, now);
}

// Draws one site in the state its record has at the given time: idle, underway with a timer, or
// ended with a reward to collect. The callbacks keep only the site id and look the record up
// again, since it may have changed or gone by the time they run.
void PetExploreLayer::drawSite(int siteId, long long now)
{
  PetExploreManager* explore = PetExploreManager::getInstance();
  PetExploreData* found = explore->findRecord(siteId);
  const ValueMap* site = explore->expeditionEntry(std::to_string(siteId));
  if (!found || !site) return;
  const PetExploreData record = *found;
  // Only these two ids have a spot of their own on the map. A further site needs its place added
  // here, or it is drawn at the lower left corner.
  const Vec2 place = siteId == 1000 ? Vec2(250, 800) : siteId == 1001 ? Vec2(555, 560) : Vec2::ZERO;
  const char* image = siteId == 1001 ? "ui_prepare_level2.png" : "ui_prepare_level1.png";
  const bool ended = explore->isExploreFinished(record, now);
  const std::string name = "Site" + std::to_string(siteId);

  Menu* button = exploreui::button(image, name, [this, siteId] {
    PetExploreManager* manager = PetExploreManager::getInstance();
    const PetExploreData* current = manager->findRecord(siteId);
    if (!current) return;
    // A team that is back has a reward waiting, so its site no longer opens the team screen; the
    // cover added further down opens the reward instead.
    if (PetExploreManager::intOf(current->end_time) < DataController::getNetworkTime() && !current->team_ids.empty()) return;
    // Shuts the gate before the team screen opens, so a timer that runs out beneath it does not
    // redraw the board.
    _acceptTimeUpdates = false;
    if (auto* team = PetExploreDetailsLayer::create(siteId)) openOnScene(team);
  });
  button->setPosition(place);
  _scrollContent->addChild(button);
  // Without the site's picture (a damaged sheet) the site stands in for it with no height.
  const SpriteFrame* siteFrame = SpriteFrameCache::getInstance()->getSpriteFrameByName(image);
  const float siteHeight = siteFrame ? siteFrame->getOriginalSize().height : 0.f;

  Label* siteName = exploreui::label(exploreui::text(PetExploreManager::valueOf(*site, "name")), 0.67f, kSiteName);
  siteName->setPosition(place.x + 5, place.y - 56.5f);
  siteName->setName(name + "Name");
  _scrollContent->addChild(siteName, 2);

  const auto openReward = [this, siteId] {
    if (const PetExploreData* current = PetExploreManager::getInstance()->findRecord(siteId)) {
      if (auto* reward = PetExploreOverRewardLayer::create(*current)) openOnScene(reward);
    }
  };
  const auto redPoint = [this, place] {
    Sprite* point = Sprite::createWithSpriteFrameName("ui_checkpoint_point.png");
    point->setPosition(place.x + 50, place.y - 33);
    _scrollContent->addChild(point, 4);
  };
  if (!record.box_id.empty()) {
    const ValueMap* box = explore->expeditionEntry(record.box_id);
    // A finished site shows the common box picture, an unfinished one the picture of its own box:
    // a resource of "chest" gives "chest_02.png". Without an entry or a loaded frame the box
    // button is left out.
    const std::string art = ended ? "ui_checkpoint_box.png" : box ? PetExploreManager::valueOf(*box, "resource") + "_02.png" : "";
    if (!art.empty() && SpriteFrameCache::getInstance()->getSpriteFrameByName(art)) {
      Menu* boxButton = exploreui::button(art, name + "Box", [this, siteId, openReward] {
        const PetExploreData* current = PetExploreManager::getInstance()->findRecord(siteId);
        if (!current) return;
        // Asked again at the press, because the expedition may have finished since the map was
        // drawn. The same button then leads to the reward and not to the preview.
        if (PetExploreManager::getInstance()->isExploreFinished(*current, DataController::getNetworkTime())) {
          openReward();
        } else if (auto* preview = PetExploreBoxLayer::create(*current)) {
          openOnScene(preview);
        }
      });
      boxButton->setPosition(place.x + 85, place.y - 53);
      _scrollContent->addChild(boxButton, 3);
    }
    if (ended) redPoint();
  } else if (ended) {
    Sprite* pocket = Sprite::createWithSpriteFrameName("ui_checkpoint_bag_pocket.png");
    pocket->setPosition(place.x + 80, place.y - 53);
    _scrollContent->addChild(pocket, 3);
    redPoint();
  }
  // A box with both a start and an end time counts as underway even when no team is recorded.
  const bool underway = !record.team_ids.empty() || (!record.box_id.empty() && !record.start_time.empty() && !record.end_time.empty());
  if (!underway) return;
  // An end time equal to now still counts as running, with 0 seconds left; the next tick of the
  // timer then asks the server.
  if (PetExploreManager::intOf(record.end_time) < now) {
    Sprite* clear = Sprite::createWithSpriteFrameName(image);
    // The picture is transparent but still gives the item its size. At z 10 the cover lies over
    // the site's button and box, so a tap there opens the reward.
    clear->setOpacity(0);
    auto* item = MenuItemSprite::create(clear, nullptr, [openReward](Ref*) { openReward(); });
    item->setName(name + "Ended");
    Menu* cover = Menu::create(item, nullptr);
    cover->setPosition(place);
    _scrollContent->addChild(cover, 10);
    return;
  }
  Node* group = Node::create();
  group->setPosition(place.x, place.y - siteHeight / 2 - 20);
  group->setName(name + "Exploring");
  _scrollContent->addChild(group, 5);
  Label* dots = exploreui::label(exploreui::text(kExploring), 1.0f, kTimer);
  dots->setAnchorPoint(Vec2(0, 0.5f));
  dots->setPosition(-24, 0);
  // The tag holds the number of dots for the next step: it runs from 1 to 6 and then starts at 1
  // again.
  dots->setTag(1);
  dots->setName("ExploringLabel");
  group->addChild(dots);
  dots->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([dots] {
    dots->setString(exploreui::text(kExploring) + std::string(dots->getTag(), '.'));
    dots->setTag(dots->getTag() >= 6 ? 1 : dots->getTag() + 1);
  }), nullptr)));
  Sprite* sword = Sprite::createWithSpriteFrameName("ui_checkpoint_sword.png");
  sword->setPosition(-44, 0);
  group->addChild(sword);
  // Written through the pointer into the manager's record and not into the local copy, because the
  // timer below finds the record by id and counts this field down.
  found->remainingSeconds = static_cast<int>(PetExploreManager::intOf(record.end_time) - now);
  Label* left = exploreui::label(GameController::formatClock(found->remainingSeconds), 1.0f, kTimer);
  left->setPosition(0, -25);
  left->setName("ExploringTime");
  group->addChild(left);
  left->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1), CallFunc::create([this, siteId, left] {
    PetExploreData* current = PetExploreManager::getInstance()->findRecord(siteId);
    if (!current) return;
    current->remainingSeconds -= 1;
    // The site is not switched to ended here. The server's answer rebuilds the map, which also
    // removes this label and its timer.
    if (current->remainingSeconds < 1) WebRequestController::getInstance()->httpRequestTimeServer(this);
    left->setString(GameController::formatClock(current->remainingSeconds));
  }), nullptr)));
}

void PetExploreLayer::pressRefresh()
{
  PetExploreManager* explore = PetExploreManager::getInstance();
  // The kind is worked out anew at the press, as the counts or the video may have changed since
  // the button was drawn.
  switch (refreshKind()) {
    case RefreshKind::Free: refreshBox(false); break;
    case RefreshKind::Video: playRefreshVideo(); break;
    case RefreshKind::Paid: {
      const std::vector<int> prices = explore->payPrices();
      const int paid = explore->explore_pay_refresh_number;
      if (prices.empty() || paid < 0) return;
      // Too few diamonds leads to the offer to open the shop, and refreshBox() is not reached.
      if (GameController::getInstance()->getDiamond(kSaveDatabaseName) < std::abs(prices[paid])) {
        TipsLayer::createNormal(exploreui::text(kNoDiamonds), "", [] { IapShopPresenter::open(nullptr); }, nullptr, "CENTER")->show();
        return;
      }
      refreshBox(true);
      break;
    }
    case RefreshKind::None: break;
  }
}

void PetExploreLayer::playRefreshVideo()
{
  playRewardedVideo(UPManager::kTypePetExplore, kVideoTag, [this] {
    retain();  // until the delayed step ran
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
      // The video earns the free refresh back and does not refresh the sites itself: refreshBox()
      // is not called here, so the player still has to press the button.
      if (!PetExploreManager::getInstance()->restoreFreeRefresh()) cocos2d::log("explore: the free refresh was not given back");
      WebRequestController::getInstance()->httpRequestTimeServer(this);
      SoundController::PlaySoundWithType(exploreui::kRefreshSound);
      // Comes last because it may destroy the layer; nothing after it may use this.
      release();
    }), nullptr));
  });
}

// Checks the limits once more, then looks at the teams. With two sites, no team out refreshes at
// once, one team out asks first, and two only bring a tip. An empty record list ends in that tip
// too, as 0 >= 0.
void PetExploreLayer::refreshBox(bool paid)
{
  SoundController::PlaySoundWithType(exploreui::kRefreshSound);
  PetExploreManager* explore = PetExploreManager::getInstance();
  if (!paid && explore->explore_free_refresh_number >= 1) return;
  int price = 0;
  if (paid) {
    const std::vector<int> prices = explore->payPrices();
    if (explore->explore_pay_refresh_number >= static_cast<int>(prices.size())) return;
    price = prices[explore->explore_pay_refresh_number];
  }
  int busy = 0;
  for (const PetExploreData& record : explore->records()) busy += record.team_ids.empty() ? 0 : 1;
  const int total = static_cast<int>(explore->records().size());
  if (busy >= total) {
    floatTip(kAllBusy);
    return;
  }
  if (busy > 0) {
    TipsLayer::createNormal(exploreui::text(kSomeBusy), "", [this, paid, price] { doRefresh(paid, price); }, nullptr, "CENTER")->show();
    return;
  }
  doRefresh(paid, price);
}

// A refresh that fails is only logged. After a successful one the time server's answer reloads the
// records and redraws the board.
void PetExploreLayer::doRefresh(bool paid, int price)
{
  floatTip(kRefreshed);
  if (!PetExploreManager::getInstance()->manualRefresh(paid, price)) {
    cocos2d::log("explore: the refresh was not made");
    return;
  }
  WebRequestController::getInstance()->httpRequestTimeServer(this);
}

// Redraws at once, without asking the time server, so the countdown goes on from the value it had.
void PetExploreLayer::recallAll()
{
  PetExploreManager::getInstance()->resetAllExplores();
  refreshView();
}
