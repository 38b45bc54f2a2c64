/*
 * Holds a non-owning override pointer; setting null sends callers back to the process's own
 * storage.
 */
#include "game/app/Scenes.h"

#include "game/app/LocalStorage.h"

namespace GameScenes {

namespace {
LocalStorage* g_storage = nullptr;
}

void SetStorage(LocalStorage* storage) { g_storage = storage; }
LocalStorage& Storage() { return g_storage ? *g_storage : LocalStorage::instance(); }

}  // namespace GameScenes
