/*
 * Decides when the end-of-match prompts appear, handles their buttons and builds their objects
 * under the menu canvas. Each panel reaches preferences, scores, analytics and the backend through
 * the shared PromptLinks, where a set function wins and an unset one falls back to the running
 * game's root objects. A rating of 4 or 5 passes control from the first panel to the store prompt,
 * both at the moment of rating and on later calls. The nickname panel cleans the typed text, sends
 * it, and finishes in a reply callback that carries the name sent. BuildResultPrompts has to run
 * before any of the buttons exist.
 */
#include "game/menu/ResultPrompts.h"

#include <cstdint>
#include <exception>

#include "engine/json/Record.h"
#include "engine/save/PlayerPrefs.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/StaticSet.h"
#include "game/app/ZarqErrorManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/menu/Game_Pause.h"
#include "game/menu/Main.h"
#include "game/menu/MenuLinks.h"
#include "platform/shell/Shell.h"
#include "protocol/ProtocolRecords.h"

namespace {

GameStart* app() { return GameStart::Instance(); }
// Null while the root or its data manager is missing; the fallbacks below then use 0 or do
// nothing.
LocalDataManager* local() { return app() ? app()->localDataManager.get() : nullptr; }

// One character of UTF-8 text: its code point and length in bytes; false for a malformed sequence.
bool nextCodePoint(const std::string& s, size_t i, char32_t& cp, size_t& len) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    cp = b;
    len = 1;
    return true;
  }
  // C0 and C1 could only start overlong forms and F5 upwards would pass 10FFFF, so none of them is
  // accepted as a first byte.
  if (b >= 0xC2 && b <= 0xDF) len = 2;
  else if (b >= 0xE0 && b <= 0xEF) len = 3;
  else if (b >= 0xF0 && b <= 0xF4) len = 4;
  else return false;
  if (i + len > s.size()) return false;
  // Strips the length bits of the first byte: the mask is 1F for two bytes, 0F for three and 07
  // for four. C3 A9 gives 03, then (03 << 6) | 29 = E9.
  cp = b & (0xFF >> (len + 1));
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Refuses values written in more bytes than they need, such as E0 80 80 for zero, along with
  // surrogates and values past the Unicode range.
  const char32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
  return cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

// ---- links ----------------------------------------------------------------------------------------------------

eng::PlayerPrefs* PromptLinks::Prefs() const {
  // A set link is final: if it returns null, the root objects are not tried.
  if (prefs) return prefs();
  return local() ? &local()->storage().prefs() : nullptr;
}

int PromptLinks::GetPref(const std::string& key) const {
  eng::PlayerPrefs* p = Prefs();
  // Having no store looks the same as an absent key, so the panels treat the player as not yet
  // asked.
  return p ? p->getInt(key, 0) : 0;
}

void PromptLinks::SetPref(const std::string& key, int value) const {
  eng::PlayerPrefs* p = Prefs();
  if (!p) return;
  // A failed save is reported and not passed on, so the click handlers that call this still hide
  // their panel and go on.
  try {
    p->setInt(key, value);
  } catch (const std::exception& e) {
    // Kept in memory; written with the next save that succeeds.
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::SaveFileStore, "player preference " + key + ": " + e.what());
  }
}

int PromptLinks::PlayCount() const {
  if (playCount) return playCount();
  return local() ? local()->GetPlayCount() : 0;
}

int PromptLinks::BestScore() const {
  if (bestScore) return bestScore();
  return local() ? local()->GetBestScore() : 0;
}

int PromptLinks::CurrentScore() const {
  if (currentScore) return currentScore();
  GamePlay* battle = GamePlay::Instance();
  // Outside a battle the score is 0, which can never beat a best of 1 or more in the rating
  // prompt's check.
  return battle && battle->gameScoreManager ? battle->gameScoreManager->currentScore.value() : 0;
}

void PromptLinks::LogEvent(const std::string& name) const {
  if (logEvent) return logEvent(name);
  if (app() && app()->analyticsEventsManager) app()->analyticsEventsManager->LogEvent(name);
}

void PromptLinks::OpenStorePage() const {
  if (openStorePage) return openStorePage();
  if (app() && app()->staticSet) plat::Shell::OpenURL(app()->staticSet->OpenURLStore.value());
}

void PromptLinks::SetNickName(const std::string& name) const {
  if (setNickName) return setNickName(name);
  if (app() && app()->instantDeviceID) app()->instantDeviceID->SetNickName(name);
}

void PromptLinks::RegistNickName(ProtocolCallback done, const std::string& name) const {
  if (registNickName) return registNickName(std::move(done), name);
  Tovix::Protocol_RegistNickName::Request(std::move(done), name);
}

void PromptLinks::ReportNickNameFailure(const std::string& message) const {
  if (reportNickNameFailure) return reportNickNameFailure(message);
  ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::Result_SetNickName_Panel, message);
}

// ---- the rating prompt ----------------------------------------------------------------------------------------

namespace {
// True at 10, 20, 30 and so on; the first test keeps a count of 0 from passing as a multiple of
// ten.
bool everyTenthPlay(int playCount) { return playCount > 0 && playCount % 10 == 0; }
}  // namespace

// Clears every mark before lighting one, so at most one star is marked. A number outside the list
// lights none but is still stored as the rate.
void Result_Comment_1_Panel::Select(int n) {
  for (auto& mark : radioImgs)
    if (mark) mark->SetActive(false);
  if (n >= 1 && static_cast<size_t>(n) <= radioImgs.size() && radioImgs[n - 1]) radioImgs[n - 1]->SetActive(true);
  rate = n;
}

// Prefers the prompt wired by BuildResultPrompts and otherwise asks the menu root; callers must
// handle null.
Result_Comment_2_Panel* Result_Comment_1_Panel::StorePrompt() const {
  if (storePrompt) return storePrompt.get();
  Main* m = Main::Instance();
  return m ? m->result_Comment_2_Panel.get() : nullptr;
}

// A saved rating of 4 or 5 hands over to the store prompt unforced, so that prompt still applies
// its own conditions. Ratings of 1 to 3 end the asking for good.
void Result_Comment_1_Panel::Show() {
  const PromptLinks& links = Seam<PromptLinks>();
  // Every call starts again at five stars, so a choice left over from an earlier showing is not
  // what OK would save.
  Click_Rate_5();
  const int rated = links.GetPref(kRatedPref);
  if (rated == 4 || rated == 5) {
    if (Result_Comment_2_Panel* store = StorePrompt()) store->Show(false);
    return;
  }
  if (rated != 0) return;
  const int best = links.BestScore();
  // Besides every tenth play, a new record also opens the prompt: best 40 and score 41 do, 40 and
  // 40 do not. This needs the stored best to be still the old one, so call Show before the match's
  // score is saved as best. A best of 0 never counts as a record to beat.
  if (everyTenthPlay(links.PlayCount()) || (best >= 1 && links.CurrentScore() > best)) gameObject()->SetActive(true);
}

void Result_Comment_1_Panel::Click_OK() {
  const PromptLinks& links = Seam<PromptLinks>();
  // Saved before the panel closes, so the next Show already sees the rating.
  links.SetPref(kRatedPref, rate);
  Hide();
  if (rate == 4 || rate == 5)
    if (Result_Comment_2_Panel* store = StorePrompt()) store->Show(true);
  if (rate >= 1 && rate <= 5) links.LogEvent("Rate_" + std::to_string(rate));
}

// ---- the store prompt -----------------------------------------------------------------------------------------

void Result_Comment_2_Panel::Show(bool isForce) {
  const PromptLinks& links = Seam<PromptLinks>();
  // Force skips both conditions. Click_OK uses it right after a high rating, when the play count
  // need not be a multiple of ten.
  if (isForce || (links.GetPref(kDonePref) == 0 && everyTenthPlay(links.PlayCount()))) gameObject()->SetActive(true);
}

void Result_Comment_2_Panel::ClickButton_1() {
  Seam<PromptLinks>().SetPref(kDonePref, 1);
  Hide();
}

void Result_Comment_2_Panel::ClickButton_3() {
  const PromptLinks& links = Seam<PromptLinks>();
  links.SetPref(kDonePref, 1);
  // The preference is written first, so it is already set when the player leaves for the store
  // page.
  links.OpenStorePage();
  Hide();
}

// ---- the nickname ----------------------------------------------------------------------------------------------

bool Result_SetNickName_Panel::CheckEnglishNumber(const std::string& letter) {
  // The size is in bytes. Click_OK passes one character at a time, and anything outside ASCII
  // takes two to four bytes, so it fails here.
  if (letter.size() != 1) return false;
  const char c = letter[0];
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string Result_SetNickName_Panel::Field() const {
  return inputField_SetNickName ? inputField_SetNickName->text() : std::string();
}

void Result_SetNickName_Panel::SetField(const std::string& text) {
  if (inputField_SetNickName) inputField_SetNickName->setText(text);
}

// Splits the text into characters, cuts it to kMaxUnits, checks every kept character, writes the
// result back to the field and sends it. One bad character rejects the whole name instead of being
// dropped from it.
void Result_SetNickName_Panel::Click_OK() {
  std::string name = Field();
  if (!name.empty()) {
    // The name as characters (UTF-16 units, as the field counts them), cut to the first nine when
    // it has ten or more.
    std::vector<std::string> letters;
    // Counted as UTF-16: code points from 10000 hex up take two units, the rest one. The letters
    // themselves stay UTF-8 strings.
    size_t units = 0;
    bool readable = true;
    for (size_t i = 0; i < name.size();) {
      char32_t cp = 0;
      size_t len = 0;
      if (!nextCodePoint(name, i, cp, len)) {
        readable = false;
        break;
      }
      letters.push_back(name.substr(i, len));
      units += cp >= 0x10000 ? 2 : 1;
      i += len;
    }
    // Malformed text fails as a whole, although the characters before the bad byte have been
    // collected.
    bool passes = readable;
    // Eleven letters "abcdefghijk" become "abcdefghi". Only kept characters are checked later, so
    // nine letters followed by an emoji still pass with the emoji cut off.
    if (readable && units > kMaxUnits) {
      std::vector<std::string> kept;
      size_t n = 0;
      for (const auto& l : letters) {
        // Four UTF-8 bytes are exactly the code points that need two UTF-16 units, so this matches
        // the count above.
        const size_t u = l.size() == 4 ? 2 : 1;
        // Eight letters and an emoji make ten units. At n = 8 the emoji would reach 10, so the cut
        // falls inside it and the name is refused.
        if (n + u > kMaxUnits) {
          // A character cut in half is no letter.
          if (n < kMaxUnits) passes = false;
          break;
        }
        kept.push_back(l);
        n += u;
      }
      letters = std::move(kept);
    }
    for (const auto& l : letters)
      if (!CheckEnglishNumber(l)) {
        passes = false;
        break;
      }
    name.clear();
    if (passes)
      for (const auto& l : letters) name += l;
    // The field shows exactly what is about to be sent, or nothing when the name was refused.
    SetField(name);
  }
  // Covers both a field left empty and a name just refused; no request goes out for either.
  if (name.empty()) return;
  pending_ = name;
  // The reply may arrive after the panel is gone, so the callback tests this reference. It also
  // carries its own copy of the name, since the field can be edited while waiting.
  eng::Ref<Result_SetNickName_Panel> self(this);
  Seam<PromptLinks>().RegistNickName(
      [self, name](DefineType::ResponseCode rCode, const std::string& rDataStr) {
        if (self) self->Protocol_RegistNickName_Complete(static_cast<int>(rCode), rDataStr, name);
      },
      name);
}

void Result_SetNickName_Panel::Protocol_RegistNickName_Complete(int rCode, const std::string& rDataStr,
                                                                const std::string& sent) {
  // On a refusal the panel stays open with its text, so the player can change the name and press
  // OK again.
  if (rCode != static_cast<int>(DefineType::ResponseCode::Success)) return;
  // The parsed reply is discarded; reading it only proves it is well formed. If that throws, the
  // name is not stored, the panel stays open and the preference is not set.
  try {
    (void)eng::json::read<Tovix::RES_RegistNickName>(rDataStr);
    // The registered name is the one that was sent, whatever the field holds now.
    Seam<PromptLinks>().SetNickName(sent);
    pending_.clear();
    SetField("");
    gameObject()->SetActive(false);
    Seam<PromptLinks>().SetPref(kRegisteredPref, 1);
  } catch (const std::exception& e) {
    Seam<PromptLinks>().ReportNickNameFailure(e.what());
  }
}

// ---- the scene -------------------------------------------------------------------------------------------------

namespace {

eng::GameObject* child(eng::GameObject* parent, const std::string& name, bool active = true) {
  eng::GameObject* g = eng::GameObject::Create(name, parent);
  g->SetActive(active);
  return g;
}

// A button object named `name` under parent that calls owner's operation; returns its object.
template <class T, class F>
eng::GameObject* button(eng::GameObject* parent, const std::string& name, T* owner, F call) {
  // The listener holds a reference and tests it on each click, so a button that outlives its owner
  // does nothing.
  eng::Ref<T> ref(owner);
  eng::GameObject* obj = child(parent, name);
  obj->AddComponent<eng::Button>()->onClick.AddListener([ref, call] {
    if (ref) (ref.get()->*call)();
  });
  return obj;
}

}  // namespace

void BuildResultPrompts(Main& main, eng::GameObject* canvas) {
  eng::GameObject* rateObj = child(canvas, "Result_Comment_1_Panel", false);
  auto* rate = rateObj->AddComponent<Result_Comment_1_Panel>();
  using R1 = Result_Comment_1_Panel;
  // Position i belongs to star i + 1, the same pairing Select uses for radioImgs, so marks must be
  // added in star order.
  void (R1::*clicks[])() = {&R1::Click_Rate_1, &R1::Click_Rate_2, &R1::Click_Rate_3, &R1::Click_Rate_4,
                            &R1::Click_Rate_5};
  for (int i = 0; i < 5; ++i) {
    eng::GameObject* star = button(rateObj, "Button_Rate_" + std::to_string(i + 1), rate, clicks[i]);
    // Only the fifth mark starts active, matching the initial rate of 5.
    rate->radioImgs.emplace_back(child(star, "Radio", i == 4));
  }
  button(rateObj, "Button_OK", rate, &R1::Click_OK);
  main.result_Comment_1_Panel = rate;

  eng::GameObject* storeObj = child(canvas, "Result_Comment_2_Panel", false);
  auto* store = storeObj->AddComponent<Result_Comment_2_Panel>();
  button(storeObj, "Button_1", store, &Result_Comment_2_Panel::ClickButton_1);
  button(storeObj, "Button_2", store, &Result_Comment_2_Panel::ClickButton_2);
  button(storeObj, "Button_3", store, &Result_Comment_2_Panel::ClickButton_3);
  main.result_Comment_2_Panel = store;
  // Wired directly, so the rating prompt finds the store prompt without going through the menu
  // root.
  rate->storePrompt = store;

  eng::GameObject* nickObj = child(canvas, "Result_SetNickName_Panel", false);
  auto* nick = nickObj->AddComponent<Result_SetNickName_Panel>();
  nick->inputField_SetNickName = child(nickObj, "InputField_SetNickName")->AddComponent<eng::InputField>();
  button(nickObj, "Button_OK", nick, &Result_SetNickName_Panel::Click_OK);
  button(nickObj, "Button_Cancel", nick, &Result_SetNickName_Panel::Click_Cancel);
  main.result_SetNickName_Panel = nick;

  eng::GameObject* pauseObj = child(canvas, "Game_Pause", false);
  auto* pause = pauseObj->AddComponent<Game_Pause>();
  button(pauseObj, "Button_Resume", pause, &Game_Pause::Click_Resume);
  button(pauseObj, "Button_Home", pause, &Game_Pause::Click_Home);
  button(pauseObj, "Button_Replay", pause, &Game_Pause::Click_Replay);
  main.game_Pause = pause;

  // The menu links are shared by the whole process and can outlive this canvas, so they capture
  // references and resolve them on each call instead of keeping raw pointers.
  eng::Ref<eng::GameObject> rateRef(rateObj), storeRef(storeObj);
  Seam<MenuLinks>().panel[static_cast<size_t>(MenuPanel::Result_Comment_1)] = [rateRef] {
    return MenuPanelHandle{rateRef.get()};
  };
  Seam<MenuLinks>().panel[static_cast<size_t>(MenuPanel::Result_Comment_2)] = [storeRef] {
    return MenuPanelHandle{storeRef.get()};
  };
}
