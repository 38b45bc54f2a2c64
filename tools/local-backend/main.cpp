// grumbleball-backend: the game's backend for local play and tests.
//
//   grumbleball-backend --port P --db FILE [--host 127.0.0.1] [--cert FILE --key FILE] [--path PREFIX]
//                       [--balance FILE] [--localization FILE] [--notice FILE] [--crosspromotion FILE]
//                       [--latest-version N] [--minimum-version N] [--gift MESSAGE:COINS:JEWELS]...
//                       [--account DEVICE=NICK]... [--friends A,B]... [--request A>B]...
//                       [--slot CHEST[:SECONDS]]... [--starter FILE] [--coins NICK=COINS]...
//
// The balance and localisation sets served are the game's built-in ones unless a file with a
// newer set is given; a login gets a set only when its own version is older. --gift (repeatable)
// puts a gift into every account's mailbox once; --slot (repeatable) gives every account one
// chest slot of that chest at its next login, once: waiting, or counting with SECONDS left.
// --starter gives every new account a starter inventory (a JSON object of category name to the category's value).
// --coins (repeatable) gives a seeded account that many coins in its Goods, when it has none yet.
//
// The clock is the system's unless the setting "clock.file" names a shared clock file
// (engine/timing/FileClock.h): the game's scripted runs move it, and the reward rules read their
// local days and hours from it.
//
// The protocol key and the error-log password are the game's deployment settings ("protocol.key",
// "save.password"), read from the settings file and the environment like the game reads them.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "BackendServer.h"
#include "DataSets.h"
#include "KindHandlers.h"
#include "LocalBackend.h"
#include "engine/core/Settings.h"
#include "engine/timing/FileClock.h"
#include "platform/store/StoreCatalogue.h"
#include "protocol/ProtocolUtil.h"

namespace {
void Usage() {
  std::fprintf(stderr,
               "usage: grumbleball-backend --port P --db FILE [--host HOST] [--cert FILE --key FILE] [--path PREFIX]\n"
               "       [--balance FILE] [--localization FILE] [--notice FILE] [--crosspromotion FILE]\n"
               "       [--latest-version N] [--minimum-version N] [--gift MESSAGE:COINS:JEWELS]...\n"
               "       [--account DEVICE=NICK]... [--friends A,B]... [--request A>B]...\n"
               "       [--slot CHEST[:SECONDS]]... [--starter FILE] [--coins NICK=COINS]...\n"
               "  --port 0 picks a free port; the chosen port is printed on the first line.\n");
}
}  // namespace

static int RunBackend(int argc, char** argv) {
  localbackend::ServerOptions options;
  localbackend::BackendConfig config;
  localbackend::DataSetOptions sets;
  localbackend::Seeds seeds;
  bool havePort = false, haveDb = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--port") {
      try {
        options.port = std::stoi(value());
      } catch (...) {
        Usage();
        return 2;
      }
      havePort = options.port >= 0 && options.port <= 65535;
    } else if (a == "--db") {
      config.dbPath = value();
      haveDb = !config.dbPath.empty();
    } else if (a == "--host") {
      options.host = value();
    } else if (a == "--cert") {
      options.certFile = value();
    } else if (a == "--key") {
      options.keyFile = value();
    } else if (a == "--path") {
      options.pathPrefix = value();
    } else if (a == "--balance") {
      sets.balanceFile = value();
    } else if (a == "--localization") {
      sets.localizationFile = value();
    } else if (a == "--notice") {
      sets.noticeFile = value();
    } else if (a == "--crosspromotion") {
      sets.crosspromotionFile = value();
    } else if (a == "--latest-version" || a == "--minimum-version") {
      try {
        (a == "--latest-version" ? sets.latestVersion : sets.minimumVersion) = std::stoi(value());
      } catch (...) {
        Usage();
        return 2;
      }
    } else if (a == "--gift") {
      sets.gifts.push_back(value());
    } else if (a == "--account") {
      // DEVICE=NICK
      const std::string v = value();
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == v.size()) {
        Usage();
        return 2;
      }
      seeds.accounts.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--friends" || a == "--request") {
      // A,B (friends) or A>B (A asks B)
      const std::string v = value();
      const size_t at = v.find(a == "--friends" ? ',' : '>');
      if (at == std::string::npos || at == 0 || at + 1 == v.size()) {
        Usage();
        return 2;
      }
      (a == "--friends" ? seeds.friends : seeds.requests).emplace_back(v.substr(0, at), v.substr(at + 1));
    } else if (a == "--coins") {
      // NICK=COINS
      const std::string v = value();
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == v.size() ||
          v.find_first_not_of("0123456789", eq + 1) != std::string::npos || v.size() - eq > 10) {
        Usage();
        return 2;
      }
      seeds.coins.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--slot") {
      sets.slots.push_back(value());
    } else if (a == "--starter") {
      sets.starterFile = value();
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      Usage();
      return 2;
    }
  }
  if (!havePort || !haveDb) {
    Usage();
    return 2;
  }

  // Stop on SIGINT/SIGTERM: the signals are taken by sigwait below, not by a handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  try {
    const eng::Settings& settings = eng::Settings::instance();
    Tovix::ProtocolUtil::Configure(settings);
    // A wrong store catalogue stops the start: purchases would grant what nobody sells.
    plat::StoreCatalogue::FromSettings();
    config.errorLogPassword = settings.get("save.password");
    if (const std::string file = settings.get("clock.file"); !file.empty()) {
      auto clock = std::make_shared<eng::FileClock>(file);
      config.clock = [clock] { return clock->UtcNow(); };
      config.utcOffset = [clock](int64_t utc) { return clock->UtcOffsetAt(utc); };
    }
    localbackend::LocalBackend backend(config);
    localbackend::InstallDataSets(backend, sets);
    if (!seeds.empty()) backend.ApplySeeds(seeds);
    localbackend::BackendServer server(backend, options);
    server.Start();
    std::printf("%d\n", server.port());
    std::printf("grumbleball-backend serving %s (database %s)\n", server.BaseUrl().c_str(), config.dbPath.c_str());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grumbleball-backend: %s\n", e.what());
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  // A fault in the settings file or the options ends the backend with its message, not an abort.
  try {
    return RunBackend(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grumbleball-backend: %s\n", e.what());
    return 1;
  }
}
