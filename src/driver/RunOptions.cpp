/*
 * Turns the command line into a RunOptions value in one pass from left to right, and prints the
 * usage text. Arguments not recognised here are offered first to the online match parser and then
 * to the window parser, which share the loop's index. Options that exclude each other are checked
 * after the loop, so their order on the command line makes no difference.
 */
#include "driver/RunOptions.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

void PrintRunUsage(std::FILE* out) {
  std::fprintf(
      out,
      "usage: grumbleball [--headless] [--frames N] [--until-menu] [--trace] [--data DIR] [--picker-file FILE]\n"
      "                   [--debug-battle]\n"
      "                   [--offline-match [--fast] [--seed N] [--match-seconds S]]\n"
      "                   [--online-match ffa|10v10|10v10-2 [--speed K] [--ladder N] [--nickname NAME]\n"
      "                    [--evade] [--seek-chests] [--wait-friend NAME] [--heads N] [--control] [--fast] "
      "[--seed N] [--match-seconds S]]\n"
      "                   [--script FILE]\n"
      "                   %s\n",
      render::kWindowUsage);
}

std::optional<RunOptions> ParseRunOptions(int argc, char** argv) {
  RunOptions o;
  // A whole, finite, non-negative number that fits the field ("", "nan" and 1e30 for a seed are
  // refused rather than read as 0 or cast out of range).
  auto number = [&](int& i, auto& out) {
    using T = std::remove_reference_t<decltype(out)>;
    const char* text = argv[++i];
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end || !std::isfinite(v) || v < 0) return false;
    if constexpr (std::is_integral_v<T>) {
      // The bound is 2^digits, the first value past the type's maximum and exact as a double. A
      // 32-bit unsigned field takes 4294967295 and refuses 4294967296.
      if (v >= std::ldexp(1.0, std::numeric_limits<T>::digits)) return false;
    }
    out = static_cast<T>(v);
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--until-menu") {
      o.untilMenu = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--frames" && i + 1 < argc) {
      const char* text = argv[++i];
      char* end = nullptr;
      o.frames = std::strtoll(text, &end, 10);
      // Negative counts are refused because -1 already means no limit; 0 is accepted.
      if (end == text || *end || o.frames < 0) return std::nullopt;
    } else if (a == "--data" && i + 1 < argc) {
      o.dataDir = argv[++i];
    } else if (a == "--picker-file" && i + 1 < argc) {
      o.pickerFile = argv[++i];
    } else if (a == "--script" && i + 1 < argc) {
      o.scriptFile = argv[++i];
      // The checks after the loop read an empty name as no script given, so an empty argument has
      // to be refused here.
      if (o.scriptFile.empty()) return std::nullopt;
    } else if (a == "--debug-battle") {
      o.debugBattle = true;
    } else if (a == "--offline-match") {
      o.offlineMatch = true;
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--seed" && i + 1 < argc) {
      o.seedGiven = true;
      if (!number(i, o.match.seed)) return std::nullopt;
    } else if (a == "--match-seconds" && i + 1 < argc) {
      if (!number(i, o.match.playSeconds)) return std::nullopt;
    } else if (int used = ParseOnlineMatchArg(argc, argv, i, o.online); used != 0) {
      // Zero means the argument was not claimed and the next parser gets it; a negative result
      // means it was claimed but is wrong.
      if (used < 0) return std::nullopt;
    } else if (int taken = render::ParseWindowArg(argc, argv, i, o.window); taken != 0) {
      if (taken < 0) return std::nullopt;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
      // Returns at once: later arguments are not read and the combination checks are skipped, but
      // a mistake before this one has already failed.
      return o;
    } else {
      return std::nullopt;
    }
  }
  if (!o.scriptFile.empty() && (o.frames >= 0 || o.debugBattle || o.offlineMatch || o.online.on)) return std::nullopt;
  // The timed start ends at the menu: nothing that runs past it goes with it.
  if (o.untilMenu && (!o.scriptFile.empty() || o.debugBattle || o.offlineMatch || o.online.on)) return std::nullopt;
  return o;
}
