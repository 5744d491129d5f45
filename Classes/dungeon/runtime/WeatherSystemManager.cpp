/*
 * Advances a looping day clock from the frame tick and derives the weather from it; a change found
 * there is announced and saved. The clock is the state that lasts: reload starts at weather 1, and
 * the first updateTime catches up from the stored time.
 */
#include "dungeon/runtime/WeatherSystemManager.h"

#include "data/DataController.h"
#include "dungeon/runtime/GameLogic.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"

WeatherSystemManager* WeatherSystemManager::getInstance()
{
  static WeatherSystemManager* instance = [] {
    auto* manager = new WeatherSystemManager();
    manager->retain();
    return manager;
  }();
  return instance;
}

WeatherSystemManager::WeatherSystemManager()
{
  reload();
}

void WeatherSystemManager::reload()
{
  _weather = 1;
  _isNight = false;
  _secondTimer = 0;
  _saveTimer = 0;
  _currentHour = DataController::getRaceCurrentHour();
}

void WeatherSystemManager::updateTime(float dt)
{
  _saveTimer += dt;
  _currentHour += dt;
  _secondTimer += dt;
  // At 1,500 seconds this gives 2 + 1 = 3. At exactly 3,600 it gives 7, which the bound below
  // rejects; the wrap-around needs more than 3,600 and then starts again at weather 1.
  const int weather = static_cast<int>(_currentHour / kWeatherSeconds) + 1;
  if (weather <= kWeathers && weather != _weather) {
    setWeather(weather);
    saveCurrentHour();
  }
  if (_currentHour > kCycleSeconds) {
    _currentHour = 0;
    _saveTimer = 0;
    setWeather(1);
    saveCurrentHour();
  }
  if (_saveTimer > kSaveSeconds) {
    _saveTimer = 0;
    saveCurrentHour();
  }
  if (_secondTimer > 1) {
    _secondTimer = 0;
    if (_secondHook && GameLogic::getInstance()->getHero()) {
      _secondHook();
    }
  }
}

bool WeatherSystemManager::isNight()
{
  _isNight = _weather == 5 || _weather == 6;
  return _isNight;
}

void WeatherSystemManager::setWeather(int weather)
{
  _weather = weather;
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kChangeEvent);
}

void WeatherSystemManager::saveCurrentHour()
{
  DataController::setRaceCurrentHour(_currentHour);
}
