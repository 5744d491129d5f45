// Counts the process's fsync and fdatasync calls (the save's and every other file's): this file
// stands in for both and hands each call on. Link SyncCounter.cpp and the library's dl.
#pragma once

namespace synccounter {

void reset();
long count();

}  // namespace synccounter
