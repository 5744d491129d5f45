/*
 * Lays out one deck from its row in the manager's deckMap: name, description and a line of small
 * card pictures. The pictures are MonsterCardCell objects without level, in full colour even for
 * cards not owned. The card count taken on the way lets the deck list group decks by size.
 */
#include "monsters/cards/MonsterCardDeckCell.h"

#include "data/ValueLookup.h"
#include "ui/FilterSprite.h"
#include "monsters/cards/CardTableValues.h"
#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardCell.h"
#include "monsters/cards/MonsterCardManager.h"

USING_NS_CC;

namespace {
const Color3B kDeckText(50, 36, 5);
}

MonsterCardDeckCell* MonsterCardDeckCell::create(const std::string& deckKey)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterCardDeckCell(), [&](MonsterCardDeckCell* object) { return object->init(deckKey); });
}

bool MonsterCardDeckCell::init(const std::string& deckKey)
{
  if (!Node::init()) return false;
  cardui::loadSheets();
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _deckKey = deckKey;
  _background = cardui::filterSprite("ui_card_bg_02.png");
  const Size size = _background->getContentSize();
  setContentSize(size);
  _background->setPosition(size.width / 2, size.height / 2);
  addChild(_background);
  // An empty key gives just the background and counts of zero.
  if (_deckKey.empty()) return true;
  MonsterCardManager* cards = MonsterCardManager::getInstance();
  const ValueMap* deck = cardtables::rowOf(cards->deckMap, _deckKey);
  Label* name = cardui::label("font_text_content.fnt", "<" + cardui::text(cardtables::textOf(deck, "name")) + ">",
                              0.65f, kDeckText);
  name->setName("name");
  name->setAnchorPoint(Vec2(0, 0.5f));
  name->setPosition(29, size.height - 28);
  _background->addChild(name);
  Label* des = cardui::label("font_text_content.fnt", cardui::text(cardtables::textOf(deck, "des")), 0.55f, kDeckText);
  des->setName("des");
  des->setAnchorPoint(Vec2(0, 1));
  des->setPosition(name->getPositionX(), name->getPositionY() - 15);
  // Wrapped at 480 in the label's own units, at 0.55.
  des->setMaxLineWidth(480);
  _background->addChild(des);
  const auto pieces = ValueLookup::fields(cardtables::textOf(deck, "cardID"), ';');
  // Counts the listed ids, known or not, while _iconCount counts only cards found. With ids
  // 101;102;103 and no card 102 the results are 3 and 2.
  _cardCount = static_cast<int>(pieces.size());
  for (const std::string& piece : pieces) {
    const CardPtr card = cards->getCardById(std::atoi(piece.c_str()));
    if (!card) continue;
    auto* icon = MonsterCardCell::create(card.get(), false, true);
    icon->setScale(0.55f);
    // Placed by the icons so far, so a skipped id leaves no gap: the icons sit at 64, 163, 262.
    icon->setPosition(64 + 99 * static_cast<float>(_iconCount), 69);
    _background->addChild(icon);
    ++_iconCount;
  }
  return true;
}
