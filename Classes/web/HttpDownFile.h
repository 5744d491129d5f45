#pragma once

#include "cocos2d/base/Array.h"
#include "cocos2d/base/Ref.h"

#include <string>
#include <vector>

class MoreGameItemData;

// Downloads the pictures of the recommended-games list into the download folder. A picture is
// checked as an image, written under a temporary name and renamed into place; an answer that is no
// picture, or has no safe file name, is stored nowhere but still counts as handled.
class HttpDownFile : public cocos2d::Ref {
 public:
  static HttpDownFile* getInstance();

  // Starts a batch; a null or empty list changes nothing.

  void doHttpRequest(cocos2d::__Array* items);

 private:
  HttpDownFile() = default;
  void onPicture(MoreGameItemData* item, const std::vector<char>& bytes);
  void finishOne(MoreGameItemData* item);

  cocos2d::__Array* _requested = nullptr;
  cocos2d::__Array* _finished = nullptr;
  int _generation = 0;
};
