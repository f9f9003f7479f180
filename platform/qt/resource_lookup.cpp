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

struct CursorResource {
    const char* const* ppszXpm;
    int xHotSpot;
    int yHotSpot;
};

std::map<int, const char* const*>& IconXpms()
{
    static std::map<int, const char* const*> icons;
    return icons;
}

std::map<int, std::unique_ptr<QIcon>>& LoadedIcons()
{
    static std::map<int, std::unique_ptr<QIcon>> icons;
    return icons;
}

std::map<int, CursorResource>& Cursors()
{
    static std::map<int, CursorResource> cursors;
    return cursors;
}

const char kOwnCursor[] = "mirvaneOwnCursor"; // the widget's cursor before ours

QPixmap XpmPixmap(const char* const* ppszXpm)
{
    XpmImage image = ReadXpm(ppszXpm);
    if (image.pixels.empty())
        return QPixmap(ppszXpm);
    // Copied: the pixmap may keep the image's buffer, which goes with image.
    return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image.pixels.data()),
                                     image.nWidth, image.nHeight, QImage::Format_ARGB32)
                                  .copy());
}

} // namespace

void RegisterIconResource(int nID, const char* const* ppszXpm)
{
    IconXpms()[nID] = ppszXpm;
    LoadedIcons().erase(nID);
}

void RegisterCursorResource(int nID, const char* const* ppszXpm, int xHotSpot, int yHotSpot)
{
    if (xHotSpot < 0 || yHotSpot < 0) {
        if (!XpmHotSpot(ppszXpm, xHotSpot, yHotSpot))
            xHotSpot = yHotSpot = 0;
    }
    Cursors()[nID] = {ppszXpm, xHotSpot, yHotSpot};
}

HICON LoadIcon(int nID)
{
    auto itLoaded = LoadedIcons().find(nID);
    if (itLoaded != LoadedIcons().end())
        return HandleOf(itLoaded->second.get());
    auto it = IconXpms().find(nID);
    if (it == IconXpms().end())
        return nullptr;
    QPixmap pixmap = XpmPixmap(it->second);
    if (pixmap.isNull())
        return nullptr;
    auto pIcon = std::make_unique<QIcon>(pixmap);
    HICON hIcon = HandleOf(pIcon.get());
    LoadedIcons()[nID] = std::move(pIcon);
    return hIcon;
}

HCURSOR LoadCursor(int nID)
{
    auto it = Cursors().find(nID);
    if (it == Cursors().end())
        return nullptr;
    QPixmap pixmap = XpmPixmap(it->second.ppszXpm);
    if (pixmap.isNull())
        return nullptr;
    return HandleOf(new QCursor(pixmap, it->second.xHotSpot, it->second.yHotSpot));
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
    if (own.canConvert<QCursor>() && own.typeId() == QMetaType::QCursor)
        pWidget->setCursor(own.value<QCursor>());
    else
        pWidget->unsetCursor();
    pWidget->setProperty(kOwnCursor, QVariant());
}

void SetOwnCursor(QWidget* pWidget, HCURSOR hCursor)
{
    if (hCursor == nullptr) {
        RestoreOwnCursor(pWidget);
        return;
    }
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
