/*
 * Checks the system popups by calling their button handlers directly: the network-error retry, the
 * log-out confirmation, the login error, the quit buttons and the optional update. Popups from the
 * pool get their real class through realPopUps before the first Show, while the others are added
 * as components to objects made here. Outside effects are caught at the edges, by a fake HTTP
 * client for requests and a counting quit action for the shell.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Settings.h"
#include "game/app/GameStart.h"
#include "game/backend/support/BackendRig.h"
#include "game/menu/backkey/MenuFrameFixture.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/shell/Shell.h"

namespace {

TEST_F(MenuFrameTest, TheNetworkErrorRetryRestartsTheQueueSend) {
  backendtest::DataFolder folder;
  plat::FakeHttpClient http;
  backendtest::ClientRig rig(folder.path(), http, "http://127.0.0.1:1/Tovix_Protocol.aspx");
  eng::GameObject* lost = eng::GameObject::Create("NetworkLost");
  lost->SetActive(false);
  auto* panel = lost->AddComponent<Main_NetworkError_Panel>();
  panel->networkManager = rig.network.get();
  // The queue and the popup point at each other: the network switches this object on when a send
  // fails, and the popup's button goes back to the network to send again.
  rig.network->NetworkLost = lost;

  Protocol_DailyReward::Request(nullptr);
  ASSERT_EQ(http.calls().size(), 1u);
  http.fail(0);
  // The failure reaches the popup within these frames, and the call count stays at 1 because
  // nothing is resent until the button is clicked.
  for (int i = 0; i < 3; ++i) rig.Frame();
  ASSERT_TRUE(lost->activeSelf());
  EXPECT_EQ(http.calls().size(), 1u);

  panel->Click_Button();
  EXPECT_FALSE(lost->activeSelf());
  ASSERT_EQ(http.calls().size(), 2u);
  // An equal body shows that the retry sends the queued request again instead of building a new
  // one.
  EXPECT_EQ(http.calls()[1]->request().body, http.calls()[0]->request().body);
}

TEST_F(MenuFrameTest, TheLogOutConfirmationRunsOnlyTheLatestCallback) {
  realPopUps["Main_LogOut"] = [](eng::GameObject* g) { g->AddComponent<Main_LogOut>(); };
  auto* popup = static_cast<Main_LogOut*>(popups->Show(UIPopUpManager::PopUpType::Main_LogOut));
  ASSERT_NE(popup, nullptr);
  popup->Click_OK();  // no callback set: it only hides
  EXPECT_FALSE(popup->IsOpen());

  int first = 0, second = 0;
  popups->Show(UIPopUpManager::PopUpType::Main_LogOut);
  popup->callBack = [&] { ++first; };
  // Show returns the same popup object, so a callback left from the first opening would otherwise
  // run on this OK; first staying 0 proves it was dropped.
  popups->Show(UIPopUpManager::PopUpType::Main_LogOut);  // a new opening clears the old callback
  popup->callBack = [&] { ++second; };
  popup->Click_OK();
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(MenuFrameTest, TheLoginErrorOpensTheSettingsPageAndShowsThePlatformsLoginButton) {
  realPopUps["Main_LoginError"] = [](eng::GameObject* g) { g->AddComponent<Main_LoginError>(); };
  SettingsLoginButtons b;
  std::vector<eng::GameObject*> all;
  // The order here must match the order of Case::after, since the final loop pairs the two by
  // index.
  for (auto** slot :
       {&b.button_GoogleLogin, &b.googleLogin, &b.googleLogout, &b.button_GameCenter, &b.gameCenterLogin}) {
    *slot = eng::GameObject::Create("button");
    all.push_back(*slot);
  }
  Seam<MenuLinks>().settingsLoginButtons = [&] { return b; };
  struct Case {
    const char* platform;
    std::vector<bool> after;  // google button, its login, its logout, game-center button, its login
  };
  for (const Case& c :
       {Case{"Android", {true, true, false, false, false}}, Case{"IPhonePlayer", {false, false, false, true, true}},
        Case{"WebGLPlayer", {false, false, false, false, false}}}) {
    SCOPED_TRACE(c.platform);
    // All five start off, so each one found on was switched on by this platform's OK and not by
    // the case before.
    for (auto* g : all) g->SetActive(false);
    pageLog.clear();
    auto* popup = static_cast<Main_LoginError*>(popups->Show(UIPopUpManager::PopUpType::Main_LoginError));
    // Set after Show and before the click, because OK picks the buttons by this name. An unlisted
    // platform such as WebGLPlayer gets none of them.
    popup->platformName = c.platform;
    popup->Click_OK();
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_TRUE(bar->main_Settings_Out_Panel->IsOpen());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->activeSelf(), c.after[i]) << i;
  }
}

TEST_F(MenuFrameTest, QuitAndStorePageButtons) {
  plat::Shell::Reset();
  int quits = 0;
  // Replaces the real quit with a counter. The action is held by the shell itself and captures a
  // local, hence the Reset at the end of the test.
  plat::Shell::SetQuitAction([&] { ++quits; });
  eng::GameObject* exitObj = backKey->main_Exit_Panel->gameObject();
  backKey->main_Exit_Panel->Click_Exit();
  exitObj->AddComponent<Main_BanUser>()->Click_OK();
  EXPECT_EQ(quits, 2);

  // The optional update: OK and No both close the offer and its check object and go on; OK also
  // opens the store page (no root here: no address to open).
  eng::GameObject* offer = eng::GameObject::Create("NewUpdateAvailable");
  auto* panel = offer->AddComponent<Main_NewUpdateAvailable_Panel>();
  panel->VersionCheck = eng::GameObject::Create("VersionCheck");
  int next = 0;
  // Runs for either answer, so the count goes to 1 after No and to 2 after OK.
  panel->NextStep = [&] { ++next; };
  panel->Click_No();
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_FALSE(panel->VersionCheck->activeSelf());
  EXPECT_EQ(next, 1);
  offer->SetActive(true);
  panel->Click_OK();
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_EQ(next, 2);
  plat::Shell::Reset();
}

}  // namespace
