/*
 * Builds the notice board, a pop-up that shows one page at a time with three tabs. The init method
 * lays out a touch shield, the banner and the tab items, opens the mission page and then grows the
 * board from nothing. A tab tap goes through onTab to switchMenu, which marks the tab, removes the
 * old page and creates the new one. The mission and achievement pages report back through
 * callbacks that refresh the tab badges. The flag openedInDungeon on the task manager limits the
 * board to the mission page and is cleared when the board is closed.
 */
#include "quests/NotesRootLayer.h"

#include "net/CloudStorageManager.h"
#include "quests/AchievementLayer.h"
#include "quests/AchievementManager.h"
#include "quests/NewTaskLayer.h"
#include "quests/NewTaskManager.h"
#include "town/TownScreens.h"
#include "ui/GuideHooks.h"
#include "ui/SoundController.h"

#include <cstdio>
#include <map>

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"ui_noticeboard.plist", "ui_noticeboard_btn.plist", "ui_noticeboard_achievement.plist",
                                   "ui_bg_missionboard.plist", "general_ui_symbol.plist", "ui_mission_icon_hardmode.plist"};
constexpr const char* kBadgeFrame = "ui_noticeboard_achievement_getreward.png";
constexpr float kOpenTime = 0.19f;
constexpr float kCloseTime = 0.15f;
constexpr float kGuideDelay = 0.01f;
constexpr int kFirstVisitGuide = 1000001;
constexpr int kTabZOrder = 999;

}  // namespace

NotesRootLayer::NotesRootLayer()
{
  // The sheets must be in the frame cache before init, which creates its sprites by frame name.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

namespace {

std::function<cocos2d::Node*()>& rankPageMaker()
{
  // One maker is shared by all boards; it is empty until setRankPageMaker is called, which
  // switchMenu checks before use.
  static std::function<cocos2d::Node*()> maker;
  return maker;
}

}  // namespace

void NotesRootLayer::setRankPageMaker(std::function<cocos2d::Node*()> maker) { rankPageMaker() = std::move(maker); }

NotesRootLayer::~NotesRootLayer() = default;

NotesRootLayer* NotesRootLayer::create()
{
  auto* layer = new (std::nothrow) NotesRootLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool NotesRootLayer::init()
{
  if (!BaseLayer::init()) return false;
  setName("NotesRootLayer");
  const Size window = Director::getInstance()->getWinSize();
  // The shield is transparent and lies under the banner and tabs, so it gets the touches they
  // leave and, by swallowing them, keeps them from nodes below the board.
  auto* shield = LayerColor::create(Color4B(0, 0, 0, 0), window.width, window.height);
  addChild(shield, 1);
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = CC_CALLBACK_2(NotesRootLayer::onTouchBegan, this);
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, shield);
  banner = Sprite::createWithSpriteFrameName("ui_noticeboard_banner.png");
  banner->setPosition(Vec2(window.width / 2, window.height / 2));
  addChild(banner, 10);
  setContentSize(window);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  ignoreAnchorPointForPosition(false);
  setPosition(Vec2(window.width / 2, window.height / 2));

  const struct {
    int tab;
    const char* name;
    float offset;
  } tabs[] = {{kMissionTab, "mission", -kTabSpacing}, {kAchievementTab, "achievement", 0}, {kRankTab, "rank", kTabSpacing}};
  const float rowY = banner->getPositionY() - banner->getContentSize().height / 2 + kTabRowLift;
  std::map<int, Menu*> menus;
  for (const auto& tab : tabs) {
    char normalName[64];
    char activeName[64];
    std::snprintf(normalName, sizeof normalName, "ui_noticeboard_tab_%s_1.png", tab.name);
    std::snprintf(activeName, sizeof activeName, "ui_noticeboard_tab_%s_2.png", tab.name);
    TabParts& parts = partsOf(tab.tab);
    // The images are normal, pressed and active. The active one goes in as the menu item's
    // disabled image, so disabling a tab both highlights it and stops further taps.
    parts.images = {Sprite::createWithSpriteFrameName(normalName), Sprite::createWithSpriteFrameName(normalName),
                    Sprite::createWithSpriteFrameName(activeName)};
    Sprite* pressed = parts.images[1];
    pressed->setScale(1.1f);
    if (tab.tab == kMissionTab) {
      // The mission tab's pressed image sits by the active image's size, a little to the lower left.
      const Size own = pressed->getContentSize();
      const Size active = parts.images[2]->getBoundingBox().size;
      pressed->setPosition(Vec2((own.width - active.width) / 2 - 10, (own.height - active.height) / 2 - 3));
    } else {
      // The image is placed by its lower left corner, so a normal width of 100 and a pressed width
      // of 110 give -5, which keeps the enlarged image centred.
      const Size normal = parts.images[0]->getContentSize();
      const Size bounds = pressed->getBoundingBox().size;
      pressed->setPosition(Vec2((normal.width - bounds.width) / 2, (normal.height - bounds.height) / 2));
    }
    const int id = tab.tab;
    parts.item = MenuItemSprite::create(parts.images[0], pressed, parts.images[2], [this, id](Ref*) { onTab(id); });
    parts.item->setName(std::string("NoticeTab_") + tab.name);
    Menu* menu = Menu::create(parts.item, nullptr);
    menu->setPosition(Vec2(banner->getPositionX() + tab.offset, rowY));
    menus[tab.tab] = menu;
  }
  // The menus share a z order, so the order of adding decides any overlap: the rank tab lies on
  // top and the achievement tab lowest.
  for (int tab : {kAchievementTab, kMissionTab, kRankTab}) addChild(menus[tab], kTabZOrder);
  refreshTabBadge(false);
  refreshTabBadge(true);
  onTab(kMissionTab);
  setScale(0);
  // The first visit's guide points at the achievement tab once the board has opened.
  const Vec2 guidePoint(banner->getPositionX(), rowY);
  // The point is converted inside the callback, after the scale has reached 1; at scale 0 every
  // point of the board would fall on its centre.
  runAction(Sequence::create(ScaleTo::create(kOpenTime, 1.0f), DelayTime::create(kGuideDelay), CallFunc::create([this, guidePoint] {
                               GuideHooks::showNoviceGuide(kFirstVisitGuide, convertToWorldSpace(guidePoint));
                             }),
                             nullptr));
  CloudStorageManager::getInstance()->saveCurrentPlayer(nullptr);
  return true;
}

NotesRootLayer::TabParts& NotesRootLayer::partsOf(int tab)
{
  return tab == kMissionTab ? mission : tab == kAchievementTab ? achievement : rank;
}

MenuItemSprite* NotesRootLayer::getTabItem(int tab) const
{
  return tab == kMissionTab ? mission.item : tab == kAchievementTab ? achievement.item : tab == kRankTab ? rank.item : nullptr;
}

void NotesRootLayer::onTab(int tab)
{
  currentMenu = tab;
  switchMenu(tab);
}

void NotesRootLayer::selectItem(int tab)
{
  for (int id : {kMissionTab, kAchievementTab, kRankTab}) partsOf(id).item->setEnabled(id != tab);
}

// Replaces the page for a tab. While the board is locked to the dungeon, achievement and rank
// return before any sound, highlight or page change.
void NotesRootLayer::switchMenu(int tab)
{
  const bool locked = NewTaskManager::getInstance()->openedInDungeon;
  switch (tab) {
    case kAchievementTab:
      if (locked) return;
      SoundController::PlaySoundWithType(kTabSound);
      selectItem(kAchievementTab);
      removePages();
      achievementLayer = AchievementLayer::create([this] { refreshTabBadge(false); });
      // The page is laid out in window points, as the board is.
      if (achievementLayer) addChild(achievementLayer, kAchievementZOrder);
      return;
    case kRankTab:
      if (locked) return;
      SoundController::PlaySoundWithType(kTabSound);
      if (!rankPageMaker()) {
        // Without the modes' page the page shown stays.
        TownScreens::notAvailable("the leaderboard page");
        return;
      }
      selectItem(kRankTab);
      removePages();
      rankPage = rankPageMaker()();
      if (rankPage) addChild(rankPage, kRankZOrder);
      return;
    case kMissionTab: {
      SoundController::PlaySoundWithType(kTabSound);
      selectItem(kMissionTab);
      removePages();
      taskLayer = NewTaskLayer::create(
          [this] {
            refreshTabBadge(false);
            refreshTabBadge(true);
          },
          locked);
      // The mission page hangs on the banner, so its z order of 400 counts only among the banner's
      // children; the other pages are children of the board, above the banner's 10 and below the
      // tabs' 999.
      if (taskLayer) banner->addChild(taskLayer, kPageZOrder);
      return;
    }
    default: return;
  }
}

// The pointers do not own the pages, so each is cleared right after its page leaves the tree; a
// second call does nothing.
void NotesRootLayer::removePages()
{
  if (taskLayer) taskLayer->removeFromParentAndCleanup(true);
  taskLayer = nullptr;
  if (achievementLayer) achievementLayer->removeFromParentAndCleanup(true);
  achievementLayer = nullptr;
  if (rankPage) rankPage->removeFromParentAndCleanup(true);
  rankPage = nullptr;
}

bool NotesRootLayer::hasBadge(bool forMission) const
{
  const TabParts& parts = forMission ? mission : achievement;
  return parts.badges[0] != nullptr;
}

void NotesRootLayer::refreshTabBadge(bool forMission)
{
  TabParts& parts = forMission ? mission : achievement;
  const bool due = forMission ? NewTaskManager::getInstance()->hasTaskToReceive()
                              : AchievementManager::getInstance()->hasRewardToCollect();
  if (due) {
    // Every refresh hangs its own three; the records keep the newest.
    const Vec2 places[] = {Vec2(125, 55), Vec2(125, 55), Vec2(128.5f, 57.5f)};
    // Each tab image gets its own badge, because the menu item shows a single image at a time. The
    // pressed image is itself scaled by 1.1 and passes that on to its badge; the active image is
    // not, so its badge is scaled here.
    for (size_t i = 0; i < 3; ++i) {
      Sprite* badge = Sprite::createWithSpriteFrameName(kBadgeFrame);
      badge->setPosition(places[i]);
      if (i == 2) badge->setScale(1.1f);
      badge->setName("TabBadge");
      parts.images[i]->addChild(badge);
      parts.badges[i] = badge;
    }
    if (!forMission) std::puts("AchievementManager ===== ---");
    return;
  }
  if (parts.badges[0] && parts.badges[1] && parts.badges[2]) {
    for (size_t i = 0; i < 3; ++i) {
      // Clearing all children also removes badges from earlier refreshes that the records no
      // longer hold.
      parts.images[i]->removeAllChildren();
      parts.badges[i] = nullptr;
    }
  }
}

bool NotesRootLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  // The banner's box is in the board's coordinates, so the touch is converted to them first.
  // Returning true claims the touch inside and outside alike.
  if (!banner->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) close();
  return true;
}

void NotesRootLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  // The back key closes the board at once; the dungeon lock goes with it.
  if (keyCode == EventKeyboard::KeyCode::KEY_BACK) NewTaskManager::getInstance()->openedInDungeon = false;
  BaseLayer::onKeyReleased(keyCode, event);
}

void NotesRootLayer::close()
{
  getEventDispatcher()->removeEventListenersForTarget(this);
  runAction(Sequence::create(ScaleTo::create(kCloseTime, 0), DelayTime::create(0.025f), CallFunc::create([this] {
                               // The flag is cleared before the removal, because removing the
                               // board may destroy it and this callback with it.
                               NewTaskManager::getInstance()->openedInDungeon = false;
                               removeFromParentAndCleanup(true);
                             }),
                             nullptr));
}
