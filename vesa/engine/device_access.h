// The one place where a VesaScreen chooses how its pixels are reached, asked again at every
// call (a program may change linearFrameBuffer or the pixel memory after SetMode): through
// the bank window while Banked(), else exactly as the Screen operation reaches them, through
// the host access (a linear frame buffer, or a block or view given to the screen since).
#pragma once

#include <glyf/screen/engine/host_access.h>
#include <glyf/screen/transfer_plans.h>
#include <glyf/vesa/bank_window.h>

namespace glyf {

struct DeviceEngine;
// The engine of VesaScreen (vesa/device_operations.cpp).
extern const DeviceEngine VesaEngine;

// The mirrors in banked video memory: each row read through the read window into a row
// buffer and written back through window A (vesa/banked_flip.cpp).
void FlipBankedRows(VesaScreen& s, bool vertical);

// Runs banked() when the screen draws through the bank window, else host().
template <class Host, class Bank>
decltype(auto) OnMemory(VesaScreen& s, Host&& host, Bank&& banked) {
  if (s.Banked()) return banked();
  return host();
}

// Runs op with the screen's writer (window A, or the host access).
template <class Op>
decltype(auto) OnWriter(VesaScreen& s, Op&& op) {
  return OnMemory(
      s,
      [&]() -> decltype(auto) {
        HostWriter w(s);
        return op(w);
      },
      [&]() -> decltype(auto) {
        WindowWriter w(s);
        return op(w);
      });
}

// Runs op with the screen's reader (the read window, or the host access).
template <class Op>
decltype(auto) OnReader(VesaScreen& s, Op&& op) {
  return OnMemory(
      s,
      [&]() -> decltype(auto) {
        HostReader r(s);
        return op(r);
      },
      [&]() -> decltype(auto) {
        WindowReader r(s);
        return op(r);
      });
}

// The rules in which banked video memory differs, chosen by the access.
template <class Access>
constexpr const CopyRectRules& CopyRectRulesOf() {
  return Access::kBanked ? kBankedCopyRect : kScreenCopyRect;
}

}  // namespace glyf
