#include "platform/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "platform/qt/caption_text.h"
#include "platform/qt/desktop_state.h"

// Owned by the window it concerns, the box opens centred over it and stays above it, also
// where that window stays on top of others: a box without an owner may open behind it.
int AfxMessageBox(const CString& strText, UINT nType, UINT /*nIDHelp*/)
{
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
