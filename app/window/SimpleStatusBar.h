// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStatusBar>

class QLabel;

namespace sheetlark {

// A status bar with one text area that stays until the program replaces it (a QStatusBar message
// would give way to menu hints).
class SimpleStatusBar final : public QStatusBar {
    Q_OBJECT

public:
    explicit SimpleStatusBar(QWidget* parent = nullptr);

    QString simpleText() const;
    void setSimpleText(const QString& text);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* m_text;
};

} // namespace sheetlark
