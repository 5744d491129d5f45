#pragma once

#include "town/TownsBaseLayer.h"

#include <functional>
#include <string>

// One building of the town ring, made from its row of the building table; its tap areas call the
// click handler the town root gives it.
class TownsBuildingLayer : public TownsBaseLayer {
 public:
  // Ring sectors, and the dream gate that stands in sector 0 in the dream mode.
  enum class Kind { Vorn, Shop, Smithy, Warehouse, Mission, InfiniteVorn, DreamVorn };
  struct Spec {
    Kind kind;
    const char* layerName;
    const char* skeleton;
    int defaults;
    int begins;
    int bounds;
    int onceBounds;
  };
  using ClickHandler = std::function<void(Kind kind, const std::string& bound)>;
  // A building with a class of its own makes itself; null puts the table's plain building back.
  using Maker = std::function<TownsBuildingLayer*(ClickHandler onClick)>;

  static const Spec& specOf(Kind kind);
  static TownsBuildingLayer* create(Kind kind, ClickHandler onClick);
  static void setMaker(Kind kind, Maker maker);
  static const Maker& makerOf(Kind kind);

  bool init() override;
  void onBoundClick(const std::string& name) override;
  Kind getKind() const { return _kind; }

 protected:
  TownsBuildingLayer(Kind kind, ClickHandler onClick);

 private:
  Kind _kind;
  ClickHandler _onClick;
};
