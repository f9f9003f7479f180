/*
 * Builds the control for a static item of a dialog: a CStatic paired with an adapter around a new
 * QLabel. The style picks an icon or wrapped plain text. Later text changes reach the label
 * through the ShowText hook that the constructor also uses.
 */
#include "platform/static_text.h"

#include <QIcon>
#include <QLabel>

#include <cstdlib>

#include "platform/dialog_template.h"
#include "platform/qt/caption_text.h"
#include "platform/qt/control_kinds.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/handles.h"
#include "platform/qt/widget_adapter.h"
#include "platform/resource_lookup.h"
#include "platform/win_app.h"
#include "platform/window_styles.h"

namespace {

// STATIC: a QLabel with a text or an icon.
class StaticAdapter : public WidgetAdapter {
public:
    StaticAdapter(const DialogItemTemplate& item, DialogWidget& window)
        : WidgetAdapter(new QLabel(&window), item.pszText)
    {
        unsigned long nKind = item.dwStyle & 0xFUL;
        if (nKind == style::SS_ICON) {
            ShowIcon();
            return;
        }
        // Set before the text, so that a caption with angle brackets is shown literally and not
        // taken for rich text.
        Label()->setTextFormat(Qt::PlainText);
        ShowText(Caption());
        Label()->setWordWrap(true);
        Label()->setAlignment((nKind == style::SS_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                              Qt::AlignTop);
    }

    QString NameForNext() const override
    {
        // The label is tested, not the caption: an icon has the caption "#2" but no label text, so
        // it names no control after it.
        return Label()->text().isEmpty() ? QString() : CaptionToAccessibleName(Caption());
    }
    bool IsFocusable() const override { return false; }

protected:
    void ShowText(const CString& strText) override
    {
        Label()->setText(CaptionToPlainText(strText));
    }

private:
    QLabel* Label() const { return static_cast<QLabel*>(Widget()); }

    // "#2" is icon 2; the program's icon is named after the program.
    void ShowIcon()
    {
        Label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // rfind from position 0 only tests the first character; any other caption gives no icon.
        HICON hIcon =
            Caption().rfind('#', 0) == 0 ? LoadIcon(std::atoi(Caption().c_str() + 1)) : nullptr;
        if (hIcon != nullptr)
            Label()->setPixmap(IconOf(hIcon)->pixmap(32, 32));
        if (CWinApp* pApp = AfxGetApp())
            Label()->setAccessibleName(QString::fromUtf8(pApp->m_pszAppName));
    }
};

} // namespace

MadeControl MakeStatic(const DialogItemTemplate& item, DialogWidget& window)
{
    return {std::make_unique<CStatic>(), new StaticAdapter(item, window)};
}
