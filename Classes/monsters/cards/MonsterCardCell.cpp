/*
 * Builds the picture of one card as a stack of filter sprites hanging from its frame. The card's
 * table row picks frame, picture and name, while the CardData record decides on level badge, "new"
 * banner and greying. Sprites and labels are gathered in two lists while they are made, so that
 * the last step can grey the whole card at once. The cell takes the size of its frame, which other
 * layouts rely on to place it.
 */
#include "monsters/cards/MonsterCardCell.h"

#include "ui/FilterSprite.h"
#include "monsters/cards/CardTableValues.h"
#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardManager.h"
#include "state/GameController.h"
#include "ui/LabelFit.h"

USING_NS_CC;

namespace {
const Color3B kGreyText(228, 228, 228);
constexpr float kNameScale = 0.65f;
// Room kept clear at each end of the name plate.
constexpr float kPlateInset = 4.0f;
}

MonsterCardCell::MonsterCardCell()
{
  // A plain Node is placed by its lower left corner; the callers position this cell by its centre.
  setAnchorPoint(Vec2(0.5f, 0.5f));
  cardui::loadSheets();
}

MonsterCardCell* MonsterCardCell::create(const CardData* card, bool showLevel, bool keepColours)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterCardCell(), [&](MonsterCardCell* object) { return object->init(card, showLevel, keepColours); });
}

std::string MonsterCardCell::frameName(int type, int quality)
{
  // Qualities 2 to 5 map to pictures 1 to 4, anything else falls back to 1: type 1 with quality 3
  // gives ui_card_frame_ordinary_02.png.
  const int index = quality >= 2 && quality <= 5 ? quality - 1 : 1;
  return StringUtils::format(type == 1 ? "ui_card_frame_ordinary_%02d.png" : "ui_card_frame_elite_%02d.png", index);
}

bool MonsterCardCell::init(const CardData* card, bool showLevel, bool keepColours)
{
  if (!Node::init()) return false;
  _showLevel = showLevel;
  _keepColours = keepColours;
  // No card is no failure: the cell comes out empty, with size zero and no frame, so getFrame
  // returns null.
  if (card == nullptr || card->cardId == 0) return true;
  _cardId = card->cardId;
  if (!card->isOwned) _showLevel = false;
  const ValueMap* row = cardtables::rowOf(MonsterCardManager::getInstance()->basisMap, card->cardId);
  const int type = cardtables::intOf(row, "type");
  _eliteLook = type != 1;

  _frame = cardui::filterSprite(frameName(type, cardtables::intOf(row, "quality")));
  _frame->setName("frame");
  const Size size = _frame->getContentSize();
  setContentSize(size);
  _frame->setPosition(size.width / 2, size.height / 2);
  addChild(_frame);
  // Whatever sprite is added to the card has to go in here too, or it keeps its colours on a card
  // not owned.
  std::vector<FilterSprite*> parts{_frame};
  auto* back = cardui::filterSprite(_eliteLook ? "ui_card_cardback_02.png" : "ui_card_cardback_01.png");
  back->setPosition(size.width / 2, size.height / 2);
  _frame->addChild(back, -1);
  auto* picture = cardui::filterSprite(cardtables::textOf(row, "resource"));
  picture->setName("picture");
  picture->setPosition(size.width / 2, size.height / 2);
  // Same depth as the back but added after it, so the picture is drawn over the back and both stay
  // behind the frame.
  _frame->addChild(picture, -1);
  parts.push_back(back);
  parts.push_back(picture);

  auto* plate = cardui::filterSprite(_eliteLook ? "ui_card_cardname_02.png" : "ui_card_cardname_01.png");
  plate->setName("plate");
  plate->setPosition(size.width / 2, 24);
  _frame->addChild(plate);
  parts.push_back(plate);
  std::vector<Label*> labels;
  Label* name = cardui::label(_eliteLook ? "font_text_content.fnt" : "font_title.fnt",
                              cardui::text(cardtables::textOf(row, "name")), kNameScale, cardui::kLight);
  name->setName("name");
  // On its plate, at 0.65 or as much smaller as its words need to fit it whole.
  const Size plateSize = plate->getContentSize();
  LabelFit::wrapInto(name, Size(plateSize.width - 2 * kPlateInset, plateSize.height), kNameScale);
  name->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
  plate->addChild(name);
  labels.push_back(name);

  // The member is tested, not the parameter, since a card not owned has cleared it above.
  if (_showLevel) {
    auto* badge = cardui::filterSprite("ui_card_grade_01.png");
    badge->setName("badge");
    badge->setPosition(12, 164);
    _frame->addChild(badge);
    parts.push_back(badge);
    Label* level = cardui::label("font-gaming.fnt", std::to_string(card->level), 0.6f, cardui::kLight);
    level->setName("level");
    level->setPosition(badge->getContentSize().width / 2 + 1, badge->getContentSize().height / 2);
    badge->addChild(level);
    labels.push_back(level);
  }
  if (card->isNew) {
    FilterSprite* banner = nullptr;
    if (GameController::getInstance()->getIsChinese()) {
      // The Chinese banner is a picture of its own, lower and further in.
      banner = cardui::filterSprite("banner_itemlist_newitem-cn.png");
      banner->setPosition(size.width - 36, 139);
    } else {
      banner = cardui::filterSprite("banner_itemlist_newitem.png");
      banner->setPosition(size.width - 10, 165);
    }
    banner->setName("newBanner");
    _frame->addChild(banner);
    parts.push_back(banner);
  }
  if (!card->isOwned && !_keepColours) {
    for (FilterSprite* part : parts) part->setFilterMat(GameController::getInstance()->getColorMatrix());
    for (Label* text : labels) text->setColor(kGreyText);
  }
  return true;
}
