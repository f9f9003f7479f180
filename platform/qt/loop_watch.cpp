#include "platform/loop_watch.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

namespace {

// The Qt object goes once control is back in the loop: the watch may end inside its call.
template <class T> class CQtLoopWatch : public CLoopWatch {
public:
    explicit CQtLoopWatch(T* pObject) : m_pObject(pObject) {}
    ~CQtLoopWatch() override
    {
        if (!m_pObject)
            return;
        m_pObject->disconnect(); // nothing more is called, even before the object goes
        Stop(*m_pObject);
        m_pObject->deleteLater();
    }

private:
    static void Stop(QSocketNotifier& notifier) { notifier.setEnabled(false); }
    static void Stop(QTimer& timer) { timer.stop(); }

    QPointer<T> m_pObject;
};

} // namespace

std::unique_ptr<CLoopWatch> CLoopWatch::ForReading(int fd, Callback onReady)
{
    auto* pNotifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(pNotifier, &QSocketNotifier::activated, pNotifier, std::move(onReady));
    return std::make_unique<CQtLoopWatch<QSocketNotifier>>(pNotifier);
}

std::unique_ptr<CLoopWatch> CLoopWatch::After(int nMs, Callback onDue)
{
    auto* pTimer = new QTimer;
    pTimer->setSingleShot(true);
    QObject::connect(pTimer, &QTimer::timeout, pTimer, std::move(onDue));
    pTimer->start(nMs);
    return std::make_unique<CQtLoopWatch<QTimer>>(pTimer);
}
