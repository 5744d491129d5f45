#pragma once

#include "monsters/cards/CardRecords.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

class RandomSource;

// The monster card collection: the eight card tables, the stored state of "card_table" (one row)
// and the records rebuilt from both after every change. Main thread only.
class MonsterCardManager : public cocos2d::Node {
 public:
  static MonsterCardManager* getInstance();
  // Forgets the instance; the next getInstance starts from the defaults.
  static void resetInstance();
  ~MonsterCardManager() override;

  static constexpr const char* kCastingEvent = "MONSTER_CASTING_CARD_LAYER";
  static constexpr const char* kMosaicEvent = "MONSTER_CARD_MOSAIC_LAYER";
  static constexpr const char* kTableName = "card_table";
  static constexpr const char* kDefaultCasting = "1;0;0,2;0;0,3;0;0,4;0;0,5;0;0";
  // The buff source value of the card and deck buffs.
  static constexpr int kCardBuffSource = 7;

  // The clock of the timed rules (seconds of the network clock); the stored network time by default.
  void setClock(std::function<long long()> clock);
  long long now() const { return _clock(); }
  // The device's clock, which tells a running casting from an ended one on the casting page; the
  // system clock by default.
  void setDeviceClock(std::function<long long()> clock);
  long long deviceNow() const { return _deviceClock(); }

  // --- Tables (read-only) ---
  cocos2d::ValueMap refineMap;
  cocos2d::ValueMap bookMap;
  cocos2d::ValueMap mosaicMap;
  cocos2d::ValueMap deckMap;
  cocos2d::ValueMap dropMap;
  cocos2d::ValueMap attributeMap;
  cocos2d::ValueMap basisMap;
  cocos2d::ValueMap consumeMap;

  // --- Stored state ---
  int getLevel() const { return _level; }
  int getExp() const { return _exp; }
  int getOrdinaryNumber() const { return _ordinaryNumber; }
  int getSpecialNumber() const { return _specialNumber; }
  const std::string& getRefineTime() const { return _refineTime; }
  const std::string& getCastingText() const { return _casting; }
  const std::string& getCardDataText() const { return _cardData; }
  // The "castingBar" of the book row of the current level.
  int openCastingSlots() const;
  // The "exp" needed to leave the current level (0 without a row).
  int expToNextLevel() const;

  // The seven stored values, as the save holds them.
  struct StoredState {
    int level = 1;
    int exp = 0;
    std::string refineTime = "1400000000";
    int ordinaryNumber = 0;
    int specialNumber = 0;
    std::string casting = kDefaultCasting;
    std::string cardData;
  };
  // Shows a collection without saving it (the gallery's fixture), then rebuilds.
  void showState(const StoredState& state);

  // --- Store ---
  void createCardTable();
  [[nodiscard]] bool saveCardTable();
  bool loadCardTable();
  bool isLoaded() const { return _loaded; }
  void dropCardTable();
  void refreshCardData();

  // --- Queries ---
  std::vector<CardPtr> getCardDataVec() const { return _cardDataVec; }
  const std::vector<CardPtr>& getAllCards() const { return _allCardVec; }
  std::vector<CardPtr> getNotOwnedCards() const;
  CardPtr getCardById(int cardId) const;
  CardPtr getOwnedCardById(int cardId) const;
  std::vector<CardPtr> getMosaicCards() const;
  std::vector<CardPtr> getSelectableCards(MONSTER_CARD_MOSAIC_SELECT_TYPE type) const;
  const std::vector<CastingPtr>& getCastingDataVec() const { return _castingDataVec; }
  CastingPtr getCasting(int slot) const;
  bool isCardNotOwned(int cardId) const;
  int getCardIdOfMonster(int monsterId) const;
  bool isUnlockCard() const;
  // The mosaic row of a slot key 1..25, or null.
  const cocos2d::ValueMap* mosaicRow(int page, int position) const;

  // --- Rules ---
  [[nodiscard]] int refineCardBook(int kind);
  void addCardBookExp(int amount);
  int getCastingCost(const CardData* card) const;
  int getCastingMinutes(const CardData* card) const;
  void setCastingCard(int slot, const CardData* card);
  [[nodiscard]] int startCasting(const CastingData* casting);
  int getEraseCastingCDCost(const CastingData* casting) const;
  [[nodiscard]] int eraseCastingCD(const CastingData* casting);
  [[nodiscard]] int finishCasting(const CastingData* casting);
  void repairCasting();
  void setMosaicCard(const CardData* card, int page, int position);
  bool isMosaicPageUnlocked(int page) const;
  bool isDeckActive(const std::string& key) const;
  std::vector<std::string> getActiveDeckKeys() const;
  bool isLastMissingDeckCard(int cardId) const;
  bool addCard(int cardId);
  void clearNewCardFlags();
  // The drop chance of a killed monster: the card id won (added and owned now), or 0. Modes 1 and 2
  // only, bosses and monsters of an elite grade only.
  int rollCardDrop(int monsterId, int mode, bool boss, int eliteLevel, RandomSource& random);

  // --- Label rows for the card screens (autoreleased, placed by the caller) ---
  // One row per attribute; with showNext also the value at the next card level.
  void createCardAttrLabels(std::vector<cocos2d::Node*>& rows, const CardData* card, bool showNext) const;
  // One row per card bonus in force that is no deck buff, by buff id.
  void createMosaicAttrLabels(std::vector<cocos2d::Node*>& rows) const;

  // The stored state texts as entries (for the store's writers and tests).
  struct CardEntry {
    int cardId = 0;
    int level = 1;
    int isNew = 0;
    int page = 0;
    int position = 0;
  };
  struct CastingEntry {
    int slot = 0;
    int cardId = 0;
    long long endTime = 0;
  };
  static std::vector<CardEntry> parseCardData(const std::string& text);
  static std::string formatCardData(const std::vector<CardEntry>& entries);
  static std::vector<CastingEntry> parseCasting(const std::string& text);
  static std::string formatCasting(const std::vector<CastingEntry>& entries);
  // Whether now lies on a later UTC calendar day than earlier.
  static bool isLaterUtcDay(long long earlier, long long now);

 private:
  MonsterCardManager();
  void loadTables();
  // The card tables' numbers kept in their stated ranges, refused values named in the log.
  void keepTablesInRange();
  void keepDecksWhole();
  CardPtr makeCard(int cardId, int level) const;
  void applyDailyReset();
  std::string cardDataFromRecords() const;
  // Rewrites the casting text with one slot's entry changed; appends when allowed and missing.
  void writeCastingSlot(const CastingEntry& entry, bool appendWhenMissing);
  void saveAndRefresh();
  static void playSound(int sound);
  static void dispatch(const char* event);

  std::function<long long()> _clock;
  std::function<long long()> _deviceClock;
  bool _loaded = false;
  int _level = 1;
  int _exp = 0;
  std::string _refineTime = "1400000000";
  int _ordinaryNumber = 0;
  int _specialNumber = 0;
  std::string _casting = kDefaultCasting;
  std::string _cardData;
  std::vector<CardPtr> _allCardVec;
  std::vector<CardPtr> _cardDataVec;
  std::vector<CastingPtr> _castingDataVec;
};
