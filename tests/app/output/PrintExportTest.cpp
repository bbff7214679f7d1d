// SPDX-License-Identifier: GPL-3.0-or-later
// Print, Print Preview, Export PDF and Save Sheets As from the window, with the dialogs answered by
// the test. PDFs are read back with poppler's pdfinfo and pdftotext.
#include <fstream>
#include <iterator>
#include <sstream>

#include <QAction>
#include <QBuffer>
#include <QDate>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRadioButton>
#include <QTest>

#include "app/output/SaveDialog.h"
#include "app/output/SaveFiles.h"
#include "app/output/SheetChoiceBox.h"
#include "sheets/FileSheets.h"
#include "tests/app/output/OutputFixture.h"
#include "tests/support/ProgramRun.h"

namespace sheetlark::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs of blanks become one: pdftotext places words by their position, not by the blanks between them.
std::string Squeezed(const std::string& line)
{
    std::string out;
    for (char c : line) {
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Every non-empty sheet line appears in the PDF's text, in the sheets' order.
void ExpectSheetLinesInOrder(const fs::path& pdf, const std::vector<FileSheet>& sheets)
{
    const std::string text = Squeezed(CommandOutput("pdftotext", {"-layout", pdf.string(), "-"}));
    std::size_t at = 0;
    for (const FileSheet& sheet : sheets) {
        for (const std::string& line : sheet.lines) {
            const std::string wanted = Squeezed(line);
            if (wanted.empty() || wanted == " ")
                continue;
            const std::size_t found = text.find(wanted.front() == ' ' ? wanted.substr(1) : wanted, at);
            ASSERT_NE(found, std::string::npos) << sheet.listRow << ": \"" << line << "\" missing or out of order";
            at = found;
        }
    }
}

// The name proposed for the sample card's sheets saved today: "BR0-LARKSONG-2026-12-17-GT03.pdf".
QString Proposed(const char* scope, const char* suffix)
{
    return QStringLiteral("BR0-LARKSONG-%1%2.%3")
        .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
            *scope ? QLatin1Char('-') + QLatin1String(scope) : QString(), QLatin1String(suffix));
}

class PrintExportTest : public OutputTest {
protected:
    // The sample card as the printer reads it, for the expected sheets.
    EffectsFileView View() const { return {banks, song, fileName}; }
    std::vector<FileSheet> Sheets(PatchSelection selection) const { return FileSheets(View(), selection); }

    const PatchBanks banks = SampleCardBanks();
    const SongInfo song = SongRecord(kSampleSongName);
    const std::string fileName = EffectsFile().string();
};

TEST_F(PrintExportTest, PdfOfTheWholeFileHasAPagePerSheetWithEveryLineInOrder)
{
    save.answer = QString::fromStdString((temp.Path() / "all.pdf").string());
    Trigger("ActionExportPdf");

    EXPECT_TRUE(notice.warnings.empty());
    ASSERT_EQ(save.requests.size(), 1u);
    EXPECT_EQ(save.requests[0].fileName, Proposed("", "pdf"));
    const fs::path pdf = temp.Path() / "all.pdf";
    EXPECT_EQ(PdfPageCount(pdf), 130);
    const std::string info = CommandOutput("pdfinfo", {pdf.string()});
    EXPECT_NE(Squeezed(info).find("Title: Patch sheets of BR0/Effects3.br1"), std::string::npos) << info;
    ExpectSheetLinesInOrder(pdf, Sheets({}));

    const std::string lastPage = CommandOutput("pdftotext", {"-f", "130", "-l", "130", pdf.string(), "-"});
    EXPECT_NE(lastPage.find("BR0/Effects3.br1"), std::string::npos);
    EXPECT_NE(lastPage.find("page 130 of 130"), std::string::npos);
}

TEST_F(PrintExportTest, TheProposedNameFollowsTheChoiceInTheLastFolderAndTheStatusBarConfirms)
{
    const fs::path gig = temp.Path() / "gig";
    fs::create_directories(gig);
    const struct {
        const char* action;
        PatchSelection chosen;
        const char* proposed; // which sheets the proposed name names
        const char* typed; // the name the user leaves or types
    } steps[] = {
        {"ActionExportPdf", {0, 3}, "GT03", "BR0-GT03.pdf"},
        {"ActionSaveSheets", {0, std::nullopt}, "GT", "renamed.txt"},
        {"ActionExportPdf", {}, "", "BR0.pdf"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        choice.respond = [&step](const SheetChoiceOffer&) { return std::optional(step.chosen); };
        save.answer = QString::fromStdString((gig / step.typed).string());
        Trigger(step.action);
        ASSERT_TRUE(fs::exists(gig / step.typed));
        EXPECT_EQ(save.requests.back().fileName,
            Proposed(step.proposed, std::string_view(step.action) == "ActionExportPdf" ? "pdf" : "txt"));
        EXPECT_EQ(Status(), QStringLiteral("Saved %1 in %2").arg(step.typed, QString::fromStdString(gig.string())));
    }
    EXPECT_NE(save.requests.front().directory, QString::fromStdString(gig.string())) << "no folder was used yet";
    EXPECT_EQ(save.requests.back().directory, QString::fromStdString(gig.string()));

    // A cancelled dialog confirms nothing; the folder is kept for the next run.
    save.answer.reset();
    Trigger("ActionExportPdf");
    EXPECT_TRUE(Status().startsWith("Saved BR0.pdf"));
    window->close();
    window = std::make_unique<MainWindow>(Services());
    OpenAccepting(EffectsFile());
    Trigger("ActionExportPdf");
    EXPECT_EQ(save.requests.back().directory, QString::fromStdString(gig.string()));
}

// On A4 and Letter the compact layout sets the sample card's sheets in two columns, each sheet whole
// and in order; on a smaller paper in one column.
TEST_F(PrintExportTest, TheCompactLayoutPutsWholeSheetsInTwoColumnsOnA4AndLetter)
{
    const std::vector<FileSheet> sheets = Sheets({});
    for (const auto paper : {QPageSize::A4, QPageSize::Letter, QPageSize::A6}) {
        SCOPED_TRACE(QPageSize::name(paper).toStdString());
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&bytes);
        pdf.setPageLayout(
            QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        const std::vector<SheetPage> pages = SheetPagesOn(pdf, sheets, fileName, SheetLayout::Compact);
        std::vector<std::string> shown;
        for (const SheetPage& page : pages) {
            // Two columns on every page of A4 and Letter but the last, which may hold one.
            if (paper == QPageSize::A6)
                EXPECT_EQ(page.columns.size(), 1U);
            else if (&page != &pages.back())
                EXPECT_EQ(page.columns.size(), 2U);
            else
                EXPECT_TRUE(page.columns.size() == 1U || page.columns.size() == 2U) << page.columns.size();
            for (const std::vector<std::string>& column : page.columns) {
                shown.insert(shown.end(), column.begin(), column.end());
                shown.emplace_back();
            }
        }
        std::vector<std::string> whole;
        for (const FileSheet& sheet : sheets) {
            whole.insert(whole.end(), sheet.lines.begin(), sheet.lines.end());
            whole.emplace_back();
        }
        EXPECT_EQ(shown, whole) << "every sheet whole, in order, with one blank line after it";
        if (paper != QPageSize::A6) {
            EXPECT_LE(pages.size(), sheets.size() / 4 + 1) << "at least four sheets a page";
            for (const SheetPage& page : pages) {
                for (const std::vector<std::string>& column : page.columns)
                    EXPECT_EQ(column.front().rfind("Patch: ", 0), 0U) << "a column begins with a sheet";
            }
        }
    }
}

// Lines too long for two columns even in the smallest type (here a Folder line of 160 characters)
// take the whole width instead of running into the next column.
TEST_F(PrintExportTest, TheCompactLayoutKeepsOneColumnForLinesTooLongForTwo)
{
    std::vector<FileSheet> sheets = Sheets({});
    sheets.front().lines[3] = "Folder: " + std::string(152, 'F');
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&bytes);
    pdf.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    for (const SheetPage& page : SheetPagesOn(pdf, sheets, fileName, SheetLayout::Compact))
        EXPECT_EQ(page.columns.size(), 1U);
}

TEST_F(PrintExportTest, CompactLayoutIsAChoiceOfThePdfAndIsKept)
{
    QAction& compact = WindowAction(*window, "ActionCompactLayout");
    EXPECT_FALSE(compact.isChecked());
    compact.trigger();
    save.answer = QString::fromStdString((temp.Path() / "compact.pdf").string());
    Trigger("ActionExportPdf");
    const int pages = PdfPageCount(temp.Path() / "compact.pdf");
    EXPECT_GT(pages, 1);
    EXPECT_LE(pages, 130 / 4 + 1);
    const std::string firstPage
        = CommandOutput("pdftotext", {"-f", "1", "-l", "1", (temp.Path() / "compact.pdf").string(), "-"});
    for (const char* patch : {"Patch: GT01:", "Patch: GT02:", "Patch: GT03:", "Patch: GT04:"})
        EXPECT_NE(firstPage.find(patch), std::string::npos) << patch;

    window->close();
    window = std::make_unique<MainWindow>(Services());
    EXPECT_TRUE(WindowAction(*window, "ActionCompactLayout").isChecked());
}

// Print and Print Preview paint the same pages as the PDF; a typed page range is honoured.
TEST_F(PrintExportTest, PrintAndPreviewPaintTheChosenSheets)
{
    const fs::path printed = temp.Path() / "printed.pdf";
    const struct {
        const char* action;
        int firstPage;
        int pages;
    } cases[] = {
        {"ActionPrint", 0, 20},
        {"ActionPrint", 16, 5},
        {"ActionPrintPreview", 0, 20},
    };
    choice.respond = [](const SheetChoiceOffer& offer) { return PatchSelection {offer.bank, std::nullopt}; };
    ClickTab(1);
    ClickRow(List(1), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " from page " + std::to_string(c.firstPage));
        fs::remove(printed);
        print.firstPage = c.firstPage;
        Trigger(c.action);
        EXPECT_EQ(PdfPageCount(printed), c.pages);
        const std::string text = CommandOutput("pdftotext", {"-l", "1", printed.string(), "-"});
        EXPECT_NE(text.find(c.firstPage ? "Patch: MC16:" : "Patch: MC01:"), std::string::npos);
    }
    EXPECT_EQ(print.offeredPages, 20);
    EXPECT_TRUE(notice.warnings.empty());
}

// The saved text is byte for byte what sheetlark-print writes for the same choice.
TEST_F(PrintExportTest, SavedTextIsThePrintersOutput)
{
    const struct {
        const char* what;
        PatchSelection selection;
        std::vector<std::string> printArgs;
    } cases[] = {
        {"this patch", {0, 7}, {"--bank", "GT", "--patch", "7"}},
        {"this bank", {3, std::nullopt}, {"--bank", "EX"}},
        {"the whole file", {}, {}},
    };
    ClickRow(List(0), 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = temp.Path() / "sheets.txt";
        save.answer = QString::fromStdString(target.string());
        choice.respond = [&](const SheetChoiceOffer&) { return c.selection; };
        Trigger("ActionSaveSheets");

        std::vector<std::string> args = c.printArgs;
        args.push_back(EffectsFile().string());
        const ProgramRun printed = RunProgram(SHEETLARK_PRINT_PROGRAM, args);
        ASSERT_EQ(printed.status, 0) << printed.err;
        EXPECT_EQ(ReadAll(target), printed.out);
        EXPECT_EQ(printed.out, SheetsDocumentText(View(), c.selection));
    }
    EXPECT_EQ(save.requests.back().fileName, Proposed("", "txt"));
    const SheetChoiceOffer& offer = choice.offers.back();
    EXPECT_EQ(offer.patchRow, QString::fromStdString(Sheets({0, 7}).front().listRow));
    EXPECT_EQ(offer.bankSheets, 80);
    EXPECT_EQ(offer.fileSheets, 130);
    EXPECT_TRUE(notice.warnings.empty());
}

// Save Sheets As offers text, JSON and CSV; the type picked in the dialog decides what is written,
// for the chosen scope, exactly as the printer's --format writes it.
TEST_F(PrintExportTest, SavedJsonAndCsvAreThePrintersFormats)
{
    const struct {
        const char* what;
        std::size_t type;
        PatchSelection selection;
        std::vector<std::string> printArgs;
    } cases[] = {
        {"JSON of this patch", 1, {0, 7}, {"--format", "json", "--bank", "GT", "--patch", "7"}},
        {"CSV of this bank", 2, {4, std::nullopt}, {"--format", "csv", "--bank", "MTK"}},
        {"JSON of the whole file", 1, {}, {"--format", "json"}},
        {"text of the whole file", 0, {}, {"--format", "text"}},
    };
    ClickRow(List(0), 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A name without the type's suffix is written as typed: the picked type alone decides.
        const fs::path target = temp.Path() / "sheets";
        save.answer = QString::fromStdString(target.string());
        save.answerType = c.type;
        choice.respond = [&](const SheetChoiceOffer&) { return c.selection; };
        Trigger("ActionSaveSheets");

        std::vector<std::string> args = c.printArgs;
        args.push_back(EffectsFile().string());
        const ProgramRun printed = RunProgram(SHEETLARK_PRINT_PROGRAM, args);
        ASSERT_EQ(printed.status, 0) << printed.err;
        EXPECT_EQ(ReadAll(target), printed.out);
    }
    const SaveRequest& request = save.requests.back();
    ASSERT_EQ(request.types.size(), 3u);
    EXPECT_EQ(request.types[0].filter, QStringLiteral("Patch sheets (*.txt)"));
    EXPECT_EQ(request.types[1].filter, QStringLiteral("JSON (*.json)"));
    EXPECT_EQ(request.types[2].filter, QStringLiteral("CSV (*.csv)"));
    EXPECT_EQ(request.types[2].suffix, QStringLiteral("csv"));
    EXPECT_EQ(request.fileName, Proposed("", "txt"));
    EXPECT_TRUE(notice.warnings.empty());
}

// Cancelling either dialog writes nothing; an existing file the user agreed to replace is replaced.
TEST_F(PrintExportTest, CancelWritesNothingAndAConfirmedTargetIsReplaced)
{
    const fs::path target = temp.Path() / "old.txt";
    WriteFile(target, {'o', 'l', 'd'});

    choice.respond = [](const SheetChoiceOffer&) { return std::optional<PatchSelection>(); };
    save.answer = QString::fromStdString(target.string());
    Trigger("ActionSaveSheets");
    EXPECT_TRUE(save.requests.empty()) << "no save dialog after the choice was cancelled";
    choice.respond = [](const SheetChoiceOffer&) { return PatchSelection {}; };
    save.answer.reset();
    Trigger("ActionExportPdf");
    EXPECT_EQ(ReadAll(target), "old");

    save.answer = QString::fromStdString(target.string());
    Trigger("ActionSaveSheets");
    EXPECT_EQ(ReadAll(target), SheetsDocumentText(View(), {}));
    const std::vector<std::string> expectedFiles {"card", "old.txt"};
    EXPECT_EQ(FilesIn(temp.Path()), expectedFiles) << "no temporary file left beside the target";
}

// A sheet too long for one page even in the smallest font goes on over the next pages: no line is
// clipped at a page's foot, and the numbers count the extra pages.
TEST(SheetPdfTest, OverlongSheetContinuesOnTheNextPages)
{
    const TempDir temp;
    FileSheet longSheet;
    for (int i = 0; i < 300; ++i)
        longSheet.lines.push_back("Line " + std::to_string(i) + ": value");
    FileSheet shortSheet;
    shortSheet.lines = {"Patch: GT02:SHORT"};
    const std::vector<FileSheet> sheets {longSheet, shortSheet};
    const fs::path pdf = temp.Path() / "long.pdf";
    const SaveOutcome saved
        = SavePdfFile(QString::fromStdString(pdf.string()), QStringLiteral("t"), sheets, "/m/BR0/Effects3.br1");
    ASSERT_EQ(saved.status, SaveOutcome::Status::Saved) << saved.reason.toStdString();

    const int pages = PdfPageCount(pdf);
    EXPECT_GE(pages, 3);
    ExpectSheetLinesInOrder(pdf, sheets);
    const std::string last = CommandOutput("pdftotext", {"-f", std::to_string(pages), pdf.string(), "-"});
    EXPECT_NE(last.find("Patch: GT02:SHORT"), std::string::npos) << "the next sheet starts its own page";
    EXPECT_NE(last.find("page " + std::to_string(pages) + " of " + std::to_string(pages)), std::string::npos);
}

TEST(PrintCommandsTest, OfferedOnlyWhileAFileIsOpen)
{
    TempDir temp;
    FakeDrives drives;
    WindowDoubles doubles(temp.Path());
    ResponderOpenDialog& dialog = doubles.dialog;
    MainWindow window(doubles.ServicesWith(drives));
    const char* commands[] = {"ActionPrint", "ActionPrintPreview", "ActionExportPdf", "ActionSaveSheets"};
    for (const char* name : commands)
        EXPECT_FALSE(WindowAction(window, name).isEnabled()) << name;

    dialog.respond = AcceptFile(QString::fromStdString((temp.Path() / "missing" / "Effects3.br1").string()));
    window.openEffectsFile();
    for (const char* name : commands)
        EXPECT_FALSE(WindowAction(window, name).isEnabled()) << name << " with no sheets loaded";

    WriteSampleCard(temp.Path());
    dialog.respond = AcceptFile(QString::fromStdString((temp.Path() / "ROLAND" / "BR0" / "Effects3.br1").string()));
    window.openEffectsFile();
    for (const char* name : commands)
        EXPECT_TRUE(WindowAction(window, name).isEnabled()) << name;
    EXPECT_EQ(WindowAction(window, "ActionPrint").shortcut(), QKeySequence(QKeySequence::Print));
}

// The choice box, driven as a widget: each button gives its selection; without a chosen patch
// only the whole file can be chosen.
TEST(SheetChoiceBoxTest, EachButtonGivesItsSelection)
{
    const SheetChoiceOffer withPatch {QStringLiteral("Print"), 2, 4, QStringLiteral("LN 004  X"), 10, 130};
    const struct {
        const char* button;
        std::optional<int> bank;
        std::optional<int> number;
    } cases[] = {
        {"ChoiceThisPatch", 2, 4},
        {"ChoiceThisBank", 2, std::nullopt},
        {"ChoiceWholeFile", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SheetChoiceBox box(withPatch);
        box.show();
        QTest::mouseClick(box.findChild<QRadioButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
        EXPECT_EQ(box.selection().bank, c.bank) << c.button;
        EXPECT_EQ(box.selection().number, c.number) << c.button;
    }
    EXPECT_EQ(SheetChoiceBox(withPatch).findChild<QRadioButton*>("ChoiceThisBank")->text(),
        QStringLiteral("This bank (LN, 10 sheets)"));

    SheetChoiceBox noPatch(SheetChoiceOffer {QStringLiteral("Print"), {}, {}, {}, 0, 130});
    EXPECT_FALSE(noPatch.findChild<QRadioButton*>("ChoiceThisPatch")->isEnabled());
    EXPECT_FALSE(noPatch.findChild<QRadioButton*>("ChoiceThisBank")->isEnabled());
    EXPECT_TRUE(noPatch.findChild<QRadioButton*>("ChoiceWholeFile")->isChecked());
    EXPECT_FALSE(noPatch.selection().bank);
}

// A typed name's suffix says the type, whatever filter the dialog shows: "gig.json" typed while
// "Patch sheets (*.txt)" is shown is saved as JSON, never as text in a .json file.
TEST(SaveDialogTest, TheTypedSuffixChoosesTheTypeElseTheShownFilter)
{
    const std::vector<SaveFileType> types {{QStringLiteral("Patch sheets (*.txt)"), QStringLiteral("txt")},
        {QStringLiteral("JSON (*.json)"), QStringLiteral("json")},
        {QStringLiteral("CSV (*.csv)"), QStringLiteral("csv")}};
    const struct {
        const char* path;
        std::size_t filter;
        std::size_t type;
    } cases[] = {
        {"/home/me/gig.json", 0, 1},
        {"/home/me/gig.CSV", 0, 2},
        {"/home/me/gig.txt", 1, 0},
        {"/home/me/gig", 2, 2},
        {"/home/me/notes.md", 1, 1},
        {"/home/me/json", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypeOfChosenFile(QString::fromLatin1(c.path), types, c.filter), c.type) << c.path;
}

} // namespace
} // namespace sheetlark::testing
