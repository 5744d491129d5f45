#pragma once

#include <string>

// One real-money purchase as kept in "vorn_pay": ordered, paid, credited, acknowledged.
struct PayData {
  int mid = 0;
  std::string transactionId;
  std::string goodsId;
  std::string payData;
  bool sandbox = false;
  int payType = 0;
  bool wasAdd = false;
  bool wasNotifySuccess = false;

  // Paid, not yet credited.
  bool judgeRestore() const { return mid > 0 && !goodsId.empty() && !payData.empty() && !wasAdd; }
  // Credited, notice not yet acknowledged.
  bool judegeNotify() const { return wasAdd && !wasNotifySuccess; }
};

// The outcome of one purchase attempt or restored record, as the pay status dialog receives it.
struct PayStatusData {
  static constexpr int kCredited = 1;
  static constexpr int kStoreFailed = 2;
  static constexpr int kNothingToCredit = 3;
  static constexpr int kUnusable = 4;
  static constexpr int kOrderFailed = 5;
  static constexpr int kNoAnswer = 1;
  static constexpr int kRefused = 2;

  std::string text;
  int productType = 0;
  int status = 0;
  int reason = 0;
  int payType = 0;
  int mid = 0;
  int restoreIndex = 0;
};
