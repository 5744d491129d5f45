/*
 * Lets the player pick one cherub from a box and hands it to the opener. A tap in the box goes
 * through pick, which stores the cherub, updates the box and rebuilds the attribute node with its
 * choose button. That button calls the callback and closes the dialog, while a tap outside or the
 * back key closes it without a callback. Until the first pick there is no button, so the callback
 * does not receive null.
 */
#include "pets/CherubSelectLayer.h"

#include "pets/CherubAttributeCell.h"
#include "pets/CherubBoxLayer.h"
#include "pets/CherubData.h"
#include "pets/CherubHeadCell.h"
#include "pets/CherubUi.h"
#include "ui/BackKey.h"
#include "ui/ModalFrameLayer.h"

USING_NS_CC;

CherubSelectLayer* CherubSelectLayer::create(CherubData* current, Callback onChosen)
{
  return autoreleaseIfInit(new (std::nothrow) CherubSelectLayer(),
                           [&](CherubSelectLayer* layer) { return layer->init(current, std::move(onChosen)); });
}

bool CherubSelectLayer::init(CherubData* /*current*/, Callback onChosen)
{
  if (!Layer::init()) return false;
  setName("CherubSelectLayer");
  cherubui::loadSheets({"game_ui_package_reward.plist", "game_ui_angel_btn.plist", "ui_tips.plist",
                        "game_ui_details.plist", "game_ui_angel.plist"});
  _onChosen = std::move(onChosen);
  createView();
  return true;
}

void CherubSelectLayer::createView()
{
  const Size win = Director::getInstance()->getWinSize();
  ModalFrameLayer* frame = ModalFrameLayer::addTo(this, Color4B(30, 30, 30, 170));
  _background = cherubui::sprite("ui_angel_attributes_bg2.png");
  _background->setName("background");
  _background->setPosition(win.width / 2, win.height / 2);
  addChild(_background);
  // Nothing is picked yet, so this leaves the attribute area empty; pick calls it again later.
  craeteAttributeNode();
  createCherubBoxNode();

  // A tap that begins and ends off the panel closes it.
  const auto close = [this] { removeFromParent(); };
  frame->closeOnTapOutside(ModalFrameLayer::centredInWindow(_background, false), close);
  BackKey::bind(this, close);
}

void CherubSelectLayer::craeteAttributeNode()
{
  if (_attributeNode) {
    // The choose button is a child of this node, so the old button goes with the old attributes.
    _attributeNode->removeFromParent();
    _attributeNode = nullptr;
  }
  if (!_picked) return;
  const Size size = _background->getContentSize();
  _attributeNode = Node::create();
  _attributeNode->setName("attributes");
  _attributeNode->setPosition(50, size.height - 132);
  _background->addChild(_attributeNode);
  if (CherubAttributeCell* cell = CherubAttributeCell::create(_picked, Size(270, 92), false)) {
    cell->setName("attributeCell");
    _attributeNode->addChild(cell);
  }
  // The button is placed by background coordinates less the node's own position (50, height -
  // 132), which comes to (width - 193, 46) inside the node.
  Menu* choose = cherubui::button("ui_btn_angel_choose.png", "ChooseButton", [this] {
    cherubui::playSound(cherubui::kTapSound);
    // Holds the dialog through the callback, which may remove it, so that removeFromParent still
    // has a live object. The cherub is handed over before the dialog closes.
    retain();
    if (_onChosen) _onChosen(_picked);
    removeFromParent();
    release();
  });
  // The button's menu sits in the background; the attribute node holds it so both go together.
  choose->setPosition(Vec2(size.width - 143, size.height - 86) - _attributeNode->getPosition());
  _attributeNode->addChild(choose);
}

void CherubSelectLayer::createCherubBoxNode()
{
  // The box is a child of this node and goes with it, so _box must be set anew below.
  if (_boxNode) _boxNode->removeFromParent();
  _boxNode = Node::create();
  _boxNode->setName("boxNode");
  _boxNode->setPosition(_background->getContentSize().width / 2, 155);
  _background->addChild(_boxNode);
  // Box taps come back by have id through pick, so a tap and a call from code take the same path.
  _box = CherubBoxLayer::create(CherubBoxKind::GrowTarget,
                                [this](CherubHeadCell* cell) { pick(cell->getCherubData()->haveId); },
                                _picked);
  if (_box) _boxNode->addChild(_box);
}

void CherubSelectLayer::pick(int haveId)
{
  // The box may have failed to be created; then there is nothing to pick from.
  if (!_box) return;
  for (CherubHeadCell* cell : _box->getCells()) {
    if (cell->getCherubData()->haveId != haveId) continue;
    // Set before the attribute node is rebuilt, as that reads _picked. An id that is not in the
    // box leaves the earlier pick in place.
    _picked = cell->getCherubData();
    _box->clickCell(haveId);
    craeteAttributeNode();
    return;
  }
}
