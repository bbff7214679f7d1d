// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace sheetlark {

// The About box: maker, product, version and copyright notice, shown modally by Help > About.
// There is no cancel button: Escape does nothing, OK and the close box close it.
class AboutBox final : public QDialog {
    Q_OBJECT

public:
    AboutBox(const QString& versionText, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_labelsCentred = false;
};

} // namespace sheetlark
