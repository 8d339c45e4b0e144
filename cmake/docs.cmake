# The API reference (scripts/docs): Doxygen over exactly the public headers, into
# build/docs/html. The target glyf_docs exists when doxygen is found.

find_program(GLYF_DOXYGEN doxygen)
set(GLYF_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
set(inputs ${GLYF_GENERATED_INCLUDE_DIR}/glyf/glyf.h ${GLYF_GENERATED_INCLUDE_DIR}/glyf/version.h)
foreach(header IN LISTS GLYF_PUBLIC_HEADERS)
  list(APPEND inputs ${PROJECT_SOURCE_DIR}/${header})
endforeach()
list(JOIN inputs " \\\n                         " GLYF_DOCS_INPUT)
configure_file(${PROJECT_SOURCE_DIR}/cmake/Doxyfile.in ${GLYF_DOCS_DIR}/Doxyfile @ONLY)

if(GLYF_DOXYGEN)
  add_custom_target(glyf_docs
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${GLYF_DOCS_DIR}/html
    COMMAND ${GLYF_DOXYGEN} ${GLYF_DOCS_DIR}/Doxyfile
    DEPENDS ${inputs}
    COMMENT "Making the API reference in ${GLYF_DOCS_DIR}/html"
    VERBATIM)
endif()
