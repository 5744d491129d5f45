#pragma once

#include <functional>

// Ends the game at the player's word (a refused consent, a confirmed blocking notice): the
// director ends and the process exits with status 0. Tests put their own handler in place.
class GameExit {
 public:
  static void end();
  // An empty handler puts the real one back.
  static void setHandler(std::function<void()> handler);
};
