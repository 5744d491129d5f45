/*
 * Reads a text script of input commands and plays it against the running game, one tick at a time.
 * load checks each line's command, value count and numbers first, so the playing code can index a
 * step's values directly. tick starts the next step or continues the current one: start does the
 * first frame, runFrame the later ones, and both return true when the step is done. A step that
 * cannot act goes through fail, which stops the script and ends the run.
 */
#include "InputScript.h"

#include "actors/Hero.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "state/GameController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/menu/Menu.h"
#include "cocos2d/menu/MenuItem.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/InputInjection.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <sys/stat.h>
#include <functional>
#include <map>
#include <sstream>

namespace {

using cocos2d::testing::TouchPhase;

// Ticks a wait-node step allows when the script gives no count.
constexpr int kDefaultNodeWait = 600;

// Values each command takes: numbers, then whether a name follows (and whether a count may end it).
struct Shape {
  int numbers = 0;
  bool named = false;
  bool optionalCount = false;
};

const std::map<std::string, Shape>& shapes()
{
  static const std::map<std::string, Shape> table = {
      {"wait", {1, false, false}},      {"tap", {2, false, false}},      {"tap-cell", {2, false, false}},
      {"tap-hero", {2, false, false}},
      {"tap-node", {0, true, false}},   {"press", {3, false, false}},    {"press-cell", {3, false, false}},
      {"key", {0, true, false}},        {"wait-node", {0, true, true}},  {"hero", {0, false, false}},
      {"swipe", {5, false, false}},
  };
  return table;
}

const std::map<std::string, cocos2d::EventKeyboard::KeyCode>& keys()
{
  using Code = cocos2d::EventKeyboard::KeyCode;
  static const std::map<std::string, Code> table = {
      {"back", Code::KEY_BACK}, {"enter", Code::KEY_ENTER}, {"space", Code::KEY_SPACE}, {"escape", Code::KEY_ESCAPE}};
  return table;
}

// A finite number, nothing around it.
bool parseNumber(const std::string& text, float& value)
{
  // strtof stops at the first character it cannot use, so "12px" is refused by the end check. It
  // also accepts "inf" and "nan", and turns an overflow into infinity; isfinite refuses those.
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && std::isfinite(value);
}

// Frame counts (wait, wait-node, swipe) are whole numbers a frame counter holds.
constexpr float kMaxFrames = 1000000.0f;

// A float holds whole numbers exactly well past this limit, so the later casts to int lose
// nothing.
bool isFrameCount(float value) { return value >= 0 && value <= kMaxFrames && value == std::floor(value); }

// Depth first, a parent before its children: with duplicate names the first one met wins.
// Visibility is not considered, so a hidden node is found too.
cocos2d::Node* findNode(cocos2d::Node* node, const std::string& name)
{
  if (!node) return nullptr;
  if (node->getName() == name) return node;
  for (cocos2d::Node* child : node->getChildren()) {
    if (cocos2d::Node* found = findNode(child, name)) return found;
  }
  return nullptr;
}

// A menu covers the screen: its first item that takes taps is what a tap on it means.
cocos2d::Node* tapTarget(cocos2d::Node* node)
{
  // A null node also leaves here, since dynamic_cast of null gives null; resolvePoint relies on
  // that to report a missing name.
  if (!dynamic_cast<cocos2d::Menu*>(node)) return node;
  for (cocos2d::Node* child : node->getChildren()) {
    auto* item = dynamic_cast<cocos2d::MenuItem*>(child);
    if (item && item->isVisible() && item->isEnabled()) return item;
  }
  // Without a usable item among its direct children, the menu itself is the target.
  return node;
}

cocos2d::GLView* view() { return cocos2d::Director::getInstance()->getOpenGLView(); }

}  // namespace

bool InputScript::load(const std::string& path, std::string& error)
{
  struct stat info {};
  // A directory may open as a stream and then read as an empty script, so it is refused here. A
  // path that does not exist passes this test and gets the read error below.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error = "the input script '" + path + "' is not a file";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the input script '" + path + "'";
    return false;
  }
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    // Blank and comment lines count too, so reported numbers match the file as an editor shows it.
    ++line;
    // A '#' starts a comment anywhere in the line, even inside a word, so a node name containing
    // one cannot be written.
    const size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    if (parts.empty()) continue;
    const std::string where = "input script line " + std::to_string(line) + ": ";
    const auto shape = shapes().find(parts[0]);
    if (shape == shapes().end()) {
      error = where + "unknown command '" + parts[0] + "'";
      return false;
    }
    Step step;
    step.command = parts[0];
    step.line = line;
    const Shape& s = shape->second;
    // The command word counts as one part. "swipe 0 0 100 0 10" needs 1 + 5 = 6 parts; "wait-node
    // shop" needs 2, and its optional count makes 3 acceptable as well.
    const size_t expected = 1 + static_cast<size_t>(s.numbers) + (s.named ? 1 : 0);
    const bool sized = parts.size() == expected || (s.optionalCount && parts.size() == expected + 1);
    if (!sized) {
      error = where + "wrong number of values for '" + parts[0] + "'";
      return false;
    }
    size_t at = 1;
    // The name is a single word, because the line was split at white space.
    if (s.named) step.name = parts[at++];
    for (; at < parts.size(); ++at) {
      float value = 0;
      if (!parseNumber(parts[at], value)) {
        error = where + "'" + parts[at] + "' is not a number";
        return false;
      }
      step.numbers.push_back(value);
    }
    // These commands have their frame count as the last value, which is why checking the back of
    // the list is enough. A wait-node without a count has no numbers and skips the check.
    const bool counted = step.command == "wait" || step.command == "wait-node" || step.command == "swipe" ||
                         step.command == "press" || step.command == "press-cell";
    if (counted && !step.numbers.empty() && !isFrameCount(step.numbers.back())) {
      error = where + "'" + parts.back() + "' is not a frame count from 0 to " + std::to_string(int(kMaxFrames));
      return false;
    }
    // Refused at load, so the lookup with at() in start cannot throw.
    if (step.command == "key" && !keys().count(step.name)) {
      error = where + "unknown key '" + step.name + "'";
      return false;
    }
    _steps.push_back(step);
  }
  return true;
}

void InputScript::fail(const Step& step, const std::string& why)
{
  std::fprintf(stderr, "vorn: input script line %d (%s): %s\n", step.line, step.command.c_str(), why.c_str());
  _failed = true;
  // The run ends with the step that could not act.
  cocos2d::Director::getInstance()->end();
}

std::string InputScript::describeStop() const
{
  if (isFinished()) return "finished";
  if (_next == 0) return "stopped before line " + std::to_string(_steps.front().line) + " (" + _steps.front().command + ")";
  // _next already points past the step last started, so that step is one back; _running tells
  // whether it was still under way.
  const Step& step = _steps[_next - 1];
  return std::string(_running ? "stopped in" : "stopped after") + " line " + std::to_string(step.line) + " (" + step.command + ")";
}

bool InputScript::resolvePoint(const Step& step, cocos2d::Vec2& point)
{
  if (step.command == "tap" || step.command == "press" || step.command == "swipe") {
    point = cocos2d::Vec2(step.numbers[0], step.numbers[1]);
    return true;
  }
  if (step.command == "tap-cell" || step.command == "press-cell" || step.command == "tap-hero") {
    GameLayer* layer = GameLayer::getInstance();
    Hero* hero = GameLogic::getInstance()->getHero();
    if (!layer || !layer->getUiLayer() || !hero) {
      fail(step, "no dungeon floor is shown");
      return false;
    }
    cocos2d::Vec2 cell(step.numbers[0], step.numbers[1]);
    // For tap-hero the values are an offset from the hero's cell: with the hero at (5, 7),
    // "tap-hero 1 0" taps cell (6, 7).
    if (step.command == "tap-hero") cell += hero->getVec();
    point = layer->getUiLayer()->cellToScreen(cell);
    return true;
  }
  cocos2d::Node* node = tapTarget(findNode(cocos2d::Director::getInstance()->getRunningScene(), step.name));
  if (!node) {
    fail(step, "no node named '" + step.name + "'");
    return false;
  }
  const cocos2d::Size size = node->getContentSize();
  // The centre is taken in the node's own space and then converted, so the positions of its
  // parents count.
  point = node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
  return true;
}

// True when the step is done with its first frame.
bool InputScript::start(const Step& step)
{
  // runFrame counts from here, so a value left by the previous step would shorten this one.
  _frame = 0;
  const std::string& c = step.command;
  if (c == "key") {
    cocos2d::testing::injectKey(keys().at(step.name));
    return true;
  }
  if (c == "hero") {
    Hero* hero = GameLogic::getInstance()->getHero();
    if (!hero || !GameLayer::getInstance()) {
      fail(step, "no dungeon hero");
      return true;
    }
    std::printf("vorn: hero floor %d cell %d %d status %d\n", GameController::getInstance()->getCurrentFloor(),
                static_cast<int>(hero->getVec().x), static_cast<int>(hero->getVec().y), hero->getHeroStatus());
    // Flushed at once, so a program reading the output through a pipe gets the line while the game
    // is still running.
    std::fflush(stdout);
    return true;
  }
  if (c == "wait" || c == "wait-node") return runFrame(step);
  // fail has already stopped the script, so the step reports itself done and no touch goes down.
  if (!resolvePoint(step, _point)) return true;
  cocos2d::testing::injectTouch(view(), TouchPhase::Down, _point);
  return false;
}

// True when the step is done after this frame.
bool InputScript::runFrame(const Step& step)
{
  const std::string& c = step.command;
  // The count is compared before it is raised: "wait 0" ends on its first tick, "wait 2" on its
  // third.
  if (c == "wait") return _frame++ >= static_cast<int>(step.numbers[0]);
  if (c == "wait-node") {
    // The node is looked for before the limit is tested, so even a count of 0 gets one look.
    if (findNode(cocos2d::Director::getInstance()->getRunningScene(), step.name)) return true;
    const int limit = step.numbers.empty() ? kDefaultNodeWait : static_cast<int>(step.numbers[0]);
    if (_frame++ >= limit) {
      fail(step, "no node named '" + step.name + "' after " + std::to_string(limit) + " frames");
      return true;
    }
    return false;
  }
  if (c == "swipe") {
    // From the first point to the second in equal moves, lifted at the second.
    const int frames = std::max(1, static_cast<int>(step.numbers[4]));
    const float t = static_cast<float>(std::min(++_frame, frames)) / static_cast<float>(frames);
    const cocos2d::Vec2 from(step.numbers[0], step.numbers[1]);
    const cocos2d::Vec2 to(step.numbers[2], step.numbers[3]);
    cocos2d::testing::injectTouch(view(), TouchPhase::Move, from + (to - from) * t);
    if (_frame < frames) return false;
    cocos2d::testing::injectTouch(view(), TouchPhase::Up, to);
    return true;
  }
  // Ticks between touch down and lift. "press 10 20 3" lifts on the third tick after the touch; a
  // tap, or a press of 0, lifts on the next one. The lift uses the point resolved at the start,
  // even if the node has moved since.
  const int hold = (c == "press" || c == "press-cell") ? static_cast<int>(step.numbers[2]) : 1;
  if (++_frame < hold) return false;
  cocos2d::testing::injectTouch(view(), TouchPhase::Up, _point);
  return true;
}

void InputScript::tick()
{
  if (_failed) return;
  if (_running) {
    // _next was advanced when this step started, so the running step is the one before it.
    _running = !runFrame(_steps[_next - 1]);
    return;
  }
  if (_next >= _steps.size()) return;
  // One step starts per tick at most: even a step done at once, such as key, leaves the following
  // one to the next tick.
  const Step& step = _steps[_next++];
  _running = !start(step);
}
