# Runs one fuzzer briefly over a scratch copy of its seed corpus; fails on a crash, leak or hang.
# Arguments: FUZZER (executable), CORPUS (seed folder in the tree), SCRATCH (folder it may write),
# ARGS (extra fuzzer options, a list).
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/corpus)
file(GLOB seeds ${CORPUS}/*)
if(seeds)
  file(COPY ${seeds} DESTINATION ${SCRATCH}/corpus)
endif()
execute_process(
  COMMAND ${FUZZER} -max_total_time=15 -rss_limit_mb=2048 -timeout=10 ${ARGS}
          -artifact_prefix=${SCRATCH}/ ${SCRATCH}/corpus
  WORKING_DIRECTORY ${SCRATCH}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB artifacts ${SCRATCH}/crash-* ${SCRATCH}/leak-* ${SCRATCH}/timeout-* ${SCRATCH}/oom-*)
  message(FATAL_ERROR "${FUZZER} failed (${result}); inputs that failed: ${artifacts}")
endif()
