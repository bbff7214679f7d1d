// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/WindowDoubles.h"

namespace sheetlark::testing {

std::optional<QString> ResponderOpenDialog::choose(QWidget*)
{
    requests.push_back({title, fileName, defaultExt, filters, initialDir});
    return respond();
}

ResponderOpenDialog::Responder AcceptFile(const QString& path)
{
    return [path] { return std::optional<QString>(path); };
}

ResponderOpenDialog::Responder CancelDialog()
{
    return [] { return std::optional<QString>(); };
}

std::vector<QString>& ReportedExceptions()
{
    static std::vector<QString> messages;
    return messages;
}

} // namespace sheetlark::testing
