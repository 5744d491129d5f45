#pragma once

#include "app/PlayVideoFinishCallback.h"

#include <string>

namespace cocos2d {
class Node;
namespace experimental::ui {
class VideoPlayer;
}
}  // namespace cocos2d

// The game side of the video bridge: plays one full-screen movie at a time over a parent node
// (the running scene when none is given) and tells the finish listener when it ends, by itself,
// cancelled, or because the file cannot be played.
class VideoPlayManager {
 public:
  static VideoPlayManager* getInstance();

  // Plays a movie of the resources to its end (there is no skip). False, and the listener is not kept, when a
  // movie is already playing or there is nowhere to show it.
  [[nodiscard]] bool playVideo(const std::string& fileName, PlayVideoFinishCallback* listener,
                               cocos2d::Node* parent = nullptr, int zOrder = 0);
  void onVideoFinished();
  // The movie to play for a file name: a copy in the user's caches folder, else in its subfolder named
  // after the game's identifier, else the resource of that name.
  static std::string findMovieFile(const std::string& fileName);
  // A new launch: a movie whose scene was dropped before it ever ran is forgotten.
  void forgetForNewLaunch();
  bool isPlaying() const { return _playing; }
  void setFinishListener(PlayVideoFinishCallback* listener) { _listener = listener; }
  cocos2d::experimental::ui::VideoPlayer* getPlayer() const { return _player; }

 private:
  VideoPlayManager() = default;

  bool _playing = false;
  PlayVideoFinishCallback* _listener = nullptr;
  cocos2d::experimental::ui::VideoPlayer* _player = nullptr;
};

// Resumes a paused game video.
void iosResumeVideo();
