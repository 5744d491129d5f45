// The cloud user bridge over the HTTP cloud package against the project's own cloud store on
// 127.0.0.1: log-in steps, query tags and cancelling, the cached answers, the user's save order and
// the game-side records.
#include "CloudStoreServer.h"
#include "hero/GamePlayer.h"
#include "net/AVCloudManager.h"
#include "net/AVCloudManagerC.h"
#include "net/AVEquipment.h"
#include "net/CloudJson.h"
#include "hero/CloudPlayerRecords.h"
#include "net/HttpCloudPackage.h"

#include "cocos2d/base/Director.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Runs frames until the condition holds; the bound is only there so a lost reply ends the test.
bool stepUntil(const std::function<bool()>& condition)
{
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    cocos2d::Director::getInstance()->mainLoop(1.0f / 60.0f);
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class CloudPackageTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(server.start("127.0.0.1", 0));
    package = std::make_unique<HttpCloudPackage>(server.baseUrl(), [this] { return now; });
    cloud.setPackage(package.get());
  }

  // Replies come back in the order the requests went: once a later find has answered, every
  // earlier request has been answered too (or was dropped).
  void drain()
  {
    bool answered = false;
    package->find(CloudQuery{}, [&](const CloudObject::List&, const CloudError&) { answered = true; });
    ASSERT_TRUE(stepUntil([&] { return answered; }));
  }

  // Signs a user up with its name as the password, sets its keys and saves them; ends logged out.
  std::string addUser(const std::string& name, const std::map<std::string, cocos2d::Value>& keys = {})
  {
    bool done = false;
    bool ok = false;
    cloud.signUpWithUsername(name, name, [&](bool succeeded, const CloudError&) { done = true, ok = succeeded; });
    EXPECT_TRUE(stepUntil([&] { return done; }));
    EXPECT_TRUE(ok) << name;
    std::shared_ptr<CloudObject> user = package->currentUser();
    if (!user) return {};
    if (!keys.empty()) {
      for (const auto& [key, value] : keys) user->set(key, value);
      done = ok = false;
      package->save(user, [&](bool succeeded, const CloudError&) { done = true, ok = succeeded; });
      EXPECT_TRUE(stepUntil([&] { return done; }));
      EXPECT_TRUE(ok);
    }
    const std::string id = user->text("objectId");
    package->logOutCurrentUser();
    return id;
  }

  std::shared_ptr<AVGameUser> logIn(const std::string& name, const std::string& password, CloudError* error = nullptr)
  {
    bool done = false;
    std::shared_ptr<AVGameUser> user;
    cloud.loginWithUsername(name, password, [&](std::shared_ptr<AVGameUser> got, const CloudError& failure) {
      done = true;
      user = got;
      if (error) *error = failure;
    });
    EXPECT_TRUE(stepUntil([&] { return done; }));
    return user;
  }

  services::CloudStoreServer server;
  long long now = 1000;
  std::unique_ptr<HttpCloudPackage> package;
  AVCloudManager cloud;
};

std::string classesOf(const std::string& saveBody)
{
  rapidjson::Document json;
  json.Parse(saveBody.c_str());
  std::string classes;
  for (const auto& object : json["objects"].GetArray()) classes += std::string(object["className"].GetString()) + " ";
  return classes;
}

}  // namespace

TEST_F(CloudPackageTest, LogInFetchesTheWornEquipmentAndTheUserSavesItFirst)
{
  cloud.registerSubclasses();
  const std::string annId = addUser("ann");
  ASSERT_FALSE(annId.empty());

  CloudError refused;
  EXPECT_EQ(logIn("ann", "wrong", &refused), nullptr);
  EXPECT_EQ(refused.code, cloud_wire::kWrongPassword) << "the store's error reaches the callback unchanged";
  EXPECT_TRUE(server.requestsTo(cloud_wire::kFetchPath).empty()) << "no user: nothing fetched";

  std::shared_ptr<AVGameUser> ann = logIn("ann", "ann");
  ASSERT_NE(ann, nullptr);
  EXPECT_TRUE(ann->fetchesWhenSaved());
  EXPECT_TRUE(ann->isPublicRead());
  EXPECT_EQ(ann->getWriter(), annId) << "only the logged-in user writes it";
  ASSERT_EQ(server.requestsTo(cloud_wire::kFetchPath).size(), 1u);
  EXPECT_NE(server.requestsTo(cloud_wire::kFetchPath)[0].body.find("\"keys\":[\"newEquipments\"]"), std::string::npos);

  auto sword = std::make_shared<AVEquipment>();
  sword->set("gameId", cocos2d::Value(1001));
  sword->set("key1", cocos2d::Value("atk"));
  sword->set("value1", cocos2d::Value(12));
  auto ring = std::make_shared<AVEquipment>();
  ring->set("gameId", cocos2d::Value(8001));
  ann->addEquipments({sword, ring});
  ann->set("nickName", cocos2d::Value("Ann"));
  const std::size_t savesBefore = server.requestsTo(cloud_wire::kSavePath).size();
  ann->save(cloud);
  ASSERT_TRUE(stepUntil([&] { return server.requestsTo(cloud_wire::kSavePath).size() == savesBefore + 2; }));
  drain();
  const auto saves = server.requestsTo(cloud_wire::kSavePath);
  EXPECT_EQ(classesOf(saves[savesBefore].body), "Equipment Equipment ");
  EXPECT_EQ(classesOf(saves[savesBefore + 1].body), "_User ");
  const auto storedAnn = server.stored(annId);
  ASSERT_NE(storedAnn, nullptr);
  EXPECT_EQ(storedAnn->text("nickName"), "Ann");
  ASSERT_EQ(storedAnn->list("newEquipments").size(), 2u);

  // A fresh log-in brings the equipment back whole, as the registered classes.
  package->logOutCurrentUser();
  std::shared_ptr<AVGameUser> again = logIn("ann", "ann");
  ASSERT_NE(again, nullptr);
  const CloudObject::List& worn = again->list("newEquipments");
  ASSERT_EQ(worn.size(), 2u);
  auto first = std::dynamic_pointer_cast<AVEquipment>(worn[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isDataAvailable());
  EXPECT_EQ(first->number("gameId"), 1001);
  EXPECT_EQ(first->text("key1"), "atk");
  EXPECT_EQ(worn[1]->number("gameId"), 8001);

  // load fetches only an object whose fields are not there yet.
  const std::size_t fetches = server.requestsTo(cloud_wire::kFetchPath).size();
  again->load(cloud);
  auto stub = std::make_shared<AVGameUser>();
  stub->set("objectId", cocos2d::Value(annId));
  stub->setDataAvailable(false);
  stub->load(cloud);
  drain();
  EXPECT_EQ(server.requestsTo(cloud_wire::kFetchPath).size(), fetches + 1);
  EXPECT_TRUE(stub->isDataAvailable());
  EXPECT_EQ(stub->text("nickName"), "Ann");
}

TEST_F(CloudPackageTest, FailedEquipmentSaveLeavesTheUserUnsavedAndOthersCannotWrite)
{
  cloud.registerSubclasses();
  const std::string annId = addUser("ann", {{"nickName", cocos2d::Value("Ann")}});
  addUser("bob");
  std::shared_ptr<AVGameUser> bob = logIn("bob", "bob");
  ASSERT_NE(bob, nullptr);

  // The store refuses an equipment object it does not hold, so the user is not saved either.
  auto foreign = std::make_shared<AVEquipment>();
  foreign->set("objectId", cocos2d::Value("c99999999"));
  bob->addEquipments({foreign});
  bob->set("nickName", cocos2d::Value("Bobby"));
  const std::size_t savesBefore = server.requestsTo(cloud_wire::kSavePath).size();
  bob->save(cloud);
  drain();
  EXPECT_EQ(server.requestsTo(cloud_wire::kSavePath).size(), savesBefore + 1) << "the user save never went";
  EXPECT_EQ(server.stored(bob->getObjectId())->text("nickName"), "");

  // Writing another user's object is refused by the store.
  auto annCopy = std::make_shared<AVGameUser>();
  annCopy->set("objectId", cocos2d::Value(annId));
  annCopy->set("nickName", cocos2d::Value("taken over"));
  CloudError refused;
  bool done = false;
  package->save(annCopy, [&](bool, const CloudError& error) { done = true, refused = error; });
  ASSERT_TRUE(stepUntil([&] { return done; }));
  EXPECT_EQ(refused.code, cloud_wire::kForbidden);
  EXPECT_EQ(server.stored(annId)->text("nickName"), "Ann");
}

TEST_F(CloudPackageTest, QueriesRunUnderTagsAndACancelledOneAnswersNobody)
{
  addUser("ann", {{"attachedUserId", cocos2d::Value("acc-1")}});
  addUser("bob");
  addUser("cy");
  EXPECT_EQ(cloud.getQueryId(), 1);
  EXPECT_EQ(cloud.getQueryId(), 2);
  EXPECT_EQ(cloud.getQueryId(), 3);

  std::vector<std::string> answered;
  const int byName = cloud.queryGameUsersWithUsernames({"cy", "ann", "nobody"}, [&](const CloudObject::List& users, const CloudError&) {
    std::string names;
    for (const auto& user : users) names += user->text("username") + " ";
    answered.push_back(names);
  });
  EXPECT_EQ(byName, 4);
  const int byAccount = cloud.queryGameUsersWithAttachedUserId({"acc-1"}, [&](const CloudObject::List&, const CloudError&) {
    answered.push_back("cancelled one");
  });
  EXPECT_EQ(byAccount, 5);
  EXPECT_EQ(cloud.runningQueries(), 2u);
  cloud.cancelQueryWithTag(byAccount);
  EXPECT_EQ(cloud.runningQueries(), 1u);
  cloud.cancelQueryWithTag(99);  // never existed
  EXPECT_EQ(cloud.runningQueries(), 1u);
  drain();
  EXPECT_EQ(answered, std::vector<std::string>{"ann cy "}) << "users in store order; the cancelled query answers nobody";
  EXPECT_EQ(cloud.runningQueries(), 0u) << "an answered query leaves the queue";
  cloud.cancelQueryWithTag(byName);  // already answered: nothing happens

  std::string nameQuery;
  for (const auto& find : server.requestsTo(cloud_wire::kFindPath)) {
    if (find.body.find("\"username\":[") != std::string::npos) nameQuery = find.body;
  }
  rapidjson::Document asked;
  asked.Parse(nameQuery.c_str());
  ASSERT_TRUE(asked.IsObject());
  EXPECT_EQ(std::string(asked["className"].GetString()), "_User");
  EXPECT_EQ(asked["containedIn"]["username"].Size(), 3u);
  EXPECT_EQ(cloud_wire::toText(asked["includes"]), "[\"newEquipments\",\"equipments\"]");
}

TEST_F(CloudPackageTest, LogInByObjectIdOrAttachedIdUsesTheFoundName)
{
  cloud.registerSubclasses();
  const std::string annId = addUser("ann", {{"attachedUserId", cocos2d::Value("acc-1")}});
  std::vector<std::string> outcomes;
  auto record = [&](std::shared_ptr<AVGameUser> user, const CloudError&) { outcomes.push_back(user ? user->getUsername() : "null"); };

  cloud.loginWithObjectId(annId, record);
  ASSERT_TRUE(stepUntil([&] { return outcomes.size() == 1; }));
  EXPECT_EQ(outcomes[0], "ann");
  EXPECT_NE(server.requestsTo(cloud_wire::kLogInPath).back().body.find("\"password\":\"ann\""), std::string::npos)
      << "the found name is the password too";
  cloud.loginWithAttachedUserId("acc-1", record);
  ASSERT_TRUE(stepUntil([&] { return outcomes.size() == 2; }));
  EXPECT_EQ(outcomes[1], "ann");

  const std::size_t logIns = server.requestsTo(cloud_wire::kLogInPath).size();
  cloud.loginWithObjectId("c99999999", record);
  cloud.loginWithAttachedUserId("acc-none", record);
  drain();
  EXPECT_EQ(outcomes.size(), 2u) << "nobody found: no callback";
  EXPECT_EQ(server.requestsTo(cloud_wire::kLogInPath).size(), logIns);
}

TEST_F(CloudPackageTest, AnUnreachableStoreAnswersTheCachedResultWhileItIsADayOld)
{
  addUser("ann");
  auto ask = [&](CloudError* error) {
    bool done = false;
    std::size_t size = 99;
    cloud.queryGameUsersWithUsernames({"ann"}, [&](const CloudObject::List& users, const CloudError& failure) {
      done = true;
      size = users.size();
      *error = failure;
    });
    EXPECT_TRUE(stepUntil([&] { return done; }));
    return size;
  };
  CloudError error;
  ASSERT_EQ(ask(&error), 1u);
  server.stop();
  now += 86400;
  EXPECT_EQ(ask(&error), 1u) << "network first, then the cache of at most 86400 s";
  EXPECT_FALSE(error);
  now += 1;
  EXPECT_EQ(ask(&error), 0u);
  EXPECT_EQ(error.code, cloud_wire::kNetwork);

  now -= 10;
  cloud.clearPlayerCaches();
  EXPECT_EQ(package->cachedQueries(), 0u);
  EXPECT_EQ(ask(&error), 0u) << "a cleared cache answers nothing";
  EXPECT_EQ(error.code, cloud_wire::kNetwork);
}

TEST_F(CloudPackageTest, BridgeAnswersStoreUsersAsRecordsAndSavesTheMappedKeys)
{
  // The classes are not registered, as in the game: the records still come from plain user objects.
  addUser("bob", {{"nickName", cocos2d::Value("Bob")}, {"characterLevel", cocos2d::Value(17)},
                  {"maxGameFloor3", cocos2d::Value(12)}, {"helmetVisible", cocos2d::Value(false)}});
  addUser("cy");
  const std::string annId = addUser("ann");

  class Port : public CloudPlayerPort {
   public:
    GamePlayer* playerFromCloudUser(const CloudObject& user) override
    {
      GamePlayer* player = GamePlayer::create();
      fillPlayerFromCloudUser(user, player);
      return player;
    }
    void fillCloudPlayer(GamePlayer&) override {}
    std::string usernameOf(const GamePlayer& player) override { return player.getUsername(); }
    void writeCloudUser(const GamePlayer& player, AVGameUser& user) override { writeCloudUserFromPlayer(player, user); }
  } port;
  AVCloudManagerC bridge;
  bridge.setCloud(&cloud);
  bridge.setPlayerPort(&port);
  GamePlayer* me = GamePlayer::create();
  me->retain();
  me->setUsername("ann");
  me->setNickName("Ann");
  me->setCharacterLevel(33);
  me->setMaxGameFloorPurgatory(9);
  me->setHelmetVisible(false);
  bridge.setLoggedInPlayer(me);

  std::vector<std::string> answers;
  bridge.getPlayers({"cy", "bob"}, [&](const std::vector<GamePlayer*>& players) {
    std::string text;
    for (GamePlayer* player : players) {
      text += player->getUsername() + "/" + player->getNickName() + "/" + std::to_string(player->getCharacterLevel()) + "/" +
              std::to_string(player->getMaxGameFloorDevil()) + (player->isHelmetVisible() ? "/helm " : "/bare ");
    }
    answers.push_back(text);
  });
  ASSERT_TRUE(stepUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers[0], "bob/Bob/17/12/bare cy//0/0/bare ");

  bridge.getPlayers({"bob"}, [&](const std::vector<GamePlayer*>&) { answers.push_back("late"); });
  bridge.cancelGettingPlayer();
  drain();
  EXPECT_EQ(answers.size(), 1u) << "a cancelled request reaches nobody";

  // Saving goes through the package's current user, which is a game user once the classes are known.
  cloud.registerSubclasses();
  ASSERT_NE(logIn("ann", "ann"), nullptr);

  bridge.saveCurrentPlayer();
  drain();
  const auto stored = server.stored(annId);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->text("nickName"), "Ann");
  EXPECT_EQ(stored->number("characterLevel"), 33);
  EXPECT_EQ(stored->get("helmetVisible").getType(), cocos2d::Value::Type::BOOLEAN);
  EXPECT_FALSE(stored->truth("helmetVisible"));
  EXPECT_EQ(stored->text("username"), "ann");
  EXPECT_FALSE(stored->has("maxGameFloor4")) << "the purgatory floor does not cross";

  bridge.setLoggedInPlayer(nullptr);
  me->release();
  const std::size_t finds = server.requestsTo(cloud_wire::kFindPath).size();
  int emptyAnswers = 0;
  bridge.getPlayers({"bob"}, [&](const std::vector<GamePlayer*>& players) { emptyAnswers += players.empty() ? 1 : 100; });
  EXPECT_EQ(emptyAnswers, 1) << "logged out: an empty list at once";
  EXPECT_EQ(server.requestsTo(cloud_wire::kFindPath).size(), finds) << "and no query";
}
