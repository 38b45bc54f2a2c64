#pragma once
// How the backend client reports its failures, and the redaction of request texts before they
// reach a log line or a report.
//
// The queue and the transport report through a BackendReporter; the start-up connects it to the
// client error log (ZarqErrorManager.SendLog) and tests connect a recorder.
#include <functional>
#include <string>
#include <vector>

// The error titles the backend client reports under (the error log's titles of the same names).
enum class BackendErrorTitle { NetworkManager, SaveFileStore };

using BackendReporter =
    std::function<void(BackendErrorTitle title, const std::string& message, const std::vector<std::string>& hints)>;

// The client error log (ZarqErrorManager.SendLog) as a reporter; without a reporter object the
// message is printed, redacted.
BackendReporter ErrorLogReporter();

// A JSON text with the values of identifying fields (device ids, session ids, purchase tokens)
// replaced by "<redacted>", also inside texts that hold JSON. Text that is not JSON gives a
// placeholder with its length, so nothing unread is ever passed on.
std::string RedactJsonText(const std::string& text);
