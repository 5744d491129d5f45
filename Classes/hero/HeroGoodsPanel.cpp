/*
 * Hands out the panel through one installed callback, kept in a function-local static that exists
 * from its first use.
 */
#include "hero/HeroGoodsPanel.h"

namespace {

std::function<HeroGoodsPanel*(HeroFigure*)>& maker()
{
  static std::function<HeroGoodsPanel*(HeroFigure*)> installed;
  return installed;
}

}  // namespace

HeroGoodsPanel* HeroGoodsPanel::create(HeroFigure* figure) { return maker() ? maker()(figure) : nullptr; }

void HeroGoodsPanel::setMaker(std::function<HeroGoodsPanel*(HeroFigure*)> made) { maker() = std::move(made); }
