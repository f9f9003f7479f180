// Where the focus is can always be seen: in the calculator and in each dialog it opens, in the
// style the program sets up, every control that takes the focus is drawn otherwise with the
// focus than without it, whether the focus came by a click (or the program) or by Tab, in the
// desktop's palette and in a dark one. The default push button keeps its own look while
// another control has the focus, so a focused default button must differ from it too.
#include <cstdlib>

#include <QPalette>
#include <QPushButton>

#include "tests/shell/shell_test_support.h"

using namespace shell_test;

namespace {

QPalette DarkPalette()
{
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35), base(0x24, 0x24, 0x24), text(0xee, 0xee, 0xee);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, text);
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return palette;
}

// The window's own controls that Tab reaches (an edit inside a combo box counts as the box).
QList<QWidget*> FocusControls(QWidget* pWindow)
{
    QList<QWidget*> controls;
    for (QWidget* pChild : pWindow->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (pChild->isVisible() && pChild->isEnabled() && (pChild->focusPolicy() & Qt::TabFocus))
            controls << pChild;
    }
    return controls;
}

bool IsPushButton(const QWidget* pWidget)
{
    return qobject_cast<const QPushButton*>(pWidget) != nullptr;
}

QImage Look(QWidget* pControl)
{
    QCoreApplication::processEvents();
    return pControl->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels an eye tells apart: a faint tint of the selection colour over itself is no mark.
bool Visibly(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) >=
           96;
}

int DifferentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int nCount = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            nCount += Visibly(a.pixel(x, y), b.pixel(x, y)) ? 1 : 0;
    }
    return nCount;
}

QString Describe(QWidget* pControl)
{
    QString strName = pControl->accessibleName();
    return QStringLiteral("%1 \"%2\" in \"%3\"")
        .arg(QString::fromLatin1(pControl->metaObject()->className()), strName,
             pControl->window()->windowTitle());
}

// Each control drawn with the focus on another control (not a push button, which would take
// the default look), and then with the focus on itself.
void ExpectFocusSeen(QWidget* pWindow, bool bByTab)
{
    pWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(pWindow));
    const QList<QWidget*> controls = FocusControls(pWindow);
    QVERIFY(controls.size() >= 2);
    for (QWidget* pControl : controls) {
        QWidget* pElsewhere = nullptr;
        for (QWidget* pOther : controls) {
            if (pOther != pControl && !IsPushButton(pOther) && pElsewhere == nullptr)
                pElsewhere = pOther;
        }
        QVERIFY(pElsewhere != nullptr);
        pWindow->setAttribute(Qt::WA_KeyboardFocusChange, bByTab);
        pElsewhere->setFocus(bByTab ? Qt::TabFocusReason : Qt::MouseFocusReason);
        QImage without = Look(pControl);
        pWindow->setAttribute(Qt::WA_KeyboardFocusChange, bByTab);
        pControl->setFocus(bByTab ? Qt::TabFocusReason : Qt::MouseFocusReason);
        QVERIFY2(pControl->hasFocus() || pControl->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(Describe(pControl)));
        QImage with = Look(pControl);
        // A line's worth of pixels at least: a frame, a rectangle around the text.
        const int nAtLeast = std::min(with.width(), with.height());
        QVERIFY2(DifferentPixels(without, with) >= nAtLeast,
                 qPrintable(Describe(pControl) + QStringLiteral(" looks the same with the focus")));
    }
}

} // namespace

class FocusLookTest : public QObject {
    Q_OBJECT

    QPalette m_desktopPalette;

private slots:
    void initTestCase() { m_desktopPalette = QApplication::palette(); }

    void init() { RemoveSettings(); }

    void cleanup()
    {
        EndProgram();
        QApplication::setPalette(m_desktopPalette);
    }

    void theFocusIsSeenOnEveryControl_data()
    {
        QTest::addColumn<int>("key"); // the calculator's access key that opens the dialog
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("byTab");
        const struct {
            const char* pszName;
            int nKey;
        } aWindows[] = {{"calculator", 0},
                        {"variables", Qt::Key_V},
                        {"functions", Qt::Key_U},
                        {"options", Qt::Key_O}}; // the About box's one control always has it
        for (const auto& window : aWindows) {
            for (bool bDark : {false, true}) {
                for (bool bByTab : {false, true}) {
                    QTest::addRow("%s %s, by %s", window.pszName, bDark ? "dark" : "light",
                                  bByTab ? "Tab" : "click")
                        << window.nKey << bDark << bByTab;
                }
            }
        }
    }
    void theFocusIsSeenOnEveryControl()
    {
        QFETCH(int, key);
        QFETCH(bool, dark);
        QFETCH(bool, byTab);
        if (dark)
            QApplication::setPalette(DarkPalette());
        QVERIFY(StartProgram());
        QWidget* pCalculator = CalculatorWindow();
        QVERIFY(pCalculator != nullptr);
        if (key == 0) {
            ExpectFocusSeen(pCalculator, byTab);
            return;
        }
        bool bRan = false;
        WhenModalOpens([&](QWidget* pModal) {
            bRan = true;
            ExpectFocusSeen(pModal, byTab);
        });
        PressAccessKey(pCalculator, Qt::Key(key));
        QTRY_VERIFY(bRan);
    }
};

int main(int argc, char** argv)
{
    FocusLookTest test;
    return RunShellTests(argc, argv, test);
}

#include "focus_look_test.moc"
