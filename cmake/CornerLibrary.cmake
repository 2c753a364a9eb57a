# The common standard headers, precompiled once per target. nlohmann's JSON header is not among
# them: only the codecs and the save and configuration code include it, and a game source that
# does not ask for it must not get it.
function(corner_pch target)
  target_precompile_headers(${target} PRIVATE
    <algorithm> <functional> <map> <memory> <string> <string_view> <vector>)
endfunction()

# corner_library(NAME DIR [DEPS ...]): one static library made of every source under DIR.
function(corner_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CORNER_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE corner_warnings)
    corner_pch(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CORNER_ROOT})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Components register themselves from static initialisers, so programs link the game libraries
# whole: a component that no code names must still reach the registry.
function(corner_link_game target)
  target_link_libraries(${target} PRIVATE
    "-Wl,--whole-archive" app_lib store kit platform "-Wl,--no-whole-archive" app_lib)
endfunction()
