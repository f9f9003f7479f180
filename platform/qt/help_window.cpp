#include "platform/qt/help_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/help_page.h"

namespace {

QPointer<HelpWindow> g_pWindow;

// What the page's own style sheet says, in the part of CSS a rich text document reads: the
// page's sheet is written for browsers and a narrow screen, which the document would misread.
const char kStyleSheet[] = "h1 { font-size: x-large; color: #1f3f7a; }"
                           "h2 { font-size: large; color: #1f3f7a; margin-top: 18px; }"
                           "h3 { font-size: medium; margin-top: 12px; }"
                           "code, kbd, pre { font-family: monospace; }"
                           "code { background-color: #eef0f6; }"
                           "pre { background-color: #eef0f6; white-space: pre-wrap; }"
                           "kbd { background-color: #f4f4f4; }"
                           "table { border-collapse: collapse; margin-top: 6px; }"
                           "th, td { border: 1px solid #c8cad4; padding: 3px; }"
                           "th { background-color: #e6e9f2; }"
                           ".note { background-color: #fff7e0; }"
                           "a { color: #1f57b0; }";

} // namespace

HelpWindow::HelpWindow() : m_pBrowser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QApplication::windowIcon());
    m_pBrowser->setOpenLinks(false);
    // A caret the arrow keys move, line by line, for a screen reader to read at.
    m_pBrowser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    // Wrapped a little inside the window: a line laid out to its full width rounds up past it,
    // and would bring a scroll bar for a pixel.
    m_pBrowser->setLineWrapMode(QTextEdit::FixedPixelWidth);
    m_pBrowser->viewport()->installEventFilter(this);
    m_pBrowser->document()->setDefaultStyleSheet(QString::fromLatin1(kStyleSheet));
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this, &HelpWindow::OnLink);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pBrowser);
    // As wide as some 90 characters of the desktop's font, as the dialogs scale with it.
    const QFontMetrics metrics(m_pBrowser->font());
    QSize size(metrics.averageCharWidth() * 90, metrics.height() * 32);
    if (QScreen* pScreen = QGuiApplication::primaryScreen())
        size = size.boundedTo(pScreen->availableGeometry().size() * 9 / 10);
    resize(size);
}

bool HelpWindow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pBrowser->viewport() && pEvent->type() == QEvent::Resize)
        m_pBrowser->setLineWrapColumnOrWidth(m_pBrowser->viewport()->width() - 2);
    return QWidget::eventFilter(pWatched, pEvent);
}

// The document passes on what it does not take, Esc among them.
void HelpWindow::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Escape && pEvent->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

bool HelpWindow::ShowDocument(const QString& strPath)
{
    bool bNew = g_pWindow.isNull();
    if (bNew)
        g_pWindow = new HelpWindow;
    if (!g_pWindow->Load(strPath)) {
        if (bNew)
            delete g_pWindow;
        return false;
    }
    g_pWindow->show();
    g_pWindow->raise();
    g_pWindow->activateWindow();
    g_pWindow->m_pBrowser->setFocus();
    return true;
}

bool HelpWindow::Load(const QString& strPath)
{
    QFile file(strPath);
    if (!QFileInfo(strPath).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    m_strPath = QFileInfo(strPath).absoluteFilePath();
    QTextDocument* pDocument = m_pBrowser->document();
    pDocument->setMetaInformation(QTextDocument::DocumentUrl,
                                  QUrl::fromLocalFile(m_strPath).toString());
    m_pBrowser->setHtml(QString::fromStdString(WithoutBrowserParts(file.readAll().toStdString())));
    QString strTitle = pDocument->metaInformation(QTextDocument::DocumentTitle);
    if (strTitle.isEmpty())
        strTitle = QCoreApplication::applicationName();
    setWindowTitle(strTitle);
    m_pBrowser->setAccessibleName(strTitle);
    return true;
}

// Within the document and to the program's other help pages, the window follows; anything
// else is the desktop's to open.
void HelpWindow::OnLink(const QUrl& url)
{
    QUrl target = QUrl::fromLocalFile(m_strPath).resolved(url);
    if (!target.isLocalFile()) {
        QDesktopServices::openUrl(target);
        return;
    }
    QString strFile = target.toLocalFile();
    if (strFile != m_strPath && !Load(strFile))
        return;
    if (target.hasFragment())
        m_pBrowser->scrollToAnchor(target.fragment());
    else
        m_pBrowser->moveCursor(QTextCursor::Start);
}
