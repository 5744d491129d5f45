#pragma once

#include "FramePainter.h"
#include "Manifest.h"
#include "TileSet.h"

#include <string>
#include <utility>
#include <vector>

namespace tools {

struct SkeletonBone {
  std::string name;
  std::string parent;
  double x = 0, y = 0, rotation = 0;
  // How far the bone leans at the middle of every animation, in degrees (none for the root).
  double sway = 6;
};

struct SkeletonSlot {
  std::string name;
  std::string bone;
  std::string attachment;
};

struct SkeletonAttachment {
  std::string skin;
  std::string slot;
  std::string name;
  bool boundingBox = false;
  FrameLook look;  // size for both kinds; picture only for regions
  std::string textId;  // the caption comes from the text table, per language, when set
  int scale = 1;       // the picture is drawn at 1/scale of the size and stretched back when shown
  bool tiled = false;  // drawn from these tiles of the tile set when it is installed
  TilePicture tile;
  int band = 0;  // points at the foot of a tiled picture kept clear for its text (0: the text is written over it)
  // A second tile picture laid inside the inset (left, top, right, bottom) over the tiles, its text on it.
  bool inlaid = false;
  TilePicture inlay;
  int inset[4] = {0, 0, 0, 0};
  bool pinned = false;  // a pin painted at the inlay's top middle
  Colour pin;
  // Region name in the atlas: the attachment name in the default skin, "<skin>/<name>" in others.
  std::string regionName() const { return skin == "default" ? name : skin + "/" + name; }
};

struct SkeletonEvent {
  std::string name;
  int intValue = 0;
  double floatValue = 0;
  std::string stringValue;
};

struct SkeletonClip {
  std::string name;
  double duration = 0;
  std::vector<std::pair<std::string, double>> events;  // event name, fraction of the duration
  std::string tint;  // "rrggbbaa" every slot ends the animation in (clear for a death, dim for an opened box)
  std::vector<std::pair<std::string, std::string>> shows;  // slot, attachment it shows from the start (empty: none)
  std::vector<std::string> hops;  // bones that jump up and land again over the clip (a figure answering a tap)
};

// A placeholder skeleton as its manifest declares it:
//   size <WxH>                 atlas <base name> [shared]
//   (shared: the atlas is written by the manifest <base name>.skel beside this one; this one writes
//   only its json, and each of its regions must be a region of that manifest of the same size)
//   page <name>                (its atlas's regions are packed with those of the other skeletons
//   naming this page into one picture <name>.png, so they draw in one batch; not with shared or text=)
//   bone <name> [parent=<bone>] [x=] [y=] [rotation=]        (the first bone is the root)
//   slot <name> bone=<bone> [attachment=<name>]
//   region <skin> <slot> <name> <WxH> <#colour> [shape=] [caption=|text=<id>] [scale=<n>] [paint=<kind> side= corners= why=]
//                              [tile=<sheet.png:col,row|sheet.png@x,y,w,h>, layers joined by +,
//                               or [CxR]cell;cell;... a grid of them]   (a caption is written over the tiles)
//                              [inlay=<tile> inset=<l,t,r,b> [pin=<#colour>]]   (a tile picture laid that far inside
//                               the tiles, its text written on it, a pin painted at its top middle)
//   box <skin> <slot> <name> <WxH>                           (bounding box)
//   event <name> [int=] [float=] [string=]
//   animation <name> <seconds> [events=<event>@<fraction>,...] [tint=<rrggbbaa>]
//                              [show=<slot>:[attachment],...]   (what the clip shows in a slot; empty hides)
//                              [hop=<bone>,...]   (bones lifted 18 points at mid-clip and set down again)
class SkeletonManifest {
 public:
  bool load(const std::string& path);
  bool hasTextRegions() const;
  // The region of this name in the atlas, or null (bounding boxes are no regions).
  const SkeletonAttachment* findRegion(const std::string& regionName) const;

  std::string name;
  std::string atlas;
  bool sharedAtlas = false;
  std::string page;  // empty: the atlas has a picture of its own
  int width = 0, height = 0;
  std::vector<SkeletonBone> bones;
  std::vector<SkeletonSlot> slots;
  std::vector<SkeletonAttachment> attachments;
  std::vector<SkeletonEvent> events;
  std::vector<SkeletonClip> animations;

 private:
  bool readLine(const ManifestLine& line);
  bool readAttachment(const ManifestLine& line, bool boundingBox);
  bool readAnimation(const ManifestLine& line);
  bool check();
  bool hasBone(const std::string& bone) const;
  bool hasSlot(const std::string& slot) const;
  bool hasEvent(const std::string& event) const;

  Manifest _manifest;
};

}  // namespace tools
