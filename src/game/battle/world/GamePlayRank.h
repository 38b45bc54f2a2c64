#pragma once
// The live leaderboard of a match: a fixed number of rows (rank, name, star points) sorted by star
// points, plus the local player's own row. Every copy of the game in a room keeps its own; the
// copies stay alike through two remote calls that carry a player's name and score as text. The
// entries live in the row labels themselves: a row named "Blank" is empty.
//
// The leaderboard keeps at most as many entries as it has rows: after sorting, entries beyond the
// last row are not written back and are gone at the next update.
//
// On the room the leaderboard is the scene view `kViewId` of every copy. A row is about the
// character of that nickname, so it is taken only from that character's controller: the player
// for its own row, the master client for a bot's. Anything else is refused and logged by the
// match's network registry, and the rows stay as they were.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/net/RemoteCalls.h"

class TextLabel;

class GamePlayRank : public eng::Component {
 public:
  static constexpr const char* kBlank = "Blank";
  static constexpr const char* kSetTextCall = "PunRPC_SetText";
  static constexpr const char* kDeleteTextCall = "RPC_DeleteText";
  // The leaderboard's scene view on the room.
  static constexpr int kViewId = 5;

  struct DataRank {
    std::string Name;
    int Score = 0;
    bool operator==(const DataRank&) const = default;
  };
  enum class RpcTarget { Others, All, Player };

  std::vector<eng::Ref<TextLabel>> Names;
  std::vector<eng::Ref<TextLabel>> Ranks;
  std::vector<eng::Ref<TextLabel>> Score;
  eng::Ref<TextLabel> MyName;
  eng::Ref<TextLabel> MyRank;
  eng::Ref<TextLabel> MyScore;
  eng::Ref<TextLabel> KillMessage;
  eng::Subscription RPC_ShowKillMessageTimer;

  // The room link of this networked component. sendRpc delivers a call to the other copies, to
  // all copies (this one included) or to one player; isConnected tells whether the multiplayer
  // client is connected (the battle links when unset). With no sender the calls go over the
  // characters' room client to the scene view `kViewId`; outside a room a call to all copies is
  // applied here only and the others are dropped.
  std::function<bool()> isConnected;
  std::function<void(RpcTarget target, int player, const std::string& method, const std::vector<std::string>& args)>
      sendRpc;

  // Every row "Blank", rank i + 1, score "0"; own row empty; kill message hidden.
  void Reset();
  // While connected: applies the update here, then sends it to the other copies.
  void SetText(const std::string& name, const std::string& score);
  // Sends the update to one player only; nothing changes here.
  void SetText(int player, const std::string& name, const std::string& score);
  // Removes a player on every copy, this one included.
  void DeleteText(const std::string& name);

  // Remote-call handlers.
  void PunRPC_SetText(const std::string& name, const std::string& score);
  void RPC_DeleteText(const std::string& name);

  // The calls the leaderboard takes, each only from the controller of the character it names.
  static const CallTable<GamePlayRank>& Calls();
  // The actors whose calls count for rows named `name`: the controller of every character of the
  // match with that nickname.
  static std::vector<int> ControllersOf(const std::string& name);

  // For i from 0, for each j after i: exchange entries i and j when i's score is below j's.
  static void ExchangeSort(std::vector<DataRank>& entries);
  // The entries shown now, in row order.
  std::vector<DataRank> Entries() const;
  int RowCount() const;

 private:
  std::vector<DataRank> ReadRows() const;
  void WriteRows(const std::vector<DataRank>& entries);
  void EmptyRows();
  bool Connected() const;
  void Send(RpcTarget target, int player, const std::string& method, const std::vector<std::string>& args);
};
