// Builds a sprite sheet (PNG + plist, format 2 or 3) from a manifest of placeholder frames.
//   sheetgen [--tiles <folder>] <manifest.sheet> <output folder> <caption font> [<cjk caption font> <strings.tsv>]
// Manifest lines:
//   format 2|3                         plist metadata format (default 2)
//   texture png|pvr.ccz                texture name the plist gives (default png)
//   picture                            the sheet's one frame is its whole picture <sheet>.png, as drawn
//                                      (not trimmed, padded or turned), for code that loads the file
//   page <name>                        the frames go onto the picture <name>.png shared with the other
//                                      sheets naming the page, written together by
//   sheetgen [--tiles <folder>] --page <name> <output folder> <caption font> <stamp> <manifest.sheet>...
//                                      (png texture, no text ids, frame names unique across the page)
//   <frame.png> <WxH> <#rrggbb[aa]> [shape=box|circle|...] [caption="text"|text=<id>] [margin=N|l,t,r,b]
//   ... tile=<sheet.png:col,row|sheet.png@x,y,w,h> [under=<tile> open=<NW N NE W C E SW S SE>] [label="text"]
//   ... [band=l,t,r,b] [labelsize=N] [flip=x] [textgroup=<name>]
//   ... plate=<tile> slice=N           one plate of the frame's size under the tile= picture (which
//                                      may be left out), nine-sliced from the tile with its N-pixel rim
//   ... paint=<kind> [side=top|bottom|left|right|edges] [corners=TL,TR,BL,BR as four 0/1] [why="text"]
//   ... paint=panel window=l,t,r,b    a filled panel with a clear window that far from its sides
// paint= draws art of that kind in the colour (a glow, a bevelled frame, a bar's fill, fog; see
// ArtPainter) in place of the shape, without a caption (a paint=button writes its text=); paint=clear draws nothing and says why=.
// tile= draws that tile of the tile set (scaled nearest-neighbour) instead of the placeholder when
// --tiles names the tile set's folder; with under= and open= the frame is a wall piece: the under
// tile shows along its open sides. Without --tiles the placeholder is drawn.
// flip=x mirrors the finished picture left to right (an arrow drawn the other way round).
// band= keeps that much of each side clear: the picture and its words fill only the band inside
// (an overlay of a larger picture, placed at its centre, that shows in one part of it).
// text=<id> draws the text table's text of that id: the sheet is then also written into every
// language folder with that language's text (the output folder itself keeps the English one).
// A tile frame's text= text, or its label= (words every language writes alike: a digit, a sign),
// is written over its tiles; its caption= belongs to the placeholder only.
// textbox=l,t,r,b writes the words only that far inside the picture's sides, leaving the rest free.
// labelsize=N writes a frame's words N pixels large (as long as they fit) in place of a third of its height.
// textgroup=<name> writes the text= words of every frame of that name at one size in each language:
// the size the group's longest words fit their frame at (a row of tabs whose captions match).
// Beside each sheet, <sheet>.captions lists where the frames drawn with a caption have their words
// (the textbox= room, else the whole frame), and <sheet>.bands where the frames with a band= draw
// their picture (an icon whose clear sides hold the words a screen writes by it).
#include "ArtPainter.h"
#include "FramePainter.h"
#include "Manifest.h"
#include "Plist.h"
#include "SheetPacker.h"
#include "TextTable.h"
#include "TileSet.h"
#include "ToolFiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace tools;
namespace fs = std::filesystem;

namespace {

std::string number(double value)
{
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string pair(double a, double b) { return "{" + number(a) + "," + number(b) + "}"; }

std::string rect(double x, double y, double w, double h) { return "{" + pair(x, y) + "," + pair(w, h) + "}"; }

PlistValue frameEntry(const PackedFrame& f, int format)
{
  const int w = f.trimmed.width(), h = f.trimmed.height();
  // Offset of the trimmed rect's centre from the source centre, y up.
  const double offsetX = f.trimX + w / 2.0 - f.sourceWidth / 2.0;
  const double offsetY = f.sourceHeight / 2.0 - (f.trimY + h / 2.0);
  PlistValue entry = PlistValue::dict();
  if (format == 3) {
    entry.set("aliases", PlistValue::array());
    entry.set("spriteOffset", PlistValue::string(pair(offsetX, offsetY)));
    entry.set("spriteSize", PlistValue::string(pair(w, h)));
    entry.set("spriteSourceSize", PlistValue::string(pair(f.sourceWidth, f.sourceHeight)));
    entry.set("textureRect", PlistValue::string(rect(f.x, f.y, w, h)));
    entry.set("textureRotated", PlistValue::boolean(f.rotated));
  } else {
    entry.set("frame", PlistValue::string(rect(f.x, f.y, w, h)));
    entry.set("offset", PlistValue::string(pair(offsetX, offsetY)));
    entry.set("rotated", PlistValue::boolean(f.rotated));
    entry.set("sourceColorRect", PlistValue::string(rect(f.trimX, f.trimY, w, h)));
    entry.set("sourceSize", PlistValue::string(pair(f.sourceWidth, f.sourceHeight)));
  }
  return entry;
}

struct SheetFrame {
  std::string name;
  FrameLook look;
  std::string textId;  // the caption comes from the text table when set
  std::string label;   // words written over the tiles in every language
  bool tiled = false;  // drawn from the tile set when it is installed
  TilePicture tile;
  bool wall = false;  // a wall piece over the under tile
  TileRef under;
  bool open[9] = {};
  int band[4] = {0, 0, 0, 0};  // clear sides around the drawn band
  bool plated = false;  // a nine-sliced plate under the tile picture
  TileRef plate;
  int rim = 0;  // the plate tile's rim in tile pixels
  bool mirrored = false;  // flip=x: the picture drawn mirrored left to right
  std::string textGroup;  // textgroup=: the frames of a group write their words at one size
};

Canvas mirroredOf(const Canvas& picture)
{
  Canvas out(picture.width(), picture.height());
  for (int x = 0; x < picture.width(); ++x) out.copy(picture.crop(x, 0, 1, picture.height()), picture.width() - 1 - x, 0);
  return out;
}

// Reads the tile options of a frame line; false on a malformed one.
bool readTile(const Manifest& manifest, const ManifestLine& line, SheetFrame& frame)
{
  const std::string tile = line.option("tile", "");
  const std::string under = line.option("under", "");
  const std::string open = line.option("open", "");
  const std::string plate = line.option("plate", "");
  const std::string slice = line.option("slice", "");
  if (!plate.empty() || !slice.empty()) {
    frame.rim = std::atoi(slice.c_str());
    if (!parseTileRef(plate, frame.plate) || frame.rim < 1 || !under.empty()) {
      return manifest.fail(line, "a plate is plate=<tile> with slice=<rim pixels>, under a tile= picture or alone");
    }
    frame.plated = true;
    frame.tiled = true;
    if (tile.empty()) return true;
  }
  if (tile.empty()) {
    return (under.empty() && open.empty()) || manifest.fail(line, "under= and open= need a tile=");
  }
  if (!parseTilePicture(tile, frame.tile)) {
    return manifest.fail(line, "tile is sheet.png:col,row or sheet.png@x,y,w,h, layers joined by +, or [CxR] and C*R cells joined by ;");
  }
  frame.tiled = true;
  if (under.empty() && open.empty()) {
    return true;
  }
  frame.wall = true;
  if (frame.tile.cells.size() != 1 || frame.tile.cells[0].size() != 1) {
    return manifest.fail(line, "a wall piece is one tile");
  }
  return (parseTileRef(under, frame.under) && parseOpenSides(open, frame.open)) ||
         manifest.fail(line, "a wall piece has under=<tile> and open= nine characters of 0, 1 and ?");
}

struct SheetSettings {
  int format = 2;
  std::string textureSuffix = ".png";
  std::string page;  // empty: the sheet has a picture of its own
  bool picture = false;  // one frame drawn as the whole picture
  std::vector<SheetFrame> frames;
};

// Reads a directive or a frame line; false on a malformed line.
bool readLine(const Manifest& manifest, const ManifestLine& line, SheetSettings& settings,
              std::set<std::string>& names)
{
  const std::string& head = line.word(0);
  if (head == "format") {
    settings.format = std::atoi(line.word(1).c_str());
    return settings.format == 2 || settings.format == 3 || manifest.fail(line, "format must be 2 or 3");
  }
  if (head == "picture") {
    settings.picture = true;
    return line.word(1).empty() || manifest.fail(line, "expected picture");
  }
  if (head == "page") {
    settings.page = line.word(1);
    return (!settings.page.empty() && line.word(2).empty()) || manifest.fail(line, "expected page <name>");
  }
  if (head == "texture") {
    settings.textureSuffix = "." + line.word(1);
    return line.word(1) == "png" || line.word(1) == "pvr.ccz" || manifest.fail(line, "texture must be png or pvr.ccz");
  }
  FrameLook look;
  if (!parseSize(line.word(1), look.width, look.height)) {
    return manifest.fail(line, "expected <frame> <WxH> <#colour>");
  }
  if (!parseColour(line.word(2), look.colour)) {
    return manifest.fail(line, "bad colour '" + line.word(2) + "'");
  }
  look.shape = line.option("shape", "box");
  const std::string textId = line.option("text", "");
  look.caption = line.option("caption", look.shape == "box" && textId.empty() ? fs::path(head).stem().string() : "");
  if (!textId.empty() && !look.caption.empty()) {
    return manifest.fail(line, "a frame has a caption or a text id, not both");
  }
  if (!FramePainter::parseMargin(line.option("margin", "0"), look)) {
    return manifest.fail(line, "margin is N or left,top,right,bottom and leaves room for the picture");
  }
  if (!FramePainter::isKnownShape(look.shape)) {
    return manifest.fail(line, "unknown shape '" + look.shape + "'");
  }
  std::string paintFault;
  if (!FramePainter::readPaint(line.option("paint"), line.option("side"), line.option("corners"), line.option("why"), look,
                               paintFault)) {
    return manifest.fail(line, paintFault);
  }
  if (!line.option("window").empty()) {
    FrameLook window = look;
    const bool parsed = FramePainter::parseMargin(line.option("window"), window);
    ArtLook art{look.width, look.height, look.colour, look.paint, look.side, look.corners};
    std::copy(window.margin, window.margin + 4, art.window);
    if (!parsed || look.paint != "panel" || !ArtPainter::validSettings(art)) {
      return manifest.fail(line, "window= is left,top,right,bottom of a paint=panel and leaves room for the window");
    }
    std::copy(window.margin, window.margin + 4, look.window);
  }
  if (!line.option("textbox").empty()) {
    FrameLook room = look;
    if (!FramePainter::parseMargin(line.option("textbox"), room) || (textId.empty() && line.option("label").empty())) {
      return manifest.fail(line, "textbox= is left,top,right,bottom of a frame's text and leaves room for it");
    }
    std::copy(room.margin, room.margin + 4, look.textBox);
  }
  if (!line.option("labelsize").empty()) {
    const std::string size = line.option("labelsize");
    look.captionSize = size.find_first_not_of("0123456789") == std::string::npos && size.size() < 4 ? std::atoi(size.c_str()) : 0;
    if (look.captionSize < 8 || look.captionSize > look.height || (textId.empty() && line.option("label").empty())) {
      return manifest.fail(line, "labelsize= is the pixel size of a frame's label= or text=, from 8 to its height");
    }
  }
  // A raised button carries its words; the other painted kinds show none.
  if (!look.paint.empty() && look.paint != "button" && !textId.empty()) {
    return manifest.fail(line, "a painted frame has no text (but a paint=button)");
  }
  if (!names.insert(head).second) {
    return manifest.fail(line, "frame '" + head + "' listed twice");
  }
  SheetFrame frame;
  FrameLook band = look;
  if (!FramePainter::parseMargin(line.option("band", "0"), band)) {
    return manifest.fail(line, "band is N or left,top,right,bottom and leaves room for the picture");
  }
  for (int i = 0; i < 4; ++i) {
    frame.band[i] = band.margin[i];
    look.margin[i] += band.margin[i];
  }
  if (look.margin[0] + look.margin[2] >= look.width || look.margin[1] + look.margin[3] >= look.height) {
    return manifest.fail(line, "band and margin together leave no room for the picture");
  }
  frame.name = head;
  frame.look = look;
  frame.textId = textId;
  if (!readTile(manifest, line, frame)) {
    return false;
  }
  const std::string flip = line.option("flip", "");
  if (!flip.empty() && flip != "x") {
    return manifest.fail(line, "flip is x (mirrored left to right)");
  }
  frame.mirrored = flip == "x";
  frame.textGroup = line.option("textgroup", "");
  if (!frame.textGroup.empty() && textId.empty()) {
    return manifest.fail(line, "textgroup= names the group of frames whose text= is written at one size");
  }
  frame.label = line.option("label", "");
  if (!frame.label.empty() && (!frame.tiled || !textId.empty())) {
    return manifest.fail(line, "label= is written over a tile=, and a frame has a label or a text id, not both");
  }
  settings.frames.push_back(frame);
  return true;
}

// Paints the sheet's frames with the captions of one language into the packer, each named
// prefix + frame name; the names of those drawn with words go into captioned.
bool addFrames(const std::string& manifestPath, const SheetSettings& settings, const FramePainter& painter,
               const TileSet& tiles, const TextTable* texts, size_t language, const std::string& prefix,
               SheetPacker& packer, std::set<std::string>& captioned)
{
  // A text group's words take the size the group's longest words fit at, in this language.
  std::map<std::string, int> groupSizes;
  for (const SheetFrame& frame : settings.frames) {
    const std::string* text = frame.textGroup.empty() || !texts ? nullptr : texts->find(language, frame.textId);
    if (!text) continue;
    FrameLook look = frame.look;
    look.caption = *text;
    const int size = painter.captionFitSize(look);
    auto found = groupSizes.find(frame.textGroup);
    if (found == groupSizes.end() || size < found->second) groupSizes[frame.textGroup] = size;
  }
  for (const SheetFrame& frame : settings.frames) {
    FrameLook look = frame.look;
    if (!frame.textId.empty()) {
      const std::string* text = texts ? texts->find(language, frame.textId) : nullptr;
      if (!text) {
        std::fprintf(stderr, "%s: %s: no text %s in the text table\n", manifestPath.c_str(), frame.name.c_str(),
                     frame.textId.c_str());
        return false;
      }
      look.caption = *text;
    }
    if (auto group = groupSizes.find(frame.textGroup); !frame.textGroup.empty() && group != groupSizes.end()) {
      look.captionSize = group->second;
    }
    if (frame.tiled && tiles.installed()) {
      Canvas picture;
      std::string reason;
      const int width = look.width - frame.band[0] - frame.band[2], height = look.height - frame.band[1] - frame.band[3];
      bool drawn = true;
      if (frame.plated) {
        Canvas over;
        drawn = tiles.drawSliced(frame.plate, frame.rim, width, height, picture, reason) &&
                (frame.tile.cells.empty() || tiles.drawPicture(frame.tile, width, height, over, reason));
        if (drawn && !frame.tile.cells.empty()) picture.draw(over, 0, 0);
      } else {
        drawn = frame.wall ? tiles.drawWall(frame.tile.cells[0][0], frame.under, frame.open, width, height, picture, reason)
                           : tiles.drawPicture(frame.tile, width, height, picture, reason);
      }
      if (!drawn) {
        std::fprintf(stderr, "%s: %s: %s\n", manifestPath.c_str(), frame.name.c_str(), reason.c_str());
        return false;
      }
      if (width != look.width || height != look.height) {
        Canvas whole(look.width, look.height);
        whole.draw(picture, frame.band[0], frame.band[1]);
        picture = std::move(whole);
      }
      // Words over tiles: the language's text or the label; a placeholder caption is not drawn.
      look.caption = frame.textId.empty() ? frame.label : look.caption;
      if (!frame.textId.empty() || !frame.label.empty()) {
        painter.writeCaption(picture, look);
        captioned.insert(prefix + frame.name);
      }
      packer.add(prefix + frame.name, frame.mirrored ? mirroredOf(picture) : picture);
      continue;
    }
    if (!frame.label.empty()) {
      look.caption = frame.label;
    }
    if (!look.caption.empty()) {
      captioned.insert(prefix + frame.name);
    }
    const Canvas painted = painter.paint(look);
    packer.add(prefix + frame.name, frame.mirrored ? mirroredOf(painted) : painted);
  }
  return true;
}

// Where a packed frame's caption is, from its top-left on the sheet: its textbox= room (within the
// trimmed picture), or the whole frame when it has none or is stored turned.
std::array<int, 4> captionRoomOf(const SheetSettings& settings, const std::string& name, const PackedFrame& packed)
{
  std::array<int, 4> room{0, 0, packed.trimmed.width(), packed.trimmed.height()};
  for (const SheetFrame& frame : settings.frames) {
    if (frame.name != name || packed.rotated) continue;
    const int* box = frame.look.textBox;
    if (box[0] == 0 && box[1] == 0 && box[2] == 0 && box[3] == 0) break;
    int whole[4];
    FramePainter::captionRoom(frame.look, whole);
    const int x0 = std::clamp(whole[0] - packed.trimX, 0, packed.trimmed.width());
    const int y0 = std::clamp(whole[1] - packed.trimY, 0, packed.trimmed.height());
    const int x1 = std::clamp(whole[0] + whole[2] - packed.trimX, x0, packed.trimmed.width());
    const int y1 = std::clamp(whole[1] + whole[3] - packed.trimY, y0, packed.trimmed.height());
    room[0] = x0;
    room[1] = y0;
    room[2] = x1 - x0;
    room[3] = y1 - y0;
    break;
  }
  return room;
}

// Where a packed frame with a band= draws, from the sheet's top-left: the band within its trimmed
// picture (the whole stored picture when turned, its clear sides being trimmed away); none without
// a band or for a frame with words of its own.
bool bandOf(const SheetSettings& settings, const std::string& name, const PackedFrame& packed, std::array<int, 4>& part)
{
  for (const SheetFrame& frame : settings.frames) {
    if (frame.name != name) continue;
    const int* band = frame.band;
    if (band[0] == 0 && band[1] == 0 && band[2] == 0 && band[3] == 0) return false;
    // A frame that writes its own words is a worded plate, not an icon.
    if (!frame.textId.empty() || !frame.label.empty()) return false;
    part = {packed.x, packed.y, packed.trimmed.width(), packed.trimmed.height()};
    if (packed.rotated) return true;
    const int x0 = std::clamp(band[0] - packed.trimX, 0, packed.trimmed.width());
    const int y0 = std::clamp(band[1] - packed.trimY, 0, packed.trimmed.height());
    const int x1 = std::clamp(frame.look.width - band[2] - packed.trimX, x0, packed.trimmed.width());
    const int y1 = std::clamp(frame.look.height - band[3] - packed.trimY, y0, packed.trimmed.height());
    part = {packed.x + x0, packed.y + y0, x1 - x0, y1 - y0};
    return true;
  }
  return false;
}

std::string bandLine(const std::array<int, 4>& part, const std::string& name)
{
  return std::to_string(part[0]) + " " + std::to_string(part[1]) + " " + std::to_string(part[2]) + " " +
         std::to_string(part[3]) + " " + name + "\n";
}

constexpr const char* kBandsHead = "# Frames drawn above a clear band: x y width height name (the drawn part, in the sheet's picture)\n";

// Writes the sheet's plist, caption list and band list for the packed frames named prefix + frame name, on
// the picture of that name.
bool writeFrames(const std::string& sheet, const SheetSettings& settings, const SheetPacker& packer,
                 const std::set<std::string>& captioned, const std::string& prefix, const std::string& picture,
                 const fs::path& folder)
{
  PlistValue frames = PlistValue::dict();
  std::string captions = "# Frames drawn with a caption: x y width height name (in the sheet's picture)\n";
  std::string bands = kBandsHead;
  for (const PackedFrame& frame : packer.frames()) {
    if (!frame.name.starts_with(prefix)) continue;
    const std::string name = frame.name.substr(prefix.size());
    frames.set(name, frameEntry(frame, settings.format));
    if (std::array<int, 4> part{}; bandOf(settings, name, frame, part)) bands += bandLine(part, name);
    if (captioned.count(frame.name) > 0) {
      const std::array<int, 4> room = captionRoomOf(settings, name, frame);
      captions += std::to_string(frame.x + room[0]) + " " + std::to_string(frame.y + room[1]) + " " +
                  std::to_string(room[2]) + " " + std::to_string(room[3]) + " " + name + "\n";
    }
  }
  PlistValue metadata = PlistValue::dict();
  metadata.set("format", PlistValue::integer(settings.format));
  metadata.set("realTextureFileName", PlistValue::string(picture));
  metadata.set("size", PlistValue::string(pair(packer.width(), packer.height())));
  metadata.set("textureFileName", PlistValue::string(picture));
  PlistValue root = PlistValue::dict();
  root.set("frames", std::move(frames));
  root.set("metadata", std::move(metadata));
  // The caption list lets tests find text drawn over a caption.
  return writePlist(root, (folder / (sheet + ".plist")).string()) &&
         writeTextFile((folder / (sheet + ".captions")).string(), captions) &&
         writeTextFile((folder / (sheet + ".bands")).string(), bands);
}

// A picture sheet: its one frame, untrimmed, is the whole picture and the plist's only frame.
bool writePicture(const std::string& manifestPath, const SheetSettings& settings, const SheetPacker& packer,
                  const std::set<std::string>& captioned, const fs::path& folder)
{
  if (packer.frames().size() != 1 || !settings.page.empty()) {
    std::fprintf(stderr, "%s: a picture sheet has one frame and no page\n", manifestPath.c_str());
    return false;
  }
  const PackedFrame& frame = packer.frames().front();
  const std::string sheet = fs::path(manifestPath).stem().string();
  PlistValue frames = PlistValue::dict();
  frames.set(frame.name, frameEntry(frame, settings.format));
  PlistValue metadata = PlistValue::dict();
  metadata.set("format", PlistValue::integer(settings.format));
  metadata.set("realTextureFileName", PlistValue::string(sheet + ".png"));
  metadata.set("size", PlistValue::string(pair(frame.trimmed.width(), frame.trimmed.height())));
  metadata.set("textureFileName", PlistValue::string(sheet + ".png"));
  PlistValue root = PlistValue::dict();
  root.set("frames", std::move(frames));
  root.set("metadata", std::move(metadata));
  std::string captions = "# Frames drawn with a caption: x y width height name (in the sheet's picture)\n";
  if (captioned.count(frame.name) > 0) {
    captions += "0 0 " + std::to_string(frame.trimmed.width()) + " " + std::to_string(frame.trimmed.height()) + " " + frame.name + "\n";
  }
  std::string bands = kBandsHead;
  if (std::array<int, 4> part{}; bandOf(settings, frame.name, frame, part)) bands += bandLine(part, frame.name);
  fs::create_directories(folder);
  return frame.trimmed.savePng((folder / (sheet + ".png")).string()) && writePlist(root, (folder / (sheet + ".plist")).string()) &&
         writeTextFile((folder / (sheet + ".captions")).string(), captions) &&
         writeTextFile((folder / (sheet + ".bands")).string(), bands);
}

// Paints, packs and writes the sheet with the captions of one language into a folder.
bool writeSheet(const std::string& manifestPath, const SheetSettings& settings, const FramePainter& painter,
                const TileSet& tiles, const TextTable* texts, size_t language, const fs::path& folder)
{
  SheetPacker packer(!settings.picture, !settings.picture);
  std::set<std::string> captioned;
  if (!addFrames(manifestPath, settings, painter, tiles, texts, language, "", packer, captioned)) {
    return false;
  }
  if (settings.picture) {
    return writePicture(manifestPath, settings, packer, captioned, folder);
  }
  if (!packer.pack()) {
    std::fprintf(stderr, "%s: frames do not fit one sheet\n", manifestPath.c_str());
    return false;
  }
  const std::string sheet = fs::path(manifestPath).stem().string();
  fs::create_directories(folder);
  return packer.render().savePng((folder / (sheet + ".png")).string()) &&
         writeFrames(sheet, settings, packer, captioned, "", sheet + settings.textureSuffix, folder);
}

// Sheets naming the same page: their frames packed together into <page>.png, each sheet's plist
// listing its own frames on that picture.
bool writePage(const std::string& page, const std::vector<std::string>& manifestPaths, const FramePainter& painter,
               const TileSet& tiles, const fs::path& folder)
{
  SheetPacker packer(true, true);
  std::set<std::string> captioned;
  std::vector<std::pair<std::string, SheetSettings>> sheets;
  std::set<std::string> names;
  for (const std::string& path : manifestPaths) {
    Manifest manifest;
    SheetSettings settings;
    std::set<std::string> own;
    if (!manifest.load(path)) {
      return false;
    }
    for (const ManifestLine& line : manifest.lines()) {
      if (!readLine(manifest, line, settings, own)) {
        return false;
      }
    }
    const bool worded = std::any_of(settings.frames.begin(), settings.frames.end(),
                                    [](const SheetFrame& f) { return !f.textId.empty(); });
    if (settings.page != page || worded || settings.textureSuffix != ".png") {
      std::fprintf(stderr, "%s: not a sheet of the page %s (one names it, has no text ids and a png texture)\n",
                   path.c_str(), page.c_str());
      return false;
    }
    // Frames are found by name across every loaded sheet: two of one name cannot share a page.
    for (const SheetFrame& frame : settings.frames) {
      if (!names.insert(frame.name).second) {
        std::fprintf(stderr, "%s: the frame %s is already on the page\n", path.c_str(), frame.name.c_str());
        return false;
      }
    }
    const std::string sheet = fs::path(path).stem().string();
    if (!addFrames(path, settings, painter, tiles, nullptr, 0, sheet + "\n", packer, captioned)) {
      return false;
    }
    sheets.emplace_back(sheet, std::move(settings));
  }
  if (sheets.empty() || !packer.pack()) {
    std::fprintf(stderr, "page %s: no sheets, or their frames do not fit one picture\n", page.c_str());
    return false;
  }
  fs::create_directories(folder);
  if (!packer.render().savePng((folder / (page + ".png")).string())) {
    return false;
  }
  for (const auto& [sheet, settings] : sheets) {
    if (!writeFrames(sheet, settings, packer, captioned, sheet + "\n", page + ".png", folder)) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  std::string tileFolder;
  if (argc > 2 && std::string(argv[1]) == "--tiles") {
    tileFolder = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc > 5 && std::string(argv[1]) == "--page") {
    ToolRuntime runtime;
    const std::vector<std::string> manifests(argv + 6, argv + argc);
    return runtime.ok() && writePage(argv[2], manifests, FramePainter(argv[4]), TileSet(tileFolder), argv[3]) &&
                   writeTextFile(argv[5], std::string(argv[2]) + "\n")
               ? 0
               : 1;
  }
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: sheetgen [--tiles <folder>] <manifest> <output folder> <caption font> [<cjk caption font> <strings.tsv>]\n"
                         "       sheetgen [--tiles <folder>] --page <name> <output folder> <caption font> <stamp> <manifest>...\n");
    return 2;
  }
  ToolRuntime runtime;
  Manifest manifest;
  if (!runtime.ok() || !manifest.load(argv[1])) {
    return 1;
  }
  SheetSettings settings;
  std::set<std::string> names;
  for (const ManifestLine& line : manifest.lines()) {
    if (!readLine(manifest, line, settings, names)) {
      return 1;
    }
  }
  if (!settings.page.empty()) {
    std::fprintf(stderr, "%s: a sheet of the page %s is written with its page (--page)\n", argv[1], settings.page.c_str());
    return 2;
  }
  const bool perLanguage =
      std::any_of(settings.frames.begin(), settings.frames.end(), [](const SheetFrame& f) { return !f.textId.empty(); });
  const fs::path folder = argv[2];
  const TileSet tiles(tileFolder);
  if (!perLanguage) {
    // A sheet that no longer has text ids leaves no language copy behind to shadow it.
    const std::string sheet = fs::path(argv[1]).stem().string();
    std::error_code ignored;
    for (const auto& language : kTextLanguages) {
      for (const char* kind : {".png", ".plist", ".captions", ".bands"}) fs::remove(folder / language.folder / (sheet + kind), ignored);
    }
    return writeSheet(argv[1], settings, FramePainter(argv[3]), tiles, nullptr, 0, folder) ? 0 : 1;
  }
  TextTable texts;
  if (argc != 6) {
    std::fprintf(stderr, "%s: frames with text ids need the CJK font and the text table\n", argv[1]);
    return 2;
  }
  if (!texts.load(argv[5])) {
    return 1;
  }
  const FramePainter latin(argv[3]);
  const FramePainter cjk(argv[4]);
  bool ok = writeSheet(argv[1], settings, latin, tiles, &texts, 0, folder);
  for (size_t l = 0; l < kTextLanguages.size() && ok; ++l) {
    ok = writeSheet(argv[1], settings, kTextLanguages[l].cjk ? cjk : latin, tiles, &texts, l, folder / kTextLanguages[l].folder);
  }
  return ok ? 0 : 1;
}
