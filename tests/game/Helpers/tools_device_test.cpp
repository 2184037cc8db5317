// The two device queries of Helpers::Tools, through the platform's services.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <thread>

#include "Helpers/tools.h"
#include "engine/data/settings.h"
#include "engine/platform/installed_apps.h"
#include "engine/platform/platform.h"

namespace {

using Helpers::Tools;

// A fixed list in place of the packages installed on a device, so the lookup can be tested on a
// desktop.
class ListedApps final : public engine::InstalledApps {
  public:
    explicit ListedApps(std::vector<std::string> names) : names_(std::move(names)) {}
    std::vector<std::string> installedPackages() override { return names_; }

  private:
    std::vector<std::string> names_;
};

TEST(ToolsDevice, PackagePresentOnlyOnAnExactName) {
    // The service is held platform-wide and not by this test, so it stays in force until the reset
    // below.
    engine::Platform::setInstalledApps(
        std::make_shared<ListedApps>(std::vector<std::string>{"com.example.paint", "org.kids.tv"}));
    struct Case {
        const char* name;
        bool present;
    };
    // The false cases are a leading part of a listed name, the same name in capitals and an empty
    // name, so neither a prefix search nor a comparison that ignores case would pass.
    for (Case c : {Case{"org.kids.tv", true}, Case{"com.example.paint", true},
                   Case{"org.kids", false}, Case{"ORG.KIDS.TV", false}, Case{"", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tools::checkPackageAppIsPresent(c.name), c.present);
    }
    engine::Platform::reset();
    EXPECT_FALSE(Tools::checkPackageAppIsPresent("org.kids.tv"));  // the desktop has none
}

// Canned answers by path on 127.0.0.1; a path without one is accepted and never answered.
class LocalServer {
  public:
    // Binds, listens and reads the port before the thread starts, so url() is right and
    // connections are queued as soon as the constructor returns. The answers are not changed after
    // that, which lets the thread read them without a lock.
    explicit LocalServer(std::map<std::string, std::string> answers)
        : answers_(std::move(answers)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing leaves the port at 0, which makes bind pick a free one; getsockname then tells
        // which.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(fd_, 8), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    // The order matters: the flag ends the loop, the join waits for it, and only then is the
    // listening socket closed, because the thread polls it until the end.
    ~LocalServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void run() {
        std::vector<int> held;
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The wait is at most 20 ms, so a raised stop flag is noticed soon even when nobody
            // connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            char buf[2048];
            ssize_t n = ::recv(c, buf, sizeof buf - 1, 0);
            std::string req(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
            auto sp = req.find(' ');
            // The path lies between the first two spaces. In "GET /ok HTTP/1.1" they are at 3 and
            // 7, so substr(4, 3) gives "/ok".
            std::string path =
                sp == std::string::npos ? "" : req.substr(sp + 1, req.find(' ', sp + 1) - sp - 1);
            auto it = answers_.find(path);
            if (it == answers_.end()) {
                // Kept open on purpose: closing it would end the request at once, and the client's
                // time-out would not be tested.
                held.push_back(c);
                continue;
            }
            ::send(c, it->second.data(), it->second.size(), MSG_NOSIGNAL);
            ::close(c);
        }
        for (int c : held)
            ::close(c);
    }
    std::map<std::string, std::string> answers_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::string http(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The probe is configured from the settings store, as the app does at start.
struct ProbeFixture {
    // The process id keeps two test runs at the same time apart. It is declared before the store,
    // whose path is built from it.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tapland_probe_" + std::to_string(::getpid()));
    engine::SettingsStore store{dir / "settings.json"};
    ProbeFixture() { std::filesystem::create_directories(dir); }
    ~ProbeFixture() {
        engine::Platform::reset();
        std::filesystem::remove_all(dir);
    }
    // Installs the platform anew on each call, so the address just stored is the one probed. The
    // short time-outs keep the silent case quick.
    bool probe(const std::string& url) {
        namespace k = engine::platform_keys;
        store.setString(k::kProbeUrl, url);
        store.setString(k::kProbeMarker, "tapland-online");
        store.setFloat(k::kProbeConnectTimeout, 0.3f);
        store.setFloat(k::kProbeTimeout, 0.3f);
        engine::Platform::installDesktop(engine::platformConfigFromSettings(store, dir));
        return Tools::internetNetworkAvailable();
    }
};

TEST(ToolsDevice, InternetProbeNeedsTheMarkerAndAnOkStatusAndGivesUpAtItsTimeOut) {
    ProbeFixture f;
    // "/error" carries the marker under status 503, and "/portal" has status 200 without the
    // marker, so each condition is tested alone. In "/late" the marker starts at offset 100.
    LocalServer server({{"/ok", http(200, "<html>tapland-online</html>")},
                        {"/portal", http(200, "<html>Please sign in</html>")},
                        {"/error", http(503, "tapland-online")},
                        {"/late", http(200, std::string(100, 'x') + "tapland-online")}});
    struct Case {
        const char* path;
        bool available;
    };
    for (Case c : {Case{"/ok", true}, Case{"/portal", false}, Case{"/error", false},
                   Case{"/late", false},       // the marker lies beyond the first 80 characters
                   Case{"/silent", false}}) {  // never answers: the time-out ends it
        SCOPED_TRACE(c.path);
        EXPECT_EQ(f.probe(server.url(c.path)), c.available);
    }
}

TEST(ToolsDevice, InternetProbeWithoutAnAddressIsFalse) {
    ProbeFixture f;
    EXPECT_FALSE(f.probe(""));
}

}  // namespace
