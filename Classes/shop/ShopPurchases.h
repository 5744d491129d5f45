#pragma once

#include <functional>

// The shops' way to the store for real-money products. Until the purchases subsystem installs its
// store, every purchase answers "purchases are not available here" and nothing is delivered.
class ShopPurchases {
 public:
  static constexpr int kExplorerSupply = 200001;
  enum class Outcome { Delivered, NotAvailable, Failed };
  using Done = std::function<void(Outcome outcome)>;
  // Runs the store's purchase of productId and answers once.
  using Store = std::function<void(int productId, Done done)>;

  static void setStore(Store store);
  static bool hasStore();
  // A Delivered answer has already run the product's delivery.
  static void purchase(int productId, Done done);
  // What a delivered product gives; false when it was not stored.
  [[nodiscard]] static bool deliver(int productId);
};
