# Fails when a file includes across the layering rule or names a library header outside the
# folder that adapts it.
set(errors "")
file(GLOB_RECURSE files ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/kit/*.h ${ROOT}/kit/*.cpp
     ${ROOT}/store/*.h ${ROOT}/store/*.cpp ${ROOT}/app/*.h ${ROOT}/app/*.cpp)

# header pattern -> folder (relative to ROOT) where it may appear
set(lib_rules
  "[<\"](btBulletDynamicsCommon|btBulletCollisionCommon|BulletCollision/|BulletDynamics/|LinearMath/)|platform/physics/bullet/"
  "[<\"](Recast|Detour|DetourCrowd|DetourNavMesh)[A-Za-z]*\\.h|platform/nav/"
  "[<\"](SDL2?/|SDL\\.h)|platform/adapters/sdl2/"
  "[<\"](GL/|GLES[23]?/|KHR/|epoxy/)|platform/render/gl/"
  "[<\"]openssl/|platform/io/")

foreach(f ${files})
  file(RELATIVE_PATH rel ${ROOT} ${f})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(rel MATCHES "^platform/" AND line MATCHES "[<\"](kit|store|app)/")
      string(APPEND errors "${rel}: platform includes a higher layer: ${line}\n")
    endif()
    # The engine's adapters are the top floor: only the app wires them in (the renderer, the
    # audio backend), so no other engine folder names them.
    if(rel MATCHES "^platform/" AND NOT rel MATCHES "^platform/adapters/" AND line MATCHES "[<\"]platform/adapters/")
      string(APPEND errors "${rel}: only the app wires adapters in: ${line}\n")
    endif()
    if(rel MATCHES "^kit/" AND line MATCHES "[<\"](store|app)/")
      string(APPEND errors "${rel}: kit includes a higher layer: ${line}\n")
    endif()
    if(rel MATCHES "^store/" AND line MATCHES "[<\"]app/")
      string(APPEND errors "${rel}: store includes the app: ${line}\n")
    endif()
    foreach(rule ${lib_rules})
      string(FIND "${rule}" "|platform/" cut REVERSE)
      string(SUBSTRING "${rule}" 0 ${cut} pattern)
      math(EXPR start "${cut} + 1")
      string(SUBSTRING "${rule}" ${start} -1 allowed)
      if(line MATCHES "${pattern}" AND NOT rel MATCHES "^${allowed}")
        string(APPEND errors "${rel}: library header outside ${allowed}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(errors)
  message(FATAL_ERROR "Layering violations:\n${errors}")
endif()
message(STATUS "layering: ok")
