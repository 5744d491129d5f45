#pragma once

#include "ui/GoodsInfo.h"

#include <map>
#include <optional>

// The goods catalogue and the bag as the widgets see them. The items subsystem installs the real
// one with setInstance(); until then the stand-in below serves.
class GoodsInfoSource {
 public:
  virtual ~GoodsInfoSource() = default;

  virtual std::optional<GoodsInfo> findGoods(int goodsId) const = 0;
  // How many of the goods the bag holds.
  virtual int countOf(int goodsId) const = 0;
  // Takes `count` of the goods from the bag; false (and nothing changed) when too few are held.
  virtual bool useGoods(int goodsId, int count) = 0;

  // The installed source; the stand-in when none was installed.
  static GoodsInfoSource* getInstance();
  // Installs a source owned by the caller (null goes back to the stand-in).
  static void setInstance(GoodsInfoSource* source);
};

// A plain in-memory catalogue and bag: goods records added by hand.
class StandInGoodsSource : public GoodsInfoSource {
 public:
  std::optional<GoodsInfo> findGoods(int goodsId) const override;
  int countOf(int goodsId) const override;
  bool useGoods(int goodsId, int count) override;

  void addGoods(const GoodsInfo& info);
  void setCount(int goodsId, int count);
  void clear();

 private:
  std::map<int, GoodsInfo> _goods;
  std::map<int, int> _counts;
};
