#pragma once

#include <map>
#include <string>
#include <vector>

// Names shared by the whole game: application notices, floor event bus events, files.
inline const std::string AppDidEnterBackground = "AppDidEnterBackground";
inline const std::string AppDidEnterForeground = "AppDidEnterForeground";
inline const std::string MapUpdate = "MapUpdate";
inline const std::string TileOccupyUpdate = "TileOccupyUpdate";
inline const std::string AtlasMapUpdate = "AtlasMapUpdate";
inline const std::string kMoreGameFileName = "moregame.plist";

inline const std::string kSaveDatabaseName = "VornMaster.db";
inline const std::string kTempDatabaseName = "VornMaster_temp.db";
inline const std::string kArchivePointName = "Archive_Point_" + kTempDatabaseName;

// Sprite prefixes of the back-room decorations, by decoration type.
inline const std::map<int, std::string> DecorationSpritePrefixes = {
    {100001, "backroom_fireplace_"}, {100002, "backroom_bookrack_"}, {100003, "backroom_bed_"},
    {100004, "backroom_desk_"},      {200001, "backroom-carpet-"},
};

// Map object ids by tile type.
inline const std::map<int, std::vector<int>> TileTypeObjectIds = {
    {1, {10001, 10002, 10003, 10004, 10005}},
    {0, {10006, 10007}},
};

inline const std::string subDrama = "subDrama";
inline const std::string mainDrama = "mainDrama";
inline const std::string backRoom = "backRoom";
inline const std::string goldenTouch = "goldenTouch";
