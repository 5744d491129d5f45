/*
 * Holds one list entry's texts as counted strings and derives its picture file name from them.
 */
#include "web/MoreGameItemData.h"

#include "web/WebUtil.h"

#include <algorithm>
#include <cctype>

USING_NS_CC;

MoreGameItemData* MoreGameItemData::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MoreGameItemData(), [](MoreGameItemData* object) { return object->init(); });
}

MoreGameItemData::~MoreGameItemData()
{
  // Balances retainAllString; a text set without that retain would be released once too often.
  for (__String* text : {picname, downloadURL, picURL, identify}) {
    if (text) text->release();
  }
}

void MoreGameItemData::retainAllString()
{
  for (__String* text : {picname, downloadURL, picURL, identify}) {
    if (text) text->retain();
  }
}

std::string MoreGameItemData::getPictureFileName() const
{
  const std::string url = textOf(picURL);
  if (url.empty()) {
    return textOf(picname);
  }
  std::string name = textOf(picname);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  // The length test keeps size() - 4 from wrapping and refuses a bare ".png".
  const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
  const bool jpg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
  if (!png && !jpg) {
    return {};
  }
  // The given name contributes only its type, so equal addresses of one type share a file.
  return "moregame_" + WebUtil::md5Hex(url) + (png ? ".png" : ".jpg");
}
