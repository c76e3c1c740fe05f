// NativePluginConnector: the bridge to the device's cloud documents, through which the
// document-store side of the cloud save copies its file. One object for the whole program.
//
// This machine has no cloud documents, so the three operations give their fixed answers: the
// upload hands nothing over and answers false (the caller ends its save with a failure), the
// download starts nothing and returns at once, and the status of the last download is 0
// (finished), which the caller then reads as no cloud file at the local path. Each call is
// written to the debug log. Main thread only.
#pragma once

#include <string>

#include "frame/WLSingleton.h"

namespace WenloSoft {

class NativePluginConnector : public WLSingleton<NativePluginConnector> {
 public:
  // ReqisDownloadCompleted's answers.
  static constexpr int DOWNLOAD_RUNNING = -1;
  static constexpr int DOWNLOAD_DONE = 0;
  static constexpr int DOWNLOAD_NO_DATA = 1;
  static constexpr int DOWNLOAD_FAILED = 3;

  // True when the local file has been handed to the cloud under that name.
  bool ReqiCloudFileUpload(const std::string& strLocalPath_, const std::string& strCloudFileName_);
  // Starts copying the cloud file to the local path.
  void ReqiCloudFileDownload(const std::string& strLocalPath_, const std::string& strCloudFileName_);
  // The status of the last download (the constants above).
  int ReqisDownloadCompleted();

 private:
  friend class WLSingleton<NativePluginConnector>;
  NativePluginConnector() = default;
};

}  // namespace WenloSoft
