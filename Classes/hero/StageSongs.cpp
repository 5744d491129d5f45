/*
 * Stands in for a venue without songs: fixed answers, plus one log line per object, however often
 * asked.
 */
#include "hero/StageSongs.h"

#include "cocos2d/base/Log.h"

void NoSongVenue::sayNotAvailable() const
{
  if (_said) return;
  _said = true;
  cocos2d::log("song venue: not available yet, no song runs");
}

bool NoSongVenue::hasSongWithCode100() const
{
  sayNotAvailable();
  return false;
}

bool NoSongVenue::isCurrentSongOver() const
{
  sayNotAvailable();
  return true;
}
