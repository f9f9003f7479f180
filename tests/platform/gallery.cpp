// Shows one dialog template as a real, modeless window until it is closed:
//   mirvane-gallery 101
// For looking at layouts and captions; nothing behind the controls is wired.

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "platform/ctl3d.h"
#include "platform/dialog.h"
#include "resources/dialog_templates.h"
#include "resources/images.h"

namespace {

class CGalleryDialog : public CDialog {
public:
    void OnCancel() override { QApplication::quit(); }
    void OnOK() override { QApplication::quit(); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirvane-gallery TEMPLATE-NUMBER\n");
        return 2;
    }
    RegisterDialogTemplates();
    RegisterImages();
    Ctl3dRegister(nullptr);
    Ctl3dAutoSubclass(nullptr);
    CGalleryDialog dialog;
    if (!dialog.Create(std::atoi(argv[1]))) {
        std::fprintf(stderr, "mirvane-gallery: no template %s\n", argv[1]);
        return 1;
    }
    return QApplication::exec();
}
