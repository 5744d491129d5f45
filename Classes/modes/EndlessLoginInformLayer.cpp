/*
 * Builds the entry board of the endless dungeon and the stage panel that opens over it.
 * refreshView rebuilds the board's content at the start and on each refresh event, while a stage
 * event carries the entry kind for which showSelectStageNode builds a panel. Which entries and
 * stages are open comes from GameController's progress, passed through EndlessRules. Board and
 * panel share touchStart and closeArmed: a touch beginning outside arms closing, a long move
 * disarms it, and the release closes. While a panel is open, the board ignores releases and the
 * back key closes the panel alone.
 */
#include "modes/EndlessLoginInformLayer.h"

#include "modes/DifficultBtnCell.h"
#include "modes/EndlessCell.h"
#include "state/GameController.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SoundController.h"

#include "cocos2d/extension/ScrollView.h"
#include "ui/BackKey.h"

USING_NS_CC;
using cocos2d::extension::ScrollView;
using cocos2d::extension::ScrollViewDelegate;

namespace {

constexpr int kClickSound = 140;
constexpr int kStoneZ = 10;
// How far the list's running offset moves on after an entry of each kind, whatever the height of
// the cell itself.
constexpr float kGoldPitch = 289;
constexpr float kEquipmentPitch = 304;
constexpr float kListPitch = 258;
// Loaded in init and removed again in the destructor.
constexpr const char* kSheets[] = {"ui_modeselect_sheet.plist", "ui_stageselect_sheet.plist", "ui_daily_sheet.plist"};
// Shared with other screens: added, never removed.
constexpr const char* kSymbolSheet = "general_ui_symbol.plist";
const Color3B kTicketColour(254, 238, 198);

// A scroll view whose list hangs from the top of its content: the list is placed at the content
// height and the view shows the top of the list.
void hangFromTop(ScrollView* view, Node* list, float width, float used, float viewHeight)
{
  list->setContentSize(Size(width, used));
  // Never less than the view, so a short list still starts at the top: 536 used in a view of 727
  // gives a height of 727.
  const float height = std::max(used, viewHeight);
  list->setPosition(0, height);
  view->setContentSize(Size(width, height));
  // Offset 0 shows the bottom of the content, so a longer list is shifted down to show its top:
  // 1129 used in a view of 727 gives -402.
  if (used > viewHeight) view->setContentOffset(Vec2(0, viewHeight - used), false);
}

// The view starts out empty in size terms; callers fill the list first and then call hangFromTop,
// which sets the content height and the list's position.
ScrollView* verticalView(const Size& size, Node* list, ScrollViewDelegate* delegate)
{
  ScrollView* view = ScrollView::create(size);
  view->setDirection(ScrollView::Direction::VERTICAL);
  view->setAnchorPoint(Vec2::ZERO);
  view->setDelegate(delegate);
  view->addChild(list);
  return view;
}

}  // namespace

// Returns an autoreleased layer, or null when allocation or init fails.
EndlessLoginInformLayer* EndlessLoginInformLayer::create()
{
  auto* layer = new (std::nothrow) EndlessLoginInformLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

EndlessLoginInformLayer::~EndlessLoginInformLayer()
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
  // Custom listeners are not bound to a node, so they must be removed by hand; left registered,
  // their callbacks would use this layer after its end. The touch listener is tied to the layer
  // and goes with it.
  if (refreshListener) _eventDispatcher->removeEventListener(refreshListener);
  if (stageListener) _eventDispatcher->removeEventListener(stageListener);
}

bool EndlessLoginInformLayer::init()
{
  if (!Layer::init()) return false;
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSymbolSheet);
  setName(kName);
  SoundController::PlaySoundWithType(kClickSound);
  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = CC_CALLBACK_2(EndlessLoginInformLayer::onTouchBegan, this);
  touches->onTouchMoved = CC_CALLBACK_2(EndlessLoginInformLayer::onTouchMoved, this);
  touches->onTouchEnded = CC_CALLBACK_2(EndlessLoginInformLayer::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  BackKey::bind(this, [this] { onBackKey(); });

  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
  board = Sprite::createWithSpriteFrameName("ui_daily_wood.png");
  board->setPosition(win.width / 2, win.height / 2);
  addChild(board);
  refreshView();

  refreshListener = _eventDispatcher->addCustomEventListener(EndlessCell::kRefreshEvent,
                                                             [this](EventCustom*) { refreshView(); });
  stageListener = _eventDispatcher->addCustomEventListener(EndlessCell::kStageEvent, [this](EventCustom* event) {
    // The event carries a pointer to the entry kind as an int; an event without one is ignored.
    if (const auto* kind = static_cast<const int*>(event->getUserData())) {
      showSelectStageNode(static_cast<ENDLESS_CELL_TYPE>(*kind));
    }
  });

  board->setScale(0.01f);
  // The board pops in over 0.4 seconds, and the guide waits until it stands at full size.
  board->runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f), ScaleTo::create(0.1f, 0.95f),
                                    ScaleTo::create(0.1f, 1.0f), CallFunc::create([this] { showGuide(); }), nullptr));
  return true;
}

void EndlessLoginInformLayer::showGuide()
{
  if (GameController::getInstance()->getUnlockDailyDuplicate()) GuideHooks::showNoviceGuide(kGuideId, Vec2::ZERO);
}

// Can be called at any time after the board exists. The stage panel hangs on the layer, not on the
// board, so an open one survives the rebuild.
void EndlessLoginInformLayer::refreshView()
{
  if (!board) return;
  // Destroys the old list, its entries and the ticket label, so pointers taken from the getters
  // before a refresh are no longer valid.
  board->removeAllChildrenWithCleanup(true);
  listView = nullptr;
  const Size boardSize = board->getContentSize();
  const float b = boardSize.width;
  Sprite* stone = Sprite::createWithSpriteFrameName("ui_daily_stone.png");
  stone->setPosition(boardSize.width / 2, boardSize.height / 2);
  // At z 10 the stone, with the caption and ticket count on it, is drawn over the list and its
  // edge covers.
  board->addChild(stone, kStoneZ);

  listContainer = Layer::create();
  listContainer->setContentSize(Size(kListWidth, kListHeight));
  listView = verticalView(Size(kListWidth, kListHeight), listContainer, this);
  listView->setPosition(59, 212);
  board->addChild(listView);

  GameController* game = GameController::getInstance();
  const long long now = MyUtil::getCurrentTimeLong();
  // Depth below the top of the list; it starts with a margin of 20 and ends up as the height used.
  float y = 20;
  auto append = [&](ENDLESS_CELL_TYPE type, float pitch) {
    EndlessCell* cell = EndlessCell::create(type);
    // The cast gives both returns the same type, which the lambda's deduced return type requires.
    // A cell that could not be made leaves no gap, as y has not moved yet.
    if (!cell) return static_cast<EndlessCell*>(nullptr);
    // Negative because the list's origin is placed at the top of the content and entries hang
    // below it.
    cell->setPosition(kListWidth / 2, -(y + cell->getContentSize().height / 2));
    listContainer->addChild(cell);
    y += pitch;
    return cell;
  };
  // Timed entries are listed only inside their window of 10800 seconds: started at 1000, one is
  // still there at 11799 and gone from a rebuild at 11800.
  if (EndlessRules::secondsLeft(game->getEndlessGoldTime(), now) > 0) append(ENDLESS_CELL_GOLD, kGoldPitch);
  if (EndlessRules::secondsLeft(game->getEndlessEquipmentTime(), now) > 0) {
    append(ENDLESS_CELL_EQUIPMENT, kEquipmentPitch);
  }
  append(ENDLESS_CELL_NORMAL, kListPitch);
  if (EndlessCell* hard = append(ENDLESS_CELL_HARD, kListPitch)) {
    Sprite* cover = Sprite::createWithSpriteFrameName("ui_modeselect_banner_mode_cover.png");
    cover->setTag(EndlessCell::kCoverTag);
    cover->setPosition(hard->getContentSize().width / 2, hard->getContentSize().height / 2);
    // The hard entry is listed even while locked; the cover marks it until the best stage reaches
    // 40.
    cover->setVisible(!EndlessRules::hardListOpen(game->getEndlessAchievementsDifficulty()));
    hard->addChild(cover);
  }
  // Without timed entries y is 20 + 258 + 258 = 536 and the list needs no scrolling; with both it
  // is 1129.
  hangFromTop(listView, listContainer, kListWidth, y, kListHeight);

  // Both strips are added after the list at the same z, so entries scroll beneath them at the top
  // and bottom edges.
  Sprite* upper = Sprite::create("ui_daily_occlusion_01.png");
  upper->setAnchorPoint(Vec2::ZERO);
  upper->setPosition(71, 905);
  board->addChild(upper);
  Sprite* lower = Sprite::create("ui_daily_occlusion_02.png");
  lower->setAnchorPoint(Vec2::ZERO);
  lower->setPosition(71, 212);
  board->addChild(lower);

  auto* caption = Label::createWithBMFont("font_text_content.fnt",
                                          LocalString::getLocalString(std::to_string(kTicketText)));
  caption->setColor(kTicketColour);
  caption->setPosition(b / 2 - 50, 144);
  stone->addChild(caption);
  Sprite* icon = Sprite::createWithSpriteFrameName("symbol_gaming_daily.png");
  const float i = icon->getContentSize().width;
  // The icon's left edge lies on the board's middle, and the count starts 10 to the right of its
  // right edge.
  icon->setPosition(b / 2 + i / 2, 144);
  stone->addChild(icon);
  ticketLabel = Label::createWithBMFont("font_text_content.fnt", StringUtils::format("%d", game->getEndlessScore()));
  ticketLabel->setAnchorPoint(Vec2(0, 0.5f));
  ticketLabel->setColor(kTicketColour);
  ticketLabel->setPosition(b / 2 + i + 10, 144);
  stone->addChild(ticketLabel);
}

// Entries share one z order, so the children keep the order in which refreshView added them. The
// pointers are not owned and last until the next refresh.
std::vector<Node*> EndlessLoginInformLayer::getEntries() const
{
  std::vector<Node*> entries;
  if (!listContainer) return entries;
  for (Node* child : listContainer->getChildren()) entries.push_back(child);
  return entries;
}

void EndlessLoginInformLayer::showSelectStageNode(ENDLESS_CELL_TYPE type)
{
  // One panel at most: an open one is removed before the next is built.
  if (stageNode) {
    stageNode->removeFromParent();
    stageNode = nullptr;
  }
  const Size win = Director::getInstance()->getWinSize();
  stageView = nullptr;
  stageRows = nullptr;
  stageNode = Node::create();
  stageNode->setName(kStagePanelName);
  // Drawn above the board, so the panel's touch listener is asked before the layer's own and
  // swallows the touch.
  addChild(stageNode, kZOrder);
  stageBackground = Sprite::createWithSpriteFrameName("ui_stageselect_bg_01.png");
  stageBackground->setPosition(win.width / 2, win.height / 2);
  stageNode->addChild(stageBackground);
  const Vec2 at = stageBackground->getPosition();
  const Size size = stageBackground->getContentSize();

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this, size](Touch* touch, Event*) {
    touchStart = touch->getLocation();
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!Rect(71, 169, size.width, size.height).containsPoint(p)) closeArmed = true;
    return true;
  };
  touches->onTouchMoved = [this](Touch* touch, Event*) {
    // A move of kTapSlop or more counts as a drag and no longer closes.
    if (touchStart.distance(touch->getLocation()) >= EndlessCell::kTapSlop) closeArmed = false;
  };
  touches->onTouchEnded = [this, at, size](Touch* touch, Event*) {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    const Rect own(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
    if (closeArmed && !own.containsPoint(p) && stageNode) {
      // closeArmed stays set: a later touch that ends outside the board closes the screen too.
      Node* panel = stageNode;
      // The members are cleared before the removal that destroys the nodes they point to.
      // stageNode also tells the board's touch handler and the back key whether a panel is open.
      stageNode = nullptr;
      stageView = nullptr;
      stageRows = nullptr;
      panel->removeFromParent();
    }
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, stageNode);

  const bool chinese = GameController::getLanguage() == 1;
  const bool hard = type == ENDLESS_CELL_HARD;
  const char* iconName = hard ? (chinese ? "ui_modeselect_icon_nightmare_ban.png" : "ui_stageselect_icon_hard.png")
                              : (chinese ? "ui_modeselect_icon_normal_ban.png" : "ui_stageselect_icon_normal.png");
  Sprite* icon = Sprite::createWithSpriteFrameName(iconName);
  icon->setPosition(at.x + 140, at.y + size.height / 2 - 170);
  stageNode->addChild(icon, kZOrder);

  GameController* game = GameController::getInstance();
  // Normal stages depend on the unlocked difficulty and the deepest floor in it, hard stages on
  // the best endless stage.
  const int open = EndlessRules::openNormalStages(game->getUnlockDifficulty(1),
                                                  game->getMaxFloor(1, game->getUnlockDifficulty(1)));
  const int best = game->getEndlessAchievementsDifficulty();

  auto* rows = Layer::create();
  stageRows = rows;
  rows->setContentSize(Size(size.width, kStageViewHeight));
  stageView = verticalView(Size(size.width, kStageViewHeight), rows, this);
  stageView->setPosition(0, 62);
  stageBackground->addChild(stageView);

  // Rows are placed by their centre, so the first one lies at 5 + 31.5 = 36.5.
  float y = 5 + kRowPitch / 2;
  // Other entry kinds, and the hard list while it is locked, give a panel without rows.
  const bool listed = type == ENDLESS_CELL_NORMAL || (hard && EndlessRules::hardListOpen(best));
  if (listed) {
    const int openRows = hard ? EndlessRules::openHardStages(best) : open;
    // Hard rows continue the numbering: the first row of the hard list is stage 40 + 1 = 41.
    const int first = hard ? EndlessRules::kStagesPerList : 0;
    for (int k = 1; k <= EndlessRules::kStagesPerList; ++k) {
      Node* row = nullptr;
      // The list has 40 rows whatever the progress; those past the open count are plain sprites
      // without a stage button.
      if (k <= openRows) {
        row = DifficultBtnCell::create(first + k);
      } else {
        row = Sprite::createWithSpriteFrameName("ui_stageselect_btn_unknownstage.png");
      }
      row->setPosition(size.width / 2, -y);
      rows->addChild(row);
      y += kRowPitch;
    }
  }
  // A full list uses 36.5 + 40 * 63 = 2556.5, so the view of 650 opens at an offset of -1906.5.
  hangFromTop(stageView, rows, size.width, y, kStageViewHeight);
}

bool EndlessLoginInformLayer::onTouchBegan(Touch* touch, Event*)
{
  touchStart = touch->getLocation();
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 p = convertToNodeSpace(touch->getLocation());
  if (!Rect(win.width / 2 - 299, win.height / 2 - 424, 518, 911).containsPoint(p)) closeArmed = true;
  // Claims touches inside the board too, so that none reach the screen below.
  return true;
}

void EndlessLoginInformLayer::onTouchMoved(Touch* touch, Event*)
{
  if (touchStart.distance(touch->getLocation()) >= EndlessCell::kTapSlop) closeArmed = false;
}

void EndlessLoginInformLayer::onTouchEnded(Touch* touch, Event*)
{
  // With a panel open, the release belongs to the panel.
  if (!closeArmed || !board || stageNode) return;
  const Vec2 p = convertToNodeSpace(touch->getLocation());
  const Vec2 at = board->getPosition();
  const Size size = board->getContentSize();
  if (Rect(at.x + 61 - size.width / 2, at.y + 75 - size.height / 2, 518, 911).containsPoint(p)) return;
  closeArmed = false;
  shrinkAway();
}

// The layer is removed only after the board has shrunk for 0.2 seconds; removing it at once would
// cut the animation off.
void EndlessLoginInformLayer::shrinkAway()
{
  board->runAction(Sequence::create(ScaleTo::create(0.2f, 0), CallFunc::create([this] { removeFromParent(); }),
                                    nullptr));
}

void EndlessLoginInformLayer::onBackKey()
{
  // The stage panel over the board closes first, as a tap outside it does.
  if (stageNode) {
    Node* panel = stageNode;
    stageNode = nullptr;
    stageView = nullptr;
    stageRows = nullptr;
    panel->removeFromParent();
    return;
  }
  if (board) shrinkAway();
}
