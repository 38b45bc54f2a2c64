/*
 * Runs the game frame by frame and carries components through their life cycle. Step sets the
 * order of a frame: pending scene load, starts, updates, fixed steps, late updates, then deferred
 * destruction, with hooks in between. A component enters the registry when attached, is queued for
 * its start when it awakes, and joins the three per-frame lists when it starts. Destroyed
 * components leave nulls in these lists, so loops that walk them by index keep their place, and
 * compact closes the gaps at the end of the frame or during a scene load.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace eng {

namespace {
Engine* g_current = nullptr;
}

Scene::~Scene() = default;

// ---- Time ---------------------------------------------------------------------------------------

namespace Time {
const TimeState& state() { return Engine::current().time(); }
double time() { return state().time; }
double deltaTime() { return state().deltaTime; }
double unscaledTime() { return state().unscaledTime; }
double unscaledDeltaTime() { return state().unscaledDeltaTime; }
double timeScale() { return state().timeScale; }
// A negative scale becomes 0, so game time can stand still but not run backwards.
void setTimeScale(double s) { Engine::current().time().timeScale = s < 0 ? 0 : s; }
double fixedDeltaTime() { return state().fixedDeltaTime; }
long long frameCount() { return state().frameCount; }
}  // namespace Time

// ---- Engine -------------------------------------------------------------------------------------

Engine::Engine() : active_(std::make_unique<Scene>("")), kept_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  // Throwing from the constructor means the destructor does not run, so the existing engine stays
  // current.
  if (g_current) throw std::logic_error("only one engine may exist at a time");
  g_current = this;
}

Engine::~Engine() {
  // Tear down every object so components get their OnDisable/OnDestroy.
  auto teardown = [this](Scene& s) {
    while (!s.roots_.empty()) destroyNow(s.roots_.back().get());
  };
  teardown(*active_);
  teardown(*kept_);
  // Cleared only after the teardown, because OnDisable and OnDestroy may still call
  // Engine::current() or the Time functions.
  g_current = nullptr;
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no engine");
  return *g_current;
}
Engine* Engine::tryCurrent() { return g_current; }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }
bool Engine::HasScene(const std::string& name) const { return builders_.count(name) > 0; }

// Only notes the name; the load happens at the start of the next Step, so the running callbacks
// keep their scene. A second call before then replaces the first.
void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) throw std::invalid_argument("unknown scene: " + name);
  pendingLoad_ = name;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  LoadScene(name);
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  pendingOps_.push_back(op);
  return op;
}

// Loads at once instead of at the next Step. Roots are destroyed one at a time from the back, with
// the list looked at afresh each round because callbacks may change it; the kept scene is not
// touched.
void Engine::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) throw std::invalid_argument("unknown scene: " + name);
  // Unload the active scene: everything not kept across loads is destroyed.
  while (!active_->roots_.empty()) destroyNow(active_->roots_.back().get());
  compact();
  active_ = std::make_unique<Scene>(name);
  buildScene(name);
}

void Engine::buildScene(const std::string& name) {
  // Counts nested builds, so that only the outermost call awakes the queued components. The catch
  // block keeps the count right when a builder throws.
  ++buildDepth_;
  try {
    builders_.at(name)(*active_);
  } catch (...) {
    --buildDepth_;
    throw;
  }
  --buildDepth_;
  if (buildDepth_ > 0) return;
  // All components of the scene exist now: awake them in execution order.
  std::vector<Component*> queue;
  // Moved into a local vector so that an Awake which queues more components cannot grow the one
  // being walked.
  queue.swap(buildAwakeQueue_);
  // Lower execution order first, then creation: order -10 created seventh awakes before order 0
  // created third.
  std::stable_sort(queue.begin(), queue.end(), [](Component* a, Component* b) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    return a->seq_ < b->seq_;
  });
  for (Component* c : queue) {
    // Cleared even when the component cannot awake now: onActivated passes over pending
    // components, so one on an inactive object would otherwise never awake.
    c->awakePending_ = false;
    if (!c->destroyPending_ && c->gameObject_->activeInHierarchy() && !c->awoken_) awakeComponent(c);
  }
}

void Engine::applySceneLoad() {
  if (pendingLoad_.empty()) return;
  std::string name;
  // Emptied before the load, so a LoadScene call made by the new scene's Awake stays noted for the
  // next frame.
  name.swap(pendingLoad_);
  LoadSceneNow(name);
  for (auto& op : pendingOps_) {
    if (op->sceneName == name) {
      op->isDone = true;
      op->progress = 1.0f;
    }
  }
  pendingOps_.clear();
}

Engine::HookId Engine::AddHook(Phase phase, std::function<void()> fn, int order) {
  auto& list = hooks_[phase];
  HookId id = nextHook_++;
  // upper_bound places a hook behind those of equal order: adding order 0 to 0, 0, 5 puts it
  // third, so equal hooks run in the order they were added.
  auto pos = std::upper_bound(list.begin(), list.end(), order, [](int o, const Hook& x) { return o < x.order; });
  list.insert(pos, Hook{id, order, std::move(fn)});
  return id;
}

void Engine::RemoveHook(HookId id) {
  for (auto& [phase, list] : hooks_) {
    for (auto& h : list)
      if (h.id == id) h.fn = nullptr;  // removed lazily, so removal inside a hook is safe
  }
}

void Engine::runHooks(Phase p) {
  auto it = hooks_.find(p);
  if (it == hooks_.end()) return;
  auto& list = it->second;
  // The hooks present when the phase begins run once each, in order. A hook added meanwhile
  // (possibly ahead of the running one) waits for the next frame; a removed one is skipped.
  std::vector<HookId> ids;
  ids.reserve(list.size());
  for (auto& h : list) ids.push_back(h.id);
  for (HookId id : ids) {
    // Looked up again by id each time, since hooks added by an earlier one can shift positions or
    // move the list's storage.
    auto h = std::find_if(list.begin(), list.end(), [id](const Hook& x) { return x.id == id; });
    if (h == list.end() || !h->fn) continue;
    // The copy keeps the callable alive while it runs, even if the hook removes itself or the
    // list's storage moves.
    auto fn = h->fn;  // the hook may add or remove hooks
    fn();
  }
  list.erase(std::remove_if(list.begin(), list.end(), [](const Hook& h) { return !h.fn; }), list.end());
}

// ---- life cycle ---------------------------------------------------------------------------------

void Engine::onComponentAttached(Component* c) {
  c->seq_ = ++nextSeq_;
  registry_.push_back(c);
  c->listed_ = 0;  // on the per-frame lists once started: until then none of its callbacks runs
  registryDirty_ = true;
  // While a scene is being built, Awake waits until every object exists. Otherwise it comes at
  // once on an active object; on an inactive one nothing happens until onActivated reaches it.
  if (building()) {
    c->awakePending_ = true;
    buildAwakeQueue_.push_back(c);
  } else if (c->gameObject_->activeInHierarchy() && !c->gameObject_->destroyPending_) {
    awakeComponent(c);
  }
}

void Engine::awakeComponent(Component* c) {
  // Set before the callback, so that an activation caused from inside Awake does not awake the
  // component a second time.
  c->awoken_ = true;
  c->Awake();
  if (c->destroyPending_) return;
  // Queued even when disabled; runStarts keeps it waiting until it is enabled and active.
  startQueue_.push_back(Ref<Component>(c));
  if (c->enabled_ && c->gameObject_->activeInHierarchy()) enableComponent(c);
}

void Engine::enableComponent(Component* c) {
  if (c->enableNotified_) return;
  // The flag changes before the callback, here and in disableComponent, so a nested call returns
  // early and each OnEnable is matched by at most one OnDisable.
  c->enableNotified_ = true;
  c->OnEnable();
}

void Engine::disableComponent(Component* c) {
  if (!c->enableNotified_) return;
  c->enableNotified_ = false;
  c->OnDisable();
}

// Walks down from a newly active object and stops at children that are switched off themselves.
// Components that have not awoken do so now; the others get OnEnable if enabled.
void Engine::onActivated(GameObject* g) {
  if (!g->activeSelf_) return;
  // Components may change the hierarchy in their callbacks: work on a snapshot.
  std::vector<Ref<Component>> comps;
  for (auto& c : g->components_) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    // Checked for each component, because an earlier callback may have destroyed this one or
    // switched the object off again.
    if (!c || c->destroyPending_ || !g->activeInHierarchy()) continue;
    if (!c->awoken_) {
      if (c->awakePending_) continue;
      awakeComponent(c);
    } else if (c->enabled_) {
      enableComponent(c);
    }
  }
  std::vector<Ref<GameObject>> kids;
  for (auto& ch : g->children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (k && !k->destroyPending_) onActivated(k.get());
}

// Needs no check for children that were inactive already: their components have enableNotified_
// false, so disableComponent does nothing for them.
void Engine::onDeactivated(GameObject* g) {
  std::vector<Ref<Component>> comps;
  for (auto& c : g->components_) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.get()) disableComponent(c);
  std::vector<Ref<GameObject>> kids;
  for (auto& ch : g->children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (k) onDeactivated(k.get());
}

void Engine::sortRegistry() {
  if (!registryDirty_) return;
  registryDirty_ = false;
  auto before = [](Component* a, Component* b) {
    // Nulls compare last, so a sort gathers them at the end and the ordering stays consistent.
    if (!a || !b) return a != nullptr && b == nullptr;
    int oa = a->executionOrder(), ob = b->executionOrder();
    if (oa != ob) return oa < ob;
    return a->seq_ < b->seq_;
  };
  // Components made later mostly belong at the end already: a list in order (its nulls aside)
  // is left as it is. Lists only grow at the end, and nulls keep the order of the rest, so only
  // what came after the part known to be in order is looked at.
  for (size_t k = 0; k < kLists; ++k) {
    std::vector<Component*>& list = *lists()[k];
    const size_t known = std::min(inOrderUpTo_[k], list.size());
    // The last component of the ordered part is what the first new one is compared with. With
    // orders 0, 0, 5 known, a new 5 costs one comparison, while a new 0 makes the whole list be
    // sorted.
    Component* last = nullptr;
    for (size_t i = known; i-- > 0;)
      if (list[i]) {
        last = list[i];
        break;
      }
    bool inOrder = true;
    for (size_t i = known; i < list.size() && inOrder; ++i) {
      Component* c = list[i];
      if (!c) continue;
      if (last && !before(last, c)) inOrder = false;
      last = c;
    }
    if (!inOrder) std::stable_sort(list.begin(), list.end(), before);
    inOrderUpTo_[k] = list.size();
  }
}

// Must run before the component is freed, since the lists hold raw pointers. Entries are set to
// null and not erased, so a loop in progress neither skips nor repeats its neighbours.
void Engine::unlist(Component* c) {
  auto drop = [c](std::vector<Component*>& list) {
    auto pos = std::find(list.begin(), list.end(), c);
    if (pos != list.end()) *pos = nullptr;
  };
  drop(registry_);
  if (c->listed_ & Component::kLacksUpdate) drop(updateList_);
  if (c->listed_ & Component::kLacksFixedUpdate) drop(fixedList_);
  if (c->listed_ & Component::kLacksLateUpdate) drop(lateList_);
  c->listed_ = 0;
  listsHoled_ = true;
}

namespace {
// Start order: execution order, then creation; handles of destroyed components last.
bool startsBefore(const Ref<Component>& a, const Ref<Component>& b) {
  Component* x = a.get();
  Component* y = b.get();
  if (!x || !y) return x != nullptr && y == nullptr;
  if (x->executionOrder() != y->executionOrder()) return x->executionOrder() < y->executionOrder();
  return x->creationSeq() < y->creationSeq();
}
}  // namespace

void Engine::runStarts() {
  if (startQueue_.empty() && startWaiting_.empty()) return;
  // The components still waiting from earlier frames are in start order already: only the ones
  // that awoke since are sorted, and the two lists are merged.
  std::vector<Ref<Component>> fresh;
  fresh.swap(startQueue_);
  std::stable_sort(fresh.begin(), fresh.end(), startsBefore);
  std::vector<Ref<Component>> queue;
  queue.swap(startWaiting_);
  if (!fresh.empty()) {
    // Handles that died while waiting now compare last but may sit in the middle; they go first,
    // because merge needs both inputs in order.
    queue.erase(std::remove_if(queue.begin(), queue.end(), [](const Ref<Component>& r) { return !r; }), queue.end());
    std::vector<Ref<Component>> merged;
    merged.reserve(queue.size() + fresh.size());
    std::merge(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()),
               std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()), std::back_inserter(merged),
               startsBefore);
    queue.swap(merged);
  }
  std::vector<Ref<Component>>& waiting = startWaiting_;
  waiting.clear();
  waiting.reserve(queue.size());
  // Components that awake during these Start calls go to startQueue_, not to this queue, and are
  // started by a later call.
  for (auto& r : queue) {
    Component* c = r.get();
    if (!c || c->started_ || c->destroyPending_) continue;
    if (!c->isActiveAndEnabled()) {
      waiting.push_back(std::move(r));  // starts when first enabled and active
      continue;
    }
    // Marked and listed before Start runs, so that if Start destroys the component, unlist finds
    // the entries to clear. As Step calls this before the updates, the first Update can follow in
    // the same frame.
    c->started_ = true;
    updateList_.push_back(c);
    fixedList_.push_back(c);
    lateList_.push_back(c);
    c->listed_ = Component::kLacksUpdate | Component::kLacksFixedUpdate | Component::kLacksLateUpdate;
    registryDirty_ = true;
    c->Start();
  }
}

void Engine::runUpdates(std::vector<Component*>& list, std::uint8_t lacks, void (Component::*fn)()) {
  sortRegistry();
  // The length is fixed here, so components added to the list by a callback are not called in this
  // pass.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    // The base callback marks the component on its first call, and the next pass takes it off this
    // list: for Update, listed_ goes from 7 to 6 and the other two lists keep it.
    if (c->lacks_ & lacks) {
      list[i] = nullptr;  // the base's callback: never called again
      c->listed_ &= static_cast<std::uint8_t>(~lacks);
      listsHoled_ = true;
      continue;
    }
    if (!c->started_ || c->destroyPending_ || !c->enabled_) continue;
    if (!c->gameObject_->activeInHierarchy()) continue;
    (c->*fn)();
  }
}

// Walks the registry and not the per-frame lists, so components that are disabled or not yet
// started are told as well, provided they have awoken and their object is active.
void Engine::broadcast(const std::function<void(Component*)>& fn) {
  sortRegistry();
  size_t n = registry_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = registry_[i];
    if (!c || !c->awoken_ || c->destroyPending_ || !c->gameObject_->activeInHierarchy()) continue;
    fn(c);
  }
}

void Engine::ApplicationPause(bool paused) {
  broadcast([&](Component* c) { c->OnApplicationPause(paused); });
}
void Engine::ApplicationFocus(bool focused) {
  broadcast([&](Component* c) { c->OnApplicationFocus(focused); });
}
void Engine::ApplicationQuit() {
  broadcast([](Component* c) { c->OnApplicationQuit(); });
}

// ---- destruction --------------------------------------------------------------------------------

void Engine::requestDestroy(GameObject* g, double delay) {
  if (!g || g->destroyPending_) return;
  // The delay counts in game time, so it stretches with the time scale and stands still at scale
  // 0. Asked for at 12.0 with a delay of 0.5, the object goes at the end of the first frame whose
  // time reaches 12.5.
  destroyQueue_.push_back({Ref<GameObject>(g), time_.time + std::max(0.0, delay)});
}

void Engine::requestDestroy(Component* c) {
  if (!c || c->destroyPending_) return;
  destroyComponents_.emplace_back(c);
}

void Engine::destroyNow(GameObject* g) {
  if (!g) return;
  // Callbacks first, children before their parent, while everything is still in place.
  std::vector<GameObject*> tree;
  g->ForEachInTree([&](GameObject& o) { tree.push_back(&o); });
  // Read before the callbacks, which could change the hierarchy, so the whole tree is treated
  // alike.
  bool wasActive = g->activeInHierarchy();
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* o = *it;
    o->destroyPending_ = true;
    for (auto& c : o->components_) {
      if (c->destroyPending_) continue;
      if (wasActive) disableComponent(c.get());
      c->destroyPending_ = true;
      o->lookups_.clear();  // look-ups no longer find it
      if (c->awoken_) c->OnDestroy();
    }
  }
  // Take the components out of the update registry before they are freed.
  for (GameObject* o : tree)
    for (auto& c : o->components_) unlist(c.get());
  // Detach and free.
  auto& sib = g->parent_ ? g->parent_->children_ : g->scene()->roots_;
  auto pos = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == g; });
  if (pos != sib.end()) {
    // Taken out of its parent's list before it is freed, so the list holds no half-destroyed entry
    // while destructors run.
    std::unique_ptr<GameObject> owned = std::move(*pos);
    sib.erase(pos);
    owned.reset();
  }
}

void Engine::flushDestroy() {
  if (!destroyComponents_.empty()) {
    std::vector<Ref<Component>> list;
    // Swapped out first: a component whose destruction is requested by these callbacks waits for
    // the next flush. Objects requested here can still go in the second half of this one.
    list.swap(destroyComponents_);
    for (auto& r : list) {
      Component* c = r.get();
      if (!c || c->destroyPending_) continue;
      disableComponent(c);
      c->destroyPending_ = true;
      c->gameObject_->lookups_.clear();
      if (c->awoken_) c->OnDestroy();
      unlist(c);
      auto& comps = c->gameObject_->components_;
      auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
      if (it != comps.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        comps.erase(it);
      }
    }
  }
  if (!destroyQueue_.empty()) {
    std::vector<PendingDestroy> later;
    std::vector<PendingDestroy> now;
    // The small tolerance lets an object go in the frame it is due, even when the summed frame
    // times fall short by a rounding error.
    for (auto& p : destroyQueue_) (p.at <= time_.time + 1e-9 ? now : later).push_back(p);
    destroyQueue_.swap(later);
    // An object can be queued twice or go with its parent earlier in this loop; the handle and the
    // pending mark make the later entry do nothing.
    for (auto& p : now)
      if (GameObject* g = p.obj.get(); g && !g->destroyPending_) destroyNow(g);
  }
  compact();
}

void Engine::compact() {
  if (!listsHoled_) return;
  listsHoled_ = false;
  for (size_t k = 0; k < kLists; ++k) {
    std::vector<Component*>& list = *lists()[k];
    const size_t known = std::min(inOrderUpTo_[k], list.size());
    // The ordered part shrinks by the nulls inside it, counted before they are erased: 5 known
    // entries with 2 nulls become 3.
    inOrderUpTo_[k] =
        known - static_cast<size_t>(std::count(list.begin(), list.begin() + static_cast<long>(known), nullptr));
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  }
}

// ---- frames -------------------------------------------------------------------------------------

void Engine::Step(double dt) {
  if (dt < 0) dt = 0;
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  // The cap applies before the scale: with a maximum of 0.1 and a scale of 0.5, a 2 second hitch
  // moves game time by 0.05, while unscaled time moves by the full 2.
  double scaled = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = scaled;
  time_.time += scaled;

  // First in the frame, so the new scene's components can start and update in this same frame.
  applySceneLoad();
  runHooks(Phase::SceneLoad);
  runStarts();
  runHooks(Phase::Start);
  runHooks(Phase::Input);
  runHooks(Phase::Timers);
  runHooks(Phase::Routines);
  runUpdates(updateList_, Component::kLacksUpdate, &Component::Update);
  runHooks(Phase::Update);

  // Time left over carries to the next frame: with a fixed step of 0.02, a frame of 0.05 runs two
  // steps and keeps 0.01. A frame shorter than the step may run none.
  fixedAccumulator_ += scaled;
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < 16) {
    time_.inFixedStep = true;
    // During fixed steps deltaTime reads as the fixed step; the frame's own value is put back
    // after the loop, for LateUpdate and the later hooks.
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    runUpdates(fixedList_, Component::kLacksFixedUpdate, &Component::FixedUpdate);
    runHooks(Phase::FixedStep);
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
  }
  if (steps == 16) fixedAccumulator_ = 0;  // far behind: drop the backlog
  time_.inFixedStep = false;
  time_.deltaTime = scaled;

  runUpdates(lateList_, Component::kLacksLateUpdate, &Component::LateUpdate);
  runHooks(Phase::LateUpdate);
  runHooks(Phase::EndOfFrame);
  // Destruction waits until the callbacks and EndOfFrame hooks are done, so objects requested
  // during the frame stay usable until here.
  flushDestroy();
  runHooks(Phase::Destroy);
}

void Engine::RunFrames(int frames, double dt) {
  // The quit request is looked at between frames, so a frame in which the game quits still runs to
  // its end.
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

void Engine::Run(const std::function<bool()>& keepGoing) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (!quitRequested_ && keepGoing()) {
    auto frameStart = clock::now();
    // Measured from one frame start to the next, so it includes the sleep below; the first frame
    // gets almost 0.
    double dt = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    Step(dt);
    if (time_.targetFrameRate > 0) {
      // The target counts from the frame's start: at 60 frames a second, 5 ms of work leaves about
      // 11.7 ms to sleep, and a frame that took longer does not sleep.
      auto next = frameStart + std::chrono::duration_cast<clock::duration>(
                                   std::chrono::duration<double>(1.0 / time_.targetFrameRate));
      std::this_thread::sleep_until(next);
    }
  }
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) {
  std::function<void(GameObject&)> walk = [&](GameObject& g) {
    // Leaving here skips the whole subtree. activeSelf_ is enough as a test because the walk comes
    // down from the roots, so the parents have passed it already.
    if (g.destroyPending_ || (!includeInactive && !g.activeSelf_)) return;
    fn(g);
    // Walked by index with the size read each time, because fn may add children and move the
    // vector's storage.
    for (size_t i = 0; i < g.children_.size(); ++i) walk(*g.children_[i]);
  };
  for (size_t i = 0; i < active_->roots_.size(); ++i) walk(*active_->roots_[i]);
  for (size_t i = 0; i < kept_->roots_.size(); ++i) walk(*kept_->roots_[i]);
}

size_t Engine::componentCount() const { return registry_.size(); }

}  // namespace eng
