// A writer killed in the middle of its batches leaves a consistent save behind.
#include "StateTestSupport.h"
#include "../support/KillChild.h"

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
    DBUtil::closeAll();
    ASSERT_TRUE(killWriterAfter(delayMs, writeForever));

    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    EXPECT_EQ(queryValue("select count(distinct v) from counter"), "1") << "a half-applied batch survived";
    EXPECT_NE(queryValue("select min(v) from counter"), "0");
    EXPECT_EQ(queryValue("select count(*) from counter"), std::to_string(kRows));
  }
}

} // namespace
