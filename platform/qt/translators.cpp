#include "platform/qt/translators.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/qt/std_text.h"
#include "platform/user_language.h"

namespace {

// The one context of the program's translation: its texts are its own wherever they show.
const char kContext[] = "Mirvane";
const char kProgramTranslation[] = ":/translations/en.qm";

bool Install(const QString& strFile, const QString& strFolder = QString())
{
    auto* pTranslator = new QTranslator(QCoreApplication::instance());
    if (!pTranslator->load(strFile, strFolder)) {
        delete pTranslator;
        return false;
    }
    return QCoreApplication::installTranslator(pTranslator);
}

// Qt's own texts first show in a context menu. Their translation is loaded then, not at start,
// where Qt's translator and its 130 kB file would be paged in for a menu most sessions never
// open; the first context menu event comes before the menu is made.
class QtTranslationLoader : public QObject {
public:
    QtTranslationLoader() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* /*pWatched*/, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::ContextMenu)
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        // Without Qt's translations installed its texts stay English; nothing else is lost.
        Install(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        deleteLater();
        return false;
    }
};

} // namespace

void InstallTranslators()
{
    static bool bInstalled = false;
    if (bInstalled || QCoreApplication::instance() == nullptr)
        return;
    bInstalled = true;
    if (GetUserLanguage() == UserLanguage::English) {
        Install(QString::fromLatin1(kProgramTranslation));
        return;
    }
    new QtTranslationLoader;
}

CString TranslateText(const CString& strText)
{
    if (strText.empty() || QCoreApplication::instance() == nullptr)
        return strText;
    return ToStdString(QCoreApplication::translate(kContext, strText.c_str()));
}
