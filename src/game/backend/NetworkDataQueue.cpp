#include "game/backend/NetworkDataQueue.h"

#include <random>
#include <string>

#include "engine/save/AtomicFile.h"
#include "game/app/NetworkDataSaveType.h"
#include "protocol/ProtocolUtil.h"

NetworkDataQueue::NetworkDataQueue(eng::PlayerPrefs& prefs, eng::SaveFiles& files, eng::SaveSettings fileSettings,
                                   BackendReporter report)
    : prefs_(prefs), files_(files), fileSettings_(std::move(fileSettings)), report_(std::move(report)) {
  if (!report_) report_ = ErrorLogReporter();
  NetworkDataSaveType::Register();
  // The preference copy, flushed with the points, answers for every change; the file copy is
  // appended alongside without a flush of its own.
  fileSettings_.flush = false;
  // A queue file that no longer opens goes the way of every damaged save file: set aside once and
  // reported once; the fresh file is rebuilt from the preference copies.
  if (!files_.recoversDamagedFiles()) {
    files_.recoverDamagedFiles([report = report_](const std::string& file, const eng::SaveError& e) {
      if (report)
        report(BackendErrorTitle::SaveFileStore,
               "Load / " + file + " / set aside as " + file + eng::kDamagedSuffix + ": " + e.what(), {});
    });
  }
  files_.setRebuilder(kSaveFile, [&prefs = prefs_](eng::SaveBatch& batch) {
    for (const std::string& key : prefs.stringKeysWithPrefix(kSlotKeyPrefix)) {
      const std::string slot = key.substr(std::char_traits<char>::length(kSlotKeyPrefix));
      if (slot.empty() || slot.find_first_not_of("0123456789") != std::string::npos) continue;
      if (auto record = FromPrefCopy(prefs.findString(key).value_or(""))) batch.save(slot, *record);
    }
  });
  DropConsumedSlots();
}

void NetworkDataQueue::DropConsumedSlots() {
  try {
    // Flushed: a request written later into one of these slots must never meet its old empty
    // record again after a power cut.
    eng::SaveSettings flushed = fileSettings_;
    flushed.flush = true;
    auto batch = files_.openBatch(kSaveFile, flushed);
    for (const std::string& tag : files_.keys(kSaveFile, fileSettings_)) {
      try {
        if (files_.load<NetworkData>(tag, kSaveFile, fileSettings_).ProtocolName.empty()) batch.deleteKey(tag);
      } catch (const eng::SaveError&) {
        // not a record: left for the reads to report
      }
    }
    batch.commit();
  } catch (const std::exception& e) {
    ReportSaveFile(e);
  }
  bool dropped = false;
  for (const std::string& key : prefs_.stringKeysWithPrefix(kSlotKeyPrefix)) {
    auto record = FromPrefCopy(prefs_.findString(key).value_or(""));
    if (record && record->ProtocolName.empty()) {
      if (!dropped) prefs_.setAutoSave(false);
      dropped = true;
      prefs_.deleteKey(key);
    }
  }
  if (!dropped) return;
  try {
    prefs_.save();
  } catch (const std::exception& e) {
    ReportSaveFile(e);
  }
  prefs_.setAutoSave(true);
}

std::optional<NetworkData> NetworkDataQueue::FromPrefCopy(const std::string& stored, std::string* why) {
  if (stored.empty()) return std::nullopt;
  try {
    eng::json::Json j = eng::json::parse(Tovix::ProtocolUtil::DecryptString(stored));
    auto name = j.find("ProtocolName");
    if (!j.is_object() || name == j.end() || !name->is_string())
      throw eng::json::Error("the record has no ProtocolName");
    NetworkData d;
    eng::json::fromJson(j, d);
    return d;
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return std::nullopt;
  }
}

int NetworkDataQueue::GetSavePoint() { return prefs_.getInt(kSavePointKey, 0); }
int NetworkDataQueue::GetLoadPoint() { return prefs_.getInt(kLoadPointKey, 0); }

int NetworkDataQueue::WaitingCount() {
  long long save = static_cast<long long>(prefs_.getInt(kSaveRewindKey, 0)) * kSlotCount + GetSavePoint();
  long long load = static_cast<long long>(prefs_.getInt(kLoadRewindKey, 0)) * kSlotCount + GetLoadPoint();
  return save > load ? static_cast<int>(std::min<long long>(save - load, kSlotCount)) : 0;
}

void NetworkDataQueue::AddSavePoint() {
  int point = GetSavePoint();
  if (point < kLastSlot) {
    prefs_.setInt(kSavePointKey, point + 1);
  } else {
    prefs_.setInt(kSavePointKey, 0);
    prefs_.setInt(kSaveRewindKey, prefs_.getInt(kSaveRewindKey, 0) + 1);
  }
}

void NetworkDataQueue::AddLoadPoint() {
  int point = GetLoadPoint();
  int rewind = prefs_.getInt(kLoadRewindKey, 0);
  int next = point + 1;
  if (point >= kLastSlot) {
    next = 0;
    ++rewind;
  }
  // Positions compare as rewind * 10000 + slot, so a full turn of the save point is not mistaken
  // for an empty queue. The head never runs past the newest record.
  long long nextPos = static_cast<long long>(rewind) * 10000 + next;
  long long savePos = static_cast<long long>(prefs_.getInt(kSaveRewindKey, 0)) * 10000 + GetSavePoint();
  if (nextPos <= savePos) {
    prefs_.setInt(kLoadPointKey, next);
    prefs_.setInt(kLoadRewindKey, rewind);
  }
}

void NetworkDataQueue::ReportSaveFile(const std::exception& e) {
  // A disk that refuses writes refuses them all: one report for the run.
  if (const auto* se = dynamic_cast<const eng::SaveError*>(&e); se && se->kind() == eng::SaveErrorKind::Io) {
    if (reportedRefusal_) return;
    reportedRefusal_ = true;
  }
  if (report_) report_(BackendErrorTitle::SaveFileStore, e.what(), {});
}

void NetworkDataQueue::WriteSlot(int slot, const std::optional<NetworkData>& data, bool advanceSave) {
  // The save-file copy first; the preference copy and the moved point then go to disk in one
  // preference record, so a crash never leaves a point ahead of its record. A consumed slot is
  // dropped from both, so the stores hold only what waits.
  const std::string tag = std::to_string(slot);
  try {
    if (data) files_.save(tag, *data, kSaveFile, fileSettings_);
    else files_.deleteKey(tag, kSaveFile, fileSettings_);
    staleFileSlots_.erase(slot);
    RewriteStaleFileSlots();
  } catch (const std::exception& e) {
    // The file keeps what the slot held before; the preference copy answers for it until a
    // later write of the file works.
    staleFileSlots_.insert(slot);
    ReportSaveFile(e);
  }

  prefs_.setAutoSave(false);
  try {
    if (data)
      prefs_.setString(SlotKey(slot),
                       Tovix::ProtocolUtil::EncryptString(eng::json::write(*data, eng::json::EnumStyle::Name)));
    else prefs_.deleteKey(SlotKey(slot));
    if (advanceSave) AddSavePoint();
    else AddLoadPoint();
    prefs_.save();
  } catch (const std::exception& e) {
    ReportSaveFile(e);
  }
  prefs_.setAutoSave(true);
}

bool NetworkDataQueue::Put(const NetworkData& data) {
  if (WaitingCount() >= kSlotCount) {
    if (report_)
      report_(BackendErrorTitle::NetworkManager,
              "NetworkDataQueue.Put / the queue is full; request refused: " + data.ProtocolName, {});
    return false;
  }
  WriteSlot(GetSavePoint(), data, true);
  return true;
}

void NetworkDataQueue::Next() { WriteSlot(GetLoadPoint(), std::nullopt, false); }

void NetworkDataQueue::RewriteStaleFileSlots() {
  while (!staleFileSlots_.empty()) {
    const int slot = *staleFileSlots_.begin();
    auto stored = prefs_.findString(SlotKey(slot));
    auto record = stored ? FromPrefCopy(*stored) : std::nullopt;
    if (record) files_.save(std::to_string(slot), *record, kSaveFile, fileSettings_);
    else files_.deleteKey(std::to_string(slot), kSaveFile, fileSettings_);
    staleFileSlots_.erase(slot);
  }
}

NetworkDataQueue::SlotRead NetworkDataQueue::ReadSlot(int slot, NetworkData& out, std::string* why) {
  std::optional<NetworkData> fileCopy;
  if (!staleFileSlots_.count(slot)) {
    try {
      fileCopy = files_.load<NetworkData>(std::to_string(slot), kSaveFile, fileSettings_);
    } catch (const eng::SaveError& e) {
      // No file or no such tag: the preference copy answers, and that is no failure.
      if (e.kind() != eng::SaveErrorKind::MissingFile && e.kind() != eng::SaveErrorKind::MissingTag) ReportSaveFile(e);
    } catch (const std::exception& e) {
      ReportSaveFile(e);
    }
  }
  // The empty record (a slot an earlier version consumed) says the slot is done.
  if (fileCopy && fileCopy->ProtocolName.empty()) {
    out = std::move(*fileCopy);
    return SlotRead::Record;
  }
  // The preference copy is flushed with the points at every change, so it is never behind; the
  // file copy answers when it is missing or unreadable.
  auto stored = prefs_.findString(SlotKey(slot));
  std::string failure;
  if (stored && !stored->empty()) {
    if (auto record = FromPrefCopy(*stored, &failure)) {
      out = std::move(*record);
      return SlotRead::Record;
    }
  }
  if (fileCopy) {
    out = std::move(*fileCopy);
    return SlotRead::Record;
  }
  if (!stored || stored->empty()) return SlotRead::Nothing;
  if (why) *why = failure;
  return SlotRead::Unreadable;
}

std::optional<NetworkData> NetworkDataQueue::Get() {
  const int slot = GetLoadPoint();
  NetworkData d;
  std::string why;
  switch (ReadSlot(slot, d, &why)) {
    case SlotRead::Record: return d;
    case SlotRead::Nothing:
      if (IsEmpty()) return std::nullopt;
      throw UnreadableSlot(slot, "neither copy holds the waiting request");
    case SlotRead::Unreadable:
      if (IsEmpty()) return std::nullopt;
      throw UnreadableSlot(slot, why);
  }
  return std::nullopt;
}

bool NetworkDataQueue::Exsist(const std::string& protocolName) {
  const int start = GetLoadPoint();
  for (int slot = start; slot < start + kExsistSpan && slot <= kLastSlot; ++slot) {
    NetworkData d;
    SlotRead r = ReadSlot(slot, d, nullptr);
    if (r == SlotRead::Nothing) return false;
    if (r == SlotRead::Unreadable) continue;  // skipped, as the transport skips it
    if (d.ProtocolName == protocolName) return true;
    if (d.ProtocolName.empty()) return false;
  }
  return false;
}

bool NetworkDataQueue::ExsistIdentical(const NetworkData& data) {
  const int start = GetLoadPoint();
  for (int slot = start; slot < start + kExsistSpan && slot <= kLastSlot; ++slot) {
    NetworkData d;
    SlotRead r = ReadSlot(slot, d, nullptr);
    if (r == SlotRead::Nothing) return false;
    if (r == SlotRead::Unreadable) continue;
    if (d.ProtocolName.empty()) return false;
    if (d.ProtocolName == data.ProtocolName && d.JSONString == data.JSONString) return true;
  }
  return false;
}

std::string NetworkDataQueue::HeadIdentity() {
  std::string token = prefs_.getString(kTokenKey, "");
  if (token.empty()) {
    if (tokenSource_) {
      token = tokenSource_();
    } else {
      std::random_device random;
      static const char* hex = "0123456789abcdef";
      for (int i = 0; i < 32; ++i) token += hex[random() & 15];
    }
    prefs_.setString(kTokenKey, token);
    prefs_.save();
  }
  return token + "/" + std::to_string(prefs_.getInt(kLoadRewindKey, 0)) + "/" + std::to_string(GetLoadPoint());
}
