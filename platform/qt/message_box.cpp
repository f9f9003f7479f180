#include "platform/message_box.h"

#include <QMessageBox>

#include "platform/qt/caption_text.h"
#include "platform/win_app.h"

int AfxMessageBox(const CString& strText, UINT nType, UINT /*nIDHelp*/)
{
    QMessageBox box;
    CWinApp* pApp = AfxGetApp();
    box.setWindowTitle(QString::fromUtf8(pApp != nullptr ? pApp->m_pszAppName : ""));
    box.setText(CaptionToPlainText(strText));
    box.setIcon((nType & 0xF0) == MB_ICONEXCLAMATION ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}
