#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/qt/caption_text.h"
#include "platform/qt/desktop_state.h"

int AfxMessageBox(const CString& strText, UINT nType, UINT /*nIDHelp*/)
{
    // Owned by the window the user is in, or was in last, as a dialog is: over it, and in
    // front of it also where it stays on top of other windows.
    QWidget* pOwner = platform_internal::GetLastActiveWindow();
    QMessageBox box(pOwner);
    if (pOwner != nullptr && (pOwner->windowFlags() & Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // The application title, as the application gave it to Qt.
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(CaptionToPlainText(strText));
    box.setIcon((nType & 0xF0) == MB_ICONEXCLAMATION ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}
