#include "ui/GoodsInfoSource.h"

#include "items/ItemsGoodsSource.h"

namespace {
GoodsInfoSource* s_installed = nullptr;
}  // namespace

GoodsInfoSource* GoodsInfoSource::getInstance() { return s_installed ? s_installed : ItemsGoodsSource::getInstance(); }

void GoodsInfoSource::setInstance(GoodsInfoSource* source) { s_installed = source; }
