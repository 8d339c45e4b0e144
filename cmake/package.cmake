# glyf as a package: one archive libglyf.a made of the objects of every library layer and
# the emulated PC, the CMake package glyf (target glyf::glyf) and glyf.pc. In the build
# tree, find_package(glyf) finds this project itself (the examples use that).

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(GLYF_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/glyf)
set(GLYF_INSTALL_FONTDIR ${CMAKE_INSTALL_DATADIR}/glyf/fonts)

# Users get C++20, which the headers need.
target_compile_features(glyf INTERFACE cxx_std_20)

# The one archive: the objects of each layer's static library (layers still without sources
# are interface libraries and add nothing).
set(archive_objects)
foreach(layer machine ${GLYF_LIBRARY_LAYERS})
  get_target_property(type glyf_${layer} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    list(APPEND archive_objects $<TARGET_OBJECTS:glyf_${layer}>)
  endif()
endforeach()
add_library(glyf_archive STATIC ${archive_objects})
set_target_properties(glyf_archive PROPERTIES
  OUTPUT_NAME glyf
  EXPORT_NAME glyf
  LINKER_LANGUAGE CXX
  ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
target_compile_features(glyf_archive INTERFACE cxx_std_20)
target_include_directories(glyf_archive INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# The emulated PC shows frames through SDL2 and writes them with libpng, and pictures deflate
# with libdeflate; the package's config finds all three.
target_link_libraries(glyf_archive INTERFACE $<INSTALL_INTERFACE:SDL2::SDL2>
  $<INSTALL_INTERFACE:PNG::PNG> $<INSTALL_INTERFACE:PkgConfig::GLYF_LIBDEFLATE>)

# In the build tree find_package(glyf) gives this build: glyf::glyf is the alias of the
# in-tree target, and the fonts are those of the run folder.
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/glyf-config.cmake
  "# glyf from its own build tree.\nset(GLYF_FONT_DIR \"${GLYF_RUN_DIR}\")\n")
write_basic_package_version_file(${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/glyf-config-version.cmake
  COMPATIBILITY SameMinorVersion)

# glyf.pc: the dependencies' own flags are listed in Libs, so that a plain
# `pkg-config --libs glyf` links the static archive.
pkg_check_modules(GLYF_PC_DEPENDENCIES QUIET sdl2 libpng libdeflate)
list(JOIN GLYF_PC_DEPENDENCIES_LDFLAGS " " GLYF_PC_DEPENDENCY_LIBS)
# The prefix is found from the file's own place, so an install with --prefix stays right.
file(RELATIVE_PATH GLYF_PC_PREFIX_FROM_PCFILEDIR /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" GLYF_PC_PREFIX_FROM_PCFILEDIR "${GLYF_PC_PREFIX_FROM_PCFILEDIR}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/glyf.pc.in ${PROJECT_BINARY_DIR}/glyf.pc @ONLY)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/glyfConfig.cmake.in
  ${PROJECT_BINARY_DIR}/glyfConfig.cmake
  INSTALL_DESTINATION ${GLYF_INSTALL_CMAKEDIR}
  PATH_VARS GLYF_INSTALL_FONTDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/glyfConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)

if(GLYF_INSTALL)
  install(TARGETS glyf_archive EXPORT glyfTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(EXPORT glyfTargets NAMESPACE glyf:: DESTINATION ${GLYF_INSTALL_CMAKEDIR})
  install(FILES ${PROJECT_BINARY_DIR}/glyfConfig.cmake
                ${PROJECT_BINARY_DIR}/glyfConfigVersion.cmake
          DESTINATION ${GLYF_INSTALL_CMAKEDIR})
  install(FILES ${PROJECT_BINARY_DIR}/glyf.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()
