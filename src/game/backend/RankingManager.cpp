/*
 * Gets the ranking and has the panel show it, from the backend or from the local store. Online,
 * GetRanking's callback hands the reply to Protocol_GetRank_Complete, which caches its text and
 * replaces rankData; offline, the cached text is parsed into rankData instead. SetMyRank then
 * edits the entry in memory.
 */
#include "game/backend/RankingManager.h"

#include "engine/json/Record.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/AccountLinks.h"
#include "game/backend/ProtocolRequests.h"

namespace {
LocalDataManager* Local() {
  GameStart* root = GameStart::Instance();
  return root ? root->localDataManager.get() : nullptr;
}
}  // namespace

void RankingManager::GetRanking() {
  if (Seam<AccountLinks>().IsConnected()) {
    // The reply comes back through a callback, so the callback tests this Ref before it calls into
    // the component.
    eng::Ref<RankingManager> self(this);
    Protocol_GetRank::Request([self](DefineType::ResponseCode rCode, const std::string& rDataStr) {
      if (self) self->Protocol_GetRank_Complete(rCode, rDataStr);
    });
    return;
  }
  LocalDataManager* local = Local();
  auto cached = local ? local->GetData(kCacheKey) : std::nullopt;
  if (!cached) return;
  try {
    // The assignment happens after read returns, so a cached text that cannot be read leaves the
    // earlier rankData in place and the panel unopened.
    rankData = eng::json::read<RES_GetRank>(*cached);
  } catch (const eng::json::Error& e) {
    Seam<AccountLinks>().Report(
        ZarqErrorManager::ErrorTitle::SaveFileStore,
        std::string("RankingManager / GetRanking / the cached ranking cannot be read: ") + e.what());
    return;
  }
  Seam<AccountLinks>().ShowRankPanel();
}

void RankingManager::Protocol_GetRank_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  if (rCode != DefineType::ResponseCode::Success) return;
  // Read first: a reply that cannot be read replaces neither the cache nor the ranking.
  RES_GetRank res = eng::json::read<RES_GetRank>(rDataStr);
  if (LocalDataManager* local = Local()) local->SetData(kCacheKey, rDataStr);
  rankData = std::move(res);
  Seam<AccountLinks>().ShowRankPanel();
}

void RankingManager::SetMyRank(int rank, int score, const std::string& nickName) {
  if (!rankData) return;
  if (!rankData->MyRank) rankData->MyRank.emplace();
  rankData->MyRank->Rank = rank;
  rankData->MyRank->BestScore = score;
  rankData->MyRank->NickName = nickName;
}
