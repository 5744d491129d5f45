#pragma once

namespace cocos2d {
class Node;
class Ref;
}  // namespace cocos2d

// How an owner supplies and follows the pages of the paged detail view.
class DetailLayerListener {
 public:
  virtual ~DetailLayerListener() = default;

  // An arrow made another entry current.
  virtual void switchPageCallback(int /*pageIndex*/) {}
  // The page node of an entry.
  virtual cocos2d::Node* createPageView(cocos2d::Ref* /*entry*/) { return nullptr; }
  // A page stopped being the current one.
  virtual void updatePageView(cocos2d::Node* /*page*/) {}
};
