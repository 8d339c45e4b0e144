# Included by tests/CMakeLists.txt: glyf used from outside, two named slow cases. They are
# left out of the sanitized build, whose archives need the sanitizer runtime.
if(GLYF_SANITIZE OR NOT GLYF_EXAMPLES OR NOT TARGET glyf_font_files)
  return()
endif()
set(package_tests ${CMAKE_CURRENT_LIST_DIR})
add_test(NAME install-and-build-examples
  COMMAND ${package_tests}/install_and_build_examples.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
          ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${CMAKE_CXX_COMPILER}
          ${PROJECT_BINARY_DIR}/package-tests/install)
add_test(NAME add-subdirectory-build
  COMMAND ${package_tests}/add_subdirectory_build.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CXX_COMPILER}
          ${PROJECT_BINARY_DIR}/package-tests/add-subdirectory ${GLYF_RUN_DIR})
set_tests_properties(install-and-build-examples add-subdirectory-build PROPERTIES
  TIMEOUT 300 LABELS slow ENVIRONMENT "GLYF_DISPLAY=none")
