#pragma once
// The device's language. Languages are identified by a small integer of our own so that
// game code can keep lists of them (the language files are indexed by position).
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Language : int {
    Unknown = 0,
    English = 1,
    Spanish = 2,
    Portuguese = 3,
    French = 4,
    German = 5,
    Italian = 6,
    Catalan = 7,
    Dutch = 8,
    Russian = 9,
    Chinese = 10,
    Japanese = 11,
    Korean = 12,
    Arabic = 13,
};

// "es", "es-MX", "es_MX", "ES" -> Spanish; an unknown code -> Unknown.
Language languageFromCode(std::string_view code);
// Two-letter code of a language; "" for Unknown.
std::string_view languageCode(Language language);

// Position of `device` in `supported`, looked for from position 1 on; position 0 is the
// fallback for every language that is not in the list.
int pickLanguage(Language device, std::span<const Language> supported);

struct Locale {
    std::string language;  // ISO 639 code as the platform reports it
    std::string country;   // may be empty
};
// The user's preferred locales, most preferred first.
using LocaleSource = std::function<std::vector<Locale>()>;

class SystemLanguage {
  public:
    virtual ~SystemLanguage() = default;

    // The language the app should treat as the device's: the override if one is set,
    // else the device's own.
    Language systemLanguage() const;
    // Set by the app from --lang; nullopt clears it.
    void setLanguageOverride(std::optional<Language> language) { override_ = language; }
    std::optional<Language> languageOverride() const { return override_; }

  protected:
    virtual Language deviceLanguage() const = 0;

  private:
    std::optional<Language> override_;
};

// Desktop (and SDL on Android): the first of SDL's preferred locales.
class SdlSystemLanguage final : public SystemLanguage {
  public:
    explicit SdlSystemLanguage(LocaleSource source = {});

  protected:
    Language deviceLanguage() const override;

  private:
    LocaleSource source_;
};

std::vector<Locale> sdlPreferredLocales();

}  // namespace engine
