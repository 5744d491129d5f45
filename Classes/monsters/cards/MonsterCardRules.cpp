// The rules that change the card collection: refining the book, casting, the mosaic, decks and drops.
#include "monsters/cards/MonsterCardManager.h"

#include "data/HeaderStringConstants.h"
#include "data/SaveAction.h"
#include "monsters/cards/CardTableValues.h"
#include "state/GameController.h"

#include <algorithm>
#include <cstdlib>

using cardtables::intOf;
using cardtables::listIntOf;
using cardtables::rowOf;
using cardtables::textOf;

namespace {

constexpr int kExpSound = 56;
constexpr int kLevelUpSound = 110;
constexpr int kGoldRefine = 1;
constexpr int kDiamondRefine = 2;

GameController* game() { return GameController::getInstance(); }
// Reading and paying use the same chosen mode, so a price is taken from the purse it was checked
// against. The payment ignores the sign of the cost: 300 and -300 both take 300 away.
int gold() { return game()->getGold(game()->getChooseVornMode()); }
void payGold(int cost) { game()->addGold(game()->getChooseVornMode(), -std::abs(cost)); }
int diamonds() { return game()->getDiamond(kSaveDatabaseName); }
void payDiamonds(int cost) { game()->addDiamond(-std::abs(cost)); }

// Element of a consume list by quality: 2..5 take 0..3, any other quality 0.
size_t qualityIndex(int quality) { return quality >= 2 && quality <= 5 ? static_cast<size_t>(quality - 2) : 0; }

}  // namespace

int MonsterCardManager::refineCardBook(int kind)
{
  const int done = kind == kGoldRefine ? _ordinaryNumber : _specialNumber;
  // The row is that of the refine about to be made: after two refines of a kind, the third is
  // priced by row 3. A kind that is neither gold nor diamond reads the special counter here but is
  // turned away on the next line.
  const cocos2d::ValueMap* row = rowOf(refineMap, done + 1);
  if (row == nullptr || (kind != kGoldRefine && kind != kDiamondRefine)) return CardResult::kNotPossible;
  if (done >= CardLimits::kRefinesPerDay) return CardResult::kDailyLimit;
  SaveAction refine;  // the price and the book's experience: one commit
  if (kind == kGoldRefine) {
    const int cost = intOf(row, "goldconsume");
    // The purse is checked before anything changes, so a refusal leaves money, counter and
    // experience untouched.
    if (gold() < cost) return CardResult::kNoGold;
    payGold(cost);
    ++_ordinaryNumber;
    addCardBookExp(intOf(row, "goldexp"));
  } else {
    const int cost = intOf(row, "diamondconsume");
    if (diamonds() < cost) return CardResult::kNoDiamond;
    payDiamonds(cost);
    ++_specialNumber;
    addCardBookExp(intOf(row, "diamondexp"));
  }
  return CardResult::kDone;
}

void MonsterCardManager::addCardBookExp(int amount)
{
  if (_level >= CardLimits::kMaxBookLevel) return;
  // Read before the level goes up, so the test and the subtraction use the same number. With 80
  // experience, 100 needed and 50 gained, the level rises by one and 30 carry over. One call
  // raises the book by at most one level.
  const int need = expToNextLevel();
  if (_exp + amount < need) {
    _exp += amount;
    playSound(kExpSound);
  } else {
    ++_level;
    _exp = _exp + amount - need;
    playSound(kLevelUpSound);
    dispatch(kCastingEvent);
  }
  (void)saveCardTable();
}

int MonsterCardManager::getCastingCost(const CardData* card) const
{
  if (card == nullptr) return 0;
  // The row is chosen by level and the list element by quality: a level 2 card of quality 4 reads
  // element 2 of row 2. getCastingMinutes picks its value the same way from the "time" list.
  return listIntOf(rowOf(consumeMap, card->level), "consume", qualityIndex(card->quality));
}

int MonsterCardManager::getCastingMinutes(const CardData* card) const
{
  if (card == nullptr) return 0;
  return listIntOf(rowOf(consumeMap, card->level), "time", qualityIndex(card->quality));
}

void MonsterCardManager::setCastingCard(int slot, const CardData* card)
{
  if (card == nullptr) return;
  // The end time of 0 is a placeholder until startCasting writes a real one.
  writeCastingSlot({slot, card->cardId, 0}, true);
  saveAndRefresh();
}

int MonsterCardManager::startCasting(const CastingData* casting)
{
  if (casting == nullptr) return CardResult::kNotPossible;
  const CardPtr card = getCardById(casting->cardId);
  if (!card) return CardResult::kNotPossible;
  const int cost = getCastingCost(card.get());
  if (gold() < cost) return CardResult::kNoGold;
  // Created only after the gold check and alive until the return, so it spans both the payment and
  // the slot write.
  SaveAction start;  // the price and the running slot: one commit
  payGold(cost);
  // The end is a point in time in seconds: 30 minutes add 1800 to now(). Widening before the
  // multiplication keeps a long duration from overflowing int.
  writeCastingSlot({casting->slot, casting->cardId, now() + static_cast<long long>(getCastingMinutes(card.get())) * 60},
                   true);
  saveAndRefresh();
  return CardResult::kDone;
}

int MonsterCardManager::getEraseCastingCDCost(const CastingData* casting) const
{
  if (casting == nullptr) return 0;
  const int remaining = static_cast<int>(casting->endTime - now());
  if (remaining <= 0) return 0;
  const int unit = intOf(&game()->getConfigTable("generalConfig.plist"), "monstercardEraseCD");
  // Every begun minute is charged, and an exact minute counts as one more: 59 seconds cost one
  // unit, 60 cost two and 125 cost three.
  return (remaining / 60 + 1) * unit;
}

int MonsterCardManager::eraseCastingCD(const CastingData* casting)
{
  if (casting == nullptr) return CardResult::kNotPossible;
  const int cost = getEraseCastingCDCost(casting);
  if (diamonds() < cost) return CardResult::kNoDiamond;
  SaveAction erase;  // the price and the finished slot: one commit
  payDiamonds(cost);
  // An end time of now() satisfies finishCasting at once, as that only refuses while now() is
  // before the end. The level is still raised there, not here.
  writeCastingSlot({casting->slot, casting->cardId, now()}, false);
  saveAndRefresh();
  return CardResult::kDone;
}

int MonsterCardManager::finishCasting(const CastingData* casting)
{
  if (casting == nullptr || casting->cardId == 0) return CardResult::kNotPossible;
  const CardPtr card = getOwnedCardById(casting->cardId);
  if (!card || now() < casting->endTime) return CardResult::kNotPossible;
  writeCastingSlot({casting->slot, casting->cardId, 0}, false);
  // This changes the manager's own record, which cardDataFromRecords then turns into text; the
  // order of these steps matters.
  card->level += 1;
  const std::string text = cardDataFromRecords();
  // An empty text would wipe the stored cards, so the previous one is kept.
  if (!text.empty()) _cardData = text;
  saveAndRefresh();
  return CardResult::kDone;
}

void MonsterCardManager::repairCasting()
{
  std::vector<CastingEntry> kept;
  bool dropped = false;
  for (const CastingPtr& casting : _castingDataVec) {
    // Slots count from 1, so both 0 and kCastingSlots + 1 are dropped. If nothing is dropped,
    // nothing is written or saved.
    if (casting->slot < 1 || casting->slot > CardLimits::kCastingSlots) {
      dropped = true;
      continue;
    }
    kept.push_back({casting->slot, casting->cardId, casting->endTime});
  }
  if (!dropped) return;
  _casting = formatCasting(kept);
  saveAndRefresh();
}

void MonsterCardManager::setMosaicCard(const CardData* card, int page, int position)
{
  if (card == nullptr) return;
  const int cardId = card->cardId;
  // One pass empties the target slot and moves the chosen card. The order of the two tests
  // matters: a card already in this slot is cleared first and then placed again. A card coming
  // from another slot leaves it, as a record holds just one page and position.
  for (const CardPtr& owned : _cardDataVec) {
    if (owned->mosaicPage == page && owned->mosaicPosition == position) {
      owned->mosaicPage = 0;
      owned->mosaicPosition = 0;
    }
    if (owned->cardId == cardId) {
      owned->mosaicPage = page;
      owned->mosaicPosition = position;
    }
  }
  const std::string text = cardDataFromRecords();
  if (!text.empty()) _cardData = text;
  saveAndRefresh();
  dispatch(kMosaicEvent);
}

bool MonsterCardManager::isMosaicPageUnlocked(int page) const
{
  for (const auto& entry : mosaicMap) {
    if (entry.second.getType() != cocos2d::Value::Type::MAP) continue;
    const cocos2d::ValueMap* row = &entry.second.asValueMap();
    // One matching row is enough: a page with rows for levels 3 and 5 opens at level 3. A page
    // without rows stays locked.
    if (intOf(row, "bookmark") == page && intOf(row, "cardbookLevel") <= _level) return true;
  }
  return false;
}

bool MonsterCardManager::isDeckActive(const std::string& key) const
{
  const auto ids = GameController::split(textOf(rowOf(deckMap, key), "cardID"), ";");
  // Without ids the loop below would find nothing missing and call the deck active.
  if (ids.empty()) return false;
  for (const std::string& id : ids) {
    const CardPtr card = getOwnedCardById(std::atoi(id.c_str()));
    if (!card || !card->isPlaced()) return false;
  }
  return true;
}

std::vector<std::string> MonsterCardManager::getActiveDeckKeys() const
{
  std::vector<std::string> keys;
  for (const auto& entry : deckMap) {
    if (isDeckActive(entry.first)) keys.push_back(entry.first);
  }
  return keys;
}

// A card that is not owned or not placed counts as missing. For a deck of 3;7;9 with 3 and 9
// placed, the answer is true for 7; if 9 is not placed either, two are missing and this deck does
// not count. One fitting deck is enough.
bool MonsterCardManager::isLastMissingDeckCard(int cardId) const
{
  for (const auto& entry : deckMap) {
    int missing = 0;
    int last = 0;
    for (const std::string& id : GameController::split(textOf(rowOf(deckMap, entry.first), "cardID"), ";")) {
      const int listed = std::atoi(id.c_str());
      const CardPtr card = getOwnedCardById(listed);
      if (!card || !card->isPlaced()) {
        ++missing;
        last = listed;
      }
    }
    if (missing == 1 && last == cardId) return true;
  }
  return false;
}

bool MonsterCardManager::addCard(int cardId)
{
  const CardPtr card = getCardById(cardId);
  // Unknown cards and duplicates are refused, so a card is not appended to the text twice.
  if (!card || card->isOwned) return false;
  if (!_cardData.empty()) _cardData += ",";
  _cardData += formatCardData({{cardId, 1, 1, 0, 0}});
  saveAndRefresh();
  return true;
}

void MonsterCardManager::clearNewCardFlags()
{
  const auto pieces = GameController::split(_cardData, ",");
  if (pieces.empty()) return;
  const auto lastFields = GameController::split(pieces.back(), ";");
  // Only the last entry is tested, because addCard appends at the end. If its third field is
  // already 0, the text is neither rewritten nor saved.
  if (lastFields.size() < 3 || std::atoi(lastFields[2].c_str()) == 0) return;
  std::string text;
  for (const std::string& piece : pieces) {
    auto fields = GameController::split(piece, ";");
    // Turns 12;1;1;0;0,15;2;1;0;0 into 12;1;0;0;0,15;2;0;0;0. An entry with fewer than three
    // fields has no flag and keeps its fields.
    if (fields.size() >= 3) fields[2].assign(1, '0');
    std::string entry;
    for (const std::string& field : fields) entry += (entry.empty() ? "" : ";") + field;
    text += (text.empty() ? "" : ",") + entry;
  }
  if (text.empty()) return;
  _cardData = text;
  saveAndRefresh();
}
