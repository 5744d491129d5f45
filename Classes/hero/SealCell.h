#pragma once

#include "cocos2d.h"

struct PictureAlbumData;

// What the current seal of an album record grants: its icon, its name with its level and one
// line per effect of its buff, growing downward with the text. Framed on a board, or plain in
// the caller's colour. A record without a current seal, or a seal the table lacks, gives an
// empty cell of the width and 58 high.
class SealCell : public cocos2d::Node {
 public:
  static constexpr float kMinHeight = 58;
  static constexpr float kLineGap = 30;

  static SealCell* create(PictureAlbumData* record, bool plain, const cocos2d::Color3B& colour, float width);
  bool init(PictureAlbumData* record, bool plain, const cocos2d::Color3B& colour, float width);
  // "%s Lv.%d", or "%s 等级.%d" in simplified Chinese.
  static std::string nameText(const std::string& name, int level);

 protected:
  SealCell();

 private:
  PictureAlbumData* record = nullptr;
};
