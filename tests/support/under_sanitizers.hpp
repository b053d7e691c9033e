#pragma once
// Whether this build runs under AddressSanitizer. Tests that play many rounds or messages play
// fewer there, where each costs ten to twenty times more; the scripts beside the suite (the soak
// and the fuzz run) play as many as asked in either build.

namespace drovik::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool UNDER_SANITIZERS = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool UNDER_SANITIZERS = true;
#else
inline constexpr bool UNDER_SANITIZERS = false;
#endif
#else
inline constexpr bool UNDER_SANITIZERS = false;
#endif

}  // namespace drovik::test
