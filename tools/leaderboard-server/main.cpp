// vorn-leaderboard-server: the loopback leaderboard server for testers.
#include "LeaderboardServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Set by the signal handlers and read by main's loop; volatile sig_atomic_t is a type the language
// lets a handler write.
volatile std::sig_atomic_t stopping = 0;

void usage()
{
  std::puts("usage: vorn-leaderboard-server [--port N] [--redirect HOST:PORT] [--verify-again]\n"
            "         [--rotate-seed-every S] [--silent-after S] [--split] [--merge] [--bad-head] [--overlong] [--players N] [--quiet]\n"
            "Listens on 127.0.0.1 (port 0 or none picks a free one and prints it). The key table and first\n"
            "seed are VORN_LEADERBOARD_KEYS and VORN_LEADERBOARD_SEED, the settings the game reads.\n"
            "--split, --merge, --bad-head and --overlong spoil the first reply after a log-in;\n"
            "--rotate-seed-every sends a new seed every S seconds; --silent-after stops answering;\n"
            "--players N starts with N made-up players (ids 1 to N, at most 32);\n"
            "each connection, verify, log-in, detail request and save is told on standard error unless --quiet.");
}

// A whole number from 0 to a billion.
bool number(const char* text, long& out)
{
  char* end = nullptr;
  // strtol reports overflow through errno and does not reset it on success, so it must be zero
  // beforehand.
  errno = 0;
  out = std::strtol(text, &end, 10);
  // The first test refuses an empty text and the second a leftover tail, so 12x fails at the x.
  // out is written even when the answer is false.
  return *text && *end == '\0' && errno == 0 && out >= 0 && out <= 1000000000L;
}

}  // namespace

int main(int argc, char** argv)
{
  const Zembra::Vorn::LeaderboardSettings settings = Zembra::Vorn::LeaderboardSettings::FromEnvironment();
  LeaderboardServer::Options options;
  options.keys = settings.keys;
  int seeded = 0;
  // Zero means the option was not given, which is why both timed options refuse 0 below.
  long rotateEvery = 0;
  long silentAfter = 0;
  bool split = false, merge = false, badHead = false, overlong = false, verifyAgain = false, quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    long value = 0;
    // A missing or unfit value, such as --port 70000, fails the condition and falls through to the
    // last branch, which prints the usage and exits with 2. The index moves past the value only
    // once it has been accepted.
    if (arg == "--port" && i + 1 < argc && number(argv[i + 1], value) && value < 65536) {
      options.port = static_cast<std::uint16_t>(value);
      ++i;
    } else if (arg == "--redirect" && i + 1 < argc) {
      const std::string target = argv[++i];
      // The last colon parts host from port, so a host with colons of its own stays whole: a:b:80
      // gives a:b and 80.
      const auto colon = target.rfind(':');
      if (colon == std::string::npos || colon == 0 || !number(target.c_str() + colon + 1, value) || value == 0 ||
          value > 65535) {
        std::fprintf(stderr, "--redirect needs HOST:PORT\n");
        return 2;
      }
      options.redirectHost = target.substr(0, colon);
      options.redirectPort = static_cast<std::uint16_t>(value);
    } else if (arg == "--rotate-seed-every" && i + 1 < argc && number(argv[i + 1], rotateEvery) && rotateEvery > 0) {
      ++i;
    } else if (arg == "--silent-after" && i + 1 < argc && number(argv[i + 1], silentAfter) && silentAfter > 0) {
      ++i;
    } else if (arg == "--players" && i + 1 < argc && number(argv[i + 1], value) && value <= 32) {
      seeded = static_cast<int>(value);
      ++i;
    } else if (arg == "--quiet") {
      quiet = true;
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
  options.verbose = !quiet;
  LeaderboardServer server(options);
  if (!server.start()) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", options.port);
    return 1;
  }
  server.setVerifyAgain(verifyAgain);
  for (int i = 1; i <= seeded; ++i) {
    // Made-up adventurers with a face and two pieces of the normal mode's equipment.
    Zembra::Vorn::Msg::PlayerDetail player;
    player.name = "Adventurer " + std::to_string(i);
    // With at most 32 players the level reaches 160, which still fits its 8 bits.
    player.level = static_cast<std::uint8_t>(5 * i);
    player.normalFloors = static_cast<std::uint16_t>(10 * i);
    // The last digit of i varies the models: player 1 gets 1002, 2998 and 2002, player 10 gets
    // 1001, 2999 and 2001, and player 11 repeats player 1.
    player.modelEye = static_cast<std::uint16_t>(1000 + 1 + i % 10);
    player.modelHelm = static_cast<std::uint16_t>(3000 - 1 - i % 10);
    player.modelMouth = static_cast<std::uint16_t>(2000 + 1 + i % 10);
    player.equipments = {{1, 10000, static_cast<std::uint32_t>(100 + i), 1, 3, 0, 0, 0, "", ""},
                         {8, 80001, static_cast<std::uint32_t>(200 + i), 1, 3, 0, 0, 0, "", ""}};
    server.addPlayer("seeded_" + std::to_string(i), player);
  }
  std::printf("vorn-leaderboard-server listening on 127.0.0.1:%u\n", server.port());
  // Output to a pipe or file is buffered, so without the flush a script waiting for the port would
  // not see the line. By now the made-up players are in place.
  std::fflush(stdout);
  std::signal(SIGINT, [](int) { stopping = 1; });
  std::signal(SIGTERM, [](int) { stopping = 1; });
  long seconds = 0;
  int logIns = 0;
  std::uint32_t seed = settings.keys.firstSeed;
  // The flag is looked at once per pass, so a signal takes effect within about a second. seconds
  // counts passes and not exact clock time.
  while (!stopping) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ++seconds;
    // With 30 given, this fires at 30, 60, 90 and so on. Each seed is derived from the one before,
    // beginning with the configured first seed, and the unsigned arithmetic wraps at 32 bits.
    if (rotateEvery && seconds % rotateEvery == 0) server.rotateSeed(seed = seed * 1664525u + 1013904223u);
    // Equality makes this happen once, and nothing here turns the silence off again.
    if (silentAfter && seconds == silentAfter) server.setSilent(true);
    const int now = server.counts().logIns;
    // The server counts a log-in and answers it under one hold of its lock, so that reply is
    // already past when the count shows here. The faults land on a later one.
    if (now > logIns) {
      if (split) server.splitNextReply();
      if (merge) server.mergeNextReplies();
      if (badHead) server.sendBadHeadNext();
      if (overlong) server.sendOverlongRecordNext();
      // Dropping the choices arms each fault once per run; later log-ins just move the count on.
      split = merge = badHead = overlong = false;
      logIns = now;
    }
  }
  // Leaving main destroys server, whose destructor joins the thread and closes the sockets.
  return 0;
}
