#pragma once

#include <QString>

#include <string>

namespace platform::qt {

/// A byte string of the system's 8-bit encoding as a Qt text.
QString ToQString(const std::string& text);
/// A Qt text as bytes of the system's 8-bit encoding.
std::string FromQString(const QString& text);
/// A file path as Qt's text; bytes that are no valid text still round-trip.
QString PathToQString(const std::string& path);
/// A Qt file path as the bytes the file system uses.
std::string PathFromQString(const QString& path);
/// A text for the screen: every CR, and every CR LF, becomes a line break.
QString DisplayText(const std::string& text);

} // namespace platform::qt
