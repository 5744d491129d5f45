// A writer killed in the middle of its batches leaves a consistent save behind.
#include "StateTestSupport.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace statetest;

namespace {

constexpr int kRows = 200;

SqlBatch setAllRows(long long value)
{
  SqlBatch batch;
  for (long long row = 0; row < kRows; ++row) {
    batch.push_back({"update counter set v = ? where id = ?", {value, row}});
  }
  return batch;
}

// Child process: writes generation after generation until it is killed; tells the parent after the first.
[[noreturn]] void writeForever(int readyPipe)
{
  for (long long generation = 1;; ++generation) {
    if (!DataController::excSqlVec(setAllRows(generation))) {
      _exit(2);
    }
    if (generation == 1) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) {
        _exit(3);
      }
    }
  }
}

class CrashConsistency : public SaveTest {};

TEST_F(CrashConsistency, KilledWriterLeavesWholeBatches)
{
  EXPECT_EQ(DBUtil::setUpDB(savePath()), DBUtil::OK);
  SqlBatch create = {{"create table counter(id integer, v integer)", {}}};
  for (long long row = 0; row < kRows; ++row) {
    create.push_back({"insert into counter values(?, 0)", {row}});
  }
  ASSERT_TRUE(DataController::excSqlVec(create));

  for (const int delayMs : {5, 23, 61}) {
    SCOPED_TRACE(delayMs);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    DBUtil::closeAll();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writeForever(fds[1]);
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    usleep(delayMs * 1000);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;

    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    EXPECT_EQ(queryValue("select count(distinct v) from counter"), "1") << "a half-applied batch survived";
    EXPECT_NE(queryValue("select min(v) from counter"), "0");
    EXPECT_EQ(queryValue("select count(*) from counter"), std::to_string(kRows));
  }
}

} // namespace
