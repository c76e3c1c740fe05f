// MyInfo: the one player record of the process — the device's record (account), the copy last
// read from the cloud save (accountServer), the display language (localization) and the sound
// options (option). Made on first use and kept for the life of the process; every game
// subsystem reaches the record through MyInfo::Instance().account() each time and keeps no
// reference to it, because ResetData and ClearAll put a new record in place.
// Main thread only (the instance read itself is safe from any thread).
#pragma once

#include <memory>

#include "frame/WLSingleton.h"
#include "player/AccountProperties.h"
#include "player/LocalizationProperties.h"
#include "player/OptionProperties.h"

namespace WenloSoft {

class MyInfo : public WLSingleton<MyInfo> {
 public:
  MyInfo();
  MyInfo(const MyInfo&) = delete;
  MyInfo& operator=(const MyInfo&) = delete;

  AccountProperties& account() { return *_account; }
  AccountProperties& accountServer() { return *_accountServer; }
  LocalizationProperties& localization() { return *_localization; }
  OptionProperties& option() { return *_option; }

  // A fresh record in account, saved at once.
  void ResetData();
  // Fresh account, localization and option (accountServer stays), nothing saved.
  void ClearAll();

 private:
  std::unique_ptr<AccountProperties> _account;
  std::unique_ptr<AccountProperties> _accountServer;
  std::unique_ptr<LocalizationProperties> _localization;
  std::unique_ptr<OptionProperties> _option;
};

}  // namespace WenloSoft
