// Writes a placeholder skeleton (json, text atlas, atlas page) from a manifest.
//   skelgen [--tiles <folder>] <manifest.skel> <output folder> <caption font> <stamp> [<cjk caption font> <strings.tsv>]
//   skelgen [--tiles <folder>] --page <name> <output folder> <caption font> <stamp> <manifest.skel>...
// The second form writes the skeletons that name the page <name>: one picture <name>.png holds all
// their regions, and each skeleton's atlas lists its own regions on it.
// Regions with text=<id> draw the text table's text of that id: the skeleton is then also written
// into every language folder with that language's text (the output folder keeps the English one).
// A region with scale=<n> is drawn at 1/n of its size; the runtime stretches it back.
// A region with tile=<ref> is that tile scaled nearest-neighbour to the region (at 1/n with scale=)
// when --tiles names the tile set's folder; without it the placeholder is drawn. Tiles joined by +
// are drawn over each other, "[CxR]cell;..." lays them out in a grid; a text= is written over them,
// or, with band=<points>, under them on a clear band of that height at the region's foot (a paint=
// region's text= always goes on such a band, but a paint=glyph's, which is its picture, drawn in each
// language); without a text= the band is left clear for the words a screen writes under the picture. Beside each atlas page, <page>.bands lists where the regions
// with a band draw their picture (x y width height region, on the page).
// textbox=l,t,r,b writes a tile region's text only that far inside the region's sides (clear of its frame).
// A manifest whose atlas is shared with another manifest writes only its json; its regions must be
// regions of that manifest, of the same size.
// Every animation turns the bones a little and back over its duration (a bone's sway=, 6 degrees
// unless it says 0 to stand still), so it lasts exactly that long, and fires its events at the
// given fractions of it.
#include "ArtPainter.h"
#include "SheetPacker.h"
#include "SkeletonManifest.h"
#include "TextTable.h"
#include "TextRenderer.h"
#include "TileSet.h"
#include "ToolFiles.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <sstream>

using namespace tools;
namespace fs = std::filesystem;

namespace {

// How high a hopping bone is lifted at the middle of its clip.
constexpr double kHopHeight = 18;

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void key(Writer& w, const std::string& name) { w.Key(name.c_str(), rapidjson::SizeType(name.size())); }

void text(Writer& w, const std::string& value) { w.String(value.c_str(), rapidjson::SizeType(value.size())); }

void writeBones(Writer& w, const SkeletonManifest& m)
{
  key(w, "bones");
  w.StartArray();
  for (const SkeletonBone& bone : m.bones) {
    w.StartObject();
    key(w, "name");
    text(w, bone.name);
    if (!bone.parent.empty()) {
      key(w, "parent");
      text(w, bone.parent);
    }
    key(w, "x");
    w.Double(bone.x);
    key(w, "y");
    w.Double(bone.y);
    key(w, "rotation");
    w.Double(bone.rotation);
    w.EndObject();
  }
  w.EndArray();
}

void writeSlots(Writer& w, const SkeletonManifest& m)
{
  key(w, "slots");
  w.StartArray();
  for (const SkeletonSlot& slot : m.slots) {
    w.StartObject();
    key(w, "name");
    text(w, slot.name);
    key(w, "bone");
    text(w, slot.bone);
    key(w, "color");
    text(w, "ffffffff");
    if (!slot.attachment.empty()) {
      key(w, "attachment");
      text(w, slot.attachment);
    }
    w.EndObject();
  }
  w.EndArray();
}

void writeAttachment(Writer& w, const SkeletonAttachment& a)
{
  const double hw = a.look.width / 2.0, hh = a.look.height / 2.0;
  key(w, a.name);
  w.StartObject();
  if (a.boundingBox) {
    key(w, "type");
    text(w, "boundingbox");
    key(w, "vertices");
    w.StartArray();
    for (double v : {-hw, -hh, hw, -hh, hw, hh, -hw, hh}) {
      w.Double(v);
    }
    w.EndArray();
  } else {
    if (a.regionName() != a.name) {
      key(w, "path");
      text(w, a.regionName());
    }
    key(w, "x");
    w.Double(0);
    key(w, "y");
    w.Double(0);
    key(w, "width");
    w.Int(a.look.width);
    key(w, "height");
    w.Int(a.look.height);
  }
  w.EndObject();
}

void writeSkins(Writer& w, const SkeletonManifest& m)
{
  // skin -> slot -> attachments, in manifest order.
  std::vector<std::string> skins;
  for (const SkeletonAttachment& a : m.attachments) {
    if (std::find(skins.begin(), skins.end(), a.skin) == skins.end()) {
      skins.push_back(a.skin);
    }
  }
  key(w, "skins");
  w.StartObject();
  for (const std::string& skin : skins) {
    key(w, skin);
    w.StartObject();
    for (const SkeletonSlot& slot : m.slots) {
      bool open = false;
      for (const SkeletonAttachment& a : m.attachments) {
        if (a.skin == skin && a.slot == slot.name) {
          if (!open) {
            key(w, slot.name);
            w.StartObject();
            open = true;
          }
          writeAttachment(w, a);
        }
      }
      if (open) {
        w.EndObject();
      }
    }
    w.EndObject();
  }
  w.EndObject();
}

void writeEvents(Writer& w, const SkeletonManifest& m)
{
  key(w, "events");
  w.StartObject();
  for (const SkeletonEvent& e : m.events) {
    key(w, e.name);
    w.StartObject();
    key(w, "int");
    w.Int(e.intValue);
    key(w, "float");
    w.Double(e.floatValue);
    key(w, "string");
    text(w, e.stringValue);
    w.EndObject();
  }
  w.EndObject();
}

void writeKeys(Writer& w, const char* timeline, const char* value, const std::vector<std::pair<double, double>>& keys)
{
  key(w, timeline);
  w.StartArray();
  for (const auto& [time, amount] : keys) {
    w.StartObject();
    key(w, "time");
    w.Double(time);
    key(w, value);
    w.Double(amount);
    w.EndObject();
  }
  w.EndArray();
}

void writeAnimation(Writer& w, const SkeletonManifest& m, const SkeletonClip& clip)
{
  const double d = clip.duration;
  key(w, clip.name);
  w.StartObject();
  key(w, "bones");
  w.StartObject();
  for (const SkeletonBone& bone : m.bones) {
    key(w, bone.name);
    w.StartObject();
    writeKeys(w, "rotate", "angle", {{0.0, 0.0}, {d / 2.0, bone.parent.empty() ? 0.0 : bone.sway}, {d, 0.0}});
    if (std::find(clip.hops.begin(), clip.hops.end(), bone.name) != clip.hops.end()) {
      key(w, "translate");
      w.StartArray();
      for (const auto& [time, lift] : {std::pair<double, double>{0.0, 0.0}, {d / 2.0, kHopHeight}, {d, 0.0}}) {
        w.StartObject();
        key(w, "time");
        w.Double(time);
        key(w, "x");
        w.Double(0.0);
        key(w, "y");
        w.Double(lift);
        w.EndObject();
      }
      w.EndArray();
    }
    w.EndObject();
  }
  w.EndObject();
  if (!clip.tint.empty() || !clip.shows.empty()) {
    key(w, "slots");
    w.StartObject();
    for (const SkeletonSlot& slot : m.slots) {
      const std::string* shown = nullptr;
      for (const auto& [name, attachment] : clip.shows) {
        if (name == slot.name) shown = &attachment;
      }
      if (clip.tint.empty() && !shown) continue;
      key(w, slot.name);
      w.StartObject();
      if (shown) {
        key(w, "attachment");
        w.StartArray();
        w.StartObject();
        key(w, "time");
        w.Double(0.0);
        key(w, "name");
        text(w, *shown);
        w.EndObject();
        w.EndArray();
      }
      if (clip.tint.empty()) {
        w.EndObject();
        continue;
      }
      key(w, "color");
      w.StartArray();
      for (const auto& [time, colour] : {std::pair<double, std::string>{0.0, "ffffffff"}, {d, clip.tint}}) {
        w.StartObject();
        key(w, "time");
        w.Double(time);
        key(w, "color");
        text(w, colour);
        w.EndObject();
      }
      w.EndArray();
      w.EndObject();
    }
    w.EndObject();
  }
  if (!clip.events.empty()) {
    key(w, "events");
    w.StartArray();
    for (const auto& [event, fraction] : clip.events) {
      w.StartObject();
      key(w, "time");
      w.Double(fraction * d);
      key(w, "name");
      text(w, event);
      w.EndObject();
    }
    w.EndArray();
  }
  w.EndObject();
}

std::string skeletonJson(const SkeletonManifest& m)
{
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.SetIndent(' ', 1);
  w.StartObject();
  key(w, "skeleton");
  w.StartObject();
  key(w, "hash");
  text(w, m.name);
  key(w, "spine");
  text(w, "2.1.27");
  key(w, "width");
  w.Int(m.width);
  key(w, "height");
  w.Int(m.height);
  key(w, "images");
  text(w, "");
  w.EndObject();
  writeBones(w, m);
  writeSlots(w, m);
  writeSkins(w, m);
  writeEvents(w, m);
  key(w, "animations");
  w.StartObject();
  for (const SkeletonClip& clip : m.animations) {
    writeAnimation(w, m, clip);
  }
  w.EndObject();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// An atlas of the frames on a page of the given size; each frame's name less its first `prefix`
// characters is its region's name.
std::string atlasText(const std::string& page, int width, int height, const std::vector<const PackedFrame*>& frames,
                      size_t prefix = 0)
{
  std::ostringstream out;
  out << "\n" << page << "\nsize: " << width << "," << height
      << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  for (const PackedFrame* f : frames) {
    out << f->name.substr(prefix) << "\n  rotate: false\n  xy: " << f->x << ", " << f->y << "\n  size: "
        << f->sourceWidth << ", " << f->sourceHeight << "\n  orig: " << f->sourceWidth << ", " << f->sourceHeight
        << "\n  offset: 0, 0\n  index: -1\n";
  }
  return out.str();
}

// The band list's lines of the regions with a band= among the frames: the part above the band.
std::string bandLines(const SkeletonManifest& manifest, const std::vector<const PackedFrame*>& frames, size_t prefix = 0)
{
  std::string out;
  for (const PackedFrame* f : frames) {
    const std::string name = f->name.substr(prefix);
    for (const SkeletonAttachment& a : manifest.attachments) {
      if (a.boundingBox || a.band <= 0 || a.regionName() != name) continue;
      const int clear = std::min(f->sourceHeight, a.band / a.scale);
      out += std::to_string(f->x) + " " + std::to_string(f->y) + " " + std::to_string(f->sourceWidth) + " " +
             std::to_string(f->sourceHeight - clear) + " " + name + "\n";
      break;
    }
  }
  return out;
}

constexpr const char* kBandsHead = "# Regions drawn above a clear band: x y width height region (the drawn part, on the page)\n";

// Height of the band a tile region's text is written on, in points.
constexpr int kTextBand = 96;

// Lays the region's inlay inside its inset over the picture, with a pin at its top middle; the
// look's words are then written on the inlay.
bool layInlay(const SkeletonAttachment& a, FrameLook& look, const TileSet& tiles, Canvas& out, std::string& reason)
{
  int inset[4];
  for (int i = 0; i < 4; ++i) inset[i] = a.inset[i] / a.scale;
  const int width = look.width - inset[0] - inset[2], height = look.height - inset[1] - inset[3];
  Canvas inlay;
  if (width < 1 || height < 1 || !tiles.drawPicture(a.inlay, width, height, inlay, reason)) {
    if (reason.empty()) reason = "the inset leaves no room for the inlay";
    return false;
  }
  out.draw(inlay, inset[0], inset[1]);
  const int pin = std::max(4, std::min(width, height) / 5);
  if (a.pinned) {
    // A shadow down and right of the pin's head, then the lit head.
    const Canvas shadow = ArtPainter::paint(ArtLook{pin, pin, Colour{0, 0, 0, 110}, "dot"});
    const Canvas head = ArtPainter::paint(ArtLook{pin, pin, a.pin, "dot"});
    const int x = inset[0] + (width - pin) / 2, y = inset[1] + std::max(1, pin / 4);
    out.draw(shadow, x + std::max(1, pin / 5), y + std::max(1, pin / 5));
    out.draw(head, x, y);
  }
  // The words keep clear of the pin.
  look.textBox[0] = inset[0];
  look.textBox[1] = inset[1] + (a.pinned ? pin + pin / 4 : 0);
  look.textBox[2] = inset[2];
  look.textBox[3] = inset[3];
  return true;
}

// The picture of one region: its tile, or its text in the language, drawn at 1/scale of its size.
bool paintRegion(const SkeletonAttachment& a, const FramePainter& painter, const TileSet& tiles,
                 const TextTable* texts, size_t language, const std::string& manifestPath, Canvas& out)
{
  FrameLook look = a.look;
  if (!a.textId.empty()) {
    const std::string* text = texts ? texts->find(language, a.textId) : nullptr;
    if (!text) {
      std::fprintf(stderr, "%s: %s: no text %s in the text table\n", manifestPath.c_str(), a.name.c_str(),
                   a.textId.c_str());
      return false;
    }
    look.caption = *text;
  }
  if (a.scale > 1) {
    look.width = (look.width + a.scale - 1) / a.scale;
    look.height = (look.height + a.scale - 1) / a.scale;
    look.detail = 1.0f / static_cast<float>(a.scale);
    for (int& margin : look.margin) margin /= a.scale;
    for (int& room : look.textBox) room /= a.scale;
  }
  if (a.tiled && tiles.installed()) {
    std::string reason;
    const int clear = a.band / a.scale;
    Canvas picture;
    if (!tiles.drawPicture(a.tile, look.width, look.height - clear, picture, reason)) {
      std::fprintf(stderr, "%s: %s: %s\n", manifestPath.c_str(), a.name.c_str(), reason.c_str());
      return false;
    }
    if (clear > 0) {
      out = Canvas(look.width, look.height);
      out.draw(picture, 0, 0);
    } else {
      out = std::move(picture);
    }
    if (a.inlaid && !layInlay(a, look, tiles, out, reason)) {
      std::fprintf(stderr, "%s: %s: %s\n", manifestPath.c_str(), a.name.c_str(), reason.c_str());
      return false;
    }
    if (!a.textId.empty()) {
      // The text sits on a band along the bottom, so a tall picture keeps its middle in view; a
      // picture with a clear band keeps the band to its text.
      FrameLook band = look;
      band.margin[1] = clear > 0 ? look.height - clear : std::max(0, look.height - kTextBand / a.scale);
      painter.writeCaption(out, band);
    }
    return true;
  }
  if (!look.paint.empty() && a.band > 0) {
    // The picture above, its words on the clear band under it.
    const int clear = a.band / a.scale;
    FrameLook picture = look;
    picture.caption.clear();
    picture.margin[3] += clear;
    out = painter.paint(picture);
    FrameLook band = look;
    band.margin[1] = look.height - clear;
    painter.writeCaption(out, band);
    return true;
  }
  out = painter.paint(look);
  return true;
}

// Paints the skeleton's regions with the texts of one language and adds them to the packer, each
// frame named prefix + region name.
bool addRegions(const std::string& manifestPath, const SkeletonManifest& manifest, const FramePainter& painter,
                const TileSet& tiles, const TextTable* texts, size_t language, const std::string& prefix,
                SheetPacker& packer)
{
  for (const SkeletonAttachment& a : manifest.attachments) {
    if (a.boundingBox) {
      continue;
    }
    Canvas picture;
    if (!paintRegion(a, painter, tiles, texts, language, manifestPath, picture)) {
      return false;
    }
    packer.add(prefix + a.regionName(), picture, a.scale > 1);
  }
  return true;
}

std::vector<const PackedFrame*> allFrames(const SheetPacker& packer)
{
  std::vector<const PackedFrame*> frames;
  for (const PackedFrame& f : packer.frames()) frames.push_back(&f);
  return frames;
}

// Paints, packs and writes the skeleton with the texts of one language into a folder.
bool writeSkeleton(const std::string& manifestPath, const SkeletonManifest& manifest, const FramePainter& painter,
                   const TileSet& tiles, const TextTable* texts, size_t language, const fs::path& folder)
{
  SheetPacker packer(false, false);
  if (!addRegions(manifestPath, manifest, painter, tiles, texts, language, "", packer)) {
    return false;
  }
  if (packer.frames().empty() || !packer.pack()) {
    std::fprintf(stderr, "%s: no regions, or they do not fit one page\n", manifestPath.c_str());
    return false;
  }
  fs::create_directories(folder);
  const std::string page = manifest.atlas + ".png";
  return packer.render().savePng((folder / page).string()) &&
         writeTextFile((folder / (manifest.atlas + ".atlas")).string(),
                       atlasText(page, packer.width(), packer.height(), allFrames(packer))) &&
         writeTextFile((folder / (manifest.atlas + ".bands")).string(), kBandsHead + bandLines(manifest, allFrames(packer))) &&
         writeTextFile((folder / (manifest.name + ".json")).string(), skeletonJson(manifest));
}

// Skeletons naming the same page: their regions packed together into <page>.png, and each its own
// atlas of its regions on that picture, and its json.
int writePage(const std::string& page, const std::vector<std::string>& manifestPaths, const FramePainter& painter,
              const TileSet& tiles, const fs::path& folder)
{
  std::vector<SkeletonManifest> manifests(manifestPaths.size());
  SheetPacker packer(false, false);
  for (size_t i = 0; i < manifestPaths.size(); ++i) {
    SkeletonManifest& manifest = manifests[i];
    if (!manifest.load(manifestPaths[i])) {
      return 1;
    }
    if (manifest.page != page) {
      std::fprintf(stderr, "%s: not a skeleton of the page %s\n", manifestPaths[i].c_str(), page.c_str());
      return 1;
    }
    for (size_t j = 0; j < i; ++j) {
      if (manifests[j].atlas == manifest.atlas) {
        std::fprintf(stderr, "%s: the atlas %s is already on the page\n", manifestPaths[i].c_str(), manifest.atlas.c_str());
        return 1;
      }
    }
    // The atlas name and a newline cannot be part of a region name: the prefix tells the frames apart.
    if (!addRegions(manifestPaths[i], manifest, painter, tiles, nullptr, 0, manifest.atlas + "\n", packer)) {
      return 1;
    }
  }
  if (packer.frames().empty() || !packer.pack()) {
    std::fprintf(stderr, "page %s: no regions, or they do not fit one picture\n", page.c_str());
    return 1;
  }
  fs::create_directories(folder);
  const std::string picture = page + ".png";
  if (!packer.render().savePng((folder / picture).string())) {
    return 1;
  }
  std::string bands = kBandsHead;
  for (const SkeletonManifest& manifest : manifests) {
    const std::string prefix = manifest.atlas + "\n";
    std::vector<const PackedFrame*> frames;
    for (const PackedFrame& f : packer.frames()) {
      if (f.name.starts_with(prefix)) frames.push_back(&f);
    }
    bands += bandLines(manifest, frames, prefix.size());
    if (!writeTextFile((folder / (manifest.atlas + ".atlas")).string(),
                       atlasText(picture, packer.width(), packer.height(), frames, prefix.size())) ||
        !writeTextFile((folder / (manifest.name + ".json")).string(), skeletonJson(manifest))) {
      return 1;
    }
  }
  return writeTextFile((folder / (page + ".bands")).string(), bands) ? 0 : 1;
}

// The regions of a skeleton that draws from another manifest's atlas, checked against that manifest.
bool checkSharedRegions(const std::string& manifestPath, const SkeletonManifest& manifest)
{
  const fs::path ownerPath = fs::path(manifestPath).parent_path() / (manifest.atlas + ".skel");
  SkeletonManifest owner;
  if (!owner.load(ownerPath.string())) {
    std::fprintf(stderr, "%s: the atlas %s has no manifest that loads\n", manifestPath.c_str(), manifest.atlas.c_str());
    return false;
  }
  if (owner.sharedAtlas) {
    std::fprintf(stderr, "%s: the atlas %s is itself shared\n", manifestPath.c_str(), manifest.atlas.c_str());
    return false;
  }
  for (const SkeletonAttachment& a : manifest.attachments) {
    if (a.boundingBox) {
      continue;
    }
    const SkeletonAttachment* region = owner.findRegion(a.regionName());
    if (!region || region->look.width != a.look.width || region->look.height != a.look.height) {
      std::fprintf(stderr, "%s: region %s is not a %dx%d region of %s\n", manifestPath.c_str(), a.regionName().c_str(),
                   a.look.width, a.look.height, ownerPath.string().c_str());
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
    if (!runtime.ok()) {
      return 1;
    }
    const std::vector<std::string> manifests(argv + 6, argv + argc);
    const int status = writePage(argv[2], manifests, FramePainter(argv[4]), TileSet(tileFolder), argv[3]);
    return status == 0 && writeTextFile(argv[5], std::string(argv[2]) + "\n") ? 0 : 1;
  }
  if (argc != 5 && argc != 7) {
    std::fprintf(stderr, "usage: skelgen [--tiles <folder>] <manifest> <output folder> <caption font> <stamp> "
                         "[<cjk caption font> <strings.tsv>]\n"
                         "       skelgen [--tiles <folder>] --page <name> <output folder> <caption font> <stamp> "
                         "<manifest>...\n");
    return 2;
  }
  ToolRuntime runtime;
  SkeletonManifest manifest;
  if (!runtime.ok() || !manifest.load(argv[1])) {
    return 1;
  }
  const fs::path folder = argv[2];
  const FramePainter latin(argv[3]);
  const TileSet tiles(tileFolder);
  bool ok = true;
  if (!manifest.page.empty()) {
    std::fprintf(stderr, "%s: a skeleton of the page %s is written with its page (--page)\n", argv[1],
                 manifest.page.c_str());
    return 2;
  }
  if (manifest.sharedAtlas) {
    ok = checkSharedRegions(argv[1], manifest);
    if (ok) {
      fs::create_directories(folder);
      ok = writeTextFile((folder / (manifest.name + ".json")).string(), skeletonJson(manifest));
    }
  } else if (!manifest.hasTextRegions()) {
    // A skeleton that no longer has text regions leaves no language copy behind to shadow it.
    std::error_code ignored;
    for (const auto& language : kTextLanguages) {
      for (const char* kind : {".json", ".atlas", ".png", ".bands"}) fs::remove(folder / language.folder / (manifest.name + kind), ignored);
    }
    ok = writeSkeleton(argv[1], manifest, latin, tiles, nullptr, 0, folder);
  } else {
    if (argc != 7) {
      std::fprintf(stderr, "%s: regions with text ids need the CJK font and the text table\n", argv[1]);
      return 2;
    }
    TextTable texts;
    if (!texts.load(argv[6])) {
      return 1;
    }
    const FramePainter cjk(argv[5]);
    ok = writeSkeleton(argv[1], manifest, latin, tiles, &texts, 0, folder);
    for (size_t l = 0; l < kTextLanguages.size() && ok; ++l) {
      ok = writeSkeleton(argv[1], manifest, kTextLanguages[l].cjk ? cjk : latin, tiles, &texts, l,
                         folder / kTextLanguages[l].folder);
    }
  }
  return ok && writeTextFile(argv[4], manifest.name + "\n") ? 0 : 1;
}
