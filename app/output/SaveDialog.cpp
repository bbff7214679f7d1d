// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/output/SaveDialog.h"

#include <QFileDialog>
#include <QLineEdit>

namespace sheetlark {

namespace {

// The proposed name follows the type the user picks: "BR0-GT03.txt" becomes "BR0-GT03.json". A
// name that ends in none of the offered suffixes is the user's own and stays as typed.
QString NameForType(const QString& name, const std::vector<SaveFileType>& types, const SaveFileType& chosen)
{
    for (const SaveFileType& type : types) {
        const QString suffix = QLatin1Char('.') + type.suffix;
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return name.left(name.size() - suffix.size() + 1) + chosen.suffix;
    }
    return name;
}

} // namespace

std::size_t TypeOfChosenFile(const QString& path, const std::vector<SaveFileType>& types, std::size_t filterIndex)
{
    for (std::size_t index = 0; index < types.size(); ++index) {
        if (path.endsWith(QLatin1Char('.') + types[index].suffix, Qt::CaseInsensitive))
            return index;
    }
    return filterIndex < types.size() ? filterIndex : 0;
}

std::optional<SaveChoice> FileSaveDialog::chooseFile(QWidget* parent, const SaveRequest& request)
{
    if (request.types.empty())
        return std::nullopt;
    QStringList filters;
    for (const SaveFileType& type : request.types)
        filters << type.filter;
    QFileDialog dialog(parent, request.title, request.directory);
    dialog.setObjectName(QStringLiteral("SaveSheetsDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.constFirst());
    dialog.setDefaultSuffix(request.types.front().suffix);
    dialog.selectFile(request.fileName);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const qsizetype index = filters.indexOf(filter);
        if (index < 0)
            return;
        const SaveFileType& chosen = request.types[static_cast<std::size_t>(index)];
        dialog.setDefaultSuffix(chosen.suffix);
        if (auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nameEdit->setText(NameForType(nameEdit->text(), request.types, chosen));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const qsizetype filter = filters.indexOf(dialog.selectedNameFilter());
    const QString path = dialog.selectedFiles().constFirst();
    return SaveChoice {path, TypeOfChosenFile(path, request.types, filter < 0 ? 0 : static_cast<std::size_t>(filter))};
}

} // namespace sheetlark
