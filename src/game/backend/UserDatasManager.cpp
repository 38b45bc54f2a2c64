/*
 * Moves user data between the local stores and the backend as records of a category key and a JSON
 * text. Incoming records go through Prepare, which reads and checks them, and are written by
 * SetUserDatas once the whole list has passed. Outgoing ones are built from store values, compared
 * with the stored copy by AddIfChanged and handed to Send. The entry order in each built array
 * must match the order Prepare and SetUserDatas read, since the entries carry no names. A refused
 * update clears the stored copies so that the comparison finds a difference again.
 */
#include "game/backend/UserDatasManager.h"

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/text/Number.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/TXSceneManager.h"
#include "game/backend/AccountLinks.h"
#include "game/backend/ProtocolRequests.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"

namespace {

using Json = eng::json::Json;
using Key = REQ_UserDatas_DataType;
constexpr auto kNum = eng::json::EnumStyle::Number;

// A key can hold a number that matches no category, so it is checked before use. The range takes
// Parts_3 as the highest key; one added above it is rejected until this bound is moved.
bool KnownKey(Key k) {
  int v = static_cast<int>(k);
  return v >= 0 && v <= static_cast<int>(Key::Parts_3);
}

bool IsItemList(Key k) {
  return k == Key::Character_A || k == Key::Character_B || k == Key::Parts_1 || k == Key::Parts_2 || k == Key::Parts_3;
}

// A record ready to be written: everything it needs has been read and checked.
struct Prepared {
  Key key = Key::UserUpgrade;
  std::string text;                // what is stored whole (after the grade fix for item lists)
  std::vector<std::string> texts;  // the category's array of texts
  std::vector<LocalData_SelectdSpinner> selected;
  double coin = 0;
  // What an index means depends on the category: for Clan numbers[0] is the id from texts[0], for
  // Goods it is the jewels from texts[1].
  std::vector<int> numbers;  // texts read as integers (up to the entries the category uses)
};

[[noreturn]] void Fail(size_t index, Key key, const std::string& what) {
  throw UserDataError("user-data record " + std::to_string(index) + " (" + eng::json::enumName(key) + "): " + what);
}

Json ParseText(const std::string& text, size_t index, Key key) {
  try {
    return eng::json::parse(text);
  } catch (const eng::json::Error& e) {
    Fail(index, key, std::string("not JSON: ") + e.what());
  }
}

// Number entries are accepted and turned into their JSON text, so ["12", 3] gives "12" and "3".
// Null, booleans, arrays and objects are refused.
std::vector<std::string> Texts(const Json& j, size_t index, Key key) {
  if (!j.is_array()) Fail(index, key, "not an array of texts");
  std::vector<std::string> out;
  for (const auto& e : j) {
    if (e.is_string()) out.push_back(e.get<std::string>());
    else if (e.is_number()) out.push_back(e.dump());
    else Fail(index, key, "entry " + std::to_string(out.size()) + " is not a text");
  }
  return out;
}

// The caller must make sure that i is below texts.size(); there is no bounds check here.
int IntAt(const std::vector<std::string>& texts, size_t i, size_t index, Key key) {
  auto v = eng::text::ParseInt32(texts[i]);
  if (!v) Fail(index, key, "entry " + std::to_string(i) + " is not an integer: \"" + texts[i] + "\"");
  return *v;
}

// Touches no store, which lets Validate use it as a dry run and SetUserDatas use it before its
// first write. Any problem surfaces as a UserDataError.
Prepared Prepare(const UserDatas_JSON& d, size_t index) {
  Prepared p;
  p.key = d.key;
  if (!KnownKey(d.key)) {
    throw UserDataError("user-data record " + std::to_string(index) + ": unknown category " +
                        std::to_string(static_cast<int>(d.key)));
  }
  // Returns before any parsing, so the content of a Ticket record is not checked.
  if (d.key == Key::Ticket) return p;  // stored by the login itself
  // Item lists skip the general parse below, because FixGrades parses them itself and returns the
  // text to store, which can differ from the received one.
  if (IsItemList(d.key)) {
    try {
      p.text = UserDatasManager::FixGrades(d.dataJSON);
    } catch (const UserDataError& e) {
      // FixGrades knows only the row, so its error is thrown again with the record's index and
      // category in front.
      Fail(index, d.key, e.what());
    }
    return p;
  }
  Json j = ParseText(d.dataJSON, index, d.key);
  p.text = d.dataJSON;
  switch (d.key) {
    // Being valid JSON is enough for these two; their structure is not looked at.
    case Key::Material:
    case Key::MainMenuSlot: break;
    case Key::Clan:
      p.texts = Texts(j, index, d.key);
      // Entry 0 is the clan id and must be an integer. Entry 1, the name, stays text. An empty
      // array is accepted and sets neither.
      if (!p.texts.empty()) p.numbers.push_back(IntAt(p.texts, 0, index, d.key));
      break;
    case Key::UserSelected:
      p.texts = Texts(j, index, d.key);
      for (size_t i = 0; i < p.texts.size() && i < 5; ++i) {
        try {
          // The entries are JSON texts inside a JSON array, so each needs a second read. Entries
          // after the fifth are not read.
          p.selected.push_back(eng::json::read<LocalData_SelectdSpinner>(p.texts[i]));
        } catch (const eng::json::Error& e) {
          Fail(index, d.key, "entry " + std::to_string(i) + " is not an equipped item: " + e.what());
        }
      }
      break;
    case Key::UserExp:
      p.texts = Texts(j, index, d.key);
      for (size_t i = 0; i < p.texts.size() && i < UserDatasManager::kUserExpCount; ++i)
        p.numbers.push_back(IntAt(p.texts, i, index, d.key));
      break;
    case Key::Goods: {
      p.texts = Texts(j, index, d.key);
      if (!p.texts.empty()) {
        // Coins are a double and jewels a 32-bit integer: ["1500.5", "20"] gives coin 1500.5 and
        // numbers {20}. A missing second entry leaves numbers empty, and the jewels are then not
        // set.
        auto coin = eng::text::ParseDouble(p.texts[0]);
        if (!coin) Fail(index, d.key, "the coins are not a number: \"" + p.texts[0] + "\"");
        p.coin = *coin;
      }
      if (p.texts.size() > 1) p.numbers.push_back(IntAt(p.texts, 1, index, d.key));
      break;
    }
    case Key::UserUpgrade:
      p.texts = Texts(j, index, d.key);
      for (size_t i = 0; i < p.texts.size() && i < UserDatasManager::kUpgradeCount; ++i)
        p.numbers.push_back(IntAt(p.texts, i, index, d.key));
      break;
    default: break;
  }
  return p;
}

UIPopUpManager* Popups() {
  Main* m = Main::Instance();
  return m && m->uiPopUpManager ? m->uiPopUpManager.get() : nullptr;
}

}  // namespace

LocalDataManager* UserDatasManager::Local() const {
  GameStart* root = GameStart::Instance();
  return root ? root->localDataManager.get() : nullptr;
}

GameLocalDataManager* UserDatasManager::GameLocal() const {
  GameStart* root = GameStart::Instance();
  return root ? root->gameLocalDataManager.get() : nullptr;
}

// ---- apply ----------------------------------------------------------------------------------------

std::string UserDatasManager::FixGrades(const std::string& json) {
  Json rows;
  try {
    rows = eng::json::parse(json);
  } catch (const eng::json::Error& e) {
    throw UserDataError(std::string("not JSON: ") + e.what());
  }
  if (!rows.is_array()) throw UserDataError("not a list of item rows");
  for (size_t i = 0; i < rows.size(); ++i) {
    Json& row = rows[i];
    auto datas = row.is_object() ? row.find("Datas") : row.end();
    // The is_object test comes first, so datas is not dereferenced for a row that is no object. At
    // least two entries are needed because the grade is entry 1.
    if (!row.is_object() || datas == row.end() || !datas->is_array() || datas->size() < 2)
      throw UserDataError("row " + std::to_string(i) + " is not an item row");
    Json& grade = (*datas)[1];
    // A null or empty grade becomes the text "0", so ["7", null] turns into ["7", "0"]. Other
    // grades pass unchanged.
    if (grade.is_null() || (grade.is_string() && grade.get<std::string>().empty())) grade = "0";
  }
  // Written compactly without indentation. With the replace handler, bytes that are not valid
  // UTF-8 become replacement characters instead of making dump throw.
  return rows.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void UserDatasManager::Validate(const std::vector<UserDatas_JSON>& userDatas) {
  // The prepared records are thrown away; what counts is that the first bad one throws.
  for (size_t i = 0; i < userDatas.size(); ++i) Prepare(userDatas[i], i);
}

void UserDatasManager::SetUserDatas(const std::vector<UserDatas_JSON>* userDatas) {
  if (!userDatas) return;
  std::vector<Prepared> ready;
  ready.reserve(userDatas->size());
  // The whole list is prepared before anything is written. If the third of three records is bad,
  // the first two are not applied either.
  for (size_t i = 0; i < userDatas->size(); ++i) ready.push_back(Prepare((*userDatas)[i], i));

  LocalDataManager* local = Local();
  GameLocalDataManager* gameLocal = GameLocal();
  // Checked after the records, so bad data is the error reported when both apply. An empty list
  // also throws here when there is no store.
  if (!local) throw UserDataError("no local store to apply the user data to");
  for (const Prepared& p : ready) {
    const std::string name = eng::json::enumName(p.key);
    switch (p.key) {
      case Key::Material: local->SetUserDatas(name, p.text); break;
      case Key::Clan:
        local->SetUserDatas(name, p.text);
        if (!p.numbers.empty()) local->SetClanID(p.numbers[0]);
        if (p.texts.size() > 1) local->SetClanName(p.texts[1]);
        break;
      case Key::UserSelected: {
        local->SetUserDatas(name, p.text);
        // Spinner, aura, part 1, part 2, part 3.
        const auto& sel = p.selected;
        // A shorter list sets just the items it holds; the remaining selections keep their present
        // values.
        if (sel.size() > 0) local->SetSelectdSpinner(sel[0]);
        if (sel.size() > 1) local->SetSelectdCharacter(sel[1]);
        if (sel.size() > 2) local->SetSelectd_Parts_1(sel[2]);
        if (sel.size() > 3) local->SetSelectd_Parts_2(sel[3]);
        if (sel.size() > 4) local->SetSelectd_Parts_3(sel[4]);
        break;
      }
      case Key::Character_A:
      case Key::Character_B:
      case Key::Parts_1:
      case Key::Parts_2:
      case Key::Parts_3: local->SetUserDatas(name, p.text); break;
      case Key::UserExp: {
        const auto& n = p.numbers;
        // Each value is guarded by its own size check, so a short list updates its leading entries
        // and leaves the rest of the store alone.
        if (n.size() > 0) local->SetLevel(n[0]);
        if (n.size() > 1) local->SetXP(n[1]);
        if (n.size() > 2) local->SetMVPCount(n[2]);
        if (n.size() > 3) local->SetLadderScore(n[3]);
        if (n.size() > 4) local->SetChestOpenCount(n[4]);
        for (int grade = 0; grade < 7; ++grade)
          for (int level = 0; level < 10; ++level) {
            // Ten levels per grade follow the five leading values: grade 2, level 3 is entry 5 +
            // 20 + 3 = 28. The last pair, grade 6 and level 9, is entry 74, which puts the kill
            // count at 75.
            size_t at = 5 + 10 * grade + level;
            if (at < n.size()) local->SetItemLevelUpCount(grade, level, n[at]);
          }
        if (n.size() >= kUserExpCount) local->SetKillCount(n[75]);
        break;
      }
      case Key::Goods:
        if (!p.texts.empty()) local->SetCoin(p.coin);
        if (!p.numbers.empty()) local->SetJewel(p.numbers[0]);
        break;
      case Key::UserUpgrade:
        // Upgrade levels live in the other store. When that one is missing they are skipped
        // without an error, unlike the missing local store above.
        if (gameLocal)
          for (size_t i = 0; i < p.numbers.size(); ++i) gameLocal->SetUpgradeLevel(static_cast<int>(i), p.numbers[i]);
        break;
      case Key::MainMenuSlot:
        // Slot data is handed over through AccountLinks, and SetMainMenuSlotItems has to follow it
        // to work with the new data.
        Seam<AccountLinks>().MainMenuSlotSetUserDatas(name, p.text);
        Seam<AccountLinks>().SetMainMenuSlotItems();
        break;
      case Key::Ticket: break;
    }
  }
}

// ---- build ----------------------------------------------------------------------------------------

std::string UserDatasManager::GoodsJSON() {
  LocalDataManager* local = Local();
  // With no store the builders return an empty text, which AddIfChanged takes as nothing to send.
  if (!local) return {};
  // Coins first, jewels second, as Prepare expects. The round-trip format lets the coins be read
  // back as the same double.
  std::vector<std::string> v{eng::text::FormatRoundTrip(local->GetCoin()), std::to_string(local->GetJewel())};
  return eng::json::write(v, kNum);
}

std::string UserDatasManager::UserUpgradeJSON() {
  GameLocalDataManager* gameLocal = GameLocal();
  if (!gameLocal) return {};
  std::vector<std::string> v;
  // The position in the array is the upgrade's index, the same one SetUserDatas passes to
  // SetUpgradeLevel.
  for (int i = 0; i < kUpgradeCount; ++i) v.push_back(std::to_string(gameLocal->GetUpgradeLevel(i)));
  return eng::json::write(v, kNum);
}

std::string UserDatasManager::UserExpJSON() {
  LocalDataManager* local = Local();
  if (!local) return {};
  std::vector<std::string> v{std::to_string(local->GetLevel()), std::to_string(local->GetXP()),
                             std::to_string(local->GetMVPCount()), std::to_string(local->GetLadderScore()),
                             std::to_string(local->GetChestOpenCount())};
  // Grades outside, levels inside, matching the index formula in SetUserDatas. The array comes to
  // 5 + 70 + 1 = 76 entries, and swapping the loops would assign counts to the wrong items.
  for (int grade = 0; grade < 7; ++grade)
    for (int level = 0; level < 10; ++level) v.push_back(std::to_string(local->GetItemLevelUpCount(grade, level)));
  v.push_back(std::to_string(local->GetKillCount()));
  return eng::json::write(v, kNum);
}

std::string UserDatasManager::ClanJSON() {
  LocalDataManager* local = Local();
  if (!local) return {};
  std::vector<std::string> v{std::to_string(local->GetClanID()), local->GetClanName()};
  return eng::json::write(v, kNum);
}

std::string UserDatasManager::UserSelectedJSON() {
  LocalDataManager* local = Local();
  if (!local) return {};
  // Each item is written to its own JSON text, and the list of texts is then written again. The
  // order is spinner, aura, then parts 1 to 3.
  std::vector<std::string> v{
      eng::json::write(local->GetSelectdSpinner(), kNum), eng::json::write(local->GetSelectdCharacter(), kNum),
      eng::json::write(local->GetSelectd_Parts_1(), kNum), eng::json::write(local->GetSelectd_Parts_2(), kNum),
      eng::json::write(local->GetSelectd_Parts_3(), kNum)};
  return eng::json::write(v, kNum);
}

void UserDatasManager::AddIfChanged(std::vector<UserDatas_JSON>& list, Key key, const std::string& json) {
  LocalDataManager* local = Local();
  if (!local || json.empty()) return;
  // A category without a stored copy compares as an empty text, so its first built text counts as
  // changed.
  std::string stored = local->GetUserDatas(eng::json::enumName(key)).value_or(std::string());
  // Compares text, not values, so a difference in formatting alone is also a change.
  if (stored == json) return;
  list.push_back(UserDatas_JSON{key, json});
}

void UserDatasManager::AddList_Goods(std::vector<UserDatas_JSON>& list) { AddIfChanged(list, Key::Goods, GoodsJSON()); }
void UserDatasManager::AddList_UserUpgrade(std::vector<UserDatas_JSON>& list) {
  AddIfChanged(list, Key::UserUpgrade, UserUpgradeJSON());
}
void UserDatasManager::AddList_UserExp(std::vector<UserDatas_JSON>& list) {
  AddIfChanged(list, Key::UserExp, UserExpJSON());
}
void UserDatasManager::AddList_Clan(std::vector<UserDatas_JSON>& list) { AddIfChanged(list, Key::Clan, ClanJSON()); }
void UserDatasManager::AddList_UserSelected(std::vector<UserDatas_JSON>& list) {
  AddIfChanged(list, Key::UserSelected, UserSelectedJSON());
}

// ---- send -----------------------------------------------------------------------------------------

void UserDatasManager::Send(std::vector<UserDatas_JSON> list) {
  // AddIfChanged may have added nothing; an update without differences ends here and makes no
  // request.
  if (list.empty()) return;
  eng::Ref<UserDatasManager> self(this);
  ++sent_;
  // The categories built from the stores (not kept in the store as lists of their own): when the
  // backend refuses the update, their copies are forgotten, so a later update sends them again.
  std::vector<UserDatas_JSON> derived;
  // These are copied out before list is moved into the request, and the callback keeps the copy
  // until the answer comes.
  for (const UserDatas_JSON& d : list)
    if (d.key == Key::UserUpgrade || d.key == Key::Goods || d.key == Key::UserExp || d.key == Key::Clan ||
        d.key == Key::UserSelected)
      derived.push_back(d);
  Protocol_UserDatas::Request(
      [self, derived](DefineType::ResponseCode rCode, const std::string& rDataStr) {
        if (!self) return;
        // NotFindItem is the one code treated as a refusal; other failures leave the stored copies
        // alone.
        if (rCode == DefineType::ResponseCode::NotFindItem) self->Refused(derived);
        self->Protocol_UserDatas_Complete(rCode, rDataStr);
      },
      REQ_UserDatas_CallType::Update, std::move(list));
}

void UserDatasManager::Refused(const std::vector<UserDatas_JSON>& sent) {
  LocalDataManager* local = Local();
  for (const UserDatas_JSON& d : sent) {
    const std::string name = eng::json::enumName(d.key);
    // insert reports true just when the name was not in the set yet, which keeps repeated refusals
    // of a category from filling the log.
    if (refusedReported_.insert(name).second)
      eng::LogWarning("userdata",
                      "the backend refused the update of " + name + "; it is sent again with the next change");
    // The copy is cleared only while it still equals the refused text. If text A was sent and B
    // has been stored since, a refusal of A must not erase B. The empty text makes the next
    // AddIfChanged see a difference.
    if (local && local->GetUserDatas(name) == d.dataJSON) local->SetUserDatas(name, std::string());
  }
}

void UserDatasManager::Update_Material(const std::string& json) {
  // The passed category goes in without a comparison with its stored copy, so this update makes a
  // request even when the goods are unchanged.
  std::vector<UserDatas_JSON> list{{Key::Material, json}};
  AddList_Goods(list);
  Send(std::move(list));
}

void UserDatasManager::Update_UserUpgrade() {
  std::vector<UserDatas_JSON> list;
  AddList_UserUpgrade(list);
  AddList_Goods(list);
  AddList_UserExp(list);
  Send(std::move(list));
}

void UserDatasManager::Update_Gift() {
  std::vector<UserDatas_JSON> list;
  AddList_Goods(list);
  Send(std::move(list));
}

void UserDatasManager::Update_Clan() {
  std::vector<UserDatas_JSON> list;
  AddList_Goods(list);
  AddList_Clan(list);
  Send(std::move(list));
}

void UserDatasManager::Update_ResultPanel() {
  std::vector<UserDatas_JSON> list;
  AddList_Goods(list);
  AddList_UserExp(list);
  Send(std::move(list));
}

void UserDatasManager::Update_FreeGold() {
  std::vector<UserDatas_JSON> list;
  AddList_Goods(list);
  Send(std::move(list));
}

void UserDatasManager::Update_UserSelected() {
  std::vector<UserDatas_JSON> list;
  AddList_UserSelected(list);
  Send(std::move(list));
}

void UserDatasManager::Update_UserExp() {
  std::vector<UserDatas_JSON> list;
  AddList_UserExp(list);
  Send(std::move(list));
}

void UserDatasManager::Update_Spinner(const std::string& json) {
  std::vector<UserDatas_JSON> list{{Key::Character_A, json}};
  AddList_Goods(list);
  AddList_UserSelected(list);
  Send(std::move(list));
}

void UserDatasManager::Update_ResultChest(const std::optional<std::string>& materialJSON,
                                          const std::optional<std::string>& spinnerJSON,
                                          const std::optional<std::string>& auraJSON,
                                          const std::optional<std::string>& parts1JSON,
                                          const std::optional<std::string>& parts2JSON,
                                          const std::optional<std::string>& parts3JSON) {
  std::vector<UserDatas_JSON> list;
  auto given = [&list](Key key, const std::optional<std::string>& json) {
    // An absent value leaves its category out of the update, while a present one is added even if
    // its text is empty.
    if (json) list.push_back(UserDatas_JSON{key, *json});
  };
  given(Key::Character_A, spinnerJSON);
  given(Key::Character_B, auraJSON);
  given(Key::Material, materialJSON);
  given(Key::Parts_1, parts1JSON);
  given(Key::Parts_2, parts2JSON);
  given(Key::Parts_3, parts3JSON);
  // Goods and the selection are compared with their copies as usual, so a call with no values
  // given and no changes sends nothing.
  AddList_Goods(list);
  AddList_UserSelected(list);
  Send(std::move(list));
}

void UserDatasManager::Protocol_UserDatas_Complete(DefineType::ResponseCode rCode, const std::string&) {
  // Other codes end here without a message to the player; a refusal has already been dealt with in
  // Send's callback.
  if (rCode != DefineType::ResponseCode::SessionFail) return;
  GameStart* root = GameStart::Instance();
  // The loading view is turned off before the login error popup is shown.
  if (root && root->txSceneManager) root->txSceneManager->SetLoadingView(false);
  if (UIPopUpManager* popups = Popups()) popups->Show(UIPopUpManager::PopUpType::Main_LoginError);
}
