#include "data/TreasureItem.h"

#include <new>

TreasureItem* TreasureItem::create()
{
  auto* item = new (std::nothrow) TreasureItem();
  if (item && item->init()) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

void TreasureItem::initShow(bool show)
{
  _shown = show;
}
