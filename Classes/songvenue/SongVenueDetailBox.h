#pragma once

#include "cocos2d.h"

struct SongVenueData;

// The right-hand panel of the song venue: the selected song's name, how long it is performed, the
// lines of its bonus condition and its awards, with the buttons to choose its performers and help.
class SongVenueDetailBox : public cocos2d::Node {
 public:
  static constexpr int kHelpType = 29;
  static constexpr int kScreenZOrder = 999;

  static SongVenueDetailBox* create(SongVenueData* song);
  ~SongVenueDetailBox() override;
  // Replaces the whole content; none leaves the empty banner.
  void updateView(SongVenueData* song);
  SongVenueData* song() const { return _song; }

 private:
  SongVenueDetailBox();
  bool init(SongVenueData* song);
  void onSelectSong();

  cocos2d::Sprite* _banner = nullptr;
  SongVenueData* _song = nullptr;
};
