// The English translation against the program's own texts: every Japanese text in the
// program's code has its translation and the translation holds no other; each translation
// keeps its number of lines and has an access key where the Japanese has one, a letter of its
// own words ("&Close", never a Japanese-style "Close (&X)"), and no two controls of a dialog
// share one; and every caption fits its control in both languages, as the dialogs keep their
// sizes in dialog units.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/qt/handles.h"
#include "resources/dialog_templates.h"
#include "resources/images.h"
#include "resources/resource_ids.h"

namespace {

// The context the texts are looked up under; the lookup finds nothing if it differs from the one
// in the built translation.
const char kContext[] = "Mirvane";
// A Qt resource path: the built translation is read from inside the test program, not from the
// source tree.
const char kEmbedded[] = ":/translations/en.qm";
// Stands directly before the letter that serves as access key, in sources and translations alike.
const QChar kRomanMark(0x1E);
// Marks a kana key, which an English text must not contain.
const QChar kKanaMark(0x1F);

// The folders whose code holds the texts the calculator shows; cli/ prints its Japanese
// texts under every locale.
const char* const kTextFolders[] = {"resources", "platform",  "dialogs",      "shell",
                                    "start",     "evaluator", "presentation", "settings"};
// Japanese in code that is never shown: the sample the layer measures the line height with,
// and the wide brackets, colon and blanks that the captions' rules look for.
const char* const kNotShown[] = {"閉じｺ", "（", "）", "：", "\xC2\xA0", "\xE3\x80\x80"};

// Reads the string literals of C++ code, adjacent ones joined, escapes decoded; comments and
// character literals are passed over.
class LiteralReader {
public:
    // One reader serves for one pass: m_i only moves forward, so a second Read() would return
    // nothing.
    explicit LiteralReader(QByteArray code) : m_code(std::move(code)) {}

    // Walks the code once. Each branch leaves m_i past what it handled, which is what ends the
    // loop.
    QStringList Read()
    {
        QStringList literals;
        while (m_i < m_code.size()) {
            // Comments go first, so that a quote or apostrophe inside one does not open a literal.
            if (SkipComment())
                continue;
            char ch = m_code.at(m_i);
            // Read and thrown away: otherwise the quote in '"' would be taken for the start of a
            // string.
            if (ch == '\'') {
                ReadQuoted('\'');
            } else if (ch == '"') {
                QByteArray text = ReadQuoted('"');
                while (SkipBlanksAndComments() && m_i < m_code.size() && m_code.at(m_i) == '"')
                    text += ReadQuoted('"');
                // UTF-8 is decoded after joining, so a character whose bytes are spread over
                // several literals still comes out whole.
                literals << QString::fromUtf8(text);
            } else {
                ++m_i;
            }
        }
        return literals;
    }

private:
    bool SkipComment()
    {
        if (m_code.mid(m_i, 2) == "//") {
            qsizetype nEnd = m_code.indexOf('\n', m_i);
            m_i = nEnd < 0 ? m_code.size() : nEnd;
            return true;
        }
        if (m_code.mid(m_i, 2) == "/*") {
            qsizetype nEnd = m_code.indexOf("*/", m_i + 2);
            m_i = nEnd < 0 ? m_code.size() : nEnd + 2;
            return true;
        }
        return false;
    }

    bool SkipBlanksAndComments()
    {
        while (m_i < m_code.size()) {
            if (QChar::isSpace(static_cast<unsigned char>(m_code.at(m_i))))
                ++m_i;
            else if (!SkipComment())
                break;
        }
        return true;
    }

    QByteArray ReadQuoted(char chQuote)
    {
        QByteArray text;
        ++m_i;
        while (m_i < m_code.size() && m_code.at(m_i) != chQuote) {
            char ch = m_code.at(m_i++);
            if (ch != '\\' || m_i >= m_code.size()) {
                text += ch;
                continue;
            }
            char chEscape = m_code.at(m_i++);
            if (chEscape == 'x') {
                qsizetype nStart = m_i;
                while (m_i < m_code.size() && isxdigit(static_cast<unsigned char>(m_code.at(m_i))))
                    ++m_i;
                text += static_cast<char>(m_code.mid(nStart, m_i - nStart).toInt(nullptr, 16));
            } else {
                const char* pszFrom = "nrt0";
                const char* pszTo = "\n\r\t";
                const char* p = strchr(pszFrom, chEscape);
                text += p != nullptr ? (*p == '0' ? '\0' : pszTo[p - pszFrom]) : chEscape;
            }
        }
        ++m_i;
        return text;
    }

    QByteArray m_code;
    qsizetype m_i = 0;
};

// Any character outside ASCII counts, not just kana and kanji. The access key marks lie below 0x80
// and do not make a text Japanese.
bool IsJapanese(const QString& str)
{
    for (QChar ch : str) {
        if (ch.unicode() >= 0x80)
            return true;
    }
    return false;
}

// Every Japanese literal of the program's code, with the file it stands in.
QMap<QString, QString> ProgramTexts()
{
    // Keyed by text, so one used in several files is listed once, with the file read last.
    QMap<QString, QString> texts;
    for (const char* pszFolder : kTextFolders) {
        QDirIterator it(QStringLiteral(MIRVANE_SOURCE_DIR "/") + QLatin1String(pszFolder),
                        {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // A file that cannot be opened adds no texts; the test guards against an empty result
            // by asking for a known text.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const QString& strText : LiteralReader(file.readAll()).Read()) {
                if (IsJapanese(strText))
                    texts.insert(strText, file.fileName());
            }
        }
    }
    for (const char* pszText : kNotShown)
        texts.remove(QString::fromUtf8(pszText));
    return texts;
}

// The text of a <source> or <translation>, with its <byte value="xNN"/> characters.
QString ReadTsText(QXmlStreamReader& xml)
{
    // Called with the reader on the start tag; returns with it on the matching end tag. For a byte
    // element with the value x1e, mid(1) drops the x and base 16 gives the character 0x1E.
    QString strText;
    // Copied, because the reader's own name changes with the next readNext().
    const QString strEndName = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters())
            strText += xml.text();
        else if (xml.isStartElement() && xml.name() == QLatin1String("byte"))
            strText += QChar(xml.attributes().value("value").mid(1).toUInt(nullptr, 16));
        else if (xml.isEndElement() && xml.name() == strEndName)
            break;
    }
    return strText;
}

// The sources and translations of the translation file in the tree.
QMap<QString, QString> TsMessages()
{
    QMap<QString, QString> messages;
    QFile file(QStringLiteral(MIRVANE_TS_FILE));
    // The empty map returned here fails the test that compares texts and messages.
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    // Kept from one element to the next: a message has its source before its translation.
    QString strSource;
    while (!xml.atEnd()) {
        if (!xml.readNext() || !xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source"))
            strSource = ReadTsText(xml);
        else if (xml.name() == QLatin1String("translation"))
            messages.insert(strSource, ReadTsText(xml));
    }
    return messages;
}

// The letters after the Roman marks, upper-cased: the access keys.
QString AccessKeys(const QString& str)
{
    // The loop stops one short of the end, so a mark with no letter after it adds no key. A mark
    // followed by c gives "C".
    QString strKeys;
    for (int i = 0; i + 1 < str.size(); ++i) {
        if (str.at(i) == kRomanMark)
            strKeys += str.at(i + 1).toUpper();
    }
    return strKeys;
}

// Why the English caption's access key is not a letter of its words, or "" when it is: an
// English reader looks for the key in the word, not in a bracket after it.
QString KeyStyleFault(const QString& strEnglish)
{
    auto IsLetterAt = [&](int i) {
        return i >= 0 && i < strEnglish.size() && strEnglish.at(i).isLetter();
    };
    for (int i = 0; i < strEnglish.size(); ++i) {
        if (strEnglish.at(i) != kRomanMark)
            continue;
        if (!IsLetterAt(i + 1))
            return "the key is not a letter";
        if (!IsLetterAt(i - 1) && !IsLetterAt(i + 2))
            return "the key stands alone, not in a word";
    }
    return QString();
}

// One more than the number of breaks. Both kinds count, so a text parted by \r matches a
// translation parted by \n; a \r\n pair would count as two.
int LineCount(const QString& str)
{
    return 1 + static_cast<int>(str.count(QLatin1Char('\r')) + str.count(QLatin1Char('\n')));
}

// Why a control's text does not fit it, or "" when it does.
QString FitFault(QWidget* pWidget)
{
    const QFontMetrics metrics(pWidget->font());
    const int nWidth = pWidget->width();
    // Width line by line first, then the height the whole text needs at the label's width. An
    // empty label, such as one showing a picture, passes.
    if (auto* pLabel = qobject_cast<QLabel*>(pWidget)) {
        for (const QString& strLine : pLabel->text().split(QLatin1Char('\n'))) {
            if (metrics.horizontalAdvance(strLine) > nWidth)
                return "line \"" + strLine + "\" wider than " + QString::number(nWidth);
        }
        if (!pLabel->text().isEmpty() && pLabel->heightForWidth(nWidth) > pLabel->height())
            return "taller than " + QString::number(pLabel->height());
        return QString();
    }
    auto* pButton = qobject_cast<QAbstractButton*>(pWidget);
    // Edits, lists and combo boxes have no caption to fit.
    if (pButton == nullptr)
        return QString();
    // The text's room: what the style leaves of the button beside its indicator or frame.
    const QString strText = pButton->text().remove(QRegularExpression("&(?!&)"));
    // initFrom() gives the option the button's rectangle and state, from which the style works out
    // the room.
    QStyleOptionButton option;
    option.initFrom(pButton);
    QStyle::SubElement room = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(pButton) != nullptr)
        room = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(pButton) != nullptr)
        room = QStyle::SE_RadioButtonContents;
    int nRoom = pButton->style()->subElementRect(room, &option, pButton).width();
    // Measured without the mnemonic's ampersand, which is not drawn: "変数(&V)" counts as "変数(V)".
    int nNeeded = metrics.horizontalAdvance(strText);
    return nNeeded > nRoom ? QString("\"%1\" needs %2 of %3").arg(strText).arg(nNeeded).arg(nRoom)
                           : QString();
}

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void everyTextHasItsTranslationAndNoOther()
    {
        const QMap<QString, QString> texts = ProgramTexts();
        const QMap<QString, QString> messages = TsMessages();
        QVERIFY(texts.contains(QStringLiteral("数式に誤りがあります"))); // the reader reads
        QVERIFY(!messages.isEmpty());
        QTranslator translator;
        // Loaded but not installed, as this test asks the translator directly; an empty answer
        // means that it has no such text.
        QVERIFY(translator.load(QString::fromLatin1(kEmbedded)));
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            QString strWhere = it.key() + " (" + it.value() + ")";
            QVERIFY2(messages.contains(it.key()), qPrintable("not in the .ts: " + strWhere));
            QVERIFY2(!translator.translate(kContext, it.key().toUtf8().constData()).isEmpty(),
                     qPrintable("not in the built translation: " + strWhere));
        }
        // The other direction: a message whose text has been changed or dropped in the code fails
        // here.
        for (auto it = messages.cbegin(); it != messages.cend(); ++it)
            QVERIFY2(texts.contains(it.key()), qPrintable("no longer in the code: " + it.key()));
    }

    void translationsKeepKeysAndLines()
    {
        const QMap<QString, QString> messages = TsMessages();
        for (auto it = messages.cbegin(); it != messages.cend(); ++it) {
            const QString& strSource = it.key();
            const QString& strEnglish = it.value();
            QByteArray strWhere = strSource.toUtf8();
            QVERIFY2(!strEnglish.trimmed().isEmpty(), strWhere);
            QVERIFY2(!IsJapanese(strEnglish), strWhere);
            QVERIFY2(!strEnglish.contains(kKanaMark), strWhere);
            QVERIFY2(AccessKeys(strEnglish).size() == AccessKeys(strSource).size(), strWhere);
            QString strFault = KeyStyleFault(strEnglish);
            QVERIFY2(strFault.isEmpty(), qPrintable(strEnglish + ": " + strFault));
            QVERIFY2(LineCount(strEnglish) == LineCount(strSource), strWhere);
        }
    }

    // Alt and a letter press one control of a dialog, in either language.
    void accessKeysAreUniquePerDialog()
    {
        QTranslator translator;
        QVERIFY(translator.load(QString::fromLatin1(kEmbedded)));
        for (int nTemplate :
             {IDD_ABOUT, IDD_CALCULATOR, IDD_VARIABLE, IDD_USER_FUNCTION, IDD_OPTION}) {
            const DialogTemplate* pTemplate = FindDialogTemplate(nTemplate);
            QVERIFY(pTemplate != nullptr);
            for (bool bEnglish : {false, true}) {
                QMap<QChar, QString> owners;
                for (const DialogItemTemplate& item : pTemplate->items) {
                    QString strCaption = QString::fromUtf8(item.pszText);
                    if (bEnglish && IsJapanese(strCaption))
                        strCaption = translator.translate(kContext, item.pszText);
                    for (QChar chKey : AccessKeys(strCaption)) {
                        QVERIFY2(!owners.contains(chKey),
                                 qPrintable(QString("dialog %1: %2 and %3 share %4")
                                                .arg(nTemplate)
                                                .arg(owners.value(chKey), strCaption, chKey)));
                        owners.insert(chKey, strCaption);
                    }
                }
            }
        }
    }

    void captionsFit_data()
    {
        QTest::addColumn<bool>("bEnglish");
        QTest::addColumn<int>("nTemplate");
        // Ten rows, five templates in two languages, named like "en 101".
        for (bool bEnglish : {false, true}) {
            for (int nTemplate :
                 {IDD_ABOUT, IDD_CALCULATOR, IDD_VARIABLE, IDD_USER_FUNCTION, IDD_OPTION})
                QTest::addRow("%s %d", bEnglish ? "en" : "ja", nTemplate) << bEnglish << nTemplate;
        }
    }

    void captionsFit()
    {
        QFETCH(bool, bEnglish);
        QFETCH(int, nTemplate);
        // Declared before the dialog so that it outlives it. When a check fails and the slot
        // returns early, QTranslator's destructor takes itself out of the application, and the
        // next row starts without it.
        QTranslator translator;
        QVERIFY(translator.load(QString::fromLatin1(kEmbedded)));
        // Must come before Create(), so that the translation is in force when the controls get
        // their texts.
        if (bEnglish)
            QCoreApplication::installTranslator(&translator);
        CDialog dlg;
        QVERIFY(dlg.Create(nTemplate));
        QWidget* pWindow = WidgetOf(dlg.GetSafeHwnd());
        for (QWidget* pWidget :
             pWindow->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            QString strFault = FitFault(pWidget);
            QVERIFY2(strFault.isEmpty(), qPrintable(pWidget->metaObject()->className() +
                                                    QStringLiteral(": ") + strFault));
        }
        // Proves that the dialog really was in English; without it, an uninstalled translation
        // would have the Japanese texts measured twice and pass.
        if (bEnglish)
            QCOMPARE(pWindow->windowTitle(),
                     translator.translate(kContext, FindDialogTemplate(nTemplate)->pszCaption));
        // The window goes first, so that it does not live through the change of language. For the
        // Japanese rows removeTranslator() finds nothing to remove, which does no harm.
        dlg.DestroyWindow();
        QCoreApplication::removeTranslator(&translator);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Templates and images must be registered before the tests build dialogs from them.
    RegisterDialogTemplates();
    RegisterImages();
    TranslationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "translation_test.moc"
