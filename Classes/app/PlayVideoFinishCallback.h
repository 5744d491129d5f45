#pragma once

// Told when a video played through the video bridge has finished.
class PlayVideoFinishCallback {
 public:
  virtual ~PlayVideoFinishCallback() = default;
  virtual void onPlayVideoFinished() {}
};
