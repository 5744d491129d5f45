/*
 * Keeps a row of slots in step with the blocks picked in a bag. A derived page calls initPage
 * first, then adds its slots and bag, and calls listen to tie them together: bag and manager
 * events become a mode number for refreshSlots, which adds or removes the view inside a slot. The
 * slots hold no list of blocks of their own; blockIn reads the block back from the view.
 */
#include "runeblocks/TetrisSlotPage.h"

#include "runeblocks/RuneFrames.h"
#include "runeblocks/TetrisBagNode.h"
#include "runeblocks/TetrisData.h"
#include "runeblocks/TetrisManager.h"
#include "runeblocks/TetrisView.h"

USING_NS_CC;

// The callbacks capture this page and are not bound to a node, so they would outlive it and run on
// a destroyed object unless removed here.
TetrisSlotPage::~TetrisSlotPage()
{
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  for (EventListenerCustom* listener : _listeners) dispatcher->removeEventListener(listener);
}

// Must run before addSlot and addButton, which hang their nodes on the background, and before
// createBagNode, which reads the bag type.
bool TetrisSlotPage::initPage(int bagType)
{
  if (!Node::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(runeframes::kSheet);
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(runeframes::kButtonSheet);
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
  _bagType = bagType;
  setContentSize(Size(kPageWidth, kPageHeight));
  setAnchorPoint(Vec2::ZERO);
  _background = Sprite::createWithSpriteFrameName("ui_runeblock_bg_4.png");
  _background->setPosition(kPageWidth / 2, kPageHeight - 75 - _background->getContentSize().height / 2);
  addChild(_background, 2);
  return true;
}

// The order of calls fixes the slot numbers: the first slot is index 0 for blockIn, though its
// node name ends in 1.
Node* TetrisSlotPage::addSlot(const Vec2& centre)
{
  Sprite* frame = Sprite::createWithSpriteFrameName("ui_runeblock_box4.png");
  Node* holder = Node::create();
  holder->setContentSize(frame->getContentSize());
  holder->setPosition(centre);
  frame->setPosition(Vec2::ZERO);
  holder->addChild(frame);
  holder->setName("TetrisSlot" + std::to_string(_slots.size() + 1));
  _background->addChild(holder);
  _slots.push_back(holder);
  return holder;
}

// Takes an earlier bag off the page first, so a repeated call replaces it.
void TetrisSlotPage::createBagNode()
{
  if (_bag) _bag->removeFromParent();
  _bag = TetrisBagNode::create(static_cast<TETRIS_BAG_TYPE>(_bagType));
  _bag->setName("TetrisPageBag");
  _bag->setPosition(kPageWidth / 2, 97 + _bag->getContentSize().height / 2);
  addChild(_bag, 3);
}

// Call once per page: a second set of listeners would handle a single pick twice and fill two
// slots. refreshSlots is virtual, so a derived page's version runs for these events.
void TetrisSlotPage::listen()
{
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  _listeners.push_back(dispatcher->addCustomEventListener(TetrisManager::kRefreshEvent,
                                                          [this](EventCustom*) { refreshSlots(0, nullptr); }));
  _listeners.push_back(dispatcher->addCustomEventListener(TetrisBagNode::kSelectEvent, [this](EventCustom* event) {
    refreshSlots(1, static_cast<TetrisData*>(event->getUserData()));
  }));
  _listeners.push_back(dispatcher->addCustomEventListener(TetrisBagNode::kCancelEvent, [this](EventCustom* event) {
    refreshSlots(2, static_cast<TetrisData*>(event->getUserData()));
  }));
}

MenuItemSprite* TetrisSlotPage::addButton(const char* frame, const char* name, const ccMenuCallback& action)
{
  auto* button = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), Sprite::createWithSpriteFrameName(frame),
                                        Sprite::createWithSpriteFrameName(frame), action);
  button->setName(name);
  Menu* menu = Menu::create(button, nullptr);
  menu->setPosition(_background->getContentSize().width - 102, 46);
  _background->addChild(menu, 3);
  return button;
}

// Gives null for an index past the last slot as well as for an empty slot, so callers need no
// range check.
TetrisData* TetrisSlotPage::blockIn(size_t slot) const
{
  if (slot >= _slots.size()) return nullptr;
  auto* view = dynamic_cast<TetrisView*>(_slots[slot]->getChildByName(kSlotView));
  return view ? view->getTetrisData() : nullptr;
}

void TetrisSlotPage::refreshSlots(int mode, TetrisData* block)
{
  if (mode == 0) {
    for (Node* slot : _slots) {
      if (Node* view = slot->getChildByName(kSlotView)) view->removeFromParent();
    }
  } else if (mode == 1 && block) {
    for (Node* slot : _slots) {
      // A filled slot is passed over and the loop stops after the first empty one; without the
      // break one pick would fill the remaining slots too. With no slot empty, the pick changes
      // nothing.
      if (slot->getChildByName(kSlotView)) continue;
      TetrisView* view = TetrisView::create(block, nullptr, nullptr);
      view->setName(kSlotView);
      view->setPosition(slot->getContentSize() / 2);
      slot->addChild(view);
      break;
    }
  } else if (mode == 2 && block) {
    for (size_t i = 0; i < _slots.size(); ++i) {
      const TetrisData* shown = blockIn(i);
      // Matches by the block's id rather than by pointer, and empties just the first slot that
      // shows it.
      if (shown && shown->haveId == block->haveId) {
        _slots[i]->getChildByName(kSlotView)->removeFromParent();
        break;
      }
    }
  }
}
