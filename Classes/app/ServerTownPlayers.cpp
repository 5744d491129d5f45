#include "app/ServerTownPlayers.h"

#include "hero/LeaderboardPlayers.h"
#include "net/NetworkManager.h"

namespace {
cocos2d::Vector<GamePlayer*>& records()
{
  static cocos2d::Vector<GamePlayer*> held;
  return held;
}
}  // namespace

void ServerTownPlayers::request(NetworkManager& session)
{
  if (session.getState() != Zembra::NetEngine::CTcpClient::kConnected) return;
  std::vector<std::uint32_t> ids;
  for (std::uint32_t id = 1; ids.size() < kAskedIds && id <= kAskedIds + 1; ++id) {
    if (id != session.getPlayerUniqueId()) ids.push_back(id);
  }
  session.getPlayerDetails(ids, [](const std::vector<Zembra::Vorn::Msg::PlayerDetail>& players) {
    cocos2d::Vector<GamePlayer*> made;
    for (const auto& detail : players) {
      if (GamePlayer* player = LeaderboardPlayers::fromDetail(detail, LeaderboardPlayers::makeDisplayEquipment)) made.pushBack(player);
    }
    records() = made;
  });
}

const cocos2d::Vector<GamePlayer*>& ServerTownPlayers::held() { return records(); }

void ServerTownPlayers::clear() { records().clear(); }
