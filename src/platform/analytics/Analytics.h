#pragma once
// The analytics service as the game uses it: named events with optional parameters (text or
// 64-bit integer values), user properties, and the service's predefined login, view-item and
// post-score events. The local stand-in writes every call as one line of the event log.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace plat {

class EventLog;

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t> value;

  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v ? v : "")) {}
  AnalyticsParameter(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
};

// Raised by a service that could not record a call.
class AnalyticsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AnalyticsService {
 public:
  // The service's predefined names.
  static constexpr const char* kEventLogin = "login";
  static constexpr const char* kEventViewItem = "view_item";
  static constexpr const char* kEventPostScore = "post_score";
  static constexpr const char* kParameterItemCategory = "item_category";
  static constexpr const char* kParameterItemName = "item_name";
  static constexpr const char* kParameterScore = "score";

  virtual ~AnalyticsService() = default;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

// Writes {"type":"analytics_event","name":...,"params":{...}} and
// {"type":"analytics_user_property","name":...,"value":...}; throws AnalyticsError when the log
// cannot be written.
class LocalAnalytics : public AnalyticsService {
 public:
  explicit LocalAnalytics(EventLog& log) : log_(log) {}
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

 private:
  EventLog& log_;
};

}  // namespace plat
