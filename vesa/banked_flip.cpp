// FlipHorizontal and FlipVertical in banked video memory. Rows beyond the first 64 KB are
// out of reach of plain offsets, so each row is read through the read window into a row
// buffer, mirrored or exchanged there, and written back through window A. The two buffers
// are the library's own (one drawing operation runs at a time), so nothing is allocated.
#include <algorithm>

#include <glyf/vesa/engine/device_access.h>

namespace glyf {

namespace {

uint8_t rowA[kWindowBytes];
uint8_t rowB[kWindowBytes];

void ReadRow(VesaScreen& s, uint32_t offset, uint8_t* to, uint32_t count) {
  WindowReader reader(s);
  reader.Copy(offset, to, count);
  reader.Finish();
}

void WriteRow(VesaScreen& s, uint32_t offset, const uint8_t* from, uint32_t count) {
  WindowWriter writer(s);
  writer.Copy(offset, from, count);
  writer.Finish();
}

}  // namespace

void FlipBankedRows(VesaScreen& s, bool vertical) {
  const uint32_t n = uint32_t(s.maxX) + 1;
  if (!vertical) {
    for (uint32_t y = 0; y <= s.maxY; ++y) {
      ReadRow(s, s.rows[y], rowA, n);
      std::reverse(rowA, rowA + n);
      WriteRow(s, s.rows[y], rowA, n);
    }
    return;
  }
  for (uint32_t i = 0, j = s.maxY; i < j; ++i, --j) {
    ReadRow(s, s.rows[i], rowA, n);
    ReadRow(s, s.rows[j], rowB, n);
    WriteRow(s, s.rows[i], rowB, n);
    WriteRow(s, s.rows[j], rowA, n);
  }
}

}  // namespace glyf
