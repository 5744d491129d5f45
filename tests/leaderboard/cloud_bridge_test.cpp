// The cloud user bridge against a package of the test's own: query tags and their cancelling, the
// log-in steps, the user's save order, and the game-side answers in player records.
#include "hero/CloudPlayerRecords.h"
#include "hero/GamePlayer.h"
#include "net/AVCloudManager.h"
#include "net/AVCloudManagerC.h"
#include "net/AVEquipment.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A package whose answers wait until the test lets them run, as background work would.
class QueuedPackage : public CloudPackage {
 public:
  // Cancelling just sets a flag. The queued answer stays in the queue, looks at the flag when its
  // turn comes and returns without calling back.
  struct Task : CloudTask {
    bool cancelled = false;
    void cancel() override { cancelled = true; }
  };

  std::shared_ptr<CloudObject> current;
  // The map is ordered by name, so find() answers in alphabetical order whatever order the names
  // were asked in.
  std::map<std::string, std::shared_ptr<CloudObject>> users;  // by user name
  std::vector<CloudQuery> queries;
  std::vector<std::string> saved;  // class names, in save order
  std::vector<std::string> events;
  // Both switches are read when a queued answer runs, not when the call is made. This one fails
  // saveAll() and leaves save() alone.
  bool failEquipmentSave = false;
  bool fetchFails = false;

  // An answer may queue more work, as a log-in queues its equipment fetch, so it is moved out and
  // removed before it runs. The loop goes on until that follow-up work is done too, and one run()
  // therefore finishes a whole chain of steps.
  void run()
  {
    while (!_pending.empty()) {
      auto next = std::move(_pending.front());
      _pending.pop_front();
      next();
    }
  }

  std::shared_ptr<CloudObject> currentUser() override { return current; }
  void logOutCurrentUser() override
  {
    events.push_back("logOut");
    current = nullptr;
  }
  void clearAllCachedResults() override { events.push_back("clearCache"); }
  void signUp(std::shared_ptr<CloudObject> user, const std::string&, Saved done) override
  {
    // Everything is captured by value, because the caller's arguments are gone by the time the
    // answer runs.
    _pending.push_back([this, user, done] {
      users[user->text("username")] = user;
      done(true, {});
    });
  }
  void logIn(const std::string& username, const std::string& password, Fetched done) override
  {
    _pending.push_back([this, username, password, done] {
      auto found = users.find(username);
      // In this package the password is the user's own name. A refused log-in leaves current as it
      // was.
      if (found == users.end() || password != username) return done(nullptr, {101, "no user"});
      current = found->second;
      done(current, {});
    });
  }
  void fetchKeys(std::shared_ptr<CloudObject> object, std::vector<std::string> keys, Fetched done) override
  {
    _pending.push_back([this, object, keys, done] {
      // Recorded when the answer runs, while fetchIfNeeded() records at the call. A test must
      // therefore call run() before it can see this event.
      events.push_back("fetch " + keys.front());
      done(fetchFails ? nullptr : object, fetchFails ? CloudError{2, "gone"} : CloudError{});
    });
  }
  void fetchIfNeeded(std::shared_ptr<CloudObject> object, Fetched done) override
  {
    events.push_back("fetchIfNeeded");
    _pending.push_back([object, done] { done(object, {}); });
  }
  std::shared_ptr<CloudTask> find(const CloudQuery& query, Found done) override
  {
    // Stored at the call, so a test can inspect the query before it is answered.
    queries.push_back(query);
    auto task = std::make_shared<Task>();
    // The closure shares ownership of the task, so the flag can still be read if the caller has
    // let go of its handle.
    _pending.push_back([this, query, task, done] {
      if (task->cancelled) return;
      CloudObject::List found;
      for (const auto& [name, user] : users) {
        bool match = true;
        // The conditions are joined with "and": every equalTo pair must match, and for every
        // containedIn key one of its values must. A query without conditions finds all users, and
        // an empty value list finds none.
        for (const auto& [key, value] : query.equalTo) match = match && user->text(key) == value.asString();
        for (const auto& [key, values] : query.containedIn) {
          bool any = false;
          for (const auto& value : values) any = any || user->text(key) == value.asString();
          match = match && any;
        }
        if (match) found.push_back(user);
      }
      // Finding nobody is not an error here: the list is empty and the error unset, so the caller
      // has to check the list.
      done(found, {});
    });
    return task;
  }
  void saveAll(CloudObject::List objects, Saved done) override
  {
    _pending.push_back([this, objects, done] {
      // The batch fails as a whole, with no class name recorded.
      if (failEquipmentSave) return done(false, {3, "refused"});
      for (const auto& object : objects) saved.push_back(object->getClassName());
      done(true, {});
    });
  }
  void save(std::shared_ptr<CloudObject> object, Saved done) override
  {
    _pending.push_back([this, object, done] {
      saved.push_back(object->getClassName());
      done(true, {});
    });
  }

  // The user is returned as well as stored, and both are the same object, so fields set later on
  // the result show up in queries. Adding a name again replaces the earlier entry.
  std::shared_ptr<AVGameUser> addUser(const std::string& name, const std::string& objectId, const std::string& attached = "")
  {
    auto user = std::make_shared<AVGameUser>();
    user->setUsername(name);
    user->set("objectId", cocos2d::Value(objectId));
    user->set("attachedUserId", cocos2d::Value(attached));
    users[name] = user;
    return user;
  }

 private:
  // Answers run in the order in which they were queued.
  std::deque<std::function<void()>> _pending;
};

// The game's records as a port, counting the fills from the game state.
class RecordPort : public CloudPlayerPort {
 public:
  int fills = 0;
  GamePlayer* playerFromCloudUser(const CloudObject& user) override
  {
    GamePlayer* player = GamePlayer::create();
    // Reading here and writing below go through the game's own mapping functions, so the bridge
    // test covers the real keys and not a copy of them.
    fillPlayerFromCloudUser(user, player);
    return player;
  }
  void fillCloudPlayer(GamePlayer& player) override
  {
    // The count tells a test that the bridge asked for fresh game state, and the level of 40
    // stands in for that state.
    ++fills;
    player.setCharacterLevel(40);
  }
  std::string usernameOf(const GamePlayer& player) override { return player.getUsername(); }
  void writeCloudUser(const GamePlayer& player, AVGameUser& user) override { writeCloudUserFromPlayer(player, user); }
};

}  // namespace

TEST(CloudManager, QueryTagsCountFromOneAndCancelOnlyWhatStillRuns)
{
  QueuedPackage package;
  AVCloudManager cloud;
  cloud.setPackage(&package);
  // Tags handed out directly and tags of queries come from one counter: after 1, 2 and 3 the first
  // query below gets 4.
  EXPECT_EQ(cloud.getQueryId(), 1);
  EXPECT_EQ(cloud.getQueryId(), 2);
  EXPECT_EQ(cloud.getQueryId(), 3);

  package.addUser("ann", "o1");
  package.addUser("bob", "o2");
  std::vector<std::size_t> answers;
  // "cy" is not in the package, so the answer holds one user for two names.
  const int first = cloud.queryGameUsersWithUsernames({"ann", "cy"}, [&](const CloudObject::List& users, const CloudError&) {
    answers.push_back(users.size());
  });
  EXPECT_EQ(first, 4);
  ASSERT_EQ(package.queries.size(), 1u);
  const CloudQuery& asked = package.queries[0];
  EXPECT_EQ(asked.cachePolicy, 4);
  EXPECT_EQ(asked.maxCacheAge, 86400);
  ASSERT_EQ(asked.containedIn.size(), 1u);
  EXPECT_EQ(asked.containedIn[0].first, "username");
  EXPECT_EQ(asked.containedIn[0].second.size(), 2u);
  EXPECT_EQ(asked.includes, (std::vector<std::string>{"newEquipments", "equipments"}));
  EXPECT_EQ(cloud.runningQueries(), 1u);

  const int second = cloud.queryGameUsersWithAttachedUserId({"x"}, [&](const CloudObject::List&, const CloudError&) {
    answers.push_back(100);
  });
  EXPECT_EQ(package.queries[1].containedIn[0].first, "attachedUserId");
  // The query leaves the manager's count at once, although its answer is still queued in the
  // package and is dropped there by the next run().
  cloud.cancelQueryWithTag(second);
  EXPECT_EQ(cloud.runningQueries(), 1u);
  cloud.cancelQueryWithTag(77);  // never existed
  package.run();
  EXPECT_EQ(answers, std::vector<std::size_t>{1}) << "the cancelled query answers nobody";
  EXPECT_EQ(cloud.runningQueries(), 0u) << "an answered query leaves the queue";
  cloud.cancelQueryWithTag(first);  // already answered: nothing happens

  AVCloudManager none;
  // Set inside the callback, so it stays false if the callback does not run before the query call
  // returns; there is no package to run here.
  bool failed = false;
  none.queryGameUsersWithUsernames({"ann"}, [&](const CloudObject::List& users, const CloudError& error) {
    failed = users.empty() && static_cast<bool>(error);
  });
  EXPECT_TRUE(failed) << "without a package the query answers an error at once";
}

TEST(CloudManager, LogInFetchesTheEquipmentAndGuardsTheUser)
{
  QueuedPackage package;
  AVCloudManager cloud;
  cloud.setPackage(&package);
  // After this the class names "_User" and "Equipment" produce the game's own types, which the
  // casts below check.
  cloud.registerSubclasses();
  EXPECT_NE(std::dynamic_pointer_cast<AVGameUser>(package.makeObject("_User")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<AVEquipment>(package.makeObject("Equipment")), nullptr);

  package.addUser("ann", "o1", "acc-1");
  std::vector<std::string> outcomes;
  // Turns an outcome into one string: the user name on success, or "null:" and the error code,
  // such as "null:101".
  auto record = [&](std::shared_ptr<AVGameUser> user, const CloudError& error) {
    outcomes.push_back(user ? user->getUsername() : "null:" + std::to_string(error.code));
  };
  cloud.loginWithUsername("nobody", "nobody", record);
  package.run();
  EXPECT_EQ(outcomes, std::vector<std::string>{"null:101"});
  EXPECT_TRUE(package.events.empty()) << "no user: nothing fetched";

  cloud.loginWithUsername("ann", "ann", record);
  package.run();
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[1], "ann");
  // A successful log-in has two steps, the log-in and then the fetch of newEquipments, and one
  // run() covers both.
  EXPECT_EQ(package.events, std::vector<std::string>{"fetch newEquipments"});
  EXPECT_TRUE(package.users["ann"]->fetchesWhenSaved());
  EXPECT_TRUE(package.users["ann"]->isPublicRead());
  EXPECT_EQ(package.users["ann"]->getWriter(), "o1") << "only the current user writes it";

  package.fetchFails = true;
  // The name and password are right, but the fetch after them fails. The caller then gets no user
  // and the fetch's error code, 2, so a user without equipment data is not handed out.
  cloud.loginWithUsername("ann", "ann", record);
  package.run();
  EXPECT_EQ(outcomes.back(), "null:2");
  package.fetchFails = false;

  // By object id and by attached id: found users log in with their name as the password.
  cloud.loginWithObjectId("o1", record);
  package.run();
  EXPECT_EQ(outcomes.back(), "ann");
  // Logging in by id takes three queued answers: the query that finds the user, the log-in with
  // the name found, and the equipment fetch.
  EXPECT_EQ(package.queries.back().equalTo.at(0).first, "objectId");
  EXPECT_EQ(package.queries.back().includes, std::vector<std::string>{"newEquipments"});
  cloud.loginWithAttachedUserId("acc-1", record);
  package.run();
  // Five so far: the unknown name, ann, the failed fetch, the object id and the attached id.
  EXPECT_EQ(outcomes.size(), 5u);
  const std::size_t before = outcomes.size();
  cloud.loginWithObjectId("missing", record);
  cloud.loginWithAttachedUserId("missing", record);
  package.run();
  EXPECT_EQ(outcomes.size(), before) << "no user found: no callback";

  package.events.clear();
  cloud.logOut();
  // The cached results are cleared before the user is logged out.
  EXPECT_EQ(package.events, (std::vector<std::string>{"clearCache", "logOut"}));
}

TEST(CloudManager, UserSavesItsEquipmentFirstAndEquipmentResets)
{
  QueuedPackage package;
  AVCloudManager cloud;
  cloud.setPackage(&package);
  auto user = package.addUser("ann", "o1");
  auto sword = std::make_shared<AVEquipment>();
  EXPECT_TRUE(sword->shouldUpdate);
  // Every stored key gets a value first, so that reset() below has something to remove.
  for (const std::string& key : AVEquipment::storedKeys()) sword->set(key, cocos2d::Value(1));
  // The second piece has no fields set and is still saved, hence two "Equipment" entries before
  // the user.
  user->addEquipments({sword, std::make_shared<AVEquipment>()});
  user->save(cloud);
  package.run();
  EXPECT_EQ(package.saved, (std::vector<std::string>{"Equipment", "Equipment", "_User"}));

  package.saved.clear();
  package.failEquipmentSave = true;
  // The user's own save is started from the answer of the equipment save, so when that one is
  // refused nothing is recorded, not even "_User".
  user->save(cloud);
  package.run();
  EXPECT_TRUE(package.saved.empty()) << "a failed equipment save leaves the user unsaved";

  user->load(cloud);
  EXPECT_TRUE(package.events.empty()) << "a loaded user is not fetched";
  auto stub = std::make_shared<AVGameUser>();
  // A user made in place counts as loaded, so the state of a mere reference has to be set by hand.
  // load() then asks the package, and the event shows without run().
  stub->setDataAvailable(false);
  stub->load(cloud);
  EXPECT_EQ(package.events, std::vector<std::string>{"fetchIfNeeded"});

  sword->set("name-not-stored", cocos2d::Value(5));
  sword->reset();
  for (const char* key : {"type", "gameId", "haveId", "rarity", "reformedCount", "strengthenLevel", "goldened",
                          "reformedAttrIndex", "key1", "key2", "key3", "key4", "value1", "value2", "value3", "value4"}) {
    EXPECT_FALSE(sword->has(key)) << key;
  }
  EXPECT_TRUE(sword->has("name-not-stored")) << "only the stored keys go";

  // The test suite of RFC 1321: the 62- and 80-byte texts pad into a second block.
  const std::pair<std::string, const char*> digests[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // MD5 works on blocks of 64 bytes and appends a marker byte and an 8-byte length. The 62-byte
  // text needs 62 + 9 = 71 bytes and so spills over, while the 80-byte text is already longer than
  // one block.
  for (const auto& [text, digest] : digests) EXPECT_EQ(AVCloudManager::MD5(text), digest) << text.size() << " bytes";
  EXPECT_EQ(AVCloudManager::MD5("勇"), "de046142418e213db4d1080ef0be8101") << "the UTF-8 bytes";
}

TEST(CloudBridge, LoggedInBridgeAnswersRecordsAndSavesTheMappedKeys)
{
  QueuedPackage package;
  AVCloudManager cloud;
  cloud.setPackage(&package);
  RecordPort port;
  AVCloudManagerC bridge;
  // The bridge is given plain pointers to locals. They are declared before it, so they are
  // destroyed after it.
  bridge.setCloud(&cloud);
  bridge.setPlayerPort(&port);

  auto other = package.addUser("bob", "o2", "acc-2");
  other->set("nickName", cocos2d::Value("Bob"));
  other->set("characterLevel", cocos2d::Value(17));
  other->set("maxGameFloor3", cocos2d::Value(12));
  other->set("monsterKillingCount", cocos2d::Value(300));
  other->set("helmetVisible", cocos2d::Value(false));
  package.addUser("cy", "o3");

  GamePlayer* me = GamePlayer::create();
  // Keeps the record alive for the whole test, matched by the release() at the end.
  me->retain();
  me->setUsername("ann");
  me->setNickName("Ann");
  me->setMaxGameFloorPurgatory(9);
  bridge.setLoggedInPlayer(me);
  package.current = package.addUser("ann", "o1");

  std::vector<std::vector<std::string>> answers;
  // Names are copied out inside the callback, so the checks do not depend on how long the player
  // records live.
  auto names = [&](const std::vector<GamePlayer*>& players) {
    std::vector<std::string> got;
    for (GamePlayer* player : players) got.push_back(player->getUsername() + "/" + player->getNickName());
    answers.push_back(got);
  };
  // The logged-in player is called ann, so the bridge answers from that record after having the
  // port refresh it.
  bridge.getPlayers({"ann"}, names);
  ASSERT_EQ(answers.size(), 1u) << "the own name answers at once, without a query";
  EXPECT_EQ(answers[0], std::vector<std::string>{"ann/Ann"});
  EXPECT_EQ(port.fills, 1) << "refreshed from the game state";
  EXPECT_TRUE(package.queries.empty());

  bridge.getPlayers({"cy", "bob"}, names);
  EXPECT_EQ(answers.size(), 1u);
  package.run();
  ASSERT_EQ(answers.size(), 2u);
  // The users come back in the package's order, not in the order asked. "cy" has no nickName,
  // which gives an empty text after the slash.
  EXPECT_EQ(answers[1], (std::vector<std::string>{"bob/Bob", "cy/"}));

  // The mapped keys come across; a missing text is empty, a missing number 0.
  GamePlayer* read = GamePlayer::create();
  fillPlayerFromCloudUser(*other, read);
  EXPECT_EQ(read->getAttachedUserId(), "acc-2");
  EXPECT_EQ(read->getCharacterLevel(), 17);
  // The field names differ on the two sides: maxGameFloor3 in the cloud is the Devil floor of the
  // player record.
  EXPECT_EQ(read->getMaxGameFloorDevil(), 12);
  EXPECT_EQ(read->getMonsterKillCount(), 300);
  EXPECT_FALSE(read->isHelmetVisible());
  // Wealth was not set on this user, so it reads as 0.
  EXPECT_EQ(read->getWealth(), 0);

  bridge.getPlayers({"bob"}, names);
  // Called while the answer is still queued, so the run() after it must leave the number of
  // answers at 2.
  bridge.cancelGettingPlayer();
  package.run();
  EXPECT_EQ(answers.size(), 2u) << "a cancelled request reaches nobody";
  // An empty list of names is answered at once with an empty list, without run().
  bridge.getPlayers({}, names);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_TRUE(answers[2].empty());

  // Copies the logged-in record into the package's current user and then saves that user, so the
  // fields can be read from package.current below.
  bridge.saveCurrentPlayer();
  package.run();
  const auto& saved = package.current->fields();
  EXPECT_EQ(saved.at("nickName").asString(), "Ann");
  EXPECT_EQ(saved.count("maxGameFloor4"), 0u);
  EXPECT_EQ(saved.count("username"), 1u);
  // Some of these, such as wealth, were not set on the record in this test. The keys must be
  // written all the same.
  for (const char* key : {"attachedUserId", "characterLevel", "achievementPoint", "wealth", "monsterKillingCount",
                          "totalGameFloor", "maxGameFloor", "maxGameFloor2", "maxGameFloor3", "modelEye", "modelHelm",
                          "modelMouth", "helmetVisible"}) {
    EXPECT_EQ(saved.count(key), 1u) << key;
  }
  EXPECT_EQ(package.saved, std::vector<std::string>{"_User"});

  // The bridge has to forget the record before the test gives up its reference, or it would be
  // left with a pointer to a record that may be gone.
  bridge.setLoggedInPlayer(nullptr);
  me->release();
}
