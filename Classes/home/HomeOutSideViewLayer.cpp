/*
 * Hands the shared page layer one fixed table with the titles, tab pictures and ids of the three
 * outside decorations, together with the caller's tab type.
 */
#include "home/HomeOutSideViewLayer.h"

#include "home/HomeIds.h"

const HomeDecorationPageLayer::Page& HomeOutSideViewLayer::page()
{
  // Built on the first call and kept until exit, so references to it stay valid.
  static const Page outside{514023,
                            {{{HomeIds::kHouseNumber, "ui_home_label_01.png", "ui_home_label_01_selected.png", 514024},
                              {HomeIds::kStreetLamp, "ui_home_label_03.png", "ui_home_label_03_selected.png", 514026},
                              {HomeIds::kFence, "ui_home_label_02.png", "ui_home_label_02_selected.png", 514025}}},
                            1000052,
                            1000053};
  return outside;
}

HomeOutSideViewLayer* HomeOutSideViewLayer::create(int tabType)
{
  auto* layer = new (std::nothrow) HomeOutSideViewLayer();
  if (!layer) return nullptr;
  layer->setName("HomeOutSideViewLayer");
  layer->init(page(), tabType);
  layer->autorelease();
  return layer;
}
