#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks what was installed, then builds every
# example as an outside project would: once with find_package(glyf) and once with
# pkg-config. Each program runs headless and must end and draw exactly as the example built
# in the tree does.
#   install_and_build_examples.sh BUILD_DIR SOURCE_DIR BIN_DIR CXX WORK_DIR
set -euo pipefail
build=$1 source=$2 bin=$3 cxx=$4 work=$5
prefix=$work/prefix
keys=right,down,esc

fail() { echo "install_and_build_examples: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# What a user finds under the prefix.
for f in lib/libglyf.a include/glyf/glyf.h include/glyf/version.h \
         include/glyf/screen/screen.h include/glyf/vesa/vesa_screen.h \
         lib/cmake/glyf/glyfConfig.cmake lib/cmake/glyf/glyfConfigVersion.cmake \
         lib/cmake/glyf/glyfTargets.cmake lib/pkgconfig/glyf.pc bin/glyffont; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
fonts=$(find "$prefix/share/glyf/fonts" -type f | wc -l)
[ "$fonts" -eq 7 ] || fail "share/glyf/fonts holds $fonts files, not 7"
[ ! -e "$prefix/include/glyf/machine" ] || fail "the emulated PC's headers are installed"
if grep -rln 'glyf/machine/' "$prefix/include"; then fail "public headers include machine/"; fi

# Every example, built with CMake against the package.
cmake -S "$source/examples" -B "$work/cmake" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/cmake" -j >"$work/build.log" || { cat "$work/build.log"; exit 1; }

# And each with one compiler call through pkg-config, in parallel.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
flags=$(pkg-config --cflags --libs glyf)
fontdir=$(pkg-config --variable=fontdir glyf)
mkdir -p "$work/pkg-config"
cp "$fontdir"/* "$work/pkg-config/"
names=()
pids=()
for dir in "$source"/examples/*/; do
  name=$(basename "$dir")
  [ -e "$dir/$name.cpp" ] || continue
  names+=("$name")
  # shellcheck disable=SC2086  # the flags are words
  "$cxx" -std=c++20 "$dir/$name.cpp" $flags -o "$work/pkg-config/example-$name" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || fail "a pkg-config build failed"; done
[ ${#names[@]} -gt 0 ] || fail "no examples found"

# Runs one program headless from its own folder; prints its exit code.
run() {
  local program=$1 frames=$2
  (cd "$(dirname "$program")" && GLYF_DISPLAY=png GLYF_FRAMES="$frames" GLYF_KEYS=$keys \
     "$program" >/dev/null 2>&1; echo $?)
}

for name in "${names[@]}"; do
  want=$(run "$bin/example-$name" "$work/frames/tree")
  ls "$work/frames/tree"/example-"$name"-*.png >/dev/null 2>&1 ||
    fail "example-$name built in the tree wrote no frame"
  for way in cmake pkg-config; do
    program=$(find "$work/$way" -name "example-$name" -type f -perm -u+x | head -1)
    [ -n "$program" ] || fail "example-$name was not built with $way"
    got=$(run "$program" "$work/frames/$way")
    [ "$got" = "$want" ] || fail "example-$name built with $way exits $got, in the tree $want"
    for frame in "$work/frames/tree"/example-"$name"-*.png; do
      # The same program, libpng and zlib write the same bytes for the same pixels.
      cmp -s "$frame" "$work/frames/$way/$(basename "$frame")" ||
        fail "$(basename "$frame") of example-$name built with $way differs from the tree's"
    done
    # Pictures saved through the package: PNG rows deflated by libdeflate, the same bytes.
    if [ "$name" = pictures ]; then
      cmp -s "$bin/screenshot.png" "$(dirname "$program")/screenshot.png" ||
        fail "the screenshot example-pictures built with $way saved differs from the tree's"
    fi
    extra=$(ls "$work/frames/$way"/example-"$name"-*.png | wc -l)
    tree=$(ls "$work/frames/tree"/example-"$name"-*.png | wc -l)
    [ "$extra" -eq "$tree" ] || fail "example-$name built with $way wrote $extra frames, not $tree"
  done
  echo "example-$name: same frames built with find_package and with pkg-config"
done
rm -rf "$work"
