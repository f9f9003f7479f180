#include "platform/ctl3d.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include "platform/qt/focus_style.h"

namespace {

bool g_bRegistered = false;
QString g_strDesktopStyle; // to return to at Unregister

} // namespace

BOOL Ctl3dRegister(HINSTANCE /*hInstance*/)
{
    if (!g_bRegistered && QApplication::style() != nullptr)
        g_strDesktopStyle = QApplication::style()->name();
    g_bRegistered = true;
    return TRUE;
}

BOOL Ctl3dAutoSubclass(HINSTANCE /*hInstance*/)
{
    if (!g_bRegistered)
        return FALSE;
    // Fusion draws bevelled, raised buttons and sunken fields in any palette.
    QStyle* pFusion = QStyleFactory::create(QStringLiteral("Fusion"));
    if (pFusion == nullptr)
        return FALSE;
    QApplication::setStyle(new FocusStyle(pFusion));
    return TRUE;
}

BOOL Ctl3dColorChange()
{
    if (!g_bRegistered)
        return FALSE;
    // Re-polish with the new colours; setting the palette here would announce another change.
    QStyle* pStyle = QApplication::style();
    for (QWidget* pWidget : QApplication::allWidgets()) {
        pStyle->unpolish(pWidget);
        pStyle->polish(pWidget);
        pWidget->update();
    }
    return TRUE;
}

BOOL Ctl3dUnregister(HINSTANCE /*hInstance*/)
{
    if (!g_bRegistered)
        return FALSE;
    g_bRegistered = false;
    if (!g_strDesktopStyle.isEmpty())
        QApplication::setStyle(g_strDesktopStyle);
    return TRUE;
}
