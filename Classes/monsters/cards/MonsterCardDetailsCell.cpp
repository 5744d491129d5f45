/*
 * Puts a card picture and its attribute rows on a sheet of paper and, given a callback, turns taps
 * on it into calls. Touch handling runs through _tap: onTouchBegan sets it for a hit in the
 * visible area, onTouchMoved clears it once the finger strays, and onTouchEnded calls back only if
 * it is still set. Touches are not swallowed, so a list around the cell can scroll with the same
 * finger.
 */
#include "monsters/cards/MonsterCardDetailsCell.h"

#include "ui/FilterSprite.h"
#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardCell.h"
#include "monsters/cards/MonsterCardManager.h"
#include "state/GameController.h"

USING_NS_CC;

MonsterCardDetailsCell::MonsterCardDetailsCell()
{
  setAnchorPoint(Vec2(0.5f, 0.5f));
  cardui::loadSheets();
}

MonsterCardDetailsCell* MonsterCardDetailsCell::create(CardPtr card, Callback callback,
                                                       extension::ScrollView* scrollView, bool showActivation)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterCardDetailsCell(), [&](MonsterCardDetailsCell* object) { return object->init(std::move(card), std::move(callback), scrollView, showActivation); });
}

bool MonsterCardDetailsCell::init(CardPtr card, Callback callback, extension::ScrollView* scrollView,
                                  bool showActivation)
{
  if (!Node::init()) return false;
  _card = std::move(card);
  _callback = std::move(callback);
  // Kept without a retain, so the scroll view has to outlive the touches on this cell.
  _scrollView = scrollView;
  _showActivation = showActivation;
  _paper = cardui::filterSprite("ui_card_paper.png");
  const Size size = _paper->getContentSize();
  setContentSize(size);
  _paper->setPosition(size.width / 2, size.height / 2);
  addChild(_paper);
  // Without a card only the blank paper remains, and no listener is added even with a callback.
  if (!_card) return true;
  _cardCell = MonsterCardCell::create(_card.get(), true, false);
  _cardCell->setPosition(size.width / 2, size.height - 106);
  _paper->addChild(_cardCell);
  MonsterCardManager* cards = MonsterCardManager::getInstance();
  if (_showActivation && cards->isLastMissingDeckCard(_card->cardId)) {
    auto* title = cardui::sprite("ui_card_title_activation.png");
    title->setName("activation");
    title->setPosition(size.width / 2, 106);
    _paper->addChild(title);
    _activationShown = true;
  }
  std::vector<Node*> rows;
  cards->createCardAttrLabels(rows, _card.get(), false);
  const size_t n = rows.size();
  // First row height and spacing by row count: one row at 52, two at 70 and 40, three at 82, 57
  // and 32.
  float y0 = 52;
  float step = 0;
  if (n == 2) {
    y0 = 70;
    step = 30;
  } else if (n > 2) {
    y0 = 82;
    step = 25;
  }
  // The activation title sits at 106, so the rows start lower to clear it.
  if (_activationShown) y0 = 52;
  for (size_t i = 0; i < n; ++i) {
    rows[i]->setPosition(55, y0 - step * static_cast<float>(i));
    _paper->addChild(rows[i]);
  }
  // Greys the paper alone; the card cell has already greyed itself.
  if (!_card->isOwned) _paper->setFilterMat(GameController::getInstance()->getColorMatrix());
  if (_callback) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  }
  return true;
}

bool MonsterCardDetailsCell::onTouchBegan(Touch* touch, Event*)
{
  _touchStart = touch->getLocation();
  _tap = false;
  Node* parent = getParent();
  if (parent == nullptr) return false;
  Rect visible(Vec2::ZERO, Director::getInstance()->getWinSize());
  // Cells scrolled out of the list still have a position beside it, so a touch counts only inside
  // the view's rectangle in world space.
  if (_scrollView && _scrollView->getParent()) {
    visible = Rect(_scrollView->getParent()->convertToWorldSpace(_scrollView->getPosition()), _scrollView->getViewSize());
  }
  const bool inside = getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation())) &&
                      visible.containsPoint(touch->getLocation());
  _tap = inside;
  return inside;
}

void MonsterCardDetailsCell::onTouchMoved(Touch* touch, Event*)
{
  // Coming back to the start doesn't restore the tap.
  if (_touchStart.distance(touch->getLocation()) >= cardui::kTapSlop) _tap = false;
}

void MonsterCardDetailsCell::onTouchEnded(Touch*, Event*)
{
  if (!_tap) return;
  _tap = false;
  cardui::playTap();
  if (_callback) _callback(this);
}
