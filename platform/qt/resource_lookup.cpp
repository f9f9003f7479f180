/*
 * Makes Qt icons and cursors from XPM pictures found by number, and puts a cursor over a widget
 * and its parts. Icons are cached and stay owned here, while each successful LoadCursor makes a
 * new cursor that the caller gives back through DestroyCursor. A widget's earlier cursor is stored
 * on the widget itself the first time one is set, and a null handle brings it back.
 */
#include "platform/resource_lookup.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <map>
#include <memory>

#include "platform/qt/desktop_state.h"
#include "platform/qt/handles.h"
#include "platform/xpm_image.h"

namespace {

// Each icon once, for as long as its number stands for the same picture.
struct LoadedIcon {
    const char* const* ppszXpm;
    std::unique_ptr<QIcon> pIcon;
};

std::map<int, LoadedIcon>& LoadedIcons()
{
    static std::map<int, LoadedIcon> icons;
    return icons;
}

const char kOwnCursor[] = "mirvaneOwnCursor"; // the widget's cursor before ours

QPixmap XpmPixmap(const char* const* ppszXpm)
{
    XpmImage image = ReadXpm(ppszXpm);
    // An empty result from ReadXpm leaves the picture to Qt's own XPM reader.
    if (image.pixels.empty())
        return QPixmap(ppszXpm);
    // Copied: the pixmap may keep the image's buffer, which goes with image.
    return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.pixels.data()),
                                     image.nWidth, image.nHeight, QImage::Format_ARGB32)
                                  .copy());
}

} // namespace

HICON LoadIcon(int nID)
{
    const char* const* ppszXpm = FindIconXpm(nID);
    auto itLoaded = LoadedIcons().find(nID);
    // The picture is compared as well as the number: if nID now stands for another XPM, a new icon
    // is made, and storing it destroys the old one, so handles to that one must no longer be used.
    if (itLoaded != LoadedIcons().end() && itLoaded->second.ppszXpm == ppszXpm)
        return HandleOf(itLoaded->second.pIcon.get());
    QPixmap pixmap = ppszXpm != nullptr ? XpmPixmap(ppszXpm) : QPixmap();
    if (pixmap.isNull())
        return nullptr;
    auto pIcon = std::make_unique<QIcon>(pixmap);
    HICON hIcon = HandleOf(pIcon.get());
    LoadedIcons()[nID] = {ppszXpm, std::move(pIcon)};
    return hIcon;
}

HCURSOR LoadCursor(int nID)
{
    int xHotSpot = 0, yHotSpot = 0;
    const char* const* ppszXpm = FindCursorXpm(nID, xHotSpot, yHotSpot);
    QPixmap pixmap = ppszXpm != nullptr ? XpmPixmap(ppszXpm) : QPixmap();
    if (pixmap.isNull())
        return nullptr;
    return HandleOf(new QCursor(pixmap, xHotSpot, yHotSpot));
}

BOOL DestroyCursor(HCURSOR hCursor)
{
    delete CursorOf(hCursor);
    return hCursor != nullptr;
}

namespace {

void RestoreOwnCursor(QWidget* pWidget)
{
    QVariant own = pWidget->property(kOwnCursor);
    if (!own.isValid())
        return;
    // A stored QString means the widget had no cursor of its own, so it goes back to inheriting
    // its parent's.
    if (own.canConvert<QCursor>() && own.typeId() == QMetaType::QCursor)
        pWidget->setCursor(own.value<QCursor>());
    else
        pWidget->unsetCursor();
    // An invalid QVariant removes the property, so the next cursor set saves the widget's own one
    // afresh.
    pWidget->setProperty(kOwnCursor, QVariant());
}

void SetOwnCursor(QWidget* pWidget, HCURSOR hCursor)
{
    if (hCursor == nullptr) {
        RestoreOwnCursor(pWidget);
        return;
    }
    // Saved only once: a second cursor set over the first must not take that one for the widget's
    // own.
    if (!pWidget->property(kOwnCursor).isValid())
        pWidget->setProperty(kOwnCursor, pWidget->testAttribute(Qt::WA_SetCursor)
                                             ? QVariant::fromValue(pWidget->cursor())
                                             : QVariant::fromValue(QString()));
    pWidget->setCursor(*CursorOf(hCursor));
}

} // namespace

namespace platform_internal {

void SetCursorOver(QWidget* pWidget, HCURSOR hCursor)
{
    SetOwnCursor(pWidget, hCursor);
    // The parts of a control are the control (a combo box's edit field, a list's viewport);
    // another window or control answers for itself.
    for (QWidget* pChild : pWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!pChild->isWindow() && WndOfWidget(pChild) == nullptr)
            SetCursorOver(pChild, hCursor);
    }
}

} // namespace platform_internal
