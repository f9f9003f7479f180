/*
 * Sets up a QLabel as a dialog's static text or icon, by the low four bits of the item's style.
 * Text goes through ShowText both here and on later changes, while the stored caption keeps its
 * access-key marks for NameForNext.
 */
#include "platform/qt/static_text_adapter.h"

#include <QIcon>
#include <QLabel>

#include <cstdlib>

#include "platform/dialog_template.h"
#include "platform/qt/caption_text.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/handles.h"
#include "platform/resource_lookup.h"
#include "platform/win_app.h"
#include "platform/window_styles.h"

StaticTextAdapter::StaticTextAdapter(const DialogItemTemplate& item, DialogWidget& window,
                                     const NotifyDialog& /*notify*/)
    : WidgetAdapter(new QLabel(&window), item.pszText)
{
    QLabel* pLabel = Label();
    unsigned long nKind = item.dwStyle & 0xFUL;
    if (nKind != style::SS_ICON) {
        // Must come before the text, or Qt would guess from the content whether it is rich text.
        pLabel->setTextFormat(Qt::PlainText);
        ShowText(GetText());
        pLabel->setWordWrap(true);
        pLabel->setAlignment((nKind == style::SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                             Qt::AlignTop);
        return;
    }
    // "#2" is icon 2; the program's icon is named after the program.
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A caption that does not begin with '#' leaves the label without a picture.
    HICON hIcon =
        GetText().rfind('#', 0) == 0 ? LoadIcon(std::atoi(GetText().c_str() + 1)) : nullptr;
    if (hIcon != nullptr)
        pLabel->setPixmap(IconOf(hIcon)->pixmap(32, 32));
    if (CWinApp* pApp = AfxGetApp())
        pLabel->setAccessibleName(QString::fromUtf8(pApp->m_pszAppName));
}

QLabel* StaticTextAdapter::Label() const
{
    return static_cast<QLabel*>(Widget());
}

void StaticTextAdapter::ShowText(const CString& strText)
{
    Label()->setText(CaptionToPlainText(strText));
}

QString StaticTextAdapter::NameForNext() const
{
    // An icon's label text is empty although its caption is not, so it passes on no name.
    return Label()->text().isEmpty() ? QString() : CaptionToAccessibleName(GetText());
}
