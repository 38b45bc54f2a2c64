#pragma once
// Nickname entry. A player starts with a placeholder nickname ("Guest", or "User_" + the account's
// unique id after a name reset) and registers a real one with the backend (RegistNickName) in two
// places:
//   - the popup `Main_SetNickName`, which opens by itself once per installation after a login while
//     the name is a placeholder, and after the shop's name change. It sends the validated name:
//     the characters outside its set (ASCII letters and digits, "_", Hangul syllables) are dropped
//     and the first 9 kept; it sends when any remain, and its field shows what it sent. A success
//     stores the name, closes the popup and reconnects the chat under the new name. Closing the
//     popup (its Hide, also the back key's) submits what it holds.
//   - the settings page's field `InputField_SetNickName`, which sends its first 9 characters when
//     all of them are ASCII letters or digits and the name changed; otherwise it shows the current
//     name again.
// The name stored after a success is the one that was sent.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "protocol/DefineType.h"

namespace NickNameRules {
constexpr int kMaxLength = 9;
// The popup's name: the allowed characters of `input` in order, at most 9; empty when none.
std::string PopupName(const std::string& input);
// The settings field's name: the first 9 characters of `input` when every one of them is an ASCII
// letter or digit; empty otherwise.
std::string SettingsName(const std::string& input);
// The placeholders the popup opens for: "Guest" and "User_" + the own unique id.
bool IsPlaceholder(const std::string& nickName, int uniqueId);
}  // namespace NickNameRules

class Main_SetNickName : public eng::Component {
 public:
  static constexpr const char* kCheckPref = "CheckInputNickName";

  eng::Ref<eng::InputField> InputField_SetNickName;      // the popup's input
  eng::Ref<eng::InputField> InputField_SetNickName_Out;  // the settings page's input
  eng::Ref<eng::GameObject> Text_WarningPhrase;          // the name was refused
  eng::Ref<eng::GameObject> Text_DuplicateNickname;      // the name is taken

  // Opens the popup once per installation (the preference "CheckInputNickName").
  void CheckNickName();
  // Opens the popup while the nickname is a placeholder; otherwise nothing.
  void Show();
  void RefreshNickName();
  void Click_OK();
  // Closes the popup and submits what it holds.
  void Hide();
  void Protocol_RegistNickName_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
  bool IsOpen() const { return gameObject() && gameObject()->activeSelf(); }

 private:
  void Submit();
  std::string sent_;
};

// The settings page's nickname field, on the input's own object.
class InputField_SetNickName : public eng::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void EndEdit();
  void Protocol_RegistNickName_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
  static bool CheckEnglishNumber(const std::string& character);

 private:
  eng::InputField* field();
  std::string sent_;
};

// The current nickname ("Guest" without a root) and the unique id.
std::string CurrentNickName();
