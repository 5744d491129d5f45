#include "net/AVEquipment.h"

const std::vector<std::string>& AVEquipment::storedKeys()
{
  static const std::vector<std::string> keys{"type",         "gameId",          "haveId", "rarity",
                                             "reformedCount", "strengthenLevel", "goldened", "reformedAttrIndex",
                                             "key1",         "key2",            "key3",   "key4",
                                             "value1",       "value2",          "value3", "value4"};
  return keys;
}

void AVEquipment::reset()
{
  for (const std::string& key : storedKeys()) remove(key);
}
