/*
 * Each operation is a fixed answer, with the upload and download requests only logged and no file
 * touched.
 */
#include "services/NativePluginConnector.h"

#include <fmt/format.h>

#include "frame/WLDebug.h"

namespace WenloSoft {

bool NativePluginConnector::ReqiCloudFileUpload(const std::string& strLocalPath_,
                                                const std::string& strCloudFileName_) {
  WLDebug::Log(fmt::format("NativePluginConnector: no cloud documents here; \"{}\" is not uploaded as \"{}\"",
                           strLocalPath_, strCloudFileName_));
  return false;
}

void NativePluginConnector::ReqiCloudFileDownload(const std::string& strLocalPath_,
                                                  const std::string& strCloudFileName_) {
  WLDebug::Log(
      fmt::format("NativePluginConnector: no cloud documents here; \"{}\" is not downloaded to \"{}\"",
                  strCloudFileName_, strLocalPath_));
}

int NativePluginConnector::ReqisDownloadCompleted() {
  // Answering DOWNLOAD_RUNNING here would keep a caller that polls for the end waiting, since no
  // download ever runs to change the status.
  return DOWNLOAD_DONE;
}

}  // namespace WenloSoft
