/*
 * Masks identifying values in JSON text and connects the backend's error callback to the client
 * error log. RedactJsonText parses the text, lets Redact change the tree in place and writes it
 * out again; text that cannot be parsed is replaced by its length.
 */
#include "game/backend/BackendReport.h"

#include <set>

#include "engine/json/Record.h"
#include "game/app/ZarqErrorManager.h"

namespace {

// Keys are compared whole, so "ID" does not match "ItemID".
const std::set<std::string>& RedactedKeys() {
  static const std::set<std::string> keys = {"DeviceID", "RealDeviceID", "ID", "Token", "password", "SessionID"};
  return keys;
}

void Redact(eng::json::Json& j, int depth) {
  if (depth > 8) return;
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      // Null is kept, so an absent value can still be told from a masked one.
      if (RedactedKeys().count(it.key()) && !it.value().is_null()) {
        it.value() = "<redacted>";
      } else {
        Redact(it.value(), depth + 1);
      }
    }
  } else if (j.is_array()) {
    for (auto& e : j) Redact(e, depth + 1);
  } else if (j.is_string()) {
    // Texts that hold JSON (envelopes, records) are redacted inside and written back.
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() < 2 || (s.front() != '{' && s.front() != '[')) return;
    try {
      eng::json::Json inner = eng::json::parse(s);
      Redact(inner, depth + 1);
      // This replaces the string that s refers to, so s must not be read afterwards. If parsing
      // throws, j keeps its original text.
      j = inner.dump(-1, ' ', false, eng::json::Json::error_handler_t::replace);
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

std::string RedactJsonText(const std::string& text) {
  try {
    eng::json::Json j = eng::json::parse(text);
    Redact(j, 0);
    return j.dump(-1, ' ', false, eng::json::Json::error_handler_t::replace);
  } catch (const std::exception&) {
    return "<" + std::to_string(text.size()) + " bytes, not JSON>";
  }
}

BackendReporter ErrorLogReporter() {
  return [](BackendErrorTitle title, const std::string& message, const std::vector<std::string>& hints) {
    ZarqErrorManager::Report(title == BackendErrorTitle::SaveFileStore ? ZarqErrorManager::ErrorTitle::SaveFileStore
                                                                       : ZarqErrorManager::ErrorTitle::NetworkManager,
                             message, hints.empty() ? nullptr : &hints);
  };
}
