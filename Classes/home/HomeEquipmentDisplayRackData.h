#pragma once

#include <map>
#include <string>

// One rack of "villaShow.plist" as the display places fill it.
struct HomeEquipmentDisplayRackData {
  bool isShow = false;
  bool hasEquipment = false;
  bool canPlace = false;
  std::string showAttribute;  // buff ids (";") while every piece is displayed
  std::map<int, int> equipMap;  // piece goods id -> have id of the displayed goods, 0 when none
  std::string name;
  std::string attributeDes;
  int id = 0;
};
