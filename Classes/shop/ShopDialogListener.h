#pragma once

// Who hears the answer of a shop dialog.
class ShopDialogListener {
 public:
  virtual ~ShopDialogListener() = default;
  virtual void handleShopDialogSellAll() = 0;
  virtual void handleShopDialogCancel() = 0;
  virtual void handleShopDialogConfirm(int count, bool isBuy) = 0;
};
