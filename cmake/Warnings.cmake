# One warning set for every target of ours; library headers are included as SYSTEM so their
# warnings stay theirs.
add_library(corner_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 gives false alarms (-Wrestrict, -Warray-bounds, -Wstringop-*) on std::string concatenation.
  target_compile_options(corner_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-unused-parameter -Wno-restrict -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(corner_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow-uncaptured-local -Wnon-virtual-dtor -Wno-unused-parameter)
endif()
if(CORNER_WERROR AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(corner_warnings INTERFACE -Werror)
endif()
