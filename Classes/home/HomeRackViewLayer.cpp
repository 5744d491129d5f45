/*
 * Builds the scrolling grid of rack cards and the detail panel that opens beside the selected one.
 * refreshView copies the sorted racks to _pending and adds their cards step by step; _cells keeps
 * the same order, so an index means the same rack in both. Card taps arrive in onCard, which
 * either hangs the rack or changes the selection and rebuilds the panel. refreshData reads the
 * racks again and redraws the selected card and its panel. currentRack is a bare pointer to the
 * rack held by the selected card, so it must be set again whenever that card gets another rack.
 */
#include "home/HomeRackViewLayer.h"

#include "home/HeroHomeInTheRoomRootLayer.h"
#include "home/HomeScreenKit.h"
#include "items/BagBox.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "ui/SafeFormat.h"

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {

const Color3B kDarkBrown(57, 41, 10);
const Color3B kGreyBrown(142, 128, 91);
const Color3B kMidBrown(112, 91, 58);
constexpr int kPanelZ = 100;
// The panel's texts start this far from its left edge; the bonus keeps as far from its right edge.
constexpr float kBonusX = 30;

Size win() { return Director::getInstance()->getWinSize(); }

// The strip above the safe area: in a window 1136 high, a safe area from 34 with height 1058
// leaves 44. An empty safe area counts as no inset.
float topInset()
{
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  return safe.size.height > 0 ? win().height - (safe.origin.y + safe.size.height) : 0;
}

// Null while the parent is missing or of another type; the callers then leave out the root's part.
HeroHomeInTheRoomRootLayer* rootOf(Node* view) { return dynamic_cast<HeroHomeInTheRoomRootLayer*>(view->getParent()); }

}  // namespace

HomeRackViewLayer::~HomeRackViewLayer() = default;

// An odd last card takes a whole row: 5 cards need 3 rows, 310 x 3 + 14 = 944. Two cards would
// need 324 and get the view's 620, so the content is at least as high as the view.
float HomeRackViewLayer::gridHeight(int cards)
{
  const int rows = (cards + 1) / 2;
  return std::max(kGridHeight, kRowPitch * rows + 14);
}

// The bottom of the grid. 310 is half of kGridHeight, so the grid's centre stands at 66% of the
// window height, lowered by the inset; 1136 without inset gives about 440.
float HomeRackViewLayer::y0() const { return 0.66f * win().height - 310 - topInset(); }

const std::vector<HomeManager::RackPtr>& HomeRackViewLayer::racks() const
{
  HomeManager* home = HomeManager::getInstance();
  return _kind.weapons ? home->weaponRackVec : home->equipmentRackVec;
}

std::string HomeRackViewLayer::titleText() const
{
  HomeManager* home = HomeManager::getInstance();
  const int shown = _kind.weapons ? home->getShownWeaponRackCount() : home->getShownEquipmentRackCount();
  const int limit = _kind.weapons ? home->getWeaponShowNum() : home->getEquipmentShowNum();
  return SafeFormat::fill(kit::text(_kind.titleId), {std::to_string(shown), std::to_string(limit)});
}

bool HomeRackViewLayer::init(const Kind& kind)
{
  _kind = kind;
  const float w = win().width;
  _pattern = Sprite::createWithSpriteFrameName("ui_home_pattern.png");
  _pattern->setAnchorPoint(Vec2(0.5f, 0));
  _pattern->setPosition(w / 2, y0() - 1);
  addChild(_pattern);
  _contentNode = Node::create();
  _contentNode->setAnchorPoint(Vec2::ZERO);
  addChild(_contentNode);
  // Needs _pattern and _contentNode from above. The frame is added after it, so it is drawn over
  // the grid's cards.
  refreshView();
  Sprite* frame = Sprite::createWithSpriteFrameName("ui_inside_up.png");
  frame->setAnchorPoint(Vec2(0.5f, 0));
  frame->setPosition(w / 2, y0());
  addChild(frame);

  auto* touches = EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [this](Touch* touch, Event*) {
    bool enable = true;
    if (_suitNode->isVisible()) {
      const Vec2 at = convertToNodeSpace(touch->getLocation());
      const Vec2 p = _suitNode->getPosition();
      // The panel's position is its centre, and the box reaches 149 to each side and 311 up and
      // down: centred at x 400 it covers 251 to 549.
      enable = !Rect(p.x - 149, p.y - 311, 298, 622).containsPoint(at);
    }
    // A touch that begins on the panel must neither scroll the grid nor select a card under it.
    _scrollView->setTouchEnabled(enable);
    return true;
  };
  touches->onTouchEnded = [this](Touch* touch, Event*) {
    const Vec2 world = touch->getLocation();
    if (getParent() && getParent()->getBoundingBox().containsPoint(world)) {
      if (GoodsView* view = findGoodsViewAt(world)) {
        if (HeroHomeInTheRoomRootLayer* root = rootOf(this)) root->takeOffDisplay(view, _kind.weapons);
      }
    }
    // The cards are drawn after this layer and so get the end of the touch first; they still find
    // the grid off when the touch began on the panel.
    _scrollView->setTouchEnabled(true);
    const Vec2 at = convertToNodeSpace(world);
    const Vec2 grid = _scrollView->getPosition();
    // The strips left and right of the grid, at its height: in a window 640 wide the grid covers
    // 67 to 573, so a tap at x 30 counts.
    const bool beside = (at.x < grid.x || at.x > grid.x + kGridWidth) && at.y > grid.y && at.y < grid.y + kGridHeight;
    if (!beside) return;
    for (size_t i = 0; i < _cells.size(); ++i) {
      if (_cells[i]->getSelectState() == HomeRackViewCell::kSelected) {
        // A second onCard on the selected card takes the selection back and closes the panel.
        onCard(_cells[i], int(i), false);
        break;
      }
    }
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  _suitNode = Node::create();
  _suitNode->setName("RackPanel");
  _suitNode->setVisible(false);
  addChild(_suitNode, kPanelZ);
  return true;
}

void HomeRackViewLayer::refreshView()
{
  const float w = win().width;
  _titleLabel = kit::label(kit::kTextFont, titleText(), kDarkBrown, 0.9f);
  _titleLabel->setName("RackTitle");
  _titleLabel->setPosition(w / 2, _pattern->getPositionY() + _pattern->getContentSize().height - 19.5f);
  _contentNode->addChild(_titleLabel);
  _container = Layer::create();
  _container->setContentSize(Size(kGridWidth, kGridHeight));
  _container->setAnchorPoint(Vec2(0, 1));
  _scrollView = extension::ScrollView::create(Size(kGridWidth, kGridHeight));
  _scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scrollView->addChild(_container);
  _scrollView->setAnchorPoint(Vec2::ZERO);
  _scrollView->setPosition(w / 2 - kGridWidth / 2, y0());
  _scrollView->setDelegate(this);
  addChild(_scrollView);
  HomeManager* home = HomeManager::getInstance();
  if (!racks().empty()) {
    _kind.weapons ? home->sortWeaponRackVec() : home->sortEquipmentRackVec();
    // A copy taken after sorting: the delayed calls go by index, which must keep its meaning when
    // the manager's list changes meanwhile.
    _pending = racks();
    for (size_t i = 0; i < _pending.size(); ++i) {
      // Run on the container, so finishPendingCards can stop all the waiting steps at once.
      _container->runAction(Sequence::create(DelayTime::create(float(i + 1) * _kind.cardStep),
                                             CallFunc::create([this, i] { addCard(int(i)); }), nullptr));
    }
  }
  const float height = gridHeight(int(racks().size()));
  _container->setContentSize(Size(kGridWidth, height));
  // The container's origin is put at the top of the content, which is why addCard places cards at
  // negative heights.
  _container->setPosition(0, height);
  _scrollView->setContentSize(Size(kGridWidth, height));
  // An offset of 0 would show the bottom of the content. For 5 cards 620 - 944 = -324 brings the
  // first row into view.
  if (height > kGridHeight) _scrollView->setContentOffset(Vec2(0, kGridHeight - height), false);
}

void HomeRackViewLayer::finishPendingCards()
{
  _container->stopAllActions();
  // Cards already added by the steps are kept; the loop goes on after the last of them.
  for (size_t i = _cells.size(); i < _pending.size(); ++i) addCard(int(i));
}

void HomeRackViewLayer::addCard(int index)
{
  // Cards are taken only in order, each once, which keeps _cells in step with _pending.
  if (index != int(_cells.size()) || index >= int(_pending.size())) return;
  // A hung rack with nothing on it may call this while its card is still being created and not yet
  // in _cells; the hang branch of onCard needs only the card passed in.
  HomeRackViewCell* card = makeCard(_pending[index], [this, index](HomeRackViewCell* c, bool hang) { onCard(c, index, hang); });
  if (!card) return;
  const Size size = card->getContentSize();
  // Even indexes go left, odd ones right. Index 3 with a card of 213 x 307 stands at x 106.5 + 14
  // + 265 = 385.5 and y -(7 + 153.5 + 310) = -470.5.
  card->setPosition(size.width / 2 + 14 + 265 * (index % 2), -(7 + size.height / 2 + kRowPitch * (index / 2)));
  _container->addChild(card);
  _cells.push_back(card);
  if (index == 0) {
    const Vec2 grid = _scrollView->getPosition();
    // The centre of the first card at a size of 213 x 307: 14 + 106.5 from the left and 7 + 153.5
    // from the top.
    const Vec2 at = convertToWorldSpace(Vec2(grid.x + 120.5f, grid.y + kGridHeight - 160.5f));
    const int guide = _kind.firstCardGuide;
    kit::afterGuideDelay(this, [guide, at] { kit::showGuide(guide, at); });
  }
}

void HomeRackViewLayer::onCard(HomeRackViewCell* card, int index, bool hang)
{
  HomeManager* home = HomeManager::getInstance();
  if (hang) {
    const int id = card->getRack()->id;
    if (!home->changeShowView(id, _kind.rackKind)) {
      kit::tip(_kind.refusedHangTip);
      return;
    }
    home->refreshRackData(_kind.rackKind);
    // The refresh may have put other rack objects in the list, so the card is bound by id again
    // before it redraws.
    for (const HomeManager::RackPtr& rack : racks()) {
      if (rack->id == id) card->setRack(rack);
    }
    card->refreshView();
    return;
  }
  HomeEquipmentDisplayRackData* panelRack = nullptr;
  if (card->getSelectState() == HomeRackViewCell::kSelected) {
    for (HomeRackViewCell* other : _cells) other->setSelectState(HomeRackViewCell::kNormal);
  } else {
    for (HomeRackViewCell* other : _cells) other->setSelectState(other == card ? HomeRackViewCell::kSelected : HomeRackViewCell::kDimmed);
    panelRack = card->getRack().get();
  }
  // The panel opens over the other column: on the right for a card of the left column. With no
  // rack it just closes.
  refreshSuitNodeView(panelRack, index % 2 == 0, false);
  if (HeroHomeInTheRoomRootLayer* root = rootOf(this)) root->refreshBagBox();
}

void HomeRackViewLayer::addGoodsView(GoodsData* goods, Node* parent, const Vec2& at)
{
  if (GoodsView* view = GoodsView::create(goods, nullptr)) {
    view->setName("PanelGoods");
    view->setPosition(at);
    parent->addChild(view);
    _goodsViews.push_back(view);
  }
}

void HomeRackViewLayer::refreshSuitNodeView(HomeEquipmentDisplayRackData* rack, bool onRight, bool keepPosition)
{
  // These pointers do not own their views; they must go together with the panel's children, or
  // findGoodsViewAt would read released views.
  _goodsViews.clear();
  currentRack = nullptr;
  _suitNode->setVisible(false);
  _suitNode->removeAllChildren();
  if (!rack) return;
  _suitNode->setVisible(true);
  currentRack = rack;
  Sprite* background = Sprite::createWithSpriteFrameName("ui_inside_bg.png");
  _suitNode->addChild(background);
  const Size bg = background->getContentSize();
  // refreshData keeps the position, so its onRight value has no effect and the panel stays on its
  // side.
  if (!keepPosition) {
    const float y = win().height - 74 - topInset() - bg.height / 2;
    _suitNode->setPosition(onRight ? win().width / 2 + bg.width / 2 : win().width / 2 - bg.width / 2, y);
  }
  std::string title;
  // Fills title as well as the rows, so it must run before the title label is made.
  addPanelRows(background, *rack, title);
  Label* titleLabel = kit::label(kit::kTextFont, title, kDarkBrown, 0.8f);
  titleLabel->setPosition(bg.width / 2, bg.height - 34);
  background->addChild(titleLabel);
  Sprite* line = Sprite::createWithSpriteFrameName("ui_inside_line.png");
  line->setPosition(bg.width / 2, panelLineY(bg.height));
  background->addChild(line);
  Label* heading = kit::label(kit::kTextFont, kit::text(_kind.panelTextId), kDarkBrown, 0.75f);
  heading->setAnchorPoint(Vec2(0, 0.5f));
  heading->setPosition(30, panelTextY(bg.height));
  background->addChild(heading);
  // The bonus is darker once every piece is on display: 3 of 4 stay grey, 4 of 4 do not.
  const bool complete = HomeRackViewCell::displayedOf(*rack) >= int(rack->equipMap.size());
  Label* bonus = kit::label(kit::kTextFont, rack->attributeDes, complete ? kMidBrown : kGreyBrown, 0.7f);
  bonus->setName("PanelBonus");
  // The first line stands where a single line would; a long bonus wraps downwards inside the panel.
  bonus->setMaxLineWidth((bg.width - 2 * kBonusX) / bonus->getScaleX());
  bonus->setAnchorPoint(Vec2(0, 1));
  // Raised by half a scaled line because the anchor is the top: a line height of 40 at scale 0.7
  // adds 14.
  bonus->setPosition(kBonusX, panelBonusY(bg.height) + bonus->getLineHeight() * bonus->getScaleY() / 2);
  background->addChild(bonus);

  const int bagGuide = _kind.bagGuide;
  const int panelGuide = _kind.panelGuide;
  const Vec2 panelAt = convertToWorldSpace(_suitNode->getPosition());
  // The bag's guide comes first and the panel's follows from its callback; once the bag's is done,
  // the panel's is asked for directly.
  if (!kit::guideDone(bagGuide)) {
    HeroHomeInTheRoomRootLayer* root = rootOf(this);
    Node* bag = root ? root->getBagBox() : nullptr;
    // Without a root or a bag box the guide points at the panel instead.
    const Vec2 bagAt = bag ? bag->getParent()->convertToWorldSpace(bag->getPosition()) : panelAt;
    kit::afterGuideDelay(this, [bagGuide, panelGuide, bagAt, panelAt] {
      kit::showGuide(bagGuide, bagAt, [panelGuide, panelAt] { kit::showGuide(panelGuide, panelAt); });
    });
  } else {
    kit::showGuide(panelGuide, panelAt);
  }
}

void HomeRackViewLayer::refreshData()
{
  HomeManager* home = HomeManager::getInstance();
  home->refreshRackData(_kind.rackKind);
  for (HomeRackViewCell* card : _cells) {
    if (card->getSelectState() != HomeRackViewCell::kSelected) continue;
    const int id = card->getRack()->id;
    for (const HomeManager::RackPtr& rack : racks()) {
      if (rack->id == id) card->setRack(rack);
    }
    card->refreshView();
    // The rack is read from the card again, as refreshView may have called back and given it
    // another one. This also renews currentRack.
    refreshSuitNodeView(card->getRack().get(), false, true);
    break;
  }
  _titleLabel->setString(titleText());
}

bool HomeRackViewLayer::isGoodsViewEnabled(GoodsView* view) const { return view && !view->isDisable(); }

GoodsView* HomeRackViewLayer::findGoodsViewAt(const Vec2& world) const
{
  for (GoodsView* view : _goodsViews) {
    Node* icon = view->getIcon();
    // The hit box follows the drawn icon: 100 wide at icon scale 0.8 and view scale 0.5 gives 40.
    // A view without an icon uses its own size.
    const Size size = icon ? icon->getContentSize() * icon->getScale() * view->getScale() : view->getContentSize();
    const Vec2 centre = view->getParent()->convertToWorldSpace(view->getPosition());
    if (Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height).containsPoint(world)) return view;
  }
  return nullptr;
}
