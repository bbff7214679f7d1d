// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace sheetlark {

// A failure the user must read: a message box over the window.
class UserNotice {
public:
    virtual ~UserNotice() = default;
    virtual void warn(QWidget* parent, const QString& title, const QString& text) = 0;
};

class MessageBoxNotice final : public UserNotice {
public:
    void warn(QWidget* parent, const QString& title, const QString& text) override;
};

} // namespace sheetlark
