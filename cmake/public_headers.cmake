# The public headers: every header of the library's layers (GLYF_LIBRARY_LAYERS, those
# that exist), the generated glyf/version.h, and the generated umbrella glyf/glyf.h that
# includes all of them. The emulated PC's headers (machine/) are not public, nor the device
# engine's (the engine/ folders of the layers), which only the library's own sources use.

set(GLYF_PUBLIC_HEADERS)
foreach(layer IN LISTS GLYF_LIBRARY_LAYERS)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/${layer}/*.h)
  list(FILTER found EXCLUDE REGEX "/engine/")
  list(SORT found)
  list(APPEND GLYF_PUBLIC_HEADERS ${found})
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in
               ${GLYF_GENERATED_INCLUDE_DIR}/glyf/version.h @ONLY)

set(GLYF_UMBRELLA_INCLUDES "#include <glyf/version.h>\n")
foreach(header IN LISTS GLYF_PUBLIC_HEADERS)
  string(APPEND GLYF_UMBRELLA_INCLUDES "#include <glyf/${header}>\n")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/glyf.h.in
               ${GLYF_GENERATED_INCLUDE_DIR}/glyf/glyf.h @ONLY)

if(GLYF_INSTALL)
  include(GNUInstallDirs)
  foreach(header IN LISTS GLYF_PUBLIC_HEADERS)
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${header}
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/glyf/${folder})
  endforeach()
  install(FILES ${GLYF_GENERATED_INCLUDE_DIR}/glyf/version.h
                ${GLYF_GENERATED_INCLUDE_DIR}/glyf/glyf.h
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/glyf)
endif()
