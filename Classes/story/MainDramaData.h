#pragma once

#include "cocos2d.h"

#include <string>

#include "story/SubDramaData.h"

#include <functional>

// One story chapter: its title and its papers in catalogue order.
class MainDramaData : public cocos2d::Ref {
 public:
  using Finder = std::function<SubDramaData*(int id)>;
  // From a "dramaCatalogue.plist" record carrying its position under "index"; papers are looked up
  // with find. Null without a title or without papers.
  static MainDramaData* create(const cocos2d::ValueMap& record, const Finder& find);

  bool isMain() const { return _isMain; }
  std::string getTitle() const { return _title; }
  const cocos2d::Vector<SubDramaData*>& getSubDramaDatas() const { return _dramas; }
  bool isNothingCollected() const;
  bool isAllCollected() const;
  bool hasNewSubDrama() const;

 private:
  bool init(const cocos2d::ValueMap& record, const Finder& find);

  bool _isMain = true;
  std::string _title;
  cocos2d::Vector<SubDramaData*> _dramas;
};
