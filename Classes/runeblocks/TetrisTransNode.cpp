#include "runeblocks/TetrisTransNode.h"

#include "runeblocks/RuneFrames.h"
#include "runeblocks/TetrisBagNode.h"
#include "runeblocks/TetrisManager.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"

USING_NS_CC;

namespace {
// The header keeps this far from the background's sides.
constexpr float kHeaderMargin = 10;
}  // namespace

TetrisTransNode* TetrisTransNode::create()
{
  auto* node = new (std::nothrow) TetrisTransNode();
  if (node && node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

bool TetrisTransNode::init()
{
  if (!initPage(TETRIS_BAG_TYPE_TRANSFER)) return false;
  showView();
  return true;
}

void TetrisTransNode::showView()
{
  const Size size = _background->getContentSize();
  const Size box = Sprite::createWithSpriteFrameName("ui_runeblock_box4.png")->getContentSize();
  const float y = size.height / 2 + 9;
  const Vec2 a(42 + box.width / 2, y);
  const Vec2 b(size.width / 2, y);
  const Vec2 result(size.width - 42 - box.width / 2, y);
  addSlot(a);
  addSlot(b);
  Sprite* resultFrame = Sprite::createWithSpriteFrameName("ui_runeblock_box4.png");
  resultFrame->setName("TetrisTransResult");
  resultFrame->setPosition(result);
  _background->addChild(resultFrame);
  Sprite* question = Sprite::createWithSpriteFrameName("ui_runeblock_icon_questionmark.png");
  question->setPosition(result);
  _background->addChild(question);
  Sprite* plus = Sprite::createWithSpriteFrameName("ui_runeblock_plus.png");
  plus->setName("TetrisTransPlus");
  plus->setPosition((a + b) / 2);
  _background->addChild(plus);
  Sprite* arrow = Sprite::createWithSpriteFrameName("ui_runeblock_arrow.png");
  arrow->setName("TetrisTransArrow");
  arrow->setScaleX(-1);
  arrow->setPosition((b + result) / 2);
  _background->addChild(arrow);
  Label* header = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString("5193170"));
  header->setName("TetrisTransHeader");
  header->setColor(Color3B(77, 60, 18));
  header->setAnchorPoint(Vec2(0.5f, 1));
  // Scale 0.6, smaller where a long header would run past the background's sides.
  LabelFit::shrinkInto(header, Size(size.width - 2 * kHeaderMargin, header->getContentSize().height), 0.6f);
  header->setPosition(size.width / 2, size.height - 44);
  _background->addChild(header, 2);
  addButton("ui_runeblock_btn_6.png", "TetrisTransButton", [this](Ref*) { transfer(); });
  createBagNode();
  listen();
  refreshSlots(0, nullptr);
}

void TetrisTransNode::transfer()
{
  SoundController::PlaySoundWithType(runeframes::kClickSound);
  if (!blockIn(0) || !blockIn(1)) {
    TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0,
                                                 LocalString::getLocalString(std::to_string(kNeedTwoText)));
    return;
  }
  (void)TetrisManager::getInstance()->transTetris({blockIn(0), blockIn(1)});
}
