# The font files of the browser build are the native build's (FreeType, which makes them,
# has no emscripten port here): glyf_font_files copies them from the native run folder into
# this build's, where the pages' packing and the examples find them as natively.

set(GLYF_NATIVE_RUN_DIR ${PROJECT_SOURCE_DIR}/build/run CACHE PATH
  "The native build's run folder, whose font files the browser build takes")
set(GLYF_FONT_FILES WC2.BLF COURIER.DPF ROMAN1.DPF ROM8X8.DPF VORN.BMF VORNMC.BMF VORN3D.BMF)
list(TRANSFORM GLYF_FONT_FILES PREPEND ${GLYF_RUN_DIR}/ OUTPUT_VARIABLE copies)
add_custom_target(glyf_font_files
  COMMAND ${CMAKE_COMMAND} -DFROM=${GLYF_NATIVE_RUN_DIR} -DTO=${GLYF_RUN_DIR}
          "-DFILES=${GLYF_FONT_FILES}" -P ${CMAKE_CURRENT_LIST_DIR}/copy_font_files.cmake
  BYPRODUCTS ${copies}
  COMMENT "Taking the font files of ${GLYF_NATIVE_RUN_DIR}"
  VERBATIM)
