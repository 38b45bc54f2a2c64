#include "game/battle/character/CharacterContext.h"

#include <cstdio>

#include "engine/json/Record.h"
#include "engine/text/Number.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/backend/ProtocolRecords.h"
#include "game/backend/ZarqErrorManager.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/BattleMessages.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/battle/world/GamePlayRank.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/InGameUI.h"
#include "realtime/RoomClient.h"

namespace {
GamePlay* battle() { return GamePlay::Instance(); }
GameStart* app() { return GameStart::Instance(); }
}  // namespace

bool CharacterContext::IsConnected() const { return room && room->isConnected(); }
int CharacterContext::PingMs() const { return room ? room->pingMs() : 0; }

RoomTypes::RoomType CharacterContext::JoinRoomType() { return Links().JoinRoomType(); }

RoomTypes::Team CharacterContext::WhereMyTeam(GameCharacter& gc) {
  return whereMyTeam ? whereMyTeam(gc) : RoomTypes::Team::None;
}
void CharacterContext::SetMyPosition(GameCharacter& gc) {
  if (setMyPosition) setMyPosition(gc);
}
void CharacterContext::RefreshPlayerCount() {
  if (refreshPlayerCount) refreshPlayerCount();
}
void CharacterContext::SetBattleCameraSize(float orthographicSize) {
  if (setBattleCameraSize) setBattleCameraSize(orthographicSize);
}
void CharacterContext::AddFriendHistory(const std::string& nickName, const std::string& level,
                                        const std::string& clanName) {
  if (addFriendHistory) addFriendHistory(nickName, level, clanName);
}

eng::GameObject* CharacterContext::CharacterPos() {
  return battle() ? battle()->CharacterPos.get() : nullptr;
}
eng::GameObject* CharacterContext::OtherPlayerPos() {
  return battle() ? battle()->OtherPlayerPos.get() : nullptr;
}
eng::GameObject* CharacterContext::AIPlayerPos() { return battle() ? battle()->AIPlayerPos.get() : nullptr; }
eng::GameObject* CharacterContext::CharacterDummy() {
  return battle() ? battle()->CharacterDummy.get() : nullptr;
}
eng::GameObject* CharacterContext::AuraPartsDummy() {
  return battle() ? battle()->AuraPartsDummy.get() : nullptr;
}

void CharacterContext::RegisterCollider(eng::SphereCollider* collider) {
  if (battle() && battle()->gamePlayManager)
    battle()->gamePlayManager->gameCharacterPoolList.emplace_back(collider);
}

void CharacterContext::SetMatchLadderScore(int ladderScore) {
  if (battle() && battle()->gameScoreManager) battle()->gameScoreManager->LadderScore = ladderScore;
}

void CharacterContext::ShowBattleMessage(const std::string& text) {
  if (battle() && battle()->inGameMsg) battle()->inGameMsg->Show(text);
}

void CharacterContext::SetRankText(const std::string& name, const std::string& score) {
  if (battle() && battle()->gamePlayRank) battle()->gamePlayRank->SetText(name, score);
}

void CharacterContext::SetRankTextFor(int actor, const std::string& name, const std::string& score) {
  if (battle() && battle()->gamePlayRank) battle()->gamePlayRank->SetText(actor, name, score);
}

void CharacterContext::RefreshTeamStarTotals() {
  if (battle() && battle()->inGameUI_TeamBattle) battle()->inGameUI_TeamBattle->SetTeamStarPoint();
}

GameBalanceManager* CharacterContext::Balance() { return app() ? app()->gameBalanceManager.get() : nullptr; }

std::optional<std::string> CharacterContext::BalanceText(const std::string& key) {
  if (!app() || !app()->balanceDataManager) return std::nullopt;
  return app()->balanceDataManager->GetData(key);
}

GameBalanceData_Spinner CharacterContext::SpinnerRow(const std::string& id) {
  GameBalanceManager* balance = Balance();
  if (!balance) throw BalanceDataError("no balance cache for the item row " + id);
  return balance->GetData_Spinner(id);
}

std::optional<std::string> CharacterContext::Localize(const std::string& key) {
  auto item = Links().Localize(key);
  if (!item) return std::nullopt;
  return item->Localization_Data;
}

int OwnedItemLevel(const std::optional<std::string>& categoryJson, const LocalData_SelectdSpinner& equipped) {
  if (!categoryJson) return 1;
  try {
    auto items = eng::json::read<std::vector<RES_UserDatas_CharacterA>>(*categoryJson);
    const std::string grade = std::to_string(equipped.grade);
    for (const auto& item : items) {
      if (item.Datas.size() < 4 || item.Datas[0] != equipped.ID || item.Datas[1] != grade) continue;
      auto level = eng::text::ParseInt32(item.Datas[3]);
      return level ? *level : 1;
    }
  } catch (const std::exception&) {
  }
  return 1;
}

MyCharacterProfile CharacterContext::ReadMyProfile() {
  MyCharacterProfile p;
  GameStart* root = app();
  if (!root) return p;
  if (root->instantDeviceID) p.nickName = root->instantDeviceID->GetNickName();
  if (LocalDataManager* local = root->localDataManager.get()) {
    p.clanName = local->GetClanName();
    p.level = local->GetLevel();
    p.ladderScore = local->GetLadderScore();
    p.spinner = local->GetSelectdSpinner();
    p.aura = local->GetSelectdCharacter();
    p.spinnerGrade = p.spinner.grade;
    p.spinnerLevel = OwnedItemLevel(local->GetUserDatas(REQ_UserDatas_DataType::Character_A), p.spinner);
    p.auraLevel = OwnedItemLevel(local->GetUserDatas(REQ_UserDatas_DataType::Character_B), p.aura);
  }
  if (GameLocalDataManager* game = root->gameLocalDataManager.get())
    for (int i = 0; i < 10; ++i) p.upgradeLevels[i] = game->GetUpgradeLevel(i);
  return p;
}

void CharacterContext::Report(const std::string& message) {
  ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::GameCharacter, message);
}

void CharacterContext::Warn(const std::string& line) {
  std::fprintf(stderr, "[character] %s\n", line.c_str());
}

CharacterContext& DefaultCharacterContext() {
  static CharacterContext context;
  return context;
}
