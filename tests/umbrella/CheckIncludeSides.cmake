cmake_minimum_required(VERSION 3.25)
# Fails when an engine file includes a game header, or when a game header shadows an engine one.
# ENGINE_DIR is the engine's include root, GAME_DIR the game's. Game code sees GAME_DIR before
# ENGINE_DIR, so an engine header included from the game resolves its quoted includes in that order
# (after its own folder).

file(GLOB_RECURSE engine_files RELATIVE ${ENGINE_DIR} ${ENGINE_DIR}/*.h ${ENGINE_DIR}/*.cpp)
file(GLOB_RECURSE game_headers RELATIVE ${GAME_DIR} ${GAME_DIR}/*.h)
list(SORT engine_files)
list(SORT game_headers)
set(faults "")

foreach(file IN LISTS engine_files)
  get_filename_component(own ${ENGINE_DIR}/${file} DIRECTORY)
  file(STRINGS ${ENGINE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
    if(EXISTS ${own}/${name})
      continue()
    endif()
    if(EXISTS ${GAME_DIR}/${name})
      if(EXISTS ${ENGINE_DIR}/${name})
        list(APPEND faults "engine file ${file} includes ${name}, which resolves to the game's copy")
      else()
        list(APPEND faults "engine file ${file} includes game header ${name}")
      endif()
    endif()
  endforeach()
endforeach()

foreach(header IN LISTS game_headers)
  if(EXISTS ${ENGINE_DIR}/${header})
    list(APPEND faults "game header ${header} shadows the engine's ${header}")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "include sides mixed:\n  ${text}")
endif()
list(LENGTH engine_files engine_count)
list(LENGTH game_headers game_count)
message(STATUS "include sides apart (${engine_count} engine files, ${game_count} game headers)")
