#include "game/app/DataSetStore.h"

#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"

LocalStorage& DataSetStore::Storage(LocalStorage* chosen) {
  if (chosen) return *chosen;
  GameStart* root = GameStart::Instance();
  if (root && root->localDataManager) return root->localDataManager->storage();
  return LocalStorage::instance();
}

StaticSet* DataSetStore::Static() {
  GameStart* root = GameStart::Instance();
  return root ? root->staticSet.get() : nullptr;
}
