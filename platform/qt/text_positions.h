#pragma once
// Positions in the layer's texts against the UTF-16 positions Qt counts in: characters (code
// points) for length limits, UTF-8 byte offsets for the caret and the selection. Shared
// inside the layer.

#include <QtGlobal>

class QString;
class QLineEdit;

namespace platform_internal {

// Character positions to UTF-16 positions of a Qt string, and back.
int CharToUtf16(const QString& str, int nChar);
int Utf16ToChar(const QString& str, qsizetype nUtf16);
// A byte offset in the text as UTF-8 to a UTF-16 position, and back. An offset inside a
// character is past it.
int Utf8ToUtf16(const QString& str, int nByte);
int Utf16ToUtf8(const QString& str, qsizetype nUtf16);
// The caret or selection of a line edit in byte offsets: nEnd -1 is the end of the text,
// nStart -1 removes the selection.
void SelectInLineEdit(QLineEdit* pEdit, int nStart, int nEnd);

} // namespace platform_internal
