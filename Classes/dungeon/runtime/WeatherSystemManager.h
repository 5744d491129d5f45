#pragma once

#include "cocos2d/scene/Node.h"

#include <functional>

// The time of day: a 3,600-second cycle of six weathers of 600 seconds, the last two night. The
// cycle time survives restarts in one user setting, written on each change of weather, at the
// wrap-around and at least every 60 seconds. Each change is announced as "WEATHER_CHANGE".
class WeatherSystemManager : public cocos2d::Node {
 public:
  static constexpr const char* kChangeEvent = "WEATHER_CHANGE";
  static constexpr float kCycleSeconds = 3600;
  static constexpr float kWeatherSeconds = 600;
  static constexpr float kSaveSeconds = 60;
  static constexpr int kWeathers = 6;

  static WeatherSystemManager* getInstance();

  // Driven by the game's one per-frame tick.
  void updateTime(float dt);
  bool isNight();
  void setWeather(int weather);
  void saveCurrentHour();
  int getWeather() const { return _weather; }
  float getCurrentHour() const { return _currentHour; }
  // Called once a second of ticks while the dungeon has a hero (the hero's night check).
  void setSecondHook(std::function<void()> hook) { _secondHook = std::move(hook); }
  // Reads the stored cycle time again, as a fresh start does (tests).
  void reload();

 private:
  WeatherSystemManager();

  int _weather = 1;
  bool _isNight = false;
  float _secondTimer = 0;
  float _saveTimer = 0;
  float _currentHour = 0;
  std::function<void()> _secondHook;
};
