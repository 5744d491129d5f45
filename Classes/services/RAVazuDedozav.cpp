/*
 * Keeps the community wrapper's one instance and answers score look-ups from memory alone.
 */
#include "services/RAVazuDedozav.h"

const std::vector<int>& RAVazuDedozav::leaderboardTypes()
{
  static const std::vector<int> types{10000, 10001, 10002, 10003, 20000, 20001};
  return types;
}

RAVazuDedozav* RAVazuDedozav::getInstance()
{
  static RAVazuDedozav* wrapper = new RAVazuDedozav();
  return wrapper;
}

void RAVazuDedozav::clearCallback()
{
  _callback = nullptr;
  _counter = 0;
}

int RAVazuDedozav::lastReportedScore(int leaderboardId) const
{
  // Uses find rather than operator[], so asking about an unreported board adds no entry.
  const auto found = _lastScores.find(leaderboardId);
  return found == _lastScores.end() ? -1 : found->second;
}
