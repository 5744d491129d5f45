#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

#include "story/SubCartoonData.h"

// One comic chapter: its title and its comics in "crosshead_list" order.
class MainCartoonData : public cocos2d::Ref {
 public:
  using Finder = std::function<SubCartoonData*(int id)>;
  // Null when the chapter lists no comic.
  static MainCartoonData* create(const cocos2d::ValueMap& chapter, const Finder& find);

  std::string getTitle() const { return _title; }
  const cocos2d::Vector<SubCartoonData*>& getSubCartoonDatas() const { return _comics; }
  bool isNothingCollected() const;
  bool isAllCollected() const;
  bool hasNewSubCartoon() const;

 private:
  bool init(const cocos2d::ValueMap& chapter, const Finder& find);

  std::string _title;
  cocos2d::Vector<SubCartoonData*> _comics;
};
