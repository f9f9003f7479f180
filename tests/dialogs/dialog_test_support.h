#pragma once
// Shared by the dialog tests: runs a real modal dialog and drives it from inside its own
// message loop, and finds the Qt widgets behind the dialog's controls.

#include <functional>

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/dialog.h"
#include "platform/qt/handles.h"
#include "platform/win_app.h"
#include "resources/dialog_templates.h"
#include "resources/images.h"

namespace dialog_test {

// Runs DoModal with the steps executed once the dialog is up. Steps end the dialog
// themselves (OK, Esc, ...); a step that fails leaves it open, and it is cancelled here.
inline int RunModal(CDialog& dlg, const std::function<void()>& steps)
{
    QTimer::singleShot(0, [&dlg, steps] {
        steps();
        if (QTest::currentTestFailed() && WidgetOf(dlg.GetSafeHwnd()) != nullptr)
            dlg.EndDialog(IDCANCEL);
    });
    return dlg.DoModal();
}

inline QWidget* Widget(const CDialog& dlg, int nID)
{
    CWnd* pWnd = dlg.GetDlgItem(nID);
    return pWnd != nullptr ? WidgetOf(pWnd->GetSafeHwnd()) : nullptr;
}

// Replaces a field's text as the user does: select all, type.
inline void TypeInto(QWidget* pField, const QString& strText)
{
    pField->setFocus();
    QTest::keyClick(pField, Qt::Key_A, Qt::ControlModifier);
    if (strText.isEmpty())
        QTest::keyClick(pField, Qt::Key_Delete);
    else
        QTest::keyClicks(pField, strText);
}

// The centre of line nRow of a list widget, in its viewport's coordinates.
inline QPoint LinePoint(QWidget* pList, int nRow)
{
    auto* pView = qobject_cast<QAbstractItemView*>(pList);
    return pView->visualRect(pView->model()->index(nRow, 0)).center();
}

inline QWidget* Viewport(QWidget* pList)
{
    return qobject_cast<QAbstractItemView*>(pList)->viewport();
}

// The program's pointing hand: our bitmap with the fingertip, (5, 0), as its hot spot.
inline bool IsPointingHand(const QWidget* pWidget)
{
    const QCursor cursor = pWidget->cursor();
    return cursor.shape() == Qt::BitmapCursor && cursor.hotSpot() == QPoint(5, 0);
}

// The application the dialogs live in: the Qt application, the application object with the
// program's title, and the program's templates and pictures.
inline int RunDialogTests(int argc, char** argv, QObject& test)
{
    QApplication qapp(argc, argv);
    CWinApp app("ミルヴァン３号");
    app.InitApplication();
    RegisterDialogTemplates();
    RegisterImages();
    return QTest::qExec(&test, argc, argv);
}

} // namespace dialog_test
