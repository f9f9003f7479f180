// The calculator in the user's language, run once per locale (see CMakeLists.txt): Japanese,
// its own, under ja_JP and C; English under en_US and under de_DE, which has no translation.
// Captions, names, the icon's menu, Qt's own context menu and the evaluator's messages, read
// through the widgets; and the settings file a session leaves, copied out for the comparison across
// the runs.
#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <clocale>

#include "tests/platform/frame_access.h"
#include "tests/shell/shell_test_support.h"

using namespace shell_test;

namespace {

bool g_bEnglish = false;

// What the user sees in each language.
struct ShownRow {
    const char* pszTag;
    int nID;
    const char* pszJapanese;
    const char* pszEnglish;
};

const ShownRow kCaptions[] = {
    {"copy", IDC_COPY_RESULT, "結果ｺﾋﾟｰ(&C)", "&Copy"},
    {"calculate", IDC_CALCULATE, "計算", "Calculate"},
    {"variables", IDC_VARIABLES, "変数(&V)", "&Variables"},
    {"functions", IDC_USER_FUNCTIONS, "ﾕｰｻﾞ関数(&U)", "F&unctions"},
    {"close", IDC_CLOSE, "閉じる(&X)", "C&lose"},
    {"sexagesimal", IDC_BASE_SEXAGESIMAL, "60進", "DMS"},
    {"binary", IDC_BASE_BIN, "BIN", "BIN"},
};

const ShownRow kResults[] = {
    {"divide by zero", 0, "'0'で除算しようとしました", "Division by '0'"},
    {"math error", 0, "DOMAINエラーです(sqrt)", "DOMAIN error (sqrt)"},
    {"empty", 0, "数式を入力してください", "Enter an expression"},
    {"over range", IDC_BASE_BIN, "オーバーレンジです", "Out of range"},
};

const char* const kExpressions[] = {"1/0", "sqrt(-1)", "", "1e20"};

QString Shown(const ShownRow& row)
{
    return QString::fromUtf8(g_bEnglish ? row.pszEnglish : row.pszJapanese);
}

QString Shown(const char* pszJapanese, const char* pszEnglish)
{
    return QString::fromUtf8(g_bEnglish ? pszEnglish : pszJapanese);
}

QAccessibleInterface* Accessible(QObject* pObject)
{
    return QAccessible::queryAccessibleInterface(pObject);
}

// The news told to a screen reader: an announcement (Qt 6.8) or a notification shown (Qt 6.4).
QStringList g_news;

void RecordNews(QAccessibleEvent* pEvent)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (pEvent->type() == QAccessible::Announcement)
        g_news << static_cast<QAccessibleAnnouncementEvent*>(pEvent)->message();
#else
    QAccessibleInterface* pShown =
        pEvent->type() == QAccessible::ObjectShow ? pEvent->accessibleInterface() : nullptr;
    if (pShown != nullptr && pShown->role() == QAccessible::Notification)
        g_news << pShown->text(QAccessible::Name);
#endif
}

} // namespace

class CalculatorLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt took the locale from the environment when the application started.
        const char* pszWanted = std::getenv("LC_ALL");
        const char* pszTaken = std::setlocale(LC_MESSAGES, nullptr);
        if (pszWanted == nullptr || pszTaken == nullptr || strcmp(pszWanted, pszTaken) != 0)
            QSKIP("the locale is not on this system");
        QPlatformAccessibility* pAccessibility =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(pAccessibility != nullptr);
        pAccessibility->setActive(true);
        QAccessible::installUpdateHandler(RecordNews);
    }

    void init() { RemoveSettings(); }
    void cleanup() { EndProgram(); }

    void captionsAndNames_data()
    {
        QTest::addColumn<int>("nID");
        QTest::addColumn<QString>("strShown");
        for (const ShownRow& row : kCaptions)
            QTest::newRow(row.pszTag) << row.nID << Shown(row);
    }

    void captionsAndNames()
    {
        QFETCH(int, nID);
        QFETCH(QString, strShown);
        QVERIFY(StartProgram());
        QCOMPARE(qobject_cast<QAbstractButton*>(Control(nID))->text(), strShown);
        // The key a screen reader is told is the one underlined.
        qsizetype nMark = strShown.indexOf(QLatin1Char('&'));
        QString strKey = nMark < 0 ? QString() : "Alt+" + strShown.mid(nMark + 1, 1).toUpper();
        QCOMPARE(Accessible(Control(nID))->text(QAccessible::Description), strKey);
        QCOMPARE(CalculatorWindow()->windowTitle(), Shown("ミルヴァン３号", "Mirvane"));
        QCOMPARE(Control(IDC_RESULT)->accessibleName(), Shown("計算結果", "Result"));
        QCOMPARE(ExpressionEdit()->accessibleName(), Shown("数式", "Expression"));
        QStringList groups;
        QAccessibleInterface* pDialog = Accessible(CalculatorWindow());
        for (int i = 0; i < pDialog->childCount(); ++i) {
            if (pDialog->child(i)->role() == QAccessible::Grouping)
                groups << pDialog->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(groups, (g_bEnglish ? QStringList{"Display base", "Angle unit"}
                                     : QStringList{"表示形式", "角度の単位"}));
    }

    void iconMenu()
    {
        QVERIFY(StartProgram());
        QStringList entries;
        for (QAction* pAction : GetMenuWidget(Frame())->actions()) {
            if (!pAction->isSeparator())
                entries << pAction->text();
        }
        QCOMPARE(entries,
                 (g_bEnglish ? QStringList{"&Open Mirvane", "&About Mirvane...", "&Close"}
                             : QStringList{"ミルヴァンを使う(&R)", "このミルヴァンについて...(&A)",
                                           "閉じる(&C)"}));
    }

    // Alt and a letter press one thing in the calculator (its buttons and the angle unit's
    // keys) and one entry of the icon's menu, in either language.
    void accessKeysAreUniqueInEachWindow()
    {
        QVERIFY(StartProgram());
        QStringList windowKeys;
        for (auto* pButton : CalculatorWindow()->findChildren<QAbstractButton*>())
            windowKeys << QKeySequence::mnemonic(pButton->text()).toString();
        for (auto* pShortcut : CalculatorWindow()->findChildren<QShortcut*>())
            windowKeys << pShortcut->key().toString();
        QStringList menuKeys;
        for (QAction* pAction : GetMenuWidget(Frame())->actions())
            menuKeys << QKeySequence::mnemonic(pAction->text()).toString();
        for (QStringList* pKeys : {&windowKeys, &menuKeys}) {
            pKeys->removeAll(QString());
            QVERIFY(!pKeys->isEmpty());
            QStringList unique = *pKeys;
            unique.removeDuplicates();
            QCOMPARE(pKeys->size(), unique.size());
        }
    }

    // Qt's own texts speak the program's language: one language in one window. The menu is
    // asked for as the user does (the menu key), since Qt's translation comes with it.
    void contextMenuOfTheExpression()
    {
        QVERIFY(StartProgram());
        QLineEdit* pEdit = ExpressionEdit();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, pEdit->rect().center(),
                                pEdit->mapToGlobal(pEdit->rect().center()));
        QApplication::sendEvent(pEdit, &event);
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(pMenu != nullptr);
        QVERIFY(!pMenu->actions().isEmpty());
        QString strFirst = pMenu->actions().first()->text().section(QLatin1Char('\t'), 0, 0);
        pMenu->close();
        QCOMPARE(strFirst, Shown("元に戻す(&U)", "&Undo"));
    }

    void messagesInTheResultField_data()
    {
        QTest::addColumn<QString>("strExpression");
        QTest::addColumn<int>("nThenClick");
        QTest::addColumn<QString>("strShown");
        for (size_t i = 0; i < std::size(kResults); ++i)
            QTest::newRow(kResults[i].pszTag)
                << QString::fromUtf8(kExpressions[i]) << kResults[i].nID << Shown(kResults[i]);
    }

    void messagesInTheResultField()
    {
        QFETCH(QString, strExpression);
        QFETCH(int, nThenClick);
        QFETCH(QString, strShown);
        QVERIFY(StartProgram());
        Calculate(strExpression);
        if (nThenClick != 0)
            Click(nThenClick);
        QCOMPARE(ResultText(), strShown);
    }

    // The base is told with the value, both in the language of the window.
    void theBaseIsToldWithTheValue()
    {
        QVERIFY(StartProgram());
        auto told = []() { return g_news.value(g_news.size() - 1); };
        Calculate("255");
        Click(IDC_BASE_SEXAGESIMAL);
        QTRY_COMPARE(told(), Shown("60進 255'0\"0", "DMS 255'0\"0"));
        Calculate("1e20");
        Click(IDC_BASE_BIN);
        QTRY_COMPARE(told(), Shown("BIN オーバーレンジです", "BIN Out of range"));
    }

    // The same session in every language leaves the same file: MIRVANE_TEST_SETTINGS_COPY
    // receives it, and a later test compares the copies of all the runs.
    void sessionLeavesTheSettings()
    {
        QVERIFY(StartProgram());
        for (const char* pszExpression : {"A=6*7", "1/0", "B=A/3", "sqrt(-1)", "1e20"})
            Calculate(QString::fromUtf8(pszExpression));
        Click(IDC_BASE_BIN);
        WhenModalOpens([](QWidget* pModal) { QTest::keyClick(pModal, Qt::Key_Return); });
        Click(IDC_OPTIONS);
        Click(IDC_CLOSE);
        QVERIFY(App().m_pMainWnd == nullptr); // the program ended, its settings saved
        QString strCopy = qEnvironmentVariable("MIRVANE_TEST_SETTINGS_COPY");
        QVERIFY(!strCopy.isEmpty());
        QFile::remove(strCopy);
        QVERIFY(QFile::copy(QString::fromUtf8(App().m_pszProfileName), strCopy));
    }
};

int main(int argc, char** argv)
{
    g_bEnglish = qEnvironmentVariable("MIRVANE_TEST_LANGUAGE") == QLatin1String("en");
    CalculatorLanguageTest test;
    return RunShellTests(argc, argv, test);
}

#include "calculator_language_test.moc"
