/*
 * Runs the season pass screen: three tabs for level rewards, daily tasks and the extra gift, over
 * the data held by the season and gift managers. switchTab is the centre of it: it clears the old
 * tab, may first ask the time server, and then has refreshCurrentTab rebuild the page from
 * scratch. Claims don't patch the view; the refresh event or a callback runs switchTab again for
 * the same tab, which keeps the scroll position. The two list tabs share makeList and placeList,
 * while the gift tab hangs its own node on the background.
 */
#include "modes/AdventureLicenseLayer.h"

#include "modes/AdventureLicenseEquipCell.h"
#include "modes/AdventureLicenseExtraRewardManager.h"
#include "modes/AdventureLicenseManager.h"
#include "modes/AdventureLicenseTaskCell.h"
#include "modes/AdventureRewardPreviewLayer.h"
#include "modes/LicenseGoods.h"
#include "data/DataController.h"
#include "pets/Pet.h"
#include "pets/PetData.h"
#include "pets/PetDetailsLayer.h"
#include "pets/PetFigures.h"
#include "pets/PetManager.h"
#include "state/GameController.h"
#include "town/TownsRootLayer.h"
#include "ui/HelperLayer.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include "cocos2d/effects/ProgressTimer.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/ui/Scale9Sprite.h"
#include "ui/BackKey.h"

#include <algorithm>
#include <cstdlib>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kFont = "font_text_content.fnt";
constexpr const char* kTitleFont = "font_title.fnt";
// A touch that travels this far counts as a drag and no longer closes the screen.
constexpr float kMoveLimit = 10;
constexpr int kTimeServerDownText = 700053;
constexpr int kGiftReceivedText = 521181;
const Color3B kTitleColour(255, 241, 211);
const Color3B kBrown(57, 42, 4);
// Only these are dropped from the cache with the last screen; the shared sheets are left loaded.
const char* const kOwnSheets[] = {"adventure_license.plist", "adventure_license_btn.plist"};
const char* const kSharedSheets[] = {"general_ui_symbol.plist", "ui_tips.plist", "ui_mainScene_sheet.plist", "ui_mailbox_btn.plist", "ui_noticeboard.plist",
                                      "ui_noticeboard_achievement.plist"};

// Screens alive: the own sheets leave the cache with the last one.
int openScreens = 0;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

Label* textLabel(const std::string& font, const std::string& content, float scale, const Color3B& colour)
{
  Label* label = Label::createWithBMFont(font, content);
  label->setScale(scale);
  label->setColor(colour);
  return label;
}

// A button alone in its menu; the selected image is a second sprite, scaled and kept centred.
Menu* buttonMenu(const std::string& frame, float selectedScale, const std::function<void()>& action, const std::string& name,
                 MenuItemSprite** made = nullptr, const std::string& disabledFrame = "")
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frame);
  Sprite* selected = Sprite::createWithSpriteFrameName(frame);
  selected->setScale(selectedScale);
  // The offset is half the size difference, as menu item images are placed by their lower left
  // corner: a 100 wide image at scale 1.1 sits at -5.
  selected->setPosition((normal->getContentSize().width - selected->getBoundingBox().size.width) / 2,
                        (normal->getContentSize().height - selected->getBoundingBox().size.height) / 2);
  // The tabs pass a disabled frame, which then serves as the look of the tab that is open.
  Sprite* disabled = disabledFrame.empty() ? nullptr : Sprite::createWithSpriteFrameName(disabledFrame);
  auto* item = MenuItemSprite::create(normal, selected, disabled, [action](Ref*) {
    SoundController::PlaySoundWithType(AdventureLicenseLayer::kSound);
    action();
  });
  item->setName(name);
  if (made) *made = item;
  auto* menu = Menu::create(item, nullptr);
  menu->setName(name + "Menu");
  return menu;
}

void addToScene(Node* layer)
{
  // With no running scene, or when the layer's create returned null, nothing is added.
  Scene* scene = Director::getInstance()->getRunningScene();
  if (scene && layer) scene->addChild(layer, AdventureLicenseLayer::kZOrder);
}

// Task order: open before received, complete before not, video first among open ones of mixed kinds.
bool taskBefore(const std::unique_ptr<AdventureLicenseTaskData>& a, const std::unique_ptr<AdventureLicenseTaskData>& b)
{
  if (a->received != b->received) return !a->received;
  if (a->isComplete() != b->isComplete()) return a->isComplete();
  // Both tasks have the same received state here. The video rule applies only when exactly one of
  // the two is a video task; otherwise the id decides.
  if (!a->received && !b->received && a->type != b->type) {
    if (a->type == AdventureLicenseManager::kTaskVideo || b->type == AdventureLicenseManager::kTaskVideo) {
      return a->type == AdventureLicenseManager::kTaskVideo;
    }
  }
  // Ids are compared as numbers, so "9" comes before "10", which a text comparison would reverse.
  return std::atoi(a->id.c_str()) < std::atoi(b->id.c_str());
}

}  // namespace

AdventureLicenseLayer::AdventureLicenseLayer()
{
  // The sheets must be in the cache before init, which creates its sprites by frame name.
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : kOwnSheets) frames->addSpriteFramesWithFile(sheet);
  for (const char* sheet : kSharedSheets) frames->addSpriteFramesWithFile(sheet);
  ++openScreens;
}

AdventureLicenseLayer::~AdventureLicenseLayer()
{
  // Counting the screens keeps the sheets loaded when one is destroyed while another is still
  // alive.
  if (--openScreens == 0) {
    for (const char* sheet : kOwnSheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
  }
  // A time request may still be running when the screen goes, so the layer takes itself off the
  // listeners before it is destroyed.
  WebRequestController::getInstance()->removeTimeServerListener(this);
  // A custom event listener isn't tied to a node, unlike the touch listener, so it has to be
  // removed by hand. Its lambda holds this and would otherwise run on a destroyed layer.
  if (refreshListener) Director::getInstance()->getEventDispatcher()->removeEventListener(refreshListener);
}

AdventureLicenseLayer* AdventureLicenseLayer::create()
{
  auto* layer = new (std::nothrow) AdventureLicenseLayer();
  if (!layer) return nullptr;
  if (!layer->init()) {
    // The layer isn't in the autorelease pool yet, so a failed init has to delete it directly.
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool AdventureLicenseLayer::init()
{
  if (!Layer::init()) return false;
  setName("AdventureLicenseLayer");
  auto* listener = EventListenerTouchOneByOne::create();
  // Together with onTouchBegan returning true, this keeps touches from reaching what lies below
  // the screen.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
  bgSprite = Sprite::createWithSpriteFrameName("ui_license_bg.png");
  bgSprite->setPosition(win.width / 2, win.height / 2);
  addChild(bgSprite);
  initView();
  // The back key closes the licence, as every screen lets the player leave.
  BackKey::bind(this, [this] { close(); });
  return true;
}

void AdventureLicenseLayer::close()
{
  // Removal from the parent can drop the last reference. The extra one keeps the layer alive until
  // the town has rebuilt its corner node, and release may then destroy it, so nothing may follow
  // that line.
  retain();
  removeFromParent();
  if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->createRightTopNode();
  release();
}

Node* AdventureLicenseLayer::getTabItem(int tab) const
{
  return tab == kRewards ? rewardTabItem : tab == kTasks ? taskTabItem : tab == kGift ? giftTabItem : nullptr;
}

void AdventureLicenseLayer::initView()
{
  // Holds what belongs to the open reward or task tab, and switchTab empties it. Tabs, buttons and
  // the task caption hang on bgSprite instead, so they survive a switch.
  pageNode = Node::create();
  pageNode->setContentSize(Size(512, 727));
  pageNode->setPosition(43, 150);
  bgSprite->addChild(pageNode);
  // Each entry carries the address of the member that receives its menu item, so getTabItem and
  // switchTab can reach the three tabs later.
  const struct {
    const char* name;
    const char* frame;
    const char* disabled;
    float x;
    int tab;
    MenuItemSprite** item;
  } tabs[] = {
      {"RewardTab", "ui_license_labe_reward_02.png", "ui_license_labe_reward_01.png", 122, kRewards, &rewardTabItem},
      {"TaskTab", "ui_license_labe_task_02.png", "ui_license_labe_task_01.png", 258, kTasks, &taskTabItem},
      {"GiftTab", "ui_license_labe_gift_02.png", "ui_license_labe_gift_01.png", 394, kGift, &giftTabItem},
  };
  for (const auto& tab : tabs) {
    // The action outlives this local table, so it captures the number by value.
    const int number = tab.tab;
    Menu* menu = buttonMenu(tab.frame, 1.0f, [this, number] { switchTab(number); }, tab.name, tab.item, tab.disabled);
    const float h = (*tab.item)->getContentSize().height;
    // Subtracting half the height keeps the top edges of the tabs level at 149: a 40 high tab is
    // centred at 129.
    menu->setPosition(tab.x, 149 - h / 2);
    bgSprite->addChild(menu);
  }
  MenuItemSprite* item = nullptr;
  receiveAllMenu = buttonMenu("ui_btn_license_receive.png", 1.1f, [] {
    // The reply is sent as an event, so the callback holds no pointer to this screen and may
    // arrive after it has closed.
    AdventureLicenseManager::getInstance()->receiveAllRewards([] {
      Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(AdventureLicenseManager::kRefreshEvent);
    });
  }, "ReceiveAllButton", &item);
  receiveAllMenu->setPosition(175, 215 - item->getContentSize().height / 2);
  bgSprite->addChild(receiveAllMenu);
  unlockMenu = buttonMenu("ui_btn_license_unlock.png", 1.1f, [this] { showUnlockPreview(); }, "UnlockButton", &item);
  unlockMenu->setPosition(430, 215 - item->getContentSize().height / 2);
  bgSprite->addChild(unlockMenu);

  // Passing currentTab makes switchTab treat this as a rebuild of the same tab and keep the list's
  // offset.
  refreshListener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      AdventureLicenseManager::kRefreshEvent, [this](EventCustom*) { switchTab(currentTab); });

  const Size panel = bgSprite->getContentSize();
  taskCaptionNode = Node::create();
  taskCaptionNode->setPosition(panel.width / 2, 180);
  taskCaptionNode->setVisible(false);
  for (const float side : {-0.3f, 0.3f}) {
    Sprite* line = Sprite::createWithSpriteFrameName("ui_license_line.png");
    line->setPosition(side * panel.width, 0);
    line->setFlippedX(side > 0);
    taskCaptionNode->addChild(line);
  }
  taskCaptionNode->addChild(textLabel(kFont, text(521214), 0.7f, Color3B(50, 36, 5)));
  bgSprite->addChild(taskCaptionNode);
  // Comes last because switchTab uses the tab items, both menus and the caption node made above.
  switchTab(kRewards);
}

// Tears down the shown tab and builds the given one. Calling it with the current tab is the normal
// way to refresh after a change.
void AdventureLicenseLayer::switchTab(int tab)
{
  // Done before anything is drawn, so the gift tab sees a paid track bought since the last switch.
  AdventureLicenseExtraRewardManager::getInstance()->refreshUnlockState();
  const bool same = tab == currentTab;
  currentTab = tab;
  // The open tab's item is disabled, which shows its other frame and stops it from being tapped
  // again.
  rewardTabItem->setEnabled(tab != kRewards);
  taskTabItem->setEnabled(tab != kTasks);
  giftTabItem->setEnabled(tab != kGift);
  receiveAllMenu->setVisible(tab == kRewards);
  unlockMenu->setVisible(tab == kRewards);
  taskCaptionNode->setVisible(tab == kTasks);
  if (scrollView) {
    // Offsets of a scrolled list are zero or negative here, so y = 1 stands for "nothing saved",
    // and placeList then stays at the top.
    savedOffset = same ? scrollView->getContentOffset() : Vec2(0, 1);
    scrollView->removeFromParent();
    scrollView = nullptr;
  }
  pageNode->removeAllChildren();
  // The delayed cell builders of the reward list run on this layer and hold raw pointers to the
  // content just removed. Left running, they would add cells to a destroyed node.
  stopAllActions();
  // The gift node hangs on bgSprite, so emptying pageNode doesn't reach it. giftButton is one of
  // its descendants and must be cleared with it.
  if (giftNode) {
    giftNode->removeFromParent();
    giftNode = nullptr;
    giftButton = nullptr;
  }
  if (needTimeCheck) {
    // Cleared before the request, so the check isn't repeated at the next switch. The page stays
    // empty until httpRequestTimeServerCallback fills it.
    needTimeCheck = false;
    GameController::getInstance()->showLockView(true, true);
    WebRequestController::getInstance()->httpRequestTimeServer(this);
    return;
  }
  refreshCurrentTab();
}

void AdventureLicenseLayer::httpRequestTimeServerCallback(bool ok)
{
  // Removed before the result is looked at, so that a failed request doesn't leave the screen
  // locked.
  GameController::getInstance()->removeLockView();
  // On failure only the tip appears; the tab's content is not built until switchTab runs again.
  if (!ok) {
    if (TipsLayer* tips = TipsLayer::createSingle(text(kTimeServerDownText), "", nullptr, "CENTER")) tips->show();
    return;
  }
  // Has to come before the view is built, because the tabs draw the manager's levels and tasks as
  // they stand.
  AdventureLicenseManager::getInstance()->checkSeasonReset(false);
  refreshCurrentTab();
}

void AdventureLicenseLayer::refreshCurrentTab()
{
  if (currentTab == kRewards) refreshRewardView();
  else if (currentTab == kTasks) refreshTaskView();
  else if (currentTab == kGift) refreshExtraRewardView();
}

// Sizes the list for its content and sets the scroll position; used is the height the rows take
// up. Rows lie at negative y, so the layer's origin goes to the top of the container. With a view
// of 444 and 1000 used, total is 1000, the layer sits at y 1000, and the offset 444 - 1000 = -556
// shows the first row. With 300 used, total is 444 and no scrolling is needed.
void AdventureLicenseLayer::placeList(Layer* layer, float used)
{
  const Size view = layer->getContentSize();
  layer->setContentSize(Size(view.width, used));
  float total = std::max(used, view.height);
  layer->setPosition(0, total);
  scrollView->setContentSize(Size(view.width, total));
  if (view.height < total) scrollView->setContentOffset(Vec2(0, view.height - total), false);
  // A saved offset is restored only if it still lies inside the list. At a minimum of -556, -200
  // is restored, while -700 from a formerly longer list is ignored and the top stays in view.
  if (savedOffset.y <= 0 && view.height - total < savedOffset.y) scrollView->setContentOffset(savedOffset, false);
  // Forgotten after one use, so a later build doesn't pick up an old position.
  savedOffset = Vec2(0, 1);
}

namespace {

// The content layer hangs in the list's container; rows go downwards from its top.
extension::ScrollView* makeList(Node* page, Layer* content, extension::ScrollViewDelegate* delegate)
{
  // The content's size at this moment becomes the visible window, so callers set it first and let
  // placeList grow the content afterwards.
  auto* list = extension::ScrollView::create(content->getContentSize());
  list->getContainer()->addChild(content);
  list->setDirection(extension::ScrollView::Direction::VERTICAL);
  list->setAnchorPoint(Vec2::ZERO);
  list->setPosition(10, 75);
  list->setDelegate(delegate);
  list->setName("LicenceList");
  page->addChild(list);
  return list;
}

void addListFrame(Node* page)
{
  // A picture file of its own, not a frame of the screen's sheets.
  Sprite* frame = Sprite::create("ui_license_up.png");
  if (!frame) {
    log("licence: the list frame ui_license_up.png not found");
    return;
  }
  frame->setName("LicenceListFrame");
  frame->setAnchorPoint(Vec2::ZERO);
  frame->setPosition(7, 72);
  // Drawn above the list, which is added at the default order.
  page->addChild(frame, 9);
}

}  // namespace

// Works out how much of the progress rail is filled. firstLocked counts rows from 1 and is 0 when
// none is locked; progress is the experience gained within the stretch that leads to that row,
// span the length of the stretch. For 5 rows, firstLocked 3, progress 20 and span 50, two segments
// are full and the bar stands at 40 percent.
AdventureLicenseLayer::Track AdventureLicenseLayer::trackOf(int rows, int firstLocked, int progress, int span)
{
  Track track;
  const int f = firstLocked > 0 ? firstLocked : rows;
  if (f > 1) track.fullSegments = firstLocked == 0 ? rows : f - 1;
  // The test of span avoids a division by zero. With no progress barPercent keeps its default, and
  // the view draws a bar only for values from 0 up.
  if (progress != 0 && span > 0) {
    track.barPercent = static_cast<float>(progress) / static_cast<float>(span) * 100.0f;
    // The first stretch is drawn at this share of a segment's height, but the bar uses the whole
    // picture, so its percentage is reduced to match.
    if (f == 1) track.barPercent *= kFirstSegmentScale;
  }
  return track;
}

// Draws the banner, the headers and the two-track level list. Row markers and the rail are laid
// out at once, while the reward cells follow in delayed actions, so the list's height is known
// before any cell exists.
void AdventureLicenseLayer::refreshRewardView()
{
  AdventureLicenseManager* licence = AdventureLicenseManager::getInstance();
  const Size pg = pageNode->getContentSize();
  Sprite* banner = Sprite::createWithSpriteFrameName("ui_license_banner.png");
  Sprite* figure = Sprite::createWithSpriteFrameName("ui_license_figure.png");
  const Size f = figure->getContentSize();
  banner->setPosition(pg.width / 2, pg.height - f.height / 2);
  figure->setPosition(pg.width / 2, pg.height - f.height / 2);
  pageNode->addChild(banner);
  pageNode->addChild(figure);
  MenuItemSprite* helpItem = nullptr;
  Menu* help = buttonMenu("ui_btn_help.png", 1.1f, [] { addToScene(HelperLayer::create(HELPER_SEASON_PASS)); }, "HelpButton", &helpItem);
  const Size hs = helpItem->getContentSize();
  help->setPosition(f.width - 8 - hs.width / 2, f.height - 8 - hs.height / 2);
  figure->addChild(help);
  Label* title = textLabel(kTitleFont, text(521215), 0.85f, kTitleColour);
  title->setPosition(f.width - 104, 70);
  figure->addChild(title);
  const long long end = std::atoll(licence->resetTime.c_str());
  const long long now = DataController::getNetworkTime();
  Label* left = textLabel(kTitleFont, GameController::formatDuration(end - now), 0.85f, kTitleColour);
  left->setName("SeasonTimeLeft");
  left->setPosition(f.width - 104, 30);
  figure->addChild(left);

  // Side 0 is the normal track on the left, side 1 the paid track with a mirrored header. The
  // point icon stands between them, so it is added only once.
  for (int side = 0; side < 2; ++side) {
    Sprite* header = Sprite::createWithSpriteFrameName("ui_license_title_bg.png");
    header->setAnchorPoint(Vec2(0, 1));
    header->setFlippedX(side == 1);
    const Size hsz = header->getContentSize();
    header->setPosition(side == 0 ? 20 : pg.width - 20 - hsz.width, pg.height - 175);
    Label* caption = textLabel(kFont, text(side == 0 ? 513090 : 513091), 0.8f, kBrown);
    caption->setPosition(hsz.width / 2, hsz.height / 2);
    header->addChild(caption);
    pageNode->addChild(header);
    if (side == 0) {
      Sprite* point = Sprite::createWithSpriteFrameName("icon_9039_point.png");
      point->setScale(0.8f);
      point->setPosition(pg.width / 2, pg.height - 175 - hsz.height / 2);
      pageNode->addChild(point, 10);
    }
  }
  addListFrame(pageNode);

  auto& normal = licence->normalLevels;
  // The rail needs ascending experience: each stretch is measured from the row before. This
  // reorders the manager's own list, not a copy.
  std::stable_sort(normal.begin(), normal.end(), [](const auto& a, const auto& b) { return a->exp < b->exp; });
  auto* content = Layer::create();
  content->setContentSize(Size(491, 444));
  scrollView = makeList(pageNode, content, this);
  const float cw = content->getContentSize().width;
  float y = 0;
  int firstLocked = 0;
  int progress = 0;
  int span = 0;
  int previous = 0;
  int row = 0;
  for (const auto& record : normal) {
    ++row;
    auto* rowNode = Node::create();
    rowNode->setPosition(cw / 2, -y - kRowMarker);
    content->addChild(rowNode, 5);
    rowNode->addChild(Sprite::createWithSpriteFrameName("ui_license_schedule_bg_02.png"));
    Sprite* point = Sprite::createWithSpriteFrameName("ui_license_schedule_02.png");
    point->setName("pointSp");
    rowNode->addChild(point);
    const bool locked = licence->exp < record->exp;
    Sprite* plate = Sprite::createWithSpriteFrameName(locked ? "ui_license_digital_bg_02.png" : "ui_license_digital_bg_01.png");
    plate->setName("pbgSp");
    plate->setPosition(0, -33);
    rowNode->addChild(plate);
    Label* expLabel = textLabel(kFont, std::to_string(record->exp), 0.6f, locked ? Color3B(200, 183, 141) : Color3B::WHITE);
    expLabel->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(expLabel);
    point->setVisible(!locked);
    // Only the first locked row sets these. With levels at 100 and 250 and 160 experience, row 2
    // is the first locked, span is 150 and progress 60, which trackOf turns into one full segment
    // and a 40 percent bar.
    if (locked && firstLocked == 0) {
      firstLocked = row;
      span = record->exp - previous;
      progress = licence->exp - previous;
    }
    previous = record->exp;
    // The cells of row 1 appear after 0.1 seconds, those of row 10 after a full second.
    const float delay = 0.1f * static_cast<float>(row);
    const float cellY = -y - kRowMarker;
    // The builder captures raw pointers and not this. They hold as long as the list does, and
    // switchTab stops the pending actions when it removes the list.
    extension::ScrollView* list = scrollView;
    AdventureLicenseData* normalRecord = record.get();
    AdventureLicenseData* paidRecord = nullptr;
    // The tracks are paired by required experience, not by level or position. A normal level
    // without a match gets no paid cell, and a paid level without a normal one isn't shown.
    for (const auto& paid : licence->advancedLevels) {
      if (paid->exp == record->exp) {
        paidRecord = paid.get();
        break;
      }
    }
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([content, list, normalRecord, paidRecord, cw, cellY] {
                                 // A level without normal rewards shows only its paid cell.
                                 if (!normalRecord->rewards.empty()) {
                                   if (AdventureLicenseEquipCell* cell = AdventureLicenseEquipCell::create(normalRecord, false, list)) {
                                     // Cells are anchored in their middle, so half a width plus 13
                                     // keeps them clear of the rail: with cw 491 and a width of
                                     // 221 the centres are at 122 and 369.
                                     cell->setPosition(cw / 2 - cell->getContentSize().width / 2 - 13, cellY);
                                     content->addChild(cell);
                                   }
                                 }
                                 if (!paidRecord) return;
                                 if (AdventureLicenseEquipCell* cell = AdventureLicenseEquipCell::create(paidRecord, true, list)) {
                                   cell->setPosition(cw / 2 + cell->getContentSize().width / 2 + 13, cellY);
                                   content->addChild(cell);
                                 }
                               }),
                               nullptr));
    y += kRowHeight;
  }
  const int n = row;
  shownTrack = trackOf(n, firstLocked, progress, span);
  if (n > 0) {
    float length = kRowHeight * static_cast<float>(n);
    // From two rows on, the rail ends at the last row's marker: n - 1 row heights plus kRowMarker.
    // A single row keeps one whole row height.
    if (length > kRowHeight) length = length - kRowHeight + kRowMarker;
    // Made only to read the picture's size and never added to the scene. The inset rectangle keeps
    // 6 at the sides and 2 at the top and bottom from being stretched.
    Sprite* probe = Sprite::createWithSpriteFrameName("ui_license_schedule_bg.png");
    const Size ps = probe->getContentSize();
    auto* rail = ui::Scale9Sprite::createWithSpriteFrameName("ui_license_schedule_bg.png", Rect(6, 2, ps.width - 12, ps.height - 4));
    rail->setContentSize(Size(ps.width, length));
    rail->setAnchorPoint(Vec2(0.5f, 1));
    rail->setPosition(cw / 2, 0);
    content->addChild(rail, -1);
    for (int k = 0; k < shownTrack.fullSegments; ++k) {
      Sprite* segment = Sprite::createWithSpriteFrameName("ui_license_schedule.png");
      segment->setAnchorPoint(Vec2(0.5f, 1));
      // The first segment hangs from the top of the list and is rescaled below; later ones start
      // kRowMarker above a multiple of the row height.
      segment->setPosition(cw / 2, -kRowHeight * static_cast<float>(k) + (k > 0 ? kRowMarker : 0));
      if (k == 0) segment->setScaleY(kFirstSegmentScale);
      content->addChild(segment, -1);
    }
    if (shownTrack.barPercent >= 0) {
      auto* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("ui_license_schedule.png"));
      bar->setType(ProgressTimer::Type::BAR);
      // The bar changes only in height and grows from its lower edge. Turned by 180 degrees about
      // its top anchor, it extends upwards from its position and fills downwards, in the order of
      // the rows.
      bar->setMidpoint(Vec2(1, 0));
      bar->setBarChangeRate(Vec2(0, 1));
      bar->setAnchorPoint(Vec2(0.5f, 1));
      bar->setRotation(180);
      const int fl = firstLocked;
      // Because of that turn, this is the lower end of the stretch: one row height down for row 1,
      // and for row 3 three row heights less 45.
      bar->setPosition(cw / 2, fl < 2 ? -kRowHeight * static_cast<float>(fl) : -kRowHeight * static_cast<float>(fl) + 45);
      bar->setPercentage(shownTrack.barPercent);
      bar->setName("TrackBar");
      content->addChild(bar, -1);
    }
  }
  placeList(content, y);
  // switchTab has just shown both buttons for this tab. Here the unlock button is hidden again if
  // the track is already open, and the receive button moves to suit.
  if (licence->getUnlockState() == 0) {
    unlockMenu->setVisible(true);
    receiveAllMenu->setPositionX(175);
  } else {
    unlockMenu->setVisible(false);
    receiveAllMenu->setPositionX(Director::getInstance()->getWinSize().width / 2);
  }
}

void AdventureLicenseLayer::refreshTaskView()
{
  AdventureLicenseManager* licence = AdventureLicenseManager::getInstance();
  auto* content = Layer::create();
  content->setContentSize(Size(496, 637));
  scrollView = makeList(pageNode, content, this);
  // Like the levels, the tasks are reordered in the manager's own list. Equal tasks keep their
  // order.
  if (licence->tasks.size() >= 2) std::stable_sort(licence->tasks.begin(), licence->tasks.end(), taskBefore);
  const float cw = content->getContentSize().width;
  float y = 0;
  for (const auto& each : licence->tasks) {
    AdventureLicenseTaskCell* cell = AdventureLicenseTaskCell::create(each.get());
    if (!cell) continue;
    const float c = cell->getContentSize().height;
    // y counts the height used so far, and half a cell is added before and after placing because
    // cells are positioned by their middle. With cells 100 high the centres fall at -55 and -160,
    // and y ends at 210.
    y += c / 2;
    cell->setPosition(cw / 2, -y - 5);
    content->addChild(cell);
    y += 5 + c / 2;
  }
  placeList(content, y);
  addListFrame(pageNode);
}

// Shows the current gift: the pet, the goods, and one control that depends on the gift's state.
// Missing pet data leaves out only the figure or the name, and the rest is still drawn.
void AdventureLicenseLayer::refreshExtraRewardView()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pet_prepare.plist");
  // The pet's magnifier lives in the pet screens' button sheet.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pet_prepare_btn.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("picturealbum_ui.plist");
  AdventureLicenseExtraRewardManager* gift = AdventureLicenseExtraRewardManager::getInstance();
  const Size pa = bgSprite->getContentSize();
  giftNode = Node::create();
  giftNode->setName("GiftNode");
  bgSprite->addChild(giftNode);
  Sprite* back = Sprite::createWithSpriteFrameName("ui_license_list_bg2.png");
  back->setPosition(pa.width / 2, 621);
  giftNode->addChild(back);
  const Size k = back->getContentSize();
  // A giftKey other than 2 shows the first pet, including 0, the value before any state has been
  // stored.
  const int petId = gift->giftKey == 2 ? 112 : 111;
  const ValueMap& pets = PetManager::getInstance()->getPetListValues();
  const auto pet = pets.find(std::to_string(petId));
  std::string petName;
  if (pet != pets.end() && pet->second.getType() == Value::Type::MAP) {
    const ValueMap& row = pet->second.asValueMap();
    const auto spineName = row.find("spine");
    const auto name = row.find("name");
    if (name != row.end()) petName = LocalString::getLocalString(name->second.asString());
    if (spineName != row.end()) {
      // The figure wears the skin in use of a new pet of its kind.
      Pet* shown = PetManager::getInstance()->createPet(petId);
      // Without a pet or its data the skin stays empty, and the figure is still requested.
      const std::string skin = shown && shown->getPetData() ? shown->getPetData()->usingSkin : std::string();
      if (auto* figure = petfigure::createSide(spineName->second.asString(), petId, skin)) {
        figure->setName("GiftPet");
        figure->setScale(1.2f);
        figure->setPosition(k.width / 2, 30);
        back->addChild(figure);
      }
    }
  }
  // Separators are swapped compared with the level rewards: here ";" parts the entries and "," the
  // id from the count.
  const auto items = LicenseGoods::parse(gift->giftText(), ";", ",");
  if (!items.empty()) {
    auto* rowNode = Node::create();
    int index = 0;
    for (const auto& [goodsId, count] : items) {
      if (Node* icon = LicenseGoods::icon(goodsId, count, 0.85f, nullptr)) {
        icon->setPosition((84 - 15) / 2.0f + 84.0f * static_cast<float>(index), 33);
        rowNode->addChild(icon);
      }
      // Counts failed icons too, unlike the reward cell, so the others keep their places in a row
      // whose width is taken from all items.
      ++index;
    }
    // Icons are 84 apart with a gap of 15, and the last gap is dropped: two items give 153. The
    // first centre at 34.5 is half of the remaining 69.
    const float width = 84.0f * static_cast<float>(items.size()) - 15;
    rowNode->setContentSize(Size(width, 66));
    rowNode->setPosition((pa.width - width) / 2, 350);
    giftNode->addChild(rowNode);
  }
  Label* heading = textLabel(kFont, text(522004), 1.0f, kBrown);
  heading->setPosition(k.width / 2, k.height + 84);
  back->addChild(heading);
  // The magnifier is placed by the name's width, so it appears only together with the name.
  if (!petName.empty()) {
    Label* name = textLabel(kFont, petName, 1.0f, kBrown);
    name->setPosition(k.width / 2, k.height + 25);
    back->addChild(name);
    MenuItemSprite* lens = nullptr;
    Menu* magnifier = buttonMenu("ui_prepare_btn_magnifier.png", 1.1f, [petId] { addToScene(PetDetailsLayer::create(petId)); },
                                 "PetLensButton", &lens);
    // Left edge 5 to the right of the name: half of each width is added because both are
    // positioned by their middle.
    magnifier->setPosition(name->getPositionX() + name->getContentSize().width / 2 + 5 + lens->getContentSize().width / 2,
                           name->getPositionY());
    back->addChild(magnifier);
  }
  for (const float side : {-153.0f, 153.0f}) {
    Sprite* line = Sprite::createWithSpriteFrameName("ui_picturealbum_splitline.png");
    line->setPosition(k.width / 2 + side, -48);
    line->setFlippedX(side > 0);
    line->setName("GiftSplitLine");
    back->addChild(line);
  }
  Label* note = textLabel(kFont, text(522005), 0.8f, kBrown);
  note->setName("GiftContentsNote");
  note->setPosition(k.width / 2, -48);
  back->addChild(note);

  const Vec2 at(pa.width / 2, 285);
  // Exactly one of three is shown: the unlock button, the receive button or the note that the gift
  // was received. Whichever it is goes into giftButton, which is valid until the next switchTab.
  if (!gift->unlocked) {
    Menu* unlock = buttonMenu("ui_btn_license_unlock2.png", 1.1f, [this] { showUnlockPreview(); }, "GiftUnlockButton");
    unlock->setPosition(at);
    giftNode->addChild(unlock);
    giftButton = unlock;
  } else if (!gift->received) {
    Menu* receive = buttonMenu("ui_btn_license_receive2.png", 1.1f, [this] {
      AdventureLicenseExtraRewardManager::getInstance()->receiveAward([this](bool granted) {
        // Rebuilds the tab so the note replaces the button. A refused grant leaves the button in
        // place for another try.
        if (granted) switchTab(currentTab);
      });
    }, "GiftReceiveButton");
    receive->setPosition(at);
    giftNode->addChild(receive);
    giftButton = receive;
  } else {
    Label* done = textLabel(kFont, text(kGiftReceivedText), 1.0f, kBrown);
    done->setName("GiftReceivedNote");
    done->setPosition(at);
    giftNode->addChild(done);
    giftButton = done;
  }
}

void AdventureLicenseLayer::showUnlockPreview()
{
  // The preview is given the paid rewards not yet received, read at the moment of the tap.
  addToScene(AdventureRewardPreviewLayer::create(AdventureLicenseManager::getInstance()->getUnreceivedAdvancedRewards()));
}

Rect AdventureLicenseLayer::panelArea(const Size& window, float panelHeight)
{
  // The panel area is 580 wide, centred across and raised by 50. For a 640 by 1136 window and a
  // panel 900 high it starts at x 30, y 568 - 450 + 50 = 168.
  return Rect(window.width / 2 - 290, window.height / 2 - panelHeight / 2 + 50, 580, panelHeight);
}

bool AdventureLicenseLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  touchBeganPos = touch->getLocation();
  const Rect area = panelArea(Director::getInstance()->getWinSize(), bgSprite->getContentSize().height);
  // Remembers only where the touch began. The touch is accepted inside the panel as well, so that
  // it is swallowed there too.
  isTouchOutside = !area.containsPoint(convertToNodeSpace(touchBeganPos));
  return true;
}

void AdventureLicenseLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  // Coming back to the starting point doesn't undo this, so a drag can't close the screen.
  if (touch->getLocation().distance(touchBeganPos) >= kMoveLimit) isTouchOutside = false;
}

void AdventureLicenseLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  const Rect area = panelArea(Director::getInstance()->getWinSize(), bgSprite->getContentSize().height);
  // Closing takes a touch that both began and ended outside the panel without becoming a drag.
  if (!isTouchOutside || area.containsPoint(convertToNodeSpace(touch->getLocation()))) return;
  close();
}
