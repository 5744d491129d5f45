// The game binary's input script: a new run entered and walked from the start screen, killed, and
// resumed by a second launch on the same floor and cell; a malformed script is refused by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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

std::string errorLog() { return dataDir() + "/stderr.txt"; }

std::string readFile(const std::string& path)
{
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the program with the arguments (stderr to errorLog(), in the folder) and returns its
// "vorn: hero" lines. With killAfter > 0 it is killed (SIGKILL) as soon as that many lines came.
// A run still going after two minutes is ended by SIGALRM, so a run that never ends fails.
std::vector<std::string> runProgram(const char* program, const std::vector<std::string>& args, const std::string& folder,
                                    size_t killAfter, int* status)
{
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (std::FILE* err = std::fopen(errorLog().c_str(), "w")) dup2(fileno(err), STDERR_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    alarm(120);
    execv(program, argv.data());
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

// Runs the game in the data folder.
std::vector<std::string> runGame(const std::vector<std::string>& args, size_t killAfter, int* status)
{
  return runProgram(VORN_BINARY, args, dataDir(), killAfter, status);
}

// Runs the game headless for the frames with the script.
std::vector<std::string> runScript(const std::string& script, int frames, size_t killAfter, int* status)
{
  return runGame({VORN_BINARY, "--headless", "--frames", std::to_string(frames), "--input", script}, killAfter, status);
}

void clearDataDir()
{
  for (const auto& entry : std::filesystem::directory_iterator(dataDir())) std::filesystem::remove_all(entry.path());
}

bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// "vorn: hero floor F cell X Y status S" without its status.
std::string place(const std::string& heroLine) { return heroLine.substr(0, heroLine.find(" status")); }

}  // namespace

TEST(InputScriptTest, ANewRunIsEnteredAndWalkedAndAKilledRunResumesOnTheSameCell)
{
  clearDataDir();
  // From the start screen through hero creation and the town into floor 1, where the first floor's
  // guide step is tapped away; then taps three cells away in each direction until one of them walks.
  std::string walk =
      "wait-node MainScene 900\nwait 30\ntap-node StartButton\nwait-node CreateCharacter 300\nwait 30\n"
      "tap-node ConfirmButton\nwait-node BlackTextHint 900\nwait 80\ntap-node BlackTextLayer\nwait-node TownsRootLayer 900\nwait-node DungeonEntrance 900\nwait 40\ntap-node DungeonEntrance\n"
      "wait-node GameLayer 900\nwait-node NoviceGuideButton 300\nwait 20\ntap-node NoviceGuideButton\nwait 40\nhero\n";
  for (const char* offset : {"3 0", "-3 0", "0 3", "0 -3", "2 2", "-2 -2"}) walk += std::string("tap-hero ") + offset + "\nwait 90\nhero\n";
  walk += "wait 100000\n";
  int status = 0;
  const std::vector<std::string> walked = runScript(writeScript("walk.txt", walk), 100000, 7, &status);
  ASSERT_EQ(walked.size(), 7u) << "the script reached the floor and printed the hero after every tap";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_NE(walked.front().find("status 0"), std::string::npos);
  EXPECT_TRUE(std::any_of(walked.begin() + 1, walked.end(), [&](const std::string& line) { return place(line) != place(walked.front()); }))
      << "one of the taps walked the hero";

  // The town asks whether the cut-short run resumes; the script answers yes.
  const std::string resume = "wait-node MainScene 900\nwait 30\ntap-node StartButton\nwait-node TownCrashQuestion 900\n"
                             "wait 30\ntap-node ConfirmButton\nwait-node GameLayer 900\nwait 30\nhero\n";
  const std::vector<std::string> resumed = runScript(writeScript("resume.txt", resume), 1500, 0, &status);
  ASSERT_EQ(resumed.size(), 1u);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(place(resumed.front()), place(walked.back()));

  // The guide step was shown once: a third launch on the floor has none to tap.
  const std::string again = "wait-node MainScene 900\nwait 30\ntap-node StartButton\nwait-node TownCrashQuestion 900\n"
                            "wait 30\ntap-node ConfirmButton\nwait-node GameLayer 900\nwait 60\n"
                            "tap-node NoviceGuideButton\nwait 2\n";
  (void)runScript(writeScript("again.txt", again), 1500, 0, &status);
  EXPECT_TRUE(exitedWith(status, 1)) << "no guide step after the relaunch: " << status;
}

TEST(InputScriptTest, AMalformedScriptIsRefusedByItsLineAndAMissingNodeFailsTheRun)
{
  const struct {
    const char* text;
    int exitCode;
  } cases[] = {
      {"wait 10\ntap 1\n", 2},            // too few values
      {"swipe 1 2 3 4\n", 2},             // a swipe takes its frames too
      {"wait ten\n", 2},                  // not a number
      {"hop 1 2\n", 2},                   // unknown command
      {"key sideways\n", 2},              // unknown key
      {"tap-node NoSuchNode\nwait 2\n", 1},  // runs, but the node is not there
      {"# only a comment\nwait 2\n", 0},
      {"wait 3000000000\n", 2},          // past any frame count
      {"wait 1000000.5\n", 2},           // frames are whole
      {"wait -1\n", 2},
      {"wait-node MainScene nan\n", 2},
      {"tap inf 3\n", 2},
      {"swipe 1 2 3 4 2.5\n", 2},
      {"press 1 2 3000000000\n", 2},    // a hold is a frame count too
      {"press-cell 1 2 -5\n", 2},
      {"wait 1000000\n", 1},             // the largest count is taken; the run ends unfinished
  };
  for (const auto& c : cases) {
    int status = 0;
    (void)runScript(writeScript("bad.txt", c.text), 20, 0, &status);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.text;
  }
  // A folder is no script.
  int status = 0;
  const std::vector<std::string> printed = runScript(dataDir(), 20, 0, &status);
  EXPECT_TRUE(exitedWith(status, 2)) << status;
}

TEST(InputScriptTest, AFailingStepEndsTheRunAtOnceAndUnfinishedScriptsFail)
{
  const struct {
    const char* text;
    int frames;
    const char* message;  // in stderr
  } cases[] = {
      // Far more frames than the run may take: the failing step must end it.
      {"tap-node NoSuchNode\nwait 100000\n", 100000000, "line 1 (tap-node)"},
      {"wait 2\nwait-node NoSuchNode 5\nwait 100000\n", 100000000, "line 2 (wait-node)"},
      // The frames end while the script still waits.
      {"wait 2\n\n# a comment\nwait 500\nhero\n", 30, "stopped in line 4 (wait)"},
  };
  for (const auto& c : cases) {
    int status = 0;
    (void)runScript(writeScript("stops.txt", c.text), c.frames, 0, &status);
    EXPECT_TRUE(exitedWith(status, 1)) << c.text << " status " << status;
    EXPECT_NE(readFile(errorLog()).find(c.message), std::string::npos) << c.text << readFile(errorLog());
  }
}

// A menu's node covers the screen; a tap on it means its item.
TEST(InputScriptTest, ATapOnAMenuTapsItsItem)
{
  clearDataDir();
  int status = 0;
  (void)runScript(writeScript("menu.txt", "wait-node MainScene 900\nwait 30\ntap-node StartMenu\nwait-node CreateCharacter 60\n"), 450,
                  0, &status);
  EXPECT_TRUE(exitedWith(status, 0)) << status << readFile(errorLog());
}

// A swipe drags the town's ring: one flick to the right turns it from the gate to the crack, whose
// first tap opens the first camp event.
TEST(InputScriptTest, ASwipeTurnsTheTownRing)
{
  clearDataDir();
  const std::string walk =
      "wait-node MainScene 900\ntap-node StartButton\nwait-node CreateCharacter\ntap-node ConfirmButton\n"
      "wait-node BlackTextHint 900\nwait 80\ntap-node BlackTextLayer\nwait-node TownsRootLayer 900\n"
      "wait-node DungeonEntrance 900\nwait 60\nswipe 200 600 320 600 3\nwait 150\ntap 365 600\n"
      "wait-node EventLayer 120\n";
  int status = 0;
  (void)runScript(writeScript("swipe.txt", walk), 1500, 0, &status);
  EXPECT_TRUE(exitedWith(status, 0)) << status << readFile(errorLog());
}

// The README's example block, run as it stands there from a source tree whose build/ is this build,
// walks the hero three cells to the right of the cell a fresh save starts on.
TEST(InputScriptTest, TheReadmeExampleWalksAsItSays)
{
  const std::string readme = readFile(VORN_README);
  const size_t from = readme.find("```sh\ndata=\"$(mktemp -d)\"\n");
  ASSERT_NE(from, std::string::npos) << "the README's example block";
  const size_t blockAt = readme.find('\n', from) + 1;
  const std::string block = readme.substr(blockAt, readme.find("```", blockAt) - blockAt);
  const std::string open = "<<'EOF'\n";
  const size_t scriptAt = block.find(open);
  ASSERT_NE(scriptAt, std::string::npos);
  const size_t scriptEnd = block.find("\nEOF\n", scriptAt);
  ASSERT_NE(scriptEnd, std::string::npos);
  const std::string script = block.substr(scriptAt + open.size(), scriptEnd + 1 - scriptAt - open.size());
  for (const std::string& line : {std::string("build/platform/desktop/vorn "), std::string("VORN_DATA_DIR=\"$data\"")}) {
    EXPECT_NE(block.find(line), std::string::npos) << "the example calls the real program with its own data folder: " << line;
  }

  int status = 0;
  clearDataDir();
  const std::vector<std::string> start =
      runScript(writeScript("start.txt", script.substr(0, script.find("tap-hero")) + "hero\n"), 1500, 1, &status);
  ASSERT_EQ(start.size(), 1u) << readFile(errorLog());
  int floor = 0, x = 0, y = 0;
  ASSERT_EQ(std::sscanf(start.front().c_str(), "vorn: hero floor %d cell %d %d", &floor, &x, &y), 3);

  // A source tree of one folder: build/ is the build the tests run on. The block's mktemp makes its data
  // folder inside this test's, so the picture it saves can be found.
  clearDataDir();
  const std::filesystem::path binary(VORN_BINARY);
  const std::filesystem::path tree = std::filesystem::path(dataDir()) / "tree";
  std::filesystem::create_directories(tree);
  std::filesystem::create_directory_symlink(binary.parent_path().parent_path().parent_path(), tree / "build");
  setenv("TMPDIR", dataDir().c_str(), 1);
  const std::vector<std::string> walked = runProgram("/bin/bash", {"bash", "-euc", block}, tree.string(), 0, &status);
  EXPECT_TRUE(exitedWith(status, 0)) << status << readFile(errorLog());
  // The road of a fresh save into the dungeon finds every file it asks for.
  std::istringstream log(readFile(errorLog()));
  for (std::string line; std::getline(log, line);) {
    for (const char* missing : {"no file found", "not found", "cannot find", "cannot load", "cannot read", "no such"}) {
      EXPECT_EQ(line.find(missing), std::string::npos) << line;
    }
  }
  ASSERT_EQ(walked.size(), 1u) << script;
  EXPECT_EQ(place(walked.front()), "vorn: hero floor " + std::to_string(floor) + " cell " + std::to_string(x + 3) + " " + std::to_string(y));
  EXPECT_NE(readme.find("floor " + std::to_string(floor)), std::string::npos) << "the README names the floor the line prints";
  bool pictured = false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir())) pictured |= entry.path().filename() == "out.png";
  EXPECT_TRUE(pictured) << "the block's screenshot";
}
