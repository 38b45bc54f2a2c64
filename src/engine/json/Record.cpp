/*
 * Parses JSON under a nesting limit and reports parser failures, excess depth and unreadable
 * fields alike as Error.
 */
#include "engine/json/Record.h"

namespace eng::json {

Json parse(std::string_view text, int maxDepth) {
  bool tooDeep = false;
  Json::parser_callback_t depthGuard = [&](int depth, Json::parse_event_t, Json&) {
    if (depth > maxDepth) tooDeep = true;
    // Returning false discards values but does not stop the parser, so the flag is checked after
    // parsing.
    return !tooDeep;
  };
  Json j;
  try {
    j = Json::parse(text.begin(), text.end(), depthGuard);
  } catch (const std::exception& e) {
    throw Error(std::string("malformed JSON: ") + e.what());
  }
  if (tooDeep) throw Error("JSON nested deeper than " + std::to_string(maxDepth));
  return j;
}

namespace detail {
void fail(const std::string& path, const std::string& what) { throw Error(path + ": " + what); }
}  // namespace detail

}  // namespace eng::json
