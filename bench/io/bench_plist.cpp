// Loads a generated 2,000-row table plist (goal: under 10 ms per load).
#include "io/FileUtils.h"
#include "io/PlistReader.h"
#include "io/PlistWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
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

void BM_LoadTableFromFile(benchmark::State& state)
{
  const std::string& path = tableFile().path;
  for (auto _ : state) {
    ValueMap table = FileUtils::getInstance()->getValueMapFromFile(path);
    checkRows(state, table);
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_LoadTableFromFile)->Unit(benchmark::kMillisecond);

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

