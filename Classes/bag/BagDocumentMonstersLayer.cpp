/*
 * Shows the monsters of one difficulty as a scrolling list with area titles, a bar of scroll
 * points beside it and a detail view for known monsters. Choosing a difficulty tab runs
 * refreshMonsterList, which refills the arrays and rebuilds list, covers and bar. Rows are tagged
 * with monster ids and scroll points with indexes into _rows, and these tags link taps, scrolling
 * and highlighting. Scrolling highlights the matching point, while touching a point scrolls the
 * list. The detail view pages over _knownIds and calls back here to build pages and move the list
 * along.
 */
#include "bag/BagDocumentMonstersLayer.h"

#include "actors/MonsterBase.h"
#include "monsters/DocumentMonstersLayer.h"
#include "monsters/MonsterManager.h"
#include "state/GameController.h"
#include "ui/DetailLayer.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/SharedApi.h"
#include "ui/SoundController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

USING_NS_CC;
using cocos2d::extension::ScrollView;

namespace {

const Color3B kTextColour(106, 84, 46);
constexpr int kNormalMode = 1;
constexpr int kGerman = 5;
constexpr int kRussian = 8;
constexpr int kLastTopRow = 69;
constexpr float kRowsPerStepPastArea = 22.133333f;

// The scale changes a label's bounding box but not its content size, so layout code that needs the
// shown size must use the bounding box.
Label* textLabel(const std::string& content, float scale)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", content, TextHAlignment::CENTER);
  label->setScale(scale);
  label->setColor(kTextColour);
  return label;
}

// The sprite is made just to be measured and is never added to a node. Its sheet must already be
// loaded.
float frameHeight(const char* frame) { return Sprite::createWithSpriteFrameName(frame)->getContentSize().height; }

}  // namespace

// Balances the retains in init; the macro skips arrays that are still null when init failed early.
BagDocumentMonstersLayer::~BagDocumentMonstersLayer()
{
  CC_SAFE_RELEASE(_entries);
  CC_SAFE_RELEASE(_rows);
  CC_SAFE_RELEASE(_scrollPoints);
  CC_SAFE_RELEASE(_knownIds);
}

BagDocumentMonstersLayer* BagDocumentMonstersLayer::create()
{
  auto* page = new (std::nothrow) BagDocumentMonstersLayer();
  if (!page || !page->init()) {
    delete page;
    return nullptr;
  }
  page->autorelease();
  return page;
}

bool BagDocumentMonstersLayer::init()
{
  if (!Layer::init()) return false;
  auto* cache = SpriteFrameCache::getInstance();
  // The head icons are the monsters' own icon sheet.
  for (const char* sheet : {"general_icon_monster.plist", "game_ui_package_monsters.plist",
                            "game_ui_package_monsters_diffcultyBtn.plist", "game_ui_package_document.plist",
                            "game_ui_package_document_tab.plist", "game_ui_package_bottomBar.plist"}) {
    cache->addSpriteFramesWithFile(sheet);
  }
  // The arrays must exist before createDifficultyTabs, because choosing the first tab fills them
  // at once. They are retained since __Array::create returns an autoreleased object.
  for (__Array** array : {&_entries, &_scrollPoints, &_rows, &_knownIds}) {
    *array = __Array::create();
    (*array)->retain();
  }
  createDifficultyTabs();
  return true;
}

// --- Tabs ---

void BagDocumentMonstersLayer::createDifficultyTabs()
{
  const Size win = Director::getInstance()->getWinSize();
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  // The height cut off above the safe area: a 1136 window whose safe area starts at 34 and is 1058
  // high gives 1136 - 1092 = 44. The tabs are lowered by that much.
  const float inset = win.height - (safe.origin.y + safe.size.height);
  const float top = SharedApi::IsIPad() ? 60 : 100;
  struct Look {
    const char* normal;
    const char* disabled;
    int tag;
    MenuItemSprite** field;
  };
  const Look looks[] = {{"ui_monster_tab_greedy_1.png", "ui_monster_tab_greedy_2.png", kGreedyTag, &_greedyTab},
                        {"ui_monster_tab_void_1.png", "ui_monster_tab_void_2.png", kVoidTag, &_voidTab}};
  for (const Look& look : looks) {
    MenuItemSprite* tab = FrameButton::create(look.normal, [this](Ref* sender) {
      selectDifficultyTab(dynamic_cast<MenuItemSprite*>(sender), true);
    });
    tab->setDisabledImage(Sprite::createWithSpriteFrameName(look.disabled));
    tab->setTag(look.tag);
    tab->setName(look.tag == kGreedyTag ? "monsterTabGreedy" : "monsterTabVoid");
    *look.field = tab;
    Menu* menu = Menu::create(tab, nullptr);
    const float width = tab->getContentSize().width;
    // The tabs meet edge to edge 30 left of the centre: in a 640 window with tabs 200 wide, the
    // centres are 190 and 390 and the seam is at 290.
    menu->setPosition(look.tag == kGreedyTag ? win.width / 2 - width / 2 - 30 : win.width / 2 + width / 2 - 30,
                      win.height - top - inset);
    addChild(menu, 999);
  }
  // Opens on the tab that fits the chosen difficulty, without the click sound. Difficulties 1 and
  // 2 share the greedy tab, and other values go to the void tab.
  const int chosen = GameController::getInstance()->getChooseDifficulty(kNormalMode);
  selectDifficultyTab(chosen == 1 || chosen == 2 ? _greedyTab : _voidTab, false);
}

void BagDocumentMonstersLayer::selectDifficultyTab(MenuItemSprite* tab, bool withSound)
{
  if (withSound) SoundController::PlaySoundWithType(kClickSound);
  if (!tab) return;
  // The chosen tab is disabled, so it can't be tapped again and rebuild the same list. The greedy
  // tab lists difficulty 1 and the void tab difficulty 3.
  if (tab->getTag() == kGreedyTag) {
    _greedyTab->setEnabled(false);
    _voidTab->setEnabled(true);
    refreshMonsterList(1);
  } else if (tab->getTag() == kVoidTag) {
    _greedyTab->setEnabled(true);
    _voidTab->setEnabled(false);
    refreshMonsterList(3);
  }
}

// --- The list ---

std::vector<MonsterBase*> BagDocumentMonstersLayer::arrangeEntries(const std::vector<MonsterBase*>& all)
{
  // Puts one boss after each full group of kGroupSize - 1 ordinary monsters, keeping the order
  // within both kinds. If kGroupSize were 4, ordinary a to g with bosses X and Y would give a b c
  // X d e f Y g. Bosses beyond the number of full groups are left out. buildRows counts on this
  // grouping when it places a title every kGroupSize entries.
  std::vector<MonsterBase*> ordinary;
  std::vector<MonsterBase*> bosses;
  for (MonsterBase* monster : all) (monster->monsterId < kBossIdFrom ? ordinary : bosses).push_back(monster);
  std::vector<MonsterBase*> entries;
  size_t nextBoss = 0;
  for (size_t i = 0; i < ordinary.size(); ++i) {
    entries.push_back(ordinary[i]);
    if ((i + 1) % (kGroupSize - 1) == 0 && nextBoss < bosses.size()) entries.push_back(bosses[nextBoss++]);
  }
  return entries;
}

std::string BagDocumentMonstersLayer::areaTitle(int firstFloor, int difficulty, int deepestVisited)
{
  // An area that the player has not reached stays hidden, whatever its number.
  if (deepestVisited < firstFloor) return kUnknown;
  static const int kLowTexts[] = {521061, 521062, 521063, 521064, 521065};
  static const int kHighTexts[] = {521086, 521105, 521106, 521107};
  // Areas are 20 floors long and counted from 0: floor 41 gives (41 - 1) / 20 = 2 with no
  // remainder, so it takes the third text of its table. The bounds 5 and 4 below are the table
  // sizes and must change with them.
  const int area = (firstFloor - 1) / 20;
  const bool areaStart = (firstFloor - 1) % 20 == 0;
  if (difficulty <= 2) {
    if (areaStart && area < 5) return LocalString::getLocalString(std::to_string(kLowTexts[area]));
    // Up to difficulty 2 a floor without an area text shows its number, so 101 stays 101; above
    // that it shows as unknown.
    return std::to_string(firstFloor);
  }
  if (areaStart && area < 4) return LocalString::getLocalString(std::to_string(kHighTexts[area]));
  return kUnknown;
}

void BagDocumentMonstersLayer::refreshMonsterList(int difficulty)
{
  // Stored first because buildRows reads it, and the detail view's pages use it later.
  _difficulty = difficulty;
  _entries->removeAllObjects();
  _rows->removeAllObjects();
  _scrollPoints->removeAllObjects();
  _knownIds->removeAllObjects();
  MonsterManager* monsters = MonsterManager::getInstance();
  // The ids are copied into the page's own array, which is the one handed to DetailLayer.
  _knownIds->addObjectsFromArray(monsters->getKnownMonsterIds(kNormalMode, difficulty));
  std::vector<MonsterBase*> all;
  if (__Array* list = monsters->createMonsterList(kNormalMode, difficulty)) {
    for (ssize_t i = 0; i < list->count(); ++i) all.push_back(static_cast<MonsterBase*>(list->getObjectAtIndex(i)));
    // arrangeEntries returns plain pointers; adding the monsters to _entries is what retains them.
    for (MonsterBase* monster : arrangeEntries(all)) _entries->addObject(monster);
  }
  _rowCount = rowCountFor(static_cast<int>(_entries->count()));

  // The list is replaced, not updated, and the old one's rows and touch listener go with it.
  if (_list) {
    _list->removeAllChildrenWithCleanup(true);
    _list->removeFromParentAndCleanup(true);
  }
  const Size rowSize = Sprite::createWithSpriteFrameName("ui_monster_banner_known.png")->getContentSize();
  _rowWidth = rowSize.width;
  _rowHeight = rowSize.height;
  const float p = getRowPitch();
  const bool tablet = SharedApi::IsIPad();
  const Size win = Director::getInstance()->getWinSize();

  _list = ScrollView::create(Size(_rowWidth, kVisibleRows * p));
  _list->setDirection(ScrollView::Direction::VERTICAL);
  if (tablet) _list->setScale(0.95f);
  // Measured after the scaling, so the box is the size on screen. The positions of the list,
  // covers and bar are worked out from it.
  const Size box = _list->getBoundingBox().size;
  const float bottom = frameHeight("ui_banner_package_bottom.png");
  const float tab = frameHeight("ui_document_tab_monster_0.png");
  // Centres the list 40 left of the window's middle: in a 640 window a box 400 wide starts at 320
  // - 40 - 200 = 80.
  _list->setPosition(win.width / 2 - 40 - box.width / 2, (win.height - bottom + tab) / 2 - box.height / 2 + 40);
  _list->setDelegate(this);
  addChild(_list, 1);

  Layer* container = Layer::create();
  // The rows hang from a height of _rowCount * p, the same height the content size gets below. The
  // two must agree or the list would not start at its top.
  buildRows(container);
  _list->setContainer(container);
  _list->setContentSize(Size(win.width, _rowCount * p));
  // Shows the first row: with a pitch of 80, 75 rows and 8 of them visible, the offset is -80 * 67
  // = -5360. The delegate is already set, but _scrollPoints is still empty, so the scroll callback
  // does no more than record the offset.
  _list->setContentOffset(Vec2(0, -p * (_rowCount - kVisibleRows)), false);

  // The list's scroll view takes the touches over it; the page hears them first on the container.
  auto* listener = EventListenerTouchOneByOne::create();
  // The touch is left unswallowed for the scroll view, which does the dragging.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  // The listener belongs to the container and ends with it, so each new list needs a new one.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, container);

  if (_bottomCover) _bottomCover->removeFromParentAndCleanup(true);
  if (_topCover) _topCover->removeFromParentAndCleanup(true);
  // The value is subtracted, so on a tablet the lower cover sits 15 above the list's bottom edge
  // and elsewhere 10 below it. Both covers are drawn over the list and hide the rows' cut edges.
  const float below = tablet ? -15 : 10;
  const float above = tablet ? 40 : 10;
  _bottomCover = Sprite::createWithSpriteFrameName("ui_document_cover_bottom.png");
  _bottomCover->setPosition(_list->getPositionX() + box.width / 2, _list->getPositionY() - below);
  addChild(_bottomCover, 2);
  _topCover = Sprite::createWithSpriteFrameName("ui_monster_cover_top.png");
  _topCover->setPosition(_bottomCover->getPositionX(), _list->getPositionY() + box.height + above);
  addChild(_topCover, 2);

  // Built after the rows and the list, since it needs the row count for its tags and the list's
  // box for its place.
  buildScrollBar();
}

void BagDocumentMonstersLayer::buildRows(Layer* container)
{
  const float p = getRowPitch();
  const int language = GameController::getLanguage();
  const bool longWords = language == kGerman || language == kRussian;
  const int deepest = GameController::getInstance()->getVisitMaxFloor(kNormalMode, _difficulty);
  Sprite* previous = nullptr;
  auto place = [&](Sprite* row) {
    const Size size = row->getContentSize();
    // The first row touches the container's top; each later one is hung under the one before. With
    // rows 80 high and a spacing of 5, the centres are 85 apart.
    if (!previous) {
      row->setPosition(size.width / 2, _rowCount * p - size.height / 2);
    } else {
      row->setPosition(previous->getPositionX(), previous->getPositionY() - previous->getContentSize().height / 2 -
                                                     size.height / 2 - kRowSpacing);
    }
    container->addChild(row);
    // Titles and monsters share this array in top-to-bottom order, which lets a scroll point's tag
    // serve as an index.
    _rows->addObject(row);
    previous = row;
  };
  for (ssize_t i = 0; i < _entries->count(); ++i) {
    auto* monster = static_cast<MonsterBase*>(_entries->getObjectAtIndex(i));
    if (i % kGroupSize == 0) {
      Sprite* title = Sprite::createWithSpriteFrameName("ui_monster_banner_title.png");
      // Entry 0 gives floor 1, entry kGroupSize gives 21 and twice kGroupSize gives 41.
      const int firstFloor = 20 * static_cast<int>((i + 1) / kGroupSize) + 1;
      Label* label = textLabel(areaTitle(firstFloor, _difficulty, deepest), longWords ? 0.7f : 0.8f);
      // German and Russian titles get a smaller scale and wrap at a third of the banner's width.
      if (longWords) label->setMaxLineWidth(title->getContentSize().width / 3);
      label->setPosition(title->getContentSize().width / 2, title->getContentSize().height / 2);
      title->addChild(label, 10);
      place(title);
    }
    const bool known = isKnownMonster(_knownIds, monster->monsterId);
    Sprite* row = Sprite::createWithSpriteFrameName(known ? "ui_monster_banner_known.png" : "ui_monster_banner_unknown.png");
    const std::string icon = known && monster->getMonsterIcon() ? monster->getMonsterIcon()->getCString() : "";
    Sprite* head = Sprite::createWithSpriteFrameName(known ? icon : "ui_monster_icon_unknown.png");
    const Size size = row->getContentSize();
    head->setPosition(head->getContentSize().width / 2, size.height / 2);
    row->addChild(head, 10);
    // A known monster without a name falls back to the unknown text.
    const std::string name = known && monster->getMonsterName() ? monster->getMonsterName()->getCString() : kUnknown;
    Label* label = textLabel(known ? name : kUnknown, 0.8f);
    label->setPosition((size.width - head->getContentSize().width) / 2 + 50, size.height / 2);
    row->addChild(label, 10);
    // Taps and page switches find the monster by this tag. Titles get none and keep a node's
    // default of -1.
    row->setTag(monster->monsterId);
    place(row);
  }
}

bool BagDocumentMonstersLayer::isKnownMonster(__Array* knownIds, int monsterId)
{
  // Ids are stored as text and compared as numbers. A null array knows no monster, and each entry
  // must be a __String because the cast is unchecked.
  if (!knownIds) return false;
  for (ssize_t i = 0; i < knownIds->count(); ++i) {
    if (std::atoi(static_cast<__String*>(knownIds->getObjectAtIndex(i))->getCString()) == monsterId) return true;
  }
  return false;
}

// --- The scroll-point bar ---

void BagDocumentMonstersLayer::buildScrollBar()
{
  if (_scrollBar) _scrollBar->removeFromParentAndCleanup(true);
  _scrollBar = Node::create();
  addChild(_scrollBar, kBarZOrder);
  const float gap = SharedApi::IsIPad() ? 11 : 13;
  const int lastRow = static_cast<int>(_rows->count()) - 1;

  Label* header = textLabel(LocalString::getLocalString("521060"), 0.6f);
  _scrollBar->addChild(header);
  Node* previous = header;
  auto stack = [&](Node* point, int tag) {
    // Bounding boxes are used because the labels are scaled down. Each point is placed below the
    // last one with the same gap between edges, whatever their heights.
    const float previousHalf = previous->getBoundingBox().size.height / 2;
    const float ownHalf = point->getBoundingBox().size.height / 2;
    point->setTag(tag);
    point->setPosition(header->getPositionX(), previous->getPositionY() - previousHalf - gap - ownHalf);
    _scrollBar->addChild(point);
    _scrollPoints->addObject(point);
    previous = point;
  };
  for (int f = 1; f <= 100; ++f) {
    if (!(f == 1 || f % 20 == 1 || f == 100)) continue;
    // The loop keeps floors 1, 21, 41, 61, 81 and 100. An area takes kGroupSize + 1 rows, its
    // title included, so 21 points to the second title and 41 to the third; 100 points to the last
    // row.
    const int tag = f == 1 ? 0 : f == 100 ? lastRow : (f / 20) * (kGroupSize + 1);
    stack(textLabel(std::to_string(f), 0.6f), tag);
    if (f < 100) {
      // The six small points after a label step two rows each, so label tag 0 is followed by 2, 4,
      // 6, 8, 10 and 12. The cap keeps them within the list.
      for (int j = 1; j <= 6; ++j) stack(Sprite::createWithSpriteFrameName("ui_monster_scroll_smallpoint.png"), std::min(tag + 2 * j, lastRow));
    }
  }
  const Size box = _list->getBoundingBox().size;
  const float headerTop = header->getBoundingBox().size.height / 2;
  // The header's centre is at 0 and the points go down into negative values. With the header's top
  // at 10 and the last point's bottom at -508, the height is 518, half of which is used to centre
  // the bar beside the list.
  const float barHeight = headerTop - (previous->getPositionY() - previous->getBoundingBox().size.height / 2);
  _scrollBar->setPosition(_list->getPositionX() + box.width + 20 + header->getBoundingBox().size.width / 2,
                          _list->getPositionY() + box.height / 2 + barHeight / 2 + (SharedApi::IsIPad() ? 20 : -10));
}

bool BagDocumentMonstersLayer::isFloorLabel(const Node* point) const
{
  // The test goes by row index and not by node type, which is why the highlight code checks for a
  // Sprite before changing a frame.
  const int tag = point->getTag();
  return tag == 0 || tag % (kGroupSize + 1) == 0 || tag == static_cast<int>(_rows->count()) - 1;
}

bool BagDocumentMonstersLayer::highlightScrollPoint(Node* point)
{
  // False means nothing changed. Callers use this to avoid scrolling again while a finger rests on
  // the same point.
  if (!point || point->getTag() == _highlightedTag) return false;
  for (ssize_t i = 0; i < _scrollPoints->count(); ++i) {
    auto* each = static_cast<Node*>(_scrollPoints->getObjectAtIndex(i));
    // A pop animation still running would overwrite the scale set below.
    each->stopAllActions();
    if (isFloorLabel(each)) {
      each->setScale(0.6f);
    } else {
      each->setScale(1.0f);
      if (auto* sprite = dynamic_cast<Sprite*>(each)) sprite->setSpriteFrame("ui_monster_scroll_smallpoint.png");
    }
  }
  _highlightedTag = point->getTag();
  // Labels grow from 0.6 to full size and settle at 0.78, staying larger than the others. Small
  // points swap to the big frame, overshoot to 1.3 and settle at 1.
  if (isFloorLabel(point)) {
    point->runAction(Sequence::create(ScaleTo::create(0.1f, 1.0f), ScaleTo::create(0.1f, 0.78f), nullptr));
  } else {
    if (auto* sprite = dynamic_cast<Sprite*>(point)) sprite->setSpriteFrame("ui_monster_scroll_bigpoint.png");
    point->setScale(0.55f);
    point->runAction(Sequence::create(ScaleTo::create(0.1f, 1.3f), ScaleTo::create(0.1f, 1.0f), nullptr));
  }
  return true;
}

int BagDocumentMonstersLayer::topRowForScroll(float scrolled, float pitch)
{
  // Up to row 55 this is the scrolled distance in whole rows: 4000 at a pitch of 80 gives 50. From
  // 56 on, the distance past row 56 adds more, so 4560 gives 57 + 80 / 22.13, cut to 60, and 4800
  // would give 74 but is held at 69. The points for the last rows can thus be reached although
  // those rows never scroll to the top.
  int top = static_cast<int>(scrolled / pitch);
  if (top > 55) {
    top = static_cast<int>(top + (scrolled - 56 * pitch) / kRowsPerStepPastArea);
    if (top > kLastTopRow) top = kLastTopRow;
  }
  return top;
}

void BagDocumentMonstersLayer::scrollViewDidScroll(ScrollView* view)
{
  if (view != _list || !_list) return;
  _listOffset = view->getContentOffset().y;
  const float p = getRowPitch();
  // Pulling the list past its bottom gives a positive offset, which is treated as resting at the
  // bottom.
  const float y = std::min(_listOffset, 0.0f);
  // Turns the offset into the distance from the top. For content 6000 high in a view of 640, the
  // top offset -5360 gives 640 - 640 = 0, and -4560 gives 1440 - 640 = 800, which is row 10 at a
  // pitch of 80.
  const float scrolled = std::fabs(std::fabs(y) - _rowCount * p) - _list->getBoundingBox().size.height;
  const int top = topRowForScroll(scrolled, p);
  for (ssize_t i = 0; i < _scrollPoints->count(); ++i) {
    auto* point = static_cast<Node*>(_scrollPoints->getObjectAtIndex(i));
    // When no point carries this row's index, the earlier highlight stays.
    if (point->getTag() == top) {
      highlightScrollPoint(point);
      return;
    }
  }
}

void BagDocumentMonstersLayer::scrollToBanner(Node* row)
{
  if (!row || !_list) return;
  // Brings the row's top edge to the top of the view: a row topping out at 4000 in a view of 640
  // gives an offset of -3360. Rows too near the bottom for that stop at offset 0.
  const float d = std::max(0.0f, row->getPositionY() + row->getContentSize().height / 2 - _list->getBoundingBox().size.height);
  _list->setContentOffset(Vec2(_list->getContentOffset().x, -d), false);
}

// --- Touches ---

Rect BagDocumentMonstersLayer::listArea() const
{
  // The bounding box takes in the tablet's scale. Without a list the area is empty.
  return _list ? Rect(_list->getPosition(), _list->getBoundingBox().size) : Rect();
}

bool BagDocumentMonstersLayer::onTouchBegan(Touch* touch, Event*)
{
  _touchStart = touch->getLocation();
  _touchNow = _touchStart;
  _largestMove = 0;
  // Decided once, where the touch starts: drags from outside may run along the scroll bar, while
  // those from inside are left to the list.
  _beganOutsideList = !listArea().containsPoint(_touchStart);
  // Returning true for touches anywhere is needed to receive their later moves and end.
  return true;
}

void BagDocumentMonstersLayer::onTouchMoved(Touch* touch, Event*)
{
  _touchNow = touch->getLocation();
  // Keeps the greatest distance, not the last, so a finger that moves 30 away and comes back still
  // counts as a drag.
  _largestMove = std::max(_largestMove, std::fabs(_touchStart.y - _touchNow.y));
  if (_beganOutsideList) handleScrollPointTouch(_touchNow);
}

void BagDocumentMonstersLayer::onTouchEnded(Touch* touch, Event*)
{
  if (_largestMove > 10) return;
  const Vec2 location = touch->getLocation();
  handleScrollPointTouch(location);
  // Rows scrolled out of view still have world positions, so a tap outside the list must stop
  // before the search.
  if (!listArea().containsPoint(location)) return;
  for (ssize_t i = 0; i < _rows->count(); ++i) {
    auto* row = static_cast<Node*>(_rows->getObjectAtIndex(i));
    const Vec2 centre = row->getParent()->convertToWorldSpace(row->getPosition());
    const Size size = row->getContentSize();
    if (!Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height).containsPoint(location)) continue;
    // Titles and unknown monsters fail this test and the tap has no effect.
    if (isKnownMonster(_knownIds, row->getTag())) {
      SoundController::PlaySoundWithType(kClickSound);
      showMonsterDetail(row->getTag());
    }
    return;
  }
}

void BagDocumentMonstersLayer::handleScrollPointTouch(const Vec2& location)
{
  for (ssize_t i = 0; i < _scrollPoints->count(); ++i) {
    auto* point = static_cast<Node*>(_scrollPoints->getObjectAtIndex(i));
    const Vec2 at = point->getParent()->convertToWorldSpace(point->getPosition());
    // The order matters: highlightScrollPoint sets _highlightedTag, and the bound is then checked
    // on the new value. The check is needed because the floor labels' tags, unlike the small
    // points', are not capped to the row count.
    if (std::fabs(location.y - at.y) < 10 && std::fabs(location.x - at.x) < 50 && highlightScrollPoint(point) &&
        _highlightedTag < _rows->count()) {
      scrollToBanner(static_cast<Node*>(_rows->getObjectAtIndex(_highlightedTag)));
    }
  }
}

// --- The detail view ---

void BagDocumentMonstersLayer::showMonsterDetail(int monsterId)
{
  // The view opens at the monster's place in _knownIds, the array it pages over, which need not
  // match the row order.
  for (ssize_t i = 0; i < _knownIds->count(); ++i) {
    if (std::atoi(static_cast<__String*>(_knownIds->getObjectAtIndex(i))->getCString()) != monsterId) continue;
    DetailLayer* detail = DetailLayer::createWithAdapter(_knownIds, static_cast<int>(i), this);
    // Over the whole bag: the page's grandparent is the bag screen.
    Node* host = getParent() && getParent()->getParent() ? getParent()->getParent() : Director::getInstance()->getRunningScene();
    if (detail && host) host->addChild(detail, kDetailZOrder);
    return;
  }
}

Node* BagDocumentMonstersLayer::createPageView(Ref* entry)
{
  auto* id = dynamic_cast<__String*>(entry);
  // Entries are the id strings of _knownIds; other types give no page.
  if (!id) return nullptr;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_ui_ItemMonsterInfo.plist");
  // Each page gets a monster newly created for the listed difficulty instead of sharing the one in
  // _entries.
  MonsterBase* monster = MonsterManager::getInstance()->createMonster(kNormalMode, std::atoi(id->getCString()), _difficulty, 0);
  return monster ? DocumentMonstersLayer::create(monster, _difficulty) : nullptr;
}

void BagDocumentMonstersLayer::switchPageCallback(int pageIndex)
{
  if (pageIndex < 0 || pageIndex >= _knownIds->count()) return;
  const int id = std::atoi(static_cast<__String*>(_knownIds->getObjectAtIndex(pageIndex))->getCString());
  // Scrolls the list behind the view to the monster now shown, which also updates the highlighted
  // point. An id without a row changes nothing.
  for (ssize_t i = 0; i < _rows->count(); ++i) {
    auto* row = static_cast<Node*>(_rows->getObjectAtIndex(i));
    if (row->getTag() == id) {
      scrollToBanner(row);
      return;
    }
  }
}

void BagDocumentMonstersLayer::updatePageView(Node* page)
{
  if (!page) return;
  // Looks up the bestiary page by tag, then the monster on its banner, and builds the difficulty
  // menu for the current difficulty. If either is missing, the page stays as it is.
  auto* bestiary = dynamic_cast<DocumentMonstersLayer*>(page->getChildByTag(DocumentMonstersLayer::TAG_DOCUMENT_PAGE));
  if (!bestiary || !bestiary->banner) return;
  auto* monster = dynamic_cast<MonsterBase*>(bestiary->banner->getChildByTag(DocumentMonstersLayer::TAG_DOCUMENT_MONSTER));
  if (monster) bestiary->createDiffcultyMenu(monster, _difficulty);
}
