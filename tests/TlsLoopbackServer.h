// An HTTPS front for a TLoopbackServer of the tests, on 127.0.0.1 at a port the system picks. Its
// key and self-signed certificate are made in memory when it starts, so no client trusts them
// unless told to. After a handshake the decrypted request goes on to the plain server, whose
// routes answer it. One connection at a time, on the front's own thread.
#pragma once

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <signal.h>

#include <memory>
#include <stdexcept>

#include "LoopbackServer.h"

class TTlsLoopbackServer {
 public:
  // The certificate names Host alone: as an IP address when Host is one, else as a DNS name.
  TTlsLoopbackServer(TLoopbackServer& Backend, const std::string& Host)
      : Backend(Backend), Key(EVP_EC_gen("P-256")), Certificate(SelfSigned(Key.get(), Host)),
        Context(SSL_CTX_new(TLS_server_method())) {
    if (!Context || SSL_CTX_use_certificate(Context.get(), Certificate.get()) != 1 ||
        SSL_CTX_use_PrivateKey(Context.get(), Key.get()) != 1)
      throw std::runtime_error("TLS test server: no certificate");
    Listener = TLoopbackServer::Listen(Port);
    Thread = std::thread([this] {
      // A client that leaves while we write must not end the test program.
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      TLoopbackServer::AcceptEach(Listener, Stopping, [this](int Client) { Serve(Client); });
    });
  }
  ~TTlsLoopbackServer() {
    Stopping = true;
    Thread.join();
    close(Listener);
  }

  std::string Address() const { return "https://127.0.0.1:" + std::to_string(Port) + "/"; }
  // The certificate in PEM form, for a client that is to trust it.
  std::string CertificatePem() const {
    const std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(out.get(), Certificate.get());
    char* text = nullptr;
    const long size = BIO_get_mem_data(out.get(), &text);
    return {text, std::size_t(size)};
  }
  // Why each handshake that did not complete failed, as OpenSSL puts it ("tlsv1 alert unknown ca").
  // The client may learn of a failure before this thread does: waits up to 5 s for Awaited of them.
  std::vector<std::string> FailedHandshakes(std::size_t Awaited) {
    std::unique_lock lock(Lock);
    Failed.wait_for(lock, std::chrono::seconds(5), [&] { return Failures.size() >= Awaited; });
    return Failures;
  }

 private:
  template <auto Free>
  struct TFree {
    template <class T>
    void operator()(T* Object) const {
      Free(Object);
    }
  };
  using TKey = std::unique_ptr<EVP_PKEY, TFree<EVP_PKEY_free>>;
  using TCertificate = std::unique_ptr<X509, TFree<X509_free>>;
  using TContext = std::unique_ptr<SSL_CTX, TFree<SSL_CTX_free>>;
  using TConnection = std::unique_ptr<SSL, TFree<SSL_free>>;

  static TCertificate SelfSigned(EVP_PKEY* Key, const std::string& Host) {
    TCertificate certificate(X509_new());
    X509* c = certificate.get();
    X509_set_version(c, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 86400);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(Host.c_str()), -1,
                               -1, 0);
    X509_set_issuer_name(c, name);
    X509_set_pubkey(c, Key);
    in_addr ip;
    const std::string alternative = (inet_pton(AF_INET, Host.c_str(), &ip) == 1 ? "IP:" : "DNS:") + Host;
    X509V3_CTX extensions;
    X509V3_set_ctx_nodb(&extensions);
    X509V3_set_ctx(&extensions, c, c, nullptr, nullptr, 0);
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &extensions, NID_subject_alt_name, alternative.c_str());
    X509_add_ext(c, san, -1);
    X509_EXTENSION_free(san);
    X509_sign(c, Key, EVP_sha256());
    return certificate;
  }

  void Serve(int Client) {
    // A client that stops in the middle cannot hold the thread, nor the destructor waiting for it.
    const timeval patience{1, 0};
    setsockopt(Client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    setsockopt(Client, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    const TConnection tls(SSL_new(Context.get()));
    SSL_set_fd(tls.get(), Client);
    if (SSL_accept(tls.get()) != 1) {
      const char* reason = ERR_reason_error_string(ERR_get_error());
      ERR_clear_error();
      {
        std::lock_guard lock(Lock);
        Failures.push_back(reason ? reason : "closed");
      }
      Failed.notify_all();
      return;
    }
    Pass(tls.get(), Client);
    SSL_shutdown(tls.get());
  }

  // Carries bytes both ways between the TLS client and the plain server until either side ends.
  // The plain server is reached only once the client sends something, so that a client leaving
  // right after the handshake asks it nothing.
  void Pass(SSL* Tls, int Client) {
    int plain = -1;
    char buffer[16384];
    for (bool open = true; open && !Stopping;) {
      pollfd p[2] = {{Client, POLLIN, 0}, {plain, POLLIN, 0}};
      if (SSL_pending(Tls) == 0 && poll(p, 2, 10) <= 0) continue;
      if (SSL_pending(Tls) > 0 || p[0].revents) {
        const int got = SSL_read(Tls, buffer, sizeof buffer);
        if (plain < 0 && got > 0) plain = ConnectBackend();
        open = got > 0 && TLoopbackServer::TClient(plain, Stopping).Send({buffer, std::size_t(got)});
      }
      if (open && p[1].revents) {
        const ssize_t got = recv(plain, buffer, sizeof buffer, 0);
        open = got > 0 && SSL_write(Tls, buffer, int(got)) > 0;
      }
    }
    if (plain >= 0) close(plain);
  }

  int ConnectBackend() const {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = TLoopbackServer::Loopback(Backend.PortNumber());
    connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return s;
  }

  TLoopbackServer& Backend;
  const TKey Key;
  const TCertificate Certificate;
  const TContext Context;
  int Listener = -1;
  int Port = 0;
  std::atomic<bool> Stopping = false;
  std::mutex Lock;
  std::condition_variable Failed;
  std::vector<std::string> Failures;
  std::thread Thread;
};
