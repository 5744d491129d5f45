#pragma once

#include <functional>

// Numbered sounds ("<n>.mp3") through the audio engine, respecting the player's sound switches.
class SoundController {
 public:
  // The audio id, or -1 when sound effects are off or the file cannot play.
  static int PlaySoundWithType(int sound);
  static int PlaySoundWithTypeLoop(int sound);
  static void StopSoundWithSoundId(int audioId);
  // Stops every sound, music included.
  static void StopBGM();
  static void setBgVolume(float volume);
  static void PauseBGM();
  static void ResumeBGM();
  // The track the music-record manager plays; -1 when none.
  static void setMusicTrack(int audioId);
  static int getMusicTrack();
  // Kept for their callers (a boss's phases, the sound switch, the start screen): effects are
  // switched by the game state's sound flag alone, so these change nothing.
  static void setEffectVolume(float /*volume*/) {}
  static void StopEFFECT() {}
  static void OpenEFFECT() {}
  // Told of every numbered sound asked for, heard or not (the switches still decide that);
  // an empty function clears it.
  static void setRequestListener(std::function<void(int sound)> listener);
  // Told of every numbered sound asked for as a loop.
  static void setLoopRequestListener(std::function<void(int sound)> listener);

 private:
  static int play(int sound, bool loop);
};
