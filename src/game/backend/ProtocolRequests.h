#pragma once
// The 25 backend request classes. Each has a static Request (a completion callback, then the
// kind's arguments) and a static Response, which the transport calls with the reply code and the
// reply record's JSON text; the callback parses the text itself.
//
// One callback per class, replaced by every Request and never cleared: when two requests of a
// class wait, both replies go to the callback stored last. A reply that arrives while no callback
// was set in this run (its request was queued before a restart) goes to the class's
// RestoredResponse instead.
//
// The classes whose replies grant something (jewels, tickets, gift coins and jewels, chest slots)
// also have a GrantResponse that stores the grant from every reply, before the callback and
// whether or not one was set; the callbacks then only show what was stored.
//
// The classes marked de-duplicated do not queue a request identical (same class, same record) to
// one already waiting: they only kick the transport, and the waiting request's reply goes to the
// new callback.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/seams/SeamRegistry.h"
#include "protocol/DefineType.h"
#include "protocol/ProtocolRecords.h"

using ProtocolCallback = std::function<void(DefineType::ResponseCode rCode, const std::string& rDataStr)>;
using ProtocolResponseFn = void (*)(DefineType::ResponseCode, const std::string&);

// The callbacks of the requests of one class sent in this run, each with the record it sent, so
// that a reply reaches the callback of the request it answers (not the one given last). A request
// identical to one still waiting gives that one its callback.
class RequestCallbacks {
 public:
  void Add(const std::string& record, ProtocolCallback callback);
  // For a request queued even when an identical one waits: each gets its own callback, in order.
  void Append(const std::string& record, ProtocolCallback callback) {
    waiting_.emplace_back(record, std::move(callback));
  }
  // The callback of the request with this record, taken off the list; nothing when none waits.
  std::optional<ProtocolCallback> Take(const std::string& record);
  void Clear() { waiting_.clear(); }
  size_t Waiting() const { return waiting_.size(); }

 private:
  std::vector<std::pair<std::string, ProtocolCallback>> waiting_;
};

// The record of the reply being handed out, while the transport hands it out.
const std::string* AnsweredRecord();

template <class Derived>
class ProtocolRequestBase {
 public:
  static inline ProtocolCallback Callback;
  static inline ProtocolCallback RestoredResponse;
  static inline ProtocolCallback GrantResponse;

  static void Response(DefineType::ResponseCode rCode, const std::string& rDataStr) {
    if (GrantResponse) GrantResponse(rCode, rDataStr);
    if (Callback) Callback(rCode, rDataStr);
    else if (RestoredResponse) RestoredResponse(rCode, rDataStr);
  }
};

#define GB_PROTOCOL_CLASS_(Name)                  \
  class Name : public ProtocolRequestBase<Name> { \
   public:                                        \
    static constexpr const char* kName = #Name;

namespace Tovix {

GB_PROTOCOL_CLASS_(Protocol_VersionCheck)
static void Request(ProtocolCallback callback);
};
GB_PROTOCOL_CLASS_(Protocol_Create)
static void Request(ProtocolCallback callback);
}
;
GB_PROTOCOL_CLASS_(Protocol_Login)
static void Request(ProtocolCallback callback);
}
;
GB_PROTOCOL_CLASS_(Protocol_SocialLogin)
static void Request(ProtocolCallback callback);
}
;
GB_PROTOCOL_CLASS_(Protocol_UpdateRank)
static void Request(ProtocolCallback callback, int score);
}
;
GB_PROTOCOL_CLASS_(Protocol_RegistNickName)
static void Request(ProtocolCallback callback, const std::string& nickName);
// Each reply goes to the callback of its own request (none for a registration sent without one,
// such as the shop's nickname change); a reply to a request queued before a restart goes to
// RestoredResponse.
static void Response(DefineType::ResponseCode rCode, const std::string& rDataStr);
static inline RequestCallbacks Waiting;
}
;
GB_PROTOCOL_CLASS_(Protocol_UpdateLevel)
static void Request(ProtocolCallback callback, int level);
}
;
GB_PROTOCOL_CLASS_(Protocol_UpdateGhostPlay)
static void Request(ProtocolCallback callback, int score, const std::string& ghostPlayData);
}
;
GB_PROTOCOL_CLASS_(Protocol_Clan)
static void Request(ProtocolCallback callback, REQ_Clan_CallType callType, int clanID, const std::string& json);
// Each reply goes to the callback of its own request (matched on call type, clan id and JSON, as
// the send-time rewrite changes the record's other fields); a reply to a request queued before a
// restart goes to RestoredResponse. A leave is never merged into a waiting one.
static void Response(DefineType::ResponseCode rCode, const std::string& rDataStr);
static inline RequestCallbacks Waiting;
}
;
GB_PROTOCOL_CLASS_(Protocol_Gift)
static void Request(ProtocolCallback callback);
}
;
GB_PROTOCOL_CLASS_(Protocol_Friend)
// `busyOverlay` false: a request made in the background, without the busy overlay.
static void Request(ProtocolCallback callback, REQ_Friend_CallType callType, const std::string& json,
                    bool busyOverlay = true);
// Each reply goes to the callback of its own request; a reply to a request queued before a
// restart goes to RestoredResponse.
static void Response(DefineType::ResponseCode rCode, const std::string& rDataStr);
static inline RequestCallbacks Waiting;
}
;
GB_PROTOCOL_CLASS_(Protocol_GetServerTime)
static void Request(ProtocolCallback callback);
}
;

}  // namespace Tovix

GB_PROTOCOL_CLASS_(Protocol_GetRank)
static void Request(ProtocolCallback callback);
}
;
GB_PROTOCOL_CLASS_(Protocol_GetHallofFame)
static void Request(ProtocolCallback callback);
}
;
GB_PROTOCOL_CLASS_(Protocol_GetGhostPlay)
static void Request(ProtocolCallback callback, int upScore, int downScore, int count);
}
;
GB_PROTOCOL_CLASS_(Protocol_BuyJewel)
static void Request(ProtocolCallback callback, const std::string& productID, const std::string& token);
// The grant is stored from every reply; then the reply goes to the callback of its own request
// (two purchases in a row are each answered to their own), or to RestoredResponse for a request
// queued before a restart.
static void Response(DefineType::ResponseCode rCode, const std::string& rDataStr);
static inline RequestCallbacks Waiting;
}
;
GB_PROTOCOL_CLASS_(Protocol_GetOutGameReward)
static void Request(ProtocolCallback callback, int reqTime);
}
;
GB_PROTOCOL_CLASS_(Protocol_GetVideoReward)
// De-duplicated except for Use_Video: every watched video is its own request.
static void Request(ProtocolCallback callback, REQ_GetVideoReward_CallType callType);
}
;
GB_PROTOCOL_CLASS_(Protocol_UserDatas)
// Stores every listed category locally as its last sent copy before anything is queued; no
// list leaves the record's jsonDatas absent.
static void Request(ProtocolCallback callback, REQ_UserDatas_CallType callType,
                    const std::optional<std::vector<UserDatas_JSON>>& jsonDatas);
}
;
GB_PROTOCOL_CLASS_(Protocol_TimeLoginReward)
static void Request(ProtocolCallback callback);
}
;
GB_PROTOCOL_CLASS_(Protocol_FreeBox)
static void Request(ProtocolCallback callback);
}
;
GB_PROTOCOL_CLASS_(Protocol_GetGreenChestCount)
static void Request(ProtocolCallback callback, int _useType);
}
;
GB_PROTOCOL_CLASS_(Protocol_MainMenuSlot)
static void Request(ProtocolCallback callback, REQ_MainMenuSlot_CallType callType, const std::string& json);
}
;
GB_PROTOCOL_CLASS_(Protocol_PeriodInApp_GetJewel)
static void Request(ProtocolCallback callback);
}
;
GB_PROTOCOL_CLASS_(Protocol_DailyReward)
static void Request(ProtocolCallback callback);
}
;

#undef GB_PROTOCOL_CLASS_

// The transport's dispatch: request class name -> the class's Response.
const std::map<std::string, ProtocolResponseFn>& ProtocolResponseTable();

// Forgets every class's callback, restored-reply and grant handler (a fresh run); ResetSeams runs it.
void ResetProtocolCallbacks();
inline const bool kProtocolCallbacksReset = AddSeamReset(&ResetProtocolCallbacks);

// Installs the grant handlers that store what a reply grants: jewels and period tickets
// (Protocol_BuyJewel, Protocol_PeriodInApp_GetJewel), gift coins and jewels (Tovix.Protocol_Gift)
// and the chest-slot list (Protocol_MainMenuSlot). They use the current ProtocolContext. The
// game's start-up installs them.
void InstallGrantHandlers();
