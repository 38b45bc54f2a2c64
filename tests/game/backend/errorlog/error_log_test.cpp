/*
 * The tests check how ZarqErrorManager turns a title, a message and hints into a URL with a JSON
 * array of ten strings in its errorlog parameter. One test sends the report through the curl
 * client to an in-process httplib server and reads back what arrived. The next uses a fake client,
 * so the recorded URL can be decoded by hand and failures can be provoked through the replaceable
 * sources. The last two call the static helpers directly. Fixed sources pin the app id, version,
 * clock and secrets, which is what makes exact comparison possible.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Settings.h"
#include "game/app/ZarqErrorManager.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/http/HttpClient.h"

using Title = ZarqErrorManager::ErrorTitle;

namespace {

// 2024-03-05 13:02:03 UTC.
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1709643723));

// uniqueId and nickName are left unset on purpose of the first test, which expects the fallbacks
// "0" and "Guest" in their places.
ZarqErrorManager::Sources fixedSources() {
  ZarqErrorManager::Sources s;
  s.appId = [] { return 47; };
  s.appVersion = [] { return "1.2.3"; };
  s.utcNow = [] { return kNow; };
  s.secrets = [] { return std::vector<std::string>{"lnx1638396640000000000", "g-session-77"}; };
  return s;
}

// The errorlog query value of a recorded request, decoded.
std::vector<std::string> reportOf(const std::string& url) {
  // The leading ampersand means errorlog has to follow another parameter, and since the rest of
  // the URL is taken as its value, it has to be the last one.
  const std::string key = "&errorlog=";
  std::string enc = url.substr(url.find(key) + key.size());
  std::string dec;
  for (size_t i = 0; i < enc.size(); ++i) {
    if (enc[i] == '+') dec += ' ';
    else if (enc[i] == '%') {
      // For "%C3" the two hex digits give 195, stored as one raw byte, so a multi-byte UTF-8
      // character is rebuilt byte by byte. The extra step of two skips the digits, and the loop
      // skips the percent sign.
      dec += static_cast<char>(std::stoi(enc.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else dec += enc[i];
  }
  // The conversion throws if an element is not a JSON string, so this also checks that numbers
  // such as the app id are sent as text.
  return nlohmann::json::parse(dec).get<std::vector<std::string>>();
}

}  // namespace

// A real GET to a loopback server: ten fields in order, the password escaped, odd text intact.
TEST(ZarqErrorManager, ReportReachesTheErrorLogPage) {
  httplib::Server server;
  // The handler runs on a server thread while the test thread polls, so the three strings are
  // shared under this mutex.
  std::mutex mu;
  std::string gotPassword, gotLog, gotTarget;
  server.Get("/game/Utils/clientErrorlog.aspx", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    gotPassword = req.get_param_value("password");
    gotLog = req.get_param_value("errorlog");
    gotTarget = req.target;
    res.status = 500;  // ignored by the client
  });
  // Binding before the thread starts makes the port known here, in time for the settings below.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  eng::Settings settings;
  settings.set("backend.scheme", "http");
  settings.set("backend.host", "127.0.0.1");
  settings.set("backend.port", std::to_string(port));
  settings.set("backend.path", "game");
  // The password is two literals because a hex escape takes in as many hex digits as follow it:
  // written as one, \xBC would swallow "12345". The other characters are ones that would split or
  // alter a query value if sent raw.
  const std::string password =
      "p&ss=w rd+%/?#\xC3\xBC"
      "12345";
  settings.set("save.password", password);
  auto http = plat::makeCurlHttpClient();
  ZarqErrorManager reporter(*http, settings, fixedSources());
  const std::string message = "Load failed: \"x\" & y\nline 2 \xEC\x95\x88 deviceId=lnx1638396640000000000";
  reporter.SendLog(Title::SaveFileStore, message, std::vector<std::string>{"1", "2"});

  // The client makes progress through poll, so the test must keep calling it. The handler fills
  // its strings under one lock, so a non-empty gotLog means the password and target are there too.
  for (int i = 0; i < 5000; ++i) {
    http->poll();
    std::lock_guard<std::mutex> lock(mu);
    if (!gotLog.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Once the thread is joined no handler can run, so the strings are read below without the lock.
  server.stop();
  thread.join();

  EXPECT_EQ(gotPassword, password);
  EXPECT_EQ(gotTarget.find("p&ss"), std::string::npos) << "password sent unescaped";
  const auto report = nlohmann::json::parse(gotLog).get<std::vector<std::string>>();
  // The seventh field is itself JSON text inside the outer array, so its quotes are escaped twice
  // on the wire. The sixth joins app id and title with an underscore.
  const std::vector<std::string> expected = {
      "47",
      "1.2.3",
      "Android",
      "0",
      "Guest",
      "47_SaveFileStore",
      "[\"1\",\"2\"]",
      "Load failed: \"x\" & y\nline 2 \xEC\x95\x88 deviceId=<redacted>",
      "3/5/2024 1:02:03 PM",
      "English",
  };
  EXPECT_EQ(report, expected);
}

TEST(ZarqErrorManager, FieldsHintsAndFailuresWithAFakeClient) {
  // With no settings made, the URL falls back to port 8380 on loopback and has no path folder
  // before Utils, as checked below.
  eng::Settings settings;
  plat::FakeHttpClient http;
  auto sources = fixedSources();
  sources.uniqueId = [] { return 4711; };
  sources.nickName = [] { return "Spinmaster"; };
  ZarqErrorManager reporter(http, settings, sources);
  EXPECT_EQ(ZarqErrorManager::Instance(), &reporter);

  reporter.SendLog(Title::NetworkManager, "Response_Error()");
  ASSERT_EQ(http.calls().size(), 1u);
  const auto& req = http.calls()[0]->request();
  EXPECT_EQ(req.method, "GET");
  EXPECT_TRUE(req.headers.empty());
  EXPECT_GT(req.timeoutSeconds, 0);
  EXPECT_EQ(req.url.rfind("http://127.0.0.1:8380/Utils/clientErrorlog.aspx?password=", 0), 0u) << req.url;
  auto r = reportOf(req.url);
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(r[3], "4711");
  EXPECT_EQ(r[4], "Spinmaster");
  EXPECT_EQ(r[5], "47_NetworkManager");
  EXPECT_EQ(r[6], "[]");  // no hints
  http.fail(0);           // a failed GET changes nothing

  // A report asked for while a report is built is dropped, not sent, not recursed.
  reporter.sources().nickName = [&] {
    reporter.SendLog(Title::SaveFileStore, "inner failure");
    return std::string("Guest");
  };
  reporter.SendLog(Title::LoginManager, "outer");
  // The two calls are the NetworkManager report and "outer"; a nested send would make three.
  EXPECT_EQ(http.calls().size(), 2u);
  EXPECT_EQ(reportOf(http.calls()[1]->request().url)[7], "outer");

  // A failure while building is swallowed: nothing sent, nothing thrown.
  reporter.sources().nickName = []() -> std::string { throw std::runtime_error("identity store broken"); };
  EXPECT_NO_THROW(reporter.SendLog(Title::LoginManager, "again"));
  EXPECT_EQ(http.calls().size(), 2u);
  // ...and the reporter still works afterwards.
  reporter.sources().nickName = nullptr;
  // Had the block on nested reports outlived the exception above, this report would be dropped and
  // there would be no third call to read.
  reporter.SendLog(Title::MapLoadPosition, "x", std::vector<std::string>{"GameCharacter=Null"});
  EXPECT_EQ(reportOf(http.calls()[2]->request().url)[6], "[\"GameCharacter=Null\"]");
}

TEST(ZarqErrorManager, RedactsIdsTokensAndReceipts) {
  const std::vector<std::string> secrets = {"lnx1638396640000000000"};
  // Two rules are covered. A listed secret is replaced wherever it occurs, while "abc" or
  // "hunter2" goes because of the field name before it. The value ends at an ampersand, a comma or
  // an unescaped quote, so the rest of the text survives, and the \" inside the SessionID value
  // does not end it early.
  const std::pair<std::string, std::string> cases[] = {
      {"id lnx1638396640000000000 twice lnx1638396640000000000", "id <redacted> twice <redacted>"},
      {R"({"DeviceID":"abc","Score":3})", R"({"DeviceID":"<redacted>","Score":3})"},
      {R"({"SessionID" : "s\"x", "n":1})", R"({"SessionID" : "<redacted>", "n":1})"},
      {"receipt=MIIT123&x=1", "receipt=<redacted>&x=1"},
      {"idToken: eyJhbGci, next", "idToken: <redacted>, next"},
      {"password=hunter2", "password=<redacted>"},
      {"the token was lost", "the token was lost"},  // a word, not a field
      {"Score=3 myDeviceIDx", "Score=3 myDeviceIDx"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ZarqErrorManager::Redact(in, secrets), out) << in;
}

TEST(ZarqErrorManager, EscapingAndDates) {
  // A space becomes a plus, and the two UTF-8 bytes of one letter are escaped separately as
  // %C3%BC. The marks - _ . * pass unchanged, but the tilde does not.
  EXPECT_EQ(ZarqErrorManager::FormEscape("a b&c=\"\xC3\xBC\"-_.*~"), "a+b%26c%3D%22%C3%BC%22-_.*%7E");
  using std::chrono::seconds;
  using TP = std::chrono::system_clock::time_point;
  // Midnight and noon are the edges of the 12-hour clock: hour 0 and hour 12 must both print as
  // 12, with AM and PM telling them apart.
  EXPECT_EQ(ZarqErrorManager::GeneralDateTime(TP(seconds(0))), "1/1/1970 12:00:00 AM");
  EXPECT_EQ(ZarqErrorManager::GeneralDateTime(TP(seconds(1709643723))), "3/5/2024 1:02:03 PM");
  EXPECT_EQ(ZarqErrorManager::GeneralDateTime(TP(seconds(1704110400))), "1/1/2024 12:00:00 PM");
  EXPECT_STREQ(ZarqErrorManager::TitleName(Title::SaveFileStore), "SaveFileStore");
  EXPECT_STREQ(ZarqErrorManager::TitleName(Title::MapLoadPosition), "MapLoadPosition");
  // A value outside the enumeration must still give a printable name.
  EXPECT_STREQ(ZarqErrorManager::TitleName(static_cast<Title>(99)), "Unknown");
}
