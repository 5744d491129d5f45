#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

namespace Zembra::Algorithm {

// A lock-free ring of N places (N + 1 slots, one always free). Producers claim a slot by moving the
// write index onto a vacated slot, fill it and set its used flag; consumers take only slots whose
// flag is set, so an unfilled slot is never handed out. Sequentially consistent throughout.
template <typename T, std::uint16_t N>
class CCycleQueue_lf {
 public:
  static constexpr std::uint16_t kSlots = N + 1;

  [[nodiscard]] bool Push(T&& value)
  {
    std::uint16_t slot;
    if (!CalcCanUsedIndex(slot)) return false;
    _slots[slot].value = std::move(value);
    _slots[slot].used.store(true);
    return true;
  }

  [[nodiscard]] bool Push(const T& value)
  {
    std::uint16_t slot;
    if (!CalcCanUsedIndex(slot)) return false;
    _slots[slot].value = value;
    _slots[slot].used.store(true);
    return true;
  }

  [[nodiscard]] bool Pop(T& out)
  {
    if (IsEmpty()) return false;
    std::uint16_t r = _read.load();
    for (;;) {
      if (_slots[r].used.load()) {
        if (_read.compare_exchange_strong(r, NextIndex(r))) {
          out = std::move(_slots[r].value);
          _slots[r].value = T();
          _slots[r].used.store(false);
          return true;
        }
      } else {
        r = _read.load();
      }
      if (IsEmpty()) return false;
    }
  }

  bool IsEmpty() const { return _write.load() == _read.load(); }
  bool IsFull() const { return NextIndex(_write.load()) == _read.load(); }
  static std::uint16_t NextIndex(std::uint16_t i) { return static_cast<std::uint16_t>((i + 1) % kSlots); }

 private:
  struct Slot {
    T value{};
    std::atomic<bool> used{false};
  };

  // Claims the slot at the write index once the slot after it is vacated.
  bool CalcCanUsedIndex(std::uint16_t& claimed)
  {
    std::uint16_t w = _write.load();
    for (;;) {
      const std::uint16_t n = NextIndex(w);
      if (n == _read.load()) return false;
      if (_slots[n].used.load()) {
        w = _write.load();
      } else if (_write.compare_exchange_strong(w, n)) {
        claimed = w;
        return true;
      }
    }
  }

  std::array<Slot, kSlots> _slots;
  std::atomic<std::uint16_t> _read{0};
  std::atomic<std::uint16_t> _write{0};
};

}  // namespace Zembra::Algorithm
