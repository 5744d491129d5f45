#pragma once

// What the tavern stage asks of the song venue: whether a song names the default race (id 100)
// among its performers, and whether the current song has run out. The song venue installs its
// answers; until then no song is being performed.
class StageSongs {
 public:
  virtual ~StageSongs() = default;
  virtual bool hasSongWithCode100() const { return false; }
  virtual bool isCurrentSongOver() const { return true; }
};
