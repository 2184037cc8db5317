#include <gtest/gtest.h>

#include <array>

#include "engine/platform/system_language.h"

using namespace engine;

namespace {

// The two languages the game ships, in its own position order.
constexpr std::array<Language, 2> kShipped{Language::English, Language::Spanish};

std::string chosen(std::vector<Locale> locales) {
    SdlSystemLanguage lang([locales] { return locales; });
    return std::string(languageCode(kShipped[pickLanguage(lang.systemLanguage(), kShipped)]));
}

TEST(SystemLanguage, DeviceLocaleChoosesAShippedLanguage) {
    struct Case {
        std::vector<Locale> locales;
        const char* expected;
    };
    const Case cases[] = {
        {{{"es", "ES"}}, "es"},
        {{{"es", "MX"}, {"en", "US"}}, "es"},
        {{{"fr", "FR"}}, "en"},
        {{{"fr", "FR"}, {"es", "ES"}}, "en"},  // only the first preference is the device's
        {{{"en", "GB"}}, "en"},
        {{{"C", ""}}, "en"},
        {{}, "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chosen(c.locales), c.expected)
            << (c.locales.empty() ? std::string("(none)") : c.locales.front().language);
}

TEST(SystemLanguage, OverrideWinsOverTheDevice) {
    SdlSystemLanguage lang([] { return std::vector<Locale>{{"es", "ES"}}; });
    lang.setLanguageOverride(languageFromCode("en"));
    EXPECT_EQ(lang.systemLanguage(), Language::English);
    lang.setLanguageOverride(std::nullopt);
    EXPECT_EQ(lang.systemLanguage(), Language::Spanish);
}

TEST(SystemLanguage, CodesAreReadLeniently) {
    EXPECT_EQ(languageFromCode("ES"), Language::Spanish);
    EXPECT_EQ(languageFromCode("es_MX.UTF-8"), Language::Spanish);
    EXPECT_EQ(languageFromCode("pt-BR"), Language::Portuguese);
    EXPECT_EQ(languageFromCode("eng"), Language::Unknown);
    EXPECT_EQ(languageFromCode(""), Language::Unknown);
    EXPECT_EQ(languageCode(Language::Unknown), "");
}

TEST(SystemLanguage, SdlLocalesFollowTheEnvironment) {
    // SDL reads the POSIX locale variables on Linux; whatever they say, the call works.
    auto locales = sdlPreferredLocales();
    for (const Locale& l : locales)
        EXPECT_FALSE(l.language.empty());
}

}  // namespace
