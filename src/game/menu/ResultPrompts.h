#pragma once
// The three small panels of the menu root that belong to the end of a match: the rating prompt
// (`Main.result_Comment_1_Panel`), the store prompt (`Main.result_Comment_2_Panel`) and the
// nickname registration (`Main.result_SetNickName_Panel`).
//
// The rating prompt asks for 1 to 5 stars every tenth play until the player has rated once; 4 or
// 5 stars lead on to the store prompt, which offers the product's store page. The nickname panel
// sends a name of at most nine ASCII letters and digits for registration and, once the backend
// accepts it, stores exactly the name that was sent.
//
// Player preferences (ints, absent = 0): "SetComment_1" the rating given, "SetComment_2" 1 when
// the store page is not to be offered again, "IsButton_NickName" 1 once a nickname was registered
// here.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/backend/ProtocolRequests.h"
#include "game/seams/SeamRegistry.h"

namespace eng {
class PlayerPrefs;
}
class Result_Comment_2_Panel;

// Where the panels' inputs and outputs go. Unset links go through the root objects: the local
// store's preferences, play count and best score, the battle's score counter, the analytics
// manager, the store page address, the device identity and the backend request.
struct PromptLinks {
  std::function<eng::PlayerPrefs*()> prefs;
  std::function<int()> playCount;
  std::function<int()> bestScore;
  // The match's score counter (`GameScoreManager.currentScore`).
  std::function<int()> currentScore;
  std::function<void(const std::string&)> logEvent;
  // Opens `StaticSet.OpenURLStore`.
  std::function<void()> openStorePage;
  // `InstantDeviceID.SetNickName`.
  std::function<void(const std::string&)> setNickName;
  // `Tovix.Protocol_RegistNickName.Request`.
  std::function<void(ProtocolCallback, const std::string&)> registNickName;
  // A failure under the error title Result_SetNickName_Panel.
  std::function<void(const std::string&)> reportNickNameFailure;

  eng::PlayerPrefs* Prefs() const;
  int GetPref(const std::string& key) const;
  void SetPref(const std::string& key, int value) const;
  int PlayCount() const;
  int BestScore() const;
  int CurrentScore() const;
  void LogEvent(const std::string& name) const;
  void OpenStorePage() const;
  void SetNickName(const std::string& name) const;
  void RegistNickName(ProtocolCallback done, const std::string& name) const;
  void ReportNickNameFailure(const std::string& message) const;
};
// The links of the running game: Seam<PromptLinks>() (one set per process; ResetSeams puts the defaults back).

class Result_Comment_1_Panel : public eng::Component {
 public:
  static constexpr const char* kRatedPref = "SetComment_1";

  std::vector<eng::Ref<eng::GameObject>> radioImgs;
  int rate = 5;
  // The store prompt; the menu root's when unset.
  eng::Ref<Result_Comment_2_Panel> storePrompt;

  // Shows the prompt when it is due, or hands on to the store prompt after a rating of 4 or 5.
  void Show();
  void Click_Rate_1() { Select(1); }
  void Click_Rate_2() { Select(2); }
  void Click_Rate_3() { Select(3); }
  void Click_Rate_4() { Select(4); }
  void Click_Rate_5() { Select(5); }
  void Click_OK();
  void Hide() { gameObject()->SetActive(false); }

 private:
  void Select(int n);
  Result_Comment_2_Panel* StorePrompt() const;
};

class Result_Comment_2_Panel : public eng::Component {
 public:
  static constexpr const char* kDonePref = "SetComment_2";

  // Shown when forced, or at every tenth play until the store page was offered for good.
  void Show(bool isForce);
  // "Not again".
  void ClickButton_1();
  // "Later".
  void ClickButton_2() { Hide(); }
  // "Rate now": the store page, and not again.
  void ClickButton_3();
  void Hide() { gameObject()->SetActive(false); }
};

class Result_SetNickName_Panel : public eng::Component {
 public:
  static constexpr const char* kRegisteredPref = "IsButton_NickName";
  static constexpr int kMaxUnits = 9;

  eng::Ref<eng::InputField> inputField_SetNickName;

  void Show() { gameObject()->SetActive(true); }
  void Click_Cancel() { gameObject()->SetActive(false); }
  // Cuts the name to nine characters, empties the field at the first character that is not an
  // ASCII letter or digit, and sends what is left.
  void Click_OK();
  // True for a text of one ASCII letter or digit.
  static bool CheckEnglishNumber(const std::string& letter);
  // The reply to the registration of `sent`.
  void Protocol_RegistNickName_Complete(int rCode, const std::string& rDataStr, const std::string& sent);

  // The name of the registration waiting for its reply (empty when none).
  const std::string& PendingName() const { return pending_; }

 private:
  std::string Field() const;
  void SetField(const std::string& text);
  std::string pending_;
};

class Main;

// Builds the rating prompt, the store prompt, the nickname panel and the menu's pause panel
// (`Game_Pause`), all hidden, under the menu canvas; sets the menu root's references and lets the
// device back key reach the two prompts.
void BuildResultPrompts(Main& main, eng::GameObject* canvas);
