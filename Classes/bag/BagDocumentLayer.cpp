/*
 * Keeps three tab buttons and at most one page, and swaps the page whenever a tab is chosen. Taps
 * and the first opening both go through onTabSelected, which removes the old page, disables the
 * chosen tab and builds the new page. The page pointers are not retained here: a page lives as a
 * child of this layer, and its field is cleared on removal. Reward data comes from a source shared
 * by all instances, with a plain fallback while none is set.
 */
#include "bag/BagDocumentLayer.h"

#include "bag/BagDocumentDramaLayer.h"
#include "bag/BagDocumentMonstersLayer.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/RewardLayer.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

std::function<RunRewardInfo()>& runRewardSource()
{
  // A local static is built on first use, so the source can be installed before any layer exists.
  static std::function<RunRewardInfo()> source;
  return source;
}

struct TabLook {
  int tag;
  const char* normal;
  const char* disabled;
};
// The order must match the fields array in initTabs, and the tags must stay consecutive because
// onTabSelected checks them as a range.
constexpr TabLook kTabs[] = {{BagDocumentLayer::kRewardTag, "ui_document_tab_reward_0.png", "ui_document_tab_reward_2.png"},
                             {BagDocumentLayer::kStoryTag, "ui_document_tab_story_0.png", "ui_document_tab_story_2.png"},
                             {BagDocumentLayer::kMonsterTag, "ui_document_tab_monster_0.png", "ui_document_tab_monster_2.png"}};

}  // namespace

void BagDocumentLayer::setRunRewardSource(std::function<RunRewardInfo()> source) { runRewardSource() = std::move(source); }

RunRewardInfo BagDocumentLayer::currentRunReward()
{
  // An empty function tests false, so installing one brings back the fallback below.
  if (runRewardSource()) return runRewardSource()();
  // Without the run's bookkeeping only the place is known: gains show as none.
  RunRewardInfo run;
  run.inDungeon = GameController::getInstance()->getLocation() == 2;
  return run;
}

BagDocumentLayer* BagDocumentLayer::create()
{
  auto* layer = new (std::nothrow) BagDocumentLayer();
  if (!layer || !layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool BagDocumentLayer::init()
{
  if (!Layer::init()) return false;
  auto* cache = SpriteFrameCache::getInstance();
  // Both sheets are loaded before initTabs, which creates its sprites by frame name.
  cache->addSpriteFramesWithFile("game_ui_package_document.plist");
  cache->addSpriteFramesWithFile("game_ui_package_document_tab.plist");
  initTabs();
  return true;
}

void BagDocumentLayer::initTabs()
{
  MenuItemSprite** fields[] = {&_rewardTab, &_storyTab, &_monsterTab};
  Menu* menus[3] = {};
  for (int i = 0; i < 3; ++i) {
    auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(kTabs[i].normal),
                                        Sprite::createWithSpriteFrameName(kTabs[i].normal),
                                        Sprite::createWithSpriteFrameName(kTabs[i].disabled),
                                        [this](Ref* sender) { onTabSelected(sender); });
    item->setTag(kTabs[i].tag);
    item->setName(std::string("documentTab") + std::to_string(kTabs[i].tag));
    *fields[i] = item;
    // Each button has a menu of its own, so moving the menu places that button alone.
    menus[i] = Menu::create(item, nullptr);
  }
  // The bottom banner is measured only.
  const float bannerHeight = Sprite::createWithSpriteFrameName("ui_banner_package_bottom.png")->getContentSize().height;
  Director* director = Director::getInstance();
  const float oy = director->getVisibleOrigin().y;
  const float width = director->getWinSize().width;
  const Size story = _storyTab->getNormalImage()->getContentSize();
  const Size reward = _rewardTab->getNormalImage()->getContentSize();
  const Size monster = _monsterTab->getNormalImage()->getContentSize();
  // This is the tabs' centre line. With a banner 100 high, a story tab 60 high and no origin
  // offset it is 100 + 30 + 20 = 150, leaving 20 between banner and tab.
  const float y = bannerHeight + story.height / 2 + kTabGap + oy;
  menus[1]->setPosition(width / 2, y);
  // The side tabs are placed by half widths from the centred story tab: in a 640 window with tabs
  // 160 and 120 wide, 320 - 80 - 60 - 20 = 160.
  menus[0]->setPosition(width / 2 - story.width / 2 - reward.width / 2 - kTabGap, y);
  menus[2]->setPosition(width / 2 + story.width / 2 + monster.width / 2 + kTabGap, y);
  for (Menu* menu : menus) addChild(menu, kTabZOrder);
  // Comes last because it enables and disables all three tabs. It also plays the click sound on
  // opening.
  onTabSelected(_rewardTab);
}

void BagDocumentLayer::onTabSelected(Ref* sender)
{
  SoundController::PlaySoundWithType(kClickSound);
  auto* tab = dynamic_cast<MenuItemSprite*>(sender);
  if (!tab) return;
  // The loop works on the fields' addresses so that it can null them; removal may free the page.
  for (Layer** page : {&_monstersPage, &_rewardPage, &_storyPage}) {
    if (*page) {
      (*page)->removeFromParentAndCleanup(true);
      *page = nullptr;
    }
  }
  const int tag = tab->getTag();
  // An unknown tag ends here with the old page gone and the tabs unchanged.
  if (tag < kRewardTag || tag > kMonsterTag) return;
  // The disabled state shows the chosen look and also stops the menu from taking another tap on
  // the open tab.
  _rewardTab->setEnabled(tag != kRewardTag);
  _storyTab->setEnabled(tag != kStoryTag);
  _monsterTab->setEnabled(tag != kMonsterTag);
  switch (tag) {
    case kRewardTag:
      // The run's data is fetched on each switch, so a reopened page shows current values.
      _rewardPage = RewardLayer::create(0, currentRunReward());
      showPage(_rewardPage);
      break;
    case kStoryTag:
      _storyPage = BagDocumentDramaLayer::create();
      showPage(_storyPage);
      // The stores hold no chapter: the page's area stays empty.
      if (!_storyPage) cocos2d::log("bag: the story and comic list is empty");
      break;
    default:
      _monstersPage = BagDocumentMonstersLayer::create();
      showPage(_monstersPage);
      break;
  }
}

void BagDocumentLayer::showPage(Layer* page)
{
  // A page whose create failed is simply not shown. Others go in at the default z order, below the
  // tabs.
  if (!page) return;
  addChild(page);
  page->setPositionY(Director::getInstance()->getVisibleOrigin().y);
}
