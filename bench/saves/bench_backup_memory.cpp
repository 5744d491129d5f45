// Peak memory of a restore from a backup that is refused: a file of the largest size a backup may
// have (256 MiB, a save's head and then nothing a save holds), copied piece by piece and then
// refused by the keyed open, and files past that size (256 MiB and one byte, 3 GiB), refused
// before they are read. Each restore runs in a child process; reported are "peak_growth_mib" (how
// far the child's peak resident memory rose above what it held at the start), "held_mib" (that
// start), "peak_mib" (the peak itself) and "backup_mib". Goal: the peak grows by at most 16 MiB,
// whatever the file's size.
// Run from a scratch folder with VORN_DATA_DIR pointing at it (scripts/bench does both).
#include "services/ICloudBridge.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr long long kMiB = 1LL << 20;

// Kibibytes of one line ("VmRSS:", "VmHWM:") of this process's status; -1 when it is missing.
long statusKib(const char* field)
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return -1;
}

// A sparse backup of the given size that starts as a save's file does.
void writeBackup(long long bytes)
{
  std::filesystem::create_directories(ICloudBridge::folderPath());
  std::ofstream(ICloudBridge::backupPath(), std::ios::binary | std::ios::trunc) << "SQLite format 3";
  std::filesystem::resize_file(ICloudBridge::backupPath(), static_cast<std::uintmax_t>(bytes));
}

struct Growth {
  long heldKib = -1;
  long grownKib = -1;
  bool restored = true;
};

// One restore in a child process: what it held when it began and how far its peak rose.
// A fork starts the child's peak at what it holds, so the growth is the restore's own.
bool restoreInChild(Growth& growth)
{
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(fds[0]);
    Growth measured;
    measured.heldKib = statusKib("VmRSS:");
    ICloudBridge::getInstance()->loadFromICloud(nullptr);
    measured.grownKib = statusKib("VmHWM:") - measured.heldKib;
    measured.restored = std::filesystem::exists(ICloudBridge::downloadPath());
    _exit(write(fds[1], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured) ? 0 : 3);
  }
  close(fds[1]);
  const bool reported = read(fds[0], &growth, sizeof growth) == static_cast<ssize_t>(sizeof growth);
  close(fds[0]);
  int status = 0;
  return waitpid(child, &status, 0) == child && reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Argument: the backup's size in MiB, and 1 when one byte more.
void BM_RefusedBackupPeakMemory(benchmark::State& state)
{
  const long long bytes = state.range(0) * kMiB + state.range(1);
  writeBackup(bytes);
  Growth growth;
  for (auto _ : state) {
    if (!restoreInChild(growth) || growth.heldKib <= 0) {
      state.SkipWithError("the restore did not report its memory");
      break;
    }
    if (growth.restored) {
      state.SkipWithError("the backup was not refused");
      break;
    }
  }
  state.counters["backup_mib"] = static_cast<double>(bytes) / static_cast<double>(kMiB);
  state.counters["held_mib"] = static_cast<double>(growth.heldKib) / 1024.0;
  state.counters["peak_growth_mib"] = static_cast<double>(growth.grownKib) / 1024.0;
  state.counters["peak_mib"] = static_cast<double>(growth.heldKib + growth.grownKib) / 1024.0;
  std::filesystem::remove(ICloudBridge::backupPath());
  std::filesystem::remove(ICloudBridge::downloadPath());
}

BENCHMARK(BM_RefusedBackupPeakMemory)
    ->Args({ICloudBridge::kMaxSaveBytes / kMiB, 0})
    ->Args({ICloudBridge::kMaxSaveBytes / kMiB, 1})
    ->Args({3 * 1024, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
