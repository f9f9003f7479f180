#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/qt/caption_text.h"

int AfxMessageBox(const CString& strText, UINT nType, UINT /*nIDHelp*/)
{
    // Owned by the window the user is in, as a dialog is: over it, and in front of it.
    QWidget* pOwner = QApplication::activeModalWidget() != nullptr
                          ? QApplication::activeModalWidget()
                          : QApplication::activeWindow();
    QMessageBox box(pOwner);
    // The application title, as the application gave it to Qt.
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(CaptionToPlainText(strText));
    box.setIcon((nType & 0xF0) == MB_ICONEXCLAMATION ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}
