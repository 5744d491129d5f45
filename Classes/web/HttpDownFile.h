#pragma once

#include "cocos2d/base/Array.h"
#include "cocos2d/base/Ref.h"

#include <string>
#include <vector>

class MoreGameItemData;

// Downloads the pictures of the recommended-games list into the download folder. A picture is
// written under a temporary name, checked as an image and only then renamed into place.
class HttpDownFile : public cocos2d::Ref {
 public:
  static HttpDownFile* shareHttpDownFile();

  void doHttpRequest(cocos2d::__Array* items);

 private:
  HttpDownFile() = default;
  void onPicture(MoreGameItemData* item, const std::vector<char>& bytes);
  void finishOne(MoreGameItemData* item);

  cocos2d::__Array* _requested = nullptr;
  cocos2d::__Array* _finished = nullptr;
  int _generation = 0;
};
