// Loads a generated 2,000-row table plist. Goal: a load costs at most 5x reading the same file
// into memory and scanning it once for '<' (BM_ReadAndScanFile); compare the medians of one run
// with random interleaving and repetitions (scripts/bench does that).
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/io/PlistReader.h"
#include "cocos2d/io/PlistWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

USING_NS_CC;

namespace {
constexpr int kRows = 2000;

ValueMap makeRow(int index)
{
  return ValueMap{
      {"id", Value(index)},
      {"name", Value("骷髅战士 " + std::to_string(index))},
      {"level", Value(1 + index % 99)},
      {"hp", Value(100 + index * 7)},
      {"attack", Value(12.5 + index * 0.25)},
      {"speed", Value(1.0f + static_cast<float>(index % 10) / 10.0f)},
      {"boss", Value(index % 50 == 0)},
      {"drop", Value("item_" + std::to_string(index % 300))},
      {"weight", Value(0.001 * index)},
      {"tags", Value(ValueVector{Value("undead"), Value("melee")})},
  };
}

ValueMap makeTable()
{
  ValueMap table;
  table.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    char key[16];
    std::snprintf(key, sizeof(key), "row%04d", i);
    table.emplace(key, Value(makeRow(i)));
  }
  return table;
}

// The generated table, written once to a temporary file removed at exit.
struct TableFile {
  TableFile()
      : path((std::filesystem::temp_directory_path() / ("bench_plist_" + std::to_string(getpid()) + ".plist")).string())
  {
    FileUtils::getInstance()->writeToFile(makeTable(), path);
    text = FileUtils::getInstance()->getStringFromFile(path);
    std::printf("table plist: %d rows, %zu bytes\n", kRows, text.size());
  }
  ~TableFile() { std::filesystem::remove(path); }

  std::string path;
  std::string text;
};

const TableFile& tableFile()
{
  static const TableFile file;
  return file;
}

void checkRows(benchmark::State& state, const ValueMap& table)
{
  if (table.size() != kRows) {
    state.SkipWithError("table did not load whole");
  }
}

// Timed to the loaded table; freeing it is taken apart ("free_ms"), as a game frees a table at
// another time than it loads it.
void BM_LoadTableFromFile(benchmark::State& state)
{
  using Clock = std::chrono::steady_clock;
  const std::string& path = tableFile().path;
  Clock::duration freeing{};
  for (auto _ : state) {
    const auto start = Clock::now();
    auto table = std::make_unique<ValueMap>(FileUtils::getInstance()->getValueMapFromFile(path));
    const auto loaded = Clock::now();
    checkRows(state, *table);
    benchmark::DoNotOptimize(table->size());
    const auto freeStart = Clock::now();
    table.reset();
    freeing += Clock::now() - freeStart;
    state.SetIterationTime(std::chrono::duration<double>(loaded - start).count());
  }
  state.counters["free_ms"] = std::chrono::duration<double, std::milli>(freeing).count() / double(state.iterations());
}
BENCHMARK(BM_LoadTableFromFile)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of any reader: the file read the way the loader reads it and looked at once; gives
// the count of '<'.
size_t readAndScan(const std::string& path)
{
  const std::string text = FileUtils::getInstance()->getStringFromFile(path);
  return static_cast<size_t>(std::count(text.begin(), text.end(), '<'));
}

void BM_ReadAndScanFile(benchmark::State& state)
{
  const std::string& path = tableFile().path;
  const auto expected = static_cast<size_t>(std::count(tableFile().text.begin(), tableFile().text.end(), '<'));
  for (auto _ : state) {
    const size_t opens = readAndScan(path);
    if (opens != expected) {
      state.SkipWithError("file did not read whole");
    }
    benchmark::DoNotOptimize(opens);
  }
}
BENCHMARK(BM_ReadAndScanFile)->Unit(benchmark::kMillisecond);

void BM_ParseTableFromMemory(benchmark::State& state)
{
  const std::string& text = tableFile().text;
  for (auto _ : state) {
    ValueMap table = PlistReader::readMap(text.data(), text.size(), "table");
    checkRows(state, table);
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_ParseTableFromMemory)->Unit(benchmark::kMillisecond);

void BM_WriteTable(benchmark::State& state)
{
  const ValueMap table = makeTable();
  for (auto _ : state) {
    std::string text = PlistWriter::writeMap(table);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_WriteTable)->Unit(benchmark::kMillisecond);
}

