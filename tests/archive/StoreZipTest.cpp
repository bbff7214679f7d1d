// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/StoreZip.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include "device/EffectsFile.h"
#include "tests/archive/ArchiveFixtures.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// One entry for ZipOf to write: a regular file by default, so only name and bytes need giving; a
// link entry sets type AE_IFLNK and linkTarget, and its bytes are never written.
struct ZipEntry {
    std::string name;
    std::string bytes;
    unsigned type = AE_IFREG;
    std::string linkTarget = {};
};

// A zip written by libarchive with exactly these entries, as a hostile or careless writer makes one.
std::string ZipOf(const std::vector<ZipEntry>& entries)
{
    std::string bytes;
    struct archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    // The archive is built in memory: the client data is the address of bytes, and the write
    // callback appends each block libarchive hands over to that string.
    archive_write_open2(
        zip, &bytes, nullptr,
        [](struct archive*, void* out, const void* buffer, size_t length) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(buffer), length);
            // Returning the full length tells libarchive that every byte was taken, so it sees no
            // short write.
            return static_cast<la_ssize_t>(length);
        },
        nullptr, nullptr);
    for (const ZipEntry& e : entries) {
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, 0644);
        if (e.type == AE_IFLNK)
            archive_entry_set_symlink(entry, e.linkTarget.c_str());
        // Only regular files declare their byte count; links and other types get size 0 and no
        // data, so a link entry carries its target alone.
        archive_entry_set_size(entry, e.type == AE_IFREG ? static_cast<la_int64_t>(e.bytes.size()) : 0);
        archive_write_header(zip, entry);
        if (e.type == AE_IFREG)
            archive_write_data(zip, e.bytes.data(), e.bytes.size());
        archive_entry_free(entry);
    }
    // Closing writes the rest of the zip, including its central directory, so the string is a
    // complete archive only after this call; free comes last because it releases the archive
    // object.
    archive_write_close(zip);
    archive_write_free(zip);
    return bytes;
}

// Copies raw bytes into a string byte for byte, so exported zips can be cut and spliced as text.
std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class StoreZipTest : public ::testing::Test {
protected:
    // A store whose clock reads FixedTime(secondsLater); different values give two takes in one
    // test different times.
    SnapshotStore Store(const fs::path& root, int secondsLater = 0) const
    {
        return SnapshotStore(root,
            StoreSeams {[secondsLater] { return FixedTime(secondsLater); }, ReadSteadyRegularFile, SettledAlready()});
    }
    // Writes to one fixed file under the temporary folder and overwrites it on each call, so each
    // case in a loop replaces the previous one.
    fs::path Zip(const std::string& bytes) const
    {
        const fs::path file = dir.Path() / "history.zip";
        WriteFile(file, Bytes(bytes.begin(), bytes.end()));
        return file;
    }
    // Every entry below root, hidden ones included, relative to root.
    static std::vector<std::string> Tree(const fs::path& root)
    {
        std::vector<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            entries.push_back(fs::relative(entry.path(), root).string());
        // Sorted so that two listings of the same tree compare equal, whatever order the directory
        // iterator returns.
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // Members initialise in declaration order, so dir must come before from and to, which are
    // built from its path; neither folder is created here.
    CardFolder card;
    TempDir dir;
    const fs::path from = dir.Path() / "from";
    const fs::path to = dir.Path() / "to";
};

TEST_F(StoreZipTest, AHistoryMovesWholeWithItsTrueTimesAndIsKeptOnce)
{
    const CardIdentity ofCard {"MICRO_BR 6C75-95FF", "6C75-95FF", {}};
    // First state of the card; the second take comes a minute later and after the edit, so it
    // differs and is saved too.
    ASSERT_EQ(Store(from, 0).Take(card.EffectsFile(), ofCard).outcome, TakeOutcome::Saved);
    card.WriteEffects("EDITED");
    ASSERT_EQ(Store(from, 60).Take(card.EffectsFile(), ofCard).outcome, TakeOutcome::Saved);
    // One kept before snapshot.info: its time is the one its folder spells.
    const fs::path old = from / "BR0" / StampFolderName(StampOfTime(FixedTime(-60)));
    // This folder holds only a capitalised effects file and no snapshot.info, so its time must
    // come from the folder name, which spells a time one minute before the first take.
    fs::create_directories(old);
    WriteFile(old / "EFFECTS3.BR1", EffectsNamed("OLD"));

    const fs::path zip = dir.Path() / "history.zip";
    const ExportResult exported = ExportHistory(Store(from), zip.string());
    ASSERT_EQ(exported.error, "");
    // Two taken snapshots plus the hand-made one.
    EXPECT_EQ(exported.snapshots, 3u);

    const ImportResult imported = ImportHistory(Store(to), zip.string());
    ASSERT_EQ(imported.error, "");
    EXPECT_EQ(imported.added.size(), 3u);
    // Snapshots are compared field by field at the same index, so the import must also keep the
    // order List gives.
    const std::vector<Snapshot> was = Store(from).List().snapshots;
    const std::vector<Snapshot> now = Store(to).List().snapshots;
    ASSERT_EQ(now.size(), was.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        EXPECT_EQ(now[i].name, was[i].name);
        EXPECT_EQ(now[i].folder.filename(), was[i].folder.filename());
        EXPECT_EQ(now[i].info.takenUtc, was[i].info.takenUtc);
        EXPECT_EQ(now[i].info.card, was[i].info.card);
        // The source side uses FindEffectsFile because the hand-made folder spells its file in
        // capitals, while each imported folder must hold Effects3.br1.
        EXPECT_EQ(ReadBytes(now[i].folder / "Effects3.br1"), ReadBytes(*FindEffectsFile(was[i].folder.string())));
    }
    // Index 0 must also carry the song file and its snapshot.info, byte for byte.
    EXPECT_EQ(ReadBytes(now[0].folder / "SONGINF2.BR0"), ReadBytes(card.SongFile()));
    EXPECT_EQ(ReadBytes(now[0].folder / "snapshot.info"), ReadBytes(was[0].folder / "snapshot.info"));

    // Imported twice, or into the store it came from: every state is there already.
    for (const fs::path& root : {to, from}) {
        const ImportResult again = ImportHistory(Store(root), zip.string());
        EXPECT_EQ(again.error, "");
        EXPECT_EQ(again.added.size(), 0u);
        EXPECT_EQ(again.alreadyKept, 3u);
    }
    // The repeated import left the target at three snapshots.
    EXPECT_EQ(Store(to).List().snapshots.size(), 3u);
}

TEST_F(StoreZipTest, AZipThatIsRefusedKeepsNothing)
{
    // Source and target each hold a snapshot of the same card, so the target already has state
    // before any import is tried.
    ASSERT_EQ(Store(from).Take(card.EffectsFile(), "MICRO_BR").outcome, TakeOutcome::Saved);
    const fs::path whole = dir.Path() / "whole.zip";
    ASSERT_EQ(ExportHistory(Store(from), whole.string()).error, "");
    const Bytes exported = ReadBytes(whole);
    ASSERT_EQ(Store(to).Take(card.EffectsFile(), "MICRO_BR").outcome, TakeOutcome::Saved);
    // Full listing of the target; every refused import must leave it exactly like this.
    const std::vector<std::string> before = Tree(to);

    const std::string effects = Text(EffectsNamed("HOSTILE"));
    const std::string stamp = StampFolderName(StampOfTime(FixedTime(5)));
    // An acceptable entry name; the ../ case puts it before a bad entry to show that a good entry
    // is not kept when a later one fails.
    const std::string good = "CARD/" + stamp + "/Effects3.br1";
    std::string damaged = Text(exported);
    // Bytes within the first entry's data: its local header holds 30 bytes, the name and the extra field.
    const auto word = [&](std::size_t at) { return std::size_t {exported[at]} | std::size_t {exported[at + 1]} << 8; };
    const std::size_t data = 30 + word(26) + word(28);
    // Eight bytes, four apart from data+4 to data+32, are flipped with the same mask, and every
    // header stays intact, so the refusal must come from the damaged content.
    for (std::size_t at = data + 4; at < data + 36; at += 4)
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
    // Each case gives a name for failure messages, the zip's bytes and a text that the error must
    // contain.
    const struct {
        const char* what;
        std::string zip;
        std::string why;
    } cases[] = {
        {"a ../ entry", ZipOf({{good, effects}, {"../evil/" + stamp + "/Effects3.br1", effects}}),
            "its entry '../evil/" + stamp + "/Effects3.br1' would land outside the snapshot store"},
        {"an absolute name", ZipOf({{"/tmp/CARD/" + stamp + "/Effects3.br1", effects}}),
            "its entry '/tmp/CARD/" + stamp + "/Effects3.br1' would land outside the snapshot store"},
        {"a link", ZipOf({{good, "", AE_IFLNK, "/etc/passwd"}}), "its entry '" + good + "' is a link or no plain file"},
        {"a file of the wrong size", ZipOf({{good, effects.substr(0, 1221)}}),
            "its entry '" + good + "' holds 1221 bytes; an effects file holds 33418"},
        {"something else", ZipOf({{good, effects}, {"CARD/" + stamp + "/notes.txt", "hello"}}),
            "its entry 'CARD/" + stamp + "/notes.txt' is no snapshot's file"},
        {"a truncated archive", Text(exported).substr(0, exported.size() / 2), "it is no zip or it is damaged"},
        {"a damaged archive", damaged, "damaged"},
        {"no zip at all", "just text", "it is no zip or it is damaged"},
    };
    for (const auto& c : cases) {
        // Every case is imported into the target; the error must name the reason and end with the
        // same tail, nothing may be added, and the tree must stay as it was.
        const ImportResult imported = ImportHistory(Store(to, 9), Zip(c.zip).string());
        EXPECT_NE(imported.error.find(c.why), std::string::npos) << c.what << ": " << imported.error;
        EXPECT_TRUE(imported.error.ends_with("; nothing of it was kept")) << c.what << ": " << imported.error;
        EXPECT_TRUE(imported.added.empty()) << c.what;
        EXPECT_EQ(Tree(to), before) << c.what;
    }
    // The ../ entry would have landed in dir/evil beside the target store, and the absolute one
    // under /tmp; neither may exist.
    EXPECT_FALSE(fs::exists(dir.Path() / "evil"));
    EXPECT_FALSE(fs::exists("/tmp/CARD"));
}

} // namespace
} // namespace sheetlark
