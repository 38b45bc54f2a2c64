// User-data synchronisation and social sign-in against the local backend.
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "engine/core/Settings.h"
#include "engine/core/SignedToken.h"
#include "engine/save/SaveFile.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/SessionManager.h"
#include "game/app/TXSceneManager.h"
#include "game/backend/SocialSignIn.h"
#include "game/backend/UserDatasManager.h"
#include "game/menu/SystemPopups.h"
#include "platform/shell/Shell.h"
#include "protocol/ProtocolUtil.h"

using namespace logintest;
using RC = DefineType::ResponseCode;
using Key = REQ_UserDatas_DataType;
using PopUpType = UIPopUpManager::PopUpType;

namespace {

// The categories of the user-data updates the backend received, as (name, text) in order.
std::vector<std::vector<std::pair<std::string, std::string>>> Updates(const localbackend::LocalBackend& backend) {
  std::vector<std::vector<std::pair<std::string, std::string>>> out;
  for (const auto& r : backend.Received()) {
    if (r.kindName != "UserDatas_V2") continue;
    EXPECT_TRUE(r.kindWrittenAsName);
    auto j = eng::json::parse(r.record);
    std::vector<std::pair<std::string, std::string>> one;
    for (const auto& d : j["jsonDatas"])
      one.emplace_back(d["key"].get<std::string>(), d["dataJSON"].get<std::string>());
    out.push_back(std::move(one));
  }
  return out;
}

using Cats = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST_F(AccountTest, CoinsChangedLocallyAreSentOnceAsGoods) {
  Folder device;
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Settle());
  backend->ClearReceived();
  UserDatasManager& sync = *Root()->userDatasManager;

  Local().SetCoin(1234.5);
  Local().SetJewel(7);
  sync.Update_FreeGold();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Updates(*backend), (std::vector<Cats>{{{"Goods", "[\"1234.5\",\"7\"]"}}}));
  EXPECT_EQ(Local().GetUserDatas("Goods").value_or(""), "[\"1234.5\",\"7\"]");

  // Unchanged: no request at all, from this sender or another that sends Goods.
  const int sent = sync.SentCount();
  sync.Update_FreeGold();
  sync.Update_Gift();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(sync.SentCount(), sent);
  EXPECT_EQ(Updates(*backend).size(), 1u);

  // Senders with their rows: the given list always goes, the rest only when changed.
  backend->ClearReceived();
  Local().SetClanID(12);
  Local().SetClanName("Tops");
  sync.Update_Clan();
  sync.Update_Material("[]");
  sync.Update_UserSelected();
  ASSERT_TRUE(Settle());
  auto updates = Updates(*backend);
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_EQ(updates[0], (Cats{{"Clan", "[\"12\",\"Tops\"]"}}));
  EXPECT_EQ(updates[1], (Cats{{"Material", "[]"}}));
  ASSERT_EQ(updates[2].size(), 1u);
  EXPECT_EQ(updates[2][0].first, "UserSelected");
  EXPECT_EQ(
      updates[2][0].second,
      R"(["{\"ID\":\"Spinner_80000\",\"grade\":0}","{\"ID\":\"NoData\",\"grade\":0}","{\"ID\":\"NoData\",\"grade\":0}",)"
      R"("{\"ID\":\"NoData\",\"grade\":0}","{\"ID\":\"NoData\",\"grade\":0}"])");

  backend->ClearReceived();
  sync.Update_ResultChest(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  Root()->gameLocalDataManager->SetUpgradeLevel(3, 4);
  sync.Update_UserUpgrade();
  ASSERT_TRUE(Settle());
  updates = Updates(*backend);
  ASSERT_EQ(updates.size(), 1u);  // nothing had changed for the chest result
  ASSERT_EQ(updates[0].size(), 2u);
  EXPECT_EQ(updates[0][0].first, "UserUpgrade");
  EXPECT_EQ(updates[0][1].first, "UserExp");
  EXPECT_EQ(eng::json::parse(updates[0][1].second).size(), 76u);
  EXPECT_EQ(eng::json::parse(updates[0][0].second)[3], "4");
}

TEST_F(AccountTest, SessionFailReplyHidesTheOverlayAndAsksToLogInAgain) {
  Folder device;
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Settle());
  Intercept("UserDatas_V2", [] { return ReplyWith(RC::SessionFail, "{}"); });
  Root()->txSceneManager->SetLoadingView(true);
  Local().SetCoin(55);
  Root()->userDatasManager->Update_FreeGold();
  ASSERT_TRUE(RunUntil([this] { return PopUpOpen(PopUpType::Main_LoginError); }));
  EXPECT_FALSE(Root()->txSceneManager->LoadingViewShown());
  // The copy was stored when the request was queued: the same coins are not sent again.
  EXPECT_EQ(Local().GetUserDatas("Goods").value_or(""), "[\"55\",\"0\"]");
}

TEST_F(AccountTest, ServerCategoriesAreAppliedByTheirRules) {
  Folder device;
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  std::vector<std::string> exp(75, "1");
  exp[0] = "9";
  exp[5 + 10 * 6 + 9] = "3";  // grade 6, level 9
  std::vector<std::string> upgrades(20, "2");
  upgrades[14] = "8";
  const std::vector<UserDatas_JSON> datas = {
      {Key::Character_A, R"([{"Datas":["Spinner_80001","","1","2","Skin_80001","Icon_Skin_80001"]},)"
                         R"({"Datas":["Spinner_80002",null,"1","1","Skin_80002","Icon_Skin_80002"]},)"
                         R"({"Datas":["Spinner_80003","4","1","1","Skin_80003","Icon_Skin_80003"]}])"},
      {Key::UserExp, eng::json::write(exp, eng::json::EnumStyle::Number)},
      {Key::UserUpgrade, eng::json::write(upgrades, eng::json::EnumStyle::Number)},
      {Key::UserSelected, R"(["{\"ID\":\"Spinner_80003\",\"grade\":4}","{\"ID\":\"Aura_1\",\"grade\":1}",)"
                          R"("{\"ID\":\"Part_7\",\"grade\":2}"])"},
      {Key::Clan, R"(["31","Spinners"])"},
      {Key::Goods, R"(["1e+20","250"])"},
      {Key::Ticket, R"(not even JSON)"},
  };
  Local().SetKillCount(44);
  Root()->userDatasManager->SetUserDatas(datas);
  EXPECT_EQ(Local().GetUserDatas("Character_A").value_or(""),
            R"([{"Datas":["Spinner_80001","0","1","2","Skin_80001","Icon_Skin_80001"]},)"
            R"({"Datas":["Spinner_80002","0","1","1","Skin_80002","Icon_Skin_80002"]},)"
            R"({"Datas":["Spinner_80003","4","1","1","Skin_80003","Icon_Skin_80003"]}])");
  EXPECT_EQ(Local().GetLevel(), 9);
  EXPECT_EQ(Local().GetXP(), 1);
  EXPECT_EQ(Local().GetItemLevelUpCount(6, 9), 3);
  EXPECT_EQ(Local().GetKillCount(), 44);  // 75 entries: no kill count
  EXPECT_EQ(Root()->gameLocalDataManager->GetUpgradeLevel(14), 8);
  EXPECT_EQ(Root()->gameLocalDataManager->GetUpgradeLevel(0), 2);
  EXPECT_EQ(Local().GetSelectdSpinner(), (LocalData_SelectdSpinner{"Spinner_80003", 4}));
  EXPECT_EQ(Local().GetSelectdCharacter(), (LocalData_SelectdSpinner{"Aura_1", 1}));
  EXPECT_EQ(Local().GetSelectd_Parts_1(), (LocalData_SelectdSpinner{"Part_7", 2}));
  EXPECT_EQ(Local().GetSelectd_Parts_2().ID, "NoData");
  EXPECT_EQ(Local().GetClanID(), 31);
  EXPECT_EQ(Local().GetClanName(), "Spinners");
  EXPECT_EQ(Local().GetUserDatas("Clan").value_or(""), R"(["31","Spinners"])");
  EXPECT_EQ(Local().GetCoin(), 1e20);
  EXPECT_EQ(Local().GetJewel(), 250);
  // Goods, UserExp and UserUpgrade are not stored whole: the next send compares with the old copy.
  EXPECT_FALSE(Local().GetUserDatas("UserExp").has_value());

  // Five UserExp entries leave the counters alone; 76 set the kill count.
  Root()->userDatasManager->SetUserDatas(std::vector<UserDatas_JSON>{{Key::UserExp, R"(["2","3","4","5","6"])"}});
  EXPECT_EQ(Local().GetLevel(), 2);
  EXPECT_EQ(Local().GetChestOpenCount(), 6);
  EXPECT_EQ(Local().GetItemLevelUpCount(6, 9), 3);
  std::vector<std::string> full(76, "0");
  full[75] = "71";
  Root()->userDatasManager->SetUserDatas(
      std::vector<UserDatas_JSON>{{Key::UserExp, eng::json::write(full, eng::json::EnumStyle::Number)}});
  EXPECT_EQ(Local().GetKillCount(), 71);

  // A list with a row that is not an item row changes nothing at all.
  EXPECT_THROW(Root()->userDatasManager->SetUserDatas(
                   std::vector<UserDatas_JSON>{{Key::Goods, R"(["5","5"])"}, {Key::Parts_1, R"([{"Datas":"x"}])"}}),
               UserDataError);
  EXPECT_EQ(Local().GetJewel(), 250);
}

// A second device that signs in with the same platform account gets the first device's progress.
TEST_F(AccountTest, SecondDeviceAdoptsTheAccountThroughSocialSignIn) {
  Folder first;
  StartGame(first);
  ASSERT_TRUE(LoggedIn());
  const int uid = Root()->instantDeviceID->GetUniqueID();
  Local().SetCoin(777);
  Local().SetJewel(12);
  Root()->userDatasManager->Update_FreeGold();
  Root()->googleSignInManager->Service().Configure("player-1");
  Root()->googleSignInManager->Login();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Root()->googleSignInManager->IsLogin());
  // The session is the sign-in's token for the platform id, not the bare id.
  const std::string token = eng::SignToken(eng::Settings::instance().get("signin.secret"), "player-1");
  EXPECT_EQ(Root()->sessionManager->GetSessionID(), token);
  EXPECT_TRUE(StartupTrace::Has("social login: this account is now linked"));
  EXPECT_EQ(Local().GetCoin(), 777);  // nothing adopted: the progress stays
  StopGame();

  Folder second;
  StartGame(second);
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Settle());
  EXPECT_NE(Root()->instantDeviceID->GetUniqueID(), uid);
  EXPECT_NE(Local().GetCoin(), 777);
  Local().SetUserDatas("MainMenuSlot", R"({"ItemList":[{"Idx":0,"ID":"Chest_1"}]})");
  backend->ClearReceived();
  Root()->googleSignInManager->Service().Configure("player-1");
  Root()->googleSignInManager->Login();
  ASSERT_TRUE(LoggedIn(2));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"SocialLogin_v4", "Login_v4", "VersionCheck_v1"}));
  EXPECT_EQ(Local().GetCoin(), 777);
  EXPECT_EQ(Local().GetJewel(), 12);
  EXPECT_EQ(Root()->instantDeviceID->GetUniqueID(), uid);
  EXPECT_EQ(Local().GetUserDatas("MainMenuSlot").value_or(""), R"({"ItemList":[]})");
  EXPECT_EQ(Root()->sessionManager->GetSessionType(), "Google");
  // The adopted account's login carried the session.
  auto login = eng::json::read<Tovix::REQ_Login>(backend->Received().at(1).record);
  EXPECT_EQ(login.Type, "Google");
  EXPECT_EQ(login.ID, token);

  // A third device that only claims the platform id, or forges its code, is refused and takes
  // nothing: the owner's next request still goes through.
  auto socialLogin = [&](const std::string& id) {
    Tovix::REQ_SocialLogin claim;
    claim.ID = id;
    claim.Type = "Google";
    claim.DeviceID = "someone-else";
    claim.Platform = "Android";
    claim.AppID = 47;
    Protocol_Request_Root root{DefineType::Protocol::SocialLogin_v4,
                               eng::json::write(claim, eng::json::EnumStyle::Number)};
    auto answer = backend->HandleProtocol(
        Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number)));
    return eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(answer.body)).rCode;
  };
  EXPECT_EQ(socialLogin("player-1"), RC::LoginFail);
  EXPECT_EQ(socialLogin("player-1." + std::string(64, '0')), RC::LoginFail);
  EXPECT_EQ(socialLogin(eng::SignToken("a guessed secret", "player-1")), RC::LoginFail);
  backend->ClearReceived();
  Local().SetCoin(778);
  Root()->userDatasManager->Update_FreeGold();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Kinds(), std::vector<std::string>{"UserDatas_V2"});
  EXPECT_FALSE(PopUpOpen(PopUpType::Main_LoginError));  // the session still holds
  EXPECT_EQ(Root()->instantDeviceID->GetUniqueID(), uid);
}

TEST_F(AccountTest, SignInFailuresChangeNothingAndGameCenterLinksItsId) {
  Folder device;
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Settle());
  backend->ClearReceived();
  auto& google = *Root()->googleSignInManager;
  google.Service().SetNextResult(plat::SignInResult::Cancelled);
  google.Login();
  google.Service().SetHasLocalUser(false);
  google.Login();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(google.IsLogin());
  EXPECT_EQ(Root()->sessionManager->GetSessionType(), "Guest");
  EXPECT_TRUE(Kinds().empty());

  // A generated platform id is kept in the data folder and used again.
  auto& center = *Root()->gameCenterManager;
  EXPECT_FALSE(center.IsLogin());
  center.Login();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(center.IsLogin());
  const std::string id = Root()->sessionManager->GetSessionID();
  EXPECT_EQ(id.rfind("G:", 0), 0u);
  EXPECT_EQ(Root()->sessionManager->GetSessionType(), "GameCenter");
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"SocialLogin_v4"}));
  plat::PlatformSignIn again(plat::SignInService::GameCenter, device.path());
  std::string seen;
  again.Authenticate([&seen](bool, const std::string& userId) { seen = userId; });
  EXPECT_EQ(seen, id);
}

TEST_F(AccountTest, LogOutSendsWhatWaitsThenWipesEverything) {
  Folder device;
  StartGame(device);
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Settle());
  int quits = plat::Shell::QuitCount();
  backend->ClearReceived();
  Local().SetCoin(4242);
  Root()->userDatasManager->Update_FreeGold();
  Root()->googleSignInManager->LogOut();
  auto* confirm = dynamic_cast<Main_LogOut*>(PopUp(PopUpType::Main_LogOut));
  ASSERT_NE(confirm, nullptr);
  confirm->Click_OK();
  ASSERT_TRUE(RunUntil([&] { return plat::Shell::QuitCount() > quits; }));
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"UserDatas_V2"}));
  EXPECT_EQ(Local().storage().prefs().size(), 0u);
  // The player's save files are gone (the localisation set is not the player's).
  for (const char* file : {"LocalData_47.es", "SaveData_47.es", "GameSaveData_47.es", "x12iG.es"})
    EXPECT_FALSE(std::filesystem::exists(device.path() / file)) << file;
}

// The reply to a social login that was still waiting when the game stopped adopts the account in
// the next run.
TEST_F(AccountTest, SocialLoginRestoredAfterARestartStillAdoptsTheAccount) {
  Folder first;
  StartGame(first);
  ASSERT_TRUE(LoggedIn());
  Local().SetCoin(888);
  Root()->userDatasManager->Update_FreeGold();
  Root()->googleSignInManager->Service().Configure("player-2");
  Root()->googleSignInManager->Login();
  ASSERT_TRUE(Settle());
  const int uid = Root()->instantDeviceID->GetUniqueID();

  Folder second;
  StartGame(second);
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Settle());
  backend->FailNext(1);
  Root()->googleSignInManager->Service().Configure("player-2");
  Root()->googleSignInManager->Login();
  ASSERT_TRUE(RunUntil([this] { return Root()->networkManager->ContinueErrorCount() > 0; }));
  backend->ClearReceived();
  StartGame(second);
  ASSERT_TRUE(LoggedIn(2));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Kinds(),
            (std::vector<std::string>{"SocialLogin_v4", "Login_v4", "VersionCheck_v1", "Login_v4", "VersionCheck_v1"}));
  EXPECT_EQ(Local().GetCoin(), 888);
  EXPECT_EQ(Root()->instantDeviceID->GetUniqueID(), uid);
}
