#pragma once
// Is the internet reachable: one blocking HTTP GET of a page that is known to carry a
// marker near its start. A captive portal or an error page answers without the marker.
#include <string>

namespace engine {

struct ConnectivityConfig {
    // Both come from settings; there is no built-in address. An empty url means
    // "never probe": the answer is no connection, and no request is made.
    std::string url;
    std::string marker;
    float connectTimeoutSeconds = 3.0f;
    float timeoutSeconds = 5.0f;  // the whole request, connection included
};

struct ProbeResult {
    bool available = false;
    long status = 0;     // HTTP status, 0 when no response came
    std::string reason;  // why not, for logs and tests
};

class Connectivity {
  public:
    virtual ~Connectivity() = default;
    virtual bool internetAvailable() = 0;
};

// libcurl; usable on every platform that has it.
class HttpConnectivity final : public Connectivity {
  public:
    // How much of the body is read for the marker.
    static constexpr std::size_t kBodyPrefix = 80;

    explicit HttpConnectivity(ConnectivityConfig config);
    bool internetAvailable() override { return probe().available; }
    // Blocks for at most the configured time-out.
    ProbeResult probe();
    const ConnectivityConfig& config() const { return config_; }

  private:
    ConnectivityConfig config_;
};

}  // namespace engine
