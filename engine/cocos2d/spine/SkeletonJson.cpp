/*
 * Turns the JSON text of a skeleton export into an spSkeletonData, or into an error message if the
 * text breaks a rule. Sections are read in a fixed order because later ones look up names from
 * earlier ones. Typed helpers fetch members: an absent or null member gives the fallback, a wrong
 * type throws ReadError, which the entry function at the end catches. Recognised features that are
 * skipped get counted and end up in one warning. Bone, attachment and translation lengths are
 * multiplied by json->scale on the way in; angles, scale factors and weights are not.
 */
#include "cocos2d/spine/SkeletonJson.h"

#include "cocos2d/spine/Animation.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <utility>

namespace spine {

namespace {

using Json = rapidjson::Value;

// Thrown inside the reader only; turned into json->error.
struct ReadError {
  std::string message;
};

// Never returns, which lets functions such as hexDigit and readBlend end in a call to it without a
// return value.
[[noreturn]] void fail(const std::string& message)
{
  throw ReadError{message};
}

// An explicit JSON null counts as absent, and so does any key of a value that is not an object.
// Callers therefore get their fallback for such input and need no check of their own.
const Json* member(const Json& object, const char* key)
{
  if (!object.IsObject()) {
    return nullptr;
  }
  const auto found = object.FindMember(key);
  return found == object.MemberEnd() || found->value.IsNull() ? nullptr : &found->value;
}

float number(const Json& object, const char* key, float fallback)
{
  const Json* value = member(object, key);
  if (!value) {
    return fallback;
  }
  if (!value->IsNumber()) {
    fail(std::string("'") + key + "' must be a number");
  }
  const double result = value->GetDouble();
  // The limit lies well below the largest float (about 3.4e38), so the cast cannot give infinity.
  if (!std::isfinite(result) || std::fabs(result) > 1e30) {
    fail(std::string("'") + key + "' is out of range");
  }
  return static_cast<float>(result);
}

int integer(const Json& object, const char* key, int fallback)
{
  const Json* value = member(object, key);
  if (!value) {
    return fallback;
  }
  // RapidJSON does not count 3.0 as an int, so a number written with a fraction is rejected even
  // when the fraction is zero.
  if (!value->IsInt()) {
    fail(std::string("'") + key + "' must be an integer");
  }
  return value->GetInt();
}

bool boolean(const Json& object, const char* key, bool fallback)
{
  const Json* value = member(object, key);
  if (!value) {
    return fallback;
  }
  if (!value->IsBool()) {
    fail(std::string("'") + key + "' must be true or false");
  }
  return value->GetBool();
}

std::string text(const Json& object, const char* key, const std::string& fallback)
{
  const Json* value = member(object, key);
  if (!value) {
    return fallback;
  }
  if (!value->IsString()) {
    fail(std::string("'") + key + "' must be a string");
  }
  // Built with the length, so a string with an embedded zero character is kept whole.
  return std::string(value->GetString(), value->GetStringLength());
}

std::string required(const Json& object, const char* key)
{
  std::string value = text(object, key, "");
  // An empty string is treated like a missing one, so names read through here are never empty.
  if (value.empty()) {
    fail(std::string("'") + key + "' is missing");
  }
  return value;
}

// Checks the kind through a pointer to one of RapidJSON's Is... methods and returns the same
// value, so a call can sit directly in a loop header. The reference points into the document and
// not to a temporary.
const Json& expect(const Json* value, bool (Json::*isKind)() const, const char* what)
{
  if (!value || !(value->*isKind)()) {
    fail(std::string(what) + " expected");
  }
  return *value;
}

std::vector<float> floats(const Json& object, const char* key, float scale)
{
  std::vector<float> out;
  for (const Json& value : expect(member(object, key), &Json::IsArray, (std::string(key) + " array").c_str()).GetArray()) {
    if (!value.IsNumber() || !std::isfinite(value.GetDouble()) || std::fabs(value.GetDouble()) > 1e30) {
      fail(std::string(key) + " must be numbers");
    }
    // The range check above applies to the number in the file, before scaling. Callers pass 1 for
    // values that are not lengths, such as uvs and triangle indices.
    out.push_back(static_cast<float>(value.GetDouble()) * scale);
  }
  return out;
}

// "major.minor[.patch]" as major * 100 + minor; 0 when absent or unreadable. A major past 9999
// counts as 9999: as unread as any later export.
int versionNumber(const std::string& version)
{
  const char* text = version.c_str();
  char* end = nullptr;
  const long major = std::strtol(text, &end, 10);
  // strtol leaves end at the start when it finds no digits, so text such as "abc" gives 0.
  if (end == text || major < 0) {
    return 0;
  }
  long minor = 0;
  if (*end == '.') {
    const char* minorText = end + 1;
    minor = std::strtol(minorText, &end, 10);
    if (end == minorText) minor = 0;
  }
  // Minor has two decimal places in the result, so 100 or more would spill into the major part;
  // such a version counts as unreadable.
  if (minor < 0 || minor > 99) {
    return 0;
  }
  // "3.7.94" gives 307 and "3.10" gives 310, so versions compare as plain integers. The cap is
  // applied before the multiplication to keep it from overflowing.
  return static_cast<int>(std::min(major, 9999L) * 100 + minor);
}

constexpr int kFirstUnreadVersion = 308;  // 3.8 put skins in an array and changed the curves

int hexDigit(char c)
{
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  fail("bad colour digit");
}

// "rrggbbaa" (alpha optional) into four components from 0 to 1.
void readColor(const Json& object, const char* key, float* rgba)
{
  const std::string value = text(object, key, "");
  // Leaves rgba as the caller filled it, so callers preset the default colour first.
  if (value.empty()) {
    return;
  }
  if (value.size() != 8 && value.size() != 6) {
    fail("colour must be rrggbbaa");
  }
  // Two digits make one component: "ff8000" gives 1, 128 / 255 = 0.502 and 0. With six digits the
  // loop ends after blue and alpha keeps its preset value.
  for (size_t i = 0; i < value.size() / 2; ++i) {
    rgba[i] = float(hexDigit(value[2 * i]) * 16 + hexDigit(value[2 * i + 1])) / 255.0f;
  }
}

// Fills one empty spSkeletonData from one document. It collects links and skipped features as it
// goes, so an instance serves a single read. It owns neither pointer, and both must outlive it.
class JsonReader {
 public:
  JsonReader(spSkeletonJson* json, spSkeletonData* data) : _json(json), _data(data) {}

  // The order of the calls matters: slots and IK name bones, skins name slots and count bones,
  // linked meshes need all skins loaded, and animations refer to everything before them.
  void read(const Json& root)
  {
    if (!root.IsObject()) {
      fail("the root must be an object");
    }
    if (const Json* skeleton = member(root, "skeleton")) {
      _data->hash = text(*skeleton, "hash", "");
      _data->version = text(*skeleton, "spine", "");
      _data->width = number(*skeleton, "width", 0);
      _data->height = number(*skeleton, "height", 0);
    }
    _version = versionNumber(_data->version);
    // An absent or unreadable version gives 0 and passes this test, so such a file is judged by
    // its contents.
    if (_version >= kFirstUnreadVersion) {
      fail("skeleton export version " + _data->version + " is not supported (versions 2.1 to 3.7 are read)");
    }
    // Catches a newer layout that carries no usable version number.
    if (const Json* skins = member(root, "skins"); skins && skins->IsArray()) {
      fail("skins as an array come from export version 3.8 or later, which is not supported");
    }
    readBones(root);
    readSlots(root);
    readIkConstraints(root);
    // One count per constraint, so the summary tells how many the file holds.
    for (const char* kind : {"transform", "path"}) {
      if (const Json* constraints = member(root, kind); constraints && constraints->IsArray()) {
        for (rapidjson::SizeType i = 0; i < constraints->Size(); ++i) {
          notRead(std::string(kind) + " constraints");
        }
      }
    }
    readSkins(root);
    linkMeshes();
    readEvents(root);
    readAnimations(root);
    if (!_unread.empty()) {
      std::string summary = "not read:";
      for (const auto& [what, count] : _unread) {
        // Entries end in ")", so a ":" at the end marks the first one. Two skipped kinds read like
        // "not read: bone shear (2), shear keys (5)".
        summary += (summary.back() == ':' ? " " : ", ") + what + " (" + std::to_string(count) + ")";
      }
      _json->warnings.push_back(summary);
    }
  }

 private:
  void readBones(const Json& root)
  {
    const Json* bones = member(root, "bones");
    if (!bones) {
      return;
    }
    for (const Json& item : expect(bones, &Json::IsArray, "bones array").GetArray()) {
      auto bone = std::make_unique<spBoneData>();
      // The place the bone will take in the list; it must be taken before the push at the end of
      // the loop.
      bone->index = static_cast<int>(_data->bones.size());
      bone->name = required(item, "name");
      if (spSkeletonData_findBone(_data, bone->name)) {
        fail("bone listed twice: " + bone->name);
      }
      const std::string parent = text(item, "parent", "");
      if (!parent.empty()) {
        // The bone itself is not in the list yet, so one that names itself as parent fails here,
        // as does one listed before its parent. This keeps parents ahead of children and rules out
        // cycles.
        bone->parent = spSkeletonData_findBone(_data, parent);
        if (!bone->parent) {
          fail("parent bone not found (parents come first): " + parent);
        }
      }
      bone->length = number(item, "length", 0) * _json->scale;
      bone->x = number(item, "x", 0) * _json->scale;
      bone->y = number(item, "y", 0) * _json->scale;
      bone->rotation = number(item, "rotation", 0);
      bone->scaleX = number(item, "scaleX", 1);
      bone->scaleY = number(item, "scaleY", 1);
      bone->inheritScale = boolean(item, "inheritScale", true);
      bone->inheritRotation = boolean(item, "inheritRotation", true);
      // Runs after the two flags have been read, because a transform mode overrides them.
      readTransformMode(item, bone.get());
      // Shear is not stored: the bone is kept without it, and the loss shows up in the warning.
      if (number(item, "shearX", 0) != 0 || number(item, "shearY", 0) != 0) {
        notRead("bone shear");
      }
      _data->bones.push_back(std::move(bone));
    }
  }

  // The 3.5 form of the inherit flags; reflection is not told apart.
  static void readTransformMode(const Json& item, spBoneData* bone)
  {
    const std::string mode = text(item, "transform", "");
    if (mode.empty()) {
      return;
    }
    if (mode == "normal") {
      bone->inheritRotation = bone->inheritScale = true;
    } else if (mode == "onlyTranslation") {
      bone->inheritRotation = bone->inheritScale = false;
    } else if (mode == "noRotationOrReflection") {
      // Only one flag changes here, the other keeps what the file's own inherit member gave. With
      // inheritScale false and this mode, both end up false.
      bone->inheritRotation = false;
    } else if (mode == "noScale" || mode == "noScaleOrReflection") {
      bone->inheritScale = false;
    } else {
      fail("unknown bone transform: " + mode);
    }
  }

  void readIkConstraints(const Json& root)
  {
    const Json* constraints = member(root, "ik");
    if (!constraints) {
      return;
    }
    // Collected locally first, since the list has to be sorted before it goes into the data.
    std::vector<std::unique_ptr<spIkConstraintData>> read;
    for (const Json& item : expect(constraints, &Json::IsArray, "ik array").GetArray()) {
      auto ik = std::make_unique<spIkConstraintData>();
      ik->name = required(item, "name");
      // Without an order of its own, a constraint takes its position in the file.
      ik->order = integer(item, "order", static_cast<int>(read.size()));
      for (const Json& bone : expect(member(item, "bones"), &Json::IsArray, "ik bones array").GetArray()) {
        if (!bone.IsString()) {
          fail("ik bones must be names");
        }
        ik->bones.push_back(findBone(bone.GetString()));
      }
      if (ik->bones.empty() || ik->bones.size() > 2) {
        fail("ik constraint " + ik->name + " needs one or two bones");
      }
      // A two-bone chain must be given parent first, and the bones must be directly linked; a
      // grandchild is refused.
      if (ik->bones.size() == 2 && ik->bones[1]->parent != ik->bones[0]) {
        fail("ik constraint " + ik->name + ": the second bone must be the first one's child");
      }
      ik->target = findBone(required(item, "target"));
      ik->mix = number(item, "mix", 1);
      ik->bendDirection = boolean(item, "bendPositive", true) ? 1 : -1;
      // The constraint is still stored and used without stretching; only the option is counted as
      // skipped.
      if (boolean(item, "stretch", false) || boolean(item, "compress", false)) {
        notRead("stretching IK");
      }
      for (const auto& other : read) {
        if (other->name == ik->name) {
          fail("ik constraint listed twice: " + ik->name);
        }
      }
      read.push_back(std::move(ik));
    }
    // Stable, so constraints with equal order keep their place in the file: orders 1, 0, 1 give
    // the second, the first, then the third.
    std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    _data->ikConstraints = std::move(read);
  }

  void readSlots(const Json& root)
  {
    const Json* slots = member(root, "slots");
    if (!slots) {
      return;
    }
    for (const Json& item : expect(slots, &Json::IsArray, "slots array").GetArray()) {
      auto slot = std::make_unique<spSlotData>();
      slot->index = static_cast<int>(_data->slots.size());
      slot->name = required(item, "name");
      if (spSkeletonData_findSlot(_data, slot->name)) {
        fail("slot listed twice: " + slot->name);
      }
      // Fails on an unknown bone, so boneData is never null in a slot that was read.
      slot->boneData = findBone(required(item, "bone"));
      // Opaque white is what a slot without a colour gets, and the alpha of 1 also serves
      // six-digit colours.
      float rgba[4] = {1, 1, 1, 1};
      readColor(item, "color", rgba);
      slot->r = rgba[0], slot->g = rgba[1], slot->b = rgba[2], slot->a = rgba[3];
      slot->attachmentName = text(item, "attachment", "");
      slot->blendMode = readBlend(item);
      if (member(item, "dark")) {
        notRead("two-colour slots");
      }
      _data->slots.push_back(std::move(slot));
    }
  }

  static spBlendMode readBlend(const Json& item)
  {
    // The additive flag only supplies the fallback. A slot with additive true and no blend is
    // additive, one with additive true and blend "screen" is screen.
    const std::string blend = text(item, "blend", boolean(item, "additive", false) ? "additive" : "normal");
    if (blend == "normal") {
      return SP_BLEND_MODE_NORMAL;
    }
    if (blend == "additive") {
      return SP_BLEND_MODE_ADDITIVE;
    }
    if (blend == "multiply") {
      return SP_BLEND_MODE_MULTIPLY;
    }
    if (blend == "screen") {
      return SP_BLEND_MODE_SCREEN;
    }
    fail("unknown blend mode: " + blend);
  }

  void readSkins(const Json& root)
  {
    const Json* skins = member(root, "skins");
    if (!skins) {
      return;
    }
    for (const auto& skinMember : expect(skins, &Json::IsObject, "skins object").GetObject()) {
      auto skin = std::make_unique<spSkin>();
      skin->name = skinMember.name.GetString();
      if (spSkeletonData_findSkin(_data, skin->name)) {
        fail("skin listed twice: " + skin->name);
      }
      for (const auto& slotMember : expect(&skinMember.value, &Json::IsObject, "skin object").GetObject()) {
        // Fails on a slot that does not exist, so slots have to be read before skins.
        const int slotIndex = findSlotIndex(slotMember.name.GetString());
        for (const auto& attachmentMember :
             expect(&slotMember.value, &Json::IsObject, "skin slot object").GetObject()) {
          const std::string key = attachmentMember.name.GetString();
          // A null result means the attachment was skipped with a warning; the skin then has no
          // entry under that key.
          if (auto attachment = readAttachment(key, attachmentMember.value, slotIndex)) {
            skin->attachments[{slotIndex, key}] = std::move(attachment);
          }
        }
      }
      if (skin->name == "default") {
        // The raw pointer stays valid after the move into the list below, as the skin object
        // itself does not move.
        _data->defaultSkin = skin.get();
      }
      _data->skins.push_back(std::move(skin));
    }
  }

  std::unique_ptr<spAttachment> readAttachment(const std::string& key, const Json& item, int slotIndex)
  {
    expect(&item, &Json::IsObject, "attachment object");
    const std::string type = text(item, "type", "region");
    // The names fall back in a chain: no "name" means the key, and no "path" means the name. An
    // attachment keyed "hand" with neither looks for the atlas region "hand", while one with the
    // name "hand-open" looks for "hand-open".
    const std::string name = text(item, "name", key);
    const float scale = _json->scale;
    if (type == "region") {
      auto region = std::make_unique<spRegionAttachment>();
      region->name = name;
      region->path = text(item, "path", name);
      region->x = number(item, "x", 0) * scale;
      region->y = number(item, "y", 0) * scale;
      region->rotation = number(item, "rotation", 0);
      region->scaleX = number(item, "scaleX", 1);
      region->scaleY = number(item, "scaleY", 1);
      region->width = number(item, "width", 32) * scale;
      region->height = number(item, "height", 32) * scale;
      float rgba[4] = {1, 1, 1, 1};
      readColor(item, "color", rgba);
      region->r = rgba[0], region->g = rgba[1], region->b = rgba[2], region->a = rgba[3];
      spAtlasRegion* atlasRegion = spAtlas_findRegion(_json->atlas, region->path.c_str());
      // Reading without an atlas is allowed and gives no warnings. With an atlas, a missing region
      // is reported but does not fail the read.
      if (_json->atlas && !atlasRegion) {
        _json->warnings.push_back("region not found in the atlas: " + region->path);
      }
      // Comes last because it computes the corners from the position, size, rotation and scale set
      // above.
      spRegionAttachment_setRegion(region.get(), atlasRegion);
      return region;
    }
    if (type == "boundingbox") {
      auto box = std::make_unique<spBoundingBoxAttachment>();
      box->name = name;
      for (const Json& value : expect(member(item, "vertices"), &Json::IsArray, "vertices array").GetArray()) {
        if (!value.IsNumber() || !std::isfinite(value.GetDouble()) || std::fabs(value.GetDouble()) > 1e30) {
          fail("vertices must be numbers");
        }
        box->vertices.push_back(static_cast<float>(value.GetDouble()) * scale);
      }
      // An odd count would leave an x without its y.
      if (box->vertices.size() % 2 != 0) {
        fail("vertices must come in x, y pairs");
      }
      return box;
    }
    if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") {
      // The two older type names always mean weighted vertices; for a plain "mesh" readVertices
      // decides by the length of the array.
      return readMesh(key, name, item, type != "mesh");
    }
    if (type == "linkedmesh" || type == "weightedlinkedmesh") {
      auto mesh = std::make_unique<spMeshAttachment>();
      mesh->name = name;
      mesh->path = text(item, "path", name);
      readMeshColor(item, mesh.get());
      mesh->inheritDeform = boolean(item, "deform", true);
      // The parent may sit in a skin that has not been read yet, so only its names are noted here.
      // The mesh has no vertices, uvs or region until linkMeshes fills them in.
      _links.push_back({mesh.get(), text(item, "skin", "default"), slotIndex, required(item, "parent")});
      return mesh;
    }
    if (type == "clipping") {
      auto clip = std::make_unique<spClippingAttachment>();
      clip->name = name;
      clip->endSlotIndex = findSlotIndex(required(item, "end"));
      if (clip->endSlotIndex < slotIndex) {
        // The end slot is drawn first, so the clip runs on to the end of the draw order.
        _json->warnings.push_back("clipping " + key + " ends at a slot drawn before its own; it clips to the end");
      }
      const int count = integer(item, "vertexCount", 0);
      // An absent vertexCount reads as 0 and fails here too; fewer than three points enclose no
      // area.
      if (count < 3) {
        fail("clipping " + key + " needs at least three vertices");
      }
      readVertices(item, count, false, clip.get());
      return clip;
    }
    // An unknown type is not an error: it is counted for the warning and dropped by readSkins.
    notRead(type + " attachments");
    return nullptr;
  }

  static void readMeshColor(const Json& item, spMeshAttachment* mesh)
  {
    float rgba[4] = {1, 1, 1, 1};
    readColor(item, "color", rgba);
    mesh->r = rgba[0], mesh->g = rgba[1], mesh->b = rgba[2], mesh->a = rgba[3];
  }

  std::unique_ptr<spAttachment> readMesh(const std::string& key, const std::string& name, const Json& item,
                                         bool alwaysWeighted)
  {
    // An incomplete mesh is skipped with a warning, while one with malformed arrays fails the
    // whole read.
    if (!member(item, "uvs") || !member(item, "triangles") || !member(item, "vertices")) {
      _json->warnings.push_back("mesh without uvs, triangles or vertices skipped: " + key);
      return nullptr;
    }
    auto mesh = std::make_unique<spMeshAttachment>();
    mesh->name = name;
    mesh->path = text(item, "path", name);
    readMeshColor(item, mesh.get());
    mesh->regionUVs = floats(item, "uvs", 1);
    // Triangle indices are stored as unsigned short, which limits the number of vertices.
    if (mesh->regionUVs.size() % 2 != 0 || mesh->regionUVs.size() / 2 > 65535) {
      fail("mesh " + key + ": uvs must come in pairs, at most 65535");
    }
    // The uvs fix the vertex count: 8 numbers make 4 vertices, and the vertices array must then
    // agree with that.
    const int count = static_cast<int>(mesh->regionUVs.size() / 2);
    readVertices(item, count, alwaysWeighted, mesh.get());
    for (const float index : floats(item, "triangles", 1)) {
      // Indices pass through float, which holds whole numbers of this size exactly. After this
      // test the cast below loses nothing, and each index names an existing vertex.
      if (index < 0 || index >= float(count) || index != std::floor(index)) {
        fail("mesh " + key + ": triangle index out of the vertices");
      }
      mesh->triangles.push_back(static_cast<unsigned short>(index));
    }
    if (mesh->triangles.size() % 3 != 0) {
      fail("mesh " + key + ": triangles must come in threes");
    }
    mesh->hullLength = integer(item, "hull", 0);
    // Needs regionUVs to be filled in, as it maps them onto the atlas page.
    attachRegion(mesh.get());
    return mesh;
  }

  // Shared by plain and linked meshes. Without a region, uvs are still produced, equal to the
  // region-space ones.
  void attachRegion(spMeshAttachment* mesh)
  {
    spAtlasRegion* atlasRegion = spAtlas_findRegion(_json->atlas, mesh->path.c_str());
    if (_json->atlas && !atlasRegion) {
      _json->warnings.push_back("region not found in the atlas: " + mesh->path);
    }
    spMeshAttachment_setRegion(mesh, atlasRegion);
  }

  // count vertices: x, y pairs, or (when the array is longer, or always) the weighted form of
  // bone count, then bone index, x, y, weight per bone.
  void readVertices(const Json& item, int count, bool alwaysWeighted, spVertexAttachment* attachment)
  {
    // Read with scale 1, because in the weighted form bone counts, indices and weights are mixed
    // in with the coordinates and must not be scaled.
    const std::vector<float> raw = floats(item, "vertices", 1);
    const float scale = _json->scale;
    attachment->worldVerticesLength = count * 2;
    // The length tells the forms apart: four plain vertices take 8 numbers, while a weighted
    // vertex takes at least 5, so four of those take 20 or more. The bones list stays empty for
    // plain vertices, and readDeformKeys relies on that.
    if (!alwaysWeighted && raw.size() == size_t(count) * 2) {
      attachment->vertices = raw;
      for (float& value : attachment->vertices) {
        value *= scale;
      }
      return;
    }
    const int boneCount = static_cast<int>(_data->bones.size());
    size_t i = 0;
    for (int vertex = 0; vertex < count; ++vertex) {
      if (i >= raw.size()) {
        fail("weighted vertices end early");
      }
      // One vertex on two bones could be 2, 0, 10, 0, 0.5, 1, -10, 0, 0.5. At scale 1 that appends
      // 2, 0, 1 to bones and 10, 0, 0.5, -10, 0, 0.5 to vertices.
      const float boneField = raw[i++];
      if (boneField < 1 || boneField > float(boneCount) || boneField != std::floor(boneField)) {
        fail("weighted vertices: bad bone count");
      }
      const int bones = static_cast<int>(boneField);
      // Checked for the whole vertex at once, so the loop below can read four numbers per bone
      // without testing the end.
      if (i + size_t(bones) * 4 > raw.size()) {
        fail("weighted vertices end early");
      }
      attachment->bones.push_back(bones);
      for (int b = 0; b < bones; ++b, i += 4) {
        if (raw[i] < 0 || raw[i] >= float(boneCount) || raw[i] != std::floor(raw[i])) {
          fail("weighted vertices: bone index out of range");
        }
        const int bone = static_cast<int>(raw[i]);
        attachment->bones.push_back(bone);
        attachment->vertices.push_back(raw[i + 1] * scale);
        attachment->vertices.push_back(raw[i + 2] * scale);
        // The weight is a share and not a length, so it stays unscaled.
        attachment->vertices.push_back(raw[i + 3]);
      }
    }
    // Numbers left over mean that the array and the vertex count disagree, so the file is refused
    // instead of being cut short.
    if (i != raw.size()) {
      fail("weighted vertices do not match the vertex count");
    }
  }

  // Linked meshes take their parent's shape and their own region.
  void linkMeshes()
  {
    for (const Link& link : _links) {
      const spSkin* skin = spSkeletonData_findSkin(_data, link.skin);
      // An unknown skin is null here and gives no attachment, so it ends in the same error as an
      // unknown parent.
      spAttachment* parent = spSkin_getAttachment(skin, link.slotIndex, link.parent);
      if (!parent || parent->type != SP_ATTACHMENT_MESH ||
          static_cast<spMeshAttachment*>(parent)->parentMesh) {
        fail("parent mesh not found: " + link.parent);
      }
      auto* source = static_cast<spMeshAttachment*>(parent);
      spMeshAttachment* mesh = link.mesh;
      mesh->parentMesh = source;
      // These are copies, so the linked mesh has its own arrays and later changes to the parent's
      // do not reach it.
      mesh->bones = source->bones;
      mesh->vertices = source->vertices;
      mesh->worldVerticesLength = source->worldVerticesLength;
      mesh->regionUVs = source->regionUVs;
      mesh->triangles = source->triangles;
      mesh->hullLength = source->hullLength;
      // Must follow the copy of regionUVs. The region comes from the linked mesh's own path, so
      // one shape can show different images.
      attachRegion(mesh);
    }
  }

  void readEvents(const Json& root)
  {
    const Json* events = member(root, "events");
    if (!events) {
      return;
    }
    for (const auto& eventMember : expect(events, &Json::IsObject, "events object").GetObject()) {
      auto event = std::make_unique<spEventData>();
      event->name = eventMember.name.GetString();
      if (spSkeletonData_findEvent(_data, event->name)) {
        fail("event listed twice: " + event->name);
      }
      // These are the event's defaults, which readEventTimeline uses for keys that leave a value
      // out. A value that is not an object simply gives 0, 0 and an empty string.
      event->intValue = integer(eventMember.value, "int", 0);
      event->floatValue = number(eventMember.value, "float", 0);
      event->stringValue = text(eventMember.value, "string", "");
      _data->events.push_back(std::move(event));
    }
  }

  void readAnimations(const Json& root)
  {
    const Json* animations = member(root, "animations");
    if (!animations) {
      return;
    }
    for (const auto& animationMember : expect(animations, &Json::IsObject, "animations object").GetObject()) {
      auto animation = std::make_unique<spAnimation>();
      animation->name = animationMember.name.GetString();
      if (spSkeletonData_findAnimation(_data, animation->name)) {
        fail("animation listed twice: " + animation->name);
      }
      // Every timeline reader below gets this same object and returns at once when its section is
      // absent.
      const Json& body = expect(&animationMember.value, &Json::IsObject, "animation object");
      readBoneTimelines(body, animation.get());
      readSlotTimelines(body, animation.get());
      readEventTimeline(body, animation.get());
      readDrawOrderTimeline(body, animation.get());
      readIkTimelines(body, animation.get());
      readDeformTimelines(body, animation.get());
      // Counts one per constraint that has keys, not one per key.
      for (const char* kind : {"transform", "paths"}) {
        if (const Json* timelines = member(body, kind); timelines && timelines->IsObject()) {
          for (rapidjson::SizeType i = 0; i < timelines->MemberCount(); ++i) {
            notRead(std::string(kind == std::string("paths") ? "path" : "transform") + " constraint keys");
          }
        }
      }
      for (const auto& timeline : animation->timelines) {
        // The animation lasts as long as its longest timeline: timelines of 0.5 and 1.2 seconds
        // give 1.2.
        animation->duration = std::max(animation->duration, timeline->duration());
      }
      _data->animations.push_back(std::move(animation));
    }
  }

  void readBoneTimelines(const Json& body, spAnimation* animation)
  {
    const Json* bones = member(body, "bones");
    if (!bones) {
      return;
    }
    for (const auto& boneMember : expect(bones, &Json::IsObject, "animation bones object").GetObject()) {
      // Timelines refer to bones by index, so they do not depend on one skeleton's bone objects.
      const int boneIndex = findBone(boneMember.name.GetString())->index;
      for (const auto& timelineMember :
           expect(&boneMember.value, &Json::IsObject, "bone timelines object").GetObject()) {
        const std::string kind = timelineMember.name.GetString();
        if (kind == "rotate") {
          auto timeline = boneTimeline<spRotateTimeline>(boneIndex);
          readCurveKeys(timelineMember.value, timeline.get(), [](const Json& key, float* out) {
            // A key without an angle means no turn. Angles are not lengths, so json->scale plays
            // no part.
            out[0] = number(key, "angle", 0);
          });
          animation->timelines.push_back(std::move(timeline));
        } else if (kind == "translate") {
          auto timeline = boneTimeline<spTranslateTimeline>(boneIndex);
          const float scale = _json->scale;
          // Translations are distances and take the same scale as the bone positions; otherwise
          // the movement would not fit the skeleton's size.
          readCurveKeys(timelineMember.value, timeline.get(), [scale](const Json& key, float* out) {
            out[0] = number(key, "x", 0) * scale;
            out[1] = number(key, "y", 0) * scale;
          });
          animation->timelines.push_back(std::move(timeline));
        } else if (kind == "scale") {
          auto timeline = boneTimeline<spScaleTimeline>(boneIndex);
          readCurveKeys(timelineMember.value, timeline.get(), [](const Json& key, float* out) {
            // Scale factors default to 1, the value that changes nothing.
            out[0] = number(key, "x", 1);
            out[1] = number(key, "y", 1);
          });
          // Version "3.4.02" gives 304, and its shear keys are counted as skipped. In a lower
          // version, or one that could not be read as a number, "shear" falls through to the error
          // below.
          animation->timelines.push_back(std::move(timeline));
        } else if (kind == "shear" && _version >= 304) {
          notRead("shear keys");
        } else {
          fail("unknown bone timeline: " + kind);
        }
      }
    }
  }

  template <typename Timeline>
  static std::unique_ptr<Timeline> boneTimeline(int boneIndex)
  {
    auto timeline = std::make_unique<Timeline>();
    timeline->boneIndex = boneIndex;
    return timeline;
  }

  void readSlotTimelines(const Json& body, spAnimation* animation)
  {
    const Json* slots = member(body, "slots");
    if (!slots) {
      return;
    }
    for (const auto& slotMember : expect(slots, &Json::IsObject, "animation slots object").GetObject()) {
      const int slotIndex = findSlotIndex(slotMember.name.GetString());
      for (const auto& timelineMember :
           expect(&slotMember.value, &Json::IsObject, "slot timelines object").GetObject()) {
        const std::string kind = timelineMember.name.GetString();
        if (kind == "color") {
          auto timeline = std::make_unique<spColorTimeline>();
          timeline->slotIndex = slotIndex;
          readCurveKeys(timelineMember.value, timeline.get(), [](const Json& key, float* out) {
            // readColor leaves its target alone when the key has no colour, so white has to be in
            // place first.
            std::fill(out, out + 4, 1.0f);
            readColor(key, "color", out);
          });
          animation->timelines.push_back(std::move(timeline));
        } else if (kind == "attachment") {
          auto timeline = std::make_unique<spAttachmentTimeline>();
          timeline->slotIndex = slotIndex;
          for (const Json& key : keys(timelineMember.value)) {
            timeline->times.push_back(keyTime(key, timeline->times));
            // A key without a name, or with a null one, stores an empty string.
            timeline->attachmentNames.push_back(text(key, "name", ""));
          }
          animation->timelines.push_back(std::move(timeline));
        } else if (kind == "twoColor") {
          notRead("two-colour keys");
        } else {
          fail("unknown slot timeline: " + kind);
        }
      }
    }
  }

  void readIkTimelines(const Json& body, spAnimation* animation)
  {
    const Json* constraints = member(body, "ik");
    if (!constraints) {
      return;
    }
    for (const auto& ikMember : expect(constraints, &Json::IsObject, "animation ik object").GetObject()) {
      auto timeline = std::make_unique<spIkConstraintTimeline>();
      // Looked up in the sorted list, so the index matches the order in which constraints are
      // applied and not the order in the file.
      timeline->ikConstraintIndex = spSkeletonData_findIkConstraintIndex(_data, ikMember.name.GetString());
      if (timeline->ikConstraintIndex < 0) {
        fail(std::string("ik constraint not found: ") + ikMember.name.GetString());
      }
      readCurveKeys(ikMember.value, timeline.get(), [](const Json& key, float* out) {
        out[0] = number(key, "mix", 1);
        // The bend direction is kept as 1 or -1 in a float, next to the mix, so that both fit the
        // common key values of a curve timeline.
        out[1] = boolean(key, "bendPositive", true) ? 1.0f : -1.0f;
      });
      animation->timelines.push_back(std::move(timeline));
    }
  }

  // "deform" (or the older "ffd"): skin, slot, attachment, then keys of an offset into the
  // vertex array and the changes from there on (x, y pairs; for weighted vertices one pair per
  // bone entry). Keys without vertices show the setup shape.
  void readDeformTimelines(const Json& body, spAnimation* animation)
  {
    const Json* deform = member(body, "deform");
    if (!deform) {
      deform = member(body, "ffd");
    }
    if (!deform) {
      return;
    }
    for (const auto& skinMember : expect(deform, &Json::IsObject, "deform object").GetObject()) {
      const spSkin* skin = spSkeletonData_findSkin(_data, skinMember.name.GetString());
      // Tested here to give a clear message, as a null skin would otherwise be reported as a
      // missing attachment.
      if (!skin) {
        fail(std::string("deform skin not found: ") + skinMember.name.GetString());
      }
      for (const auto& slotMember : expect(&skinMember.value, &Json::IsObject, "deform skin object").GetObject()) {
        const int slotIndex = findSlotIndex(slotMember.name.GetString());
        for (const auto& keysMember :
             expect(&slotMember.value, &Json::IsObject, "deform slot object").GetObject()) {
          const std::string name = keysMember.name.GetString();
          const spAttachment* attachment = spSkin_getAttachment(skin, slotIndex, name);
          if (!attachment) {
            fail("deform attachment not found: " + name);
          }
          // Only these two types derive from spVertexAttachment, so the cast below depends on this
          // test. Keys of other types are counted and left out.
          if (attachment->type != SP_ATTACHMENT_MESH && attachment->type != SP_ATTACHMENT_CLIPPING) {
            notRead("deform keys of " + std::string(attachment->type == SP_ATTACHMENT_BOUNDING_BOX ? "bounding boxes" : "regions"));
            continue;
          }
          animation->timelines.push_back(
              readDeformKeys(keysMember.value, slotIndex, static_cast<const spVertexAttachment*>(attachment)));
        }
      }
    }
  }

  std::unique_ptr<spDeformTimeline> readDeformKeys(const Json& array, int slotIndex,
                                                   const spVertexAttachment* attachment)
  {
    auto timeline = std::make_unique<spDeformTimeline>();
    timeline->slotIndex = slotIndex;
    timeline->attachment = attachment;
    const bool weighted = !attachment->bones.empty();
    // Deform changes cover x and y but not the weights: two weighted bone entries hold 6 floats in
    // vertices and give a length of 4.
    const size_t length = weighted ? attachment->vertices.size() / 3 * 2 : attachment->vertices.size();
    for (const Json& key : keys(array)) {
      timeline->times.push_back(keyTime(key, timeline->times));
      // The two forms differ. Plain frames start from the setup vertices and hold final positions;
      // weighted frames start from zero and hold only the changes.
      std::vector<float> frame = weighted ? std::vector<float>(length, 0.0f) : attachment->vertices;
      if (member(key, "vertices")) {
        const std::vector<float> changes = floats(key, "vertices", _json->scale);
        const int offset = integer(key, "offset", 0);
        // Offset and length together must stay inside the frame: with a length of 8, offset 6
        // allows two numbers and not three.
        if (offset < 0 || size_t(offset) + changes.size() > length) {
          fail("deform key runs past the vertices");
        }
        for (size_t i = 0; i < changes.size(); ++i) {
          // With offset 2 and changes 1, 1, the second vertex of a plain mesh moves by one unit
          // each way and the rest keep their setup position.
          frame[size_t(offset) + i] += changes[i];
        }
      }
      timeline->frames.push_back(std::move(frame));
      timeline->curves.push_back(readCurve(key));
    }
    return timeline;
  }

  void readEventTimeline(const Json& body, spAnimation* animation)
  {
    const Json* events = member(body, "events");
    if (!events) {
      return;
    }
    auto timeline = std::make_unique<spEventTimeline>();
    // The time is stored in the event itself, so this list exists just to let keyTime check the
    // order.
    std::vector<float> times;
    for (const Json& key : keys(*events)) {
      auto event = std::make_unique<spEvent>();
      event->time = keyTime(key, times);
      times.push_back(event->time);
      event->data = spSkeletonData_findEvent(_data, required(key, "name"));
      if (!event->data) {
        fail("event not defined: " + required(key, "name"));
      }
      // The key's value falls back to the event's default, so the stored event is complete and
      // needs no later lookup.
      event->intValue = integer(key, "int", event->data->intValue);
      event->floatValue = number(key, "float", event->data->floatValue);
      event->stringValue = text(key, "string", event->data->stringValue);
      timeline->events.push_back(std::move(event));
    }
    animation->timelines.push_back(std::move(timeline));
  }

  void readDrawOrderTimeline(const Json& body, spAnimation* animation)
  {
    const Json* drawOrder = member(body, "drawOrder");
    // The name is accepted in two spellings; the camel-case one wins if both are there.
    if (!drawOrder) {
      drawOrder = member(body, "draworder");
    }
    if (!drawOrder) {
      return;
    }
    auto timeline = std::make_unique<spDrawOrderTimeline>();
    for (const Json& key : keys(*drawOrder)) {
      timeline->times.push_back(keyTime(key, timeline->times));
      const Json* offsets = member(key, "offsets");
      // An empty list is stored for a key without offsets; a full list has one entry per slot.
      timeline->drawOrders.push_back(offsets ? readDrawOrder(*offsets) : std::vector<int>());
    }
    animation->timelines.push_back(std::move(timeline));
  }

  // Slots named in the offsets move; the others keep their relative order in the free places.
  std::vector<int> readDrawOrder(const Json& offsets)
  {
    const int slotCount = static_cast<int>(_data->slots.size());
    // Indexed by the place in the draw order, with a slot index as the value; -1 marks a place
    // that is still free.
    std::vector<int> order(static_cast<size_t>(slotCount), -1);
    std::vector<int> unchanged;
    int original = 0;
    for (const Json& item : expect(&offsets, &Json::IsArray, "offsets array").GetArray()) {
      const int slotIndex = findSlotIndex(required(item, "slot"));
      // original is already one past the last slot handled, so this also refuses a slot that is
      // listed twice.
      if (slotIndex < original) {
        fail("draw order offsets must follow the slot order");
      }
      while (original < slotIndex) {
        unchanged.push_back(original++);
      }
      // The offset counts from the slot's setup place. With four slots, moving slot 0 by 2 puts it
      // at place 2.
      const long target = long(original) + long(integer(item, "offset", 0));
      // Two slots may not claim the same place, and none may leave the list.
      if (target < 0 || target >= slotCount || order[static_cast<size_t>(target)] != -1) {
        fail("draw order offset out of place");
      }
      order[static_cast<size_t>(target)] = original++;
    }
    while (original < slotCount) {
      unchanged.push_back(original++);
    }
    // Each moved slot filled one place, so the free places and the unchanged slots are equal in
    // number and back() always has an element. In the example above the list 1, 2, 3 fills places
    // 3, 1 and 0 from its end, giving 1, 2, 0, 3.
    for (auto place = order.rbegin(); place != order.rend(); ++place) {
      if (*place == -1) {
        *place = unchanged.back();
        unchanged.pop_back();
      }
    }
    return order;
  }

  // Reads the keys of any curve timeline: times and curves grow by one per key and values by
  // stride floats, so key i has its values from i * stride on.
  template <typename ReadValues>
  void readCurveKeys(const Json& array, spCurveTimeline* timeline, ReadValues readValues)
  {
    for (const Json& key : keys(array)) {
      timeline->times.push_back(keyTime(key, timeline->times));
      const size_t start = timeline->values.size();
      timeline->values.resize(start + static_cast<size_t>(timeline->stride));
      // readValues may write up to stride floats. It must not keep the pointer, since the next
      // resize can move the array.
      readValues(key, &timeline->values[start]);
      timeline->curves.push_back(readCurve(key));
    }
  }

  static spCurve readCurve(const Json& key)
  {
    spCurve curve;
    const Json* value = member(key, "curve");
    // No curve and the name "linear" both give an spCurve as it is constructed.
    if (!value) {
      return curve;
    }
    if (value->IsString()) {
      const std::string name = value->GetString();
      if (name == "stepped") {
        curve.type = SP_CURVE_STEPPED;
      } else if (name != "linear") {
        fail("unknown curve: " + name);
      }
      return curve;
    }
    const Json& points = expect(value, &Json::IsArray, "curve");
    if (points.Size() != 4) {
      fail("a bezier curve has four numbers");
    }
    float p[4];
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
      if (!points[i].IsNumber() || !std::isfinite(points[i].GetDouble())) {
        fail("curve values must be numbers");
      }
      // Clamped as a double so that the cast stays in range. NaN and infinity were refused just
      // before, since a clamp would let NaN through.
      p[i] = static_cast<float>(std::clamp(points[i].GetDouble(), -1e6, 1e6));
    }
    curve.type = SP_CURVE_BEZIER;
    // With both x control values between 0 and 1, the curve's time never runs backwards, so one
    // moment has one value. The y values are left free, which lets a curve overshoot its end
    // values.
    curve.cx1 = std::clamp(p[0], 0.0f, 1.0f);
    curve.cy1 = p[1];
    curve.cx2 = std::clamp(p[2], 0.0f, 1.0f);
    curve.cy2 = p[3];
    return curve;
  }

  static Json::ConstArray keys(const Json& value)
  {
    return expect(&value, &Json::IsArray, "keys array").GetArray();
  }

  // Returns the key's time after checking it against the last entry of earlier, which the caller
  // must extend after each key. Equal times are allowed: 0, 0.5, 0.5 passes and 0, 0.5, 0.4 fails.
  // A missing time counts as 0 and so fits only at the start.
  static float keyTime(const Json& key, const std::vector<float>& earlier)
  {
    expect(&key, &Json::IsObject, "key object");
    const float time = number(key, "time", 0);
    if (time < 0 || (!earlier.empty() && time < earlier.back())) {
      fail("key times must be ascending and not negative");
    }
    return time;
  }

  // Unlike spSkeletonData_findBone, this never returns null: an unknown name ends the read, so
  // callers use the result directly.
  spBoneData* findBone(const std::string& name) const
  {
    spBoneData* bone = spSkeletonData_findBone(_data, name);
    if (!bone) {
      fail("bone not found: " + name);
    }
    return bone;
  }

  int findSlotIndex(const std::string& name) const
  {
    const int index = spSkeletonData_findSlotIndex(_data, name);
    if (index < 0) {
      fail("slot not found: " + name);
    }
    return index;
  }

  // A new name starts at 0 in the map, so its first use counts as 1.
  void notRead(const std::string& what) { ++_unread[what]; }

  // A linked mesh waiting for its parent. The parent is looked up by name in the given skin, under
  // the same slot as the mesh itself.
  struct Link {
    spMeshAttachment* mesh;
    std::string skin;
    int slotIndex;
    std::string parent;
  };

  spSkeletonJson* _json;
  spSkeletonData* _data;
  // Stays 0 when the file gives no readable version.
  int _version = 0;
  std::vector<Link> _links;
  // What the file holds that is not read, with how often: one warning for the whole file.
  std::map<std::string, int> _unread;
};

}  // namespace

spSkeletonJson* spSkeletonJson_create(spAtlas* atlas)
{
  // The atlas is borrowed. Attachments read through this object keep pointers to its regions, so
  // it must outlive the data as well.
  auto* json = new spSkeletonJson();
  json->atlas = atlas;
  return json;
}

void spSkeletonJson_dispose(spSkeletonJson* json)
{
  delete json;
}

spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, std::string_view input)
{
  // Error and warnings describe the latest read alone, so a caller has to fetch them before
  // reading again with the same object.
  json->error.clear();
  json->warnings.clear();
  rapidjson::Document document;
  // The iterative parser keeps its own stack, so deeply nested input cannot exhaust the call
  // stack. The size is passed because a string_view need not end in a zero character.
  document.Parse<rapidjson::kParseIterativeFlag>(input.data(), input.size());
  if (document.HasParseError()) {
    json->error = std::string("JSON error at ") + std::to_string(document.GetErrorOffset()) + ": " +
                  rapidjson::GetParseError_En(document.GetParseError());
    return nullptr;
  }
  // Held by a unique_ptr so that a half-filled skeleton is freed when the reader throws.
  auto data = std::make_unique<spSkeletonData>();
  try {
    JsonReader(json, data.get()).read(document);
  } catch (const ReadError& error) {
    json->error = error.message;
    return nullptr;
  }
  // Ownership passes to the caller, who frees the data with spSkeletonData_dispose. Warnings may
  // be present on success too.
  return data.release();
}

}  // namespace spine
