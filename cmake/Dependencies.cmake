# Every outside library comes from Debian's packages (see scripts/packages.txt); nothing is
# downloaded at build time.
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)

# Recast/Detour ships neither a CMake nor a pkg-config file on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
add_library(corner_recast INTERFACE)
target_include_directories(corner_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(corner_recast INTERFACE ${DETOUR_LIB} ${RECAST_LIB})

add_library(corner_bullet INTERFACE)
target_include_directories(corner_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(corner_bullet INTERFACE ${BULLET_LIBRARIES})
