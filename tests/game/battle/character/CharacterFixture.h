/*
 * Builds the surroundings a character needs without a battle scene: stat rows, item rows, a player
 * profile and a context object. TestContext answers the characters' questions from plain maps and
 * fields that a test may change at run time, and it appends what the characters announce to
 * vectors and counters the test reads afterwards. The numbers here are inputs to the totals
 * expected in the tests, so changing a row or a level shifts those totals too. A test sets the
 * context up first, lets the code under test run, then inspects the records.
 */
#pragma once
// A game's surroundings for character tests: its own containers, balance rows, player profile and
// recorders for what the characters tell the battle, the leaderboard and the friend history.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/GameCharacter.h"

// The stat rows of the built-in balance set that the battle reads (0, 1, 2, 5, 7, 8, 9).
inline std::vector<GameBalanceData_Status> BuiltInStatusRows() {
  // The vector has 15 entries so that indices up to 9 are valid. Rows that are not set below keep
  // their default values.
  std::vector<GameBalanceData_Status> rows(15);
  auto set = [&](int i, float base, float gain) {
    rows[i].BaseStatus = base;
    rows[i].LvUpStatus = gain;
  };
  set(0, 10, 1);
  set(1, 100, 10);
  set(2, 5, 0.05f);
  set(5, 2, 0.5f);
  set(7, 0, 0.01f);
  set(8, 0, 0.01f);
  set(9, 0.5f, 0.02f);
  return rows;
}

// An item row with the given stats at level 1 and gains per level (stat number -> value).
inline GameBalanceData_Spinner ItemRow(const std::string& prefab, std::map<int, float> base,
                                       std::map<int, float> gain = {}) {
  // Both stat arrays get ten zeros before the maps are applied, so a stat left out of the map adds
  // nothing. Keys must lie between 0 and 9, because indexing does not grow the arrays.
  GameBalanceData_Spinner r;
  r.Spinner_PrefabName = prefab;
  r.Status.assign(10, 0.0f);
  r.Status_LvUp.assign(10, 0.0f);
  for (auto [k, v] : base) r.Status[k] = v;
  for (auto [k, v] : gain) r.Status_LvUp[k] = v;
  return r;
}

struct TestContext : CharacterContext {
  // The root comes first because the holders are created as its children and the balance manager
  // is a component on it.
  explicit TestContext(const std::string& name) {
    root = eng::GameObject::Create(name);
    characterPos = eng::GameObject::Create("CharacterPos", root);
    otherPlayerPos = eng::GameObject::Create("OtherPlayerPos", root);
    aiPlayerPos = eng::GameObject::Create("AIPlayerPos", root);
    characterDummy = eng::GameObject::Create("CharacterDummy", root);
    auraPartsDummy = eng::GameObject::Create("AuraPartsDummy", root);
    balance = root->AddComponent<GameBalanceManager>();
    balance->outGameUpgradeStatus = BuiltInStatusRows();
    // At spinner level 3 this row gives attack 2 + 2 x 0.4 = 2.8 and life 20 + 2 x 4 = 28, the
    // parts used in the own character's expected stats.
    rows["Spinner_80000"] = ItemRow("Skin_80000", {{0, 2}, {1, 20}, {2, 0.1f}, {5, 1}}, {{0, 0.4f}, {1, 4}});
    rows["Spinner_80003"] = ItemRow("Skin_80003", {{0, 3}, {1, 30}});
    rows["Aura_10001"] = ItemRow("Aura_6001", {{1, 8}, {7, 0.02f}, {8, 0.06f}, {9, 0.03f}});
    rows["Aura_10004"] = ItemRow("Aura_6004", {{1, 8}});
    texts["PingLimit"] = "300";
    localized["UserJoinRoom"] = "{0} joined the battle!";
  }

  // The answer depends on ownership alone, so a test steers the teams by changing ownTeam or
  // guessTeam before it creates a character.
  RoomTypes::Team WhereMyTeam(GameCharacter& gc) override { return gc.IsMine() ? ownTeam : guessTeam; }
  // Records the name and moves nothing, so a test can tell that placement was requested without a
  // map.
  void SetMyPosition(GameCharacter& gc) override { placed.push_back(gc.gameObject()->name()); }
  void SetBattleCameraSize(float s) override { cameraSize = s; }
  void RefreshPlayerCount() override { ++playerCountRefreshes; }
  void AddFriendHistory(const std::string& n, const std::string& l, const std::string& c) override {
    friends.push_back(n + "/" + l + "/" + c);
  }

  RoomTypes::RoomType JoinRoomType() override { return roomType; }
  eng::GameObject* CharacterPos() override { return characterPos; }
  eng::GameObject* OtherPlayerPos() override { return otherPlayerPos; }
  eng::GameObject* AIPlayerPos() override { return aiPlayerPos; }
  eng::GameObject* CharacterDummy() override { return characterDummy; }
  eng::GameObject* AuraPartsDummy() override { return auraPartsDummy; }
  void RegisterCollider(eng::SphereCollider* c) override { colliders.push_back(c); }
  void SetMatchLadderScore(int s) override { matchLadderScore = s; }
  void ShowBattleMessage(const std::string& t) override { messages.push_back(t); }
  void SetRankText(const std::string& n, const std::string& s) override { rankTexts.push_back(n + ":" + s); }
  // The actor number and ">" in front keep a text meant for one actor apart from the entries of
  // SetRankText in the same list.
  void SetRankTextFor(int actor, const std::string& n, const std::string& s) override {
    rankTexts.push_back(std::to_string(actor) + ">" + n + ":" + s);
  }
  void RefreshTeamStarTotals() override { ++teamStarRefreshes; }
  GameBalanceManager* Balance() override { return balance; }
  std::optional<std::string> BalanceText(const std::string& key) override {
    auto it = texts.find(key);
    return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  // An unknown id throws, while BalanceText and Localize answer an unknown key with nullopt. The
  // row is returned by value, so a caller's changes do not reach the map.
  GameBalanceData_Spinner SpinnerRow(const std::string& id) override {
    auto it = rows.find(id);
    if (it == rows.end()) throw BalanceDataError("item row " + id + " is missing");
    return it->second;
  }
  std::optional<std::string> Localize(const std::string& key) override {
    auto it = localized.find(key);
    return it == localized.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  MyCharacterProfile ReadMyProfile() override { return profile; }
  void Report(const std::string& m) override { reports.push_back(m); }
  void Warn(const std::string& m) override { warnings.push_back(m); }

  // Matches any part of a warning, so a test does not depend on its full wording.
  bool warned(const std::string& part) const {
    for (const auto& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  RoomTypes::RoomType roomType = RoomTypes::RoomType::FFA;
  RoomTypes::Team ownTeam = RoomTypes::Team::Red;
  RoomTypes::Team guessTeam = RoomTypes::Team::Blue;
  eng::GameObject* root;
  eng::GameObject* characterPos;
  eng::GameObject* otherPlayerPos;
  eng::GameObject* aiPlayerPos;
  eng::GameObject* characterDummy;
  eng::GameObject* auraPartsDummy;
  GameBalanceManager* balance;
  std::map<std::string, std::string> texts;
  std::map<std::string, std::string> localized;
  std::map<std::string, GameBalanceData_Spinner> rows;
  MyCharacterProfile profile;
  std::vector<std::string> messages, rankTexts, friends, reports, warnings, placed;
  std::vector<eng::SphereCollider*> colliders;
  // Starts at -1 so that a reported score of 0 can be told from no report; cameraSize uses the
  // same mark.
  int matchLadderScore = -1;
  float cameraSize = -1;
  int playerCountRefreshes = 0;
  int teamStarRefreshes = 0;
};

// A player profile: "Ann" of the clan "Owls", level 4, with the default spinner at level 3.
inline MyCharacterProfile AnnProfile() {
  MyCharacterProfile p;
  p.nickName = "Ann";
  p.clanName = "Owls";
  p.level = 4;
  p.ladderScore = 120;
  // All ten entries start at 1, then attack and gold are raised. The team battle test counts 3 + 6
  // x 1 = 9 for the character's level, so gold's 6 is not part of that sum.
  for (int i = 0; i < 10; ++i) p.upgradeLevels[i] = 1;
  p.upgradeLevels[0] = 3;  // attack
  p.upgradeLevels[3] = 6;  // gold
  p.spinner = {"Spinner_80000", 0};
  p.spinnerGrade = 0;
  p.spinnerLevel = 3;
  return p;
}
