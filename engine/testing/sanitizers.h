#pragma once
// Whether this build runs under AddressSanitizer (GCC says so with a macro, clang with a
// feature test), for tests whose limits or checks differ there.

namespace engine::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

}  // namespace engine::testing
