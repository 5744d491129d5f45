#pragma once

// Reads skeleton data from JSON. The subset understood (names as in the common 2.x layout):
//
// {
//   "skeleton": { "hash": "...", "spine": "2.1", "width": 100, "height": 200 },
//   "bones": [ { "name": "root" },
//              { "name": "arm", "parent": "root", "length": 40, "x": 0, "y": 10, "rotation": 90,
//                "scaleX": 1, "scaleY": 1, "inheritScale": true, "inheritRotation": true } ],
//       (a parent is listed before its children; rotation in degrees, counter-clockwise)
//   "slots": [ { "name": "arm", "bone": "arm", "color": "ffffffff", "attachment": "arm",
//                "blend": "normal" | "additive" | "multiply" | "screen" } ],
//       (slots are in setup draw order, back to front; color is "rrggbbaa")
//   "skins": { "default": { "<slot>": {
//       "<attachment>": { "type": "region", "name": "...", "path": "<atlas region>", "x": 0, "y": 0,
//                         "rotation": 0, "scaleX": 1, "scaleY": 1, "width": 32, "height": 32,
//                         "color": "ffffffff" },
//       "<box>": { "type": "boundingbox", "vertices": [ x1, y1, x2, y2, ... ] } } } },
//       (type defaults to region, name to the key, path to the name; other types are skipped with
//        a warning; the "default" skin backs every other skin)
//   "events": { "<event>": { "int": 0, "float": 0, "string": "" } },
//   "animations": { "<name>": {
//       "bones": { "<bone>": { "rotate": [ { "time": 0, "angle": 0, "curve": ... } ],
//                              "translate": [ { "time": 0, "x": 0, "y": 0 } ],
//                              "scale": [ { "time": 0, "x": 1, "y": 1 } ] } },
//       "slots": { "<slot>": { "color": [ { "time": 0, "color": "ffffffff" } ],
//                              "attachment": [ { "time": 0, "name": "arm" | null } ] } },
//       "events": [ { "time": 0.4, "name": "<event>", "int": 1, "float": 1, "string": "..." } ],
//       "drawOrder": [ { "time": 0, "offsets": [ { "slot": "<slot>", "offset": 1 } ] } ] } }
//       (also "draworder"; keys in ascending time; "curve" is "linear" (default), "stepped" or
//        [cx1, cy1, cx2, cy2]; translate keys are relative to the setup position, rotate keys to
//        the setup rotation, scale keys multiply the setup scale; an offset moves a slot that many
//        places towards the front, keys without offsets restore the setup order)
// }
//
// Also read, as export versions 2.1 to 3.7 write them:
//   bones: "transform": "normal" | "onlyTranslation" | "noRotationOrReflection" | "noScale" | ...
//   "ik": [ { "name": "...", "order": 0, "bones": [ "<parent>", "<child>" ] (one or two),
//             "target": "<bone>", "mix": 1, "bendPositive": true } ]
//   skin attachments: { "type": "mesh", "path": "...", "uvs": [ u, v, ... ] (region space, 0..1),
//       "triangles": [ i, j, k, ... ], "vertices": [ x, y, ... ] or weighted [ boneCount,
//       bone, x, y, weight, ... ] per vertex, "hull": n, "color": "rrggbbaa" }
//     ("skinnedmesh" and "weightedmesh" are always weighted),
//     { "type": "linkedmesh", "parent": "<mesh>", "skin": "<skin of the parent>", "deform": true },
//     { "type": "clipping", "end": "<slot>", "vertexCount": n, "vertices": [ ... ] }
//   animations: "ik": { "<constraint>": [ { "time": 0, "mix": 1, "bendPositive": true } ] },
//     "deform" (or "ffd"): { "<skin>": { "<slot>": { "<attachment>": [ { "time": 0, "offset": 0,
//       "vertices": [ dx, dy, ... ] } ] } } }
// Path and point attachments, transform and path constraints, stretching IK, bone shear, shear
// keys and two-colour slots and keys are not read: one warning lists them with their counts. Exports of version 3.8 and later (skins as an
// array) are refused.
//
// Lengths and positions (bones, attachments, vertices, translate and deform keys) are multiplied
// by `scale`. Region and mesh attachments take their texture region from the atlas by path.

#include "cocos2d/spine/Atlas.h"
#include "cocos2d/spine/SkeletonData.h"

#include <string>
#include <string_view>
#include <vector>

namespace spine {

struct spSkeletonJson {
  float scale = 1;
  // Not owned; nullptr leaves region attachments without texture regions.
  spAtlas* atlas = nullptr;
  // Why the last read failed.
  std::string error;
  // What the last read skipped or could not resolve.
  std::vector<std::string> warnings;
};

spSkeletonJson* spSkeletonJson_create(spAtlas* atlas);
void spSkeletonJson_dispose(spSkeletonJson* json);
// nullptr and json->error on malformed input.
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* json, std::string_view text);
// Reads the file through FileUtils; logs the failure.
spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* json, const char* path);

}  // namespace spine
