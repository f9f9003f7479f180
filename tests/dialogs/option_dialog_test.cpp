// The options dialog: the switches' only reader and writer, through its real check boxes.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>

#include <dlfcn.h>

#include <cstring>

#include "dialogs/option_dialog.h"
#include "platform/qt/handles.h"
#include "resources/resource_ids.h"
#include "tests/dialogs/dialog_test_support.h"

using namespace dialog_test;

namespace {

// The interposed renameat below adds to this counter and nothing resets it, so a test takes its
// value before and after and compares the difference.
int g_nSettingsReplaced = 0; // renames onto the settings file

} // namespace

// Every replacement of the settings file is one rename onto it: counted on the way to the C
// library's own.
extern "C" int renameat(int fdOld, const char* pszOld, int fdNew, const char* pszNew)
{
    const char* pszSettings = std::strrchr(AfxGetApp()->m_pszProfileName, '/');
    const char* pszName = std::strrchr(pszNew, '/');
    // Only the last path components are compared: for a profile path ending in "/x.ini", a rename
    // to "dir/x.ini" or to a bare "x.ini" adds 1, and other names add 0. The count is taken before
    // the real call, so a rename that then fails is counted too.
    g_nSettingsReplaced +=
        pszSettings && std::strcmp(pszName ? pszName + 1 : pszNew, pszSettings + 1) == 0;
    // RTLD_NEXT looks past this definition to the next renameat in the search order. An ordinary
    // call by name would come back here and recurse without end. The static keeps the lookup to
    // the first call.
    static auto pfn =
        reinterpret_cast<int (*)(int, const char*, int, const char*)>(dlsym(RTLD_NEXT, "renameat"));
    return pfn(fdOld, pszOld, fdNew, pszNew);
}

namespace {

QString SettingsPath()
{
    return QString::fromUtf8(AfxGetApp()->m_pszProfileName);
}

// The test's settings folder may not exist yet: Qt 6.4 makes it at start (it is also the
// runtime folder), later versions do not.
void WriteSettings(const QByteArray& text)
{
    QVERIFY(QDir().mkpath(QFileInfo(SettingsPath()).path()));
    // The file is written in place, not renamed into position, so preparing a test does not touch
    // g_nSettingsReplaced. The destructor closes the file and flushes it before the dialog under
    // test reads it.
    QFile file(SettingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(text), qint64(text.size()));
}

// A file that cannot be opened and an empty file both give an empty array; a test that must tell
// them apart needs another check.
QByteArray ReadSettings()
{
    QFile file(SettingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QCheckBox* Box(const CDialog& dlg, int nID)
{
    return qobject_cast<QCheckBox*>(Widget(dlg, nID));
}

// Resident is 2, not 1, to cover a non-zero value that must show as checked, and the CRLF line
// ends let the comparisons see whether a save keeps them.
const QByteArray kStored = "[Option]\r\nResident=2\r\nTop Most Window=0\r\nAuto Copy=1\r\n";

} // namespace

class OptionDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and after each data row, so every run starts
    // without a settings file unless it writes one.
    void cleanup() { QFile::remove(SettingsPath()); }

    void aReaderGetsTheStoredSwitchesWithoutAWindow_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("resident");
        QTest::addColumn<int>("topMost");
        QTest::addColumn<int>("autoCopy");
        QTest::newRow("no file") << QByteArray() << 0 << 0 << 0;
        QTest::newRow("no section") << QByteArray("[Variable]\r\nA=1\r\n") << 0 << 0 << 0;
        QTest::newRow("one key") << QByteArray("[Option]\r\nTop Most Window=1\r\n") << 0 << 1 << 0;
        QTest::newRow("any non-zero is on")
            << QByteArray("[Option]\r\nResident=2\r\nTop Most Window=-1\r\n") << 2 << -1 << 0;
    }
    // Constructing the dialog object is enough to load the switches. The members hold the stored
    // numbers unchanged, so 2 and -1 must come back as they are and not as 1.
    void aReaderGetsTheStoredSwitchesWithoutAWindow()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, resident);
        QFETCH(int, topMost);
        QFETCH(int, autoCopy);
        // This runs for every row, so the empty array of the first row leaves an empty file here.
        WriteSettings(file);
        COptionDialog reader;
        QCOMPARE(reader.m_bResident, resident);
        QCOMPARE(reader.m_bTopMost, topMost);
        QCOMPARE(reader.m_bAutoCopy, autoCopy);
        QVERIFY(!reader.m_hWnd);
        QVERIFY(reader.m_hCursor != nullptr);
        QCOMPARE(ReadSettings(), file); // reading writes nothing
    }

    void theBoxesShowTheStoredSwitchesAndOkWritesAllThree()
    {
        WriteSettings(kStored);
        COptionDialog dlg;
        // The findings are kept in flags and checked after DoModal. A QVERIFY that failed inside
        // the lambda would return from the lambda before the click on OK, and the widgets are
        // looked up through the dialog's window, which is there while it runs.
        bool bShownAsStored = false;
        bool bOkHasFocus = false;
        bool bPointingHand = false;
        int nResult = RunModal(dlg, [&] {
            bShownAsStored = Box(dlg, IDC_RESIDENT)->isChecked() &&
                             !Box(dlg, IDC_TOP_MOST)->isChecked() &&
                             Box(dlg, IDC_AUTO_COPY)->isChecked();
            bOkHasFocus = WidgetOf(dlg.GetSafeHwnd())->focusWidget() == Widget(dlg, IDOK);
            bPointingHand = IsPointingHand(WidgetOf(dlg.GetSafeHwnd())) &&
                            IsPointingHand(Widget(dlg, IDC_TOP_MOST));
            // One click flips a box: Resident goes from checked (2) to 0, Top Most Window from 0
            // to 1, and Auto Copy keeps its 1. OK has to come last because it ends the dialog.
            QTest::mouseClick(Box(dlg, IDC_RESIDENT), Qt::LeftButton);
            QTest::mouseClick(Box(dlg, IDC_TOP_MOST), Qt::LeftButton);
            QTest::mouseClick(Widget(dlg, IDOK), Qt::LeftButton);
        });
        QCOMPARE(nResult, IDOK);
        QVERIFY(bShownAsStored);
        QVERIFY(bOkHasFocus);
        QVERIFY(bPointingHand);
        QCOMPARE(ReadSettings(),
                 QByteArray("[Option]\r\nResident=0\r\nTop Most Window=1\r\nAuto Copy=1\r\n"));
        COptionDialog reader;
        QCOMPARE(reader.m_bTopMost, 1);
    }

    void okWithoutChangesWritesAllThreeKeysInOrder()
    {
        COptionDialog dlg;
        int nResult = RunModal(dlg, [&] { QTest::keyClick(Widget(dlg, IDOK), Qt::Key_Return); });
        QCOMPARE(nResult, IDOK);
        QByteArray text = ReadSettings();
        qsizetype nResident = text.indexOf("Resident=0");
        qsizetype nTopMost = text.indexOf("Top Most Window=0");
        qsizetype nAutoCopy = text.indexOf("Auto Copy=0");
        QVERIFY(text.startsWith("[Option]"));
        // indexOf gives -1 for a missing key, so this chain also proves that all three are there:
        // without Auto Copy, for example, nTopMost < -1 fails. The first comparison is with 0
        // because the section header stands there.
        QVERIFY(nResident > 0 && nResident < nTopMost && nTopMost < nAutoCopy);
    }

    // The three switches are one save: a kill in the middle of OK leaves all or none of them.
    void okIsOneReplacementOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("no file") << QByteArray()
                                 << QByteArray(
                                        "[Option]\nResident=1\nTop Most Window=1\nAuto Copy=0\n");
        QTest::newRow("stored switches")
            << kStored
            << QByteArray("[Option]\r\nResident=0\r\nTop Most Window=1\r\nAuto Copy=1\r\n");
        // The section is missing here and must be added at the end, with the text before it, over
        // 100,000 bytes, kept byte for byte and still in one rename.
        QTest::newRow("other sections first")
            << QByteArray("; " + QByteArray(100000, 'x') + "\n[Variable]\nA=1\n")
            << QByteArray("; " + QByteArray(100000, 'x') +
                          "\n[Variable]\nA=1\n[Option]\nResident=1\nTop Most Window=1\n"
                          "Auto Copy=0\n");
    }
    void okIsOneReplacementOfTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, after);
        // Unlike in the reader test, an empty array means that no file is made, so OK has to
        // create it.
        if (!file.isEmpty())
            WriteSettings(file);
        COptionDialog dlg;
        int nBefore = g_nSettingsReplaced;
        int nResult = RunModal(dlg, [&] {
            QTest::mouseClick(Box(dlg, IDC_RESIDENT), Qt::LeftButton);
            QTest::mouseClick(Box(dlg, IDC_TOP_MOST), Qt::LeftButton);
            QTest::mouseClick(Widget(dlg, IDOK), Qt::LeftButton);
        });
        QCOMPARE(nResult, IDOK);
        QCOMPARE(g_nSettingsReplaced - nBefore, 1);
        QCOMPARE(ReadSettings(), after);
    }

    void escapeAndTheCloseBoxWriteNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Esc") << false;
        QTest::newRow("close box") << true;
    }
    void escapeAndTheCloseBoxWriteNothing()
    {
        QFETCH(bool, closeBox);
        WriteSettings(kStored);
        COptionDialog dlg;
        int nResult = RunModal(dlg, [&] {
            // A box is changed first so that there is something to discard; the click alters the
            // check box, while m_bTopMost has to stay at its loaded value.
            QTest::mouseClick(Box(dlg, IDC_TOP_MOST), Qt::LeftButton);
            if (closeBox)
                WidgetOf(dlg.GetSafeHwnd())->close();
            else
                QTest::keyClick(Widget(dlg, IDC_TOP_MOST), Qt::Key_Escape);
        });
        QCOMPARE(nResult, IDCANCEL);
        QCOMPARE(ReadSettings(), kStored);
        QCOMPARE(dlg.m_bTopMost, 0); // still the stored value
    }
};

int main(int argc, char** argv)
{
    OptionDialogTest test;
    return RunDialogTests(argc, argv, test);
}

#include "option_dialog_test.moc"
