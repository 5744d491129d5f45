/*
 * Draws a panel over the dimmed window and fills it in stages. init builds the frame, title and
 * help button, then asks GhostVornManager for the day's data; the answer adds the mode header, the
 * level list and the bottom row. The manager is the shared state: levels, cost and entries are
 * read from it on redraw, so a new mode must reach it before the list is rebuilt. A paid refresh
 * repeats the same request, while a challenge sends the raised play count to the server and starts
 * the run in the answer. Leaving the scene silences late data answers and fires the close
 * callback.
 */
#include "ghost/GhostManorLayer.h"

#include "data/HeaderStringConstants.h"
#include "dungeon/model/MapManager.h"
#include "ghost/GhostBossCell.h"
#include "ghost/GhostRewardPreviewLayer.h"
#include "ghost/GhostVornManager.h"
#include "shop/IapShopLayer.h"
#include "state/GameController.h"
#include "town/TownsRootLayer.h"
#include "ui/HelperLayer.h"
#include "ui/LocalString.h"
#include "ui/SceneRoute.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include "cocos2d/ui/Scale9Sprite.h"

#include <algorithm>
#include <cstdio>

USING_NS_CC;

namespace {

constexpr int kTapSound = 140;
// The bottom row has two columns, one this far left of the panel's middle and one this far right:
// a panel 500 wide puts them at x 140 and 360.
constexpr float kRaise = 40;
constexpr float kColumnShift = 110;
const Color3B kLight(252, 255, 239);
const Color3B kOption(211, 219, 183);

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// Fills a localized text that holds one integer placeholder, the only argument passed here. The
// buffer takes 127 bytes plus the terminator, and a longer result is cut off there.
std::string formatted(int id, int value)
{
  char line[128];
  std::snprintf(line, sizeof(line), text(id).c_str(), value);
  return line;
}

GhostVornManager* manager() { return GhostVornManager::getInstance(); }

}  // namespace

// The layer is handed to the autorelease pool only after init succeeded. A failed init deletes it
// at once and gives the caller null.
GhostManorLayer* GhostManorLayer::create(std::function<void()> closeCallback)
{
  auto* layer = new (std::nothrow) GhostManorLayer(std::move(closeCallback));
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// The sheets are loaded here, before init runs, because init creates its sprites by frame name and
// needs the frames in the cache.
GhostManorLayer::GhostManorLayer(std::function<void()> closeCallback) : _closeCallback(std::move(closeCallback)) { loadSheets(); }

void GhostManorLayer::loadSheets()
{
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("ghostisland_ui.plist");
  frames->addSpriteFramesWithFile("ghostisland_btn.plist");
  frames->addSpriteFramesWithFile("ui_tips.plist");
  frames->addSpriteFramesWithFile("general_ui_symbol.plist");
  frames->addSpriteFramesWithFile("general_icon_monster.plist");
}

// Only the two ghost island sheets leave the frame cache. The tips, symbol and monster sheets that
// loadSheets also added stay loaded.
GhostManorLayer::~GhostManorLayer()
{
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  frames->removeSpriteFramesFromFile("ghostisland_ui.plist");
  frames->removeSpriteFramesFromFile("ghostisland_btn.plist");
}

bool GhostManorLayer::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "GhostManorLayer";
  const Size win = Director::getInstance()->getWinSize();
  // The cover is as large as the window, with an alpha of 170 out of 255, so the scene behind
  // stays faintly visible.
  addChild(LayerColor::create(Color4B(30, 30, 30, 170), win.width, win.height));
  _panel = Sprite::createWithSpriteFrameName("ui_ghostisland_bg_2.png");
  _panel->setName("GhostManorPanel");
  _panel->setPosition(win.width / 2, win.height / 2 + kRaise);
  addChild(_panel);
  const Size panel = _panel->getContentSize();
  Label* title = Label::createWithBMFont("font_title.fnt", text(kTitleText));
  title->setName("GhostManorTitle");
  title->setColor(kLight);
  title->setScale(1.2f);
  title->setPosition(panel.width / 2, panel.height - 261);
  _panel->addChild(title);
  Sprite* help = Sprite::createWithSpriteFrameName("ui_btn_help.png");
  Sprite* helpPressed = Sprite::createWithSpriteFrameName("ui_btn_help.png");
  helpPressed->setScale(1.1f);
  helpPressed->setAnchorPoint(Vec2::ZERO);
  // The pressed picture is 1.1 times as large and placed by its lower left corner. Moving it back
  // by 5 percent of the size keeps it centred: for a width of 100 it spans -5 to 105.
  helpPressed->setPosition(-help->getContentSize().width * 0.05f, -help->getContentSize().height * 0.05f);
  auto* helpItem = MenuItemSprite::create(help, helpPressed, [](Ref*) {
    SoundController::PlaySoundWithType(kTapSound);
    if (HelperLayer* helper = HelperLayer::create(static_cast<HELPER_LAYER_TYPE>(kHelpType))) {
      // The helper goes into the running scene and not into the panel, so its z order counts
      // against the scene's children and it covers this layer.
      Director::getInstance()->getRunningScene()->addChild(helper, kScreenZ);
    }
  });
  helpItem->setName("GhostManorHelp");
  Menu* helpMenu = Menu::createWithItem(helpItem);
  helpMenu->setPosition(panel.width - 110, panel.height - 304);
  _panel->addChild(helpMenu, 10);
  // This must come after _panel is set, because the answer hangs the header, list and bottom nodes
  // on it.
  initGhostView();
  auto* listener = EventListenerTouchOneByOne::create();
  // Claiming and swallowing each touch keeps it from listeners beneath the manor. The menus are
  // drawn above the layer, so they are offered a touch first.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    _tap = true;
    _touchStart = touch->getLocation();
    return true;
  };
  listener->onTouchMoved = [this](Touch* touch, Event*) {
    // Once a finger has strayed 10 units or more from its start the touch stays a drag, even if it
    // returns to where it began.
    if (touch->getLocation().distance(_touchStart) >= kTapSlop) _tap = false;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    if (_tap) {
      // A tap that reaches the layer itself, and so hit no button, folds the drop-down.
      _open = false;
      refreshDifficultyNode();
    }
    // Both ends of the tap must lie outside the panel area, so a touch that starts or ends on the
    // panel never closes it. Removal comes last because it can destroy the layer.
    if (_tap && !inPanelArea(_touchStart) && !inPanelArea(touch->getLocation())) removeFromParent();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void GhostManorLayer::onEnter() { Node::onEnter(); }

void GhostManorLayer::onExit()
{
  *_alive = false;
  // The callback is moved out and the member cleared before the call, so it runs at most once,
  // even if it leads back into this layer.
  if (_closeCallback) {
    std::function<void()> callback = std::move(_closeCallback);
    _closeCallback = nullptr;
    callback();
  }
  Node::onExit();
}

// Tests a fixed 520 x 900 area centred on the window, not the sprite's own bounds, which sit 40
// higher. In a 640 x 1136 window it covers x 60 to 580 and y 118 to 1018.
bool GhostManorLayer::inPanelArea(const Vec2& point) const
{
  const Size win = Director::getInstance()->getWinSize();
  return Rect(win.width / 2 - kPanelAreaWidth / 2, win.height / 2 - kPanelAreaHeight / 2, kPanelAreaWidth, kPanelAreaHeight)
      .containsPoint(point);
}

// Requests the day's bosses and draws everything that depends on them in the answer. init calls it
// once and confirmRefresh again after a purchase, so each step in the answer has to cope with
// nodes that already exist.
void GhostManorLayer::initGhostView()
{
  std::weak_ptr<bool> alive = _alive;
  manager()->createGhostBoss([this, alive] {
    // A late answer finds the manor closed and does nothing.
    const std::shared_ptr<bool> open = alive.lock();
    // The two checks cover different cases: lock gives null once the layer is destroyed, while the
    // flag is false when the layer has left the scene but something still holds it.
    if (!open || !*open) return;
    _answered = true;
    // The mode goes to the manager first, since the list below is drawn from the manager's levels.
    setDifficultyMode(_difficultyMode);
    refreshDifficultyNode();
    refreshContentView();
    refreshBottomBtn();
  });
}

// Keeps the layer's copy and the manager's mode in step. It redraws nothing, so callers refresh
// the header and list themselves.
void GhostManorLayer::setDifficultyMode(int mode)
{
  _difficultyMode = mode;
  manager()->changeDifficulty(mode);
}

// Builds the header and its drop-down on the first call after the answer. Later calls only show or
// hide the drop-down according to _open and renew the label, so callers set _open first.
void GhostManorLayer::refreshDifficultyNode()
{
  // No header before the day's counters are known: an option would apply a mode without them.
  if (!_answered) return;
  const Size panel = _panel->getContentSize();
  if (!_headerNode) {
    _headerNode = Node::create();
    _headerNode->setName("GhostManorHeader");
    _headerNode->setPosition(panel.width / 2, panel.height - 212);
    _panel->addChild(_headerNode, 20);
    auto* header = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_ghostisland_bg_3.png"), nullptr, [this](Ref*) {
      SoundController::PlaySoundWithType(kTapSound);
      // The header button only opens the list. Choosing an option or tapping beside the buttons
      // closes it.
      _open = true;
      refreshDifficultyNode();
    });
    header->setName("GhostManorHeaderButton");
    _headerLabel = Label::createWithBMFont("font_text_content.fnt", "");
    _headerLabel->setName("GhostManorHeaderLabel");
    _headerLabel->setColor(kOption);
    _headerLabel->setPosition(header->getContentSize().width / 2, header->getContentSize().height / 2);
    header->addChild(_headerLabel);
    Menu* menu = Menu::createWithItem(header);
    menu->setPosition(Vec2::ZERO);
    _headerNode->addChild(menu);

    const Size option = Sprite::createWithSpriteFrameName("ui_ghostisland_bg_3.png")->getContentSize();
    auto* frame = ui::Scale9Sprite::createWithSpriteFrameName("ui_ghostisland_bg_3.png", Rect(10, 10, option.width - 20, option.height - 20));
    // There is room for three options and a margin of 8 on each side, hence the 16 added to both
    // width and height.
    frame->setContentSize(Size(option.width + 16, option.height * 3 + 16));
    // With its anchor at the top centre, the frame hangs down from the lower edge of the header
    // button.
    frame->setAnchorPoint(Vec2(0.5f, 1));
    frame->setPosition(0, -option.height / 2);
    _dropDownNode = frame;
    _dropDownNode->setName("GhostManorDropDown");
    _headerNode->addChild(_dropDownNode);
    Menu* options = Menu::create();
    options->setPosition(Vec2::ZERO);
    // m is the mode number itself, 1 to 3. Its text sits at index m - 1.
    for (int m = 1; m <= 3; ++m) {
      auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_ghostisland_bg_3.png"), nullptr, [this, m](Ref*) {
        SoundController::PlaySoundWithType(kTapSound);
        _open = false;
        _difficultyMode = m;
        setDifficultyMode(m);
        refreshDifficultyNode();
        refreshContentView();
      });
      item->setName("GhostManorMode" + std::to_string(m));
      // Options are stacked from the top by their centres. With an option height of 40 the frame
      // is 136 high, and the centres fall at 108, 68 and 28, which leaves 8 below the last one.
      item->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height - 8 - option.height * (m - 0.5f));
      Label* label = Label::createWithBMFont("font_text_content.fnt", text(kModeTexts[m - 1]));
      label->setColor(kOption);
      label->setPosition(option.width / 2, option.height / 2);
      item->addChild(label);
      options->addChild(item);
    }
    frame->addChild(options);
  }
  _dropDownNode->setVisible(_open);
  refreshDifficultyLabel();
}

void GhostManorLayer::refreshDifficultyLabel()
{
  if (!_headerLabel) return;
  // The clamp keeps the index within the three texts whatever mode is stored: 0 gives index 0, 3
  // gives 2 and 5 also gives 2.
  const int index = std::clamp(_difficultyMode, 1, 3) - 1;
  _headerLabel->setString(text(kModeTexts[index]));
}

// Rebuilds the list from scratch, or shows a single notice when no entries are left. The container
// node is kept and only its children are replaced.
void GhostManorLayer::refreshContentView()
{
  if (!_contentNode) {
    _contentNode = Node::create();
    _contentNode->setName("GhostManorContent");
    _contentNode->setPosition(88, 122);
    _panel->addChild(_contentNode);
  } else {
    _contentNode->removeAllChildren();
  }
  // The old scroll view went with the removed children, so the pointer is cleared before the early
  // return below. getScrollView therefore gives null while the notice is shown.
  _scrollView = nullptr;
  GhostVornManager* ghosts = manager();
  if (ghosts->remainingEntries() <= 0) {
    Label* none = Label::createWithBMFont("font_text_content.fnt", text(kNoEntriesText), TextHAlignment::CENTER, 220);
    none->setName("GhostManorNoEntries");
    none->setPosition(241, 281);
    _contentNode->addChild(none);
    return;
  }
  const Size view(482, 562);
  // The container is never lower than the view. Three levels need 420 and get 562, while five
  // levels get 700.
  const float height = std::max(kRowHeight * static_cast<float>(ghosts->getLevels().size()), view.height);
  auto* container = Node::create();
  container->setContentSize(Size(view.width, height));
  _scrollView = extension::ScrollView::create(view, container);
  _scrollView->setName("GhostManorList");
  _scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scrollView->setDelegate(this);
  _contentNode->addChild(_scrollView);
  float top = height;
  for (const auto& level : ghosts->getLevels()) {
    // The row's callback keeps its own copy of the level, so a later preview does not depend on
    // the manager's list staying unchanged.
    const GhostVornData shown = *level;
    GhostBossCell* cell = GhostBossCell::create(shown, [this, shown] { showPreview(shown); }, _scrollView);
    // A cell that could not be created is skipped before top moves, so it leaves no gap in the
    // list.
    if (!cell) continue;
    // Rows are placed by their lower edge, from the top down: with five levels the first is at 560
    // and the last at 0.
    top -= kRowHeight;
    cell->setName("GhostBossCell" + std::to_string(shown.level));
    cell->setPosition(0, top);
    container->addChild(cell);
  }
  _scrollView->setContentSize(Size(view.width, height));
  // The offset brings the container's top edge to the view's top, so the list opens at its first
  // row. Five levels give 562 - 700 = -138, and a list that fits gives 0.
  _scrollView->setContentOffset(Vec2(0, view.height - height));
}

void GhostManorLayer::showPreview(const GhostVornData& level)
{
  if (GhostRewardPreviewLayer* preview = GhostRewardPreviewLayer::create(manager()->previewList(level))) {
    preview->setName("GhostRewardPreview");
    Director::getInstance()->getRunningScene()->addChild(preview, kScreenZ);
  }
}

// Builds a menu with one button whose pressed picture grows around its centre, as the help
// button's does. The caller positions the menu, and the button stays centred on that point.
Menu* GhostManorLayer::makeButton(const char* frame, const char* disabledFrame, const char* name, std::function<void()> onPress)
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frame);
  Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setScale(1.1f);
  pressed->setAnchorPoint(Vec2::ZERO);
  pressed->setPosition(-normal->getContentSize().width * 0.05f, -normal->getContentSize().height * 0.05f);
  auto* item = MenuItemSprite::create(normal, pressed, Sprite::createWithSpriteFrameName(disabledFrame),
                                      [onPress](Ref*) { onPress(); });
  item->setName(name);
  Menu* menu = Menu::createWithItem(item);
  menu->setPosition(Vec2::ZERO);
  return menu;
}

// Redraws the price, the entries left and both buttons. It runs after each data answer but not
// after a mode change, which renews only the header and the list.
void GhostManorLayer::refreshBottomBtn()
{
  if (!_bottomNode) {
    _bottomNode = Node::create();
    _bottomNode->setName("GhostManorBottom");
    _panel->addChild(_bottomNode);
  } else {
    _bottomNode->removeAllChildren();
  }
  GhostVornManager* ghosts = manager();
  const float w = _panel->getContentSize().width;
  const float refreshX = w / 2 - kColumnShift;
  const float challengeX = w / 2 + kColumnShift;
  const int cost = ghosts->refreshCost();
  const bool open = ghosts->remainingEntries() > 0;
  Sprite* diamond = Sprite::createWithSpriteFrameName("symbol_gaming_diamond.png");
  // The diamond ends and the price begins at the same x, so the pair meets at the column's middle
  // however many digits the price has.
  diamond->setAnchorPoint(Vec2(1, 0.5f));
  diamond->setPosition(refreshX, 102);
  _bottomNode->addChild(diamond);
  Label* price = Label::createWithBMFont("font_title.fnt", std::to_string(cost));
  price->setName("GhostManorCost");
  price->setScale(0.65f);
  price->setAnchorPoint(Vec2(0, 0.5f));
  price->setPosition(refreshX, 102);
  _bottomNode->addChild(price);
  Label* entries = Label::createWithBMFont("font_title.fnt", formatted(kEntriesText, ghosts->remainingEntries()));
  entries->setName("GhostManorEntries");
  entries->setColor(kLight);
  entries->setScale(0.7f);
  entries->setPosition(challengeX, 102);
  _bottomNode->addChild(entries);
  // The cost is captured when the button is built, so the question, the diamond check and the
  // purchase all use the number drawn on the panel.
  Menu* refresh = makeButton("ui_ghostisland_btn_refresh.png", "ui_ghostisland_btn_refresh_grey.png", "GhostManorRefresh", [this, cost] {
    SoundController::PlaySoundWithType(kTapSound);
    TipsLayer* ask = TipsLayer::createNormal(formatted(kRefreshText, cost), "", [this, cost] { confirmRefresh(cost); },
                                             [] {}, "CENTER");
    if (ask) {
      ask->setName("GhostManorRefreshQuestion");
      ask->show();
    }
  });
  refresh->setPosition(refreshX, 67);
  _bottomNode->addChild(refresh);
  Menu* start = makeButton("ui_ghostisland_btn_challenge.png", "ui_ghostisland_btn_challenge_grey.png", "GhostManorChallenge", [this] {
    SoundController::PlaySoundWithType(kTapSound);
    challenge();
  });
  start->setPosition(challengeX, 67);
  _bottomNode->addChild(start);
  // Both buttons depend on the entries: at 0 the refresh is greyed out as well as the challenge.
  for (Menu* menu : {refresh, start}) {
    for (Node* item : menu->getChildren()) static_cast<MenuItem*>(item)->setEnabled(open);
  }
}

// Checks the diamonds, buys the refresh and asks for the data again. Too few diamonds lead to a
// question that can open the shop, and nothing is bought.
void GhostManorLayer::confirmRefresh(int cost)
{
  GameController* game = GameController::getInstance();
  // Only the size of the cost counts here, so -50 and 50 both need 50 diamonds.
  if (game->getDiamond(kSaveDatabaseName) < std::abs(cost)) {
    TipsLayer* shop = TipsLayer::createNormal(text(kNoDiamondsText), "", [] {
      if (IapShopLayer* iap = IapShopLayer::create()) Director::getInstance()->getRunningScene()->addChild(iap, kShopZ);
    }, nullptr, "CENTER");
    if (shop) {
      shop->setName("GhostManorNoDiamonds");
      shop->show();
    }
    return;
  }
  // If the purchase is refused, the panel stays as it is and no new request is sent.
  if (!manager()->buyRefresh(cost)) return;
  setDifficultyMode(_difficultyMode);
  initGhostView();
}

void GhostManorLayer::challenge()
{
  // The raised count is only computed here: with 2 plays made, 3 is sent. playTimes itself changes
  // in the answer, so the panel's count does not run ahead of it.
  const int entries = manager()->playTimes + 1;
  // The run starts only once the server took the count; it refers to no view.
  WebRequestController::getInstance()->setPlayerKeyValue(GhostVornManager::kPlayKey, std::to_string(entries), [entries] {
    GameController* game = GameController::getInstance();
    // The island's comic waits for the next landing, not this run's way home.
    game->setIsSpecialFloor(false);
    MapManager::getInstance()->clearFloor();
    game->setChooseVornMode(GhostVornManager::kMode);
    // The mode and first level must be in place before goToLoading opens the next scene.
    game->setCurrentFloor(GhostVornManager::kFirstLevel);
    // The town is being left, as its own dungeon entries leave it.
    if (TownsRootLayer* town = TownsRootLayer::getInstance()) {
      town->setLeaving(true);
    } else {
      cocos2d::log("ghost island: the town root layer was not found");
    }
    if (!SceneRoute::goToLoading(SceneRoute::kEnterRun)) cocos2d::log("ghost island: the run could not be started");
    GhostVornManager* ghosts = manager();
    // The value stored is the one that was sent, not a fresh increment, so both counts agree. This
    // happens even if the loading scene did not open.
    ghosts->playTimes = entries;
    if (!ghosts->saveState()) cocos2d::log("ghost island: the entry count was not saved");
  });
}
