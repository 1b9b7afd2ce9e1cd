// An HTTP server of the tests' own on 127.0.0.1, at a port the system picks. Each path has a
// scripted answer: a reply, a redirection, raw bytes, silence, a drip, an endless body, or an
// answer held until the test releases it. One connection at a time, on the server's thread;
// stopping the server ends any answer in progress.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class TLoopbackServer {
 public:
  class TClient {
   public:
    TClient(int Socket, const std::atomic<bool>& Stopping) : Socket(Socket), Stopping(Stopping) {}
    // False once the client left or the server stops.
    bool Send(std::string_view Bytes) {
      while (!Bytes.empty()) {
        const ssize_t sent = send(Socket, Bytes.data(), Bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0 || Stopping) return false;
        Bytes.remove_prefix(std::size_t(sent));
        Sent += std::uint64_t(sent);
      }
      return true;
    }
    // Waits up to Ms; false when the client left or the server stops meanwhile.
    bool Stay(int Ms) {
      pollfd p{Socket, POLLIN, 0};
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
      while (!Stopping && std::chrono::steady_clock::now() < end) {
        char byte;
        if (poll(&p, 1, 5) > 0 && recv(Socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return false;
      }
      return !Stopping;
    }
    std::uint64_t Sent = 0;

   private:
    const int Socket;
    const std::atomic<bool>& Stopping;
  };
  using TAnswer = std::function<void(TClient&)>;

  TLoopbackServer() {
    Listener = Listen(Port);
    Thread = std::thread([this] { AcceptEach(Listener, Stopping, [this](int Client) { Answer(Client); }); });
  }
  ~TLoopbackServer() {
    Stopping = true;
    Thread.join();
    close(Listener);
  }

  std::string Address() const { return "http://127.0.0.1:" + std::to_string(Port) + "/"; }
  int PortNumber() const { return Port; }
  void Route(const std::string& Path, TAnswer Answer) {
    std::lock_guard lock(Lock);
    Routes[Path] = std::move(Answer);
  }
  // Paths asked for so far, in order.
  std::vector<std::string> Requests() {
    std::lock_guard lock(Lock);
    return Asked;
  }
  // Bytes sent by the last answer.
  std::uint64_t LastSent() {
    std::lock_guard lock(Lock);
    return SentByLast;
  }

  static std::string Response(int Status, const std::string& Body, const std::string& Headers = "") {
    return "HTTP/1.1 " + std::to_string(Status) + " X\r\nContent-Length: " + std::to_string(Body.size()) +
           "\r\nConnection: close\r\n" + Headers + "\r\n" + Body;
  }
  static TAnswer Reply(int Status, const std::string& Body) { return Raw(Response(Status, Body)); }
  static TAnswer Redirect(int Status, const std::string& Location) {
    return Raw(Response(Status, "", "Location: " + Location + "\r\n"));
  }
  static TAnswer Raw(const std::string& Bytes) {
    return [Bytes](TClient& Client) { Client.Send(Bytes); };
  }
  // Never answers; waits until the client gives up.
  static TAnswer Silence() {
    return [](TClient& Client) { Client.Stay(60000); };
  }
  // A header that promises 1000 bytes, then one byte every 50 ms.
  static TAnswer Drip() {
    return [](TClient& Client) {
      if (!Client.Send("HTTP/1.1 200 X\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n")) return;
      for (int i = 0; i < 1000 && Client.Send("1") && Client.Stay(50); ++i) {
      }
    };
  }
  // 1 GiB of "9", announced or not; ends when the client stops taking it.
  static TAnswer Endless(bool Announced) {
    return [Announced](TClient& Client) {
      constexpr std::uint64_t total = std::uint64_t(1) << 30;
      std::string head = "HTTP/1.1 200 X\r\nConnection: close\r\n";
      if (Announced) head += "Content-Length: " + std::to_string(total) + "\r\n";
      const std::string piece(16384, '9');
      if (!Client.Send(head + "\r\n")) return;
      for (std::uint64_t sent = 0; sent < total && Client.Send(piece); sent += piece.size()) {
      }
    };
  }

  // The answer of a Held route: waits until Release, then replies 200 with the body.
  TAnswer Held() {
    return [this](TClient& Client) {
      {
        std::lock_guard lock(Lock);
        Holding = true;
      }
      Changed.notify_all();
      std::string body;
      while (!TakeRelease(body))
        if (!Client.Stay(5)) return;
      Client.Send(Response(200, body));
    };
  }
  // Waits until a held answer holds a request; false after Ms.
  bool WaitHolding(int Ms) {
    std::unique_lock lock(Lock);
    return Changed.wait_for(lock, std::chrono::milliseconds(Ms), [this] { return Holding; });
  }
  void Release(const std::string& Body) {
    std::lock_guard lock(Lock);
    Released = Body;
    HasRelease = true;
  }

  // A port where nothing listens.
  static int ClosedPort() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
  }

  static sockaddr_in Loopback(int Port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(Port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }
  // A listening socket on 127.0.0.1; Port receives the port the system picked.
  static int Listen(int& Port) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, 8);
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    Port = ntohs(address.sin_port);
    return listener;
  }
  // Hands each connection to Each, one at a time, and closes it afterwards; returns once Stopping.
  static void AcceptEach(int Listener, const std::atomic<bool>& Stopping, const std::function<void(int)>& Each) {
    pollfd p{Listener, POLLIN, 0};
    while (!Stopping) {
      if (poll(&p, 1, 10) <= 0) continue;
      const int client = accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      Each(client);
      close(client);
    }
  }

 private:
  bool TakeRelease(std::string& Body) {
    std::lock_guard lock(Lock);
    if (!HasRelease) return false;
    Body = Released;
    HasRelease = false;
    Holding = false;
    return true;
  }

  // The path of the request line, once the whole head has arrived.
  std::string ReadPath(int Client) {
    std::string head;
    char buffer[1024];
    pollfd p{Client, POLLIN, 0};
    while (!Stopping && head.find("\r\n\r\n") == std::string::npos) {
      if (poll(&p, 1, 10) <= 0) continue;
      const ssize_t got = recv(Client, buffer, sizeof buffer, 0);
      if (got <= 0) return {};
      head.append(buffer, std::size_t(got));
    }
    const std::size_t start = head.find(' ') + 1, end = head.find(' ', start);
    return head.substr(start, end - start);
  }

  void Answer(int Socket) {
    const std::string path = ReadPath(Socket);
    TAnswer answer = Raw(Response(404, "Not Found"));
    {
      std::lock_guard lock(Lock);
      Asked.push_back(path);
      if (auto found = Routes.find(path); found != Routes.end()) answer = found->second;
    }
    TClient client(Socket, Stopping);
    answer(client);
    std::lock_guard lock(Lock);
    SentByLast = client.Sent;
  }

  int Listener = -1;
  int Port = 0;
  std::atomic<bool> Stopping = false;
  std::thread Thread;
  std::mutex Lock;
  std::condition_variable Changed;
  std::map<std::string, TAnswer> Routes;
  std::vector<std::string> Asked;
  std::uint64_t SentByLast = 0;
  bool Holding = false, HasRelease = false;
  std::string Released;
};
