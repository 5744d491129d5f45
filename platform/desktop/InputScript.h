#pragma once

#include "cocos2d/math/Vec2.h"

#include <string>
#include <vector>

// A small script of player input for the game binary, one command a line ('#' starts a comment):
//   wait N               N frames
//   tap X Y              a tap at a design point (down, one frame, up)
//   tap-cell X Y         a tap on a cell of the dungeon's map
//   tap-hero DX DY       a tap on the cell DX, DY away from the dungeon hero's cell
//   tap-node NAME        a tap on the centre of the named node of the running scene (of a menu: its first item)
//   press X Y N          a touch held N frames at a design point
//   press-cell X Y N     a touch held N frames on a dungeon cell
//   key NAME             back, enter, space or escape, pressed and released
//   wait-node NAME [N]   frames until the named node is in the scene (at most N, default 600)
//   hero                 prints the dungeon hero's floor, cell and status to stdout
// Input goes through the engine's injection, as a test driver sends it.
class InputScript {
 public:
  struct Step {
    std::string command;
    std::vector<float> numbers;
    std::string name;
    int line = 0;
  };

  // False with a message naming the line when a command or its values are wrong.
  [[nodiscard]] bool load(const std::string& path, std::string& error);
  // Called once a frame: runs the current step, or the next one when it is done.
  void tick();
  bool isFinished() const { return _next >= _steps.size() && !_running; }
  // A step that could not act (a missing node, no dungeon for a cell, a wait that ran out); the
  // failing step ends the run.
  bool hasFailed() const { return _failed; }
  // Where the script is, for a run whose frames ran out before it finished.
  std::string describeStop() const;

 private:
  bool start(const Step& step);
  bool runFrame(const Step& step);
  void fail(const Step& step, const std::string& why);
  bool resolvePoint(const Step& step, cocos2d::Vec2& point);

  std::vector<Step> _steps;
  size_t _next = 0;
  bool _running = false;
  int _frame = 0;
  cocos2d::Vec2 _point;
  bool _failed = false;
};
