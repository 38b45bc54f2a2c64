// The client over HTTPS: a throwaway self-signed certificate made here, trusted through the
// backend CA-file setting; without it the certificate is refused.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>

#include "engine/core/Settings.h"
#include "support/LocalBackendFixture.h"

using RC = DefineType::ResponseCode;

namespace {

// A P-256 key and a self-signed certificate for 127.0.0.1, written as PEM files.
bool MakeSelfSigned(const std::string& certPath, const std::string& keyPath) {
  // Either allocation may return null. The work is then skipped, and the two frees at the end
  // accept null, so there is a single way out.
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key && cert;
  if (ok) {
    // The version field counts from zero, so 2 means X.509 version 3, which is the version that
    // allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Validity starts a minute in the past, so a small clock difference does not make the
    // certificate not yet valid, and ends an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // The name belongs to the certificate and is edited in place, so it is not freed here. Using
    // it as the issuer too is what makes the certificate self-issued.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // The address is given as an IP alternative name because that is what a client matches when it
    // connects to an IP address. The CA constraint and keyCertSign let the certificate vouch for
    // itself when it is the trusted root.
    for (auto [nid, value] :
         {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"},
          std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      // X509_add_ext stores a copy, so the extension is freed on each pass, also after a failure;
      // freeing null does nothing.
      ok = ok && ext && X509_add_ext(cert, ext, -1);
      X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers the fields and extensions set above. The
    // call returns the signature size, or 0 on failure.
    ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
  }
  if (ok) {
    FILE* c = std::fopen(certPath.c_str(), "w");
    FILE* k = std::fopen(keyPath.c_str(), "w");
    // The null cipher writes the key without a passphrase, so the server can load it unattended.
    ok = c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c) std::fclose(c);
    if (k) std::fclose(k);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

class HttpsTest : public backendtest::LocalBackendFixture {
 protected:
  // This must run before httpOptions, which reads the certificate path set here. The result is
  // kept in a flag because a gtest ASSERT cannot be used in a function that returns a value.
  localbackend::ServerOptions serverOptions() override {
    certPath = (serverFolder.path() / "cert.pem").string();
    keyPath = (serverFolder.path() / "key.pem").string();
    made = MakeSelfSigned(certPath, keyPath);
    localbackend::ServerOptions o;
    o.certFile = certPath;
    o.keyFile = keyPath;
    return o;
  }
  plat::HttpClientOptions httpOptions() override {
    settings.set("backend.ca_file", certPath);
    return plat::HttpClientOptions::fromSettings(settings);
  }

  eng::Settings settings;
  std::string certPath, keyPath;
  bool made = false;
};

TEST_F(HttpsTest, RequestsGoOverTlsToAServerTrustedThroughTheCaSetting) {
  ASSERT_TRUE(made);
  settings.set("backend.scheme", "https");
  settings.set("backend.host", "127.0.0.1");
  // The port can be set only now, as it is known once the server is up.
  settings.set("backend.port", std::to_string(server->port()));
  EXPECT_EQ(NetworkManager::OptionsFromSettings(settings).serverURL, server->BaseUrl() + "Tovix_Protocol.aspx");
  EXPECT_EQ(server->BaseUrl().rfind("https://", 0), 0u);

  std::vector<RC> codes;
  Tovix::Protocol_Create::Request([&](RC c, const std::string&) { codes.push_back(c); });
  Tovix::Protocol_Login::Request([&](RC c, const std::string&) { codes.push_back(c); });
  ASSERT_TRUE(Drain());
  EXPECT_EQ(codes, (std::vector<RC>{RC::Success, RC::Success}));
  EXPECT_TRUE(rig->lost.empty());

  // A client that does not trust the certificate gets no reply at all.
  backendtest::DataFolder other;
  auto untrusting = plat::makeCurlHttpClient();
  // Assigning the new rig directly would build it while the old one still existed, so the old one
  // is dropped first.
  rig.reset();
  rig = std::make_unique<backendtest::ClientRig>(other.path(), *untrusting, server->BaseUrl() + "Tovix_Protocol.aspx");
  Protocol_FreeBox::Request(nullptr);
  ASSERT_TRUE(rig->RunUntil([&] { return !rig->lost.empty(); }));
  EXPECT_EQ(rig->lost[0], "Error");
  // The count stays at the Create and Login from above: the handshake fails before the FreeBox
  // request is handed over.
  EXPECT_EQ(backend->ReceivedCount(), 2u);
  // The rig was built on the local client and folder, which end with this test body, so it has to
  // go before they do.
  rig.reset();
}

}  // namespace
