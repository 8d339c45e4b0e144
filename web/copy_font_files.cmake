# cmake -DFROM=FOLDER -DTO=FOLDER -DFILES=a;b;c -P copy_font_files.cmake
# Copies the files that changed; a missing one stops the build with the way to make it.
foreach(file IN LISTS FILES)
  if(NOT EXISTS ${FROM}/${file})
    message(FATAL_ERROR "${FROM}/${file} is missing: the native build makes the font files "
      "(scripts/web builds it first, or: cmake --preset default && cmake --build --preset "
      "default --target glyf_font_files)")
  endif()
  file(COPY_FILE ${FROM}/${file} ${TO}/${file} ONLY_IF_DIFFERENT)
endforeach()
