#include "engine/platform/connectivity.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>

#include "engine/core/log.h"

namespace engine {

namespace {

struct Body {
    std::string text;
    bool full = false;
};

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

long toMilliseconds(float seconds, float fallback, const char* name) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        // Zero would mean "wait for ever" to libcurl.
        logWarning("Connectivity: {} of {} s is not usable; using {} s", name, seconds, fallback);
        seconds = fallback;
    }
    return std::max(1L, std::lround(seconds * 1000.0));
}

}  // namespace

HttpConnectivity::HttpConnectivity(ConnectivityConfig config) : config_(std::move(config)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

    const ConnectivityConfig defaults;
    long total = toMilliseconds(config_.timeoutSeconds, defaults.timeoutSeconds, "time-out");
    long connect = toMilliseconds(config_.connectTimeoutSeconds, defaults.connectTimeoutSeconds,
                                  "connect time-out");

    CURL* curl = curl_easy_init();
    if (!curl) {
        result.reason = "no HTTP client";
        logError("Connectivity probe: cannot start the HTTP client");
        return result;
    }
    Body body;
    curl_easy_setopt(curl, CURLOPT_URL, config_.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connect);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, total);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "tapland/" TAPLAND_VERSION);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);

    // The address is not logged: a configured URL may carry credentials or tokens.
    if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && body.full)) {
        result.reason = curl_easy_strerror(code);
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
