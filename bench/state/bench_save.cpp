// Cost of the save database's write-through: one currency change (open, key, update one row,
// close) and a 200-statement batch in one transaction, keyed with the AES-128 codec through
// DBUtil and plain through the same SQLite calls without a key.
// Goals: the codec costs under 1.3x plain, and one change stays under 1 ms.
// Files live in ./bench_save_data (run from a folder on the disk being measured).
#include "data/DBUtil.h"
#include "state/GameController.h"

#include "io/FileUtils.h"

#include "sqlite3.h"

#include <benchmark/benchmark.h>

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

// The plain twin of DBUtil's keyed connection: same open, statements and close, no key.
sqlite3* plainDb = nullptr;

void open(bool keyed)
{
  if (keyed) {
    DBUtil::initDB(databasePath(true));
  } else {
    sqlite3_open(databasePath(false).c_str(), &plainDb);
  }
}

void close(bool keyed)
{
  if (keyed) {
    DBUtil::closeDB();
  } else {
    sqlite3_close(plainDb);
    plainDb = nullptr;
  }
}

void run(bool keyed, const SqlStatement& statement)
{
  if (keyed) {
    DBUtil::updateData(statement);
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
void BM_AddGoldThroughGameState(benchmark::State& state)
{
  const auto folder = std::filesystem::absolute("bench_save_data/game/");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  cocos2d::FileUtils::getInstance()->setWritablePath(folder.string());
  auto* game = GameController::getInstance();
  DBUtil::setUpDB(folder.string() + "VornMaster.db");
  game->initRootTable();
  game->createDefaultTable();
  game->updateTable();
  for (auto _ : state) {
    game->addGold(1, 1);
  }
  state.SetLabel("aes128cbc");
}

} // namespace

BENCHMARK(BM_CurrencyChange)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Batch200)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddGoldThroughGameState)->Unit(benchmark::kMicrosecond);

