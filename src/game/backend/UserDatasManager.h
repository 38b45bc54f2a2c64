#pragma once
// The user-data synchroniser: the player's progress lives in the local stores and is mirrored on
// the backend as thirteen categories (REQ_UserDatas_DataType).
//
//   apply  SetUserDatas writes the categories of a login, account or sign-in reply into the
//          local stores;
//   send   after a change a screen calls one of the Update_ senders, which rebuilds its categories
//          from the local stores and sends, in one Protocol_UserDatas request, only those whose
//          JSON text differs from the copy stored at the last send (the lists given to a sender
//          always go).
//
// The manager keeps nothing of its own: its memory is the stored copy of each category
// ("UserDatas_" + name in the local store), written when a request is queued.
//
// Applying is all or nothing: every record is read and checked before the first one is written,
// so a reply with an unknown category or a category that cannot be read changes no stored value
// (SetUserDatas throws UserDataError, naming the record).
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "protocol/DefineType.h"
#include "protocol/ProtocolRecords.h"

class LocalDataManager;
class GameLocalDataManager;

class UserDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class UserDatasManager : public eng::Component {
 public:
  static constexpr int kUpgradeCount = 15;
  static constexpr int kUserExpCount = 76;

  // ---- apply ---------------------------------------------------------------------------------
  // Applies each record by its category, in order; null does nothing. Throws UserDataError (and
  // changes nothing) when a record has an unknown category or a text its category cannot read.
  void SetUserDatas(const std::vector<UserDatas_JSON>* userDatas);
  void SetUserDatas(const std::vector<UserDatas_JSON>& userDatas) { SetUserDatas(&userDatas); }
  // The check alone: throws UserDataError for the first record that could not be applied.
  static void Validate(const std::vector<UserDatas_JSON>& userDatas);
  // An item-row list with every empty or null grade set to "0", as compact JSON. Throws
  // UserDataError when the text is not a list of rows.
  static std::string FixGrades(const std::string& json);

  // ---- send ----------------------------------------------------------------------------------
  void Update_Material(const std::string& json);
  void Update_UserUpgrade();
  void Update_Gift();
  void Update_Clan();
  void Update_ResultPanel();
  void Update_FreeGold();
  void Update_UserSelected();
  void Update_UserExp();
  void Update_Spinner(const std::string& json);
  void Update_ResultChest(const std::optional<std::string>& materialJSON, const std::optional<std::string>& spinnerJSON,
                          const std::optional<std::string>& auraJSON, const std::optional<std::string>& parts1JSON,
                          const std::optional<std::string>& parts2JSON, const std::optional<std::string>& parts3JSON);

  // The builders: each appends its category when its text differs from the stored copy.
  void AddList_Goods(std::vector<UserDatas_JSON>& list);
  void AddList_UserUpgrade(std::vector<UserDatas_JSON>& list);
  void AddList_UserExp(std::vector<UserDatas_JSON>& list);
  void AddList_Clan(std::vector<UserDatas_JSON>& list);
  void AddList_UserSelected(std::vector<UserDatas_JSON>& list);

  // The reply handler of every send.
  void Protocol_UserDatas_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);

  // The category texts as the builders make them (exposed for tests).
  std::string GoodsJSON();
  std::string UserUpgradeJSON();
  std::string UserExpJSON();
  std::string ClanJSON();
  std::string UserSelectedJSON();

  // How many requests this manager queued (tests and the console).
  int SentCount() const { return sent_; }

 private:
  void AddIfChanged(std::vector<UserDatas_JSON>& list, REQ_UserDatas_DataType key, const std::string& json);
  void Send(std::vector<UserDatas_JSON> list);
  // An update the backend refused (NotFindItem): the copies of the categories built from the
  // stores are forgotten, so the next update sends them again; reported once per category.
  void Refused(const std::vector<UserDatas_JSON>& sent);
  LocalDataManager* Local() const;
  GameLocalDataManager* GameLocal() const;

  int sent_ = 0;
  std::set<std::string> refusedReported_;
};
