// The attribute rows of one card and the rows of the collection's bonuses.
#include "data/ValueLookup.h"
#include "monsters/cards/MonsterCardManager.h"

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "monsters/cards/CardTableValues.h"
#include "monsters/cards/CardUi.h"

#include <algorithm>
#include <set>

USING_NS_CC;

namespace {

const Color3B kNextColour(123, 141, 44);

// Description at (0, mid) scaled to 90 wide and at most 0.6.
Label* descriptionLabel(const std::string& words)
{
  Label* label = cardui::label("font_text_content.fnt", words, 0.6f, cardui::kBrown);
  label->setAnchorPoint(Vec2(0, 0.5f));
  // Content width ignores the scale: 200 gives 0.45, while 100 would give 0.9 and is held at 0.6.
  // Empty text has width zero and must not be divided by.
  const float width = label->getContentSize().width;
  label->setScale(width > 0 ? std::min(0.6f, 90.0f / width) : 0.6f);
  // Half the scaled height up, so that the text's lower edge rests on the row's y of 0.
  label->setPosition(0, label->getContentSize().height / 2 * label->getScale());
  label->setName("desLabel");
  return label;
}

}  // namespace

// Appends one row per attribute description to rows, which is not cleared; a null card adds none.
// The nodes are autoreleased, so the caller has to add them to a parent before the frame ends.
// GetMonsterCardLayer finds the labels by the names desLabel and attrLabel to recolour them.
void MonsterCardManager::createCardAttrLabels(std::vector<Node*>& rows, const CardData* card, bool showNext) const
{
  if (card == nullptr) return;
  // Without a further level in the table, the "next" column repeats the current values.
  std::vector<std::string> next = card->attributeValues;
  const Value* perLevel = cardtables::valueOf(cardtables::rowOf(attributeMap, card->cardId), "value");
  if (showNext && perLevel && perLevel->getType() == Value::Type::VECTOR &&
      perLevel->asValueVector().size() >= static_cast<size_t>(card->level) + 1) {
    // The list counts from 0, so the current level used as index gives the next level's entry:
    // level 3 reads entry 3, which needs a list of at least four.
    next = ValueLookup::fields(perLevel->asValueVector()[card->level].asString(), ';');
  }
  for (size_t i = 0; i < card->attributeDesIds.size(); ++i) {
    Node* row = Node::create();
    row->setAnchorPoint(Vec2::ZERO);
    Label* des = descriptionLabel(cardui::text(card->attributeDesIds[i]));
    row->addChild(des);
    const float y = des->getPositionY();
    Label* value = cardui::label("font_text_content.fnt", i < card->attributeTexts.size() ? card->attributeTexts[i] : "",
                                 0.6f, cardui::kBrown);
    value->setPosition(110, y);
    value->setName("attrLabel");
    row->addChild(value);
    if (showNext) {
      Sprite* arrow = cardui::sprite("ui_card_btn_arrow.png");
      arrow->setScale(0.5f);
      arrow->setPosition(value->getPositionX() + 35, y);
      row->addChild(arrow);
      Label* nextLabel = cardui::label("font_text_content.fnt", "(" + (i < next.size() ? next[i] : "") + ")", 0.6f,
                                       kNextColour);
      nextLabel->setName("nextLabel");
      nextLabel->setPosition(arrow->getPositionX() + 40, y);
      row->addChild(nextLabel);
    }
    rows.push_back(row);
  }
}

// Adds a row for each hero buff that comes from cards but not from a deck. The buff ids listed in
// deckMap are gathered first and then left out.
void MonsterCardManager::createMosaicAttrLabels(std::vector<Node*>& rows) const
{
  std::set<int> deckBuffs;
  for (const auto& entry : deckMap) {
    for (const std::string& id : ValueLookup::fields(cardtables::textOf(cardtables::rowOf(deckMap, entry.first), "buffID"), ';')) {
      deckBuffs.insert(std::atoi(id.c_str()));
    }
  }
  std::vector<BuffPtr> bonuses;
  for (const BuffPtr& buff : VornBuffManager::getInstance()->getHeroBuffs()) {
    if (buff && buff->source == kCardBuffSource && !deckBuffs.count(buff->id)) bonuses.push_back(buff);
  }
  // Ordered by id so the rows don't depend on the order in the buff manager's list.
  std::sort(bonuses.begin(), bonuses.end(), [](const BuffPtr& a, const BuffPtr& b) { return a->id < b->id; });
  for (const BuffPtr& buff : bonuses) {
    const ValueMap* row = BuffTables::findRow(buff->id);
    if (row == nullptr) continue;
    Node* node = Node::create();
    node->setAnchorPoint(Vec2::ZERO);
    const Value* des = cardtables::valueOf(row, "target_des");
    std::string desId;
    if (des && des->getType() == Value::Type::VECTOR && !des->asValueVector().empty()) {
      desId = des->asValueVector().front().asString();
    }
    Label* name = descriptionLabel(cardui::text(desId));
    node->addChild(name);
    // An amount of 15 becomes +15, or +15% when the first des_type is 2; a buff without values
    // shows 0.
    const int amount = buff->target_value.empty() ? 0 : buff->target_value.front();
    const bool percent = cardtables::listIntOf(row, "des_type", 0) == 2;
    Label* value = cardui::label("font_text_content.fnt", "+" + std::to_string(amount) + (percent ? "%" : ""), 0.6f,
                                 cardui::kBrown);
    value->setPosition(125, name->getPositionY());
    value->setName("attrLabel");
    node->addChild(value);
    rows.push_back(node);
  }
}
