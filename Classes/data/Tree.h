#pragma once

#include <map>
#include <string>

// One node of the word tree: the code unit that leads here and the continuations.
struct TreeNode {
  bool isEnd = false;
  char16_t character = 0;
  std::map<char16_t, TreeNode> children;
};

// A character tree of words over UTF-16 code units.
class Tree {
 public:
  // Adds a UTF-8 word; a word that is not valid UTF-8 is skipped.
  void insert(const std::string& word);
  // The node where the longest word of the tree that starts `text` at `start` ends, or null.
  // matchLength holds that word's length in code units (0 without a match).
  const TreeNode* find(const std::u16string& text, size_t start = 0);

  int matchLength = 0;

 protected:
  TreeNode root;
};
