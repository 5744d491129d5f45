/*
 * Defines what the leaderboard client and server say to each other: protocol numbers, size limits
 * and the records that messages carry. The protocol number is set on the pack beside the record
 * and decides which type its contents are read as, so both ends must pair numbers and types alike.
 * Length gives the capacity asked for before To fills a pack, and From fills the record again on
 * the receiving side. NetworkManager builds several records by position, so reordering their
 * fields changes what it sends.
 */
#pragma once

#include "net/CPack.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Zembra::Vorn {

// Application protocol numbers.
constexpr std::uint32_t kProtoSayContent = 1024;
constexpr std::uint32_t kProtoVerify = 1025;  // also the server's echo reply
constexpr std::uint32_t kProtoVerifyReply = 1026;
constexpr std::uint32_t kProtoLogIn = 1027;
constexpr std::uint32_t kProtoLogInReply = 1028;
constexpr std::uint32_t kProtoGetPlayerDetail = 1031;
constexpr std::uint32_t kProtoPlayerDetailReply = 1032;
constexpr std::uint32_t kProtoSaveCurrentPlayer = 1033;
constexpr std::uint32_t kProtoSaveReply = 1034;
constexpr std::uint32_t kProtoReqFailed = 1037;
constexpr std::uint32_t kProtoDeleteCurrentPlayer = 1039;
// Belongs to the network engine's own SS_ConnectShotdown; the application numbers start at 1024.
constexpr std::uint32_t kProtoConnectShotdown = 512;

// Default of the records' group field; NetworkManager passes its own group instead.
constexpr std::uint16_t kDefaultGroup = 1000;
constexpr std::size_t kTicketSize = 16;
// The most tail scores SC_LogIn::From takes, whatever number the server announces.
constexpr std::size_t kMaxTailScores = 12;
// Serves both as the number of id slots in a detail request and as the most players in its reply.
constexpr std::size_t kDetailIds = 32;
constexpr std::size_t kMaxEquipments = 8;
// Names from 64 bytes on are cut, searching back from byte 61. The second number must not exceed
// the first, or CutPlayerName would index past a name's end.
constexpr std::size_t kNameCutBytes = 64;
constexpr std::size_t kNameCutAt = 61;

using Ticket = std::array<unsigned char, kTicketSize>;
using StatusCode = std::uint16_t;

// Wire board kinds and the client's board ids.
enum class LeaderBoardType : std::uint8_t {
  // These are the wire values. kBoards in the source file pairs them with client ids, for example
  // 8 with 20001; a kind without an entry there would be taken for board 10000.
  Level = 0, EquipScore = 1, Achievement = 2, Wealth = 3, DreamScore = 8, DreamFloor1 = 11, DreamFloor2 = 13
};
// An unknown wire value gives board 10000.
int toClientLBType(std::uint16_t wire);
// The wire value of a client board, or -1 for none.
int toWireLBType(int clientBoard);

// Normal floors of four difficulties into one u16 and back.
std::uint16_t PackNormalFloors(int normal, int nightmare, int devil, int purgatory);
// Gives normal, nightmare, devil and purgatory in that order.
std::array<int, 4> UnpackNormalFloors(std::uint16_t packed);
std::uint16_t PackDreamFloors(int floor1, int floor2);
std::array<int, 2> UnpackDreamFloors(std::uint16_t packed);
// A name of 64 bytes or more cut at the last character start not above byte 61.
std::string CutPlayerName(const std::string& name);

namespace Msg {

struct CS_Verify {
  std::string account;
  std::uint16_t group = kDefaultGroup;
  std::uint32_t Length() const { return static_cast<std::uint32_t>(account.size() + 4); }
  bool To(NetEngine::CPack& pack) const;
  bool From(const NetEngine::CPack& pack);
};

// The answer to CS_Verify: a ticket to log in with and possibly another address. A host and a
// non-zero port together redirect later connections.
struct SC_Verify {
  std::string host;
  Ticket ticket{};
  // Non-zero makes the next request verify again before it logs in.
  std::uint8_t verifyAgain = 0;
  std::uint16_t port = 0;
  // Ticket, flag and port take 16 + 1 + 2 = 19 of the 21; the other two are room for the host
  // beyond its characters.
  std::uint32_t Length() const { return static_cast<std::uint32_t>(host.size() + 21); }
  bool To(NetEngine::CPack& pack) const;
  bool From(const NetEngine::CPack& pack);
};

// Carries the ticket of the last verification. NetworkManager sends playerId 0 after a session
// reset and takes over the id in the reply.
struct CS_LogIn {
  std::string account;
  std::uint16_t group = kDefaultGroup;
  std::uint32_t playerId = 0;
  Ticket ticket{};
  std::uint32_t Length() const { return static_cast<std::uint32_t>(account.size() + 24); }
  bool To(NetEngine::CPack& pack) const;
  bool From(const NetEngine::CPack& pack);
};

struct LeaderboardTailScore {
  std::uint8_t board = 0;
  std::uint32_t score = 0;
  bool To(NetEngine::CPack& pack) const;
  bool From(const NetEngine::CPack& pack);
};

struct SC_LogIn {
  std::uint32_t playerId = 0;
  // Non-zero stops NetworkManager from sending saves.
  std::uint8_t blackListed = 0;
  // On the wire the count may announce more; at most 12 are read.
  std::vector<LeaderboardTailScore> tails;
  // After reading, this holds the received count and can exceed tails.size().
  std::uint8_t announced = 0;
  // Six bytes for id, flag and count, then six for each tail: three tails need 24.
  std::uint32_t Length() const { return static_cast<std::uint32_t>(6 + tails.size() * 6); }
  bool To(NetEngine::CPack& pack) const;
  bool From(const NetEngine::CPack& pack);
};

struct CS_GetPlayerDetail {
  // The number of leading ids in use; getPlayerDetail sets 1 and leaves the other slots 0.
  std::uint8_t count = 0;
  std::array<std::uint32_t, kDetailIds> ids{};
  std::uint32_t Length() const { return 133; }
  bool To(NetEngine::CPack& pack) const;
  bool From(const NetEngine::CPack& pack);
};

struct PlayerEquipment {
  std::uint8_t kind = 0;
  std::uint32_t equipmentId = 0;
  std::uint32_t haveId = 0;
  std::uint8_t goldPoint = 0;
  std::uint8_t rarity = 0;
  std::uint8_t reformCount = 0;
  std::uint8_t reformedIndex = 0;
  std::uint8_t strengthenLevel = 0;
  std::string attributes;
  std::string extraAttribute;
  // Either id being 0 marks an empty entry. PlayerDetail::To does not test this and writes such
  // entries too.
  bool isEmpty() const { return equipmentId == 0 || haveId == 0; }
  std::uint32_t Length() const { return static_cast<std::uint32_t>(attributes.size() + extraAttribute.size() + 28); }
  bool To(NetEngine::CPack& pack) const;
  bool From(const NetEngine::CPack& pack);
  bool operator==(const PlayerEquipment&) const = default;
};

// Serves both ways: NetworkManager receives it in a detail reply and sends it inside a save.
// Equality covers all fields, with the equipment compared in order.
struct PlayerDetail {
  std::string iconUrl;
  std::string name;
  std::uint32_t playerId = 0;
  std::uint8_t level = 0;
  std::uint32_t equipScore = 0;
  std::uint16_t achievementPoint = 0;
  std::uint32_t wealth = 0;
  std::uint32_t achievementStat = 0;
  std::uint32_t diamond = 0;
  std::uint32_t purchasedGems = 0;
  std::uint32_t serverValue = 0;
  std::uint32_t maxDreamScore = 0;
  std::uint32_t monsterKillCount = 0;
  std::uint16_t normalFloors = 0;
  std::uint16_t dreamFloors = 0;
  std::uint16_t totalFloors = 0;
  std::uint16_t modelHelm = 0;
  std::uint16_t modelEye = 0;
  std::uint16_t modelMouth = 0;
  // Starts at 1 unlike the other numbers, so a blank record is not all zero.
  std::uint8_t helmetVisible = 1;
  std::uint8_t serverFlag = 0;
  std::vector<PlayerEquipment> equipments;
  std::uint32_t Length() const;
  bool To(NetEngine::CPack& pack) const;
  bool From(const NetEngine::CPack& pack);
  bool operator==(const PlayerDetail&) const = default;
};

struct SC_GetPlayerDetail {
  std::vector<PlayerDetail> players;
  std::uint32_t Length() const;
  bool To(NetEngine::CPack& pack) const;
  bool From(const NetEngine::CPack& pack);
};

struct CS_SaveCurrentPlayer {
  std::string account;
  std::uint16_t group = kDefaultGroup;
  PlayerDetail player;
  std::uint32_t Length() const { return static_cast<std::uint32_t>(account.size()) + player.Length() + 6; }
  bool To(NetEngine::CPack& pack) const;
  bool From(const NetEngine::CPack& pack);
};

// NetworkManager does not judge the status but hands it to the save callback; playerId replaces
// the session's id.
struct SC_SaveCurrentPlayer {
  StatusCode status = 0;
  std::uint32_t playerId = 0;
  std::uint32_t Length() const { return 6; }
  bool To(NetEngine::CPack& pack) const { return pack.Write(status) && pack.Write(playerId); }
  bool From(const NetEngine::CPack& pack) { return pack.Read(status) && pack.Read(playerId); }
};

// deleteCurrentPlayer fills this by position, with playerId before group, so the order here has to
// match it.
struct CS_DeleteCurrentPlayer {
  std::string account;
  std::uint32_t playerId = 0;
  std::uint16_t group = kDefaultGroup;
  std::uint32_t Length() const { return static_cast<std::uint32_t>(account.size() + 8); }
  bool To(NetEngine::CPack& pack) const;
  bool From(const NetEngine::CPack& pack);
};

// One row of a leaderboard: who, how shown, and the board's value.
struct PlayerOnBoard {
  std::uint32_t id = 0;
  std::string name;
  std::string iconUrl;
  std::uint32_t score = 0;
  bool operator==(const PlayerOnBoard&) const = default;
};

// A flag of 0 makes NetworkManager log in again; with another value the message has no further
// effect there.
struct SC_ReqFailed {
  std::uint32_t value = 0;
  std::uint8_t flag = 0;
  std::uint32_t Length() const { return 5; }
  bool To(NetEngine::CPack& pack) const { return pack.Write(value) && pack.Write(flag); }
  bool From(const NetEngine::CPack& pack) { return pack.Read(value) && pack.Read(flag); }
};

}  // namespace Msg

}  // namespace Zembra::Vorn

namespace Zembra::Msg {
// The echo test record.
struct CS_SayContent {
  // Must equal endSerial and the serial the client expects, or the echo counts as failed.
  std::uint32_t beginSerial = 0;
  std::string content;
  std::uint32_t endSerial = 0;
  std::uint32_t Length() const { return static_cast<std::uint32_t>(content.size() + 10); }
  bool To(NetEngine::CPack& pack) const;
  bool From(const NetEngine::CPack& pack);
};
}  // namespace Zembra::Msg

namespace Zembra::NetEngine::Msg {
// NetworkManager checks that the reason can be read and does nothing more with it.
struct SS_ConnectShotdown {
  std::uint8_t reason = 0;
  bool To(CPack& pack) const { return pack.Write(reason); }
  bool From(const CPack& pack) { return pack.Read(reason); }
};
}  // namespace Zembra::NetEngine::Msg
