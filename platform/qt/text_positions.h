#pragma once
// Character (code point) positions of the layer's texts against the UTF-16 positions Qt
// counts in. Shared inside the layer.

#include <QtGlobal>

class QString;
class QLineEdit;

namespace platform_internal {

// Character positions to UTF-16 positions of a Qt string, and back.
int CharToUtf16(const QString& str, int nChar);
int Utf16ToChar(const QString& str, qsizetype nUtf16);
// The caret or selection of a line edit in characters: nEnd -1 is the end of the text,
// nStart -1 removes the selection.
void SelectInLineEdit(QLineEdit* pEdit, int nStart, int nEnd);

} // namespace platform_internal
