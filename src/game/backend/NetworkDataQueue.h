#pragma once
// The persistent request queue: a ring of 1001 numbered slots, each holding one waiting request,
// kept twice (an enciphered player-preference copy under "x12iG" + slot and a copy in the
// encrypted save file "x12iG.es" under the slot's number), with the save point (next slot to
// write) and the load point (the head) and their wrap counts in the player preferences.
//
// It keeps nothing in memory: every operation reads and writes storage, so a request written by
// Put survives a failed send, a closed application and a restart until Next consumes it. Each
// Put and each Next is one record appended to each store; the preference record, which carries
// the points, is flushed to disk, and the file copy is appended alongside without a flush of its
// own. Consumed slots are dropped from both (and the empty records earlier versions left in
// consumed slots go at the first start), so the stores hold only what waits.
//
// Beyond the plain ring:
//  - Put refuses a request when all 1001 slots wait (it never writes over a waiting one) and
//    reports it;
//  - a slot that should hold a waiting request but cannot be read from either copy is reported
//    as UnreadableSlot by Get; the transport skips it so it cannot block the queue;
//  - a save file that no longer opens is set aside and reported once, and the fresh file is
//    rebuilt from the preference copies (the save files' own recovery, see SaveFiles).
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/save/SaveFile.h"
#include "game/backend/BackendReport.h"
#include "protocol/NetworkData.h"

class NetworkDataQueue : public eng::Component {
 public:
  static constexpr int kSlotCount = 1001;
  static constexpr int kLastSlot = 1000;
  static constexpr int kExsistSpan = 501;  // slots the duplicate test looks at, the head included
  static constexpr const char* kSaveFile = "x12iG.es";
  static constexpr const char* kSlotKeyPrefix = "x12iG";
  static constexpr const char* kSavePointKey = "NDQ_SavePoint";
  static constexpr const char* kLoadPointKey = "NDQ_LoadPoint";
  static constexpr const char* kSaveRewindKey = "NDQ_SavePoint_Rewind";
  static constexpr const char* kLoadRewindKey = "NDQ_LoadPoint_Rewind";
  // The queue's own random token, made at its first use and gone with the other preferences
  // when the local data is reset; it names this device's queue to the backend.
  static constexpr const char* kTokenKey = "NDQ_Token";

  // The head slot holds a waiting request that neither copy can give back.
  class UnreadableSlot : public std::runtime_error {
   public:
    UnreadableSlot(int slot, const std::string& why)
        : std::runtime_error("queue slot " + std::to_string(slot) + " cannot be read: " + why), slot_(slot) {}
    int slot() const { return slot_; }

   private:
    int slot_;
  };

  // fileSettings: the save file's encryption (on, with the save-file password setting). Without
  // a reporter the client error log is used.
  NetworkDataQueue(eng::PlayerPrefs& prefs, eng::SaveFiles& files, eng::SaveSettings fileSettings,
                   BackendReporter report = {});

  // Writes the record into the save-point slot (both copies) and advances the save point. False
  // when the ring is full: nothing is written and the refusal is reported.
  bool Put(const NetworkData& data);
  // The record in the load-point slot: the player-preference copy when it reads back, else the
  // save-file copy, else nothing. On an empty queue it answers whatever the head slot
  // holds: nothing, as consumed slots are dropped (the empty record in a slot consumed by an
  // older version). Throws UnreadableSlot when the head is waiting but neither copy can be read.
  std::optional<NetworkData> Get();
  // Drops the head slot (both copies) and advances the load point unless that would pass the
  // save point.
  void Next();
  // Whether a request of that class name waits at the head or behind it (at most 501 slots from
  // the head, not wrapping past slot 1000).
  bool Exsist(const std::string& protocolName);
  // Whether an identical request (same class name and same envelope text) waits, in the same
  // slots as Exsist. Used to drop repeated requests.
  bool ExsistIdentical(const NetworkData& data);

  int GetSavePoint();
  int GetLoadPoint();
  void AddSavePoint();
  void AddLoadPoint();

  // Requests written and not yet consumed.
  int WaitingCount();
  bool IsEmpty() { return WaitingCount() == 0; }

  static std::string SlotKey(int slot) { return kSlotKeyPrefix + std::to_string(slot); }
  // The record of a preference copy; nothing (and why) when it does not decipher or is no record.
  static std::optional<NetworkData> FromPrefCopy(const std::string& stored, std::string* why = nullptr);

  // The identity of the request at the head: "<token>/<rewind>/<slot>". The same request keeps
  // it across sends and restarts until Next consumes it; no other request of this queue has it.
  std::string HeadIdentity();
  // Replaces the source of new tokens (tests); empty uses 128 random bits.
  void SetTokenSource(std::function<std::string()> source) { tokenSource_ = std::move(source); }

 private:
  enum class SlotRead { Nothing, Record, Unreadable };
  SlotRead ReadSlot(int slot, NetworkData& out, std::string* why);
  // Both copies of one slot; the point keys given are written with the preference copy in one
  // atomic preference save.
  // Nothing drops the slot (a consumed one).
  void WriteSlot(int slot, const std::optional<NetworkData>& data, bool advanceSave);
  void ReportSaveFile(const std::exception& e);
  // Writes the file copies of the slots whose file write failed from their preference copies.
  void RewriteStaleFileSlots();
  // Drops the empty records earlier versions left in consumed slots (both copies).
  void DropConsumedSlots();

  eng::PlayerPrefs& prefs_;
  eng::SaveFiles& files_;
  eng::SaveSettings fileSettings_;
  BackendReporter report_;
  std::function<std::string()> tokenSource_;
  // Slots whose file copy is older than their preference copy (a file write failed).
  std::set<int> staleFileSlots_;
  bool reportedRefusal_ = false;
};
