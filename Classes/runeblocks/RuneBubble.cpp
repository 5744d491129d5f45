/*
 * Builds a description bubble as a holder node carrying a nine-patch picture, which is sized
 * around a bitmap-font label placed inside it.
 */
#include "runeblocks/RuneBubble.h"

#include "cocos2d/ui/Scale9Sprite.h"

#include <algorithm>

USING_NS_CC;

namespace runebubble {

Node* show(Node* parent, const Vec2& point, const std::string& text, const std::string& name)
{
  Node* holder = Node::create();
  holder->setName(name);
  holder->setPosition(point.x, point.y + 35);
  parent->addChild(holder, 999);
  Label* label = Label::createWithBMFont("font_title.fnt", text);
  label->setColor(Color3B(255, 251, 216));
  label->setScale(0.533f);
  label->setAnchorPoint(Vec2(0.5f, 1));
  // The limit is in the label's own units, before its scale: 120 shows as about 64 points at
  // 0.533.
  if (label->getContentSize().width > 120) label->setMaxLineWidth(120);
  auto* bubble = ui::Scale9Sprite::createWithSpriteFrameName("ui_runeblock_bubble.png", Rect(15, 15, 2, 2));
  const Size own = bubble->getContentSize();
  // A label 90 wide shows as 48, plus 15 of padding makes 63; a wider picture keeps its own width.
  const Size size(std::max(label->getContentSize().width * label->getScale() + 15, own.width),
                  std::max(label->getContentSize().height * label->getScale() + 15, own.height));
  bubble->setContentSize(size);
  bubble->setAnchorPoint(Vec2(0.5f, 0));
  holder->addChild(bubble);
  label->setPosition(size.width / 2, size.height - 5);
  bubble->addChild(label);
  return holder;
}

}  // namespace runebubble
