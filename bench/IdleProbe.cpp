// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/IdleProbe.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace sheetlark::bench {

namespace {

constexpr int kGiveUpMilliseconds = 20000;

long long MonotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class IdleProbe final : public QObject {
public:
    explicit IdleProbe(QWidget& window) : QObject(&window), window_(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(kGiveUpMilliseconds, this, [] {
            std::fprintf(stderr, "the window was not shown and idle in time\n");
            std::_Exit(3);
        });
    }

protected:
    // Any widget of the window painted counts: a main window covered by its children gets no paint
    // event of its own.
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Paint && event->type() != QEvent::WindowActivate)
            return false;
        const auto* widget = qobject_cast<const QWidget*>(receiver);
        if (!widget || widget->window() != &window_)
            return false;
        if (event->type() == QEvent::Paint)
            painted_ = true;
        else
            activated_ = true;
        if (painted_ && activated_ && !armed_) {
            armed_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            // Low priority: delivered after the normal posted events, such as the work that the
            // window defers from its activation.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
        }
        return false;
    }

    void customEvent(QEvent*) override
    {
        QTimer::singleShot(0, Qt::PreciseTimer, this, [] {
            std::printf("%lld\n", MonotonicNanoseconds());
            std::fflush(stdout);
            // Ends here, so that the process's peak memory and its instruction count are those of
            // the start-up alone; tearing the window down is no part of it.
            std::_Exit(0);
        });
    }

private:
    const QWidget& window_;
    bool painted_ = false;
    bool activated_ = false;
    bool armed_ = false;
};

} // namespace

void ExitWhenShownAndIdle(QWidget& window)
{
    new IdleProbe(window); // owned by the window
}

} // namespace sheetlark::bench
