/*
 * Builds one mosaic slot from its table row and the card handed to it. The book level decides
 * between a plain locked picture and a button, and the button carries either the card or a plus. A
 * tap turns the slot key into page and position, opens the picker for the slot's type and passes
 * the chosen card to the manager. The cell does not update itself afterwards.
 */
#include "monsters/cards/MonsterCardMosaicCell.h"

#include "monsters/cards/CardTableValues.h"
#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardCell.h"
#include "monsters/cards/MonsterCardManager.h"
#include "monsters/cards/MonsterCardMosaicSelectLayer.h"
#include "ui/LabelFit.h"

USING_NS_CC;

// The centre anchor makes the position set by the page the middle of the slot.
MonsterCardMosaicCell::MonsterCardMosaicCell() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

MonsterCardMosaicCell* MonsterCardMosaicCell::create(const std::string& key, CardPtr card)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterCardMosaicCell(), [&](MonsterCardMosaicCell* object) { return object->init(key, std::move(card)); });
}

bool MonsterCardMosaicCell::init(const std::string& key, CardPtr card)
{
  if (!Node::init()) return false;
  cardui::loadSheets();
  _key = key;
  _card = std::move(card);
  // Without a key the cell stays an empty node with no size, and still counts as created.
  if (_key.empty()) return true;
  MonsterCardManager* cards = MonsterCardManager::getInstance();
  const ValueMap* row = cardtables::rowOf(cards->mosaicMap, _key);
  _type = cardtables::intOf(row, "type");
  const int opensAt = cardtables::intOf(row, "cardbookLevel");
  const std::string frame = _type == 1 ? "ui_card_cardslot_01.png" : "ui_card_cardslot_02.png";
  // The required level itself opens the slot: with opensAt 5, level 4 is locked and level 5 is
  // not.
  _locked = cards->getLevel() < opensAt;
  if (_locked) {
    Sprite* slot = cardui::sprite(frame);
    const Size size = slot->getContentSize();
    setContentSize(size);
    slot->setPosition(size.width / 2, size.height / 2);
    addChild(slot);
    Label* label = cardui::label("font_title.fnt", cardui::formatText("560007", std::to_string(opensAt)), 0.55f,
                                 cardui::kLight);
    label->setName("lockedText");
    label->setAlignment(TextHAlignment::CENTER);
    label->setMaxLineWidth(120);
    LabelFit::shrinkInto(label, cocos2d::Size(70, 60), 0.55f);
    label->setPosition(size.width / 2, size.height / 2);
    slot->addChild(label);
    return true;
  }
  Menu* menu = cardui::button(frame, "slot", [this] { onTap(); });
  // Measured from the same frame as the locked picture, so both states of a slot type have one
  // size.
  const Size size = cardui::sprite(frame)->getContentSize();
  setContentSize(size);
  menu->setPosition(size.width / 2, size.height / 2);
  addChild(menu);
  if (_card) {
    auto* picture = MonsterCardCell::create(_card.get(), true, false);
    picture->setScale(0.592f);
    picture->setPosition(size.width / 2, size.height / 2);
    addChild(picture, 1);
  } else {
    Sprite* plus = cardui::sprite("ui_card_btn_jia.png");
    plus->setName("plus");
    plus->setPosition(size.width / 2, size.height / 2);
    addChild(plus, 1);
  }
  return true;
}

void MonsterCardMosaicCell::onTap()
{
  cardui::playTap();
  // Key 12 gives page 11 / 5 + 1 = 3 and position 11 % 5 + 1 = 2.
  const int key = std::atoi(_key.c_str());
  const int page = pageOfKey(key);
  const int position = positionOfKey(key);
  auto* picker = MonsterCardMosaicSelectLayer::create(
      static_cast<MONSTER_CARD_MOSAIC_SELECT_TYPE>(_type),
      [page, position](CardData* card) {
        // The callback holds copies of the two numbers, not the cell, so it still works if the
        // page has been rebuilt and this cell is gone.
        MonsterCardManager::getInstance()->setMosaicCard(card, page, position);
      },
      true);
  cardui::addToRunningScene(picker);
}
