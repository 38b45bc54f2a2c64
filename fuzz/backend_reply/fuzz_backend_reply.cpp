// Arbitrary reply bodies through the transport's reply path: deciphering, the reply envelope,
// dispatch by request name and the reply records the callbacks read. The first byte picks the
// request name and whether the rest is the body as received or the plain text to encipher (so
// the envelope reader is reached directly).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/save/PlayerPrefs.h"
#include "engine/save/SaveFile.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/NetworkManager.h"
#include "game/backend/ProtocolRequests.h"
#include "platform/http/FakeHttpClient.h"
#include "protocol/ProtocolUtil.h"

namespace {

template <class T>
void ReadReply(DefineType::ResponseCode, const std::string& text) {
  (void)eng::json::read<T>(text);  // a throw here is caught and reported by the dispatch
}

struct Rig {
  std::filesystem::path folder;
  std::unique_ptr<eng::PlayerPrefs> prefs;
  std::unique_ptr<eng::SaveFiles> files;
  std::unique_ptr<NetworkDataQueue> queue;
  plat::FakeHttpClient http;
  std::unique_ptr<NetworkManager> network;

  Rig() {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                     : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "fuzz-backend-reply-XXXXXX").string();
    folder = mkdtemp(tmpl.data());
    prefs = std::make_unique<eng::PlayerPrefs>(folder);
    files = std::make_unique<eng::SaveFiles>(folder);
    auto quiet = [](BackendErrorTitle, const std::string&, const std::vector<std::string>&) {};
    queue = std::make_unique<NetworkDataQueue>(*prefs, *files,
                                               eng::SaveSettings::Encrypted("fuzz-password-0123456", 1000), quiet);
    network = std::make_unique<NetworkManager>(http, *queue, NetworkManager::Options{"http://fuzz.invalid/", 1});
    network->Report = quiet;

    Tovix::Protocol_Login::Callback = ReadReply<Tovix::RES_Login>;
    Tovix::Protocol_Create::Callback = ReadReply<Tovix::RES_Create>;
    Tovix::Protocol_Clan::Callback = ReadReply<Tovix::RES_Clan>;
    Tovix::Protocol_Gift::Callback = ReadReply<Tovix::RES_Gift>;
    Protocol_GetRank::Callback = ReadReply<RES_GetRank>;
    Protocol_UserDatas::Callback = ReadReply<RES_UserDatas>;
    Protocol_GetVideoReward::Callback = ReadReply<RES_GetVideoReward>;
    Protocol_MainMenuSlot::Callback = ReadReply<RES_MainMenuSlot>;
    InstallGrantHandlers();  // Protocol_BuyJewel and the other grants, with no context
  }
  ~Rig() {
    network.reset();
    queue.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

const char* const kNames[] = {"Protocol_Login",          "Protocol_Create",
                              "Protocol_Clan",           "Protocol_Gift",
                              "Protocol_GetRank",        "Protocol_UserDatas",
                              "Protocol_GetVideoReward", "Protocol_MainMenuSlot",
                              "Protocol_BuyJewel",       "Protocol_PeriodInApp_GetJewel",
                              "Protocol_Unknown"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig* rig = new Rig();
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string name = kNames[(selector & 0x7F) % (sizeof kNames / sizeof kNames[0])];
  const std::string body = (selector & 0x80) ? Tovix::ProtocolUtil::EncryptString(rest) : rest;

  // A request in flight, as the transport has it when its reply arrives. (The queue stays empty,
  // so an accepted reply only rewrites the consumed head slot.)
  rig->network->IsNetwork = true;
  rig->network->Response_OK(name, body);
  // Whatever the reply was, the transport is no longer in flight and nothing was queued.
  if (rig->network->IsNetwork || !rig->queue->IsEmpty()) std::abort();
  return 0;
}
