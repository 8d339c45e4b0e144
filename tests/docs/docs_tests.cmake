# Included by tests/CMakeLists.txt: the API reference's settings (scripts/docs), when
# doxygen is installed.
if(NOT GLYF_DOXYGEN)
  return()
endif()
add_test(NAME docs-undocumented-declaration-fails
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/undocumented_fails.sh ${GLYF_DOXYGEN} ${GLYF_DOCS_DIR}/Doxyfile
          ${PROJECT_BINARY_DIR}/docs-tests)
