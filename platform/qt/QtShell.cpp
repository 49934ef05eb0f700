/*
 * Passes files and addresses to the desktop: a path becomes a local-file URL, an address is the
 * URL itself.
 */
#include "platform/qt/QtShell.h"

#include "platform/qt/QtText.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform::qt {

void QtShell::OpenFile(const std::string& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(path)));
}

void QtShell::OpenAddress(const std::string& address)
{
    QDesktopServices::openUrl(QUrl(ToQString(address)));
}

} // namespace platform::qt
