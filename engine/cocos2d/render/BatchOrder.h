#pragma once

#include "cocos2d/math/Rect.h"

#include <cstddef>
#include <vector>

NS_CC_BEGIN

class TrianglesCommand;

// Orders queued triangles so that one draw takes more of them: a command moves back to the last
// earlier run of its material when nothing queued between them overlaps it on the screen. What
// overlaps keeps its order, so every pixel gets the same writes in the same order as before.
// A run looks back at most kLookBack runs; a command whose world box is unknown moves nowhere and
// lets nothing pass it. Pieces of one tiling pass one another whatever their boxes.
class BatchOrder {
 public:
  static constexpr size_t kLookBack = 8;

  // Reorders queued in place; returns how many commands moved.
  size_t arrange(std::vector<TrianglesCommand*>& queued);

 private:
  struct Run {
    const TrianglesCommand* material = nullptr;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool blocksAll = false;
    const void* tiling = nullptr;  // every command's, when they share one
    size_t head = 0;  // first and last command of the run, linked through _next
    size_t tail = 0;
  };

  std::vector<Run> _runs;
  std::vector<size_t> _next;
  std::vector<TrianglesCommand*> _commands;
};

NS_CC_END
