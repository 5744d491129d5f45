#pragma once

#include <string>
#include <vector>

// The rune-block texts (shapes, colours, boards, id lists) split at one separator; empty pieces are dropped.
namespace runetext {

std::vector<std::string> split(const std::string& text, char separator);
// The pieces as integers (atoi), empty pieces dropped.
std::vector<int> splitInts(const std::string& text, char separator);

}  // namespace runetext
