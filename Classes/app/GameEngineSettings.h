#pragma once

#include "cocos2d/app/EngineSettings.h"

// The game's settings for the engine: its data folder "vorn" and the VORN_* environment variables.
// Every program of the project applies them first thing in main.
inline cocos2d::EngineSettings gameEngineSettings()
{
  cocos2d::EngineSettings settings;
  settings.dataFolderName = "vorn";
  settings.environmentPrefix = "VORN_";
  return settings;
}

inline void applyGameEngineSettings() { cocos2d::EngineSettings::set(gameEngineSettings()); }
