// The anchor of the refused-copy benchmark: a program that loads the Qt Widgets libraries and
// does nothing else, the least a copy linked against them can take from exec to exit.
#include <QWidget>

int main()
{
    // A use of the library, so that the linker keeps it even with --as-needed.
    const void* volatile pMetaObject = &QWidget::staticMetaObject;
    return pMetaObject == nullptr;
}
