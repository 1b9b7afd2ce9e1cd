// HTTPS transfers trust only certificates the system vouches for. The servers' certificates are
// made at test start, so no system trusts them; the controls show that each server answers a
// client told to trust it, so a refusal is the certificate's and not a broken server's.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include "TlsLoopbackServer.h"
#include "platform/HttpGet.h"

namespace {
struct TFetched {
  std::string Error;
  std::string Body;
};

TFetched Fetch(const std::string& Address) {
  TFetched fetched;
  THttpGet get;
  fetched.Error = get.Run(Address, {}, [&](std::string_view Piece) {
    fetched.Body += Piece;
    return true;
  });
  return fetched;
}

// The control client: libcurl on its own, either told to trust one certificate or told to check none.
enum class TTrust { Certificate, Nothing };

std::size_t Collect(char* Data, std::size_t, std::size_t Count, void* Body) {
  static_cast<std::string*>(Body)->append(Data, Count);
  return Count;
}

TFetched FetchTrusting(const std::string& Address, TTrust Trust, const std::string& CertificatePem) {
  TFetched fetched;
  CURL* curl = curl_easy_init();
  char errors[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_URL, Address.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fetched.Body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 20000L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (Trust == TTrust::Nothing) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
  } else {
    curl_blob blob{const_cast<char*>(CertificatePem.data()), CertificatePem.size(), CURL_BLOB_COPY};
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
  }
  if (curl_easy_perform(curl) != CURLE_OK) fetched.Error = errors;
  curl_easy_cleanup(curl);
  return fetched;
}

class HttpsCertificate : public testing::Test {
 protected:
  void SetUp() override { Plain.Route("/version.txt", TLoopbackServer::Reply(200, "1.0.0.0")); }
  TLoopbackServer Plain;
};

TEST_F(HttpsCertificate, OneNoSystemTrustsIsRefusedBeforeAnyRequest) {
  // The second certificate is also for another name: distrust is found first, and suffices.
  for (const char* host : {"127.0.0.1", "other.invalid"}) {
    SCOPED_TRACE(host);
    TTlsLoopbackServer secure(Plain, host);
    const TFetched fetched = Fetch(secure.Address() + "version.txt");
    EXPECT_NE(fetched.Error.find("SSL certificate problem: self-signed certificate"), std::string::npos)
        << fetched.Error;
    EXPECT_EQ(fetched.Body, "");
    EXPECT_TRUE(Plain.Requests().empty());
    // The client broke the handshake off itself, for want of a trusted issuer.
    EXPECT_EQ(secure.FailedHandshakes(1), std::vector<std::string>{"tlsv1 alert unknown ca"});
  }
}

TEST_F(HttpsCertificate, TheServersAnswerAClientThatTrustsThemOrChecksNothing) {
  struct Case {
    const char* Host;
    TTrust Trust;
    const char* Body;
    const char* Error;
  } cases[] = {
      {"127.0.0.1", TTrust::Nothing, "1.0.0.0", ""},
      {"127.0.0.1", TTrust::Certificate, "1.0.0.0", ""},
      {"other.invalid", TTrust::Nothing, "1.0.0.0", ""},
      // Trusted, yet for another name: the name check holds on its own.
      {"other.invalid", TTrust::Certificate, "", "no alternative certificate subject name matches"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Host << (c.Trust == TTrust::Nothing ? " checking nothing" : " trusted"));
    TTlsLoopbackServer secure(Plain, c.Host);
    const TFetched fetched = FetchTrusting(secure.Address() + "version.txt", c.Trust, secure.CertificatePem());
    EXPECT_EQ(fetched.Body, c.Body);
    if (*c.Error) EXPECT_NE(fetched.Error.find(c.Error), std::string::npos) << fetched.Error;
    else EXPECT_EQ(fetched.Error, "");
  }
}
}  // namespace
