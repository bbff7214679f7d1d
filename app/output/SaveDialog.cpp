// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/SaveDialog.h"

#include <QFileDialog>

namespace sheetlark {

std::optional<QString> FileSaveDialog::chooseFile(QWidget* parent, const SaveRequest& request)
{
    QFileDialog dialog(parent, request.title, request.directory, request.filter);
    dialog.setObjectName(QStringLiteral("SaveSheetsDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace sheetlark
