#include "platform/qt/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTextLayout>

#include <cmath>
#include <cstring>

#include "platform/dialog_template.h"

namespace {

// The line height of Japanese text in this font, whose glyphs come from a fallback font
// that may be taller than the Latin one. One kanji, one hiragana and one half-width katakana,
// as each script may fall back to a font of its own; the calculator window shows these three,
// so measuring them pages in no more of a large CJK font than the window does anyway.
int JapaneseLineHeight(const QFont& font)
{
    QTextLayout layout(QStringLiteral("閉じｺ"), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? static_cast<int>(std::ceil(line.height())) : 0;
}

} // namespace

QFont GetDialogFont(const DialogTemplate& dlgTemplate)
{
    const char* pszName = dlgTemplate.pszFontName;
    if (pszName == nullptr || *pszName == '\0' || strcasecmp(pszName, "System") == 0)
        return QApplication::font();
    QFont font(QString::fromUtf8(pszName));
    if (dlgTemplate.nPointSize > 0)
        font.setPointSize(dlgTemplate.nPointSize);
    return font;
}

DialogBaseUnits GetDialogBaseUnits(const QFont& font)
{
    QFontMetrics metrics(font);
    // The average of the 52 Latin letters, rounded, as dialog units have always been taken.
    int nLetters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    int cx = (nLetters / 26 + 1) / 2;
    int cy = std::max(metrics.height(), JapaneseLineHeight(font));
    return {std::max(cx, 1), std::max(cy, 1)};
}

int DialogUnitsToPixelsX(int x, const DialogBaseUnits& units)
{
    return x * units.cx / 4;
}

int DialogUnitsToPixelsY(int y, const DialogBaseUnits& units)
{
    return y * units.cy / 8;
}
