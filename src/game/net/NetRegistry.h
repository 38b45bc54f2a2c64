#pragma once
// The room client's one object handler. The networked parts of the game register with it: the
// object kinds (characters, ground items, crowns), each building the copies of its own templates,
// and the scene views, the match components that exist once on every copy under a fixed view id.
// Every copy and every remote call is handed on by view id; a call goes through the call table of
// the part that holds the view, so it is checked (sender, argument count and types) before it
// runs. Refused calls change nothing; they are counted (per part and per table) and logged.
//
//   NetRegistry registry(room, warn);     // becomes the room's object handler
//   characters.Attach(registry);          // an object kind
//   registry.AddSceneView(kClockView, Clock::Calls(), receive);
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/net/RemoteCalls.h"
#include "realtime/RoomClient.h"

class NetRegistry;

// One networked part of the game as the registry sees it.
class NetComponent {
 public:
  explicit NetComponent(std::string name) : name_(std::move(name)) {}
  virtual ~NetComponent();
  NetComponent(const NetComponent&) = delete;
  NetComponent& operator=(const NetComponent&) = delete;

  const std::string& ComponentName() const { return name_; }
  // Joins the registry (leaving any other first); Detach leaves it. A part that overrides
  // OnDetaching calls Detach in its own destructor.
  void Attach(NetRegistry& registry);
  void Detach();
  NetRegistry* Registry() const { return registry_; }
  // Calls refused for this part's views so far (wrong sender, arguments, no such call or object).
  uint64_t RefusedCalls() const { return refused_; }

  // Networked objects: whether this part builds the copies of a template.
  virtual bool Builds(const std::string& /*templateName*/) const { return false; }
  virtual void onNetInstantiate(rt::NetObject&) {}
  // Another part built a copy (after its own onNetInstantiate).
  virtual void onOtherInstantiated(rt::NetObject&) {}
  virtual void onNetDestroy(rt::NetObject&) {}
  // A call for one of this part's objects.
  virtual CallRefusal ReceiveObjectCall(rt::NetObject& object, const CallSenders& who, const rt::RpcCall& call,
                                        std::string* why);
  // The call table of this part's objects; null when its objects take no calls.
  virtual const CallTableBase* ObjectCalls() const { return nullptr; }

 protected:
  virtual void OnAttached(NetRegistry&) {}
  virtual void OnDetaching(NetRegistry&) {}

 private:
  friend class NetRegistry;
  std::string name_;
  NetRegistry* registry_ = nullptr;
  uint64_t refused_ = 0;
};

class NetRegistry : public rt::ObjectHandler {
 public:
  using Warn = std::function<void(const std::string&)>;
  using SceneReceiver = std::function<CallRefusal(const CallSenders&, const rt::RpcCall&, std::string* why)>;

  // Becomes the room's object handler; `warn` hears of every refused call.
  NetRegistry(rt::RoomClient& room, Warn warn);
  // Releases its parts and leaves the room without an object handler.
  ~NetRegistry() override;
  NetRegistry(const NetRegistry&) = delete;
  NetRegistry& operator=(const NetRegistry&) = delete;

  rt::RoomClient& Room() const { return room_; }

  // A scene view under a fixed id (below rt::limits::kViewIdsPerActor); `owner`, when given,
  // counts its refusals and takes it away when it leaves. A second view under an id replaces it.
  void AddSceneView(int viewId, const CallTableBase& table, SceneReceiver receive, NetComponent* owner = nullptr);
  void RemoveSceneView(int viewId);

  void onNetInstantiate(rt::NetObject& object) override;
  void onNetDestroy(rt::NetObject& object) override;
  void onRpc(rt::NetObject* object, const rt::RpcCall& call) override;

  // Refused calls: all, and by the table (or "scene views" / "objects" where nothing held the view).
  uint64_t Refused() const { return refused_; }
  uint64_t Refused(const std::string& table) const;
  uint64_t RefusedSceneCalls() const { return refusedScene_; }
  CallRefusal LastRefusal() const { return last_; }

  // Every view that takes calls now, with its table (for tests and tools).
  struct View {
    int viewId = 0;
    const CallTableBase* table = nullptr;
    NetComponent* owner = nullptr;
  };
  std::vector<View> Views() const;
  std::vector<NetComponent*> Components() const { return components_; }

 private:
  friend class NetComponent;
  void Add(NetComponent& c);
  void Remove(NetComponent& c);
  NetComponent* Builder(const rt::NetObject& object) const;
  void Refuse(NetComponent* owner, const std::string& table, CallRefusal r, const rt::RpcCall& call,
              const std::string& why);

  struct SceneView {
    const CallTableBase* table = nullptr;
    SceneReceiver receive;
    NetComponent* owner = nullptr;
  };
  rt::RoomClient& room_;
  Warn warn_;
  std::vector<NetComponent*> components_;
  std::map<int, NetComponent*> objects_;
  std::map<int, SceneView> scene_;
  std::map<std::string, uint64_t> refusedBy_;
  uint64_t refused_ = 0;
  uint64_t refusedScene_ = 0;
  CallRefusal last_ = CallRefusal::None;
};
