// Prints, for the folder this executable runs from, the help document the platform layer
// opens (line 1) and the sizes of the "mirvane" icon the desktop's icon theme lookup finds
// (line 2, empty when none). The install test runs it from an installed bin folder.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QStandardPaths>
#include <QStringList>

#include "platform/win_app.h"

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    CWinApp app("ミルヴァン３号");
    app.InitApplication();
    std::printf("%s\n", app.m_pszHelpFilePath);

    // The desktop's lookup: the hicolor theme in the icons folder of every data folder.
    QStringList searchPaths;
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        searchPaths << dir + "/icons";
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName("hicolor");
    std::vector<int> widths;
    if (QIcon::hasThemeIcon("mirvane")) {
        for (const QSize& size : QIcon::fromTheme("mirvane").availableSizes())
            widths.push_back(size.width());
    }
    std::sort(widths.begin(), widths.end());
    QStringList sizes;
    for (int width : widths)
        sizes << QString::number(width);
    std::printf("%s\n", sizes.join(' ').toUtf8().constData());
    return 0;
}
