// ZipArchive and ZipWriter: round trips, stored and deflated entries, buffer reuse, and the
// refusals of untrusted input (each with a log line naming the archive and the reason).
#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/archive/FileIO.h"
#include "platform/archive/ZipArchive.h"
#include "platform/archive/ZipWriter.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Two entries added in reverse name order, one per method. The 2000 equal letters deflate to
// almost nothing; the stored text stays readable in the archive bytes, so a test can find it and
// alter it.
std::vector<uint8_t> SampleArchive() {
  ZipWriter writer;
  writer.Add("dir/text.json", std::string(2000, 'a'), ZipMethod::Deflated);
  writer.Add("dir/picture.ktx2", "hello stored world", ZipMethod::Stored);
  return *writer.ToBytes();
}

// One stored entry of 18 bytes.
std::vector<uint8_t> SampleStored() {
  ZipWriter writer;
  writer.Add("s.bin", "hello stored world", ZipMethod::Stored);
  return *writer.ToBytes();
}

// An archive built with libzip directly, for names our writer refuses to write.
std::vector<uint8_t> RawArchive(const char* name, std::string_view data = "x") {
  // Builds the archive in a memory source: libzip writes into target on close, and the finished
  // bytes are then read back from it.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  // zip_close gives up the archive's reference to target. This extra one keeps the source alive
  // for reading back, and zip_source_free releases it at the end.
  zip_source_keep(target);
  zip_t* za = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  // The last 0 tells libzip not to free data, which it does not own. The bytes are read only when
  // zip_close writes the archive, so data has to stay valid until then.
  zip_file_add(za, name, zip_source_buffer(za, data.data(), data.size(), 0), 0);
  zip_close(za);
  zip_source_open(target);
  // Seeking to the end and asking for the position gives the archive size; the second seek returns
  // to the start before the read.
  zip_source_seek(target, 0, SEEK_END);
  std::vector<uint8_t> out(static_cast<size_t>(zip_source_tell(target)));
  zip_source_seek(target, 0, SEEK_SET);
  zip_source_read(target, out.data(), out.size());
  zip_source_close(target);
  zip_source_free(target);
  zip_error_fini(&error);
  return out;
}

// Offset of the first occurrence of needle in bytes.
size_t Find(const std::vector<uint8_t>& bytes, std::string_view needle) {
  // With no match this gives bytes.size(), so a caller that is not sure of a match has to compare
  // the result with the size before indexing.
  auto it = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
  return static_cast<size_t>(it - bytes.begin());
}

// Writes v in little-endian order, as zip headers store numbers: 5000 (0x1388) becomes 88 13 00
// 00. Bytes at to at + 3 must already exist.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// Patches the uncompressed size of the only entry in both its local and central headers.
std::vector<uint8_t> WithDeclaredSize(std::vector<uint8_t> bytes, uint32_t size) {
  // Finds the first local and the first central header by signature, so the archive must hold one
  // entry; with more, only the first of each would change. The uncompressed size sits 22 bytes
  // into the local header and 24 into the central one.
  size_t local = Find(bytes, std::string_view("PK\3\4", 4));
  size_t central = Find(bytes, std::string_view("PK\1\2", 4));
  PutU32(bytes, local + 22, size);
  PutU32(bytes, central + 24, size);
  return bytes;
}

TEST(ZipArchive, ReadsWhatTheWriterWrote) {
  auto archive = ZipArchive::OpenMemory(SampleArchive(), "sample");
  ASSERT_TRUE(archive);
  ASSERT_EQ(archive->Entries().size(), 2u);
  // Sorted by name whatever the order of Add.
  EXPECT_EQ(archive->Entries()[0].name, "dir/picture.ktx2");
  EXPECT_EQ(archive->Entries()[1].name, "dir/text.json");
  const ZipEntryInfo* stored = archive->Find("dir/picture.ktx2");
  const ZipEntryInfo* deflated = archive->Find("dir/text.json");
  // Both pointers are dereferenced below, and Find is expected to answer null for a name it does
  // not have.
  ASSERT_TRUE(stored && deflated);
  EXPECT_TRUE(stored->stored);
  EXPECT_EQ(stored->size, 18u);
  EXPECT_FALSE(deflated->stored);
  EXPECT_EQ(deflated->size, 2000u);
  EXPECT_LT(deflated->compressedSize, 100u);
  EXPECT_EQ(archive->ReadText("dir/picture.ktx2"), "hello stored world");
  EXPECT_EQ(archive->ReadText("dir/text.json"), std::string(2000, 'a'));
}

TEST(ZipArchive, ReusesTheCallersBuffer) {
  auto archive = ZipArchive::OpenMemory(SampleArchive(), "sample");
  ASSERT_TRUE(archive);
  std::vector<uint8_t> buffer;
  ASSERT_TRUE(archive->Read("dir/text.json", buffer));
  // The 2000-byte entry sizes the allocation, and the 18-byte one read next has to fit into it
  // without moving.
  const uint8_t* block = buffer.data();
  ASSERT_TRUE(archive->Read("dir/picture.ktx2", buffer));
  EXPECT_EQ(buffer, Bytes("hello stored world"));
  EXPECT_EQ(buffer.data(), block) << "a smaller entry must land in the warm buffer";
}

TEST(ZipArchive, TwoThreadsMayReadOneArchive) {
  auto archive = ZipArchive::OpenMemory(SampleArchive(), "shared");
  ASSERT_TRUE(archive);
  // Each thread has its own buffer and its own flag, so the archive is the only thing they share.
  // After a failure the && stops further reads and ok stays false.
  auto reader = [&](const char* entry, size_t size, bool& ok) {
    std::vector<uint8_t> buffer;
    ok = true;
    for (int i = 0; i < 200; ++i) ok = ok && archive->Read(entry, buffer) && buffer.size() == size;
  };
  bool a = false, b = false;
  // std::thread copies its arguments, so the flag needs std::ref. It may be read only after the
  // join, which makes the worker's writes visible here.
  std::thread worker(reader, "dir/text.json", 2000, std::ref(a));
  reader("dir/picture.ktx2", 18, b);
  worker.join();
  EXPECT_TRUE(a && b);
}

TEST(ZipArchive, OpensFromAFileWrittenAtomically) {
  // The process id in the name keeps test runs at the same time out of each other's directory,
  // which matters for the file count below.
  auto dir = std::filesystem::temp_directory_path() / ("tuffle-zip-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "ui").string();
  ZipWriter writer;
  writer.Add("a.txt", "one", ZipMethod::Deflated);
  ASSERT_TRUE(writer.Write(path));
  auto archive = ZipArchive::OpenFile(path);
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->ReadText("a.txt"), "one");
  // No temporary file is left next to it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(dir);
}

TEST(ZipArchive, SameEntriesGiveSameBytes) {
  // The two writers get the same entries in opposite order; comparing the complete bytes shows
  // that the order of Add leaves no trace in the file.
  ZipWriter a, b;
  a.Add("x/1.json", "{}", ZipMethod::Deflated);
  a.Add("x/2.ogg", "OggS", ZipMethod::Stored);
  b.Add("x/2.ogg", "OggS", ZipMethod::Stored);
  b.Add("x/1.json", "{}", ZipMethod::Deflated);
  EXPECT_EQ(*a.ToBytes(), *b.ToBytes());
}

TEST(ZipArchive, WriterRefusesUnsafeNames) {
  ZipWriter writer;
  // Covers an absolute path, a parent step inside a name and alone, a backslash, a drive letter,
  // an empty path segment and an empty name.
  for (const char* name : {"/etc/passwd", "a/../b", "..", "a\\b", "C:/x", "a//b", ""}) {
    EXPECT_FALSE(writer.Add(name, "x", ZipMethod::Stored)) << name;
  }
  // A refused Add must leave nothing behind in the writer.
  EXPECT_EQ(writer.Count(), 0u);
}

struct OpenCase {
  const char* label;
  std::vector<uint8_t> bytes;
  const char* reason;  // part of the logged line
};

TEST(ZipArchive, RefusesBadArchivesWithAReason) {
  auto sample = SampleArchive();
  // Cutting the last 4 bytes damages the end record that a zip reader starts from. 300u << 20
  // claims 300 MiB and must hit the size limit, whereas the 200 MiB claim must be refused for
  // being out of proportion to the compressed data. A stored entry is checked directly, since its
  // 18 data bytes have to equal the declared 5000. These lies are caught on opening, before any
  // entry is read.
  std::vector<OpenCase> cases = {
      {"empty", {}, "cannot open"},
      {"not a zip", Bytes("this is plainly not a zip archive, just some text"), "cannot open"},
      {"truncated", std::vector<uint8_t>(sample.begin(), sample.begin() + sample.size() / 2), "cannot open"},
      {"last bytes cut", std::vector<uint8_t>(sample.begin(), sample.end() - 4), "cannot open"},
      {"absolute name", RawArchive("/etc/passwd"), "absolute or leaves the archive"},
      {"parent name", RawArchive("a/../../x"), "absolute or leaves the archive"},
      {"huge declared size", WithDeclaredSize(RawArchive("big.bin", std::string(300000, 'z')), 300u << 20),
       "over the limit"},
      {"stored size lie", WithDeclaredSize(SampleStored(), 5000), "declares 5000 bytes but holds 18"},
      {"deflate bomb claim", WithDeclaredSize(RawArchive("big.bin", std::string(3000, 'q')), 200u << 20), "more than its"},
  };
  for (auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(ZipArchive::OpenMemory(c.bytes, c.label), nullptr) << c.label;
    // Only the last error is matched, so earlier error lines are tolerated, but there must be at
    // least one for back() to be valid.
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty()) << c.label;
    EXPECT_NE(errors.back().find(c.label), std::string::npos) << "names the archive: " << errors.back();
    EXPECT_NE(errors.back().find(c.reason), std::string::npos) << c.label << ": " << errors.back();
  }
}

TEST(ZipArchive, MissingFileIsRefused) {
  LogCapture log;
  EXPECT_EQ(ZipArchive::OpenFile("/nonexistent/tuffle/archive"), nullptr);
  EXPECT_TRUE(log.Contains("/nonexistent/tuffle/archive"));
}

TEST(ZipArchive, ReadFailuresAnswerFalseAndLeaveTheBufferEmpty) {
  // A stored entry whose data was altered after the CRC was written.
  auto damaged = SampleArchive();
  size_t at = Find(damaged, "hello stored world");
  // Find answers the size when the text is absent, so this also keeps the write below inside the
  // vector.
  ASSERT_LT(at, damaged.size());
  // Changes one byte and no length, so the archive still opens and only the CRC check in Read can
  // notice.
  damaged[at] = 'J';
  // A deflated entry whose declared size is smaller than its data.
  auto shorter = WithDeclaredSize(RawArchive("one.txt", std::string(2000, 'a')), 1000);
  struct ReadCase {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* entry;
    const char* reason;
  } cases[] = {
      {"missing entry", SampleArchive(), "dir/nothing.json", "no entry"},
      {"crc mismatch", damaged, "dir/picture.ktx2", "damaged"},
      {"size mismatch", shorter, "one.txt", "damaged"},
  };
  for (auto& c : cases) {
    auto archive = ZipArchive::OpenMemory(c.bytes, c.label);
    ASSERT_TRUE(archive) << c.label;
    // Starts after the archive is opened, so the messages checked below come from Read.
    LogCapture log;
    std::vector<uint8_t> buffer = Bytes("stale");
    EXPECT_FALSE(archive->Read(c.entry, buffer)) << c.label;
    EXPECT_TRUE(buffer.empty()) << c.label;
    // The overload that returns its own buffer must refuse the same entry, here with an empty
    // optional.
    EXPECT_FALSE(archive->Read(c.entry).has_value()) << c.label;
    EXPECT_TRUE(log.Contains(c.reason)) << c.label;
    EXPECT_TRUE(log.Contains(c.label)) << c.label;
  }
}

TEST(FileIO, ReadWholeFileHonoursItsCap) {
  auto path = (std::filesystem::temp_directory_path() / ("tuffle-cap-" + std::to_string(::getpid()))).string();
  ASSERT_TRUE(WriteFileAtomically(path, std::string_view("0123456789")));
  // The cap is inclusive: 10 bytes pass a cap of 10, while a cap of 9 refuses the file instead of
  // returning its first 9 bytes.
  EXPECT_EQ(ReadTextFile(path, 10), "0123456789");
  LogCapture log;
  EXPECT_FALSE(ReadWholeFile(path, 9).has_value());
  EXPECT_TRUE(log.Contains("over the limit"));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace Engine
