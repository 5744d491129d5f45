/*
 * Turns the leaderboard protocol's records into pack contents and back, and converts the values
 * that travel in packed form. To and From of a record handle the same fields in the same order,
 * since no field is named on the wire; a change to one side has to be made in the other. Both stop
 * at the first field that fails, so after a false return the pack or the record may be partly
 * filled. Lists are read through readList, which bounds what a received count can ask for.
 */
#include "net/LeaderboardMessages.h"

#include <algorithm>

namespace Zembra::Vorn {

// Bounds the text read by CS_SayContent::From, which lies in another namespace and names it
// through Vorn.
constexpr std::uint16_t kContentLimit = 1024;

using NetEngine::CPack;

namespace {

// These bounds apply to reading; the To methods do not check them.
constexpr std::uint16_t kHostLimit = 128;
constexpr std::uint16_t kAccountLimit = 256;
constexpr std::uint16_t kNameLimit = 256;
constexpr std::uint16_t kAttributeLimit = 512;

// The first min(announced, most) entries of a list; any that cannot be read fails the list.
template <typename R>
bool readList(const CPack& pack, std::size_t announced, std::size_t most, std::vector<R>& out)
{
  // Clearing first keeps old entries out when a record is read into twice. A failed read leaves
  // the entries read so far.
  out.clear();
  // Announced 20 with a ceiling of 12 reads 12 entries, leaves the other 8 in the pack and still
  // succeeds.
  const std::size_t wanted = std::min(announced, most);
  out.reserve(wanted);
  for (std::size_t i = 0; i < wanted; ++i) {
    R entry;
    if (!pack.Read(entry)) return false;
    out.push_back(std::move(entry));
  }
  return true;
}

struct BoardPair {
  int client;
  std::uint8_t wire;
};
// Client ids do not follow wire order: 10001 is wire 2 and 10002 is wire 1. Both lookups search
// this table for the first match, so a value must not appear twice in its column.
constexpr BoardPair kBoards[] = {{10000, 0}, {10001, 2}, {10002, 1}, {10003, 3}, {20000, 11}, {20001, 8}, {20002, 13}};

}  // namespace

int toClientLBType(std::uint16_t wire)
{
  for (const BoardPair& pair : kBoards) {
    if (pair.wire == wire) return pair.client;
  }
  return 10000;
}

int toWireLBType(int clientBoard)
{
  for (const BoardPair& pair : kBoards) {
    if (pair.client == clientBoard) return pair.wire;
  }
  return -1;
}

// The highest difficulty with a positive floor decides the value and the lower ones are dropped:
// normal 100 and nightmare 30 give 130. A floor above 100 would run into the next difficulty's
// range.
std::uint16_t PackNormalFloors(int normal, int nightmare, int devil, int purgatory)
{
  int value = normal;
  if (nightmare > 0) value = nightmare + 100;
  if (devil > 0) value = devil + 200;
  if (purgatory > 0) value = purgatory + 300;
  return static_cast<std::uint16_t>(value);
}

// Difficulty k covers the values from 100(k-1)+1 to 100k. For 130, normal is past its end and
// gives 100, nightmare gives 130 - 100 = 30, and the last two give 0. Difficulties below the
// highest thus read as complete, whatever was packed.
std::array<int, 4> UnpackNormalFloors(std::uint16_t packed)
{
  std::array<int, 4> floors{};
  for (int k = 1; k <= 4; ++k) {
    const int e = 100 * k;
    const int f = e - 100;
    floors[static_cast<std::size_t>(k - 1)] = packed <= f ? 0 : packed > e ? 100 : packed - f;
  }
  return floors;
}

// Floors 37 and 12 give 12 * 200 + 37 = 2437, which unpacks as 2437 % 200 and 2437 / 200. floor1
// must stay below 200 to come back unchanged, and the sum must fit 16 bits, as it does up to
// floor2 = 326.
std::uint16_t PackDreamFloors(int floor1, int floor2) { return static_cast<std::uint16_t>(floor2 * 200 + floor1); }

std::array<int, 2> UnpackDreamFloors(std::uint16_t packed) { return {packed % 200, packed / 200}; }

std::string CutPlayerName(const std::string& name)
{
  if (name.size() < kNameCutBytes) return name;
  // UTF-8 continuation bytes have the form 10xxxxxx, so stepping back over them finds the start of
  // a character. If a three-byte character occupies bytes 60 to 62, p moves from 61 to 60 and the
  // whole character is left out; plain ASCII is cut to 61 bytes.
  std::size_t p = kNameCutAt;
  while (p > 0 && (static_cast<unsigned char>(name[p]) & 0xC0) == 0x80) --p;
  return name.substr(0, p);
}

namespace Msg {

bool CS_Verify::To(CPack& pack) const { return pack.WriteString(account) && pack.Write(group); }
bool CS_Verify::From(const CPack& pack) { return pack.ReadString(account, kAccountLimit) && pack.Read(group); }

bool SC_Verify::To(CPack& pack) const
{
  return pack.WriteString(host) && pack.WriteBytes(ticket.data(), kTicketSize) && pack.Write(verifyAgain) && pack.Write(port);
}
bool SC_Verify::From(const CPack& pack)
{
  return pack.ReadString(host, kHostLimit) && pack.ReadBytes(ticket.data(), kTicketSize) && pack.Read(verifyAgain) &&
         pack.Read(port);
}

bool CS_LogIn::To(CPack& pack) const
{
  return pack.WriteString(account) && pack.Write(group) && pack.Write(playerId) && pack.WriteBytes(ticket.data(), kTicketSize);
}
bool CS_LogIn::From(const CPack& pack)
{
  return pack.ReadString(account, kAccountLimit) && pack.Read(group) && pack.Read(playerId) &&
         pack.ReadBytes(ticket.data(), kTicketSize);
}

// The board is widened to 16 bits on the wire, which makes an entry six bytes, the figure
// SC_LogIn::Length counts with.
bool LeaderboardTailScore::To(CPack& pack) const { return pack.Write(std::uint16_t{board}) && pack.Write(score); }
bool LeaderboardTailScore::From(const CPack& pack)
{
  std::uint16_t wire = 0;
  if (!pack.Read(wire) || !pack.Read(score)) return false;
  board = static_cast<std::uint8_t>(wire);
  return true;
}

bool SC_LogIn::To(CPack& pack) const
{
  if (!pack.Write(playerId) || !pack.Write(blackListed)) return false;
  // The larger number is written: announced 20 with 12 tails gives 20, announced 0 with 3 tails
  // gives 3.
  const auto count = static_cast<std::uint8_t>(std::max<std::size_t>(announced, tails.size()));
  if (!pack.Write(count)) return false;
  for (const LeaderboardTailScore& tail : tails) {
    if (!pack.Write(tail)) return false;
  }
  return true;
}
bool SC_LogIn::From(const CPack& pack)
{
  return pack.Read(playerId) && pack.Read(blackListed) && pack.Read(announced) &&
         readList(pack, announced, kMaxTailScores, tails);
}

// All 32 id slots are sent whatever count says, so the record has a fixed size and From reads the
// slots without looking at count.
bool CS_GetPlayerDetail::To(CPack& pack) const
{
  if (!pack.Write(count)) return false;
  for (std::uint32_t id : ids) {
    if (!pack.Write(id)) return false;
  }
  return true;
}
bool CS_GetPlayerDetail::From(const CPack& pack)
{
  if (!pack.Read(count)) return false;
  for (std::uint32_t& id : ids) {
    if (!pack.Read(id)) return false;
  }
  return true;
}

bool PlayerEquipment::To(CPack& pack) const
{
  return pack.Write(kind) && pack.Write(equipmentId) && pack.Write(haveId) && pack.Write(goldPoint) && pack.Write(rarity) &&
         pack.Write(reformCount) && pack.Write(reformedIndex) && pack.Write(strengthenLevel) &&
         pack.WriteString(attributes) && pack.WriteString(extraAttribute);
}
bool PlayerEquipment::From(const CPack& pack)
{
  return pack.Read(kind) && pack.Read(equipmentId) && pack.Read(haveId) && pack.Read(goldPoint) && pack.Read(rarity) &&
         pack.Read(reformCount) && pack.Read(reformedIndex) && pack.Read(strengthenLevel) &&
         pack.ReadString(attributes, kAttributeLimit) && pack.ReadString(extraAttribute, kAttributeLimit);
}

// Counts the name in full though To may write it cut, so the result can be more than is needed.
// Equipment past the eighth is left out here because To does not write it.
std::uint32_t PlayerDetail::Length() const
{
  std::uint32_t length = static_cast<std::uint32_t>(iconUrl.size() + name.size() + 68);
  const std::size_t count = std::min(equipments.size(), kMaxEquipments);
  for (std::size_t i = 0; i < count; ++i) length += equipments[i].Length();
  return length;
}

bool PlayerDetail::To(CPack& pack) const
{
  // Limited before it is written, so that the count on the wire agrees with the number of entries
  // the loop below writes.
  const auto count = static_cast<std::uint8_t>(std::min(equipments.size(), kMaxEquipments));
  if (!(pack.WriteString(iconUrl) && pack.WriteString(CutPlayerName(name)) && pack.Write(playerId) && pack.Write(level) &&
        pack.Write(equipScore) && pack.Write(achievementPoint) && pack.Write(wealth) && pack.Write(achievementStat) &&
        pack.Write(diamond) && pack.Write(purchasedGems) && pack.Write(serverValue) && pack.Write(maxDreamScore) &&
        pack.Write(monsterKillCount) && pack.Write(normalFloors) && pack.Write(dreamFloors) && pack.Write(totalFloors) &&
        pack.Write(modelHelm) && pack.Write(modelEye) && pack.Write(modelMouth) && pack.Write(helmetVisible) &&
        pack.Write(serverFlag) && pack.Write(count))) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!pack.Write(equipments[i])) return false;
  }
  return true;
}

bool PlayerDetail::From(const CPack& pack)
{
  std::uint8_t count = 0;
  if (!(pack.ReadString(iconUrl, kNameLimit) && pack.ReadString(name, kNameLimit) && pack.Read(playerId) && pack.Read(level) &&
        pack.Read(equipScore) && pack.Read(achievementPoint) && pack.Read(wealth) && pack.Read(achievementStat) &&
        pack.Read(diamond) && pack.Read(purchasedGems) && pack.Read(serverValue) && pack.Read(maxDreamScore) &&
        pack.Read(monsterKillCount) && pack.Read(normalFloors) && pack.Read(dreamFloors) && pack.Read(totalFloors) &&
        pack.Read(modelHelm) && pack.Read(modelEye) && pack.Read(modelMouth) && pack.Read(helmetVisible) &&
        pack.Read(serverFlag) && pack.Read(count))) {
    return false;
  }
  return readList(pack, count, kMaxEquipments, equipments);
}

std::uint32_t SC_GetPlayerDetail::Length() const
{
  // The 1 is the count byte.
  std::uint32_t length = 1;
  for (const PlayerDetail& player : players) length += player.Length();
  return length;
}

bool SC_GetPlayerDetail::To(CPack& pack) const
{
  // At most 32 players go out, while Length adds up all of them.
  const auto count = static_cast<std::uint8_t>(std::min(players.size(), kDetailIds));
  if (!pack.Write(count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!pack.Write(players[i])) return false;
  }
  return true;
}

bool SC_GetPlayerDetail::From(const CPack& pack)
{
  std::uint8_t count = 0;
  return pack.Read(count) && readList(pack, count, kDetailIds, players);
}

bool CS_SaveCurrentPlayer::To(CPack& pack) const { return pack.WriteString(account) && pack.Write(group) && pack.Write(player); }
bool CS_SaveCurrentPlayer::From(const CPack& pack)
{
  return pack.ReadString(account, kAccountLimit) && pack.Read(group) && pack.Read(player);
}

// The player id comes before the group here, the reverse of CS_LogIn.
bool CS_DeleteCurrentPlayer::To(CPack& pack) const { return pack.WriteString(account) && pack.Write(playerId) && pack.Write(group); }
bool CS_DeleteCurrentPlayer::From(const CPack& pack)
{
  return pack.ReadString(account, kAccountLimit) && pack.Read(playerId) && pack.Read(group);
}

}  // namespace Msg

}  // namespace Zembra::Vorn

namespace Zembra::Msg {

// The serial goes on both sides of the text, so a text read at the wrong length is likely to show
// as two different serials.
bool CS_SayContent::To(NetEngine::CPack& pack) const
{
  return pack.Write(beginSerial) && pack.WriteString(content) && pack.Write(endSerial);
}
bool CS_SayContent::From(const NetEngine::CPack& pack)
{
  return pack.Read(beginSerial) && pack.ReadString(content, Vorn::kContentLimit) && pack.Read(endSerial);
}

}  // namespace Zembra::Msg
