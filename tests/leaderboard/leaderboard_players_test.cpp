// Player records to and from the wire, the cache's rows, and the session's view of the current player.
#include "LeaderboardServer.h"
#include "app/CloudPlayerFill.h"
#include "app/LeaderboardPlayerFill.h"
#include "app/ServerTownPlayers.h"
#include "hero/HeroManager.h"
#include "hero/LeaderboardPlayers.h"
#include "items/EquipmentData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace Zembra::Vorn;

namespace {
constexpr int kSword = 10000;  // an equipment of the normal mode's tables

// The piece factory handed to fromDetail and fromCache, which turn goods ids into pieces through
// it. It is the real maker, not a stub, so the checks on pieces depend on the tables having
// kSword.
GoodsData* makeReal(int id) { return LeaderboardPlayers::makeDisplayEquipment(id); }
}  // namespace

TEST(LeaderboardPlayers, AttributePairsReadOnlyWhatTheyShouldBe)
{
  struct Case {
    const char* text;
    bool ok;
    std::size_t pairs;
  };
  // Empty text and an empty array both succeed with no pairs. A missing bracket, comma or value,
  // text after the array, an object in place of the array, and a number too large for a double
  // each make the whole text fail.
  const Case cases[] = {
      {"", true, 0},
      {"[]", true, 0},
      {R"([["atk",12],["speed",1.5]])", true, 2},
      {R"( [ [ "hp" , 30 ] ] )", true, 1},
      {R"([["atk",12])", false, 0},
      {R"([["atk"12]])", false, 0},
      {R"([["atk",]])", false, 0},
      {R"([["atk",1]] trailing)", false, 0},
      {R"({"atk":1})", false, 0},
      {R"([["atk",1e999]])", false, 0},
  };
  for (const Case& c : cases) {
    LeaderboardPlayers::Pairs pairs;
    EXPECT_EQ(LeaderboardPlayers::readPairs(c.text, pairs), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(pairs.size(), c.pairs) << c.text;
    }
  }
  LeaderboardPlayers::Pairs back;
  // What writePairs produces must be accepted by readPairs, with the order and the fraction of 1.5
  // kept.
  ASSERT_TRUE(LeaderboardPlayers::readPairs(LeaderboardPlayers::writePairs({{"atk", 12}, {"speed", 1.5}}), back));
  EXPECT_EQ(back, (LeaderboardPlayers::Pairs{{"atk", 12}, {"speed", 1.5}}));
}

TEST(LeaderboardPlayers, DetailRoundTripKeepsTheRecordAndItsEquipment)
{
  GamePlayer* player = GamePlayer::create();
  player->setPlayerId(9);
  // Longer than the record's name may be: of these 70 characters toDetail keeps 61.
  player->setNickName(std::string(70, 'n'));
  player->setCharacterLevel(33);
  player->setMaxGameFloorNormal(100);
  player->setMaxGameFloorNightmare(100);
  player->setMaxGameFloorDevil(37);
  player->setMaxDreamFloor1(5);
  player->setMaxDreamFloor2(3);
  player->setHelmetVisible(false);
  player->setServerValue(4);
  GoodsData* sword = makeReal(kSword);
  ASSERT_NE(sword, nullptr);
  sword->setHaveId(55);
  sword->setStrengthenLevel(2);
  player->setEquipments({sword});

  const Msg::PlayerDetail detail = LeaderboardPlayers::toDetail(*player);
  EXPECT_EQ(detail.name.size(), 61u);
  // The modes travel as one total: 100 normal + 100 nightmare + 37 devil = 237, with nothing from
  // purgatory, which is never set here.
  EXPECT_EQ(detail.normalFloors, 237);
  // Floor 5 of the first dream and floor 3 of the second share one number as well, and the second
  // has to come back out of it as 3 below.
  EXPECT_EQ(detail.dreamFloors, 605);
  ASSERT_EQ(detail.equipments.size(), 1u);
  EXPECT_EQ(detail.equipments[0].haveId, 55u);

  Msg::PlayerDetail withEmpty = detail;
  withEmpty.equipments.push_back({});  // id 0: an empty slot
  GamePlayer* back = LeaderboardPlayers::fromDetail(withEmpty, makeReal);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getPlayerId(), 9u);
  EXPECT_EQ(back->getCharacterLevel(), 33);
  // The total of 237 is taken apart again: 100 for each of the first two modes leaves 37 for devil
  // and 0 for purgatory.
  EXPECT_EQ(back->getMaxGameFloorDevil(), 37);
  EXPECT_EQ(back->getMaxGameFloorPurgatory(), 0);
  EXPECT_EQ(back->getMaxDreamFloor2(), 3);
  EXPECT_FALSE(back->isHelmetVisible());
  EXPECT_EQ(back->getServerValue(), 4);
  ASSERT_EQ(back->getEquipments().size(), 1u) << "the empty slot makes no piece";
  EXPECT_EQ(back->getEquipments().at(0)->getGoodsId(), kSword);
  EXPECT_EQ(back->getEquipments().at(0)->getStrengthenLevel(), 2);
}

// Both attribute arrays of another player's piece arrive: the list with its reformed pair, and the extra one.
TEST(LeaderboardPlayers, ReceivedPieceKeepsItsAttributesAndItsExtraAttribute)
{
  Msg::PlayerDetail detail;
  detail.playerId = 4;
  Msg::PlayerEquipment piece{1, kSword, 101, 0, 3, 1, 2, 0, R"([["atk",12],["hp",30]])", R"([["crit",3],["speed",1.5]])"};
  detail.equipments = {piece};
  GamePlayer* player = LeaderboardPlayers::fromDetail(detail, makeReal);
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player->getEquipments().size(), 1u);
  // The list holds GoodsData, while the attribute records belong to EquipmentData. The checked
  // cast also proves that fromDetail kept the type the factory made.
  auto* sword = dynamic_cast<EquipmentData*>(player->getEquipments().at(0));
  ASSERT_NE(sword, nullptr);
  ASSERT_EQ(sword->getRandAttrs().size(), 2u);
  // The reformed index counts from 1 while the list counts from 0, so index 2 must leave element 0
  // unmarked.
  EXPECT_FALSE(sword->getRandAttrs().at(0)->reform);
  EXPECT_TRUE(sword->getRandAttrs().at(1)->reform) << "reformed index 2 marks the second pair";
  ASSERT_NE(sword->getEnchantAttr(), nullptr) << "the extra attribute array is read";
  const cocos2d::ValueMap extra = sword->getEnchantAttr()->getAttrsMap();
  ASSERT_EQ(extra.count("speed"), 1u) << "the last pair of the extra array";
  EXPECT_FLOAT_EQ(extra.at("speed").asFloat(), 1.5f);
  // The map may leave out an attribute that is not set or list it as 0; either counts as absent
  // here.
  EXPECT_TRUE(extra.count("crit") == 0 || extra.at("crit").asInt() == 0) << "only the last pair";

  // And back: the piece's extra attribute is sent as its own array.
  const Msg::PlayerEquipment again = LeaderboardPlayers::toEquipment(*sword);
  // Two extra pairs came in and one goes out. The piece holds a single extra record, so crit is
  // gone for good after a round trip.
  EXPECT_EQ(again.extraAttribute, R"([["speed",1.5]])");
  EXPECT_EQ(again.reformedIndex, 2);

  // The first byte is carried unchanged, whatever the tables say of the piece.
  const int ownPart = sword->getPart();
  Msg::PlayerEquipment otherKind = piece;
  // Three more than the part the tables give, so the two can't be equal. If toEquipment took the
  // byte from getPart(), the check below would see ownPart and fail.
  otherKind.kind = static_cast<std::uint8_t>(ownPart + 3);
  detail.equipments = {otherKind};
  GamePlayer* carried = LeaderboardPlayers::fromDetail(detail, makeReal);
  ASSERT_NE(carried, nullptr);
  ASSERT_EQ(carried->getEquipments().size(), 1u);
  EXPECT_EQ(LeaderboardPlayers::toEquipment(*carried->getEquipments().at(0)).kind, ownPart + 3);

  // With no extra text the piece gets no record at all, not one filled with zeros, so users of
  // getEnchantAttr() must expect null.
  piece.extraAttribute.clear();
  detail.equipments = {piece};
  GamePlayer* plain = LeaderboardPlayers::fromDetail(detail, makeReal);
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(plain->getEquipments().size(), 1u);
  EXPECT_EQ(dynamic_cast<EquipmentData*>(plain->getEquipments().at(0))->getEnchantAttr(), nullptr);
}

TEST(LeaderboardPlayers, CacheRowsBecomeRecords)
{
  TopPlayersCache::Rows rows;
  // The weapon column holds the have_id of the worn piece, so ann's 7 points at the first
  // equipment row. The three helmetVisible texts cover empty, "0" and "false", and cy has no
  // weapon column at all.
  rows.players = {
      {{"username", "ann"}, {"nickname", "Ann"}, {"helmetVisible", ""}, {"weapon", "7"}, {"characterLevel", "12abc"}},
      {{"username", "bob"}, {"helmetVisible", "0"}, {"weapon", "0"}},
      {{"username", "cy"}, {"helmetVisible", "false"}},
  };
  // A row belongs to the player whose username equals its TopPlayerGameUserId. The third row has
  // goods id 0 and a have_id that no player column names, so ann must still end up with one piece.
  rows.equipments = {
      {{"goods_id", std::to_string(kSword)}, {"have_id", "7"}, {"have_num", "3"}, {"reform_num", "2"}, {"in_ware_house", "1"}, {"reform", "2"},
       {"randAttrKey1", "atk"}, {"randAttrValue1", "5"}, {"randAttrKey2", "hp"}, {"randAttrValue2", "0"},
       {"enchantAttrKey", "defence"}, {"enchantAttrValue", "4"}, {"TopPlayerGameUserId", "ann"}},
      {{"goods_id", std::to_string(kSword)}, {"have_id", "0"}, {"TopPlayerGameUserId", "bob"}},
      {{"goods_id", "0"}, {"have_id", "8"}, {"TopPlayerGameUserId", "ann"}},
  };
  const auto players = LeaderboardPlayers::fromCache(rows, makeReal);
  ASSERT_EQ(players.size(), 3u);
  EXPECT_TRUE(players.at(0)->isHelmetVisible()) << "an empty text is true";
  EXPECT_FALSE(players.at(1)->isHelmetVisible());
  EXPECT_FALSE(players.at(2)->isHelmetVisible());
  EXPECT_EQ(players.at(0)->getCharacterLevel(), 12) << "leading digits";
  // A freshly loaded record therefore already counts as changed, and code that looks at the mark
  // can't take it for an edit made after loading.
  EXPECT_TRUE(players.at(0)->isDirty()) << "loaded values go through the setters";
  ASSERT_EQ(players.at(0)->getEquipments().size(), 1u);
  GoodsData* worn = players.at(0)->getEquipments().at(0);
  EXPECT_EQ(worn->getHaveNum(), 3);
  EXPECT_EQ(worn->getReformNum(), 2);
  EXPECT_EQ(worn->getLocation(), 1) << "the warehouse value (a new piece is in the bag, 2)";
  // The unchecked cast relies on the factory making an EquipmentData for kSword, which the
  // received-piece test proves with a checked one.
  const auto& attributes = static_cast<EquipmentData*>(worn)->getRandAttrs();
  // The reform column is a position counted from 1. If the hp pair with value 0 were skipped, the
  // list would have one entry and reform 2 would point past its end.
  ASSERT_EQ(attributes.size(), 2u) << "a value of 0 still adds an empty record";
  EXPECT_EQ(attributes.at(0)->atk, 5);
  EXPECT_EQ(attributes.at(1)->hp, 0);
  EXPECT_TRUE(attributes.at(1)->reform);
  ASSERT_NE(static_cast<EquipmentData*>(worn)->getEnchantAttr(), nullptr) << "both enchant columns make the enchant record";
  EXPECT_EQ(static_cast<EquipmentData*>(worn)->getEnchantAttr()->defence, 4);
  // Bob's weapon "0" equals the have_id "0" of his row as text, so matching the two columns alone
  // would dress him. Zero has to be ruled out before the lookup.
  EXPECT_TRUE(players.at(1)->getEquipments().empty()) << "weapon 0 is no weapon, even with have id 0 filed";
  EXPECT_EQ(LeaderboardPlayers::getEquipSlotName(8), "ring");
  // An index without a slot gives an empty name, not an error.
  EXPECT_EQ(LeaderboardPlayers::getEquipSlotName(9), "");
}

// A cache integer is its text's leading decimal digits: no sign, no spaces, 0 when none.
TEST(LeaderboardPlayers, CacheIntegersAreTheLeadingDigits)
{
  // A sign or a space stops the reading before any digit, so "-5" gives 0 and neither -5 nor 5.
  // Leading zeros don't switch to octal: "007" is 7.
  const std::pair<const char*, int> cases[] = {
      {"", 0}, {"0", 0}, {"42", 42}, {"12abc", 12}, {"abc12", 0}, {"-5", 0}, {"+5", 0}, {" 7", 0}, {"007", 7},
  };
  // The quotes in the failure text make the empty case and the one with a leading space
  // recognisable.
  for (const auto& [text, value] : cases) EXPECT_EQ(LeaderboardPlayers::cacheInteger(text), value) << '"' << text << '"';
}

TEST(LeaderboardPlayerFill, ChangedMarkFollowsTheGameStateUntilSaved)
{
  LeaderboardPlayerFill fill;
  auto first = fill.fillCurrentPlayer(3, false);
  EXPECT_EQ(first.detail.playerId, 3u);
  EXPECT_TRUE(first.scores.count(GamePlayer::kBoardLevel)) << "a first save carries the board scores";
  EXPECT_EQ(first.scores.size(), 7u);
  // From here on the state just filled is what later fills are compared with.
  fill.markCurrentPlayerSaved();
  auto again = fill.fillCurrentPlayer(3, false);
  EXPECT_FALSE(again.changed) << "the same game state changes nothing";
  // The manager is a singleton that other tests see too, so the level is put back right after the
  // fill and before anything is checked.
  HeroManager::getInstance()->nowLevel += 1;
  auto raised = fill.fillCurrentPlayer(3, false);
  HeroManager::getInstance()->nowLevel -= 1;
  EXPECT_TRUE(raised.changed);
  EXPECT_EQ(raised.detail.level, again.detail.level + 1);
}

// No community account is ever logged in: the records of the current player carry no avatar.
TEST(LeaderboardPlayerFill, TheCurrentPlayersRecordsCarryNoAvatar)
{
  for (const bool cloud : {false, true}) {
    GamePlayer* player = GamePlayer::create();
    // Set beforehand so that an empty result proves the fill cleared the address; on a new record
    // it could simply have been left untouched.
    player->setIconURL("http://old.invalid/icon.png");
    if (cloud) {
      CloudPlayerFill::fill(*player, true);
    } else {
      LeaderboardPlayerFill::fill(*player, false);
    }
    EXPECT_EQ(player->getIconURL(), "") << (cloud ? "cloud record" : "leaderboard record");
  }
}

// The town's players: asked of a real loopback server once connected, held as records.
TEST(ServerTownPlayers, ComeFromTheServerOnlyWhileConnected)
{
  // Server and session share this clock and nothing advances it, so no heartbeat limit can run out
  // however long the real waiting below takes.
  auto clock = std::make_shared<Zembra::NetEngine::ManualNetClock>();
  LeaderboardServer::Options options;
  options.clock = clock;
  LeaderboardServer server(options);
  ASSERT_TRUE(server.start());
  Msg::PlayerDetail other;
  other.name = "Adventurer";
  other.level = 20;
  other.equipments = {{1, kSword, 101, 1, 3, 0, 0, 0, "", ""}};
  server.addPlayer("other", other);
  LeaderboardSettings settings;
  // Read only after start() has succeeded, so that the session goes to the port this server
  // listens on.
  settings.port = server.port();
  NetworkManager session(settings, clock, [](const std::string&) {});
  session.init();
  session.setAccountName("me");
  // Ticks the session by hand, since its replies are handled in updateClient(). The limit of 20 s
  // uses the real clock because the injected one stands still, and the condition is tested once
  // more at the end, so a success on the last tick still counts.
  auto pump = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      session.updateClient();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };

  // The held players are static and outlive a test, so they are cleared before the first request
  // and again at the end.
  ServerTownPlayers::clear();
  // Asking for the town while idle must not open a connection, unlike a detail request on the
  // session, which starts one.
  ServerTownPlayers::request(session);
  EXPECT_EQ(server.counts().connections, 0) << "nothing connects for the town while idle";
  session.connectAsync();
  ASSERT_TRUE(pump([&] { return session.getState() == Zembra::NetEngine::CTcpClient::kConnected; }));
  // Asked again now that the state is kConnected, since the first call had no connection to go out
  // on.
  ServerTownPlayers::request(session);
  ASSERT_TRUE(pump([] { return !ServerTownPlayers::held().empty(); }));
  ASSERT_EQ(ServerTownPlayers::held().size(), 1u);
  GamePlayer* shown = ServerTownPlayers::held().at(0);
  EXPECT_EQ(shown->getNickName(), "Adventurer");
  EXPECT_EQ(shown->getCharacterLevel(), 20);
  ASSERT_EQ(shown->getEquipments().size(), 1u);
  EXPECT_EQ(shown->getEquipments().at(0)->getGoodsId(), kSword);
  EXPECT_NE(server.players().front().playerId, session.getPlayerUniqueId()) << "the player's own id is not asked";
  ServerTownPlayers::clear();
}
