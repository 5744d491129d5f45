// Builds a sprite sheet (PNG + plist, format 2 or 3) from a manifest of placeholder frames.
//   sheetgen <manifest.sheet> <output folder> <caption font>
// Manifest lines:
//   format 2|3                         plist metadata format (default 2)
//   texture png|pvr.ccz                texture name the plist gives (default png)
//   <frame.png> <WxH> <#rrggbb[aa]> [shape=box|circle|...] [caption="text"] [margin=N|l,t,r,b]
#include "FramePainter.h"
#include "Manifest.h"
#include "Plist.h"
#include "SheetPacker.h"

#include <cstdio>
#include <filesystem>
#include <set>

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

struct SheetSettings {
  int format = 2;
  std::string textureSuffix = ".png";
};

// Reads a directive or a frame line; false on a malformed line.
bool readLine(const Manifest& manifest, const ManifestLine& line, SheetSettings& settings, FramePainter& painter,
              SheetPacker& packer, std::set<std::string>& names)
{
  const std::string& head = line.word(0);
  if (head == "format") {
    settings.format = std::atoi(line.word(1).c_str());
    return settings.format == 2 || settings.format == 3 || manifest.fail(line, "format must be 2 or 3");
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
  look.caption = line.option("caption", look.shape == "box" ? fs::path(head).stem().string() : "");
  if (!FramePainter::parseMargin(line.option("margin", "0"), look)) {
    return manifest.fail(line, "margin is N or left,top,right,bottom and leaves room for the picture");
  }
  if (!FramePainter::isKnownShape(look.shape)) {
    return manifest.fail(line, "unknown shape '" + look.shape + "'");
  }
  if (!names.insert(head).second) {
    return manifest.fail(line, "frame '" + head + "' listed twice");
  }
  packer.add(head, painter.paint(look));
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 4) {
    std::fprintf(stderr, "usage: sheetgen <manifest> <output folder> <caption font>\n");
    return 2;
  }
  ToolRuntime runtime;
  Manifest manifest;
  if (!runtime.ok() || !manifest.load(argv[1])) {
    return 1;
  }
  SheetSettings settings;
  FramePainter painter(argv[3]);
  SheetPacker packer(true, true);
  std::set<std::string> names;
  for (const ManifestLine& line : manifest.lines()) {
    if (!readLine(manifest, line, settings, painter, packer, names)) {
      return 1;
    }
  }
  if (!packer.pack()) {
    std::fprintf(stderr, "%s: frames do not fit one sheet\n", argv[1]);
    return 1;
  }
  const std::string sheet = fs::path(argv[1]).stem().string();
  const fs::path folder = argv[2];
  fs::create_directories(folder);

  PlistValue frames = PlistValue::dict();
  for (const PackedFrame& frame : packer.frames()) {
    frames.set(frame.name, frameEntry(frame, settings.format));
  }
  PlistValue metadata = PlistValue::dict();
  metadata.set("format", PlistValue::integer(settings.format));
  metadata.set("realTextureFileName", PlistValue::string(sheet + settings.textureSuffix));
  metadata.set("size", PlistValue::string(pair(packer.width(), packer.height())));
  metadata.set("textureFileName", PlistValue::string(sheet + settings.textureSuffix));
  PlistValue root = PlistValue::dict();
  root.set("frames", std::move(frames));
  root.set("metadata", std::move(metadata));

  const bool ok = packer.render().savePng((folder / (sheet + ".png")).string()) &&
                  writePlist(root, (folder / (sheet + ".plist")).string());
  return ok ? 0 : 1;
}
