/*
 * Shows the achievements as a scrolling grid of tiles, with the points total above and a detail
 * banner below. A touch listener records where the finger is, the table reports the touched row,
 * and the two together give the selected tile. Selecting fills the detail banner, whose button
 * leads to collect. Collecting marks the achievement, pays the reward, redraws total, tiles and
 * banner, plays an effect and tells the host. The layer retains the entities it lists until it is
 * destroyed, and tiles and button callbacks rely on that.
 */
#include "quests/AchievementLayer.h"

#include "data/SaveAction.h"
#include "quests/AchieveView.h"
#include "quests/AchievementManager.h"
#include "services/EventAnalytics.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouch.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/menu/Menu.h"
#include "cocos2d/menu/MenuItemSprite.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <cmath>
#include <new>

USING_NS_CC;
using cocos2d::extension::ScrollView;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;

namespace {

// Loaded at the start of init, before the first sprite is made from their frames.
constexpr const char* kSheets[] = {"ui_noticeboard_achievement.plist", "general_ui_symbol.plist"};
constexpr float kMarginAcross = 30.0f;
constexpr float kMarginDown = 20.0f;
constexpr float kColumnGap = 29.0f;
constexpr float kRowGap = 12.0f;
constexpr int kPointsText = 512007;
constexpr int kProgressText = 512008;
constexpr int kTapSound = 140;
constexpr int kCollectSound = 148;
constexpr int kCollectAction = 6;
constexpr int kBannerZOrder = 10;
constexpr int kEffectZOrder = 999;
const Color3B kTextColour(57, 42, 0);

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// The scale does not change getContentSize, so callers multiply by it to get the drawn width or
// height.
Label* textLabel(const std::string& content, float scale)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", content);
  label->setScale(scale);
  label->setColor(kTextColour);
  return label;
}

}  // namespace

AchievementLayer* AchievementLayer::create(std::function<void()> onChange)
{
  auto* layer = new (std::nothrow) AchievementLayer();
  if (layer && layer->init(std::move(onChange))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

AchievementLayer::~AchievementLayer()
{
  // A listener with a fixed priority is not tied to a node's lifetime. Left registered, it would
  // call back into a destroyed layer.
  if (touchListener) Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
  for (AchieveEntity* e : achievements) e->release();
}

bool AchievementLayer::init(std::function<void()> onChange)
{
  if (!Layer::init()) return false;
  setName("AchievementLayer");
  hostCallback = std::move(onChange);
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  // Measured once from the finished banner; the grid, the tile positions and the touch areas all
  // depend on it.
  tileSize = Sprite::createWithSpriteFrameName("ui_noticeboard_banner_achievement_finish.png")->getContentSize();
  for (const auto& [id, e] : AchievementManager::getInstance()->getAchievementDict(true)) {
    // Balanced by the release in the destructor, so the plain pointers stay valid if the manager
    // drops its entries meanwhile.
    e->retain();
    achievements.push_back(e);
  }
  const Size window = Director::getInstance()->getWinSize();
  // The width covers the tiles, the gaps between them and the margin: three columns of 200 would
  // give 600 + 58 + 30 = 688. The height counts a gap for every row, because a cell includes its
  // row gap.
  const Size view(kColumns * tileSize.width + (kColumns - 1) * kColumnGap + kMarginAcross,
                  kVisibleRows * tileSize.height + kVisibleRows * kRowGap + kMarginDown);
  table = TableView::create(this, view);
  table->setDelegate(this);
  table->setDirection(ScrollView::Direction::VERTICAL);
  table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
  table->setPosition(Vec2(window.width / 2 - view.width / 2, window.height / 2 - 105));
  table->setName("AchievementTable");
  addChild(table);
  table->reloadData();
  scrollBar = Sprite::createWithSpriteFrameName("ui_noticeboard_scroll_achievement.png");
  scrollBar->setPosition(Vec2(table->getPositionX() + view.width, table->getPositionY() + view.height / 2));
  addChild(scrollBar, 999);
  scrollThumb = Sprite::createWithSpriteFrameName("ui_noticeboard_scroll_slide.png");
  // Anchored at its top edge, so the thumb's y is the height of that edge on the bar. It starts at
  // the top, like the list.
  scrollThumb->setAnchorPoint(Vec2(0.5f, 1.0f));
  scrollThumb->setPosition(Vec2(scrollBar->getContentSize().width / 2, scrollBar->getContentSize().height));
  scrollBar->addChild(scrollThumb);
  showDetail(nullptr);
  refreshPointsTitle();
  auto* listener = EventListenerTouchOneByOne::create();
  // Touches are watched but not taken, so the table still receives them.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    lastTouch = touch->getLocation();
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) { lastTouch = touch->getLocation(); };
  // Ahead of the table, which swallows the touches it takes: a tile's tap needs this location.
  getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
  touchListener = listener;
  return true;
}

// Adds up the points of collected achievements and rebuilds the whole title, as the icon and
// number are placed around the caption's width. The position comes from the table, which must
// exist already.
void AchievementLayer::refreshPointsTitle()
{
  int total = 0;
  for (const AchieveEntity* e : achievements) {
    if (e->got == 1) total += e->points;
  }
  shownPoints = total;
  if (pointsTitle) pointsTitle->removeFromParent();
  pointsTitle = Node::create();
  pointsTitle->setName("PointsTitle");
  addChild(pointsTitle);
  const Size window = Director::getInstance()->getWinSize();
  // A label ends at its last letter, so the caption's closing space goes in front of the total.
  std::string captionText = text(kPointsText);
  // A caption made up of spaces alone finds no last letter; the gap is then empty and the caption
  // stays whole.
  const size_t lastLetter = captionText.find_last_not_of(' ');
  const std::string gap = lastLetter == std::string::npos ? "" : captionText.substr(lastLetter + 1);
  captionText.resize(captionText.size() - gap.size());
  Label* caption = textLabel(captionText, 0.8f);
  caption->setName("PointsCaption");
  const float captionWidth = caption->getContentSize().width * 0.8f;
  const float y = table->getPositionY() + table->getViewSize().height + caption->getContentSize().height * 0.4f + 17;
  caption->setPosition(Vec2(window.width / 2, y));
  pointsTitle->addChild(caption);
  Label* number = textLabel(gap + std::to_string(total), 0.8f);
  number->setName("PointsTotal");
  // The factor 0.4 is half of the 0.8 scale. A caption drawn 200 wide and a number of 50 unscaled
  // points put the number's centre 100 + 20 = 120 right of the middle, so the two touch without
  // overlapping.
  number->setPosition(Vec2(window.width / 2 + captionWidth / 2 + number->getContentSize().width * 0.4f, y));
  pointsTitle->addChild(number);
  Sprite* icon = Sprite::createWithSpriteFrameName("symbol_achievementpoint.png");
  icon->setPosition(Vec2(window.width / 2 - captionWidth / 2 - icon->getContentSize().width / 2 - 5, y));
  pointsTitle->addChild(icon);
}

// Replaces the banner with a new one. Null leaves an empty banner, so detailBanner is set after
// every call and collect can rely on it.
void AchievementLayer::showDetail(AchieveEntity* e)
{
  if (detailBanner) detailBanner->removeFromParent();
  const Size window = Director::getInstance()->getWinSize();
  detailBanner = Sprite::createWithSpriteFrameName("ui_noticeboard_textbanner.png");
  detailBanner->setName("AchievementDetail");
  detailBanner->setPosition(Vec2(window.width / 2, window.height / 2 - 216));
  addChild(detailBanner, kBannerZOrder);
  if (!e) return;
  const Size size = detailBanner->getContentSize();
  Sprite* nail = Sprite::createWithSpriteFrameName("ui_noticeboard_textbanner_nail.png");
  nail->setPosition(Vec2(size.width / 2, size.height - 10));
  detailBanner->addChild(nail);
  Sprite* plate = Sprite::createWithSpriteFrameName("ui_noticeboard_textbanner_reward.png");
  plate->setName("DetailPlate");
  const float plateWidth = plate->getContentSize().width;
  Label* description = textLabel(e->getDes(), 0.7f);
  description->setName("DetailDescription");
  // Divided by the scale because the limit is in unscaled label units: a 700 wide banner with a
  // 200 wide plate leaves 413 points, which is 590 units.
  description->setMaxLineWidth((size.width - plateWidth - 87) / 0.7f);
  description->setAnchorPoint(Vec2(0.0f, 0.5f));
  description->setPosition(Vec2(30, size.height / 2 + 25));
  detailBanner->addChild(description);
  plate->setPosition(Vec2(size.width - plateWidth / 2 - 30, description->getPositionY()));
  detailBanner->addChild(plate);
  Sprite* pointIcon = Sprite::createWithSpriteFrameName("symbol_achievementpoint.png");
  const Size iconSize = pointIcon->getContentSize();
  pointIcon->setPosition(Vec2(plate->getPositionX() - iconSize.width / 2 - 13, plate->getPositionY() + iconSize.height / 2 + 3));
  detailBanner->addChild(pointIcon);
  Label* points = Label::createWithBMFont("font-gaming.fnt", std::to_string(e->points));
  points->setScale(0.7f);
  points->setPosition(pointIcon->getPosition() + Vec2(55, 0));
  detailBanner->addChild(points);
  // The reward parts that fade once the achievement has been collected.
  std::vector<Node*> dimmed{plate, pointIcon, points};
  // One currency is shown, coins before gems; with neither, the row is left out.
  const char* currencyFrame = e->coins > 0 ? "symbol_gaming_money.png" : e->gems > 0 ? "symbol_gaming_diamond.png" : nullptr;
  if (currencyFrame) {
    Sprite* currency = Sprite::createWithSpriteFrameName(currencyFrame);
    currency->setScale(0.9f);
    currency->setPosition(Vec2(pointIcon->getPositionX(),
                               pointIcon->getPositionY() - iconSize.height / 2 - currency->getContentSize().height / 2 - 4));
    detailBanner->addChild(currency);
    Label* amount = Label::createWithBMFont("font-gaming.fnt", std::to_string(e->coins > 0 ? e->coins : e->gems));
    amount->setScale(0.7f);
    amount->setName("DetailCurrency");
    amount->setPosition(currency->getPosition() + Vec2(55, 0));
    detailBanner->addChild(amount);
    dimmed.push_back(currency);
    dimmed.push_back(amount);
  }
  std::string status;
  // Three cases: collected shows a stamp and the final value, unfinished shows value and goal, and
  // a waiting reward shows the button and leaves status empty.
  if (e->got == 1) {
    status = text(kProgressText) + std::to_string(e->curValue);
    // 51 of 255 is one fifth of full opacity.
    for (Node* node : dimmed) node->setOpacity(51);
    Sprite* stamp = Sprite::createWithSpriteFrameName(GameController::getInstance()->getIsChinese()
                                                          ? "ui_noticeboard_achievement_achievement_finish_cn.png"
                                                          : "ui_noticeboard_achievement_achievement_finish.png");
    stamp->setPosition(plate->getPosition());
    // The tag lets collect find this stamp again, to hide it while the effect plays.
    stamp->setTag(kStampTag);
    detailBanner->addChild(stamp);
  } else if (e->curValue < e->goal) {
    status = text(kProgressText) + std::to_string(e->curValue) + "/" + std::to_string(e->goal);
  } else {
    Sprite* normal = Sprite::createWithSpriteFrameName("ui_noticeboard_btn_getreward.png");
    Sprite* selected = Sprite::createWithSpriteFrameName("ui_noticeboard_btn_getreward.png");
    selected->setScale(1.1f);
    // Moves the enlarged image back by half of its growth so that it stays centred: a 200 wide
    // button grows by 20 and shifts left by 10.
    selected->setPosition(Vec2(-normal->getContentSize().width * 0.05f, -normal->getContentSize().height * 0.05f));
    auto* item = MenuItemSprite::create(normal, selected, [this, e](Ref*) { collect(e); });
    item->setName("CollectButton");
    Menu* menu = Menu::create(item, nullptr);
    menu->setName("CollectMenu");
    menu->setPosition(Vec2(size.width / 2, 45));
    detailBanner->addChild(menu);
  }
  if (!status.empty()) {
    Label* statusLabel = textLabel(status, 0.7f);
    statusLabel->setName("DetailStatus");
    statusLabel->setPosition(Vec2(size.width / 2, 46));
    detailBanner->addChild(statusLabel);
  }
}

void AchievementLayer::collect(AchieveEntity* e)
{
  // A second press, or a goal not yet reached, ends here before anything is marked or paid.
  if (!e || e->got == 1 || e->curValue < e->goal) return;
  SoundController::PlaySoundWithType(kCollectSound);
  GameController* game = GameController::getInstance();
  {
    // The mark and the payment are one save: a kill leaves both or neither.
    SaveAction collection;
    // Marking comes before paying. If it fails, the mark in memory is put back and the function
    // returns with no payment, no redraw and no call to the host.
    if (!AchievementManager::getInstance()->setAchieveGot(e->id, true)) {
      e->got = 0;
      cocos2d::log("achievements: %d was not marked collected; nothing is paid", e->id);
      return;
    }
    logUserAction(kCollectAction);
    if (e->coins > 0) game->addGold(1, e->coins);
    if (e->gems > 0) {
      logReward(AnalyticsCodes::kRewardAchievement, e->gems);
      game->addDiamond(e->gems);
    }
    if (!collection.commit()) cocos2d::log("achievements: the collection of %d was not saved", e->id);
  }
  // The effect plays over the reward plate of the banner shown when the button was pressed.
  Vec2 plateWorld = detailBanner->convertToWorldSpace(detailBanner->getContentSize() / 2);
  // The position is taken in world coordinates now because showDetail below removes this banner
  // and its plate. The banner's centre serves as the fallback.
  if (Node* plate = detailBanner->getChildByName("DetailPlate")) {
    plateWorld = detailBanner->convertToWorldSpace(plate->getPosition());
  } else {
    cocos2d::log("achievements: the detail banner has no reward plate");
  }
  // An achievement worth no points leaves the total as it was, so the title need not be rebuilt.
  if (e->points > 0) refreshPointsTitle();
  reloadKeepingOffset();
  showDetail(e);
  // showDetail has just built a new banner with the stamp in place. It is hidden until the effect
  // completes, and each path on which the effect cannot play shows it again.
  Node* stamp = detailBanner->getChildByTag(kStampTag);
  if (stamp) stamp->setVisible(false);
  if (auto* effect = spine::SkeletonAnimation::createWithFile("fx_achievement_getreward.json", "fx_achievement_getreward.atlas", 1.0f)) {
    (void)effect->setSkin(game->getIsChinese() ? "2" : "1");
    effect->setName("CollectEffect");
    effect->setPosition(convertToNodeSpace(plateWorld));
    // The banner shown when the effect ends: a touch on another tile may have replaced this one.
    effect->setCompleteListener([this, effect](int, int) {
      if (Node* shown = detailBanner ? detailBanner->getChildByTag(kStampTag) : nullptr) shown->setVisible(true);
      effect->removeFromParent();
    });
    addChild(effect, kEffectZOrder);
    // Without a running animation the complete listener would not fire, so the stamp is shown and
    // the effect removed here.
    if (!effect->setAnimation(0, "animation", false)) {
      if (stamp) stamp->setVisible(true);
      effect->removeFromParent();
    }
  } else if (stamp) {
    stamp->setVisible(true);
  }
  // Called last, when the reward, the total and the tiles are already up to date.
  if (hostCallback) hostCallback();
}

// A reload may move the list, so the offset is saved first and restored without animation. The
// number of rows does not change here, so the old offset still fits.
void AchievementLayer::reloadKeepingOffset()
{
  const Vec2 offset = table->getContentOffset();
  table->reloadData();
  table->setContentOffset(offset, false);
}

Size AchievementLayer::cellSizeForTable(TableView*)
{
  return Size(kColumns * tileSize.width + (kColumns - 1) * kColumnGap, tileSize.height + kRowGap);
}

// Rounds up so that a partly filled last row gets a cell: with three columns, 20 achievements need
// 6 + 1 = 7 rows.
ssize_t AchievementLayer::numberOfCellsInTableView(TableView*)
{
  const ssize_t count = static_cast<ssize_t>(achievements.size());
  return count / kColumns + (count % kColumns ? 1 : 0);
}

TableViewCell* AchievementLayer::tableCellAtIndex(TableView* view, ssize_t idx)
{
  TableViewCell* cell = view->dequeueCell();
  if (!cell) {
    cell = TableViewCell::create();
    for (int k = 0; k < kColumns; ++k) {
      AchieveView* tile = AchieveView::create();
      tile->setTag(k + 1);
      // The inset of 15 is half of kMarginAcross, which leaves equal space on both sides of the
      // row.
      tile->setPosition(Vec2(tileSize.width / 2 + 15 + k * (tileSize.width + kColumnGap), tileSize.height / 2 + 2));
      cell->addChild(tile);
    }
  }
  // Runs for reused cells as well, so each tile is set or blanked and loses an old selection
  // effect before the cell is shown.
  for (int k = 0; k < kColumns; ++k) {
    auto* tile = static_cast<AchieveView*>(cell->getChildByTag(k + 1));
    const int i = static_cast<int>(idx) * kColumns + k;
    const bool present = i < static_cast<int>(achievements.size());
    tile->setAchieveEntity(present ? achievements[static_cast<size_t>(i)] : nullptr);
    tile->setSelected(present && i == selectedIndex);
  }
  return cell;
}

// The table reports a whole row, so the recorded touch is compared with each tile's rectangle in
// world coordinates. A touch in the gap between tiles selects nothing.
void AchievementLayer::tableCellTouched(TableView*, TableViewCell* cell)
{
  for (int tag = 1; tag <= kColumns; ++tag) {
    Node* tile = cell->getChildByTag(tag);
    if (!tile) continue;
    const Vec2 centre = cell->convertToWorldSpace(tile->getPosition());
    const Rect area(centre.x - tileSize.width / 2, centre.y - tileSize.height / 2, tileSize.width, tileSize.height);
    if (!area.containsPoint(lastTouch)) continue;
    // Tags start at 1: row 2 and tag 3 with three columns give 2 * 3 + 3 - 1 = 8.
    selectIndex(static_cast<int>(cell->getIdx()) * kColumns + tag - 1);
    return;
  }
}

// An index past the end, as from a blank tile in the last row, is accepted: it empties the banner
// and selects no tile.
void AchievementLayer::selectIndex(int index)
{
  SoundController::PlaySoundWithType(kTapSound);
  const bool present = index >= 0 && index < static_cast<int>(achievements.size());
  showDetail(present ? achievements[static_cast<size_t>(index)] : nullptr);
  // Set before the reload, because tableCellAtIndex reads it to decide which tile gets the effect.
  selectedIndex = index;
  reloadKeepingOffset();
}

void AchievementLayer::scrollViewDidScroll(ScrollView* view)
{
  // The table can scroll during init before the bar and thumb have been made.
  if (view != table || !scrollBar || !scrollThumb) return;
  const float y = table->getContentOffset().y;
  const float range = table->getContainer()->getContentSize().height - table->getViewSize().height;
  // With nothing to scroll, range would be zero or negative and the division below meaningless.
  // While the list is pulled past either end, the thumb stays where it was.
  if (range <= 0 || std::fabs(y) > range || y > 0) return;
  const float barHeight = scrollBar->getContentSize().height;
  const float thumbHeight = scrollThumb->getContentSize().height;
  // The offset runs from -range at the top of the list to 0 at the bottom. With a bar of 300, a
  // thumb of 60 and a range of 400, offset -400 gives 240 + 60 = 300, -100 gives 60 + 60 = 120 and
  // 0 gives 60, so the thumb stays within the bar.
  scrollThumb->setPositionY((barHeight - thumbHeight) * std::fabs(y / range) + thumbHeight);
}
