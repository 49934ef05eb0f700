/*
 * Converts between byte strings and Qt text: plain text through the system's 8-bit encoding, paths
 * through Qt's file-name encoding.
 */
#include "platform/qt/QtText.h"

#include <QFile>

namespace platform::qt {

QString ToQString(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

QString PathToQString(const std::string& path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromQString(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString DisplayText(const std::string& text)
{
    QString shown = ToQString(text);
    // CR LF is replaced first; otherwise the next step would turn each pair into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace platform::qt
