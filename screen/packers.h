// Run-length packers and unpackers that work between two large blocks, each reached
// through one selector with 32-bit offsets.
//
// Escape-byte stream (PackEscapeRuns, UnpackEscapeRuns), four escape bytes e1..e4 chosen
// by the caller:
//   e1, count (uint16), value (uint8)   long byte run: value repeated count times
//   e2, count (uint8),  value (uint8)   short byte run
//   e3, count (uint16), value (uint16)  long word run: the 16-bit value repeated
//   e4, count (uint8),  value (uint16)  short word run
//   any other byte                      the byte itself
// The packer writes a byte equal to an escape as a short byte run of 1, and splits runs
// longer than 65535 into runs of at most 65535 so every count fits its field.
//
// PCX stream (PackPcxRuns, UnpackPcxRuns): a byte of C0h or more is a count byte
// (count = byte AND 3Fh) followed by the value to repeat; any other byte is itself.
//
// Control-byte stream (UnpackByteRuns): a control byte c of 7Fh or less is followed by
// c + 1 literal bytes; above 7Fh it is followed by one value repeated 257 - c times.
//
// Plane stream (UnpackPlaneRuns): eight control-byte streams one after another, one per bit
// plane with masks 1, 2, 4 .. 80h; each decoded byte stands for 8 pixels, most significant
// bit first, and every set bit ORs the plane's mask into its pixel (the destination starts
// zeroed).
//
// The packers read the source from its offset up to sourceEnd and report in packedSize the
// low 16 bits of the bytes written. The unpackers write the destination from its offset
// up to destEnd and report in consumed the low 16 bits of the bytes read. Nothing is read
// past the end of the source's block or written past destEnd or the destination's block:
// an unpacker cuts the run that passes destEnd, and stops at a stream that ends with its
// block; a packer whose destination block is full stops after the last item that fits.
#pragma once

#include <cstdint>

#include <glyf/screen/large_block.h>

namespace glyf {

/// Packs the bytes from source up to sourceEnd into an escape-byte stream at dest.
void PackEscapeRuns(LargePtr source, LargePtr dest, uint32_t sourceEnd, uint8_t e1, uint8_t e2,
                    uint8_t e3, uint8_t e4, uint16_t& packedSize);
/// Unpacks an escape-byte stream from source into dest, up to destEnd.
void UnpackEscapeRuns(LargePtr source, LargePtr dest, uint32_t destEnd, uint8_t e1, uint8_t e2,
                      uint8_t e3, uint8_t e4, uint16_t& consumed);
/// Packs the bytes from source up to sourceEnd into a PCX stream at dest.
void PackPcxRuns(LargePtr source, LargePtr dest, uint32_t sourceEnd, uint16_t& packedSize);
/// Unpacks a PCX stream from source into dest, up to destEnd.
void UnpackPcxRuns(LargePtr source, LargePtr dest, uint32_t destEnd, uint16_t& consumed);
/// Unpacks a control-byte stream from source into dest, up to destEnd.
void UnpackByteRuns(LargePtr source, LargePtr dest, uint32_t destEnd, uint16_t& consumed);
/// Unpacks eight control-byte bit-plane streams from source into pixels at dest, up to
/// destEnd.
void UnpackPlaneRuns(LargePtr source, LargePtr dest, uint32_t destEnd, uint16_t& consumed);

}  // namespace glyf
