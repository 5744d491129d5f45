/*
 * Keeps one shared handler that end calls in place of stopping the process, so with one set end
 * returns to its caller.
 */
#include "ui/GameExit.h"

#include "cocos2d/base/Director.h"

#include <cstdlib>

namespace {

std::function<void()>& handler()
{
  static std::function<void()> shared;
  return shared;
}

}  // namespace

void GameExit::end()
{
  if (handler()) {
    handler()();
    return;
  }
  cocos2d::Director::getInstance()->end();
  std::exit(0);
}

void GameExit::setHandler(std::function<void()> replacement)
{
  handler() = std::move(replacement);
}
