#pragma once

#include "data/Tree.h"

#include <string>

// Masks forbidden words with asterisks. The words come from "key_words2.txt" in the writable
// folder, read once when the filter is first asked for.
class Filter : public Tree {
 public:
  static Filter* getInstance();

  // Reads the words of a file of the writable folder, separated by ',', tab, line feed or
  // carriage return (a byte 0xFF ends the list). A missing file leaves the filter inactive.
  void load(const std::string& fileName);
  // Replaces each forbidden word in the UTF-8 text with one '*' per UTF-16 code unit: at every
  // position, on the text as masked so far, the longest word starting there. Unchanged while no
  // word list was read.
  void filter(std::string& text);

  bool isLoaded() const { return loaded; }

 private:
  static constexpr size_t kMaxWordBytes = 511;

  bool loaded = false;
};
