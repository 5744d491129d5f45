/*
 * Picks the goods source that widgets ask: one set by setInstance wins, then the default, then a
 * built-in empty source, so getInstance never returns null. The two pointers are not owned here,
 * so a source must be uninstalled before it is destroyed.
 */
#include "ui/GoodsInfoSource.h"

#include "cocos2d/base/Log.h"

namespace {

// Serves until the goods model is installed: it knows no goods and holds none.
class NoGoods : public GoodsInfoSource {
 public:
  std::optional<GoodsInfo> findGoods(int goodsId) const override
  {
    cocos2d::log("GoodsInfoSource: goods %d asked before the goods model was installed", goodsId);
    return std::nullopt;
  }
  int countOf(int) const override { return 0; }
  bool useGoods(int, int) override { return false; }
};

GoodsInfoSource* s_installed = nullptr;
GoodsInfoSource* s_default = nullptr;

}  // namespace

GoodsInfoSource* GoodsInfoSource::getInstance()
{
  static NoGoods none;
  return s_installed ? s_installed : s_default ? s_default : &none;
}

void GoodsInfoSource::setInstance(GoodsInfoSource* source) { s_installed = source; }

void GoodsInfoSource::setDefault(GoodsInfoSource* source) { s_default = source; }
