/*
 * Turns the platform's locale list into a Language value, and that value into a code or a list
 * position. SdlSystemLanguage asks its source for locales and maps the first through
 * languageFromCode, but an override in systemLanguage wins before the source is even called.
 */
#include "engine/platform/system_language.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

// Codes must be lower case, because the input is lowered before the comparison. A new language
// needs a row here and a larger array size.
constexpr std::array<std::pair<std::string_view, Language>, 13> kCodes{{
    {"en", Language::English},
    {"es", Language::Spanish},
    {"pt", Language::Portuguese},
    {"fr", Language::French},
    {"de", Language::German},
    {"it", Language::Italian},
    {"ca", Language::Catalan},
    {"nl", Language::Dutch},
    {"ru", Language::Russian},
    {"zh", Language::Chinese},
    {"ja", Language::Japanese},
    {"ko", Language::Korean},
    {"ar", Language::Arabic},
}};

}  // namespace

Language languageFromCode(std::string_view code) {
    // Only the language part counts: "es-MX", "es_MX" and "es.UTF-8" are Spanish.
    auto end = code.find_first_of("-_.@");
    // Without a separator `end` is npos, and substr then takes the whole code.
    std::string lang(code.substr(0, end));
    std::transform(lang.begin(), lang.end(), lang.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [c, l] : kCodes)
        if (c == lang) return l;
    return Language::Unknown;
}

std::string_view languageCode(Language language) {
    for (const auto& [c, l] : kCodes)
        if (l == language) return c;
    return {};
}

// With {English, Spanish, French}, French gives 2 and German gives 0. An empty list also gives 0,
// so check the size before indexing.
int pickLanguage(Language device, std::span<const Language> supported) {
    for (std::size_t i = 1; i < supported.size(); ++i)
        if (supported[i] == device) return static_cast<int>(i);
    return 0;
}

Language SystemLanguage::systemLanguage() const {
    // An override of Unknown still counts as set.
    if (override_) return *override_;
    return deviceLanguage();
}

SdlSystemLanguage::SdlSystemLanguage(LocaleSource source) : source_(std::move(source)) {
    // Calling an empty std::function would throw, so SDL's list fills in.
    if (!source_) source_ = sdlPreferredLocales;
}

Language SdlSystemLanguage::deviceLanguage() const {
    // The device's language is its first preference, as on the phone itself; a second
    // preference does not make a French device Spanish.
    auto locales = source_();
    if (locales.empty()) return Language::Unknown;
    Language l = languageFromCode(locales.front().language);
    logDebug("System language: {} -> {}", locales.front().language,
             l == Language::Unknown ? std::string_view("unknown") : languageCode(l));
    return l;
}

std::vector<Locale> sdlPreferredLocales() {
    std::vector<Locale> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    // The list ends at an entry whose language is null. The strings are copied here because
    // SDL_free releases them.
    for (SDL_Locale* l = list; l->language; ++l)
        out.push_back({l->language, l->country ? l->country : ""});
    SDL_free(list);
    return out;
}

}  // namespace engine
