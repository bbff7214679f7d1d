// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/SnapshotStore.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/SyncedWrites.h"
#include "device/EffectsFile.h"
#include "tests/archive/ArchiveFixtures.h"

namespace sheetlark {
namespace {

namespace fs = std::filesystem;
using namespace testing;

class SnapshotStoreTest : public ::testing::Test {
protected:
    // Builds a store whose clock returns FixedTime shifted by secondsLater, so folder names are
    // predictable. Tests pass rising offsets when they want distinct stamps, or one offset to
    // force numbering within one second. The read seam lets a test make one file read fail.
    SnapshotStore StoreAt(int secondsLater = 0, FileReader read = ReadWholeRegularFile) const
    {
        // The clock lambda captures secondsLater by value, so the returned store keeps a working
        // clock after this call returns.
        return SnapshotStore(Root(), StoreSeams {[secondsLater] { return FixedTime(secondsLater); }, std::move(read)});
    }
    fs::path Root() const { return store.Path() / "snapshots"; }
    // Stamp(n) is the folder name a snapshot taken at FixedTime(n) must get, so tests can build
    // expected paths without repeating the formatting.
    std::string Stamp(int secondsLater = 0) const { return StampFolderName(StampOfTime(FixedTime(secondsLater))); }

    // The source folder for every take; tests rewrite its effects file to make the bytes differ
    // between takes.
    CardFolder card;
    // Holds the store root and, in some tests, stray entries placed beside it to check that
    // nothing escapes the root.
    TempDir store;
};

TEST_F(SnapshotStoreTest, TakeCopiesBothFilesUnderTheirOwnNamesIntoADatedFolder)
{
    const TakeResult taken = StoreAt().Take(card.EffectsFile(), "MICRO_BR");

    ASSERT_EQ(taken.outcome, TakeOutcome::Saved) << taken.error;
    EXPECT_EQ(taken.folder, Root() / "MICRO_BR" / Stamp());
    // Exactly the two card files plus snapshot.info, with no hidden work folder left inside.
    EXPECT_EQ(EntriesOf(taken.folder), (std::vector<std::string> {"Effects3.br1", "SONGINF2.BR0", "snapshot.info"}));
    EXPECT_EQ(ReadBytes(taken.folder / "Effects3.br1"), ReadBytes(card.EffectsFile()));
    EXPECT_EQ(ReadBytes(taken.folder / "SONGINF2.BR0"), ReadBytes(card.SongFile()));
    // A single stamp folder below the key, so the hidden folder the copy was written into was
    // renamed, not left beside it.
    EXPECT_EQ(EntriesOf(Root() / "MICRO_BR"), std::vector<std::string> {Stamp()});

    const SnapshotList list = StoreAt().List();
    ASSERT_EQ(list.snapshots.size(), 1u);
    EXPECT_EQ(list.snapshots[0].name, "MICRO_BR");
    EXPECT_EQ(list.snapshots[0].folder, taken.folder);
    EXPECT_EQ(list.snapshots[0].stamp, StampOfTime(FixedTime()));
    EXPECT_EQ(list.snapshots[0].info.takenUtc, FixedTime());
    EXPECT_EQ(list.snapshots[0].info.cardFolder, "BR0");
    EXPECT_EQ(ReadSnapshotInfo(taken.folder), list.snapshots[0].info);
    // A folder without snapshot.info gives nullopt, not an empty info.
    EXPECT_EQ(ReadSnapshotInfo(card.Folder()), std::nullopt);
    const Bytes info = ReadBytes(taken.folder / "snapshot.info");
    // Pins the on-disk text: one key=value per line, each ended by a newline, in this key order.
    EXPECT_EQ(std::string(info.begin(), info.end()),
        "taken-utc=" + UtcText(FixedTime()) + "\ncard-folder=BR0\ncard=MICRO_BR\n");
}

// The pre-existing folder has an empty snapshot.info, so List must take its key from the parent
// folder name and its time from the stamp name.
TEST_F(SnapshotStoreTest, EachCardHasItsOwnHistoryAndStoresKeptBeforeKeepTheirFolderAsKey)
{
    // A store kept before cards had keys: its snapshot.info names no card.
    const fs::path before = Root() / "MICRO_BR" / Stamp(-60);
    fs::create_directories(before);
    WriteFile(before / "Effects3.br1", EffectsNamed("CLEAN"));
    WriteFile(before / "snapshot.info", {});

    // Two cards with one label and the same bytes: each keeps its own snapshot.
    const CardIdentity first {"MICRO_BR 6C75-95FF", "6C75-95FF", {}};
    const CardIdentity second {"MICRO_BR 1234-ABCD", "1234-ABCD", {}};
    // Both cards hold the same bytes, yet each take saves, so the comparison with the newest
    // snapshot is made per key, not across the store.
    const TakeResult ofFirst = StoreAt(0).Take(card.EffectsFile(), first);
    const TakeResult ofSecond = StoreAt(1).Take(card.EffectsFile(), second);
    ASSERT_EQ(ofFirst.outcome, TakeOutcome::Saved) << ofFirst.error;
    ASSERT_EQ(ofSecond.outcome, TakeOutcome::Saved) << ofSecond.error;
    // A third take of the first card with unchanged bytes returns its own folder, even though the
    // second card's snapshot is newer.
    EXPECT_EQ(StoreAt(2).Take(card.EffectsFile(), first).folder, ofFirst.folder);

    const SnapshotList ofCard = StoreAt().ListOf(first.key);
    ASSERT_EQ(ofCard.snapshots.size(), 1u);
    EXPECT_EQ(ofCard.snapshots[0].folder, Root() / first.key / Stamp(0));
    EXPECT_EQ(ofCard.snapshots[0].info.card, first);
    const SnapshotList old = StoreAt().ListOf("MICRO_BR");
    ASSERT_EQ(old.snapshots.size(), 1u);
    EXPECT_EQ(old.snapshots[0].folder, before);
    EXPECT_EQ(old.snapshots[0].info.card.key, "MICRO_BR");
    // Three in all: the old folder plus one for each card.
    EXPECT_EQ(StoreAt().List().snapshots.size(), 3u);
}

// The source path is resolved through links before the check, so a path through a symlink into the
// store is refused like a direct one.
TEST_F(SnapshotStoreTest, AFileInsideTheStoreIsNotTaken)
{
    const TakeResult taken = StoreAt(0).Take(card.EffectsFile(), "BR0");
    ASSERT_EQ(taken.outcome, TakeOutcome::Saved) << taken.error;
    fs::create_symlink(Root(), store.Path() / "link-to-store");
    for (const fs::path& file : {taken.folder / "Effects3.br1",
             store.Path() / "link-to-store" / "BR0" / taken.folder.filename() / "Effects3.br1"}) {
        const TakeResult again = StoreAt(1).Take(file.string(), "BR0");
        EXPECT_EQ(again.outcome, TakeOutcome::Failed) << file;
        EXPECT_EQ(again.error,
            "cannot take '" + file.string() + "': it lies in the snapshot store '" + Root().string()
                + "'; take a snapshot of the card or of a copy of its folder");
    }
    // The refused takes added nothing to the store.
    EXPECT_EQ(StoreAt().List().snapshots.size(), 1u);
}

// Each step applies its change, then takes at second i, so a saved snapshot always gets a fresh
// stamp; saved tells whether Take must report Saved or Unchanged.
TEST_F(SnapshotStoreTest, OnlyAChangeAgainstTheNewestSnapshotMakesANewOne)
{
    struct Step {
        const char* what;
        std::function<void()> change;
        bool saved;
    };
    // The fourth step returns to the bytes of the first snapshot and still saves, because only the
    // newest snapshot, which holds DIRTY, is compared. Removing the song file is a change as well,
    // and its absence then compares equal.
    const std::vector<Step> steps {
        {"first snapshot", [] {}, true},
        {"same bytes again", [] {}, false},
        {"a patch renamed", [&] { card.WriteEffects("DIRTY"); }, true},
        {"back to the older bytes, which are not the newest", [&] { card.WriteEffects("CLEAN"); }, true},
        {"song file removed", [&] { fs::remove(card.SongFile()); }, true},
        {"still without the song file", [] {}, false},
    };
    fs::path newest;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].change();
        const TakeResult taken = StoreAt(static_cast<int>(i)).Take(card.EffectsFile(), "BR0");
        ASSERT_NE(taken.outcome, TakeOutcome::Failed) << steps[i].what << ": " << taken.error;
        EXPECT_EQ(taken.outcome == TakeOutcome::Saved, steps[i].saved) << steps[i].what;
        // When nothing changed, Take returns the newest existing folder, so the folder equals the
        // one from the step before.
        if (steps[i].saved)
            EXPECT_NE(taken.folder, newest) << steps[i].what;
        else
            EXPECT_EQ(taken.folder, newest) << steps[i].what;
        newest = taken.folder;
    }
    // Four of the six steps saved.
    EXPECT_EQ(StoreAt().List().snapshots.size(), 4u);
}

// All eleven takes share one second, so names get -2 to -11. As text "-10" sorts before "-2", so
// the listing must order the suffix by number.
TEST_F(SnapshotStoreTest, SnapshotsInOneSecondAreNumberedAndListedNewestFirstPastNine)
{
    std::vector<fs::path> taken;
    for (int i = 1; i <= 11; ++i) {
        card.WriteEffects("TAKE" + std::to_string(i));
        const TakeResult result = StoreAt().Take(card.EffectsFile(), "MICRO_BR");
        ASSERT_EQ(result.outcome, TakeOutcome::Saved) << result.error;
        taken.push_back(result.folder);
    }
    EXPECT_EQ(taken[0].filename(), Stamp());
    // The second take in a second gets "-2"; no folder is ever named "-1".
    EXPECT_EQ(taken[1].filename(), Stamp() + "-2");
    EXPECT_EQ(taken[10].filename(), Stamp() + "-11");

    card.WriteEffects("LATER");
    const TakeResult later = StoreAt(1).Take(card.EffectsFile(), "MICRO_BR");
    ASSERT_EQ(later.outcome, TakeOutcome::Saved) << later.error;
    // A new second starts again without a suffix.
    EXPECT_EQ(later.folder.filename(), Stamp(1));

    std::vector<fs::path> listed;
    for (const Snapshot& snapshot : StoreAt().ListOf("MICRO_BR").snapshots)
        listed.push_back(snapshot.folder);
    std::vector<fs::path> expected {later.folder};
    // Expected order: the later snapshot first, then the eleven same-second ones from last to
    // first.
    expected.insert(expected.end(), taken.rbegin(), taken.rend());
    EXPECT_EQ(listed, expected);
}

// The song file is found even when its name differs from SONGINF2.BR0 only in case, and the copy
// keeps the name it has on the card.
TEST_F(SnapshotStoreTest, SongFileIsOptionalAndKeepsTheNameItHasOnTheCard)
{
    fs::rename(card.SongFile(), card.Folder() / "songinf2.br0");
    const TakeResult withOtherCase = StoreAt(0).Take(card.EffectsFile(), "BR0");
    ASSERT_EQ(withOtherCase.outcome, TakeOutcome::Saved) << withOtherCase.error;
    EXPECT_EQ(
        EntriesOf(withOtherCase.folder), (std::vector<std::string> {"Effects3.br1", "snapshot.info", "songinf2.br0"}));

    fs::remove(card.Folder() / "songinf2.br0");
    // With no song file at all the take still saves, holding just the effects file and the info.
    const TakeResult without = StoreAt(1).Take(card.EffectsFile(), "BR0");
    ASSERT_EQ(without.outcome, TakeOutcome::Saved) << without.error;
    EXPECT_EQ(EntriesOf(without.folder), (std::vector<std::string> {"Effects3.br1", "snapshot.info"}));
}

// Each name becomes one folder component. For example, "../../escape" becomes "_._.._escape": the
// leading dot and each slash turn into '_'. So "." and ".." cannot name the root or its parent, no
// name is hidden, and an empty name becomes "_".
TEST_F(SnapshotStoreTest, NamesThatAreNoSafeFolderNameStayOneFolderBelowTheRoot)
{
    const struct {
        const char* name;
        const char* folder;
    } cases[] = {
        {"../../escape", "_._.._escape"},
        {"..", "_."},
        {".", "_"},
        {"", "_"},
        {".hidden", "_hidden"},
        {"two\nlines", "two_lines"},
    };
    int second = 0;
    for (const auto& c : cases) {
        // Every case writes other bytes and takes at its own second, so each take saves.
        card.WriteEffects("NAME" + std::to_string(second));
        const TakeResult taken = StoreAt(second++).Take(card.EffectsFile(), c.name);
        ASSERT_EQ(taken.outcome, TakeOutcome::Saved) << c.folder << ": " << taken.error;
        EXPECT_EQ(taken.folder.parent_path(), Root() / c.folder);
    }
    // Nothing was created beside the snapshots folder.
    EXPECT_EQ(EntriesOf(store.Path()), std::vector<std::string> {"snapshots"});
    // All six are listed; the rewritten names no longer start with a dot, so none of them is
    // skipped as hidden.
    EXPECT_EQ(StoreAt().List().snapshots.size(), std::size(cases));
}

TEST_F(SnapshotStoreTest, ListShowsOnlyFinishedSnapshots)
{
    const TakeResult taken = StoreAt(0).Take(card.EffectsFile(), "MICRO_BR");
    ASSERT_EQ(taken.outcome, TakeOutcome::Saved) << taken.error;
    // What a killed process, a user or another program may leave beside the snapshots; the stale
    // hidden folder is newer and holds other bytes, and still must not count as the newest.
    const fs::path name = Root() / "MICRO_BR";
    fs::create_directories(name / ".taking-AbC123");
    WriteFile(name / ".taking-AbC123" / "Effects3.br1", EffectsNamed("HALF"));
    fs::create_directories(name / "notes");
    // A folder named like a stamp but holding no files is not listed either.
    fs::create_directories(name / "2026-12-17_04-24-22-1");
    fs::create_directories(Root() / ".trash" / Stamp(5));
    // A link named like a newer stamp, pointing at the real snapshot, is not followed; otherwise
    // the snapshot would be listed twice.
    fs::create_directory_symlink(taken.folder, name / Stamp(9));
    WriteFile(name / Stamp(8), {1});

    const SnapshotList list = StoreAt().List();
    ASSERT_EQ(list.snapshots.size(), 1u) << list.error;
    EXPECT_EQ(list.snapshots[0].folder, taken.folder);
    // The newest is still the real snapshot, so unchanged bytes give Unchanged despite the
    // newer-looking hidden folder, link and file.
    const TakeResult again = StoreAt(10).Take(card.EffectsFile(), "MICRO_BR");
    EXPECT_EQ(again.outcome, TakeOutcome::Unchanged);
    EXPECT_EQ(again.folder, taken.folder);
}

TEST_F(SnapshotStoreTest, EmptyOrMissingStoreListsNothing)
{
    // With no root folder at all, List returns nothing and an empty error rather than reporting
    // the missing folder.
    const SnapshotList list = StoreAt().List();
    EXPECT_TRUE(list.snapshots.empty());
    EXPECT_EQ(list.error, "");
    EXPECT_TRUE(StoreAt().ListOf("MICRO_BR").snapshots.empty());
}

// The process's time zone for one test; POSIX rules, so that no zone database is needed.
class TimeZone {
public:
    // Saves any TZ value so the destructor can restore it; tzset makes the new zone take effect
    // for local-time conversions.
    explicit TimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Unsets TZ if it was unset before, so later tests run in the zone they started with.
    ~TimeZone()
    {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would restore the zone a second time, after the original had already done so.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    // nullopt means TZ was unset, which differs from TZ set to an empty string.
    std::optional<std::string> old_;
};

// Stamps spell local time, so after the clock turns back, a later take gets a name that sorts
// earlier. The newest must follow takenUtc from snapshot.info, not the folder name.
TEST_F(SnapshotStoreTest, TheNewestIsTheLastTakenWhenTheLocalClockTurnsBack)
{
    // 2026-10-25 in Central Europe: at 01:00 UTC the local clock goes from 03:00 back to 02:00.
    const TimeZone europe("CET-1CEST,M3.5.0,M10.5.0/3");
    // Builds a UTC time point on the day of the change; tm_mon counts from zero.
    const auto utc = [](int hour, int minute) {
        std::tm time {};
        time.tm_year = 2026 - 1900;
        time.tm_mon = 9;
        time.tm_mday = 25;
        time.tm_hour = hour;
        time.tm_min = minute;
        // timegm reads the tm as UTC, so the zone set above does not shift these points.
        return std::chrono::system_clock::from_time_t(::timegm(&time));
    };
    const auto storeAt = [&](std::chrono::system_clock::time_point now) {
        return SnapshotStore(Root(), StoreSeams {[now] { return now; }, ReadWholeRegularFile});
    };
    const TakeResult clean = storeAt(utc(0, 30)).Take(card.EffectsFile(), "BR0"); // 02:30 summer time
    card.WriteEffects("DIRTY");
    const TakeResult dirty = storeAt(utc(1, 10)).Take(card.EffectsFile(), "BR0"); // 02:10 winter time
    ASSERT_EQ(dirty.outcome, TakeOutcome::Saved) << dirty.error;
    // This take happens after the first one, yet its local name is earlier, so it sorts before the
    // first snapshot by name.
    EXPECT_EQ(dirty.folder.filename(), "2026-10-25_02-10-00");

    card.WriteEffects("CLEAN");
    // Back to the first snapshot's bytes, whose name sorts last. If the newest were picked by
    // name, this take would match it and report Unchanged, hiding the change from DIRTY.
    const TakeResult back = storeAt(utc(1, 20)).Take(card.EffectsFile(), "BR0"); // 02:20 winter time
    ASSERT_EQ(back.outcome, TakeOutcome::Saved) << "the change back was hidden: " << back.folder;
    std::vector<fs::path> listed;
    for (const Snapshot& snapshot : storeAt(utc(2, 0)).List().snapshots)
        listed.push_back(snapshot.folder);
    // Listed newest first by UTC, which is the reverse of the order their names alone would give.
    EXPECT_EQ(listed, (std::vector<fs::path> {back.folder, dirty.folder, clean.folder}));
}

// Folders without snapshot.info get their time from the stamp name: Stamp(60) lists with takenUtc
// FixedTime(60) and an empty cardFolder.
TEST_F(SnapshotStoreTest, SnapshotsWithoutInfoGoByTheTimeTheirFolderNameSpells)
{
    const TakeResult taken = StoreAt(0).Take(card.EffectsFile(), "BR0");
    ASSERT_EQ(taken.outcome, TakeOutcome::Saved) << taken.error;
    const fs::path older = Root() / "BR0" / Stamp(-60);
    const fs::path newer = Root() / "BR0" / Stamp(60);
    for (const fs::path& folder : {older, newer}) {
        fs::create_directories(folder);
        WriteFile(folder / "Effects3.br1", EffectsNamed(folder == older ? "OLDER" : "NEWER"));
    }
    const std::vector<Snapshot> list = StoreAt().ListOf("BR0").snapshots;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].folder, newer);
    EXPECT_EQ(list[0].info.takenUtc, FixedTime(60));
    EXPECT_EQ(list[0].info.cardFolder, "");
    EXPECT_EQ(list[1].folder, taken.folder);
    EXPECT_EQ(list[2].folder, older);
}

// A reader that fails the read of one file, as a card pulled out or a bad sector does.
FileReader FailingReadOf(std::string failingName, int error)
{
    // Both values are captured by copy, so the reader stays valid after this call returns.
    return [failingName, error](const std::string& path) {
        // Only the file name is compared, so the fault hits that file wherever it lies.
        if (fs::path(path).filename() == failingName)
            return WholeFile {error, {}};
        return ReadWholeRegularFile(path);
    };
}

TEST_F(SnapshotStoreTest, FaultsLeaveNothingBehindAndSayWhy)
{
    const TakeResult first = StoreAt(0).Take(card.EffectsFile(), "MICRO_BR");
    ASSERT_EQ(first.outcome, TakeOutcome::Saved) << first.error;
    card.WriteEffects("CHANGED");
    // A regular file, used by the last case as a parent of the store root so that creating the
    // root fails.
    WriteFile(store.Path() / "a-file", {1});
    ::mkfifo((card.Folder() / "FIFO.br1").c_str(), 0600);

    // Each case pairs a source file, a reader and a root with the exact error text. The texts use
    // the errno's system wording, and a FIFO gets its own text.
    const struct {
        const char* fault;
        std::string file;
        FileReader read;
        fs::path root;
        std::string error;
    } cases[] = {
        {"read error on the effects file", card.EffectsFile(), FailingReadOf("Effects3.br1", EIO), Root(),
            "cannot read '" + card.EffectsFile() + "': Input/output error"},
        {"card pulled out after the effects file was read", card.EffectsFile(), FailingReadOf("SONGINF2.BR0", ENODEV),
            Root(), "cannot read '" + card.SongFile().string() + "': No such device"},
        {"effects file missing", (card.Folder() / "Gone.br1").string(), ReadWholeRegularFile, Root(),
            "cannot read '" + (card.Folder() / "Gone.br1").string() + "': No such file or directory"},
        {"a FIFO named like the effects file", (card.Folder() / "FIFO.br1").string(), ReadWholeRegularFile, Root(),
            "cannot read '" + (card.Folder() / "FIFO.br1").string() + "': not a regular file"},
        {"store below a file", card.EffectsFile(), ReadWholeRegularFile, store.Path() / "a-file" / "snapshots",
            "cannot write the snapshot store '" + (store.Path() / "a-file" / "snapshots").string()
                + "': Not a directory"},
    };
    for (const auto& c : cases) {
        // The clock is set one second later, so any saved snapshot would appear as a new Stamp(1)
        // folder.
        const SnapshotStore faulty(c.root, StoreSeams {[] { return FixedTime(1); }, c.read});
        const TakeResult taken = faulty.Take(c.file, "MICRO_BR");
        EXPECT_EQ(taken.outcome, TakeOutcome::Failed) << c.fault;
        EXPECT_EQ(taken.error, c.error) << c.fault;
        // After each failure only the first snapshot's folder is below the key.
        EXPECT_EQ(EntriesOf(Root() / "MICRO_BR"), std::vector<std::string> {Stamp(0)}) << c.fault;
    }
    // The first snapshot still holds the card's bytes from before the change.
    EXPECT_EQ(ReadBytes(first.folder / "Effects3.br1"), EffectsNamed("CLEAN"));
}

TEST_F(SnapshotStoreTest, ErrorTextsEscapeControlCharactersInPaths)
{
    const std::string file = (card.Folder() / "new\nline.br1").string();
    const TakeResult taken = StoreAt().Take(file, "BR0");
    // The newline in the path appears as backslash-n, so the message stays on one line.
    EXPECT_EQ(taken.error, "cannot read '" + card.Folder().string() + "/new\\nline.br1': No such file or directory");
}

// Each round changes the bytes, and four processes take them at once, so exactly one snapshot per
// round must remain.
TEST_F(SnapshotStoreTest, ProcessesTakingTheSameBytesAtOnceKeepThemOnce)
{
    constexpr int kRounds = 10;
    constexpr int kProcesses = 4;
    for (int round = 0; round < kRounds; ++round) {
        card.WriteEffects("ROUND" + std::to_string(round));
        // A start barrier: every child blocks in read until the parent closes the write end, and
        // then all of them see end of file together.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        std::vector<pid_t> children;
        for (int child = 0; child < kProcesses; ++child) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            // The child ends with _exit, so it runs none of the destructors or exit handlers it
            // inherited from the test process, such as the fixture's.
            if (pid == 0) {
                ::close(ready[1]);
                char go = 0;
                // started is true only when read returns 0, meaning the barrier opened by closing,
                // not by an error.
                const bool started = ::read(ready[0], &go, 1) == 0;
                // Children use the default seams and may share one second, so both the numbering
                // and the same-bytes check are raced.
                const TakeResult taken = SnapshotStore(Root()).Take(card.EffectsFile(), "MICRO_BR");
                ::_exit(started && taken.outcome != TakeOutcome::Failed ? 0 : 1);
            }
            children.push_back(pid);
        }
        ::close(ready[0]);
        ::close(ready[1]); // all start at once
        // Every child must exit with status 0, meaning it both started at the barrier and did not
        // fail.
        for (const pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
    }
    // No hidden work folders survive the races.
    EXPECT_EQ(HiddenEntriesBelow(Root()), std::vector<std::string> {});
    const SnapshotList list = SnapshotStore(Root()).List();
    EXPECT_EQ(list.snapshots.size(), static_cast<std::size_t>(kRounds)) << "the same bytes were kept twice";
    for (const Snapshot& snapshot : list.snapshots) {
        EXPECT_EQ(
            EntriesOf(snapshot.folder), (std::vector<std::string> {"Effects3.br1", "SONGINF2.BR0", "snapshot.info"}));
        // Every kept effects file is whole, never a partly written copy.
        EXPECT_EQ(ReadBytes(snapshot.folder / "Effects3.br1").size(), effects_layout::kFileSize);
    }
    // The newest listed snapshot holds the last round's bytes.
    EXPECT_EQ(ReadBytes(list.snapshots.front().folder / "Effects3.br1"), ReadBytes(card.EffectsFile()));
}

TEST_F(SnapshotStoreTest, ALinkInTheStoreIsAnErrorAndNothingIsWrittenThroughIt)
{
    TempDir elsewhere;
    fs::create_directories(Root());
    // The key folder is a symlink to a folder outside the store.
    fs::create_directory_symlink(elsewhere.Path(), Root() / "BR0");
    const TakeResult taken = StoreAt().Take(card.EffectsFile(), "BR0");
    EXPECT_EQ(taken.outcome, TakeOutcome::Failed);
    EXPECT_EQ(taken.error,
        "cannot write the snapshot store '" + Root().string() + "': '" + (Root() / "BR0").string()
            + "' is a symbolic link, not a folder");
    // Nothing was written into the link's target.
    EXPECT_EQ(EntriesOf(elsewhere.Path()), std::vector<std::string> {});

    // Snapshots of the linked folder are not the store's either.
    fs::create_directories(elsewhere.Path() / Stamp());
    WriteFile(elsewhere.Path() / Stamp() / "Effects3.br1", ReadBytes(card.EffectsFile()));
    // A stamp folder inside the target is not listed through the link.
    EXPECT_EQ(StoreAt().ListOf("BR0").snapshots.size(), 0u);
    EXPECT_EQ(StoreAt().List().snapshots.size(), 0u);
}

TEST_F(SnapshotStoreTest, OnlyAnEffectsFileOfTheRecordersSizeIsKept)
{
    // Too short, empty and one byte too long are all refused, and the text names both sizes.
    for (const std::size_t size : {std::size_t {0}, std::size_t {16384}, effects_layout::kFileSize + 1}) {
        WriteFile(card.EffectsFile(), Bytes(size, 0x41));
        const TakeResult taken = StoreAt().Take(card.EffectsFile(), "BR0");
        EXPECT_EQ(taken.outcome, TakeOutcome::Failed) << size;
        EXPECT_EQ(taken.error,
            "cannot take '" + card.EffectsFile() + "': it holds " + std::to_string(size)
                + " bytes; an effects file holds 33418");
    }
    // The key folder is never created, so the size is checked before anything is written to the
    // store.
    EXPECT_FALSE(fs::exists(Root() / "BR0"));
}

// Takes a snapshot in a child process that is killed once the copies are written, before the rename:
// what a power cut or kill -9 leaves.
void TakeAndGetKilled(const fs::path& root, const std::string& effectsFile)
{
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The only seam given is a clock that kills the process on its first call; the return
        // after raise is never reached.
        const SnapshotStore store(root, StoreSeams {[]() -> std::chrono::system_clock::time_point {
            ::raise(SIGKILL);
            return {};
        }});
        store.Take(effectsFile, "BR0");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The child must have died by the signal rather than returned normally.
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(SnapshotStoreTest, TheNextSnapshotRemovesWhatKilledOnesLeftButNotWhatALivingOneWrites)
{
    TakeAndGetKilled(Root(), card.EffectsFile());
    // The killed take left one hidden folder holding both copies but no snapshot.info.
    const std::vector<std::string> first = HiddenEntriesBelow(Root());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(EntriesOf(first[0]), (std::vector<std::string> {"Effects3.br1", "SONGINF2.BR0"}));
    card.WriteEffects("KILLED");
    // After a second killed take, only one leftover remains and it is another one, so each take
    // removes the folders of takes whose process is gone.
    TakeAndGetKilled(Root(), card.EffectsFile());
    const std::vector<std::string> second = HiddenEntriesBelow(Root());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second, first);
    // Leftovers are never listed as snapshots.
    EXPECT_EQ(StoreAt().List().snapshots.size(), 0u);

    // A snapshot being written by a living process right now.
    int parentToChild[2];
    int childToParent[2];
    ASSERT_EQ(::pipe(parentToChild), 0);
    ASSERT_EQ(::pipe(childToParent), 0);
    const pid_t living = ::fork();
    ASSERT_GE(living, 0);
    if (living == 0) {
        bool fine = false;
        {
            // The child opens the key folder and creates a hidden work folder in it through
            // TemporaryFolder, then holds it until the parent writes.
            const FileDescriptor nameFd(::open((Root() / "BR0").c_str(), O_RDONLY | O_DIRECTORY));
            const TemporaryFolder writing(nameFd.Get());
            char done = 0;
            const bool told = ::write(childToParent[1], writing.Name().data(), writing.Name().size()) > 0;
            // fine needs the name to have been sent, the parent's byte or end of file to have
            // arrived, and the folder to report no error.
            fine = told && ::read(parentToChild[0], &done, 1) >= 0 && writing.Error() == 0;
        }
        ::_exit(fine ? 0 : 1);
    }
    // The name has 14 bytes, the length of a name like ".taking-AbC123".
    std::string livingName(14, '\0');
    ASSERT_EQ(::read(childToParent[0], livingName.data(), livingName.size()), 14);

    // A take while the child lives succeeds and leaves the living child's folder in place.
    const TakeResult taken = StoreAt().Take(card.EffectsFile(), "BR0");
    ASSERT_EQ(taken.outcome, TakeOutcome::Saved) << taken.error;
    EXPECT_EQ(HiddenEntriesBelow(Root()), std::vector<std::string> {(Root() / "BR0" / livingName).string()});
    // Lets the child leave its block; destroying writing removes its folder, as the check after
    // waitpid shows.
    ASSERT_EQ(::write(parentToChild[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(living, &status, 0), living);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(HiddenEntriesBelow(Root()), std::vector<std::string> {});
    for (const int fd : {parentToChild[0], parentToChild[1], childToParent[0], childToParent[1]})
        ::close(fd);
}

} // namespace
} // namespace sheetlark
