/*
 * Shows the record player as one panel with two tabs, rebuilding the open page from
 * RecordManager's records when a tab is tapped or the picker's refresh event arrives. refreshView
 * clears the old page, then one of the two page builders makes a title and a scrolling list
 * through newPage and fills it with cards in two columns. Cards report through a callback before
 * they play, so the layer can silence the others. The cell vectors hold plain pointers to nodes
 * the scene graph owns, so they have to be emptied together with the page.
 */
#include "home/RecordLayer.h"

#include "home/HomeScreenKit.h"
#include "home/RecordListCell.h"
#include "home/RecordPickLayer.h"
#include "home/RecordSetUpCell.h"
#include "ui/BackKey.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {
constexpr float kViewWidth = 500;
constexpr float kViewHeight = 705;
}  // namespace

RecordLayer::RecordLayer()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("record_ui.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("record_btn_ui.plist");
}

RecordLayer::~RecordLayer()
{
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("record_ui.plist");
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("record_btn_ui.plist");
  // Custom event listeners have a fixed priority and are not tied to a node, so they would outlive
  // the layer and call into it if they were not removed here.
  EventDispatcher* events = Director::getInstance()->getEventDispatcher();
  for (EventListenerCustom* listener : {recordEventListener, refreshEventListener}) {
    if (listener) events->removeEventListener(listener);
  }
}

RecordLayer* RecordLayer::create()
{
  auto* layer = new (std::nothrow) RecordLayer();
  if (!layer || !layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool RecordLayer::init()
{
  if (!Layer::init()) return false;
  setName("RecordLayer");
  const Size win = Director::getInstance()->getWinSize();
  addChild(kit::veil());
  background = Sprite::createWithSpriteFrameName("ui_record_bg_01.png");
  background->setPosition(win.width / 2, win.height / 2);
  addChild(background);
  // The third picture is the disabled one: refreshView disables the open page's tab, which then
  // shows it and takes no taps.
  setupTabItem = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_record_btn_lable_setup_gray.png"),
                                        Sprite::createWithSpriteFrameName("ui_record_btn_lable_setup_gray.png"),
                                        Sprite::createWithSpriteFrameName("ui_record_btn_lable_setup.png"),
                                        [this](Ref*) { onSetupTab(); });
  setupTabItem->setName("SetupTab");
  setupTabMenu = Menu::create(setupTabItem, nullptr);
  setupTabMenu->setPosition(142, 64);
  // The tabs hang on the background, not on pageNode, so they survive refreshView, and 999 keeps
  // them above each new page.
  background->addChild(setupTabMenu, 999);
  listTabItem = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_record_btn_lable_list_gray.png"),
                                       Sprite::createWithSpriteFrameName("ui_record_btn_lable_list_gray.png"),
                                       Sprite::createWithSpriteFrameName("ui_record_btn_lable_list.png"),
                                       [this](Ref*) { onListTab(); });
  listTabItem->setName("ListTab");
  listTabMenu = Menu::create(listTabItem, nullptr);
  listTabMenu->setPosition(142 + 174, 64);
  background->addChild(listTabMenu, 999);
  RecordManager::getInstance()->checkUnlock();
  refreshView();

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this](Touch* touch, Event*) {
    touchStart = touch->getLocation();
    isTouchValid = true;
    return true;
  };
  touches->onTouchMoved = [this](Touch* touch, Event*) {
    // Once the finger has strayed this far the touch stays invalid, even if it comes back to its
    // start.
    if (touch->getLocation().distance(touchStart) >= kit::kTapPoints) isTouchValid = false;
  };
  touches->onTouchEnded = [this](Touch* touch, Event*) {
    const Size size = background->getContentSize();
    // The sprite's position is its centre, so half the size is taken off to get the lower left
    // corner.
    const Rect panel(background->getPosition() - Vec2(size.width / 2, size.height / 2), size);
    if (isTouchValid && !panel.containsPoint(convertToNodeSpace(touch->getLocation()))) closeLayer();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  BackKey::bind(this, [this] { closeLayer(); });
  // A setup card sends this just before it opens the picker, so a running preview ends and its
  // icon goes back to play.
  recordEventListener = _eventDispatcher->addCustomEventListener(RecordPickLayer::kRecordEvent, [this](EventCustom*) {
    for (RecordSetUpCell* cell : setupCells) {
      if (cell->isPlaying()) cell->stopSound();
    }
  });
  refreshEventListener = _eventDispatcher->addCustomEventListener(RecordPickLayer::kRefreshEvent, [this](EventCustom*) { refreshView(); });
  return true;
}

void RecordLayer::refreshView()
{
  RecordManager::stopEffect(RecordManager::playingSoundId());
  // Cleared before the nodes go, so no vector keeps a pointer to a freed card.
  setupCells.clear();
  listCells.clear();
  if (scrollView) scrollView->removeFromParent();
  if (pageNode) pageNode->removeFromParent();
  scrollView = nullptr;
  pageNode = Node::create();
  pageNode->setAnchorPoint(Vec2::ZERO);
  pageNode->setContentSize(background->getContentSize());
  background->addChild(pageNode);
  setupTabItem->setEnabled(page != kSetupPage);
  listTabItem->setEnabled(page != kListPage);
  if (page == kSetupPage) {
    refreshFirstPage();
  } else {
    refreshSecondPage();
  }
}

Layer* RecordLayer::newPage(int titleId, float& /*x0*/)
{
  const Size size = pageNode->getContentSize();
  Label* title = kit::label(kit::kTitleFont, kit::text(titleId), kit::kLight, 1);
  title->setName("PageTitle");
  title->setPosition(size.width / 2, size.height - 32);
  pageNode->addChild(title);
  Layer* content = nullptr;
  scrollView = kit::makeList(pageNode, Size(kViewWidth, kViewHeight), Vec2(71, 145), this, content);
  return content;
}

void RecordLayer::refreshFirstPage()
{
  float x0 = 0;
  Layer* content = newPage(554007, x0);
  const auto& entries = RecordManager::getInstance()->getUseMusicList();
  for (size_t i = 0; i < entries.size(); ++i) {
    RecordSetUpCell* cell = RecordSetUpCell::create(
        entries[i].get(),
        [this](RecordSetUpCell* playing) {
          for (RecordSetUpCell* other : setupCells) {
            // stopSound acts on the one shared sound id, so it has to run before the new preview
            // starts; the card sees to that by calling this first.
            if (other != playing && other->getData()->id != playing->getData()->id && other->isPlaying()) other->stopSound();
          }
        },
        scrollView);
    if (!cell) continue;
    const Size size = cell->getContentSize();
    // Integer division picks the row. Index 3 gives column 1 and row 1: left edge 5 + 246 = 251,
    // top -10 - 326 = -336.
    cell->setPosition(5 + size.width / 2 + float(i % 2) * 246, -10 - size.height / 2 - float(i / 2) * 326);
    content->addChild(cell);
    setupCells.push_back(cell);
  }
  // Rounds up to full rows: 7 entries give (7 - 1) / 2 + 1 = 4 rows and a height of 1314. The
  // empty case is apart because the unsigned size() - 1 would wrap around.
  const size_t rows = entries.empty() ? 0 : (entries.size() - 1) / 2 + 1;
  kit::fitList(scrollView, content, float(rows) * 326 + 10, Vec2(0, 1));
}

void RecordLayer::refreshSecondPage()
{
  float x0 = 0;
  Layer* content = newPage(554008, x0);
  // Assigned only after refreshView has removed the old cards, whose raw pointers lead into the
  // former list.
  listRecords = RecordManager::getInstance()->getAllRecords();
  for (size_t i = 0; i < listRecords.size(); ++i) {
    RecordListCell* cell = RecordListCell::create(
        listRecords[i].get(),
        [this](RecordListCell* playing) {
          for (RecordListCell* other : listCells) {
            if (other->getData()->configKey != playing->getData()->configKey && other->isPlaying()) other->stopSound();
          }
        },
        scrollView);
    if (!cell) continue;
    const Size size = cell->getContentSize();
    cell->setPosition(17 + size.width / 2 + float(i % 2) * 246, -10 - size.height / 2 - float(i / 2) * 307);
    content->addChild(cell);
    listCells.push_back(cell);
  }
  const size_t rows = listRecords.empty() ? 0 : (listRecords.size() - 1) / 2 + 1;
  kit::fitList(scrollView, content, float(rows) * 307 + 10, Vec2(0, 1));
}

void RecordLayer::onSetupTab()
{
  kit::playButtonSound();
  page = kSetupPage;
  refreshView();
}

void RecordLayer::onListTab()
{
  kit::playButtonSound();
  page = kListPage;
  refreshView();
}

void RecordLayer::closeLayer()
{
  RecordManager* records = RecordManager::getInstance();
  records->playSceneMusic(records->getCurrentScene(), false);
  // Comes last, since it may free the layer.
  removeFromParent();
}
