#pragma once
// The main-menu chest slots (`Main.mainMenuSlotManager`): up to five chests won in the present box
// wait here. The backend owns the list; every slot request answers with the whole list, which is
// stored as the user-data category "MainMenuSlot" and drawn into the five `MainChest_X` views.
// A slot the backend marks opened (State 5) is removed from the stored copy and shown on the
// chest-opening screen.
//
// Requests: register a chest (call type 0, [chest id, opening seconds]), start a slot's timer (1),
// open a slot whose time has run (2), open a slot for jewels (3); the last three name the slot by
// its position [Idx]. The backend sets the jewel balance in its replies; the client never deducts.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/chests/slots/MainMenuSlotData.h"
#include "protocol/DefineType.h"
#include "protocol/ProtocolRecords.h"

class MainChest_X;

class MainMenuSlotManager : public eng::Component {
 public:
  std::vector<eng::Ref<MainChest_X>> MainChestList;
  std::string registerSlotID;

  // Sends one slot request (Protocol_MainMenuSlot.Request with the reply going to
  // Protocol_MainMenuSlot_Complete when unset).
  std::function<void(REQ_MainMenuSlot_CallType, const std::string& json)> send;

  // Stores a slot list under `category`: every entry gets its position as Idx and, for a list
  // from the backend, OpenTime = now + RemainSecond. A local re-store (fromBackend false) keeps
  // the OpenTime of each entry, so running timers are not restarted. Nothing for absent text.
  void SetUserDatas(const std::string& category, const std::string& json, bool fromBackend = true);
  // Redraws every view from the stored copy and opens a slot the backend marked opened.
  void SetMainMenuSlotItems();
  // Five or more slots are stored.
  bool IsMaxSlot();
  // A registration was sent and its reply has not come.
  bool RegistrationWaiting() const { return registrationsWaiting_ > 0; }

  void RegisterSlotItem(const std::string& chestId);
  void StartTimeSlotItem(const std::string& idx);
  void OpenSlotItem_Time(const std::string& idx);
  void OpenSlotItem_Jewel(const std::string& idx);
  void Protocol_MainMenuSlot_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
  // A slot reply whose request was queued before a restart: stored and drawn, no popup.
  void RestoredReply(DefineType::ResponseCode rCode, const std::string& rDataStr);

  // The stored list; nothing when none is stored. Throws when it does not read.
  static std::optional<MainMenuSlotData> Stored();

 private:
  void Send(REQ_MainMenuSlot_CallType type, const std::vector<std::string>& args);
  bool StoreReply(DefineType::ResponseCode rCode, const std::string& rDataStr, RES_MainMenuSlot& res);
  int registrationsWaiting_ = 0;
};
