// Cost of the save database's write-through: one currency change (open, key, update one row,
// close; the open reuses the kept connection) and a 200-statement batch in one transaction, keyed
// with the AES-128 codec through DBUtil and plain through the same SQLite calls and settings
// without a key; and one gold change through the
// game's own path interleaved with one durable single-row commit of plain SQLite (its default
// journal and sync settings) on the same disk.
// Goals: the codec costs under 1.3x plain; a change through the game costs at most 1.3x the
// plain durable commit.
// Files live in ./bench_save_data (run from a folder on the disk being measured).
#include "data/DBUtil.h"
#include "state/GameController.h"

#include "cocos2d/io/FileUtils.h"

#include "sqlite3.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include <filesystem>
#include <string>

namespace {

constexpr int kBatchSize = 200;

std::string databasePath(bool keyed)
{
  static const std::filesystem::path folder = std::filesystem::absolute("bench_save_data");
  std::filesystem::create_directories(folder);
  return (folder / (keyed ? "keyed.db" : "plain.db")).string();
}

// The plain twin of DBUtil's keyed connection: the same kept connection and journal and sync
// settings, the same statements, no key; so the pair measures the codec alone.
sqlite3* plainDb = nullptr;
std::string plainPath;

void open(bool keyed)
{
  if (keyed) {
    if (DBUtil::initDB(databasePath(true)) != DBUtil::OK) {
      std::abort();
    }
  } else if (!plainDb || plainPath != databasePath(false)) {
    plainPath = databasePath(false);
    sqlite3_open(plainPath.c_str(), &plainDb);
    sqlite3_exec(plainDb, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=NORMAL;",
                 nullptr, nullptr, nullptr);
  }
}

void closeForGood()
{
  DBUtil::closeAll();
  sqlite3_close(plainDb);
  plainDb = nullptr;
}

void close(bool keyed)
{
  if (keyed) {
    DBUtil::closeDB();
  } else {
    // kept open, as DBUtil keeps its own
  }
}

void run(bool keyed, const SqlStatement& statement)
{
  if (keyed) {
    if (DBUtil::updateData(statement) != DBUtil::OK) {
      std::abort();
    }
    return;
  }
  sqlite3_stmt* prepared = nullptr;
  sqlite3_prepare_v2(plainDb, statement.sql.c_str(), -1, &prepared, nullptr);
  int index = 1;
  for (const auto& value : statement.values) {
    sqlite3_bind_int64(prepared, index++, std::get<long long>(value));
  }
  sqlite3_step(prepared);
  sqlite3_finalize(prepared);
}

// A game-table-sized file: one wide row and a 200-row feature table.
void prepare(bool keyed)
{
  closeForGood();
  std::filesystem::remove(databasePath(keyed));
  std::string columns;
  for (int i = 0; i < 100; ++i) {
    columns += ", c" + std::to_string(i) + " integer default 0";
  }
  open(keyed);
  run(keyed, {"create table game(_id integer, _gold integer" + columns + ")", {}});
  run(keyed, {"insert into game(_id, _gold) values(1, 100)", {}});
  run(keyed, {"create table goods(id integer, count integer)", {}});
  run(keyed, {"BEGIN TRANSACTION", {}});
  for (long long i = 0; i < kBatchSize; ++i) {
    run(keyed, {"insert into goods values(?, 1)", {i}});
  }
  run(keyed, {"END TRANSACTION", {}});
  close(keyed);
}

void BM_CurrencyChange(benchmark::State& state)
{
  const bool keyed = state.range(0) != 0;
  prepare(keyed);
  long long gold = 100;
  for (auto _ : state) {
    open(keyed);
    run(keyed, {"update game set _gold = ? where _id = 1", {++gold}});
    close(keyed);
  }
  state.SetLabel(keyed ? "aes128cbc" : "plain");
}

// The same change keyed and plain in turns, each timed on its own: the codec's share alone.
void BM_CurrencyChangeInterleaved(benchmark::State& state)
{
  using Clock = std::chrono::steady_clock;
  prepare(true);
  prepare(false);
  open(false);
  long long gold = 100;
  double keyedSeconds = 0;
  double plainSeconds = 0;
  for (auto _ : state) {
    ++gold;
    for (const bool keyed : {true, false}) {
      const auto start = Clock::now();
      open(keyed);
      run(keyed, {"update game set _gold = ? where _id = 1", {gold}});
      close(keyed);
      (keyed ? keyedSeconds : plainSeconds) += std::chrono::duration<double>(Clock::now() - start).count();
    }
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["keyed_us"] = keyedSeconds / rounds * 1e6;
  state.counters["plain_us"] = plainSeconds / rounds * 1e6;
  state.counters["ratio"] = plainSeconds > 0 ? keyedSeconds / plainSeconds : 0;
}

void BM_Batch200(benchmark::State& state)
{
  const bool keyed = state.range(0) != 0;
  prepare(keyed);
  long long generation = 0;
  for (auto _ : state) {
    open(keyed);
    run(keyed, {"BEGIN TRANSACTION", {}});
    ++generation;
    for (long long i = 0; i < kBatchSize; ++i) {
      run(keyed, {"update goods set count = ? where id = ?", {generation, i}});
    }
    run(keyed, {"END TRANSACTION", {}});
    close(keyed);
  }
  state.SetLabel(keyed ? "aes128cbc" : "plain");
}

// The game's own path: GameController::addGold reads and writes its column in one keyed session.
void prepareGameSave(const std::filesystem::path& folder)
{
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  cocos2d::FileUtils::getInstance()->setWritablePath(folder.string());
  auto* game = GameController::getInstance();
  if (DBUtil::setUpDB(folder.string() + "VornMaster.db") != DBUtil::OK) {
    std::abort();
  }
  game->initRootTable();
  game->createDefaultTable();
  game->updateTable();
}

void BM_AddGoldThroughGameState(benchmark::State& state)
{
  prepareGameSave(std::filesystem::absolute("bench_save_data/game/"));
  auto* game = GameController::getInstance();
  for (auto _ : state) {
    game->addGold(1, 1);
  }
  state.SetLabel("aes128cbc");
}

// One addGold and one plain durable commit a round, each timed on its own; the counters are the
// means of the two and their ratio (goal: at most 1.3).
void BM_AddGoldAgainstPlainDurableCommit(benchmark::State& state)
{
  using Clock = std::chrono::steady_clock;
  prepareGameSave(std::filesystem::absolute("bench_save_data/game/"));
  auto* game = GameController::getInstance();
  const std::string plainPath = std::filesystem::absolute("bench_save_data/durable.db").string();
  std::filesystem::remove(plainPath);
  sqlite3* plain = nullptr;
  sqlite3_open(plainPath.c_str(), &plain);
  sqlite3_exec(plain, "create table game(_id integer, _gold integer); insert into game values(1, 100)", nullptr,
               nullptr, nullptr);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(plain, "update game set _gold = _gold + 1 where _id = 1", -1, &update, nullptr);
  game->addGold(1, 1);  // the connection's first change also opens its journal
  double gameSeconds = 0;
  double plainSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    game->addGold(1, 1);
    const auto middle = Clock::now();
    sqlite3_step(update);
    sqlite3_reset(update);
    const auto end = Clock::now();
    gameSeconds += std::chrono::duration<double>(middle - start).count();
    plainSeconds += std::chrono::duration<double>(end - middle).count();
  }
  sqlite3_finalize(update);
  sqlite3_close(plain);
  const double rounds = static_cast<double>(state.iterations());
  state.counters["game_us"] = gameSeconds / rounds * 1e6;
  state.counters["plain_durable_us"] = plainSeconds / rounds * 1e6;
  state.counters["ratio"] = plainSeconds > 0 ? gameSeconds / plainSeconds : 0;
  state.SetLabel("addGold vs plain durable commit");
}

} // namespace

BENCHMARK(BM_CurrencyChange)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurrencyChangeInterleaved)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Batch200)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddGoldThroughGameState)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddGoldAgainstPlainDurableCommit)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

