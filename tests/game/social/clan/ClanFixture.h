/*
 * Clan requests cross a real HTTP boundary: the game's network queue sends them to a server
 * thread, and an interceptor there may delay them, answer them from the test or pass them on to
 * the backend. The test thread drives the game frame by frame, so a reply takes effect only while
 * frames run. A test boots through StartToMenu, opens the tab, taps or types, then calls Settle
 * before it checks local data, widgets or the log of received requests. Hold and Answer are the
 * two controls shared between the threads.
 */
#pragma once
// The whole game in this process, started to the main menu against the local backend (in this
// process too), with the clan sub-tab of the social tab reached through the bottom bar and
// pressed through the scripted input layer. A test may answer chosen clan requests itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BackendServer.h"
#include "LocalBackend.h"
#include "engine/input/ScriptedInput.h"
#include "engine/json/Record.h"
#include "engine/ui/Widgets.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/startup/StartupFixture.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/NetworkManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/menu/BackButtonManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuCounters.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/UIPopUpManager.h"
#include "game/social/Main_Social.h"
#include "game/social/clan/ClanPanels.h"
#include "protocol/ProtocolUtil.h"
#include "support/ServerStops.h"

namespace clan_test {

using RC = DefineType::ResponseCode;
using CT = Tovix::REQ_Clan_CallType;

// A clan request as the backend received it.
struct ClanCall {
  std::string type;  // the call type's name
  // -1 in a create request sent by a player without a clan.
  int clanID = 0;
  // The payload as sent, itself JSON text: a create of Lions carries ["Lions"], an expulsion a
  // bare user ID.
  std::string json;
};

class ClanRun : public startup_test::StartupRun {
 public:
  // The base goes first because the database path and the backend address both use its temporary
  // folder object. The address is set before StartToMenu boots the game.
  void SetUp() override {
    StartupRun::SetUp();
    localbackend::BackendConfig config;
    config.dbPath = (temp.folder() / "backend.db").string();
    config.errorLogPassword = eng::Settings::instance().get("save.password");
    backend_ = std::make_shared<localbackend::LocalBackend>(config);
    server_ = std::make_shared<localbackend::BackendServer>(*backend_, localbackend::ServerOptions{});
    server_->Start();
    temp.PointBackendAt(server_->port());
    backend_->SetInterceptor([this](const localbackend::ReceivedRequest& r) -> std::optional<localbackend::HttpAnswer> {
      if (r.kindName != "Clan_V2") return std::nullopt;
      ClanCall call = Read(r.record);
      std::function<std::optional<std::pair<RC, std::string>>(const ClanCall&)> answer;
      {
        // Copied under the lock and called outside it, so Answer can be called while a request is
        // held. A held request keeps the function that was set when it arrived.
        std::lock_guard<std::mutex> lock(mutex_);
        answer = answer_;
      }
      while (hold_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // The wait comes before this check, so requests left to the backend are held as well.
      // Requests of other kinds have already returned above and are not delayed.
      if (!answer) return std::nullopt;
      auto a = answer(call);
      if (!a) return std::nullopt;
      Protocol_Response_Root root;
      root.rCode = a->first;
      // The reply has two layers: the clan record becomes a JSON string inside the root, and the
      // root is then encrypted as a whole. Both layers write enums as numbers.
      root.JSONProtocol =
          eng::json::write(Tovix::RES_Clan{eng::json::enumFromName<CT>(call.type).value_or(CT::Create), a->second},
                           eng::json::EnumStyle::Number);
      return localbackend::HttpAnswer{
          200, Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number))};
    });
  }
  // The hold is released first, since a handler spinning on it could not finish. The interceptor
  // captures this fixture, so it is removed before the members go.
  void TearDown() override {
    hold_ = false;
    backend_->SetInterceptor(nullptr);
    testsupport::ServerStops::Get().Stop(server_, {backend_});
    StartupRun::TearDown();
  }

  // The call type may be a name or a number; both end up as the name, so tests compare plain
  // strings.
  static ClanCall Read(const std::string& record) {
    auto j = eng::json::parse(record);
    ClanCall c;
    const auto& t = j["CallType"];
    c.type = t.is_string() ? t.get<std::string>() : eng::json::enumName(static_cast<CT>(t.get<int>()));
    c.clanID = j["ClanID"].get<int>();
    c.json = j["JSON"].get<std::string>();
    return c;
  }

  // Clan requests of these call types are answered with what `fn` returns (nullopt: the backend
  // answers as it would).
  void Answer(std::function<std::optional<std::pair<RC, std::string>>(const ClanCall&)> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(fn);
  }
  // Holds every clan reply until let go.
  void Hold(bool on) { hold_ = on; }

  // Parses the whole log again at each call, oldest request first, so back() is the latest.
  // Requests answered by the interceptor are in it too.
  std::vector<ClanCall> ClanCalls() const {
    std::vector<ClanCall> out;
    for (const auto& r : backend_->Received())
      if (r.kindName == "Clan_V2") out.push_back(Read(r.record));
    return out;
  }
  size_t CallsOf(const std::string& type) const {
    size_t n = 0;
    for (const auto& c : ClanCalls()) n += c.type == type;
    return n;
  }
  // Empties the log for requests of every kind, not just clan ones.
  void ClearCalls() { backend_->ClearReceived(); }

  // The condition is tested before the first frame, so one that already holds runs none. The limit
  // is real time, while each frame advances the game by 1/60 second; the short sleep lets the
  // server thread work.
  bool RunUntil(const std::function<bool()>& pred, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.RunFrames(1, 1.0 / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // An empty queue is not enough: a request may have left it and still be under way, so the
  // network flag and the current record are checked too.
  static bool Settled() {
    NetworkManager* n = GameStart::Instance() ? GameStart::Instance()->networkManager.get() : nullptr;
    return n && !n->IsNetwork && !n->CurrentRecord() && n->Queue().IsEmpty();
  }
  void Settle() {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(RunUntil([] { return Settled(); }));
    Frames(2);
  }
  // The start-up to the main menu with the login answered, the first start's popups closed.
  void StartToMenu() {
    Boot();
    ASSERT_TRUE(RunUntil([] { return Main::Instance() && Main::Instance()->Started() && Settled(); }));
    Frames(2);
    BackButtonManager* key = GamePlay::Instance() ? GamePlay::Instance()->backButtonManager.get() : nullptr;
    Main_Exit_Panel* exit = key ? key->main_Exit_Panel.get() : nullptr;
    // Back closes what is open until the exit question appears, which shows nothing else was left;
    // one more press closes that question. Ten presses bound the loop.
    for (int i = 0; i < 10; ++i) {
      eng::Input::Scripted().PressBack();
      Frames(3);
      if (exit && exit->gameObject()->activeSelf()) {
        eng::Input::Scripted().PressBack();
        Frames(3);
        break;
      }
    }
    Settle();
  }

  static LocalDataManager& Local() { return *GameStart::Instance()->localDataManager; }
  static Main_SocialClanNotJoining_Panel* NoClan() { return Main::Instance()->main_SocialClanNotJoining_Panel.get(); }
  static Main_SocialClanJoining_Panel* Members() { return Main::Instance()->main_SocialClanJoining_Panel.get(); }
  // A null root or an unknown path gives null, which Text and Shown accept, so lookups can be
  // nested.
  static eng::GameObject* At(eng::GameObject* root, const std::string& path) {
    eng::Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  static eng::GameObject* Social(const std::string& path) {
    return At(Main::Instance()->main_Bottom_Panel->main_Social->gameObject(), path);
  }
  static eng::GameObject* BarButton(int n) {
    return At(Main::Instance()->main_Bottom_Panel->gameObject(), "BottomButton_" + std::to_string(n));
  }
  template <class T>
  static T* Popup(UIPopUpManager::PopUpType type) {
    return dynamic_cast<T*>(Main::Instance()->uiPopUpManager->Cached(type));
  }
  static std::string Text(eng::GameObject* g) {
    auto* l = g ? g->GetComponent<eng::Label>() : nullptr;
    // A missing label reads "(none)", which keeps it apart from a label with empty text.
    return l ? l->text() : std::string("(none)");
  }
  // Counts hidden parents: an active object inside a closed panel is not shown.
  static bool Shown(eng::GameObject* g) { return g && g->activeInHierarchy(); }

  void Tap(eng::GameObject* g) {
    ASSERT_NE(g, nullptr);
    eng::Input::Scripted().Tap(g);
    Frames(2);
  }
  // Presses a field and types into it (replacing what it held).
  void TypeInto(eng::InputField* f, const std::string& text) {
    ASSERT_NE(f, nullptr);
    f->setText("");
    Tap(f->gameObject());
    ASSERT_TRUE(f->isFocused()) << f->gameObject()->name();
    eng::Input::Scripted().TypeText(text);
    Frames(2);
    // Return ends the entry, as a player does before pressing a button.
    eng::Input::Scripted().PressKey(eng::KeyCode::Return);
    Frames(3);
  }
  // The social tab's clan sub-tab, through the bottom bar.
  void OpenClanTab() {
    Tap(BarButton(3));
    Tap(Social("Button_Clan"));
    // Opening the tab can itself send member and note requests, so their replies are awaited here.
    Settle();
  }

 private:
  // Declared before the server, which is built on a reference to it and so must be destroyed
  // first.
  std::shared_ptr<localbackend::LocalBackend> backend_;
  std::shared_ptr<localbackend::BackendServer> server_;
  // Guards answer_ alone; hold_ is atomic.
  std::mutex mutex_;
  std::function<std::optional<std::pair<RC, std::string>>(const ClanCall&)> answer_;
  std::atomic<bool> hold_{false};
};

}  // namespace clan_test
