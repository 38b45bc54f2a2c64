#pragma once
// The gift mailbox delivered with the login (and after gift replies): kept in the local store
// under "GiftData" as the JSON of the whole mailbox, or "NoData" when there is no gift. The main
// menu's mail button (Main.Button_Mail) is shown while any stored gift carries coins or jewels.
#include <optional>

#include "engine/core/Component.h"
#include "protocol/ProtocolRecords.h"

class GiftManager : public eng::Component {
 public:
  static constexpr const char* kKey = "GiftData";
  static constexpr const char* kNoData = "NoData";

  // Stores the mailbox ("NoData" for none or an empty one), then CheckGiftButton.
  void SetGiftData(const std::optional<Tovix::GiftData>& giftData);
  // Shows or hides the mail button per the stored mailbox; true when shown.
  bool CheckGiftButton();
  // The stored mailbox; nothing for "NoData", none stored or a text that cannot be read (reported).
  std::optional<Tovix::GiftData> StoredGiftData();
};
