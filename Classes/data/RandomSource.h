#pragma once

#include <cstdint>
#include <vector>

// The one random source of the game: floor building, rewards, drops and attribute rolls all draw
// from getInstance(), so one seed replays every draw. Draws are the same on every platform.
class RandomSource {
 public:
  static RandomSource* getInstance();

  // A stream of its own, for code under test; the game draws only from getInstance().
  explicit RandomSource(uint64_t seed);
  RandomSource(const RandomSource&) = delete;
  RandomSource& operator=(const RandomSource&) = delete;

  void seed(uint64_t value);
  // The seed of a stream of its own for one use (salt), made from this source's state without
  // drawing from it: the same seed gives the same stream, and what the stream draws leaves this
  // source's later draws as they were.
  uint64_t derivedSeed(uint64_t salt) const;
  // Uniform over all unsigned 32-bit values.
  uint32_t nextUInt32();
  // Uniform in [from, to]; from without drawing when to <= from.
  int getRandomNum(int from, int to);
  int getRandomInt(int from, int to) { return getRandomNum(from, to); }
  long long getRandomLong(long long from, long long to);
  // count distinct numbers of from .. to - 1 in the order drawn (to is never drawn);
  // fewer when fewer remain, none when to <= from.
  std::vector<int> getRandomNums(int from, int to, int count);
  // count distinct entries of the list in the order drawn; the whole list when it is shorter.
  template <typename T>
  std::vector<T> pickRandom(std::vector<T> list, int count);

 private:
  RandomSource();

  uint64_t next();

  uint64_t _state = 0;
};

template <typename T>
std::vector<T> RandomSource::pickRandom(std::vector<T> list, int count)
{
  std::vector<T> picked;
  while (count-- > 0 && !list.empty()) {
    const int r = getRandomNum(0, static_cast<int>(list.size()) - 1);
    picked.push_back(list[r]);
    list.erase(list.begin() + r);
  }
  return picked;
}
