#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// QString::toStdString builds the string in Qt's own compiled copy of std::string, which a
// start would page in of the C++ library for this alone; this builds it in ours.
inline std::string ToStdString(const QString& str)
{
    const QByteArray utf8 = str.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}
