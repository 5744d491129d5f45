#pragma once

// Questions about the device screen.
class SharedApi {
 public:
  // True for the 768 x 1024 and 1536 x 2048 tablet frames.
  static bool IsIPad();
};
