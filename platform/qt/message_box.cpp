#include "platform/message_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

#include "platform/qt/caption_text.h"
#include "platform/qt/handles.h"

namespace {

// The window the box belongs to: the one in front of the user, or else the program's window
// that is shown (the help's answer may come while another program is in front; the frame
// is never shown).
QWidget* OwnerWindow()
{
    if (QWidget* pModal = QApplication::activeModalWidget())
        return pModal;
    if (QWidget* pActive = QApplication::activeWindow())
        return pActive;
    for (QWidget* pWindow : QApplication::topLevelWidgets()) {
        if (WndOfWidget(pWindow) != nullptr && pWindow->isVisible() && !pWindow->isMinimized())
            return pWindow;
    }
    return nullptr;
}

} // namespace

// Owned by its window, so shown over it and centred on it; over a window kept above the
// others it is kept above them too, or it could open behind its owner.
int AfxMessageBox(const CString& strText, UINT nType, UINT /*nIDHelp*/)
{
    QWidget* pOwner = OwnerWindow();
    QMessageBox box(pOwner);
    if (pOwner != nullptr && pOwner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The application title, as the application gave it to Qt.
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(CaptionToPlainText(strText));
    box.setIcon((nType & 0xF0) == MB_ICONEXCLAMATION ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}
