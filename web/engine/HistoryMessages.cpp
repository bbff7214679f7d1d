// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/engine/HistoryMessages.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "device/EffectsFile.h"
#include "sheets/DisplayText.h"

namespace sheetlark::web {

namespace {

// Curly quotes go around the name only after FileSystemText has turned it into the sheets' way of
// showing names, so the quotes themselves are never altered.
std::string Quoted(std::string_view name)
{
    return "\u201c" + FileSystemText(name) + "\u201d";
}

// Reads the leading decimal digits: "12abc" gives 12. Empty text, a minus sign, no digits or a
// value past 64 bits leave from_chars failing without writing, so the result stays 0.
std::uint64_t NumberOf(std::string_view text)
{
    std::uint64_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// The browser's reason without the full stop most of them end with: the message puts its own.
std::string Reason(std::string_view reason, std::string_view otherwise)
{
    // Strips any run of trailing dots and spaces, so "Quota exceeded. " becomes "Quota exceeded".
    // A reason that is empty or made only of these falls back to otherwise.
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.remove_suffix(1);
    return FileSystemText(reason.empty() ? otherwise : reason);
}

std::tm LocalTime(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local {};
    // localtime_r uses the computer's time zone, so the same instant gives different text on
    // machines set to different zones.
    localtime_r(&seconds, &local);
    return local;
}

std::string LocalText(const char* format, std::chrono::system_clock::time_point time)
{
    const std::tm local = LocalTime(time);
    // Sixty-four bytes hold both formats with room to spare. snprintf would cut longer text short
    // rather than write past the buffer.
    char text[64];
    std::snprintf(text, sizeof text, format, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
        local.tm_min, local.tm_sec);
    return text;
}

std::string Snapshots(std::uint64_t count)
{
    // Only a count of exactly 1 takes the singular: 0 gives "0 snapshots".
    return std::to_string(count) + (count == 1 ? " snapshot" : " snapshots");
}

// Shared opening of putBackFailed and putBackNeedsCard, so both failures to put a snapshot back
// read alike.
constexpr std::string_view kCardUnchanged = "The card was not changed";

} // namespace

std::string TakenText(std::chrono::system_clock::time_point taken)
{
    return LocalText("%04d-%02d-%02d %02d:%02d", taken);
}

std::string StampText(std::chrono::system_clock::time_point taken)
{
    return LocalText("%04d-%02d-%02d_%02d-%02d-%02d", taken);
}

std::string SnapshotFolderText(std::string_view cardFolder, std::string_view card, std::string_view takenText)
{
    // The folder and card names go through FileSystemText, but takenText is inserted as given.
    return FileSystemText(cardFolder.empty() ? card : cardFolder) + " (snapshot " + std::string(takenText) + ")";
}

// first and second by message: the card's name and the stamp (saved, unchanged), the file's name and
// its size (wrongSize), a reason, counts (opened), the history file's name and the reason (refused).
std::string HistoryMessage(std::string_view id, std::string_view first, std::string_view second)
{
    // Ids are checked one after another; an id matching none falls through to the empty string at
    // the end. Each message uses only the slots it needs, and the rest are ignored.
    if (id == "snapshotSaved")
        return "Snapshot saved: " + FileSystemText(first) + "/" + FileSystemText(second);
    if (id == "snapshotUnchanged")
        return "Snapshot unchanged: " + FileSystemText(first) + "/" + FileSystemText(second);
    if (id == "snapshotWrongSize")
        return "Snapshot failed: " + CannotTakeWrongSize("'" + FileSystemText(first) + "'", NumberOf(second));
    if (id == "snapshotFailed")
        return "Snapshot failed: " + Reason(first, "the browser did not keep it") + ".";
    if (id == "storageFull")
        return "Snapshot failed: the browser's storage for this page is full. Delete snapshots you no longer "
               "need, or save the history to a file (Save History As\u2026) and free space in the browser's "
               "settings.";
    if (id == "storageUnavailable")
        return "This browser keeps no history for this page (" + Reason(first, "its storage is off")
            + "): Take Snapshot and the History are off; every other command works.";
    if (id == "storagePersistent")
        return "The history is kept in this browser, on this computer, until you delete it. Save History As\u2026 "
               "moves it to another browser or to the desktop program.";
    if (id == "storageMayBeCleared")
        return "The history is kept in this browser, on this computer; the browser may clear it when space runs "
               "short, so keep a copy with Save History As\u2026";
    if (id == "cardNow")
        return first.empty() ? "On the card now" : "On the card now: " + std::string(first);
    if (id == "noSnapshotsKept")
        return "No snapshot is kept in this browser yet.";
    if (id == "noSnapshotOfCard")
        return "No snapshot of " + Quoted(first) + " is kept in this browser yet: Take Snapshot keeps one.";
    if (id == "snapshotListItem")
        return FileSystemText(first) + ", " + std::string(second);
    if (id == "confirmDelete")
        return "Delete the snapshot of " + Quoted(first) + " taken " + std::string(second)
            + " from this browser? It cannot be brought back.";
    if (id == "snapshotDeleted")
        return "Snapshot deleted.";
    if (id == "historyOpened")
        return "History opened: " + Snapshots(NumberOf(first)) + " added, " + std::to_string(NumberOf(second))
            + " already kept.";
    if (id == "historyRefused")
        return Quoted(first) + " was not opened: " + std::string(second) + ". Nothing of it was kept.";
    if (id == "zipDamaged")
        return "it is damaged or is no zip file";
    if (id == "zipTooLarge")
        return "it is larger than a history the page can read";
    if (id == "entryOutside")
        return "the entry " + Quoted(first) + " would land outside the history";
    if (id == "entryNotSnapshot")
        return "the entry " + Quoted(first) + " is no file of a snapshot";
    if (id == "entryWrongSize")
        return Quoted(first) + " holds " + std::to_string(NumberOf(second)) + " bytes; an effects file holds "
            + std::to_string(effects_layout::kFileSize);
    if (id == "noSnapshotsIn")
        return "it holds no snapshot";
    if (id == "confirmPutBack")
        return "Put the snapshot of " + Quoted(first) + " taken " + std::string(second)
            + " back on the card? The card's Effects3.br1 is replaced; what it holds now is kept as a snapshot first.";
    if (id == "putBackDone")
        return "The card's Effects3.br1 now holds the snapshot taken " + std::string(first)
            + "; what it held before is kept as a snapshot.";
    if (id == "putBackFailed")
        return std::string(kCardUnchanged) + ": " + Reason(first, "the browser refused to write") + ".";
    if (id == "putBackReadBack")
        return "The card's Effects3.br1 does not read back as the snapshot: the write did not go through. "
               "What it held before is kept as a snapshot.";
    if (id == "putBackDownloaded")
        return "This browser cannot write to the card, so the snapshot's Effects3.br1 was downloaded: copy it "
               "into the card's ROLAND/BR0 folder, over the Effects3.br1 there.";
    if (id == "putBackNeedsCard")
        return std::string(kCardUnchanged)
            + ": open the card's folder with Open Card Folder first, so that the page may write to it.";
    return {};
}

} // namespace sheetlark::web
