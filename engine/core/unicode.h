#pragma once
#include <string>
#include <string_view>

namespace engine::unicode {

// Canonical decomposition, every non-spacing mark dropped, canonical composition:
// "canción" -> "cancion", "niño" -> "nino". Invalid UTF-8 comes back unchanged.
std::string stripNonSpacingMarks(std::string_view utf8);

// Upper-cases one code point's worth of text (the first character of a word).
std::string toUpper(std::string_view utf8);

}  // namespace engine::unicode
