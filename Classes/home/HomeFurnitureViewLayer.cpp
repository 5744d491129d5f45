/*
 * Configures the shared decoration page for the room by handing init a fixed description of the
 * sofa, table and bed tabs; everything else the page does comes from the base class.
 */
#include "home/HomeFurnitureViewLayer.h"

#include "home/HomeIds.h"

const HomeDecorationPageLayer::Page& HomeFurnitureViewLayer::page()
{
  // The static outlives every layer, and its tabs must stay in left, middle, right order.
  static const Page furniture{514009,
                              {{{HomeIds::kSofa, "ui_home_label_04.png", "ui_home_label_04_selected.png", 514010},
                                {HomeIds::kTable, "ui_home_label_06.png", "ui_home_label_06_selected.png", 514011},
                                {HomeIds::kBed, "ui_home_label_05.png", "ui_home_label_05_selected.png", 514012}}},
                              1000050,
                              1000051};
  return furniture;
}

HomeFurnitureViewLayer* HomeFurnitureViewLayer::create(int tabType)
{
  auto* layer = new (std::nothrow) HomeFurnitureViewLayer();
  if (!layer) return nullptr;
  layer->setName("HomeFurnitureViewLayer");
  layer->init(page(), tabType);
  layer->autorelease();
  return layer;
}
