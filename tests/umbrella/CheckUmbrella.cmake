cmake_minimum_required(VERSION 3.25)
# Fails when a header under engine/ (the test driver and engine-internal helpers aside) cannot be
# reached from engine/cocos2d.h, directly or through the headers it includes.
# Header paths are relative to ENGINE_DIR, the engine's include root; the checks match their endings
# so they hold whether the areas sit at the root or under a prefix folder.
# The picture decoders are the image loader's own helpers.
# The bitmap-font measure is the label's own, shared with the screen check.
set(internal network/HttpTransfer.h network/HttpClientEngine.h render/PictureDecoder.h render/Inflate.h
  label/BMFontMeasure.h)

function(quoted_includes file out)
  file(STRINGS ${file} lines REGEX "^#include \"[^\"]+\"")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" name "${line}")
    list(APPEND found ${name})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

quoted_includes(${ENGINE_DIR}/cocos2d.h pending)
set(reached "")
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST reached OR NOT EXISTS ${ENGINE_DIR}/${header})
    continue()
  endif()
  list(APPEND reached ${header})
  quoted_includes(${ENGINE_DIR}/${header} more)
  list(APPEND pending ${more})
endwhile()

file(GLOB_RECURSE headers RELATIVE ${ENGINE_DIR} ${ENGINE_DIR}/*/*.h)
list(REMOVE_ITEM headers cocos2d.h)
set(missing "")
foreach(header IN LISTS headers)
  set(is_internal FALSE)
  foreach(entry IN LISTS internal)
    if(header STREQUAL entry OR header MATCHES "/${entry}$")
      set(is_internal TRUE)
    endif()
  endforeach()
  if(NOT header MATCHES "(^|/)testing/" AND NOT is_internal AND NOT header IN_LIST reached)
    list(APPEND missing ${header})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "engine/cocos2d.h does not reach: ${missing}")
endif()
list(LENGTH headers count)
message(STATUS "engine/cocos2d.h reaches every public header (${count} files)")
