// One HTTP or HTTPS GET through libcurl, which another thread can abort at once.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

struct THttpLimits {
  long ConnectMs = 5000;
  long WholeMs = 20000;
  std::size_t MaxBody = 64 * 1024;
  long MaxRedirects = 5;
};

// Takes the body piece by piece; false stops the transfer as a failed write.
using THttpSink = std::function<bool(std::string_view Piece)>;

class THttpGet {
 public:
  // Streams the body of Address to Sink and returns an empty text, or libcurl's error text.
  // Only http and https are followed, also after a redirection; a status of 400 or more fails.
  std::string Run(const std::string& Address, const THttpLimits& Limits, const THttpSink& Sink);
  // Any thread: ends the running transfer at once, and every later one before it starts.
  void Abort();
  // Lets transfers run again after an Abort.
  void Reset();
  bool Aborted();

 private:
  std::mutex FLock;
  void* FMulti = nullptr;
  bool FAborted = false;
};
