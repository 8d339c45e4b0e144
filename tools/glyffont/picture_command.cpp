// glyffont render and grid: pictures of a font drawn by the library.
#include "tools/glyffont/commands.h"

namespace glyffont {

int RenderCommand(int, char**) {
  return Fail("render needs the library's fonts");
}
int GridCommand(int, char**) {
  return Fail("grid needs the library's fonts");
}

}  // namespace glyffont
