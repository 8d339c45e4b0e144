# Included by tests/CMakeLists.txt: inputs that ever made a fuzz target fail, or that are
# hostile on purpose, kept under fuzz/regressions/<target>/ and replayed by a plain driver
# (fuzz/replay_main.cpp, no libFuzzer) as one ctest entry per target, in every build.
file(GLOB GLYF_FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/fuzz_*.cpp)
foreach(source IN LISTS GLYF_FUZZ_TARGET_SOURCES)
  get_filename_component(target ${source} NAME_WE)
  set(inputs ${PROJECT_SOURCE_DIR}/fuzz/regressions/${target})
  if(NOT IS_DIRECTORY ${inputs})
    continue()
  endif()
  add_executable(replay_${target} ${source} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_include_directories(replay_${target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_link_libraries(replay_${target} PRIVATE glyf)
  add_test(NAME FuzzRegressions.${target} COMMAND replay_${target} ${inputs})
  set_tests_properties(FuzzRegressions.${target} PROPERTIES ENVIRONMENT "GLYF_DISPLAY=none")
endforeach()
# The font tool's readers of outside bytes that have fuzz targets of their own.
if(TARGET replay_fuzz_psf_font AND TARGET glyffont_core)
  target_link_libraries(replay_fuzz_psf_font PRIVATE glyffont_core)
endif()
if(TARGET replay_fuzz_sfnt_directory)
  target_sources(replay_fuzz_sfnt_directory PRIVATE
    ${PROJECT_SOURCE_DIR}/tools/glyffont/sfnt_directory.cpp)
endif()
