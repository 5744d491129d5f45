#include "data/Tree.h"

#include "cocos2d/base/StringUtils.h"

void Tree::insert(const std::string& word)
{
  std::u16string units;
  if (!cocos2d::StringUtils::UTF8ToUTF16(word, units)) {
    return;
  }
  TreeNode* node = &root;
  for (char16_t unit : units) {
    TreeNode& child = node->children[unit];
    child.character = unit;
    node = &child;
  }
  node->isEnd = true;
}

const TreeNode* Tree::find(const std::u16string& text, size_t start)
{
  matchLength = 0;
  const TreeNode* found = nullptr;
  const TreeNode* node = &root;
  // Walks as deep as the text allows and keeps the last word end passed on the way, so a
  // shorter word is still taken when a longer one it begins fails to match.
  for (size_t i = start; i < text.size(); ++i) {
    const auto child = node->children.find(text[i]);
    if (child == node->children.end()) {
      break;
    }
    node = &child->second;
    if (node->isEnd) {
      found = node;
      matchLength = static_cast<int>(i - start + 1);
    }
  }
  return found;
}
