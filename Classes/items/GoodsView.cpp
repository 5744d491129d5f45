/*
 * Shows one goods as an icon with count, level, lock, new and disabled marks, and opens a panel
 * when it is tapped. refreshView rebuilds the icon first, since the marks are placed from its
 * position and size. Touch handling is opt-in through registerTouchListener: a touch that begins
 * on the icon sets a pending tap, moving too far clears it, and the end of the touch asks the
 * panel factory for a panel. That factory is shared by all views.
 */
#include "items/GoodsView.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsDetailBox.h"
#include "items/GoodsIcon.h"
#include "items/GoodsIds.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <new>

USING_NS_CC;

namespace {

constexpr const char* kNumberFont = "font_itemnumber.fnt";
// Equal to goods::kItemTypeCodex, so codex items show no count.
constexpr int kUnstackedItemType = 300;
constexpr int kMaxLevelShown = 15;
constexpr int kBadgeZOrder = 999;

// The default panel: the goods detail box, closed by the next touch anywhere.
Node* detailPanel(GoodsData* goods, bool /*panelMode*/)
{
  GoodsDetailBox* box = GoodsDetailBox::create(nullptr, 0);
  box->showGoods(goods, 0);
  auto* panel = Node::create();
  const Size size = box->getContentSize();
  panel->setContentSize(size);
  box->setPosition(size.width / 2, size.height / 2);
  panel->addChild(box);
  auto* listener = EventListenerTouchOneByOne::create();
  // The listener is tied to the panel and goes away with it, so the raw pointer does not outlive
  // its node. Returning false leaves the touch unclaimed, and the views below can still receive
  // it.
  listener->onTouchBegan = [panel](Touch*, Event*) {
    panel->removeFromParent();
    return false;
  };
  panel->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, panel);
  return panel;
}

GoodsView::PanelFactory& factory()
{
  // Made on first use and kept for the whole program, so replacing it changes what every view
  // opens from then on.
  static GoodsView::PanelFactory made = detailPanel;
  return made;
}

}  // namespace

// An empty function brings back the default detail panel.
void GoodsView::setPanelFactory(PanelFactory made) { factory() = made ? std::move(made) : PanelFactory(detailPanel); }

GoodsView* GoodsView::create(GoodsData* goods, extension::ScrollView* scrollView)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) GoodsView(), [&](GoodsView* object) { return object->init(goods, scrollView); });
}

GoodsView::~GoodsView()
{
  if (_goods) _goods->release();
}

bool GoodsView::init(GoodsData* goods, extension::ScrollView* scrollView)
{
  if (!Node::init()) return false;
  _scrollView = scrollView;
  // Must come before refreshView, which does nothing without goods. A null goods still gives a
  // valid, empty view.
  setGoodsData(goods);
  refreshView();
  return true;
}

// Swaps the held goods without redrawing; the caller follows with refreshView to show the change.
// The new goods is retained before the old one is released.
void GoodsView::setGoodsData(GoodsData* goods)
{
  if (goods == _goods) return;
  if (goods) goods->retain();
  if (_goods) _goods->release();
  _goods = goods;
}

void GoodsView::refreshView()
{
  if (!_goods) return;
  if (_icon) _icon->removeFromParentAndCleanup(true);
  _icon = GoodsIcon::createGoodsIconSprite(*_goods);
  addChild(_icon, 0);
  setLocked(_goods->getLock());
  const Vec2 at = _icon->getPosition();
  const Size size = _icon->getContentSize();

  if (_countLabel) _countLabel->removeFromParent();
  _countLabel = nullptr;
  // Kind 0 is equipment, which has no count; a count of 0 is not shown either.
  if (_goods->getHaveNum() > 0 && _goods->getGoodsKind() != 0 && _goods->getItemType() != kUnstackedItemType) {
    _countLabel = Label::createWithBMFont(kNumberFont, std::to_string(_goods->getHaveNum()), TextHAlignment::LEFT);
    _countLabel->setColor(Color3B(255, 255, 255));
    const Size box = _countLabel->getBoundingBox().size;
    // Sits 13 inside the icon's right and bottom edges. With an icon 100 wide and a label 20 wide,
    // x is 50 - 10 - 13 = 27 from the icon's centre, so the label ends at 37.
    _countLabel->setPosition(at.x + size.width / 2 - box.width / 2 - 13, at.y - size.height / 2 + box.height / 2 + 13);
    addChild(_countLabel, 0);
  }

  if (_levelLabel) _levelLabel->removeFromParent();
  _levelLabel = nullptr;
  const int level = _goods->getStrengthenLevel();
  if (level > 0) {
    // Level 14 reads "+14"; from 15 on it reads "+15" in Chinese and "MAX" elsewhere. Level 0 has
    // no label.
    const std::string words = level < kMaxLevelShown ? "+" + std::to_string(level)
                                                     : (LocalString::getSuffixPath() == "zh" ? "+15" : "MAX");
    _levelLabel = Label::createWithBMFont(kNumberFont, words, TextHAlignment::LEFT);
    _levelLabel->setColor(Color3B(255, 195, 35));
    const Size box = _levelLabel->getBoundingBox().size;
    _levelLabel->setPosition(at.x - size.width / 2 + box.width / 2 + 19, at.y - size.height / 2 + box.height / 2 + 13);
    addChild(_levelLabel, 0);
  }
  setNewMark(_goods->getWasNew());
}

// Changes only the mark, not the goods, while getLock reads the goods. The old mark goes first, so
// repeated calls do not stack marks.
void GoodsView::setLocked(bool locked)
{
  if (_lockMark) _lockMark->removeFromParentAndCleanup(true);
  _lockMark = nullptr;
  if (!locked || !_icon) return;
  _lockMark = Sprite::createWithSpriteFrameName("banner_itemlist_itemlocked.png");
  if (!_lockMark) return;
  const Size size = _icon->getContentSize();
  const Size mark = _lockMark->getContentSize();
  // Top left corner of the icon, 8 in from the side and 10 down from the top.
  _lockMark->setPosition(_icon->getPositionX() - size.width / 2 + mark.width / 2 + 8,
                         _icon->getPositionY() + size.height / 2 - mark.height / 2 - 10);
  addChild(_lockMark, 0);
}

void GoodsView::setDisable(bool disabled)
{
  _disabled = disabled;
  if (_disabledVeil) _disabledVeil->removeFromParentAndCleanup(true);
  _disabledVeil = nullptr;
  if (!disabled) return;
  _disabledVeil = Sprite::createWithSpriteFrameName("banner_itemlist_item_disable.png");
  _disabledVeil->setPosition(_icon ? _icon->getPosition() : Vec2::ZERO);
  // The high order keeps the veil above the icon and labels, which sit at 0, even after
  // refreshView adds new ones.
  addChild(_disabledVeil, kBadgeZOrder);
}

// Only the badge changes here. The next refreshView sets it again from the goods' own state, so a
// caller that hides it must do so after the view is created or refreshed.
void GoodsView::setNewMark(bool shown)
{
  if (_newMark) _newMark->removeFromParent();
  _newMark = nullptr;
  if (!shown) return;
  // The Chinese mark carries its own words; both are frames of the bag sheet here.
  _newMark = Sprite::createWithSpriteFrameName(LocalString::getSuffixPath() == "zh" ? "banner_itemlist_newitem-cn.png"
                                                                                    : "banner_itemlist_newitem.png");
  _newMark->setPosition(_icon ? _icon->getPosition() : Vec2::ZERO);
  addChild(_newMark, kBadgeZOrder);
}

void GoodsView::setCountVisible(bool visible)
{
  // Acts on the present label only: refreshView makes a new, visible one, so hiding has to be
  // repeated after it.
  if (_countLabel) _countLabel->setVisible(visible);
}

bool GoodsView::getLock() const { return _goods && _goods->getLock(); }

void GoodsView::markGoldPoint()
{
  if (!_goods) return;
  if (_icon) _icon->removeFromParentAndCleanup(true);
  // Runs before the icon is rebuilt, so the new icon is drawn from the goods as the manager leaves
  // it.
  EquipmentManager::getInstance()->markGoldPoint(_goods);
  _icon = GoodsIcon::createGoodsIconSprite(*_goods);
  addChild(_icon, 0);
}

void GoodsView::registerTouchListener()
{
  auto* listener = EventListenerTouchOneByOne::create();
  // Lets a scroll view under the same finger receive the touch too, so a list can be dragged from
  // an icon.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool GoodsView::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _touchStart = touch->getLocation();
  const Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
  const Size hit = _icon ? _icon->getContentSize() : Size(kDefaultHitSize, kDefaultHitSize);
  // The view's position is the centre of the hit area: at 200, 300 with a 100 by 100 icon it
  // covers x 150 to 250 and y 250 to 350.
  const Rect hitRect(world.x - hit.width / 2, world.y - hit.height / 2, hit.width, hit.height);
  Rect clip(Vec2::ZERO, Director::getInstance()->getWinSize());
  if (_scrollView) {
    const Vec2 origin = _scrollView->getParent() ? _scrollView->getParent()->convertToWorldSpace(_scrollView->getPosition())
                                                 : _scrollView->getPosition();
    // Icons scrolled out of the list's window still exist at their place, so the touch must also
    // lie inside the visible part of the list.
    clip = Rect(origin, _scrollView->getViewSize());
  }
  if (clip.containsPoint(_touchStart) && isVisible() && hitRect.containsPoint(_touchStart)) _tapPending = true;
  // Claims the touch even when it misses; whether it counts as a tap is decided by the pending
  // flag alone.
  return true;
}

void GoodsView::onTouchMoved(Touch* touch, Event* /*event*/)
{
  // Once dropped, the tap stays dropped for this touch, even if the finger comes back to its
  // start.
  if (touch->getLocation().distance(_touchStart) >= kTapSlop) _tapPending = false;
}

void GoodsView::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  if (!_tapPending) return;
  _tapPending = false;
  if (!_goods) return;
  (void)SoundController::PlaySoundWithType(kTapSound);
  Node* panel = factory()(_goods, _panelMode);
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!panel || !scene) return;
  const Size win = Director::getInstance()->getWinSize();
  const Size size = panel->getContentSize();
  const float x = getParent() ? getParent()->convertToWorldSpace(getPosition()).x : getPositionX();
  // The panel goes to the half of the screen opposite the icon, 25 from the edge and centred in
  // height. With a window 640 wide and a panel 400 wide, an icon at x 100 puts it at 215, one at x
  // 500 puts it at 25.
  panel->setPosition(x <= win.width / 2 ? win.width - size.width - 25 : 25, win.height / 2 - size.height / 2);
  // Added to the scene, not to the list, so the scroll view's clipping does not cut the panel.
  scene->addChild(panel, kPanelZOrder);
}
