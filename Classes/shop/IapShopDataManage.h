#pragma once

// Stand-in until the purchase shop exists: no free pack is offered.
class IapShopDataManage {
 public:
  static IapShopDataManage* getInstance()
  {
    static IapShopDataManage instance;
    return &instance;
  }
  bool isFreePacks() const { return false; }
};
