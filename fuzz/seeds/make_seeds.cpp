// Writes the seed corpora of the fuzz targets into fuzz/<target>/corpus/:
//  - backend_reply: real replies of the local backend to one request of each class the target
//    dispatches, as received (enciphered) and as plain envelopes;
//  - realtime_decoder: one encoded message of each kind, and a few conversations of several
//    connections in the target's framing ([connection][u16 length][packet]...);
//  - cipher: enciphered texts and frames under the target's keys, and Base64 texts.
// Run from anywhere: make_seeds <source folder>. The files are checked in; run it again when a
// format changes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "LocalBackend.h"
#include "engine/json/Record.h"
#include "protocol/NetworkData.h"
#include "protocol/ProtocolRecords.h"
#include "protocol/ProtocolUtil.h"
#include "protocol/XTea.h"
#include "realtime/Protocol.h"

namespace fs = std::filesystem;
using P = DefineType::Protocol;

namespace {

// Counts calls to WriteSeed, which is the figure main prints at the end; a name written twice adds
// two.
size_t g_written = 0;

// Creates the folder first because main deletes the corpora before refilling them. An existing
// file of the same name is replaced, so names must differ within a folder. Binary mode keeps
// newline bytes in the enciphered data from being translated on platforms that do so.
void WriteSeed(const fs::path& dir, const std::string& name, const std::string& bytes) {
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
  ++g_written;
}

// The string serves as a byte container here: it is built from the iterators, so zero bytes inside
// the packet are kept.
std::string Bytes(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// ---- backend_reply --------------------------------------------------------------------------

// The target's request names, in its order: the selector's low bits index this list.
const char* const kReplyNames[] = {"Protocol_Login",          "Protocol_Create",
                                   "Protocol_Clan",           "Protocol_Gift",
                                   "Protocol_GetRank",        "Protocol_UserDatas",
                                   "Protocol_GetVideoReward", "Protocol_MainMenuSlot",
                                   "Protocol_BuyJewel",       "Protocol_PeriodInApp_GetJewel"};

// Fills in the four fields the request records share, so R must have all of them. Taking the
// record by value lets callers pass a fresh temporary and go on to set the fields special to that
// request.
template <class R>
R Common(R r, int uid) {
  r.AppID = 47;
  r.DeviceID = "seed-device-0001";
  r.Platform = "Android";
  r.UniqueID = uid;
  return r;
}

// All calls go to one backend with an in-memory database, so their order matters: the device is
// created, then logged in, and the id from that login goes into the requests that follow.
void BackendReplies(const fs::path& dir) {
  localbackend::BackendConfig config;
  config.dbPath = ":memory:";
  config.errorLogPassword = "seed-password-twenty";
  // A constant clock gives the backend the same time on each run, so regenerated seeds do not
  // change merely because the day did.
  config.clock = [] { return 638400000000000000LL; };  // 2024-01-01
  localbackend::LocalBackend backend(config);
  // Wraps a record the way a client does: JSON inside the envelope's string field, then the whole
  // envelope enciphered. The backend is called directly, without HTTP.
  auto call = [&](P kind, const std::string& record) {
    Protocol_Request_Root root{kind, record};
    return backend.HandleProtocol(
        Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number)));
  };
  // Writes up to two seeds from one answer. The first byte is the target's selector: the low seven
  // bits pick the name and the high bit asks the target to encipher the rest. For "create_new",
  // index 1, the received form starts with 0x01 and the plain form with 0x81. A body that cannot
  // be deciphered leaves just the first seed.
  auto keep = [&](int nameIndex, const std::string& label, const localbackend::HttpAnswer& a) {
    const char selector = static_cast<char>(nameIndex);
    WriteSeed(dir, "reply_" + label, std::string(1, selector) + a.body);
    try {
      const std::string plain = Tovix::ProtocolUtil::DecryptString(a.body);
      WriteSeed(dir, "plain_" + label, std::string(1, static_cast<char>(nameIndex | 0x80)) + plain);
    } catch (const std::exception&) {
      // a refusal is plain text already
    }
  };
  auto w = [](const auto& r) { return eng::json::write(r, eng::json::EnumStyle::Number); };

  Tovix::REQ_Create create;
  create.DeviceID = "seed-device-0001";
  create.Type = "Guest";
  create.Platform = "Android";
  create.AppID = 47;
  keep(1, "create_new", call(P::Create_v1, w(create)));
  // The identical request again, now with a device id the backend has already been sent.
  keep(1, "create_again", call(P::Create_v1, w(create)));
  Tovix::REQ_Login login;
  login.DeviceID = create.DeviceID;
  login.Type = "Guest";
  login.Platform = "Android";
  login.AppID = 47;
  auto loggedIn = call(P::Login_v4, w(login));
  keep(0, "login", loggedIn);
  // Stays 0 if the login reply cannot be read; the later requests are then still sent, with that
  // id.
  int uid = 0;
  try {
    // Two layers to undo: the envelope is read first, then the login record held as JSON text in
    // its JSONProtocol field.
    auto reply = eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(loggedIn.body));
    uid = eng::json::read<Tovix::RES_Login>(reply.JSONProtocol).UserInfoData.UniqueID;
  } catch (const std::exception&) {
  }
  // Differs from the good login in the device id alone, so the two replies show the effect of that
  // field.
  Tovix::REQ_Login stranger = login;
  stranger.DeviceID = "seed-device-unknown";
  keep(0, "login_unknown", call(P::Login_v4, w(stranger)));

  keep(4, "rank", call(P::GetRank_v2, w(Common(REQ_GetRank{}, uid))));
  // The update goes before the select, so the select reaches a backend that has already been sent
  // data for this user.
  REQ_UserDatas update = Common(REQ_UserDatas{}, uid);
  update.CallType = REQ_UserDatas_CallType::Update;
  update.jsonDatas = std::vector<UserDatas_JSON>{{REQ_UserDatas_DataType::Goods, R"({"Coin":"1000","Jewel":"5"})"}};
  keep(5, "userdatas_update", call(P::UserDatas_V2, w(update)));
  REQ_UserDatas select = Common(REQ_UserDatas{}, uid);
  select.CallType = REQ_UserDatas_CallType::Select;
  keep(5, "userdatas_select", call(P::UserDatas_V2, w(select)));
  keep(3, "gift", call(P::Gift_v2, w(Common(Tovix::REQ_Gift{}, uid))));
  Tovix::REQ_Clan clan = Common(Tovix::REQ_Clan{}, uid);
  clan.CallType = Tovix::REQ_Clan_CallType::Create;
  clan.JSON = R"({"ClanName":"Seeds"})";
  keep(2, "clan_create", call(P::Clan_V2, w(clan)));
  // Reuses the record from the create call, JSON text included; just the call type changes.
  clan.CallType = Tovix::REQ_Clan_CallType::GetMember;
  keep(2, "clan_members", call(P::Clan_V2, w(clan)));
  keep(6, "video", call(P::GetVideoReward_v2, w(Common(REQ_GetVideoReward{}, uid))));
  REQ_MainMenuSlot slot = Common(REQ_MainMenuSlot{}, uid);
  keep(7, "slot", call(P::MainMenuSlot_v4, w(slot)));
  REQ_BuyJewel buy = Common(REQ_BuyJewel{}, uid);
  buy.Package = "com.tovix.grumbleball";
  buy.ProductID = "jewel_100";
  buy.Token = "not-a-receipt";
  keep(8, "buy", call(P::BuyJewel_v2, w(buy)));
  keep(9, "period", call(P::PeriodInApp_GetJewel, w(Common(REQ_PeriodInApp_GetJewel{}, uid))));
  // An envelope that fails, as a busy backend answers.
  Protocol_Response_Root fail;
  // Built by hand and passed through the backend's own Reply, so it is framed as a real answer
  // would be. It goes under index 0, the login name.
  fail.rCode = DefineType::ResponseCode::Fail;
  fail.Error = "busy";
  keep(0, "fail", localbackend::LocalBackend::Reply(fail));
}

// ---- realtime_decoder -------------------------------------------------------------------------

template <size_t I = 0>
void EveryKind(const fs::path& dir) {
  if constexpr (I < std::variant_size_v<rt::Message>) {
    rt::Message m{std::in_place_index<I>};
    // The lambda is compiled once for each alternative. Each requires test drops the assignment
    // for kinds without that field, so one list serves them all; a new field that must not keep
    // its default needs a line here.
    std::visit(
        [](auto& x) {
          // Plausible values where a default is out of range (ids and actors count from 1).
          if constexpr (requires { x.viewId; }) x.viewId = 1001;
          if constexpr (requires { x.actor; }) x.actor = 1;
          if constexpr (requires { x.yourActor; }) x.yourActor = 1;
          if constexpr (requires { x.masterActor; }) x.masterActor = 1;
          if constexpr (requires { x.newMaster; }) x.newMaster = 1;
          if constexpr (requires { x.sender; }) x.sender = 1;
          if constexpr (requires { x.owner; }) x.owner = 1;
          if constexpr (requires { x.templateName; }) x.templateName = "Spinner";
          if constexpr (requires { x.method; }) x.method = "Hello";
          if constexpr (requires { x.name; }) x.name = "room";
          if constexpr (requires { x.appId; }) x.appId = "test-app";
          if constexpr (requires { x.nickName; }) x.nickName = "seed";
          if constexpr (requires { x.userId; }) x.userId = "alice";
          if constexpr (requires { x.channel; }) x.channel = "clan";
          if constexpr (requires { x.requester; }) x.requester = 2;
          if constexpr (requires { x.player.actor; }) x.player.actor = 2;
          if constexpr (requires { x.object.viewId; }) {
            x.object.viewId = 1001;
            x.object.creator = 1;
            x.object.templateName = "Spinner";
          }
        },
        m);
    std::string why;
    // A kind that cannot be encoded is reported and skipped, and the others are still written.
    // Frame, in contrast, throws, since a conversation with a packet left out would be a different
    // one.
    if (auto b = rt::encode(m, &why)) WriteSeed(dir, std::string("kind_") + rt::kindName(rt::kindOf(m)), Bytes(*b));
    else std::fprintf(stderr, "make_seeds: no seed of %s: %s\n", rt::kindName(rt::kindOf(m)), why.c_str());
    EveryKind<I + 1>(dir);
  }
}

// Puts the target's three-byte header before a packet, length low byte first: 300 bytes give 0x2C
// 0x01. The length field holds at most 65535. The target maps the connection byte to 1 + byte % 3,
// so 0, 1 and 2 become its connections 1, 2 and 3.
std::string Frame(uint8_t conn, const rt::Message& m) {
  auto encoded = rt::encode(m);
  if (!encoded) throw std::runtime_error(std::string("cannot encode ") + rt::kindName(rt::kindOf(m)));
  std::string b = Bytes(*encoded);
  std::string out;
  out += static_cast<char>(conn);
  out += static_cast<char>(b.size() & 0xFF);
  out += static_cast<char>(b.size() >> 8);
  return out + b;
}

void RealtimeMessages(const fs::path& dir) {
  EveryKind(dir);
  rt::msg::Hello hello;
  hello.appId = "test-app";
  hello.appVersion = "1";
  hello.nickName = "a";
  rt::msg::CreateRoom create;
  create.name = "r";
  rt::msg::JoinRoom join;
  join.name = "r";
  rt::msg::Instantiate inst;
  inst.viewId = 1001;
  inst.templateName = "Spinner";
  rt::msg::Rpc rpc;
  rpc.viewId = 1001;
  rpc.method = "Hello";
  // Both players say hello before touching the room, and the join uses the name just created. The
  // Rpc follows the Instantiate because it addresses the same view id, 1001. The third connection
  // greets the server but enters no room.
  WriteSeed(dir, "talk_room",
            Frame(0, hello) + Frame(1, hello) + Frame(0, create) + Frame(1, join) + Frame(0, inst) + Frame(0, rpc) +
                Frame(1, rt::msg::LeaveRoom{}) + Frame(2, hello));
  rt::msg::ChatHello chat;
  chat.appId = "chat-app";
  chat.userId = "alice";
  rt::msg::Subscribe sub;
  sub.channels = {"clan"};
  rt::msg::Publish pub;
  pub.channel = "clan";
  // The first connection subscribes before it publishes to the same channel. The second then
  // greets with the same user id, so one id is claimed by two connections.
  WriteSeed(dir, "talk_chat", Frame(0, chat) + Frame(0, sub) + Frame(0, pub) + Frame(1, chat));
}

// ---- cipher -----------------------------------------------------------------------------------

void CipherTexts(const fs::path& dir) {
  for (uint8_t keyByte : {uint8_t{0}, uint8_t{1}, uint8_t{7}, uint8_t{200}}) {
    // Must match the key the cipher target builds from its first input byte, or the frames would
    // not decipher there. For key byte 7 the first word is 0x070E151C.
    Tovix::XTea tea(0x01020304u * keyByte, 0x9E3779B9u, keyByte, 0xDEADBEEFu ^ keyByte);
    const std::string k(1, static_cast<char>(keyByte));
    const std::string text = R"({"ProtocolType":32,"JSONProtocol":"{}"})";
    Tovix::Bytes plain(text.begin(), text.end());
    const Tovix::Bytes frame = tea.EncryptBinary(plain);
    // One frame in two forms, raw for the binary operations and Base64 for the text ones, each
    // behind its key byte.
    WriteSeed(dir, "frame_" + std::to_string(keyByte), k + std::string(frame.begin(), frame.end()));
    WriteSeed(dir, "base64_" + std::to_string(keyByte), k + Tovix::Base64Encode(frame));
  }
  // ProtocolUtil is not given the key byte, so the zero here just fills the position the target
  // strips off.
  WriteSeed(dir, "protocol_text", std::string(1, '\0') + Tovix::ProtocolUtil::EncryptString("{\"rCode\":0}"));
  // Valid Base64 that decodes to three zero bytes, tried under key byte 3.
  WriteSeed(dir, "empty_base64", std::string(1, '\3') + "AAAA");
}

}  // namespace

// Returns 2 for wrong usage and 1 when writing fails. The folder is not checked: a mistyped path
// gets a new fuzz tree of its own.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <source folder>\n");
    return 2;
  }
  const fs::path fuzz = fs::path(argv[1]) / "fuzz";
  try {
    // Clears all three corpora before writing, so seeds whose names are no longer produced do not
    // linger. A failure after this point leaves them incomplete.
    for (const char* target : {"backend_reply", "realtime_decoder", "cipher"}) fs::remove_all(fuzz / target / "corpus");
    BackendReplies(fuzz / "backend_reply" / "corpus");
    RealtimeMessages(fuzz / "realtime_decoder" / "corpus");
    CipherTexts(fuzz / "cipher" / "corpus");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_seeds: %s\n", e.what());
    return 1;
  }
  std::printf("make_seeds: %zu seeds written under %s\n", g_written, fuzz.c_str());
  return 0;
}
