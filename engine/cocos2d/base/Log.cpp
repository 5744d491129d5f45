/*
 * Formats each message into a fixed buffer, then sends it to stderr and the sink under one mutex.
 */
#include "cocos2d/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

NS_CC_BEGIN

namespace {
std::mutex s_logMutex;
LogSink s_sink;
}

void setLogSink(LogSink sink)
{
  std::lock_guard<std::mutex> lock(s_logMutex);
  s_sink = std::move(sink);
}

void log(const char* format, ...)
{
  char buffer[4096];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 4095 characters plus the terminator.
  vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);

  std::lock_guard<std::mutex> lock(s_logMutex);
  fprintf(stderr, "%s\n", buffer);
  if (s_sink) {
    s_sink(buffer);
  }
}

NS_CC_END
