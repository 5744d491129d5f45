#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace tools {

// A frame as the sheet stores it: trimmed to its opaque pixels, maybe turned 90 degrees clockwise.
struct PackedFrame {
  std::string name;
  Canvas trimmed;
  int sourceWidth = 0;
  int sourceHeight = 0;
  int trimX = 0;  // where the trimmed rect sits in the source picture (top-left origin)
  int trimY = 0;
  bool rotated = false;
  // Its edge pixels are repeated one pixel out, so a stretched frame samples no padding at its rim.
  bool extruded = false;
  int x = 0;  // top-left on the sheet
  int y = 0;
};

// Packs pictures into one power-of-two sheet by shelves. A trimming packer cuts transparent borders
// away; a turning one stores portrait pictures turned.
class SheetPacker {
 public:
  SheetPacker(bool trim, bool turnPortraits) : _trim(trim), _turnPortraits(turnPortraits) {}
  void add(const std::string& name, const Canvas& picture, bool extrude = false);
  // False when the frames do not fit a 4096 square sheet.
  bool pack();
  Canvas render() const;

  const std::vector<PackedFrame>& frames() const { return _frames; }
  int width() const { return _width; }
  int height() const { return _height; }

 private:
  bool tryWidth(int width);

  bool _trim;
  bool _turnPortraits;
  std::vector<PackedFrame> _frames;
  int _width = 0;
  int _height = 0;
};

}  // namespace tools
