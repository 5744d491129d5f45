#pragma once

#include <string>

// A music record: a record of the catalogue, or the record chosen for one scene kind (then `id`
// is the scene kind and `isUnlock` tells whether the record was found in the catalogue).
struct RecordData {
  int id = 1;
  std::string resource = "0";
  std::string configKey = "0";
  std::string name = "0";
  std::string image;
  std::string scenes = "1;2;3;4;5;6;7";
  bool isUnlock = false;
  std::string des;
};
