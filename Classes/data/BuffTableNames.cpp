/*
 * Maps a buff id to its plist through disjoint, inclusive ranges.
 */
#include "data/BuffTableNames.h"

namespace bufftables {

const char* tableForBuffId(int id)
{
  if (id >= 5910021 && id <= 5940000) return kSecondTable;
  if (id > 5940000 && id <= 5940540) return kThirdTable;
  // Id 5940540 still reads the third table, 5940541 this one.
  if (id > 5940540 && id <= 5942000) return kFourthTable;
  if (id >= 6000001 && id <= 6002012) return kMonsterTable;
  return kMainTable;
}

}  // namespace bufftables
