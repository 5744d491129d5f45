// Waiting for a forked child with a bound: a child still running then is described (its stack, as
// gdb reads it) and killed, so a hang fails its test with the place it hung instead of a time-out.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace childwait {

constexpr std::chrono::seconds kChildBound{120};

// The child's stack, or why it could not be read.
inline std::string stackOf(pid_t child)
{
  const std::string command =
      "gdb -p " + std::to_string(child) + " -batch -ex 'bt 30' 2>/dev/null | grep '^#'";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
      text += line;
    }
    pclose(pipe);
  }
  return text.empty() ? "(no stack: gdb could not read it)\n" : text;
}

// The child's wait status; -1 (with a failure naming where it hung) when it outlived the bound.
inline int waitChild(pid_t child, std::chrono::milliseconds bound = kChildBound)
{
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      return status;
    }
    if (done < 0) {
      ADD_FAILURE() << "waitpid failed";
      return -1;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::string stack = stackOf(child);
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  ADD_FAILURE() << "a forked child still ran after " << bound.count() << " ms; its stack:\n" << stack;
  return -1;
}

// Reads one byte from fd within the bound; false when none came.
[[nodiscard]] inline bool readByte(int fd, char& byte, std::chrono::milliseconds bound = kChildBound)
{
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < deadline) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval wait{0, 100000};
    const int ready = select(fd + 1, &set, nullptr, nullptr, &wait);
    if (ready > 0) {
      return read(fd, &byte, 1) == 1;
    }
    if (ready < 0 && errno != EINTR) {
      return false;
    }
  }
  return false;
}

}  // namespace childwait
