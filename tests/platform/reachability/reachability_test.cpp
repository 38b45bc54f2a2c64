/*
 * Checks the host verifier against a fake HTTP client, with the time handed to Poll so that no
 * test has to wait. One Poll sends a request, the test plants an answer in the fake client, and
 * the status is read after the next Poll. The second test covers the setting that replaces the
 * network check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Settings.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/reachability/Reachability.h"

namespace {

using plat::ReachabilityStatus;

TEST(Reachability, ChecksTheBackendHostWithoutBlockingAndRechecksLater) {
  eng::Settings settings;
  settings.set("backend.host", "backend.test");
  settings.set("backend.port", "8443");
  settings.set("backend.scheme", "https");
  plat::FakeHttpClient http;
  plat::HostReachability verifier(http, plat::HostReachability::OptionsFromSettings(settings));
  std::vector<ReachabilityStatus> seen;
  verifier.StatusChanged.AddListener([&](ReachabilityStatus s) { seen.push_back(s); });
  EXPECT_EQ(verifier.status(), ReachabilityStatus::PendingVerification);

  verifier.Poll(0);
  ASSERT_EQ(http.calls().size(), 1u);
  EXPECT_EQ(http.calls()[0]->request().url, "https://backend.test:8443/");
  EXPECT_EQ(http.calls()[0]->request().method, "GET");
  EXPECT_LE(http.calls()[0]->request().timeoutSeconds, 5.0);
  verifier.Poll(0.5);  // still waiting: no new request, no change
  EXPECT_EQ(http.calls().size(), 1u);

  http.respond(0, 404, "not here");  // any reply of the host counts
  verifier.Poll(1);
  EXPECT_EQ(verifier.status(), ReachabilityStatus::NetVerified);

  // Nothing is sent at 20 but a second request is out at 31, so an answered check is repeated
  // after a pause and not on each poll.
  verifier.Poll(20);
  EXPECT_EQ(http.calls().size(), 1u);
  verifier.Poll(31);
  ASSERT_EQ(http.calls().size(), 2u);
  http.fail(1);
  verifier.Poll(32);
  EXPECT_EQ(verifier.status(), ReachabilityStatus::Offline);

  // Recheck cuts that pause short: the failure was taken in at 32 and the third request is already
  // out at 33.
  verifier.Recheck();
  verifier.Poll(33);
  ASSERT_EQ(http.calls().size(), 3u);
  http.timeOut(2);
  verifier.Poll(34);
  EXPECT_EQ(verifier.status(), ReachabilityStatus::Error);
  // The starting PendingVerification is absent because listeners hear changes only.
  EXPECT_EQ(seen, (std::vector<ReachabilityStatus>{ReachabilityStatus::NetVerified, ReachabilityStatus::Offline,
                                                   ReachabilityStatus::Error}));
}

TEST(Reachability, TheSettingForcesAStateWithoutAnyRequest) {
  struct Case {
    const char* force;
    ReachabilityStatus status;
    // True for a value the verifier does not understand: it then sends its normal request and
    // IgnoredForce is not empty.
    bool ignored;
  };
  for (const Case& c :
       {Case{"online", ReachabilityStatus::NetVerified, false}, Case{"OFFLINE", ReachabilityStatus::Offline, false},
        Case{"maybe", ReachabilityStatus::PendingVerification, true}}) {
    eng::Settings settings;
    settings.set("reachability.force", c.force);
    plat::FakeHttpClient http;
    plat::HostReachability verifier(http, plat::HostReachability::OptionsFromSettings(settings));
    verifier.Poll(0);
    EXPECT_EQ(verifier.status(), c.status) << c.force;
    EXPECT_EQ(http.calls().size(), c.ignored ? 1u : 0u) << c.force;
    EXPECT_EQ(verifier.IgnoredForce().empty(), !c.ignored) << c.force;
  }
}

}  // namespace
