// SPDX-License-Identifier: GPL-3.0-or-later
// The page's view of the engine: every text the page shows comes through here from sheets/.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <utility>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "device/CardFiles.h"
#include "sheets/OutputFormats.h"
#include "web/engine/PageFile.h"
#include "web/engine/PageMessages.h"

namespace sheetlark::web {

namespace {

using emscripten::val;

// Bytes arrive from JavaScript as a Uint8Array, which embind hands over as a std::string.
std::span<const std::uint8_t> BytesOf(const std::string& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

template <typename Item, typename Convert> val ArrayOf(const std::vector<Item>& items, Convert convert)
{
    val array = val::array();
    for (std::size_t i = 0; i < items.size(); ++i)
        array.set(i, convert(items[i]));
    return array;
}

val StringArray(const std::vector<std::string>& lines)
{
    return ArrayOf(lines, [](const std::string& line) { return val(line); });
}

// bank -1 selects every bank, patch 0 every patch of the bank.
PatchSelection SelectionOf(int bank, int number)
{
    PatchSelection selection;
    if (bank >= 0)
        selection.bank = bank;
    if (bank >= 0 && number > 0)
        selection.number = number;
    return selection;
}

// null and undefined stand for "none".
std::optional<std::string> OptionalString(const val& value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    return value.as<std::string>();
}

// { year, month, day } or null.
std::optional<SheetsDay> DayOf(const val& day)
{
    if (day.isNull() || day.isUndefined())
        return std::nullopt;
    return SheetsDay {day["year"].as<int>(), day["month"].as<int>(), day["day"].as<int>()};
}

// effects: the effects file's first bytes, fileSize its whole size; song: the song file's bytes or
// null; folderName: null when the browser did not tell the folder; changed: the day the effects
// file was last changed, in the user's time zone, or null.
std::unique_ptr<PageFile> OpenPageFile(const std::string& effects, double fileSize, const val& song,
    const std::string& fileName, const val& folderName, const val& changed)
{
    const std::optional<std::string> songBytes = OptionalString(song);
    const std::optional<std::string> folder = OptionalString(folderName);
    std::optional<std::span<const std::uint8_t>> songSpan;
    if (songBytes)
        songSpan = BytesOf(*songBytes);
    std::optional<std::string_view> folderView;
    if (folder)
        folderView = *folder;
    return std::make_unique<PageFile>(
        BytesOf(effects), static_cast<std::uint64_t>(fileSize), songSpan, fileName, folderView, DayOf(changed));
}

double FileSize(const PageFile& file)
{
    return static_cast<double>(file.FileSize());
}

// Rows and lines never hold a tab or a line end (DisplayText and FileSystemText turn control
// characters into U+FFFD), so lists cross into JavaScript as one string: a row per line, fields
// apart by tabs. One crossing costs far less than an object per row.
std::string ListRows(const PageFile& file, int bank)
{
    std::string rows;
    for (const std::string& row : file.ListRows(bank)) {
        rows += row;
        rows += '\n';
    }
    return rows;
}

std::string SheetText(const PageFile& file, int bank, int number)
{
    if (!file.IsPatch(bank, number))
        return {};
    return file.Document("text", SelectionOf(bank, number));
}

std::string Document(const PageFile& file, const std::string& formatId, int bank, int number)
{
    return file.Document(formatId, SelectionOf(bank, number));
}

std::string DocumentFileName(const PageFile& file, const std::string& formatId, int bank, int number)
{
    return file.DocumentFileName(formatId, SelectionOf(bank, number));
}

std::string SheetsFileName(const PageFile& file, const std::string& extension, int bank, int number)
{
    return file.SheetsFileName(extension, SelectionOf(bank, number));
}

// The count's words on the first line, then "bank\tpatch\trow\tline\tline...\n" for each patch found.
std::string Find(const PageFile& file, const std::string& text)
{
    const FoundPatches found = file.Find(text);
    std::string out = found.count + '\n';
    for (const FoundPatch& patch : found.patches) {
        out += std::to_string(patch.bank) + '\t' + std::to_string(patch.number) + '\t';
        out += patch.listRow;
        for (const std::string& line : patch.lines) {
            out += '\t';
            out += line;
        }
        out += '\n';
    }
    return out;
}

// "bank\tpatch\trow\tchanges\n" for each patch whose sheet differs in other.
std::string DifferingPatches(const PageFile& file, const PageFile& other)
{
    std::string out;
    for (const DifferingPatch& patch : file.DifferingPatches(other)) {
        out += std::to_string(patch.bank) + '\t' + std::to_string(patch.number) + '\t';
        out += patch.listRow;
        out += '\t';
        out += patch.changes;
        out += '\n';
    }
    return out;
}

val Pages(const PageFile& file, int bank, int number, int linesPerPage)
{
    const auto pages = file.Pages(SelectionOf(bank, number), static_cast<std::size_t>(std::max(linesPerPage, 1)));
    return ArrayOf(pages, [](const SheetPage& page) {
        val result = val::object();
        result.set("header", page.header);
        result.set("pageNumber", page.pageNumber);
        result.set("lines", StringArray(page.lines));
        return result;
    });
}

// A compact page: its columns, and in each the lines that begin a sheet (after the first), which the
// print style sets apart from the sheet above. Every sheet begins with its Patch line, and no other
// line of a column starts with "Patch: " in the first column.
val CompactPages(const PageFile& file, int bank, int number, int linesPerColumn, int columnsPerPage)
{
    const auto pages = file.CompactPages(SelectionOf(bank, number),
        static_cast<std::size_t>(std::max(linesPerColumn, 1)), static_cast<std::size_t>(std::max(columnsPerPage, 1)));
    return ArrayOf(pages, [](const SheetPage& page) {
        val result = val::object();
        result.set("header", page.header);
        result.set("pageNumber", page.pageNumber);
        const std::vector<std::vector<std::string>> columns
            = page.columns.empty() ? std::vector<std::vector<std::string>> {page.lines} : page.columns;
        result.set("columns", ArrayOf(columns, [](const std::vector<std::string>& lines) {
            val column = val::object();
            column.set("lines", StringArray(lines));
            std::vector<int> starts;
            for (std::size_t i = 1; i < lines.size(); ++i) {
                if (lines[i].starts_with("Patch: "))
                    starts.push_back(static_cast<int>(i));
            }
            column.set("sheetStarts", ArrayOf(starts, [](int line) { return val(line); }));
            return column;
        }));
        return result;
    });
}

std::string_view RowKindName(RowKind kind)
{
    switch (kind) {
    case RowKind::Changed:
        return "changed";
    case RowKind::OnlyInFirst:
        return "only-first";
    case RowKind::OnlyInSecond:
        return "only-second";
    case RowKind::Same:
        break;
    }
    return "same";
}

val Compare(const PageFile& firstFile, int firstBank, int firstPatch, const PageFile& secondFile, int secondBank,
    int secondPatch)
{
    const PatchComparison comparison
        = ComparePatches(firstFile, firstBank, firstPatch, secondFile, secondBank, secondPatch);
    val result = val::object();
    result.set("rows", ArrayOf(comparison.rows, [&comparison](const ComparisonRow& row) {
        val shown = val::object();
        shown.set("kind", std::string(RowKindName(row.kind)));
        shown.set("first", row.first == kNoLine ? val::null() : val(comparison.first[row.first]));
        shown.set("second", row.second == kNoLine ? val::null() : val(comparison.second[row.second]));
        shown.set(
            "firstInBlock", row.first == kNoLine ? val::null() : val(LineInItsBlock(comparison.first, row.first)));
        shown.set(
            "secondInBlock", row.second == kNoLine ? val::null() : val(LineInItsBlock(comparison.second, row.second)));
        return shown;
    }));
    result.set("text", comparison.text);
    return result;
}

// The page's messages by id: JavaScript hands over the id, and the names and the browser's reasons
// the message holds (first, second); the ids reach the page with its facts, so that none is missed.
struct PageMessage {
    std::string_view id;
    std::string (*text)(const std::string& first, const std::string& second);
};

constexpr std::array kPageMessages = {
    PageMessage {"noEffectsFileInFolder",
        [](const std::string& folder, const std::string&) { return NoEffectsFileInFolder(folder); }},
    PageMessage {"noEffectsFileChosen", [](const std::string&, const std::string&) { return NoEffectsFileChosen(); }},
    PageMessage {
        "cannotRead", [](const std::string& file, const std::string& reason) { return CannotRead(file, reason); }},
    PageMessage {
        "folderTooLarge", [](const std::string& folder, const std::string&) { return FolderTooLarge(folder); }},
    PageMessage {"noPatchHoldsIt", [](const std::string&, const std::string&) { return NoPatchHoldsIt(); }},
    PageMessage {"sheetsDoNotDiffer", [](const std::string&, const std::string&) { return SheetsDoNotDiffer(); }},
    PageMessage {"otherFileHeading",
        [](const std::string& row, const std::string& file) { return OtherFileHeading(row, file); }},
    PageMessage {"copied", [](const std::string&, const std::string&) { return Copied(); }},
    PageMessage {"cannotCopy", [](const std::string& reason, const std::string&) { return CannotCopy(reason); }},
    PageMessage {"cardPlace", [](const std::string& path, const std::string&) { return CardPlace(path); }},
};

// The messages that count something, with the name they hold.
struct CountedPageMessage {
    std::string_view id;
    std::string (*text)(std::size_t count, const std::string& name);
};

constexpr std::array kCountedPageMessages = {
    CountedPageMessage {"differingCount", [](std::size_t count, const std::string&) { return DifferingCount(count); }},
    CountedPageMessage {
        "severalCards", [](std::size_t count, const std::string& folder) { return SeveralCards(folder, count); }},
};

template <typename Writer> void WriteString(Writer& writer, std::string_view text)
{
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// An object whose members are all texts: {"id": "json", "label": "JSON", ...}.
template <typename Writer>
void WriteTexts(Writer& writer, std::initializer_list<std::pair<std::string_view, std::string_view>> members)
{
    writer.StartObject();
    for (const auto& [key, text] : members) {
        WriteString(writer, key);
        WriteString(writer, text);
    }
    writer.EndObject();
}

template <typename Writer, typename Messages>
void WriteIds(Writer& writer, std::string_view key, const Messages& messages)
{
    WriteString(writer, key);
    writer.StartArray();
    for (const auto& message : messages)
        WriteString(writer, message.id);
    writer.EndArray();
}

// What the page needs before a file is open, as one JSON text: the banks in tab order, the output
// formats, the marks of a comparison's rows by kind, how much of each file the engine reads (the page
// reads no more), the card's file names and the ids of the page's messages. One text crosses into
// JavaScript far faster than objects built field by field.
std::string PageFacts()
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    WriteString(writer, "banks");
    writer.StartArray();
    for (std::size_t b = 0; b < effects_layout::kBankCaptions.size(); ++b) {
        writer.StartObject();
        WriteString(writer, "caption");
        WriteString(writer, effects_layout::kBankCaptions[b]);
        WriteString(writer, "patches");
        writer.Int(effects_layout::kPatchCounts[b]);
        writer.EndObject();
    }
    writer.EndArray();
    WriteString(writer, "formats");
    writer.StartArray();
    for (const OutputFormat& format : OutputFormats()) {
        WriteTexts(writer,
            {{"id", format.id}, {"label", format.label}, {"extension", format.extension},
                {"mediaType", format.mediaType}});
    }
    writer.EndArray();
    WriteString(writer, "differenceMarks");
    writer.StartObject();
    for (const RowKind kind : {RowKind::Same, RowKind::Changed, RowKind::OnlyInFirst, RowKind::OnlyInSecond}) {
        const DifferenceMark mark = MarkOf(kind);
        WriteString(writer, RowKindName(kind));
        WriteTexts(writer, {{"sign", mark.sign}, {"words", mark.words}});
    }
    writer.EndObject();
    WriteString(writer, "effectsBytes");
    writer.Uint64(effects_layout::kFileSize);
    WriteString(writer, "songBytes");
    writer.Uint64(song_layout::kHeadSize + song_layout::kRecordSize);
    WriteString(writer, "cardFiles");
    WriteTexts(writer, {{"effects", kEffectsFileName}, {"song", kSongInfoFileName}, {"folder", kCardFolder}});
    WriteIds(writer, "messages", kPageMessages);
    WriteIds(writer, "countedMessages", kCountedPageMessages);
    writer.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

std::string Message(const std::string& id, const std::string& first, const std::string& second)
{
    for (const PageMessage& message : kPageMessages) {
        if (message.id == id)
            return message.text(first, second);
    }
    return {};
}

std::string CountedMessage(const std::string& id, int count, const std::string& name)
{
    for (const CountedPageMessage& message : kCountedPageMessages) {
        if (message.id == id)
            return message.text(static_cast<std::size_t>(std::max(count, 0)), name);
    }
    return {};
}

} // namespace

EMSCRIPTEN_BINDINGS(sheetlark)
{
    emscripten::class_<PageFile>("PageFile")
        .function("fileSize", &FileSize)
        .function("warning", &PageFile::Warning)
        .function("status", &PageFile::Status)
        .function("listRows", &ListRows)
        .function("listRow", &PageFile::ListRow)
        .function("captionedRow", &PageFile::CaptionedRow)
        .function("sheetText", &SheetText)
        .function("document", &Document)
        .function("documentFileName", &DocumentFileName)
        .function("sheetsFileName", &SheetsFileName)
        .function("copiedMessage", &PageFile::CopiedMessage)
        .function("find", &Find)
        .function("pages", &Pages)
        .function("compactPages", &CompactPages)
        .function("differingPatches", &DifferingPatches);
    emscripten::function("openFile", &OpenPageFile);
    emscripten::function("compare", &Compare);
    emscripten::function("pageFacts", &PageFacts);
    emscripten::function("message", &Message);
    emscripten::function("countedMessage", &CountedMessage);
}

} // namespace sheetlark::web
