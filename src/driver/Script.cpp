/*
 * Turns script text into a list of ScriptCommand values without carrying any of them out. Each
 * line goes through split, which cuts it into words, and then parseLine, which picks the verb,
 * checks its arguments and fills in the fields that verb uses. Small helpers read numbers, dates,
 * zones and durations. A mistake found in a line leaves as a ScriptError with that line's number,
 * so no partial list is returned.
 */
#include "driver/Script.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/ads/Ads.h"
#include "platform/store/Store.h"
#include "protocol/ProtocolRecords.h"

namespace {

using Verb = ScriptCommand::Verb;

struct Words {
  std::vector<std::string> words;
  std::string source;  // the line up to its comment, trimmed
};

// Cuts one line into words. For example, type "a b" # note gives the words type and a b, while the
// source text stays type "a b", quotes included.
Words split(const std::string& line, int number) {
  Words out;
  size_t i = 0, end = line.size();
  size_t last = 0;  // end of the last word, for the source text
  while (i < end) {
    while (i < end && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= end || line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < end) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash is dropped only before a quote or another backslash. Elsewhere it stays, so
        // \n in a script is two characters and not a line break.
        if (c == '\\' && i < end && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        word += c;
      }
      if (!closed) throw ScriptError(number, "a quoted word is not closed");
      if (i < end && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        throw ScriptError(number, "a quoted word runs into the next");
    } else {
      // The comment sign is looked for only where a word would start, so a#b is one word.
      while (i < end && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        if (line[i] == '"') throw ScriptError(number, "a quote inside a word");
        word += line[i++];
      }
    }
    out.words.push_back(word);
    last = i;
  }
  size_t start = line.find_first_not_of(" \t");
  if (!out.words.empty() && start != std::string::npos) out.source = line.substr(start, last - start);
  return out;
}

// Accepts a string only if strtod consumes it to its end. The finite check is needed because
// strtod also reads "inf" and "nan". On failure out may already have been written.
bool number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && !*end && std::isfinite(out);
}

// Reads exactly n decimal digits from position at, so "07" gives 7. Signs and blanks are refused,
// and a string that is too short fails before any character is read.
bool digits(const std::string& s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t k = at; k < at + n; ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
    out = out * 10 + (s[k] - '0');
  }
  return true;
}

// "YYYY-MM-DD HH:MM[:SS]" given as one word with a "T" or as two words.
eng::Ticks dateTime(const std::vector<std::string>& w, size_t from, int line) {
  // Both spellings are brought to the one with the "T", so a single check of the form serves both.
  std::string text;
  if (w.size() == from + 1) text = w[from];
  else if (w.size() == from + 2) text = w[from] + "T" + w[from + 1];
  else throw ScriptError(line, "expected a date and time: YYYY-MM-DD HH:MM[:SS]");
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // The length is tested first, which keeps the fixed positions after it in range: 16 characters
  // for 2024-01-31T09:05, 19 with seconds.
  const bool shape = (text.size() == 16 || text.size() == 19) && digits(text, 0, 4, y) && text[4] == '-' &&
                     digits(text, 5, 2, mo) && text[7] == '-' && digits(text, 8, 2, d) && text[10] == 'T' &&
                     digits(text, 11, 2, h) && text[13] == ':' && digits(text, 14, 2, mi) &&
                     (text.size() == 16 || (text[16] == ':' && digits(text, 17, 2, s)));
  if (!shape) throw ScriptError(line, "expected a date and time: YYYY-MM-DD HH:MM[:SS], not \"" + text + "\"");
  try {
    // Only the form is known to be right so far, and 2023-13-01T00:00 has it too. An out_of_range
    // from the conversion becomes an error that names the script line.
    return eng::DateTime::FromCivil(y, mo, d, h, mi, s);
  } catch (const std::out_of_range&) {
    throw ScriptError(line, "no such date and time: " + text);
  }
}

// "+HH:MM" or "-HH:MM", at most 14 hours.
eng::Ticks zone(const std::string& text, int line) {
  int h = 0, m = 0;
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || !digits(text, 1, 2, h) || text[3] != ':' ||
      !digits(text, 4, 2, m) || m >= 60 || h * 60 + m > 14 * 60)
    throw ScriptError(line, "expected a time zone offset +HH:MM or -HH:MM, not \"" + text + "\"");
  // The sign is applied to hours and minutes together: -05:30 is 330 minutes, then negated.
  const eng::Ticks t = (h * 60 + m) * eng::ticks::kPerMinute;
  return text[0] == '-' ? -t : t;
}

// Checks the number of arguments, not counting the verb. The list must hold at least the verb, or
// the unsigned subtraction would wrap.
void count(const std::vector<std::string>& w, size_t least, size_t most, int line, const char* usage) {
  if (w.size() - 1 < least || w.size() - 1 > most) throw ScriptError(line, std::string("usage: ") + usage);
}

// "90m", "4h", "61s", "1d" or plain seconds; from 0 to 400 days.
double duration(const std::string& w, int line) {
  double unit = 1;
  std::string n = w;
  // Takes off the unit letter and keeps its factor: "90m" becomes 90 times 60, or 5400 seconds. A
  // lone "m" leaves an empty string, which number refuses.
  if (!n.empty() && (n.back() == 's' || n.back() == 'm' || n.back() == 'h' || n.back() == 'd')) {
    unit = n.back() == 'm' ? 60 : n.back() == 'h' ? 3600 : n.back() == 'd' ? 86400 : 1;
    n.pop_back();
  }
  double v = 0;
  // The limit applies to the product, so it is the same in every unit: 400d passes and 401d does
  // not.
  if (!number(n, v) || v < 0 || v * unit > 400.0 * 86400)
    throw ScriptError(line, "a duration is a number with s, m, h or d (at most 400 days): \"" + w + "\"");
  return v * unit;
}

// Builds the command for one line. The first word is read without a check, so the caller must not
// pass a line without words.
ScriptCommand parseLine(const Words& words, int line) {
  const auto& w = words.words;
  ScriptCommand c;
  c.line = line;
  c.source = words.source;
  const std::string& verb = w[0];
  auto target = [&](Verb v, const char* usage) {
    count(w, 1, 1, line, usage);
    if (w[1].empty()) throw ScriptError(line, "an empty widget name");
    c.verb = v;
    c.target = w[1];
  };
  // Resolves the key name now, so the command carries a key code and an unknown name fails before
  // the run.
  auto key = [&](Verb v, const char* usage) {
    count(w, 1, 1, line, usage);
    if (!Script::KeyFromName(w[1], c.key)) throw ScriptError(line, "unknown key \"" + w[1] + "\"");
    c.verb = v;
  };
  if (verb == "menu") {
    count(w, 0, 0, line, "menu");
    c.verb = Verb::Menu;
  } else if (verb == "settle") {
    count(w, 0, 0, line, "settle");
    c.verb = Verb::Settle;
  } else if (verb == "press" || verb == "tap") {
    // Both words give the same command; only the usage text differs.
    target(Verb::Press, verb == "tap" ? "tap WIDGET" : "press WIDGET");
  } else if (verb == "hold") {
    target(Verb::Hold, "hold WIDGET");
  } else if (verb == "release") {
    target(Verb::Release, "release WIDGET");
  } else if (verb == "back") {
    count(w, 0, 0, line, "back");
    c.verb = Verb::Back;
  } else if (verb == "key") {
    key(Verb::Key, "key NAME");
  } else if (verb == "hold-key") {
    key(Verb::HoldKey, "hold-key NAME");
  } else if (verb == "release-key") {
    key(Verb::ReleaseKey, "release-key NAME");
  } else if (verb == "stick") {
    count(w, 2, 2, line, "stick X Y");
    double x = 0, y = 0;
    if (!number(w[1], x) || !number(w[2], y) || x < -1 || x > 1 || y < -1 || y > 1)
      throw ScriptError(line, "the stick's X and Y are numbers from -1 to 1");
    c.verb = Verb::Stick;
    c.x = static_cast<float>(x);
    c.y = static_cast<float>(y);
  } else if (verb == "release-stick") {
    count(w, 0, 0, line, "release-stick");
    c.verb = Verb::ReleaseStick;
  } else if (verb == "type") {
    count(w, 1, 1, line, "type TEXT (in quotes when it holds blanks)");
    c.verb = Verb::Type;
    c.target = w[1];
    if (c.target.empty()) throw ScriptError(line, "nothing to type");
  } else if (verb == "wait") {
    count(w, 1, 1, line, "wait SECONDS");
    if (!number(w[1], c.seconds) || c.seconds < 0 || c.seconds > 24 * 3600)
      throw ScriptError(line, "the seconds to wait are a number from 0 to 86400");
    c.verb = Verb::Wait;
  } else if (verb == "clock") {
    if (w.size() < 2) throw ScriptError(line, "usage: clock utc|local DATE TIME, or clock zone +HH:MM");
    // A lone "+" is too short for this branch and ends in the usage error below.
    if (w[1].size() > 1 && w[1][0] == '+') {
      // "clock +1d": the clock moved on, as advance does.
      count(w, 1, 1, line, "clock +DURATION (+90m, +4h, +61s, +1d)");
      c.seconds = duration(w[1].substr(1), line);
      c.verb = Verb::Advance;
    } else if (w[1] == "utc" || w[1] == "local") {
      c.verb = w[1] == "utc" ? Verb::ClockUtc : Verb::ClockLocal;
      // No count is needed here: dateTime takes one or two words from index 2 and refuses any
      // other number.
      c.ticks = dateTime(w, 2, line);
    } else if (w[1] == "zone") {
      count(w, 2, 2, line, "clock zone +HH:MM");
      c.verb = Verb::ClockZone;
      c.ticks = zone(w[2], line);
    } else {
      throw ScriptError(line, "usage: clock utc|local DATE TIME, or clock zone +HH:MM");
    }
  } else if (verb == "tree") {
    count(w, 0, 2, line, "tree [all] [WIDGET]");
    c.verb = Verb::Tree;
    size_t at = 1;
    // The first "all" is read as the keyword. To print a widget named all in full, write "tree all
    // all": the second one becomes the target.
    if (w.size() > 1 && w[1] == "all") {
      c.all = true;
      at = 2;
    }
    // The count above lets two arguments through, but two are right only if the first is "all".
    // "tree A B" has three words with at still 1, and stops here.
    if (w.size() > at + 1) throw ScriptError(line, "usage: tree [all] [WIDGET]");
    if (w.size() == at + 1) c.target = w[at];
  } else if (verb == "until") {
    count(w, 1, 3, line, "until WIDGET [TEXT [SECONDS]]");
    if (w[1].empty()) throw ScriptError(line, "an empty widget name");
    c.verb = Verb::Until;
    c.target = w[1];
    if (w.size() > 2) c.text = w[2];  // "" waits for the widget alone (with a limit after it)
    // The limit when none is given; number overwrites it if there is a fourth word.
    c.seconds = 120;
    if (w.size() > 3 && (!number(w[3], c.seconds) || c.seconds <= 0 || c.seconds > 600))
      throw ScriptError(line, "the seconds to wait at most are a number above 0, at most 600");
  } else if (verb == "stored") {
    if (w.size() < 2) throw ScriptError(line, "usage: stored KEY...");
    c.verb = Verb::Stored;
    c.keys.assign(w.begin() + 1, w.end());
  } else if (verb == "backend") {
    if (w.size() < 2) throw ScriptError(line, "usage: backend CATEGORY...");
    // Each category must be a name of the protocol's enum, so a misspelt one fails before the run.
    // The keys of "stored" have no such check.
    for (size_t i = 1; i < w.size(); ++i)
      if (!eng::json::enumFromName<REQ_UserDatas_DataType>(w[i]))
        throw ScriptError(line, "no user-data category \"" + w[i] + "\"");
    c.verb = Verb::Backend;
    c.keys.assign(w.begin() + 1, w.end());
  } else if (verb == "pause" || verb == "resume") {
    count(w, 0, 0, line, verb.c_str());
    c.verb = verb == "pause" ? Verb::Pause : Verb::Resume;
  } else if (verb == "advance") {
    count(w, 1, 1, line, "advance DURATION (90m, 4h, 61s, 1d)");
    c.seconds = duration(w[1], line);
    c.verb = Verb::Advance;
  } else if (verb == "disk") {
    count(w, 1, 1, line, "disk MB");
    // Comparing with the floor refuses fractions such as 1.5. The megabytes travel in the seconds
    // field.
    if (!number(w[1], c.seconds) || c.seconds < 0 || c.seconds != std::floor(c.seconds))
      throw ScriptError(line, "the free disk space is a whole number of MB");
    c.verb = Verb::Disk;
  } else if (verb == "store") {
    count(w, 1, 1, line, "store success|cancelled|failed|pending|settle");
    // "settle" is not an outcome but an order to the store, so it is let past the outcome parser.
    // The word is kept as text and parsed again when the command runs.
    if (w[1] != "settle" && !plat::ParsePurchaseOutcome(w[1]))
      throw ScriptError(line, "the store's outcomes are success, cancelled, failed, pending, or settle");
    c.verb = Verb::Store;
    c.target = w[1];
  } else if (verb == "ads") {
    count(w, 1, 1, line, "ads watched|skipped|failed|nofill");
    if (!plat::ParseAdOutcome(w[1])) throw ScriptError(line, "the ads' outcomes are watched, skipped, failed, nofill");
    c.verb = Verb::Ads;
    c.target = w[1];
  } else if (verb == "show") {
    count(w, 0, 0, line, "show");
    c.verb = Verb::Show;
  } else {
    throw ScriptError(line, "unknown command \"" + verb + "\"");
  }
  return c;
}

}  // namespace

namespace Script {

// Names match exactly, case included. An unknown name leaves out untouched.
bool KeyFromName(const std::string& name, eng::KeyCode& out) {
  static const std::map<std::string, eng::KeyCode> names = {
      {"Escape", eng::KeyCode::Escape},       {"Return", eng::KeyCode::Return},  {"Space", eng::KeyCode::Space},
      {"Backspace", eng::KeyCode::Backspace}, {"Tab", eng::KeyCode::Tab},        {"Up", eng::KeyCode::UpArrow},
      {"Down", eng::KeyCode::DownArrow},      {"Left", eng::KeyCode::LeftArrow}, {"Right", eng::KeyCode::RightArrow},
  };
  auto it = names.find(name);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

std::vector<ScriptCommand> Parse(const std::string& text) {
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines are skipped, so error messages carry the line's number in the
    // text.
    ++number;
    Words words = split(line, number);
    if (words.words.empty()) continue;
    out.push_back(parseLine(words, number));
  }
  return out;
}

std::vector<ScriptCommand> ParseFile(const std::string& path) {
  // Binary mode can leave a carriage return at the end of each line; split treats it as a blank.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError(0, "cannot read the script " + path);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ScriptError(0, "cannot read the script " + path);
  return Parse(text.str());
}

}  // namespace Script
