#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/connectivity.h"

using namespace engine;

namespace {

std::string response(int status, const std::string& body, const std::string& extra = "") {
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           extra + "\r\n" + body;
}

// A minimal HTTP server on 127.0.0.1 with canned answers by path. A path without an
// answer is accepted and never answered.
class LocalServer {
  public:
    explicit LocalServer(std::map<std::string, std::string> answers)
        : answers_(std::move(answers)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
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
    ~LocalServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }

  private:
    void run() {
        std::vector<int> held;
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++requests_;
            std::string request = readRequest(c);
            auto sp = request.find(' ');
            std::string path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
            auto it = answers_.find(path);
            if (it == answers_.end()) {
                held.push_back(c);  // silent: keep the connection open, say nothing
                continue;
            }
            const std::string& a = it->second;
            for (std::size_t sent = 0; sent < a.size();) {
                ssize_t n = ::send(c, a.data() + sent, a.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;  // the client may stop reading early
                sent += static_cast<std::size_t>(n);
            }
            ::close(c);
        }
        for (int c : held)
            ::close(c);
    }
    std::string readRequest(int c) {
        std::string in;
        char buf[1024];
        while (in.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            in.append(buf, static_cast<std::size_t>(n));
        }
        return in;
    }

    std::map<std::string, std::string> answers_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
};

// A port with nothing listening on it: bound, then released.
int refusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

constexpr const char* kMarker = "tapland-online";

ConnectivityConfig config(std::string url, float timeout = 0.4f) {
    return {std::move(url), kMarker, timeout, timeout};
}

TEST(Connectivity, AnswersFromALocalServer) {
    const std::string page = std::string("<html>") + kMarker + "</html>";
    const std::string late = std::string(100, ' ') + kMarker;  // beyond what is read
    const std::string big = kMarker + std::string(200000, 'x');
    LocalServer server({
        {"/ok", response(200, page)},
        {"/other", response(200, "<html>a captive portal</html>")},
        {"/error", response(500, page)},
        {"/empty", response(204, "")},
        {"/late", response(200, late)},
        {"/big", response(200, big)},
        {"/298", response(298, page)},
        {"/299", response(299, page)},
        {"/moved", response(302, "", "Location: /ok\r\n")},
    });
    struct Case {
        const char* path;
        bool available;
    };
    const Case cases[] = {
        {"/ok", true},  {"/other", false}, {"/error", false}, {"/empty", false}, {"/late", false},
        {"/big", true}, {"/298", true},    {"/299", false},   {"/moved", true},
    };
    for (const Case& c : cases) {
        HttpConnectivity probe(config(server.url(c.path), 2.0f));
        ProbeResult r = probe.probe();
        EXPECT_EQ(r.available, c.available) << c.path << ": " << r.reason;
    }
}

TEST(Connectivity, RefusedPortIsNoConnection) {
    HttpConnectivity probe(config("http://127.0.0.1:" + std::to_string(refusedPort()) + "/"));
    ProbeResult r = probe.probe();
    EXPECT_FALSE(r.available);
    EXPECT_EQ(r.status, 0);
}

TEST(Connectivity, ServerThatNeverAnswersReturnsWithinTheTimeOut) {
    LocalServer server({});
    HttpConnectivity probe(config(server.url("/silent"), 0.3f));
    auto begin = std::chrono::steady_clock::now();
    bool available = probe.internetAvailable();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_FALSE(available);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_GE(seconds, 0.25);
    EXPECT_LT(seconds, 0.3 + 1.0);  // the time-out plus slack for a loaded machine
}

TEST(Connectivity, WithoutAnAddressNothingIsSent) {
    LocalServer server({{"/", response(200, kMarker)}});
    HttpConnectivity probe(config(""));
    ProbeResult r = probe.probe();
    EXPECT_FALSE(r.available);
    EXPECT_EQ(r.reason, "no probe address configured");
    EXPECT_EQ(server.requests(), 0);
}

TEST(Connectivity, WithoutAMarkerAnyPageWouldPassSoNoneDoes) {
    LogCapture log;
    LocalServer server({{"/", response(200, "anything")}});
    HttpConnectivity probe({server.url("/"), "", 0.4f, 0.4f});
    EXPECT_FALSE(probe.internetAvailable());
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(Connectivity, TheAddressIsNeverLogged) {
    LogCapture log;
    HttpConnectivity probe(
        config("http://user:s3cret@127.0.0.1:" + std::to_string(refusedPort()) + "/?token=s3cret"));
    probe.probe();
    for (const LogRecord& r : log.records())
        EXPECT_EQ(r.message.find("s3cret"), std::string::npos) << r.message;
}

}  // namespace
