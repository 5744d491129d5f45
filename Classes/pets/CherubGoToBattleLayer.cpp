/*
 * Builds the battle tab and keeps its parts in step with the cherubs at war. A tap on a slot cell
 * or a box cell ends in choose, which moves the marks and redraws the attribute panel; the panel's
 * button leads to sendOrRecall, which changes the data manager and then rebuilds the pet, slots,
 * panel and box from it. The parts are thrown away and recreated instead of updated, so the raw
 * pointers kept here must be renewed with them. A separate touch listener shows the summed
 * attributes while the attribute button is held.
 */
#include "pets/CherubGoToBattleLayer.h"

#include "pets/CherubAttributeCell.h"
#include "pets/CherubBoxLayer.h"
#include "pets/CherubDataManager.h"
#include "pets/CherubHeadCell.h"
#include "pets/CherubUi.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "ui/GuideHooks.h"
#include "ui/HelperLayer.h"

#include "cocos2d/ui/Scale9Sprite.h"

USING_NS_CC;

namespace {

// Indexed by slot number minus one, relative to the slots node: slot 1 is at -100, slot 2 in the
// middle and slot 3 at 100.
const Vec2 kSlotPositions[CherubDataManager::kSlotCount] = {Vec2(-100, 0), Vec2(0, 0), Vec2(100, 0)};
constexpr const char* kAttributesTitle = "5010129";
constexpr const char* kBattleAttributesTitle = "5010130";
constexpr float kViewHideDelay = 0.2f;

}  // namespace

CherubGoToBattleLayer* CherubGoToBattleLayer::create()
{
  return autoreleaseIfInit(new (std::nothrow) CherubGoToBattleLayer(), [](CherubGoToBattleLayer* page) { return page->init(); });
}

bool CherubGoToBattleLayer::init()
{
  if (!Node::init()) return false;
  setName("CherubGoToBattleLayer");
  // The sheets come before createView because its sprites are looked up by frame name in the
  // shared cache.
  cherubui::loadSheets({"ui_pets_skill.plist", "game_ui_angel.plist", "game_ui_angel_btn.plist", "ui_angel_icon.plist", "ui_tips.plist",
                        "game_ui_details.plist"});
  createView();
  return true;
}

void CherubGoToBattleLayer::createView()
{
  _root = Node::create();
  _root->setContentSize(Size(kWidth, kHeight));
  setContentSize(_root->getContentSize());
  addChild(_root);

  Menu* help = cherubui::button("ui_btn_help.png", "HelpButton", [] {
    cherubui::playSound(cherubui::kTapSound);
    cherubui::addToRunningScene(HelperLayer::create(HELPER_CHERUB));
  });
  help->setPosition(kWidth - 113, kHeight - 92);
  _root->addChild(help, 100);

  Sprite* panel = cherubui::sprite("ui_skill_bg_01.png");
  panel->setName("petPanel");
  panel->setPosition(304, kHeight - 237);
  _root->addChild(panel);
  const Size panelSize = panel->getContentSize();
  _petHolder = Node::create();
  _petHolder->setName("petHolder");
  _petHolder->setPosition(panelSize.width / 2 - 3, 27);
  panel->addChild(_petHolder);
  _attributeButton = cherubui::sprite("ui_btn_angle_attributes.png");
  _attributeButton->setName("attributeButton");
  _attributeButton->setPosition(panelSize.width - 72, 58);
  panel->addChild(_attributeButton);
  Label* title = cherubui::label("font_title.fnt", cherubui::text(kBattleAttributesTitle), 0.7f, Color3B(247, 234, 210));
  // Long words shrink to the button's width.
  const float wordsWidth = title->getContentSize().width;
  // The content size leaves the label's scale out, so it is multiplied in before comparing. Words
  // 200 wide at scale 0.7 take 140; with room for 120 the scale becomes 120 / 200 = 0.6.
  const float room = _attributeButton->getContentSize().width - 8;
  if (wordsWidth * title->getScaleX() > room) title->setScale(room / wordsWidth);
  title->setPosition(_attributeButton->getContentSize().width / 2, 0);
  _attributeButton->addChild(title);

  // The slots and the panel hang from _root, which must exist by now. Nothing is chosen yet, so
  // the panel starts as a bare frame and the box gets no chosen cherub.
  showPetFigure();
  createSlots();
  createCherubAttributeNode();
  craetecherubBoxLayer();

  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    _touchStart = touch->getLocation();
    _battleViewShown = false;
    const Vec2 point = _attributeButton->convertToNodeSpace(touch->getLocation());
    // The point is in the button's own space, where the picture starts at zero. Returning false
    // leaves the touch to other listeners; returning true claims it, and swallowing keeps it from
    // those behind.
    if (!Rect(Vec2::ZERO, _attributeButton->getContentSize()).containsPoint(point)) return false;
    _battleViewShown = true;
    showBattleAttributeView();
    return true;
  };
  // Shared by the end and the cancel of a touch, so the view also goes away when the system
  // interrupts the hold.
  auto ended = [this](Touch*, Event*) {
    if (_battleViewShown) removeBattleAttributeViewNode();
  };
  listener->onTouchEnded = ended;
  listener->onTouchCancelled = ended;
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

  // The guide needs the box's place on the screen, so it waits until the page has had a chance to
  // be attached and laid out. The box is read when the timer fires, not now, because it may have
  // been rebuilt or be null by then.
  scheduleOnce(
      [this](float) {
        if (_box) GuideHooks::showNoviceGuide(kGuideStep, _root->convertToWorldSpace(_box->getPosition()));
      },
      0.01f, "guide");
}

void CherubGoToBattleLayer::showPetFigure()
{
  // The old figure goes first, so without a battle pet or its data the holder stays empty.
  _petHolder->removeAllChildren();
  Pet* battlePet = PetManager::getInstance()->getBattlePet();
  if (!battlePet || !battlePet->getPetData()) return;
  // The figure carries the slot-1 cherub: it is rebuilt after every slot change.
  if (Node* figure = PetManager::getInstance()->createPetFigure(battlePet->getPetId(), battlePet->getPetData())) {
    _petHolder->addChild(figure);
  }
}

Node* CherubGoToBattleLayer::getSlotSprite(int slot) const
{
  // Slots count from 1 while the array counts from 0. Slot 0, which stands for a cherub not at
  // war, and numbers above 3 give null.
  return slot >= 1 && slot <= CherubDataManager::kSlotCount ? _slots[slot - 1] : nullptr;
}

void CherubGoToBattleLayer::createSlots()
{
  // Removing the node takes the old slot pictures and their head cells with it. The refresh at the
  // end is needed to drop the pointers to those cells and to put new ones into the new slots.
  if (_slotsNode) _slotsNode->removeFromParent();
  _slotsNode = Node::create();
  _slotsNode->setName("slots");
  _slotsNode->setPosition(304, kHeight - 397);
  _root->addChild(_slotsNode);
  for (int i = 0; i < CherubDataManager::kSlotCount; ++i) {
    Sprite* slot = cherubui::sprite("ui_banner_iconbg.png");
    slot->setName("slot" + std::to_string(i + 1));
    slot->setPosition(kSlotPositions[i]);
    _slotsNode->addChild(slot);
    _slots[i] = slot;
  }
  Sprite* left = cherubui::sprite("ui_angel_mark_arrow.png");
  left->setFlippedX(true);
  left->setPosition(-165, 20);
  _slotsNode->addChild(left);
  Sprite* right = cherubui::sprite("ui_angel_mark_arrow.png");
  right->setPosition(165, 20);
  _slotsNode->addChild(right);
  refreshCherubGotoBattleCell();
}

void CherubGoToBattleLayer::refreshCherubGotoBattleCell()
{
  for (Node* slot : _slots) {
    if (slot) slot->removeAllChildren();
  }
  // The cells were children of the slots emptied above, so the list must be cleared before
  // anything walks it again.
  _slotCells.clear();
  for (CherubData* cherub : CherubDataManager::getInstance()->getGotoWarCherubs()) {
    Node* slot = getSlotSprite(cherub->gotoWar);
    // A cherub whose slot number has no picture is left out instead of ending the loop, so the
    // others still appear.
    if (!slot) continue;
    CherubHeadCell* cell = CherubHeadCell::create(cherub, [this](CherubHeadCell* tapped) { choose(tapped, false); }, nullptr);
    if (!cell) continue;
    cell->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
    slot->addChild(cell);
    _slotCells.push_back(cell);
  }
}

void CherubGoToBattleLayer::choose(CherubHeadCell* cell, bool fromBox)
{
  // The cherub is taken from the cell first, because the tapped cell may belong to the box instead
  // of a slot.
  _chosen = cell->getCherubData();
  for (CherubHeadCell* slotCell : _slotCells) {
    // Compared by have id, not by cell, so choosing a cherub in the box also marks its slot cell.
    // A choice that is not at war clears the marks of all slots.
    if (slotCell->getCherubData()->haveId == _chosen->haveId) {
      slotCell->showMark();
    } else {
      slotCell->hideMark();
    }
  }
  createCherubAttributeNode();
  (void)fromBox;
  // Passes the choice on to the box, so a tap on a slot cell is reflected there too.
  if (_box) _box->clickCell(_chosen->haveId);
}

bool CherubGoToBattleLayer::chooseByHaveId(int haveId)
{
  // Slot cells are searched before the box, so a cherub found in both is chosen through its slot.
  // An unknown id leaves the present choice as it was.
  for (CherubHeadCell* cell : _slotCells) {
    if (cell->getCherubData()->haveId == haveId) {
      choose(cell, false);
      return true;
    }
  }
  if (!_box) return false;
  for (CherubHeadCell* cell : _box->getCells()) {
    if (cell->getCherubData()->haveId == haveId) {
      choose(cell, true);
      return true;
    }
  }
  return false;
}

void CherubGoToBattleLayer::createCherubAttributeNode()
{
  // The node is rebuilt for each choice; removing it also removes the old button and its callback.
  if (_attributeNode) _attributeNode->removeFromParent();
  _attributeNode = Node::create();
  _attributeNode->setName("attributeNode");
  _attributeNode->setPosition(304, kHeight - 550);
  _root->addChild(_attributeNode);
  Sprite* frame = cherubui::sprite("ui_angel_propertybox.png");
  frame->setName("frame");
  _attributeNode->addChild(frame);
  // Without a choice the empty frame stays, with no title, attributes or button.
  if (!_chosen) return;
  const Size size = frame->getContentSize();
  Label* title = cherubui::label("font_text_content.fnt", cherubui::text(kAttributesTitle), 0.8f, cherubui::kBrown);
  title->setPosition(size.width / 2, size.height - 14);
  frame->addChild(title);
  CherubAttributeCell* cell = CherubAttributeCell::create(_chosen, Size(280, 126), false);
  cell->setName("attributeCell");
  frame->addChild(cell);
  const bool atWar = _chosen->isAtWar();
  Menu* send = cherubui::button(atWar ? "ui_btn_angel_unselect.png" : "ui_btn_angel_select.png",
                                atWar ? "RecallButton" : "SendButton", [this] { sendOrRecall(); });
  send->setPosition(size.width - 118, 68);
  frame->addChild(send);
  // With three cherubs at war a fourth cannot be sent, so its button is hidden and its attributes
  // move to the middle. A cherub already at war keeps the recall button, which is how a slot is
  // freed.
  const bool slotsFull =
      static_cast<int>(CherubDataManager::getInstance()->getGotoWarCherubs().size()) >= CherubDataManager::kSlotCount;
  if (slotsFull && !atWar) {
    send->setVisible(false);
    cell->setPosition((size.width - cell->getContentSize().width) / 2, 13);
  } else {
    cell->setPosition(21, 13);
  }
}

void CherubGoToBattleLayer::sendOrRecall()
{
  cherubui::playSound(cherubui::kTapSound);
  if (!_chosen) return;
  // One button serves both ways: slot 0 means the cherub is at home and gets sent, any other slot
  // means it is recalled.
  const int mode = _chosen->gotoWar == 0 ? CherubDataManager::kSendToBattle : CherubDataManager::kRecall;
  if (!CherubDataManager::getInstance()->setGotoWar(_chosen->haveId, mode)) cherubui::showTip("909010");
  // Cleared before the rebuild, since the panel and the box read it. The rebuild also runs after a
  // refused change, so the player sees the manager's state and has to choose again.
  _chosen = nullptr;
  showPetFigure();
  createSlots();
  createCherubAttributeNode();
  craetecherubBoxLayer();
}

void CherubGoToBattleLayer::craetecherubBoxLayer()
{
  // The box is made anew so that its cells match the changed data. Its callback goes through
  // choose, the same path as the slot cells.
  if (_box) _box->removeFromParent();
  _box = CherubBoxLayer::create(CherubBoxKind::Battle, [this](CherubHeadCell* cell) { choose(cell, true); }, _chosen);
  if (!_box) return;
  _box->setPosition(304, 178);
  _root->addChild(_box);
}

void CherubGoToBattleLayer::showBattleAttributeView()
{
  // A view still waiting for its delayed removal is taken down first, so two never lie on top of
  // each other.
  if (_battleView) {
    _battleView->removeFromParent();
    _battleView = nullptr;
  }
  const std::vector<CherubData*> atWar = CherubDataManager::getInstance()->getGotoWarCherubs();
  // With nobody at war there is nothing to sum; _battleView stays null, and the later removal
  // copes with that.
  if (atWar.empty()) return;
  _battleView = Node::create();
  _battleView->setName("battleAttributes");
  _battleView->setPosition(55, kHeight - 151);
  _root->addChild(_battleView, 200);
  auto* back = ui::Scale9Sprite::createWithSpriteFrameName("ui_details_9.png");
  back->setAnchorPoint(Vec2(0, 1));
  back->setContentSize(Size(320, 188));
  _battleView->addChild(back);
  CherubAttributeCell* cell = CherubAttributeCell::create(atWar, Size(310, 178), cherubui::kGreen, true);
  cell->setName("attributeCell");
  cell->setPosition(5, 5);
  back->addChild(cell);
  // Fits the background to the size the cell ended up with, leaving 5 on each side: a cell of 310
  // by 178 gives 320 by 188.
  back->setContentSize(cell->getContentSize() + Size(10, 10));
}

void CherubGoToBattleLayer::removeBattleAttributeViewNode()
{
  // The view lingers for 0.2 seconds after release, so a quick tap still shows it. The pointer is
  // tested when the action fires and cleared with the removal, so the next show does not touch a
  // removed node.
  runAction(Sequence::create(DelayTime::create(kViewHideDelay), CallFunc::create([this] {
                               if (_battleView) _battleView->removeFromParent();
                               _battleView = nullptr;
                             }),
                             nullptr));
}
