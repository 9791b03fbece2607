# Finds Recast and Detour (Debian's librecast-dev ships no CMake package of its own): the walkable
# surface's bake (Recast) and its navigation mesh, crowd and tile cache (Detour, DetourCrowd,
# DetourTileCache). Defines Recast_FOUND and the imported targets Recast::Recast, Recast::Detour,
# Recast::DetourCrowd and Recast::DetourTileCache, whose include folder is the headers' own
# (recastnavigation/), so sources include "Recast.h".
find_path(Recast_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(Recast_LIBRARY Recast)
find_library(Recast_Detour_LIBRARY Detour)
find_library(Recast_DetourCrowd_LIBRARY DetourCrowd)
find_library(Recast_DetourTileCache_LIBRARY DetourTileCache)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast REQUIRED_VARS Recast_INCLUDE_DIR Recast_LIBRARY Recast_Detour_LIBRARY
                                  Recast_DetourCrowd_LIBRARY Recast_DetourTileCache_LIBRARY)
mark_as_advanced(Recast_INCLUDE_DIR Recast_LIBRARY Recast_Detour_LIBRARY Recast_DetourCrowd_LIBRARY
                 Recast_DetourTileCache_LIBRARY)

if(Recast_FOUND)
  foreach(part IN ITEMS Recast Detour DetourCrowd DetourTileCache)
    if(part STREQUAL "Recast")
      set(library ${Recast_LIBRARY})
    else()
      set(library ${Recast_${part}_LIBRARY})
    endif()
    if(NOT TARGET Recast::${part})
      add_library(Recast::${part} UNKNOWN IMPORTED)
      set_target_properties(Recast::${part} PROPERTIES IMPORTED_LOCATION "${library}"
                                                      INTERFACE_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}")
    endif()
  endforeach()
  set_property(TARGET Recast::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES Recast::Detour)
  set_property(TARGET Recast::DetourTileCache APPEND PROPERTY INTERFACE_LINK_LIBRARIES Recast::Detour)
endif()
