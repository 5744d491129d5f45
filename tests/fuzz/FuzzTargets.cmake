# The fuzz targets, shared by tests/fuzz and the clang sub-project in standalone/.
# Each one lists its harness first, then the only engine sources it needs (paths from the repository
# root), and the pkg-config packages it links.
set(VORN_FUZZ_TARGETS plist bmfont)

set(VORN_FUZZ_plist_SOURCES
  tests/fuzz/plist_fuzz.cpp engine/io/PlistReader.cpp engine/base/Value.cpp engine/base/Log.cpp)
set(VORN_FUZZ_plist_PACKAGES tinyxml2)

set(VORN_FUZZ_bmfont_SOURCES
  tests/fuzz/bmfont_fuzz.cpp engine/label/BMFontParser.cpp engine/base/Log.cpp)
set(VORN_FUZZ_bmfont_PACKAGES "")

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
