#pragma once

#include "cocos2d.h"

#include <string>

// One story paper: its id, collected and new flags, and its texts in the current language.
class SubDramaData : public cocos2d::Ref {
 public:
  static constexpr int kNoChapter = -1;

  // From a record with "title" and "content" text numbers; null when either text is empty.
  static SubDramaData* create(const cocos2d::ValueMap& record);
  static SubDramaData* create(int titleId, int contentId);

  int getID() const { return _id; }
  void setID(int id) { _id = id; }
  bool isCollected() const { return _collected; }
  void setCollected(bool collected) { _collected = collected; }
  bool isNew() const { return _isNew; }
  void setNew(bool isNew) { _isNew = isNew; }
  int getTitleID() const { return _titleId; }
  int getContentID() const { return _contentId; }
  std::string getTitle() const { return _title; }
  std::string getContent() const { return _content; }
  void setMainIndex(int index) { _mainIndex = index; }
  // kNoChapter while no chapter lists the paper.
  int getMainIndex() const { return _mainIndex; }

 private:
  bool init(int titleId, int contentId);

  int _id = 0;
  bool _collected = false;
  bool _isNew = false;
  int _titleId = 0;
  int _contentId = 0;
  std::string _title;
  std::string _content;
  int _mainIndex = kNoChapter;
};
