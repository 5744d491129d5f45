/*
 * Builds a modal panel for choosing a relic and starting a run with it. init puts up the frame,
 * the help button and the touch handling; the list appears only when initView runs, after the
 * server-time and daily-reset callbacks or on a refresh event. initView rebuilds the cells and
 * picks one, and refreshBottomNode rebuilds the lower part from the selected cell, so the
 * selection has to change before that call. The list, lower part and reward paper are raw pointers
 * set to null on removal, which is how the code knows whether they exist.
 */
#include "ghost/GhostRelicLayer.h"

#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "ghost/GhostRelicBossCell.h"
#include "ghost/GhostRelicData.h"
#include "ghost/GhostRelicManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsIds.h"
#include "items/GoodsView.h"
#include "items/MultifunctionControlManager.h"
#include "runeblocks/TetrisManager.h"
#include "state/GameController.h"
#include "town/TownsRootLayer.h"
#include "ui/FrameButton.h"
#include "ui/HelperLayer.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SceneRoute.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

namespace {

constexpr float kRaise = 40;
constexpr float kIconStep = 80;
constexpr float kIconGap = 14;
constexpr float kIconWidth = 66;
// Goods classes of stackable items; other goods are equipment.
constexpr int kItemClass = 9;
constexpr int kItemPlusClass = 11;
const Color3B kLight(252, 255, 239);
const Color3B kPaperText(55, 33, 16);

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

std::string formatted(int id, int value) { return SafeFormat::fill(text(id), {std::to_string(value)}); }

// The x of the first of n icons in a row centred on a width.
float firstIconX(float width, size_t count)
{
  // A row of n icons spans 80n - 14, since the last icon has no gap after it, and half an icon is
  // added because sprites are placed by their centre. For width 500 and three icons: 250 - 113 +
  // 33 = 170, so the icons stand at 170, 250 and 330.
  return width / 2 - (kIconStep * static_cast<float>(count) - kIconGap) / 2 + kIconWidth / 2;
}

GhostRelicManager* relics() { return GhostRelicManager::getInstance(); }

Menu* pressableButton(const char* frame, const char* name, std::function<void()> onPress)
{
  MenuItemSprite* item = FrameButton::create(frame, [onPress](Ref*) { onPress(); });
  // An empty menu stands in for a button that could not be made, so callers can position and add
  // the result without a null check.
  if (!item) return Menu::create();
  item->setName(name);
  return Menu::createWithItem(item);
}

}  // namespace

GhostRelicLayer* GhostRelicLayer::create(std::function<void()> exitCallback)
{
  auto* layer = new (std::nothrow) GhostRelicLayer(std::move(exitCallback));
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  // Reached with a null pointer or a layer whose init failed; deleting null does nothing, and the
  // destructor copes with a layer that has no listener yet.
  delete layer;
  return nullptr;
}

GhostRelicLayer::GhostRelicLayer(std::function<void()> exitCallback) : _exitCallback(std::move(exitCallback))
{
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  // The frames must be cached before init, which creates the panel sprite by frame name.
  frames->addSpriteFramesWithFile("camp_ghostislandrelic.plist");
  frames->addSpriteFramesWithFile("camp_ghostislandrelic_btn.plist");
  frames->addSpriteFramesWithFile("ui_tips.plist");
}

GhostRelicLayer::~GhostRelicLayer()
{
  // A custom event listener is not tied to a node, so removing the layer from its parent would
  // leave it registered with a lambda that holds this. It is still null if init stopped early.
  if (_refreshListener) _eventDispatcher->removeEventListener(_refreshListener);
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  frames->removeSpriteFramesFromFile("camp_ghostislandrelic.plist");
  frames->removeSpriteFramesFromFile("camp_ghostislandrelic_btn.plist");
}

bool GhostRelicLayer::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "GhostRelicLayer";
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(30, 30, 30, 170), win.width, win.height));
  _background = Sprite::createWithSpriteFrameName("ui_ghostislandrelic_bg.png");
  _background->setName("GhostRelicPanel");
  // The panel sits 40 above the window's centre, whereas the area tested by inPanelArea is centred
  // on the window itself.
  _background->setPosition(win.width / 2, win.height / 2 + kRaise);
  addChild(_background);
  const Size bg = _background->getContentSize();
  Label* title = Label::createWithBMFont("font_title.fnt", text(kTitleText));
  title->setName("GhostRelicTitle");
  title->setColor(kLight);
  title->setScale(1.2f);
  title->setPosition(bg.width / 2, bg.height - 210);
  _background->addChild(title);
  Menu* help = pressableButton("ui_btn_help.png", "GhostRelicHelp", [] {
    SoundController::PlaySoundWithType(kTapSound);
    if (HelperLayer* helper = HelperLayer::create(static_cast<HELPER_LAYER_TYPE>(kHelpType))) {
      Director::getInstance()->getRunningScene()->addChild(helper, kScreenZ);
    }
  });
  help->setPosition(bg.width - 60, bg.height - 205);
  _background->addChild(help, 10);

  // The callbacks hold only a weak reference, so they don't prolong the flag's life. A failed lock
  // means the layer was destroyed, and a false value means it has left the stage but may still be
  // in memory; either way this must not be touched.
  std::weak_ptr<bool> alive = _alive;
  MultifunctionControlManager::httpRequestTimeServer([this, alive] {
    // A late answer finds the screen closed and does nothing.
    const std::shared_ptr<bool> open = alive.lock();
    if (!open || !*open) return;
    // The flag is checked again inside because the reset's callback is a second point at which the
    // screen may have gone. If no server time is known, that callback doesn't run and the list
    // stays unbuilt until a refresh event.
    relics()->checkDailyReset([this, alive] {
      const std::shared_ptr<bool> stillOpen = alive.lock();
      if (stillOpen && *stillOpen) initView();
    });
  });
  _refreshListener =
      _eventDispatcher->addCustomEventListener(GhostRelicBossCell::kRefreshEvent, [this](EventCustom*) { initView(); });

  auto* listener = EventListenerTouchOneByOne::create();
  // Swallowing, together with returning true from onTouchBegan, keeps touches from reaching
  // whatever is drawn below the panel.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    _tap = true;
    _touchStart = touch->getLocation();
    if (_rewardTips) {
      Node* paper = _rewardTips->getChildByName("bSp");
      // The paper's bounding box is in the coordinates of its parent, _rewardTips, so the touch is
      // converted to that node's space first. A touch on the paper leaves it open; one elsewhere
      // closes it.
      if (!paper || !paper->getBoundingBox().containsPoint(_rewardTips->convertToNodeSpace(touch->getLocation()))) {
        removeRewardTips();
      }
    }
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    // Once the finger has been 10 or more away from its start the touch is no longer a tap, even
    // if it comes back before lifting.
    if (touch->getLocation().distance(_touchStart) >= kTapSlop) _tap = false;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    // Both ends of the touch must lie outside the panel area, so a drag out of the list or into it
    // doesn't close the screen.
    if (inPanelArea(touch->getLocation()) || inPanelArea(_touchStart)) return;
    // Removal can destroy this layer, so nothing may use its members afterwards.
    if (_tap) removeFromParent();
  };
  // Scene graph priority lets the buttons and other listeners drawn above this layer see a touch
  // first, and it ties the listener's life to the node.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void GhostRelicLayer::onEnter() { BaseLayer::onEnter(); }

void GhostRelicLayer::onExit()
{
  *_alive = false;
  if (_exitCallback) {
    // The callback is moved out and the member cleared before the call, so it runs at most once,
    // even if it leads back here or the layer exits again. A moved-from std::function has no
    // guaranteed state, hence the explicit null.
    std::function<void()> callback = std::move(_exitCallback);
    _exitCallback = nullptr;
    callback();
  }
  BaseLayer::onExit();
}

bool GhostRelicLayer::inPanelArea(const Vec2& point) const
{
  const Size win = Director::getInstance()->getWinSize();
  // In a window of 640 x 1136 this area runs from x 60 to 580 and from y 118 to 1018.
  return Rect(win.width / 2 - kPanelAreaWidth / 2, win.height / 2 - kPanelAreaHeight / 2, kPanelAreaWidth, kPanelAreaHeight)
      .containsPoint(point);
}

float GhostRelicLayer::contentHeight(int cells)
{
  // Four cells give 12 + 592 + 6 = 610. Three give 462, which is raised to the view's 542 so that
  // the rows still hang from the top of the view.
  const float height = 2 * kListTopMargin + (cells > 0 ? kRowStep * static_cast<float>(cells) + kListTopMargin : 0);
  return std::max(height, kListHeight);
}

// Rebuilds the list from nothing, so it can run again at any time after init has created the
// background. The scroll position is carried over, but the player's selection is not: it returns
// to the last open relic.
void GhostRelicLayer::initView()
{
  if (_list) {
    // The offset has to be read before the list is removed. The cells go with the list, so the
    // pointers in _cells are not to be used again until it has been cleared and refilled.
    _savedOffset = _list->getContentOffset();
    _list->removeFromParent();
    _list = nullptr;
  }
  // The reward paper hangs on the background, not on the list, so it would otherwise outlast the
  // cell it was opened from.
  removeRewardTips();
  const Size view(kListWidth, kListHeight);
  auto* container = Layer::create();
  container->setContentSize(view);
  _list = extension::ScrollView::create(view, container);
  _list->setName("GhostRelicList");
  _list->setDirection(extension::ScrollView::Direction::VERTICAL);
  _list->setDelegate(this);
  _list->setPosition(_background->getContentSize().width / 2 - kListWidth / 2, 252);
  _background->addChild(_list);
  _cells.clear();
  for (const auto& relic : relics()->getRelics()) {
    // Each cell is given a raw pointer to a relic the manager owns, and the manager's initData
    // destroys and recreates those objects.
    GhostRelicBossCell* cell = GhostRelicBossCell::create(
        relic.get(), _list, [this](GhostRelicBossCell* tapped) { select(tapped); },
        [this](GhostRelicBossCell* tapped, const Vec2& at) { showRewardTips(tapped, at); });
    if (!cell) continue;
    cell->setName("GhostRelicCell" + std::to_string(relic->id));
    container->addChild(cell);
    _cells.push_back(cell);
  }
  std::stable_sort(_cells.begin(), _cells.end(),
                   [](GhostRelicBossCell* a, GhostRelicBossCell* b) { return a->getRelic()->id < b->getRelic()->id; });
  const float height = contentHeight(static_cast<int>(_cells.size()));
  for (size_t i = 0; i < _cells.size(); ++i) {
    // The y axis points up, so rows are counted down from the content's top. With four cells the
    // height is 610 and the row tops are 604, 456, 308 and 160.
    const float top = height - kListTopMargin - kRowStep * static_cast<float>(i);
    _cells[i]->setPosition(kListWidth / 2, top - GhostRelicBossCell::kHeight / 2);
  }
  size_t selected = 0;
  for (size_t i = 0; i < _cells.size(); ++i) {
    // The last match wins, and index 0 remains when no relic is open. In that case a closed relic
    // is selected, and startRun turns it down.
    if (_cells[i]->getRelic()->isActivation != 0) selected = i;
  }
  if (!_cells.empty()) _cells[std::min(selected, _cells.size() - 1)]->setSelected(true);
  container->setContentSize(Size(kListWidth, height));
  _list->setContentSize(Size(kListWidth, height));
  float offset = 0;
  if (height > view.height) {
    // The view's height minus the content's height is the lowest offset, which shows the top of
    // the list; 0 shows the bottom. A saved offset below that limit comes from a longer list and
    // is dropped.
    const bool restore = _savedOffset.x != kUnsavedOffset && _savedOffset.y >= view.height - height;
    // Without a saved offset the selected row is brought to the top of the view. With six cells
    // (height 906) and index 2 selected: 542 - (906 - 296) = -68. Index 4 would give 228, which is
    // capped at 0 so the list doesn't scroll past its end.
    offset = restore ? _savedOffset.y
                     : std::min(view.height - (height - kRowStep * static_cast<float>(selected)), 0.0f);
  }
  _list->setContentOffset(Vec2(0, offset));
  refreshBottomNode();
}

void GhostRelicLayer::select(GhostRelicBossCell* cell)
{
  // Tapping the selected cell again changes nothing, which spares a rebuild of the lower part.
  if (cell->isSelected()) return;
  cell->setSelected(true);
  for (GhostRelicBossCell* other : _cells) {
    if (other->getRelic()->id != cell->getRelic()->id) other->setSelected(false);
  }
  refreshBottomNode();
}

GhostRelicBossCell* GhostRelicLayer::selectedCell() const
{
  for (GhostRelicBossCell* cell : _cells) {
    if (cell->isSelected()) return cell;
  }
  return nullptr;
}

void GhostRelicLayer::refreshBottomNode()
{
  if (_bottomNode) {
    _bottomNode->removeFromParent();
    _bottomNode = nullptr;
  }
  GhostRelicBossCell* cell = selectedCell();
  // With an empty list there is no selection, and the lower part, start button included, stays
  // absent.
  if (!cell) return;
  const Size size = _background->getContentSize();
  _bottomNode = Node::create();
  _bottomNode->setName("GhostRelicBottom");
  // The node takes the background's size and stays at its origin, so positions inside it are panel
  // coordinates.
  _bottomNode->setContentSize(size);
  _background->addChild(_bottomNode);
  Sprite* banner = Sprite::createWithSpriteFrameName("ui_ghostislandrelic_title.png");
  banner->setPosition(size.width / 2, 224);
  _bottomNode->addChild(banner);
  Label* caption = Label::createWithBMFont("font_title.fnt", text(kPanelTitleText));
  caption->setName("GhostRelicBottomTitle");
  caption->setColor(kLight);
  caption->setScale(0.66f);
  caption->setPosition(banner->getContentSize().width / 2, banner->getContentSize().height / 2);
  banner->addChild(caption);
  // dropShow is a list of sprite frame names separated by semicolons, and each name becomes one
  // icon.
  const std::vector<std::string> drops = GameController::split(cell->getRelic()->dropShow, ";");
  float x = firstIconX(size.width, drops.size());
  for (const std::string& frame : drops) {
    Sprite* icon = Sprite::createWithSpriteFrameName(frame);
    icon->setName("GhostRelicDrop");
    icon->setPosition(x, 145);
    _bottomNode->addChild(icon);
    x += kIconStep;
  }
  Label* runs = Label::createWithBMFont("font_text_content.fnt", formatted(kRunsLeftText, relics()->runsLeft()));
  runs->setName("GhostRelicRunsLeft");
  runs->setColor(kLight);
  runs->setScale(0.6f);
  runs->setPosition(size.width / 2, 80);
  _bottomNode->addChild(runs);
  Menu* start = pressableButton("ui_ghostislandrelic_btn_1.png", "GhostRelicStart", [this] { startRun(); });
  start->setPosition(size.width / 2, 30);
  _bottomNode->addChild(start);
}

void GhostRelicLayer::notice(int textId)
{
  if (TipsLayer* tips = TipsLayer::createSingle(text(textId), "", nullptr, "CENTER")) {
    tips->setName("GhostRelicNotice" + std::to_string(textId));
    tips->show();
  }
}

// Checks that the relic is open, that a run is left and that the bag has room, in that order, and
// shows a notice for the first that fails. Nothing is changed until all three pass.
void GhostRelicLayer::startRun()
{
  SoundController::PlaySoundWithType(kTapSound);
  GhostRelicBossCell* cell = selectedCell();
  if (!cell || cell->getRelic()->isActivation == 0) {
    notice(kNotOpenText);
    return;
  }
  GhostRelicManager* manager = relics();
  if (GhostRelicManager::kRunsPerDay - manager->playTimes < 1) {
    notice(kNoRunsText);
    return;
  }
  if (TetrisManager::getInstance()->getBagFreeSpace() < kLeastFreePlaces) {
    notice(kNoRoomText);
    return;
  }
  // A copy, so the settings below don't depend on the cell or on the manager's own relic object.
  const GhostRelicData relic = *cell->getRelic();
  GameController* game = GameController::getInstance();
  // The island's comic waits for the next landing, not this run's way home.
  game->setIsSpecialFloor(false);
  // Kept so that a failed save can put the mode and floor back.
  const int mode = game->getChooseVornMode();
  const int floor = game->getCurrentFloor();
  // The count and the run's settings in one transaction: a run is counted only when it starts.
  const SqlBatch run = game->collectWrites([game, &relic] {
    game->setEndlessDifficulty(relic.difficultId);
    game->setChooseVornMode(GhostRelicManager::kMode);
    game->setReachEndlessLandFloor(1);
    game->setCurrentFloor(1);
    game->setRevivalTimes(0);
    game->setIsKillBoss(false);
    game->setDailyDungeonStyleIndex(relic.styleId);
  });
  // The setters have already changed the game's values in memory, while their writes reach the
  // database only here, together with the raised count. On failure the same setters run again for
  // mode and floor, and the batch they yield is discarded because only the values in memory
  // matter.
  if (!manager->addPlayTimes(run)) {
    (void)game->collectWrites([game, mode, floor] {
      game->setChooseVornMode(mode);
      game->setCurrentFloor(floor);
    });
    cocos2d::log("relic ruins: the run could not be saved; it does not start");
    return;
  }
  // The floor is cleared only after the save has succeeded, so a refused start leaves the current
  // place standing.
  GameLogic::getInstance()->clearFloorObjects();
  MapManager::getInstance()->clearFloor();
  // The town is being left, as its own dungeon entries leave it.
  if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->setLeaving(true);
  if (!SceneRoute::goToLoading(SceneRoute::kEnterRun)) cocos2d::log("relic ruins: the run could not be started");
}

void GhostRelicLayer::showRewardTips(GhostRelicBossCell* cell, const Vec2& worldPosition)
{
  // One paper at a time: a second request is ignored until the first has been removed.
  if (_rewardTips || !cell) return;
  _rewardTips = Node::create();
  _rewardTips->setName("GhostRelicRewardTips");
  _background->addChild(_rewardTips, 999);
  Sprite* paper = Sprite::createWithSpriteFrameName("ui_ghostislandrelic_paper.png");
  // onTouchBegan finds the paper by this name to tell touches on it from touches beside it, so the
  // two strings must agree.
  paper->setName("bSp");
  const Size size = paper->getContentSize();
  // At the touch, kept inside the panel so that the whole paper shows.
  Vec2 at = _background->convertToNodeSpace(worldPosition);
  const float panelWidth = _background->getContentSize().width;
  // For a paper 300 wide on a panel 560 wide, x is held between 150 and 410. The inner max keeps
  // the upper bound from falling below the lower one when the paper is wider than the panel, a
  // case std::clamp does not define.
  at.x = std::clamp(at.x, size.width / 2, std::max(panelWidth - size.width / 2, size.width / 2));
  paper->setPosition(at);
  _rewardTips->addChild(paper);
  Label* title = Label::createWithBMFont("font_text_content.fnt", text(kTipsTitleText));
  title->setName("GhostRelicTipsTitle");
  title->setColor(kPaperText);
  title->setScale(0.733f);
  title->setPosition(size.width / 2, size.height - 34);
  paper->addChild(title);
  std::vector<std::pair<GoodsData*, int>> shown;
  EquipmentManager* goodsModel = EquipmentManager::getInstance();
  for (const std::string& entry : GameController::split(cell->getRelic()->firstPassReward, ";")) {
    // An entry is a goods id and a count, so "12,3;15,1" means three of goods 12 and one of goods
    // 15. Entries without a count are skipped.
    const std::vector<std::string> parts = GameController::split(entry, ",");
    if (parts.size() < 2) continue;
    const int goodsId = std::atoi(parts[0].c_str());
    const int count = std::atoi(parts[1].c_str());
    GoodsData* goods = goodsModel->createGoodsData(1, goodsId, true, false);
    if (!goods) continue;
    goods->changeHaveNum(count);
    goods->setGoldPoint(true);
    shown.emplace_back(goods, count);
  }
  // The goods are collected first because the row is centred on the number that could be created,
  // not on the number of entries.
  float x = firstIconX(size.width, shown.size());
  for (const auto& [goods, count] : shown) {
    GoodsView* view = GoodsView::create(goods, nullptr);
    if (!view) continue;
    view->setName("GhostRelicTipsGoods");
    view->setScale(0.9f);
    view->setPosition(x, 75);
    view->registerTouchListener();
    paper->addChild(view);
    const int kind = goods::idClass(goods->getGoodsId());
    // Only equipment gets a number drawn here, and only above one.
    if (kind != kItemClass && kind != kItemPlusClass && count > 1) {
      Label* amount = Label::createWithBMFont("font-gaming.fnt", std::to_string(count));
      amount->setName("GhostRelicTipsCount");
      amount->setScale(0.7f);
      amount->setAnchorPoint(Vec2(1, 0));
      amount->setPosition(34, -34);
      view->addChild(amount, 20);
    }
    x += kIconStep;
  }
}

void GhostRelicLayer::removeRewardTips()
{
  if (!_rewardTips) return;
  _rewardTips->removeFromParent();
  // Clearing the pointer is what allows showRewardTips to open a new paper.
  _rewardTips = nullptr;
}
