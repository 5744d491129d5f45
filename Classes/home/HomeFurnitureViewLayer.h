#pragma once

#include "home/HomeDecorationPageLayer.h"

// The room's furniture: sofa (11), table (12) and bed (13).
class HomeFurnitureViewLayer : public HomeDecorationPageLayer {
 public:
  static HomeFurnitureViewLayer* create(int tabType);
  static const Page& page();
};
