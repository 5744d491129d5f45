/*
 * Converts hero records between three forms: the GamePlayer object, the detail message sent over
 * the network, and the text rows of a local cache. Going out, each worn piece is flattened into a
 * message with its attributes written as a small text array. Coming back, pieces are made by a
 * function the caller passes in, then filled from the message or the row. The cache path first
 * files the equipment rows by owner, then lets each player pick its worn pieces from that owner's
 * pile. No state is kept between calls, so the conversions can run in any order.
 */
#include "hero/LeaderboardPlayers.h"

#include "items/EquipmentData.h"

#include "cocos2d/base/String.h"
#include "cocos2d/base/Value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace Zembra::Vorn;

namespace {

// Sizes the name table in getEquipSlotName and bounds the slot loop in fromCache, so both must
// change together with the names.
constexpr int kSlots = 8;
// readPairs refuses a text with more pairs than this, which bounds the records one received text
// can create.
constexpr std::size_t kMaxPairs = 32;

// A record of one attribute: the key set to the value's text.
BaseData* attributeRecord(const std::string& key, double value)
{
  BaseData* record = BaseData::create();
  if (!record) return nullptr;
  char text[32];
  // The fraction is kept for speed alone: 1.25 stays "1.25", while 12.9 under another key is cut
  // to "12".
  if (key == "speed") {
    std::snprintf(text, sizeof text, "%g", value);
  } else {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  }
  record->caseKeyToAttr(cocos2d::__String::create(key), cocos2d::__String::create(text));
  return record;
}

// The records of an attribute array; the pair at the 1-based reformed index is marked reformed.
cocos2d::Vector<BaseData*> attributeRecords(const std::string& text, std::size_t reformedIndex)
{
  LeaderboardPlayers::Pairs pairs;
  cocos2d::Vector<BaseData*> records;
  // A refused text may have left some pairs in the list, so this returns before any of them
  // becomes a record.
  if (!LeaderboardPlayers::readPairs(text, pairs)) return records;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (BaseData* record = attributeRecord(pairs[i].first, pairs[i].second)) {
      // Index 0 marks nothing, because i + 1 starts at 1; with index 2 the second pair is marked.
      record->reform = reformedIndex == i + 1;
      records.pushBack(record);
    }
  }
  return records;
}

std::string field(const TopPlayersCache::Row& row, const char* column, bool* present = nullptr)
{
  auto found = row.find(column);
  // An empty cell counts as not present, the same as a column the row lacks; the returned text is
  // empty in both cases.
  if (present) *present = found != row.end() && !found->second.empty();
  return found == row.end() ? std::string() : found->second;
}

}  // namespace

bool LeaderboardPlayers::firstAttribute(const BaseData& record, std::pair<std::string, double>& out)
{
  const cocos2d::ValueMap values = record.getAttrsMap();
  // ValueMap is unordered, so the entries are copied into a sorted map; otherwise the chosen
  // attribute could differ between runs. With "speed" 1.5 and "attack" 20, "attack" is chosen.
  std::map<std::string, cocos2d::Value> ordered(values.begin(), values.end());
  for (const auto& [key, value] : ordered) {
    // The test uses the whole-number value even for speed, so a speed of 0.5 counts as 0 and is
    // passed over, while 1.5 passes and keeps its fraction below.
    if (key.empty() || key == "reform" || value.asInt() < 1) continue;
    out = {key, key == "speed" ? static_cast<double>(value.asFloat()) : static_cast<double>(value.asInt())};
    return true;
  }
  // Nothing qualified, and out still holds what the caller put there.
  return false;
}

std::string LeaderboardPlayers::writePairs(const Pairs& pairs)
{
  // No pairs give an empty text rather than "[]"; readPairs takes either one as an empty list.
  if (pairs.empty()) return {};
  std::string text = "[";
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    char number[32];
    // The shortest form is written, without trailing zeros: attack 12 and speed 1.5 become
    // [["attack",12],["speed",1.5]].
    std::snprintf(number, sizeof number, "%g", pairs[i].second);
    if (i) text += ",";
    text += "[\"" + pairs[i].first + "\"," + number + "]";
  }
  return text + "]";
}

bool LeaderboardPlayers::readPairs(const std::string& text, Pairs& out)
{
  // The list is emptied first and filled while reading, so after a false result it can hold the
  // pairs before the fault and the caller must not use it.
  out.clear();
  std::size_t p = 0;
  // The cast matters because isspace is undefined for negative char values, which bytes outside
  // ASCII can have.
  auto skip = [&] {
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
  };
  // Passes over blanks and takes one character. On a mismatch p stays in front of the unexpected
  // character.
  auto expect = [&](char c) {
    skip();
    if (p >= text.size() || text[p] != c) return false;
    ++p;
    return true;
  };
  if (text.empty()) return true;
  if (!expect('[')) return false;
  skip();
  // The empty array is answered here because the loop below demands at least one pair.
  if (p < text.size() && text[p] == ']') return ++p, true;
  for (;;) {
    // The count is tested before a pair is read, so the 33rd opening fails even if the rest is
    // well formed.
    if (out.size() >= kMaxPairs || !expect('[') || !expect('"')) return false;
    // p stands just after the opening quote, so blanks inside the key are kept. The key runs to
    // the next quote, with no escapes.
    const std::size_t end = text.find('"', p);
    if (end == std::string::npos) return false;
    std::string key = text.substr(p, end - p);
    p = end + 1;
    if (!expect(',')) return false;
    skip();
    const char* start = text.c_str() + p;
    char* stop = nullptr;
    const double value = std::strtod(start, &stop);
    // strtod leaves stop at start when there is no number, and it also accepts words such as "inf"
    // and "nan", which the finite test turns away.
    if (stop == start || !std::isfinite(value)) return false;
    p += static_cast<std::size_t>(stop - start);
    if (!expect(']')) return false;
    out.emplace_back(std::move(key), value);
    skip();
    // A comma promises another pair: the loop then expects an opening bracket, so a trailing comma
    // as in [["a",1],] is refused.
    if (p < text.size() && text[p] == ',') {
      ++p;
      continue;
    }
    if (!expect(']')) return false;
    skip();
    // Text after the closing bracket other than blanks makes the whole array invalid.
    return p == text.size();
  }
}

Msg::PlayerEquipment LeaderboardPlayers::toEquipment(const GoodsData& goods)
{
  Msg::PlayerEquipment piece;
  piece.kind = static_cast<std::uint8_t>(goods.getPart());
  piece.equipmentId = static_cast<std::uint32_t>(goods.getGoodsId());
  piece.haveId = static_cast<std::uint32_t>(goods.getHaveId());
  piece.goldPoint = goods.wasGoldPoint() ? 1 : 0;
  piece.rarity = static_cast<std::uint8_t>(goods.getRare());
  piece.reformCount = static_cast<std::uint8_t>(goods.getReformNum());
  piece.strengthenLevel = static_cast<std::uint8_t>(goods.getStrengthenLevel());
  // Attributes exist on EquipmentData; other goods leave both attribute texts as the message was
  // created.
  if (const auto* equipment = dynamic_cast<const EquipmentData*>(&goods)) {
    Pairs attributes;
    int position = 0;
    for (BaseData* record : equipment->getRandAttrs()) {
      ++position;
      if (record->reform) piece.reformedIndex = static_cast<std::uint8_t>(position);
      std::pair<std::string, double> first;
      // A record gives at most one pair, and one without a qualifying attribute gives none.
      if (firstAttribute(*record, first)) attributes.push_back(first);
    }
    piece.attributes = writePairs(attributes);
    std::pair<std::string, double> extra;
    if (equipment->getEnchantAttr() && firstAttribute(*equipment->getEnchantAttr(), extra)) {
      // The single attribute is wrapped in a list of one, so fromDetail can read both texts with
      // the same function.
      piece.extraAttribute = writePairs({extra});
    }
  }
  return piece;
}

Msg::PlayerDetail LeaderboardPlayers::toDetail(const GamePlayer& player)
{
  Msg::PlayerDetail detail;
  detail.iconUrl = player.getIconURL();
  detail.name = CutPlayerName(player.getNickName());
  detail.playerId = player.getPlayerId();
  detail.level = static_cast<std::uint8_t>(player.getCharacterLevel());
  detail.equipScore = static_cast<std::uint32_t>(player.getEquipScore());
  detail.achievementPoint = static_cast<std::uint16_t>(player.getAchievementPoint());
  detail.wealth = static_cast<std::uint32_t>(player.getWealth());
  detail.achievementStat = static_cast<std::uint32_t>(player.getAchievementStat());
  detail.diamond = static_cast<std::uint32_t>(player.getDiamond());
  detail.purchasedGems = static_cast<std::uint32_t>(player.getPurchasedGems());
  detail.serverValue = static_cast<std::uint32_t>(player.getServerValue());
  detail.maxDreamScore = static_cast<std::uint32_t>(player.getMaxDreamScore());
  detail.monsterKillCount = static_cast<std::uint32_t>(player.getMonsterKillCount());
  // The four floors share one packed field. Their order here must match the indices used after
  // UnpackNormalFloors in fromDetail: normal, nightmare, devil, purgatory.
  detail.normalFloors = PackNormalFloors(player.getMaxGameFloorNormal(), player.getMaxGameFloorNightmare(),
                                         player.getMaxGameFloorDevil(), player.getMaxGameFloorPurgatory());
  detail.dreamFloors = PackDreamFloors(player.getMaxDreamFloor1(), player.getMaxDreamFloor2());
  detail.totalFloors = static_cast<std::uint16_t>(player.getTotalGameFloor());
  detail.modelHelm = static_cast<std::uint16_t>(player.getModelHelm());
  detail.modelEye = static_cast<std::uint16_t>(player.getModelEye());
  detail.modelMouth = static_cast<std::uint16_t>(player.getModelMouth());
  detail.helmetVisible = player.isHelmetVisible() ? 1 : 0;
  detail.serverFlag = player.getServerFlag() ? 1 : 0;
  for (GoodsData* goods : player.getEquipments()) {
    // Tested before adding, so the list stops at the limit; null entries take up no place in it.
    if (detail.equipments.size() == kMaxEquipments) break;
    if (goods) detail.equipments.push_back(toEquipment(*goods));
  }
  return detail;
}

GamePlayer* LeaderboardPlayers::fromDetail(const Msg::PlayerDetail& detail, const MakeEquipment& make)
{
  GamePlayer* player = GamePlayer::create();
  if (!player) return nullptr;
  player->setPlayerId(detail.playerId);
  player->setNickName(detail.name);
  player->setCharacterLevel(detail.level);
  player->setEquipScore(static_cast<int>(detail.equipScore));
  player->setAchievementPoint(detail.achievementPoint);
  player->setWealth(static_cast<int>(detail.wealth));
  player->setAchievementStat(static_cast<int>(detail.achievementStat));
  player->setDiamond(static_cast<int>(detail.diamond));
  player->setPurchasedGems(static_cast<int>(detail.purchasedGems));
  player->setServerValue(static_cast<int>(detail.serverValue));
  player->setMaxDreamScore(static_cast<int>(detail.maxDreamScore));
  player->setMonsterKillCount(static_cast<int>(detail.monsterKillCount));
  const auto floors = UnpackNormalFloors(detail.normalFloors);
  player->setMaxGameFloorNormal(floors[0]);
  player->setMaxGameFloorNightmare(floors[1]);
  player->setMaxGameFloorDevil(floors[2]);
  player->setMaxGameFloorPurgatory(floors[3]);
  const auto dream = UnpackDreamFloors(detail.dreamFloors);
  player->setMaxDreamFloor1(dream[0]);
  player->setMaxDreamFloor2(dream[1]);
  player->setTotalGameFloor(detail.totalFloors);
  player->setModelHelm(detail.modelHelm);
  player->setModelEye(detail.modelEye);
  player->setModelMouth(detail.modelMouth);
  // Flags travel as numbers, and any value but 0 reads as true.
  player->setHelmetVisible(detail.helmetVisible != 0);
  player->setServerFlag(detail.serverFlag != 0);
  cocos2d::Vector<GoodsData*> pieces;
  for (const Msg::PlayerEquipment& piece : detail.equipments) {
    if (piece.isEmpty()) continue;
    // Calling an empty std::function throws, so a missing maker is treated like one that returns
    // null: the piece is left out and the rest continue.
    GoodsData* goods = make ? make(static_cast<int>(piece.equipmentId)) : nullptr;
    if (!goods) continue;
    goods->setPart(piece.kind);
    goods->setHaveId(static_cast<int>(piece.haveId));
    goods->setRare(piece.rarity);
    goods->setGoldPoint(piece.goldPoint != 0);
    goods->setReformNum(piece.reformCount);
    if (auto* equipment = dynamic_cast<EquipmentData*>(goods)) {
      equipment->setStrengthenLevel(piece.strengthenLevel);
      // A text that is not an array of pairs gives no attributes, never a half-read list.
      equipment->copyRandAttrs(attributeRecords(piece.attributes, piece.reformedIndex));
      // The extra array is read the same way; its last pair is the extra attribute.
      const cocos2d::Vector<BaseData*> extra = attributeRecords(piece.extraAttribute, piece.reformedIndex);
      // back() needs a non-empty list, so an empty or refused text clears the enchant attribute
      // instead.
      equipment->setEnchantAttr(extra.empty() ? nullptr : extra.back());
      // Runs after the rare value, strengthen level, random attributes and enchant attribute are
      // set, so it works on the complete piece.
      equipment->updateAttribute();
    }
    pieces.pushBack(goods);
  }
  player->setEquipments(pieces);
  return player;
}

const std::string& LeaderboardPlayers::getEquipSlotName(int slot)
{
  // Static, so the returned reference stays valid after the call. The index is the part number
  // that fromCache compares with getPart, and entry 0 is the empty answer for numbers out of
  // range.
  static const std::string names[kSlots + 1] = {"", "weapon", "helm", "armor", "leg", "shoes", "gloves", "necklace", "ring"};
  return slot >= 1 && slot <= kSlots ? names[slot] : names[0];
}

int LeaderboardPlayers::cacheInteger(const std::string& text)
{
  // Only the leading digits count: a sign is no digit.
  std::size_t p = 0;
  long long value = 0;
  // Stopping once the value reaches 100000000000 keeps it at twelve digits or fewer, so a very
  // long run of digits cannot overflow the long long.
  while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])) && value < 100000000000LL) {
    value = value * 10 + (text[p++] - '0');
  }
  // Values above the int range are held at its top: "3000000000" gives 2147483647, while "12abc"
  // gives 12 and "-5" gives 0.
  return static_cast<int>(std::min<long long>(value, 0x7FFFFFFF));
}

GoodsData* LeaderboardPlayers::makeDisplayEquipment(int goodsId)
{
  // Ids below 1 make nothing, which is also where a missing or unreadable id ends up, since
  // cacheInteger gives 0 for it.
  return goodsId > 0 ? EquipmentData::create(1, goodsId, false, true) : nullptr;
}

GoodsData* LeaderboardPlayers::makeCacheEquipment(int goodsId)
{
  return goodsId > 0 ? EquipmentData::create(1, goodsId, false, false) : nullptr;
}

cocos2d::Vector<GamePlayer*> LeaderboardPlayers::fromCache(const TopPlayersCache::Rows& rows, const MakeEquipment& make)
{
  // Pieces by the owner's user id. The vectors hold references to the pieces, keeping them alive
  // until the players below take theirs.
  std::map<std::string, cocos2d::Vector<GoodsData*>> filed;
  for (const TopPlayersCache::Row& row : rows.equipments) {
    GoodsData* goods = make ? make(cacheInteger(field(row, "goods_id"))) : nullptr;
    if (!goods) continue;
    goods->setHaveId(cacheInteger(field(row, "have_id")));
    goods->setRare(cacheInteger(field(row, "rare")));
    // cacheTruth is false for "0" and "false" alone, so an empty or absent cell counts as true
    // here.
    goods->setStoredMarks(cacheTruth(field(row, "gold_point")), cacheTruth(field(row, "enchant")), cacheTruth(field(row, "lock")),
                          cacheTruth(field(row, "new_goods")));
    goods->setHaveNumRaw(cacheInteger(field(row, "have_num")));
    goods->setReformNum(cacheInteger(field(row, "reform_num")));
    goods->setLocation(cacheInteger(field(row, "in_ware_house")));
    goods->setStrengthenLevel(cacheInteger(field(row, "strengthen_level")));
    if (auto* equipment = dynamic_cast<EquipmentData*>(goods)) {
      const int reformed = cacheInteger(field(row, "reform"));
      cocos2d::Vector<BaseData*> records;
      for (int i = 1; i <= 3; ++i) {
        bool hasKey = false, hasValue = false;
        const std::string key = field(row, ("randAttrKey" + std::to_string(i)).c_str(), &hasKey);
        const std::string value = field(row, ("randAttrValue" + std::to_string(i)).c_str(), &hasValue);
        // Both cells of a numbered column pair must be filled; half a pair makes no record.
        if (!hasKey || !hasValue) continue;
        BaseData* record = BaseData::create();
        if (!record) continue;
        // A value whose leading digits give 0 leaves the record without an attribute, but the
        // record still joins the list. The original text is stored, so a fraction such as "1.5"
        // survives.
        if (cacheInteger(value) != 0) record->caseKeyToAttr(cocos2d::__String::create(key), cocos2d::__String::create(value));
        // Compares with the column number, not the place in the list: with reform 2, the second
        // column pair is marked even if the first was empty.
        record->reform = reformed == i;
        records.pushBack(record);
      }
      equipment->copyRandAttrs(records);
      bool hasEnchantKey = false, hasEnchantValue = false;
      const std::string enchantKey = field(row, "enchantAttrKey", &hasEnchantKey);
      const std::string enchantValue = field(row, "enchantAttrValue", &hasEnchantValue);
      // Without both cells the enchant attribute is not touched, unlike in fromDetail, where an
      // empty text clears it.
      if (hasEnchantKey && hasEnchantValue) {
        BaseData* record = BaseData::create();
        if (record && cacheInteger(enchantValue) != 0) {
          record->caseKeyToAttr(cocos2d::__String::create(enchantKey), cocos2d::__String::create(enchantValue));
        }
        equipment->setEnchantAttr(record);
      }
      equipment->updateAttribute();
    }
    bool owned = false;
    const std::string owner = field(row, "TopPlayerGameUserId", &owned);
    // A piece without an owner is dropped, as no player could claim it.
    if (owned) filed[owner].pushBack(goods);
  }

  cocos2d::Vector<GamePlayer*> players;
  for (const TopPlayersCache::Row& row : rows.players) {
    GamePlayer* player = GamePlayer::create();
    if (!player) continue;
    bool present = false;
    auto text = [&](const char* column) { return field(row, column, &present); };
    auto number = [&](const char* column, void (GamePlayer::*set)(int)) {
      const std::string value = text(column);
      // An absent column leaves the value the new player started with, whereas a column that is
      // there but empty sets 0.
      if (row.count(column)) (player->*set)(cacheInteger(value));
    };
    if (row.count("username")) player->setUsername(text("username"));
    if (row.count("nickname")) player->setNickName(text("nickname"));
    number("characterLevel", &GamePlayer::setCharacterLevel);
    number("maxGameFloorNormal", &GamePlayer::setMaxGameFloorNormal);
    number("maxGameFloorNightmare", &GamePlayer::setMaxGameFloorNightmare);
    // This column name and the next are spelled with a capital L in "FLoor", unlike the two above.
    // They must match the row's names, or the floors are silently left unset.
    number("maxGameFLoorDevil", &GamePlayer::setMaxGameFloorDevil);
    number("maxGameFLoorPurgatory", &GamePlayer::setMaxGameFloorPurgatory);
    number("totalGameFloor", &GamePlayer::setTotalGameFloor);
    number("achievementPoint", &GamePlayer::setAchievementPoint);
    number("wealth", &GamePlayer::setWealth);
    number("monsterKillCount", &GamePlayer::setMonsterKillCount);
    number("modelEye", &GamePlayer::setModelEye);
    number("modelHelm", &GamePlayer::setModelHelm);
    number("modelMouth", &GamePlayer::setModelMouth);
    if (row.count("helmetVisible")) player->setHelmetVisible(cacheTruth(text("helmetVisible")));
    cocos2d::Vector<GoodsData*> worn;
    // Equipment owners are matched against the username, so it has to be set before this lookup.
    const auto mine = filed.find(player->getUsername());
    for (int slot = 1; slot <= kSlots; ++slot) {
      const int haveId = cacheInteger(field(row, getEquipSlotName(slot).c_str()));
      if (haveId <= 0 || mine == filed.end()) continue;
      for (GoodsData* goods : mine->second) {
        // The slot column holds a have id, and the part must agree too: "weapon" with 57 takes the
        // piece of part 1 and have id 57. Stopping at the first match puts at most one piece in
        // each slot.
        if (goods->getPart() == slot && goods->getHaveId() == haveId) {
          worn.pushBack(goods);
          break;
        }
      }
    }
    // With nothing found, the player's equipment is left as it was created.
    if (!worn.empty()) player->setEquipments(worn);
    players.pushBack(player);
  }
  return players;
}
