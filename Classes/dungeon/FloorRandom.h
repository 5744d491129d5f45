#pragma once

#include <cstdint>
#include <vector>

// The one seedable random source of floor building: a seed gives the same floor every time.
class FloorRandom {
 public:
  static FloorRandom* getInstance();

  explicit FloorRandom(uint64_t seed = 1);
  void seed(uint64_t seed);

  // Uniform in [from, to]; from without drawing when from >= to.
  int getRandomNum(int from, int to);
  // count distinct numbers of from .. to - 1 in the order drawn (to is never drawn);
  // fewer when fewer remain, none when to < from.
  std::vector<int> getRandomNums(int from, int to, int count);
  // count distinct entries of the list in the order drawn; the whole list when it is shorter.
  template <typename T>
  std::vector<T> pickRandom(std::vector<T> list, int count);

 private:
  uint64_t next();

  uint64_t _state = 0;
};

template <typename T>
std::vector<T> FloorRandom::pickRandom(std::vector<T> list, int count)
{
  std::vector<T> picked;
  while (count-- > 0 && !list.empty()) {
    const int r = getRandomNum(0, static_cast<int>(list.size()) - 1);
    picked.push_back(list[r]);
    list.erase(list.begin() + r);
  }
  return picked;
}
