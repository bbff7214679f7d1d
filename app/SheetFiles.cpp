/*
 * Writes text and PDF exports through QSaveFile, so the target is replaced only on commit and a
 * failure or cancellation discards the partial file. Results come back as a SaveOutcome with the
 * file's reason, and the PDF's paper follows the locale.
 */
#include "app/SheetFiles.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

namespace sheetlark {

namespace {

constexpr qreal kMarginMillimetres = 15.0;

SaveOutcome Failed(const QSaveFile& file)
{
    // A file error without a message still yields a reason to show.
    QString reason = file.errorString();
    if (reason.isEmpty())
        reason = QStringLiteral("Unknown error");
    return {SaveOutcome::Status::Failed, reason};
}

// Renames the finished file into place; QSaveFile syncs it to the disk first.
SaveOutcome Commit(QSaveFile& file)
{
    // An error recorded during writing drops the partial file instead of committing it; the reason
    // is read before cancelWriting.
    if (file.error() != QFileDevice::NoError) {
        const SaveOutcome failed = Failed(file);
        file.cancelWriting();
        return failed;
    }
    if (!file.commit())
        return Failed(file);
    return {};
}

QPageSize LocalePaper()
{
    // Only the US imperial system gets Letter; metric and UK imperial locales get A4.
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

} // namespace

SaveOutcome SaveTextFile(const QString& path, std::string_view bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failed(file);
    // A short write counts as a failure.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        const SaveOutcome failed = Failed(file);
        file.cancelWriting();
        return failed;
    }
    return Commit(file);
}

SaveOutcome SavePdfFile(const QString& path, const QString& title, const std::vector<FileSheet>& sheets,
    std::string_view effectsFileName, const PageProgress& progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failed(file);
    RenderOutcome rendered;
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Sheetlark"));
        pdf.setPageLayout(QPageLayout(LocalePaper(), QPageLayout::Portrait,
            QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
            QPageLayout::Millimeter));
        rendered = PaintSheetPages(pdf, sheets, effectsFileName, progress);
    }
    if (rendered.status == RenderOutcome::Status::Cancelled) {
        file.cancelWriting();
        return {SaveOutcome::Status::Cancelled, {}};
    }
    // A drawing failure with a file error falls through to Commit, which reports the file's own
    // reason instead of this general one.
    if (rendered.status == RenderOutcome::Status::Failed && file.error() == QFileDevice::NoError) {
        file.cancelWriting();
        return {SaveOutcome::Status::Failed, QStringLiteral("The pages could not be drawn")};
    }
    return Commit(file);
}

} // namespace sheetlark
