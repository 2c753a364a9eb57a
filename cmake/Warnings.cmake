# One warning set for every target of ours; library headers are included as SYSTEM so their
# warnings stay theirs.
add_library(corner_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(corner_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-unused-parameter)
  if(CORNER_WERROR)
    target_compile_options(corner_warnings INTERFACE -Werror)
  endif()
endif()
