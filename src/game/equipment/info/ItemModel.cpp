/*
 * Turns stored text into item records and back, and supplies the numbers and texts shown for them.
 * Stored lists and balance rows arrive through the EquipmentReads object in use and are accepted
 * whole or rejected whole. Selections, localised texts and commits go straight to GameStart's
 * managers, so an installed EquipmentReads does not redirect them. No parsed list is cached here:
 * a caller gets its own copy from ReadList, edits it and hands it to CommitList.
 */
#include "game/equipment/info/ItemModel.h"

#include <cmath>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/text/Number.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/BalanceValue.h"
#include "game/app/GameStart.h"
#include "game/app/LocalizationDataManager.h"
#include "game/backend/UserDatasManager.h"

namespace {

EquipmentReads gameReads;
// Borrowed, not owned: whoever installs an object keeps it alive until Install is called again,
// with null or a replacement.
EquipmentReads* installed = nullptr;

LocalDataManager* Local() {
  GameStart* root = GameStart::Instance();
  return root ? root->localDataManager.get() : nullptr;
}

int IntOr0(const ItemRecord& r, size_t i) { return FieldInt(r, i).value_or(0); }

}  // namespace

std::optional<std::string> EquipmentReads::Balance(const std::string& key) {
  GameStart* root = GameStart::Instance();
  if (!root || !root->balanceDataManager) return std::nullopt;
  return root->balanceDataManager->GetData(key);
}

double EquipmentReads::Coins() {
  LocalDataManager* local = Local();
  return local ? local->GetCoin() : 0;
}

std::optional<std::string> EquipmentReads::StoredList(ItemKind kind) {
  LocalDataManager* local = Local();
  if (!local) return std::nullopt;
  return local->GetUserDatas(KindData(kind).category);
}

int EquipmentReads::PlayerLevel() {
  LocalDataManager* local = Local();
  return local ? local->GetLevel() : 0;
}

EquipmentReads& EquipmentReads::Current() { return installed ? *installed : gameReads; }
void EquipmentReads::Install(EquipmentReads* reads) { installed = reads; }

// ---- lists --------------------------------------------------------------------------------------

std::optional<ItemList> ParseList(const std::string& json) {
  eng::json::Json j;
  try {
    j = eng::json::parse(json);
  } catch (const eng::json::Error&) {
    return std::nullopt;
  }
  if (!j.is_array()) return std::nullopt;
  ItemList out;
  out.reserve(j.size());
  // One bad row rejects the whole list rather than being dropped, so a partly read list is never
  // passed on. The number of texts in a row is not checked, which is why elements are read through
  // Field and FieldInt.
  for (const auto& row : j) {
    if (!row.is_object()) return std::nullopt;
    auto datas = row.find("Datas");
    if (datas == row.end() || !datas->is_array()) return std::nullopt;
    ItemRecord r;
    for (const auto& t : *datas) {
      if (!t.is_string()) return std::nullopt;
      r.Datas.push_back(t.get<std::string>());
    }
    out.push_back(std::move(r));
  }
  return out;
}

ItemList ReadList(ItemKind kind) {
  auto text = EquipmentReads::Current().StoredList(kind);
  if (!text) return {};
  auto list = ParseList(*text);
  return list ? std::move(*list) : ItemList{};
}

std::string WriteList(const ItemList& list) { return eng::json::write(list, eng::json::EnumStyle::Number); }

// Equal entries can change places: A, B, C with grades 1, 1, 2 and equal levels become C, B, A,
// because C is exchanged with A. A library sort, stable or not, need not reproduce that order.
void SortStored(ItemList& list) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (IntOr0(list[i], 1) < IntOr0(list[j], 1)) std::swap(list[i], list[j]);
  // Relies on the first pass having grouped the grades; it exchanges only within a grade, so the
  // grade order survives.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (IntOr0(list[i], 1) == IntOr0(list[j], 1) && IntOr0(list[i], 3) < IntOr0(list[j], 3))
        std::swap(list[i], list[j]);
}

// Compares texts, not numbers, so grades "1" and "01" are different entries. The pointer goes into
// the caller's list: growing the list can invalidate it, and sorting can leave it on another
// record.
ItemRecord* FindEntry(ItemList& list, const std::string& id, const std::string& grade) {
  for (ItemRecord& r : list)
    if (Field(r, 0) == id && Field(r, 1) == grade) return &r;
  return nullptr;
}

// The reference belongs to the record, or to the shared empty string, so it must not outlive a
// change to the record.
const std::string& Field(const ItemRecord& r, size_t i) {
  static const std::string empty;
  return i < r.Datas.size() ? r.Datas[i] : empty;
}

std::optional<int> FieldInt(const ItemRecord& r, size_t i) {
  if (i >= r.Datas.size()) return std::nullopt;
  return BalanceValue::ParseInt(r.Datas[i]);
}

bool SafeImageName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Unsigned on purpose: where char is signed, the bytes of non-ASCII UTF-8 names would be
  // negative and fail the control character test.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  return true;
}

eng::Sprite ItemSprite(const std::string& folder, const std::string& name) {
  if (SafeImageName(name)) return eng::Resources::LoadSprite(folder + name);
  // Kept for the life of the process, so a cell that redraws with the same bad name does not fill
  // the log.
  static std::set<std::string> reported;
  if (reported.insert(name).second) eng::LogWarning("Equipment", "image name \"" + name + "\" refused");
  return eng::Sprite{};
}

// ---- selections and commits ---------------------------------------------------------------------

LocalData_SelectdSpinner GetSelected(ItemKind kind) {
  LocalDataManager* local = Local();
  if (!local) return LocalData_SelectdSpinner{KindData(kind).defaultSelected, 0};
  switch (kind) {
    case ItemKind::Spinner: return local->GetSelectdSpinner();
    // The aura selection is kept behind the store's Character accessors; SetSelected has to use
    // the same pairing.
    case ItemKind::Aura: return local->GetSelectdCharacter();
    case ItemKind::Parts1: return local->GetSelectd_Parts_1();
    case ItemKind::Parts2: return local->GetSelectd_Parts_2();
    case ItemKind::Parts3: return local->GetSelectd_Parts_3();
  }
  return {};
}

void SetSelected(ItemKind kind, const LocalData_SelectdSpinner& s) {
  LocalDataManager* local = Local();
  if (!local) return;
  switch (kind) {
    case ItemKind::Spinner: local->SetSelectdSpinner(s); break;
    case ItemKind::Aura: local->SetSelectdCharacter(s); break;
    case ItemKind::Parts1: local->SetSelectd_Parts_1(s); break;
    case ItemKind::Parts2: local->SetSelectd_Parts_2(s); break;
    case ItemKind::Parts3: local->SetSelectd_Parts_3(s); break;
  }
}

// The id is compared as text but the grade as a number. A grade that does not parse never counts
// as equipped, even if the selection holds grade 0.
bool IsSelected(ItemKind kind, const ItemRecord& r) {
  LocalData_SelectdSpinner s = GetSelected(kind);
  auto grade = FieldInt(r, 1);
  return grade && s.ID == Field(r, 0) && s.grade == *grade;
}

void CommitList(ItemKind kind, const ItemList& list) {
  GameStart* root = GameStart::Instance();
  UserDatasManager* sync = root ? root->userDatasManager.get() : nullptr;
  const std::string json = WriteList(list);
  // Without a synchroniser the list is still written to the local store; with one, storing is left
  // to its update calls.
  if (!sync) {
    if (LocalDataManager* local = Local()) local->SetUserDatas(KindData(kind).category, json);
    return;
  }
  using O = std::optional<std::string>;
  switch (kind) {
    case ItemKind::Spinner: sync->Update_Spinner(json); break;
    // The argument position picks the list: auras third, then the three parts kinds fourth to
    // sixth. Text and empty optional are both accepted in those places, so the compiler would not
    // catch a shifted argument.
    case ItemKind::Aura: sync->Update_ResultChest(O{}, O{}, json, O{}, O{}, O{}); break;
    case ItemKind::Parts1: sync->Update_ResultChest(O{}, O{}, O{}, json, O{}, O{}); break;
    case ItemKind::Parts2: sync->Update_ResultChest(O{}, O{}, O{}, O{}, json, O{}); break;
    case ItemKind::Parts3: sync->Update_ResultChest(O{}, O{}, O{}, O{}, O{}, json); break;
  }
}

// ---- stats --------------------------------------------------------------------------------------

bool IsPercentStat(int index) { return index == 3 || index == 7 || index == 8 || index == 9; }

// Level 1 gives the bare status; status 10 with 2 per level gives 14 at level 3. Each operation
// gets its own float, here and in ShownNumber, to keep intermediates in single precision; wider
// arithmetic could change a shown digit.
float StatValue(float status, float perLevel, int level) {
  const float steps = static_cast<float>(level - 1);
  const float gain = steps * perLevel;
  return status + gain;
}

float ShownNumber(float value, bool percent) {
  float x = value * 100.0f;
  if (percent) x = x * 100.0f;
  const float down = std::floor(x);
  float r;
  // Exact halves go to the even neighbour: 0.125 becomes 12.5 and shows 0.12, while 0.375 becomes
  // 37.5 and shows 0.38. Floor also serves negatives: -12.5 has down = -13, which is odd, so the
  // result is -12.
  if (x - down == 0.5f) {
    r = std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
  } else if (x >= 0) {
    const float up = x + 0.5f;
    r = std::floor(up);
  } else {
    const float dn = x - 0.5f;
    r = std::ceil(dn);
  }
  const float d = r / 100.0f;
  return d;
}

std::string ShownText(float value, bool percent) {
  return eng::text::FormatFloat(ShownNumber(value, percent)) + (percent ? "%" : "");
}

// Subtracts the rounded numbers, so the gain agrees with the two values on screen. With status
// 0.125 and 0.25 per level, level 1 shows 0.12 and level 2 shows 0.38, so the gain is about 0.26,
// not 0.25.
float GainNumber(float status, float perLevel, int level, bool percent) {
  const float next = ShownNumber(StatValue(status, perLevel, level + 1), percent);
  const float now = ShownNumber(StatValue(status, perLevel, level), percent);
  const float g = next - now;
  return g;
}

std::string GainText(float status, float perLevel, int level, bool percent) {
  return "+" + eng::text::FormatFloat(GainNumber(status, perLevel, level, percent)) + (percent ? "%" : "");
}

std::optional<ItemStats> StatsOf(const std::string& id) {
  auto text = EquipmentReads::Current().Balance(id);
  if (!text) return std::nullopt;
  auto row = BalanceValue::ParseArray(*text);
  // Stat 0 sits at elements 9 and 10 and stat 9 at 27 and 28, so a row needs at least 29 elements;
  // longer rows are accepted.
  if (!row || row->size() < static_cast<size_t>(9 + 2 * kStatCount)) return std::nullopt;
  ItemStats s;
  for (int i = 0; i < kStatCount; ++i) {
    auto v = BalanceValue::ParseSingle((*row)[9 + 2 * i]);
    auto g = BalanceValue::ParseSingle((*row)[10 + 2 * i]);
    // One unreadable number voids all ten stats, so callers never see a mix of real values and
    // default zeros.
    if (!v || !g) return std::nullopt;
    s.status[i] = *v;
    s.perLevel[i] = *g;
  }
  return s;
}

std::optional<std::string> LocalTextOf(const std::string& key) {
  GameStart* root = GameStart::Instance();
  LocalizationDataManager* loc = root ? root->localizationDataManager.get() : nullptr;
  if (!loc) return std::nullopt;
  auto item = loc->GetData(LocalizationDataManager::LanguageName(loc->language), key);
  if (!item) return std::nullopt;
  return item->Localization_Data;
}

// Falling back to the key keeps a missing translation visible as its key instead of leaving a
// blank.
std::string LocalText(const std::string& key) { return LocalTextOf(key).value_or(key); }

std::string CommaNumber(double v) { return LocalizationDataManager::NumberToCommaNumber(v); }
