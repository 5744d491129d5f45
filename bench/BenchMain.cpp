/*
 * Applies the engine settings, then runs the registered benchmarks; unrecognized arguments end it
 * with 1.
 */
#include "app/GameEngineSettings.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
  applyGameEngineSettings();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
