// ReadVideoRow and WriteVideoRow: one run of a row between banked video memory and any
// memory, split at a bank end. Both do nothing unless the screen draws through the bank
// window (with a linear frame buffer the Screen copies reach video memory themselves), and
// nothing when the other side's range does not lie wholly inside its block.
#include <glyf/platform/runtime.h>
#include <glyf/vesa/bank_window.h>

namespace glyf {

namespace {

bool InsideBlock(LargePtr at, uint16_t count) {
  if (at.selector == 0 || !SelectorValid(at.selector)) return false;
  return uint64_t(at.offset) + count - 1 <= SegmentLimit(at.selector);
}

}  // namespace

void VesaScreen::ReadVideoRow(uint16_t x, uint16_t y, LargePtr dest, uint16_t count) {
  if (!Banked() || count == 0 || y >= kRows) return;
  if (!InsideBlock(dest, count)) return;
  WindowReader reader(*this);
  reader.Copy(rows[y] + x, WriteBytes(dest.selector, dest.offset, count), count);
  reader.Finish();
}

void VesaScreen::WriteVideoRow(LargePtr source, uint16_t x, uint16_t y, uint16_t count) {
  if (!Banked() || count == 0 || y >= kRows) return;
  if (!InsideBlock(source, count)) return;
  WindowWriter writer(*this);
  writer.Copy(rows[y] + x, ReadBytes(source.selector, source.offset, count), count);
  writer.Finish();
}

}  // namespace glyf
