# The fuzz targets, shared by tests/fuzz and the clang sub-project in standalone/.
# Each one lists its harness first, then the only engine sources it needs (paths from the repository
# root), and the pkg-config packages it links; an optional IGNORELIST (from the root) lifts sanitizer
# checks from third-party headers, INCLUDES adds include folders (from the root) and ARGS are
# extra fuzzer options (a -max_len past libFuzzer's default input size, for instance).
set(VORN_FUZZ_TARGETS plist bmfont atlas skeleton_json pvr web_reply http_reply picture)

set(VORN_FUZZ_plist_SOURCES
  tests/fuzz/plist_fuzz.cpp engine/cocos2d/io/PlistReader.cpp engine/cocos2d/base/Value.cpp
  engine/cocos2d/base/ValueArena.cpp engine/cocos2d/base/Log.cpp)
set(VORN_FUZZ_plist_PACKAGES "")

set(VORN_FUZZ_bmfont_SOURCES
  tests/fuzz/bmfont_fuzz.cpp engine/cocos2d/label/BMFontParser.cpp engine/cocos2d/label/BMFontBinaryParser.cpp
  engine/cocos2d/base/Log.cpp)
set(VORN_FUZZ_bmfont_PACKAGES "")

set(VORN_FUZZ_atlas_SOURCES tests/fuzz/atlas_fuzz.cpp engine/cocos2d/spine/Atlas.cpp)
set(VORN_FUZZ_atlas_PACKAGES "")

set(VORN_FUZZ_skeleton_json_SOURCES
  tests/fuzz/skeleton_json_fuzz.cpp engine/cocos2d/spine/SkeletonJson.cpp engine/cocos2d/spine/SkeletonData.cpp
  engine/cocos2d/spine/Animation.cpp engine/cocos2d/spine/AnimationState.cpp engine/cocos2d/spine/Skeleton.cpp engine/cocos2d/spine/Atlas.cpp)
set(VORN_FUZZ_skeleton_json_PACKAGES "")
set(VORN_FUZZ_skeleton_json_IGNORELIST tests/fuzz/rapidjson.ignorelist)

set(VORN_FUZZ_pvr_SOURCES
  tests/fuzz/pvr_fuzz.cpp engine/cocos2d/render/PvrDecoder.cpp engine/cocos2d/render/PictureDecoder.cpp)
set(VORN_FUZZ_pvr_PACKAGES "libpng;libjpeg")

set(VORN_FUZZ_web_reply_SOURCES
  tests/fuzz/web_reply_fuzz.cpp Classes/web/WebReply.cpp Classes/web/WebTextLine.cpp Classes/services/QFADReply.cpp
  Classes/services/QFADAdvertModel.cpp engine/cocos2d/io/JsonReader.cpp engine/cocos2d/base/Log.cpp)
set(VORN_FUZZ_web_reply_PACKAGES "")
set(VORN_FUZZ_web_reply_INCLUDES Classes)
set(VORN_FUZZ_web_reply_IGNORELIST tests/fuzz/rapidjson.ignorelist)
set(VORN_FUZZ_web_reply_ARGS -max_len=1048576)

set(VORN_FUZZ_http_reply_SOURCES
  tests/fuzz/http_reply_fuzz.cpp engine/cocos2d/network/HttpTransfer.cpp engine/cocos2d/network/HttpRequest.cpp
  engine/cocos2d/network/HttpResponse.cpp engine/cocos2d/base/Ref.cpp engine/cocos2d/base/AutoreleasePool.cpp
  engine/cocos2d/base/Log.cpp)
set(VORN_FUZZ_http_reply_PACKAGES libcurl)
set(VORN_FUZZ_http_reply_ARGS -max_len=262144)

# The picture gate under a memory limit, every format it decodes: a picture past the size limit,
# a decoder that guessed another format or an inflation bomb that claimed its memory would stop the run.
set(VORN_FUZZ_picture_SOURCES
  tests/fuzz/picture_fuzz.cpp engine/cocos2d/render/PictureGate.cpp engine/cocos2d/render/PictureDecoder.cpp
  engine/cocos2d/render/PvrDecoder.cpp engine/cocos2d/render/Inflate.cpp engine/cocos2d/base/Log.cpp)
set(VORN_FUZZ_picture_PACKAGES "libpng;libjpeg;zlib;SDL2_image")
set(VORN_FUZZ_picture_ARGS -max_len=262144 -rss_limit_mb=768 -malloc_limit_mb=160)

# Sets <out> to the targets whose files all exist under <root>; logs the ones skipped and why.
function(vorn_fuzz_available root out)
  set(available "")
  foreach(name IN LISTS VORN_FUZZ_TARGETS)
    set(missing "")
    foreach(source IN LISTS VORN_FUZZ_${name}_SOURCES)
      if(NOT EXISTS ${root}/${source})
        list(APPEND missing ${source})
      endif()
    endforeach()
    if(missing)
      message(STATUS "fuzz: ${name}_fuzz skipped until these exist: ${missing}")
    else()
      list(APPEND available ${name})
    endif()
  endforeach()
  set(${out} ${available} PARENT_SCOPE)
endfunction()
