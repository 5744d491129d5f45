#pragma once

#include "app/PlayVideoFinishCallback.h"

#include <string>

// The game side of the video bridge. This build has no movie player: a play request is logged
// and reported as finished on the next frame, so callers go on as after a real video.
class VideoPlayManager {
 public:
  static VideoPlayManager* getInstance();

  void playVideo(const std::string& fileName, PlayVideoFinishCallback* listener);
  void onVideoFinished();
  bool isPlaying() const { return _playing; }
  void setFinishListener(PlayVideoFinishCallback* listener) { _listener = listener; }

 private:
  VideoPlayManager() = default;

  bool _playing = false;
  PlayVideoFinishCallback* _listener = nullptr;
};

// Resumes a paused game video; nothing to resume without a movie player.
void iosResumeVideo();
