#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <string>
#include <vector>

class CherubData;

// The attributes that one cherub, or a group of cherubs, gives: one bulleted line per description
// entry of each attribute buff, in a vertical scrolling list. The buff texts are read once, at
// creation, so the cell keeps no record.
class CherubAttributeCell : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  static const cocos2d::Color3B kDefaultColour;

  static CherubAttributeCell* create(const CherubData* cherub, const cocos2d::Size& size, bool fitHeight);
  static CherubAttributeCell* create(const std::vector<CherubData*>& cherubs, const cocos2d::Size& size,
                                     const cocos2d::Color3B& colour, bool fitHeight);
  bool init(const std::vector<const CherubData*>& cherubs, const cocos2d::Size& size, const cocos2d::Color3B& colour,
            bool fitHeight);

  void refreshView();
  // The text of each line shown, in order (for the screens' tests).
  std::vector<std::string> getLineTexts() const;
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }

 private:
  bool _fitHeight = false;
  cocos2d::Color3B _colour = kDefaultColour;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  std::vector<std::string> _buffs;
  std::vector<std::string> _lines;
};
