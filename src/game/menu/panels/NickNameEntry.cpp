/*
 * Filters a typed nickname, sends it for registration and stores it once the reply reports
 * success, for both the popup and the settings field. Both filters walk the text as UTF-8 code
 * points through one decoder, so lengths count characters and not bytes. Each component keeps the
 * name it sent in its own `sent_`, and its completion handler stores that copy, not text from the
 * field or the reply. Stored names are read and written through the root's device-id object, with
 * "Guest" as the fallback.
 */
#include "game/menu/panels/NickNameEntry.h"

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalStorage.h"
#include "game/app/Scenes.h"
#include "game/backend/ProtocolRequests.h"
#include "game/menu/MenuLinks.h"

namespace {

// The code points of UTF-8 text with the byte range of each; a malformed byte is a point of its own
// (never allowed).
struct Point {
  char32_t cp;
  size_t at, len;
};

// The lead byte gives the sequence length, and each continuation byte adds six bits. EA B0 80
// starts with 0xA, becomes 0x2B0, then U+AC00, recorded with its offset and length 3. A stray
// continuation byte gets length 0 and so counts as malformed.
std::vector<Point> points(const std::string& s) {
  std::vector<Point> out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    // The size test comes before the loop, so a sequence cut off at the end of the text is never
    // read past the end.
    bool ok = len > 0 && i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (d & 0x3F);
    }
    // Only one byte is skipped, so decoding picks up again at the very next byte. U+FFFD lies
    // outside both allowed sets.
    if (!ok) {
      out.push_back({0xFFFD, i, 1});
      ++i;
      continue;
    }
    out.push_back({cp, i, len});
    i += len;
  }
  return out;
}

bool asciiLetterOrDigit(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
// The range holds complete Hangul syllables only; a lone letter such as U+3131 is not allowed.
bool popupAllowed(char32_t c) { return asciiLetterOrDigit(c) || c == '_' || (c >= 0xAC00 && c <= 0xD7A3); }

GameStart* root() { return GameStart::Instance(); }

void storeNickName(const std::string& name) {
  if (GameStart* r = root(); r && r->instantDeviceID) r->instantDeviceID->SetNickName(name);
}

}  // namespace

std::string CurrentNickName() {
  GameStart* r = root();
  return r && r->instantDeviceID ? r->instantDeviceID->GetNickName() : std::string("Guest");
}

namespace NickNameRules {

// Copies whole byte ranges, so a kept syllable stays intact: nine syllables make 27 bytes. "a
// b!c_" becomes "abc_".
std::string PopupName(const std::string& input) {
  std::string out;
  int kept = 0;
  for (const Point& p : points(input)) {
    if (!popupAllowed(p.cp)) continue;
    // Tested after the filter, so dropped characters use up none of the nine places.
    if (kept == kMaxLength) break;
    out += input.substr(p.at, p.len);
    ++kept;
  }
  return out;
}

// The length is tested before the character, so nothing after the ninth is judged: "abcdefghi!"
// gives "abcdefghi", while "abc!" gives an empty result.
std::string SettingsName(const std::string& input) {
  std::string out;
  int kept = 0;
  for (const Point& p : points(input)) {
    if (kept == kMaxLength) break;
    if (!asciiLetterOrDigit(p.cp)) return {};
    // The cast loses nothing, because only ASCII gets this far.
    out += static_cast<char>(p.cp);
    ++kept;
  }
  return out;
}

// The id must match exactly: for id 42, "User_42" is a placeholder and "User_43" is not.
bool IsPlaceholder(const std::string& nickName, int uniqueId) {
  return nickName == "Guest" || nickName == "User_" + std::to_string(uniqueId);
}

}  // namespace NickNameRules

// ---- the popup ------------------------------------------------------------------------------------

void Main_SetNickName::CheckNickName() {
  eng::PlayerPrefs& prefs = GameScenes::Storage().prefs();
  if (prefs.getInt(kCheckPref, 0) != 0) return;
  // Written before Show, so the single automatic opening is used up even when Show returns early
  // because the name is already a real one.
  prefs.setInt(kCheckPref, 1);
  Show();
}

void Main_SetNickName::Show() {
  GameStart* r = root();
  const int uniqueId = r && r->instantDeviceID ? r->instantDeviceID->GetUniqueID() : 0;
  const std::string name = CurrentNickName();
  if (!NickNameRules::IsPlaceholder(name, uniqueId)) return;
  if (Text_WarningPhrase) Text_WarningPhrase->SetActive(false);
  if (Text_DuplicateNickname) Text_DuplicateNickname->SetActive(false);
  gameObject()->SetActive(true);
  if (InputField_SetNickName) InputField_SetNickName->SetTextWithoutNotify(name);
}

void Main_SetNickName::RefreshNickName() {
  const std::string name = CurrentNickName();
  if (InputField_SetNickName) InputField_SetNickName->SetTextWithoutNotify(name);
  if (InputField_SetNickName_Out) InputField_SetNickName_Out->SetTextWithoutNotify(name);
}

void Main_SetNickName::Click_OK() { Submit(); }

// The field is still read after the popup is switched off. If no allowed character remains in it,
// nothing is sent.
void Main_SetNickName::Hide() {
  gameObject()->SetActive(false);
  Submit();
}

void Main_SetNickName::Submit() {
  if (!InputField_SetNickName) return;
  const std::string name = NickNameRules::PopupName(InputField_SetNickName->text());
  if (name.empty()) return;
  // Puts the filtered text back, so the player sees exactly the name that is being registered.
  InputField_SetNickName->SetTextWithoutNotify(name);
  sent_ = name;
  // The reply can come after this component is gone, so the callback holds a Ref and tests it
  // before the call.
  eng::Ref<Main_SetNickName> self(this);
  Tovix::Protocol_RegistNickName::Request(
      [self](DefineType::ResponseCode rCode, const std::string& rDataStr) {
        if (self) self->Protocol_RegistNickName_Complete(rCode, rDataStr);
      },
      name);
}

void Main_SetNickName::Protocol_RegistNickName_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  using RC = DefineType::ResponseCode;
  // Both messages are cleared first, so one from an earlier attempt does not stay beside the new
  // result.
  if (Text_WarningPhrase) Text_WarningPhrase->SetActive(false);
  if (Text_DuplicateNickname) Text_DuplicateNickname->SetActive(false);
  // Pass shows the warning and AlreadyUser the duplicate message. Both put the stored name back in
  // the field and leave the popup's visibility alone.
  if (rCode == RC::Pass || rCode == RC::AlreadyUser) {
    if (auto& message = rCode == RC::Pass ? Text_WarningPhrase : Text_DuplicateNickname) message->SetActive(true);
    if (InputField_SetNickName) InputField_SetNickName->SetTextWithoutNotify(CurrentNickName());
    return;
  }
  if (rCode != RC::Success) return;
  // The record itself is discarded; reading it only checks that the reply is well formed. An
  // unreadable one stores nothing and does not close the popup.
  try {
    (void)eng::json::read<Tovix::RES_RegistNickName>(rDataStr);
  } catch (const eng::json::Error& e) {
    eng::LogWarning("nickname", std::string("RegistNickName reply cannot be read: ") + e.what());
    return;
  }
  storeNickName(sent_);
  if (InputField_SetNickName_Out) InputField_SetNickName_Out->SetTextWithoutNotify(sent_);
  gameObject()->SetActive(false);
  // Comes after the store, so the current nickname is already the new one when the chat
  // reconnects.
  Seam<MenuLinks>().ReConnectChat();
}

// ---- the settings field ---------------------------------------------------------------------------

eng::InputField* InputField_SetNickName::field() { return gameObject()->GetComponent<eng::InputField>(); }

void InputField_SetNickName::Awake() {
  eng::Ref<InputField_SetNickName> self(this);
  if (eng::InputField* f = field())
    f->onEndEdit.AddListener([self](const std::string&) {
      if (self) self->EndEdit();
    });
}

// Refills the field at each enable, which replaces an edit that was never registered.
void InputField_SetNickName::OnEnable() {
  if (eng::InputField* f = field()) f->SetTextWithoutNotify(CurrentNickName());
}

// The whole string has to decode to a single code point, so "" and "ab" both give false.
bool InputField_SetNickName::CheckEnglishNumber(const std::string& character) {
  auto p = points(character);
  return p.size() == 1 && asciiLetterOrDigit(p[0].cp);
}

void InputField_SetNickName::EndEdit() {
  eng::InputField* f = field();
  if (!f) return;
  const std::string name = NickNameRules::SettingsName(f->text());
  // An empty result means a refused character or no input. An unchanged name is not sent either,
  // so leaving the field untouched costs no request.
  if (name.empty() || name == CurrentNickName()) {
    f->SetTextWithoutNotify(CurrentNickName());
    return;
  }
  sent_ = name;
  eng::Ref<InputField_SetNickName> self(this);
  Tovix::Protocol_RegistNickName::Request(
      [self](DefineType::ResponseCode rCode, const std::string& rDataStr) {
        if (self) self->Protocol_RegistNickName_Complete(rCode, rDataStr);
      },
      name);
}

void InputField_SetNickName::Protocol_RegistNickName_Complete(DefineType::ResponseCode rCode,
                                                              const std::string& rDataStr) {
  if (rCode != DefineType::ResponseCode::Success) return;
  try {
    (void)eng::json::read<Tovix::RES_RegistNickName>(rDataStr);
  } catch (const eng::json::Error& e) {
    eng::LogWarning("nickname", std::string("RegistNickName reply cannot be read: ") + e.what());
    return;
  }
  storeNickName(sent_);
}
