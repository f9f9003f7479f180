#include "platform/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "platform/qt/caption_text.h"

int AfxMessageBox(const CString& strText, UINT nType, UINT /*nIDHelp*/)
{
    QMessageBox box;
    // The application title, as the application gave it to Qt.
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(CaptionToPlainText(strText));
    box.setIcon((nType & 0xF0) == MB_ICONEXCLAMATION ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}
