/*
 * Turns a line-based text manifest into a skeleton's bones, slots, attachments, events and
 * animations, and stops at the first line that breaks a rule. load passes the lines in order to
 * readLine, which picks a branch by the first word and appends to the member lists; check then
 * tests what can't be known until the last line is in. Names are looked up among what has been
 * read so far, so bones come before their children and slots, slots before their attachments, and
 * all of these and the events before the animations that use them.
 */
#include "SkeletonManifest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tools {

// The lists are only appended to and not cleared here, so this expects a fresh object. On failure
// they keep what was read before the bad line.
bool SkeletonManifest::load(const std::string& path)
{
  // "art/hero.txt" gives the name "hero". It must be set before the lines are read, because an
  // atlas line is compared with it, and it is also the atlas when no such line appears.
  name = std::filesystem::path(path).stem().string();
  atlas = name;
  if (!_manifest.load(path)) {
    return false;
  }
  for (const ManifestLine& line : _manifest.lines()) {
    if (!readLine(line)) {
      return false;
    }
  }
  return check();
}

bool SkeletonManifest::readLine(const ManifestLine& line)
{
  const std::string& head = line.word(0);
  if (head == "size") {
    // The result of fail is the result of the whole expression when the size doesn't parse, which
    // is what stops load.
    return parseSize(line.word(1), width, height) || _manifest.fail(line, "expected size <WxH>");
  }
  if (head == "atlas") {
    atlas = line.word(1);
    sharedAtlas = line.word(2) == "shared";
    // The third word is either absent or exactly "shared"; anything else is refused. In manifest
    // "hero", "atlas hero" passes but "atlas hero shared" fails, since sharing has to point at
    // another manifest.
    const bool known = line.word(2).empty() || sharedAtlas;
    return (!atlas.empty() && known && (!sharedAtlas || atlas != name)) ||
           _manifest.fail(line, "expected atlas <name> [shared], shared naming another manifest");
  }
  if (head == "page") {
    page = line.word(1);
    return (!page.empty() && line.word(2).empty()) || _manifest.fail(line, "expected page <name>");
  }
  if (head == "bone") {
    SkeletonBone bone{line.word(1), line.option("parent"), line.numberOption("x", 0), line.numberOption("y", 0),
                      line.numberOption("rotation", 0), line.numberOption("sway", 6)};
    if (bone.name.empty() || hasBone(bone.name)) {
      return _manifest.fail(line, "a bone needs a new name");
    }
    if (bone.sway < 0 || bone.sway > 45) {
      return _manifest.fail(line, "sway is the bone's lean in degrees, from 0 to 45");
    }
    // For the first bone the list is empty, so its parent must be empty too; for later ones both
    // must be non-empty. As a parent must already be in the list, there is one root, no cycles,
    // and parents precede children in bones.
    if (bones.empty() != bone.parent.empty() || (!bone.parent.empty() && !hasBone(bone.parent))) {
      return _manifest.fail(line, "the first bone is the root; every other bone names an earlier parent");
    }
    bones.push_back(bone);
    return true;
  }
  if (head == "slot") {
    SkeletonSlot slot{line.word(1), line.option("bone"), line.option("attachment")};
    // The slot's attachment isn't tested here: attachment lines need the slot to exist first, so
    // check does it at the end.
    if (slot.name.empty() || hasSlot(slot.name) || !hasBone(slot.bone)) {
      return _manifest.fail(line, "a slot needs a new name and a known bone");
    }
    slots.push_back(slot);
    return true;
  }
  if (head == "region" || head == "box") {
    return readAttachment(line, head == "box");
  }
  if (head == "event") {
    SkeletonEvent event{line.word(1), int(line.numberOption("int", 0)), line.numberOption("float", 0),
                        line.option("string")};
    if (event.name.empty() || hasEvent(event.name)) {
      return _manifest.fail(line, "an event needs a new name");
    }
    events.push_back(event);
    return true;
  }
  if (head == "animation") {
    return readAnimation(line);
  }
  return _manifest.fail(line, "unknown line '" + head + "'");
}

// Bounding boxes need only the four leading words; regions go on to look, text and tile options.
// Both meet again at the duplicate test, and nothing is appended until all tests pass.
bool SkeletonManifest::readAttachment(const ManifestLine& line, bool boundingBox)
{
  SkeletonAttachment attachment;
  attachment.skin = line.word(1);
  attachment.slot = line.word(2);
  attachment.name = line.word(3);
  attachment.boundingBox = boundingBox;
  if (attachment.skin.empty() || !hasSlot(attachment.slot) || attachment.name.empty() ||
      !parseSize(line.word(4), attachment.look.width, attachment.look.height)) {
    return _manifest.fail(line, "expected <skin> <known slot> <name> <WxH>");
  }
  if (!boundingBox) {
    attachment.look.shape = line.option("shape", "box");
    attachment.textId = line.option("text");
    if (!attachment.textId.empty() && !line.option("caption").empty()) {
      return _manifest.fail(line, "a region has a caption or a text id, not both");
    }
    // A plain box without a text id is captioned with its own name unless caption= says otherwise;
    // other shapes default to no caption.
    const bool named = attachment.look.shape == "box" && attachment.textId.empty();
    attachment.look.caption = line.option("caption", named ? attachment.name : "");
    if (!parseColour(line.word(5), attachment.look.colour) || !FramePainter::isKnownShape(attachment.look.shape)) {
      return _manifest.fail(line, "a region needs a colour and a known shape");
    }
    std::string paintFault;
    // A glyph region with a text= writes that text, in each language, as its picture.
    const bool textGlyph = line.option("paint") == "glyph" && !attachment.textId.empty();
    // readPaint gets the look, so the text id stands in as the caption while it runs. It is
    // cleared afterwards, which restores the empty caption that a region with a text id has.
    if (textGlyph) attachment.look.caption = attachment.textId;
    if (!FramePainter::readPaint(line.option("paint"), line.option("side"), line.option("corners"), line.option("why"),
                                 attachment.look, paintFault)) {
      return _manifest.fail(line, paintFault);
    }
    if (textGlyph) attachment.look.caption.clear();
    const std::string scale = line.option("scale", "1");
    attachment.scale = std::atoi(scale.c_str());
    // The digit test is needed because atoi alone would read "2x" as 2. A 64x32 region accepts 1
    // to 32.
    if (scale.find_first_not_of("0123456789") != std::string::npos || attachment.scale < 1 ||
        attachment.look.width < attachment.scale || attachment.look.height < attachment.scale) {
      return _manifest.fail(line, "scale is a whole number from 1 to the region's smaller side");
    }
    const std::string tile = line.option("tile");
    attachment.tiled = !tile.empty();
    if (attachment.tiled && !parseTilePicture(tile, attachment.tile)) {
      return _manifest.fail(line, "tile is sheet.png:col,row or sheet.png@x,y,w,h, layers joined by +, or [CxR] and C*R cells joined by ;");
    }
    if (!line.option("textbox").empty()) {
      // The margin is parsed into a scratch copy so that the region's own look.margin stays
      // untouched; only the four numbers move to textBox.
      FrameLook room = attachment.look;
      if (!FramePainter::parseMargin(line.option("textbox"), room) || attachment.textId.empty() || !attachment.tiled) {
        return _manifest.fail(line, "textbox= is left,top,right,bottom of a tile= region's text and leaves room for it");
      }
      std::copy(room.margin, room.margin + 4, attachment.look.textBox);
    }
    const std::string inlay = line.option("inlay");
    attachment.inlaid = !inlay.empty();
    // Any one of the three options enters this branch, so inset= or pin= without inlay= is an
    // error instead of being ignored.
    if (attachment.inlaid || !line.option("inset").empty() || !line.option("pin").empty()) {
      FrameLook inset = attachment.look;
      if (!attachment.tiled || !attachment.inlaid || !parseTilePicture(inlay, attachment.inlay) ||
          !FramePainter::parseMargin(line.option("inset"), inset) ||
          (!line.option("pin").empty() && !parseColour(line.option("pin"), attachment.pin))) {
        return _manifest.fail(line, "inlay=<tile> inset=<l,t,r,b> [pin=<#colour>] lays a tile picture inside a tile= region");
      }
      std::copy(inset.margin, inset.margin + 4, attachment.inset);
      attachment.pinned = !line.option("pin").empty();
    }
    const std::string band = line.option("band", "0");
    attachment.band = std::atoi(band.c_str());
    // 0 means no band. A region 40 high accepts up to 39, and a band above 0 needs a tile or paint
    // picture to sit under.
    if (band.find_first_not_of("0123456789") != std::string::npos || attachment.band >= attachment.look.height ||
        (attachment.band > 0 && !attachment.tiled && attachment.look.paint.empty())) {
      return _manifest.fail(line, "band is the points under a tile= or paint= picture kept for its words, less than its height");
    }
    // A painted picture's words go on a band of their own under it.
    if (!attachment.look.paint.empty() && !textGlyph && !attachment.textId.empty() && attachment.band == 0) {
      return _manifest.fail(line, "a painted region writes its text on a band= under its picture");
    }
  }
  for (const SkeletonAttachment& other : attachments) {
    // Skin, slot and name together form the key. boundingBox isn't compared, so a box and a region
    // can't share all three.
    if (other.skin == attachment.skin && other.slot == attachment.slot && other.name == attachment.name) {
      return _manifest.fail(line, "attachment listed twice");
    }
  }
  attachments.push_back(attachment);
  return true;
}

bool SkeletonManifest::readAnimation(const ManifestLine& line)
{
  SkeletonClip animation;
  animation.name = line.word(1);
  // atof gives 0 for a missing or non-numeric word, which the test below then refuses.
  animation.duration = std::atof(line.word(2).c_str());
  if (animation.name.empty() || animation.duration <= 0.0) {
    return _manifest.fail(line, "expected animation <name> <seconds>");
  }
  for (const SkeletonClip& other : animations) {
    if (other.name == animation.name) {
      return _manifest.fail(line, "animation listed twice");
    }
  }
  std::istringstream list(line.option("events"));
  std::string item;
  while (std::getline(list, item, ',')) {
    const size_t at = item.find('@');
    const std::string event = item.substr(0, at);
    const double fraction = at == std::string::npos ? -1.0 : std::atof(item.c_str() + at + 1);
    if (!hasEvent(event) || fraction < 0.0 || fraction > 1.0) {
      return _manifest.fail(line, "events are <declared event>@<fraction 0..1>: '" + item + "'");
    }
    animation.events.emplace_back(event, fraction);
  }
  animation.tint = line.option("tint");
  if (!animation.tint.empty() &&
      (animation.tint.size() != 8 || animation.tint.find_first_not_of("0123456789abcdef") != std::string::npos)) {
    return _manifest.fail(line, "tint is eight lower-case hexadecimal digits, rrggbbaa");
  }
  std::istringstream shows(line.option("show"));
  while (std::getline(shows, item, ',')) {
    const size_t colon = item.find(':');
    const std::string slot = item.substr(0, colon);
    const std::string name = colon == std::string::npos ? "" : item.substr(colon + 1);
    // "hand:sword" needs an attachment "sword" on slot "hand" in some skin. "hand" without a colon
    // leaves an empty name, which no attachment can have, so it fails.
    bool known = colon != std::string::npos && name.empty() && hasSlot(slot);  // "<slot>:" empties it
    for (const SkeletonAttachment& attachment : attachments) {
      known = known || (attachment.slot == slot && attachment.name == name);
    }
    if (!known) return _manifest.fail(line, "show is <slot>:[attachment of that slot]: '" + item + "'");
    animation.shows.emplace_back(slot, name);
  }
  std::istringstream hops(line.option("hop"));
  while (std::getline(hops, item, ',')) {
    if (!hasBone(item)) return _manifest.fail(line, "hop names declared bones: '" + item + "'");
    animation.hops.push_back(item);
  }
  animations.push_back(animation);
  return true;
}

// These faults belong to no single line, so fail gets a default-constructed one.
bool SkeletonManifest::check()
{
  ManifestLine whole;
  if (bones.empty() || width == 0) {
    return _manifest.fail(whole, "a skeleton needs a size and a root bone");
  }
  // Page, atlas and region lines may come in either order, so their conflict can be judged only
  // here.
  if (!page.empty() && (sharedAtlas || hasTextRegions())) {
    return _manifest.fail(whole, "a skeleton on a shared page has an atlas of its own and no worded regions");
  }
  for (const SkeletonSlot& slot : slots) {
    // A slot that names no attachment is fine. Otherwise one skin having it is enough; the others
    // need not.
    bool found = slot.attachment.empty();
    for (const SkeletonAttachment& attachment : attachments) {
      found = found || (attachment.slot == slot.name && attachment.name == slot.attachment);
    }
    if (!found) {
      return _manifest.fail(whole, "slot " + slot.name + " shows attachment " + slot.attachment + " that no skin has");
    }
  }
  return true;
}

// Counts only regions with a text id; a literal caption doesn't make a region worded.
bool SkeletonManifest::hasTextRegions() const
{
  for (const SkeletonAttachment& attachment : attachments) {
    if (!attachment.textId.empty()) {
      return true;
    }
  }
  return false;
}

// Skips bounding boxes and returns the first match in manifest order, or nullptr. The pointer
// refers into attachments, so use it only while that list is unchanged.
const SkeletonAttachment* SkeletonManifest::findRegion(const std::string& regionName) const
{
  for (const SkeletonAttachment& attachment : attachments) {
    if (!attachment.boundingBox && attachment.regionName() == regionName) {
      return &attachment;
    }
  }
  return nullptr;
}

// Stored bones never have an empty name, so an empty lookup is false. That is how a slot line
// without bone= gets refused.
bool SkeletonManifest::hasBone(const std::string& bone) const
{
  for (const SkeletonBone& b : bones) {
    if (b.name == bone) {
      return true;
    }
  }
  return false;
}

bool SkeletonManifest::hasSlot(const std::string& slot) const
{
  for (const SkeletonSlot& s : slots) {
    if (s.name == slot) {
      return true;
    }
  }
  return false;
}

bool SkeletonManifest::hasEvent(const std::string& event) const
{
  for (const SkeletonEvent& e : events) {
    if (e.name == event) {
      return true;
    }
  }
  return false;
}

}  // namespace tools
