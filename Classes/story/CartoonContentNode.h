#pragma once

#include "cocos2d.h"

namespace spine {
class SkeletonAnimation;
}

// One comic played from its skeleton, page by page: each page shows up, then loops idle while its
// speech fades in over the page's bounding boxes ("page-text"). Reading mode turns a page per
// touch (a touch on a page still coming in speeds it up) and shows the close button on the last
// page; review mode lays every page out at once.
class CartoonContentNode : public cocos2d::Node {
 public:
  static CartoonContentNode* create(int comicId, bool review);
  bool init(int comicId, bool review);

  void showPage(int page, bool idle);
  void showLabel(int page);
  // The skeleton a comic's "spine" name loads in the current language.
  static std::string skeletonName(const std::string& spine, bool chinese);
  // The box of a page's text in this node's coordinates; false when the skeleton lacks it.
  bool textBox(int page, int text, cocos2d::Rect* box) const;

  int getCurrentPage() const { return _currentPage; }
  int getPageCount() const { return _pageCount; }
  int getShownPage() const { return _shownPage; }
  cocos2d::Menu* getCloseMenu() const { return _closeMenu; }
  spine::SkeletonAnimation* getSkeleton() const { return _skeleton; }
  void turnPage();
  void close();

 private:
  CartoonContentNode();
  ~CartoonContentNode() override;
  cocos2d::Vec2 closeButtonCentre(const cocos2d::Size& picture) const;

  cocos2d::EventListenerTouchOneByOne* _listener = nullptr;
  cocos2d::ValueMap _lines;
  cocos2d::ValueMap _comic;
  int _currentPage = 0;
  int _pageCount = 0;
  int _shownPage = -1;
  cocos2d::Menu* _closeMenu = nullptr;
  spine::SkeletonAnimation* _skeleton = nullptr;
};
