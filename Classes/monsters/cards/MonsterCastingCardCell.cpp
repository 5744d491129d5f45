/*
 * Draws one row of the casting page and handles its taps. init reads the casting record once,
 * settles whether the row is locked, empty, idle, casting or ended, and builds only the parts for
 * that case; afterwards only the countdown changes. Starting, finishing early and collecting wait
 * for the server time, call the card manager and then send the casting event. The page answers
 * that event by building new rows, so a row is replaced rather than updated.
 */
#include "monsters/cards/MonsterCastingCardCell.h"

#include "ui/FilterSprite.h"
#include "monsters/cards/CardTableValues.h"
#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardCell.h"
#include "monsters/cards/MonsterCardManager.h"
#include "monsters/cards/MonsterCardMosaicSelectLayer.h"
#include "state/GameController.h"
#include "ui/IapShopPresenter.h"
#include "ui/LabelFit.h"

USING_NS_CC;

namespace {
const char* const kTickKey = "castingTick";
MonsterCardManager* cards() { return MonsterCardManager::getInstance(); }
// The casting page removes its rows on this event, the sending one included. Callbacks that end
// here therefore capture the slot number or the record instead of the cell, and no member may be
// used after the call.
void refresh() { cardui::dispatch(MonsterCardManager::kCastingEvent); }
}  // namespace

MonsterCastingCardCell::MonsterCastingCardCell() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

MonsterCastingCardCell* MonsterCastingCardCell::create(int slotIndex, CastingPtr casting)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterCastingCardCell(), [&](MonsterCastingCardCell* object) { return object->init(slotIndex, std::move(casting)); });
}

bool MonsterCastingCardCell::init(int slotIndex, CastingPtr casting)
{
  if (!Node::init()) return false;
  cardui::loadSheets();
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("home_global_ui.plist");
  _slotIndex = slotIndex;
  // A slot without a record still succeeds, but as a bare node without size or children.
  if (!casting) return true;
  _casting = std::move(casting);
  // Slots count from 1: with two open slots, slot 3 is locked.
  _locked = cards()->openCastingSlots() < _slotIndex;
  auto* background = cardui::filterSprite("ui_card_listbg.png");
  const Size size = background->getContentSize();
  setContentSize(size);
  background->setPosition(size.width / 2, size.height / 2);
  addChild(background);
  const float slotWidth = cardui::sprite("ui_card_cardslot_01.png")->getContentSize().width;
  const Vec2 slotAt(13 + slotWidth / 2, size.height / 2);

  if (_locked) {
    // Looks for the first level above the present one whose castingBar equals this slot. At book
    // level 3, if the row of level 6 is the first to name slot 4, the text for slot 4 says 6.
    // Without a match the highest level is shown.
    int opensAt = CardLimits::kMaxBookLevel;
    for (int level = cards()->getLevel() + 1; level <= CardLimits::kMaxBookLevel; ++level) {
      if (cardtables::intOf(cardtables::rowOf(cards()->bookMap, level), "castingBar") == _slotIndex) {
        opensAt = level;
        break;
      }
    }
    // The row and its slot are greyed.
    const auto& grey = GameController::getInstance()->getColorMatrix();
    background->setFilterMat(grey);
    for (const char* frame : {"ui_card_cardslot_01.png", "ui_card_cardslot_03.png", "ui_home_lock.png"}) {
      auto* part = cardui::filterSprite(frame);
      part->setName(frame);
      part->setFilterMat(grey);
      part->setPosition(slotAt);
      addChild(part);
    }
    Label* text = cardui::label("font_text_content.fnt", cardui::formatText("560012", opensAt), 0.6f, Color3B(20, 20, 20));
    text->setName("lockedText");
    LabelFit::shrinkInto(text, cocos2d::Size(300, 90), 0.6f);
    text->setPosition(size.width / 2 + 50, size.height / 2);
    addChild(text);
    return true;
  }

  const CardPtr card = cards()->getCardById(_casting->cardId);
  if (card) {
    // The device clock tells a running casting from an ended one; the countdown and the collect
    // go by the server time.
    _state = _casting->endTime == 0 ? kIdle : (cards()->deviceNow() < _casting->endTime ? kCasting : kEnded);
  }
  // Made before the check for a card, so an empty slot can be tapped as well; chooseCard decides
  // by the state whether the tap is allowed.
  Menu* slot = cardui::button("ui_card_cardslot_01.png", "slot", [this] { chooseCard(); });
  slot->setPosition(slotAt);
  addChild(slot);
  for (const char* frame : {"ui_card_cardslot_03.png", "ui_card_btn_jia.png"}) {
    Sprite* part = cardui::sprite(frame);
    part->setName(frame);
    part->setPosition(slotAt);
    addChild(part, 1);
  }
  if (!card) {
    Label* hint = cardui::label("font_text_content.fnt", cardui::text("560014"), 0.6f, cardui::kBrown);
    hint->setName("emptyText");
    LabelFit::shrinkInto(hint, cocos2d::Size(300, 90), 0.6f);
    hint->setPosition(size.width / 2 + 50, size.height / 2);
    addChild(hint);
    return true;
  }
  auto* picture = MonsterCardCell::create(card.get(), true, false);
  picture->setScale(slotWidth / picture->getContentSize().width);
  picture->setPosition(slotAt);
  // Has the same z-order as the frame and the plus sign but is added later, so it is drawn over
  // them.
  addChild(picture, 1);
  Sprite* strip = cardui::sprite("ui_card_title_03.png");
  strip->setPosition(217.5f, size.height - 14 - strip->getContentSize().height / 2);
  addChild(strip);
  Label* header = cardui::label("font_text_content.fnt", cardui::text("560015"), 0.75f, cardui::kBrown);
  LabelFit::shrinkInto(header, cocos2d::Size(strip->getContentSize().width - 8, strip->getContentSize().height), 0.75f);
  header->setPosition(strip->getContentSize().width / 2, strip->getContentSize().height / 2);
  strip->addChild(header);
  std::vector<Node*> rows;
  cards()->createCardAttrLabels(rows, card.get(), true);
  const size_t n = rows.size();
  // Spreads the lines by their number: one sits at 45, two at 63 and 33, three at 75, 50 and 25.
  const float y0 = n == 1 ? 45 : (n == 2 ? 63 : 75);
  const float step = n == 1 ? 0 : (n == 2 ? 30 : 25);
  for (size_t i = 0; i < n; ++i) {
    rows[i]->setPosition(125, y0 - step * static_cast<float>(i));
    addChild(rows[i]);
  }
  const float right = size.width - 73;
  // A card can be cast only while it is below the book's level: with the book at 5, a card at
  // level 4 gets the cost and the button, and one at level 5 the branch below.
  if (_state == kIdle && card->level < cards()->getLevel()) {
    Sprite* coin = cardui::sprite("symbol_gaming_money.png");
    coin->setScale(0.7f);
    coin->setPosition(size.width - 115, 75);
    addChild(coin);
    Label* cost = cardui::label("font_title.fnt", "x" + std::to_string(cards()->getCastingCost(card.get())), 0.55f,
                                cardui::kLight);
    cost->setName("cost");
    cost->setAnchorPoint(Vec2(0, 0.5f));
    cost->setPosition(coin->getPositionX() + coin->getContentSize().width * 0.7f / 2 + 5, 75);
    addChild(cost);
    Menu* cast = cardui::button("ui_card_btn_1_casting.png", "cast", [this] { startCasting(); });
    cast->setPosition(right, 38);
    addChild(cast);
  } else if (_state == kIdle) {
    Label* capped = cardui::label("font_text_content.fnt", cardui::text("560016"), 0.55f, Color3B(252, 13, 29));
    capped->setName("cappedText");
    capped->setAnchorPoint(Vec2(0.5f, 0));
    LabelFit::shrinkInto(capped, cocos2d::Size(116, 50), 0.55f);
    capped->setPosition(right, 64);
    addChild(capped);
    // A plain sprite in place of a button, so it looks like the cast button but takes no taps.
    auto* grey = cardui::filterSprite("ui_card_btn_1_casting.png");
    grey->setFilterMat(GameController::getInstance()->getColorMatrix());
    grey->setPosition(right, 38);
    addChild(grey);
  } else if (_state == kCasting) {
    // The panel is 110 high and the finish button 52: centred 22 up, with the countdown at the
    // panel's middle and the caption 18 below the top, the button would run over the texts. So the
    // button sits at the foot, the countdown just above it and the caption in the top band.
    Sprite* panel = cardui::sprite("ui_card_listbg_02.png");
    const Size ps = panel->getContentSize();
    panel->setPosition(size.width - 14 - ps.width / 2, size.height - 19 - ps.height / 2);
    addChild(panel);
    Label* left = cardui::label("font_text_content.fnt", cardui::text("560017"), 0.55f, cardui::kBrown);
    // Shrinks the caption to 120 wide but never enlarges it past 0.55: a width of 240 gives 0.5, a
    // width of 200 stays at 0.55. The check keeps an empty label from dividing by zero.
    if (left->getContentSize().width > 0) left->setScale(std::min(0.55f, 120 / left->getContentSize().width));
    left->setPosition(ps.width / 2, ps.height - 14);
    panel->addChild(left);
    // The state came from the device clock and this from the server time, so the two can disagree.
    // A value of zero or less is possible and makes the first tick ask for a rebuild.
    _remainingSeconds = static_cast<int>(_casting->endTime - cards()->now());
    _countdown = cardui::label("font_title.fnt", GameController::formatClock(_remainingSeconds), 0.55f, cardui::kLight);
    _countdown->setName("countdown");
    _countdown->setPosition(ps.width / 2, 70);
    panel->addChild(_countdown);
    // The timer belongs to the label and ends with it when the row is removed.
    _countdown->schedule([this](float) { tick(); }, 1.0f, kTickKey);
    Menu* finish = cardui::button("ui_card_btn_1_complete.png", "finish", [this] { finishNow(); });
    finish->setPosition(ps.width / 2, 24);
    panel->addChild(finish);
  } else {
    Menu* collectButton = cardui::button("ui_card_btn_1_upgrade.png", "collect", [this] { collect(); });
    collectButton->setPosition(right, 38);
    addChild(collectButton);
  }
  return true;
}

void MonsterCastingCardCell::chooseCard()
{
  cardui::playTap();
  // A casting or ended slot keeps its card; only an idle or empty one opens the picker.
  if (_state != kIdle) {
    cardui::showMessage("560013");
    return;
  }
  // The picker hangs on the running scene and not on this row, so its callback gets a copy of the
  // slot number.
  const int slot = _slotIndex;
  auto* picker = MonsterCardMosaicSelectLayer::create(
      MONSTER_CARD_MOSAIC_SELECT_TYPE::NOT_CASTING,
      [slot](CardData* card) {
        cards()->setCastingCard(slot, card);
        refresh();
      },
      false);
  cardui::addToRunningScene(picker);
}

void MonsterCastingCardCell::startCasting()
{
  cardui::playTap();
  // The copied shared pointer keeps the record alive during the wait, even if the manager rebuilds
  // its list in the meantime.
  CastingPtr casting = _casting;
  cardui::withServerTime(this, [casting] {
    // Only missing gold is reported and only success rebuilds the page; any other result leaves
    // the row as it is.
    const int result = cards()->startCasting(casting.get());
    if (result == CardResult::kNoGold) {
      cardui::showMessage("700019");
    } else if (result == CardResult::kDone) {
      refresh();
    }
  });
}

void MonsterCastingCardCell::tick()
{
  _remainingSeconds -= 1;
  // Zero is still shown: from 2 the label goes to 1 and 0, and the third tick asks for the
  // rebuild. Until the row is replaced, each further tick asks again.
  if (_remainingSeconds < 0) {
    cardui::withServerTime(this, [] { refresh(); });
    return;
  }
  if (_countdown) _countdown->setString(GameController::formatClock(_remainingSeconds));
}

void MonsterCastingCardCell::finishNow()
{
  cardui::playTap();
  CastingPtr casting = _casting;
  cardui::withServerTime(this, [casting] {
    // Worked out after the server time has come in, so the question quotes the cost of that
    // moment.
    const int cost = cards()->getEraseCastingCDCost(casting.get());
    cardui::askQuestion(cardui::formatText("560018", cost), [casting] {
      const int result = cards()->eraseCastingCD(casting.get());
      // With too few diamonds a second question offers the shop, and the casting runs on.
      if (result == CardResult::kNoDiamond) {
        cardui::askQuestion(cardui::text("700028"), [] { IapShopPresenter::open(nullptr); });
      } else if (result == CardResult::kDone) {
        refresh();
      }
    });
  });
}

void MonsterCastingCardCell::collect()
{
  cardui::playTap();
  CastingPtr casting = _casting;
  cardui::withServerTime(this, [casting] {
    // The row may show an ended casting by the device clock while the server time says otherwise;
    // then the message appears. The rebuild follows in either case, so the row is drawn anew from
    // the records.
    if (cards()->finishCasting(casting.get()) == CardResult::kNotPossible) cardui::showMessage("560019");
    refresh();
  });
}
