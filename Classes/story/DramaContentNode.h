#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <string>

// A story paper's face: the title over a vertically scrolling text whose paragraphs are cut at
// '|', with arrows that say more text lies above or below.
class DramaContentNode : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  static DramaContentNode* create(const std::string& title, const std::string& content);
  bool init(const std::string& title, const std::string& content);
  void initContent(const std::string& content);

  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;

  cocos2d::Label* getTitleLabel() const { return _title; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scroll; }
  cocos2d::Sprite* getUpArrow() const { return _up; }
  cocos2d::Sprite* getDownArrow() const { return _down; }
  int getParagraphCount() const { return _paragraphs; }

 private:
  DramaContentNode();

  cocos2d::Label* _title = nullptr;
  cocos2d::extension::ScrollView* _scroll = nullptr;
  cocos2d::Sprite* _up = nullptr;
  cocos2d::Sprite* _down = nullptr;
  int _gap = 12;
  int _paragraphs = 0;
};
