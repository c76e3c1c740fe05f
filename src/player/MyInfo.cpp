/*
 * Builds the four parts of the player record and swaps in new ones on a reset; each replacement
 * destroys the old part, so references taken to it earlier dangle.
 */
#include "player/MyInfo.h"

namespace WenloSoft {

MyInfo::MyInfo()
    : _account(std::make_unique<AccountProperties>()),
      _accountServer(std::make_unique<AccountProperties>()),
      _localization(std::make_unique<LocalizationProperties>()),
      _option(std::make_unique<OptionProperties>()) {}

void MyInfo::ResetData() {
  _account = std::make_unique<AccountProperties>();
  _account->SaveData();
}

void MyInfo::ClearAll() {
  _account = std::make_unique<AccountProperties>();
  _localization = std::make_unique<LocalizationProperties>();
  _option = std::make_unique<OptionProperties>();
}

}  // namespace WenloSoft
