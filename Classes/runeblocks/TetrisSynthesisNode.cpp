/*
 * Builds the synthesis page on top of the slot page and hands three picked blocks to the manager.
 * showView lays out the slots, labels and button, then adds the bag and starts listening. From
 * then on bag events reach refreshSlots, which lets the base change the slots and afterwards
 * rewrites the rate and cost from the first one. The button leads to synthesise, which checks the
 * slots again before passing them on.
 */
#include "runeblocks/TetrisSynthesisNode.h"

#include "runeblocks/RuneFrames.h"
#include "runeblocks/TetrisBagNode.h"
#include "runeblocks/TetrisData.h"
#include "runeblocks/TetrisManager.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"

#include <cmath>
#include <cstdlib>

USING_NS_CC;

namespace {

const Color3B kTextColour(77, 60, 18);

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

void floatTip(int id) { TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, text(id)); }

}  // namespace

TetrisSynthesisNode* TetrisSynthesisNode::create()
{
  auto* node = new (std::nothrow) TetrisSynthesisNode();
  if (node && node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

bool TetrisSynthesisNode::init()
{
  if (!initPage(TETRIS_BAG_TYPE_SYNTHESIS)) return false;
  showView();
  return true;
}

// Dividing by 100.0 keeps the fraction for the rounding: 3350 gives 33.5 and shows 34, where
// whole-number division would give 33.
int TetrisSynthesisNode::ratePercent(int successRate) { return static_cast<int>(std::lround(successRate / 100.0)); }

// The labels must exist before listen and the closing refreshSlots call, since refreshSlots writes
// to them without a check.
void TetrisSynthesisNode::showView()
{
  const Size size = _background->getContentSize();
  Sprite* mark = Sprite::createWithSpriteFrameName("ui_runeblock_bg_mark.png");
  mark->setPosition(size.width / 2, size.height - 30 - mark->getContentSize().height / 2);
  _background->addChild(mark);
  // This sprite is made only to read the slot's size and is never added to the page.
  const Size box = Sprite::createWithSpriteFrameName("ui_runeblock_box4.png")->getContentSize();
  // The order matters: the upper left slot becomes index 0, whose block sets the rate and cost,
  // then come the upper right and the lower middle one.
  addSlot(Vec2(42 + box.width / 2, size.height - 24 - box.height / 2));
  addSlot(Vec2(size.width - 42 - box.width / 2, size.height - 24 - box.height / 2));
  addSlot(Vec2(size.width / 2, 10 + box.height / 2));
  Label* header = Label::createWithBMFont("font_text_content.fnt", text(5193166), TextHAlignment::CENTER);
  header->setName("TetrisSynthesisRule");
  header->setColor(kTextColour);
  header->setAnchorPoint(Vec2(0.5f, 1));
  header->setPosition(size.width / 2, size.height - 12);
  // The rule wraps at its words between the two upper slots, as deep as they reach.
  LabelFit::wrapInto(header, Size(size.width - 2 * (42 + box.width) - 10, box.height + 12), 0.6f);
  _background->addChild(header, 2);
  _rateLine = Label::createWithBMFont("font_text_content.fnt", "");
  _rateLine->setName("TetrisSynthesisRate");
  _rateLine->setColor(kTextColour);
  _rateLine->setScale(0.6f);
  _rateLine->setAnchorPoint(Vec2(0.5f, 0));
  // The 102 from the right edge matches the offset in addButton, which puts the rate and cost
  // straight above the button.
  _rateLine->setPosition(size.width - 102, 77);
  _background->addChild(_rateLine, 2);
  _costGroup = Node::create();
  _costGroup->setName("TetrisSynthesisCost");
  _costGroup->setVisible(false);
  Sprite* diamond = Sprite::createWithSpriteFrameName("symbol_gaming_diamond.png");
  diamond->setPosition(-28, 0);
  _costGroup->addChild(diamond);
  Label* cost = Label::createWithBMFont("font-gaming.fnt", "0");
  cost->setName("diamondLabel");
  cost->setScale(0.66f);
  cost->setAnchorPoint(Vec2(0, 0.5f));
  _costGroup->addChild(cost);
  _costGroup->setPosition(_rateLine->getPositionX(), _rateLine->getPositionY() + 44);
  _background->addChild(_costGroup, 2);
  addButton("ui_runeblock_btn_5.png", "TetrisSynthesisButton", [this](Ref*) { synthesise(); });
  createBagNode();
  listen();
  // Starts the page in its empty state, with the rate line and the cost hidden.
  refreshSlots(0, nullptr);
}

// The base runs first, so the labels follow the slots as they are after the change. While the
// first slot is empty but another is filled, the labels keep what they last showed; they are
// hidden once all three are empty.
void TetrisSynthesisNode::refreshSlots(int mode, TetrisData* block)
{
  TetrisSlotPage::refreshSlots(mode, block);
  const TetrisData* first = blockIn(0);
  if (first) {
    _rateLine->setString(SafeFormat::fill(text(5193167), {std::to_string(ratePercent(first->successRate))}));
    const int cost = first->consumptionQuantity;
    _costGroup->setVisible(cost >= 1);
    static_cast<Label*>(_costGroup->getChildByName("diamondLabel"))->setString(std::to_string(cost));
    const bool certain = first->successRate >= TetrisManager::kSuccessScale;
    _rateLine->setVisible(!certain);
    // At a certain success the rate line is hidden and the cost moves down into its place: with
    // the line at 77, the cost sits at 94 instead of 121.
    _costGroup->setPosition(_rateLine->getPositionX(), _rateLine->getPositionY() + (certain ? 17 : 44));
    return;
  }
  if (!blockIn(1) && !blockIn(2)) {
    _rateLine->setString(SafeFormat::fill(text(5193167), {"0"}));
    _rateLine->setVisible(false);
    _costGroup->setVisible(false);
  }
}

// Three filled slots are required before the rate is read, as blockIn gives null for an empty one.
// A rate of 0 on the first block stops the request with a tip. The slots are not emptied here;
// that happens when the manager's refresh event arrives.
void TetrisSynthesisNode::synthesise()
{
  SoundController::PlaySoundWithType(runeframes::kClickSound);
  if (!blockIn(0) || !blockIn(1) || !blockIn(2)) {
    floatTip(kNeedThreeText);
    return;
  }
  if (blockIn(0)->successRate == 0) {
    floatTip(kCannotText);
    return;
  }
  (void)TetrisManager::getInstance()->compoundTetris({blockIn(0), blockIn(1), blockIn(2)});
}
