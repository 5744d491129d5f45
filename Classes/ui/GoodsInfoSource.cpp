#include "ui/GoodsInfoSource.h"

namespace {
GoodsInfoSource* s_installed = nullptr;

StandInGoodsSource& standIn() {
  static StandInGoodsSource source;
  return source;
}
}  // namespace

GoodsInfoSource* GoodsInfoSource::getInstance() { return s_installed ? s_installed : &standIn(); }

void GoodsInfoSource::setInstance(GoodsInfoSource* source) { s_installed = source; }

std::optional<GoodsInfo> StandInGoodsSource::findGoods(int goodsId) const {
  auto it = _goods.find(goodsId);
  if (it == _goods.end()) return std::nullopt;
  return it->second;
}

int StandInGoodsSource::countOf(int goodsId) const {
  auto it = _counts.find(goodsId);
  return it == _counts.end() ? 0 : it->second;
}

bool StandInGoodsSource::useGoods(int goodsId, int count) {
  if (count <= 0) return false;
  int held = countOf(goodsId);
  if (held < count) return false;
  _counts[goodsId] = held - count;
  return true;
}

void StandInGoodsSource::addGoods(const GoodsInfo& info) { _goods[info.goodsId] = info; }

void StandInGoodsSource::setCount(int goodsId, int count) { _counts[goodsId] = count; }

void StandInGoodsSource::clear() {
  _goods.clear();
  _counts.clear();
}
