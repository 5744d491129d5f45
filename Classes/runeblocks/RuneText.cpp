/*
 * Cuts a text at a separator in one pass and can turn the pieces into integers.
 */
#include "runeblocks/RuneText.h"

#include <cstdlib>

namespace runetext {

std::vector<std::string> split(const std::string& text, char separator)
{
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == separator) {
      // Positions close up over a dropped piece: "1,,2" split at commas gives 1 and 2.
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

std::vector<int> splitInts(const std::string& text, char separator)
{
  std::vector<int> values;
  for (const std::string& piece : split(text, separator)) values.push_back(std::atoi(piece.c_str()));
  return values;
}

}  // namespace runetext
