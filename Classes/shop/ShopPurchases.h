#pragma once

#include <functional>

// The shops' way to a real-money product: the purchase goes through the payment service (order,
// store, credit and delivery) and answers once. Screens of the purchase shop are not built yet.
class ShopPurchases {
 public:
  static constexpr int kExplorerSupply = 200001;
  enum class Outcome { Delivered, NotAvailable, Failed };
  using Done = std::function<void(Outcome outcome)>;

  // A Delivered answer has already saved the product's delivery.
  static void purchase(int productId, Done done);
};
