/*
 * Sorts the queue into runs of one material in a single pass, then writes it back run by run. Each
 * command searches from the newest run backwards until it finds its material, meets a run it may
 * not pass or reaches the look-back limit; without a match it opens a new run. Commands in a run
 * are chained by index through _next, so joining shifts nothing.
 */
#include "cocos2d/render/BatchOrder.h"

#include "cocos2d/render/TrianglesCommand.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

}  // namespace

size_t BatchOrder::arrange(std::vector<TrianglesCommand*>& queued)
{
  // A move needs another command lying between two of one material.
  if (queued.size() < 3) {
    return 0;
  }
  _runs.clear();
  _commands.assign(queued.begin(), queued.end());
  _next.assign(queued.size(), kNone);
  size_t moved = 0;
  for (size_t i = 0; i < _commands.size(); ++i) {
    const TrianglesCommand& command = *_commands[i];
    const Rect& box = command.getWorldBounds();
    const float minX = box.origin.x, minY = box.origin.y;
    const float maxX = minX + box.size.width, maxY = minY + box.size.height;
    // NaN bounds fail every comparison: such a command is taken as overlapping everything.
    const bool unknown = !(box.size.width >= 0 && box.size.height >= 0) || std::isnan(minX) || std::isnan(minY);
    const void* tiling = command.getTiling();
    size_t target = kNone;
    const size_t stop = _runs.size() > kLookBack ? _runs.size() - kLookBack : 0;
    for (size_t j = _runs.size(); j-- > stop;) {
      const Run& run = _runs[j];
      if (run.material->hasSameMaterial(command)) {
        target = j;
        break;
      }
      if (tiling && run.tiling == tiling && !unknown && !run.blocksAll) {
        continue;
      }
      // Touching counts as overlapping.
      if (unknown || run.blocksAll || (minX <= run.maxX && run.minX <= maxX && minY <= run.maxY && run.minY <= maxY)) {
        break;
      }
    }
    if (target == kNone) {
      _runs.push_back({&command, minX, minY, maxX, maxY, unknown, tiling, i, i});
      continue;
    }
    Run& run = _runs[target];
    // Joining the newest run passes nothing and is not counted. For materials A, B, A the third
    // joins run 0 of 2, counts as one move, and the result is A, A, B.
    moved += target + 1 < _runs.size() ? 1 : 0;
    _next[run.tail] = i;
    run.tail = i;
    run.minX = std::min(run.minX, minX);
    run.minY = std::min(run.minY, minY);
    run.maxX = std::max(run.maxX, maxX);
    run.maxY = std::max(run.maxY, maxY);
    // One command with unknown bounds makes the whole run impassable from then on.
    run.blocksAll = run.blocksAll || unknown;
    run.tiling = run.tiling == tiling ? tiling : nullptr;
  }
  if (moved == 0) {
    return 0;
  }
  size_t out = 0;
  for (const Run& run : _runs) {
    for (size_t k = run.head; k != kNone; k = _next[k]) {
      queued[out++] = _commands[k];
    }
  }
  return moved;
}

NS_CC_END
