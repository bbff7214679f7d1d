// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/AccessibleTree.h"

#include <QAccessible>
#include <QMetaEnum>

namespace sheetlark::testing {

namespace {

void Describe(QAccessibleInterface& object, int depth, QString& tree)
{
    const QString role = QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(object.role()));
    tree += QString(depth * 2, QLatin1Char(' ')) + role + QStringLiteral(" \"") + object.text(QAccessible::Name)
        + QLatin1Char('"');
    if (const QString description = object.text(QAccessible::Description); !description.isEmpty())
        tree += QStringLiteral(" -- ") + description;
    if (object.state().invisible)
        tree += QStringLiteral(" (invisible)");
    tree += QLatin1Char('\n');
    for (int child = 0; child < object.childCount(); ++child) {
        if (QAccessibleInterface* below = object.child(child))
            Describe(*below, depth + 1, tree);
    }
}

} // namespace

QString AccessibleTree(QObject& object)
{
    QString tree;
    if (QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&object))
        Describe(*root, 0, tree);
    return tree;
}

} // namespace sheetlark::testing
