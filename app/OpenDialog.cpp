/*
 * Runs a file chooser and, only on acceptance, stores the chosen name made absolute and lexically
 * cleaned; FileOpenDialog supplies Qt's non-native chooser limited to existing files.
 */
#include "app/OpenDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace sheetlark {

bool OpenDialog::exec(QWidget* parent)
{
    const std::optional<QString> chosen = choose(parent);
    if (!chosen)
        return false;
    // For example /media/card/x/../EFFECTS3.BR1 becomes /media/card/EFFECTS3.BR1.
    m_acceptedFileName = QDir::cleanPath(QFileInfo(*chosen).absoluteFilePath());
    return true;
}

std::optional<QString> FileOpenDialog::choose(QWidget* parent)
{
    QFileDialog dialog(parent, title, initialDir, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // FAT cards show the file as EFFECTS3.BR1: the filter must not care about letter case.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setDefaultSuffix(defaultExt);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace sheetlark
