/*
 * Builds one element's line of a codex page: an attack icon with its value on the left and a
 * defence icon with its value on the right, muted where there is nothing to show.
 */
#include "monsters/MonsterElementRow.h"

#include "monsters/MonsterRecord.h"

#include <array>

USING_NS_CC;

namespace {
constexpr float kValueScale = 0.6f;
}  // namespace

const char* MonsterElementRow::elementWord(int element)
{
  static const char* const kWords[] = {"fire", "water", "wood", "light", "dark"};
  return element >= 1 && element <= 5 ? kWords[element - 1] : "";
}

Node* MonsterElementRow::create(int element, const MonsterRecord* monster, const std::string& font, const Color3B& valueColour,
                                const Color3B& mutedColour, bool notMet, int mutedOpacity)
{
  Node* row = Node::create();
  const std::string word = elementWord(element);
  const int index = element - 1;
  // Without a monster both values stay 0 and show as "--".
  std::array<int, 2> values = {0, 0};
  if (monster && index >= 0 && index < 5) {
    const std::array<int, 5> attacks = {monster->atk_fire, monster->atk_water, monster->atk_wood, monster->atk_light, monster->atk_dark};
    const std::array<int, 5> defences = {monster->def_fire, monster->def_water, monster->def_wood, monster->def_light, monster->def_dark};
    values = {attacks[static_cast<size_t>(index)], defences[static_cast<size_t>(index)]};
  }
  for (int side = 0; side < 2; ++side) {
    Sprite* icon = Sprite::createWithSpriteFrameName("symbol_monsterattribute_" + word + "_" + std::to_string(side + 1) + ".png");
    icon->setName(side == 0 ? "ElementAttackIcon" : "ElementDefenceIcon");
    // Puts the attack icon at x = -70 and the defence icon at x = 40.
    icon->setPosition(-70 + 110 * side, 0);
    row->addChild(icon);
    std::string shown = std::to_string(values[static_cast<size_t>(side)]);
    if (notMet || shown == "0") {
      shown = notMet ? "???" : "--";
      icon->setColor(mutedColour);
      icon->setOpacity(static_cast<uint8_t>(mutedOpacity));
    }
    Label* value = Label::createWithBMFont(font, shown);
    value->setName(side == 0 ? "ElementAttackValue" : "ElementDefenceValue");
    value->setScale(kValueScale);
    value->setColor(valueColour);
    // Anchored at its left middle, so longer numbers grow to the right, away from the icon.
    value->setAnchorPoint(Vec2(0, 0.5f));
    value->setPosition(icon->getPositionX() + icon->getContentSize().width / 2 + 2, 0);
    row->addChild(value);
  }
  return row;
}
