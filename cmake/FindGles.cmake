# Finds EGL and OpenGL ES 3 (the view's GPU renderer): the headers of EGL/egl.h and GLES3/gl3.h and
# the libraries libEGL and libGLESv2. Defines Gles::EGL and Gles::GLESv2, and Gles_FOUND.
find_path(Gles_EGL_INCLUDE_DIR EGL/egl.h)
find_path(Gles_GLES3_INCLUDE_DIR GLES3/gl3.h)
find_library(Gles_EGL_LIBRARY NAMES EGL)
find_library(Gles_GLESv2_LIBRARY NAMES GLESv2)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Gles REQUIRED_VARS Gles_EGL_LIBRARY Gles_GLESv2_LIBRARY Gles_EGL_INCLUDE_DIR
                                  Gles_GLES3_INCLUDE_DIR)
if(Gles_FOUND AND NOT TARGET Gles::EGL)
  add_library(Gles::EGL UNKNOWN IMPORTED)
  set_target_properties(Gles::EGL PROPERTIES IMPORTED_LOCATION "${Gles_EGL_LIBRARY}"
                        INTERFACE_INCLUDE_DIRECTORIES "${Gles_EGL_INCLUDE_DIR}")
  add_library(Gles::GLESv2 UNKNOWN IMPORTED)
  set_target_properties(Gles::GLESv2 PROPERTIES IMPORTED_LOCATION "${Gles_GLESv2_LIBRARY}"
                        INTERFACE_INCLUDE_DIRECTORIES "${Gles_GLES3_INCLUDE_DIR}")
endif()
mark_as_advanced(Gles_EGL_INCLUDE_DIR Gles_GLES3_INCLUDE_DIR Gles_EGL_LIBRARY Gles_GLESv2_LIBRARY)
