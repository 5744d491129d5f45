#pragma once

#include "ChildWait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Forks a child that runs writeForever(readyFd); once it has written its ready byte, waits delayMs,
// kills it with SIGKILL and reaps it. True only when the child died by that signal.
[[nodiscard]] inline bool killWriterAfter(int delayMs, const std::function<void(int readyFd)>& writeForever)
{
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0) {
    close(fds[0]);
    writeForever(fds[1]);
    _exit(4);
  }
  close(fds[1]);
  char ready = 0;
  const bool gotReady = childwait::readByte(fds[0], ready);
  close(fds[0]);
  if (!gotReady) {
    ADD_FAILURE() << "the writer stopped before it was ready";
  } else {
    usleep(delayMs * 1000);
  }
  if (kill(child, SIGKILL) != 0) {
    ADD_FAILURE() << "kill failed";
  }
  const int status = childwait::waitChild(child);
  if (status < 0) {
    return false;
  }
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
    ADD_FAILURE() << "the writer stopped on its own: " << status;
    return false;
  }
  return gotReady;
}
