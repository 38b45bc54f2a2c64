#pragma once
// The main menu's side of starting a match: the game-mode display, the online/offline switch, the
// battle-mode popup with its create and join choices, the start popup with its quick-join and
// create-room buttons, the plain online and offline start buttons, and the small popups about
// rooms (room full, make-room information). Every start control ends in the same call: it sets
// the mode fields of Zarq_NetworkManager as far as it needs and calls
// GameStartManager.CallGameStart, which connects, finds or creates the room and starts the match.
//
// A start control is disabled from its click until its start call has been made (its button is
// not interactable and further clicks are ignored), so a second click during the map load or the
// invite wait cannot start a second match.
//
// The mode the player chose last (`LocalDataManager.LastGameMode`) decides what the controls
// start:
//   FFA_Type_1               free-for-all on FFAMap1 (map kind FFA)
//   TeamBattle10vs10_Type_1  10 vs 10 on Team10v10Map1 (map kind Team10vs10)
//   TeamBattle10vs10_Type_2  10 vs 10 on Team10v10Map2 (map kind Team10vs10)
// The battle-mode popup and the arrows of the mode display store it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/timing/Routine.h"
#include "game/app/LocalDataManager.h"
#include "game/battle/world/MapLoadPosition.h"
#include "game/menu/SocialLinks.h"
#include "game/menu/UIPopUpManager.h"
#include "game/seams/SeamRegistry.h"
#include "game/types/RoomTypes.h"
#include "game/types/UIPopUp.h"

namespace eng {
class Button;
class Label;
}  // namespace eng
class Zarq_NetworkManager;
class GameStartManager;
class Main;

// What the start controls ask of the game; the defaults go through the root objects.
class StartControlContext {
 public:
  virtual ~StartControlContext() = default;
  virtual Zarq_NetworkManager* Network();
  virtual GameStartManager* Starter();
  virtual MapLoadPosition* MapLoader();
  // `GameStartManager.CallGameStart`.
  virtual void CallGameStart();
  // `GameStartManager.CurrentGameStartType` is Online (read and written).
  virtual std::optional<bool> StartOnline();
  virtual void SetStartOnline(bool online);
  // `MapLoadPosition.MapLoad`, the map-load routine to wait for, `SetMapType_Team10vs10`.
  virtual void MapLoad(MapLoadPosition::MapType kind);
  virtual eng::RoutineHandle StartMapLoad(MapLoadPosition::MapType kind);
  virtual void SetMapType_Team10vs10(RoomTypes::MapType map);
  // `UIPopUpManager` hiding a popup of a type (the cached one).
  virtual void HidePopup(UIPopUpManager::PopUpType type);
  virtual LocalDataManager::LastGameMode LastMode();
  virtual void SetLastMode(LocalDataManager::LastGameMode mode);
  // `GameLocalDataManager.CurrentLevel` copied into `GamePlayManager.PlayLevel`.
  virtual void CopyPlayLevel();
  virtual void PlayClick();
  // `AnalyticsEventsManager.LogEvent_UI` with the category "Button".
  virtual void LogButton(const std::string& itemName);
  virtual void SetLoadingView(bool on);
  virtual UIPopUp* ShowPopup(UIPopUpManager::PopUpType type);
  virtual bool ChatCanChat();
  virtual void SendPrivateMessage(const std::string& nickName, int messageType, const std::string& message);
  virtual std::optional<std::string> FriendData();
  virtual std::optional<std::string> FriendCreateRoomInfo();
  virtual void SetFriendCreateRoomInfo(const std::string& json);
  virtual std::string NickName();
  virtual std::string UtcNowText();
  virtual std::optional<FriendJoinRow> LastJoinRoomItem();
  virtual void Report(const std::string& message);
};
// The context of the running game: Seam<StartControlContext>(); tests install their own (InstallSeam).

// A start control's guard: while it is held the control's button is not interactable.
class StartGuard {
 public:
  StartGuard() = default;
  StartGuard(bool* running, std::vector<eng::Ref<eng::Button>> buttons);
  StartGuard(StartGuard&& o) noexcept;
  StartGuard& operator=(StartGuard&&) = delete;
  ~StartGuard();

 private:
  bool* running_ = nullptr;
  std::vector<eng::Ref<eng::Button>> buttons_;
};

// The mode applied by a start routine from the stored last mode: the room type, the map and the
// map kind to load (nothing for an unknown value).
struct StoredMode {
  RoomTypes::RoomType roomType;
  RoomTypes::MapType mapType;
  MapLoadPosition::MapType mapKind;
};
std::optional<StoredMode> ModeOf(LocalDataManager::LastGameMode mode);
// The stored value for a pair, or nothing for a pair no control stores.
std::optional<LocalDataManager::LastGameMode> StoredModeFor(RoomTypes::RoomType roomType, RoomTypes::MapType mapType);

// ---- the mode display and the switch ----

class GameModeUI : public eng::Component {
 public:
  eng::Ref<eng::GameObject> FreeForAll;
  eng::Ref<eng::GameObject> TeamBattle;

  void Start() override;
  void SetMode();
  bool ModeSet() const { return modeSet_; }
  // The arrows switch between free-for-all and 10 vs 10 and store the choice.
  void Click_LefeButton();
  void Click_RightButton();

 private:
  bool modeSet_ = false;
};

class Button_OnOffLineMode : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Online;
  eng::Ref<eng::GameObject> Offline;
  eng::Ref<eng::GameObject> MultplayerOn;
  eng::Ref<eng::GameObject> MultplayerOff;

  void OnEnable() override { SetButton(); }
  void SetButton();
  void ClickButton();
};

// ---- the battle-mode popup ----

class Button_Battle : public eng::Component {
 public:
  void Click_Button();
};

class Main_BattleMode : public UIPopUp {
 public:
  static constexpr const char* kRoutine = "Click_Button_Coroutine";
  const char* PopUpClass() const override { return "Main_BattleMode"; }

  void Click_Create_FFA_();
  void Click_Create_TB10vs10_Type_1();
  void Click_Create_TB10vs10_Type_2();
  void Click_Join_FFA_();
  void Click_Join_TB10vs10_Type_1();
  void Click_Join_TB10vs10_Type_2();
  void CreateRoom(RoomTypes::RoomType roomType, RoomTypes::MapType mapType);
  void JoinRoom(RoomTypes::RoomType roomType, RoomTypes::MapType mapType);
  eng::Routine Click_Button_Coroutine(StartGuard guard);

  // The six choice buttons, disabled while a start runs.
  std::vector<eng::Ref<eng::Button>> buttons;
  bool Running() const { return running_; }

 private:
  bool Begin();
  bool running_ = false;
};

// ---- the start popup ----

class Button_Start : public eng::Component {
 public:
  static constexpr const char* kRoutine = "Click_Button_Coroutine";
  eng::Ref<eng::Label> Text_FreeForAll;
  eng::Ref<eng::Label> Text_TeamBattle_Type_A;
  eng::Ref<eng::Label> Text_TeamBattle_Type_B;
  eng::Ref<eng::Button> button;

  void Click_ShowPopup();
  // Quick join.
  void Click_Button();
  eng::Routine Click_Button_Coroutine(StartGuard guard);
  bool Running() const { return running_; }

 private:
  bool running_ = false;
};

class Button_Start_CreateRoom : public eng::Component {
 public:
  static constexpr const char* kRoutine = "Click_Button_Coroutine";
  static constexpr const char* kTimerRoutine = "GameStartTimer";
  static constexpr float kInviteWaitSeconds = 1.5f;
  eng::Ref<eng::Button> button;

  void Click_Button();
  eng::Routine Click_Button_Coroutine(StartGuard guard);
  eng::Routine GameStartTimer(float time, StartGuard guard);
  bool Running() const { return running_; }

 private:
  bool running_ = false;
};

class Main_GameStart : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_GameStart"; }
  eng::Ref<Button_Start> buttonStart;
  eng::Ref<Button_Start_CreateRoom> buttonStartCreateRoom;
  void Click_Create();
  void Click_Join();
};

// ---- the plain start buttons ----

class Button_Start_Online : public eng::Component {
 public:
  void Click_Button();
};

class Button_Start_Offline : public eng::Component {
 public:
  void Click_Button();
};

// ---- the room popups and the small widgets ----

// Opened after a failed join of a friend's room by name: the friend's invite is dropped and the
// friend row's join button switched off.
class Main_RoomLimits_Panel : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_RoomLimits_Panel"; }
  void Show() override;
};

class Main_InfoMakeRoom : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_InfoMakeRoom"; }
};

class Main_StartUser : public eng::Component {
 public:
  eng::Ref<eng::Label> name_1;
  eng::Ref<eng::Label> name_2;
  eng::Ref<eng::Label> name_3;
  eng::Ref<eng::Label> name_4;
  void SetNickName(const std::string& _name_1, const std::string& _name_2, const std::string& _name_3,
                   const std::string& _myName);
};

// Intended: no behaviour at its start or on any frame.
class Main_StartAction : public eng::Component {};

// A notice over the menu about a start that could not go on (the own room could not be made).
// It closes itself after a few seconds or when tapped.
class Main_StartNotice : public eng::Component {
 public:
  static constexpr const char* kCreateFailedText = "The room could not be created. Please try again.";
  static constexpr double kShowSeconds = 4.0;
  eng::Ref<eng::Label> text;

  void Show(const std::string& message);
  void Hide();
  // The menu's notice, when the menu has one.
  static void ShowText(const std::string& message);
  static Main_StartNotice* Current();
  const std::string& LastText() const { return last_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  std::string last_;
  eng::Subscription timer_;
  static inline eng::Ref<Main_StartNotice> current_;
};

// Builds the controls into the menu: the mode display, the switch and the plain start buttons on
// the main panel (Main.gameModeUI, Main.button_OnOffLineMode, Main.button_Start_Online), the
// battle button, the start-popup button, the notice, and the templates of the four popups
// ("Main_GameStart", "Main_RoomLimits_Panel", "Main_InfoMakeRoom", "Main_BattleMode").
void BuildStartControls(Main& main, eng::GameObject* canvas);
void RegisterStartPopupTemplates();
