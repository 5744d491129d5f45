/*
 * Adds both kinds of sync call to one shared atomic counter, then forwards to the real function.
 */
#include "SyncCounter.h"

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<long> syncs{0};

template <typename Fn>
Fn nextSymbol(const char* name)
{
  // RTLD_NEXT skips the definitions below; finding those instead would recurse without end.
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd)
{
  static const auto real = nextSymbol<int (*)(int)>("fsync");
  ++syncs;
  return real(fd);
}

extern "C" int fdatasync(int fd)
{
  static const auto real = nextSymbol<int (*)(int)>("fdatasync");
  ++syncs;
  return real(fd);
}

namespace synccounter {

void reset()
{
  syncs = 0;
}

long count()
{
  return syncs;
}

}  // namespace synccounter
