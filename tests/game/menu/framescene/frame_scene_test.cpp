#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/save/AtomicFile.h"
#include "game/app/AppPlatform.h"
#include "game/app/GameStart.h"
#include "game/app/startup/StartupFixture.h"
#include "game/backend/NetworkManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/menu/BackButtonManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/UIPopUpManager.h"

namespace {

using startup_test::StartupRun;

TEST_F(StartupRun, TheMenuFrameIsBuiltIntoTheRunningGame) {
  eng::Settings::instance().set("reachability.force", "offline");
  Boot();
  Frames(8);
  eng::Settings::instance().set("reachability.force", "");
  Main* main = Main::Instance();
  ASSERT_TRUE(main && main->Started());
  GameStart* root = GameStart::Instance();
  ASSERT_NE(PlatformServices::Current(), nullptr);

  // The back key: the battle root's manager, with nothing open it toggles the exit question.
  GamePlay* battle = GamePlay::Instance();
  ASSERT_TRUE(battle && battle->backButtonManager);
  BackButtonManager* key = battle->backButtonManager.get();
  ASSERT_TRUE(key->main_Exit_Panel);
  eng::Input::Scripted().PressBack();
  Frames(2);
  EXPECT_EQ(key->LastStep(), 52);
  EXPECT_TRUE(key->main_Exit_Panel->gameObject()->activeSelf());

  // A tab page open: the key closes it before the exit question.
  main->main_Bottom_Panel->Click_BottomButton_1();
  EXPECT_TRUE(main->main_Bottom_Panel->main_Shop_Panel->IsOpen());
  eng::Input::Scripted().PressBack();
  Frames(2);
  EXPECT_EQ(key->LastStep(), 25);
  EXPECT_FALSE(main->main_Bottom_Panel->main_Shop_Panel->IsOpen());

  // The system popups come from the popup pool with their own classes.
  EXPECT_NE(dynamic_cast<Main_ServerError_Kill*>(
                main->uiPopUpManager->Show(UIPopUpManager::PopUpType::Main_ServerError_Kill)),
            nullptr);
  EXPECT_NE(dynamic_cast<Main_LoginError*>(main->uiPopUpManager->Show(UIPopUpManager::PopUpType::Main_LoginError)),
            nullptr);

  // The transport's network-lost object is the network-error popup.
  ASSERT_TRUE(root->networkManager && root->networkManager->NetworkLost);
  EXPECT_NE(root->networkManager->NetworkLost->GetComponent<Main_NetworkError_Panel>(), nullptr);

  // The analytics start wrote to the event log in the data folder.
  auto log = eng::readWholeFile(temp.folder() / "events.jsonl");
  ASSERT_TRUE(log);
  EXPECT_NE(log->find("\"name\":\"login\""), std::string::npos);
  EXPECT_NE(log->find("\"Country\""), std::string::npos);
}

}  // namespace
