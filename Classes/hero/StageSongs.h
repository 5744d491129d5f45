#pragma once

// What the tavern stage asks of the song venue: whether a song names the default race (id 100)
// among its performers, and whether the current song has run out.
class StageSongs {
 public:
  virtual ~StageSongs() = default;
  virtual bool hasSongWithCode100() const = 0;
  virtual bool isCurrentSongOver() const = 0;
};

// The song venue does not exist yet: no song runs. Says so in the log once.
class NoSongVenue : public StageSongs {
 public:
  bool hasSongWithCode100() const override;
  bool isCurrentSongOver() const override;

 private:
  void sayNotAvailable() const;
  mutable bool _said = false;
};
