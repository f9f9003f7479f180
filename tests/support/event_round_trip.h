#pragma once
// Proof that the program had its chance: a call queued now runs only after everything posted
// before it, so once it has run, whatever the stimulus posted has been delivered too.

#include <QCoreApplication>
#include <QMetaObject>
#include <QtTest>

#include <memory>

inline bool RoundTripThroughEventLoop()
{
    auto pRan = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [pRan]() { *pRan = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([pRan]() { return *pRan; }, 20000);
}
