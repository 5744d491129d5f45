#include "app/ServerTownPlayers.h"

#include "hero/LeaderboardPlayers.h"
#include "net/NetworkManager.h"

#include <memory>

namespace {
cocos2d::Vector<GamePlayer*>& records()
{
  static cocos2d::Vector<GamePlayer*> held;
  return held;
}

// Bumped by clear() and by each new round, so an older round's replies are dropped.
unsigned& round()
{
  static unsigned value = 0;
  return value;
}

struct Round {
  unsigned number = 0;
  std::vector<std::uint32_t> ids;
  std::size_t next = 0;
  cocos2d::Vector<GamePlayer*> made;
};

// One id per request; the next is asked once the last is answered, the whole round then replaces the held records.
void askNext(NetworkManager& session, const std::shared_ptr<Round>& state)
{
  if (state->number != round()) return;
  if (state->next == state->ids.size()) {
    records() = state->made;
    return;
  }
  const std::uint32_t id = state->ids[state->next++];
  session.getPlayerDetail(id, [&session, state](const Zembra::Vorn::Msg::PlayerDetail& detail) {
    if (state->number != round()) return;
    // A blank answer: the server has no such player.
    if (detail.playerId != 0) {
      if (GamePlayer* player = LeaderboardPlayers::fromDetail(detail, LeaderboardPlayers::makeDisplayEquipment)) {
        state->made.pushBack(player);
      }
    }
    askNext(session, state);
  });
}
}  // namespace

void ServerTownPlayers::request(NetworkManager& session)
{
  if (session.getState() != Zembra::NetEngine::CTcpClient::kConnected) return;
  auto state = std::make_shared<Round>();
  state->number = ++round();
  for (std::uint32_t id = 1; state->ids.size() < kAskedIds && id <= kAskedIds + 1; ++id) {
    if (id != session.getPlayerUniqueId()) state->ids.push_back(id);
  }
  askNext(session, state);
}

const cocos2d::Vector<GamePlayer*>& ServerTownPlayers::held() { return records(); }

void ServerTownPlayers::clear()
{
  ++round();
  records().clear();
}
