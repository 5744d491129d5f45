#include "town/NPCTrainMenuLayer.h"

NPCTrainMenuLayer* NPCTrainMenuLayer::create()
{
  auto* layer = new (std::nothrow) NPCTrainMenuLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

NPCMenuLayer::Look NPCTrainMenuLayer::trainLook()
{
  // The left entry's area and animation names differ in the art; they are used as they stand.
  return {"fx_btn_pub", "pub", {{"toucharea_left02", "leftbtn01_trigger"}, {"toucharea_right01", "rightbtn01_trigger"}}};
}

bool NPCTrainMenuLayer::init() { return initWithLook(trainLook()); }
