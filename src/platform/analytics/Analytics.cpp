/*
 * Turns analytics calls into JSON objects and hands them to the event log, raising an exception
 * when the log reports a failure.
 */
#include "platform/analytics/Analytics.h"

#include "platform/analytics/EventLog.h"

namespace plat {

namespace {
void append(EventLog& log, const char* type, const nlohmann::ordered_json& fields) {
  if (!log.Append(type, fields)) throw AnalyticsError("analytics: " + log.LastError());
}
}  // namespace

// The empty list selects the two-argument overload, so the line still carries "params":{}.
void LocalAnalytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::ordered_json fields;
  fields["name"] = name;
  // Made an object explicitly, because a default-constructed json is null and would be written so
  // when there are no parameters.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& p : parameters) {
    // Integers stay JSON numbers. A repeated name overwrites the earlier value.
    if (const auto* s = std::get_if<std::string>(&p.value)) params[p.name] = *s;
    else params[p.name] = std::get<std::int64_t>(p.value);
  }
  fields["params"] = params;
  append(log_, "analytics_event", fields);
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  nlohmann::ordered_json fields;
  fields["name"] = name;
  fields["value"] = value;
  append(log_, "analytics_user_property", fields);
}

}  // namespace plat
