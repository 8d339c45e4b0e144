#!/usr/bin/env bash
# Builds a three-file outside project that adds glyf with add_subdirectory, with GTest and
# Google Benchmark hidden from CMake (the tests and benchmarks must not be looked for), and
# runs its program headless: it must enter mode 13h and write its frame.
#   add_subdirectory_build.sh SOURCE_DIR CXX WORK_DIR FONT_DIR
set -euo pipefail
source=$1 cxx=$2 work=$3 fonts=$4

fail() { echo "add_subdirectory_build: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/project"
cp "$source/examples/hello/hello.cpp" "$work/project/app.cpp"
cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(outside CXX)
add_subdirectory("$source" glyf)
add_executable(app app.cpp)
target_link_libraries(app PRIVATE glyf::glyf)
CMAKE
cmake -S "$work/project" -B "$work/build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
if grep -qi allegro "$work/build/CMakeCache.txt"; then fail "the peer benchmarks were configured"; fi
cmake --build "$work/build" -j --target app >"$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log"; exit 1; }
# The font the program reads comes from the tree's own build (making it again here would
# only repeat the font tests).
cp "$fonts/ROM8X8.DPF" "$work/build/"
(cd "$work/build" && GLYF_DISPLAY=png GLYF_FRAMES=frames ./app) || fail "app ended with $?"
[ -s "$work/build/frames/app-000.png" ] || fail "app wrote no frame"
echo "add_subdirectory: configured without GTest or Google Benchmark, built, drew its frame"
rm -rf "$work"
