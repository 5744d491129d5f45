#pragma once

#include "ui/GoodsInfo.h"

#include <optional>

// The goods catalogue and the bag as the widgets see them. The goods model serves by default;
// a caller may install another source for a while (null goes back to the goods model).
class GoodsInfoSource {
 public:
  virtual ~GoodsInfoSource() = default;

  virtual std::optional<GoodsInfo> findGoods(int goodsId) const = 0;
  // How many of the goods the bag holds.
  virtual int countOf(int goodsId) const = 0;
  // Takes `count` of the goods from the bag; false (and nothing changed) when too few are held.
  virtual bool useGoods(int goodsId, int count) = 0;

  // The installed source; the goods model when none was installed.
  static GoodsInfoSource* getInstance();
  // Installs a source owned by the caller.
  static void setInstance(GoodsInfoSource* source);
};
