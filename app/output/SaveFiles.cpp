// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/SaveFiles.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "device/AtomicFile.h"

namespace sheetlark {

namespace {

constexpr qreal kMarginMillimetres = 15.0;

QPageSize LocalePaper()
{
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

} // namespace

SaveOutcome SaveTextFile(const QString& path, std::string_view bytes)
{
    const AtomicWriteResult written = WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes);
    if (!written.written)
        return {SaveOutcome::Status::Failed, QString::fromLocal8Bit(written.reason)};
    return {};
}

// The PDF is made in memory (a few hundred kilobytes for all sheets) and written in one go, so that
// a failing disk is seen with its reason and never leaves half a document.
SaveOutcome SavePdfFile(const QString& path, const QString& title, const std::vector<FileSheet>& sheets,
    std::string_view effectsFileName, const PageProgress& progress, SheetLayout layout)
{
    QBuffer pdfBytes;
    pdfBytes.open(QIODevice::WriteOnly);
    RenderOutcome rendered;
    {
        QPdfWriter pdf(&pdfBytes);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Sheetlark"));
        pdf.setPageLayout(QPageLayout(LocalePaper(), QPageLayout::Portrait,
            QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
            QPageLayout::Millimeter));
        rendered = PaintSheetPages(pdf, sheets, effectsFileName, progress, {}, layout);
    }
    if (rendered.status == RenderOutcome::Status::Cancelled)
        return {SaveOutcome::Status::Cancelled, {}};
    if (rendered.status == RenderOutcome::Status::Failed)
        return {SaveOutcome::Status::Failed, QStringLiteral("The pages could not be drawn")};
    const QByteArray& bytes = pdfBytes.data();
    return SaveTextFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace sheetlark
