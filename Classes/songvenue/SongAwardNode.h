#pragma once

#include "cocos2d.h"

#include <memory>
#include <vector>

struct AttributeStoneData;

// A song's award icons, four a row at a 65-point pitch, each with its count and, for a chance or a
// bonus award, its mark. It owns the stone records its icons show.
class SongAwardNode : public cocos2d::Node {
 public:
  struct Entry {
    int stoneId = 0;
    int count = 0;
    int kind = 1;  // 1 guaranteed, 2 chance, 3 bonus
  };

  static SongAwardNode* create(const std::vector<Entry>& entries);
  ~SongAwardNode() override;

 private:
  SongAwardNode() = default;
  bool init(const std::vector<Entry>& entries);

  std::vector<std::unique_ptr<AttributeStoneData>> _stones;
};
