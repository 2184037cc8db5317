/*
 * Answers whether the internet is reachable by fetching one page and looking for a known marker in
 * its first bytes. probe checks the settings, obtains libcurl through function pointers that
 * curlLibrary resolves at run time, and performs one blocking GET. onBody collects the start of
 * the page into a Body and cuts the transfer short once it has enough. The verdict then combines
 * the transfer result, the HTTP status and the marker, and a negative one carries its reason.
 */
#include "engine/platform/connectivity.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "engine/core/log.h"

namespace engine {

namespace {

// Filled by onBody during the transfer and read by probe afterwards. text never grows beyond
// kBodyPrefix bytes.
struct Body {
    std::string text;
    // Lets probe tell a transfer that onBody stopped on purpose from a real write error, since
    // libcurl reports both with the same code.
    bool full = false;
};

// With a prefix of 80 and two chunks of 50 bytes, the first is kept whole; the second finds room
// for 30, so 30 are kept and 0 is returned, which aborts. A chunk that fits the room exactly is
// accepted, and the next one finds no room.
std::size_t onBody(char* data, std::size_t size, std::size_t n, void* user) {
    auto* body = static_cast<Body*>(user);
    std::size_t bytes = size * n;
    std::size_t room = HttpConnectivity::kBodyPrefix - body->text.size();
    body->text.append(data, std::min(room, bytes));
    if (body->text.size() < HttpConnectivity::kBodyPrefix) return bytes;
    // Enough read: stop the transfer. Returning less than given aborts it.
    body->full = true;
    return bytes == room ? bytes : 0;
}

// Converts a setting to the whole milliseconds libcurl takes: 3.0 s gives 3000. NaN fails the
// comparison with zero, so it gets the fallback too. A tiny positive value such as 0.0002 s would
// round to 0, hence the lower limit of 1.
long toMilliseconds(float seconds, float fallback, const char* name) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        // Zero would mean "wait for ever" to libcurl.
        logWarning("Connectivity: {} of {} s is not usable; using {} s", name, seconds, fallback);
        seconds = fallback;
    }
    return std::max(1L, std::lround(seconds * 1000.0));
}

// libcurl and the TLS, LDAP and Kerberos libraries it brings are some megabytes of
// resident memory in every run, while most runs never probe (no address is configured).
// So it is opened on the first probe that needs it and stays open from then on.
struct Curl {
    // The types come from the curl header through decltype, so calls through these pointers are
    // checked like direct ones without linking to the library.
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    std::string error;  // why it could not be opened
};

// The static is initialised once, so a failure to open is remembered too, and later probes report
// it without trying again. Callers test easy_init before using any other pointer.
const Curl& curlLibrary() {
    static const Curl curl = [] {
        Curl c;
        void* lib = nullptr;
        for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"})
            if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!lib) {
            const char* e = dlerror();
            c.error = e ? e : "libcurl.so.4 not found";
            return c;
        }
        bool ok = true;
        // Keeps the name of the first missing symbol; later ones do not overwrite it.
        auto load = [&](auto& fn, const char* symbol) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, symbol));
            if (!fn && ok) {
                ok = false;
                c.error = fmt::format("{} missing", symbol);
            }
        };
        load(c.global_init, "curl_global_init");
        load(c.easy_init, "curl_easy_init");
        load(c.easy_setopt, "curl_easy_setopt");
        load(c.easy_perform, "curl_easy_perform");
        load(c.easy_getinfo, "curl_easy_getinfo");
        load(c.easy_cleanup, "curl_easy_cleanup");
        load(c.easy_strerror, "curl_easy_strerror");
        // The order matters: global_init may be null unless ok holds, and it has to succeed before
        // any easy handle is made.
        if (!ok || c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            if (ok) c.error = "it cannot be initialised";
            c.easy_init = nullptr;  // marks the library unusable
        }
        return c;
    }();
    return curl;
}

}  // namespace

HttpConnectivity::HttpConnectivity(ConnectivityConfig config) : config_(std::move(config)) {}

ProbeResult HttpConnectivity::probe() {
    ProbeResult result;
    if (config_.url.empty()) {
        result.reason = "no probe address configured";
        logDebug("Connectivity probe: no connection ({})", result.reason);
        return result;
    }
    if (config_.marker.empty()) {
        // Without a marker any answer would count, a captive portal's included.
        result.reason = "no probe marker configured";
        logError("Connectivity probe: no marker configured; reporting no connection");
        return result;
    }

    // A default-made config supplies the fallbacks, so they stay equal to the defaults declared in
    // the header.
    const ConnectivityConfig defaults;
    long total = toMilliseconds(config_.timeoutSeconds, defaults.timeoutSeconds, "time-out");
    long connect = toMilliseconds(config_.connectTimeoutSeconds, defaults.connectTimeoutSeconds,
                                  "connect time-out");

    const Curl& lib = curlLibrary();
    if (!lib.easy_init) {
        result.reason = "no HTTP client";
        logError("Connectivity probe: the HTTP client library cannot be opened ({})", lib.error);
        return result;
    }
    CURL* curl = lib.easy_init();
    if (!curl) {
        result.reason = "no HTTP client";
        logError("Connectivity probe: cannot start the HTTP client");
        return result;
    }
    // libcurl holds a plain pointer to this during the transfer, so it must outlive easy_perform.
    Body body;
    // easy_setopt is variadic and reads numeric options as long, hence the L suffixes and the long
    // time-outs.
    lib.easy_setopt(curl, CURLOPT_URL, config_.url.c_str());
    lib.easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connect);
    lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, total);
    lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.easy_setopt(curl, CURLOPT_USERAGENT, "tapland/" TAPLAND_VERSION);
    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &body);

    CURLcode code = lib.easy_perform(curl);
    // The info call needs the live handle and writes through a long pointer, so it comes before
    // the cleanup and status must remain a long.
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    lib.easy_cleanup(curl);

    // The address is not logged: a configured URL may carry credentials or tokens.
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && body.full)) {
        result.reason = lib.easy_strerror(code);
        // A status may have arrived before the transfer failed, for instance a 200 followed by a
        // time-out in the body. It is cleared so that it cannot be taken for a complete answer.
        result.status = 0;
    } else if (result.status < 200 || result.status > 298) {
        result.reason = fmt::format("status {}", result.status);
    } else if (body.text.find(config_.marker) == std::string::npos) {
        result.reason = "the page does not carry the marker";
    } else {
        result.available = true;
    }
    if (result.available)
        logDebug("Connectivity probe: connected");
    else
        logDebug("Connectivity probe: no connection ({})", result.reason);
    return result;
}

}  // namespace engine
