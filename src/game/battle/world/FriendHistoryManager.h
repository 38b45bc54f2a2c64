#pragma once
// The other human players met in the current match (`GamePlay.friendHistoryManager`), kept so that
// the player can send them a friend request afterwards. The match start clears the list, every
// player character's creation adds the players present, and game over merges the list into the
// stored history "FriendHistoryData" (the 100 most recently added players, oldest first). The list
// stays until the next match start, for the after-match popup.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "protocol/ProtocolRecords.h"

class FriendHistoryManager : public eng::Component {
 public:
  static constexpr size_t kMaxStored = 100;

  // The players of the current match, in the order they were met, one per nickname.
  std::vector<Tovix::RES_Friend_RequestData> friendRequestData;

  // Clears the match's list.
  void ResetData();
  // Adds a player met (nickname, rank level as decimal text, clan name) unless the list has that
  // nickname already; the entry carries the local time of the meeting in ticks.
  void AddData(const std::string& nickName, const std::string& level, const std::string& clanName);
  // Merges the match's list into the stored history: new nicknames at the end, players already
  // stored kept where they are, then the oldest dropped down to 100 (at most 100 in one save).
  void SaveData();

  // The merge of SaveData on a stored history: the history after the save.
  static std::vector<Tovix::RES_Friend_RequestData> Merge(std::vector<Tovix::RES_Friend_RequestData> stored,
                                                          const std::vector<Tovix::RES_Friend_RequestData>& met);
};
