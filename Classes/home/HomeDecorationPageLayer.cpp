/*
 * Shows a page of tabs with a list of level rows for the chosen one. init copies the page
 * description, makes one button per tab and opens the starting tab. A tab press goes through
 * chooseTab and switchTab to refreshView, which replaces the whole list; a row's callback enters
 * at refreshView and so keeps the tab. The tab kind in _tabType links these steps and must be one
 * the page lists.
 */
#include "home/HomeDecorationPageLayer.h"

#include "home/HomeListRect.h"
#include "home/HomeOutSideViewCell.h"
#include "home/HomeScreenKit.h"
#include "state/GameController.h"

#include <algorithm>

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {
Size win() { return Director::getInstance()->getWinSize(); }
}  // namespace

// The pointer leads into _page and holds only while _page is unchanged. An unknown kind gives
// null, which the callers test.
const HomeDecorationPageLayer::Tab* HomeDecorationPageLayer::tabOf(int kind) const
{
  for (const Tab& tab : _page.tabs) {
    if (tab.kind == kind) return &tab;
  }
  return nullptr;
}

bool HomeDecorationPageLayer::init(const Page& page, int tabType)
{
  _page = page;
  _tabType = tabType;
  const float cx = win().width / 2;
  const float cy = win().height / 2;
  Label* title = kit::label(kit::kTitleFont, kit::text(page.titleId), kit::kLight, 1);
  title->setName("PageTitle");
  title->setPosition(cx, cy + 463);
  addChild(title);
  _subtitleLabel = kit::label(kit::kTitleFont, "", kit::kWhite, 0.75f);
  _subtitleLabel->setName("Subtitle");
  _subtitleLabel->setPosition(cx, cy + 106.5f);
  addChild(_subtitleLabel);
  for (size_t i = 0; i < page.tabs.size(); ++i) {
    const Tab& tab = page.tabs[i];
    // Copied for the button's callback, which runs long after the loop's reference to the tab has
    // ended.
    const int kind = tab.kind;
    _tabButtons[i] = kit::frameButton(tab.frame, tab.disabledFrame, [this, kind] { chooseTab(kind); });
    _tabButtons[i]->setName("DecorationTab");
    // The tag carries the tab's kind, by which switchTab finds the chosen button.
    _tabButtons[i]->setTag(kind);
    _tabMenus[i] = Menu::create(_tabButtons[i], nullptr);
    // Tabs stand 168 apart from the left: -168, 0 and +168 around the centre for the first three.
    // The first guide points at the one in the centre.
    _tabMenus[i]->setPosition(cx - 168 + 168 * float(i), cy + 308);
    addChild(_tabMenus[i], 999);
    Label* name = kit::label(kit::kTitleFont, kit::text(tab.textId), kit::kLight, 0.8f);
    name->setName("TabLabel");
    // Long names shrink to the tab's width.
    kit::fitWidth(name, 150, 0.8f);
    name->setPosition(_tabMenus[i]->getPositionX(), _tabMenus[i]->getPositionY() - 49);
    addChild(name, 999);
  }
  switchTab();
  return true;
}

void HomeDecorationPageLayer::chooseTab(int kind)
{
  kit::playButtonSound();
  _tabType = kind;
  switchTab();
}

void HomeDecorationPageLayer::switchTab()
{
  // An unknown kind changes neither the buttons nor the list.
  if (!tabOf(_tabType)) return;
  // The chosen tab is disabled, which shows its other frame and keeps it from being pressed again.
  // Every slot must hold a button here.
  for (MenuItemSprite* button : _tabButtons) button->setEnabled(button->getTag() != _tabType);
  refreshView();
}

void HomeDecorationPageLayer::refreshView()
{
  const Tab* tab = tabOf(_tabType);
  if (!tab) return;
  _subtitleLabel->setString(kit::text(514013) + kit::text(tab->textId));
  if (_scrollView) {
    // The offset is carried over on a tab change too, not just when the same list is rebuilt.
    _savedOffset = _scrollView->getContentOffset();
    _scrollView->removeFromParent();
  }
  Layer* content = nullptr;
  _scrollView = kit::makeList(this, Size(HomeListRect::kWidth, HomeListRect::kHeight), HomeListRect::origin(), this, content);
  float height = 10;
  for (int level = 1; level <= kLevels; ++level) {
    // The callback rebuilds the list and removes the row that called it, so a row must not rely on
    // itself afterwards.
    HomeOutSideViewCell* cell = HomeOutSideViewCell::create(_tabType, level, [this] { refreshView(); });
    if (!cell) continue;
    const Size size = cell->getContentSize();
    // The place follows from the level: level 1 is at the top and each further level one pitch
    // lower.
    cell->setPosition(size.width / 2 + 14, -7 - size.height / 2 - kRowPitch * (level - 1));
    content->addChild(cell);
    height += kRowPitch;
  }
  kit::fitList(_scrollView, content, height, _savedOffset);
  checkGuide();
}

void HomeDecorationPageLayer::checkGuide()
{
  const float cx = win().width / 2;
  const float cy = win().height / 2;
  const Vec2 middleTab = convertToWorldSpace(Vec2(cx, cy + 308));
  const Vec2 list = convertToWorldSpace(Vec2(cx, cy - 124));
  const int first = _page.firstGuide;
  const int second = _page.secondGuide;
  // The steps run in order: the second follows from the first one's callback, or starts by itself
  // if the first was done earlier.
  if (!kit::guideDone(first)) {
    kit::afterGuideDelay(this, [first, second, middleTab, list] {
      kit::showGuide(first, middleTab, [second, list] {
        if (!kit::guideDone(second)) kit::showGuide(second, list);
      });
    });
  } else if (!kit::guideDone(second)) {
    kit::afterGuideDelay(this, [second, list] { kit::showGuide(second, list); });
  }
}
