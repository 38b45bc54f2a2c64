#pragma once
// What the request classes read and reach when a request is made: the transport and the values
// that go into the request records (device, session, store and data-set versions), plus the
// local-store writes of the requests that store something themselves.
//
// The start-up installs one context built from the root's managers; tests install their own.
#include <cstdint>
#include <functional>
#include <string>

#include "game/seams/SeamRegistry.h"

class NetworkManager;

struct ProtocolClientInfo {
  int AppID = 47;
  std::string DeviceID;
  std::string RealDeviceID;
  std::string Platform = "Android";
  int UniqueID = 0;
  std::string SessionID;
  std::string SessionType = "Guest";
  std::string Localization = "English";
  int AppVersionCode = 0;
  int BalanceDataVersion = 0;
  int LocalizationDataVersion = 0;
  int NoticeDataVersion = 0;
  int CrossPromotionDataVersion = 0;
  int RewardedCrosspromotionDataVersion = 0;
  int GhostPlayDataVersion = 0;
  std::string PackageName;
};

struct ProtocolContext {
  NetworkManager* network = nullptr;
  // Read once per request, when Request runs.
  std::function<ProtocolClientInfo()> ClientInfo;
  // LocalDataManager.SetUserDatas: a category's last sent copy.
  std::function<void(const std::string& category, const std::string& json)> SetUserDatas;
  // For the handlers of replies whose request was queued before a restart.
  std::function<int()> GetJewel;
  std::function<void(int)> SetJewel;
  std::function<double()> GetCoin;
  std::function<void(double)> SetCoin;
  std::function<int64_t()> UtcNowTicks;
};
