#pragma once

#include "home/HomeDecorationPageLayer.h"

// The decorations outside the house: house number (1), street lamp (2) and fence (3).
class HomeOutSideViewLayer : public HomeDecorationPageLayer {
 public:
  static HomeOutSideViewLayer* create(int tabType);
  static const Page& page();
};
