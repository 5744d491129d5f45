/*
 * Keeps scores and rankings per board, where a board without an entry reads as 0 and reading adds
 * no entry.
 */
#include "hero/GamePlayer.h"

#include "cocos2d/base/Macros.h"

#include <new>

GamePlayer* GamePlayer::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) GamePlayer(), [](GamePlayer* player) { return player->init(); });
}

int GamePlayer::getScore(int board) const
{
  const auto found = _scores.find(board);
  return found == _scores.end() ? 0 : found->second;
}

void GamePlayer::setScore(int board, int value)
{
  // A new board starts at 0, and the reference lets mark work on the stored value itself.
  int& stored = _scores.try_emplace(board, 0).first->second;
  mark(stored, value);
}

int GamePlayer::getRanking(int board) const
{
  const auto found = _rankings.find(board);
  return found == _rankings.end() ? 0 : found->second;
}
