/*
 * Builds the single card manager, reads its eight tables and answers look-ups against them and the
 * card records. Construction loads the tables, pulls their values into range and drops broken
 * decks before anything else can read them. Most queries filter one of two lists, _allCardVec with
 * owned and missing cards or _cardDataVec with the owned ones. The drop roll joins these parts: it
 * maps a monster to a card, loads the stored collection if needed, tests ownership, rolls and adds
 * the card.
 */
#include "monsters/cards/MonsterCardManager.h"

#include "data/DataController.h"
#include "data/DeviceClock.h"
#include "monsters/cards/CardBuffSource.h"
#include "data/RandomSource.h"
#include "data/TableRange.h"
#include "monsters/cards/CardTableValues.h"
#include "state/GameController.h"
#include "ui/SoundController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>

using cardtables::intOf;
using cardtables::rowOf;
using cardtables::textOf;

namespace {

// Returns a reference, so getInstance and resetInstance read and change the same static pointer.
MonsterCardManager*& instanceSlot()
{
  static MonsterCardManager* instance = nullptr;
  return instance;
}

}  // namespace

MonsterCardManager* MonsterCardManager::getInstance()
{
  MonsterCardManager*& slot = instanceSlot();
  if (slot == nullptr) {
    // The slot is filled only once the constructor has returned. Nothing the constructor calls may
    // ask for getInstance, or it would start building another manager.
    slot = new MonsterCardManager();
    slot->autorelease();
    // The retain outlasts the pending autorelease and is the slot's own reference; resetInstance
    // gives it back.
    slot->retain();
  }
  return slot;
}

void MonsterCardManager::resetInstance()
{
  MonsterCardManager*& slot = instanceSlot();
  if (slot != nullptr) {
    slot->release();
    slot = nullptr;
  }
}

MonsterCardManager::MonsterCardManager()
    : _clock([] { return static_cast<long long>(DataController::getNetworkTime()); }), _deviceClock(deviceClockSeconds)
{
  loadTables();
  // The collection grants its buffs through the buff manager's features source.
  CardBuffSource::install();
}

MonsterCardManager::~MonsterCardManager() = default;

void MonsterCardManager::setClock(std::function<long long()> clock)
{
  // An empty function restores the default, because now() calls _clock without testing it.
  _clock = clock ? std::move(clock) : [] { return static_cast<long long>(DataController::getNetworkTime()); };
}

void MonsterCardManager::setDeviceClock(std::function<long long()> clock)
{
  _deviceClock = clock ? std::move(clock) : std::function<long long()>(deviceClockSeconds);
}

void MonsterCardManager::loadTables()
{
  auto* files = cocos2d::FileUtils::getInstance();
  refineMap = files->getValueMapFromFile("monsterCardRefine.plist");
  bookMap = files->getValueMapFromFile("monsterCardBook.plist");
  mosaicMap = files->getValueMapFromFile("monsterCardMosaic.plist");
  deckMap = files->getValueMapFromFile("monsterCardDeck.plist");
  dropMap = files->getValueMapFromFile("monsterCardDrop.plist");
  attributeMap = files->getValueMapFromFile("monsterCardAttribute.plist");
  basisMap = files->getValueMapFromFile("monsterCardBasis.plist");
  consumeMap = files->getValueMapFromFile("monsterCardConsume.plist");
  // Runs after all eight tables are read, since the deck check looks cards up in basisMap.
  keepTablesInRange();
}

void MonsterCardManager::keepTablesInRange()
{
  // Stated bounds of the card tables, above every value of the game's own rows. A book level that
  // asks no experience would level at every refine: its fallback is out of reach.
  constexpr TableRange kGoldRange{0, 10000000, 0};
  // Each range is minimum, maximum and the fallback for a refused value. For gold, diamonds and
  // gains that fallback is 0.
  constexpr TableRange kDiamondRange{0, 100000, 0};
  constexpr TableRange kExpGainRange{0, 1000000, 0};
  constexpr TableRange kBookExpRange{1, 1000000000, 1000000000};
  constexpr TableRange kSlotsRange{0, CardLimits::kCastingSlots, 0};
  constexpr TableRange kMinutesRange{0, 7 * 24 * 60, 0};  // a casting takes at most a week
  // The top matches the roll in rollCardDrop, which runs from 1 to 10000, so a rate of 10000 wins
  // every roll.
  constexpr TableRange kRateRange{0, 10000, 0};           // drop chances in ten-thousandths
  // A refused level falls back to the highest one, so the slot stays locked until the book is at
  // its maximum instead of opening at once.
  constexpr TableRange kLevelRange{0, CardLimits::kMaxBookLevel, CardLimits::kMaxBookLevel};
  constexpr TableRange kPageRange{1, CardLimits::kMosaicPages, 1};
  keepRowsInRange(refineMap, "monsterCardRefine.plist",
                  {{"goldconsume", kGoldRange}, {"diamondconsume", kDiamondRange}, {"goldexp", kExpGainRange},
                   {"diamondexp", kExpGainRange}});
  keepRowsInRange(bookMap, "monsterCardBook.plist", {{"exp", kBookExpRange}, {"castingBar", kSlotsRange}});
  keepRowsInRange(consumeMap, "monsterCardConsume.plist", {{"consume", kGoldRange}, {"time", kMinutesRange}});
  keepRowsInRange(dropMap, "monsterCardDrop.plist", {{"generalDropRate", kRateRange}, {"dreamlandDropRate", kRateRange}});
  keepRowsInRange(mosaicMap, "monsterCardMosaic.plist", {{"cardbookLevel", kLevelRange}, {"bookmark", kPageRange}});
  // A card's value at each level, one number per attribute; a refused one adds nothing.
  constexpr TableRange kAttributeValueRange{0, 100000, 0};
  for (auto& [id, row] : attributeMap) {
    // asValueMap may only be called on a map value, so other entries are passed over.
    if (row.getType() == cocos2d::Value::Type::MAP) {
      (void)kAttributeValueRange.keepTextList(row.asValueMap(), "value", ";", "monsterCardAttribute.plist", id);
    }
  }
  keepDecksWhole();
}

void MonsterCardManager::keepDecksWhole()
{
  // A deck that names a card no card table has, or a buff id that is no id, could never be told
  // right: it is left out.
  static constexpr const char* kDeckTable = "monsterCardDeck.plist";
  static constexpr TableRange kIdRange{0, 99999999, 0};
  // Returning false leaves out the whole row, not just the bad id. With "3;9999" as cardID and no
  // row 9999 in basisMap, the deck goes even though card 3 exists.
  leaveOutRowsRefused(deckMap, [this](const std::string& deck, cocos2d::ValueMap& row) {
    if (!kIdRange.admitsTextList(row, "cardID", ';', kDeckTable, deck) ||
        !kIdRange.admitsTextList(row, "buffID", ';', kDeckTable, deck)) {
      return false;
    }
    for (const std::string& id : GameController::split(textOf(&row, "cardID"), ";")) {
      if (rowOf(basisMap, std::atoi(id.c_str())) == nullptr) {
        cocos2d::log("table %s, row %s, key cardID: card %s is in no card table; the row is left out", kDeckTable,
                     deck.c_str(), id.c_str());
        return false;
      }
    }
    return true;
  });
}

int MonsterCardManager::openCastingSlots() const { return intOf(rowOf(bookMap, _level), "castingBar"); }

int MonsterCardManager::expToNextLevel() const { return intOf(rowOf(bookMap, _level), "exp"); }

std::vector<CardPtr> MonsterCardManager::getNotOwnedCards() const
{
  std::vector<CardPtr> cards;
  for (const CardPtr& card : _allCardVec) {
    if (!card->isOwned) cards.push_back(card);
  }
  return cards;
}

// Searches owned and missing cards alike, so a result does not mean the card is owned. An unknown
// id gives null.
CardPtr MonsterCardManager::getCardById(int cardId) const
{
  for (const CardPtr& card : _allCardVec) {
    if (card->cardId == cardId) return card;
  }
  return nullptr;
}

CardPtr MonsterCardManager::getOwnedCardById(int cardId) const
{
  for (const CardPtr& card : _cardDataVec) {
    if (card->cardId == cardId) return card;
  }
  return nullptr;
}

std::vector<CardPtr> MonsterCardManager::getMosaicCards() const
{
  std::vector<CardPtr> cards;
  for (const CardPtr& card : _cardDataVec) {
    if (card->isPlaced()) cards.push_back(card);
  }
  return cards;
}

std::vector<CardPtr> MonsterCardManager::getSelectableCards(MONSTER_CARD_MOSAIC_SELECT_TYPE type) const
{
  std::vector<CardPtr> cards;
  for (const CardPtr& card : _cardDataVec) {
    switch (type) {
      // Only the casting slots count here: a card placed in the mosaic is still offered.
      case MONSTER_CARD_MOSAIC_SELECT_TYPE::NOT_CASTING: {
        const bool inSlot = std::any_of(_castingDataVec.begin(), _castingDataVec.end(),
                                        [&](const CastingPtr& slot) { return slot->cardId == card->cardId; });
        if (!inSlot) cards.push_back(card);
        break;
      }
      case MONSTER_CARD_MOSAIC_SELECT_TYPE::ORDINARY_FREE:
        // The card must be free and also have type 1 in its basis row; ANY_FREE drops that second
        // test.
        if (card->isFree() && intOf(rowOf(basisMap, card->cardId), "type") == 1) cards.push_back(card);
        break;
      case MONSTER_CARD_MOSAIC_SELECT_TYPE::ANY_FREE:
        if (card->isFree()) cards.push_back(card);
        break;
    }
  }
  return cards;
}

CastingPtr MonsterCardManager::getCasting(int slot) const
{
  for (const CastingPtr& casting : _castingDataVec) {
    if (casting->slot == slot) return casting;
  }
  return nullptr;
}

// Not the plain opposite of owning: an id without a record gives false too, which makes
// rollCardDrop stop for it.
bool MonsterCardManager::isCardNotOwned(int cardId) const
{
  const CardPtr card = getCardById(cardId);
  return card != nullptr && !card->isOwned;
}

int MonsterCardManager::getCardIdOfMonster(int monsterId) const { return intOf(rowOf(dropMap, monsterId), "cardId"); }

bool MonsterCardManager::isUnlockCard() const { return GameController::getInstance()->getUnlockCard(); }

// Five positions to a page give page 3, position 2 the key (3 - 1) * 5 + 2 = 12, the inverse of
// pageOfKey and positionOfKey. The position must lie within its page, as position 6 of page 1
// would name the first slot of page 2.
const cocos2d::ValueMap* MonsterCardManager::mosaicRow(int page, int position) const
{
  return rowOf(mosaicMap, (page - 1) * CardLimits::kMosaicPositions + position);
}

void MonsterCardManager::playSound(int sound) { SoundController::PlaySoundWithType(sound); }

// Listeners run before this call returns, so finish changing the state first: the mosaic page
// rebuilds itself from the manager inside its listener.
void MonsterCardManager::dispatch(const char* event)
{
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

int MonsterCardManager::rollCardDrop(int monsterId, int mode, bool boss, int eliteLevel, RandomSource& random)
{
  // The refusals come before the random draw, so a kill that cannot give a card does not advance
  // the random source.
  if (mode != 1 && mode != 2) return 0;
  if (!boss && eliteLevel < 1) return 0;
  if (!isUnlockCard()) return 0;
  const int cardId = getCardIdOfMonster(monsterId);
  // A run entered without the town's load would otherwise add to an empty collection and save it.
  if (!_loaded) (void)loadCardTable();
  // A card already owned is never won again, and a monster without a card ends here as well.
  if (!isCardNotOwned(cardId)) return 0;
  const cocos2d::ValueMap* rates = rowOf(dropMap, cardId);
  if (rates == nullptr) return 0;
  const int rate = intOf(rates, mode == 1 ? "generalDropRate" : "dreamlandDropRate");
  // The roll is 1 to 10000, both included. A rate of 250 wins on rolls 1 to 250, which is 2.5
  // percent, and a rate of 0 can never win because the lowest roll is 1.
  const int roll = static_cast<int>(random.nextUInt32() % 10000u) + 1;
  if (roll > rate) return 0;
  // The id is reported only if addCard accepted the card, so a caller never announces a card that
  // was not added.
  return addCard(cardId) ? cardId : 0;
}
