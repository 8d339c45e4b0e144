// Whether this test program is built with AddressSanitizer: the cases that limit the
// address space (ulimit -v) and the soak runs are skipped there, as the sanitizers cannot
// start under such a limit and run many times slower.
#pragma once

namespace glyf::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

}  // namespace glyf::test
