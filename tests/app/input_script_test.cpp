// The game binary's input script: a new run entered and walked from the start screen, killed, and
// resumed by a second launch on the same floor and cell; a malformed script is refused by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string dataDir() { return std::getenv("VORN_DATA_DIR"); }

std::string writeScript(const std::string& name, const std::string& text)
{
  const std::string path = dataDir() + "/" + name;
  std::ofstream(path) << text;
  return path;
}

// Runs the game headless with the script; returns its "vorn: hero" lines. With killAfter > 0 the
// game is killed (SIGKILL) as soon as that many lines came, else it runs its frames out.
std::vector<std::string> runScript(const std::string& script, int frames, size_t killAfter, int* status)
{
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    const std::string count = std::to_string(frames);
    execl(VORN_BINARY, VORN_BINARY, "--headless", "--frames", count.c_str(), "--input", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  FILE* out = fdopen(fds[0], "r");
  std::vector<std::string> heroLines;
  char line[512];
  while (fgets(line, sizeof line, out)) {
    const std::string text(line);
    if (text.rfind("vorn: hero ", 0) == 0) heroLines.push_back(text.substr(0, text.find('\n')));
    if (killAfter > 0 && heroLines.size() >= killAfter) {
      kill(child, SIGKILL);
      break;
    }
  }
  fclose(out);
  waitpid(child, status, 0);
  return heroLines;
}

// "vorn: hero floor F cell X Y status S" without its status.
std::string place(const std::string& heroLine) { return heroLine.substr(0, heroLine.find(" status")); }

}  // namespace

TEST(InputScriptTest, ANewRunIsEnteredAndWalkedAndAKilledRunResumesOnTheSameCell)
{
  for (const auto& entry : std::filesystem::directory_iterator(dataDir())) std::filesystem::remove_all(entry.path());
  // From the start screen through hero creation and the town into floor 1; then taps three
  // cells away in each direction until one of them walks.
  std::string walk =
      "wait-node MainScene 900\nwait 30\ntap-node StartButton\nwait-node CreateCharacter 300\nwait 30\n"
      "tap-node ConfirmButton\nwait-node TownsRootLayer 900\nwait-node DungeonEntrance 900\nwait 40\ntap-node DungeonEntrance\n"
      "wait-node GameLayer 900\nwait 60\nhero\n";
  for (const char* offset : {"3 0", "-3 0", "0 3", "0 -3", "2 2", "-2 -2"}) walk += std::string("tap-hero ") + offset + "\nwait 90\nhero\n";
  walk += "wait 100000\n";
  int status = 0;
  const std::vector<std::string> walked = runScript(writeScript("walk.txt", walk), 100000, 7, &status);
  ASSERT_EQ(walked.size(), 7u) << "the script reached the floor and printed the hero after every tap";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_NE(walked.front().find("status 0"), std::string::npos);
  EXPECT_TRUE(std::any_of(walked.begin() + 1, walked.end(), [&](const std::string& line) { return place(line) != place(walked.front()); }))
      << "one of the taps walked the hero";

  const std::string resume = "wait-node MainScene 900\nwait 30\ntap-node StartButton\nwait-node GameLayer 900\nwait 30\nhero\n";
  const std::vector<std::string> resumed = runScript(writeScript("resume.txt", resume), 1500, 0, &status);
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(place(resumed.front()), place(walked.back()));
}

TEST(InputScriptTest, AMalformedScriptIsRefusedByItsLineAndAMissingNodeFailsTheRun)
{
  const struct {
    const char* text;
    int exitCode;
  } cases[] = {
      {"wait 10\ntap 1\n", 2},            // too few values
      {"wait ten\n", 2},                  // not a number
      {"hop 1 2\n", 2},                   // unknown command
      {"key sideways\n", 2},              // unknown key
      {"tap-node NoSuchNode\nwait 2\n", 1},  // runs, but the node is not there
      {"# only a comment\nwait 2\n", 0},
  };
  for (const auto& c : cases) {
    int status = 0;
    (void)runScript(writeScript("bad.txt", c.text), 20, 0, &status);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.text;
  }
}
