#pragma once
// The persistent root object of the application. It is created with the start-up scene, survives
// every scene load and holds one reference per manager; every subsystem reaches its managers
// through GameStart::Instance(). At start it keeps the screen awake, refuses to go on when the
// device is short of storage, prepares the local data and hands over to the scene loader.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"

class NoticeManager;
class GiftManager;
class ChatMessageUI;
class GameLocalDataManager;
class InstantDeviceID;
class AdNetworkManager;
class AdsMediation;
class VideoAdNetworkManager;
class SessionManager;
class AppSwitch;
class StaticSet;
class LocalDataManager;
class GameBalanceManager;
class BalanceDataManager;
class AnalyticsEventsManager;
class ImagebufferManager;
class CrosspromotionManager;
class GameSoundManager;
class ReachabilityManager;
class UserDatasManager;
class LoginManager;
class GameSettingManager;
class TXSceneManager;
class NetworkManager;
class LocalizationDataManager;
class GoogleSignInManager;
class NetworkDataQueue;
class RankingManager;
class InAppManager;
class LocalNotificationManager;
class QuorvaneIOSManager;
class GameCenterManager;
namespace Tovix {
class GameVersionChecker;
}

class GameStart : public eng::Component {
 public:
  static constexpr int kExecutionOrder = -1000;
  int executionOrder() const override { return kExecutionOrder; }

  // The root; empty until the root has been created. Never replaced while it lives.
  static GameStart* Instance() { return _instance.get(); }

  // Manager references, set when the start-up scene is built.
  eng::Ref<NoticeManager> noticeManager;
  eng::Ref<GiftManager> giftManager;
  eng::Ref<ChatMessageUI> chatMessageUI;
  eng::Ref<eng::GameObject> checkDiskSpace;
  eng::Ref<GameLocalDataManager> gameLocalDataManager;
  eng::Ref<InstantDeviceID> instantDeviceID;
  eng::Ref<AdNetworkManager> adNetworkManager;
  eng::Ref<AdsMediation> adsMediation;
  eng::Ref<VideoAdNetworkManager> videoAdNetworkManager;
  eng::Ref<SessionManager> sessionManager;
  eng::Ref<AppSwitch> appSwitch;
  eng::Ref<StaticSet> staticSet;
  eng::Ref<LocalDataManager> localDataManager;
  eng::Ref<GameBalanceManager> gameBalanceManager;
  eng::Ref<BalanceDataManager> balanceDataManager;
  eng::Ref<AnalyticsEventsManager> analyticsEventsManager;
  eng::Ref<ImagebufferManager> imagebufferManager;
  eng::Ref<CrosspromotionManager> crosspromotionManager;
  eng::Ref<GameSoundManager> gameSoundManager;
  eng::Ref<ReachabilityManager> reachabilityManager;
  eng::Ref<UserDatasManager> userDatasManager;
  eng::Ref<LoginManager> loginManager;
  eng::Ref<GameSettingManager> gameSettingManager;
  eng::Ref<TXSceneManager> txSceneManager;
  eng::Ref<Tovix::GameVersionChecker> gameVersionChecker;
  eng::Ref<NetworkManager> networkManager;
  eng::Ref<LocalizationDataManager> localizationDataManager;
  eng::Ref<GoogleSignInManager> googleSignInManager;
  eng::Ref<NetworkDataQueue> networkDataQueue;
  eng::Ref<RankingManager> rankingManager;
  eng::Ref<InAppManager> inAppManager;
  eng::Ref<LocalNotificationManager> localNotificationManager;
  eng::Ref<QuorvaneIOSManager> quorvaneIOSManager;
  eng::Ref<GameCenterManager> gameCenterManager;

  void Awake() override;
  void Start() override;

  // The disk gate: true when the free space reads 0 (no value) or is at least 50 MB.
  bool CheckAvailableSpace();
  // The start-up after the disk gate: music, data-set versions, busy overlay, and one frame later
  // the data preparation and the main-scene load.
  void ManagedStart();

 private:
  void ContinueAfterFrame();

  static inline eng::Ref<GameStart> _instance;
  // Built once per run and kept, as the start-up needs them.
  static inline std::function<void()> initCallback_;
  eng::Subscription continueTimer_;
};

// Marks its object to be kept across scene loads.
class KeepAcrossLoads : public eng::Component {
 public:
  void Awake() override { eng::GameObject::DontDestroyOnLoad(gameObject()); }
};
