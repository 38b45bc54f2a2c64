/*
 * Keeps the record of opened addresses and quit requests in file-level variables shared by all
 * callers, so what one test sets stays until Reset. The log pointer is borrowed: it must outlive
 * its use here or be set back to null.
 */
#include "platform/shell/Shell.h"

#include "engine/core/Engine.h"
#include "platform/analytics/EventLog.h"

namespace plat {

namespace {
EventLog* g_log = nullptr;
std::string g_lastUrl;
int g_opened = 0;
int g_quits = 0;
std::function<void()> g_quit;
}  // namespace

void Shell::OpenURL(const std::string& url) {
  g_lastUrl = url;
  ++g_opened;
  if (g_log) g_log->Append("open_url", {{"url", url}});
}

void Shell::Quit() {
  ++g_quits;
  // A set action replaces the engine's stop entirely. With neither an action nor a current engine,
  // the request is only counted.
  if (g_quit) {
    g_quit();
    return;
  }
  if (eng::Engine* e = eng::Engine::tryCurrent()) e->RequestQuit();
}

void Shell::SetEventLog(EventLog* log) { g_log = log; }
const std::string& Shell::LastOpenedURL() { return g_lastUrl; }
int Shell::OpenedCount() { return g_opened; }
int Shell::QuitCount() { return g_quits; }
void Shell::SetQuitAction(std::function<void()> quit) { g_quit = std::move(quit); }

void Shell::Reset() {
  g_log = nullptr;
  g_lastUrl.clear();
  g_opened = 0;
  g_quits = 0;
  g_quit = nullptr;
}

}  // namespace plat
