/*
 * Serves canned responses to real sockets from a background thread. The constructor opens the
 * listening socket and starts the thread, which accepts a connection, reads the request, looks its
 * path up in the route table and writes the reply before it accepts the next. Tests may add or
 * replace routes while it runs, since the table is locked and each request works on its own copy.
 * Destruction stops and joins the thread before it closes any socket.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for the download
// tests: one thread, one connection at a time, routes answered from a table.
// A route can also hold the connection open without ever answering.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

class TestHttpServer {
public:
    struct Response {
        int status = 200;
        std::string reason = "OK";
        std::string contentType = "application/octet-stream";
        std::string body;
        bool sendLength = true;       // false: the body ends when the connection closes
        std::string location;         // a Location header when set
        bool neverAnswer = false;     // read the request, then keep silent
        int delayMs = 0;              // wait this long before answering
    };
    static Response reply(int status, std::string reason, std::string type, std::string body, bool sendLength = true) {
        Response r;
        r.status = status;
        r.reason = std::move(reason);
        r.contentType = std::move(type);
        r.body = std::move(body);
        r.sendLength = sendLength;
        return r;
    }
    static Response redirect(int status, std::string location) {
        // Every status other than 301 gets the reason "Found", which is the standard one only for
        // 302.
        Response r = reply(status, status == 301 ? "Moved Permanently" : "Found", "text/plain", "");
        r.location = std::move(location);
        return r;
    }
    static Response silence() {
        Response r;
        r.neverAnswer = true;
        return r;
    }

    TestHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, so tests running in parallel do not collide;
        // getsockname below reads back which it was.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, because run() uses fd_ as soon as it begins.
        thread_ = std::thread([this] { run(); });
    }
    // The join waits for the current poll, up to 20 ms, or for the request being served with its
    // delay. Only then is it sure that nobody still uses the sockets or adds to held_.
    ~TestHttpServer() {
        stop_ = true;
        thread_.join();
        for (int c : held_) ::close(c);
        ::close(fd_);
    }

    void route(const std::string& path, Response r) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(r);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Counts every connection served, including those answered with 404 or with silence.
    int requests() const { return requests_; }

private:
    void run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The short timeout is what lets the loop notice stop_; a blocking accept would keep
            // the destructor waiting for a client.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            serve(c);
        }
    }

    void serve(int c) {
        std::string request;
        char buf[2048];
        // Reads up to the blank line that ends the headers; a request body is not waited for. A
        // client that sends nothing for two seconds is answered on what has arrived so far.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        // Counted before the reply goes out, so a client that has its answer is already included
        // in requests().
        ++requests_;
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4:
        // "/a". A query string stays part of it and must be in the route too.
        const std::size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
        const std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        Response r;
        {
            std::lock_guard lock(mutex_);
            auto it = routes_.find(path);
            // Copied under the lock, so a delay or a slow send below does not block route().
            r = it != routes_.end() ? it->second : reply(404, "Not Found", "text/plain", "no such page");
        }
        if (r.neverAnswer) {
            // Kept open, so the client sees a live connection with no answer, while the thread
            // goes on to serve others.
            held_.push_back(c);
            return;
        }
        // Sleeps on the only server thread, so other clients wait as well.
        if (r.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + r.reason + "\r\n";
        head += "Content-Type: " + r.contentType + "\r\nConnection: close\r\n";
        if (r.sendLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
        head += "\r\n";
        const std::string all = head + r.body;
        // The client may hang up early (a body over its limit): stop then.
        std::size_t sent = 0;
        while (sent < all.size()) {
            // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error return; otherwise SIGPIPE could end the whole test process.
            const ssize_t n = ::send(c, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(c, SHUT_WR);
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Response> routes_;
    // Needs no lock: the server thread adds to it, and the destructor reads it only after the
    // join.
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace engine::test
