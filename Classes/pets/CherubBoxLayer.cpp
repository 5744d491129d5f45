/*
 * Fills a scrolling grid with the cherubs that isListed lets through, in the order of ranksBefore,
 * and turns taps into marks on the cells. A tap on a selectable cell goes to clickCell, which
 * changes the marks by the rule of the box's kind, and then to the callback, which therefore sees
 * the new choice. showView makes every cell anew, so calling it again drops the choice.
 */
#include "pets/CherubBoxLayer.h"

#include "pets/CherubDataManager.h"
#include "pets/CherubHeadCell.h"
#include "pets/CherubUi.h"

#include <algorithm>

USING_NS_CC;

namespace {
constexpr const char* kRiseStarFull = "5192207";
constexpr const char* kStarLevelReached = "5192192";
constexpr float kFirstX = 51;
constexpr float kFirstY = -45;
constexpr float kCellScale = 0.9f;
}  // namespace

CherubBoxLayer* CherubBoxLayer::create(CherubBoxKind kind, Callback onPick, CherubData* owner)
{
  return autoreleaseIfInit(new (std::nothrow) CherubBoxLayer(),
                           [&](CherubBoxLayer* box) { return box->init(kind, std::move(onPick), owner); });
}

bool CherubBoxLayer::init(CherubBoxKind kind, Callback onPick, CherubData* owner)
{
  if (!Node::init()) return false;
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2::ZERO);
  cherubui::loadSheets({"game_ui_package_reward.plist"});
  _onPick = std::move(onPick);
  _banner = cherubui::sprite("ui_reward_banner_itemlist.png");
  _banner->setName("banner");
  addChild(_banner);
  // Kind and owner must be set before showView, which filters by both.
  _kind = kind;
  _owner = owner;
  showView();
  return true;
}

bool CherubBoxLayer::isListed(const CherubData* cherub) const
{
  // Compared by haveId, not id, so other cherubs with the owner's id stay listed.
  if (_owner && cherub->haveId == _owner->haveId) return false;
  if (_kind == CherubBoxKind::GrowTarget) {
    // Left out only when both fully levelled and unable to rise a star; being at war does not
    // matter for this kind.
    return !(cherub->isFullyLevelled() && !CherubDataManager::getInstance()->canRiseStar(cherub));
  }
  return !cherub->isAtWar();
}

bool CherubBoxLayer::ranksBefore(const CherubHeadCell* a, const CherubHeadCell* b)
{
  if (a->isSelectable() != b->isSelectable()) return a->isSelectable();
  const CherubData& x = *a->getCherubData();
  const CherubData& y = *b->getCherubData();
  if (x.isAtWar() != y.isAtWar()) return x.isAtWar();
  // Two cherubs at war are ordered by gotoWar alone; level, quality and the ids count only between
  // those not at war.
  if (x.isAtWar()) return x.gotoWar < y.gotoWar;
  if (x.level != y.level) return x.level > y.level;
  if (x.quality != y.quality) return x.quality > y.quality;
  if (x.id != y.id) return x.id > y.id;
  return x.haveId < y.haveId;
}

void CherubBoxLayer::showView()
{
  // This removes the old scroll view and its cells, so the pointers to them are reset before the
  // early return below can leave them dangling.
  _banner->removeAllChildren();
  _cells.clear();
  _scrollView = nullptr;
  if ((_kind == CherubBoxKind::LevelUp || _kind == CherubBoxKind::RiseStar) && !_owner) return;

  const Size size = getContentSize();
  auto* container = Layer::create();
  container->setContentSize(size);
  container->setAnchorPoint(Vec2(0, 1));
  _scrollView = extension::ScrollView::create(size, container);
  _scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scrollView->setPosition(Vec2::ZERO);
  _scrollView->setDelegate(this);
  _scrollView->setName("scroll");
  _banner->addChild(_scrollView);

  for (CherubData* cherub : CherubDataManager::getInstance()->getCherubs()) {
    if (!isListed(cherub)) continue;
    CherubHeadCell* cell = CherubHeadCell::create(cherub, [this](CherubHeadCell* tappedCell) { tapped(tappedCell); },
                                                  _scrollView);
    if (!cell) continue;
    cell->setScale(kCellScale);
    // Set before the sort, which puts selectable cells first. The others stay in the grid but
    // ignore taps.
    if (_kind == CherubBoxKind::RiseStar) cell->setSelectable(cherub->id == _owner->id && cherub->star == _owner->star);
    container->addChild(cell);
    _cells.push_back(cell);
  }
  if (_cells.size() > 1) std::stable_sort(_cells.begin(), _cells.end(), ranksBefore);

  const int count = static_cast<int>(_cells.size());
  // Whole-number division: 13 cells give 3 rows and a height of 3 * 79 + 45 = 282. 12 cells give
  // the same, with one row spare.
  const float height = std::max((count / kPerRow + 1) * kPitch + 45, size.height);
  // The container's origin is its top-left corner: the cells hang below it, shifted up into it.
  for (int i = 0; i < count; ++i) {
    // At height 282, cell 7 is in column 1 of row 1: x is 51 + 79 = 130 and y is 282 - 45 - 79 =
    // 158.
    _cells[i]->setPosition(kFirstX + (i % kPerRow) * kPitch, height + kFirstY - (i / kPerRow) * kPitch);
  }
  container->setContentSize(Size(size.width, height));
  _scrollView->setContentSize(Size(size.width, height));
  // Starts at the top row: height 282 in a view of 251 gives an offset of -31.
  _scrollView->setContentOffset(Vec2(0, size.height - height));
}

void CherubBoxLayer::tapped(CherubHeadCell* cell)
{
  if (!cell->isSelectable()) return;
  clickCell(cell->getCherubData()->haveId);
  if (_onPick) _onPick(cell);
}

// Changes the marks without checking isSelectable or calling the callback; tapped does both.
void CherubBoxLayer::clickCell(int haveId)
{
  CherubDataManager* store = CherubDataManager::getInstance();
  // Single choice: the mark moves to the given cell, and tapping a marked cell again keeps it
  // marked.
  if (_kind == CherubBoxKind::Battle || _kind == CherubBoxKind::GrowTarget) {
    for (CherubHeadCell* cell : _cells) {
      if (cell->getCherubData()->haveId == haveId) {
        cell->showMark();
      } else {
        cell->hideMark();
        cell->hideCheckBox();
      }
    }
    return;
  }
  for (CherubHeadCell* cell : _cells) {
    if (cell->getCherubData()->haveId != haveId) continue;
    if (cell->isChosen()) {
      cell->hideMark();
      cell->hideCheckBox();
    } else if (_kind == CherubBoxKind::RiseStar) {
      // Counted before this cell is added: with a consume of 3, the third choice is accepted and a
      // fourth shows the tip.
      if (getChosenCount() < store->getRiseStarConsume(_owner)) {
        cell->showCheckBox();
      } else {
        cherubui::showTip(kRiseStarFull);
      }
    } else if (store->canReachStarCondition(_owner, getChosenCherubs())) {
      // Tested on the cherubs chosen so far, without this one, so the choice that meets the
      // condition is still accepted and the next is refused.
      cherubui::showTip(kStarLevelReached);
    } else {
      cell->showCheckBox();
    }
    return;
  }
}

int CherubBoxLayer::getChosenCount() const
{
  return static_cast<int>(std::count_if(_cells.begin(), _cells.end(), [](const CherubHeadCell* c) { return c->isChosen(); }));
}

// The result follows grid order, not the order of the taps.
std::vector<CherubData*> CherubBoxLayer::getChosenCherubs() const
{
  std::vector<CherubData*> chosen;
  for (const CherubHeadCell* cell : _cells) {
    if (cell->isChosen()) chosen.push_back(cell->getCherubData());
  }
  return chosen;
}
