#include "cocos2d/spine/SkeletonJson.h"

#include "cocos2d/spine/Animation.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace spine {

namespace {

using Json = rapidjson::Value;

// Thrown inside the reader only; turned into json->error.
struct ReadError {
  std::string message;
};

[[noreturn]] void fail(const std::string& message)
{
  throw ReadError{message};
}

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
  return std::string(value->GetString(), value->GetStringLength());
}

std::string required(const Json& object, const char* key)
{
  std::string value = text(object, key, "");
  if (value.empty()) {
    fail(std::string("'") + key + "' is missing");
  }
  return value;
}

const Json& expect(const Json* value, bool (Json::*isKind)() const, const char* what)
{
  if (!value || !(value->*isKind)()) {
    fail(std::string(what) + " expected");
  }
  return *value;
}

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
  if (value.empty()) {
    return;
  }
  if (value.size() != 8 && value.size() != 6) {
    fail("colour must be rrggbbaa");
  }
  for (size_t i = 0; i < value.size() / 2; ++i) {
    rgba[i] = float(hexDigit(value[2 * i]) * 16 + hexDigit(value[2 * i + 1])) / 255.0f;
  }
}

class JsonReader {
 public:
  JsonReader(spSkeletonJson* json, spSkeletonData* data) : _json(json), _data(data) {}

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
    readBones(root);
    readSlots(root);
    readSkins(root);
    readEvents(root);
    readAnimations(root);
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
      bone->index = static_cast<int>(_data->bones.size());
      bone->name = required(item, "name");
      if (spSkeletonData_findBone(_data, bone->name)) {
        fail("bone listed twice: " + bone->name);
      }
      const std::string parent = text(item, "parent", "");
      if (!parent.empty()) {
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
      _data->bones.push_back(std::move(bone));
    }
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
      slot->boneData = findBone(required(item, "bone"));
      float rgba[4] = {1, 1, 1, 1};
      readColor(item, "color", rgba);
      slot->r = rgba[0], slot->g = rgba[1], slot->b = rgba[2], slot->a = rgba[3];
      slot->attachmentName = text(item, "attachment", "");
      slot->blendMode = readBlend(item);
      _data->slots.push_back(std::move(slot));
    }
  }

  static spBlendMode readBlend(const Json& item)
  {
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
        const int slotIndex = findSlotIndex(slotMember.name.GetString());
        for (const auto& attachmentMember :
             expect(&slotMember.value, &Json::IsObject, "skin slot object").GetObject()) {
          const std::string key = attachmentMember.name.GetString();
          if (auto attachment = readAttachment(key, attachmentMember.value)) {
            skin->attachments[{slotIndex, key}] = std::move(attachment);
          }
        }
      }
      if (skin->name == "default") {
        _data->defaultSkin = skin.get();
      }
      _data->skins.push_back(std::move(skin));
    }
  }

  std::unique_ptr<spAttachment> readAttachment(const std::string& key, const Json& item)
  {
    expect(&item, &Json::IsObject, "attachment object");
    const std::string type = text(item, "type", "region");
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
      if (_json->atlas && !atlasRegion) {
        _json->warnings.push_back("region not found in the atlas: " + region->path);
      }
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
      if (box->vertices.size() % 2 != 0) {
        fail("vertices must come in x, y pairs");
      }
      return box;
    }
    _json->warnings.push_back("attachment type not supported: " + type + " (" + key + ")");
    return nullptr;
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
      const Json& body = expect(&animationMember.value, &Json::IsObject, "animation object");
      readBoneTimelines(body, animation.get());
      readSlotTimelines(body, animation.get());
      readEventTimeline(body, animation.get());
      readDrawOrderTimeline(body, animation.get());
      for (const auto& timeline : animation->timelines) {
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
      const int boneIndex = findBone(boneMember.name.GetString())->index;
      for (const auto& timelineMember :
           expect(&boneMember.value, &Json::IsObject, "bone timelines object").GetObject()) {
        const std::string kind = timelineMember.name.GetString();
        if (kind == "rotate") {
          auto timeline = boneTimeline<spRotateTimeline>(boneIndex);
          readCurveKeys(timelineMember.value, timeline.get(), [](const Json& key, float* out) {
            out[0] = number(key, "angle", 0);
          });
          animation->timelines.push_back(std::move(timeline));
        } else if (kind == "translate") {
          auto timeline = boneTimeline<spTranslateTimeline>(boneIndex);
          const float scale = _json->scale;
          readCurveKeys(timelineMember.value, timeline.get(), [scale](const Json& key, float* out) {
            out[0] = number(key, "x", 0) * scale;
            out[1] = number(key, "y", 0) * scale;
          });
          animation->timelines.push_back(std::move(timeline));
        } else if (kind == "scale") {
          auto timeline = boneTimeline<spScaleTimeline>(boneIndex);
          readCurveKeys(timelineMember.value, timeline.get(), [](const Json& key, float* out) {
            out[0] = number(key, "x", 1);
            out[1] = number(key, "y", 1);
          });
          animation->timelines.push_back(std::move(timeline));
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
            std::fill(out, out + 4, 1.0f);
            readColor(key, "color", out);
          });
          animation->timelines.push_back(std::move(timeline));
        } else if (kind == "attachment") {
          auto timeline = std::make_unique<spAttachmentTimeline>();
          timeline->slotIndex = slotIndex;
          for (const Json& key : keys(timelineMember.value)) {
            timeline->times.push_back(keyTime(key, timeline->times));
            timeline->attachmentNames.push_back(text(key, "name", ""));
          }
          animation->timelines.push_back(std::move(timeline));
        } else {
          fail("unknown slot timeline: " + kind);
        }
      }
    }
  }

  void readEventTimeline(const Json& body, spAnimation* animation)
  {
    const Json* events = member(body, "events");
    if (!events) {
      return;
    }
    auto timeline = std::make_unique<spEventTimeline>();
    std::vector<float> times;
    for (const Json& key : keys(*events)) {
      auto event = std::make_unique<spEvent>();
      event->time = keyTime(key, times);
      times.push_back(event->time);
      event->data = spSkeletonData_findEvent(_data, required(key, "name"));
      if (!event->data) {
        fail("event not defined: " + required(key, "name"));
      }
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
      timeline->drawOrders.push_back(offsets ? readDrawOrder(*offsets) : std::vector<int>());
    }
    animation->timelines.push_back(std::move(timeline));
  }

  // Slots named in the offsets move; the others keep their relative order in the free places.
  std::vector<int> readDrawOrder(const Json& offsets)
  {
    const int slotCount = static_cast<int>(_data->slots.size());
    std::vector<int> order(static_cast<size_t>(slotCount), -1);
    std::vector<int> unchanged;
    int original = 0;
    for (const Json& item : expect(&offsets, &Json::IsArray, "offsets array").GetArray()) {
      const int slotIndex = findSlotIndex(required(item, "slot"));
      if (slotIndex < original) {
        fail("draw order offsets must follow the slot order");
      }
      while (original < slotIndex) {
        unchanged.push_back(original++);
      }
      const long target = long(original) + long(integer(item, "offset", 0));
      if (target < 0 || target >= slotCount || order[static_cast<size_t>(target)] != -1) {
        fail("draw order offset out of place");
      }
      order[static_cast<size_t>(target)] = original++;
    }
    while (original < slotCount) {
      unchanged.push_back(original++);
    }
    for (auto place = order.rbegin(); place != order.rend(); ++place) {
      if (*place == -1) {
        *place = unchanged.back();
        unchanged.pop_back();
      }
    }
    return order;
  }

  template <typename ReadValues>
  void readCurveKeys(const Json& array, spCurveTimeline* timeline, ReadValues readValues)
  {
    for (const Json& key : keys(array)) {
      timeline->times.push_back(keyTime(key, timeline->times));
      const size_t start = timeline->values.size();
      timeline->values.resize(start + static_cast<size_t>(timeline->stride));
      readValues(key, &timeline->values[start]);
      timeline->curves.push_back(readCurve(key));
    }
  }

  static spCurve readCurve(const Json& key)
  {
    spCurve curve;
    const Json* value = member(key, "curve");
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
      p[i] = static_cast<float>(std::clamp(points[i].GetDouble(), -1e6, 1e6));
    }
    curve.type = SP_CURVE_BEZIER;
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

  static float keyTime(const Json& key, const std::vector<float>& earlier)
  {
    expect(&key, &Json::IsObject, "key object");
    const float time = number(key, "time", 0);
    if (time < 0 || (!earlier.empty() && time < earlier.back())) {
      fail("key times must be ascending and not negative");
    }
    return time;
  }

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

  spSkeletonJson* _json;
  spSkeletonData* _data;
};

}  // namespace

spSkeletonJson* spSkeletonJson_create(spAtlas* atlas)
{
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
  json->error.clear();
  json->warnings.clear();
  rapidjson::Document document;
  document.Parse<rapidjson::kParseIterativeFlag>(input.data(), input.size());
  if (document.HasParseError()) {
    json->error = std::string("JSON error at ") + std::to_string(document.GetErrorOffset()) + ": " +
                  rapidjson::GetParseError_En(document.GetParseError());
    return nullptr;
  }
  auto data = std::make_unique<spSkeletonData>();
  try {
    JsonReader(json, data.get()).read(document);
  } catch (const ReadError& error) {
    json->error = error.message;
    return nullptr;
  }
  return data.release();
}

}  // namespace spine
