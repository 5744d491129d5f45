/*
 * Builds an autoreleased imbue from one table entry; when the entry is refused, create returns
 * null and the pool frees the half-made object.
 */
#include "items/Imbue.h"

#include "items/GoodsTables.h"
#include "ui/LocalString.h"

Imbue* Imbue::create(const cocos2d::ValueMap& entry)
{
  auto* imbue = new (std::nothrow) Imbue();
  if (!imbue) return nullptr;
  imbue->autorelease();
  return imbue->initWithDictionary(entry) ? imbue : nullptr;
}

bool Imbue::initWithDictionary(const cocos2d::ValueMap& entry)
{
  if (auto im = goodstables::text(entry, "im")) {
    if (*im == "-1") return false;
    _im = *im;
    _hasIm = true;
  }
  goodstables::readInt(entry, "level", level);
  goodstables::readInt(entry, "rate", rate);
  // A "des" of "0" stands for no description and leaves the text empty.
  if (auto des = goodstables::text(entry, "des"); des && *des != "0") {
    _des = LocalString::getLocalString(*des);
  }
  return true;
}
