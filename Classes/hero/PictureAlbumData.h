#pragma once

#include <string>
#include <vector>

// One seal of an album entry's chain: reachable once `stage` figures are owned.
struct paSeal {
  int sealId = 0;
  int stage = 0;
  int albumId = 0;
};

// One album entry as the last build saw it: its figures, how many are owned, its seals, the
// current (last unlocked) and the reachable seal, and the current seal's buff.
struct PictureAlbumData {
  int id = 0;
  std::string name;
  std::string resource;
  std::string collectionUnit;
  std::string coordinate;
  int unlockedSealId = 0;
  int reachableSealId = 0;
  int collectedCount = 0;
  int totalCount = 0;
  std::vector<paSeal> seals;
  int buffId = 0;
};
