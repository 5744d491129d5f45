#pragma once

#include "data/ValueLookup.h"

#include <algorithm>
#include <string>
#include <vector>

// Settings texts of decimal ids joined by a separator ("12_15_40", "7;9"); empty pieces do not count.
namespace IdList {

inline bool has(const std::string& stored, int id, char separator)
{
  const std::vector<std::string> pieces = ValueLookup::fields(stored, separator);
  return std::find(pieces.begin(), pieces.end(), std::to_string(id)) != pieces.end();
}

// The text with the id appended once; a text without pieces becomes the id alone.
inline std::string with(const std::string& stored, int id, char separator)
{
  if (ValueLookup::fields(stored, separator).empty()) return std::to_string(id);
  if (has(stored, id, separator)) return stored;
  return stored + separator + std::to_string(id);
}

}  // namespace IdList
