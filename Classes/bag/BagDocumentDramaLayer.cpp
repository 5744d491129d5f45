/*
 * Builds one row per chapter of the installed story source and turns taps into row slides, an open
 * detail view and cleared new marks. A tap on a title changes which row is open, slides the rows
 * and, when the list gets shorter, shrinks the container in finishMove after the slide. A tap on a
 * page fills _openPages and passes this layer to DetailLayer as its adapter. The view's calls are
 * answered from _openPages and _openRow, so the two must describe the same chapter. Rows are
 * placed downward from the container's top, which ties each change of its height to a change of
 * offset or row positions.
 */
#include "bag/BagDocumentDramaLayer.h"

#include "bag/DocumentStorySource.h"
#include "bag/MainTitleEntry.h"
#include "bag/SubTitleEntry.h"
#include "ui/DetailLayer.h"
#include "ui/SharedApi.h"
#include "ui/SoundController.h"

#include <algorithm>

USING_NS_CC;
using cocos2d::extension::ScrollView;

namespace {

// The cast cuts toward zero: 66.7 becomes 66 and -3.7 becomes -3.
int whole(float value) { return static_cast<int>(value); }

}  // namespace

void BagDocumentDramaLayer::loadSheets()
{
  auto* cache = SpriteFrameCache::getInstance();
  for (const char* sheet : {"game_ui_package_document.plist", "game_ui_package_story.plist",
                            "game_ui_package_monsters.plist", "comic.plist"}) {
    cache->addSpriteFramesWithFile(sheet);
  }
}

// The frames must be in the cache before init builds rows and covers by frame name.
BagDocumentDramaLayer::BagDocumentDramaLayer() { loadSheets(); }

BagDocumentDramaLayer::~BagDocumentDramaLayer()
{
  CC_SAFE_RELEASE(_openPages);
  // Of the four sheets loadSheets adds, the story sheet alone is dropped here; the next layer's
  // constructor loads it again.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("game_ui_package_story.plist");
}

BagDocumentDramaLayer* BagDocumentDramaLayer::create()
{
  auto* layer = new (std::nothrow) BagDocumentDramaLayer();
  if (!layer || !layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool BagDocumentDramaLayer::init()
{
  if (!Layer::init()) return false;
  _source = DocumentStorySource::installed();
  if (!_source) return false;
  int width = 0;
  int total = 0;
  for (DocumentChapter* chapter : _source->chapters()) {
    MainTitleEntry* row = MainTitleEntry::create(chapter);
    // A chapter without a row is skipped, so an index into _titles can differ from the chapter's
    // index in the source. Later code asks the row for its chapter for this reason.
    if (!row) continue;
    _titles.pushBack(row);
    width = std::max(width, whole(row->getContentSize().width));
    total = whole(total + row->getContentSize().height + kRowGap);
  }
  if (_titles.empty()) return false;

  const int firstHeight = whole(_titles.front()->getContentSize().height);
  // With a first row 60 high this gives 10 * 60 + 9 * 20 = 780.
  _viewHeight = kVisibleRows * firstHeight + (kVisibleRows - 1) * kRowGap;
  const Size view(width, _viewHeight);
  _scrollView = ScrollView::create(view);
  addChild(_scrollView);
  _scrollView->ignoreAnchorPointForPosition(false);
  _scrollView->setAnchorPoint(Vec2(0.5f, 0));
  _scrollView->setPosition(getContentSize().width / 2, SharedApi::IsIPad() ? 200 : 230);
  // A short list still gets a container as tall as the view; rows hang from the container's top
  // and would otherwise start lower on screen.
  _scrollView->setContentSize(Size(width, std::max(_viewHeight, static_cast<float>(total))));
  _scrollView->setDirection(ScrollView::Direction::VERTICAL);
  // View height minus content height brings the top of the list into view, for example 780 - 1000
  // = -220.
  if (total > _viewHeight) _scrollView->setContentOffset(Vec2(0, _viewHeight - total), false);

  Sprite* bottom = Sprite::createWithSpriteFrameName("ui_document_cover_bottom.png");
  bottom->setPosition(_scrollView->getPosition() - Vec2(0, 10));
  addChild(bottom);
  Sprite* top = Sprite::createWithSpriteFrameName("ui_document_cover_top.png");
  top->setPosition(_scrollView->getPosition() + Vec2(0, _viewHeight + 10));
  addChild(top);

  int y = whole(_scrollView->getContentSize().height - kTopGap);
  for (ssize_t i = 0; i < _titles.size(); ++i) {
    MainTitleEntry* row = _titles.at(i);
    _scrollView->addChild(row);
    row->setAnchorPoint(Vec2(0, 1));
    row->setPosition(0, y);
    row->setTag(MainTitleEntry::kFirstRowTag + static_cast<int>(i));
    y = whole(y - kRowGap - row->getContentSize().height);
    const int index = static_cast<int>(i);
    row->setTouchHandler([this, index](Node*) { selectMainTitleAtIndex(index); });
    for (ssize_t j = 0; j < row->getSubTitles().size(); ++j) {
      const int page = static_cast<int>(j);
      row->getSubTitles().at(j)->setTouchHandler([this, index, page](Node*) { selectSubTitleAtIndex({index, page}); });
    }
  }
  return true;
}

void BagDocumentDramaLayer::selectMainTitleAtIndex(int index)
{
  // A tap during a slide would lay the rows out from half-moved places. finishMove clears the
  // flag.
  if (_busy) return;
  SoundController::PlaySoundWithType(kClickSound);
  cocos2d::log("touched main title at index %d", index);
  int target = 0;
  for (ssize_t i = 0; i < _titles.size(); ++i) {
    MainTitleEntry* row = _titles.at(i);
    // The touched row flips and the others close, so at most one stays open. The target height is
    // summed after this change.
    row->setExpanded(i == index ? !row->isExpanded() : false);
    target = whole(target + row->getLayoutSize().height + kRowGap);
  }
  if (target < _viewHeight) target = whole(_viewHeight);
  const Size container = _scrollView->getContentSize();
  const int delta = whole(container.height - target);
  // A growing list gets its taller container before the slide. From 800 to 1000, delta is -200: an
  // offset of -20 becomes -220 while the rows, placed from the top, rise by 200, so nothing jumps
  // on screen.
  if (delta < 0) {
    _scrollView->setContentOffset(_scrollView->getContentOffset() + Vec2(0, delta), false);
    _scrollView->setContentSize(Size(container.width, target));
  }
  // Rows start from their current places on the (possibly taller) container.
  float y = whole(_scrollView->getContentSize().height - kTopGap);
  for (MainTitleEntry* row : _titles) {
    row->setPosition(0, whole(y));
    // A closing row counts at its expanded height, which starts the rows below it where they stood
    // while it was open.
    const bool collapsing = row->isAnimating() && !row->isExpanded();
    const float height = collapsing ? row->getExpandedSize().height : row->getContentSize().height;
    y = whole(whole(y) - whole(height) - kRowGap);
  }
  Vector<FiniteTimeAction*> moves;
  y = whole(_scrollView->getContentSize().height - kTopGap);
  const int last = static_cast<int>(_titles.size()) - 1;
  for (ssize_t i = 0; i < _titles.size(); ++i) {
    MainTitleEntry* row = _titles.at(i);
    const Vec2 goal(0, y);
    if (!row->getPosition().equals(goal)) {
      // If the last row closes and no other row moves, this is the move that keeps the list of
      // actions from being empty, so finishMove still runs. Goal minus delta is the row's place in
      // the shorter container.
      moves.pushBack(TargetedAction::create(row, MoveTo::create(kMoveSeconds, goal)));
    } else if (index == last && delta >= 0) {
      moves.pushBack(TargetedAction::create(row, MoveTo::create(kMoveSeconds, goal - Vec2(0, delta))));
    }
    y = whole(y - row->getLayoutSize().height - kRowGap);
  }
  if (!moves.empty()) {
    _busy = true;
    const float moved = delta;
    const float total = target;
    // The layer runs one sequence and each TargetedAction moves its own row, so a single callback
    // follows the whole slide.
    runAction(Sequence::create(Spawn::create(moves), CallFunc::create([this, moved, index, total] { finishMove(moved, index, total); }),
                               nullptr));
  }
}

void BagDocumentDramaLayer::finishMove(float delta, int touched, float target)
{
  _busy = false;
  // Growth was already applied before the slide.
  if (delta < 0) return;
  // A container lowered by delta takes its rows down too, so the offset rises by as much to hold
  // them still: from 1000 to 800, -220 becomes -20. After a tap on the last row the list shows its
  // bottom instead.
  if (touched == static_cast<int>(_titles.size()) - 1) _scrollView->setContentOffset(Vec2::ZERO, false);
  else _scrollView->setContentOffset(_scrollView->getContentOffset() + Vec2(0, delta), false);
  _scrollView->setContentSize(Size(_scrollView->getContentSize().width, target));
  stackRows(false);
}

void BagDocumentDramaLayer::stackRows(bool truncate)
{
  float y = _scrollView->getContentSize().height - kTopGap;
  for (MainTitleEntry* row : _titles) {
    row->setPosition(0, truncate ? whole(y) : y);
    y = y - row->getLayoutSize().height - kRowGap;
  }
}

int BagDocumentDramaLayer::startPageFor(const std::vector<bool>& collected, int touched)
{
  // With pages collected, missing, collected, collected and a touch on 3, one missing page comes
  // before it, so the view starts at 2. The list it gets is 0, 2, 3, and entry 2 is page 3.
  int uncollectedBefore = 0;
  for (int i = 0; i < touched && i < static_cast<int>(collected.size()); ++i) {
    if (!collected[static_cast<size_t>(i)]) ++uncollectedBefore;
  }
  return touched - uncollectedBefore;
}

void BagDocumentDramaLayer::selectSubTitleAtIndex(std::pair<int, int> rowAndPage)
{
  SoundController::PlaySoundWithType(kClickSound);
  // The old list goes before the range check, so a bad row leaves none behind and
  // switchPageCallback then does nothing.
  CC_SAFE_RELEASE_NULL(_openPages);
  cocos2d::log("touched sub title at index %d-%d", rowAndPage.first, rowAndPage.second);
  if (rowAndPage.first < 0 || rowAndPage.first >= _titles.size()) return;
  const DocumentChapter* chapter = _titles.at(rowAndPage.first)->getChapter();
  _openPages = __Array::create();
  _openPages->retain();
  _openRow = rowAndPage.first;
  std::vector<bool> collected;
  for (size_t i = 0; i < chapter->pages.size(); ++i) {
    collected.push_back(chapter->pages[i].collected);
    // Entries are positions in the chapter's pages, not page ids. They also index the row's sub
    // titles, so both lists must keep the same order.
    if (chapter->pages[i].collected) _openPages->addObject(__Integer::create(static_cast<int>(i)));
  }
  if (DetailLayer* detail = DetailLayer::createWithAdapter(_openPages, startPageFor(collected, rowAndPage.second), this)) {
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
      scene->addChild(detail, kDetailZOrder);
    } else {
      log("story list: the running scene for the page viewer not found");
    }
  }
  markSubTitleSeen(rowAndPage);
}

void BagDocumentDramaLayer::markSubTitleSeen(std::pair<int, int> rowAndPage)
{
  if (rowAndPage.first < 0 || rowAndPage.first >= _titles.size()) return;
  MainTitleEntry* row = _titles.at(rowAndPage.first);
  if (rowAndPage.second < 0 || rowAndPage.second >= row->getSubTitles().size()) return;
  SubTitleEntry* sub = row->getSubTitles().at(rowAndPage.second);
  DocumentChapter* chapter = row->getChapter();
  const DocumentPage& page = sub->getPage();
  if (page.isNew) {
    if (!_source->markSeen(*chapter, page.id)) cocos2d::log("story: the seen mark of page %d was not saved", page.id);
    // The flag is read again after markSeen, so the mark shows the page's present state even if
    // saving failed.
    sub->setNewVisible(sub->getPage().isNew);
  }
  row->setNewVisible(chapter->hasNewPage());
}

void BagDocumentDramaLayer::switchPageCallback(int pageIndex)
{
  if (!_openPages || pageIndex < 0 || pageIndex >= _openPages->count()) return;
  // Translates the view's page number to the chapter's: with 0, 2, 3 collected, page 1 of the view
  // is page 2 of the chapter.
  const int k = static_cast<__Integer*>(_openPages->getObjectAtIndex(pageIndex))->getValue();
  markSubTitleSeen({_openRow, k});
}

Node* BagDocumentDramaLayer::createPageView(Ref* entry)
{
  // An entry that is not an __Integer, or a row or page out of range, gives null.
  auto* position = dynamic_cast<__Integer*>(entry);
  if (!position || _openRow < 0 || _openRow >= _titles.size()) return nullptr;
  const DocumentChapter* chapter = _titles.at(_openRow)->getChapter();
  const int k = position->getValue();
  if (k < 0 || k >= static_cast<int>(chapter->pages.size())) return nullptr;
  return _source->createPageNode(*chapter, chapter->pages[static_cast<size_t>(k)]);
}
