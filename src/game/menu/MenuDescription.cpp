#include "game/menu/MenuDescription.h"

#include "engine/core/GameObject.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/Main_OutDiskSpace.h"
#include "game/app/StaticSet.h"
#include "game/app/TXSceneManager.h"
#include "game/menu/Main.h"

std::string DescribeMenu() {
  std::string out;
  GameStart* root = GameStart::Instance();
  if (root && root->checkDiskSpace && root->checkDiskSpace->activeSelf()) {
    auto* panel = root->checkDiskSpace->GetComponent<Main_OutDiskSpace>();
    out += "low-disk panel: " + (panel ? panel->Message : std::string()) + "\n";
    return out;
  }
  Main* main = Main::Instance();
  if (!main || !main->Started()) {
    out += "main menu: not up yet\n";
    return out;
  }
  out += "main menu:\n";
  if (main->Text_Stage) out += "  Text_Stage: " + main->Text_Stage->text() + "\n";
  if (main->Text_Version) out += "  Text_Version: " + main->Text_Version->text() + "\n";
  if (root && root->localDataManager) {
    LocalDataManager* local = root->localDataManager.get();
    out += "  coins: " + LocalizationDataManager::NumberToCommaNumber(local->GetCoin()) + "\n";
    out += "  jewels: " + LocalizationDataManager::NumberToCommaNumber(local->GetJewel()) + "\n";
    LocalData_SelectdSpinner equipped = local->GetSelectdSpinner();
    out += "  equipped spinner: " + equipped.ID + " (grade " + std::to_string(equipped.grade) + ")\n";
  }
  if (root && root->txSceneManager)
    out += std::string("  busy overlay: ") + (root->txSceneManager->LoadingViewShown() ? "shown" : "hidden") + "\n";
  return out;
}
