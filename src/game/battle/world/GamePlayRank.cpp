/*
 * Keeps a leaderboard whose only storage is its text labels: each change reads the rows back,
 * alters and sorts the entries, and writes them out again. A new score is applied here first and
 * then sent to the others, while a removal is sent to all and applied directly if it cannot be
 * sent. Calls arriving from the room pass through the table of Calls() into the same
 * PunRPC_SetText and RPC_DeleteText. Both catch and report their errors.
 */
#include "game/battle/world/GamePlayRank.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/text/Number.h"
#include "game/app/ZarqErrorManager.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/WorldWidgets.h"

namespace {
// Throws rather than returning a default, so that an update with a bad score is abandoned before
// any row is written.
int parseScore(const std::string& text) {
  std::optional<std::int32_t> v = eng::text::ParseInt32(text);
  if (!v) throw std::invalid_argument("not a score: \"" + text + "\"");
  return *v;
}
void put(const eng::Ref<TextLabel>& label, const std::string& text) {
  if (label) label->setText(text);
}
}  // namespace

// The shortest of the three lists counts, so a row index below it is valid in each of them.
int GamePlayRank::RowCount() const { return static_cast<int>(std::min({Names.size(), Ranks.size(), Score.size()})); }

bool GamePlayRank::Connected() const { return isConnected ? isConnected() : Seam<BattleLinks>().IsConnected(); }

void GamePlayRank::Send(RpcTarget target, int player, const std::string& method, const std::vector<std::string>& args) {
  // When set, the hook replaces the room entirely, including the local fallback below.
  if (sendRpc) {
    sendRpc(target, player, method, args);
    return;
  }
  rt::RoomClient* room = Seam<CharacterContext>().room;
  if (room && room->inRoom()) {
    rt::ValueArray values;
    for (const std::string& a : args) values.emplace_back(a);
    bool sent = false;
    switch (target) {
      case RpcTarget::Others: sent = room->rpc(kViewId, method, rt::RpcTarget::Others, std::move(values)); break;
      case RpcTarget::All: sent = room->rpc(kViewId, method, rt::RpcTarget::All, std::move(values)); break;
      case RpcTarget::Player: sent = room->rpcToPlayer(kViewId, method, player, std::move(values)); break;
    }
    if (sent) return;
  }
  // Only All includes this client, so only an unsent All call is carried out locally. SetText has
  // already changed the own board before it sends to Others.
  if (target != RpcTarget::All) return;
  if (method == kSetTextCall && args.size() == 2) PunRPC_SetText(args[0], args[1]);
  if (method == kDeleteTextCall && args.size() == 1) RPC_DeleteText(args[0]);
}

// Several characters may carry the same nickname, so the result can hold more than one actor; it
// is empty when nobody matches.
std::vector<int> GamePlayRank::ControllersOf(const std::string& name) {
  std::vector<int> actors;
  GamePlay* root = GamePlay::Instance();
  if (!root) return actors;
  for (eng::GameObject* container : {root->CharacterPos.get(), root->OtherPlayerPos.get(), root->AIPlayerPos.get()}) {
    if (!container) continue;
    for (const auto& child : container->children()) {
      auto* gc = child ? child->GetComponent<GameCharacter>() : nullptr;
      auto* view = child ? child->GetComponent<CharacterNetView>() : nullptr;
      if (gc && view && gc->NickName == name) actors.push_back(view->ControllerActor());
    }
  }
  return actors;
}

const CallTable<GamePlayRank>& GamePlayRank::Calls() {
  static const CallTable<GamePlayRank> table = [] {
    CallTable<GamePlayRank> t("leaderboard");
    auto named = [](GamePlayRank&, const CallSenders&, const rt::RpcCall& c) {
      return ControllersOf(c.args[0].asString());
    };
    t.AddNamed(kSetTextCall, {CallArg::String, CallArg::String}, named,
               [](GamePlayRank& r, const rt::RpcCall& c, std::string* why) {
                 // Checked here so that a bad score is refused with a reason instead of raising an
                 // error inside PunRPC_SetText.
                 if (!eng::text::ParseInt32(c.args[1].asString())) {
                   *why = "the score \"" + c.args[1].asString() + "\" is not a number";
                   return false;
                 }
                 r.PunRPC_SetText(c.args[0].asString(), c.args[1].asString());
                 return true;
               });
    t.AddNamed(kDeleteTextCall, {CallArg::String}, named, [](GamePlayRank& r, const rt::RpcCall& c, std::string*) {
      r.RPC_DeleteText(c.args[0].asString());
      return true;
    });
    return t;
  }();
  return table;
}

void GamePlayRank::EmptyRows() {
  for (int i = 0; i < RowCount(); ++i) {
    put(Names[static_cast<size_t>(i)], kBlank);
    put(Ranks[static_cast<size_t>(i)], std::to_string(i + 1));
    put(Score[static_cast<size_t>(i)], "0");
  }
}

void GamePlayRank::Reset() {
  EmptyRows();
  put(MyName, "");
  put(MyRank, "");
  put(MyScore, "");
  if (KillMessage) KillMessage->gameObject()->SetActive(false);
}

void GamePlayRank::SetText(const std::string& name, const std::string& score) {
  // Without a connection the own board stays unchanged too.
  if (!Connected()) return;
  PunRPC_SetText(name, score);
  Send(RpcTarget::Others, 0, kSetTextCall, {name, score});
}

void GamePlayRank::SetText(int player, const std::string& name, const std::string& score) {
  // Goes to one player only and leaves the own board as it is.
  Send(RpcTarget::Player, player, kSetTextCall, {name, score});
}

void GamePlayRank::DeleteText(const std::string& name) { Send(RpcTarget::All, 0, kDeleteTextCall, {name}); }

std::vector<GamePlayRank::DataRank> GamePlayRank::ReadRows() const {
  std::vector<DataRank> entries;
  for (int i = 0; i < RowCount(); ++i) {
    const auto& nameLabel = Names[static_cast<size_t>(i)];
    const auto& scoreLabel = Score[static_cast<size_t>(i)];
    // A row without labels stops the read, because skipping it would silently drop an entry at the
    // next write.
    if (!nameLabel || !scoreLabel) throw std::runtime_error("leaderboard row " + std::to_string(i) + " has no label");
    // The blank name marks an unused row; its score of "0" is not an entry.
    if (nameLabel->text() == kBlank) continue;
    entries.push_back({nameLabel->text(), parseScore(scoreLabel->text())});
  }
  return entries;
}

std::vector<GamePlayRank::DataRank> GamePlayRank::Entries() const {
  try {
    return ReadRows();
  } catch (const std::exception&) {
    return {};
  }
}

void GamePlayRank::WriteRows(const std::vector<DataRank>& entries) {
  // Entries beyond the last row are lost, as the labels are the only storage. Rows beyond the last
  // entry keep their old text.
  const size_t n = std::min(static_cast<size_t>(RowCount()), entries.size());
  for (size_t r = 0; r < n; ++r) {
    put(Names[r], entries[r].Name);
    put(Ranks[r], std::to_string(r + 1));
    put(Score[r], std::to_string(entries[r].Score));
  }
}

// Sorts by falling score but does not keep the order of ties: A 5, B 5, C 9 becomes C, B, A,
// because C swaps places with A. Another algorithm could order ties differently from clients using
// this one.
void GamePlayRank::ExchangeSort(std::vector<DataRank>& entries) {
  const size_t n = entries.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (entries[i].Score < entries[j].Score) std::swap(entries[i], entries[j]);
}

void GamePlayRank::PunRPC_SetText(const std::string& name, const std::string& score) {
  // The last marker in the report shows how far the update got: "2" means the rows could not be
  // read, "4" that the score of a new name did not parse.
  std::vector<std::string> hints;
  try {
    hints.push_back("1");
    hints.push_back("2");
    std::vector<DataRank> entries = ReadRows();
    hints.push_back("3");
    bool found = false;
    for (DataRank& e : entries) {
      if (e.Name != name) continue;
      const int value = parseScore(score);
      // Scores only rise: with 40 on the board, a late message carrying 25 changes nothing.
      if (e.Score < value) e.Score = value;
      found = true;
    }
    hints.push_back("4");
    if (!found) entries.push_back({name, parseScore(score)});
    hints.push_back("5");
    ExchangeSort(entries);
    hints.push_back("6");
    if (Seam<BattleLinks>().HasOwnCharacter() && name == Seam<BattleLinks>().OwnNickName()) {
      // The rank comes from the full sorted list before WriteRows cuts it to the rows, so an own
      // character in sixth place on a five-row board still sees 6.
      auto own = std::find_if(entries.begin(), entries.end(), [&](const DataRank& e) { return e.Name == name; });
      if (own != entries.end()) {
        put(MyName, own->Name);
        put(MyRank, std::to_string(own - entries.begin() + 1));
        put(MyScore, std::to_string(own->Score));
      }
    }
    hints.push_back("7");
    WriteRows(entries);
  } catch (const std::exception& e) {
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::GamePlayRank, e.what(), &hints);
  }
}

void GamePlayRank::RPC_DeleteText(const std::string& name) {
  try {
    std::vector<DataRank> entries = ReadRows();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const DataRank& e) { return e.Name == name; }),
                  entries.end());
    // Must follow ReadRows, which would otherwise find only blank rows. It is needed because
    // WriteRows fills just the remaining entries: going from five to four would leave the old
    // fifth row standing.
    EmptyRows();
    ExchangeSort(entries);
    WriteRows(entries);
  } catch (const std::exception& e) {
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::GamePlayRank, e.what());
  }
}
