/*
 * Decodes the textures in the folder's archives one by one and reports those that cannot be read
 * or decoded, giving the last logged error as the reason. The decoder and the byte buffer are
 * shared by all entries.
 */
#include <fmt/format.h>

#include "pack/Check.h"
#include "platform/archive/Ktx2.h"
#include "platform/core/Log.h"

namespace Pack {

void CheckTextures(const PackedFolder& folder, Report& report) {
  Engine::Ktx2Decoder decoder;
  std::vector<uint8_t> bytes;
  for (const auto& family : folder.Families()) {
    for (const auto& archive : family.archives) {
      if (!archive.zip) continue;
      for (const auto& entry : archive.zip->Entries()) {
        if (KindOfPath(entry.name) != AssetKind::Texture) continue;
        // A fresh capture per entry keeps errors.back() from naming an earlier texture's error.
        Engine::LogCapture capture;
        bool ok = archive.zip->Read(entry.name, bytes) && decoder.Decode(bytes, entry.name).has_value();
        if (!ok) {
          auto errors = capture.Texts(Engine::LogLevel::Error);
          report.Fault(fmt::format("{}/{}: {}: texture does not decode: {}", family.folder, archive.name, entry.name,
                                   errors.empty() ? "unreadable" : errors.back()));
        }
      }
    }
  }
}

}  // namespace Pack
