// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/SheetOutput.h"

#include <algorithm>
#include <span>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QProgressDialog>
#include <QStandardPaths>

#include "app/output/PrintDialogs.h"
#include "app/output/SaveDialog.h"
#include "app/output/SaveFiles.h"
#include "app/output/SheetChoice.h"
#include "app/platform/Application.h"
#include "app/platform/UserNotice.h"
#include "app/platform/WaitCursor.h"
#include "sheets/EffectsDocument.h"
#include "sheets/OutputFormats.h"
#include "sheets/PatchSheet.h"
#include "sheets/SheetPages.h"

namespace sheetlark {

namespace {

constexpr qreal kPrinterMarginMillimetres = 15.0;
// Short jobs finish before a progress dialog would only flash.
constexpr int kProgressDelayMs = 400;

// Only one output command runs at a time: the progress dialog lets events through between pages.
class BusyFlag {
public:
    explicit BusyFlag(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyFlag() { m_busy = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_busy;
};

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

void PrepareProgress(QProgressDialog& progress)
{
    progress.setObjectName(QStringLiteral("OutputProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressDelayMs);
}

void PreparePrinter(QPrinter& printer, const QString& documentName)
{
    printer.setDocName(documentName);
    printer.setPageMargins(QMarginsF(kPrinterMarginMillimetres, kPrinterMarginMillimetres, kPrinterMarginMillimetres,
                               kPrinterMarginMillimetres),
        QPageLayout::Millimeter);
}

} // namespace

SheetsOrigin DocumentOrigin(const EffectsDocument& document)
{
    const QDate today = QDate::currentDate();
    return {document.fileName, SongText(document.song), SheetsDay {today.year(), today.month(), today.day()}};
}

SheetOutput::SheetOutput(
    const EffectsDocument& document, ChosenPatch chosenPatch, SheetOutputDialogs dialogs, QWidget& window)
    : QObject(&window), m_fileDocument(document), m_chosenPatch(std::move(chosenPatch)), m_window(window),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("SheetOutput"));
}

SheetOutput::~SheetOutput() = default;

bool SheetOutput::hasSheets() const
{
    return !document().fileName.empty()
        && std::any_of(
            document().banks.begin(), document().banks.end(), [](const auto& bank) { return !bank.empty(); });
}

void SheetOutput::setShownVersion(std::shared_ptr<const EffectsDocument> version)
{
    m_version = std::move(version);
}

const EffectsDocument& SheetOutput::document() const
{
    return m_version ? *m_version : m_fileDocument;
}

EffectsFileView SheetOutput::view() const
{
    return document().View();
}

std::optional<SheetOutput::Chosen> SheetOutput::chooseSheets(const QString& title) const
{
    if (!hasSheets())
        return std::nullopt;
    SheetChoiceOffer offer;
    offer.title = title;
    for (const auto& bank : document().banks)
        offer.fileSheets += static_cast<int>(bank.size());
    if (const std::optional<PatchPosition> patch = m_chosenPatch()) {
        if (const PatchRecord* record = document().Record(*patch)) {
            offer.bank = patch->bank;
            offer.number = patch->number;
            offer.patchRow = Utf8(CaptionedListRow(patch->bank, patch->number, *record));
            offer.bankSheets = static_cast<int>(document().banks[static_cast<std::size_t>(patch->bank)].size());
        }
    }
    const std::optional<PatchSelection> selection = m_dialogs.choice.choose(&m_window, offer);
    if (!selection)
        return std::nullopt;
    return Chosen {*selection, FileSheets(view(), *selection)};
}

void SheetOutput::setLayout(SheetLayout layout)
{
    m_layout = layout;
}

void SheetOutput::setSheetsOrigin(std::function<SheetsOrigin()> originOf)
{
    m_originOf = std::move(originOf);
}

void SheetOutput::setLastFolder(const QString& folder)
{
    m_lastFolder = folder;
}

std::optional<SaveChoice> SheetOutput::chooseTarget(
    const QString& title, const std::vector<SaveFileType>& types, const PatchSelection& selection) const
{
    SaveRequest request;
    request.title = title;
    request.directory = m_lastFolder;
    if (request.directory.isEmpty() || !QDir(request.directory).exists())
        request.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (request.directory.isEmpty() || !QDir(request.directory).exists())
        request.directory = QDir::homePath();
    const SheetsOrigin origin = m_originOf ? m_originOf() : DocumentOrigin(document());
    request.fileName = Utf8(CardSheetsFileName(
        origin.effectsFileName, origin.songText, origin.day, selection, ("." + types.front().suffix).toStdString()));
    request.types = types;
    std::optional<SaveChoice> choice = m_dialogs.save.chooseFile(&m_window, request);
    if (choice && choice->type >= types.size())
        choice->type = 0;
    return choice;
}

void SheetOutput::saveSheets(const QString& title, const std::vector<SaveFileType>& types,
    const std::function<SaveOutcome(const ChosenFile&)>& write)
{
    runAlone([&] {
        std::optional<Chosen> sheets = chooseSheets(title);
        if (!sheets)
            return;
        std::optional<SaveChoice> target = chooseTarget(title, types, sheets->selection);
        if (!target)
            return;
        const ChosenFile chosen {std::move(*sheets), std::move(target->path), target->type};
        const SaveOutcome outcome = write(chosen);
        if (outcome.status == SaveOutcome::Status::Failed)
            reportSaveFailure(title, chosen.path, outcome.reason);
        if (outcome.status == SaveOutcome::Status::Saved) {
            m_lastFolder = QFileInfo(chosen.path).absolutePath();
            emit saved(chosen.path);
        }
    });
}

void SheetOutput::runAlone(const std::function<void()>& command)
{
    RunGuarded([this, &command] {
        if (m_busy)
            return;
        BusyFlag busy(m_busy);
        command();
    });
}

PageProgress SheetOutput::progressOver(QProgressDialog& dialog)
{
    return [&dialog](int done, int total) {
        dialog.setMaximum(total);
        // A window-modal progress dialog lets the events through here, so that the window repaints.
        dialog.setValue(done);
        return !dialog.wasCanceled();
    };
}

void SheetOutput::reportSaveFailure(const QString& title, const QString& path, const QString& reason) const
{
    m_dialogs.notice.warn(&m_window, title, QStringLiteral("Cannot save '%1': %2").arg(path, reason));
}

void SheetOutput::printSheets()
{
    runAlone([this] {
        const QString title = QStringLiteral("Print");
        const std::optional<Chosen> chosen = chooseSheets(title);
        if (!chosen)
            return;
        QPrinter printer(QPrinter::HighResolution);
        PreparePrinter(printer, Utf8(FolderAndFileName(document().fileName)));
        const int pages = SheetPageCount(printer, chosen->sheets, document().fileName, m_layout);
        if (!m_dialogs.print.choosePrinter(printer, pages, &m_window))
            return;
        PageRange range;
        if (printer.printRange() == QPrinter::PageRange)
            range = {printer.fromPage(), printer.toPage()};

        QProgressDialog progress(
            QStringLiteral("Printing the sheets..."), QStringLiteral("Cancel"), 0, pages, &m_window);
        PrepareProgress(progress);
        const PageProgress showProgress = progressOver(progress);
        // A cancelled job must not reach the printer: it is aborted while its pages are still open.
        const RenderOutcome outcome = PaintSheetPages(
            printer, chosen->sheets, document().fileName,
            [&](int done, int total) {
                if (showProgress(done, total))
                    return true;
                printer.abort();
                return false;
            },
            range, m_layout);
        if (outcome.status == RenderOutcome::Status::Failed)
            m_dialogs.notice.warn(
                &m_window, title, QStringLiteral("Cannot print: the printer did not accept the pages"));
    });
}

void SheetOutput::previewSheets()
{
    runAlone([this] {
        const std::optional<Chosen> chosen = chooseSheets(QStringLiteral("Print Preview"));
        if (!chosen)
            return;
        QPrinter printer(QPrinter::HighResolution);
        PreparePrinter(printer, Utf8(FolderAndFileName(document().fileName)));
        m_dialogs.print.preview(
            printer,
            [&](QPrinter* target) {
                const WaitCursor wait;
                PaintSheetPages(*target, chosen->sheets, document().fileName, {}, {}, m_layout);
            },
            &m_window);
    });
}

void SheetOutput::exportPdf()
{
    saveSheets(QStringLiteral("Export PDF"), {{QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf")}},
        [this](const ChosenFile& chosen) {
            QProgressDialog progress(QStringLiteral("Exporting the sheets..."), QStringLiteral("Cancel"), 0,
                static_cast<int>(chosen.sheets.sheets.size()), &m_window);
            PrepareProgress(progress);
            const QString pdfTitle
                = QStringLiteral("Patch sheets of %1").arg(Utf8(FolderAndFileName(document().fileName)));
            return SavePdfFile(
                chosen.path, pdfTitle, chosen.sheets.sheets, document().fileName, progressOver(progress), m_layout);
        });
}

void SheetOutput::saveSheetsAs()
{
    // "Patch sheets (*.txt)", "JSON (*.json)", ...: every output format, in its order.
    const std::span<const OutputFormat> formats = OutputFormats();
    std::vector<SaveFileType> types;
    for (const OutputFormat& format : formats) {
        const QString extension = Utf8(std::string(format.extension));
        types.push_back({QStringLiteral("%1 (*%2)").arg(Utf8(std::string(format.label)), extension), extension.mid(1)});
    }
    saveSheets(QStringLiteral("Save Sheets As"), types, [this, formats](const ChosenFile& chosen) {
        const WaitCursor wait;
        return SaveTextFile(chosen.path, formats[chosen.type].write(view(), chosen.sheets.selection));
    });
}

} // namespace sheetlark
