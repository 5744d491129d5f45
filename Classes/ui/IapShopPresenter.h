#pragma once

#include <functional>

// Opens the purchase shop over the running scene. The purchases subsystem installs the opener;
// without one nothing opens and the close callback runs at once.
class IapShopPresenter {
 public:
  using CloseCallback = std::function<void()>;
  using Opener = std::function<void(const CloseCallback& onClose)>;

  static void setOpener(const Opener& opener);
  static void open(const CloseCallback& onClose);
};
