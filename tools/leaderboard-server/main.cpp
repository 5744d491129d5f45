// vorn-leaderboard-server: the loopback leaderboard server for testers.
#include "LeaderboardServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t stopping = 0;

void usage()
{
  std::puts("usage: vorn-leaderboard-server [--port N] [--redirect HOST:PORT] [--verify-again]\n"
            "         [--rotate-seed-every S] [--silent-after S] [--split] [--merge] [--bad-head] [--overlong]\n"
            "Listens on 127.0.0.1 (port 0 or none picks a free one and prints it). The key table and first\n"
            "seed are VORN_LEADERBOARD_KEYS and VORN_LEADERBOARD_SEED, the settings the game reads.\n"
            "--split, --merge, --bad-head and --overlong spoil the first reply after a log-in;\n"
            "--rotate-seed-every sends a new seed every S seconds; --silent-after stops answering.");
}

bool number(const char* text, long& out)
{
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return *text && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv)
{
  const Zembra::Vorn::LeaderboardSettings settings = Zembra::Vorn::LeaderboardSettings::FromEnvironment();
  LeaderboardServer::Options options;
  options.keys = settings.keys;
  long rotateEvery = 0;
  long silentAfter = 0;
  bool split = false, merge = false, badHead = false, overlong = false, verifyAgain = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    long value = 0;
    if (arg == "--port" && i + 1 < argc && number(argv[i + 1], value) && value < 65536) {
      options.port = static_cast<std::uint16_t>(value);
      ++i;
    } else if (arg == "--redirect" && i + 1 < argc) {
      const std::string target = argv[++i];
      const auto colon = target.rfind(':');
      if (colon == std::string::npos || !number(target.c_str() + colon + 1, value) || value == 0 || value > 65535) {
        std::fprintf(stderr, "--redirect needs HOST:PORT\n");
        return 2;
      }
      options.redirectHost = target.substr(0, colon);
      options.redirectPort = static_cast<std::uint16_t>(value);
    } else if (arg == "--rotate-seed-every" && i + 1 < argc && number(argv[i + 1], rotateEvery) && rotateEvery > 0) {
      ++i;
    } else if (arg == "--silent-after" && i + 1 < argc && number(argv[i + 1], silentAfter) && silentAfter > 0) {
      ++i;
    } else if (arg == "--verify-again") {
      verifyAgain = true;
    } else if (arg == "--split") {
      split = true;
    } else if (arg == "--merge") {
      merge = true;
    } else if (arg == "--bad-head") {
      badHead = true;
    } else if (arg == "--overlong") {
      overlong = true;
    } else if (arg == "--help") {
      usage();
      return 0;
    } else {
      std::fprintf(stderr, "unknown or malformed option: %s\n", arg.c_str());
      usage();
      return 2;
    }
  }
  LeaderboardServer server(options);
  if (!server.start()) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", options.port);
    return 1;
  }
  server.setVerifyAgain(verifyAgain);
  std::printf("vorn-leaderboard-server listening on 127.0.0.1:%u\n", server.port());
  std::fflush(stdout);
  std::signal(SIGINT, [](int) { stopping = 1; });
  std::signal(SIGTERM, [](int) { stopping = 1; });
  long seconds = 0;
  int logIns = 0;
  std::uint32_t seed = settings.keys.firstSeed;
  while (!stopping) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ++seconds;
    if (rotateEvery && seconds % rotateEvery == 0) server.rotateSeed(seed = seed * 1664525u + 1013904223u);
    if (silentAfter && seconds == silentAfter) server.setSilent(true);
    const int now = server.counts().logIns;
    if (now > logIns) {
      if (split) server.splitNextReply();
      if (merge) server.mergeNextReplies();
      if (badHead) server.sendBadHeadNext();
      if (overlong) server.sendOverlongRecordNext();
      split = merge = badHead = overlong = false;
      logIns = now;
    }
  }
  return 0;
}
