#pragma once
// The last ranking reply, shared by the ranking panel and the best-score text. Fetched from the
// backend when the internet is reachable; otherwise the copy cached in the local store under
// "RankJSON" (the text of the last successful reply) is shown.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "protocol/DefineType.h"
#include "protocol/ProtocolRecords.h"

class RankingManager : public eng::Component {
 public:
  static constexpr const char* kCacheKey = "RankJSON";

  std::optional<RES_GetRank> rankData;

  // Online: queues Protocol_GetRank. Offline: the cached ranking, when there is one, into rankData
  // and the ranking panel opened; without a cache nothing.
  void GetRanking();
  // Success: the reply cached, read into rankData and the panel opened. Other codes nothing.
  void Protocol_GetRank_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);
  // Sets rankData's own entry (made when absent); the cache is not touched. Without rankData
  // nothing.
  void SetMyRank(int rank, int score, const std::string& nickName);
};
