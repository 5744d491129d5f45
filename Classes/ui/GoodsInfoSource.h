#pragma once

#include "ui/GoodsInfo.h"

#include <optional>

// The goods catalogue and the bag as the widgets see them. The goods model installs itself as the
// default at start; a caller may install another source for a while (null goes back to the default).
// Before any is installed, no goods are known and none can be used.
class GoodsInfoSource {
 public:
  virtual ~GoodsInfoSource() = default;

  virtual std::optional<GoodsInfo> findGoods(int goodsId) const = 0;
  // How many of the goods the bag holds.
  virtual int countOf(int goodsId) const = 0;
  // Takes `count` of the goods from the bag; false (and nothing changed) when too few are held.
  virtual bool useGoods(int goodsId, int count) = 0;

  // The installed source; the default when none was installed.
  static GoodsInfoSource* getInstance();
  // Installs a source owned by the caller.
  static void setInstance(GoodsInfoSource* source);
  // The source that serves when none is installed (the goods model, installed at start).
  static void setDefault(GoodsInfoSource* source);
};
