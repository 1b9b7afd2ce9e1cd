/*
 * Runs one GET through libcurl's multi interface so that another thread can cut the wait short.
 * Run checks the scheme, sets up an easy handle with limits and the WriteBody callback, then
 * alternates curl_multi_perform with a poll of at most one second, checking the abort flag each
 * round. While that loop runs, the multi handle sits in FMulti under FLock, which is how Abort
 * wakes the poll.
 */
#include "platform/HttpGet.h"

#include <curl/curl.h>

#include <memory>

namespace {
// Shared by Run and WriteBody for one transfer: the bytes passed on so far, and whether the size
// limit stopped it.
struct TBody {
  const THttpSink& Sink;
  const std::size_t Max;
  std::size_t Received = 0;
  bool TooLarge = false;
};

// libcurl always passes a size of 1, so Count is the byte count. Any return other than Count makes
// libcurl fail the transfer with a write error. Example: Max 65536, Received 60000, Count 8000
// gives 68000, so the piece is refused.
std::size_t WriteBody(char* Data, std::size_t, std::size_t Count, void* User) {
  auto& body = *static_cast<TBody*>(User);
  // A length the server did not announce is only known by counting.
  if (body.Received + Count > body.Max) {
    body.TooLarge = true;
    return 0;
  }
  body.Received += Count;
  return body.Sink({Data, Count}) ? Count : 0;
}

bool StartsWithNoCase(std::string_view Text, std::string_view Prefix) {
  if (Text.size() < Prefix.size()) return false;
  for (std::size_t i = 0; i < Prefix.size(); ++i)
    if ((Text[i] | 0x20) != Prefix[i]) return false;
  return true;
}

// libcurl would guess http for an address without a scheme.
bool IsWebAddress(std::string_view Address) {
  return StartsWithNoCase(Address, "http://") || StartsWithNoCase(Address, "https://");
}

struct TEasyFree {
  void operator()(CURL* Easy) const { curl_easy_cleanup(Easy); }
};
using TEasy = std::unique_ptr<CURL, TEasyFree>;

// MAXFILESIZE refuses an announced length over MaxBody before the body starts, and NOSIGNAL keeps
// libcurl from using signals in a threaded process.
void SetOptions(CURL* Easy, const std::string& Address, const THttpLimits& Limits, TBody& Body, char* Errors) {
  curl_easy_setopt(Easy, CURLOPT_URL, Address.c_str());
  curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(Easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(Easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(Easy, CURLOPT_MAXREDIRS, Limits.MaxRedirects);
  curl_easy_setopt(Easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(Easy, CURLOPT_CONNECTTIMEOUT_MS, Limits.ConnectMs);
  curl_easy_setopt(Easy, CURLOPT_TIMEOUT_MS, Limits.WholeMs);
  curl_easy_setopt(Easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(Limits.MaxBody));
  curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(Easy, CURLOPT_WRITEDATA, &Body);
  curl_easy_setopt(Easy, CURLOPT_ERRORBUFFER, Errors);
}

std::string ErrorText(CURLcode Code, const char* Errors) {
  if (Code == CURLE_OK) return {};
  return *Errors ? Errors : curl_easy_strerror(Code);
}

// With a single easy handle there is at most one DONE message; none queued counts as success.
CURLcode Outcome(CURLM* Multi) {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi, &left))
    if (message->msg == CURLMSG_DONE) return message->data.result;
  return CURLE_OK;
}
}  // namespace

std::string THttpGet::Run(const std::string& Address, const THttpLimits& Limits, const THttpSink& Sink) {
  if (!IsWebAddress(Address)) return curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL);
  // A function-local static, so the global init runs once; its failure is kept and returned by
  // every later Run.
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (initialised != CURLE_OK) return curl_easy_strerror(initialised);
  TEasy easy(curl_easy_init());
  CURLM* multi = curl_multi_init();
  // Only one of the two may have failed: the multi handle is released here, and TEasy releases the
  // easy one.
  if (!easy || !multi) {
    curl_multi_cleanup(multi);
    return curl_easy_strerror(CURLE_OUT_OF_MEMORY);
  }
  char errors[CURL_ERROR_SIZE] = "";
  TBody body{Sink, Limits.MaxBody};
  SetOptions(easy.get(), Address, Limits, body, errors);
  curl_multi_add_handle(multi, easy.get());
  {
    // Published so that Abort can wake curl_multi_poll at once rather than after its one-second
    // timeout.
    std::lock_guard lock(FLock);
    FMulti = multi;
  }
  CURLcode result = CURLE_OK;
  CURLMcode multiResult = CURLM_OK;
  for (int running = 1; running && multiResult == CURLM_OK;) {
    // Checked before each perform, so a flag left set by an earlier Abort fails the next Run
    // before any data moves.
    if (Aborted()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    multiResult = curl_multi_perform(multi, &running);
    if (!running) result = Outcome(multi);
    else if (multiResult == CURLM_OK) multiResult = curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  {
    // Withdrawn under the lock Abort takes, and before cleanup, so Abort never wakes a freed
    // handle.
    std::lock_guard lock(FLock);
    FMulti = nullptr;
  }
  curl_multi_remove_handle(multi, easy.get());
  curl_multi_cleanup(multi);
  if (multiResult != CURLM_OK) return curl_multi_strerror(multiResult);
  // The sink's stop and the limit both end as a write error, and TooLarge tells them apart.
  // Clearing the buffer makes ErrorText give the size text instead of libcurl's write-error
  // detail.
  if (body.TooLarge) {
    result = CURLE_FILESIZE_EXCEEDED;
    *errors = 0;
  }
  return ErrorText(result, errors);
}

void THttpGet::Abort() {
  std::lock_guard lock(FLock);
  FAborted = true;
  if (FMulti) curl_multi_wakeup(static_cast<CURLM*>(FMulti));
}

void THttpGet::Reset() {
  std::lock_guard lock(FLock);
  FAborted = false;
}

bool THttpGet::Aborted() {
  std::lock_guard lock(FLock);
  return FAborted;
}
