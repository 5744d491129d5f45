#pragma once

#include "Canvas.h"
#include "TextRenderer.h"

#include <string>

namespace tools {

// What a placeholder picture shows: a filled shape in a colour, with an optional caption.
struct FrameLook {
  int width = 0;
  int height = 0;
  Colour colour;
  std::string shape = "box";  // box, circle, diamond, ring, star, fork, arrow, plain, sky (a gradient)
  std::string caption;
  // Transparent border (left, top, right, bottom), so packers trim it away.
  int margin[4] = {0, 0, 0, 0};
  // A picture drawn smaller than it is shown: a box's rim and corners shrink by this factor too.
  float detail = 1.0f;
  // Drawn art in place of the shape when set (see ArtPainter): its kind and settings.
  std::string paint;
  std::string side = "edges";
  std::string corners = "1111";
  // paint=panel: the clear window's distances from the painted area's sides (see ArtLook).
  int window[4] = {0, 0, 0, 0};
  // The caption's room: how far inside the painted area (left, top, right, bottom) it is written,
  // so other content can stand on the rest of the picture.
  int textBox[4] = {0, 0, 0, 0};
  // The caption's letter size in pixels; 0 takes a third of its room's height.
  int captionSize = 0;
};

// Draws placeholder pictures; captions use the given face.
class FramePainter {
 public:
  explicit FramePainter(const std::string& captionFont);
  // False when the shape name is unknown.
  static bool isKnownShape(const std::string& shape);
  // "N" or "left,top,right,bottom"; false when malformed or wider than the picture.
  static bool parseMargin(const std::string& text, FrameLook& look);
  // Takes a picture's paint=, side=, corners= and why= options into the look; false with the
  // fault in error on an unknown kind, a malformed setting or a clear picture without its why=.
  static bool readPaint(const std::string& paint, const std::string& side, const std::string& corners,
                        const std::string& why, FrameLook& look, std::string& error);
  Canvas paint(const FrameLook& look) const;
  // Writes the look's caption centred over the canvas, a few points clear of its sides: a word a
  // little too wide is narrowed, a longer one broken onto two lines at a space or made smaller.
  void writeCaption(Canvas& canvas, const FrameLook& look) const;
  // The letter size writeCaption gives the look's caption on one line.
  int captionFitSize(const FrameLook& look) const;
  // The caption's room in the picture: x, y (top-left origin), width, height.
  static void captionRoom(const FrameLook& look, int room[4]);

 private:
  // Writes a paint=glyph picture's caption as large as fits, in the look's colour with a dark rim.
  void writeGlyph(Canvas& canvas, const FrameLook& look) const;
  // The caption on two lines broken at the space that suits it, at the largest size from largest
  // down to smallest at which both lines fit room wide and height high; empty when none does.
  Canvas twoLineCaption(const std::string& caption, int room, int height, int smallest, int largest) const;

  std::string _captionFont;
};

}  // namespace tools
